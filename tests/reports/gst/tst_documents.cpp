// The printed return and the reprint read back as an owner's PDF reader, text editor and
// spreadsheet read them: the taxpayer block, the period and basis lines, boxes 5 to 15 at their
// captions, box 16 on the slip, the empty brackets, the due dates; and the stored returns list
// with its grid, navigator and guards.

#include "GstFixture.h"
#include "GstReading.h"
#include "ScreenScript.h"
#include "TestMain.h"

#include "Readers.h"

#include "platform/report/Output.h"
#include "platform/report/Preview.h"
#include "reports/gst/GST101.h"
#include "reports/gst/GstReturnPage.h"
#include "reports/gst/GSTReprint.h"
#include "reports/gst/GSTRpt.h"
#include "reports/gst/GstFinalise.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using gsttest::GstFixture;
using gsttest::kFrom;
using gsttest::kTo;
using tvtest::ScreenScript;

namespace {

// A stored return as a finalise leaves it, with box values that tell the boxes apart.
void storeReturn(GstFixture &app, const QDate &from, const QDate &to, double base = 1000.0)
{
    // The row goes to company 1, the same company that printed() and the forms below ask for.
    tvtest::FieldValues values{{"COYNO", 1}, {"GSTBEGDATE", from}, {"GSTENDDATE", to}};
    // The order is that of boxes 5 to 15, so the field at index i holds box i + 5. Moving a name
    // here moves its amount to another box on every page checked below.
    const QStringList fields{"INCOME", "ZERORATED", "TOTSALES", "INCOMEGST", "SALEADJGST", "GSTCOLLECT",
                             "PUREXP", "EXPGST", "CREDADJ", "GSTCREDIT", "GSTAMOUNT"};
    // With base 1000, INCOME gets 1000 + 0 + 5 + 0.05 = 1005.05 and GSTAMOUNT, at index 10, gets
    // 1015.05. The last two digits of the dollars name the box and the thousands name the return,
    // so a swapped box or a wrong row shows at once.
    for (qsizetype i = 0; i < fields.size(); ++i)
        values.append({fields[i], base + double(i + 5) + 0.05});
    values.append({"REFUND", 0});
    app.insert(QStringLiteral("LQGST"), values);
}

// No database is passed: the form finds the fixture's by itself, so a GstFixture must be alive
// when this is called. The due date is printed as given, not derived from the end of the period.
report::Document printed(const QDate &from, const QDate &to, const QDate &due,
                         const std::optional<gst::Boxes> &draft = std::nullopt)
{
    TGST101Form form;
    form.iCoyNo = 1;
    form.dStartDate = from;
    form.dEndDate = to;
    form.dDueDate = due;
    form.draft = draft;
    // The result is dereferenced unchecked and copied out before the form goes. A period with
    // nothing to print must therefore still give a document, one of 0 pages.
    return *form.document();
}

// Whether the page reads so, blanks taken as a reader takes them (the form's "to " before a date).
bool reads(const report::Page &page, const QString &text)
{
    // Each line is compared by itself, so a text that the page breaks over two lines is not found.
    for (const QString &line : page.lines())
        if (line.simplified().contains(text.simplified()))
            return true;
    return false;
}

// Open previews are listed program-wide, not per test: one left behind would be found by title, or
// counted, in the next test.
void closePreviews()
{
    for (report::PreviewWindow *p : report::openPreviews())
        p->close();
}

}  // namespace

// Each test builds its own book in a GstFixture first, then lets the forms read it. Texts are
// checked either on the page objects or in files exported and read back.
class TestGstDocuments : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after each test function and each data row, also when a failed check has
    // left the test early with a preview still open.
    void cleanup() { closePreviews(); }

    void printedReturnReadBack()
    {
        GstFixture app(QStringLiteral("I"));
        app.book();
        // Finalising has to come first, as the form prints the stored row and no draft is given.
        // 12.5 and 4.0 are the typed adjustments for boxes 9 and 13. On the invoice basis the book
        // gives 2829.00 x 3/23 = 369.00, plus 12.50 = 381.50 in box 10; 448.50 x 3/23 = 58.50,
        // plus 37.00 = 95.50 in box 14; and 286.00 in box 15.
        QVERIFY(gst::finaliseReturn(app.database(), {1, kFrom, kTo, 12.5, 4.0}).ok);
        const report::Document doc = printed(kFrom, kTo, QDate(2024, 7, 28));
        QCOMPARE(doc.title, TGST101Form::title());
        QCOMPARE(doc.saveName, QStringLiteral("GST return 2024-05-01 to 2024-06-30"));
        QCOMPARE(doc.exports, QList<report::ExportFormat>{report::ExportFormat::Pdf});
        QCOMPARE(doc.pageCount(), 1);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("return.pdf"));
        QVERIFY(report::exportPdf(doc, pdf));
        // pdftotext runs a bold box number into its ">" ("4>" beside "1 >"): compare without the blank.
        const auto tight = [](QString t) { return t.replace(QStringLiteral(" >"), QStringLiteral(">")); };
        const QString text = tight(gsttest::pdfText(pdf));
        // Boxes 7, 8, 10, 12, 14 and 16 are expected without the ">" that the other boxes carry.
        // Both brackets stay empty even though this return has GST to pay.
        for (const char *expected :
             {"Inland Revenue", "Te Tari Taake", "Goods and services tax return", "Goods and services Tax Act 1985",
              "GST 101A", "June 2024", "Harbour Traders", "12 Quay Street", "Port Chalmers", "Dunedin 9023",
              "Registration number 1 > 123-456-789", "Period covered by the return TWO MONTHLY",
              "From 2 > 1 05 2024 to 30 06 2024", "This return and any payment are due 28 July 2024", "Invoice Basis",
              "03 472 8100 4 >",
              "Total sales and Income for the period (including GST and any zero-rated supplies) 5 > $3289.00",
              "Zero-rated supplies included in Box 5 6 > $460.00", "Subtract Box 6 from Box 5 7 $2829.00",
              "Multiply the amount in Box 7 by three (3) and divide by twenty-three (23). 8 $369.00",
              "Adjustments from your calculation sheet 9 > $12.50", "10 $381.50", "11 > $448.50",
              "Multiply the amount in Box 11 by three (3) and divide by twenty-three (23). 12 $58.50",
              "Credit adjustments from calculation sheet 13 > $37.00", "14 $95.50",
              "Difference between Box 10 and Box 14 15 > $286.00", "Declaration", "Refund ( )", "GST to pay ( )",
              "Payment Slip", "Registration number 123-456-789", "Return for the period ending 30 June 2024",
              "This return and payment are due 28 Jul 2024", "Amount of payment 16 $286.00",
              "Copy your total from box 15 to Box 16"}) {
            QVERIFY2(text.contains(tight(QString::fromUtf8(expected))),
                     qPrintable(QString::fromUtf8(expected) + QStringLiteral(" in ") + text));
        }
        // The search is case-sensitive: "divide by twenty-three" belongs to the 15 % caption and
        // passes, while a capital "Divide" opens the caption used for other rates.
        QVERIFY2(!text.contains(QStringLiteral("Divide")), qPrintable(text));
    }

    void periodAndRateLines_data()
    {
        // The divisor in the caption is (100 + rate) / rate: 112.5 / 12.5 = 9.00. At 15 % it is
        // 115 / 15 = 23/3, which is why that rate is worded as times three over twenty-three.
        QTest::addColumn<int>("months");
        QTest::addColumn<double>("rate");
        QTest::addColumn<QString>("periodLine");
        QTest::addColumn<QString>("box8");
        QTest::addColumn<QString>("box12");
        const QString fifteen8 = QStringLiteral("Multiply the amount in Box 7 by three (3) and divide by twenty-three (23).");
        const QString fifteen12 = QStringLiteral("Multiply the amount in Box 11 by three (3) and divide by twenty-three (23).");
        QTest::newRow("one month") << 1 << 15.0 << "ONE MONTH" << fifteen8 << fifteen12;
        QTest::newRow("six months") << 6 << 15.0 << "SIX MONTHLY" << fifteen8 << fifteen12;
        // Three months has no period line, so an empty text is expected. The doubled blank in the
        // box 12 caption is not tested here, since reads() folds blanks on both sides;
        // captionsAndLines() compares it exactly.
        QTest::newRow("three months, 12.5 %") << 3 << 12.5 << "" << "Divide the amount in Box 7 by 9.00"
                                              << "Divide the amount in Box 11 by  9.00";
    }
    void periodAndRateLines()
    {
        QFETCH(int, months);
        QFETCH(double, rate);
        QFETCH(QString, periodLine);
        QFETCH(QString, box8);
        QFETCH(QString, box12);
        // The length and the rate come from the fixture, while the stored dates stay May to June
        // in every row. "ONE MONTH" on a two-month return shows that the line follows the setting,
        // not the dates.
        GstFixture app(QStringLiteral("P"), months, rate);
        storeReturn(app, kFrom, kTo);
        const report::Document doc = printed(kFrom, kTo, QDate(2024, 7, 28));
        const report::Page &page = doc.page(1);
        QVERIFY(reads(page, QStringLiteral("Period covered by the return ") + periodLine));
        // This loop also proves absence: for the empty period line the check above matches the
        // bare label, and only here must all three wordings be missing.
        for (const QString &line : {QStringLiteral("ONE MONTH"), QStringLiteral("TWO MONTHLY"),
                                    QStringLiteral("SIX MONTHLY")})
            QCOMPARE(page.says(line), line == periodLine);
        QVERIFY(reads(page, box8));
        QVERIFY(reads(page, box12));
        QVERIFY(page.says(QStringLiteral("Payments Basis")));
        QVERIFY(page.says(QStringLiteral("5 > $1005.05")));
        QVERIFY(page.says(QStringLiteral("15 > $1015.05")));
        // Box 16 on the slip repeats the stored box 15.
        QVERIFY(page.says(QStringLiteral("16 $1015.05")));
    }

    void oneReturnPageForEachStoredReturnOfThePeriod()
    {
        GstFixture app;
        // Nothing stored: the return worked out, marked as not yet finalised; without one, nothing.
        QCOMPARE(printed(kFrom, kTo, kTo).pageCount(), 0);
        // A plain sale of 115.00: 115 x 3/23 = 15.00, and with no credits the same 15.00 runs
        // through boxes 10 and 15.
        gst::Boxes draft;
        draft.box5 = 115.0;
        draft.box7 = 115.0;
        draft.box8 = 15.0;
        draft.box10 = 15.0;
        draft.box15 = 15.0;
        const report::Document worked = printed(kFrom, kTo, kTo, draft);
        QCOMPARE(worked.pageCount(), 1);
        QVERIFY(worked.page(1).says(gst::notFinalisedText()));
        QVERIFY(worked.page(1).says(QStringLiteral("5 > $115.00")));
        QVERIFY(worked.page(1).says(QStringLiteral("16 $15.00")));
        storeReturn(app, kFrom, kTo, 1000.0);
        // This return lies inside the period without filling it and still gets a page of its own.
        storeReturn(app, QDate(2024, 6, 1), QDate(2024, 6, 30), 2000.0);
        storeReturn(app, QDate(2024, 3, 1), QDate(2024, 4, 30), 3000.0);  // starts before the period
        // The draft is passed again on purpose of the check: once a return is stored for the
        // period, the draft must give way to it.
        const report::Document doc = printed(kFrom, kTo, kTo, draft);
        QCOMPARE(doc.pageCount(), 2);  // what was stored; the draft is not printed beside it
        QVERIFY(!doc.page(1).says(gst::notFinalisedText()));
        QVERIFY(doc.page(1).says(QStringLiteral("5 > $1005.05")));
        QVERIFY(doc.page(2).says(QStringLiteral("5 > $2005.05")));
    }

    void storedReturnsListAndReprint()
    {
        GstFixture app;
        storeReturn(app, QDate(2024, 5, 1), QDate(2024, 6, 30), 1000.0);
        storeReturn(app, QDate(2024, 3, 1), QDate(2024, 4, 30), 2000.0);  // stored later: listed later
        // A return of another company, which must not appear: the grid is expected to hold two
        // rows, not three.
        app.insert(QStringLiteral("LQGST"), {{"COYNO", 2}, {"GSTBEGDATE", QDate(2024, 1, 1)},
                                             {"GSTENDDATE", QDate(2024, 2, 29)}});
        // The script gathers the messages the windows show, so it is set up before the first
        // button is pressed.
        ScreenScript script;
        TGSTRptForm list;
        list.iCoyCode = 1;
        tvtest::showForm(list);
        QCOMPARE(list.windowTitle(), QStringLiteral("G.S.T. Reprints for : Harbour Traders"));
        QCOMPARE(list.helpContext(), 770);
        QVERIFY(!list.keepsPlacement());
        QCOMPARE(list.DBGrid1->titles(), (QStringList{"Beginning of period", "End of period"}));
        QCOMPARE(list.DBGrid1->rowCount(), 2);
        QCOMPARE(list.DBGrid1->rowTexts(0), (QStringList{"1/05/2024", "30/06/2024"}));
        QCOMPARE(list.DBGrid1->rowTexts(1), (QStringList{"1/03/2024", "30/04/2024"}));
        QVERIFY(list.DBGrid1->column(0).alignmentFor(QVariant(QDate(2024, 5, 1))) & Qt::AlignRight);

        // The button reprints the grid's current row. Moving to the last one selects the return
        // stored with base 2000, so 2005.05 in box 5 proves that the selection was followed.
        list.DBNavigator1->press(ui::Navigator::Last);
        QCOMPARE(list.DBGrid1->currentRow(), 1);
        list.BitBtn1->click();
        report::PreviewWindow *preview = report::findPreview(TGSTReprintForm::title());
        QVERIFY(preview);
        QVERIFY(preview->isMaximized());
        QVERIFY(!preview->hasMinimiseButton());
        const report::Page &page = preview->document().page(1);
        QVERIFY(page.says(QStringLiteral("5 > $2005.05")));
        // The reprint writes its dates with the month in words, where the printed return has "1 05
        // 2024".
        QVERIFY(reads(page, QStringLiteral("From 2 > 1 March 2024 to 30 April 2024")));
        // The due date by Inland Revenue's rule for a period ending in April.
        QVERIFY(page.says(QStringLiteral("This return and any payment are due 28 May 2024")));
        QVERIFY(page.says(QStringLiteral("This return and payment are due 28 May 2024")));

        // With a preview open, a second press gives a message instead of another preview, and the
        // list refuses to close. Each attempt adds one message, in this order, and the preview
        // count stays at 1.
        list.BitBtn1->click();
        QVERIFY(!list.close());
        QCOMPARE(script.texts(), (QStringList{"The reprint preview is already active.  Reselect it.",
                                              "The reprint preview is still active.  Close it."}));
        QCOMPARE(script.messages()[0].beeps, 2);
        QCOMPARE(script.messages()[1].beeps, 2);
        QCOMPARE(report::openPreviews().size(), 1);
        // The preview has to go before the next press, or that press would only bring the "already
        // active" message again.
        preview->close();

        list.DBNavigator1->press(ui::Navigator::First);
        list.BitBtn1->click();
        preview = report::findPreview(TGSTReprintForm::title());
        QVERIFY(preview);
        QVERIFY(preview->document().page(1).says(QStringLiteral("5 > $1005.05")));
        preview->close();
        QVERIFY(list.close());
    }

    void reprintOfAJuneReturnIsDueOnThe28thOfJuly()
    {
        GstFixture app;
        storeReturn(app, QDate(2024, 6, 1), QDate(2024, 6, 30));
        // The reprint gets no due date and works it out from the end of the period.
        TGSTReprintForm reprint;
        reprint.iCoyCode = 1;
        reprint.dBegDate = QDate(2024, 6, 1);
        reprint.dEndDate = QDate(2024, 6, 30);
        const report::Document doc = *reprint.document();
        const report::Page &page = doc.page(1);
        // The taxpayer block spells the month in full and the slip shortens it. The May date in
        // the list test cannot tell the two apart, but July can.
        QVERIFY(page.says(QStringLiteral("due 28 July 2024")));
        QVERIFY(page.says(QStringLiteral("due 28 Jul 2024")));

        // The reprint has no draft to fall back on, so a period without a stored return gives 0
        // pages.
        TGSTReprintForm none;
        none.iCoyCode = 1;
        none.dBegDate = QDate(2023, 6, 1);
        none.dEndDate = QDate(2023, 6, 30);
        QCOMPARE(none.document()->pageCount(), 0);
    }

    void reprintExportsRead()
    {
        GstFixture app;
        storeReturn(app, QDate(2024, 6, 1), QDate(2024, 6, 30));
        ScreenScript script;
        TGSTReprintForm reprint;
        reprint.iCoyCode = 1;
        reprint.dBegDate = QDate(2024, 6, 1);
        reprint.dEndDate = QDate(2024, 6, 30);
        report::PreviewWindow *preview = reprint.preview();
        QVERIFY(preview);
        // The reprint offers all three formats, whereas the printed return offers PDF alone.
        QCOMPARE(preview->document().exports, (QList<report::ExportFormat>{report::ExportFormat::Text,
                                                                          report::ExportFormat::Csv,
                                                                          report::ExportFormat::Pdf}));
        QTemporaryDir dir;

        const QString pdf = dir.filePath(QStringLiteral("reprint.pdf"));
        QVERIFY(gsttest::saveAs(*preview, report::ExportFormat::Pdf, pdf, script));
        const QString read = gsttest::pdfText(pdf);
        QVERIFY2(read.contains(QStringLiteral("From 2 > 1 June 2024 to 30 June 2024")), qPrintable(read));
        QVERIFY(read.contains(QStringLiteral("Amount of payment 16 $1015.05")));

        const QString csvFile = dir.filePath(QStringLiteral("reprint.csv"));
        QVERIFY(gsttest::saveAs(*preview, report::ExportFormat::Csv, csvFile, script));
        QFile csv(csvFile);
        QVERIFY(csv.open(QIODevice::ReadOnly));
        bool ok = false;
        const QList<QStringList> records = readers::parseCsv(csv.readAll(), &ok);
        QVERIFY(ok);
        // The given cells must all stand in one record, each as a whole cell, in any order and
        // with other cells allowed between them. A caption in one record and its amount in another
        // do not count.
        auto hasRecordWith = [&](const QStringList &cells) {
            for (const QStringList &r : records) {
                bool all = true;
                for (const QString &c : cells)
                    all = all && r.contains(c);
                if (all)
                    return true;
            }
            return false;
        };
        QVERIFY(hasRecordWith({"Zero-rated supplies included in Box 5", "6 >", "$1006.05"}));
        QVERIFY(hasRecordWith({"Difference between Box 10 and Box 14", "15 >", "$1015.05"}));
        QVERIFY(hasRecordWith({"Registration number", "1 >", "123-456-789"}));

        const QString txtFile = dir.filePath(QStringLiteral("reprint.txt"));
        QVERIFY(gsttest::saveAs(*preview, report::ExportFormat::Text, txtFile, script));
        QFile txt(txtFile);
        QVERIFY(txt.open(QIODevice::ReadOnly));
        // Folding line ends and column padding into single blanks lets a caption, its box number
        // and its amount be searched as one run.
        const QString plain = QString::fromUtf8(txt.readAll()).simplified();
        // Box 7 is printed as stored: 1005.05 less 1006.05 would be -1.00, not 1007.05, so the
        // page does not work the sum out again.
        QVERIFY2(plain.contains(QStringLiteral("Subtract Box 6 from Box 5 7 $1007.05")), qPrintable(plain));
        QVERIFY(plain.contains(QStringLiteral("This return and any payment are due 28 July 2024")));
        preview->close();
    }
};

TV_TEST_CLASS(TestGstDocuments)
#include "tst_documents.moc"
