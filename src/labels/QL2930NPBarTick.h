#pragma once

// The bar-code label without price on Brother QL 29 x 30.5 mm (DK-22210), turned: code and
// description at the right edge, the symbol top to bottom filling its box, without quiet zones.

#include "labels/StockLabelLayout.h"

class TQL2930NPBarTicketForm : public labels::StockLabelLayout {
public:
    const labels::LabelDesign &design() const override;
};
