#pragma once

// The invoice list "Invoices list for : " of one company: every invoice with its debtor row, or
// only the unpaid, paid or written-off ones (one owing rule, whatever the sort), sorted by due
// date, invoice number or customer. Opened from the invoice window with iCoyCode; read only.
//
// "Quick Pay" records a payment of the highlighted unpaid invoice (the debtors subsystem's
// TInvoicePaymentForm) and "Statement" prints the statement of its customer through the debtors
// subsystem's dialog; until that dialog exists the button stays disabled.

#include "platform/db/Query.h"
#include "platform/ui/Form.h"

#include <QPushButton>

namespace ui {
class Grid;
class RadioGroup;
}  // namespace ui

class TInvoicesMainForm : public ui::Form {
    Q_OBJECT
public:
    explicit TInvoicesMainForm(QWidget *parent = nullptr);

    int iCoyCode = 0;

    ui::RadioGroup *RadioGroup1;  // " Status "
    ui::Grid *DBGrid1;
    QPushButton *QuickPayBtn;
    QPushButton *StatementBtn;
    QPushButton *ExitBtn;

    db::Query InvoiceQuery;

    enum Status { All = 0, Unpaid = 1, Paid = 2, WrittenOff = 3 };
    enum class Sort { DueDate, InvoiceNo, Customer };
    Status status() const { return m_status; }
    Sort sort() const { return m_sort; }
    QString direction() const { return m_direction; }

    static QString unpaidOnlyText() { return QStringLiteral("Please click 'unpaid' invoices only."); }
    static QString nothingToPayText() { return QStringLiteral("No invoice to pay."); }

    void QuickPayClick();

protected:
    void formActivate(bool first) override;

private:
    void buildList(Status status, Sort sort);
    void titleClick(int column);

    Status m_status = All;
    Sort m_sort = Sort::DueDate;
    QString m_direction = QStringLiteral("DESC");
};
