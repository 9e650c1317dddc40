#pragma once

// The bar-code label without price on Dymo 400 # 99012 (36 x 89 mm), turned: the code at the
// right edge above the symbol (top to bottom), the description the label's length beside them.

#include "labels/StockLabelLayout.h"

class TMaterialsDy3689BarNPTicketForm : public labels::StockLabelLayout {
public:
    const labels::LabelDesign &design() const override;
};
