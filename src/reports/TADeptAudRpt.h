#pragma once

// The tax-adjustment twin of TDeptAudRptForm: the same lines, titles and totals, with the
// business amounts ("Business Amount", with or without GST as selection.bExclTax says) beside
// them. Created by the tax-adjustment dialog.

#include "JournalReportForm.h"

class TTADeptAudRptForm : public journal::JournalReportForm {
public:
    explicit TTADeptAudRptForm(QWidget *owner = nullptr)
        : journal::JournalReportForm(owner, journal::ReportKind::DeptAudit, true)
    {
    }
};
