#pragma once

// The invoice in the foreign currency the invoice window's currency dialog set on it: every
// money figure is the stored New Zealand amount times the invoice's exchange rate FCEXRATE
// (foreign units per New Zealand dollar), the rate heading and the total caption name the
// currency code FORCURR, and no GST number is printed. The amount due is the invoice total
// converted and rounded once; where the company's prices exclude GST the tax band shows the
// converted GST, so that the converted lines and tax add up to it. Opened like every invoice
// document (InvoiceDocument.h), without bExclTaxTot; the preview offers PDF, text, HTML and
// Excel.

#include "InvoiceDocument.h"

class TFCInvoiceForm : public documents::InvoiceDocument {
public:
    explicit TFCInvoiceForm(QWidget *owner = nullptr);

    // The converted line amounts printed so far in this run, unrounded.
    double dInvTot = 0.0;

    bool QuickRepBeforePrint() override;

    // After the preparation: the invoice's currency code and exchange rate (0 without one).
    QString currencyCode() const;
    double exchangeRate() const;
    // "Invoice." for a registered company's invoice that is not zero-rated, else "INVOICE".
    QString fcDocumentTitle() const;
    QString fcRateHeading() const;
    QString fcTotalCaption() const;
    // The invoice total and its GST in the currency, each rounded to cents once.
    double convertedTotal(const report::Context &invoice) const;
    double convertedGst(const report::Context &invoice) const;

protected:
    void buildBands(report::Report &rpt) override;
    // The member without the discount column.
    void leaveOutDiscount() { m_discount = false; }

private:
    bool m_discount = true;
};
