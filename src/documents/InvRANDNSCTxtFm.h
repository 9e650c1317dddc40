#pragma once

// The payment-slip invoice with per-line text without the discount column (InvRANDTxtFm.h) and
// without the stock-code column: each line's description starts at the left margin.

#include "InvRANDTxtFm.h"

class TClientRANDNSCTxtInvoice : public TClientRANDTxtInvoice {
public:
    explicit TClientRANDNSCTxtInvoice(QWidget *owner = nullptr);
};
