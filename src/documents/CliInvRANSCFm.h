#pragma once

// The customer invoice with a payment slip, without the stock-code column: no "Code" heading,
// and each line's description starts at the left margin.

#include "CliInvRAFm.h"

class TClientRANSCInvoice : public TClientRAInvoice {
public:
    explicit TClientRANSCInvoice(QWidget *owner = nullptr);
};
