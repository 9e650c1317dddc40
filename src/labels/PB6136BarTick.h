#pragma once

// The bar-code price label on Zebra LP 61 x 36 mm (L10005): code, description, EAN-13 symbol, price "$0.00".

#include "labels/StockLabelLayout.h"

class TMaterialsPB6136BarTicketForm : public labels::StockLabelLayout {
public:
    const labels::LabelDesign &design() const override;
};
