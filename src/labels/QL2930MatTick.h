#pragma once

// The price label on Brother QL 29 x 30.5 mm (DK-22210), turned: code, description and the
// currency price after seven spaces, side by side from the right edge.

#include "labels/StockLabelLayout.h"

class TQL2930MaterialsTicketForm : public labels::StockLabelLayout {
public:
    const labels::LabelDesign &design() const override;
};
