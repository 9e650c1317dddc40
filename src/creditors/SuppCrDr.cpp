/*
 * Keeps the credit and debit notes of one supplier charge. The opener sets the charge's key and
 * the GST settings; formShow limits LQNOTES to that key, and in Browsing a scroll shows the
 * current note. New and Edit lock the navigator and enable the fields, SaveClick gathers them into
 * a NoteInput for the posting routine, and reopenAt rereads the table afterwards. EditClick and
 * DeleteClick turn away a note whose GSTCALC is set.
 */
#include "SuppCrDr.h"

#include "ScreenSupport.h"
#include "SupplierNotes.h"

#include "platform/money/Money.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Format.h"
#include "platform/ui/Navigator.h"
#include "platform/ui/StatusBar.h"

#include <QFormLayout>

using creditors::Outcome;

namespace {

// Follows the message that gives the actual reason, so a refused save shows two messages in turn.
QString notSavedText() { return QStringLiteral("Save was not successful....try again!"); }

}  // namespace

TSuppCrDrForm::TSuppCrDrForm(QWidget *parent)
    : ui::Form(parent), NotesTable(db::Database::forAlias(QStringLiteral("KDW")), QStringLiteral("LQNOTES"))
{
    setWindowTitle(QStringLiteral("Credit and Debit notes"));
    resize(520, 360);
    RadioGroup1 = addRadioGroup(body(), QStringLiteral(" Credit/Debit "), QStringLiteral("RadioGroup1"),
                                {QStringLiteral("Credit"), QStringLiteral("Debit")});
    DBNavigator1 = addNavigator(body(), QStringLiteral("DBNavigator1"));
    DBNavigator1->setTable(&NotesTable);
    auto *fields = addFields();
    DateTimePicker1 = addDateEdit(fields, QStringLiteral("Date :"), QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setMask(QStringLiteral("d mmmm yyyy"));
    AmountEdit = addNumberEdit(fields, QStringLiteral("Amount :"), QStringLiteral("AmountEdit"));
    AmountEdit->limitToAmounts();
    TaxEdit = addNumberEdit(fields, QStringLiteral("Tax :"), QStringLiteral("TaxEdit"));
    TaxEdit->limitToAmounts();
    DescEdit = addEdit(fields, QStringLiteral("Description :"), QStringLiteral("DescEdit"));
    DescEdit->setMaxLength(240);
    GSTLabel = addLabel(body(), {}, QStringLiteral("GSTLabel"));

    auto *buttons = addRow();
    BitBtn1 = addButton(buttons, QStringLiteral("New F2"), QStringLiteral("BitBtn1"), [this] { NewClick(); });
    BitBtn2 = addButton(buttons, QStringLiteral("Edit F3"), QStringLiteral("BitBtn2"), [this] { EditClick(); });
    BitBtn3 = addButton(buttons, QStringLiteral("Save F4"), QStringLiteral("BitBtn3"), [this] { SaveClick(); });
    BitBtn4 = addButton(buttons, QStringLiteral("Cancel F5"), QStringLiteral("BitBtn4"), [this] { CancelClick(); });
    BitBtn5 = addButton(buttons, QStringLiteral("Delete F6"), QStringLiteral("BitBtn5"), [this] { DeleteClick(); });
    buttons->addStretch();
    BitBtn6 = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("BitBtn6"), [this] { close(); });

    statusBar()->addPanel(200);
    statusBar()->addPanel();
    statusBar()->showClock(1, QStringLiteral("d mmmm yyyy"));
    highlightOnFocus({DateTimePicker1, AmountEdit, TaxEdit, DescEdit});
    refuseCloseWhile([this] { return m_mode != Mode::Browsing; }, QStringLiteral("Cannot exit, save or cancel first!"));
    // textEdited fires for typing only, so loading a note with showNote does not recalculate its
    // stored tax.
    connect(AmountEdit, &QLineEdit::textEdited, this, [this] { AmountEdited(); });
    connect(&NotesTable, &db::Table::afterScroll, this, [this] {
        if (m_mode == Mode::Browsing)
            showNote();
    });
    setMode(Mode::Browsing);
}

void TSuppCrDrForm::formShow()
{
    NotesTable.setIndexName(QStringLiteral("INVCODECOY"));
    // The range confines the window to one charge, so sInvSupCoy must be set before the form is
    // shown.
    NotesTable.setRange(sInvSupCoy.trimmed());
    // The supplier's notes only: a customer's note of the same key carries its customer's key.
    NotesTable.setFilter(QStringLiteral("IFNULL(CLIENTCOY, '') = ''"));
    NotesTable.open();
    setMode(Mode::Browsing);
    showNote();
}

// Unlike the buttons of the charges window, these do not depend on whether rows exist, so setMode
// need not run again after a scroll.
void TSuppCrDrForm::setMode(Mode mode)
{
    m_mode = mode;
    const bool browsing = mode == Mode::Browsing;
    // Edit and Delete check for a note themselves, with their own messages.
    ui::RecordButtons{BitBtn1, BitBtn2, BitBtn3, BitBtn4, BitBtn5}.enable(mode, true);
    BitBtn6->setEnabled(browsing);
    DBNavigator1->setEnabled(browsing);
    for (QWidget *w : std::initializer_list<QWidget *>{RadioGroup1, DateTimePicker1, AmountEdit, TaxEdit, DescEdit})
        w->setEnabled(!browsing);
    statusBar()->setText(0, mode == Mode::Adding    ? QStringLiteral("Adding")
                            : mode == Mode::Editing ? QStringLiteral("Editing")
                                                    : QStringLiteral("Browsing"));
}

// The starting state of a new note, also shown when the charge has none: a credit (item 0) dated
// today.
void TSuppCrDrForm::clearNote()
{
    RadioGroup1->setItemIndex(0);
    DateTimePicker1->setDate(QDate::currentDate());
    AmountEdit->setText(QStringLiteral("00.00"));
    TaxEdit->setText(QStringLiteral("00.00"));
    DescEdit->clear();
    GSTLabel->clear();
}

void TSuppCrDrForm::showNote()
{
    if (!NotesTable.isOpen() || NotesTable.isEmpty()) {
        clearNote();
        return;
    }
    // Only "CR" selects Credit; any other code selects Debit.
    RadioGroup1->setItemIndex(NotesTable.str(QStringLiteral("CRDR")) == QLatin1String("CR") ? 0 : 1);
    DateTimePicker1->setDate(NotesTable.date(QStringLiteral("CRDR_DATE")));
    AmountEdit->setValue(NotesTable.num(QStringLiteral("CRDRAMOUNT")));
    TaxEdit->setValue(NotesTable.num(QStringLiteral("GSTAMT")));
    DescEdit->setText(NotesTable.str(QStringLiteral("DESC")));
    GSTLabel->setText(noteLocked() ? QStringLiteral("G.S.T. calculated.") : QStringLiteral("G.S.T. not calculated."));
}

// Any GSTCALC other than 0 locks the note. This reads the current row, so the callers test for an
// empty table first.
bool TSuppCrDrForm::noteLocked() const { return NotesTable.integer(QStringLiteral("GSTCALC")) != 0; }

// Replaces the tax as the user types an amount, if the opener enabled GST. Text that is no number,
// or not above zero, leaves the tax alone, so emptying the box keeps the last proposal.
void TSuppCrDrForm::AmountEdited()
{
    if (m_mode == Mode::Browsing || !bGSTEnabled)
        return;
    const auto amount = ui::parseNumber(AmountEdit->text());
    if (amount && *amount > 0.0)
        TaxEdit->setValue(money::gstContent(*amount, dGSTPercent));
}

// Adding is set before the fields are cleared, so a scroll cannot refill them, and before the
// focus, which a disabled picker would not take.
void TSuppCrDrForm::NewClick()
{
    setMode(Mode::Adding);
    clearNote();
    DateTimePicker1->setFocus();
}

void TSuppCrDrForm::EditClick()
{
    if (NotesTable.isEmpty()) {
        ui::warning(QStringLiteral("No credits/debits to edit."), 1);
        return;
    }
    if (noteLocked()) {
        ui::warning(creditors::noteLockedForEditMessage(), 1);
        return;
    }
    setMode(Mode::Editing);
    DateTimePicker1->setFocus();
}

void TSuppCrDrForm::SaveClick()
{
    // An empty amount is refused before the posting routine is called; the mode is unchanged, so
    // the entry stays open.
    if (AmountEdit->text().trimmed().isEmpty()) {
        ui::warning(QStringLiteral("You must enter an amount!"));
        ui::warning(notSavedText(), 1);
        return;
    }
    const creditors::NoteInput input{RadioGroup1->itemIndex() == 0, DateTimePicker1->date(), AmountEdit->value(),
                                     TaxEdit->value(), DescEdit->text()};
    const db::Database db = NotesTable.database();
    // When editing, this names the row to change; when adding, it is passed by address so that
    // reopening can stand on the new note.
    qint64 recNo = NotesTable.recNo();
    const Outcome outcome = m_mode == Mode::Adding ? creditors::addSupplierNote(db, sInvSupCoy, input, &recNo)
                                                   : creditors::editSupplierNote(db, recNo, input);
    if (!outcome) {
        ui::warning(outcome.text(), 1);
        ui::warning(notSavedText(), 1);
        return;
    }
    // Browsing is set before the cursor moves, so that the scroll handler shows the row it lands
    // on.
    m_mode = Mode::Browsing;
    reopenAt(recNo);
}

void TSuppCrDrForm::CancelClick()
{
    setMode(Mode::Browsing);
    showNote();
}

// The lock is tested before the question, so the user is not asked to confirm a deletion that
// would be turned away.
void TSuppCrDrForm::DeleteClick()
{
    if (NotesTable.isEmpty())
        return;
    if (noteLocked()) {
        ui::warning(creditors::noteLockedForDeleteMessage(), 1);
        return;
    }
    if (!ui::confirm(QStringLiteral("Confirm deletion of this note.")))
        return;
    const Outcome outcome = creditors::deleteSupplierNote(NotesTable.database(), NotesTable.recNo());
    if (!outcome) {
        ui::error(outcome.text(), 1);
        return;
    }
    // The deleted row cannot be found again, so 0 leaves the cursor at its old place, or on the
    // last note.
    reopenAt(0);
}

// showNote is called outright because a refresh that leaves the cursor in place may raise no
// scroll.
void TSuppCrDrForm::reopenAt(qint64 recNo)
{
    creditors::refreshAt(NotesTable, recNo);
    setMode(Mode::Browsing);
    showNote();
}
