#pragma once

// The tax invoice without the discount column and without the stock-code column: each line's
// description starts at the left margin and wraps within 88.1 mm.

#include "CliInvNoDiscFm.h"

class TClientInvoiceNSCNoDiscount : public TClientInvoiceNoDiscount {
public:
    explicit TClientInvoiceNSCNoDiscount(QWidget *owner = nullptr);
};
