// Stock lines, groups and the stock configuration through their windows: the line maintenance
// with its states, duplicate rules and deletion refusals, the group panel's sale and tax fields,
// the line and group pickers, and the configuration with its customer numbers.

#include "ScreenScript.h"
#include "StockFixture.h"
#include "TestMain.h"

#include "creditors/SupplierView.h"
#include "stock/StockConfig.h"
#include "stock/StockGroupPicker.h"
#include "stock/StockLinePicker.h"
#include "stock/StockLineRecords.h"
#include "stock/StockLines.h"

#include "platform/ui/Edits.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Navigator.h"

#include <QTest>

using tvtest::ScreenScript;
using tvtest::StockFixture;
using State = TStockControlForm::State;

namespace {

// Company 1 has the lines TOOLS and PAINT; company 2 has a TOOLS of its own, and company 3 has no
// lines.
void open(TStockControlForm &form, int coy = 1)
{
    form.iCoyCode = coy;
    tvtest::showForm(form);
}

// Matches the code exactly, letter case included: with TOOLS in the table, a saved "tools" is
// still expected to count as 1. The values are bound to the question marks in order, company
// first.
int lines(StockFixture &app, const QString &code, int coy = 1)
{
    return app.count("STKLINE", "COYCODE = ? AND CNTRLCODE = ?", {coy, code});
}

// Gives the cells from top to bottom as displayed, so comparing with a list checks the row order
// as well as the contents. Column 0 holds the code, column 1 the description.
QStringList gridColumn(const ui::Grid *grid, int column = 0)
{
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r)
        out << grid->cellText(r, column);
    return out;
}

}  // namespace

class TestStockLines : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theWindowShowsTheCompanysLinesAndTheirGroups()
    {
        StockFixture app;
        ScreenScript script;
        TStockControlForm form;
        open(form);
        QCOMPARE(form.windowTitle(), QStringLiteral("Stock line maintenance for :  Harbour Hardware"));
        QCOMPARE(form.placementSection(), QStringLiteral("StockControlForm"));
        QCOMPARE(form.LineCodeEdit->text(), QStringLiteral("TOOLS"));
        QCOMPARE(form.LineDescEdit->text(), QStringLiteral("Hand tools"));
        // SAW comes before HAM, so the groups are not in code order. The first one is current, and
        // the delete tests depend on that.
        QCOMPARE(gridColumn(form.GroupsGrid), (QStringList{"SAW", "HAM"}));
        QCOMPARE(form.GrpCodeEdit->text(), QStringLiteral("SAW"));
        QVERIFY(form.TaxCheck->isChecked());
        // The group fields are filled even while their panel is hidden; the panel appears for
        // adding or editing.
        QVERIFY(!form.GroupPanel->isVisibleTo(&form));
        // Moving to another line must bring its groups and the first group's fields along, with no
        // further click.
        form.LineNavigator->press(ui::Navigator::Next);
        QCOMPARE(form.LineCodeEdit->text(), QStringLiteral("PAINT"));
        QCOMPARE(gridColumn(form.GroupsGrid), QStringList{"INT"});
        QVERIFY(!form.TaxCheck->isChecked());  // STKSUBGRP "NO"
        // The other company's line of the same code has its own groups.
        TStockControlForm other;
        open(other, 2);
        QCOMPARE(gridColumn(other.GroupsGrid, 1), QStringList{"Saws of Hill Books"});
    }

    // The typed code is trimmed and then compared with its letter case kept. " TOOLS " becomes
    // TOOLS and is a duplicate, while "tools" is saved beside it.
    void newLinesAreCheckedForDuplicatesAsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("saved");
        QTest::newRow("same code with blanks") << " TOOLS " << false;
        QTest::newRow("lower case is another code") << "tools" << true;
        QTest::newRow("a new code") << "GARDEN" << true;
    }
    void newLinesAreCheckedForDuplicatesAsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(bool, saved);
        StockFixture app;
        ScreenScript script;
        TStockControlForm form;
        open(form);
        form.NewBtn->click();
        QCOMPARE(form.state(), State::AddingLine);
        QVERIFY(!form.GroupsGrid->isVisibleTo(&form));
        // Exit is off while a line is being added, which leaves Save and Cancel as the ways on.
        QVERIFY(!form.ExitBtn->isEnabled() && form.SaveBtn->isEnabled());
        // Typed key by key, as a user would, so an edit that changed the letters on entry would
        // show up in the "tools" row.
        QTest::keyClicks(form.LineCodeEdit, typed);
        QTest::keyClicks(form.LineDescEdit, QStringLiteral("Typed line"));
        form.SaveBtn->click();
        // Browsing is expected in both cases: a duplicate code drops the new line, whereas a
        // missing code leaves the window adding.
        QCOMPARE(form.state(), State::Browsing);
        const QString code = typed.trimmed();
        if (saved) {
            QVERIFY(script.messages().isEmpty());
            QCOMPARE(lines(app, code), 1);
            // STKCOY joins code and company, so GARDEN of company 1 gives GARDEN-1. Groups are
            // tied to their line by the same value.
            QCOMPARE(app.value("STKLINE", "STKCOY", "CNTRLCODE = ?", {code}).toString(), code + QStringLiteral("-1"));
            QCOMPARE(form.LineCodeEdit->text(), code);
        } else {
            QCOMPARE(script.texts(), QStringList{stock::duplicateLineText()});
            QCOMPARE(script.messages().first().beeps, 1);
            QCOMPARE(lines(app, QStringLiteral("TOOLS")), 1);
        }
        // The other company's line of that code is another line altogether.
        QCOMPARE(lines(app, QStringLiteral("TOOLS"), 2), 1);
    }

    void aLineNeedsACodeAndKeepsItsCodeWhenEdited()
    {
        StockFixture app;
        ScreenScript script;
        TStockControlForm form;
        open(form);
        form.NewBtn->click();
        form.SaveBtn->click();
        QCOMPARE(script.texts(), QStringList{stock::needLineCodeText()});
        // A missing code can be filled in, so the window stays in the adding state and the user
        // loses nothing.
        QCOMPARE(form.state(), State::AddingLine);
        form.CancelBtn->click();
        // Cancel goes back to the line that was current before New.
        QCOMPARE(form.LineCodeEdit->text(), QStringLiteral("TOOLS"));
        form.EditBtn->click();
        // The groups carry the line's code in their STKCOY, for example TOOLS-1, so a changed code
        // would leave them without their line.
        QVERIFY(form.LineCodeEdit->isReadOnly());
        // setText replaces the whole description, where typed keys would be added to the text
        // already there.
        form.LineDescEdit->setText(QStringLiteral("Tools by hand"));
        form.SaveBtn->click();
        QCOMPARE(app.value("STKLINE", "STKDESC", "STKCOY = 'TOOLS-1'").toString(), QStringLiteral("Tools by hand"));
        QCOMPARE(form.LineDescEdit->text(), QStringLiteral("Tools by hand"));
        // Escape does not close it while a line is being edited.
        form.EditBtn->click();
        // closeWith reports false when the window refuses to close, and the window must still be
        // visible afterwards.
        QVERIFY(!form.closeWith(ui::mrCancel));
        QVERIFY(form.isVisible());
        form.CancelBtn->click();
    }

    // The order matters: the line is refused while it has groups, a group while an item names it.
    // Each obstacle is taken away in turn until both groups and then the line can go.
    void deletionsAreRefusedWhileInUse()
    {
        StockFixture app;
        ScreenScript script;
        TStockControlForm form;
        open(form);
        form.DeleteBtn->click();
        QCOMPARE(script.texts(), QStringList{stock::lineHasGroupsText()});
        QCOMPARE(lines(app, QStringLiteral("TOOLS")), 1);
        // SAW of TOOLS is used by SAW01; a group code used by an item of another line counts too.
        app.update("MATERIALS", "MATCODE IN ('SAW01', 'OLDSAW')", {}, {{"STKLINE", "PAINT"}});
        // SAW is the current group. Its items now belong to PAINT but still name SAW as their
        // group, and that is enough to refuse.
        form.DeleteGroupBtn->click();
        QCOMPARE(script.lastText(), stock::groupInUseText());
        QCOMPARE(app.count("STCKGRP", "STKCOY = 'TOOLS-1' AND STKGRP = 'SAW'"), 1);
        // A group no item names goes at once; then the line, once it has no group.
        app.update("MATERIALS", "STKGROUP IN ('SAW', 'HAM') AND COYCODE = 1", {}, {{"STKGROUP", ""}});
        // Two clicks remove two groups: once SAW has gone, HAM becomes current and is deleted by
        // the next click.
        form.DeleteGroupBtn->click();
        form.DeleteGroupBtn->click();
        QCOMPARE(app.count("STCKGRP", "STKCOY = 'TOOLS-1'"), 0);
        form.DeleteGroupBtn->click();
        // With an empty grid the button answers with a message, and the line itself is left alone.
        QCOMPARE(script.lastText(), TStockControlForm::nothingToDeleteText());
        form.DeleteBtn->click();
        QCOMPARE(lines(app, QStringLiteral("TOOLS")), 0);
        QCOMPARE(app.count("STCKGRP", "STKCOY = 'TOOLS-2'"), 1);  // the other company's stay
        // The window moves on to the line that remains.
        QCOMPARE(form.LineCodeEdit->text(), QStringLiteral("PAINT"));
    }

    // Takes one group through adding, saving and editing, then tries the two ways a save fails.
    // They end differently: a bad percent keeps the window editing, a duplicate code returns it to
    // browsing.
    void groupsWithTheirSaleAndTax()
    {
        StockFixture app;
        ScreenScript script;
        TStockControlForm form;
        open(form);
        form.NewGroupBtn->click();
        QCOMPARE(form.state(), State::AddingGroup);
        QCOMPARE(form.GroupPanel->title(), QStringLiteral("Adding new group."));
        QVERIFY(form.GroupPanel->isVisibleTo(&form));
        QCOMPARE(form.PercentEdit->text(), QStringLiteral("00"));
        QVERIFY(form.TaxCheck->isChecked() && !form.SaleOnCheck->isChecked());
        // The sale fields stay out of sight until the sale box is ticked.
        QVERIFY(!form.PercentEdit->isVisibleTo(&form));
        // A code of another line of the company is fine within this one; its own is not.
        QTest::keyClicks(form.GrpCodeEdit, QStringLiteral("INT"));
        QTest::keyClicks(form.GrpDescEdit, QStringLiteral("Interior tools"));
        form.SaleOnCheck->click();
        QVERIFY(form.PercentEdit->isVisibleTo(&form));
        QCOMPARE(form.SaleStartPicker->date(), QDate::currentDate());
        // Ticking the box proposes a sale from today to seven days on, so 1 March would propose 8
        // March.
        QCOMPARE(form.SaleEndPicker->date(), QDate::currentDate().addDays(7));
        form.PercentEdit->setText(QStringLiteral("15"));
        // Fixed dates replace the proposal, so the values read back below cannot be mistaken for
        // the proposed ones.
        form.SaleStartPicker->setDate(QDate(2025, 3, 1));
        form.SaleEndPicker->setDate(QDate(2025, 3, 7));
        form.SaveGroupBtn->click();
        QVERIFY(script.messages().isEmpty());
        QCOMPARE(form.state(), State::Browsing);
        // Looked up by company, line and group together, because PAINT has a group INT as well.
        const auto group = stock::findStockGroup(app.database(), 1, QStringLiteral("TOOLS"), QStringLiteral("INT"));
        // A failed QVERIFY leaves the test function, so the group is not read below when none was
        // found.
        QVERIFY(group);
        QVERIFY(group->saleOn && group->taxEnabled);
        QCOMPARE(group->percent, 15.0);
        QCOMPARE(group->saleStart, QDate(2025, 3, 1));
        QCOMPARE(group->saleEnd, QDate(2025, 3, 7));
        QCOMPARE(app.value("STCKGRP", "CNTRLCODE", "rowid = ?", {group->recNo}).toString(), QStringLiteral("TOOLS"));
        // The new group is now the current one, and its percent is shown with two decimals: 15
        // typed, 15.00 displayed.
        QCOMPARE(form.PercentEdit->text(), QStringLiteral("15.00"));
        QCOMPARE(form.SaleStartPicker->date(), QDate(2025, 3, 1));
        // Ticking " Sale on" afresh proposes today and a week on.
        form.EditGroupBtn->click();
        QVERIFY(!form.GrpCodeEdit->isEnabled());
        // The saved group is on sale, so the first click unticks the box and the second ticks it
        // again. That second click replaces the March dates with a new proposal.
        form.SaleOnCheck->click();
        form.SaleOnCheck->click();
        QCOMPARE(form.SaleStartPicker->date(), QDate::currentDate());
        QCOMPARE(form.SaleEndPicker->date(), QDate::currentDate().addDays(7));
        // A percent that is no number: not saved, still editing with what was typed.
        form.PercentEdit->setText(QStringLiteral("-"));
        form.SaveGroupBtn->click();
        QCOMPARE(script.lastText(), stock::groupNotSavedText());
        // The typed "-" has to survive so that it can be corrected; a reload of the group here
        // would lose it.
        QCOMPARE(form.state(), State::EditingGroup);
        QCOMPARE(form.PercentEdit->text(), QStringLiteral("-"));
        // The edit has to be ended before New group can begin.
        form.CancelGroupBtn->click();
        // The duplicate within the line goes back to browsing without saving.
        form.NewGroupBtn->click();
        QTest::keyClicks(form.GrpCodeEdit, QStringLiteral("SAW"));
        form.SaveGroupBtn->click();
        QCOMPARE(script.lastText(), stock::duplicateGroupText());
        QCOMPARE(form.state(), State::Browsing);
        QCOMPARE(app.count("STCKGRP", "STKCOY = 'TOOLS-1' AND STKGRP = 'SAW'"), 1);
        // A group made by a price-list load (no sales-tax value) counts as taxed.
        app.update("STCKGRP", "STKCOY = 'PAINT-1'", {}, {{"STKSUBGRP", ""}});
        // PAINT's group had "NO" here and showed an empty tax box. The value is blanked in the
        // table first, so moving to the line now must read it and tick the box.
        form.LineNavigator->press(ui::Navigator::Next);
        QVERIFY(form.TaxCheck->isChecked());
    }

    // The window opens for a company with no lines, but a group needs a line to belong to. New
    // group is refused before the state changes.
    void aCompanyWithoutLinesCannotHaveGroups()
    {
        StockFixture app;
        ScreenScript script;
        TStockControlForm form;
        open(form, 3);
        form.NewGroupBtn->click();
        QCOMPARE(script.texts(), QStringList{TStockControlForm::noLineText()});
        QCOMPARE(form.state(), State::Browsing);
    }

    // The picker keeps one sort direction for all its titles, and each click turns it round before
    // sorting. Three clicks therefore give description descending, code ascending, code
    // descending.
    void theLinePickerSortsAndSelects()
    {
        StockFixture app;
        ScreenScript script;
        TStockLineForm picker;
        picker.iCoyCode = 1;
        tvtest::showForm(picker);
        QCOMPARE(picker.windowTitle(), QStringLiteral("View/Select Stock Lines for: Harbour Hardware"));
        QVERIFY(!picker.keepsPlacement());
        QCOMPARE(gridColumn(picker.DBGrid1), (QStringList{"TOOLS", "PAINT"}));
        picker.DBGrid1->clickTitle(1);
        // Descending from the first click on, so the direction counts as ascending when the picker
        // opens.
        QCOMPARE(gridColumn(picker.DBGrid1), (QStringList{"PAINT", "TOOLS"}));  // "Paints" after "Hand tools", descending
        QVERIFY(picker.DBGrid1->column(1).isTitleBold());
        // Each click flips the one direction, whichever title it is on.
        picker.DBGrid1->clickTitle(0);
        // The second click turns to ascending, now by code: PAINT before TOOLS.
        QCOMPARE(gridColumn(picker.DBGrid1), (QStringList{"PAINT", "TOOLS"}));
        picker.DBGrid1->clickTitle(0);
        QCOMPARE(gridColumn(picker.DBGrid1), (QStringList{"TOOLS", "PAINT"}));
        // "New" opens the maintenance, and the list is read again.
        script.onDialog<TStockControlForm>([&](TStockControlForm &lines) {
            app.insert("STKLINE", {{"COYCODE", 1}, {"CNTRLCODE", "GARDEN"}, {"STKCOY", "GARDEN-1"}});
            lines.ExitBtn->click();
        });
        picker.NewBtn->click();
        QCOMPARE(picker.DBGrid1->rowCount(), 3);
        picker.DBGrid1->setCurrentRow(picker.DBGrid1->rowCount() - 1);
        // The last row's code is taken from the grid, so the check does not depend on where GARDEN
        // is sorted.
        const QString last = picker.DBGrid1->cellText(picker.DBGrid1->rowCount() - 1, 0);
        picker.SelectBtn->click();
        // mrOk is cast because QCOMPARE wants both sides of one type and result() is compared as
        // an int.
        QCOMPARE(picker.result(), int(ui::mrOk));
        QCOMPARE(picker.sCodeHolder, last);
    }

    // Three ways in: with no line code the picker starts on the first line, with a known code on
    // that line, and with an unknown code on nothing at all.
    void theGroupPickerShowsOneLineAtATime()
    {
        StockFixture app;
        ScreenScript script;
        TStockGroupListForm picker;
        picker.iCoyCode = 1;
        tvtest::showForm(picker);
        QCOMPARE(picker.windowTitle(), QStringLiteral("Select/View stock groups of :  Harbour Hardware"));
        QCOMPARE(picker.LineCodeEdit->text(), QStringLiteral("TOOLS"));
        QCOMPARE(picker.LineDescEdit->text(), QStringLiteral("Hand tools"));
        QCOMPARE(gridColumn(picker.DBGrid1), (QStringList{"SAW", "HAM"}));
        picker.LineNavigator->press(ui::Navigator::Next);
        QCOMPARE(picker.LineCodeEdit->text(), QStringLiteral("PAINT"));
        QCOMPARE(gridColumn(picker.DBGrid1), QStringList{"INT"});
        picker.BitBtn2->click();
        QCOMPARE(picker.result(), int(ui::mrOk));
        // The group's code is handed back, not the line's.
        QCOMPARE(picker.sCodeHolder, QStringLiteral("INT"));

        TStockGroupListForm named;
        named.iCoyCode = 1;
        named.sLineCode = QStringLiteral("PAINT");
        tvtest::showForm(named);
        QCOMPARE(gridColumn(named.DBGrid1), QStringList{"INT"});

        TStockGroupListForm unknown;
        unknown.iCoyCode = 1;
        unknown.sLineCode = QStringLiteral("NOSUCH");
        tvtest::showForm(unknown);
        // An unknown line is reported in the description field; the picker does not fall back to
        // the first line, which would offer groups nobody asked for.
        QCOMPARE(unknown.LineDescEdit->text(), TStockGroupListForm::lineNotFoundText());
        QCOMPARE(unknown.DBGrid1->rowCount(), 0);
        unknown.BitBtn2->click();  // nothing to choose
        // The picker stays open, so a caller cannot get mrOk together with an empty code.
        QVERIFY(unknown.isVisible());
        QCOMPARE(unknown.sCodeHolder, QString());
    }

    // Company 1 starts without a configuration row. Edit therefore begins an addition the first
    // time and a true edit the second, and the row count must stay at 1 through both.
    void theConfigurationIsProposedAndSaved()
    {
        StockFixture app;
        ScreenScript script;
        TStockConfigForm form;
        form.iCoyCode = 1;
        tvtest::showForm(form);
        QCOMPARE(form.windowTitle(), QStringLiteral("Maintain stock configuration for :  Harbour Hardware"));
        QCOMPARE(form.KeyEdit->text(), QString());
        QVERIFY(form.KeyEdit->isReadOnly() && form.EditBtn->isEnabled() && !form.SaveBtn->isEnabled());
        form.EditBtn->click();
        // With no row to edit, Edit proposes a new configuration: a description made from the
        // company's name, and "00" as the slip number.
        QCOMPARE(form.state(), TStockConfigForm::State::AddingConfig);
        QCOMPARE(form.DescEdit->text(), QStringLiteral("Stock configuration for  Harbour Hardware"));
        QCOMPARE(form.SlipNoEdit->text(), QStringLiteral("00"));
        QVERIFY(!form.CustAddBtn->isEnabled() && !form.ExitBtn->isEnabled());
        form.SaveBtn->click();
        // The proposal leaves the key empty, and the user has to supply it before anything is
        // saved.
        QCOMPARE(script.texts(), QStringList{stock::needKeyCodeText()});
        QTest::keyClicks(form.KeyEdit, QStringLiteral("MAIN"));
        // "12a" is not a whole number. The save must be refused as a whole, which the empty table
        // below confirms.
        form.LastOrderEdit->setText(QStringLiteral("12a"));
        form.SaveBtn->click();
        QCOMPARE(script.lastText(), stock::configNotSavedText());
        QCOMPARE(app.count("STKCNTRL"), 0);
        form.LastOrderEdit->setText(QStringLiteral("150"));
        form.BookCheck->setChecked(true);
        form.SaveBtn->click();
        QCOMPARE(form.state(), TStockConfigForm::State::Browsing);
        const auto config = stock::readStockConfig(app.database(), 1);
        QVERIFY(config);
        QCOMPARE(config->key, QStringLiteral("MAIN"));
        // Key and company are joined as elsewhere: MAIN of company 1 becomes MAIN-1.
        QCOMPARE(app.value("STKCNTRL", "STKKEYCOY").toString(), QStringLiteral("MAIN-1"));
        QCOMPARE(config->lastSlipNo, 0.0);
        QCOMPARE(config->lastStockOrder, qint64(150));
        // The book box saved above is what switches this on; company 2 has no configuration here
        // and gets false.
        QVERIFY(stock::bookShopMode(app.database(), 1));
        QVERIFY(!stock::bookShopMode(app.database(), 2));
        // The proposed "00" was saved as the number 0 and is shown from the saved value, without
        // the extra zero.
        QCOMPARE(form.SlipNoEdit->text(), QStringLiteral("0"));
        // Editing keeps the row.
        form.EditBtn->click();
        QCOMPARE(form.state(), TStockConfigForm::State::EditingConfig);
        form.SlipNoEdit->setText(QStringLiteral("57"));
        form.SaveBtn->click();
        QCOMPARE(app.count("STKCNTRL"), 1);
        QCOMPARE(form.SlipNoEdit->text(), QStringLiteral("57"));
    }

    // Company 2's configuration and customer number are there to be left alone: the deletion at
    // the end must take company 1's rows and no others.
    void customerNumbersAndTheirDeletion()
    {
        StockFixture app;
        ScreenScript script;
        app.insert("STKCNTRL", {{"COYCODE", 1}, {"STKKEY", "MAIN"}, {"STKKEYCOY", "MAIN-1"}});
        app.insert("STKCNTRL", {{"COYCODE", 2}, {"STKKEY", "HILL"}, {"STKKEYCOY", "HILL-2"}});
        app.insert("STKCUST", {{"COYCODE", 2}, {"STKKEY", "HILL"}, {"SUPPCODE", "ACME2"}, {"CUSTNUM", "H-1"}});
        TStockConfigForm form;
        form.iCoyCode = 1;
        tvtest::showForm(form);
        // "Edit" with no customer number adds one.
        form.CustEditBtn->click();
        QCOMPARE(form.state(), TStockConfigForm::State::AddingNumber);
        // Either way of locking the key will do, as long as it cannot be changed while a number is
        // being added.
        QVERIFY(!form.KeyEdit->isEnabled() || form.KeyEdit->isReadOnly());
        form.CustSaveBtn->click();
        QCOMPARE(script.texts(), QStringList{stock::needSupplierCodeText()});
        script.onDialog<TSupplierViewForm>([](TSupplierViewForm &suppliers) {
            QVERIFY(suppliers.BitBtn3->isEnabled());
            // Row 1 is the second supplier, so BOLTCO below shows that the chosen row came back
            // and not simply the first.
            suppliers.DBGrid1->setCurrentRow(1);
            suppliers.BitBtn3->click();
        });
        form.SuppBtn->click();
        QCOMPARE(form.SuppEdit->text(), QStringLiteral("BOLTCO"));
        // The label follows the code and shows the supplier's name.
        QCOMPARE(form.SuppLabel->text(), QStringLiteral("Bolt Company"));
        QTest::keyClicks(form.CustNumEdit, QStringLiteral("HH-77"));
        form.CustSaveBtn->click();
        // The number carries the joined key of the configuration it belongs to.
        QCOMPARE(app.value("STKCUST", "STKKEYCOY", "COYCODE = 1").toString(), QStringLiteral("MAIN-1"));
        QCOMPARE(app.value("STKCUST", "CUSTNUM", "COYCODE = 1").toString(), QStringLiteral("HH-77"));
        // A code that is no supplier of the company is kept as typed.
        form.CustAddBtn->click();
        QTest::keyClicks(form.SuppEdit, QStringLiteral("NOBODY"));
        // Nothing has been saved yet, so the label must follow the typing itself. An unknown code
        // is pointed out here but does not stop the save.
        QCOMPARE(form.SuppLabel->text(), stock::supplierNotFoundText());
        form.CustSaveBtn->click();
        QCOMPARE(app.count("STKCUST", "COYCODE = 1"), 2);
        QCOMPARE(form.SuppLabel->text(), stock::supplierNotFoundText());
        // Deleting the configuration takes the company's numbers with it, and no other's.
        form.DeleteBtn->click();
        // One click removes the configuration and both of its customer numbers, BOLTCO's and
        // NOBODY's.
        QCOMPARE(app.count("STKCNTRL", "COYCODE = 1"), 0);
        QCOMPARE(app.count("STKCUST", "COYCODE = 1"), 0);
        QCOMPARE(app.count("STKCUST", "COYCODE = 2"), 1);
        QCOMPARE(app.count("STKCNTRL", "COYCODE = 2"), 1);
        // With its row gone the window shows an empty key, as it did for a company that had never
        // been configured.
        QCOMPARE(form.KeyEdit->text(), QString());
    }
};

TV_TEST_CLASS(TestStockLines)
#include "tst_lines.moc"
