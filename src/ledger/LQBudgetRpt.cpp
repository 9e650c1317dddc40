/*
 * Reads the budgets selected by the public fields and renders them as a document to preview or
 * print. Both ways out go through readDocument, so a failed read is shown once and nothing is
 * opened or printed. A derived report changes what is read and the name in the title by overriding
 * selection and departmentName.
 */
#include "LQBudgetRpt.h"

#include "ReportPreview.h"

#include "data/CompanyName.h"
#include "platform/report/ReportOutput.h"

TLQBudgetRptForm::TLQBudgetRptForm(QWidget *owner, const db::Database &db) : m_owner(owner), m_db(db) {}

ledger::BudgetReportSelection TLQBudgetRptForm::selection() const
{
    ledger::BudgetReportSelection sel;
    sel.coyCode = sCoyCode.toInt();
    sel.fullCode = sFullCode;
    // The type is held to 0 to 3, so 7 becomes 3 (all) and -1 becomes 0 (active). A company number
    // that is not numeric becomes 0.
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

std::optional<report::Document> TLQBudgetRptForm::readDocument() const
{
    return ledger::readOrShow([this](db::Error *error) { return document(error); }, QStringLiteral("The budgets could not be read."));
}

report::PreviewWindow *TLQBudgetRptForm::preview()
{
    auto doc = readDocument();
    return doc ? ledger::showPreview(std::move(*doc), m_owner) : nullptr;
}

bool TLQBudgetRptForm::print()
{
    auto doc = readDocument();
    return doc && report::printStraight(*doc, m_owner);
}
