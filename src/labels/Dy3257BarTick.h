#pragma once

// The bar-code price label on Dymo 400 # 11354 (32 x 57 mm): code, description, EAN-13 symbol, price "$0.00".

#include "labels/StockLabelLayout.h"

class TMaterialsDY3257BarTicketForm : public labels::StockLabelLayout {
public:
    const labels::LabelDesign &design() const override;
};
