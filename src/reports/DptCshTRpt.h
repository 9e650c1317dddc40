#pragma once

// The department report: the accounts of one department with all their lines, journal adjustments included, their totals and the net revenue; the business column on the expense side and the net line.
// Created by the journal-entry report dialog with the selection it builds (JournalReportForm.h).

#include "JournalReportForm.h"

class TDptJournalEntriesReport : public journal::JournalReportForm {
public:
    explicit TDptJournalEntriesReport(QWidget *owner = nullptr)
        : journal::JournalReportForm(owner, journal::ReportKind::Department, false)
    {
    }
};
