#pragma once

// The bar-code label without price on Zebra LP 61 x 36 mm (L10005): code, description, EAN-13 symbol.

#include "labels/StockLabelLayout.h"

class TPB6136NPBarTicketForm : public labels::StockLabelLayout {
public:
    const labels::LabelDesign &design() const override;
};
