#pragma once

// The tax invoice of a job card: a short layout with a description and an amount per line, the
// job card among the invoice particulars ("Job Card :", "Payment due :") and "Total Payable : "
// as its total. Its letterhead has no logo: the logo area stays empty. A line prints LINEAMT
// whatever the company's GST registration; the "PAID" stamp belongs to the tax band, so an
// invoice without GST never shows it. The GST number's caption comes from the TaxLabel section
// of IntSettings.ini. It has no "Total excluding tax" line and no phone line (bExclTaxTot and
// bIncPhNo are not read). The customer's address comes from its own address row, whether it has
// job cards or not. Opened like every invoice document (InvoiceDocument.h); the preview offers
// text, CSV, PDF (the default), HTML and Excel.

#include "InvoiceDocument.h"

class TJobInvoice : public documents::InvoiceDocument {
public:
    explicit TJobInvoice(QWidget *owner = nullptr);

protected:
    void buildBands(report::Report &rpt) override;

private:
    void addAddressee(report::Report &rpt);
};
