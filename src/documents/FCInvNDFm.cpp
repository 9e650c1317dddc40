/*
 * Turns the discount column off and sets the matching addressee height.
 */
#include "FCInvNDFm.h"

TFCInvoiceNoDiscount::TFCInvoiceNoDiscount(QWidget *owner) : TFCInvoiceForm(owner)
{
    leaveOutDiscount();
    setAddresseeBandHeight(48.7);
}
