#pragma once

// The picker of one customer's invoices that have a debtor row, with what each has been paid:
// the customer-receipt dialogs take an invoice number from it. The opener sets iCoyCode (the
// company number as text), sCliCode and the caption, and enables Select (BitBtn1) only when a
// choice may be taken. On the result OK, bSelected is set and CodeHolder holds the invoice's
// number. The first listing is by invoice date, latest first.

#include "platform/db/Query.h"
#include "platform/ui/Form.h"

#include <QPushButton>

namespace ui {
class Grid;
class Navigator;
}  // namespace ui

class TClientInvoiceListForm : public ui::Form {
    Q_OBJECT
public:
    explicit TClientInvoiceListForm(QWidget *parent = nullptr);

    QString iCoyCode;  // the company number as text
    QString sCliCode;
    // Results.
    bool bSelected = false;
    QString CodeHolder;

    ui::Grid *DBGrid1;
    ui::Navigator *DBNavigator1;
    QPushButton *BitBtn1;  // Select
    QPushButton *BitBtn2;  // Close

    db::Query InvoiceQuery;

    static QString noInvoicesText() { return QStringLiteral("No invoices for this client. Cancel and change client."); }

protected:
    void formActivate(bool first) override;

private:
    enum class Sort { InvoiceDate, InvoiceNo, DueDate };
    void buildList(Sort sort);
    void titleClick(int column);
    void BitBtn1Click();

    QString m_direction = QStringLiteral("DESC");
};
