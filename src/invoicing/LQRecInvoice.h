#pragma once

// Setting up a company's recurring invoices: the schedules in a list, each with its customer, the
// invoice its next run copies, the purchase order, description, amount and tax every new invoice
// carries, and the next payment due and run dates. A new schedule is made from an invoice of the
// customer (Add, with the customer and invoice pickers) and its schedule editor opens at once;
// Edit changes everything but the customer; Schedule opens the editor (RecInvDet.h) on the
// current one; Delete removes it (the invoices it produced stay). Opened by the recurring invoice
// run with iCoyCode; no result (the run reads its list of due schedules again).

#include "platform/db/Table.h"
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

class TLQRecInvoiceForm : public ui::Form {
    Q_OBJECT
public:
    explicit TLQRecInvoiceForm(QWidget *parent = nullptr);

    int iCoyCode = 0;

    bool bBrowsing = true;
    bool bAdding = false;
    bool bEditing = false;
    bool bValidClient = false;   // the customer code entered was found
    bool bValidInvoice = false;  // the invoice number entered was found

    db::Table RecInvTable;  // the company's schedules, in the order they were added

    ui::Grid *DBGrid1;
    QGroupBox *DetailGroup;        // "  Recurring invoice details  "
    QLineEdit *ClientCodeEdit;     // "Customer code :"
    QPushButton *ClientBtn;        // the customer picker
    QLabel *ClientNameLabel;
    QLineEdit *InvoiceNoEdit;      // "Last invoice :"
    QPushButton *InvoiceBtn;       // the invoice picker
    QLineEdit *OrderNoEdit;        // "Purchase order (if any):"
    QLineEdit *DescEdit;           // "Description :"
    ui::NumberEdit *AmountEdit;    // "Amount :"
    ui::NumberEdit *TaxEdit;       // "Tax :"
    ui::DateEdit *DueDateEdit;     // "Next payment due date :"
    ui::DateEdit *NextRunEdit;     // "Next run date :"
    QPushButton *AddBtn;
    QPushButton *EditBtn;
    QPushButton *SaveBtn;
    QPushButton *CancelBtn;
    QPushButton *DeleteBtn;
    QPushButton *ScheduleBtn;
    QPushButton *ExitBtn;

    void FindClient(const QString &code);
    void GetInvoiceNo(const QString &number);
    // Writes the schedule (a new row when adding, the current one when editing); false, with the
    // message shown, when it could not be saved.
    bool SaveTrans();

    static QString clientNotFoundText() { return QStringLiteral("Customer code not found"); }
    static QString invoiceNotFoundText() { return QStringLiteral("Invoice could not be found."); }
    static QString invalidClientText() { return QStringLiteral("Customer code selected is not valid.  Please reselect."); }
    static QString invalidInvoiceText() { return QStringLiteral("Invoice number selected is not valid.  Please reselect."); }
    static QString notSavedText() { return QStringLiteral("Recurring invoice could not be saved.  Try again."); }
    static QString confirmDeleteText() { return QStringLiteral("Confirm you wish to delete this recurring invoice?"); }
    static QString notDeletedText() { return QStringLiteral("Could not delete the current record. Check it is not being used."); }
    static QString noneSetUpText() { return QStringLiteral("No recurring invoices set up.  Click Add to create."); }
    static QString saveOrCancelText() { return QStringLiteral("Save or cancel before exiting!"); }

protected:
    void formShow() override;
    bool formCanClose() override;

private:
    void setMode(ui::RecordMode mode);
    void DisplayTrans();
    void ClearFields();
    // Shows why the customer or the invoice cannot be saved; true when both were found.
    bool entriesValid();
    void AddClick();
    void EditClick();
    void SaveClick();
    void CancelClick();
    void DeleteClick();
    void ScheduleClick();
    void ClientBtnClick();
    void InvoiceBtnClick();
    void openSchedule(bool newSchedule, const QString &caption);

    bool m_displaying = false;
    QString m_clientCode;  // the customer found by the last look-up
    QString m_clientName;
};
