/*
 * Edits the note lines that INVNOTES holds for one company and one kind. formShow narrows the
 * table to those lines, and setMode then switches the form between browsing and typing. The cursor
 * of NotesTable is shared by the grid, the note field and the writes: showNote copies its line
 * into the field, SaveNote writes the field back. iCoyCode and sType have to be set before the
 * form is shown.
 */
#include "InvNotes.h"

#include "data/InvoiceNotes.h"

#include "platform/ui/Colours.h"
#include "platform/ui/Grid.h"

TInvoiceNotesForm::TInvoiceNotesForm(QWidget *parent)
    : ui::Form(parent), NotesTable(db::Database::forAlias(QStringLiteral("KDW")), QStringLiteral("INVNOTES"))
{
    setWindowTitle(QStringLiteral("Maintain invoice notes."));
    setHelpContext(615);
    resize(620, 420);

    DBGrid1 = addGrid(body(), QStringLiteral("DBGrid1"));
    DBGrid1->addColumn(QStringLiteral("Note"), QStringLiteral("NOTE")).width(400).minWidth(400).widening();
    DBGrid1->setTable(&NotesTable);

    NoteGroup = addGroup(QStringLiteral("  Active Note  "), QStringLiteral("NoteGroup"));
    auto *fields = addFields(boxOf(NoteGroup));
    NoteEdit = addEdit(fields, QStringLiteral("Line :"), QStringLiteral("NoteEdit"));
    NoteEdit->setMaxLength(250);

    auto *buttons = addRow();
    AddBtn = addButton(buttons, QStringLiteral("Add F2"), QStringLiteral("AddBtn"), [this] { AddClick(); });
    EditBtn = addButton(buttons, QStringLiteral("Edit F3"), QStringLiteral("EditBtn"), [this] { EditClick(); });
    SaveBtn = addButton(buttons, QStringLiteral("Save F4"), QStringLiteral("SaveBtn"), [this] { SaveClick(); });
    CancelBtn = addButton(buttons, QStringLiteral("Cancel F5"), QStringLiteral("CancelBtn"), [this] { CancelClick(); });
    DeleteBtn = addButton(buttons, QStringLiteral("Delete F6"), QStringLiteral("DeleteBtn"), [this] { DeleteClick(); });
    buttons->addStretch();
    ExitBtn = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });

    highlightOnFocus({NoteEdit});
    // Only browsing lets a cursor move refill the field; otherwise the moves made by an insert or
    // a post would overwrite what the user typed.
    connect(&NotesTable, &db::Table::afterScroll, this, [this] {
        if (bTablesOpen && bBrowsing)
            showNote();
    });
}

void TInvoiceNotesForm::formShow()
{
    if (sType == QLatin1String("JOB")) {
        setWindowTitle(QStringLiteral("Notes for job cards."));
        setBackground(QColor(255, 228, 181));
    } else if (sType == QLatin1String("QUOTE")) {
        setWindowTitle(QStringLiteral("Notes for quotes/estimates."));
        setBackground(ui::colours::darkSeaGreen());
    } else {
        setWindowTitle(QStringLiteral("Maintain invoice notes."));
        setBackground(ui::colours::darkSeaGreen());
    }
    // Index, range and filter are set before the table opens: the range on the company index picks
    // the company, the filter then keeps the one kind.
    NotesTable.setIndexName(QStringLiteral("COYCODE"));
    NotesTable.setRange(iCoyCode);
    NotesTable.setFilter(QStringLiteral("DEPTCODE = ?"), {data::noteKindCode(sType)});
    if (!NotesTable.open())
        ui::error(NotesTable.lastError().text);
    // After a failed open this stays false and showNote empties the field, but the form still
    // comes up in browsing mode.
    bTablesOpen = NotesTable.isOpen();
    setMode(ui::RecordMode::Browsing);
    showNote();
}

// The one place where the mode changes. The three flags are derived from the same value, so no two
// can be true together, and the buttons, list and field follow them.
void TInvoiceNotesForm::setMode(ui::RecordMode mode)
{
    bBrowsing = mode == ui::RecordMode::Browsing;
    bAdding = mode == ui::RecordMode::Adding;
    bEditing = mode == ui::RecordMode::Editing;
    // Edit and Delete stay offered on an empty list: Edit then types a first line, Delete
    // says there is nothing to delete.
    ui::RecordButtons{AddBtn, EditBtn, SaveBtn, CancelBtn, DeleteBtn}.enable(mode, true);
    // While a line is being typed, Save or Cancel has to end it before the form can be left by
    // this button.
    ExitBtn->setEnabled(bBrowsing);
    // Moving the cursor while a line is typed would post it: the list waits for Save or Cancel.
    DBGrid1->setEnabled(bBrowsing);
    NoteGroup->setEnabled(!bBrowsing);
}

void TInvoiceNotesForm::showNote()
{
    if (!NotesTable.isOpen() || NotesTable.isEmpty()) {
        NoteEdit->clear();
        if (NoteEdit->isEnabled())
            NoteEdit->setFocus();
        return;
    }
    NoteEdit->setText(NotesTable.str(QStringLiteral("NOTE")));
}

void TInvoiceNotesForm::AddClick()
{
    // The mode comes first because it enables the group, and a disabled field cannot take the
    // focus. No row is inserted yet; that waits for SaveNote.
    setMode(ui::RecordMode::Adding);
    NoteEdit->clear();
    NoteEdit->setFocus();
}

void TInvoiceNotesForm::EditClick()
{
    setMode(ui::RecordMode::Editing);
    NoteEdit->setFocus();
    NoteEdit->selectAll();
}

// Writes the field to a new or the current row and returns false when the table refuses the edit
// or the post. It leaves the mode alone, which is the caller's task.
bool TInvoiceNotesForm::SaveNote()
{
    // Editing an empty list has no current line to change: the typed line becomes the first.
    if (bAdding || NotesTable.isEmpty())
        NotesTable.insert();
    else if (!NotesTable.edit())
        return false;
    // Company and kind are written on an edit too, which keeps the row inside the range and filter
    // of the list.
    NotesTable.setValue(QStringLiteral("COYCODE"), iCoyCode);
    NotesTable.setValue(QStringLiteral("DEPTCODE"), data::noteKindCode(sType));
    NotesTable.setValue(QStringLiteral("NOTE"), NoteEdit->text());
    if (!NotesTable.post()) {
        // Drops the pending row, so that another Save starts from a table that is not halfway
        // through a change.
        NotesTable.cancel();
        return false;
    }
    return true;
}

void TInvoiceNotesForm::SaveClick()
{
    if (NoteEdit->text().isEmpty()) {
        ui::showMessage(noNoteText());
        NoteEdit->setFocus();
        return;
    }
    // On failure the mode and the typed text stay, so the user can press Save again.
    if (!SaveNote()) {
        ui::showMessage(saveFailedText());
        NoteEdit->setFocus();
        return;
    }
    setMode(ui::RecordMode::Browsing);
    showNote();
}

// The table has nothing to undo, since it is touched only on saving; showing the current line
// again discards the typing.
void TInvoiceNotesForm::CancelClick()
{
    setMode(ui::RecordMode::Browsing);
    showNote();
}

bool TInvoiceNotesForm::DeleteNote() { return NotesTable.remove(); }

void TInvoiceNotesForm::DeleteClick()
{
    if (!NotesTable.isOpen() || NotesTable.isEmpty()) {
        ui::showMessage(nothingToDeleteText());
        return;
    }
    if (!DeleteNote())
        ui::showMessage(deleteFailedText());
    // Shows the line the cursor stands on after the removal, or clears the field when the last one
    // has gone.
    showNote();
}
