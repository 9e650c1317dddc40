#pragma once

// The bar-code label without price on Zebra LP 40 x 28 mm (L11384): code, description, EAN-13 symbol.

#include "labels/StockLabelLayout.h"

class TNoPriceBarTicketForm : public labels::StockLabelLayout {
public:
    const labels::LabelDesign &design() const override;
};
