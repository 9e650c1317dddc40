#pragma once

// The picker of one customer's invoices by customer key, in the order they were entered, with a
// search by number or date: a client refund line of a payment takes its invoice from it. The
// opener sets sClientCoy (customer code "-" company number) and the caption. "Select" sets
// bSelected and sInvoiceNo (the highlighted invoice's number; empty on an empty list) and ends
// with OK; "Close" ends with Cancel.

#include "InvoiceLists.h"

#include "platform/db/Query.h"
#include "platform/ui/Form.h"

#include <QPushButton>

namespace ui {
class Grid;
}

class TClientInvoiceSrchForm : public ui::Form {
    Q_OBJECT
public:
    explicit TClientInvoiceSrchForm(QWidget *parent = nullptr);

    QString sClientCoy;
    // Results.
    bool bSelected = false;
    QString sInvoiceNo;

    ui::Grid *DBGrid1;
    invoicing::InvoiceSearchPanel Search;
    QPushButton *BitBtn1;  // Select
    QPushButton *BitBtn2;  // Close

    db::Query InvoiceQuery;

protected:
    void formActivate(bool first) override;

private:
    void BitBtn1Click();
};
