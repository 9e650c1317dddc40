#pragma once

// The unpaid-invoice list: every invoice of the company that is not settled (ReceiptLists.h),
// by customer code from Z to A at first; searched by customer code, by last or company name or
// by invoice number as the user types; sorted by a click on any column title, each by its own
// column, the direction turning over on each click. The opener sets iCoyCode and the caption
// and enables or disables Select (SelectBtn). Select ends with the result OK, CodeHolder the
// invoice number ("1045") and sCliCode its customer; on an empty list they are "0" and empty.

#include "debtors/ReceiptLists.h"

#include "platform/db/PagedQuery.h"
#include "platform/ui/Form.h"

#include <QLineEdit>
#include <QPushButton>

namespace ui {
class Grid;
}

class TCoyUnpaidInvoiceListForm : public ui::Form {
    Q_OBJECT
public:
    explicit TCoyUnpaidInvoiceListForm(QWidget *parent = nullptr);

    int iCoyCode = 0;
    // Results.
    QString CodeHolder;
    QString sCliCode;

    QLineEdit *InvNoSrchEdit;  // "Search for invoice no.:"
    QLineEdit *CodeEdit;       // "Code :"
    QPushButton *ClientBtn;    // the customer picker
    QLineEdit *NameEdit;       // "Last/company name :"
    ui::Grid *DBGrid1;
    QPushButton *SelectBtn;
    QPushButton *CloseBtn;
    QPushButton *DisplayAllBtn;

    db::PagedQuery DebtorsList;

    QString sortDirection() const { return m_direction; }
    static QString notAnInvoiceNumberText(const QString &typed);

protected:
    void formActivate(bool first) override;

private:
    void list(debtors::UnpaidOrder order, const debtors::UnpaidFilter &filter = {});
    void listByCustomer();
    void codeChanged();
    void nameChanged();
    void invoiceNoChanged();
    void titleClick(int column);
    void SelectBtnClick();
    void ClientBtnClick();
    void DisplayAllBtnClick();

    QString m_direction = QStringLiteral("DESC");
    debtors::UnpaidOrder m_order = debtors::UnpaidOrder::Customer;
    debtors::UnpaidFilter m_filter;
};
