#pragma once

// The detail item label on Dymo 400 # 11355 (19 x 51 mm), turned: bar code as text, description
// and the currency price after seven spaces, side by side from the right edge.

#include "labels/StockLabelLayout.h"

class TDy1950ItemsTicketForm : public labels::StockLabelLayout {
public:
    const labels::LabelDesign &design() const override;
};
