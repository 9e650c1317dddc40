#pragma once

// The invoice generator of the client order window: the billing and due dates, the description
// and purchase order of the invoice, and "Tax exempt". "Generate F2" writes the invoice of the
// order shown (ordering::generateOrderInvoice) and closes on success with the invoice's number;
// a failure keeps the dialog open for another attempt, which takes a new number.
//
// The client order window sets iCoyCode, sCliCode, sOrdNum and its context before showing it.

#include "ClientOrderContext.h"

#include "platform/ui/Form.h"

class QCheckBox;

class TGenerateOrderInvoiceForm : public ui::Form {
    Q_OBJECT
public:
    explicit TGenerateOrderInvoiceForm(QWidget *parent = nullptr);

    int iCoyCode = 0;
    QString sCliCode;
    QString sOrdNum;
    ClientOrderContext *context = nullptr;

    // Result: the invoice written (empty: none).
    QString sInvoiceNo;

    ui::DateEdit *BillDatePicker;  // "Billing date :"
    ui::DateEdit *DueDatePicker;   // "Date payment due: "
    QLineEdit *DescEdit;           // "Description :"
    QLineEdit *OrderNoEdit;        // "Purchase order :"
    QCheckBox *TaxExemptCheck;     // "Tax exempt"
    QPushButton *GenerateBtn;      // "Generate F2"
    QPushButton *CancelBtn;        // "Cancel F5"

protected:
    void formShow() override;

private:
    void GenerateInvoice();
};
