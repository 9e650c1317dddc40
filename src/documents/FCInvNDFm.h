#pragma once

// The foreign-currency invoice (FCInvFm.h) without the discount column: the description is
// wider and the quantity, units and rate columns sit further right.

#include "FCInvFm.h"

class TFCInvoiceNoDiscount : public TFCInvoiceForm {
public:
    explicit TFCInvoiceNoDiscount(QWidget *owner = nullptr);
};
