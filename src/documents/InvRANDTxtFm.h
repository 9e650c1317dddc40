#pragma once

// The payment-slip invoice with per-line text (CliInvRATxtFm.h) without the discount column: a
// wider description and text area, and the quantity and units further right.

#include "CliInvRATxtFm.h"

class TClientRANDTxtInvoice : public TClientRATxtInvoice {
public:
    explicit TClientRANDTxtInvoice(QWidget *owner = nullptr);
};
