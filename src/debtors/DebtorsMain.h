#pragma once

// The outstanding debtors window ("Outstanding debtors for : " and the company): the company's
// invoices that still owe something, earliest due first, read afresh each time the window
// becomes active so that it shows what the windows it opened have done. From it: the
// outstanding invoices report ("Outstanding"), the aged debtors dialog ("Aged Debtors"), the aged
// debtors list with its statements ("Statements") and the overdue statement of the highlighted
// row's customer ("Over due"). The opener sets iCoyCode; nothing is returned.

#include "platform/db/PagedQuery.h"
#include "platform/ui/Form.h"

#include <QPushButton>

namespace ui {
class Grid;
}

class TDebtorsMainForm : public ui::Form {
    Q_OBJECT
public:
    explicit TDebtorsMainForm(QWidget *parent = nullptr);

    int iCoyCode = 0;

    ui::Grid *DBGrid1;
    QPushButton *OutstandingBtn;
    QPushButton *AgedBtn;
    QPushButton *StatementsBtn;
    QPushButton *OverdueBtn;
    QPushButton *ExitBtn;

    db::PagedQuery DebtorsList;

protected:
    void formActivate(bool first) override;

private:
    bool previewBusy();
    void OutstandingClick();
    void AgedClick();
    void StatementsClick();
    void OverdueClick();
};
