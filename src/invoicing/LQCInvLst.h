#pragma once

// The picker of one customer's invoices sorted by number, invoice date or due date, with a
// search by number or date; opened from the invoice window, the recurring-invoice set-up and the
// write-off ledger. The opener sets iCoyCode, sCliCode and the caption and enables or disables
// Select (BitBtn1). "Select" sets bSelected, sInvoiceNo and sClientCode (the highlighted
// invoice's number and customer code; empty on an empty list) and ends with OK; "Close" ends
// with Cancel. The first listing is by number, lowest first.

#include "InvoiceLists.h"

#include "platform/db/Query.h"
#include "platform/ui/Form.h"

#include <QPushButton>

namespace ui {
class Grid;
class Navigator;
}  // namespace ui

class TInvoiceSrchForm : public ui::Form {
    Q_OBJECT
public:
    explicit TInvoiceSrchForm(QWidget *parent = nullptr);

    int iCoyCode = 0;
    QString sCliCode;
    // Results.
    bool bSelected = false;
    QString sInvoiceNo;
    QString sClientCode;

    ui::Grid *DBGrid1;
    ui::Navigator *DBNavigator1;
    invoicing::InvoiceSearchPanel Search;
    QPushButton *BitBtn1;  // Select
    QPushButton *BitBtn2;  // Close

    db::Query InvoiceQuery;

protected:
    void formActivate(bool first) override;

private:
    enum class Sort { InvoiceNo, InvoiceDate, DueDate };
    void buildList(Sort sort);
    void titleClick(int column);
    void BitBtn1Click();

    QString m_direction;  // empty until the first title click: the first listing is ascending
};
