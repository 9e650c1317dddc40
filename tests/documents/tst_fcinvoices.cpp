// The foreign-currency invoices: every amount converted by the invoice's exchange rate with the
// unrounded products summed, the amount due as the invoice total converted, the currency code in
// the rate heading and the total caption, no GST number or GST figure (save the converted GST
// where prices exclude it), the member without the discount column, and what the readers of its
// PDF, text, HTML and Excel saves see.

#include "DocumentReading.h"
#include "InvoiceFixture.h"
#include "Readers.h"
#include "ScreenScript.h"
#include "TestMain.h"

#include "documents/FCInvFm.h"
#include "documents/FCInvNDFm.h"
#include "platform/report/Export.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace doctest;

// These tests store an invoice with an exchange rate, render it through the form that has a
// discount column and the one that has not, and compare the printed page with amounts worked out
// by hand. Each test builds its own fixture of company, invoice and lines, points the form at it
// with setInvoice and only then renders. The table-driven test checks the figures and captions.
// The others check the running total over two runs, placement in millimetres, preprinted paper and
// the saved files read back. A ScreenScript stands by during rendering, and in nearly every test
// its texts must end empty, so an unexpected message fails the test.
Q_DECLARE_METATYPE(doctest::Line)

namespace {

// A tolerance of 0.05 suits millimetres on the page. For money it is loose: 6.66 and 6.67 both
// pass against 6.666, so cent rounding is checked through printed text instead.
bool near(double a, double b) { return std::abs(a - b) < 0.05; }

// The form without the discount column derives from the one with it, so both travel as a pointer
// to the base. The tests can then set the same fields and call render on either.
std::unique_ptr<TFCInvoiceForm> member(bool noDiscount)
{
    if (noDiscount)
        return std::make_unique<TFCInvoiceNoDiscount>();
    return std::make_unique<TFCInvoiceForm>();
}

// Two lines of 10.00 including GST.
QList<Line> tenAndTen()
{
    // The last figure of each line is the amount without GST, 10.00 / 1.15 = 8.70. The 5 on the
    // first line is its discount, which membersAndPlaces looks for as "5.00"; the second line has
    // none.
    return {{QStringLiteral("ROPE"), QStringLiteral("Mooring rope"), 1, QStringLiteral("each"), 5, 10.00, 10.00, 8.70},
            {QStringLiteral("SHK"), QStringLiteral("Shackle"), 1, QStringLiteral("each"), 0, 10.00, 10.00, 8.70}};
}

}  // namespace

// Qt Test runs each private slot as a test and feeds a slot from the one of the same name ending
// in _data. Since Q_OBJECT stands in a .cpp file, the generated .moc has to be included after the
// class.
class TestFCInvoices : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each case runs for both members, so the expected texts leave out the discount heading, which
    // the test checks by itself. Values must be streamed in the order and with the types of the
    // columns declared here.
    void convertsEveryAmount_data()
    {
        QTest::addColumn<bool>("noDiscount");
        QTest::addColumn<tvtest::FieldValues>("company");
        QTest::addColumn<tvtest::FieldValues>("header");
        QTest::addColumn<QList<Line>>("lines");
        QTest::addColumn<QStringList>("shown");   // in reading order
        QTest::addColumn<QStringList>("absent");
        QTest::addColumn<int>("summaryBands");  // the tax band prints as a second one

        // Amount and net amount differ here (11.50 and 10.00), so the printed figure tells which
        // of the two was converted. At a rate of 0.5 the unit rate gives 5.75 and the line total
        // 5.00.
        const QList<Line> netDiffers{
            {QStringLiteral("ROPE"), QStringLiteral("Mooring rope"), 1, QStringLiteral("each"), 0, 11.50, 11.50, 10.00},
            {QStringLiteral("SHK"), QStringLiteral("Shackle"), 1, QStringLiteral("each"), 0, 11.50, 11.50, 10.00}};
        // The prefix keeps the row names of the two members apart, so a failure names the form it
        // came from.
        for (const bool nd : {false, true}) {
            const QByteArray m = nd ? "no discount, " : "";
            const auto row = [&](const char *name) -> QTestData & { return QTest::newRow((m + name).constData()); };
            // Each line is 10.00 x 0.3333 = 3.333 and prints as 3.33, but the unrounded sum 6.666
            // prints as 6.67. Adding the rounded lines would give 6.66. The absent 2.60 is the GST
            // of both lines, 2 x (10.00 - 8.70), which must not show when prices include it.
            row("GST included, products summed unrounded")
                << nd << tvtest::FieldValues{} << tvtest::FieldValues{{"FORCURR", "AUD"}, {"FCEXRATE", 0.3333}} << tenAndTen()
                << QStringList{"Invoice.", "Unit rate (AUD)", "Mooring rope", "3.33", "3.33", "Shackle", "3.33",
                               "3.33", "Total amount due  (AUD):", "6.67"}
                << QStringList{"G.S.T. Number :", "12-345-678", "Plus Sales Tax.", "Includes Sales Tax of :", "2.60"} << 2;
            // With no rate on the invoice every product is zero. The unconverted 10.00 and 20.00
            // must not appear in its place, and the total caption drops its parenthesis while the
            // heading keeps an empty one.
            row("no currency set")
                << nd << tvtest::FieldValues{} << tvtest::FieldValues{} << tenAndTen()
                << QStringList{"Unit rate ()", "Mooring rope", "0.00", "0.00", "Total amount due :", "0.00"}
                << QStringList{"3.33", "10.00", "20.00"} << 2;
            // Without GST registration the title changes to "INVOICE", the tax band goes and one
            // summary band is left. The amount due is 20.00 x 0.5 = 10.00, which matches the two
            // net lines of 5.00.
            row("company without GST: NETAMT")
                << nd << tvtest::FieldValues{{"GSTENABLED", 0}}
                << tvtest::FieldValues{{"FORCURR", "USD"}, {"FCEXRATE", 0.5}, {"INVAMOUNT", 20.0}, {"INVGST", 0.0}}
                << netDiffers
                << QStringList{"INVOICE", "Unit rate (USD)", "Mooring rope", "5.75", "5.00",
                               "Total amount due  (USD):", "10.00"}
                << QStringList{"Invoice.", "G.S.T. Number :"} << 1;
            // Zero-rating gives the same title and single summary band although the company is
            // registered. The lines come to 5.00 each and 10.00 together.
            row("zero-rated invoice")
                << nd << tvtest::FieldValues{} << tvtest::FieldValues{{"FORCURR", "GBP"}, {"FCEXRATE", 0.5}, {"ZERORATED", 1}}
                << tenAndTen() << QStringList{"INVOICE", "Unit rate (GBP)", "5.00", "Total amount due  (GBP):", "10.00"}
                << QStringList{"Invoice."} << 1;
            // Prices exclude GST: the lines leave it out, so the tax band shows it converted and
            // the amount due is the invoice total converted.
            row("prices exclude GST")
                << nd << tvtest::FieldValues{{"GSTEXCL", 1}}
                << tvtest::FieldValues{{"FORCURR", "FIJI"}, {"FCEXRATE", 0.5}, {"INVAMOUNT", 23.0}, {"INVGST", 3.0}}
                << QList<Line>{{QStringLiteral("ROPE"), QStringLiteral("Mooring rope"), 1, QStringLiteral("each"), 0, 10.00,
                                10.00, 10.00},
                               {QStringLiteral("SHK"), QStringLiteral("Shackle"), 1, QStringLiteral("each"), 0, 10.00,
                                10.00, 10.00}}
                << QStringList{"Invoice.", "Unit rate (FIJI)", "5.00", "5.00", "Plus Sales Tax.", "1.50",
                               "Total amount due  (FIJI):", "11.50"}
                << QStringList{"10.00"} << 2;
        }
    }

    // Expected texts are looked for in reading order in the joined page text, so a repeated "3.33"
    // in a row stands for a further printing of it. Absent texts are compared with whole items, so
    // "Invoice." is not confused with longer captions that contain the word.
    void convertsEveryAmount()
    {
        QFETCH(bool, noDiscount);
        QFETCH(tvtest::FieldValues, company);
        QFETCH(tvtest::FieldValues, header);
        QFETCH(QList<Line>, lines);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, absent);
        QFETCH(int, summaryBands);
        InvoiceFixture app;
        if (!company.isEmpty())
            app.setCompany(company);
        // Both files of captions are set to "ABN :" so that any use of them would show. The check
        // further down that "ABN" is nowhere on the page depends on this.
        app.writeDataFile(QStringLiteral("IntSettings.ini"), "[TaxType]\nTaxType=ABN :\n[TaxLabel]\nLabel=ABN :\n");
        app.addInvoice(1, kCustomer, kInvoiceNo, lines, header);
        tvtest::ScreenScript script;
        auto invoice = member(noDiscount);
        setInvoice(*invoice);
        // The flag is turned on to show that it changes nothing: "Total excluding tax" must still
        // be missing from the page.
        invoice->bExclTaxTot = true;  // not a setting of these members
        const auto doc = invoice->render();
        QVERIFY(doc);
        const report::Page &page = doc->page(1);
        const QString text = itemTexts(page).join(QLatin1Char(' '));
        const QString missing = missingInOrder(text, shown);
        QVERIFY2(missing.isEmpty(), qPrintable(missing + QStringLiteral("\n") + text));
        for (const QString &gone : absent)
            QVERIFY2(!itemTexts(page).contains(gone), qPrintable(gone));
        // The heading as set, two blanks before the parenthesis, wrapped onto two lines.
        QString code;
        // The code stays empty when the header has no FORCURR, so the heading expected for that
        // row is "Unit rate  ()".
        for (const auto &[field, value] : header)
            if (field == QLatin1String("FORCURR"))
                code = value.toString();
        QCOMPARE(invoice->fcRateHeading(), QStringLiteral("Unit rate  (") + code + QLatin1Char(')'));
        QVERIFY(!text.contains(QStringLiteral("ABN")));
        QVERIFY(!text.contains(QStringLiteral("Total excluding tax")));
        QCOMPARE(int(printedBands(page, report::BandType::Summary).size()), summaryBands);
        QCOMPARE(itemTexts(page).contains(QStringLiteral("Discount")), !noDiscount);
        QVERIFY(script.texts().isEmpty());
    }

    // The running total of converted lines starts afresh each run; the particulars sit where the
    // member places them.
    void membersAndPlaces()
    {
        InvoiceFixture app;
        app.addInvoice(1, kCustomer, kInvoiceNo, tenAndTen(), {{"FORCURR", "AUD"}, {"FCEXRATE", 0.3333}});
        tvtest::ScreenScript script;
        for (const bool nd : {false, true}) {
            auto invoice = member(nd);
            setInvoice(*invoice);
            const auto first = invoice->render();
            // A total carried over from the first run would make the second 13.332, far outside
            // the tolerance.
            QVERIFY(near(invoice->dInvTot, 6.666));
            const auto second = invoice->render();
            QVERIFY(near(invoice->dInvTot, 6.666));
            QCOMPARE(allLines(*second), allLines(*first));
            const report::Page &page = first->page(1);
            const auto addressee = printedBands(page, report::BandType::GroupHeader);
            QVERIFY(!addressee.empty());
            QVERIFY2(near(addressee[0].rect.height(), nd ? 48.7 : 47.1), nd ? "nd" : "fc");
            // Heights are measured from the top of the addressee band, so they don't depend on how
            // high the letterhead above it is.
            const double bandTop = addressee[0].rect.top();
            const report::PageText *date = textItem(page, QStringLiteral("Date :"));
            QVERIFY(date && near(date->box.top() - bandTop, nd ? 24.3 : 23.8));
            QVERIFY(near(textItem(page, QStringLiteral("Order No./Job Card :"))->box.top() - bandTop, 16.1));
            QVERIFY(near(textItem(page, QStringLiteral("Payment due by : "))->box.top() - bandTop, nd ? 32.3 : 31.8));
            // The right edge is the 10 mm margin plus 186 mm within it.
            QVERIFY(near(textItem(page, QStringLiteral("Invoice."))->box.right(), 10 + 186.0));
            // The discount column only on the member with it.
            QCOMPARE(textItem(page, QStringLiteral("5.00")) != nullptr, !nd);
            QVERIFY(!textItem(page, QStringLiteral("G.S.T. Number :")));
        }
        QVERIFY(script.texts().isEmpty());
    }

    // On preprinted paper neither the company name nor the logo may print, even with a logo on
    // file. The "PAID" stamp is not part of the letterhead and still does.
    void preprintedLetterhead()
    {
        InvoiceFixture app;
        app.addInvoice(1, kCustomer, kInvoiceNo, tenAndTen(), {{"FORCURR", "AUD"}, {"FCEXRATE", 0.5}});
        app.writeLogo(1);
        tvtest::ScreenScript script;
        TFCInvoiceForm invoice;
        setInvoice(invoice);
        invoice.bLetterhead = true;
        invoice.bPaid = true;
        const auto doc = invoice.render();
        QVERIFY(doc);
        QVERIFY(!textItem(doc->page(1), QStringLiteral("Harbour Traders")));
        QVERIFY(images(doc->page(1)).isEmpty());
        QVERIFY(textItem(doc->page(1), QStringLiteral("PAID")));
    }

    void readersSeeTheInvoice()
    {
        InvoiceFixture app;
        app.addInvoice(1, kCustomer, kInvoiceNo, tenAndTen(), {{"FORCURR", "AUD"}, {"FCEXRATE", 0.3333}});
        tvtest::ScreenScript script;
        QTemporaryDir dir;
        TFCInvoiceForm invoice;
        setInvoice(invoice);
        // The lists are compared in order as well as content. The extra parentheses keep the
        // commas inside the braces from splitting the macro's arguments.
        QCOMPARE(invoice.exportFormats(), (QList<report::ExportFormat>{report::ExportFormat::Pdf, report::ExportFormat::Text,
                                                                       report::ExportFormat::Html, report::ExportFormat::Xlsx}));
        QVERIFY(!invoice.showsProgress());
        const QString pdf = dir.filePath(QStringLiteral("fc.pdf"));
        QVERIFY(invoice.exportPdf(pdf));
        // The heading wraps, so a reader going line by line meets "Unit rate" and "Total" before
        // "(AUD)". The PDF text has one blank before the parenthesis where the Excel cell keeps
        // two.
        const QString missing =
            missingInOrder(readers::pdfText(pdf), {"Harbour Traders", "Invoice Number :", "1042", "Order No./Job Card :",
                                                   "JC-7", "Date :", "5 March 2024", "Unit rate", "Total", "(AUD)",
                                                   "Mooring rope", "3.33", "Total amount due (AUD):", "6.67"});
        QVERIFY2(missing.isEmpty(), qPrintable(missing));
        for (const char *part : {"Invoice.", "To :", "John Smith", "PO Box 77"})
            QVERIFY2(readers::pdfText(pdf).contains(QLatin1String(part)), part);

        // One rendered document serves all the saves below, so differences between them come from
        // the export and not from another run.
        const auto doc = invoice.render();
        QString error;
        const QString xlsx = dir.filePath(QStringLiteral("fc.xlsx"));
        QVERIFY2(report::exportDocument(*doc, report::ExportFormat::Xlsx, xlsx, &error), qPrintable(error));
        bool ok = false;
        const readers::Sheet sheet = readers::readXlsx(xlsx, &ok);
        QVERIFY(ok);
        QVERIFY(sheet.values.values().contains(QStringLiteral("Total amount due  (AUD):")));
        QCOMPARE(numberCells(sheet, QStringLiteral("6.67")), 1);

        for (const auto format : {report::ExportFormat::Text, report::ExportFormat::Html}) {
            const QString file = dir.filePath(format == report::ExportFormat::Text ? "fc.txt" : "fc.html");
            QVERIFY2(report::exportDocument(*doc, format, file, &error), qPrintable(error));
            QFile saved(file);
            QVERIFY(saved.open(QIODevice::ReadOnly));
            const QString content = QString::fromUtf8(saved.readAll());
            QVERIFY2(content.contains(QStringLiteral("6.67")) && content.contains(QStringLiteral("AUD")), qPrintable(file));
        }
        QVERIFY(script.texts().isEmpty());
    }
};

TV_TEST_CLASS(TestFCInvoices)
#include "tst_fcinvoices.moc"
