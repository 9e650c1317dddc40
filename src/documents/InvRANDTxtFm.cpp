/*
 * Adjusts the inherited column, tax band and title measurements in the constructor, so they are in
 * place before any band is built.
 */
#include "InvRANDTxtFm.h"

TClientRANDTxtInvoice::TClientRANDTxtInvoice(QWidget *owner) : TClientRATxtInvoice(owner)
{
    titleBandStyle().logoTop = 16.1;

    Columns &col = columns();
    col.discount = false;
    col.descWidth = 72.8;
    col.unitsFrom = 105.6;
    col.unitsTo = 120.4;
    col.itemFrom = 127.0;
    col.itemTo = 141.6;
    col.amountFrom = 171.7;
    col.amountTo = 188.9;
    col.rules[0] = 101.6;
    col.rules[1] = 122.0;
    col.textWidth = 99.7;
    col.unitsHeadFrom = 105.8;
    col.unitsHeadTo = 120.1;
    col.itemHeadFrom = 128.9;
    col.itemHeadTo = 137.3;
    col.captionTop = 1.6;
    col.totalTop = 7.7;
    col.totalLayoutTotalPx = 55;
    col.totalsLeft = 106.9;

    documents::TaxBandStyle &tax = taxBandStyle();
    tax.exclTotalCaption = QStringLiteral("Total excluding tax :");
    tax.height = 14.0;
    tax.lineTop = 1.6;
    // Replaces the 14.0 mm height when the total excluding tax is shown; at 96 pixels to the inch
    // it is about 19.8 mm.
    tax.totalLayoutHeightPx = 75;
    tax.totalLayoutLinePx = 30;
}
