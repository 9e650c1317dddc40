#include "BusinessPlanReport.h"

#include "creditors/ReportOutput.h"
#include "data/CompanyName.h"

#include "platform/db/Query.h"
#include "platform/report/Preview.h"
#include "platform/ui/Messages.h"

TBusinessPlanReportForm::TBusinessPlanReportForm(QWidget *owner, const db::Database &db) : m_owner(owner), m_db(db) {}

ledger::BusinessPlanSelection TBusinessPlanReportForm::selection() const
{
    ledger::BusinessPlanSelection sel;
    sel.coyCode = sCoyCode.toInt();
    sel.deptLinkCode = sLinkCode;
    sel.from = dBegin;
    sel.to = dEnd;
    sel.allAccounts = bAllAccts;
    sel.summary = bSummary;
    sel.status = sBudType == QLatin1String("TRIAL") ? QStringLiteral("T")
                 : sBudType == QLatin1String("IN")  ? QStringLiteral("I")
                                                    : QStringLiteral("A");
    return sel;
}

std::optional<report::Document> TBusinessPlanReportForm::document(db::Error *error) const
{
    const ledger::BusinessPlanSelection sel = selection();
    ledger::BusinessPlanData data;
    if (!ledger::businessPlanData(m_db, sel, data)) {
        if (error)
            *error = m_db.lastError();
        return std::nullopt;
    }
    QString deptName;
    if (!sLinkCode.isEmpty()) {
        db::Query q(m_db, QStringLiteral("SELECT BUSNAME FROM LQCOY WHERE LINKCODE = :sLinkCode ORDER BY ROWID LIMIT 1"));
        q.bind(QStringLiteral("sLinkCode"), sLinkCode);
        if (q.open() && !q.eof())
            deptName = q.str(QStringLiteral("BUSNAME"));
    }
    const auto rpt = ledger::businessPlanReport(data::companyName(m_db, sel.coyCode).value_or(QString()), deptName, sel, data);
    return rpt->render();
}

report::PreviewWindow *TBusinessPlanReportForm::preview()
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

bool TBusinessPlanReportForm::print()
{
    db::Error error;
    auto doc = document(&error);
    if (!doc) {
        ui::error(QStringLiteral("The budgets could not be read.\n") + error.cause(), 1);
        return false;
    }
    return creditors::printStraight(*doc, m_owner);
}
