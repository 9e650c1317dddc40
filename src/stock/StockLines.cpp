/*
 * Runs the window in which a company's stock lines and the groups of the current line are browsed,
 * added, changed and deleted. A move in LinesTable leads to lineMoved, which limits GroupsTable to
 * that line's key and refills the boxes. m_state decides which controls work and whether table
 * moves may touch the boxes, so handlers change it through setState before they refresh or
 * redisplay. Typed text stays in the boxes until a save hands it to the stock functions, which
 * check and write it; the tables are then read again. iCoyCode must be set before the window is
 * shown.
 */
#include "StockLines.h"

#include "StockLineRecords.h"

#include "data/CompanyName.h"
#include "data/StockKeys.h"

#include "platform/ui/Colours.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Navigator.h"

#include <QFormLayout>
#include <QHBoxLayout>

// Builds the controls and connects them, but opens no table: the company is not known until
// formShow.
TStockControlForm::TStockControlForm(QWidget *parent)
    : ui::Form(parent),
      LinesTable(db::Database::forAlias(QStringLiteral("KDW")), QStringLiteral("STKLINE")),
      GroupsTable(db::Database::forAlias(QStringLiteral("KDW")), QStringLiteral("STCKGRP"))
{
    setWindowTitle(QStringLiteral("Stock line maintenance"));
    setBackground(ui::colours::wheat());
    setHelpContext(1810);
    resize(640, 700);

    LineGroup = addGroup(QStringLiteral(" Current Stock Line Configuration "), QStringLiteral("LineGroup"));
    QVBoxLayout *lineBox = boxOf(LineGroup);
    auto *lineFields = addFields(lineBox);
    LineCodeEdit = addEdit(lineFields, QStringLiteral("Line Code : "), QStringLiteral("LineCodeEdit"));
    LineCodeEdit->setMaxLength(20);
    LineDescEdit = addEdit(lineFields, QStringLiteral("Description :"), QStringLiteral("LineDescEdit"));
    LineDescEdit->setMaxLength(150);
    LineDescEdit->setMinimumWidth(380);
    auto *lineRow = addRow(lineBox);
    LineNavigator = addNavigator(lineRow, QStringLiteral("LineNavigator"));
    LineNavigator->setTable(&LinesTable);
    lineRow->addStretch();

    GroupsGrid = addGrid(body(), QStringLiteral("GroupsGrid"));
    GroupsGrid->addColumn(QStringLiteral("Group Code"), QStringLiteral("STKGRP")).width(100);
    GroupsGrid->addColumn(QStringLiteral("Description"), QStringLiteral("GRPDESC")).width(300).minWidth(250).widening();
    GroupsGrid->setTable(&GroupsTable);
    GroupsGrid->setMinimumHeight(140);
    auto *groupRow = addRow();
    GroupNavigator = addNavigator(groupRow, QStringLiteral("GroupNavigator"));
    GroupNavigator->setTable(&GroupsTable);
    groupRow->addStretch();

    auto *lineButtons = addRow();
    NewBtn = addButton(lineButtons, QStringLiteral("New"), QStringLiteral("NewBtn"), [this] { NewClick(); });
    EditBtn = addButton(lineButtons, QStringLiteral("Edit"), QStringLiteral("EditBtn"), [this] { EditClick(); });
    SaveBtn = addButton(lineButtons, QStringLiteral("Save"), QStringLiteral("SaveBtn"), [this] { SaveClick(); });
    CancelBtn = addButton(lineButtons, QStringLiteral("Cancel"), QStringLiteral("CancelBtn"), [this] { CancelClick(); });
    DeleteBtn = addButton(lineButtons, QStringLiteral("Delete"), QStringLiteral("DeleteBtn"), [this] { DeleteClick(); });
    lineButtons->addStretch();
    auto *groupButtons = addRow();
    NewGroupBtn = addButton(groupButtons, QStringLiteral("New group"), QStringLiteral("NewGroupBtn"),
                            [this] { NewGroupClick(); });
    EditGroupBtn = addButton(groupButtons, QStringLiteral("Edit group"), QStringLiteral("EditGroupBtn"),
                             [this] { EditGroupClick(); });
    DeleteGroupBtn = addButton(groupButtons, QStringLiteral("Delete group"), QStringLiteral("DeleteGroupBtn"),
                               [this] { DeleteGroupClick(); });
    groupButtons->addStretch();
    ExitBtn = addButton(groupButtons, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });

    GroupPanel = addGroup(QStringLiteral("Adding new group."), QStringLiteral("GroupPanel"));
    QVBoxLayout *panel = boxOf(GroupPanel);
    auto *groupFields = addFields(panel);
    // Kept because showSaleFields hides whole rows, label and box together, through this layout.
    m_groupFields = groupFields;
    GrpCodeEdit = addEdit(groupFields, QStringLiteral("Code :"), QStringLiteral("GrpCodeEdit"));
    GrpCodeEdit->setMaxLength(10);
    GrpDescEdit = addEdit(groupFields, QStringLiteral("Description :"), QStringLiteral("GrpDescEdit"));
    GrpDescEdit->setMaxLength(200);
    GrpDescEdit->setMinimumWidth(380);
    SaleOnCheck = addCheck(groupFields, QStringLiteral(" Sale on"), QStringLiteral("SaleOnCheck"));
    PercentEdit = addNumberEdit(groupFields, QStringLiteral("Percent :"), QStringLiteral("PercentEdit"));
    SaleStartPicker = addDateEdit(groupFields, QStringLiteral("Sale between :"), QStringLiteral("SaleStartPicker"));
    SaleEndPicker = addDateEdit(groupFields, QStringLiteral("and :"), QStringLiteral("SaleEndPicker"));
    for (ui::DateEdit *picker : {SaleStartPicker, SaleEndPicker})
        picker->setMask(ui::longDateMask());
    TaxCheck = addCheck(groupFields, QStringLiteral("Sales tax enabled"), QStringLiteral("TaxCheck"));
    auto *panelButtons = addRow(panel);
    panelButtons->addStretch();
    SaveGroupBtn = addButton(panelButtons, QStringLiteral("Save group"), QStringLiteral("SaveGroupBtn"),
                             [this] { SaveGroupClick(); });
    CancelGroupBtn = addButton(panelButtons, QStringLiteral("Cancel"), QStringLiteral("CancelGroupBtn"),
                               [this] { CancelGroupClick(); });

    highlightOnFocus({LineCodeEdit, LineDescEdit, GrpCodeEdit, GrpDescEdit, PercentEdit, SaleStartPicker, SaleEndPicker});
    // Uses clicked, which Qt sends for a user's click but not for setChecked. Showing a stored
    // group therefore does not run SaleOnClick and replace its sale dates.
    connect(SaleOnCheck, &QCheckBox::clicked, this, [this](bool ticked) { SaleOnClick(ticked); });
    connect(&LinesTable, &db::Table::afterScroll, this, [this] { lineMoved(); });
    // Outside browsing the group boxes hold what the user is typing, and a move in the table must
    // not overwrite it.
    connect(&GroupsTable, &db::Table::afterScroll, this, [this] {
        if (m_state == State::Browsing)
            showGroup();
    });
}

void TStockControlForm::formShow()
{
    const db::Database db = LinesTable.database();
    if (const auto name = data::companyName(db, iCoyCode))
        setWindowTitle(QStringLiteral("Stock line maintenance for :  ") + *name);
    // The index is chosen before a range is set, as the range value is a value of that index: a
    // line key for the groups, the company for the lines. GroupsTable is opened first because a
    // move in LinesTable can already call lineMoved, which works on the groups.
    GroupsTable.setIndexName(QStringLiteral("STKCOY"));
    GroupsTable.open();
    LinesTable.setIndexName(QStringLiteral("COYCODE"));
    LinesTable.setRange(iCoyCode);
    LinesTable.open();
    LinesTable.first();
    // lineMoved does nothing outside browsing, so the state has to be set before the call that
    // fills the window for the first time.
    setState(State::Browsing);
    lineMoved();
}

// Unfinished work on a line or group must be saved or cancelled before the window can close;
// setState disables the exit button by the same rule.
bool TStockControlForm::formCanClose() { return m_state == State::Browsing; }

// Gives an empty text when the company has no lines, so callers need not test the table first.
QString TStockControlForm::currentLineCode() const
{
    return LinesTable.isEmpty() ? QString() : LinesTable.str(QStringLiteral("CNTRLCODE")).trimmed();
}

// The one place that turns a state into enabled, read-only and visible controls. It loads no data:
// the caller fills or clears the boxes afterwards. A new state needs a look at each condition
// here.
void TStockControlForm::setState(State state)
{
    m_state = state;
    const bool browsing = state == State::Browsing;
    const bool lineWork = state == State::AddingLine || state == State::EditingLine;
    const bool groupWork = state == State::AddingGroup || state == State::EditingGroup;
    for (QPushButton *b : {ExitBtn, NewBtn, EditBtn, DeleteBtn, NewGroupBtn, EditGroupBtn, DeleteGroupBtn})
        b->setEnabled(browsing);
    SaveBtn->setEnabled(lineWork);
    CancelBtn->setEnabled(lineWork);
    LineNavigator->setEnabled(browsing);
    GroupNavigator->setEnabled(browsing);
    GroupsGrid->setEnabled(browsing);
    // The groups in the grid belong to the line that was current before, so they are hidden while
    // a new line is typed.
    GroupsGrid->setVisible(state != State::AddingLine);
    GroupNavigator->setVisible(state != State::AddingLine);
    // A line's code can be typed only while adding, since saveStockLine writes just the
    // description of an existing line. The group code box below follows the same rule.
    LineCodeEdit->setReadOnly(state != State::AddingLine);
    LineDescEdit->setReadOnly(!lineWork);
    GroupPanel->setVisible(groupWork);
    GroupPanel->setTitle(state == State::EditingGroup ? QStringLiteral("Editing group.") : QStringLiteral("Adding new group."));
    GrpCodeEdit->setEnabled(state == State::AddingGroup);
    SaveGroupBtn->setEnabled(groupWork);
    CancelGroupBtn->setEnabled(groupWork);
    for (QWidget *w : std::initializer_list<QWidget *>{LineCodeEdit, LineDescEdit})
        showBoxLook(w);
}

// Brings groups and boxes in step with the current line. Callers that have finished an edit must
// return to browsing first, or the call has no effect.
void TStockControlForm::lineMoved()
{
    if (m_state != State::Browsing)
        return;
    // With no current line the key is built from an empty code.
    GroupsTable.setRange(data::stockLineKey(currentLineCode(), iCoyCode));
    GroupsTable.first();
    showLine();
}

void TStockControlForm::showLine()
{
    LineCodeEdit->setText(currentLineCode());
    LineDescEdit->setText(LinesTable.isEmpty() ? QString() : LinesTable.str(QStringLiteral("STKDESC")));
    showGroup();
}

// Sets the starting values of a new group: no sale, tax on, and a period of 30 days from today, so
// 1 March gives 31 March. SaveGroupClick reads the percent and dates even while their rows are
// hidden, so these values are stored if left alone.
void TStockControlForm::clearGroupBoxes()
{
    GrpCodeEdit->clear();
    GrpDescEdit->clear();
    SaleOnCheck->setChecked(false);
    PercentEdit->setText(QStringLiteral("00"));
    SaleStartPicker->setDate(QDate::currentDate());
    SaleEndPicker->setDate(QDate::currentDate().addDays(30));
    TaxCheck->setChecked(true);
    showSaleFields();
}

// Fills the panel from the current group, or with the new-group defaults when the line has none.
// The tests for sale and tax match those in groupOf.
void TStockControlForm::showGroup()
{
    if (GroupsTable.isEmpty()) {
        clearGroupBoxes();
        return;
    }
    GrpCodeEdit->setText(GroupsTable.str(QStringLiteral("STKGRP")).trimmed());
    GrpDescEdit->setText(GroupsTable.str(QStringLiteral("GRPDESC")));
    const bool saleOn = GroupsTable.integer(QStringLiteral("GRPSALE")) == 1;
    SaleOnCheck->setChecked(saleOn);
    if (saleOn) {
        PercentEdit->setValue(GroupsTable.num(QStringLiteral("GRPPERCENT")));
        SaleStartPicker->setDate(GroupsTable.date(QStringLiteral("SALESTART")));
        SaleEndPicker->setDate(GroupsTable.date(QStringLiteral("SALEEND")));
    }
    TaxCheck->setChecked(GroupsTable.str(QStringLiteral("STKSUBGRP")).trimmed() != QLatin1String("NO"));
    showSaleFields();
}

// Must be called after code changes SaleOnCheck, because setChecked does not run the click
// handler.
void TStockControlForm::showSaleFields()
{
    const bool on = SaleOnCheck->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{PercentEdit, SaleStartPicker, SaleEndPicker})
        m_groupFields->setRowVisible(w, on);
}

// Ticking proposes a sale of one week, so 1 March gives 8 March, in place of the dates shown
// before. Unticking only hides the rows and leaves their values.
void TStockControlForm::SaleOnClick(bool ticked)
{
    if (ticked) {
        SaleStartPicker->setDate(QDate::currentDate());
        SaleEndPicker->setDate(QDate::currentDate().addDays(7));
    }
    showSaleFields();
}

// ---- lines

void TStockControlForm::NewClick()
{
    // LinesTable stays on its current line meanwhile, which is how CancelClick can bring that line
    // back.
    setState(State::AddingLine);
    LineCodeEdit->clear();
    LineDescEdit->clear();
    LineCodeEdit->setFocus();
}

void TStockControlForm::EditClick()
{
    if (LinesTable.isEmpty())
        return;
    setState(State::EditingLine);
    LineDescEdit->setFocus();
}

// Record number 0 tells saveStockLine to add. The message comes from the outcome, and the state
// then depends on the kind of refusal.
void TStockControlForm::SaveClick()
{
    const bool adding = m_state == State::AddingLine;
    const stock::StockSave saved = stock::saveStockLine(LinesTable.database(), iCoyCode,
                                                        adding ? 0 : LinesTable.recNo(), LineCodeEdit->text(),
                                                        LineDescEdit->text());
    if (!saved) {
        ui::showMessage(saved.outcome.text(), saved.outcome.beeps);
        if (!saved.duplicate)
            return;  // stays adding or editing
        // A duplicate code ends the adding: lineMoved puts the current line back into the boxes in
        // place of the typed text.
        setState(State::Browsing);
        lineMoved();
        return;
    }
    // Browsing comes first so that lineMoved acts; refreshAt is given the saved row's number,
    // which for a new line is known only from the outcome.
    setState(State::Browsing);
    LinesTable.refreshAt(saved.outcome.recNo);
    lineMoved();
}

// Nothing has to be undone in the table, as the typed text was only in the boxes; they are filled
// again from the current line.
void TStockControlForm::CancelClick()
{
    setState(State::Browsing);
    lineMoved();
}

void TStockControlForm::DeleteClick()
{
    if (LinesTable.isEmpty())
        return;
    const data::Outcome deleted = stock::deleteStockLine(LinesTable.database(), iCoyCode, LinesTable.recNo());
    if (!deleted) {
        ui::showMessage(deleted.text(), deleted.beeps);
        return;
    }
    // The current line has changed, so the groups and boxes must follow it.
    LinesTable.refresh();
    lineMoved();
}

// ---- groups

void TStockControlForm::NewGroupClick()
{
    // A group is stored under the key of the current line, so without a line there is nothing to
    // add it to.
    if (LinesTable.isEmpty()) {
        ui::showMessage(noLineText());
        return;
    }
    setState(State::AddingGroup);
    clearGroupBoxes();
    GrpCodeEdit->setFocus();
}

void TStockControlForm::EditGroupClick()
{
    if (GroupsTable.isEmpty())
        return;
    setState(State::EditingGroup);
    // Loads the boxes again from the table, so editing starts from the stored group.
    showGroup();
    GrpDescEdit->setFocus();
}

void TStockControlForm::SaveGroupClick()
{
    // Both dates must be accepted before anything is read from the boxes. If one is not, the
    // window stays in its state with the text as typed.
    if (!SaleStartPicker->commit() || !SaleEndPicker->commit())
        return;
    stock::GroupEntry entry;
    entry.code = GrpCodeEdit->text();
    entry.desc = GrpDescEdit->text();
    entry.saleOn = SaleOnCheck->isChecked();
    // Passed on as text; saveStockGroup turns it into a number and refuses what it cannot read.
    entry.percent = PercentEdit->text();
    entry.saleStart = SaleStartPicker->date();
    entry.saleEnd = SaleEndPicker->date();
    entry.taxEnabled = TaxCheck->isChecked();
    const bool adding = m_state == State::AddingGroup;
    // The line cannot have changed since the work began, because setState disables the line
    // navigator during it.
    const stock::StockSave saved = stock::saveStockGroup(GroupsTable.database(), iCoyCode, currentLineCode(),
                                                         adding ? 0 : GroupsTable.recNo(), entry);
    if (!saved) {
        ui::showMessage(saved.outcome.text(), saved.outcome.beeps);
        if (!saved.duplicate)
            return;  // stays adding or editing, with what was typed
        // As with lines, a duplicate ends the adding and the current group replaces what was
        // typed.
        setState(State::Browsing);
        showGroup();
        return;
    }
    // The state is set before the refresh, so the move to the saved group may fill the boxes
    // again.
    setState(State::Browsing);
    GroupsTable.refreshAt(saved.outcome.recNo);
    showGroup();
}

void TStockControlForm::CancelGroupClick()
{
    setState(State::Browsing);
    showGroup();
}

// A group that an item still uses is refused by deleteStockGroup; the message is shown and the
// table is left as it was.
void TStockControlForm::DeleteGroupClick()
{
    if (GroupsTable.isEmpty()) {
        ui::showMessage(nothingToDeleteText());
        return;
    }
    const data::Outcome deleted = stock::deleteStockGroup(GroupsTable.database(), iCoyCode, GroupsTable.recNo());
    if (!deleted) {
        ui::showMessage(deleted.text(), deleted.beeps);
        return;
    }
    GroupsTable.refresh();
    showGroup();
}
