// The stock item editor in its three modes, driven as the stock items window will drive it:
// the add defaults, the code rules, the save of every field, "New stock :" and "On Order :"
// moving what the row holds (also while another desktop sells), the bar-code warning and check
// digit, the special's dates, the package a component re-prices, the extras prompt, the save
// failures that say why, the picture tab, the look-up texts and pickers, and a book shop's
// publisher list.

#include "BooksFiles.h"
#include "Desktops.h"
#include "RefusedWrites.h"
#include "ScreenScript.h"
#include "StockFixture.h"
#include "TestMain.h"

#include "company/GetImageFile.h"
#include "creditors/SupplierView.h"
#include "stock/ExtrasPrompt.h"
#include "stock/ItemEditor.h"
#include "stock/ItemFiles.h"
#include "stock/ItemList.h"
#include "stock/ItemListByLine.h"
#include "stock/StockGroupPicker.h"
#include "stock/StockLinePicker.h"
#include "stock/StockLineRecords.h"

#include "platform/ui/Edits.h"
#include "platform/ui/Grid.h"
#include "platform/ini/IniFile.h"
#include "data/Outcome.h"

#include <QApplication>
#include <QDir>
#include <QTest>

using stock::EditorMode;
using tvtest::ScreenScript;
using tvtest::StockFixture;

namespace {

// Builds what the stock items window would hand the editor. An empty code means no row yet, so the
// record number is 0, as when adding; otherwise the row is looked up by code and company. The book
// shop and clothing settings keep their defaults, and a test that needs them sets them on the
// returned context.
stock::ItemEditorContext contextOf(StockFixture &app, EditorMode mode, const QString &code = {}, int coy = 1)
{
    stock::ItemEditorContext c;
    c.database = app.database();
    c.iCoyCode = coy;
    c.mode = mode;
    // The company goes into the lookup because a code is unique only within a company: HAMMER
    // exists in company 1 and in company 2, as two rows.
    c.itemRecNo = code.isEmpty() ? 0 : app.recNoOf(code, coy);
    return c;
}

// The context must be in place before the form is shown, since showing it fills the boxes, enables
// the tabs and may even run the extras prompt. A context set afterwards would come too late for
// the checks that follow.
void open(TStockMainForm &editor, const stock::ItemEditorContext &context)
{
    editor.context = context;
    tvtest::showForm(editor);
}

// Reads one column of an item straight from the table, so a check made through it sees what was
// stored and not what a box still shows. Company and code are both in the condition because two
// companies may hold the same code.
QVariant field(StockFixture &app, const QString &code, const QString &name, int coy = 1)
{
    return app.value("MATERIALS", name, "COYCODE = ? AND MATCODE = ?", {coy, code});
}

}  // namespace

// Each test builds its own fixture, script and editors, so a price or quantity changed in one test
// never reaches the next. The order of the locals matters: the fixture comes first and is
// therefore destroyed last, after the editors that work on its database, and the script is there
// before a form can raise a message or dialog.
class TestItemEditor : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void addingStartsFromTheDefaults()
    {
        StockFixture app;
        ScreenScript script;
        TStockMainForm editor;
        open(editor, contextOf(app, EditorMode::Adding));
        QCOMPARE(editor.placementSection(), QStringLiteral("StockMainForm"));
        // isVisibleTo() asks whether the button would show once the editor does, so the answer
        // does not depend on the state of the test's screen.
        QVERIFY(editor.SaveBtn->isVisibleTo(&editor) && editor.CloseBtn->isVisibleTo(&editor)
                && editor.ClearBtn->isVisibleTo(&editor));
        QVERIFY(!editor.CancelBtn->isVisibleTo(&editor));
        QCOMPARE(editor.PageControl1->currentIndex(), 0);
        // Tab 3 is the one viewing leaves open; while adding it is closed, as there is no stored
        // row yet.
        QVERIFY(!editor.PageControl1->isTabEnabled(3));
        // The stock figure is shown as "00", unlike the prices and levels below, which show two
        // decimals. The comparisons are on text, so a change of format fails here even when the
        // value is still zero.
        QCOMPARE(editor.InStockEdit->text(), QStringLiteral("00"));
        for (ui::NumberEdit *e : {editor.TradeEdit, editor.RetailEdit, editor.OnOrderEdit, editor.DistEdit,
                                  editor.PercentOffEdit, editor.MinLevelEdit, editor.MaxOrderEdit})
            QCOMPARE(e->text(), QStringLiteral("0.00"));
        // isHidden() is used for the boxes because it reports whether the widget itself was
        // hidden. isVisible() would also be false for a box that merely sits on a tab page not in
        // front. "New stock :" has no use while adding, as the in-stock box itself takes the
        // opening figure.
        QVERIFY(editor.NewStockEdit->isHidden());
        QVERIFY(editor.DiscLimitEdit->isHidden());
        QVERIFY(editor.AuthorEdit->isHidden());  // neither a book nor a clothing shop
        QCOMPARE(editor.ExpiresPicker->date(), QDate::currentDate());
        // These ten days are only what the picker holds at first. Ticking the special replaces
        // them with a finish five days from today, as the save test shows.
        QCOMPARE(editor.SpecialEndPicker->date(), QDate::currentDate().addDays(10));
        QCOMPARE(editor.PosRadio->itemIndex(), 4);  // "Do not print on order"
        QVERIFY(editor.PackageCheck->isEnabled() && !editor.PackageCheck->isChecked());
        QVERIFY(editor.SpecialStartPicker->isHidden());
    }

    // Each row gives the code typed, the company, the refusal expected and its beeps. An empty
    // message marks a code that must be saved; the beeps of such a row are not looked at.
    void codeRules_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("coy");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("beeps");
        // Three characters is one below the least length and the next row, with four, is just
        // enough. The short code beeps twice, a code that is not allowed beeps once.
        QTest::newRow("three characters") << "abc" << 1 << stock::codeTooShortText() << 2;
        QTest::newRow("four, lower case") << "abcd" << 1 << QString() << 0;
        // The mixed case here and the capitals in the next row show that the reserved words are
        // matched whatever the case typed.
        QTest::newRow("reserved voucher") << "Voucher" << 1 << stock::codeNotAllowedText() << 1;
        QTest::newRow("reserved expense") << "EXPENSE" << 1 << stock::codeNotAllowedText() << 1;
        // The stored code is HAMMER, so the lower-case entry is caught only if the comparison
        // comes after the change to upper case or ignores case.
        QTest::newRow("the company has it") << "hammer" << 1 << stock::codeNotAllowedText() << 1;
        // SAW01 belongs to company 1. Company 2 may use it too, because its joined key becomes
        // SAW01-2 and does not clash with SAW01-1.
        QTest::newRow("another company has it") << "SAW01" << 2 << QString() << 0;
    }
    // Runs once for each row of the table above and takes one of two paths. An accepted code
    // closes the editor and is read back from the table; a refused one leaves the editor open, its
    // text in place and the number of items unchanged.
    void codeRules()
    {
        QFETCH(QString, typed);
        QFETCH(int, coy);
        QFETCH(QString, message);
        StockFixture app;
        ScreenScript script;
        // Counted before the editor opens, so a refused save that still left a row behind would
        // show up as a difference.
        const int before = app.count("MATERIALS");
        TStockMainForm editor;
        open(editor, contextOf(app, EditorMode::Adding, {}, coy));
        QTest::keyClicks(editor.MatCodeEdit, typed);
        QTest::keyClicks(editor.DescEdit, QStringLiteral("Typed item"));
        editor.SaveBtn->click();
        if (message.isEmpty()) {
            QVERIFY2(script.messages().isEmpty(), qPrintable(script.texts().join('|')));
            QVERIFY(editor.bUpDated && !editor.isVisible());
            const QString code = typed.toUpper();
            // MATCODECOY joins code and company with a hyphen: "abcd" in company 1 is stored as
            // ABCD with the key ABCD-1.
            QCOMPARE(field(app, code, "MATCODECOY", coy).toString(), code + QLatin1Char('-') + QString::number(coy));
            QCOMPARE(field(app, code, "MATDESC", coy).toString(), QStringLiteral("Typed item"));
        } else {
            // The whole list is compared, so a second message on top of the expected one fails as
            // well. QTEST then takes the expected beeps from the current row's "beeps" column.
            QCOMPARE(script.texts(), QStringList{message});
            QTEST(script.messages().first().beeps, "beeps");
            QVERIFY(editor.isVisible() && !editor.bUpDated);
            QCOMPARE(app.count("MATERIALS"), before);
            QCOMPARE(editor.MatCodeEdit->text(), typed.toUpper());  // made upper case on leaving
        }
    }

    // The limit of 20 characters is checked as the user leaves the code box. The copy button puts
    // the bar code in by another path, and neither that path nor the save applies the limit to it.
    void aTypedCodeOfMoreThan20IsRefusedButACopiedBarCodeIsNot()
    {
        StockFixture app;
        ScreenScript script;
        TStockMainForm editor;
        open(editor, contextOf(app, EditorMode::Adding));
        // Focus moves only inside the active window. Without this the setFocus() calls would not
        // produce the leaving of the code box that starts the length check.
        QApplication::setActiveWindow(&editor);
        editor.MatCodeEdit->setFocus();
        // 21 characters, one more than is allowed, so the test sits right on the limit.
        QTest::keyClicks(editor.MatCodeEdit, QString(21, QLatin1Char('a')));
        editor.DescEdit->setFocus();
        QCOMPARE(script.texts(), QStringList{stock::codeTooLongText()});
        QCOMPARE(script.messages().first().beeps, 2);
        // After the message the focus is back in the code box, not in the description the user was
        // heading for, so the code is corrected first.
        QVERIFY(editor.MatCodeEdit->hasFocus());
        editor.SaveBtn->click();
        // The search is for capitals because codes are stored in upper case. Finding none proves
        // that pressing Save did not get round the refusal.
        QCOMPARE(app.count("MATERIALS", "MATCODE LIKE 'AAAA%'"), 0);
        // The copy button: nothing to copy, then a 25-character bar code becomes the code.
        editor.MatCodeEdit->clear();
        // The script keeps adding to its list of messages. Emptying it here lets the next
        // comparison expect exactly one text.
        script.clear();
        editor.CopyBarBtn->click();
        QCOMPARE(script.texts(), QStringList{stock::noBarCodeText()});
        QCOMPARE(script.messages().first().beeps, 2);
        const QString longBar = QStringLiteral("9421234567890123456789012");
        editor.BarCodeEdit->setText(longBar);
        editor.CopyBarBtn->click();
        QCOMPARE(editor.MatCodeEdit->text(), longBar);
        editor.SaveBtn->click();
        QVERIFY(editor.bUpDated);
        // The code finds the row and the BARCODE column holds the same text, so the copy fills the
        // code without taking the bar code away.
        QCOMPARE(field(app, longBar, "BARCODE").toString(), longBar);
    }

    // Fills the boxes with values that mostly differ from each other and from the defaults, saves
    // once, and compares the stored row column by column. A value written to the wrong column
    // therefore shows up in most cases. A new box in the editor needs a value here and an entry in
    // the expected map.
    void theSaveWritesEveryField()
    {
        StockFixture app;
        ScreenScript script;
        TStockMainForm editor;
        open(editor, contextOf(app, EditorMode::Adding));
        QTest::keyClicks(editor.MatCodeEdit, QStringLiteral("chisel1"));
        editor.DescEdit->setText(QStringLiteral("Wood chisel"));
        editor.SuppEdit->setText(QStringLiteral("ACME"));
        // The name is there as soon as the text is set, with no need to leave the box. The stock
        // line and group labels below behave the same way.
        QCOMPARE(editor.SuppNameLabel->text(), QStringLiteral("Acme Supplies"));
        editor.BusCodeEdit->setText(QStringLiteral("AC-CH1"));
        editor.BarCodeEdit->setText(QStringLiteral("9400000000031"));
        editor.LineEdit->setText(QStringLiteral("TOOLS"));
        QCOMPARE(editor.LineDescLabel->text(), QStringLiteral("Hand tools"));
        editor.GroupEdit->setText(QStringLiteral("HAM"));
        QCOMPARE(editor.GroupDescLabel->text(), QStringLiteral("Hammers"));
        editor.InStockEdit->setText(QStringLiteral("12"));
        editor.OnOrderEdit->setText(QStringLiteral("6"));
        editor.TradeEdit->setText(QStringLiteral("8.50"));
        editor.RetailEdit->setText(QStringLiteral("19.95"));
        editor.BuyEdit->setText(QStringLiteral("7.25"));
        editor.DistEdit->setText(QStringLiteral("9.10"));
        editor.UnitsEdit->setText(QStringLiteral("EA"));
        editor.SrchNameEdit->setText(QStringLiteral("CHIS"));
        editor.NonStockCheck->setChecked(true);
        editor.PackageCheck->setChecked(true);
        // The tick itself shows the start picker and sets both dates: tomorrow for the start, five
        // days from today for the finish. The finish replaces the ten days the add mode began
        // with.
        editor.SpecialCheck->click();
        QVERIFY(!editor.SpecialStartPicker->isHidden());
        QCOMPARE(editor.SpecialStartPicker->date(), QDate::currentDate().addDays(1));
        QCOMPARE(editor.SpecialEndPicker->date(), QDate::currentDate().addDays(5));
        editor.PercentOffEdit->setText(QStringLiteral("10"));
        editor.DollarOffEdit->setText(QStringLiteral("1.50"));
        editor.ExpiresPicker->setDate(QDate(2026, 6, 30));
        editor.ExtrasCheck->click();  // adding: only sets HASITEMS
        // While adding, the tick must open no prompt form. The same click on an item being edited
        // runs TExtrasForm, as the test of the prompt shows.
        QVERIFY(script.dialogsRun().isEmpty());
        editor.WarnDiscCheck->setChecked(true);
        editor.OptPricesCheck->setChecked(true);
        editor.NoLoyaltyCheck->setChecked(true);
        // The index is not stored as a number: choice 1 ends up as KITCH in LINKCODE.
        editor.PosRadio->setItemIndex(1);
        editor.MinLevelEdit->setText(QStringLiteral("4"));
        editor.MaxOrderEdit->setText(QStringLiteral("20"));
        editor.AutoLoadCheck->setChecked(true);
        editor.SaveBtn->click();
        QVERIFY2(editor.bUpDated, qPrintable(script.texts().join('|')));
        // The code was typed as "chisel1"; the row is found under CHISEL1.
        const QList<QVariantMap> rows = app.rows("MATERIALS", "MATCODE = 'CHISEL1'");
        QCOMPARE(rows.size(), 1);
        const QVariantMap r = rows.first();
        // Many columns hold something other than their names suggest, so go by this map and not by
        // the name. Trade goes to MATCOST, distributor price to RETURNED, the special's tick to
        // WARNPER, its start to ITEMDATE and its finish to LAST_ORD, percent off to MATNUM,
        // dollars off to ITEMLIFE, the expiry to REPLACE, the minimum level to ITEMWARN and the
        // maximum order to TOTAL_ORD. Some columns have no box: STOCKCODE joins code and supplier,
        // here CHISEL1-ACME, and LAST_SOLD starts as today.
        const QVariantMap expected{
            {"COYCODE", 1}, {"MATCODECOY", "CHISEL1-1"}, {"MATDESC", "Wood chisel"}, {"SUPPCODE", "ACME"},
            {"BUSCODE", "AC-CH1"}, {"BARCODE", "9400000000031"}, {"STKLINE", "TOOLS"}, {"STKGROUP", "HAM"},
            {"NOITEMS", 12.0}, {"ITEMSTOCK", 6.0}, {"MATCOST", 8.5}, {"MATPRICE", 19.95}, {"MATBUY", 7.25},
            {"RETURNED", 9.1}, {"UNITS", "EA"}, {"SRCHNAME", "CHIS"}, {"NONSTOCK", 1}, {"SUBGROUP", "PACKAGE"},
            {"WARNPER", 1.0}, {"ITEMDATE", QDate::currentDate().addDays(1)}, {"LAST_ORD", QDate::currentDate().addDays(5)},
            {"MATNUM", 10.0}, {"ITEMLIFE", 1.5}, {"REPLACE", QDate(2026, 6, 30)}, {"DISCLIMIT", 0.0}, {"HASITEMS", 1},
            {"NO_SOLD", 1.0}, {"TOTALSOLD", 1.0}, {"NOLOYALTY", 1}, {"LINKCODE", "KITCH"}, {"ITEMWARN", 4.0},
            {"TOTAL_ORD", 20.0}, {"AUTOLOAD", 1}, {"MATACTIVE", 1}, {"LINENO", 4.0},
            {"STOCKCODE", "CHISEL1-ACME"}, {"LAST_SOLD", QDate::currentDate()}};
        // Checking column by column lets the failure text name the column and what it held.
        // Comparing the two maps as a whole would only say that they differ, and would also trip
        // over columns not listed.
        for (auto it = expected.constBegin(); it != expected.constEnd(); ++it)
            QVERIFY2(r.value(it.key()) == it.value(),
                     qPrintable(it.key() + QStringLiteral(": ") + r.value(it.key()).toString()));
    }

    // The editor saves on hand and on order as changes, not as totals, so a sale made elsewhere
    // while it is open is not lost. The second and third editors check that a save with nothing
    // typed in those boxes moves nothing.
    void editingMovesOnHandAndOnOrderByWhatWasTyped()
    {
        StockFixture app;
        ScreenScript script;
        TStockMainForm editor;
        open(editor, contextOf(app, EditorMode::Editing, QStringLiteral("HAMMER")));
        // The in-stock box is locked while editing because it shows a figure that may already be
        // out of date. Stock is changed through "New stock :", which holds an amount to add.
        QVERIFY(!editor.MatCodeEdit->isEnabled() && !editor.InStockEdit->isEnabled());
        QVERIFY(!editor.NewStockEdit->isHidden());
        QCOMPARE(editor.NewStockEdit->text(), QStringLiteral("00"));
        QCOMPARE(editor.InStockEdit->text(), QStringLiteral("10"));
        QVERIFY(editor.DescEdit->hasFocus() || QApplication::focusWidget() == nullptr);
        // Another desktop sells 3 and orders 4 while the editor is open.
        const db::Database other = tvtest::otherDesktop(app);
        const auto there = stock::findItemByCode(other, 1, QStringLiteral("HAMMER"));
        // The members are signed amounts to add to the row. After this call the row holds 7 on
        // hand, 4 on order and 3 sold, while the open editor still shows 10 and 0.
        stock::QuantityChange sale;
        sale.onHand = -3;
        sale.onOrder = 4;
        sale.sold = 3;
        QCOMPARE(stock::changeQuantities(other, 1, *there, sale).result, stock::StockMove::Moved);
        // The 5 must be added to the 7 now in the row. Saving the 10 on the screen plus 5 would
        // give 15 and bring the three sold hammers back.
        editor.NewStockEdit->setText(QStringLiteral("5"));
        editor.OnOrderEdit->setText(QStringLiteral("2"));  // the user orders 2 more than the 0 shown
        editor.SaveBtn->click();
        QVERIFY(editor.bUpDated);
        QCOMPARE(app.onHand(QStringLiteral("HAMMER")), 12.0);  // 10 - 3 + 5
        QCOMPARE(app.onOrder(QStringLiteral("HAMMER")), 6.0);  // 4 + 2
        QCOMPARE(app.sold(QStringLiteral("HAMMER")), 3.0);

        // "New stock :" 0 or empty leaves the figures; the discontinued box makes it inactive.
        TStockMainForm again;
        // This editor opens on the new figures, 12 and 6. The on-order box is left as it is, so
        // its difference is 0 and the 6 must survive the save.
        open(again, contextOf(app, EditorMode::Editing, QStringLiteral("HAMMER")));
        again.NewStockEdit->clear();
        again.DiscontinuedCheck->setChecked(true);
        again.SaveBtn->click();
        QCOMPARE(app.onHand(QStringLiteral("HAMMER")), 12.0);
        QCOMPARE(app.onOrder(QStringLiteral("HAMMER")), 6.0);
        // QCOMPARE wants the same type on both sides, hence the qint64 next to toLongLong().
        QCOMPARE(field(app, "HAMMER", "MATACTIVE").toLongLong(), qint64(0));
        // Unticking "Is a package" leaves SUBGROUP as it was.
        TStockMainForm kit;
        open(kit, contextOf(app, EditorMode::Editing, QStringLiteral("TOOLKIT")));
        QVERIFY(kit.PackageCheck->isChecked());
        kit.PackageCheck->setChecked(false);
        kit.SaveBtn->click();
        QCOMPARE(field(app, "TOOLKIT", "SUBGROUP").toString(), QStringLiteral("PACKAGE"));
    }

    // Covers the button that completes a bar code and the warning about a bar code already in use.
    // The warning informs only; the duplicate is saved when the user goes on.
    void barCodesWarnAndTakeTheirCheckDigit()
    {
        StockFixture app;
        ScreenScript script;
        TStockMainForm editor;
        open(editor, contextOf(app, EditorMode::Adding));
        // Twelve digits lack just the check digit, so the button appears. Counted from the left,
        // the digits weigh 1 and 3 in turn: 9 x 1 + 4 x 3 + 3 x 3 = 30. That is already a multiple
        // of ten, so the digit added is 0 and the code ends in 30.
        QTest::keyClicks(editor.BarCodeEdit, QStringLiteral("940000000003"));
        QVERIFY(!editor.CheckDigitBtn->isHidden());
        QCOMPARE(editor.CheckDigitBtn->toolTip(), QStringLiteral("Generate the EAN13/ISBN/UPC check digit for barcode labels"));
        editor.CheckDigitBtn->click();
        QCOMPARE(editor.BarCodeEdit->text(), QStringLiteral("9400000000030"));
        QVERIFY(editor.CheckDigitBtn->isHidden());
        QVERIFY(script.messages().isEmpty());
        // A bar code another item of the company has: a warning, which does not stop the save.
        editor.BarCodeEdit->clear();
        QTest::keyClicks(editor.BarCodeEdit, QStringLiteral("9400000000024"));
        // Thirteen keys were pressed but there is one message: the shorter texts on the way to the
        // full bar code match no item and must not warn.
        QCOMPARE(script.texts(), QStringList{stock::duplicateBarCodeText()});
        QCOMPARE(script.beeps(), 2);
        QTest::keyClicks(editor.MatCodeEdit, QStringLiteral("SAW02"));
        editor.SaveBtn->click();
        QVERIFY(editor.bUpDated);
        // Two rows now share the bar code, the item that had it before and SAW02.
        QCOMPARE(app.count("MATERIALS", "BARCODE = '9400000000024'"), 2);

        // Editing, the item's own bar code is not a duplicate; another item's is.
        script.clear();
        TStockMainForm hammer;
        open(hammer, contextOf(app, EditorMode::Editing, QStringLiteral("HAMMER")));
        // The box is emptied first so the typed digits form the whole bar code and are not added
        // to the one loaded with the item.
        hammer.BarCodeEdit->setText(QString());
        QTest::keyClicks(hammer.BarCodeEdit, QStringLiteral("9400000000017"));
        QVERIFY(script.messages().isEmpty());
        hammer.BarCodeEdit->clear();
        QTest::keyClicks(hammer.BarCodeEdit, QStringLiteral("9400000000024"));
        QCOMPARE(script.lastText(), stock::duplicateBarCodeText());
        // The bar code is HAMMER's in company 1. Asked for company 2 it is no duplicate, so bar
        // codes, like item codes, are compared within one company.
        QVERIFY(stock::isDuplicateBarCode(app.database(), 2, QStringLiteral("9400000000017"), EditorMode::Adding) == false);
    }

    // A package's price follows its components: the save takes out the component's old price times
    // its quantity and puts in the new one. TOOLKIT holds two hammers, so a hammer dearer by 2
    // makes it dearer by 4.
    void aComponentRepricesItsPackage()
    {
        StockFixture app;
        ScreenScript script;
        TStockMainForm editor;
        open(editor, contextOf(app, EditorMode::Editing, QStringLiteral("HAMMER")));
        // Tested before it is used below, because an item that is part of no package has no
        // component to point to.
        QVERIFY(editor.packageComponent());
        QCOMPARE(editor.packageComponent()->packageCode, QStringLiteral("TOOLKIT"));
        QVERIFY(!editor.NoPackUpdateCheck->isHidden());
        editor.RetailEdit->setText(QStringLiteral("27.00"));
        editor.SaveBtn->click();
        QCOMPARE(field(app, "HAMMER", "MATPRICE").toDouble(), 27.0);
        QCOMPARE(field(app, "TOOLKIT", "MATPRICE").toDouble(), 54.0);  // 50 - 2 x 25 + 2 x 27

        TStockMainForm leftAlone;
        open(leftAlone, contextOf(app, EditorMode::Editing, QStringLiteral("HAMMER")));
        leftAlone.RetailEdit->setText(QStringLiteral("30.00"));
        // With the box ticked only the hammer changes. Had the package followed, its price would
        // be 54 - 2 x 27 + 2 x 30 = 60.
        leftAlone.NoPackUpdateCheck->setChecked(true);
        leftAlone.SaveBtn->click();
        QCOMPARE(field(app, "TOOLKIT", "MATPRICE").toDouble(), 54.0);

        // An item that is no component shows no box; the other company's hammer neither.
        TStockMainForm saw;
        open(saw, contextOf(app, EditorMode::Editing, QStringLiteral("SAW01")));
        QVERIFY(saw.NoPackUpdateCheck->isHidden());
        TStockMainForm theirs;
        // Both companies have a HAMMER, but only company 1's is in the kit. The package must
        // therefore be looked up by company as well as by code.
        open(theirs, contextOf(app, EditorMode::Editing, QStringLiteral("HAMMER"), 2));
        QVERIFY(!theirs.packageComponent());
    }

    // Saving a component changes two rows, and both must change or neither. The refusal is limited
    // to TOOLKIT's price, so the hammer's own update can go through and has to be undone when the
    // package's fails.
    void theItemAndItsPackageAreOneUnit()
    {
        StockFixture app;
        ScreenScript script;
        // The package's row refuses to change: the item keeps its old price too.
        tvtest::refuseWrites(app.database(),
                             QStringLiteral("UPDATE OF MATPRICE"), QStringLiteral("MATERIALS"),
                             QStringLiteral("kit locked"), QStringLiteral("OLD.MATCODE = 'TOOLKIT'"));
        TStockMainForm editor;
        open(editor, contextOf(app, EditorMode::Editing, QStringLiteral("HAMMER")));
        editor.RetailEdit->setText(QStringLiteral("27.00"));
        editor.SaveBtn->click();
        QVERIFY(editor.isVisible() && !editor.bUpDated);
        QCOMPARE(script.messages().size(), 1);
        // The message is checked at both ends: it opens with the general "not saved" text and
        // closes with the reason. What stands between them is left open.
        QVERIFY2(script.lastText().startsWith(data::notSavedMessage()), qPrintable(script.lastText()));
        QVERIFY2(script.lastText().endsWith(QStringLiteral("The change breaks a rule of the database.")),
                 qPrintable(script.lastText()));
        // Both prices are back at the fixture's figures. A hammer at 27 beside a kit at 50 would
        // mean that the item had been saved on its own.
        QCOMPARE(field(app, "HAMMER", "MATPRICE").toDouble(), 25.0);
        QCOMPARE(field(app, "TOOLKIT", "MATPRICE").toDouble(), 50.0);
        QCOMPARE(editor.RetailEdit->text(), QStringLiteral("27.00"));  // what was typed stays
    }

    void aNumberThatIsNoNumberIsNamed()
    {
        StockFixture app;
        ScreenScript script;
        TStockMainForm editor;
        open(editor, contextOf(app, EditorMode::Editing, QStringLiteral("SAW01")));
        // A lone minus sign is a text the box accepts, since a negative number begins that way,
        // but it has no value. The save has to refuse it and not take it for zero.
        editor.RetailEdit->setText(QStringLiteral("-"));
        editor.SaveBtn->click();
        QCOMPARE(script.texts(), QStringList{stock::notANumberText(QStringLiteral("Retail :"))});
        QVERIFY(editor.isVisible());
        QCOMPARE(editor.RetailEdit->text(), QStringLiteral("-"));
        QCOMPARE(field(app, "SAW01", "MATPRICE").toDouble(), 40.0);
        // The retail price is put right first, so that the next refusal can only come from the
        // maximum order level. The message names the box by its caption, which tells the user
        // where to look, even on another tab.
        editor.RetailEdit->setText(QStringLiteral("41.00"));
        editor.MaxOrderEdit->setText(QStringLiteral("1.2.3"));
        editor.SaveBtn->click();
        QCOMPARE(script.lastText(), stock::notANumberText(QStringLiteral("Maximum order level :")));
        // Editing with an empty code is refused with its warning.
        editor.MaxOrderEdit->setText(QStringLiteral("0"));
        // The code box is disabled while editing, so a user cannot empty it; the test sets the
        // text directly to reach the check in the save.
        editor.MatCodeEdit->setText(QString());
        editor.SaveBtn->click();
        QCOMPARE(script.lastText(), stock::needCodeText());
        QCOMPARE(script.messages().last().kind, ui::MsgKind::Warning);
    }

    // Opening and saving an item must not move its dates. The stored ones are in the past and nine
    // days apart, so they cannot be mistaken for the dates the editor proposes itself, which start
    // tomorrow.
    void theSpecialKeepsItsDates()
    {
        StockFixture app;
        ScreenScript script;
        // Written to the table before the editor opens: WARNPER marks the special, ITEMDATE and
        // LAST_ORD are its start and finish, MATNUM the percentage off.
        app.update("MATERIALS", "MATCODE = 'SAW01'", {},
                   {{"WARNPER", 1.0}, {"ITEMDATE", QDate(2025, 3, 1)}, {"LAST_ORD", QDate(2025, 3, 10)}, {"MATNUM", 5.0}});
        TStockMainForm editor;
        open(editor, contextOf(app, EditorMode::Editing, QStringLiteral("SAW01")));
        QVERIFY(editor.SpecialCheck->isChecked() && !editor.SpecialStartPicker->isHidden());
        QCOMPARE(editor.SpecialStartPicker->date(), QDate(2025, 3, 1));
        QCOMPARE(editor.SpecialEndPicker->date(), QDate(2025, 3, 10));
        QVERIFY(editor.DiscLimitEdit->isHidden());  // on special
        // An expiry date already passed is shown as stored, not replaced by today, and the save
        // below writes the same date back.
        QCOMPARE(editor.ExpiresPicker->date(), QDate::currentDate().addDays(-30));
        editor.SaveBtn->click();
        QCOMPARE(field(app, "SAW01", "ITEMDATE").toDate(), QDate(2025, 3, 1));
        QCOMPARE(field(app, "SAW01", "LAST_ORD").toDate(), QDate(2025, 3, 10));
        QCOMPARE(field(app, "SAW01", "REPLACE").toDate(), QDate::currentDate().addDays(-30));
        // Not on special: the finish is shown five days after the start; the limit is offered.
        TStockMainForm hammer;
        open(hammer, contextOf(app, EditorMode::Editing, QStringLiteral("HAMMER")));
        QVERIFY(!hammer.SpecialCheck->isChecked() && hammer.SpecialStartPicker->isHidden());
        QCOMPARE(hammer.SpecialEndPicker->date(), hammer.SpecialStartPicker->date().addDays(5));
        QVERIFY(!hammer.DiscLimitEdit->isHidden());
        // Two clicks, on and off again: the start picker must follow the tick both ways, not only
        // appear.
        hammer.SpecialCheck->click();
        QVERIFY(!hammer.SpecialStartPicker->isHidden());
        hammer.SpecialCheck->click();
        QVERIFY(hammer.SpecialStartPicker->isHidden());
    }

    // Follows one prompt through its life: written from the tick box, found again when the item
    // opens, and deleted by emptying its text. STKITEMS also holds the components of packages and
    // the prompts of other items and companies, so each step checks that those rows stay.
    void theExtrasPrompt()
    {
        StockFixture app;
        ScreenScript script;
        // Another item's prompt and the other company's, which no save of HAMMER's may touch.
        app.insert("STKITEMS", {{"COYCODE", 1}, {"STKCODE", "SAW01"}, {"ITEMCODE", "SAW01"}, {"MATCODECOY", "SAW01-1"},
                                {"ITEMDESC", "Sharpen it?"}});
        app.insert("STKITEMS", {{"COYCODE", 2}, {"STKCODE", "HAMMER"}, {"ITEMCODE", "HAMMER"}, {"MATCODECOY", "HAMMER-2"},
                                {"ITEMDESC", "Theirs"}});
        TStockMainForm editor;
        open(editor, contextOf(app, EditorMode::Editing, QStringLiteral("HAMMER")));
        const QDate expires = editor.ExpiresPicker->date();
        // The handler has to be registered before the click, because the click runs the form and
        // comes back only once it is closed. The handler closes it by pressing Save.
        script.onDialog<TExtrasForm>([](TExtrasForm &extras) {
            QCOMPARE(extras.windowTitle(), QStringLiteral("New extras prompt for : Claw hammer"));
            QCOMPARE(extras.TextEdit->text(), QString());
            extras.TextEdit->setText(QStringLiteral("Handle length?"));
            extras.SaveBtn->click();
        });
        editor.ExtrasCheck->click();
        // Looked up before the editor itself is saved: the prompt form writes its own row at once.
        const auto prompt = stock::findExtrasPrompt(app.database(), QStringLiteral("HAMMER"), 1);
        QVERIFY(prompt);
        QCOMPARE(prompt->text, QStringLiteral("Handle length?"));
        // The prompt's row carries the item's bar code and code along with the text, though the
        // user typed only the text.
        QCOMPARE(app.value("STKITEMS", "BARCODE", "rowid = ?", {prompt->recNo}).toString(), QStringLiteral("9400000000017"));
        QCOMPARE(app.value("STKITEMS", "STKCODE", "rowid = ?", {prompt->recNo}).toString(), QStringLiteral("HAMMER"));
        // Opening the prompt does not change the expiry date the item keeps.
        QCOMPARE(editor.ExpiresPicker->date(), expires);
        editor.SaveBtn->click();
        QCOMPARE(field(app, "HAMMER", "HASITEMS").toLongLong(), qint64(1));

        // An item with a prompt shows it for editing as it opens; an emptied text deletes only its
        // own row.
        script.onDialog<TExtrasForm>([](TExtrasForm &extras) {
            QCOMPARE(extras.windowTitle(), QStringLiteral("Editing extras prompt for : Claw hammer"));
            QCOMPARE(extras.TextEdit->text(), QStringLiteral("Handle length?"));
            extras.TextEdit->clear();
            extras.SaveBtn->click();
        });
        TStockMainForm again;
        open(again, contextOf(app, EditorMode::Editing, QStringLiteral("HAMMER")));
        // The list counts both runs, the one from the click and the one on opening. The extra
        // brackets keep the comma inside the braces from splitting the macro's arguments.
        QCOMPARE(script.dialogsRun(), (QStringList{"TExtrasForm", "TExtrasForm"}));
        QVERIFY(!stock::findExtrasPrompt(app.database(), QStringLiteral("HAMMER"), 1));
        QCOMPARE(app.count("STKITEMS", "ITEMDESC IN ('Sharpen it?', 'Theirs')"), 2);
        QCOMPARE(app.count("STKITEMS", "STKCODE = 'TOOLKIT'"), 1);  // the package's component row stays
    }

    // First the texts beside the boxes, for codes that are unknown, emptied or of the wrong line;
    // then each picker, which must change its own box and leave what was typed elsewhere alone.
    void theLookUpsBesideTheBoxesAndTheirPickers()
    {
        StockFixture app;
        ScreenScript script;
        TStockMainForm editor;
        open(editor, contextOf(app, EditorMode::Adding));
        QTest::keyClicks(editor.MatCodeEdit, QStringLiteral("RASP"));
        QTest::keyClicks(editor.DescEdit, QStringLiteral("Half-round rasp"));
        editor.SuppEdit->setText(QStringLiteral("NOBODY"));
        // An unknown supplier gets a text beside the box and no message, so the user can go on
        // typing. An empty box is not an error and clears the text.
        QCOMPARE(editor.SuppNameLabel->text(), stock::supplierNotFoundText());
        editor.SuppEdit->clear();
        QCOMPARE(editor.SuppNameLabel->text(), QString());
        editor.LineEdit->setText(QStringLiteral("GARDEN"));
        QCOMPARE(editor.LineDescLabel->text(), QStringLiteral("Could not find this stock line."));
        editor.LineEdit->setText(QStringLiteral("PAINT"));
        // SAW does exist, but under another line than PAINT. A group is therefore looked up
        // together with the line in the box above it.
        editor.GroupEdit->setText(QStringLiteral("SAW"));  // a group of another line
        QCOMPARE(editor.GroupDescLabel->text(), QStringLiteral("Could not find this stock group."));

        script.onDialog<TSupplierViewForm>([](TSupplierViewForm &suppliers) {
            suppliers.DBGrid1->setCurrentRow(1);
            suppliers.BitBtn3->click();
        });
        editor.SuppBtn->click();
        QCOMPARE(editor.SuppEdit->text(), QStringLiteral("BOLTCO"));
        QCOMPARE(editor.SuppNameLabel->text(), QStringLiteral("Bolt Company"));
        QCOMPARE(editor.MatCodeEdit->text(), QStringLiteral("RASP"));  // the code and description stay
        QCOMPARE(editor.DescEdit->text(), QStringLiteral("Half-round rasp"));
        script.onDialog<TStockLineForm>([](TStockLineForm &lines) {
            QVERIFY(lines.SelectBtn->isEnabled());
            lines.DBGrid1->setCurrentRow(0);
            lines.SelectBtn->click();
        });
        // The line has to be picked before the group: this changes PAINT to TOOLS, and the group
        // picker opened next lists the groups of the line then in the box.
        editor.LineBtn->click();
        QCOMPARE(editor.LineEdit->text(), QStringLiteral("TOOLS"));
        script.onDialog<TStockGroupListForm>([](TStockGroupListForm &groups) {
            QCOMPARE(groups.sLineCode, QStringLiteral("TOOLS"));
            QVERIFY(groups.BitBtn2->isEnabled());
            groups.DBGrid1->setCurrentRow(1);
            groups.BitBtn2->click();
        });
        editor.GroupBtn->click();
        QCOMPARE(editor.GroupEdit->text(), QStringLiteral("HAM"));
        QCOMPARE(editor.GroupDescLabel->text(), QStringLiteral("Hammers"));
        // The alternate search code of another item, through the picker by line and group.
        script.onDialog<TListDisCodesForm>([](TListDisCodesForm &picker) {
            QVERIFY(picker.SelectButton->isEnabled());
            // The row is found by its code and not by a fixed position, so the order in which the
            // picker lists its items does not matter.
            for (int r = 0; r < picker.DBGrid1->rowCount(); ++r)
                if (picker.DBGrid1->cellText(r, 0) == QLatin1String("SAW01"))
                    picker.DBGrid1->setCurrentRow(r);
            picker.SelectButton->click();
        });
        editor.SrchNameBtn->click();
        // What comes back is SAW01's own search name, PANEL, not its code.
        QCOMPARE(editor.SrchNameEdit->text(), QStringLiteral("PANEL"));
        editor.SaveBtn->click();
        // The picked codes are read back from the table, which shows that a picker's choice is
        // saved just as a typed one is.
        QCOMPARE(field(app, "RASP", "SUPPCODE").toString(), QStringLiteral("BOLTCO"));
        QCOMPARE(field(app, "RASP", "STKGROUP").toString(), QStringLiteral("HAM"));
    }

    void viewingShowsOnly()
    {
        StockFixture app;
        ScreenScript script;
        // BOOKLIST in the company's control row makes it a book shop. It has to be there before
        // bookShopMode() reads it for the context two lines further on.
        app.insert("STKCNTRL", {{"COYCODE", 1}, {"STKKEY", "MAIN"}, {"BOOKLIST", 1}});
        auto context = contextOf(app, EditorMode::Viewing, QStringLiteral("PAINTW"));
        context.bookShop = stock::bookShopMode(app.database(), 1);
        TStockMainForm editor;
        open(editor, context);
        QVERIFY(editor.CancelBtn->isVisibleTo(&editor));
        QVERIFY(!editor.SaveBtn->isVisibleTo(&editor) && !editor.CloseBtn->isVisibleTo(&editor)
                && !editor.ClearBtn->isVisibleTo(&editor));
        // The three data tabs are closed and tab 3 is open, the reverse of adding as far as tab 3
        // goes. The boxes are filled all the same, as the description and line checks below show.
        QVERIFY(!editor.PageControl1->isTabEnabled(0) && !editor.PageControl1->isTabEnabled(1)
                && !editor.PageControl1->isTabEnabled(2));
        QVERIFY(editor.PageControl1->isTabEnabled(3));
        QCOMPARE(editor.DescLabel->text(), QStringLiteral("Title :"));
        QVERIFY(!editor.AuthorEdit->isHidden());
        QCOMPARE(editor.DescEdit->text(), QStringLiteral("White paint 4L"));
        QVERIFY(!editor.Image1->isHidden());
        QVERIFY(!editor.LineBtn->isEnabled() && !editor.MatCodeEdit->isEnabled());
        QCOMPARE(editor.LineEdit->text(), QStringLiteral("PAINT"));
        // Cancel is the only one of the four buttons offered here. It closes the editor with
        // bUpDated still false, so the caller can tell that nothing was saved.
        editor.CancelBtn->click();
        QVERIFY(!editor.isVisible() && !editor.bUpDated);
    }

    // Loading or clearing a picture writes IMAGELOC at once, apart from the Save button. The later
    // parts cover a stored path whose file is gone and an item whose picture is listed only in the
    // older ini file.
    void thePictureTab()
    {
        StockFixture app;
        ScreenScript script;
        const QString jpeg = app.writePicture(QStringLiteral("hammer.jpg"), "JPEG", Qt::gray);
        TStockMainForm editor;
        open(editor, contextOf(app, EditorMode::Editing, QStringLiteral("HAMMER")));
        QVERIFY(editor.Image1->isHidden());
        script.onDialog<TGetImageFile>([jpeg](TGetImageFile &chooser) {
            QCOMPARE(chooser.windowTitle(), QStringLiteral("Load stock item picture."));
            chooser.PathEdit->setText(jpeg);
            chooser.ConfirmBtn->click();
        });
        editor.LoadPicBtn->click();
        QCOMPARE(field(app, "HAMMER", "IMAGELOC").toString(), jpeg);  // posted at once, no Save
        QVERIFY(!editor.Image1->isHidden());
        editor.ClearPicBtn->click();
        QCOMPARE(field(app, "HAMMER", "IMAGELOC").toString(), QString());
        QVERIFY(editor.Image1->isHidden());
        editor.CloseBtn->click();
        // bUpDated reports the Save button only: it stays false although IMAGELOC was written
        // twice while the editor was open.
        QVERIFY(!editor.bUpDated);

        // A picture that is gone: one beep and the message; the editor opens without it.
        app.update("MATERIALS", "MATCODE = 'SAW01'", {}, {{"IMAGELOC", "/nowhere/saw.png"}});
        TStockMainForm saw;
        open(saw, contextOf(app, EditorMode::Editing, QStringLiteral("SAW01")));
        // The message comes up during the opening, and its text is compared exactly, with the two
        // spaces before the path.
        QCOMPARE(script.lastText(), QStringLiteral("Could not find picture  /nowhere/saw.png. You need to reload!"));
        QCOMPARE(script.messages().last().beeps, 1);
        QVERIFY(saw.isVisible());
        // An item without IMAGELOC shows the older location of Imageloc.ini.
        ini::IniFile(QDir(app.dataFolder()).filePath(QStringLiteral("images/Imageloc.ini")))
            .writeString(QStringLiteral("OLDSAW-1"), QStringLiteral("ImageLoc"), jpeg);
        // The ini section is named by code and company, OLDSAW-1, the same form as MATCODECOY.
        // Viewing is enough here, because the picture is found on opening.
        TStockMainForm old;
        open(old, contextOf(app, EditorMode::Viewing, QStringLiteral("OLDSAW")));
        QVERIFY(!old.Image1->isHidden());
    }

    // The publishers are kept in a text file in the data folder that all desktops share. A save
    // with a new name must add to the file as it is now, not write back the list this editor read
    // when it opened.
    void aBookShopsPublisherList()
    {
        StockFixture app;
        ScreenScript script;
        const QString list = stock::publisherFile(app.dataFolder());
        tvtest::writeBooksFile(list, "Penguin\r\n\r\nHarper\r\n");
        auto context = contextOf(app, EditorMode::Editing, QStringLiteral("PAINTW"));
        context.bookShop = true;
        TStockMainForm editor;
        open(editor, context);
        QCOMPARE(editor.PublisherCombo->count(), 2);  // every line with text, past the blank one
        QCOMPARE(editor.PublisherCombo->itemText(1), QStringLiteral("Harper"));
        // Another desktop adds one meanwhile.
        QVERIFY(stock::addPublisher(app.dataFolder(), QStringLiteral("Random")));
        editor.PublisherCombo->setEditText(QStringLiteral("Allen"));
        editor.SaveBtn->click();
        QVERIFY(editor.bUpDated);
        QCOMPARE(field(app, "PAINTW", "PUBLISHER").toString(), QStringLiteral("Allen"));
        // New names go to the front: Random was added first and Allen after it, so Allen leads.
        // Random was never in this editor's combo; its presence shows that the file was read again
        // before the write.
        QCOMPARE(stock::readPublishers(app.dataFolder()), (QStringList{"Allen", "Random", "Penguin", "Harper"}));
        // A publisher the list has, or none changed: the file is not written.
        const QByteArray before = tvtest::readBooksFile(list);
        TStockMainForm again;
        open(again, context);
        again.PublisherCombo->setEditText(QStringLiteral("Penguin"));
        again.SaveBtn->click();
        TStockMainForm untouched;
        open(untouched, context);
        untouched.CloseBtn->click();
        QCOMPARE(tvtest::readBooksFile(list), before);

        // The clothing shop's captions.
        auto clothing = contextOf(app, EditorMode::Editing, QStringLiteral("HAMMER"));
        // The clothing shop uses the same controls as the book shop under other captions: the
        // publisher box is labelled as the distributor, and the edition box is shown.
        clothing.clothing = true;
        TStockMainForm shop;
        open(shop, clothing);
        QCOMPARE(shop.PublisherLabel->text(), QStringLiteral("Distributor :"));
        QVERIFY(!shop.EditionEdit->isHidden());
    }
};

TV_TEST_CLASS(TestItemEditor)
#include "tst_editor.moc"
