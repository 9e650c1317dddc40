#pragma once

// The standing notes of one kind for a company: "Maintain invoice notes." (empty sType), "Notes
// for job cards." ("JOB") or "Notes for quotes/estimates." ("QUOTE"). The list shows the lines
// in the order added; Add F2 and Edit F3 open the line for typing, Save F4 writes it (SaveNote),
// Cancel F5 drops it, Delete F6 removes the current line at once (DeleteNote). Opened with
// iCoyCode and, for a kind other than the invoice notes, sType.

#include "platform/db/Table.h"
#include "platform/ui/Form.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace ui {
class Grid;
}

class TInvoiceNotesForm : public ui::Form {
    Q_OBJECT
public:
    explicit TInvoiceNotesForm(QWidget *parent = nullptr);

    int iCoyCode = 0;
    QString sType;

    bool bBrowsing = true;
    bool bAdding = false;
    bool bEditing = false;
    bool bTablesOpen = false;  // until then, moving in the list leaves the note field alone

    ui::Grid *DBGrid1;
    QGroupBox *NoteGroup;  // "  Active Note  "
    QLineEdit *NoteEdit;   // "Line :"
    QPushButton *AddBtn;     // Add F2
    QPushButton *EditBtn;    // Edit F3
    QPushButton *SaveBtn;    // Save F4
    QPushButton *CancelBtn;  // Cancel F5
    QPushButton *DeleteBtn;  // Delete F6
    QPushButton *ExitBtn;

    db::Table NotesTable;

    bool SaveNote();
    bool DeleteNote();

    static QString noNoteText() { return QStringLiteral("You must enter a note."); }
    static QString saveFailedText() { return QStringLiteral("Save did not succeed. Try again."); }
    static QString nothingToDeleteText() { return QStringLiteral("Nothing to delete."); }
    static QString deleteFailedText() { return QStringLiteral("Delete did not succeed. Try again."); }

protected:
    void formShow() override;

private:
    void setMode(ui::RecordMode mode);
    void showNote();
    void AddClick();
    void EditClick();
    void SaveClick();
    void CancelClick();
    void DeleteClick();
};
