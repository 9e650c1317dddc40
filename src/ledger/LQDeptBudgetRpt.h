#pragma once

// The budget report of one department (A4 portrait, previewed as "Budget report"): the company
// report with the department's link code in place of the company number in every selection,
// its name in the title and short dates on the periods. The dialog also sets sLinkCode.

#include "LQBudgetRpt.h"

class TLQDeptBudgetRptForm : public TLQBudgetRptForm {
public:
    TLQDeptBudgetRptForm(QWidget *owner, const db::Database &db);

    QString sLinkCode;

protected:
    ledger::BudgetReportSelection selection() const override;
    QString departmentName() const override;
};
