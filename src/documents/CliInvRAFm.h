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
    // Where the members with a slip place what they share; this document's unless a member says.
    struct SlipBandsStyle {
        // The addressee band: "To :", the "To" block, the address lines, the phone line and "For".
        double toTop = 2.1, toBlockTop = 2.1;
        double addressTops[3] = {12.7, 18.8, 24.9};
        double phoneTop = 31.0, forTop = 37.0;
        // "Invoice Number :", the GST number, "Client code :", "Order/Job No. :", "Date :" and
        // "Payment due by : ".
        double particularTops[6] = {8.2, 14.3, 20.4, 26.5, 32.5, 38.6};
        double paidTop = 6.3;  // of the stamp in the comment and notes band
        // The slip: the customer field under "From :" and its right edge, and whether the slip
        // asks bPrintFooter.
        double fromLeft = 126.7;
        QString nameField = QStringLiteral("FNAME");
        double nameRight = 182.3;
        bool followsPrintFooter = true;
    };

    void buildBands(report::Report &rpt) override;
    // The member without the stock-code column.
    void leaveOutStockCodes() { m_stockCodes = false; }
    SlipBandsStyle &slipBandsStyle() { return m_style; }

    // The bands the members with a slip share, in printing order around their own column
    // headings, lines and tax band.
    void addAddressee(report::Report &rpt);
    void addCommentAndNotes(report::Report &rpt);
    void addPaymentSlip(report::Report &rpt);

private:
    void addHeadingsAndLines(report::Report &rpt);
    void addTaxTotals(report::Report &rpt);

    bool m_stockCodes = true;
    SlipBandsStyle m_style;
};
