#pragma once

// The supplier invoice of an order ("Invoice"): the supplier's invoice number, the dates received
// and due, and the ledger account; "Save" writes the charge header, its one line for the order's
// value and the supplier's next transaction number in one unit (ordering::createOrderInvoice).
// "Save" is enabled only while the invoice number is new for this supplier of the company and
// the account is empty or one of the company's.

#include "StockOrderContext.h"

#include "platform/ui/Form.h"

class TInvOrderForm : public ui::Form {
    Q_OBJECT
public:
    explicit TInvOrderForm(QWidget *parent = nullptr);

    int iCoyCode = 0;
    QString sSuppCode;
    QString sNextTran;  // the supplier's next transaction number, shown
    StockOrderContext *context = nullptr;

    QLineEdit *InvNoEdit;         // "Supplier's invoice number : "
    QLabel *InvLabel;
    ui::DateEdit *ReceivedPicker; // "Date received :"
    ui::DateEdit *DuePicker;      // "Date payment due : "
    QLineEdit *AcctEdit;          // "Journal Account : "
    QPushButton *AcctBtn;         // the account picker
    QLabel *AcctLabel;
    QPushButton *SaveBtn;         // "Save"
    QPushButton *ExitBtn;         // "Exit"

protected:
    void formActivate(bool first) override;

private:
    void checkInvoiceNo();
    void checkAccount();
    void updateSave();
    void AcctBtnClick();
    void SaveBtnClick();

    bool m_invoiceOk = false;
    bool m_accountOk = true;
};
