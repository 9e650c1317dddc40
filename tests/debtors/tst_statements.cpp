// The customer statement, the statements of an ageing run and the overdue statement, laid out
// and read back: their lists, sums, totals lines, notes and payment slip, the tax lines of a
// company with and without GST, and a statement saved as PDF read back with pdftotext.

#include "BooksFiles.h"
#include "DebtorFixture.h"
#include "Readers.h"
#include "TestMain.h"

#include "debtors/DebtorAgeing.h"
#include "debtors/Statements.h"
#include "platform/report/Output.h"
#include "platform/ui/Format.h"

#include <QTemporaryDir>
#include <QTest>

using tvtest::DebtorFixture;

namespace {

const QDate kStatementDate(2025, 3, 31);

QString shortDate(const QDate &d) { return ui::formatDate(d, ui::shortDateMask()); }

void setJones(debtors::TClientInvStatement &st)
{
    st.iCoyCode = QStringLiteral("1");
    st.sCliCode = QStringLiteral("JONES");
    st.dtDateTo = kStatementDate;
}

// A page's lines without the blanks some captions end in.
QStringList linesOf(const report::Page &page)
{
    QStringList lines = page.lines();
    for (QString &line : lines)
        line = line.trimmed();
    return lines;
}

QStringList allLines(const report::Document &doc)
{
    QStringList lines;
    for (int p = 1; p <= doc.pageCount(); ++p)
        lines << linesOf(doc.page(p));
    return lines;
}

void writeDataFile(DebtorFixture &app, const QString &name, const QByteArray &content)
{
    tvtest::writeBooksFile(app.dataPath(name), content);
}

}  // namespace

class TestStatements : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Itemised: every list with its footer; a note signed as it prints and the notes' total
    // the sum of the signed amounts; the write-off's mask; the totals; the slip at the foot.
    void customerStatementItemised()
    {
        DebtorFixture app;
        app.addJones();
        debtors::TClientInvStatement st;
        setJones(st);
        st.bInclPayment = true;
        st.bInclSlip = true;
        const auto doc = st.render();
        QVERIFY(doc);
        QCOMPARE(doc->pageCount(), 1);
        QCOMPARE(doc->pageSize, QSizeF(210, 297));
        QCOMPARE(linesOf(doc->page(1)),
                 (QStringList{"Kauri Traders", "Client Statement.", "12 Wharf Road", "Onehunga", "Auckland",
                              "Mary Jones For the period to : " + shortDate(kStatementDate),
                              "PO Box 12 Tax Invoice if Payment made", "Newmarket G.S.T. number: 12-345-678", "Auckland",
                              "1149", "Invoice Amount Tax Due date", "2001 Goods 2001 200.00 26.09 10 March 2025",
                              "Total billed : 200.00", "Payments  Amount paid Tax Pay Date",
                              "2001 Part payment 50.00 6.52 15 March 2025", "Total Paid : 50.00",
                              "Write Offs  Amount Written Off Tax Entry Date", "2001 Bad debt 05.50 0.72 20 March 2025",
                              "Total Written off : 5.50", "Credits/Debits Credit/Debit Amount Tax Credit/Debit Date",
                              "CR CR note 20.00 2.61 21 March 2025", "DR DR note -20.00 -2.61 22 March 2025",
                              "Total Credits/Debits 0.00", "Amount (excl G.S.T.): 125.65", "Total G.S.T. 18.85",
                              "Total due: 144.50", "PLEASE DETACH AND RETURN WITH PAYMENT", "PAYMENT SLIP",
                              "Kauri Traders Client Code :  JONES",
                              "12 Wharf Road Date printed : " + shortDate(QDate::currentDate()), "Onehunga",
                              "Total due : 144.50", "Auckland", "Amount paid : ____________________"}));
        QCOMPARE(st.dTotDue, 144.5);
        QVERIFY(st.bFooterPrinted);
    }

    // Not itemised: no payment, write-off or note list; the receipts thanked for and taken off.
    void customerStatementPlain()
    {
        DebtorFixture app;
        app.addJones();
        debtors::TClientInvStatement st;
        setJones(st);
        const auto doc = st.render();
        QVERIFY(doc);
        const QStringList lines = linesOf(doc->page(1));
        QVERIFY(!lines.contains(QStringLiteral("Total Paid : 50.00")));
        QVERIFY(!doc->page(1).says(QStringLiteral("Credits/Debits")));
        QVERIFY(!doc->page(1).says(QStringLiteral("PAYMENT SLIP")));
        QVERIFY(!st.bFooterPrinted);
        const QStringList tail = lines.mid(lines.indexOf(QStringLiteral("Total billed : 200.00")) + 1);
        QCOMPARE(tail, (QStringList{"Payments received (thank you): 50.00", "Amount (excl G.S.T.): 130.43",
                                    "Total G.S.T. 19.57", "Total due: 150.00"}));
        // After the date: the invoice due in April and the April receipt.
        st.bFrom = true;
        const QStringList after = linesOf(st.render()->page(1));
        QVERIFY(after.contains(QStringLiteral("2002 Goods 2002 115.00 15.00 20 April 2025")));
        QVERIFY(after.contains(QStringLiteral("Payments received (thank you): 10.00")));
        QVERIFY(after.contains(QStringLiteral("Total due: 105.00")));
    }

    // The totals lines add up when the GST worked out falls below nothing (a receipt that took
    // more GST than its zero-rated invoice held): no GST, and the whole due excluding it.
    void totalsAddUp()
    {
        DebtorFixture app;
        app.addCustomer(QStringLiteral("ZERO"), QStringLiteral("Zero Rated Ltd"), QStringLiteral("Ltd"));
        app.addInvoice(QStringLiteral("ZERO"), 7001, 1920.0, {{"GSTAMOUNT", 0.0}, {"DUEDATE", QDate(2025, 3, 20)}});
        app.addReceiptRow(QStringLiteral("ZERO"), QStringLiteral("7001"), 64.0, {{"PAY_DATE", QDate(2025, 3, 25)}, {"GSTAMT", 8.35}});
        debtors::TClientInvStatement st;
        st.iCoyCode = QStringLiteral("1");
        st.sCliCode = QStringLiteral("ZERO");
        st.dtDateTo = kStatementDate;
        const QStringList lines = linesOf(st.render()->page(1));
        const QStringList tail = lines.mid(lines.indexOf(QStringLiteral("Total billed : 1920.00")) + 1);
        QCOMPARE(tail, (QStringList{"Payments received (thank you): 64.00", "Amount (excl G.S.T.): 1856.00",
                                    "Total G.S.T. 0.00", "Total due: 1856.00"}));
    }

    // A tax label replaces the GST captions; a company without GST prints no tax-invoice line,
    // no GST number and no GST captions. The standing notes print under the totals; the
    // pre-printed letterhead leaves the company's texts blank.
    void taxLinesNotesAndLetterhead()
    {
        DebtorFixture app;
        app.addJones();
        writeDataFile(app, QStringLiteral("IntSettings.ini"), "[TaxLabel]\r\nLabel=ABN :\r\n");
        app.insert(QStringLiteral("INVNOTES"), {{"COYCODE", 1}, {"DEPTCODE", ""}, {"LINENO", 1}, {"NOTE", "Thank you for your custom."}});
        app.insert(QStringLiteral("INVNOTES"), {{"COYCODE", 1}, {"DEPTCODE", "JOB"}, {"LINENO", 1}, {"NOTE", "A job note"}});
        debtors::TClientInvStatement st;
        setJones(st);
        st.bInclNotes = true;
        st.bLetterHead = true;
        QStringList lines = linesOf(st.render()->page(1));
        QCOMPARE(lines.first(), QStringLiteral("Mary Jones For the period to : ") + shortDate(kStatementDate));
        QVERIFY(lines.contains(QStringLiteral("Newmarket ABN : 12-345-678")));
        QVERIFY(lines.contains(QStringLiteral("Amount (excl ABN :): 130.43")));
        QVERIFY(lines.contains(QStringLiteral("Total ABN : 19.57")));
        QCOMPARE(lines.last(), QStringLiteral("Thank you for your custom."));
        QVERIFY(!lines.contains(QStringLiteral("A job note")));

        app.setCompany({{"GSTENABLED", 0}});
        st.bInclNotes = false;
        lines = linesOf(st.render()->page(1));
        QVERIFY(lines.contains(QStringLiteral("PO Box 12")));
        QVERIFY(lines.contains(QStringLiteral("Newmarket")));
        for (const QString &line : lines) {
            QVERIFY2(!line.contains(QStringLiteral("Tax Invoice")), qPrintable(line));
            QVERIFY2(!line.contains(QStringLiteral("12-345-678")), qPrintable(line));
            QVERIFY2(!line.contains(QStringLiteral("ABN")), qPrintable(line));
        }
    }

    // The statements of a run: a page per customer, each with its own slip on its first page,
    // on US Letter; payments, write-offs and notes up to the statement date only.
    void runStatements()
    {
        DebtorFixture app;
        app.addJones();
        QString key;
        QVERIFY(debtors::buildAgedDebtorsRun(app.database(), 1, kStatementDate, debtors::AgeingDate::DueDate, &key));
        debtors::TDebtorsStatementForm st;
        st.iCoyCode = QStringLiteral("1");
        st.sKeyCode = key;
        st.dtToDate = kStatementDate;
        st.bInclPayment = true;
        st.bInclSlip = true;
        const auto doc = st.render();
        QVERIFY(doc);
        QCOMPARE(doc->pageSize, QSizeF(215.9, 279.4));
        QCOMPARE(st.customers().size(), 3);  // JONES, SMART, SMITH in table order
        QCOMPARE(doc->pageCount(), 3);
        const QStringList jones = linesOf(doc->page(1));
        QVERIFY2(jones.contains(QStringLiteral("Mary Jones Invoices due for the period to : ") + shortDate(kStatementDate)),
                 qPrintable(jones.join(" / ")));
        QVERIFY(jones.contains(QStringLiteral("Statement")));
        QVERIFY(jones.contains(QStringLiteral("Total Paid : 50.00")));
        QVERIFY(!doc->page(1).says(QStringLiteral("25 April 2025")));
        QVERIFY(!doc->page(1).says(QStringLiteral("2002")));
        QVERIFY(jones.contains(QStringLiteral("Total due : 144.50")));
        QVERIFY2(jones.contains(QStringLiteral("Kauri Traders Client Code :  JONES")), qPrintable(jones.join(" / ")));
        const QStringList smith = linesOf(doc->page(3));
        QVERIFY(smith.contains(QStringLiteral("John Smith Invoices due for the period to : ") + shortDate(kStatementDate)));
        QVERIFY(smith.contains(QStringLiteral("Total billed : 445.00")));
        QVERIFY(smith.contains(QStringLiteral("Kauri Traders Client Code :  SMITH")));
        QVERIFY(smith.contains(QStringLiteral("Total due : 445.00")));
        // Without a run nothing is selected.
        st.sKeyCode.clear();
        QCOMPARE(st.render()->pageCount(), 0);
    }

    // The overdue statement: invoices still owing due strictly before the date, what each owes
    // and its GST content; a long statement's slip shows the whole total.
    void overdueStatement()
    {
        DebtorFixture app;
        app.addCustomer(QStringLiteral("LATE"), QStringLiteral("Late Payer"), QStringLiteral("Payer"));
        const QDate date(2025, 3, 31);
        app.addInvoice(QStringLiteral("LATE"), 5001, 100.0,
                       {{"DUEDATE", date.addDays(-1)}, {"TOTDEBIT", 10.0}, {"AMTPAID", 60.0}});
        app.addInvoice(QStringLiteral("LATE"), 5002, 50.0, {{"DUEDATE", date}});  // on the date: not listed
        app.addInvoice(QStringLiteral("LATE"), 5003, 80.0,
                       {{"DUEDATE", date.addDays(-40)}, {"AMTPAID", 30.0}, {"REFUND", 10.0}, {"TOTCREDIT", 20.0},
                        {"WROFF", 20.0}});  // settled
        debtors::TOverDueInvStatement st;
        st.iCoyCode = QStringLiteral("1");
        st.sCliCode = QStringLiteral("LATE");
        st.dtDateTo = date;
        st.bInclSlip = true;
        auto doc = st.render();
        QVERIFY(doc);
        QCOMPARE(doc->pageSize, QSizeF(215.9, 279.4));
        QStringList lines = linesOf(doc->page(1));
        QVERIFY2(lines.contains(QStringLiteral("5001 Goods 5001 50.00 6.52 30 March 2025")), qPrintable(lines.join(" / ")));
        QVERIFY(!doc->page(1).says(QStringLiteral("5002")));
        QVERIFY(!doc->page(1).says(QStringLiteral("5003")));
        QVERIFY(lines.contains(QStringLiteral("Amount (Excl tax) : 43.48")));
        QVERIFY(lines.contains(QStringLiteral("Total tax : 6.52")));
        QVERIFY(lines.contains(QStringLiteral("Total due: 50.00")));
        QVERIFY(lines.contains(QStringLiteral("PO Box 12 Tax invoice if payment made")));

        for (int i = 0; i < 60; ++i)
            app.addInvoice(QStringLiteral("LATE"), 6000 + i, 10.0, {{"DUEDATE", date.addDays(-2)}});
        doc = st.render();
        QVERIFY(doc->pageCount() > 1);
        QVERIFY(linesOf(doc->page(1)).contains(QStringLiteral("Total due : 650.00")));
        QVERIFY(!doc->page(2).says(QStringLiteral("PAYMENT SLIP")));
        QCOMPARE(st.dTotDue, 650.0);

        // Without GST the tax column is 0.00 and the amount excluding tax is the total.
        app.setCompany({{"GSTENABLED", 0}});
        lines = allLines(*st.render());
        QVERIFY(lines.contains(QStringLiteral("5001 Goods 5001 50.00 0.00 30 March 2025")));
        QVERIFY(lines.contains(QStringLiteral("Amount (Excl tax) : 650.00")));
    }

    // Saved as PDF the statement reads back in order.
    void savedAsPdf()
    {
        DebtorFixture app;
        app.addJones();
        debtors::TClientInvStatement st;
        setJones(st);
        st.bInclPayment = true;
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("statement.pdf"));
        QVERIFY(st.exportPdf(pdf));
        const QString text = readers::pdfText(pdf);
        qsizetype from = 0;
        for (const QString part : {"Client Statement.", "Mary Jones", "Goods 2001", "200.00", "Part payment", "05.50",
                                    "-20.00", "Total Credits/Debits", "Total due:", "144.50"}) {
            const qsizetype at = text.indexOf(part, from);
            QVERIFY2(at >= 0, qPrintable(part + QStringLiteral(" in ") + text));
            from = at + part.size();
        }
    }
};

TV_TEST_CLASS(TestStatements)
#include "tst_statements.moc"
