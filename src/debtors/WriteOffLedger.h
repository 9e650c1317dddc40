#pragma once

// The write-off window "Write offs maintenance for : ": the company's write-offs in the order
// they were entered (odd rows sky blue) and the "  Current Write off " panel. "Add F2", "Edit F3",
// "Save F4", "Cancel F5" and "Delete F6" keep them through WriteOffPosting.h (each write-off with
// its invoice's written-off total in one unit); the customer and invoice boxes look up as they
// are typed, and a new write-off proposes what the invoice still owes. The opener sets iCoyCode
// and may name a customer and invoice (sClientCode, sInvoiceNo) to start a write-off with: until
// the first successful save, the window starts that write-off whenever it becomes active while
// browsing. No title-bar buttons; "Exit" closes it, never while adding or editing.

#include "platform/db/PagedQuery.h"
#include "platform/ui/Form.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ui {
class DateEdit;
class Grid;
class NumberEdit;
}  // namespace ui

class TWriteOffLedgerForm : public ui::Form {
    Q_OBJECT
public:
    explicit TWriteOffLedgerForm(QWidget *parent = nullptr);

    // ---- inputs
    int iCoyCode = 0;
    QString sClientCode;  // a customer to start a new write-off with (cleared by the first save)
    QString sInvoiceNo;

    // ---- state
    bool bAdding = false, bEditing = false, bBrowsing = true;
    double dOldAmount = 0.0;
    bool bGSTEnabled = false;
    bool bGSTExclusive = false;
    double dGSTPercent = 0.0;

    // ---- controls
    ui::Grid *DBGrid1;
    QGroupBox *CurrentGroup;  // "  Current Write off "
    QLineEdit *CustCodeEdit;
    QPushButton *CustBtn;
    QLabel *CustNameLabel;
    QLineEdit *InvoiceEdit;
    QPushButton *InvoiceBtn;
    QLabel *InvoiceLabel;      // the invoice's description and total
    ui::NumberEdit *AmountEdit;
    ui::DateEdit *DateTimePicker1;
    QLineEdit *DescEdit;
    QLabel *GSTLabel;          // the GST state of the write-off shown
    QLabel *WrittenOffLabel;   // the invoice's written-off total
    QPushButton *ExitBtn;
    QPushButton *AddBtn;     // Add F2
    QPushButton *EditBtn;    // Edit F3
    QPushButton *SaveBtn;    // Save F4
    QPushButton *CancelBtn;  // Cancel F5
    QPushButton *DeleteBtn;  // Delete F6

    db::PagedQuery WriteOffsList;

    bool tablesOpen() const { return m_tablesOpen; }
    // The row number of the write-off selected; 0 when there is none.
    qint64 currentRecNo() const;

protected:
    void formShow() override;
    void formActivate(bool first) override;

private:
    void setMode(ui::RecordMode mode);
    void showWriteOff();
    void clearFields();
    void lookUpCustomer();
    void lookUpInvoice();
    void refreshAt(qint64 recNo);

    void AddClick();
    void EditClick();
    void SaveClick();
    void CancelClick();
    void DeleteClick();
    void CustBtnClick();
    void InvoiceBtnClick();

    ui::RecordMode m_mode = ui::RecordMode::Browsing;
    bool m_tablesOpen = false;
    bool m_showing = false;
    bool m_invoiceFound = false;
    QString m_foundCustomer;  // the customer the last look-up found
};
