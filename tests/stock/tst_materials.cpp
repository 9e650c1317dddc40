// The stock items window: opening with its caption, totals, legend and modes; what the opener's
// flag hides; the row colours; sorting; the three searches and "Go"; the current-row rules; the
// deletion of an item with its refusals in order and the point-of-sale button link; the item
// editor's openers and the function keys; "Exit" while a label preview is open.

#include "ScreenScript.h"
#include "StockFixture.h"
#include "TestMain.h"
#include "RefusedWrites.h"

#include "company/GetImageFile.h"
#include "stock/BucketPrices.h"
#include "stock/ItemEditor.h"
#include "stock/ItemList.h"
#include "stock/ItemListByLine.h"
#include "stock/ItemPicture.h"
#include "stock/Materials.h"
#include "stock/PackagesList.h"
#include "stock/StockConfig.h"
#include "stock/StockHub.h"
#include "stock/StockLines.h"
#include "stock/StockStyles.h"

#include "labels/MatBarChngPrnt.h"
#include "labels/MatChngPrnt.h"
#include "labels/BatchPrint.h"
#include "labels/HXPrntQtyLabels.h"
#include "labels/HXPrntWeighLabels.h"
#include "labels/MatNPBarChngPrnt.h"
#include "ordering/StockOrder.h"
#include "pricelists/LQExpInv.h"
#include "pricelists/PLLoad.h"

#include "platform/ini/IniFile.h"
#include "platform/report/Preview.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Grid.h"
#include "platform/ini/Paths.h"

#include "BooksFiles.h"

#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using tvtest::ScreenScript;
using tvtest::StockFixture;

namespace {

// Sets the company and the opener's flag before the window is shown, because the company's name,
// list and totals are already there when showForm returns. Company 1 is the stocked one; the tests
// pass 3 or 7 for a company with no items.
void open(TMaterialsForm &form, bool fromCash = false, int coy = 1)
{
    form.iCoyCode = coy;
    form.bfrmCash = fromCash;
    tvtest::showForm(form);
}

// Reads column 0 from the top row down, so a comparison with an expected list checks the order of
// the rows as well as which items are present. A grid without rows gives an empty list.
QStringList codes(const ui::Grid *grid)
{
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r)
        out << grid->cellText(r, 0);
    return out;
}

// Takes the item from the window's hub context, not from the text of the grid's current row. A
// check on it therefore shows that the context the window works from has followed the cursor after
// a search, a sort or a dialog.
QString current(const TMaterialsForm &form) { return form.hubContext().item.matCode; }

}  // namespace

// Each test builds its own StockFixture, then the ScreenScript, then the window, so the window is
// destroyed first, while the script and the database still exist. Rows and settings that must
// count at opening are written before open(). Handlers for modal dialogs are registered before the
// click or key that opens them, because that call does not return until the dialog has closed.
class TestMaterials : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void openingShowsTheCompanyTheTotalsAndTheLegend()
    {
        StockFixture app;
        ScreenScript script;
        TMaterialsForm form;
        open(form);
        QCOMPARE(form.windowTitle(), QStringLiteral("Stock management for :  Harbour Hardware"));
        QCOMPARE(form.placementSection(), QStringLiteral("MaterialsForm"));
        // Company 2 has a HAMMER of its own, so a list that did not keep to company 1 would show
        // that code twice here. DELIVERY is listed although it is left out of the totals below.
        QCOMPARE(codes(form.DBGrid1), (QStringList{"DELIVERY", "HAMMER", "OLDSAW", "PAINTW", "SAW01", "TOOLKIT"}));
        // Kept in stock with something on hand: DELIVERY (non-stock) adds nothing.
        QCOMPARE(form.ValueLabel->text(), QStringLiteral("Total value:  273.75"));
        QCOMPARE(form.ItemsLabel->text(), QStringLiteral("Total items:  20.00"));
        QCOMPARE(form.RetailLabel->text(), QStringLiteral("Total retail value : 547.50"));
        QCOMPARE(form.PackageLegend->text(), QStringLiteral("Is a package"));
        QCOMPARE(form.DBGrid1->titles(), (QStringList{"Code", "Description", "Price", "In stock"}));
        QCOMPARE(form.DBGrid1->cellText(1, 2), QStringLiteral("25.00"));
        QCOMPARE(form.statusBar()->text(1), ui::formatDate(QDate::currentDate(), QStringLiteral("d mmmm yyyy")));
        // Every button opens its window.
        QVERIFY(form.FullListBtn->isVisibleTo(&form));
        QVERIFY(form.FullListBtn->isEnabled());
        QVERIFY(form.A4SheetBtn->isEnabled());
        QVERIFY(form.SuppliersBtn->isEnabled());
        // The totals follow a change made elsewhere once refreshed.
        app.update("MATERIALS", "MATCODE = ?", {"DELIVERY"}, {{"NONSTOCK", 0}});
        // The row was changed straight in the database, behind the open window, so the labels keep
        // their old figures until this button has them worked out again.
        form.TotalsBtn->click();
        // DELIVERY has 5 units on hand. Once it is no longer marked non-stock they join the count:
        // 20.00 + 5.00 = 25.00.
        QCOMPARE(form.ItemsLabel->text(), QStringLiteral("Total items:  25.00"));
        // Neither opening the window nor refreshing the totals may put up a message.
        QVERIFY(script.texts().isEmpty());
        form.close();
        // The size is stored under the section name checked at the top of this test. The ini file
        // is read after close(), when the window has written its placement.
        QCOMPARE(ini::IniFile(paths::kdwCashIni()).readInteger("MaterialsForm", "Width"), form.width());
    }

    // Opens two windows on the same data, differing in nothing but the flag, so that the flag
    // alone accounts for what is hidden. The totals still appear when it is set.
    void theOpenersFlagHidesTheSalesOptions()
    {
        StockFixture app;
        // The lay-by button needs this table as well as the flag. Without it the button would be
        // hidden in both windows, and the first half of the test would prove nothing.
        app.createTable("LQLAYBYDET");
        ScreenScript script;
        TMaterialsForm fromCash;
        open(fromCash, true);
        QVERIFY(!fromCash.SalesOptionsGroup->isVisibleTo(&fromCash));
        QVERIFY(!fromCash.LayByBtn->isVisibleTo(&fromCash));
        QVERIFY(!fromCash.InvSalesBtn->isVisibleTo(&fromCash));
        QCOMPARE(fromCash.ValueLabel->text(), QStringLiteral("Total value:  273.75"));
        // Hidden for the window's life, every activation alike.
        fromCash.raiseActivation();
        QVERIFY(!fromCash.SalesOptionsGroup->isVisibleTo(&fromCash));
        // The flag counts in the modes too, not just in what is drawn: lay-bys are off here
        // although the table exists.
        QVERIFY(!fromCash.hubContext().modes.hasLayBys);

        TMaterialsForm fromOrders;
        open(fromOrders, false);
        QVERIFY(fromOrders.SalesOptionsGroup->isVisibleTo(&fromOrders));
        QVERIFY(fromOrders.LayByBtn->isVisibleTo(&fromOrders));
        QVERIFY(fromOrders.InvSalesBtn->isVisibleTo(&fromOrders));
    }

    // Each row combines the book list setting with the point-of-sale settings and names the
    // buttons and the legend that must result. The two settings are packed into one number: 11 is
    // clothing with options, 10 clothing alone, 1 options alone, and 0 a settings row with both
    // switched off.
    void modes_data()
    {
        QTest::addColumn<int>("bookList");
        QTest::addColumn<int>("posSettings");  // -1: no HXGLOBAL; else CLOTHING * 10 + HASOPTIONS
        QTest::addColumn<bool>("styles");
        QTest::addColumn<bool>("suppDetails");
        QTest::addColumn<bool>("options");
        QTest::addColumn<bool>("package");
        QTest::addColumn<QString>("legend");
        // The book list wins over the clothing setting, so styles stay hidden. The options button
        // appears beside the package button here, whereas the "options" row below, with no book
        // list, shows options in place of packages.
        QTest::newRow("book shop") << 1 << 11 << false << false << true << true << "Has options";
        // With no settings table at all, the window shows styles and packages, but not the
        // supplier details that the clothing shop gets.
        QTest::newRow("no point of sale") << 0 << -1 << true << false << false << true << "Is a package";
        QTest::newRow("clothing shop") << 0 << 10 << true << true << false << true << "Is a package";
        QTest::newRow("options") << 0 << 1 << false << false << true << false << "Has options";
        QTest::newRow("point of sale, plain") << 0 << 0 << false << false << false << true << "Is a package";
    }

    // Writes the settings first and opens the window afterwards, then compares the buttons, the
    // legend and the hub's own package mode with the row. The last two checks guard against a
    // button and the mode behind it drifting apart.
    void modes()
    {
        QFETCH(int, bookList);
        QFETCH(int, posSettings);
        QFETCH(bool, styles);
        QFETCH(bool, suppDetails);
        QFETCH(bool, options);
        QFETCH(bool, package);
        QFETCH(QString, legend);
        StockFixture app;
        app.insert("STKCNTRL", {{"COYCODE", 1}, {"BOOKLIST", bookList}});
        // A negative value leaves the table uncreated, which is a different case from a table
        // whose row holds zeros. Otherwise the number is taken apart by tens and units: 10 gives
        // CLOTHING 1 and HASOPTIONS 0.
        if (posSettings >= 0) {
            app.createTable("HXGLOBAL");
            app.insert("HXGLOBAL", {{"COYCODE", 1}, {"CLOTHING", posSettings / 10}, {"HASOPTIONS", posSettings % 10}});
        }
        ScreenScript script;
        TMaterialsForm form;
        open(form);
        QCOMPARE(form.StylesBtn->isVisibleTo(&form), styles);
        QCOMPARE(form.SuppDetBtn->isVisibleTo(&form), suppDetails);
        QCOMPARE(form.OptionsBtn->isVisibleTo(&form), options);
        QCOMPARE(form.PackageBtn->isVisibleTo(&form), package);
        QVERIFY(!form.LayByBtn->isVisibleTo(&form));  // no LQLAYBYDET
        QCOMPARE(form.PackageLegend->text(), legend);
        QCOMPARE(form.hubContext().packageMode(), package);
        // The caption depends on whether the point-of-sale settings exist, not on their values: 0
        // still gives "Stock line buttons", and just -1 gives "Stock lines".
        QCOMPARE(form.StockLinesBtn->text(), posSettings >= 0 ? QStringLiteral("Stock line buttons") : QStringLiteral("Stock lines"));
    }

    // The rows fix the precedence of the colours: discontinued comes first, then the warning
    // level, and the subgroup last. Several of them set a lower-ranking condition as well, so that
    // changing the order of the tests in the window would change a colour here.
    void rowColours_data()
    {
        QTest::addColumn<int>("active");
        QTest::addColumn<double>("warn");
        QTest::addColumn<double>("onHand");
        QTest::addColumn<QString>("subGroup");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("text");
        const QColor green = ui::colours::moneyGreen();
        // With 1 on hand against a level of 5 this row would be red if it were active, and its
        // subgroup is a package too. Yellow must beat both.
        QTest::newRow("discontinued, whatever its stock") << 0 << 5.0 << 1.0 << "PACKAGE" << QColor(Qt::yellow) << QColor(Qt::black);
        // 6 on hand is above the level of 5, so the row is not red. It does not get the package
        // colour either: where a warning level is set, the subgroup no longer decides.
        QTest::newRow("above the warning level") << 1 << 5.0 << 6.0 << "PACKAGE" << green << QColor(Qt::black);
        // The comparison includes the level itself: 5 on hand at a level of 5 is already red.
        QTest::newRow("at the warning level") << 1 << 5.0 << 5.0 << "" << QColor(Qt::red) << QColor(Qt::white);
        // A level of 0 means that no warning is set, and this is what lets the subgroup choose the
        // colour.
        QTest::newRow("package") << 1 << 0.0 << 5.0 << "PACKAGE" << TMaterialsForm::greenYellow() << QColor(Qt::black);
        QTest::newRow("combo") << 1 << 0.0 << 5.0 << "COMBO" << TMaterialsForm::khaki() << QColor(Qt::black);
        QTest::newRow("plain") << 1 << 0.0 << 5.0 << "" << green << QColor(Qt::black);
    }

    // Adds one item whose code sorts ahead of the fixture's own, so that its row number is known
    // without a search. The colours are read from the model's roles, which needs no painting.
    void rowColours()
    {
        QFETCH(int, active);
        QFETCH(double, warn);
        QFETCH(double, onHand);
        QFETCH(QString, subGroup);
        QFETCH(QColor, background);
        QFETCH(QColor, text);
        StockFixture app;
        app.insert("MATERIALS", {{"COYCODE", 1}, {"MATCODE", "AAA1"}, {"MATCODECOY", "AAA1-1"}, {"MATACTIVE", active},
                                 {"ITEMWARN", warn}, {"NOITEMS", onHand}, {"SUBGROUP", subGroup}});
        ScreenScript script;
        TMaterialsForm form;
        open(form);
        form.DBGrid1->setCurrentRow(2);  // AAA1 is row 0: not the selected one
        const QModelIndex cell = form.DBGrid1->model()->index(0, 0);
        QCOMPARE(cell.data(Qt::BackgroundRole).value<QColor>(), background);
        QCOMPARE(cell.data(Qt::ForegroundRole).value<QColor>(), text);
    }

    // Follows the direction through three clicks. It turns at each click, whichever title is hit,
    // so the list that opened ascending goes to DESC, ASC and DESC again. Code and tests that add
    // a click before a check must allow for that.
    void sortingByTitles()
    {
        StockFixture app;
        ScreenScript script;
        TMaterialsForm form;
        open(form);
        form.DBGrid1->clickTitle(2);  // "Price": descending first
        QCOMPARE(form.sSortOrder, QStringLiteral("DESC"));
        QVERIFY(form.DBGrid1->column(2).isTitleBold());
        QCOMPARE(codes(form.DBGrid1), (QStringList{"TOOLKIT", "SAW01", "HAMMER", "DELIVERY", "OLDSAW", "PAINTW"}));
        form.DBGrid1->clickTitle(1);  // "Description", ascending now
        QCOMPARE(form.sSortOrder, QStringLiteral("ASC"));
        QVERIFY(!form.DBGrid1->column(2).isTitleBold());
        // This is the order of the descriptions, not of the codes: "Claw hammer" puts HAMMER first
        // and "White paint 4L" puts PAINTW last.
        QCOMPARE(codes(form.DBGrid1), (QStringList{"HAMMER", "DELIVERY", "OLDSAW", "SAW01", "TOOLKIT", "PAINTW"}));
        // "In stock" only turns the direction.
        form.DBGrid1->clickTitle(3);
        QCOMPARE(form.sSortOrder, QStringLiteral("DESC"));
        // The direction now says DESC, but the rows have not been read again. HAMMER is still on
        // top, as the ascending description order left it.
        QCOMPARE(codes(form.DBGrid1).first(), QStringLiteral("HAMMER"));
        // A search finds its row in the order shown.
        form.CodeSrchEdit->setText(QStringLiteral("saw01"));
        form.GoBtn->click();
        QCOMPARE(current(form), QStringLiteral("SAW01"));
        // Row 3 is the place of SAW01 in the description order: HAMMER 0, DELIVERY 1, OLDSAW 2,
        // SAW01 3. In the opening order by code it would have been row 4.
        QCOMPARE(form.DBGrid1->currentRow(), 3);
    }

    // Rows that expect TOOLKIT are misses: the test starts on that item, and a search that finds
    // nothing must leave the cursor where it was.
    void searches_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("found");
        QTest::newRow("code, lower case") << "code" << "paintw" << "PAINTW";
        QTest::newRow("code, as typed") << "code" << "SAW01" << "SAW01";
        // The code box also accepts a bar code: this number is not the code of any item, and it
        // leads to SAW01.
        QTest::newRow("bar code") << "code" << "9400000000024" << "SAW01";
        QTest::newRow("nothing matches") << "code" << "NOSUCH" << "TOOLKIT";
        // The spaces around the word are ignored. Both saws match, and OLDSAW is found because it
        // stands before SAW01 in the list.
        QTest::newRow("description") << "desc" << " saw " << "OLDSAW";
        QTest::newRow("alternate code") << "alt" << "pan" << "SAW01";
        // The text describes an item of company 2, so for company 1 it counts as no match.
        QTest::newRow("other company's item") << "desc" << "company two" << "TOOLKIT";
    }

    // The code box waits for "Go", while the description and alternate code boxes search as soon
    // as their text changes. That is why only the first branch clicks a button.
    void searches()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, found);
        StockFixture app;
        ScreenScript script;
        TMaterialsForm form;
        open(form);
        // Starting on the last row makes each hit a real move of the cursor, and makes a miss
        // recognisable as TOOLKIT.
        form.DBGrid1->setCurrentRow(5);
        QCOMPARE(current(form), QStringLiteral("TOOLKIT"));
        if (box == QLatin1String("code")) {
            form.CodeSrchEdit->setText(typed);
            form.GoBtn->click();
        } else if (box == QLatin1String("desc")) {
            form.DescSrchEdit->setText(typed);
        } else {
            form.AltSrchEdit->setText(typed);
        }
        QCOMPARE(current(form), found);
        form.ClrBtn->click();
        QVERIFY(form.CodeSrchEdit->text().isEmpty() && form.DescSrchEdit->text().isEmpty() && form.AltSrchEdit->text().isEmpty());
    }

    // The window's picture button: a picture loaded from the desktop's own disk is copied into
    // the books' files, so every desktop shows it.
    void thePictureButtonKeepsThePictureInTheBooks()
    {
        // The two dialogs are nested. The picture button opens the viewer, and the viewer's load
        // button opens the file chooser, which hands back the path of a file lying outside the
        // books' data folder.
        StockFixture app;
        QTemporaryDir desktopDisk;
        const QString own = desktopDisk.filePath(QStringLiteral("hammer.png"));
        QImage image(20, 10, QImage::Format_RGB32);
        image.fill(Qt::cyan);
        QVERIFY(image.save(own, "PNG"));
        ScreenScript script;
        TMaterialsForm form;
        open(form);
        QVERIFY(form.locate(QStringLiteral("HAMMER")));
        script.onDialog<TItemImageForm>([](TItemImageForm &viewer) {
            // This click returns after the chooser has been confirmed and closed, so the next line
            // already sees the result of the load.
            viewer.LoadBtn->click();
            QVERIFY(!viewer.Image1->isHidden());
            viewer.ExitBtn->click();
        });
        script.onDialog<TGetImageFile>([own](TGetImageFile &chooser) {
            chooser.PathEdit->setText(own);
            chooser.ConfirmBtn->click();
        });
        form.ImageBtn->click();
        // The copy is named after the item's code and company, HAMMER and 1. Company 2's HAMMER
        // therefore cannot share the file name.
        const QString placed = app.dataPath(QStringLiteral("images/items/HAMMER-1.png"));
        // The item must record the path of the copy and not that of the file chosen, because the
        // temporary folder disappears with this test's desktop.
        QCOMPARE(app.value("MATERIALS", "IMAGELOC", "COYCODE = 1 AND MATCODE = 'HAMMER'").toString(), placed);
        QVERIFY(!stock::readItemPicture(placed).isNull());
        QVERIFY(tvtest::booksFileExists(placed));
    }

    // Sets up one item for each combination, then walks the cursor over them and checks that the
    // buttons follow the current row. HAMMER has an order with a batch, SAW01 an order without
    // one, PAINTW is marked as having style details, and TOOLKIT is a package.
    void theCurrentRowRules()
    {
        StockFixture app;
        app.insert("ORDDETAIL", {{"COYCODE", 1}, {"STOCKNO", "HAMMER"}, {"ORDNUM", "12"}, {"BATCHID", "B-7"},
                                 {"EXPDATE", QDate(2027, 3, 1)}, {"MANDATE", QDate(2026, 3, 1)}});
        app.insert("ORDDETAIL", {{"COYCODE", 1}, {"STOCKNO", "SAW01"}, {"ORDNUM", "13"}});
        // This order has a batch, but it belongs to company 2. PAINTW of company 1 must show
        // neither orders nor batches because of it.
        app.insert("ORDDETAIL", {{"COYCODE", 2}, {"STOCKNO", "PAINTW"}, {"ORDNUM", "14"}, {"BATCHID", "X"}});
        app.update("MATERIALS", "MATCODE = ?", {"PAINTW"}, {{"HASITEMS", 1}});
        ScreenScript script;
        TMaterialsForm form;
        open(form);
        struct Row {
            const char *code;
            bool package, styles, orders, batches;
        };
        // HASITEMS takes the package button away from PAINTW and leaves it the styles button; the
        // package TOOLKIT is the reverse. An ordinary item such as HAMMER has both.
        const Row rows[] = {{"HAMMER", true, true, true, true},   {"SAW01", true, true, true, false},
                            {"PAINTW", false, true, false, false}, {"TOOLKIT", true, false, false, false}};
        for (const Row &row : rows) {
            QVERIFY(form.locate(QLatin1String(row.code)));
            QCOMPARE(form.PackageBtn->isEnabled(), row.package);
            QCOMPARE(form.StylesBtn->isEnabled(), row.styles);
            QCOMPARE(form.currentHasOrders(), row.orders);
            QCOMPARE(form.BatchBtn->isVisibleTo(&form), row.batches);
        }
        QVERIFY(form.locate(QStringLiteral("HAMMER")));
        script.onDialog<TBatchDetailsForm>([](TBatchDetailsForm &batches) {
            QCOMPARE(batches.windowTitle(), QStringLiteral("Batch details for Claw hammer"));
            QCOMPARE(batches.DBGrid1->rowCount(), 1);
            // The batch window puts the manufacturing date before the expiry date and writes out
            // the weekday: 1 March 2026 was entered as MANDATE, 1 March 2027 as EXPDATE.
            QCOMPARE(batches.DBGrid1->rowTexts(0),
                     (QStringList{"12", "B-7", "Sunday 01 March 2026", "Monday 01 March 2027"}));
            batches.CloseBtn->click();
        });
        form.BatchBtn->click();
        QCOMPARE(script.dialogsRun(), QStringList{"TBatchDetailsForm"});
    }

    // The column "asked" says on which side of the confirmation a refusal comes. Packages and
    // items on current orders are turned down at once; the other conditions are reported after the
    // user has answered Yes. The last two rows have the same detail row and differ just in the
    // options setting, which changes the message.
    void deletionRefusals_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("setUp");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("beeps");
        QTest::newRow("package, before the question") << "TOOLKIT" << "" << false << stock::packageNotDeletableText() << 1;
        QTest::newRow("current orders") << "SAW01" << "orders" << false << stock::hasOrdersText() << 2;
        QTest::newRow("style details") << "SAW01" << "styles" << true << stock::hasStylesText() << 2;
        QTest::newRow("charged to a job") << "SAW01" << "matledg" << true << stock::inUseText("SAW01") << 0;
        QTest::newRow("on an invoice") << "SAW01" << "invoice" << true << stock::inUseText("SAW01") << 0;
        QTest::newRow("sold at the point of sale") << "SAW01" << "sales" << true << stock::inUseText("SAW01") << 0;
        QTest::newRow("has detail rows") << "SAW01" << "detail" << true << stock::partOfPackageText() << 2;
        QTest::newRow("has option rows") << "SAW01" << "detail,options" << true << stock::partOfOptionsText() << 2;
    }

    // Creates the one obstacle named by the row, tries the deletion with F6, and checks the
    // message, its beeps and that the item is still there.
    void deletionRefusals()
    {
        QFETCH(QString, code);
        QFETCH(QString, setUp);
        QFETCH(bool, asked);
        QFETCH(QString, message);
        QFETCH(int, beeps);
        StockFixture app;
        // An empty set-up splits into one empty part, which matches none of the names below, so
        // TOOLKIT is tested on the fixture's data as it stands.
        const QStringList parts = setUp.split(QLatin1Char(','));
        if (parts.contains("orders"))
            app.insert("ORDDETAIL", {{"COYCODE", 1}, {"STOCKNO", code}});
        if (parts.contains("styles"))
            app.update("MATERIALS", "MATCODE = ?", {code}, {{"HASITEMS", 1}});
        if (parts.contains("matledg"))
            app.insert("MATLEDG", {{"COYCODE", 1}, {"MATCODE", code}});
        if (parts.contains("invoice"))
            app.insert("INVDETAIL", {{"COYCODE", 1.0}, {"STOCKNO", code}});
        // The sales table is created for this case alone. The other cases run without it, so the
        // deletion must also cope with a database that has no such table.
        if (parts.contains("sales")) {
            app.createTable("SALESDET");
            app.insert("SALESDET", {{"COYCODE", 1}, {"MATCODE", code}});
        }
        if (parts.contains("detail"))
            app.insert("STKITEMS", {{"COYCODE", 1}, {"STKCODE", code}, {"ITEMCODE", "HAMMER"}, {"ITEMCOY", "PACKAGE"}});
        if (parts.contains("options")) {
            app.createTable("HXGLOBAL");
            app.insert("HXGLOBAL", {{"COYCODE", 1}, {"HASOPTIONS", 1}});
        }
        ScreenScript script;
        // An answer is queued just for the cases that get as far as the question.
        if (asked)
            script.answer(stock::deleteQuestionText(), ui::Answer::Yes);
        TMaterialsForm form;
        open(form);
        QVERIFY(form.locate(code));
        QTest::keyClick(form.DBGrid1, Qt::Key_F6);
        // The last text is compared because the question, where there is one, was shown before the
        // refusal.
        QCOMPARE(script.lastText(), message);
        QCOMPARE(script.messages().last().beeps, beeps);
        QCOMPARE(app.count("MATERIALS", "COYCODE = 1 AND MATCODE = ?", {code}), 1);
    }

    // Puts the rows that would block SAW01 under company 2, then deletes as company 1. The same
    // test follows the point-of-sale links through two deletions and one refusal by the user, so
    // the three answers are queued in the order of the clicks.
    void rowsOfAnotherCompanyDoNotRefuseADeletion()
    {
        StockFixture app;
        app.insert("ORDDETAIL", {{"COYCODE", 2}, {"STOCKNO", "SAW01"}});
        app.insert("MATLEDG", {{"COYCODE", 2}, {"MATCODE", "SAW01"}});
        app.insert("INVDETAIL", {{"COYCODE", 2.0}, {"STOCKNO", "SAW01"}});
        app.insert("STKITEMS", {{"COYCODE", 2}, {"STKCODE", "SAW01"}, {"ITEMCODE", "X"}});
        app.createTable("HOSPBTNLNK");
        app.insert("HOSPBTNLNK", {{"MATCODE", "SAW01"}});
        // The second, identical link shows how many are removed: of two rows one must remain.
        app.insert("HOSPBTNLNK", {{"MATCODE", "SAW01"}});
        app.insert("HOSPBTNLNK", {{"MATCODE", "HAMMER"}});
        ScreenScript script;
        script.answer(stock::deleteQuestionText(), ui::Answer::Yes);
        script.answer(stock::deleteQuestionText(), ui::Answer::Yes);
        script.answer(stock::deleteQuestionText(), ui::Answer::No);
        TMaterialsForm form;
        open(form);
        QVERIFY(form.locate(QStringLiteral("SAW01")));
        form.DeleteBtn->click();
        QCOMPARE(app.count("MATERIALS", "MATCODE = 'SAW01'"), 0);
        QCOMPARE(codes(form.DBGrid1), (QStringList{"DELIVERY", "HAMMER", "OLDSAW", "PAINTW", "TOOLKIT"}));
        // One link row goes with the item.
        QCOMPARE(app.count("HOSPBTNLNK", "MATCODE = 'SAW01'"), 1);
        // Company 2 also keeps a HAMMER: the link stays for it.
        QVERIFY(form.locate(QStringLiteral("HAMMER")));
        form.DeleteBtn->click();
        QCOMPARE(app.count("MATERIALS", "COYCODE = 1 AND MATCODE = 'HAMMER'"), 0);
        // The link table is filled here without a company, so a link may belong to either
        // company's item. It may not go while another company still has an item of that code.
        QCOMPARE(app.count("HOSPBTNLNK", "MATCODE = 'HAMMER'"), 1);
        // No keeps the item.
        QVERIFY(form.locate(QStringLiteral("PAINTW")));
        form.DeleteBtn->click();
        QCOMPARE(app.count("MATERIALS", "MATCODE = 'PAINTW'"), 1);
    }

    // Makes the database itself refuse the deletion after the user has agreed. The item and its
    // link must stand or fall together: a link lost while the item stays would leave the item
    // without its sales button.
    void aFailedDeletionLeavesTheLinkInPlace()
    {
        StockFixture app;
        app.createTable("HOSPBTNLNK");
        app.insert("HOSPBTNLNK", {{"MATCODE", "SAW01"}});
        // The trigger blocks deletions from MATERIALS and nothing else, so the link row could
        // still be removed by a separate statement. That is what makes the count of links below a
        // real check.
        QVERIFY(tvtest::refuseWrites(app.database(), QStringLiteral("BEFORE DELETE ON MATERIALS"), QStringLiteral("locked")));
        ScreenScript script;
        script.answer(stock::deleteQuestionText(), ui::Answer::Yes);
        TMaterialsForm form;
        open(form);
        QVERIFY(form.locate(QStringLiteral("SAW01")));
        form.DeleteBtn->click();
        QCOMPARE(script.messages().last().kind, ui::MsgKind::Error);
        QCOMPARE(app.count("HOSPBTNLNK"), 1);
        QCOMPARE(app.count("MATERIALS", "MATCODE = 'SAW01'"), 1);
    }

    // Opens the editor by F2, F3 and a double click, and checks what the window hands over in each
    // mode and where the cursor stands afterwards.
    void theItemEditorOpensInItsThreeModes()
    {
        StockFixture app;
        ScreenScript script;
        TMaterialsForm form;
        open(form);
        script.onDialog<TStockMainForm>([&app](TStockMainForm &editor) {
            QCOMPARE(editor.windowTitle(), QStringLiteral("Adding stock item."));
            QCOMPARE(editor.context.mode, stock::EditorMode::Adding);
            QCOMPARE(editor.context.iCoyCode, 1);
            editor.MatCodeEdit->setText(QStringLiteral("ZZTOP"));
            editor.DescEdit->setText(QStringLiteral("Last one"));
            editor.SaveBtn->click();
            QCOMPARE(app.count("MATERIALS", "MATCODE = 'ZZTOP'"), 1);
        });
        QTest::keyClick(form.DBGrid1, Qt::Key_F2);
        // After an addition the list has been read again and stands on the new item. The code was
        // chosen to sort behind TOOLKIT.
        QCOMPARE(current(form), QStringLiteral("ZZTOP"));  // the list's last row

        QVERIFY(form.locate(QStringLiteral("HAMMER")));
        script.onDialog<TStockMainForm>([&app](TStockMainForm &editor) {
            QCOMPARE(editor.windowTitle(), QStringLiteral("Editing stock item."));
            // The editor is given the item's record number, not its code, so this also shows that
            // the number belongs to the row the cursor was on.
            QCOMPARE(editor.context.itemRecNo, app.recNoOf("HAMMER"));
            QCOMPARE(editor.context.iAccess, 1);
            editor.CloseBtn->click();
        });
        QTest::keyClick(form.DBGrid1, Qt::Key_F3);
        QCOMPARE(current(form), QStringLiteral("HAMMER"));

        script.onDialog<TStockMainForm>([](TStockMainForm &editor) {
            QCOMPARE(editor.windowTitle(), QStringLiteral("Viewing stock item."));
            QCOMPARE(editor.context.mode, stock::EditorMode::Viewing);
            editor.CancelBtn->click();
        });
        // The signal is emitted directly with the current row, in place of a simulated double
        // click, and so does not depend on where the row is drawn.
        Q_EMIT form.DBGrid1->rowDoubleClicked(form.DBGrid1->currentRow());
        QCOMPARE(script.dialogsRun().size(), 3);
    }

    // With no row to stand on, the window must switch off the buttons that act on an item. "Edit"
    // answers with a message, while a double click is simply ignored.
    void anEmptyListHasNothingToEdit()
    {
        StockFixture app;
        ScreenScript script;
        TMaterialsForm form;
        open(form, false, 3);
        QVERIFY(!form.PackageBtn->isEnabled());
        QVERIFY(!form.StylesBtn->isEnabled());
        form.EditBtn->click();
        QCOMPARE(script.lastText(), TMaterialsForm::noItemsToEditText());
        QCOMPARE(script.messages().last().beeps, 1);
        Q_EMIT form.DBGrid1->rowDoubleClicked(0);
        QVERIFY(script.dialogsRun().isEmpty());
    }

    // Company 3 has no items, which is the condition for loading from a file. The opener's flag is
    // set so that the test can see it being passed on to the load window together with the
    // company.
    void anEmptyCompanyLoadsItsStockFromAFile()
    {
        StockFixture app;
        ScreenScript script;
        TMaterialsForm form;
        open(form, true, 3);
        QVERIFY(form.LoadBtn->isEnabled());
        script.onDialog<TLoadpricesForm>([](TLoadpricesForm &load) {
            QCOMPARE(load.iCoyCode, 3);
            QVERIFY(load.bFrmCash);
            load.close();
        });
        form.LoadBtn->click();
        QCOMPARE(script.dialogsRun(), QStringList{QStringLiteral("TLoadpricesForm")});
        QVERIFY(script.texts().isEmpty());
    }

    // Clicks through the buttons that open another window and checks inside each dialog what it
    // was given. The handlers close their dialogs, since the click that opened them would
    // otherwise not return.
    void theLaunchersHandOnTheCompany()
    {
        StockFixture app;
        ScreenScript script;
        TMaterialsForm form;
        open(form);
        script.onDialog<TStockControlForm>([](TStockControlForm &lines) {
            QCOMPARE(lines.iCoyCode, 1);
            lines.close();
        });
        form.StockLinesBtn->click();
        script.onDialog<TStockConfigForm>([](TStockConfigForm &config) {
            QCOMPARE(config.iCoyCode, 1);
            config.close();
        });
        form.StockConfigBtn->click();
        // "Supplier orders": every supplier's, with "Inventory" disabled (this window is it).
        script.onDialog<TStockOrderForm>([](TStockOrderForm &orders) {
            QCOMPARE(orders.iCoyCode, 1);
            QVERIFY(orders.sSuppCode.isEmpty());
            // The flag and the button go together: the order window opened from here may not offer
            // a way back into this one.
            QVERIFY(!orders.bInventory);
            QVERIFY(!orders.InventoryBtn->isEnabled());
            orders.close();
        });
        QVERIFY(form.SuppOrdersBtn->isEnabled());
        form.SuppOrdersBtn->click();
        QVERIFY(script.texts().isEmpty());
        // The three label buttons open their choosers on the current item.
        const QString item = current(form);
        script.onDialog<TMatChangePrinterForm>([&item](TMatChangePrinterForm &chooser) {
            QCOMPARE(chooser.iCoyCode, 1);
            QCOMPARE(chooser.sMatCode, item);
            chooser.close();
        });
        form.NoBarBtn->click();
        script.onDialog<TMatBarChangePrinterForm>([&item](TMatBarChangePrinterForm &chooser) {
            QCOMPARE(chooser.sMatCode, item);
            chooser.close();
        });
        form.BarPricesBtn->click();
        script.onDialog<TMatBarNPChangePrinterForm>([&item](TMatBarNPChangePrinterForm &chooser) {
            QCOMPARE(chooser.sMatCode, item);
            chooser.close();
        });
        form.BarNoPricesBtn->click();
        // The list of dialogs has been growing since the start of the test, so just its last three
        // entries belong to the label buttons.
        QCOMPARE(script.dialogsRun().mid(script.dialogsRun().size() - 3),
                 (QStringList{"TMatChangePrinterForm", "TMatBarChangePrinterForm", "TMatBarNPChangePrinterForm"}));
        // "Export" hands on the company; "Load from file" is refused once the company has items.
        script.onDialog<TInventoryForm>([](TInventoryForm &exporter) {
            QCOMPARE(exporter.iCoyCode, 1);
            exporter.close();
        });
        form.ExportBtn->click();
        // The count is kept so that the check after the click can show that no load window opened.
        // Company 1 has items, and the answer is a message with one beep.
        const qsizetype run = script.dialogsRun().size();
        QCOMPARE(script.dialogsRun().last(), QStringLiteral("TInventoryForm"));
        form.LoadBtn->click();
        QCOMPARE(script.dialogsRun().size(), run);
        QCOMPARE(script.lastText(), TMaterialsForm::cannotLoadText());
        QCOMPARE(script.messages().last().beeps, 1);
        // "List/Select" moves the list to the item chosen.
        QString chosen;
        script.onDialog<TListDisCodesForm>([&chosen](TListDisCodesForm &picker) {
            QVERIFY(picker.SelectButton->isEnabled());
            // The row is looked up by its code because the picker sorts in its own order, not in
            // that of this window.
            for (int r = 0; r < picker.DBGrid1->rowCount(); ++r)
                if (picker.DBGrid1->cellText(r, 0) == QLatin1String("PAINTW"))
                    picker.DBGrid1->setCurrentRow(r);
            picker.SelectButton->click();
            // The code is copied out while the picker still exists; the checks that follow the
            // click work on the copy.
            chosen = picker.CodeHolder;
        });
        form.ListBtn->click();
        QCOMPARE(chosen, QStringLiteral("PAINTW"));
        QCOMPARE(current(form), chosen);
        // "Packages" likewise.
        script.onDialog<TPackagesListForm>([](TPackagesListForm &list) {
            QCOMPARE(list.windowTitle(), QStringLiteral("List of stock packages/options for  Harbour Hardware"));
            // TOOLKIT is the one package of company 1, so the row that is current on opening is
            // the one to select.
            QCOMPARE(list.DBGrid1->rowCount(), 1);
            list.SelectBtn->click();
        });
        form.PackagesBtn->click();
        QCOMPARE(current(form), QStringLiteral("TOOLKIT"));
        // A discontinued item has no long description.
        QVERIFY(form.locate(QStringLiteral("OLDSAW")));
        form.LongDescBtn->click();
        QCOMPARE(script.lastText(), TMaterialsForm::discontinuedText());
    }

    // A plain widget with the title "Label" takes the place of a real preview, which shows that
    // the window goes by the title. Once that widget is closed, the same button closes the window.
    void exitIsRefusedWhileALabelPreviewIsOpen()
    {
        StockFixture app;
        ScreenScript script;
        TMaterialsForm form;
        open(form);
        QWidget preview;
        preview.setWindowTitle(QStringLiteral("Label"));
        preview.show();
        form.ExitBtn->click();
        QVERIFY(form.isVisible());
        QCOMPARE(script.lastText(), TMaterialsForm::labelsActiveText());
        QCOMPARE(script.messages().last().beeps, 2);
        preview.close();
        form.ExitBtn->click();
        QVERIFY(!form.isVisible());
    }

    // Checks the remaining label buttons, then the two A4 sheets, whose preview uses up the
    // company's queue of bar codes, and last the batch report on an empty list.
    void theQuantityWeightSheetAndBatchButtons()
    {
        StockFixture app;
        ScreenScript script;
        script.setPrinters({"QL-570"}, QStringLiteral("QL-570"));
        TMaterialsForm form;
        open(form);
        script.onDialog<TPrintQuantityLabelsForm>([](TPrintQuantityLabelsForm &f) {
            QCOMPARE(f.iCoyCode, 1);
            f.BitBtn1->click();
        });
        form.QtyLabelsBtn->click();
        script.onDialog<TPrintWeightLabelsForm>([](TPrintWeightLabelsForm &f) {
            QCOMPARE(f.iCoyCode, 1);
            f.BitBtn1->click();
        });
        form.WeightLabelsBtn->click();
        script.onDialog<TBatchPrintForm>([](TBatchPrintForm &f) {
            QCOMPARE(f.iCoyCode, 1);
            f.Button1->click();
        });
        form.BatchRptBtn->click();
        QCOMPARE(script.dialogsRun().mid(script.dialogsRun().size() - 3),
                 (QStringList{"TPrintQuantityLabelsForm", "TPrintWeightLabelsForm", "TBatchPrintForm"}));
        script.clear();
        // The A4 sheets preview the company's queue and empty it when the preview closes.
        app.insert(QStringLiteral("BARCODES"), {{"COYCODE", 1}, {"BARCODE", "HAMMER"}});
        // This row belongs to company 2 and must survive both rounds: closing a preview empties
        // the queue of its own company and no other.
        app.insert(QStringLiteral("BARCODES"), {{"COYCODE", 2}, {"BARCODE", "HAMMER"}});
        for (QPushButton *sheet : {form.A4SheetBtn, form.A4NoBCBtn}) {
            sheet->click();
            // The button hands back nothing, so the preview is found by its title.
            report::PreviewWindow *preview = report::findPreview(QStringLiteral("Label"));
            QVERIFY(preview);
            // A second sheet is refused while a preview is open, whichever of the two buttons
            // opened it. The same button serves for the check in both rounds.
            form.A4NoBCBtn->click();
            QCOMPARE(script.lastText(), QStringLiteral("The preview is already active.  Reselect it."));
            preview->close();
            // Lets events still waiting after the close run before the queue is counted.
            QCoreApplication::processEvents();
            QCOMPARE(app.count("BARCODES", "COYCODE = 1"), 0);
            QCOMPARE(app.count("BARCODES", "COYCODE = 2"), 1);
        }
        // "Batch Report" only while the list has items.
        TMaterialsForm empty;
        // Company 7 has no items. The button must then open nothing, which the unchanged number of
        // dialogs shows.
        open(empty, false, 7);
        const qsizetype run = script.dialogsRun().size();
        empty.BatchRptBtn->click();
        QCOMPARE(script.dialogsRun().size(), run);
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so the generated
// .moc file has to be included after it.
TV_TEST_CLASS(TestMaterials)
#include "tst_materials.moc"
