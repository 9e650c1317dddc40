/*
 * Builds two windows over a small two-table schema: one keeps lines through a table cursor, the
 * other finds an account code through a query. The entry window turns on its mode: the add, edit,
 * save, cancel and delete handlers change it through setMode, which sets the buttons, boxes and
 * status text to match. Typed values stay in the boxes until the save handler writes them to the
 * table. The picker needs its company code set before it is shown, since showing it runs the first
 * search, and leaves its result in public fields for the opener.
 */
#include "DemoScreens.h"

#include "platform/db/Locations.h"
#include "platform/money/Money.h"
#include "platform/ui/Format.h"
#include "platform/ui/Search.h"
#include "platform/ui/StatusBar.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace demo {

const db::Schema &schema()
{
    // Built once, on the first call, and never deleted, so the reference handed out stays valid
    // until the program ends.
    static db::Schema *s = [] {
        auto *schema = new db::Schema;
        schema->add(db::TableDef(QStringLiteral("DEMOACCT"))
                        .integer(QStringLiteral("COYCODE"))
                        .chr(QStringLiteral("ACCTCODE"), 10)
                        .chr(QStringLiteral("DESCR"), 40)
                        .tags({QStringLiteral("ACCTCODE")}));
        // The entry window chooses the LINENO tag by name as its index, so the two have to be
        // changed together.
        schema->add(db::TableDef(QStringLiteral("DEMOLINE"))
                        .integer(QStringLiteral("COYCODE"))
                        .integer(QStringLiteral("LINENO"))
                        .chr(QStringLiteral("ACCTCODE"), 10)
                        .chr(QStringLiteral("NARRATIVE"), 60)
                        .num(QStringLiteral("AMOUNT"), 14, 2)
                        .date(QStringLiteral("LINEDATE"))
                        .tags({QStringLiteral("LINENO"), QStringLiteral("COYCODE")}));
        return schema;
    }();
    return *s;
}

// Both forms call this in their initialiser lists, so the folder behind the alias is looked up
// when a form is constructed, not when it is shown.
db::Database database() { return db::Database::open(db::aliasFolder(QStringLiteral("KDW")), schema()); }

// ---- the picker

TDemoPickerForm::TDemoPickerForm(QWidget *parent) : ui::Form(parent), AcctQuery(database())
{
    setWindowTitle(QStringLiteral("Accounts"));
    auto *row = addRow();
    SearchEdit = addEdit(row, QStringLiteral("Search :"), QStringLiteral("SearchEdit"));
    DBGrid1 = addGrid(body(), QStringLiteral("DBGrid1"));
    DBGrid1->addColumn(QStringLiteral("Code"), QStringLiteral("ACCTCODE")).width(80);
    DBGrid1->addColumn(QStringLiteral("Description"), QStringLiteral("DESCR")).width(150).minWidth(200).widening();
    DBGrid1->setQuery(&AcctQuery);
    // The column number is ignored: a click on either title only sets the direction, and the rows
    // stay ordered by ACCTCODE.
    DBGrid1->onTitleClick([this](int, bool ascending) {
        m_ascending = ascending;
        runSearch();
    });
    auto *buttons = addRow();
    BitBtn1 = addButton(buttons, QStringLiteral("Select"), QStringLiteral("BitBtn1"), [this] { BitBtn1Click(); });
    BitBtn2 = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("BitBtn2"), [this] { close(); });
    connect(SearchEdit, &QLineEdit::textChanged, this, [this] { runSearch(); });
}

// The first search waits until now because iCoyCode is set by the opener after the constructor has
// run.
void TDemoPickerForm::formShow() { runSearch(); }

void TDemoPickerForm::runSearch()
{
    // The statement is rebuilt for each search because a sort direction cannot be a bound value.
    // The search text can, so it never becomes part of the SQL.
    AcctQuery.setSql(QStringLiteral("SELECT ACCTCODE, DESCR FROM DEMOACCT WHERE COYCODE = :iCoyCode AND ")
                     + ui::search::condition(QStringLiteral("DESCR"), QStringLiteral(":sSearch"))
                     + (m_ascending ? QStringLiteral(" ORDER BY ACCTCODE") : QStringLiteral(" ORDER BY ACCTCODE DESC")));
    AcctQuery.bind(QStringLiteral("iCoyCode"), iCoyCode);
    AcctQuery.bind(QStringLiteral("sSearch"), ui::search::pattern(SearchEdit->text()));
    AcctQuery.open();
}

void TDemoPickerForm::BitBtn1Click()
{
    // With no row found, the click does nothing: the window stays open and bSelected stays false.
    if (AcctQuery.isEmpty())
        return;
    // The results are filled in before closeWith, because the opener reads them as soon as the
    // modal run returns.
    CodeHolder = AcctQuery.str(QStringLiteral("ACCTCODE"));
    bSelected = true;
    closeWith(ui::mrOk);
}

// ---- the entry window

TDemoEntryForm::TDemoEntryForm(QWidget *parent) : ui::Form(parent), LineTable(database(), QStringLiteral("DEMOLINE"))
{
    setWindowTitle(QStringLiteral("Demo lines"));
    setHelpContext(4242);
    resize(640, 400);

    auto *fields = addFields();
    auto *acctRow = new QHBoxLayout;
    // The label is left empty here because the box and its button share a row, which is labelled
    // as a whole below.
    AcctEdit = add(acctRow, {}, QStringLiteral("AcctEdit"), new QLineEdit);
    SpeedButton1 = addButton(acctRow, QStringLiteral("..."), QStringLiteral("SpeedButton1"), [this] { PickAccountClick(); });
    fields->addRow(QStringLiteral("Account :"), acctRow);
    AmountEdit = addNumberEdit(fields, QStringLiteral("Amount :"), QStringLiteral("AmountEdit"));
    DateTimePicker1 = addDateEdit(fields, QStringLiteral("Date :"), QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setMask(QStringLiteral("dd mmm yyyy"));

    DBGrid1 = addGrid(body(), QStringLiteral("DBGrid1"));
    DBGrid1->addColumn(QStringLiteral("Line"), QStringLiteral("LINENO")).width(40);
    DBGrid1->addColumn(QStringLiteral("Account"), QStringLiteral("ACCTCODE")).width(80);
    DBGrid1->addColumn(QStringLiteral("Narrative"), QStringLiteral("NARRATIVE")).width(150).minWidth(200).widening();
    DBGrid1->addColumn(QStringLiteral("Amount"), QStringLiteral("AMOUNT")).mask(QStringLiteral("0.00")).width(80);
    DBGrid1->addColumn(QStringLiteral("Date"), QStringLiteral("LINEDATE")).mask(QStringLiteral("dd mmm yyyy")).width(100).minWidth(100).widening();
    DBGrid1->setTable(&LineTable);
    DBNavigator1 = addNavigator(body(), QStringLiteral("DBNavigator1"));
    DBNavigator1->setTable(&LineTable);

    auto *buttons = addRow();
    BitBtn1 = addButton(buttons, QStringLiteral("Add F2"), QStringLiteral("BitBtn1"), [this] { AddClick(); });
    BitBtn2 = addButton(buttons, QStringLiteral("Edit F3"), QStringLiteral("BitBtn2"), [this] { EditClick(); });
    BitBtn3 = addButton(buttons, QStringLiteral("Save F4"), QStringLiteral("BitBtn3"), [this] { SaveClick(); });
    BitBtn4 = addButton(buttons, QStringLiteral("Cancel F5"), QStringLiteral("BitBtn4"), [this] { CancelClick(); });
    BitBtn5 = addButton(buttons, QStringLiteral("Delete F6"), QStringLiteral("BitBtn5"), [this] { DeleteClick(); });
    BitBtn6 = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("BitBtn6"), [this] { close(); });

    statusBar()->addPanel(200);
    statusBar()->addPanel();
    statusBar()->showClock(1, QStringLiteral("dd mmmm yyyy"));

    highlightOnFocus({AcctEdit, AmountEdit, DateTimePicker1});
    // The condition is a lambda so that the mode is read when the window is about to close, not
    // now.
    refuseCloseWhile([this] { return m_mode != Mode::Browsing; }, QStringLiteral("Must save or cancel before exiting!"));
    // Moves of the cursor fill the boxes only while browsing. SaveClick goes to the last line to
    // find the next number, and without this test that move could overwrite the entry before it is
    // stored.
    connect(&LineTable, &db::Table::afterScroll, this, [this] {
        if (m_mode == Mode::Browsing)
            showLine();
    });
    setMode(Mode::Browsing);
}

void TDemoEntryForm::formActivate(bool first)
{
    ++iActivations;
    bFirstActivation = first;
    // Coming back from the picker activates the window again. Opening the table then would throw
    // the user out of the line being entered.
    if (first) {
        // The order by LINENO is what makes the last row the one with the highest number, which
        // SaveClick counts on.
        LineTable.setIndexName(QStringLiteral("LINENO"));
        LineTable.open();
        LineTable.first();
        // The constructor has set this mode already, but the buttons also depend on whether the
        // table has rows, and it is open only now.
        setMode(Mode::Browsing);
        showLine();
    }
}

void TDemoEntryForm::setMode(Mode mode)
{
    m_mode = mode;
    const bool browsing = mode == Mode::Browsing;
    ui::RecordButtons{BitBtn1, BitBtn2, BitBtn3, BitBtn4, BitBtn5}.enable(mode, !LineTable.isEmpty());
    AcctEdit->setEnabled(!browsing);
    AmountEdit->setEnabled(!browsing);
    DateTimePicker1->setEnabled(!browsing);
    statusBar()->setText(0, mode == Mode::Adding    ? QStringLiteral("Creating new line.")
                            : mode == Mode::Editing ? QStringLiteral("Editing line.")
                                                    : QStringLiteral("Browsing lines."));
}

void TDemoEntryForm::showLine()
{
    AcctEdit->setText(LineTable.str(QStringLiteral("ACCTCODE")));
    AmountEdit->setValue(LineTable.num(QStringLiteral("AMOUNT")));
    if (LineTable.date(QStringLiteral("LINEDATE")).isValid())
        DateTimePicker1->setDate(LineTable.date(QStringLiteral("LINEDATE")));
}

void TDemoEntryForm::AddClick()
{
    // The mode comes first because a disabled box cannot take the focus. No row is inserted yet;
    // that waits for SaveClick.
    setMode(Mode::Adding);
    AcctEdit->clear();
    AmountEdit->setText(QStringLiteral("0.00"));
    DateTimePicker1->setDate(QDate::currentDate());
    AcctEdit->setFocus();
}

void TDemoEntryForm::EditClick()
{
    if (LineTable.isEmpty()) {
        ui::warning(QStringLiteral("Nothing to edit!"));
        return;
    }
    setMode(Mode::Editing);
}

void TDemoEntryForm::SaveClick()
{
    // Rounding comes before the test, so 0.004 becomes 0.00 and is refused. The negated comparison
    // also refuses a value that is not a number.
    const double amount = money::roundCents(AmountEdit->value());
    if (!(amount > 0.0)) {
        ui::warning(QStringLiteral("Amount must be greater than 0!"), 1);
        return;
    }
    if (m_mode == Mode::Adding) {
        qint64 next = 1;
        if (!LineTable.isEmpty()) {
            LineTable.last();
            next = LineTable.integer(QStringLiteral("LINENO")) + 1;
        }
        LineTable.insert();
        LineTable.setValue(QStringLiteral("COYCODE"), iCoyCode);
        LineTable.setValue(QStringLiteral("LINENO"), next);
    } else if (!LineTable.edit()) {
        ui::error(QStringLiteral("Something went wrong. The record was not saved."));
        return;
    }
    LineTable.setValue(QStringLiteral("ACCTCODE"), AcctEdit->text());
    LineTable.setValue(QStringLiteral("AMOUNT"), amount);
    LineTable.setValue(QStringLiteral("LINEDATE"), DateTimePicker1->date());
    if (!LineTable.post()) {
        // Drops the pending insert or edit but leaves the mode and the boxes alone, so that the
        // user can press Save again.
        LineTable.cancel();
        ui::error(QStringLiteral("Something went wrong. The record was not saved."), 1);
        return;
    }
    bSaved = true;
    setMode(Mode::Browsing);
    showLine();
}

void TDemoEntryForm::CancelClick()
{
    // The table has nothing to undo, since an insert or edit is begun and ended within SaveClick.
    // Showing the current row replaces what was typed.
    setMode(Mode::Browsing);
    showLine();
}

void TDemoEntryForm::DeleteClick()
{
    if (!ui::confirm(QStringLiteral("Delete line ") + LineTable.str(QStringLiteral("LINENO")) + QStringLiteral("?")))
        return;
    if (!LineTable.remove())
        ui::error(QStringLiteral("Unable to delete the line."));
    // Reached whether or not the delete worked. The mode is set again because the table may now be
    // empty, which changes the buttons.
    setMode(Mode::Browsing);
    showLine();
}

void TDemoEntryForm::PickAccountClick()
{
    TDemoPickerForm picker(this);
    picker.iCoyCode = iCoyCode;
    // While browsing, the picker serves for looking up only: Select is disabled, so no code can
    // land in a box that is not being edited.
    picker.BitBtn1->setEnabled(m_mode != Mode::Browsing);
    if (ui::runModal(&picker) == ui::mrOk && picker.bSelected)
        AcctEdit->setText(picker.CodeHolder);
}

}  // namespace demo
