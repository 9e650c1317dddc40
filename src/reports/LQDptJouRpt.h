#pragma once

// The account-and-department report: the lines of one account code in one department, with their total; no page when there is none.
// Created by the journal-entry report dialog with the selection it builds (JournalReportForm.h).

#include "JournalReportForm.h"

class TSelDeptandJournalRptForm : public journal::JournalReportForm {
public:
    explicit TSelDeptandJournalRptForm(QWidget *owner = nullptr)
        : journal::JournalReportForm(owner, journal::ReportKind::AccountAndDept, false)
    {
    }
};
