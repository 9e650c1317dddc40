#pragma once

// The bar-code price label on Brother QL 29 x 30.5 mm (DK-22210), turned: code and description at
// the right edge, the symbol top to bottom, the currency price after seven spaces at the left.

#include "labels/StockLabelLayout.h"

class TQL2930MaterialsBarTicketForm : public labels::StockLabelLayout {
public:
    const labels::LabelDesign &design() const override;
};
