// The three audit reports over the book of each basis: their sections, each footer the part of
// a box its rows make, the summary equal to the boxes, sections without rows left out (but the
// invoice report's customer invoices), and the exports read back by their readers.

#include "GstFixture.h"
#include "GstReading.h"
#include "ScreenScript.h"
#include "TestMain.h"

#include "Readers.h"

#include "platform/report/Preview.h"
#include "reports/gst/GSTAuditRpt.h"
#include "reports/gst/GSTHybridAuditRpt.h"
#include "reports/gst/GSTInvoices.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using gsttest::GstFixture;
using gsttest::kFrom;
using gsttest::kTo;
using tvtest::ScreenScript;

namespace {

// Every line of every page, blanks made single.
QStringList linesOf(const report::Document &doc)
{
    // Pages are numbered from 1. Collapsing the blanks removes the column padding, so expected
    // texts can be written with single blanks and do not depend on column widths.
    QStringList out;
    for (int p = 1; p <= doc.pageCount(); ++p)
        for (const QString &line : doc.page(p).lines())
            out << line.simplified();
    return out;
}

// The forms name their company field differently, so the caller passes a small function that sets
// it; the dates are common to all three.
template <typename Audit>
report::Document auditOf(void (*setCompany)(Audit &))
{
    Audit audit;
    setCompany(audit);
    audit.dStartDate = kFrom;
    audit.dEndDate = kTo;
    const auto doc = audit.document();
    // When no document is produced an empty one is returned, so the caller's checks on title and
    // text fail instead of reading through nothing.
    return doc ? *doc : report::Document{};
}

void payments(TGSTAuditRptForm &a) { a.iCoyCode = QStringLiteral("1"); }
void invoice(TGSTInvoicesForm &a) { a.sCoycode = QStringLiteral("1"); }
void hybrid(TGSTHybridAuditRptForm &a) { a.iCoyCode = QStringLiteral("1"); }

// Whether the texts are read in this order: each on the line of the one before or further down.
bool inOrder(const QStringList &lines, const QStringList &expected, QString *missing)
{
    // The position is not moved on after a match, so the next text may be found on the same line,
    // as with a heading and its page number. Lines that match nothing are passed over, so this
    // check alone does not show that unwanted rows are absent.
    qsizetype at = 0;
    for (const QString &e : expected) {
        while (at < lines.size() && !lines[at].contains(e))
            ++at;
        // The first text not found is handed back for the failure message.
        if (at == lines.size()) {
            *missing = e;
            return false;
        }
    }
    return true;
}

// This is a macro so that a failing QVERIFY2 returns from the test function itself. Callers put
// the expected list in an extra pair of parentheses, since the commas inside its braces would
// otherwise be read as separate macro arguments.
#define QVERIFY_IN_ORDER(lines, expected)                                                                   \
    do {                                                                                                      \
        QString missing;                                                                                      \
        QVERIFY2(inOrder(lines, expected, &missing),                                                          \
                 qPrintable(QStringLiteral("missing or out of order: ") + missing + QStringLiteral("\n") +    \
                            (lines).join(QLatin1Char('\n'))));                                                \
    } while (false)

}  // namespace

// Each test makes its own GstFixture for one basis, then compares the text of an audit of company
// 1 from kFrom to kTo. The expected totals are sums over the rows of GstFixture::book() or over
// the few rows a test adds itself.
class TestGstAudits : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after each test function, also when a failed check has returned early. A
    // preview left open would make a later preview() of the same title give nothing.
    void cleanup()
    {
        for (report::PreviewWindow *p : report::openPreviews())
            p->close();
    }

    void paymentsBasis()
    {
        GstFixture app(QStringLiteral("P"));
        app.book();
        app.line({"410", "I", 57.50, 7.50});  // partly private income: in no box, neither listed nor summed
        const report::Document doc = auditOf<TGSTAuditRptForm>(payments);
        QCOMPARE(doc.title, TGSTAuditRptForm::title());
        QCOMPARE(doc.pageSize, QSizeF(297, 210));
        const QStringList lines = linesOf(doc);
        // Rows within a section are expected by date and not by account. Money in on expense
        // account 400, the refund, counts as income: 115 + 230 + 2300 + 23 = 2668, and with the
        // zero-rated 60 the total is 2728. Expenses are 46 + 230 = 276 plus the business part 69
        // of the vehicle line, 345 in all, which leaves 2728 - 345 = 2383 and GST of 348 - 45 =
        // 303.
        QVERIFY_IN_ORDER(lines, (QStringList{"Printed on :", "G.S.T. Audit Report", "Page No. : 1", "Harbour Traders",
                                             "Transactions between 1/05/2024 and 30/06/2024",
                                             "Account/Reason Description Date Amount G.S.T.",
                                             "Sales and Income",
                                             "200 Line on 200 15/05/2024 115.00 15.00",
                                             "500 Line on 500 17/05/2024 230.00 30.00",
                                             "200 Receipt 1001 03/06/2024 2300.00 300.00",
                                             "400 Refund of C1 04/06/2024 23.00 3.00",
                                             "Total - income 2668.00 348.00",
                                             "Zero-rated supplies",
                                             "200 Line on 200 16/05/2024 60.00 0.00",
                                             "Total zero-rated supplies 60.00 0.00",
                                             "Total Purchases and expenses",
                                             "400 Line on 400 18/05/2024 46.00 6.00",
                                             "400 Cheque 104 05/06/2024 230.00 30.00",
                                             "Totals - expenses 276.00 36.00",
                                             "Adjustments - business use of private goods and services",
                                             "410 Line on 410 19/05/2024 69.00 9.00",
                                             "Totals - expense adjustments 69.00 9.00",
                                             "Total Income 2728.00 348.00",
                                             "Total Expenses 345.00 45.00",
                                             "Balances 2383.00 303.00"}));
        // 57.50 is the amount of the line added above and also of the supplier's DR note in the
        // book, so its absence shows that this basis lists neither.
        QVERIFY(!lines.join(QLatin1Char('\n')).contains(QStringLiteral("57.50")));
        QVERIFY(!lines.join(QLatin1Char('\n')).contains(QStringLiteral("Line on 450")));  // no GST on the account
    }

    void aSectionWithoutRowsIsLeftOut()
    {
        GstFixture app(QStringLiteral("P"));
        // One taxed sale fills a single section, so the other headings have no rows to stand over.
        app.line({"200", "I", 115.0, 15.0});
        const QString text = linesOf(auditOf<TGSTAuditRptForm>(payments)).join(QLatin1Char('\n'));
        QVERIFY(text.contains(QStringLiteral("Total - income 115.00 15.00")));
        // The heading is also the failure message, so a failure names the section that should have
        // been left out.
        for (const char *absent : {"Zero-rated supplies", "Total Purchases", "Adjustments -"})
            QVERIFY2(!text.contains(QString::fromLatin1(absent)), absent);
        // Without expenses the balance equals the income.
        QVERIFY(text.contains(QStringLiteral("Balances 115.00 15.00")));
    }

    // The invoice basis audit lists the exempt supplies, which no box counts, under a heading
    // of their own.
    void exemptSuppliesListedApart()
    {
        GstFixture app(QStringLiteral("I"));
        app.invoice(QStringLiteral("2001"), 1150.0, 150.0, QDate(2024, 5, 2));
        // GST of 0 with `zeroRated` left false is what makes this supply exempt; marked zero-rated
        // it would belong among the customer invoices, as 1002 does in the book.
        app.invoice(QStringLiteral("2002"), 2000.0, 0.0, QDate(2024, 5, 3));
        const QStringList lines = linesOf(auditOf<TGSTInvoicesForm>(invoice));
        // The exempt 2000.00 has its own total and stays out of Total Income, which remains at the
        // 1150.00 of invoice 2001.
        QVERIFY_IN_ORDER(lines, (QStringList{"Customer Invoices (Includes zerorated supplies)",
                                             "2001 Invoice 2001 02/05/2024 1150.00 150.00",
                                             "Exempt supplies (no G.S.T., not zero-rated: not in Boxes 5 and 6)",
                                             "2002 Invoice 2002 03/05/2024 2000.00 0.00",
                                             "Total exempt supplies : 2000.00 0.00", "Total Income : 1150.00 150.00"}));
    }

    void invoiceBasis()
    {
        GstFixture app(QStringLiteral("I"));
        app.book();
        // On this basis the documents count and not their settlement: invoice 1001 and charge C1
        // are listed, while the receipt of 1001 and cheque 104 add nothing to the cash sections.
        // Cash lines with no document behind them still count.
        const report::Document doc = auditOf<TGSTInvoicesForm>(invoice);
        QCOMPARE(doc.title, TGSTInvoicesForm::title());
        QCOMPARE(doc.pageSize, QSizeF(210, 297));
        const QStringList lines = linesOf(doc);
        // Expenses are 230 + 115 + 165 + 57.50 + 69 + 46 + 69 = 751.50, where one 69 is the
        // business part of charge C3 and the other that of the vehicle line. Income is 2700 + 115
        // + 23 + 46 + 405 = 3289, with the cash sales 115 + 60 + 230 = 405. The net is 3289 -
        // 751.50 = 2537.50, and its GST 369 - 91.50 = 277.50.
        QVERIFY_IN_ORDER(lines, (QStringList{"Printed on :", "Page : 1",
                                             "G.S.T. invoice basis audit report for : Harbour Traders",
                                             "************** Invoiced Expenses **************",
                                             "Supplier Invoices", "Invoice Description Date Amount G.S.T.",
                                             "C1 Charge C1 02/05/2024 230.00 30.00",
                                             "Supplier Totals : 230.00 30.00",
                                             "Credit Notes", "Invoice Narrative Date Amount G.S.T.",
                                             "1001 CR note SMITH 21/05/2024 115.00 15.00",
                                             "Credit Notes Totals : 115.00 15.00",
                                             "Write Offs",
                                             "1001 Bad debt 1001 20/06/2024 115.00 15.00",
                                             "1002 Bad debt 1002 21/06/2024 50.00 0.00",
                                             "Write offs totals : 165.00 15.00",
                                             "Supplier debits",
                                             "C1 DR note ACME 23/05/2024 57.50 7.50",
                                             "57.50 7.50",
                                             "Expense adjustments",
                                             "C3 Charge C3 04/05/2024 69.00 9.00",
                                             "Adjustment totals : 69.00 9.00",
                                             "Cash Expenses", "Account Description Date Amount G.S.T.",
                                             "400 Line on 400 18/05/2024 46.00 6.00",
                                             "Total cash expenses 46.00 6.00",
                                             "Adjustments - business use of private goods and services",
                                             "Total - expense adjustments 69.00 9.00",
                                             "************** Invoiced Income **************",
                                             "Customer Invoices (Includes zerorated supplies)",
                                             "1001 Invoice 1001 12/05/2024 2300.00 300.00",
                                             "1002 Invoice 1002 13/05/2024 400.00 0.00",
                                             "Customer totals : 2700.00 300.00",
                                             "Customer debits :", "Debit Totals : 115.00 15.00",
                                             "Supplier refunds :",
                                             "C1 Received for C1 04/06/2024 23.00 3.00",
                                             "Total refunds: 23.00 3.00",
                                             "Supplier credit adjustments:",
                                             "C1 CR note ACME 22/05/2024 46.00 6",
                                             "Total credit adjustments : 46.00 6.00",
                                             "Cash sales and income (Includes zerorated supplies)",
                                             "Total cash sales and income 405.00 45.00",
                                             "Total Income : 3289.00 369.00",
                                             "Total Expenses : 751.50 91.50",
                                             "Net : 2537.50 277.50"}));
        // The ordered check skips lines it does not expect, so rows that must not be listed are
        // looked for separately.
        const QString text = lines.join(QLatin1Char('\n'));
        QVERIFY(!text.contains(QStringLiteral("Charge C2")));    // a charge without GST counts in no box
        QVERIFY(!text.contains(QStringLiteral("Invoice 1003")));  // a credit coupon
        QVERIFY(!text.contains(QStringLiteral("Receipt 1001")));  // settled by its invoice
    }

    void invoiceBasisAlwaysShowsCustomerInvoices()
    {
        // book() is not called, so the audit runs over a company that has accounts but no
        // transactions.
        GstFixture app(QStringLiteral("I"));
        const QStringList lines = linesOf(auditOf<TGSTInvoicesForm>(invoice));
        // The income heading, the customer invoice section and the totals must appear even with
        // nothing to list, each total at 0.00.
        QVERIFY_IN_ORDER(lines, (QStringList{"************** Invoiced Income **************",
                                             "Customer Invoices (Includes zerorated supplies)",
                                             "Invoice Description Date Amount G.S.T.", "Customer totals : 0.00 0.00",
                                             "Total Income : 0.00 0.00", "Net : 0.00 0.00"}));
        const QString text = lines.join(QLatin1Char('\n'));
        // The expense side has no such exception: without rows, even its main heading is left out.
        QVERIFY(!text.contains(QStringLiteral("Invoiced Expenses")));
        QVERIFY(!text.contains(QStringLiteral("Supplier Invoices")));
    }

    void hybridBasis()
    {
        GstFixture app(QStringLiteral("H"));
        app.book();
        // This basis mixes the other two: customer invoices, notes and write-offs count as
        // documents, but purchases count when paid. So cheque 104 is listed here and the charge C1
        // it pays is not part of the expenses.
        const report::Document doc = auditOf<TGSTHybridAuditRptForm>(hybrid);
        QCOMPARE(doc.title, TGSTHybridAuditRptForm::title());
        QCOMPARE(doc.pageSize, QSizeF(297, 210));
        // Income is 2300 + 115 + 400 + 428 = 3243. The zero-rated 400 is invoice 1002, set apart
        // from the client invoices, and 428 is the cash sales 115 + 60 + 230 plus the refund 23.
        // The zero-rated cash sale of 60 stays among the cash sales. Expenses are 115 + 276 + 69 +
        // 165 = 625, so the balance is 2618 with GST of 363 - 75 = 288.
        QVERIFY_IN_ORDER(linesOf(doc), (QStringList{"G.S.T. Audit Report", "Account/Reason Description Date Amount G.S.T.",
                                                    "Sales and Income (Client Invoices)",
                                                    "Total income - client invoices 2300.00 300.00",
                                                    "Client Debits", "Total client debits 115.00 15.00",
                                                    "Zero-rated supplies", "Total zero-rated supplies 400.00 0.00",
                                                    "Cash sales, income and supplier refunds",
                                                    "400 Refund of C1 04/06/2024 23.00 3.00",
                                                    "Total cash sales and refunds 428.00 48.00",
                                                    "Client Credits", "Total client credits 115.00 15.00",
                                                    "Cash Expenses", "400 Cheque 104 05/06/2024 230.00 30.00",
                                                    "Total cash expenses 276.00 36.00",
                                                    "Adjustments - business use of private goods and services",
                                                    "Total - expense adjustments 69.00 9.00",
                                                    "Write Offs", "Write offs totals : 165.00 15.00",
                                                    "Total Income 3243.00 363.00", "Total Expenses 625.00 75.00",
                                                    "Balances 2618.00 288.00"}));
    }

    // The preview saves as text, CSV, Excel and PDF; each read back by its reader.
    void exportsRead()
    {
        GstFixture app(QStringLiteral("P"));
        app.book();
        ScreenScript script;
        // The form is set up here and not through auditOf(), because the test needs its preview
        // window and not just the document.
        TGSTAuditRptForm audit;
        payments(audit);
        audit.dStartDate = kFrom;
        audit.dEndDate = kTo;
        report::PreviewWindow *preview = audit.preview();
        QVERIFY(preview);
        QVERIFY(preview->isMaximized());
        QVERIFY(!preview->hasMinimiseButton());
        QVERIFY(!audit.preview());  // one preview of the title at a time
        // The list is compared in order as well as in content.
        QCOMPARE(preview->document().exports,
                 (QList<report::ExportFormat>{report::ExportFormat::Text, report::ExportFormat::Csv,
                                              report::ExportFormat::Xlsx, report::ExportFormat::Pdf}));
        // The directory and the exported files in it are removed when this object goes out of
        // scope, also after a failed check.
        QTemporaryDir dir;

        const QString pdf = dir.filePath(QStringLiteral("audit.pdf"));
        QVERIFY(gsttest::saveAs(*preview, report::ExportFormat::Pdf, pdf, script));
        // pdfText() gives an empty string when the reader fails, so the checks below fail too.
        const QString read = gsttest::pdfText(pdf);
        QVERIFY2(read.contains(QStringLiteral("Totals - expense adjustments 69.00 9.00")), qPrintable(read));
        QVERIFY(read.contains(QStringLiteral("Balances 2383.00 303.00")));

        const QString csvFile = dir.filePath(QStringLiteral("audit.csv"));
        QVERIFY(gsttest::saveAs(*preview, report::ExportFormat::Csv, csvFile, script));
        QFile csv(csvFile);
        QVERIFY(csv.open(QIODevice::ReadOnly));
        bool ok = false;
        const QList<QStringList> records = readers::parseCsv(csv.readAll(), &ok);
        QVERIFY(ok);
        // Empty cells are dropped before comparing, so the columns a value is placed in do not
        // matter. What is left must equal the whole record: five cells for a transaction, three
        // for a total.
        auto record = [&](const QStringList &cells) {
            for (const QStringList &r : records) {
                QStringList filled;
                for (const QString &c : r)
                    if (!c.isEmpty())
                        filled << c;
                if (filled == cells)
                    return true;
            }
            return false;
        };
        QVERIFY(record({"400", "Cheque 104", "05/06/2024", "230.00", "30.00"}));
        QVERIFY(record({"Total - income", "2668.00", "348.00"}));
        QVERIFY(record({"Total Income", "2728.00", "348.00"}));

        const QString xlsx = dir.filePath(QStringLiteral("audit.xlsx"));
        QVERIFY(gsttest::saveAs(*preview, report::ExportFormat::Xlsx, xlsx, script));
        const readers::Sheet sheet = readers::readXlsx(xlsx, &ok);
        QVERIFY(ok);
        // Here only the texts are compared, whatever cell they stand in.
        QStringList texts = sheet.values.values();
        QVERIFY(texts.contains(QStringLiteral("Totals - expenses")));
        QVERIFY(texts.contains(QStringLiteral("Adjustments - business use of private goods and services")));
        // The amounts stay numbers in the workbook.
        bool numberFound = false;
        // Values and types share the same cell key, and "n" is the workbook's type for a numeric
        // cell. A cell holding words converts to 0 and cannot match; 2300 is the amount of Receipt
        // 1001.
        for (auto it = sheet.values.cbegin(); it != sheet.values.cend(); ++it)
            if (it.value().toDouble() == 2300.0 && sheet.types.value(it.key()) == QLatin1String("n"))
                numberFound = true;
        QVERIFY(numberFound);

        const QString txtFile = dir.filePath(QStringLiteral("audit.txt"));
        QVERIFY(gsttest::saveAs(*preview, report::ExportFormat::Text, txtFile, script));
        QFile txt(txtFile);
        QVERIFY(txt.open(QIODevice::ReadOnly));
        // Collapsing blanks and line ends lets a footer be matched without its column padding.
        const QString plain = QString::fromUtf8(txt.readAll()).simplified();
        QVERIFY2(plain.contains(QStringLiteral("Totals - expenses 276.00 36.00")), qPrintable(plain));
        preview->close();
    }
};

// The moc include that follows is needed because a class with Q_OBJECT is defined in this source
// file and not in a header; it must come after the class.
TV_TEST_CLASS(TestGstAudits)
#include "tst_audits.moc"
