#pragma once

// The summary report: one total line per account that is not private, without journal adjustments, for the company or one department (selection.bForDept), with business totals.
// Created by the journal-entry report dialog with the selection it builds (JournalReportForm.h).

#include "JournalReportForm.h"

class TSummaryJournalEntriesReport : public journal::JournalReportForm {
public:
    explicit TSummaryJournalEntriesReport(QWidget *owner = nullptr)
        : journal::JournalReportForm(owner, journal::ReportKind::Summary, false)
    {
    }
};
