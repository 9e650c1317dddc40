#pragma once

// The payments-basis audit report (A4 landscape, previewed as "GST payments basis audit report"): the cash
// journal's sales and income, zero-rated supplies, purchases and expenses, and the business
// share of partly private purchases, each with its totals, and the summary of income, expenses
// and their balance. Partly private income counts in no box and is neither listed nor summed.

#include "GstAudit.h"

class TGSTAuditRptForm : public gst::AuditReportForm {
public:
    explicit TGSTAuditRptForm(QWidget *owner = nullptr);

    QString iCoyCode;  // the company number as text

    static QString title();
    static const gst::AuditDefinition &layout();

protected:
    QString companyText() const override { return iCoyCode; }
};
