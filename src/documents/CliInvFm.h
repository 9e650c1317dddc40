#pragma once

// The tax invoice of one customer invoice: the company letterhead and logo, the addressee and
// the invoice particulars, one row per invoice line with code, description, quantity, units,
// discount, unit rate and amount, the GST line, the amount due, an optional "PAID" stamp, the
// comment and the standing invoice notes. A4 portrait; later pages carry line rows only. The
// base member of the invoice document family (InvoiceDocument.h).

#include "InvoiceDocument.h"

class TClientInvoice : public documents::InvoiceDocument {
public:
    explicit TClientInvoice(QWidget *owner = nullptr);

protected:
    void buildBands(report::Report &rpt) override;
    // The member without the stock-code column: the description takes its room.
    void leaveOutStockCodes() { m_stockCodes = false; }

private:
    bool m_stockCodes = true;
};
