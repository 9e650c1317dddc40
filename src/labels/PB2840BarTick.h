#pragma once

// The bar-code price label on Zebra LP 40 x 28 mm (L11384): code, description, EAN-13 symbol, price "$0.00".

#include "labels/StockLabelLayout.h"

class TMaterialsBarTicketForm : public labels::StockLabelLayout {
public:
    const labels::LabelDesign &design() const override;
};
