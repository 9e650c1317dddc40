/*
 * Turns the base journal-entry dialog into its tax-adjustment variant through virtual hooks and
 * adds no state of its own. The base class's run() asks reportFor() for the form to open, and
 * previewTitle() both names the preview and serves to find one already open.
 */
#include "LQTaxAdjDia.h"

#include "TAAJAudRp1.h"
#include "TAAllCshTRpt.h"
#include "TACashORpt.h"
#include "TADeptAudRpt.h"
#include "TADptCshTRpt.h"
#include "TALQAcTrRp.h"
#include "TALQDptJouRpt.h"
#include "TASumCshTRpt.h"

using journal::ReportKind;

TTaxAdjJournalEntries::TTaxAdjJournalEntries(QWidget *parent) : TAllJournalEntries(parent)
{
    // The base constructor creates this label and hides it, so it can be shown only from here on.
    HelpLabel->show();
}

QString TTaxAdjJournalEntries::captionPrefix() const
{
    return QStringLiteral("Transaction reports (tax adjustments) for : ");
}

QString TTaxAdjJournalEntries::previewTitle() const { return QStringLiteral("Journal audit"); }

std::unique_ptr<journal::JournalReportForm> TTaxAdjJournalEntries::reportFor(ReportKind kind)
{
    switch (kind) {
    case ReportKind::AllEntries:
        return std::make_unique<TTAAllJournalEntriesReport>(this);
    case ReportKind::Department:
        return std::make_unique<TTADptJournalEntriesReport>(this);
    case ReportKind::Summary:
        return std::make_unique<TTASummaryJournalEntriesReport>(this);
    case ReportKind::CashOnly:
        return std::make_unique<TTACashEntriesOnlyReport>(this);
    case ReportKind::AllJournalAudit:
        return std::make_unique<TTAAllJournalAuditRptForm>(this);
    case ReportKind::DeptAudit:
        return std::make_unique<TTADeptAudRptForm>(this);
    case ReportKind::Account:
        return std::make_unique<TTASelAcctTranRptForm>(this);
    case ReportKind::AccountAndDept:
        return std::make_unique<TTASelDeptandJournalRptForm>(this);
    }
    // run() uses the returned form at once, so a kind that routeOf can give needs a case above.
    return nullptr;
}
