#pragma once

// The all-entries report: every income and expense account of the company with its lines, account totals, section totals and the net revenue.
// Created by the journal-entry report dialog with the selection it builds (JournalReportForm.h).

#include "JournalReportForm.h"

class TAllJournalEntriesReport : public journal::JournalReportForm {
public:
    explicit TAllJournalEntriesReport(QWidget *owner = nullptr)
        : journal::JournalReportForm(owner, journal::ReportKind::AllEntries, false)
    {
    }
};
