#pragma once

// The tax invoice with each line's free text under it: quantity first, no stock-code column, the
// description on one row cut at its column's edge, and under that row the text area, which holds
// the line's texts from the company's invoice text file (the per-line text step QRMemo4Print of
// InvoiceDocument.h), each wrapped at spaces; the line band grows to hold them, and a line
// without text keeps one blank row. The tax captions read "Plus tax :" / "Includes tax of :",
// and the GST number's caption comes from the TaxLabel section of IntSettings.ini. Opened like
// every invoice document (InvoiceDocument.h); the preview offers PDF, text, HTML, CSV and RTF.

#include "InvoiceDocument.h"

class TClientInvoiceText : public documents::InvoiceDocument {
public:
    explicit TClientInvoiceText(QWidget *owner = nullptr);

protected:
    // Where the columns and the text area go: this document's unless a member says.
    struct Columns {
        bool discount = true;
        double descWidth = 80.2;
        double unitsLeft = 101.1, unitsRight = 116.4;  // the units of each line
        double unitsHeadRight = 116.4;                 // where the units heading ends
        double textTop = 4.8, textWidth = 98.7;
    };

    void buildBands(report::Report &rpt) override;
    Columns &columns() { return m_columns; }

private:
    Columns m_columns;
};
