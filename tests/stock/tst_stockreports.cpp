// The stock reports: the totals rule; the five list layouts with their headings, rows, totals and
// the discontinued choice; the list dialog's choice, its one preview and its messages; the
// supplier dialogs with their navigator, look-up, selection and supplier check, their three
// reports and their printing; the expiry report's range. Reports are read back from the rendered
// pages, from PDF with pdftotext, from CSV, from the .xlsx and from text.

#include "PdfPrinter.h"
#include "Readers.h"
#include "ScreenScript.h"
#include "StockFixture.h"
#include "TestMain.h"

#include "stock/ExpiryReport.h"
#include "stock/MatAuditRpt.h"
#include "stock/StockListReports.h"
#include "stock/StockRpts.h"

#include "creditors/SupplierView.h"

#include "platform/report/Preview.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Format.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Navigator.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using tvtest::ScreenScript;
using tvtest::StockFixture;

namespace {

// Page numbers start at 1, so the default is the first page. The tests mostly compare these lines
// whole, so a changed space, column order or number format in a report makes them fail.
QStringList pageLines(const report::Document &doc, int page = 1) { return doc.page(page).lines(); }

// The expected date is built with the same date helper and short mask as the expiry checks use, so
// the comparison follows the current format instead of a fixed spelling of the date.
QString printedOn() { return QStringLiteral("Printed on : ") + ui::formatDate(QDate::currentDate(), ui::shortDateMask()); }

// The lines of a report's body: the page header and the title left out.
QStringList bodyLines(const report::Document &doc) { return pageLines(doc).mid(2); }

// A file that cannot be opened gives an empty string, on which a check that some text is absent
// would pass. The caller therefore first checks for text that must be there, such as "Claw
// hammer", before it checks that "Totals" is missing.
QString readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Each row of a CSV file with its empty cells left out, cells joined by "|".
QStringList csvRows(const QString &path)
{
    // An unreadable file gives an empty list, while a file that opens but does not parse gives one
    // row saying so. A failed comparison then shows which of the two happened.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    bool ok = false;
    const QList<QStringList> rows = readers::parseCsv(file.readAll(), &ok);
    if (!ok)
        return {QStringLiteral("malformed CSV")};
    QStringList out;
    // Leaving out empty cells loses the column position: an item without a stock line, such as
    // DELIVERY, begins with its code where the others begin with their line. A row with no filled
    // cells is kept as an empty string, so stray blank rows still show up in a comparison.
    for (const QStringList &r : rows) {
        QStringList cells;
        for (const QString &c : r)
            if (!c.trimmed().isEmpty())
                cells << c.trimmed();
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// Open previews are tracked by the report module, not by this class, so they are reached through
// openPreviews() and can outlive the test that opened them.
void closePreviews()
{
    for (report::PreviewWindow *preview : report::openPreviews())
        preview->close();
}

}  // namespace

// The tests share no members: each one that needs data builds its own StockFixture, so the rows
// one test inserts or updates are set up beside the values it expects. Q_OBJECT in a .cpp file is
// why the generated .moc is included at the end.
class TestStockReports : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this after each test function and each data row, also when a check failed and
    // returned early. Without it a preview left open could be found by its title in the next test,
    // or make a dialog there report that one is already running.
    void cleanup() { closePreviews(); }

    // Each row gives the quantity on hand, the non-stock flag and the expected count and retail
    // total. The retail price in the test is 5, so 3 on hand gives 15 and 0.5 gives 2.5; zero,
    // negative and non-stock quantities must add nothing.
    void totalsRule_data()
    {
        QTest::addColumn<double>("onHand");
        QTest::addColumn<bool>("nonStock");
        QTest::addColumn<double>("items");
        QTest::addColumn<double>("retail");
        QTest::newRow("stock on hand") << 3.0 << false << 3.0 << 15.0;
        QTest::newRow("none on hand") << 0.0 << false << 0.0 << 0.0;
        QTest::newRow("negative") << -1.0 << false << 0.0 << 0.0;
        QTest::newRow("non-stock") << 3.0 << true << 0.0 << 0.0;
        QTest::newRow("a fraction") << 0.5 << false << 0.5 << 2.5;
    }
    void totalsRule()
    {
        QFETCH(double, onHand);
        QFETCH(bool, nonStock);
        QFETCH(double, items);
        QFETCH(double, retail);
        // The test relies on a fresh StockTotals starting at zero, since one call adds a single
        // item to it. The three prices differ (2, 3 and 5), so a mix-up between buy, trade and
        // retail cannot go unnoticed.
        stock::StockTotals totals;
        stock::addToStockTotals(totals, onHand, nonStock, 2.0, 3.0, 5.0);
        QCOMPARE(totals.items, items);
        QCOMPARE(totals.buy, items * 2.0);
        QCOMPARE(totals.trade, items * 3.0);
        QCOMPARE(totals.retail, retail);
    }

    // By line and group: headings with their descriptions, an item without a line under an empty
    // heading, every item listed, the totals over the stocked items with stock on hand.
    void groupedReport()
    {
        StockFixture app;
        // A negative quantity must be listed but kept out of the totals. The sum 3 + 10 + 4 + 1 +
        // 2 gives 20 items; counting NEGNAIL would give 16, and counting the 5 of DELIVERY would
        // give 25.
        app.insert("MATERIALS", {{"COYCODE", 1}, {"MATCODE", "NEGNAIL"}, {"MATDESC", "Nails"}, {"STKLINE", "TOOLS"},
                                 {"STKGROUP", "HAM"}, {"NOITEMS", -4.0}, {"MATBUY", 1.0}, {"MATCOST", 1.0},
                                 {"MATPRICE", 2.0}, {"MATACTIVE", 1}});
        TNotBooksRptForm rpt;
        rpt.iCoyCode = 1;
        rpt.bNoDisItems = true;  // the grouped layouts list every item whatever the box says
        QVERIFY(rpt.open(app.database()));
        const report::Document doc = rpt.report()->render();
        QCOMPARE(doc.title, QStringLiteral("Stock report"));
        // The page is wider than it is high, which leaves room for the price columns; the expiry
        // report below expects the same two measures the other way round.
        QCOMPARE(doc.pageSize, QSizeF(297, 210));
        QCOMPARE(doc.defaultExport, report::ExportFormat::Csv);
        QCOMPARE(pageLines(doc).mid(0, 2),
                 (QStringList{printedOn() + " Page : 1", "Stock report for : Harbour Hardware"}));
        // The whole body is compared, so the order is checked too: lines, then groups, then codes,
        // with the empty line and group first. The buy total is 3.75 + 125 + 100 + 5 + 40 =
        // 273.75, quantity times price for each counted item.
        QCOMPARE(bodyLines(doc),
                 (QStringList{"Code  Description  Items in Stock Buy Price Trade Price Retail Price",
                              "Stock Line :", "Stock Group :", "DELIVERY Delivery charge 5 7.50 7.50 15.00",
                              "Stock Line : PAINT Paints", "Stock Group : INT Interior",
                              "PAINTW White paint 4L 3 1.25 1.25 2.50",
                              "Stock Line : TOOLS Hand tools", "Stock Group : HAM Hammers",
                              "HAMMER Claw hammer 10 12.50 12.50 25.00", "NEGNAIL Nails -4 1.00 1.00 2.00",
                              "TOOLKIT Tool kit 4 25.00 25.00 50.00", "Stock Group : SAW Saws",
                              "OLDSAW Old saw 1 5.00 5.00 10.00", "SAW01 Panel saw 2 20.00 20.00 40.00",
                              "Totals : 20.00 273.75 273.75 547.50"}));
        // Three lines ("" among them) and four groups, each read once for its heading only.
        QCOMPARE(rpt.headingReads(), 7);
    }

    void clothingGroupedReport()
    {
        StockFixture app;
        // The clothing layouts take their details from columns named for books: AUTHOR is printed
        // as the size, PUBLISHER as the brand and EDITION as the colour. Three different values
        // show that none of them are swapped.
        app.update("MATERIALS", "COYCODE = 1 AND MATCODE = 'HAMMER'", {},
                   {{"AUTHOR", "XL"}, {"PUBLISHER", "Fieldwear"}, {"EDITION", "Navy"}});
        TClothingGrpRptForm rpt;
        rpt.iCoyCode = 1;
        QVERIFY(rpt.open(app.database()));
        const report::Document doc = rpt.report()->render();
        const QStringList lines = bodyLines(doc);
        QCOMPARE(lines.value(0), QStringLiteral("Code  Description  Items in Stock Cost Price Trade Price Retail Price"));
        QVERIFY(lines.contains("Line : TOOLS Hand tools"));
        QVERIFY(lines.contains("Group : HAM Hammers"));
        const qsizetype hammer = lines.indexOf("HAMMER Claw hammer 10 12.50 12.50 25.00");
        QVERIFY2(hammer > 0, qPrintable(lines.join('\n')));
        QCOMPARE(lines.value(hammer + 1), QStringLiteral("Brand : Fieldwear Size : XL Colour : Navy"));
        QCOMPARE(lines.last(), QStringLiteral("Totals : 20.00 273.75 273.75 547.50"));
    }

    // Ungrouped, by code: the discontinued item left out when asked, and out of the totals too.
    void ungroupedReports()
    {
        StockFixture app;
        // The discontinued choice is left at its default here, and OLDSAW is expected in the list.
        // The same fixture then serves the second form, so the difference between the two totals
        // comes from the choice alone.
        TStkNoGrpRptForm all;
        all.iCoyCode = 1;
        QVERIFY(all.open(app.database()));
        QStringList lines = bodyLines(all.report()->render());
        QCOMPARE(lines, (QStringList{"Code  Description  Line Group Items in Stock Buy Price Trade Price Retail Price",
                                     "DELIVERY Delivery charge 5 7.50 7.50 15.00",
                                     "HAMMER Claw hammer TOOLS HAM 10 12.50 12.50 25.00",
                                     "OLDSAW Old saw TOOLS SAW 1 5.00 5.00 10.00",
                                     "PAINTW White paint 4L PAINT INT 3 1.25 1.25 2.50",
                                     "SAW01 Panel saw TOOLS SAW 2 20.00 20.00 40.00",
                                     "TOOLKIT Tool kit TOOLS HAM 4 25.00 25.00 50.00",
                                     "Totals : 20.00 273.75 273.75 547.50"}));

        // This is the clothing variant of the ungrouped list, with the discontinued items left
        // out. Dropping one OLDSAW takes 1 from the count, 5.00 from the buy and trade totals and
        // 10.00 from retail: 20 becomes 19, 273.75 becomes 268.75 and 547.50 becomes 537.50.
        TStkClNoGrpRptForm active;
        active.iCoyCode = 1;
        active.bNoDisItems = true;
        QVERIFY(active.open(app.database()));
        lines = bodyLines(active.report()->render());
        QCOMPARE(lines.value(0), QStringLiteral("Code  Description  Line Group Items in Stock Cost Price Trade Price Retail Price"));
        QVERIFY(!lines.join('\n').contains("OLDSAW"));
        QCOMPARE(lines.value(2), QStringLiteral("Size : Brand :  Colour :"));
        QCOMPARE(lines.last(), QStringLiteral("Totals : 19.00 268.75 268.75 537.50"));
    }

    // The export layout: no headings, no totals, by line and code; saved as Excel by default,
    // and its CSV, Excel and text read back.
    void exportLayoutAndItsFiles()
    {
        StockFixture app;
        ScreenScript script;
        TStkNoGrpRptExpForm rpt;
        rpt.iCoyCode = 1;
        rpt.bNoDisItems = true;
        QVERIFY(rpt.open(app.database()));
        report::PreviewWindow *preview = report::openPreview(rpt.report()->render());
        QVERIFY(preview);
        // This is a reference into the preview, so the window must stay open while doc is in use.
        const report::Document &doc = preview->document();
        QCOMPARE(doc.defaultExport, report::ExportFormat::Xlsx);
        // There is no date or title line to skip, so the page is compared from its first line.
        // Sorting by line before code puts PAINTW ahead of HAMMER, since PAINT comes before TOOLS,
        // and DELIVERY first because its line is empty. One price column fewer than in the other
        // lists: trade is left out.
        QCOMPARE(pageLines(doc), (QStringList{"DELIVERY Delivery charge 5 7.50 15.00",
                                              "PAINT PAINTW White paint 4L 3 1.25 2.50",
                                              "TOOLS HAMMER Claw hammer 10 12.50 25.00",
                                              "TOOLS SAW01 Panel saw 2 20.00 40.00",
                                              "TOOLS TOOLKIT Tool kit 4 25.00 50.00"}));

        QTemporaryDir dir;
        const QString csv = dir.filePath("stock.csv");
        // The file name is handed to the script before saveAs runs, and again before each further
        // export, so each format is written to its own file.
        script.chooseFile(csv);
        QVERIFY(preview->saveAs(report::ExportFormat::Csv));
        QCOMPARE(csvRows(csv), (QStringList{"DELIVERY|Delivery charge|5|7.50|15.00",
                                            "PAINT|PAINTW|White paint 4L|3|1.25|2.50",
                                            "TOOLS|HAMMER|Claw hammer|10|12.50|25.00",
                                            "TOOLS|SAW01|Panel saw|2|20.00|40.00",
                                            "TOOLS|TOOLKIT|Tool kit|4|25.00|50.00"}));

        const QString xlsx = dir.filePath("stock.xlsx");
        script.chooseFile(xlsx);
        QVERIFY(preview->saveAs(report::ExportFormat::Xlsx));
        bool ok = false;
        const readers::Sheet sheet = readers::readXlsx(xlsx, &ok);
        QVERIFY(ok);
        // The cell positions are dropped here, so this checks which values are in the sheet and
        // not where they stand. The two values that must be present also keep the check on OLDSAW
        // from passing on an empty sheet.
        const QStringList values = sheet.values.values();
        QVERIFY(values.contains("White paint 4L"));
        QVERIFY(values.contains("TOOLKIT"));
        QVERIFY(!values.contains("OLDSAW"));

        const QString txt = dir.filePath("stock.txt");
        script.chooseFile(txt);
        QVERIFY(preview->saveAs(report::ExportFormat::Text));
        const QString text = readFile(txt);
        QVERIFY(text.contains("Claw hammer"));
        QVERIFY(!text.contains("Totals"));
    }

    // The dialog picks the layout from its choices; the discontinued box goes to the ungrouped
    // and export layouts only.
    void listDialogChoices()
    {
        // The first three fields are the input: the clothing flag, the export box and the index in
        // the format group. The last two are the expected layout and discontinued choice. The
        // export box wins over the others, as the last two cases show with clothing and format
        // both off and both on.
        struct Case {
            bool clothing, exportAsText;
            int format;
            stock::StockListLayout layout;
            bool noDis;
        };
        const Case cases[] = {{false, false, 0, stock::StockListLayout::Grouped, false},
                              {true, false, 0, stock::StockListLayout::ClothingGrouped, false},
                              {false, false, 1, stock::StockListLayout::Ungrouped, true},
                              {true, false, 1, stock::StockListLayout::ClothingUngrouped, true},
                              {false, true, 0, stock::StockListLayout::Export, true},
                              {true, true, 1, stock::StockListLayout::Export, true}};
        StockFixture app;
        for (const Case &c : cases) {
            // A new form for each case makes the starting state part of the test: grouped format,
            // discontinued items left out, export off. Reusing one form would carry over the
            // choices of the case before.
            TStockRptsForm form;
            form.iCoyCode = 1;
            form.bHasclothing = c.clothing;
            tvtest::showForm(form);
            QCOMPARE(form.FormatGroup->itemIndex(), 0);
            QVERIFY(form.NoDisCheck->isChecked());
            QVERIFY(!form.ExportCheck->isChecked());
            form.FormatGroup->setItemIndex(c.format);
            form.ExportCheck->setChecked(c.exportAsText);
            // Ticking the export box hides the format group, as the format no longer has any
            // effect on the layout.
            QCOMPARE(form.FormatGroup->isVisible(), !c.exportAsText);
            const auto rpt = form.chosenReport();
            QCOMPARE(int(rpt->layout()), int(c.layout));
            QCOMPARE(rpt->bNoDisItems, c.noDis);
            QCOMPARE(rpt->iCoyCode, 1);
            form.close();
        }
    }

    // One preview of "Stock report" at a time; Exit waits for it; Print prints to the printer.
    void listDialogPreviewPrintAndMessages()
    {
        StockFixture app;
        ScreenScript script;
        TStockRptsForm form;
        form.iCoyCode = 1;
        tvtest::showForm(form);
        QCOMPARE(form.windowTitle(), QStringLiteral("Stock report selection."));
        form.PreviewBtn->click();
        report::PreviewWindow *preview = report::findPreview(QStringLiteral("Stock report"));
        QVERIFY(preview);
        QVERIFY(preview->document().page(1).says("Stock Line : TOOLS Hand tools"));
        // With the first preview still open, Preview, Print and closing the form must each be
        // refused, in this order, since the script's texts are compared as a list. Both buttons
        // give the running text; close() returns false and gives the other one.
        form.PreviewBtn->click();
        form.PrintBtn->click();
        QVERIFY(!form.close());
        QCOMPARE(script.texts(), (QStringList{TStockRptsForm::runningText(), TStockRptsForm::runningText(),
                                              TStockRptsForm::stillRunningText()}));
        for (const tvtest::ShownMessage &m : script.messages())
            QCOMPARE(m.beeps, 2);
        QCOMPARE(report::openPreviews().size(), 1);
        preview->close();

        QTemporaryDir dir;
        const QString pdf = dir.filePath("printed.pdf");
        {
            // The inner block ends the printer's life before the file is read back. The
            // discontinued box is still ticked from the start, so the ungrouped print leaves out
            // "Old saw" and its buy total is 268.75.
            tvtest::PdfPrinter printer(pdf);
            form.FormatGroup->setItemIndex(1);
            form.PrintBtn->click();
        }
        const QString text = readers::pdfText(pdf);
        QVERIFY2(text.contains("Stock report for : Harbour Hardware"), qPrintable(text));
        QVERIFY(text.contains("Panel saw"));
        QVERIFY(!text.contains("Old saw"));
        QVERIFY(text.contains("268.75"));
        QVERIFY(form.close());
    }

    // The supplier dialog: caption, first supplier, navigator, look-up, picker; the selections;
    // the supplier check with its beeps; one preview; Print prints the report.
    void supplierDialog()
    {
        StockFixture app;
        // Half an item on hand tests both the display and the selection: the report prints 0.5 as
        // 1, yet the "In stock" selection compares the real quantity and leaves the item out.
        app.update("MATERIALS", "COYCODE = 1 AND MATCODE = 'OLDSAW'", {}, {{"NOITEMS", 0.5}});
        ScreenScript script;
        TMatAuditRptForm form;
        form.iCoyCode = 1;
        tvtest::showForm(form);
        QCOMPARE(form.windowTitle(), QStringLiteral("Stock report by supplier for :  Harbour Hardware"));
        QCOMPARE(form.SuppCodeEdit->text(), QStringLiteral("ACME"));
        QCOMPARE(form.SuppNameLabel->text(), QStringLiteral("Acme Supplies"));
        QCOMPARE(form.SelectionGroup->itemIndex(), 0);
        QVERIFY(!form.FromPanel->isVisibleTo(&form));
        form.DBNavigator1->press(ui::Navigator::Next);
        QCOMPARE(form.SuppCodeEdit->text(), QStringLiteral("BOLTCO"));
        QCOMPARE(form.SuppNameLabel->text(), QStringLiteral("Bolt Company"));
        // The label follows the code as it is typed: an unknown code gives the not-found text,
        // while an empty code gives an empty label and no message.
        form.SuppCodeEdit->setText("ACME2");  // another company's supplier
        QCOMPARE(form.SuppNameLabel->text(), QStringLiteral("Supplier not found."));
        form.SuppCodeEdit->clear();
        QCOMPARE(form.SuppNameLabel->text(), QString());
        // The handler is registered before the button is clicked, so that it can answer the picker
        // when it opens. It checks that the company was passed on, then sets a code and closes
        // with OK; the code must end up in the edit field.
        script.onDialog<TSupplierViewForm>([](TSupplierViewForm &picker) {
            QCOMPARE(picker.iCoyNo, 1);
            picker.sSelCode = QStringLiteral("ACME");
            picker.closeWith(ui::mrOk);
        });
        form.SuppBtn->click();
        QCOMPARE(form.SuppCodeEdit->text(), QStringLiteral("ACME"));

        // The spaces around the code must not matter: the report is still found and headed with
        // the name of ACME.
        form.SuppCodeEdit->setText("  ACME ");
        form.PreviewBtn->click();
        report::PreviewWindow *preview = report::findPreview(TMatAuditRptForm::title());
        QVERIFY(preview);
        QCOMPARE(preview->document().defaultExport, report::ExportFormat::Pdf);
        QCOMPARE(pageLines(preview->document()),
                 (QStringList{printedOn() + " Page :1", "Acme Supplies",
                              "Code Description Buy Price Trade Price Retail Price In stock",
                              "HAMMER Claw hammer 12.50 12.50 25.00 10", "OLDSAW Old saw 5.00 5.00 10.00 1",
                              "TOOLKIT Tool kit 25.00 25.00 50.00 4"}));
        form.PreviewBtn->click();
        QVERIFY(!form.close());
        preview->close();
        QCOMPARE(script.texts(), (QStringList{"The report is already running.  Reselect it.",
                                              "The stock audit report is still running.  Close it."}));
        // The script collects its messages until it is cleared, so without this the two messages
        // above would also appear in the next comparison of texts.
        script.clear();

        // "In stock": at least 1 on hand (0.5 is left out); "From selected number": at least that many.
        form.SelectionGroup->setItemIndex(1);
        auto rpt = form.chosenReport(true);
        QVERIFY(rpt);
        // HAMMER with 10 and TOOLKIT with 4 remain; OLDSAW with 0.5 does not reach 1.
        QCOMPARE(rpt->items().recordCount(), 2);
        form.SelectionGroup->setItemIndex(2);
        QVERIFY(form.FromPanel->isVisibleTo(&form));
        QCOMPARE(form.FromEdit->value(), 1.0);
        // The limit itself counts: HAMMER has exactly 10 and is kept, while TOOLKIT with 4 drops
        // out.
        form.FromEdit->setValue(10);
        rpt = form.chosenReport(true);
        QCOMPARE(rpt->items().recordCount(), 1);
        QCOMPARE(rpt->items().str("MATCODE"), QStringLiteral("HAMMER"));
        // Leaving the "From selected number" choice and coming back to it sets the number to 1
        // again, so the 10 entered before must be gone.
        form.SelectionGroup->setItemIndex(0);
        form.SelectionGroup->setItemIndex(2);
        QCOMPARE(form.FromEdit->value(), 1.0);

        // A supplier without items: two beeps on Preview, none on Print; nothing printed.
        app.insert("LQSUPP", {{"COYNO", 1}, {"SUPPCODE", "EMPTY"}, {"BUSNAME", "Nothing Ltd"}});
        form.SuppCodeEdit->setText("EMPTY");
        form.PreviewBtn->click();
        form.PrintBtn->click();
        QCOMPARE(script.texts(), (QStringList{"No stock entries for this supplier.", "No stock entries for this supplier."}));
        QCOMPARE(script.messages()[0].beeps, 2);
        QCOMPARE(script.messages()[1].beeps, 0);
        QVERIFY(report::openPreviews().isEmpty());

        // Print prints the report of the supplier.
        QTemporaryDir dir;
        const QString pdf = dir.filePath("printed.pdf");
        // The selection is still "From selected number" with 1, so the 3 tins of White paint 4L
        // are printed. This also shows that the form can print again after the refused attempts
        // for EMPTY.
        form.SuppCodeEdit->setText("BOLTCO");
        {
            tvtest::PdfPrinter printer(pdf);
            form.PrintBtn->click();
        }
        const QString text = readers::pdfText(pdf);
        QVERIFY2(text.contains("Bolt Company"), qPrintable(text));
        QVERIFY(text.contains("White paint 4L"));
        QVERIFY(!text.contains("Claw hammer"));
        QVERIFY(form.close());
    }

    void bookShopSupplierReport()
    {
        StockFixture app;
        // The authors run against the order of the codes: HAMMER, OLDSAW, TOOLKIT have Zane,
        // Mills, Adams. The expected list is therefore the exact reverse of the code order, which
        // shows that the book report sorts by author.
        app.update("MATERIALS", "COYCODE = 1 AND MATCODE = 'HAMMER'", {}, {{"AUTHOR", "Zane"}});
        app.update("MATERIALS", "COYCODE = 1 AND MATCODE = 'TOOLKIT'", {}, {{"AUTHOR", "Adams"}});
        app.update("MATERIALS", "COYCODE = 1 AND MATCODE = 'OLDSAW'", {}, {{"AUTHOR", "Mills"}});
        ScreenScript script;
        TMatAuditRptForm form;
        form.iCoyCode = 1;
        // The flag is set before the form is shown, as is the company. It changes the columns as
        // well as the order: author and title replace code and description, and the trade price is
        // left out.
        form.bIsBooks = true;
        tvtest::showForm(form);
        form.PreviewBtn->click();
        report::PreviewWindow *preview = report::findPreview(TMatAuditRptForm::title());
        QVERIFY(preview);
        QCOMPARE(pageLines(preview->document()).mid(2),
                 (QStringList{"Author Title Buy price  R.R.P. In stock", "Adams Tool kit 25.00 50.00 4",
                              "Mills Old saw 5.00 10.00 1", "Zane Claw hammer 12.50 25.00 10"}));
        QVERIFY(pageLines(preview->document()).value(0).endsWith("Page : 1"));
        preview->close();
        QVERIFY(form.close());
    }

    // The report with details: each item's clothing styles under it; its own messages; saved
    // as CSV by default and read back from PDF and CSV.
    void supplierReportWithStyles()
    {
        StockFixture app;
        // The red style is inserted before the blue one and is expected first, although HAM-BLU
        // comes before HAM-RED by barcode. The row of company 2 has the same stock code, so it
        // would appear under HAMMER if the styles were matched by code alone.
        app.insert("STKITEMS", {{"COYCODE", 1}, {"STKCODE", "HAMMER"}, {"EDITION", "CLSH"}, {"BARCODE", "HAM-RED"},
                                {"ITEMDESC", "Red handle"}, {"ITEMBUY", 11.0}, {"ITEMPRICE", 24.0}, {"ITEMSTKD", 6.0}});
        app.insert("STKITEMS", {{"COYCODE", 1}, {"STKCODE", "HAMMER"}, {"EDITION", "CLSH"}, {"BARCODE", "HAM-BLU"},
                                {"ITEMDESC", "Blue handle"}, {"ITEMBUY", 11.5}, {"ITEMPRICE", 26.0}, {"ITEMSTKD", 4.0}});
        app.insert("STKITEMS", {{"COYCODE", 2}, {"STKCODE", "HAMMER"}, {"EDITION", "CLSH"}, {"BARCODE", "OTHER"},
                                {"ITEMDESC", "Another company's"}});
        ScreenScript script;
        TDetAuditRptForm form;
        form.iCoyCode = 1;
        tvtest::showForm(form);
        QCOMPARE(form.windowTitle(), QStringLiteral("Stock report (including details) by supplier for :  Harbour Hardware"));
        form.PreviewBtn->click();
        report::PreviewWindow *preview = report::findPreview(TDetAuditRptForm::title());
        QVERIFY(preview);
        QCOMPARE(preview->document().defaultExport, report::ExportFormat::Csv);
        // The first three lines, the page header, supplier and column headings, are skipped. A
        // style line has one price fewer than its item, and its quantity has two decimals: 6.00
        // and 4.00 under an item that shows 10.
        QCOMPARE(pageLines(preview->document()).mid(3),
                 (QStringList{"HAMMER Claw hammer 12.50 12.50 25.00 10", "HAM-RED Red handle 11.00 24.00 6.00",
                              "HAM-BLU Blue handle 11.50 26.00 4.00", "OLDSAW Old saw 5.00 5.00 10.00 1",
                              "TOOLKIT Tool kit 25.00 25.00 50.00 4"}));
        form.PrintBtn->click();
        QVERIFY(!form.close());
        QCOMPARE(script.texts(), (QStringList{"The preview is already active.  Reselect it.",
                                              "The preview is still active.  Close it."}));

        QTemporaryDir dir;
        const QString pdf = dir.filePath("styles.pdf");
        script.chooseFile(pdf);
        QVERIFY(preview->saveAs(report::ExportFormat::Pdf));
        const QString text = readers::pdfText(pdf);
        // The order of the found positions shows that the styles stand between their own item and
        // the next one in the PDF as well.
        QVERIFY(text.indexOf("Claw hammer") < text.indexOf("Red handle"));
        QVERIFY(text.indexOf("Blue handle") < text.indexOf("Old saw"));
        QVERIFY(!text.contains("Another company"));
        const QString csv = dir.filePath("styles.csv");
        script.chooseFile(csv);
        QVERIFY(preview->saveAs(report::ExportFormat::Csv));
        QVERIFY(csvRows(csv).contains("HAM-BLU|Blue handle|11.50|26.00|4.00"));
        preview->close();
        script.clear();

        // Without items: the message without beeps, on both buttons.
        form.SuppCodeEdit->setText("NOSUCH");
        form.PreviewBtn->click();
        QCOMPARE(script.texts(), QStringList{"No stock entries for this supplier."});
        QCOMPARE(script.messages()[0].beeps, 0);
        QVERIFY(form.close());
    }

    // From 1 March to 31 March: both ends included, lines of closed orders too, by expiry date;
    // another company's batches and those outside the range are not listed.
    void expiryReport()
    {
        StockFixture app;
        // Order 5 is stored with status 1, and its key "5-1" has the same form as the ORDNOCOY
        // value built below from order and company. Its batch must still be listed.
        app.insert("STKORDER", {{"COYCODE", "1"}, {"ORDERNO", "5"}, {"ORDCOYNO", "5-1"}, {"STATUS", 1}});
        // B-01 and B-31 lie on the two ends of the range, B-28 and B-APR one day outside it.
        // B-OTHER has a date inside the range but belongs to company 2, and the last line has
        // neither batch nor date. B-31 is inserted before B-01, so the expected order must come
        // from sorting by date.
        const struct {
            int coy;
            const char *order, *batch, *item;
            QDate expires;
        } lines[] = {{1, "5", "B-31", "HAMMER", QDate(2025, 3, 31)}, {1, "6", "B-01", "SAW01", QDate(2025, 3, 1)},
                     {1, "6", "B-28", "SAW01", QDate(2025, 2, 28)},  {1, "7", "B-APR", "PAINTW", QDate(2025, 4, 1)},
                     {2, "6", "B-OTHER", "HAMMER", QDate(2025, 3, 15)}, {1, "8", "", "PAINTW", QDate()}};
        for (const auto &l : lines)
            app.insert("ORDDETAIL", {{"COYCODE", l.coy}, {"ORDNUM", l.order}, {"BATCHID", l.batch}, {"STOCKNO", l.item},
                                     {"EXPDATE", l.expires}, {"ORDNOCOY", QString(l.order) + "-" + QString::number(l.coy)}});
        TExpiryReport rpt;
        QCOMPARE(rpt.caption, QStringLiteral("Stock item expiry report - by batch"));
        // The caption has a default but may be changed before the report is built; the document
        // then takes its title from it.
        rpt.caption = QStringLiteral("Batch report");
        rpt.iCoyCode = 1;
        rpt.dtStart = QDateTime(QDate(2025, 3, 1), QTime(0, 0));
        // The range ends at the last second of the day, so the whole of 31 March falls inside it.
        rpt.dtStop = QDateTime(QDate(2025, 3, 31), QTime(23, 59, 59));
        QVERIFY(rpt.open(app.database()));
        const report::Document doc = rpt.report()->render();
        QCOMPARE(doc.title, QStringLiteral("Batch report"));
        QCOMPARE(doc.pageSize, QSizeF(210, 297));
        QCOMPARE(pageLines(doc),
                 (QStringList{"Batches expiring between " + ui::formatDate(QDate(2025, 3, 1), ui::shortDateMask())
                                  + " and  " + ui::formatDate(QDate(2025, 3, 31), ui::shortDateMask()),
                              "Order # Batch No. Expires on Stock Code", "6 B-01 01 March 2025 SAW01",
                              "5 B-31 31 March 2025 HAMMER", "Page # 1"}));

        // A range without batches gives an empty report, with its title.
        rpt.dtStart = QDateTime(QDate(2030, 1, 1), QTime(0, 0));
        rpt.dtStop = QDateTime(QDate(2030, 1, 2), QTime(0, 0));
        QVERIFY(rpt.open(app.database()));
        QCOMPARE(rpt.report()->render().pageCount(), 1);
    }
};

TV_TEST_CLASS(TestStockReports)
#include "tst_stockreports.moc"
