#pragma once

// The detail item label on Brother QL 29 x 30.5 mm (DK-22210), turned: bar code as text,
// description and the currency price after seven spaces, side by side from the right edge.

#include "labels/StockLabelLayout.h"

class TQL2930ItemsTicketForm : public labels::StockLabelLayout {
public:
    const labels::LabelDesign &design() const override;
};
