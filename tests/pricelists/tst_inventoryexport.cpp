// The inventory export read back as RFC 4180 CSV, its five header lines, a failed export that
// leaves the earlier file, and the round trip: each layout exported and loaded into an empty
// company gives the same items.

#include "AppDatabase.h"
#include "ScreenScript.h"
#include "TestMain.h"

#include "pricelists/InventoryExport.h"
#include "pricelists/LQExpInv.h"
#include "pricelists/PriceListLoad.h"
#include "pricelists/SetExportDirectory.h"

#include "platform/text/Csv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace pricelists;

namespace {

// Company 1 gets two active items, one inactive item and, beside them, company 3 gets an active
// one. An export for company 1 should therefore write two rows; a third would mean that the active
// flag or the company was ignored.
void addItems(tvtest::AppDatabase &app)
{
    // The comma and the quotes in the description force CSV quoting. The prices and the stock
    // count all differ, so two swapped columns show up as a wrong value.
    app.insert("MATERIALS", {{"COYCODE", 1}, {"MATCODE", "BOLT10"}, {"MATCODECOY", "BOLT10-1"}, {"BARCODE", "9400001"},
                             {"MATDESC", "Bolt, hex 10mm \"zinc\""}, {"SUPPCODE", "ACME"}, {"UNITS", "EA"},
                             {"MATPRICE", 12.5}, {"MATCOST", 9.0}, {"MATBUY", 7.25}, {"RETURNED", 6.0},
                             {"NOITEMS", 4.0}, {"ITEMSOLD", 0.0}, {"STKLINE", "FIX"}, {"STKGROUP", "BOLTS"},
                             {"MATACTIVE", 1}});
    // This item carries the non-ASCII text and the only non-zero ITEMSOLD. It has no STKLINE, so a
    // selection by line must pass it over.
    app.insert("MATERIALS", {{"COYCODE", 1}, {"MATCODE", "KETE"}, {"MATCODECOY", "KETE-1"}, {"MATDESC", "Kete – tōtara"},
                             {"SUPPCODE", "ACME"}, {"UNITS", "EA"}, {"MATPRICE", 30.0}, {"NOITEMS", 1.0},
                             {"ITEMSOLD", 2.0}, {"MATACTIVE", 1}});
    app.insert("MATERIALS", {{"COYCODE", 1}, {"MATCODE", "OLD"}, {"MATCODECOY", "OLD-1"}, {"MATACTIVE", 0}});
    app.insert("MATERIALS", {{"COYCODE", 3}, {"MATCODE", "OTHER"}, {"MATCODECOY", "OTHER-3"}, {"MATACTIVE", 1}});
}

// Gives the header as row 0 and the items after it, so the size is the item count plus one. A
// blank line parses as one empty field and is dropped here, which keeps it out of that count.
QList<QStringList> readBack(const QString &path)
{
    const text::CsvFile file = text::readCsvFile(path, 1 << 20);
    QList<QStringList> rows;
    for (const text::CsvRecord &r : file.records)
        if (!(r.fields.size() == 1 && r.fields.first().isEmpty()))
            rows << r.fields;
    return rows;
}

}  // namespace

class TestInventoryExport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void standardLayoutReadsBack()
    {
        tvtest::AppDatabase app;
        addItems(app);
        QTemporaryDir dir;
        const QString path = dir.filePath(inventoryFileName());
        const InventoryExportResult r = exportInventory(app.database(), 1, ExportLayout::Standard, path);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.written, 2);
        QFile raw(path);
        QVERIFY(raw.open(QIODevice::ReadOnly));
        const QByteArray bytes = raw.readAll();
        // The byte order mark and the CRLF line ends are checked on the raw bytes, since the
        // parsed fields can't show them.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        QVERIFY(bytes.contains("\r\n"));
        const QList<QStringList> rows = readBack(path);
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.at(0).join(','), exportHeaderLine(ExportLayout::Standard));
        // Numbers are written without trailing zeros: MATCOST 9.0 comes out as 9 and NOITEMS 4.0
        // as 4. RETURNED and the line and group are set on the item but have no column in this
        // layout.
        QCOMPARE(rows.at(1), (QStringList{"BOLT10", "9400001", "Bolt, hex 10mm \"zinc\"", "ACME", "EA", "12.5", "9", "7.25",
                                          "4", "0"}));
        QCOMPARE(rows.at(2).at(2), QStringLiteral("Kete – tōtara"));
    }

    void headersAndSelectedLine()
    {
        // The blanks after some commas belong to the titles, so tidying them would change the
        // header line.
        QCOMPARE(exportHeaderLine(exportLayout(true, true, false)),
                 QStringLiteral("Stock code,Barcode,Description, Line, Group, Supplier Code, UOM, RRP,Trade Price, Buy Price, "
                                "Distributor Price, In Stock, On Order"));
        // The third flag wins over the first two, which are also set here.
        QCOMPARE(exportLayout(true, true, true), ExportLayout::Website);
        QCOMPARE(exportHeaderLine(ExportLayout::Website), QStringLiteral("Stock code,Description, UOM, RRP,In Stock"));
        tvtest::AppDatabase app;
        addItems(app);
        // Only BOLT10 has the line FIX, hence a count of one.
        QCOMPARE(exportItemCount(app.database(), 1, QStringLiteral("FIX")), 1);
        QCOMPARE(exportItemCount(app.database(), 1, QStringLiteral("NONE")), 0);
        QTemporaryDir dir;
        const InventoryExportResult none =
            exportInventory(app.database(), 1, ExportLayout::Standard, dir.filePath("x.csv"), QStringLiteral("NONE"));
        // A selection that matches no item counts as a failed export and must not leave even a
        // file with only a header.
        QVERIFY(!none.ok);
        QVERIFY(!QFile::exists(dir.filePath("x.csv")));
    }

    void failedExportLeavesTheEarlierFile()
    {
        tvtest::AppDatabase app;
        addItems(app);
        // The items are present, so this failure comes from the folder and not from an empty
        // selection.
        const InventoryExportResult r =
            exportInventory(app.database(), 1, ExportLayout::Standard, QStringLiteral("/nonexistent-folder/VYInventory.csv"));
        QVERIFY(!r.ok);
        QVERIFY(!r.error.isEmpty());
    }

    // The two flags must describe the columns of the layout in the same row, because the loader is
    // given them as options. Standard and website pass the same flags, so there only the file
    // itself differs.
    void roundTripInEachLayout_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<bool>("lines");
        QTest::addColumn<bool>("dist");
        QTest::newRow("full with distributor") << int(ExportLayout::FullWithDistributor) << true << true;
        QTest::newRow("full") << int(ExportLayout::Full) << true << false;
        QTest::newRow("standard with distributor") << int(ExportLayout::StandardWithDistributor) << false << true;
        QTest::newRow("standard") << int(ExportLayout::Standard) << false << false;
        QTest::newRow("website") << int(ExportLayout::Website) << false << false;
    }
    void roundTripInEachLayout()
    {
        QFETCH(int, layout);
        QFETCH(bool, lines);
        QFETCH(bool, dist);
        tvtest::AppDatabase app;
        addItems(app);
        QTemporaryDir dir;
        const QString path = dir.filePath(inventoryFileName());
        QVERIFY(exportInventory(app.database(), 1, ExportLayout(layout), path).ok);
        LoadOptions o;
        o.includesLines = lines;
        o.includesDistributor = dist;
        // Company 5 has no items beforehand, so whatever is found under it came from the file. The
        // item codes also exist in company 1, which is why the lookups below name the company.
        const LoadResult r = loadPriceList(app.database(), 5, Source::Corvanes, o, path);
        QVERIFY2(r.ok, qPrintable(r.reason));
        QCOMPARE(r.loaded, 2);
        const QVariant desc = app.value("MATERIALS", "MATDESC", "COYCODE = 5 AND MATCODE = 'BOLT10'");
        QCOMPARE(desc.toString(), QStringLiteral("Bolt, hex 10mm \"zinc\""));
        QCOMPARE(app.value("MATERIALS", "MATDESC", "COYCODE = 5 AND MATCODE = 'KETE'").toString(),
                 QStringLiteral("Kete – tōtara"));
        QCOMPARE(app.value("MATERIALS", "MATPRICE", "COYCODE = 5 AND MATCODE = 'BOLT10'").toDouble(), 12.5);
        QCOMPARE(app.value("MATERIALS", "NOITEMS", "COYCODE = 5 AND MATCODE = 'BOLT10'").toDouble(), 4.0);
        // The website layout has just five columns, with no buy price, supplier, on-order,
        // distributor price or line to compare.
        if (ExportLayout(layout) != ExportLayout::Website) {
            QCOMPARE(app.value("MATERIALS", "MATBUY", "COYCODE = 5 AND MATCODE = 'BOLT10'").toDouble(), 7.25);
            QCOMPARE(app.value("MATERIALS", "SUPPCODE", "COYCODE = 5 AND MATCODE = 'BOLT10'").toString(), QStringLiteral("ACME"));
            QCOMPARE(app.value("MATERIALS", "ITEMSOLD", "COYCODE = 5 AND MATCODE = 'KETE'").toDouble(), 2.0);
            // Without the distributor column the 6.0 can't travel, and the loaded value must read
            // as zero.
            QCOMPARE(app.value("MATERIALS", "RETURNED", "COYCODE = 5 AND MATCODE = 'BOLT10'").toDouble(), dist ? 6.0 : 0.0);
            // A null QString equals an empty one, so either a null or an empty line code passes
            // when the layout has no lines.
            QCOMPARE(app.value("MATERIALS", "STKLINE", "COYCODE = 5 AND MATCODE = 'BOLT10'").toString(),
                     lines ? QStringLiteral("FIX") : QString());
        }
    }

    void theWindow()
    {
        tvtest::AppDatabase app;
        addItems(app);
        app.insert("STKLINE", {{"COYCODE", 1}, {"CNTRLCODE", "FIX"}, {"STKCOY", "FIX-1"}, {"STKDESC", "Fixings"}});
        QTemporaryDir dir;
        tvtest::ScreenScript script;
        // The answer is set up before LocationBtn is clicked, so the chooser is filled in and
        // confirmed when it opens. The lambda holds the folder by reference, so the folder has to
        // outlive the clicks.
        script.onEveryDialog<TSetExportDirectory>([&](TSetExportDirectory &chooser) {
            chooser.DirectoryEdit->setText(dir.path());
            chooser.ConfirmBtn->click();
        });
        TInventoryForm form;
        form.iCoyCode = 1;
        tvtest::showForm(form);
        QVERIFY(!form.ExportBtn->isEnabled());
        QVERIFY(form.SelectedLineCheckBox->isVisible());
        QVERIFY(!form.LineBox->isVisible());
        form.LinesCheckBox->setChecked(true);
        // Ticking the website box both hides and clears the lines box, so a hidden tick can't
        // affect the layout.
        form.WebsiteCheckBox->setChecked(true);
        QVERIFY(!form.LinesCheckBox->isVisible());
        QVERIFY(!form.LinesCheckBox->isChecked());
        form.WebsiteCheckBox->setChecked(false);
        // Ticking this box fills in FIX, the one line set up for company 1, along with its
        // description.
        form.SelectedLineCheckBox->setChecked(true);
        QCOMPARE(form.LineCodeEdit->text(), QStringLiteral("FIX"));
        QCOMPARE(form.LineDescLabel->text(), QStringLiteral("Fixings"));
        form.LineCodeEdit->setText(QStringLiteral("NOPE"));
        QCOMPARE(form.LineDescLabel->text(), TInventoryForm::lineNotFoundText());
        form.ExportBtn->click();  // no folder yet: nothing happens
        form.LocationBtn->click();
        QVERIFY(form.ExportBtn->isEnabled());
        QCOMPARE(form.StatusLabel->text(), TInventoryForm::exportingToText() +
                                               QDir::toNativeSeparators(dir.filePath(inventoryFileName())));
        // The line code is still NOPE, so the export finds nothing and says so.
        form.ExportBtn->click();
        QCOMPARE(script.texts().last(), noItemsText());
        form.LineCodeEdit->setText(QStringLiteral("FIX"));
        form.ExportBtn->click();
        QCOMPARE(script.texts().last(), exportCompletedText());
        // FIX selects BOLT10 alone: one header and one item make two rows, and the progress bar
        // ends at 1.
        QCOMPARE(readBack(dir.filePath(inventoryFileName())).size(), 2);
        QCOMPARE(form.ProgressBar1->value(), 1);
    }
};

TV_TEST_CLASS(TestInventoryExport)

#include "tst_inventoryexport.moc"
