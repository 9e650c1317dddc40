/*
 * Clears the stock-code flag that the inherited addHeadingsAndLines reads for headings and lines.
 */
#include "CliInvRANSCFm.h"

TClientRANSCInvoice::TClientRANSCInvoice(QWidget *owner) : TClientRAInvoice(owner) { leaveOutStockCodes(); }
