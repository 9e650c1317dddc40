#include "LQBudgetRpt.h"

#include "creditors/ReportOutput.h"
#include "data/CompanyName.h"

#include "platform/report/Preview.h"
#include "platform/ui/Messages.h"

TLQBudgetRptForm::TLQBudgetRptForm(QWidget *owner, const db::Database &db) : m_owner(owner), m_db(db) {}

ledger::BudgetReportSelection TLQBudgetRptForm::selection() const
{
    ledger::BudgetReportSelection sel;
    sel.coyCode = sCoyCode.toInt();
    sel.fullCode = sFullCode;
    sel.type = ledger::BudgetReportType(qBound(0, iReportType, 3));
    sel.today = QDate::currentDate();
    return sel;
}

std::optional<report::Document> TLQBudgetRptForm::document(db::Error *error) const
{
    const ledger::BudgetReportSelection sel = selection();
    QList<ledger::BudgetReportBudget> budgets;
    if (!ledger::budgetReportData(m_db, sel, budgets)) {
        if (error)
            *error = m_db.lastError();
        return std::nullopt;
    }
    const auto rpt = ledger::budgetReport(data::companyName(m_db, sel.coyCode).value_or(QString()), departmentName(),
                                          sel, budgets);
    return rpt->render();
}

report::PreviewWindow *TLQBudgetRptForm::preview()
{
    db::Error error;
    auto doc = document(&error);
    if (!doc) {
        ui::error(QStringLiteral("The budgets could not be read.\n") + error.cause(), 1);
        return nullptr;
    }
    report::PreviewWindow *shown = report::openPreview(std::move(*doc), m_owner);
    if (shown)
        shown->removeMinimiseButton();
    return shown;
}

bool TLQBudgetRptForm::print()
{
    db::Error error;
    auto doc = document(&error);
    if (!doc) {
        ui::error(QStringLiteral("The budgets could not be read.\n") + error.cause(), 1);
        return false;
    }
    return creditors::printStraight(*doc, m_owner);
}
