#pragma once

// The clone of a quick quote into an invoice, "Cloning quote QUO-n to invoice number n": the
// billing date and the date payment is due (today and today + 30 each time the window becomes
// active), the invoice's description (the quote's to start with) and "Transfer text". "Clone"
// writes the invoice with its lines, debtor row and stock (jobs::cloneQuickQuote) and closes on
// "Quote successfully cloned."; a failure says so and leaves the window open with nothing
// written. "Cancel" writes nothing.
//
// Opened by the quick-quote window with sInvNum, sCoyCode, sQuoNum, its quote context, the
// caption and the description preset.

#include "QuickQuoteContext.h"

#include "platform/ui/Form.h"

namespace ui {
class DateEdit;
}

class TCloneQuoteForm : public ui::Form {
    Q_OBJECT
public:
    explicit TCloneQuoteForm(QWidget *parent = nullptr);

    QString sInvNum;
    QString sCoyCode;
    QString sQuoNum;
    QuickQuoteContext *context = nullptr;

    ui::DateEdit *BillDateEdit;  // "Billing date :"
    ui::DateEdit *DueDateEdit;   // "Date payment due: "
    QLineEdit *DescEdit;         // "Description :"
    QCheckBox *TransferCheck;    // "Transfer text"
    QPushButton *CloneBtn;       // "Clone"
    QPushButton *CancelBtn;      // "Cancel"

    bool CloneBtnClick();

protected:
    void formActivate(bool first) override;
};
