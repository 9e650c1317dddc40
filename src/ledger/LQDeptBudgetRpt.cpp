/*
 * Narrows the budget report to one department through two overrides that the base class calls
 * while building the document.
 */
#include "LQDeptBudgetRpt.h"

#include "platform/db/Query.h"

TLQDeptBudgetRptForm::TLQDeptBudgetRptForm(QWidget *owner, const db::Database &db) : TLQBudgetRptForm(owner, db) {}

ledger::BudgetReportSelection TLQDeptBudgetRptForm::selection() const
{
    ledger::BudgetReportSelection sel = TLQBudgetRptForm::selection();
    sel.deptLinkCode = sLinkCode;
    return sel;
}

QString TLQDeptBudgetRptForm::departmentName() const
{
    // A failed read and an unknown link code both give an empty name, so neither stops the report.
    db::Query q(m_db, QStringLiteral("SELECT BUSNAME FROM LQCOY WHERE LINKCODE = :sLinkCode ORDER BY ROWID LIMIT 1"));
    q.bind(QStringLiteral("sLinkCode"), sLinkCode);
    return q.open() && !q.eof() ? q.str(QStringLiteral("BUSNAME")) : QString();
}
