#pragma once

// The tax invoice (CliInvFm.h) without the stock-code column: each line's description starts at
// the left margin and takes the code's room. A progress window names the page being laid out
// while the pages are built.

#include "CliInvFm.h"

class TClientInvoiceNoCode : public TClientInvoice {
public:
    explicit TClientInvoiceNoCode(QWidget *owner = nullptr);
};
