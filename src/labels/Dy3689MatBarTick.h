#pragma once

// The bar-code price label on Dymo 400 # 99012 (36 x 89 mm), turned: code and description at the
// right edge above the symbol (top to bottom), the special-aware currency price beside them.

#include "labels/StockLabelLayout.h"

class TMaterialsDy3689BarTicketForm : public labels::StockLabelLayout {
public:
    const labels::LabelDesign &design() const override;
};
