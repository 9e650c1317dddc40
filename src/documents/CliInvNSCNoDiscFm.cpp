/*
 * Switches the stock codes off before the inherited buildBands lays out columns.
 */
#include "CliInvNSCNoDiscFm.h"

TClientInvoiceNSCNoDiscount::TClientInvoiceNSCNoDiscount(QWidget *owner) : TClientInvoiceNoDiscount(owner)
{
    leaveOutStockCodes();
}
