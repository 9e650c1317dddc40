#pragma once

// The detail item label on Dymo 400 # 99012 (36 x 89 mm), turned: bar code as text, description
// and the currency price, side by side from the right edge.

#include "labels/StockLabelLayout.h"

class TItemsDy3689TicketForm : public labels::StockLabelLayout {
public:
    const labels::LabelDesign &design() const override;
};
