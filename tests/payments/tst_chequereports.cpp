// The printed outputs of payments, read the way a person reads them (the PDF through pdftotext,
// the CSV export through an RFC 4180 reader): the cheque report by number or date range, with and
// without details, and its totals; the cheque on its stationery with the payee, date, figures and
// words; the client refund note and its four rows. And the dialog that chooses them, and the
// payment window's "Cheques report" and "Refund".

#include "LineFixture.h"
#include "PaymentFixture.h"
#include "Readers.h"
#include "ScreenScript.h"
#include "TestMain.h"

#include "creditors/SupplierView.h"
#include "payments/LQCheqLst.h"
#include "payments/LQChqDia.h"
#include "payments/LQChqEnt.h"
#include "payments/LQChqFm.h"
#include "payments/LQChqRpt.h"
#include "payments/LQRefund.h"
#include "payments/PaymentLinePosting.h"
#include "platform/db/Query.h"
#include "platform/report/Export.h"
#include "platform/report/Preview.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Grid.h"

#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

using paytest::kAnzAcct;
using tvtest::AppDatabase;
using tvtest::ScreenScript;

namespace {

// One line of a payment to be saved. Tax and invoice reference have defaults, so {"620", 30.0} is
// a line without GST that names no invoice.
struct Line {
    QString acct;
    double amount;
    double tax = 0.0;
    QString invoiceRef = {};
};

// Saves the payment first, then opens it and posts each line through savePaymentLine, the same
// call the program uses. The payment's amount comes out of that posting: saved() sets none, yet
// 104 is expected to total 150.00 from its lines of 100.00 and 50.00.
void addPayment(AppDatabase &app, const paytest::SavedPayment &p, const QList<Line> &lines)
{
    paytest::addPayment(app, p);
    linetest::OpenPaymentOver open(app, p);
    for (const Line &l : lines) {
        payments::LineEntry e;
        e.acctCode = l.acct;
        e.amount = l.amount;
        e.tax = l.tax;
        // The account code is worked into the narrative, so a test can tell which line it found:
        // "Narrative 610" is the line on account 610.
        e.narrative = QStringLiteral("Narrative ") + l.acct;
        e.invoiceRef = l.invoiceRef;
        const payments::Outcome saved = payments::savePaymentLine(app.database(), open.payment, e, {});
        // A failed check returns from this helper alone. The test is marked as failed, but the
        // code that called the helper carries on with the lines saved so far.
        QVERIFY2(saved.ok, qPrintable(saved.message + saved.error.toString()));
        open.moveToLine(0);
    }
}

// Fields not set here keep the fixture's defaults, among them the supplier ACME. A refund must
// therefore clear the supplier before it names a client.
paytest::SavedPayment saved(qint64 number, const QDate &date, const QString &payType = QStringLiteral("CHQ"))
{
    paytest::SavedPayment p;
    p.number = number;
    p.date = date;
    p.payType = payType;
    return p;
}

// The company's payments, in the order they were added:
//   104 cheque to ACME, 10 May 2024: 100.00 (GST 13.04, invoice INV1) and 50.00 of bank fees
//   480 transfer to BOB, 12 May 2024: 30.00
//    91 cheque refund to SMITH, 14 May 2024: 20.00 (GST 2.61) for invoice 1234
//    60 cheque to "Joe's Plumbing", a miscellaneous payee, 3 June 2024: 12.00
//    50 cheque to ACME, 1 March 1950: 5.00
// and one payment of another company.
void addPayments(AppDatabase &app)
{
    linetest::seedLines(app);
    // The description, address and GST number are what the heading of the refund note prints.
    app.setCompany({{"COYDESC", "Joinery and cabinets"}, {"ADDRESS1", "1 Mill Road"}, {"ADDRESS2", "Ngaio"},
                    {"ADDRESS3", "Wellington"}, {"GSTNUMBER", "12-345-678"}});
    addPayment(app, saved(104, QDate(2024, 5, 10)), {{"610", 100.0, 13.04, "INV1"}, {"620", 50.0}});
    paytest::SavedPayment transfer = saved(480, QDate(2024, 5, 12), QStringLiteral("EDI"));
    transfer.supplier = QStringLiteral("BOB");
    addPayment(app, transfer, {{"620", 30.0}});
    paytest::SavedPayment refund = saved(91, QDate(2024, 5, 14));
    refund.supplier.clear();
    refund.cliCode = QStringLiteral("SMITH");
    addPayment(app, refund, {{"610", 20.0, 2.61, "1234"}});
    paytest::SavedPayment misc = saved(60, QDate(2024, 6, 3));
    misc.supplier = QStringLiteral("Joe's Plumbing");
    misc.suppType = QStringLiteral("MISC");
    addPayment(app, misc, {{"620", 12.0}});
    // Added last but dated first, so a report in date order has to move it from the end to the
    // front.
    addPayment(app, saved(50, QDate(1950, 3, 1)), {{"620", 5.0}});
    // Shares its number, date, supplier and bank account with the first payment and differs by
    // company. A read that forgot the company would show it twice over: a second 104 in the list
    // and 999.00 more in the total.
    app.insert("LQCHHDR", {{"COYCODE", "2"}, {"TRANNUM", 104}, {"CHQDATE", QDate(2024, 5, 10)}, {"AMOUNT", 999.0},
                           {"SUPPLIER", "ACME"}, {"CHQBNKCOY", "104-" + kAnzAcct + "-2"}});
}

// Keeps the order in which the report read its payments, so comparing the result checks the
// sorting as well as the choice.
QStringList numbers(const TChequeReportForm &rpt)
{
    QStringList out;
    for (const ChequeReportPayment &p : rpt.payments)
        out << QString::number(p.number);
    return out;
}

// What pdftotext reads from a rendered document, in the layout of the page.
QString pdfText(const report::Document &doc, const QString &folder)
{
    // The same file name is used on every call, so a later document in the same folder replaces
    // the earlier one. The text is returned as a string and does not depend on the file
    // afterwards.
    const QString pdf = folder + QStringLiteral("/out.pdf");
    QString error;
    if (!report::exportPdf(doc, pdf, &error)) {
        qWarning("%s", qPrintable(error));
        return {};
    }
    // The final "-" sends the text to standard output, and -layout keeps words that share a row of
    // the page on one line of text. That is why a label and its figures can be looked for
    // together.
    return QString::fromUtf8(readers::run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}));
}

// A printer that writes a PDF file, for "Print".
struct PdfPrinter {
    // Takes a copy of the current preview services and replaces the choice of printer alone. The
    // replacement shows no dialog: it points the printer at the file and returns true, as if the
    // user had accepted.
    explicit PdfPrinter(const QString &file)
    {
        report::PreviewServices s = report::previewServices();
        s.choosePrinter = [file](QPrinter &printer, QWidget *) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(file);
            return true;
        };
        report::setPreviewServices(s);
    }
    // Puts default services back when the object goes out of scope, so a later test does not print
    // to this test's file. The object must therefore live until the print has been made.
    ~PdfPrinter() { report::setPreviewServices({}); }
};

// Previews are windows of their own and do not close with the form that opened them.
void closePreviews()
{
    for (report::PreviewWindow *w : report::openPreviews())
        w->close();
}

}  // namespace

class TestChequeReport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The totals follow from the payments added: 150.00 + 30.00 + 20.00 + 12.00 + 5.00 = 217.00,
    // and GST of 13.04 + 2.61 = 15.65. Each row narrows that set by number, supplier or starting
    // date.
    void choices_data()
    {
        QTest::addColumn<QString>("chequeNo");
        QTest::addColumn<QString>("supplier");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<bool>("details");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("gst");
        // An invalid date means that no start was chosen. The report then reaches back far enough
        // to take in the payment of 1950.
        const QDate noFrom;
        QTest::newRow("one payment, details") << "104" << "" << noFrom << true << QStringList{"104"} << 150.0 << 13.04;
        QTest::newRow("one payment by reference number") << "480" << "" << noFrom << false << QStringList{"480"} << 30.0
                                                         << 0.0;
        // Payment 91 is a refund to SMITH, but asking for it together with ACME still finds it:
        // once a number is given, the supplier is not looked at.
        QTest::newRow("one payment: the supplier is no condition") << "91" << "ACME" << noFrom << true << QStringList{"91"}
                                                                   << 20.0 << 2.61;
        QTest::newRow("from 1 January 1899, details")
            << "" << "" << noFrom << true << QStringList{"50", "104", "480", "91", "60"} << 217.0 << 15.65;
        // GST is added up from the lines, and without details no lines are read, so the GST total
        // is 0.0 although the payments carry 15.65.
        QTest::newRow("from 1 January 1899, no details: the payments' amounts, no GST")
            << "" << "" << noFrom << false << QStringList{"50", "104", "480", "91", "60"} << 217.0 << 0.0;
        // Starting on 11 May drops 50 and 104, which leaves 30.00 + 20.00 + 12.00 = 62.00. Of the
        // GST only the refund's 2.61 remains.
        QTest::newRow("from a date") << "" << "" << QDate(2024, 5, 11) << true << QStringList{"480", "91", "60"} << 62.0
                                     << 2.61;
        // ACME has the payments of 5.00 and 150.00, which make 155.00.
        QTest::newRow("one supplier") << "" << "ACME" << noFrom << false << QStringList{"50", "104"} << 155.0 << 0.0;
        // The last payment is dated 3 June, so a start of 10 June finds none. An empty result
        // still counts as a successful read, with both totals at zero.
        QTest::newRow("nothing in the range") << "" << "" << QDate(2024, 6, 10) << true << QStringList{} << 0.0 << 0.0;
    }
    void choices()
    {
        QFETCH(QString, chequeNo);
        QFETCH(QString, supplier);
        QFETCH(QDate, from);
        QFETCH(bool, details);
        AppDatabase app;
        addPayments(app);
        TChequeReportForm rpt;
        rpt.sCoyCode = QStringLiteral("1");
        rpt.sChequeNo = chequeNo;
        rpt.sSupplier = supplier;
        rpt.FromDate = from;
        // Later than every payment added, so the end of the range excludes nothing and the
        // starting date alone decides.
        rpt.ToDate = QDate(2024, 6, 30);
        rpt.bDisplayDetails = details;
        QString error;
        QVERIFY2(rpt.readPayments(app.database(), &error), qPrintable(error));
        QTEST(numbers(rpt), "expected");
        QTEST(rpt.dTotPayments, "total");
        QTEST(rpt.dTotGST, "gst");
        // Each payment added has at least one line, so an empty list of lines can only mean that
        // details were not asked for.
        for (const ChequeReportPayment &p : rpt.payments)
            QCOMPARE(p.lines.isEmpty(), !details);
    }

    // The report's two reads take their payments by the company's date tag and their lines by
    // the payment key, however many payments the books hold.
    void readsUseTheirTags()
    {
        AppDatabase app;
        addPayments(app);
        TChequeReportForm rpt;
        rpt.sCoyCode = QStringLiteral("1");
        rpt.ToDate = QDate(2024, 6, 30);
        // Asks SQLite how it would run a statement and joins the steps into one string to search.
        // The value 1 serves for all the parameters, because the statement describes the plan and
        // returns no payments.
        const auto plan = [&](const QString &sql) {
            db::Query q(app.database(), QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
            for (const char *name : {"sCoyCode", "sChequeNo", "sSupplier", "StartDate", "EndDate"})
                q.bind(QString::fromLatin1(name), 1);
            QStringList steps;
            if (q.open())
                for (q.first(); !q.eof(); q.next())
                    steps << q.str(QStringLiteral("detail"));
            return steps.join(QStringLiteral(" / "));
        };
        const QString payments = plan(rpt.paymentsSql());
        // Both ends of the date range must be part of the index search, not a filter applied
        // afterwards. SQLite writes > and < in a plan for inclusive bounds too, so this text does
        // not show whether the end dates are included.
        QVERIFY2(payments.contains(QStringLiteral("USING INDEX LQCHHDR_COYCHQDATE (COYCODE=? AND CHQDATE>? AND CHQDATE<?)")),
                 qPrintable(payments));
        QVERIFY2(payments.contains(QStringLiteral("USING INDEX LQSUPP_SUPPCOY")), qPrintable(payments));
        const QString lines = plan(rpt.linesSql());
        QVERIFY2(lines.contains(QStringLiteral("USING INDEX LQCHHDR_COYCHQDATE")), qPrintable(lines));
        QVERIFY2(lines.contains(QStringLiteral("USING INDEX LQCHQDET_CHQBNKCOY (CHQBNKCOY=?)")), qPrintable(lines));
        // Giving a number changes the statement itself, so paymentsSql() has to be called again.
        // The search then goes by company and number, not by date.
        rpt.sChequeNo = QStringLiteral("104");
        const QString one = plan(rpt.paymentsSql());
        QVERIFY2(one.contains(QStringLiteral("USING INDEX LQCHHDR_COYTRANNUM (COYCODE=? AND TRANNUM=?)")), qPrintable(one));
    }

    void readAsAPersonReadsIt()
    {
        if (!readers::have(QStringLiteral("pdftotext")))
            QSKIP("pdftotext is not installed");
        AppDatabase app;
        addPayments(app);
        QTemporaryDir dir;
        TChequeReportForm rpt;
        rpt.sCoyCode = QStringLiteral("1");
        // A start of 1 May 2024 leaves out the 5.00 of 1950, so the total expected is 217.00 -
        // 5.00 = 212.00. The GST stays at 15.65 because that payment has none.
        rpt.FromDate = QDate(2024, 5, 1);
        rpt.ToDate = QDate(2024, 6, 30);
        QVERIFY(rpt.readPayments(app.database()));
        const report::Document doc = rpt.report(QStringLiteral("Kauri Joinery Ltd"))->render();
        QCOMPARE(doc.title, QStringLiteral("Cheque report"));
        QCOMPARE(doc.pageSize, QSizeF(210, 297));
        const QString text = pdfText(doc, dir.path());
        // The day has no leading zero but the month has, the same form in which the report prints
        // 1/03/1950.
        const QString today = QDate::currentDate().toString(QStringLiteral("d/MM/yyyy"));
        for (const QString &expected :
             {QStringLiteral("Print Date : ") + today, QStringLiteral("Page : 1"), QStringLiteral("Cheques for : Kauri Joinery Ltd"),
              QStringLiteral("Issued between : 1 May 2024 and 30 June 2024"),
              QStringLiteral("Number: 104 Date : 10/05/2024 Total : 150.00"),
              QStringLiteral("Supplier : Acme Timber Ltd ACME"), QStringLiteral("Invoice No. Narrative Amount Tax"),
              QStringLiteral("INV1 Narrative 610 100.00 13.04"), QStringLiteral("Narrative 620 50.00 0.00"),
              QStringLiteral("Number: 480 Date : 12/05/2024 Total : 30.00"), QStringLiteral("Supplier : Bob's Cartage BOB"),
              QStringLiteral("Supplier : Miscellaneous supplier, or none."),
              QStringLiteral("Supplier : Joe's Plumbing"), QStringLiteral("Total Paid : 212.00 15.65")}) {
            // simplified() turns each run of spaces and line breaks into one space. The expected
            // texts can then be written with single spaces, whatever gaps the page layout leaves
            // between columns.
            QString simplified = text.simplified();
            QVERIFY2(simplified.contains(expected), qPrintable(expected + QStringLiteral("\n---\n") + text));
        }
        QVERIFY(!text.contains(QStringLiteral("1950")));

        // Without details: no lines, no headings, the payments' amounts and no GST.
        rpt.bDisplayDetails = false;
        // Clearing the start changes the line under the title from "Issued between" to "Issued to"
        // and brings the payment of 1950 back.
        rpt.FromDate = QDate();
        // The choices take effect through a new read, which replaces the earlier one and does not
        // add to it: the total expected is 217.00, not 212.00 + 217.00.
        QVERIFY(rpt.readPayments(app.database()));
        const QString summary = pdfText(rpt.report(QStringLiteral("Kauri Joinery Ltd"))->render(), dir.path()).simplified();
        QVERIFY2(summary.contains(QStringLiteral("Issued to : 30 June 2024")), qPrintable(summary));
        QVERIFY(summary.contains(QStringLiteral("Number: 50 Date : 1/03/1950 Total : 5.00")));
        QVERIFY(summary.contains(QStringLiteral("Total Paid : 217.00 0.00")));
        QVERIFY(!summary.contains(QStringLiteral("Invoice No.")));
        QVERIFY(!summary.contains(QStringLiteral("INV1")));

        // One payment: no range under the title.
        rpt.sChequeNo = QStringLiteral("91");
        QVERIFY(rpt.readPayments(app.database()));
        const QString one = pdfText(rpt.report(QStringLiteral("Kauri Joinery Ltd"))->render(), dir.path()).simplified();
        QVERIFY(!one.contains(QStringLiteral("Issued")));
        QVERIFY(one.contains(QStringLiteral("Number: 91 Date : 14/05/2024 Total : 20.00")));
    }

    // The CSV export keeps the report's blocks and totals, one cell a value.
    void csvExport()
    {
        AppDatabase app;
        addPayments(app);
        QTemporaryDir dir;
        TChequeReportForm rpt;
        rpt.sCoyCode = QStringLiteral("1");
        rpt.sChequeNo = QStringLiteral("104");
        rpt.ToDate = QDate(2024, 6, 30);
        QVERIFY(rpt.readPayments(app.database()));
        const report::Document doc = rpt.report(QStringLiteral("Kauri Joinery Ltd"))->render();
        // A document carries the list of formats it can be exported to, and CSV must be among
        // them.
        QVERIFY(doc.exports.contains(report::ExportFormat::Csv));
        const QString file = dir.filePath(QStringLiteral("cheques.csv"));
        QString error;
        QVERIFY2(report::exportDocument(doc, report::ExportFormat::Csv, file, &error), qPrintable(error));
        QFile in(file);
        QVERIFY(in.open(QIODevice::ReadOnly));
        bool ok = false;
        const QList<QStringList> rows = readers::parseCsv(in.readAll(), &ok);
        QVERIFY(ok);
        // Looks for a row whose filled cells are exactly these, in this order. Blank cells left by
        // the page's columns are dropped, but a row with one value too many does not match.
        auto has = [&](const QStringList &cells) {
            for (const QStringList &row : rows) {
                QStringList filled;
                for (const QString &cell : row)
                    if (!cell.trimmed().isEmpty())
                        filled << cell.trimmed();
                if (filled == cells)
                    return true;
            }
            return false;
        };
        // The rows with their cells parted by bars, for the message shown when a row is not found.
        QStringList shown;
        for (const QStringList &row : rows)
            shown << row.join(QLatin1Char('|'));
        QVERIFY2(has({"Number:", "104", "Date :", "10/05/2024", "Total :", "150.00"}), qPrintable(shown.join('\n')));
        // Trimming touches only the ends of a cell, so the two spaces inside "Supplier  :" have to
        // be matched here. In the PDF text they were reduced to one.
        QVERIFY(has({"Supplier  :", "Acme Timber Ltd", "ACME"}));
        QVERIFY(has({"INV1", "Narrative 610", "100.00", "13.04"}));
        QVERIFY(has({"Total Paid :", "150.00", "13.04"}));
    }
};

class TestChequePrint : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The cheque names whom the payment itself pays.
    void payee_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("payee");
        QTest::addColumn<QString>("words");
        // The words follow the payment's total and not its first line: 100.00 and 50.00 give One
        // Hundred and Fifty.
        QTest::newRow("a registered supplier") << "104" << "Acme Timber Ltd" << "One Hundred and Fifty dollars and zero cents.";
        QTest::newRow("a transfer to a supplier") << "480" << "Bob's Cartage" << "Thirty dollars and zero cents.";
        // The refund has no supplier, so the payee is the client's name, Jane Smith, and not the
        // code SMITH.
        QTest::newRow("a customer refund") << "91" << "Jane Smith" << "Twenty dollars and zero cents.";
        // A miscellaneous payee has no supplier code to look up. The name is what the payment
        // itself holds in its supplier field.
        QTest::newRow("a miscellaneous payee by name") << "60" << "Joe's Plumbing" << "Twelve dollars and zero cents.";
    }
    void payee()
    {
        QFETCH(QString, number);
        QFETCH(QString, payee);
        QFETCH(QString, words);
        AppDatabase app;
        addPayments(app);
        TChequePrintForm cheque;
        cheque.sCoyCode = QStringLiteral("1");
        cheque.sChequeNo = number;
        QVERIFY(cheque.readPayments(app.database()));
        // Company 2 also has a payment numbered 104, so for that row a single cheque shows that
        // the company is respected.
        QCOMPARE(cheque.cheques.size(), 1);
        QCOMPARE(cheque.cheques.front().payee, payee);
        const report::Document doc = cheque.report()->render();
        QCOMPARE(doc.pageCount(), 1);
        QVERIFY(doc.page(1).says(payee));
        QVERIFY(doc.page(1).says(words));
    }

    // On its 180 x 70 mm page, at the places the stationery leaves, read back from the PDF.
    void onItsStationery()
    {
        AppDatabase app;
        addPayments(app);
        // A payment whose words need three lines: none of them is cut.
        app.update("LQCHHDR", "TRANNUM = 104", {}, {{"AMOUNT", 777777.77}});
        TChequePrintForm cheque;
        cheque.sCoyCode = QStringLiteral("1");
        cheque.sChequeNo = QStringLiteral("104");
        cheque.sSupplier = QStringLiteral("ACME");
        QVERIFY(cheque.readPayments(app.database()));
        const report::Document doc = cheque.report()->render();
        QCOMPARE(doc.pageSize, QSizeF(180, 70));
        QCOMPARE(doc.pageCount(), 1);
        const report::Page &page = doc.page(1);
        // A text that is not on the page gives an empty rectangle at 0, 0. The position checks
        // then fail, because the places expected are well away from that corner.
        const auto where = [&](const QString &text) { return page.find(text).value_or(QRectF()); };
        const QRectF date = where(QStringLiteral("10 05 2024"));
        // The date is set against the right edge of its box: 149.2 + 21.4 = 170.6 mm from the left
        // of the page. Heights are given a wider tolerance than sides, 1.5 mm against 0.5 mm.
        QVERIFY(std::abs(date.right() - (149.2 + 21.4)) < 0.5);
        QVERIFY(std::abs(date.top() - 12.7) < 1.5);
        const QRectF payee = where(QStringLiteral("Acme Timber Ltd"));
        QVERIFY(std::abs(payee.left() - 25.4) < 0.5);
        QVERIFY(std::abs(payee.top() - 23.3) < 1.5);
        const QRectF amount = where(QStringLiteral("777777.77"));
        // Also aligned to the right, at 147.9 + 18.8 = 166.7 mm. The right edge must hold even
        // when the figures are too wide for the box.
        QVERIFY(std::abs(amount.right() - (147.9 + 18.8)) < 0.5);
        QVERIFY(amount.left() < 147.9);  // wider than its box: it grows to the left, uncut
        const QString words = QStringLiteral(
            "Seven Hundred and Seventy Seven Thousand, Seven Hundred and Seventy Seven dollars and Seventy Seven cents.");
        for (const report::PageText *text : page.texts())
            if (text->text().contains(QStringLiteral("Seven Hundred"))) {
                // Each line break takes the place of one space, so joining the lines with spaces
                // must give back the whole sentence. A word cut off or lost in wrapping would show
                // here.
                QCOMPARE(text->text().split(QLatin1Char('\n')).join(QLatin1Char(' ')), words);
                QVERIFY(std::abs(text->box.left() - 21.2) < 0.5);
                // The words may not run wider than 106.2 mm, so a long amount has to take more
                // lines and not more width.
                QVERIFY(text->box.width() <= 106.2);
                QVERIFY(text->lines.size() >= 3);
            }
        for (const report::PageText *text : page.texts())
            QCOMPARE(text->font, (report::Font{QStringLiteral("Arial"), 12, true}));

        // The checks of places and fonts stand before this point, so they are made even where
        // pdftotext is absent.
        if (!readers::have(QStringLiteral("pdftotext")))
            QSKIP("pdftotext is not installed");
        QTemporaryDir dir;
        const QString text = pdfText(doc, dir.path()).simplified();
        // Only the end of the amount in words is sought. The sentence is spread over several
        // lines, and other text on the same rows of the page may be read in between.
        for (const QString &expected : {QStringLiteral("10 05 2024"), QStringLiteral("Acme Timber Ltd"), QStringLiteral("777777.77"),
                                        QStringLiteral("Seventy Seven cents.")})
            QVERIFY2(text.contains(expected), qPrintable(text));
    }

    // Here the supplier is a condition even when a number is given, unlike in the cheque report.
    // The read itself succeeds and finds nothing.
    void aSupplierThatIsNotThePayeesPrintsNoCheque()
    {
        AppDatabase app;
        addPayments(app);
        TChequePrintForm cheque;
        cheque.sCoyCode = QStringLiteral("1");
        cheque.sChequeNo = QStringLiteral("104");
        cheque.sSupplier = QStringLiteral("BOB");
        QVERIFY(cheque.readPayments(app.database()));
        QVERIFY(cheque.cheques.isEmpty());
        const report::Document doc = cheque.report()->render();
        // Holds whether the empty document has no pages or a blank one: what matters is that
        // nothing is printed on the stationery.
        for (const report::Page &page : doc.pages)
            QVERIFY(page.texts().empty());
    }
};

class TestRefundNote : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A refund of 115.00 (GST 15.00) on an invoice of 230.00 (GST 30.00), by cheque and by
    // transfer; a refund whose GST is all the invoice's leaves no GST.
    void fourRows_data()
    {
        QTest::addColumn<QString>("payType");
        QTest::addColumn<double>("refundGst");
        QTest::addColumn<QString>("gstLeft");
        // The last row of the note is the invoice's GST less the refund's: 30.00 - 15.00 = 15.00.
        QTest::newRow("cheque refund") << "CHQ" << 15.0 << "15.00";
        QTest::newRow("electronic refund") << "EDI" << 15.0 << "15.00";
        QTest::newRow("all the invoice's GST refunded") << "EDI" << 30.0 << "0.00";
        // 30.00 - 31.00 would be -1.00, but the note shows 0.00: the GST left does not go below
        // zero.
        QTest::newRow("more GST refunded than the invoice's") << "CSH" << 31.0 << "0.00";
    }
    void fourRows()
    {
        QFETCH(QString, payType);
        QFETCH(double, refundGst);
        QFETCH(QString, gstLeft);
        AppDatabase app;
        addPayments(app);
        // The empty condition changes every invoice in the table, including number 1234, which the
        // note is for.
        app.update("DEBTORS", {}, {}, {{"AMOUNT", 230.0}, {"GSTAMOUNT", 30.0}});
        // The source of the postal address on the note, such as PO Box 12 and Wellington with its
        // post code.
        app.insert("CLIWIP", {{"CLICODE", "SMITH"}, {"CLIENTCOY", "SMITH-1"}, {"COYCODE", "1"},
                              {"POSTADDR1", "PO Box 12"}, {"POSTADDR2", "Karori"}, {"POSTADDR3", "Wellington"},
                              {"POSTZONE", "6012"}});
        paytest::SavedPayment refund = saved(700, QDate(2024, 6, 1), payType);
        refund.supplier.clear();
        refund.cliCode = QStringLiteral("SMITH");
        refund.amount = 115.0;
        refund.gst = refundGst;
        // The fixture's own addPayment saves the payment without lines, so the note has to take
        // the refund's amount and GST from the payment itself.
        paytest::addPayment(app, refund);

        TRefundNoteForm note;
        note.iCoyCode = 1;
        note.sInvNum = QStringLiteral("1234");
        note.sChequeNo = QStringLiteral("700");
        note.sCliCode = QStringLiteral("SMITH");
        QString error;
        QVERIFY2(note.readRows(&error), qPrintable(error));
        const report::Document doc = note.report()->render();
        QCOMPARE(doc.title, QStringLiteral("Refund note"));
        QCOMPARE(doc.pageCount(), 1);
        // Texts at the same height on the page are read as one line, and contains() compares whole
        // lines. The two spaces after "Date printed :" and before the post code therefore count.
        const QStringList lines = doc.page(1).lines();
        const QString today = QDate::currentDate().toString(QStringLiteral("d/MM/yyyy"));
        for (const QString &expected :
             {QStringLiteral("Client Refund"), QStringLiteral("Kauri Joinery Ltd"),
              QStringLiteral("Joinery and cabinets G.S.T. Number : 12-345-678"), QStringLiteral("1 Mill Road"),
              QStringLiteral("Ngaio"),
              QStringLiteral("Jane Smith Date printed :  ") + today, QStringLiteral("PO Box 12 For invoice : 1234"),
              QStringLiteral("Wellington  6012"), QStringLiteral("Invoice value  (including G.S.T.); 230.00"),
              QStringLiteral("Refund total (including G.S.T.) 115.00"), QStringLiteral("Revised taxable value : 115.00"),
              QStringLiteral("Total G.S.T. ") + gstLeft})
            QVERIFY2(lines.contains(expected), qPrintable(expected + QStringLiteral("\n---\n") + lines.join('\n')));

        if (!readers::have(QStringLiteral("pdftotext")))
            QSKIP("pdftotext is not installed");
        QTemporaryDir dir;
        const QString text = pdfText(doc, dir.path()).simplified();
        for (const QString &expected : {QStringLiteral("Client Refund"), QStringLiteral("Revised taxable value : 115.00"),
                                        QStringLiteral("Total G.S.T. ") + gstLeft, QStringLiteral("For invoice : 1234")})
            QVERIFY2(text.contains(expected), qPrintable(text));
    }

    // Through the payment window's "Refund": the note of the current line's invoice, one at a
    // time, and only for a line that names an invoice.
    void theRefundButton()
    {
        AppDatabase app;
        addPayments(app);
        ScreenScript script;
        TChqEntryForm form;
        form.sActCoy = QStringLiteral("1");
        // Opens the window on the refund of 20.00, whose one line names invoice 1234. The button
        // takes the invoice from that line.
        form.sRefNo = QStringLiteral("91");
        tvtest::showForm(form);
        QVERIFY(!form.RefundBtn->isHidden());
        QVERIFY(form.RefundBtn->isEnabled());
        form.RefundBtn->click();
        QVERIFY(script.texts().isEmpty());
        report::PreviewWindow *preview = report::findPreview(QStringLiteral("Refund note"));
        QVERIFY(preview);
        const QStringList lines = preview->document().page(1).lines();
        QVERIFY2(lines.contains(QStringLiteral("Refund total (including G.S.T.) 20.00")), qPrintable(lines.join('\n')));
        // What is left of the invoice after the refund. This test keeps the fixture's invoice as
        // it is, so 180.00 + 20.00 puts it at 200.00.
        QVERIFY(lines.contains(QStringLiteral("Revised taxable value : 180.00")));

        // A second click while the note is open makes no second note: it gives a message with two
        // beeps.
        form.RefundBtn->click();
        QCOMPARE(script.texts(), QStringList{QStringLiteral("The report is already running.  Reselect it.")});
        QCOMPARE(script.messages().value(0).beeps, 2);
        // The window does not close over an open note either, so the form is still there for the
        // steps below.
        form.ExitBtn->click();
        QCOMPARE(script.lastText(), QStringLiteral("The refund note is still running.  Close it."));
        // With the note closed, the next click has nothing but the missing invoice to complain of.
        preview->close();

        script.clear();
        app.update("LQCHQDET", "CHEQUENO = '91'", {}, {{"INVOICENO", ""}});
        // The invoice number was emptied directly in the database, so the table behind the window
        // has to be read again before the button can see the change.
        form.ChqDetTable.refresh();
        form.RefundBtn->click();
        QCOMPARE(script.texts(), QStringList{QStringLiteral("Please select a client invoice the refund is for.")});
        QCOMPARE(script.messages().value(0).beeps, 2);
        QVERIFY(!report::previewIsOpen(QStringLiteral("Refund note")));
    }
};

class TestChequeReportDialog : public QObject {
    Q_OBJECT

private:
    // The company is set before the window is shown, because the opening state depends on it: the
    // title, and whether there are any payments to report.
    static void open(TChequeRptDiaForm &form)
    {
        form.iCoyCode = 1;
        tvtest::showForm(form);
    }

private Q_SLOTS:
    // Qt Test calls this after each test function. Previews are found by their title, so one left
    // open would be taken for the next test's own, or would make the dialog refuse to preview
    // again.
    void cleanup() { closePreviews(); }

    void openingState()
    {
        AppDatabase app;
        addPayments(app);
        ScreenScript script;
        TChequeRptDiaForm form;
        open(form);
        QCOMPARE(form.windowTitle(), QStringLiteral("Cheque reports for : Kauri Joinery Ltd"));
        QCOMPARE(form.placementSection(), QStringLiteral("ChequeRptDiaForm"));
        // Three flags steer the dialog: whether the current choice has any payments, whether one
        // payment is chosen, and whether a supplier is chosen. At opening the company has payments
        // and nothing narrows them.
        QVERIFY(form.bHasCheques);
        QVERIFY(!form.bSingleCheque);
        QVERIFY(!form.bForSupplier);
        QCOMPARE(form.ToDatePicker->date(), QDate::currentDate());
        QVERIFY(form.FromDatePicker->isHidden());
        QVERIFY(!form.FromDateBox->isChecked());
        QVERIFY(form.DetailsBox->isChecked());
        QVERIFY(!form.SelectChequeBox->isChecked());
        QVERIFY(form.ChequePanel->isHidden());
        QVERIFY(form.SupplierPanel->isHidden());
        QVERIFY(!form.DatePanel->isHidden());
        QCOMPARE(form.ChequeNoEdit->maxLength(), 11);
        QCOMPARE(form.SpeedButton1->toolTip(), QStringLiteral("List/select cash journal codes"));
        // Ticking the box reveals the starting date, set to 30 days before today. On 30 June it
        // would show 31 May.
        form.FromDateBox->click();
        QVERIFY(!form.FromDatePicker->isHidden());
        QCOMPARE(form.FromDatePicker->date(), QDate::currentDate().addDays(-30));
        QVERIFY(script.texts().isEmpty());
    }

    void lookUps()
    {
        AppDatabase app;
        addPayments(app);
        ScreenScript script;
        TChequeRptDiaForm form;
        open(form);

        // The supplier: the company's first, then what is typed.
        form.SupplierBox->click();
        QVERIFY(!form.SupplierPanel->isHidden());
        QCOMPARE(form.SuppCodeEdit->text(), QStringLiteral("ACME"));
        QCOMPARE(form.SuppNameLabel->text(), QStringLiteral("Acme Timber Ltd"));
        QVERIFY(form.bForSupplier);
        // Payment 50 is also ACME's, and it is both older and lower in number. First here means
        // the first added, so 104 is offered.
        QCOMPARE(form.ChequeNoEdit->text(), QStringLiteral("104"));  // ACME's first payment
        // Setting the text is enough to start the search, with no button to press. An unknown code
        // is reported in the label, and the supplier stops counting as chosen.
        form.SuppCodeEdit->setText(QStringLiteral("NOBODY"));
        QCOMPARE(form.SuppNameLabel->text(), QStringLiteral("Cannot find this supplier."));
        QVERIFY(!form.bForSupplier);
        // Added while the dialog is open, and still found when typed, because the search reads the
        // database each time.
        app.insert("LQSUPP", {{"COYNO", 1}, {"SUPPCODE", "NEW"}, {"SUPPCOY", "1-NEW"}, {"BUSNAME", "New Supplies"}});
        form.SuppCodeEdit->setText(QStringLiteral("NEW"));  // on file, never paid
        QVERIFY(form.bForSupplier);
        QVERIFY(!form.bHasCheques);
        QCOMPARE(form.ChequeNoEdit->text(), QString());
        // With no payments for NEW, the tick is taken back after the message and the panel stays
        // hidden.
        form.SelectChequeBox->click();
        QCOMPARE(script.texts(), QStringList{QStringLiteral("This bank account has no cheques.")});
        QVERIFY(!form.SelectChequeBox->isChecked());
        QVERIFY(form.ChequePanel->isHidden());
        // Unticked, the supplier no longer narrows anything: the company has its payments again.
        form.SupplierBox->click();
        QVERIFY(form.SupplierPanel->isHidden());
        QCOMPARE(form.SuppCodeEdit->text(), QString());
        QVERIFY(form.bHasCheques);
        QVERIFY(!form.bForSupplier);

        // One payment: the company's first, then what is typed, described by whom it pays.
        script.clear();
        // Choosing one payment and choosing a range of dates exclude each other, so one panel
        // takes the place of the other.
        form.SelectChequeBox->click();
        QVERIFY(!form.ChequePanel->isHidden());
        QVERIFY(form.DatePanel->isHidden());
        QCOMPARE(form.ChequeNoEdit->text(), QStringLiteral("104"));
        QVERIFY(form.bSingleCheque);
        QCOMPARE(form.ChequeLabel->text(), QStringLiteral("Supplier : ACME Amount 150.00  On : 10/05/2024"));
        form.ChequeNoEdit->setText(QStringLiteral("480"));  // a transfer is chosen by its number
        QCOMPARE(form.ChequeLabel->text(), QStringLiteral("Supplier : BOB Amount 30.00  On : 12/05/2024"));
        form.ChequeNoEdit->setText(QStringLiteral("91"));
        QCOMPARE(form.ChequeLabel->text(), QStringLiteral("Refund : SMITH Amount 20.00  On : 14/05/2024"));
        // A payment with neither supplier nor client. The label then gives the amount and date
        // alone, without a name.
        app.insert("LQCHHDR", {{"COYCODE", "1"}, {"TRANNUM", 77}, {"CHQDATE", QDate(2024, 6, 9)}, {"AMOUNT", 8.5},
                               {"SUPPTYPE", "MISC"}});
        form.ChequeNoEdit->setText(QStringLiteral("77"));
        QCOMPARE(form.ChequeLabel->text(), QStringLiteral("Cheque for : 8.50  On : 9/06/2024"));
        // An unknown number clears bSingleCheque, and a known one sets it again: the flag follows
        // what is typed, not the tick in the box.
        form.ChequeNoEdit->setText(QStringLiteral("999"));
        QCOMPARE(form.ChequeLabel->text(), QStringLiteral("Cannot find cheque."));
        QVERIFY(!form.bSingleCheque);
        form.ChequeNoEdit->setText(QStringLiteral("104"));
        QVERIFY(form.bSingleCheque);
        // With a supplier ticked, the payment names it.
        form.SupplierBox->click();
        // Payment 480 is BOB's. The ticked supplier does not stop it from being found: the
        // supplier code and name change to match the payment.
        form.ChequeNoEdit->setText(QStringLiteral("480"));
        QCOMPARE(form.SuppCodeEdit->text(), QStringLiteral("BOB"));
        QCOMPARE(form.SuppNameLabel->text(), QStringLiteral("Bob's Cartage"));
        form.SelectChequeBox->click();
        QVERIFY(!form.bSingleCheque);
        QVERIFY(!form.DatePanel->isHidden());
        QVERIFY(script.texts().isEmpty());
    }

    void pickers()
    {
        AppDatabase app;
        addPayments(app);
        ScreenScript script;
        // Both handlers are registered before anything is clicked. Each runs when a dialog of its
        // type opens, and plays the user's part in it.
        script.onDialog<TSupplierViewForm>([](TSupplierViewForm &picker) {
            QCOMPARE(picker.windowTitle(), QStringLiteral("View/Select Suppliers for : Kauri Joinery Ltd"));
            QVERIFY(picker.BitBtn3->isEnabled());
            picker.DBGrid1->setCurrentRow(1);  // BOB
            picker.BitBtn3->click();
        });
        script.onDialog<TCoyChequeListForm>([](TCoyChequeListForm &picker) {
            // The supplier chosen in the first picker must reach the second one, with no bank
            // account, which narrows its list to BOB's one payment.
            QCOMPARE(picker.sSuppCode, QStringLiteral("BOB"));
            QCOMPARE(picker.sAcctNo, QString());
            QVERIFY(picker.BitBtn1->isEnabled());
            QCOMPARE(picker.DBGrid1->rowCount(), 1);
            picker.BitBtn1->click();
        });
        TChequeRptDiaForm form;
        open(form);
        form.SupplierBox->click();
        form.SpeedButton2->click();
        QCOMPARE(form.SuppCodeEdit->text(), QStringLiteral("BOB"));
        QVERIFY(form.bForSupplier);
        // The pickers closing leave what they chose.
        QVERIFY(form.SupplierBox->isChecked());
        form.SelectChequeBox->click();
        QCOMPARE(form.ChequeNoEdit->text(), QStringLiteral("480"));  // the transfer's number; its CHEQUENO is "0"
        // Emptied first, so that the 480 found afterwards can only have come from the picker.
        form.ChequeNoEdit->clear();
        form.SpeedButton1->click();
        QCOMPARE(form.ChequeNoEdit->text(), QStringLiteral("480"));
        QVERIFY(form.bSingleCheque);
        QCOMPARE(script.dialogsRun(), (QStringList{"TSupplierViewForm", "TCoyChequeListForm"}));
    }

    void previewPrintAndExit()
    {
        AppDatabase app;
        addPayments(app);
        QTemporaryDir dir;
        const QString printed = dir.filePath(QStringLiteral("printed.pdf"));
        // Declared here so that it lasts through the print at the end of the test.
        PdfPrinter printer(printed);
        ScreenScript script;
        TChequeRptDiaForm form;
        open(form);
        // The starting date stays unticked, so the range runs from the beginning to 30 June 2024
        // and gives the full totals, 217.00 and 15.65.
        form.ToDatePicker->setDate(QDate(2024, 6, 30));

        // The date range, with details.
        form.PreviewBtn->click();
        report::PreviewWindow *preview = report::findPreview(QStringLiteral("Cheque report"));
        QVERIFY(preview);
        QVERIFY(preview->document().page(1).says(QStringLiteral("217.00 15.65")));
        form.PreviewBtn->click();
        // Print is refused as well while a preview is open, with the same message, so two clicks
        // leave two messages.
        form.PrintBtn->click();
        QCOMPARE(script.texts(), (QStringList{QStringLiteral("The preview is already active.  Reselect it."),
                                              QStringLiteral("The preview is already active.  Reselect it.")}));
        QCOMPARE(script.messages().value(0).beeps, 2);
        // close() returns false when the dialog refuses to go. The dialog has to survive, as the
        // rest of the test goes on using it.
        QVERIFY(!form.close());
        QCOMPARE(script.lastText(), QStringLiteral("The preview is still active.  Reselect it."));
        QCOMPARE(script.messages().last().beeps, 2);
        preview->close();

        // One payment without details: the cheque itself.
        script.clear();
        form.SelectChequeBox->click();
        form.ChequeNoEdit->setText(QStringLiteral("480"));
        // The box was ticked at opening, so this click unticks it. One payment without details
        // brings up the cheque on its 180 x 70 mm page and not the report, though the preview
        // keeps the title "Cheque report".
        form.DetailsBox->click();
        form.PreviewBtn->click();
        preview = report::findPreview(QStringLiteral("Cheque report"));
        QVERIFY(preview);
        QCOMPARE(preview->document().pageSize, QSizeF(180, 70));
        QVERIFY(preview->document().page(1).says(QStringLiteral("Bob's Cartage")));
        QVERIFY(preview->document().page(1).says(QStringLiteral("Thirty dollars and zero cents.")));
        preview->close();

        // A number that is not a whole number is refused and kept.
        form.ChequeNoEdit->setText(QStringLiteral("48O"));
        form.PreviewBtn->click();
        QCOMPARE(script.texts(), QStringList{QStringLiteral("The cheque or payment number must be a whole number.")});
        QCOMPARE(form.ChequeNoEdit->text(), QStringLiteral("48O"));
        QVERIFY(!report::previewIsOpen(QStringLiteral("Cheque report")));

        // One payment with details, printed: the dialog closes with OK.
        script.clear();
        form.ChequeNoEdit->setText(QStringLiteral("104"));
        // Ticks the details again, so what is printed is the report of payment 104 and not its
        // cheque.
        form.DetailsBox->click();
        form.PrintBtn->click();
        QVERIFY(script.texts().isEmpty());
        QCOMPARE(form.result(), int(ui::mrOk));
        QVERIFY(form.isHidden());
        QVERIFY(QFile::exists(printed));
        // Where pdftotext is absent, the existence of the printed file is all that is checked.
        if (readers::have(QStringLiteral("pdftotext"))) {
            // Run without -layout, so a figure need not follow its label in the text. Labels and
            // the invoice reference are looked for separately.
            const QString text = QString::fromUtf8(readers::run(QStringLiteral("pdftotext"), {printed, QStringLiteral("-")})).simplified();
            QVERIFY2(text.contains(QStringLiteral("Cheques for : Kauri Joinery Ltd")), qPrintable(text));
            QVERIFY(text.contains(QStringLiteral("Total Paid :")));
            QVERIFY(text.contains(QStringLiteral("INV1")));
        }
    }

    void aCompanyWithoutPayments()
    {
        AppDatabase app;
        // Seeds the company alone, without payments, so the dialog opens with nothing to report.
        paytest::seedCompany(app);
        ScreenScript script;
        TChequeRptDiaForm form;
        open(form);
        QVERIFY(!form.bHasCheques);
        form.PreviewBtn->click();
        form.PrintBtn->click();
        // Preview and Print each have their own message for a company without payments. The second
        // one, from Print, comes with one beep.
        QCOMPARE(script.texts(),
                 (QStringList{QStringLiteral("There are no cheques."), QStringLiteral("This Company has no cheques.")}));
        QCOMPARE(script.messages().value(1).beeps, 1);
        QVERIFY(!report::previewIsOpen(QStringLiteral("Cheque report")));
        // No preview was opened, so nothing holds the dialog back from closing.
        QVERIFY(form.close());
    }

    // The payment window's "Cheques report" opens the dialog for its company.
    void fromThePaymentWindow()
    {
        AppDatabase app;
        addPayments(app);
        ScreenScript script;
        int coy = 0;
        // The handler runs inside the click on the report button and closes the dialog itself. By
        // the time the click returns, coy holds the company the dialog was given: the window's
        // text "1" as the number 1.
        script.onDialog<TChequeRptDiaForm>([&](TChequeRptDiaForm &dialog) {
            coy = dialog.iCoyCode;
            dialog.ExitBtn->click();
        });
        TChqEntryForm form;
        form.sActCoy = QStringLiteral("1");
        tvtest::showForm(form);
        form.ChequesReportBtn->click();
        QCOMPARE(coy, 1);
        QCOMPARE(script.dialogsRun(), QStringList{QStringLiteral("TChequeRptDiaForm")});
    }
};

TV_TEST_CLASS(TestChequeReport)
TV_TEST_CLASS(TestChequePrint)
TV_TEST_CLASS(TestRefundNote)
TV_TEST_CLASS(TestChequeReportDialog)
#include "tst_chequereports.moc"
