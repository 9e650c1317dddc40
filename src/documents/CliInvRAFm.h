#pragma once

// The customer invoice with a payment slip: the tax invoice (CliInvFm.h) laid out for a slip
// that the customer tears off and returns with a cheque. The slip ("PAYMENT SLIP", from whom, the
// invoice's date, number and total, a line for the amount paid, and the company's name, address
// and description) is a page footer at the foot of the first page, printed once per run and only
// while bPrintFooter is set. The body carries the total in its tax band ("Total Amount Due : ");
// a summary band follows only for a comment or the standing notes. The tax caption is taken from
// the TaxLabel section of IntSettings.ini. Opened like every invoice document (InvoiceDocument.h);
// the preview offers PDF, Excel, CSV, text, HTML and RTF.

#include "InvoiceDocument.h"

class TClientRAInvoice : public documents::InvoiceDocument {
public:
    explicit TClientRAInvoice(QWidget *owner = nullptr);

    bool bPrintFooter = false;    // the slip may print: set when the document is made
    bool bFooterPrinted = false;  // the slip has printed in the current run

    bool QuickRepBeforePrint() override;
    QString companyPhoneLine() const override;

protected:
    void buildBands(report::Report &rpt) override;
    // The member without the stock-code column.
    void leaveOutStockCodes() { m_stockCodes = false; }

private:
    void addAddressee(report::Report &rpt);
    void addHeadingsAndLines(report::Report &rpt);
    void addTaxTotals(report::Report &rpt);
    void addCommentAndNotes(report::Report &rpt);
    void addPaymentSlip(report::Report &rpt);

    bool m_stockCodes = true;
};
