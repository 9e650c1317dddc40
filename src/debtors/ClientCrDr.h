#pragma once

// The credit and debit notes of one customer invoice: "New F2", "Edit F3", "Save F4", "Delete F6"
// keep them (CustomerNotes.h: each note written with the debtor row's credit or debit total in
// one unit), the navigator moves through them in the order added, and "Print" sends the credit
// note printout straight to the printer. A successful save or delete closes the dialog, as does
// "Cancel F5" (the key F5 cancels and stays). A note included in a GST return can be neither
// edited nor deleted. The opener sets the caption, iCoyCode, sInvCliCoy (the debtor row's
// INVCLILNK), sCliCode, sInvoiceNo and the GST settings the proposed tax follows.

#include "platform/db/Query.h"
#include "platform/ui/Form.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ui {
class DateEdit;
class Navigator;
class NumberEdit;
class RadioGroup;
}  // namespace ui

class TClientCrDrForm : public ui::Form {
    Q_OBJECT
public:
    explicit TClientCrDrForm(QWidget *parent = nullptr);

    // ---- inputs
    int iCoyCode = 0;
    QString sInvCliCoy;
    QString sCliCode;
    QString sInvoiceNo;
    bool bGSTEnabled = false;
    double dGSTPercent = 0.0;
    // Passed by the opener and not used: the job card and the company's pricing.
    QString sCliJobLnk;
    QString sCliJobNo;
    bool bGSTInclusive = true;
    // Results, always false: the dialog posts the debtor totals itself.
    bool bAmountChanged = false;
    bool bIsCredit = false;

    // ---- state
    double fOldAmount = 0.0;
    QString sOldType;

    // ---- controls
    ui::RadioGroup *RadioGroup1;  // " Credit/Debit "
    ui::Navigator *DBNavigator1;
    ui::DateEdit *DateTimePicker1;
    ui::NumberEdit *AmountEdit;
    ui::NumberEdit *TaxEdit;
    QLineEdit *DescEdit;
    QLabel *GSTLabel;
    QLabel *HelpLabel;     // "F1 - Help"
    QPushButton *NewBtn;     // New F2
    QPushButton *EditBtn;    // Edit F3
    QPushButton *CancelBtn;  // Cancel F5
    QPushButton *SaveBtn;    // Save F4
    QPushButton *DeleteBtn;  // Delete F6
    QPushButton *PrintBtn;   // Print

    db::Query NotesQu;

    using Mode = ui::RecordMode;
    Mode mode() const { return m_mode; }
    bool tablesOpen() const { return m_tablesOpen; }
    // The row number of the note shown; 0 when there is none.
    qint64 currentNoteRecNo() const;

    static QString notSavedText() { return QStringLiteral("Save was not successful....try again!"); }

protected:
    void formActivate(bool first) override;
    bool formCanClose() override;

private:
    void setMode(Mode mode);
    void clearNote();
    void showNote();
    void amountChanged();
    void NewClick();
    void EditClick();
    void SaveClick();
    void CancelClick(bool closing);
    void DeleteClick();
    void PrintClick();

    Mode m_mode = Mode::Browsing;
    bool m_tablesOpen = false;
};
