// The stock item pickers as their callers drive them: every list of the query table (each box in
// both modes of the picker by line and group, with and without a supplier and the non-stock tick),
// the incremental searches and emptied boxes, sorting, row colours, Select with its discontinued
// question, the results, the supplier message, "Image", the printed list (read back from a PDF),
// and the detail-item prompt with its five actions.

#include "PdfPrinter.h"
#include "Readers.h"
#include "ScreenScript.h"
#include "StockFixture.h"
#include "TestMain.h"

#include "stock/DetailItemPrompt.h"
#include "stock/ItemList.h"
#include "stock/ItemListByLine.h"
#include "stock/ItemPickerLists.h"
#include "stock/ItemPickers.h"
#include "stock/ItemPicture.h"
#include "stock/StockLinePicker.h"

#include "platform/db/Query.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Navigator.h"

#include <QTemporaryDir>
#include <QTest>

using stock::PickerList;
using tvtest::ScreenScript;
using tvtest::StockFixture;

namespace {

// Runs the statement that the pickers would use, without a window: it builds the query, binds each
// named parameter and collects the codes in the order returned. If the query cannot be opened, the
// result is a single "failed: ..." entry, so the comparison fails and shows the database's own
// text instead of looking like an empty list.
QStringList codesOf(const db::Database &db, const stock::PickerFilter &filter, PickerList list, const QString &typed,
                    bool ascending)
{
    const stock::PickerQuery q = stock::pickerQuery(filter, list, typed, ascending);
    db::Query query(db, q.sql);
    for (auto it = q.params.constBegin(); it != q.params.constEnd(); ++it)
        query.bind(it.key(), it.value());
    if (!query.open())
        return {QStringLiteral("failed: ") + query.lastError().text};
    QStringList out;
    for (; !query.eof(); query.next())
        out << query.str(QStringLiteral("MATCODE"));
    return out;
}

// The codes a picker lists, by the column that shows them.
QStringList listed(const stock::ItemPickerBase &picker, int codeColumn)
{
    // The code column differs between the two pickers, 2 in the flat one and 0 in the one by line,
    // so the caller has to name it.
    QStringList out;
    for (int r = 0; r < picker.DBGrid1->rowCount(); ++r)
        out << picker.DBGrid1->cellText(r, codeColumn);
    return out;
}

// Gives -1 when the code is not listed. Rows are looked up in this way because their numbers
// change with each sort and search.
int rowOf(const stock::ItemPickerBase &picker, int codeColumn, const QString &code)
{
    return int(listed(picker, codeColumn).indexOf(code));
}

// Asks the model for column 0, which is enough for colours that belong to the whole row. A role
// the grid does not set comes back as an invalid variant.
QVariant cellRole(const ui::Grid *grid, int row, int role) { return grid->model()->data(grid->model()->index(row, 0), role); }

// The opening order of both pickers for company 1 without a supplier. DELIVERY is part of it: the
// full list holds non-stock items too.
const QStringList kAllDescending{"TOOLKIT", "SAW01", "PAINTW", "OLDSAW", "HAMMER", "DELIVERY"};

// Gives SAW01 two pieces that differ in what the prompt tests need: S1 is unsold with 3 in stock
// at 38.00, and S2 is marked sold with 1 in stock at 42.50. It must run before the prompt opens,
// since the fixture's SAW01 is meant to have just these two.
void addStylePieces(StockFixture &app)
{
    app.insert("STKITEMS", {{"COYCODE", 1}, {"STKCODE", "SAW01"}, {"ITEMCODE", "SAW01-1"}, {"EDITION", "CLSH"},
                            {"MATCODECOY", "SAW01-1"}, {"BARCODE", "S1"}, {"ITEMDESC", "Panel saw, small"},
                            {"ITEMPRICE", 38.0}, {"ITEMSTKD", 3.0}});
    app.insert("STKITEMS", {{"COYCODE", 1}, {"STKCODE", "SAW01"}, {"ITEMCODE", "SAW01-2"}, {"EDITION", "CLSH"},
                            {"MATCODECOY", "SAW01-1"}, {"BARCODE", "S2"}, {"ITEMDESC", "Panel saw, large"},
                            {"ITEMPRICE", 42.5}, {"ITEMSTKD", 1.0}, {"SOLD", 1}});
    // A style row of the other company's item of another code, which no prompt of SAW01 lists.
    app.insert("STKITEMS", {{"COYCODE", 2}, {"STKCODE", "SAW01"}, {"ITEMCODE", "X"}, {"EDITION", "CLSH"},
                            {"ITEMDESC", "Not ours"}, {"ITEMSTKD", 9.0}});
}

}  // namespace

// The tests go from the inside out: first the queries on their own, then the flat picker, the
// picker by line and the function that chooses between them, and last the prompt for detail items.
// The order in which a picker's fields are set matters throughout: company and supplier come
// before showForm, which reads the first list.
class TestItemPickers : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row is one combination of list, typed text, line mode, line, supplier, non-stock tick
    // and direction, with the codes expected in order. Read the rows in groups: neighbours usually
    // differ in one setting, so the difference between their lists is the effect of that setting.
    void everyListOfTheQueryTable_data()
    {
        QTest::addColumn<int>("list");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("lineMode");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("supplier");
        QTest::addColumn<bool>("nonStock");
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<QStringList>("codes");
        const int full = int(PickerList::Full), refresh = int(PickerList::LineRefresh),
                  desc = int(PickerList::Description), alt = int(PickerList::AltCode), code = int(PickerList::Code),
                  bar = int(PickerList::BarCode), group = int(PickerList::Group), byCode = int(PickerList::ByCode),
                  byDesc = int(PickerList::ByDescription), bySupp = int(PickerList::BySupplier),
                  byGroup = int(PickerList::ByGroup);
        const QString none;
        QTest::newRow("full, descending") << full << none << false << none << none << false << false << kAllDescending;
        QTest::newRow("full, ascending") << full << none << false << none << none << false << true
                                         << QStringList{"DELIVERY", "HAMMER", "OLDSAW", "PAINTW", "SAW01", "TOOLKIT"};
        QTest::newRow("full, a supplier") << full << none << false << none << "ACME" << false << false
                                          << QStringList{"TOOLKIT", "OLDSAW", "HAMMER"};
        // The tick narrows the list to non-stock items; it does not add them. DELIVERY is in the
        // full list without it, and with it stands alone.
        QTest::newRow("full, non-stock") << full << none << false << none << none << true << false << QStringList{"DELIVERY"};
        QTest::newRow("full, non-stock of a supplier") << full << none << false << none << "ACME" << true << false
                                                       << QStringList{};
        QTest::newRow("full, line mode") << full << none << true << "TOOLS" << none << false << false
                                         << QStringList{"TOOLKIT", "SAW01", "OLDSAW", "HAMMER"};
        // Holds the same four items as the full list in line mode above, but arranged by group,
        // which moves HAMMER and TOOLKIT to the front.
        QTest::newRow("line refresh, by group") << refresh << none << true << "TOOLS" << none << false << false
                                                << QStringList{"HAMMER", "TOOLKIT", "OLDSAW", "SAW01"};
        QTest::newRow("line refresh, a supplier") << refresh << none << true << "TOOLS" << "BOLTCO" << false << false
                                                  << QStringList{"SAW01"};
        // A line code is given, but line mode is off, so the code is ignored and all six items
        // come back.
        QTest::newRow("line refresh, all items") << refresh << none << false << "TOOLS" << none << false << false
                                                 << kAllDescending;
        // The spaces are cut off before the search. "Panel saw" ends with the word, so with the
        // trailing space kept SAW01 could not match.
        QTest::newRow("description") << desc << " saw " << false << none << none << false << false
                                     << QStringList{"SAW01", "OLDSAW"};
        QTest::newRow("description, a supplier") << desc << "SAW" << false << none << "ACME" << false << false
                                                 << QStringList{"OLDSAW"};
        QTest::newRow("description, another line") << desc << "saw" << true << "PAINT" << none << false << false
                                                   << QStringList{};
        QTest::newRow("description, non-stock") << desc << "charge" << false << none << none << true << false
                                                << QStringList{"DELIVERY"};
        // The wildcards of LIKE are passed on as typed: a percent sign fits any description, and
        // the underscore in the next row fits any one character, which lets "p_int" find "White
        // paint 4L".
        QTest::newRow("description, % matches all") << desc << "%" << false << none << none << false << false
                                                    << kAllDescending;
        QTest::newRow("description, _ is any one") << desc << "p_int" << false << none << none << false << false
                                                   << QStringList{"PAINTW"};
        QTest::newRow("alternate code, by it") << alt << "a" << false << none << none << false << false
                                               << QStringList{"SAW01", "HAMMER"};
        // Three limits work together here. "a" fits the alternate codes PANEL and CLAW, both in
        // TOOLS, and the supplier ACME then leaves just HAMMER.
        QTest::newRow("alternate code, line mode") << alt << "a" << true << "TOOLS" << "ACME" << false << true
                                                   << QStringList{"HAMMER"};
        // The typed text may stand anywhere in the code: "aw" is inside SAW01 and at the end of
        // OLDSAW.
        QTest::newRow("code") << code << "aw" << false << none << none << false << false
                              << QStringList{"SAW01", "OLDSAW"};
        QTest::newRow("code, any case") << code << "Int" << false << none << none << false << false
                                        << QStringList{"PAINTW"};
        QTest::newRow("code, line mode") << code << "aw" << true << "TOOLS" << none << false << true
                                         << QStringList{"OLDSAW", "SAW01"};
        // A part of the bar code is enough: 0024 is the end of 9400000000024.
        QTest::newRow("bar code") << bar << "0024" << false << none << none << false << false << QStringList{"SAW01"};
        // The group search does not keep to the active line. PAINT is set and line mode is on, yet
        // two items of TOOLS are found.
        QTest::newRow("group, every line") << group << "sa" << true << "PAINT" << none << false << false
                                           << QStringList{"OLDSAW", "SAW01"};
        QTest::newRow("group, a supplier") << group << "a" << false << none << "ACME" << false << false
                                           << QStringList{"HAMMER", "OLDSAW", "TOOLKIT"};
        // Sorting by a title keeps the active line, in contrast to the group search: with PAINT
        // one item is left.
        QTest::newRow("title: code") << byCode << none << true << "PAINT" << none << false << true << QStringList{"PAINTW"};
        QTest::newRow("title: description") << byDesc << none << false << none << none << false << true
                                            << QStringList{"HAMMER", "DELIVERY", "OLDSAW", "SAW01", "TOOLKIT", "PAINTW"};
        // Items of the same supplier follow each other by code: HAMMER, OLDSAW and TOOLKIT of
        // ACME, then PAINTW and SAW01 of BOLTCO. DELIVERY, which is on neither supplier's list,
        // comes first.
        QTest::newRow("title: supplier") << bySupp << none << false << none << none << false << true
                                         << QStringList{"DELIVERY", "HAMMER", "OLDSAW", "TOOLKIT", "PAINTW", "SAW01"};
        QTest::newRow("title: group") << byGroup << none << false << none << none << false << false
                                      << QStringList{"DELIVERY", "HAMMER", "TOOLKIT", "PAINTW", "OLDSAW", "SAW01"};
        QTest::newRow("title: group, line mode") << byGroup << none << true << "TOOLS" << "ACME" << false << false
                                                 << QStringList{"HAMMER", "TOOLKIT", "OLDSAW"};
    }
    // Turns the row into a filter and compares the codes of its query with the expected list. No
    // window takes part, so a failure here points to the query and not to the picker.
    void everyListOfTheQueryTable()
    {
        QFETCH(int, list);
        QFETCH(QString, typed);
        QFETCH(bool, lineMode);
        QFETCH(QString, line);
        QFETCH(QString, supplier);
        QFETCH(bool, nonStock);
        QFETCH(bool, ascending);
        StockFixture app;
        stock::PickerFilter filter;
        filter.coyCode = 1;
        filter.lineMode = lineMode;
        filter.lineCode = line;
        filter.suppCode = supplier;
        filter.nonStockOnly = nonStock;
        QTEST(codesOf(app.database(), filter, PickerList(list), typed, ascending), "codes");
        // Runs the unrestricted full list again for company 2, which has a HAMMER and nothing else
        // listed. The other rows are left out because their expected codes are those of company 1.
        filter.coyCode = 2;
        if (PickerList(list) == PickerList::Full && !lineMode && supplier.isEmpty() && !nonStock)
            QCOMPARE(codesOf(app.database(), filter, PickerList(list), typed, ascending), QStringList{"HAMMER"});
    }

    // Takes one window through titles, searches, emptied boxes and the non-stock tick without
    // reopening it, so each step starts from the state the previous one left. The direction in
    // particular carries over from the titles into the searches.
    void theFlatPickerListsSearchesAndSorts()
    {
        StockFixture app;
        ScreenScript script;
        TListMatCodesForm picker;
        picker.sSuppCode = QStringLiteral("stale");
        picker.iCoyCode = 1;
        // The supplier is set and then emptied before the window is shown: an empty code means no
        // limit, and nothing of the earlier value may remain in the list.
        picker.sSuppCode.clear();
        tvtest::showForm(picker);
        QCOMPARE(picker.windowTitle(), QStringLiteral("Stock list for:  Harbour Hardware"));
        QCOMPARE(picker.placementSection(), QStringLiteral("ListMatCodesForm"));
        QCOMPARE(picker.DBGrid1->titles(), (QStringList{"Bar code", "Supplier", "Stock Code", "Description", "Price ",
                                                        "Items in stock", "Alternate code"}));
        QCOMPARE(listed(picker, 2), kAllDescending);
        QCOMPARE(picker.sSortOrder, QStringLiteral("DESC"));
        // Row 1 is SAW01, the second code from the end of the alphabet. The values show the column
        // order as well as the formats of price and stock.
        QCOMPARE(picker.DBGrid1->rowTexts(1), (QStringList{"9400000000024", "BOLTCO", "SAW01", "Panel saw", "40.00",
                                                           "2.00", "PANEL"}));
        // The first title click of a sorting column is ascending; another title only flips.
        picker.DBGrid1->clickTitle(2);
        QCOMPARE(picker.sSortOrder, QStringLiteral("ASC"));
        QCOMPARE(listed(picker, 2).first(), QStringLiteral("DELIVERY"));
        QVERIFY(picker.DBGrid1->column(2).isTitleBold());
        picker.DBGrid1->clickTitle(1);
        // The supplier title does not sort in this picker, yet the click still turns the direction
        // from ASC to DESC. The next sorting click turns it once more, which is why the
        // descriptions come out ascending.
        QCOMPARE(picker.sSortOrder, QStringLiteral("DESC"));
        QCOMPARE(listed(picker, 2).first(), QStringLiteral("DELIVERY"));  // not read again
        QVERIFY(!picker.DBGrid1->column(2).isTitleBold() && !picker.DBGrid1->column(1).isTitleBold());
        picker.DBGrid1->clickTitle(3);
        QCOMPARE(listed(picker, 3).first(), QStringLiteral("Claw hammer"));  // ascending again, as flipped
        QVERIFY(picker.DBGrid1->column(3).isTitleBold());

        // Incremental searches, in the direction the titles left (ascending), and an emptied box
        // lists all again.
        QTest::keyClicks(picker.DescSrchEdit, QStringLiteral("sa"));
        QCOMPARE(picker.currentList(), PickerList::Description);
        QCOMPARE(listed(picker, 2), (QStringList{"OLDSAW", "SAW01"}));
        QTest::keyClicks(picker.DescSrchEdit, QStringLiteral("w "));
        // The box now holds "saw " with a space at the end, and the list is the same as for "saw".
        QCOMPARE(listed(picker, 2), (QStringList{"OLDSAW", "SAW01"}));
        picker.DescSrchEdit->clear();
        // Emptying the box is not a search for nothing: the picker goes back to its full list.
        QCOMPARE(picker.currentList(), PickerList::Full);
        QCOMPARE(listed(picker, 2).size(), 6);
        QTest::keyClicks(picker.AltCodeEdit, QStringLiteral("cl"));
        QCOMPARE(listed(picker, 2), QStringList{"HAMMER"});
        picker.AltCodeEdit->clear();
        QCOMPARE(listed(picker, 2).size(), 6);
        picker.NonStockCheck->click();
        QCOMPARE(listed(picker, 2), QStringList{"DELIVERY"});
        QTest::keyClicks(picker.DescSrchEdit, QStringLiteral("saw"));
        // The tick stays in force during a search. Both saws match the word, but neither is a
        // non-stock item.
        QCOMPARE(listed(picker, 2), QStringList{});
        QVERIFY(script.messages().isEmpty());  // searches never say "not found"
    }

    // Checks the colours on the fixture's rows first, then changes HAMMER in the database to reach
    // the edges of the warning rule.
    void rowColours()
    {
        StockFixture app;
        ScreenScript script;
        TListMatCodesForm picker;
        picker.iCoyCode = 1;
        tvtest::showForm(picker);
        const ui::Grid *grid = picker.DBGrid1;
        const int old = rowOf(picker, 2, QStringLiteral("OLDSAW"));
        const int saw = rowOf(picker, 2, QStringLiteral("SAW01"));
        const int hammer = rowOf(picker, 2, QStringLiteral("HAMMER"));
        // The discontinued item is yellow with black text. The next check but one asks for the
        // colour under the selection, which the picker sets for this row but not for the red one.
        QCOMPARE(cellRole(grid, old, Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
        QCOMPARE(cellRole(grid, old, Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
        // Discontinued stays yellow when it is the selected row.
        QCOMPARE(cellRole(grid, old, ui::Grid::kSelectedBackgroundRole).value<QColor>(), QColor(Qt::yellow));
        // SAW01 has 2 in stock against a warning level of 5, so it is shown in red with white
        // text.
        QCOMPARE(cellRole(grid, saw, Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));  // 2 at or below 5
        QCOMPARE(cellRole(grid, saw, Qt::ForegroundRole).value<QColor>(), QColor(Qt::white));
        // An invalid value means that the picker sets no colour of its own for a selected row, so
        // red gives way to the usual selection.
        QVERIFY(!cellRole(grid, saw, ui::Grid::kSelectedBackgroundRole).isValid());
        QCOMPARE(cellRole(grid, hammer, Qt::BackgroundRole).value<QColor>(), ui::colours::moneyGreen());
        app.update("MATERIALS", "MATCODE = 'HAMMER' AND COYCODE = 1", {}, {{"NOITEMS", 3.0}});
        // The grid goes on showing what it has read, so the changed stock appears after a new
        // search. The search also leaves HAMMER as the one row, hence row 0 below.
        picker.DescSrchEdit->setText(QStringLiteral("claw"));
        QCOMPARE(cellRole(grid, 0, Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));  // 3 at its level of 3
        app.update("MATERIALS", "MATCODE = 'HAMMER' AND COYCODE = 1", {}, {{"ITEMWARN", 0.0}, {"NOITEMS", -4.0}});
        // The added space matters: setting the same text again would not count as a change, and
        // the list would not be read again. The search itself ignores the space.
        picker.DescSrchEdit->setText(QStringLiteral("claw "));
        // A level of 0 switches the warning off altogether. Without that rule -4 on hand would be
        // below the level and the row would be red.
        QCOMPARE(cellRole(grid, 0, Qt::BackgroundRole).value<QColor>(), ui::colours::moneyGreen());  // no level
    }

    // First declines and then accepts the question about a discontinued item in the same window,
    // and then picks an ordinary item by double click in a second one.
    void selectGivesTheResultsAndAsksOfADiscontinuedItem()
    {
        StockFixture app;
        ScreenScript script;
        TListMatCodesForm picker;
        picker.iCoyCode = 1;
        tvtest::showForm(picker);
        picker.DBGrid1->setCurrentRow(rowOf(picker, 2, QStringLiteral("OLDSAW")));
        script.answer(TListMatCodesForm::discontinuedText(), ui::Answer::No);
        picker.SelectButton->click();
        QVERIFY(picker.isVisible());
        // After No the window stays open with nothing selected, so the user can go on to another
        // row.
        QVERIFY(!picker.bSelected);
        QCOMPARE(script.messages().first().beeps, 1);
        script.answer(TListMatCodesForm::discontinuedText(), ui::Answer::Yes);
        picker.SelectButton->click();
        QVERIFY(!picker.isVisible());
        QVERIFY(picker.bSelected);
        QCOMPARE(picker.CodeHolder, QStringLiteral("OLDSAW"));
        // The result code does not tell a selection from a cancelled dialog. Callers that tested
        // for mrOk would lose the choice.
        QVERIFY(picker.result() != ui::mrOk);  // an ordinary close: callers go by bSelected

        TListMatCodesForm again;
        again.iCoyCode = 1;
        tvtest::showForm(again);
        QCOMPARE(again.CodeHolder, QString());
        again.DBGrid1->setCurrentRow(rowOf(again, 2, QStringLiteral("SAW01")));
        // A double click does the same as the button. SAW01 is not discontinued, so no question
        // comes and no answer is queued.
        Q_EMIT again.DBGrid1->rowDoubleClicked(again.DBGrid1->currentRow());
        QVERIFY(again.bSelected);
        QCOMPARE(again.CodeHolder, QStringLiteral("SAW01"));
        QCOMPARE(again.sAltCodeHolder, QStringLiteral("PANEL"));
    }

    // When a picker is opened just for looking, neither the button nor a double click may return
    // an item. Both are tried, since each is a separate way to select.
    void aCallerThatDisablesSelectGetsNothing()
    {
        StockFixture app;
        ScreenScript script;
        // The handler is registered first because pickStockItem returns only when the dialog has
        // closed; the exit click at its end is what lets the call go on.
        script.onDialog<TListMatCodesForm>([](TListMatCodesForm &picker) {
            QVERIFY(!picker.SelectButton->isEnabled());
            picker.DBGrid1->setCurrentRow(0);
            Q_EMIT picker.DBGrid1->rowDoubleClicked(0);
            picker.SelectButton->click();
            QVERIFY(picker.isVisible());
            picker.ExitBtn->click();
        });
        const stock::PickedItem picked = stock::pickStockItem(nullptr, 1, false, stock::PickerChoice::Flat);
        QVERIFY(!picked.bSelected);
        QCOMPARE(picked.CodeHolder, QString());
    }

    // The supplier must hold for the opening list, for a sort and for a search alike. The second
    // window has a supplier without items, and there the picker says so and stays open.
    void aSupplierLimitsEveryList()
    {
        StockFixture app;
        ScreenScript script;
        TListMatCodesForm picker;
        picker.iCoyCode = 1;
        picker.sSuppCode = QStringLiteral("ACME");
        tvtest::showForm(picker);
        QCOMPARE(listed(picker, 2), (QStringList{"TOOLKIT", "OLDSAW", "HAMMER"}));
        picker.DBGrid1->clickTitle(3);
        QCOMPARE(listed(picker, 2), (QStringList{"HAMMER", "OLDSAW", "TOOLKIT"}));
        QTest::keyClicks(picker.DescSrchEdit, QStringLiteral("saw"));
        // Without the supplier both saws would match. SAW01 belongs to BOLTCO and so drops out.
        QCOMPARE(listed(picker, 2), QStringList{"OLDSAW"});
        QVERIFY(script.messages().isEmpty());

        TListMatCodesForm nobody;
        nobody.iCoyCode = 1;
        nobody.sSuppCode = QStringLiteral("NOBODY");
        tvtest::showForm(nobody);
        QCOMPARE(script.texts(), QStringList{stock::ItemPickerBase::noSupplierItemsText()});
        QCOMPARE(script.messages().first().beeps, 2);
        QVERIFY(nobody.isVisible());
        QCOMPARE(nobody.DBGrid1->rowCount(), 0);
        // An empty list has no current item, so the button must leave bSelected false and the
        // window open.
        nobody.SelectButton->click();  // nothing to choose
        QVERIFY(!nobody.bSelected);
    }

    // The image button follows the cursor: it is hidden on HAMMER, which has no picture, and
    // appears on PAINTW. Opening the viewer must not change the path stored for the item.
    void imageOnlyWithAPicture()
    {
        StockFixture app;
        ScreenScript script;
        TListMatCodesForm picker;
        picker.iCoyCode = 1;
        tvtest::showForm(picker);
        picker.DBGrid1->setCurrentRow(rowOf(picker, 2, QStringLiteral("HAMMER")));
        QVERIFY(!picker.ImageBtn->isVisibleTo(&picker));
        picker.DBGrid1->setCurrentRow(rowOf(picker, 2, QStringLiteral("PAINTW")));
        QVERIFY(picker.ImageBtn->isVisibleTo(&picker));
        QCOMPARE(picker.ImageBtn->toolTip(), QStringLiteral("View/link image to selected item"));
        script.onDialog<TItemImageForm>([&](TItemImageForm &picture) {
            QCOMPARE(picture.windowTitle(), QStringLiteral("Picture of stock item:  PAINTW"));
            // The viewer is given the code joined with the company, PAINTW and 1, because a code
            // alone may exist in more than one company.
            QCOMPARE(picture.sMatCodeCoy, QStringLiteral("PAINTW-1"));
            QCOMPARE(picture.sDataPath, app.picturePath());
            QVERIFY(picture.Image1->isVisibleTo(&picture));
            QCOMPARE(picture.Image1->pixmap().size(), QSize(40, 30));
            picture.ExitBtn->click();
        });
        picker.ImageBtn->click();
        QCOMPARE(script.dialogsRun(), QStringList{"TItemImageForm"});
        // Looking at the picture and leaving by the exit button writes nothing: the path is the
        // one the fixture stored.
        QCOMPARE(app.value("MATERIALS", "IMAGELOC", "MATCODE = 'PAINTW'").toString(), app.picturePath());
    }

    // Prints the list into a PDF and reads the text back. The same file name serves three prints,
    // so it is removed between them; otherwise an old file could pass for the new one.
    void thePrintedListHasTheListedRowsAndTheirTotals()
    {
        StockFixture app;
        ScreenScript script;
        // A negative stock is set before the window opens, so that it is part of the list that
        // will be printed and totalled.
        app.update("MATERIALS", "MATCODE = 'TOOLKIT'", {}, {{"NOITEMS", -2.0}});
        QTemporaryDir dir;
        const QString printed = dir.filePath(QStringLiteral("list.pdf"));
        tvtest::PdfPrinter printer(printed);
        TListMatCodesForm picker;
        picker.iCoyCode = 1;
        tvtest::showForm(picker);
        picker.PrintBtn->click();
        QString text = readers::pdfText(printed);
        QVERIFY2(text.contains(QStringLiteral("List of items from selection list.")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Printed on : ")) && text.contains(QStringLiteral("Page : 1")));
        QVERIFY(text.contains(QStringLiteral("Code Description Items in Stock Retail Price")));
        QVERIFY2(text.contains(QStringLiteral("PAINTW White paint 4L 3 2.50")), qPrintable(text));
        // 10 + 2 + 1 + 5 (non-stock: items only) + 3; the package with -2 adds to neither.
        QVERIFY2(text.contains(QStringLiteral("Totals : 21.00 347.50")), qPrintable(text));
        QFile::remove(printed);

        // A filtered list prints only its rows; an empty one prints nothing.
        QTest::keyClicks(picker.DescSrchEdit, QStringLiteral("paint"));
        picker.PrintBtn->click();
        text = readers::pdfText(printed);
        // One row is left, 3 tins at 2.50, which gives 7.50. The totals are therefore made from
        // the rows listed and not from the whole stock.
        QVERIFY2(text.contains(QStringLiteral("Totals : 3.00 7.50")), qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("HAMMER")));
        QFile::remove(printed);
        picker.DescSrchEdit->setText(QStringLiteral("nothing like it"));
        picker.PrintBtn->click();
        // The file was removed before this print, so its absence means that nothing was sent to
        // the printer.
        QVERIFY(!QFile::exists(printed));
    }

    // Follows one window from all items into line mode and then through its ways of choosing a
    // line, its four search boxes and its titles. The active line persists from step to step, so a
    // step inserted in the middle changes the lists expected after it.
    void theLinePickerOpensOnEveryItemAndTheFirstLine()
    {
        StockFixture app;
        ScreenScript script;
        TListDisCodesForm picker;
        picker.iCoyCode = 1;
        tvtest::showForm(picker);
        QCOMPARE(picker.placementSection(), QStringLiteral("ListDisCodesForm"));
        QCOMPARE(picker.DBGrid1->titles(), (QStringList{"Stock code", "Bar code", "Supplier", "Group", "Description",
                                                        "Price ", "In stock", "Alternate code"}));
        QVERIFY(picker.AllItemsCheck->isChecked());
        QVERIFY(!picker.ActiveLineGroup->isVisibleTo(&picker));
        // The first line is already active although the picker shows all items and hides the line
        // box. It takes effect when the tick is removed.
        QCOMPARE(picker.activeLine(), QStringLiteral("TOOLS"));
        QCOMPARE(picker.LineCodeEdit->text(), QStringLiteral("TOOLS"));
        QCOMPARE(listed(picker, 0), kAllDescending);

        // Line mode: the active line's items by group.
        picker.AllItemsCheck->click();
        QVERIFY(picker.ActiveLineGroup->isVisibleTo(&picker));
        // Entering line mode shows the line's items by group, as the line refresh query does, and
        // not by code.
        QCOMPARE(listed(picker, 0), (QStringList{"HAMMER", "TOOLKIT", "OLDSAW", "SAW01"}));
        picker.LineNavigator->press(ui::Navigator::Next);
        QCOMPARE(picker.LineCodeEdit->text(), QStringLiteral("PAINT"));
        QCOMPARE(picker.LineDescLabel->text(), QStringLiteral("Paints"));
        QCOMPARE(listed(picker, 0), QStringList{"PAINTW"});
        picker.LineCodeEdit->setText(QStringLiteral("NOSUCH"));
        QCOMPARE(picker.LineDescLabel->text(), TListDisCodesForm::lineNotFoundText());
        // An unknown code gets a message beside the box, but the last valid line stays active, so
        // the list always has a line to work with.
        QCOMPARE(picker.activeLine(), QStringLiteral("PAINT"));
        picker.LineCodeEdit->clear();
        QCOMPARE(picker.LineDescLabel->text(), QString());
        script.onDialog<TStockLineForm>([](TStockLineForm &lines) {
            QVERIFY(lines.SelectBtn->isEnabled());
            lines.DBGrid1->setCurrentRow(0);
            lines.SelectBtn->click();
        });
        // Picking a line fills the code box, and this in turn makes the line active and reads its
        // items.
        picker.LinePickBtn->click();
        QCOMPARE(picker.LineCodeEdit->text(), QStringLiteral("TOOLS"));
        QCOMPARE(listed(picker, 0), (QStringList{"HAMMER", "TOOLKIT", "OLDSAW", "SAW01"}));

        // The searches in line mode; the group search looks in every line.
        QTest::keyClicks(picker.CodeSrchEdit, QStringLiteral("aw"));
        QCOMPARE(listed(picker, 0), (QStringList{"SAW01", "OLDSAW"}));
        picker.CodeSrchEdit->clear();
        // Emptying the code box leads to the full list by code, still within the line. Emptying
        // the group box further down leads to the list by group instead.
        QCOMPARE(picker.currentList(), PickerList::Full);
        // The box tries the codes first and turns to the bar codes when no code contains the text.
        // "0" alone would still fit the code SAW01; by "0017" the bar code of HAMMER is what
        // remains.
        QTest::keyClicks(picker.CodeSrchEdit, QStringLiteral("0017"));  // no code has it: the bar codes do
        QCOMPARE(listed(picker, 0), QStringList{"HAMMER"});
        QCOMPARE(picker.currentList(), PickerList::BarCode);
        picker.CodeSrchEdit->clear();
        QTest::keyClicks(picker.GroupSrchEdit, QStringLiteral("in"));
        // The active line is TOOLS, yet the group search finds an item of PAINT.
        QCOMPARE(listed(picker, 0), QStringList{"PAINTW"});
        picker.GroupSrchEdit->clear();
        QCOMPARE(picker.currentList(), PickerList::LineRefresh);
        QTest::keyClicks(picker.DescSrchEdit, QStringLiteral("paint"));
        // The description search does keep to the line: "paint" fits PAINTW, which is not in
        // TOOLS.
        QCOMPARE(listed(picker, 0), QStringList{});
        picker.DescSrchEdit->clear();
        QCOMPARE(listed(picker, 0).size(), 4);
        picker.NonStockCheck->click();
        QCOMPARE(listed(picker, 0), QStringList{});
        // Takes the tick off again, as the title checks below expect the line's four items.
        picker.NonStockCheck->click();
        // Title clicks: supplier, group; "Price " only flips.
        picker.DBGrid1->clickTitle(2);
        // The direction was still DESC from the opening, so this first click turns it to ASC: the
        // three items of ACME come first, then SAW01 of BOLTCO.
        QCOMPARE(listed(picker, 0), (QStringList{"HAMMER", "OLDSAW", "TOOLKIT", "SAW01"}));
        QVERIFY(picker.DBGrid1->column(2).isTitleBold());
        picker.DBGrid1->clickTitle(5);
        QVERIFY(!picker.DBGrid1->column(2).isTitleBold());
        QCOMPARE(listed(picker, 0), (QStringList{"HAMMER", "OLDSAW", "TOOLKIT", "SAW01"}));
        picker.DBGrid1->clickTitle(0);
        // The click on the price turned the direction to DESC without reading the list; this one
        // turns it back, and so the codes are ascending.
        QCOMPARE(listed(picker, 0), (QStringList{"HAMMER", "OLDSAW", "SAW01", "TOOLKIT"}));
        QVERIFY(script.messages().isEmpty());

        script.answer(TListDisCodesForm::discontinuedText(), ui::Answer::Yes);
        picker.DBGrid1->setCurrentRow(rowOf(picker, 0, QStringLiteral("OLDSAW")));
        picker.SelectButton->click();
        QVERIFY(picker.bSelected);
        QCOMPARE(picker.CodeHolder, QStringLiteral("OLDSAW"));
    }

    // Covers a company without lines, and then the supplier message of this picker. In contrast to
    // the flat picker it comes while typing and not at opening.
    void theLinePickerOfACompanyWithoutLinesAndItsSupplierMessage()
    {
        StockFixture app;
        ScreenScript script;
        TListDisCodesForm picker;
        picker.iCoyCode = 3;
        tvtest::showForm(picker);
        QCOMPARE(picker.LineDescLabel->text(), TListDisCodesForm::noLinesText());
        QCOMPARE(picker.DBGrid1->rowCount(), 0);

        TListDisCodesForm supplied;
        supplied.iCoyCode = 1;
        supplied.sSuppCode = QStringLiteral("BOLTCO");
        tvtest::showForm(supplied);
        QCOMPARE(listed(supplied, 0), (QStringList{"SAW01", "PAINTW"}));
        QVERIFY(script.messages().isEmpty());  // opening says nothing in this picker
        // "h" finds "White paint 4L"; each letter after it finds nothing and says so at the box,
        // without stopping the typing.
        QTest::keyClicks(supplied.DescSrchEdit, QStringLiteral("hammer"));
        // Six keys are typed. The first finds an item and the other five, from "ha" to "hammer",
        // find none, so there are five messages.
        QCOMPARE(script.texts(), QStringList(5, stock::ItemPickerBase::noSupplierItemsText()));
        QCOMPARE(script.messages().first().kind, ui::MsgKind::Hint);
        // Two beeps for each of the five hints.
        QCOMPARE(script.beeps(), 10);
        supplied.DescSrchEdit->clear();
        // Removing the tick turns line mode on. The box was emptied first, so the same word is
        // typed afresh, and the count of messages must stay at five.
        supplied.AllItemsCheck->click();
        QTest::keyClicks(supplied.DescSrchEdit, QStringLiteral("hammer"));  // line mode: no message
        QCOMPARE(script.messages().size(), 5);
    }

    // Makes three calls that differ in company, choice and supplier, and checks which dialog each
    // one opens. The closing comparison of the dialog names is the real result of the test.
    void callersGetThePickerTheirCompanyNeeds()
    {
        StockFixture app;
        ScreenScript script;
        script.onDialog<TListDisCodesForm>([](TListDisCodesForm &picker) {
            QVERIFY(picker.SelectButton->isEnabled());
            picker.DBGrid1->setCurrentRow(rowOf(picker, 0, QStringLiteral("HAMMER")));
            picker.SelectButton->click();
        });
        // With the choice left at its default, a company that has lines gets the picker by line.
        // The third argument is what enables the select button.
        stock::PickedItem picked = stock::pickStockItem(nullptr, 1, true);
        QVERIFY(picked.bSelected);
        QCOMPARE(picked.CodeHolder, QStringLiteral("HAMMER"));
        QCOMPARE(picked.sAltCodeHolder, QStringLiteral("CLAW"));
        // Company 3 has no lines; a caller may always want the flat list.
        script.onDialog<TListMatCodesForm>([](TListMatCodesForm &picker) { picker.ExitBtn->click(); });
        // The same call for company 3 falls back to the flat list, because there is no line to
        // start from.
        picked = stock::pickStockItem(nullptr, 3, true);
        QVERIFY(!picked.bSelected);
        script.onDialog<TListMatCodesForm>([](TListMatCodesForm &picker) {
            QCOMPARE(picker.sSuppCode, QStringLiteral("ACME"));
            picker.SelectButton->click();
        });
        // Asking for the flat list overrides the lines that company 1 has. The handler selects
        // without moving the cursor, so the answer is the first row of the descending list for
        // ACME, TOOLKIT.
        picked = stock::pickStockItem(nullptr, 1, true, stock::PickerChoice::Flat, QStringLiteral("ACME"));
        QCOMPARE(picked.CodeHolder, QStringLiteral("TOOLKIT"));
        QCOMPARE(script.dialogsRun(), (QStringList{"TListDisCodesForm", "TListMatCodesForm", "TListMatCodesForm"}));
    }

    // ---- the detail-item prompt

    void promptActions_data()
    {
        // Each row gives an action with its caption, its button text and the state of piece S1
        // afterwards. S1 starts with 3 in stock, and the prompt handles a quantity of 1.
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("button");
        QTest::addColumn<double>("inStock");
        QTest::addColumn<int>("sold");
        QTest::addColumn<bool>("dated");
        // An order, an invoice and a sale all take the piece out: 3 - 1 = 2, marked sold and
        // dated.
        QTest::newRow("ORDER") << "ORDER" << "Ordering detail items of:  SAW01 Panel saw" << "Order item" << 2.0 << 1 << true;
        QTest::newRow("INV") << "INV" << "Invoicing detail items of:  SAW01 Panel saw" << "Invoice item" << 2.0 << 1 << true;
        QTest::newRow("SALE") << "SALE" << "Fullfilling detail items of:  SAW01 Panel saw" << "Sell selected item" << 2.0
                              << 1 << true;
        // A return goes the other way: 3 + 1 = 4, not sold and without a date.
        QTest::newRow("RETURN") << "RETURN" << "Returning item SAW01 Panel saw to stock." << "Return item" << 4.0 << 0
                                << false;
        // An action that is none of the four above is booked like a return, 3 + 1 = 4, although
        // its caption is the one used for a sale.
        QTest::newRow("another") << "FILL" << "Fullfilling detail items of:  SAW01 Panel saw" << "Item fullfilled" << 4.0
                                 << 0 << false;
    }
    // Sets the fields as a caller would, acts on the first piece and then checks both the results
    // left in the prompt and the row in the database. S2 is checked too, as an update that took in
    // all pieces of the item would change it.
    void promptActions()
    {
        QFETCH(QString, action);
        StockFixture app;
        addStylePieces(app);
        ScreenScript script;
        TItemsPromptForm prompt;
        prompt.iCoyCode = 1;
        prompt.sMatCode = QStringLiteral("SAW01");
        prompt.sDesc = QStringLiteral("Panel saw");
        prompt.sAction = action;
        prompt.edQty->setText(QStringLiteral("1.00"));
        tvtest::showForm(prompt);
        QTEST(prompt.windowTitle(), "caption");
        QTEST(prompt.ActionBtn->text(), "button");
        // The quantity set by the caller survives for a return alone; for the other actions the
        // prompt puts its own "1" in the box when it opens.
        QCOMPARE(prompt.edQty->text(), action == QLatin1String("RETURN") ? QStringLiteral("1.00") : QStringLiteral("1"));
        QCOMPARE(prompt.DBGrid1->rowCount(), 2);
        QCOMPARE(prompt.DBGrid1->rowTexts(0), (QStringList{"S1", "Panel saw, small", "38.00", "3.00"}));
        // The unsold piece is marked in sky blue, while S2, which is marked sold, gets no colour
        // of its own.
        QCOMPARE(cellRole(prompt.DBGrid1, 0, Qt::BackgroundRole).value<QColor>(), ui::colours::skyBlue());
        QVERIFY(!cellRole(prompt.DBGrid1, 1, Qt::BackgroundRole).isValid());
        // Without a close button in the frame, the prompt is left through its own buttons.
        QVERIFY(!(prompt.windowFlags() & Qt::WindowCloseButtonHint));
        prompt.ActionBtn->click();
        QCOMPARE(prompt.result(), int(ui::mrOk));
        QCOMPARE(prompt.dNoItems, 1.0);
        // The value is the piece's own price times the quantity, 38.00 x 1, and not the 40.00 of
        // the item SAW01.
        QCOMPARE(prompt.dSalesValue, 38.0);
        QCOMPARE(prompt.sItemDesc, QStringLiteral("Panel saw, small"));
        QTEST(app.value("STKITEMS", "ITEMSTKD", "BARCODE = 'S1'").toDouble(), "inStock");
        QTEST(int(app.value("STKITEMS", "SOLD", "BARCODE = 'S1'").toLongLong()), "sold");
        QFETCH(bool, dated);
        QCOMPARE(app.value("STKITEMS", "ITEMOUT", "BARCODE = 'S1'").toDate(), dated ? QDate::currentDate() : QDate());
        QCOMPARE(app.value("STKITEMS", "ITEMSTKD", "BARCODE = 'S2'").toDouble(), 1.0);  // the other piece stays
    }

    // Calls the prompt as the other windows do, through promptDetailItem, and goes through a
    // return of several units, a quantity of 0, a text that is no number and an item without
    // pieces. The later checks on S1 rely on the earlier calls having left it at 3.
    void promptReturnsAndRefusals()
    {
        StockFixture app;
        addStylePieces(app);
        ScreenScript script;
        // The invoice window returns a line of 2 units to the large piece.
        script.onDialog<TItemsPromptForm>([](TItemsPromptForm &prompt) {
            QCOMPARE(prompt.edQty->text(), QStringLiteral("2.00"));
            prompt.DBGrid1->setCurrentRow(1);
            prompt.ActionBtn->click();
        });
        stock::DetailItemAnswer answer = stock::promptDetailItem(nullptr, 1, QStringLiteral("SAW01"),
                                                                 QStringLiteral("Panel saw"), QStringLiteral("RETURN"), 2.0);
        QCOMPARE(answer.dNoItems, 2.0);
        // 2 units at 42.50, the price of the large piece, make 85.00.
        QCOMPARE(answer.dSalesValue, 85.0);
        // S2 had 1 in stock and gets 2 back. The return also clears its sold mark, which the
        // fixture row had set.
        QCOMPARE(app.value("STKITEMS", "ITEMSTKD", "BARCODE = 'S2'").toDouble(), 3.0);
        QCOMPARE(app.value("STKITEMS", "SOLD", "BARCODE = 'S2'").toLongLong(), qint64(0));

        // A quantity of 0 changes no row, and the caller takes nothing.
        script.onDialog<TItemsPromptForm>([](TItemsPromptForm &prompt) {
            prompt.edQty->setText(QStringLiteral("0"));
            prompt.ActionBtn->click();
        });
        answer = stock::promptDetailItem(nullptr, 1, QStringLiteral("SAW01"), QStringLiteral("Panel saw"),
                                         QStringLiteral("INV"));
        // The zero quantity is what tells the caller that nothing was taken; the description stays
        // empty as well.
        QCOMPARE(answer.dNoItems, 0.0);
        QCOMPARE(answer.sItemDesc, QString());
        QCOMPARE(app.value("STKITEMS", "ITEMSTKD", "BARCODE = 'S1'").toDouble(), 3.0);
        QCOMPARE(app.value("STKITEMS", "SOLD", "BARCODE = 'S1'").toLongLong(), qint64(0));

        // A quantity that is no number: the message, the prompt stays, nothing is written.
        script.onDialog<TItemsPromptForm>([&](TItemsPromptForm &prompt) {
            prompt.edQty->setText(QStringLiteral("-"));
            prompt.ActionBtn->click();
            QVERIFY(prompt.isVisible());
            QCOMPARE(prompt.dNoItems, 0.0);
            // After the failed update the prompt is still open, so the handler has to close it, or
            // the call below would not return.
            prompt.CloseBtn->click();
        });
        answer = stock::promptDetailItem(nullptr, 1, QStringLiteral("SAW01"), QStringLiteral("Panel saw"),
                                         QStringLiteral("INV"));
        // The list covers the whole test so far, so this also shows that the return and the zero
        // quantity gave no message.
        QCOMPARE(script.texts(), QStringList{stock::updateFailedText()});
        QCOMPARE(answer.dNoItems, 0.0);
        QCOMPARE(app.value("STKITEMS", "ITEMSTKD", "BARCODE = 'S1'").toDouble(), 3.0);

        // An item without pieces: nothing to act on.
        script.onDialog<TItemsPromptForm>([](TItemsPromptForm &prompt) {
            // With no row to act on, the action button is disabled and closing is the way out; the
            // caller again gets a quantity of 0.
            QVERIFY(!prompt.ActionBtn->isEnabled());
            prompt.CloseBtn->click();
        });
        answer = stock::promptDetailItem(nullptr, 1, QStringLiteral("HAMMER"), QStringLiteral("Claw hammer"),
                                         QStringLiteral("INV"));
        QCOMPARE(answer.dNoItems, 0.0);
    }
};

TV_TEST_CLASS(TestItemPickers)
#include "tst_pickers.moc"
