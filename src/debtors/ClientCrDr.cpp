/*
 * Shows, adds, edits, deletes and prints the credit and debit notes read for an invoice. The form
 * is always in one mode, Browsing, Adding or Editing, and setMode keeps buttons, navigator and
 * fields in step with it. While browsing, the fields follow the current row of NotesQu; in the
 * other modes they hold the user's input until it is saved or cancelled. The opener sets the
 * invoice and company fields before the form is first activated, which is when the notes are read.
 * A successful save or delete closes the form with mrOk.
 */
#include "ClientCrDr.h"

#include "CustomerNotes.h"
#include "InvoiceGst.h"

#include "creditors/SupplierNotes.h"
#include "documents/CreditNote.h"
#include "platform/money/Money.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Navigator.h"
#include "platform/ui/StatusBar.h"

TClientCrDrForm::TClientCrDrForm(QWidget *parent)
    : ui::Form(parent), NotesQu(db::Database::forAlias(QStringLiteral("KDW")))
{
    setWindowTitle(QStringLiteral("Credit and Debit notes for invoice : "));
    setHelpContext(680);
    setBackground(ui::colours::darkSeaGreen());
    resize(560, 380);

    auto *top = addRow();
    RadioGroup1 = addRadioGroup(top, QStringLiteral(" Credit/Debit "), QStringLiteral("RadioGroup1"),
                                {QStringLiteral("Credit"), QStringLiteral("Debit")});
    RadioGroup1->setColumns(2);
    top->addStretch();
    DBNavigator1 = addNavigator(top, QStringLiteral("DBNavigator1"));
    DBNavigator1->setQuery(&NotesQu);

    auto *fields = addFields();
    DateTimePicker1 = addDateEdit(fields, QStringLiteral("Date :"), QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setMask(ui::longDateMask());
    AmountEdit = addNumberEdit(fields, QStringLiteral("Amount :"), QStringLiteral("AmountEdit"));
    // Goes with the emptiness test in SaveClick: the edit limits what can be typed, and saving
    // checks that something is there.
    AmountEdit->limitToAmounts();
    TaxEdit = addNumberEdit(fields, QStringLiteral("Tax :"), QStringLiteral("TaxEdit"));
    TaxEdit->limitToAmounts();
    DescEdit = addEdit(fields, QStringLiteral("Description :"), QStringLiteral("DescEdit"));
    DescEdit->setMaxLength(240);

    auto *labels = addRow();
    GSTLabel = addLabel(labels, {}, QStringLiteral("GSTLabel"));
    labels->addStretch();
    HelpLabel = addLabel(labels, QStringLiteral("F1 - Help"), QStringLiteral("HelpLabel"));

    auto *buttons = addRow();
    NewBtn = addButton(buttons, QStringLiteral("New F2"), QStringLiteral("NewBtn"), [this] { NewClick(); });
    EditBtn = addButton(buttons, QStringLiteral("Edit F3"), QStringLiteral("EditBtn"), [this] { EditClick(); });
    SaveBtn = addButton(buttons, QStringLiteral("Save F4"), QStringLiteral("SaveBtn"), [this] { SaveClick(); });
    CancelBtn = addButton(buttons, QStringLiteral("Cancel F5"), QStringLiteral("CancelBtn"), [this] { CancelClick(true); });
    DeleteBtn = addButton(buttons, QStringLiteral("Delete F6"), QStringLiteral("DeleteBtn"), [this] { DeleteClick(); });
    buttons->addStretch();
    PrintBtn = addButton(buttons, QStringLiteral("Print"), QStringLiteral("PrintBtn"), [this] { PrintClick(); });
    // The key cancels and stays; the button also closes.
    bindKey(Qt::Key_F5, [this] {
        if (m_mode != Mode::Browsing)
            CancelClick(false);
    });

    statusBar()->addPanel(200);
    statusBar()->addPanel();
    statusBar()->showClock(1, QStringLiteral("d mmmm yyyy"));
    highlightOnFocus({DateTimePicker1, AmountEdit, TaxEdit, DescEdit});
    connect(AmountEdit, &QLineEdit::textChanged, this, [this] { amountChanged(); });
    // Follows the navigator. The mode test keeps a move of the query from overwriting what the
    // user is typing.
    connect(&NotesQu, &db::Query::afterScroll, this, [this] {
        if (m_mode == Mode::Browsing)
            showNote();
    });
    setMode(Mode::Browsing);
}

// Reads the notes here and not in the constructor, because the opener sets the keys in between.
// Later activations are ignored: coming back from a message box would otherwise reset the mode and
// lose an entry in progress.
void TClientCrDrForm::formActivate(bool first)
{
    if (!first)
        return;
    fOldAmount = 0.0;
    m_tablesOpen = debtors::readCustomerNotes(NotesQu, iCoyCode, sInvCliCoy, sCliCode);
    if (!m_tablesOpen)
        ui::error(NotesQu.lastError().text, 1);
    setMode(Mode::Browsing);
    // clearNote leaves this label alone, so with no notes to show it would keep its old text.
    GSTLabel->clear();
    showNote();
}

// Blocks closing while a note is being added or edited. Code that closes the form itself must
// therefore return to Browsing first.
bool TClientCrDrForm::formCanClose()
{
    if (m_mode == Mode::Browsing)
        return true;
    ui::showMessage(QStringLiteral("Cannot exit, save or cancel first!"), 1);
    return false;
}

// Gives 0 when the query is closed or empty, which the callers read as "no note".
qint64 TClientCrDrForm::currentNoteRecNo() const
{
    return NotesQu.isOpen() && !NotesQu.isEmpty() ? NotesQu.integer(QStringLiteral("RECNO")) : 0;
}

void TClientCrDrForm::setMode(Mode mode)
{
    m_mode = mode;
    const bool browsing = mode == Mode::Browsing;
    NewBtn->setEnabled(browsing);
    EditBtn->setEnabled(browsing);
    DeleteBtn->setEnabled(browsing);
    // Stays enabled while browsing too, where there is nothing to cancel and the button just
    // closes the form.
    CancelBtn->setEnabled(true);
    SaveBtn->setEnabled(!browsing);
    DBNavigator1->setEnabled(browsing);
    for (QWidget *w : std::initializer_list<QWidget *>{RadioGroup1, DateTimePicker1, AmountEdit, TaxEdit, DescEdit})
        w->setEnabled(!browsing);
}

void TClientCrDrForm::clearNote()
{
    RadioGroup1->setItemIndex(0);
    DateTimePicker1->setDate(QDate::currentDate());
    AmountEdit->setText(QStringLiteral("00.00"));
    TaxEdit->setText(QStringLiteral("00.00"));
    DescEdit->clear();
}

// Setting the amount fires amountChanged, which does nothing while browsing, so the stored tax is
// shown and not a recalculated one.
void TClientCrDrForm::showNote()
{
    if (currentNoteRecNo() == 0) {
        clearNote();
        return;
    }
    // Index 0 is Credit and 1 is Debit, the order given to the radio group; SaveClick reads it
    // back the same way.
    RadioGroup1->setItemIndex(debtors::isCreditNote(NotesQu.str(QStringLiteral("CRDR"))) ? 0 : 1);
    DateTimePicker1->setDate(NotesQu.date(QStringLiteral("CRDR_DATE")));
    AmountEdit->setText(ui::amountText(NotesQu.num(QStringLiteral("CRDRAMOUNT"))));
    TaxEdit->setText(ui::amountText(NotesQu.num(QStringLiteral("GSTAMT"))));
    DescEdit->setText(NotesQu.str(QStringLiteral("DESC")));
    GSTLabel->setText(NotesQu.integer(QStringLiteral("GSTCALC")) != 0 ? QStringLiteral("G.S.T. calculated.")
                                                                       : QStringLiteral("G.S.T. not calculated."));
}

// Runs at each change of the amount during an entry, so a tax typed by hand is replaced if the
// amount is altered afterwards.
void TClientCrDrForm::amountChanged()
{
    if (m_mode == Mode::Browsing || !bGSTEnabled)
        return;
    // Text that is not a number, or an amount of 0.00 or less, leaves the tax as it stands. This
    // is why the "00.00" set by clearNote triggers no calculation.
    const auto amount = ui::parseNumber(AmountEdit->text().trimmed());
    // The invoice's own GST in proportion: none for a zero-rated invoice.
    if (amount && money::cents(*amount) > 0)
        TaxEdit->setText(ui::amountText(
            debtors::invoiceGstOf(*amount, debtors::findInvoiceGst(NotesQu.database(), sInvCliCoy), dGSTPercent)));
}

void TClientCrDrForm::NewClick()
{
    // The mode comes first because it enables the fields, and a disabled field cannot take the
    // focus.
    setMode(Mode::Adding);
    clearNote();
    GSTLabel->clear();
    DateTimePicker1->setFocus();
}

void TClientCrDrForm::EditClick()
{
    if (currentNoteRecNo() == 0) {
        ui::showMessage(QStringLiteral("No credits/debits to edit."), 1);
        return;
    }
    // A note whose GST has been calculated is locked; DeleteClick applies the same test.
    if (NotesQu.integer(QStringLiteral("GSTCALC")) != 0) {
        ui::showMessage(creditors::noteLockedForEditMessage(), 1);
        return;
    }
    setMode(Mode::Editing);
    fOldAmount = NotesQu.num(QStringLiteral("CRDRAMOUNT"));
    sOldType = NotesQu.str(QStringLiteral("CRDR"));
    DateTimePicker1->setFocus();
}

void TClientCrDrForm::SaveClick()
{
    if (m_mode == Mode::Browsing)
        return;
    // Catches only an empty field; "00.00" passes here and is left to the functions that save the
    // note.
    if (AmountEdit->text().trimmed().isEmpty()) {
        ui::showMessage(QStringLiteral("You must enter an amount!"));
        ui::showMessage(notSavedText(), 1);
        return;
    }
    const debtors::CustomerNoteInput input{RadioGroup1->itemIndex() == 0, DateTimePicker1->date(), AmountEdit->value(),
                                           TaxEdit->value(), DescEdit->text()};
    const db::Database db = NotesQu.database();
    // A new note is stored against the invoice's keys, an edited one is found by its RECNO. The
    // navigator is disabled during an edit, so the current row is still the one the edit began
    // with.
    const debtors::Outcome saved =
        m_mode == Mode::Adding
            ? debtors::addCustomerNote(db, iCoyCode, {sInvCliCoy, sCliCode, sInvoiceNo}, input)
            : debtors::editCustomerNote(db, iCoyCode, currentNoteRecNo(), input);
    if (!saved) {
        // An engine error goes to the error box; a refusal is an ordinary message with its own
        // number of beeps. Either way the mode is unchanged, so the input stays for correction.
        if (saved.error.isSet())
            ui::error(saved.text(), 1);
        else
            ui::showMessage(saved.text(), saved.beeps);
        ui::showMessage(notSavedText(), 1);
        return;
    }
    // Needed before closing, since formCanClose refuses in any other mode.
    setMode(Mode::Browsing);
    closeWith(ui::mrOk);
}

// Browsing must be set first, both to allow the close and to let showNote restore the stored row
// over the abandoned input.
void TClientCrDrForm::CancelClick(bool closing)
{
    setMode(Mode::Browsing);
    showNote();
    if (closing)
        close();
}

void TClientCrDrForm::DeleteClick()
{
    const qint64 recNo = currentNoteRecNo();
    if (recNo == 0)
        return;
    if (NotesQu.integer(QStringLiteral("GSTCALC")) != 0) {
        ui::showMessage(creditors::noteLockedForDeleteMessage(), 1);
        return;
    }
    if (!ui::confirm(QStringLiteral("Confirm deletion of this note.")))
        return;
    // The record number was taken before the confirmation, so the note deleted is the one that was
    // current when the button was pressed.
    const debtors::Outcome deleted = debtors::deleteCustomerNote(NotesQu.database(), iCoyCode, recNo);
    if (!deleted) {
        if (deleted.error.isSet())
            ui::error(deleted.text(), 1);
        else
            ui::showMessage(deleted.text(), deleted.beeps);
        return;
    }
    closeWith(ui::mrOk);
}

void TClientCrDrForm::PrintClick()
{
    // Lives only for this call. With a debit note or no note current, iNoteRecNo keeps its initial
    // value and only the invoice and customer are passed.
    TCreditNoteForm printout(this);
    printout.iCoyCode = iCoyCode;
    printout.sInvNum = sInvoiceNo;
    printout.sCliCode = sCliCode;
    // The credit note shown is the one printed.
    if (currentNoteRecNo() != 0 && debtors::isCreditNote(NotesQu.str(QStringLiteral("CRDR"))))
        printout.iNoteRecNo = currentNoteRecNo();
    printout.print();
}
