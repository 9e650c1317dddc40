#pragma once

// The hybrid-basis audit report (A4 landscape, previewed as "GST hybrid basis audit report"):
// sales from invoices and customer debit notes as the invoice basis takes them, the zero-rated
// invoices, the invoices' exempt parts, the bad debts recovered, the cash sales (a supplier refund's line among them: the hybrid basis counts the
// refund by its cash), customer credit notes, purchases and partly private purchases from the
// cash journal, and the GST of write-offs; then income, expenses and their balance.

#include "GstAudit.h"

class TGSTHybridAuditRptForm : public gst::AuditReportForm {
public:
    explicit TGSTHybridAuditRptForm(QWidget *owner = nullptr);

    QString iCoyCode;  // the company number as text

    static QString title();
    static const gst::AuditDefinition &layout();

protected:
    QString companyText() const override { return iCoyCode; }
};
