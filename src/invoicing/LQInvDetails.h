#pragma once

// The invoice line editor "Invoice details maintenance for : " and the company: adds a line to
// the invoice shown in the invoice window ("ADD") or edits its current line ("ED"), a stock line
// of an item found by its code or bar code, or a free line with a description and an amount of
// its own. "Save F2" saves the line with its stock and the invoice's totals (InvoiceLineSave.h)
// and closes; "Cancel F5" closes. A line of an invoice with payments (bBilled) changes only its
// description.
//
// Opened by the invoice window with context (its invoice context), sCliCode, sActType and
// bBilled. No results: the window reads the invoice's totals again afterwards.

#include "StockLineEntry.h"

#include "platform/ui/Form.h"

class TLQInvoiceDetailsForm : public ui::Form, public invoicing::StockLineEntry {
    Q_OBJECT
public:
    explicit TLQInvoiceDetailsForm(QWidget *parent = nullptr);

    QPushButton *SaveBtn;    // "Save F2"
    QPushButton *CancelBtn;  // "Cancel F5"

    // "Save F2": false when the line was not saved and the editor stays open.
    bool SaveDetails();

protected:
    void formActivate(bool first) override;
};
