#pragma once

// The tax-adjustment twin of TCashEntriesOnlyReport: the same lines, titles and totals, with the
// business amounts ("Business Amount", with or without GST as selection.bExclTax says) beside
// them. Created by the tax-adjustment dialog.

#include "JournalReportForm.h"

class TTACashEntriesOnlyReport : public journal::JournalReportForm {
public:
    explicit TTACashEntriesOnlyReport(QWidget *owner = nullptr)
        : journal::JournalReportForm(owner, journal::ReportKind::CashOnly, true)
    {
    }
};
