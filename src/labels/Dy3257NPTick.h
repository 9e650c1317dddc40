#pragma once

// The bar-code label without price on Dymo 400 # 11354 (32 x 57 mm): code, description, EAN-13 symbol.

#include "labels/StockLabelLayout.h"

class TMaterialsDY3257NPTicketForm : public labels::StockLabelLayout {
public:
    const labels::LabelDesign &design() const override;
};
