#pragma once

// The tax-adjustment twin of TAllJournalEntriesReport: the same lines, titles and totals, with the
// business amounts ("Business Amount", with or without GST as selection.bExclTax says) beside
// them. Created by the tax-adjustment dialog.

#include "JournalReportForm.h"

class TTAAllJournalEntriesReport : public journal::JournalReportForm {
public:
    explicit TTAAllJournalEntriesReport(QWidget *owner = nullptr)
        : journal::JournalReportForm(owner, journal::ReportKind::AllEntries, true)
    {
    }
};
