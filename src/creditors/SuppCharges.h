#pragma once

// Supplier charges maintenance: one supplier's charges (CREDITORS) one at a time with a
// navigator, and the current charge's account lines (LQCRDET) in a list. F2 adds a charge, F3
// edits it, F6 deletes it; F10, F11 and F12 add, edit and delete a line; F4 saves and F5
// cancels whichever is being entered. "Notes" keeps the charge's credit and debit notes. The
// opener sets iCoyCode and sSuppCode and reads the charges table again afterwards.

#include "platform/db/Table.h"
#include "platform/ui/Form.h"

#include "data/CashJournal.h"
#include "creditors/CreditorRecords.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ui {
class DateEdit;
class Grid;
class Navigator;
class NumberEdit;
}  // namespace ui

class TSuppChargesForm : public ui::Form {
    Q_OBJECT
public:
    explicit TSuppChargesForm(QWidget *parent = nullptr);

    int iCoyCode = 0;
    QString sSuppCode;

    // The charge.
    QLineEdit *InvoiceEdit;
    ui::DateEdit *EntryDatePicker;
    ui::DateEdit *DueDatePicker;
    QLineEdit *DescEdit;
    QLabel *TotalLabel;
    QLabel *GSTAmtLabel;
    QLabel *BusAmtLabel;
    QLabel *CreditLabel;
    QLabel *DebitLabel;
    QLabel *PaidLabel;
    QLabel *DueLabel;
    QLabel *GSTStateLabel;
    ui::Navigator *DBNavigator1;
    // Its lines.
    ui::Grid *DBGrid1;
    QLineEdit *AcctEdit;
    QPushButton *SpeedButton1;  // ledger-account picker
    QLabel *AcctLabel;
    QLineEdit *NarrEdit;
    ui::NumberEdit *AmountEdit;
    ui::NumberEdit *TaxEdit;
    // Buttons.
    QPushButton *BitBtn1;  // Add F2
    QPushButton *BitBtn2;  // Edit F3
    QPushButton *BitBtn3;  // Save F4
    QPushButton *BitBtn4;  // Cancel F5
    QPushButton *BitBtn5;  // Delete F6
    QPushButton *BitBtn7;  // Add line F10
    QPushButton *BitBtn8;  // Edit line F11
    QPushButton *BitBtn9;  // Delete line F12
    QPushButton *NotesBtn;
    QPushButton *BitBtn6;  // Exit

    db::Table ChargeTable;
    db::Table LineTable;

    enum class Mode { Browsing, AddingCharge, EditingCharge, AddingLine, EditingLine };
    Mode mode() const { return m_mode; }

protected:
    void formShow() override;

private:
    void setMode(Mode mode);
    void showCharge();
    void showLine();
    void clearCharge();
    void clearLine();
    void lookUpAccount();
    void proposeTax();
    QString currentKey() const;

    void AddClick();
    void EditClick();
    void SaveClick();
    void CancelClick();
    void DeleteClick();
    void AddLineClick();
    void EditLineClick();
    void DeleteLineClick();
    void NotesClick();
    void PickAccountClick();
    void reopenAt(qint64 chargeRecNo, qint64 lineRecNo);

    Mode m_mode = Mode::Browsing;
    data::CompanyGst m_gst;
    creditors::Supplier m_supplier;
    std::optional<data::LedgerAccount> m_account;
};
