#pragma once

// The tax-adjustment twin of TDptJournalEntriesReport: the same lines, titles and totals, with the
// business amounts ("Business Amount", with or without GST as selection.bExclTax says) beside
// them. Created by the tax-adjustment dialog.

#include "JournalReportForm.h"

class TTADptJournalEntriesReport : public journal::JournalReportForm {
public:
    explicit TTADptJournalEntriesReport(QWidget *owner = nullptr)
        : journal::JournalReportForm(owner, journal::ReportKind::Department, true)
    {
    }
};
