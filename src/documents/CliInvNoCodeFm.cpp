/*
 * Clears the flag that the inherited buildBands reads for its columns.
 */
#include "CliInvNoCodeFm.h"

TClientInvoiceNoCode::TClientInvoiceNoCode(QWidget *owner) : TClientInvoice(owner)
{
    leaveOutStockCodes();
    setShowsProgress(true);
}
