// Packages, combo deals and option buttons: the openers' refusals and the SUBGROUP they leave,
// the component look-up by code and bar code, the package price roll-up through adds, edits and
// deletes, a combo component's state, option button numbers and the preview, the state of the
// buttons, one unit per save, and the packages list.

#include "ScreenScript.h"
#include "StockFixture.h"
#include "TestMain.h"
#include "RefusedWrites.h"

#include "stock/CompositeRows.h"
#include "stock/Materials.h"
#include "stock/PackageItems.h"
#include "stock/PackagesList.h"
#include "stock/StockHub.h"

#include "platform/ui/Edits.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Grid.h"

#include <QTest>

using stock::CompositeKind;
using tvtest::ScreenScript;
using tvtest::StockFixture;
using Mode = stock::CompositeItemsForm::Mode;

namespace {

// Unlike the fixture's helper, this one only appends more, so more has to bring columns that are
// not in the list below, such as SUBGROUP, BARCODE or NOITEMS. Cost is given apart from price so
// that the roll-up of each can be checked on its own.
void addItem(StockFixture &app, const QString &code, double price, double cost, const tvtest::FieldValues &more = {})
{
    tvtest::FieldValues values{{"COYCODE", 1},        {"MATCODE", code},   {"MATCODECOY", code + "-1"},
                               {"MATDESC", code + " item"}, {"MATPRICE", price}, {"MATCOST", cost},
                               {"MATACTIVE", 1}};
    values << more;
    app.insert("MATERIALS", values);
}

// The item has to be in company 1 already: recNoOf gives 0 for an unknown code, and value() needs
// a row to have been found.
stock::HubContext hubFor(StockFixture &app, const QString &code)
{
    stock::HubContext hub;
    hub.database = app.database();
    hub.iCoyCode = 1;
    hub.item = stock::readHubItem(app.database(), app.recNoOf(code)).value();
    return hub;
}

// Sets the context, company and code before the form is shown, because the tests look at its mode
// and boxes straight after this call.
template <typename F>
void open(F &form, StockFixture &app, const QString &code)
{
    form.context = hubFor(app, code);
    form.iCoyCode = 1;
    form.sMatCode = code;
    tvtest::showForm(form);
}

// Sends key events, which make QLineEdit emit textEdited; setText emits textChanged but not
// textEdited. Clearing first matters because the units box starts at 1, and typing 2 after it
// would give 12.
void type(QLineEdit *box, const QString &text)
{
    box->clear();
    QTest::keyClicks(box, text);
}

double price(StockFixture &app, const QString &code)
{
    return app.value("MATERIALS", "MATPRICE", "COYCODE = 1 AND MATCODE = ?", {code}).toDouble();
}

double cost(StockFixture &app, const QString &code)
{
    return app.value("MATERIALS", "MATCOST", "COYCODE = 1 AND MATCODE = ?", {code}).toDouble();
}

// A NULL SUBGROUP and an empty one both compare equal to QString(), so the tests that expect no
// sub-group accept either.
QString subGroup(StockFixture &app, const QString &code)
{
    return app.value("MATERIALS", "SUBGROUP", "COYCODE = 1 AND MATCODE = ?", {code}).toString();
}

}  // namespace

// The tests that use books each build their own StockFixture, so none depends on rows another one
// left. The fixture is declared before the window, so the window is destroyed while the database
// still exists.
class TestComposites : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // PACK0 starts at 0.00, so its price is the sum of its lines at each step: 2 x 3.50 = 7.00,
    // plus COMP2 at 10.00 = 17.00, less 7.00 plus 3 x 3.50 = 20.50, less COMP2 = 10.50, and 0.00
    // after the last delete. Cost moves the same way, from 3.00 + 4.00 = 7.00 to 3 x 1.50 = 4.50.
    void thePackagePriceRollsUpAndDown()
    {
        StockFixture app;
        addItem(app, "PACK0", 0.0, 0.0, {{"SUBGROUP", "PACKAGE"}});
        addItem(app, "COMP1", 3.50, 1.50);
        addItem(app, "COMP2", 10.00, 4.00);
        ScreenScript script;
        TPackageItemsForm form;
        open(form, app, "PACK0");
        // No component yet: the window starts adding.
        QCOMPARE(form.mode(), Mode::Adding);
        QCOMPARE(form.UnitsEdit->text(), QStringLiteral("1"));
        QVERIFY(!form.SaveBtn->isEnabled());
        QVERIFY(!form.ExitBtn->isEnabled());
        form.CodeEdit->setText(QStringLiteral("COMP1"));
        QCOMPARE(form.DescEdit->text(), QStringLiteral("COMP1 item"));
        QCOMPARE(form.PriceEdit->text(), QStringLiteral("3.50"));
        QVERIFY(form.SaveBtn->isEnabled());
        // The boxes show the line total, not the unit price, so a new number of units rewrites
        // both: 2 x 3.50 and 2 x 1.50.
        type(form.UnitsEdit, QStringLiteral("2"));
        QCOMPARE(form.PriceEdit->text(), QStringLiteral("7.00"));
        QCOMPARE(form.TradeEdit->text(), QStringLiteral("3.00"));
        form.SaveBtn->click();
        QCOMPARE(form.mode(), Mode::Browsing);
        QCOMPARE(price(app, "PACK0"), 7.00);

        form.AddBtn->click();
        form.CodeEdit->setText(QStringLiteral("COMP2"));
        form.SaveBtn->click();
        QCOMPARE(price(app, "PACK0"), 17.00);
        QCOMPARE(cost(app, "PACK0"), 7.00);

        form.DBGrid1->setCurrentRow(0);
        QCOMPARE(form.CodeEdit->text(), QStringLiteral("COMP1"));
        form.EditBtn->click();
        QVERIFY(form.CodeEdit->isReadOnly());
        type(form.UnitsEdit, QStringLiteral("3"));
        QCOMPARE(form.PriceEdit->text(), QStringLiteral("10.50"));
        form.SaveBtn->click();
        QCOMPARE(price(app, "PACK0"), 20.50);
        QCOMPARE(app.value("STKITEMS", "ITEMSTKD", "ITEMCODE = 'COMP1'").toDouble(), 3.0);

        form.DBGrid1->setCurrentRow(1);
        form.DeleteBtn->click();
        QCOMPARE(price(app, "PACK0"), 10.50);
        QCOMPARE(cost(app, "PACK0"), 4.50);
        QVERIFY(form.bModified);
        QVERIFY(form.bHasComponents);
        // The SOLD numbers: one more than the row current before each insert.
        QCOMPARE(app.value("STKITEMS", "SOLD", "ITEMCODE = 'COMP1'").toInt(), 1);
        // The last component gone: the item is no package at once.
        form.DeleteBtn->click();
        // SUBGROUP is checked with the window still open, because the package window clears it as
        // part of the last delete and does not wait for Exit.
        QCOMPARE(subGroup(app, "PACK0"), QString());
        QVERIFY(!form.bHasComponents);
        QCOMPARE(price(app, "PACK0"), 0.0);
        QVERIFY(script.texts().isEmpty());
    }

    // The roll-up adds to the price the item already has instead of recomputing it from the rows:
    // 5.00 + 3.50 = 8.50. A total taken from the components alone would give 3.50 and lose the
    // 5.00.
    void aPriceBeforeTheFirstComponentStays()
    {
        StockFixture app;
        addItem(app, "PACK5", 5.0, 2.0, {{"SUBGROUP", "PACKAGE"}});
        addItem(app, "COMP1", 3.50, 1.50, {{"BARCODE", "9400000000123"}});
        ScreenScript script;
        TPackageItemsForm form;
        open(form, app, "PACK5");
        // A component found by its bar code keeps the bar code as its code.
        form.CodeEdit->setText(QStringLiteral("9400000000123"));
        QCOMPARE(form.DescEdit->text(), QStringLiteral("COMP1 item"));
        form.SaveBtn->click();
        QCOMPARE(price(app, "PACK5"), 8.50);
        QCOMPARE(app.value("STKITEMS", "ITEMCODE", "STKCODE = 'PACK5'").toString(), QStringLiteral("9400000000123"));
        // The package's own code is refused.
        form.AddBtn->click();
        form.CodeEdit->setText(QStringLiteral("PACK5"));
        QCOMPARE(script.lastText(), QStringLiteral("You cannot include the package as a component."));
        QVERIFY(!form.SaveBtn->isEnabled());
        // A component at 0.00 is taken; no unit is refused.
        form.CodeEdit->setText(QStringLiteral("COMP1"));
        form.PriceEdit->setText(QStringLiteral("0.00"));
        type(form.UnitsEdit, QStringLiteral("0"));
        form.SaveBtn->click();
        QCOMPARE(script.lastText(), QStringLiteral("Please make sure there is at least one unit for this item."));
        // Typing units also rewrites the price box, as 2 units turned 3.50 into 7.00 in the test
        // before, so 0.00 has to be put in again after it.
        type(form.UnitsEdit, QStringLiteral("1"));
        form.PriceEdit->setText(QStringLiteral("0.00"));
        form.SaveBtn->click();
        QCOMPARE(form.mode(), Mode::Browsing);
        // The same item is now in the package twice, once under its bar code and once under its
        // code.
        QCOMPARE(app.count("STKITEMS", "STKCODE = 'PACK5'"), 2);
        QCOMPARE(price(app, "PACK5"), 8.50);
    }

    // Lets the component's row through but refuses the update of the package's MATPRICE. Both
    // belong to one unit, so no STKITEMS row may remain, whichever is written first. The window
    // stays in adding mode, and bModified stays false because nothing in the books has changed.
    void aSaveIsOneUnitWithThePackagePrice()
    {
        StockFixture app;
        addItem(app, "PACK0", 0.0, 0.0, {{"SUBGROUP", "PACKAGE"}});
        addItem(app, "COMP1", 3.50, 1.50);
        QVERIFY(tvtest::refuseWrites(app.database(), QStringLiteral("BEFORE UPDATE OF MATPRICE ON MATERIALS"), QStringLiteral("locked")));
        ScreenScript script;
        TPackageItemsForm form;
        open(form, app, "PACK0");
        form.CodeEdit->setText(QStringLiteral("COMP1"));
        form.SaveBtn->click();
        QVERIFY(script.lastText().startsWith(stock::notSavedText()));
        QCOMPARE(form.mode(), Mode::Adding);
        QCOMPARE(app.count("STKITEMS", "STKCODE = 'PACK0'"), 0);
        QVERIFY(!form.bModified);
    }

    // In the combo window TradeEdit holds the combo price. Saving marks the component itself as
    // COMBO at once, and deleting the line clears that mark, while the price of the combo's own
    // item is left alone. HAMMER is accepted although it is already a component of TOOLKIT: being
    // in a package's list does not bar an item here, but being a package does.
    void comboComponents()
    {
        StockFixture app;
        addItem(app, "COMBOA", 30.0, 20.0);
        addItem(app, "OTHERC", 9.0, 4.0, {{"SUBGROUP", "COMBO"}});
        ScreenScript script;
        TComboItemsForm form;
        open(form, app, "COMBOA");
        QCOMPARE(form.mode(), Mode::Adding);
        // A package cannot be part of a combo.
        form.CodeEdit->setText(QStringLiteral("TOOLKIT"));
        QCOMPARE(script.lastText(), QStringLiteral("This item is already part of a package or options selection."));
        QCOMPARE(script.messages().last().beeps, 2);
        QVERIFY(!form.SaveBtn->isEnabled());
        // A combo item is taken without its description and prices.
        form.CodeEdit->setText(QStringLiteral("OTHERC"));
        QVERIFY(form.DescEdit->text().isEmpty());
        QCOMPARE(form.PriceEdit->text(), QStringLiteral("0.00"));
        QVERIFY(form.SaveBtn->isEnabled());
        form.CodeEdit->setText(QStringLiteral("HAMMER"));
        QCOMPARE(form.DescEdit->text(), QStringLiteral("Claw hammer"));
        // A zero and an empty combo price are refused with different messages, so the save has to
        // tell empty text from a value of 0.
        form.TradeEdit->setText(QStringLiteral("0"));
        form.SaveBtn->click();
        QCOMPARE(script.lastText(), QStringLiteral("Please enter a nonzero value into the Combo price field."));
        form.TradeEdit->clear();
        form.SaveBtn->click();
        QCOMPARE(script.lastText(), QStringLiteral("Please enter a combo (special) price."));
        form.TradeEdit->setText(QStringLiteral("20.00"));
        form.SaveBtn->click();
        QCOMPARE(form.mode(), Mode::Browsing);
        QVERIFY(!form.CancelBtn->isEnabled());  // the combo window's browsing state
        QCOMPARE(subGroup(app, "HAMMER"), QStringLiteral("COMBO"));
        QCOMPARE(app.value("STKITEMS", "EDITION", "STKCODE = 'COMBOA'").toString(), QStringLiteral("COMBO"));
        QCOMPARE(price(app, "COMBOA"), 30.0);  // no roll-up for combos
        form.DeleteBtn->click();
        QCOMPARE(subGroup(app, "HAMMER"), QString());
        QVERIFY(!form.bHasComponents);
        QVERIFY(form.bModified);
    }

    // SOLD holds the number of an option button. The first window adds one option and leaves; the
    // rows are then changed directly in the database, and a second window is opened on them to
    // check the preview, the next number and what remains once the options are deleted.
    void optionButtons()
    {
        StockFixture app;
        addItem(app, "MENU1", 12.0, 6.0);
        for (const char *code : {"OPT1", "OPT2", "OPT3", "OPT4", "OPT5", "OPT6", "OPT7"})
            addItem(app, code, 1.0, 0.5);
        ScreenScript script;
        {
            TOptionItemsForm form;
            open(form, app, "MENU1");
            QCOMPARE(form.iID, 1);
            // An option must name an item of the company.
            form.CodeEdit->setText(QStringLiteral("NOSUCH"));
            // The button is enabled by hand so that the click reaches the save's own check of the
            // code, whatever state the look-up left the button in.
            form.SaveBtn->setEnabled(true);
            form.SaveBtn->click();
            QCOMPARE(script.lastText(), QStringLiteral("Please make sure a code/PLU has been selected."));
            QCOMPARE(app.count("STKITEMS", "STKCODE = 'MENU1'"), 0);
            form.CodeEdit->setText(QStringLiteral("OPT1"));
            form.DescEdit->setText(QStringLiteral("Large"));
            form.SaveBtn->click();
            QCOMPARE(app.value("STKITEMS", "SOLD", "STKCODE = 'MENU1'").toInt(), 1);
            QCOMPARE(form.previewButtons().size(), size_t(1));
            QCOMPARE(form.previewButtons()[0]->text(), QStringLiteral("Large"));
            form.ExitBtn->click();
            QVERIFY(!form.isVisible());
            // Leaving with option rows makes the item a package.
            QCOMPARE(subGroup(app, "MENU1"), QStringLiteral("PACKAGE"));
            QVERIFY(form.bHasComponents);
        }
        // The numbers end up as 2 for OPT1, 5 for OPT2 and OPT7, and 1 for OPT3 to OPT6. The last
        // row's 5 makes the next number 6, where counting the seven rows would give 8.
        app.update("STKITEMS", "STKCODE = 'MENU1'", {}, {{"SOLD", 2}});
        app.insert("STKITEMS", {{"COYCODE", 1}, {"STKCODE", "MENU1"}, {"ITEMCOY", "PACKAGE"}, {"ITEMCODE", "OPT2"}, {"SOLD", 5}});
        for (const char *code : {"OPT3", "OPT4", "OPT5", "OPT6", "OPT7"})
            app.insert("STKITEMS", {{"COYCODE", 1}, {"STKCODE", "MENU1"}, {"ITEMCOY", "PACKAGE"}, {"ITEMCODE", code},
                                    {"ITEMDESC", code}, {"SOLD", 1}});
        app.update("STKITEMS", "ITEMCODE = 'OPT7'", {}, {{"SOLD", 5}});
        TOptionItemsForm form;
        open(form, app, "MENU1");
        QCOMPARE(form.mode(), Mode::Browsing);
        QCOMPARE(form.previewButtons().size(), size_t(7));
        // Six buttons go in a line: each is 120 by 50 with a gap of 2, so the sixth starts at x =
        // 2 + 610 = 612, and the seventh wraps to x = 2 with y = 3 + 52 = 55.
        QCOMPARE(form.previewButtons()[5]->geometry(), QRect(2 + 5 * 122, 3, 120, 50));
        QCOMPARE(form.previewButtons()[6]->geometry(), QRect(2, 55, 120, 50));
        form.AddBtn->click();
        QCOMPARE(form.iID, 6);  // the last row's 5, plus 1
        form.CancelBtn->click();
        // Deleting every option, then leaving: the item is no package.
        for (int i = 0; i < 7; ++i)
            form.DeleteBtn->click();
        QCOMPARE(app.count("STKITEMS", "STKCODE = 'MENU1'"), 0);
        QVERIFY(form.previewButtons().empty());
        form.ExitBtn->click();
        QCOMPARE(subGroup(app, "MENU1"), QString());
        QVERIFY(!form.bHasComponents);
    }

    // An empty text and "-" are different results: the first means that SUBGROUP is to be written
    // as empty, the second that subGroupAfter gives no value at all. Options share the word
    // PACKAGE with packages, and an untouched window writes nothing even when it has components.
    void subGroupAfterTheWindows_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("has");
        QTest::addColumn<bool>("modified");
        QTest::addColumn<QString>("written");  // "-": nothing
        QTest::newRow("package, no component") << int(CompositeKind::Package) << false << true << "";
        QTest::newRow("package, saved") << int(CompositeKind::Package) << true << true << "PACKAGE";
        QTest::newRow("package, untouched") << int(CompositeKind::Package) << true << false << "-";
        QTest::newRow("combo, saved") << int(CompositeKind::Combo) << true << true << "COMBO";
        QTest::newRow("options, saved") << int(CompositeKind::Options) << true << true << "PACKAGE";
    }

    void subGroupAfterTheWindows()
    {
        QFETCH(int, kind);
        QFETCH(bool, has);
        QFETCH(bool, modified);
        QFETCH(QString, written);
        const auto out = stock::subGroupAfter(CompositeKind(kind), has, modified);
        QCOMPARE(out.has_value(), written != QLatin1String("-"));
        if (out)
            QCOMPARE(*out, written);
    }

    // setUp names what is done to the books before the click: SC goes into LINKCODE, COMBO into
    // SUBGROUP, component keeps the fixture's row that makes HAMMER part of TOOLKIT, and an empty
    // text sets no mark. The button column has to be a button's objectName, because findChild
    // gives null for a name it does not find.
    void theOpenersRefusals_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("setUp");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("beeps");
        QTest::newRow("weighed package") << "PackageBtn" << "HAMMER" << "SC" << "Weighing items cannot be made into packages." << 1;
        QTest::newRow("not a package") << "PackageBtn" << "HAMMER" << "" << "This item has not been defined as a package." << 2;
        QTest::newRow("weighed combo") << "ComboBtn" << "HAMMER" << "SC" << "Weighing items cannot be made into combo prices." << 2;
        QTest::newRow("a component") << "ComboBtn" << "HAMMER" << "component"
                                     << "This item is already part of an option, or is a package or an existing combo deal." << 2;
        QTest::newRow("a package as combo") << "ComboBtn" << "TOOLKIT" << "" << "This item has been defined as a package." << 2;
        QTest::newRow("options of a combo") << "OptionsBtn" << "HAMMER" << "COMBO"
                                            << "This item may not have options. It is part of a combo pricing." << 2;
    }

    // In the cases other than component, HAMMER's line in TOOLKIT is moved to company 2, out of
    // the window's company. That way HAMMER is not refused for being a component when another
    // reason is under test, and TOOLKIT is a package by its SUBGROUP alone.
    void theOpenersRefusals()
    {
        QFETCH(QString, button);
        QFETCH(QString, code);
        QFETCH(QString, setUp);
        QFETCH(QString, message);
        QFETCH(int, beeps);
        StockFixture app;
        app.insert("STKCNTRL", {{"COYCODE", 1}, {"BOOKLIST", 1}});  // every sales option shown
        if (setUp == QLatin1String("SC"))
            app.update("MATERIALS", "MATCODE = ?", {code}, {{"LINKCODE", "SC"}});
        if (setUp == QLatin1String("COMBO"))
            app.update("MATERIALS", "MATCODE = ?", {code}, {{"SUBGROUP", "COMBO"}});
        // HAMMER is TOOLKIT's component already: the fixture's row.
        if (setUp != QLatin1String("component"))
            app.update("STKITEMS", "ITEMCODE = 'HAMMER'", {}, {{"COYCODE", 2}});
        ScreenScript script;
        TMaterialsForm form;
        form.iCoyCode = 1;
        tvtest::showForm(form);
        QVERIFY(form.locate(code));
        form.findChild<QPushButton *>(button)->click();
        QCOMPARE(script.lastText(), message);
        QCOMPARE(script.messages().last().beeps, beeps);
        // The message alone would not prove a refusal; the component window must not have opened
        // either.
        QVERIFY(script.dialogsRun().isEmpty());
    }

    // Goes through the item window, which runs the component window inside the button's click. The
    // script for each dialog is therefore given before the click, and SUBGROUP can be checked as
    // soon as click() returns.
    void theWindowWritesWhatThePackageWindowLeaves()
    {
        StockFixture app;
        ScreenScript script;
        TMaterialsForm form;
        form.iCoyCode = 1;
        tvtest::showForm(form);
        QVERIFY(form.locate(QStringLiteral("TOOLKIT")));
        script.onDialog<TPackageItemsForm>([](TPackageItemsForm &w) {
            QCOMPARE(w.windowTitle(), QStringLiteral("Package items for:  Tool kit"));
            QCOMPARE(w.sMatCode, QStringLiteral("TOOLKIT"));
            QCOMPARE(w.rows().size(), 1);
            w.DeleteBtn->click();
            w.ExitBtn->click();
        });
        form.PackageBtn->click();
        QCOMPARE(subGroup(app, "TOOLKIT"), QString());
        QCOMPARE(form.DBGrid1->currentRow(), 0);  // the list starts at its first row again
        // A combo deal through the window: its item becomes a combo item.
        QVERIFY(form.locate(QStringLiteral("SAW01")));
        script.onDialog<TComboItemsForm>([](TComboItemsForm &w) {
            // No combo price is typed, so the look-up of PAINTW has to leave a nonzero one in
            // TradeEdit, as the save refuses an empty or zero one.
            w.CodeEdit->setText(QStringLiteral("PAINTW"));
            w.SaveBtn->click();
            w.ExitBtn->click();
        });
        form.ComboBtn->click();
        QCOMPARE(subGroup(app, "SAW01"), QStringLiteral("COMBO"));
        QCOMPARE(subGroup(app, "PAINTW"), QStringLiteral("COMBO"));
    }

    // Company 1 has two packages, the fixture's TOOLKIT and APACK. ACOMBO is left out by its
    // SUBGROUP and BPACK by its company. APACK is inserted later than TOOLKIT and still comes
    // first, so the list is not in order of insertion.
    void thePackagesList()
    {
        StockFixture app;
        addItem(app, "APACK", 10.0, 5.0, {{"SUBGROUP", "PACKAGE"}, {"NOITEMS", 2.0}});
        addItem(app, "ACOMBO", 10.0, 5.0, {{"SUBGROUP", "COMBO"}});
        app.insert("MATERIALS", {{"COYCODE", 2}, {"MATCODE", "BPACK"}, {"SUBGROUP", "PACKAGE"}});
        ScreenScript script;
        TPackagesListForm list;
        list.iCoyCode = 1;
        tvtest::showForm(list);
        QCOMPARE(list.DBGrid1->rowCount(), 2);
        QCOMPARE(list.DBGrid1->rowTexts(0), (QStringList{"APACK", "APACK item", "2", "10.00"}));
        QCOMPARE(list.DBGrid1->model()->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), ui::colours::skyBlue());
        // Leaving by Exit picks no package, which shows as an empty sCode.
        list.ExitBtn->click();
        QVERIFY(list.sCode.isEmpty());
    }
};

TV_TEST_CLASS(TestComposites)
#include "tst_composites.moc"
