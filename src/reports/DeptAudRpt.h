#pragma once

// The department audit: every line of one department by account code and date, closed by its income less expense balances.
// Created by the journal-entry report dialog with the selection it builds (JournalReportForm.h).

#include "JournalReportForm.h"

class TDeptAudRptForm : public journal::JournalReportForm {
public:
    explicit TDeptAudRptForm(QWidget *owner = nullptr)
        : journal::JournalReportForm(owner, journal::ReportKind::DeptAudit, false)
    {
    }
};
