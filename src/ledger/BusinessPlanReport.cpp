/*
 * Turns the dialog's choices into a selection, reads the budgets for it and renders them as a
 * document for the preview window or the printer. The public fields must be set first, as
 * selection() reads them at each call. preview() and print() share readDocument(), so a failed
 * read ends both in the same way.
 */
#include "BusinessPlanReport.h"

#include "ReportPreview.h"

#include "data/CompanyName.h"
#include "platform/report/ReportOutput.h"

#include "platform/db/Query.h"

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
    // "TRIAL" gives T and "IN" gives I; any other text, "ACT" included, gives A.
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
        // A department that cannot be found or read only leaves its name blank. A failed read of
        // the budgets is what stops the report.
        if (q.open() && !q.eof())
            deptName = q.str(QStringLiteral("BUSNAME"));
    }
    const auto rpt = ledger::businessPlanReport(data::companyName(m_db, sel.coyCode).value_or(QString()), deptName, sel, data);
    return rpt->render();
}

std::optional<report::Document> TBusinessPlanReportForm::readDocument() const
{
    return ledger::readOrShow([this](db::Error *error) { return document(error); }, QStringLiteral("The budgets could not be read."));
}

report::PreviewWindow *TBusinessPlanReportForm::preview()
{
    auto doc = readDocument();
    // The document is moved into the preview, so it must not be used after this.
    return doc ? ledger::showPreview(std::move(*doc), m_owner) : nullptr;
}

bool TBusinessPlanReportForm::print()
{
    auto doc = readDocument();
    return doc && report::printStraight(*doc, m_owner);
}
