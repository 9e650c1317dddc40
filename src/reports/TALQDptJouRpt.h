#pragma once

// The tax-adjustment twin of TSelDeptandJournalRptForm: the same lines, titles and totals, with the
// business amounts ("Business Amount", with or without GST as selection.bExclTax says) beside
// them. Created by the tax-adjustment dialog.

#include "JournalReportForm.h"

class TTASelDeptandJournalRptForm : public journal::JournalReportForm {
public:
    explicit TTASelDeptandJournalRptForm(QWidget *owner = nullptr)
        : journal::JournalReportForm(owner, journal::ReportKind::AccountAndDept, true)
    {
    }
};
