#pragma once

// The price label on Dymo 400 # 99012 (36 x 89 mm), turned: code, description and the
// special-aware currency price, side by side from the right edge.

#include "labels/StockLabelLayout.h"

class TMaterialsDy3689TicketForm : public labels::StockLabelLayout {
public:
    const labels::LabelDesign &design() const override;
};
