#pragma once

// The account report: the lines of one account code (selection.sAcctCode) by date, with their total.
// Created by the journal-entry report dialog with the selection it builds (JournalReportForm.h).

#include "JournalReportForm.h"

class TSelAcctTranRptForm : public journal::JournalReportForm {
public:
    explicit TSelAcctTranRptForm(QWidget *owner = nullptr)
        : journal::JournalReportForm(owner, journal::ReportKind::Account, false)
    {
    }
};
