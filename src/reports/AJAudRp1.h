#pragma once

// The all-journal audit: every line of the company by account code and date, closed by the income less the expense balances.
// Created by the journal-entry report dialog with the selection it builds (JournalReportForm.h).

#include "JournalReportForm.h"

class TAllJournalAuditRptForm : public journal::JournalReportForm {
public:
    explicit TAllJournalAuditRptForm(QWidget *owner = nullptr)
        : journal::JournalReportForm(owner, journal::ReportKind::AllJournalAudit, false)
    {
    }
};
