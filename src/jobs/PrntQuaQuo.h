#pragma once

// The printed job estimate with the units of each line (see TPrintQuoteForm).

#include "PrntQuo.h"

class TPrintQuantityQuoteForm : public TPrintQuoteForm {
public:
    explicit TPrintQuantityQuoteForm(QWidget *owner = nullptr);
};
