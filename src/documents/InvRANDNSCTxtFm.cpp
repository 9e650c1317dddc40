/*
 * Starts descriptions at the left margin, using the width the stock codes occupied.
 */
#include "InvRANDNSCTxtFm.h"

TClientRANDNSCTxtInvoice::TClientRANDNSCTxtInvoice(QWidget *owner) : TClientRANDTxtInvoice(owner)
{
    Columns &col = columns();
    col.stockCode = false;
    col.descLeft = 0.3;
    col.descWidth = 99.7;
    col.headHeight = 10.3;
}
