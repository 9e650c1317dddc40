#pragma once

// The tax invoice without the discount column: code, description, quantity, unit, unit rate and
// amount, a discount stored on a line shown nowhere. Its tax captions ("Plus sales tax:",
// "Includes sales tax of:", "Total excluding tax:") are bold and underlined, the "PAID" stamp is
// 24 points in medium grey, and the GST number's caption comes from the TaxLabel section of
// IntSettings.ini. Opened like every invoice document (InvoiceDocument.h); the preview offers
// PDF, text, HTML and Excel.

#include "InvoiceDocument.h"

class TClientInvoiceNoDiscount : public documents::InvoiceDocument {
public:
    explicit TClientInvoiceNoDiscount(QWidget *owner = nullptr);

protected:
    void buildBands(report::Report &rpt) override;
    // The member without the stock-code column.
    void leaveOutStockCodes() { m_stockCodes = false; }

private:
    bool m_stockCodes = true;
};
