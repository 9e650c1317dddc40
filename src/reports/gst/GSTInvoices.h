#pragma once

// The invoice-basis audit report (A4 portrait, previewed as "GST invoice basis audit report"): the
// invoiced
// expenses (supplier charges with GST, customer credit notes, the GST of write-offs, supplier
// debit notes, part-private charges) and the cash purchases paid without a charge, then the
// invoiced income (customer invoices, always printed, their exempt parts, customer debit notes,
// supplier refunds, supplier credit notes, bad debts recovered) and the cash sales banked
// without an invoice; each section with its
// own column headings and totals, then income, expenses and the net.

#include "GstAudit.h"

class TGSTInvoicesForm : public gst::AuditReportForm {
public:
    explicit TGSTInvoicesForm(QWidget *owner = nullptr);

    QString sCoycode;  // the company number as text

    static QString title();
    static const gst::AuditDefinition &layout();

protected:
    QString companyText() const override { return sCoycode; }
};
