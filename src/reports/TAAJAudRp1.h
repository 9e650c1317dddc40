#pragma once

// The tax-adjustment twin of TAllJournalAuditRptForm: the same lines, titles and totals, with the
// business amounts ("Business Amount", with or without GST as selection.bExclTax says) beside
// them. Created by the tax-adjustment dialog.

#include "JournalReportForm.h"

class TTAAllJournalAuditRptForm : public journal::JournalReportForm {
public:
    explicit TTAAllJournalAuditRptForm(QWidget *owner = nullptr)
        : journal::JournalReportForm(owner, journal::ReportKind::AllJournalAudit, true)
    {
    }
};
