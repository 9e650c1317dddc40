#pragma once

// The cash-only report: the lines not banked of the accounts that are not private.
// Created by the journal-entry report dialog with the selection it builds (JournalReportForm.h).

#include "JournalReportForm.h"

class TCashEntriesOnlyReport : public journal::JournalReportForm {
public:
    explicit TCashEntriesOnlyReport(QWidget *owner = nullptr)
        : journal::JournalReportForm(owner, journal::ReportKind::CashOnly, false)
    {
    }
};
