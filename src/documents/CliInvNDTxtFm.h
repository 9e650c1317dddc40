#pragma once

// The invoice with per-line text (CliInvTxtFm.h) without the discount column: a wider
// description and text area, the units further right, the tax captions "Plus sales tax:" /
// "Includes sales tax of:", and a logo printed whenever the data folder holds the picture (one
// that cannot be loaded is reported and left out).

#include "CliInvTxtFm.h"

class TClientInvoiceNDText : public TClientInvoiceText {
public:
    explicit TClientInvoiceNDText(QWidget *owner = nullptr);
};
