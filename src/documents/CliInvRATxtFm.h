#pragma once

// The customer invoice with a payment slip (CliInvRAFm.h) whose lines each carry their free text
// under them, as the invoices with per-line text do (CliInvTxtFm.h): code, description cut on one
// row, quantity, units, discount, unit rate and amount, and under that row the text area with the
// line's texts from the company's invoice text file, wrapped at spaces, the line band growing to
// hold them (a line without text keeps one blank row). The slip prints once a run at the foot of
// the first page, always (bPrintFooter is not read), and names the customer by FULLNAME. With
// bExclTaxTot the tax band shows three lines, the excluding-tax figure printed from the left of
// its column. The preview offers PDF, Excel, text, HTML and RTF.

#include "CliInvRAFm.h"

class TClientRATxtInvoice : public TClientRAInvoice {
public:
    explicit TClientRATxtInvoice(QWidget *owner = nullptr);

protected:
    // Where the columns, the text area and the tax band's lines go: this document's unless a
    // member says. A column's left of 0 with no width leaves it out.
    struct Columns {
        bool stockCode = true, discount = true;
        double descLeft = 27.3, descWidth = 61.1;
        double unitsFrom = 91.3, unitsTo = 106.1;  // the quantity, centred
        double itemFrom = 110.3, itemTo = 124.9;   // the unit of measure, centred
        double amountFrom = 172.5, amountTo = 189.7;
        double rules[4] = {107.2, 125.4, 146.1, 167.5};
        double textLeft = 0.3, textWidth = 88.1;
        // The headings: "Quantity" and "Units" centred over these spans.
        double headHeight = 9.3;
        double unitsHeadFrom = 91.8, unitsHeadTo = 106.1;
        double itemHeadFrom = 114.0, itemHeadTo = 122.5;
        double totalHeadRight = 188.9;
        // The tax band: without bExclTaxTot the caption's and the amount's tops and the total
        // line's; the left edge of its captions.
        double captionTop = 0.8, taxAmountTop = 1.6, totalTop = 8.5;
        int totalLayoutTotalPx = 50;  // the total line's top with bExclTaxTot
        double totalsLeft = 105.3;
    };

    void buildBands(report::Report &rpt) override;
    Columns &columns() { return m_columns; }

private:
    void addHeadingsAndLines(report::Report &rpt);
    void addTaxTotals(report::Report &rpt);

    Columns m_columns;
};
