#pragma once

// The bar-code price label on Brother QL 62 x 30.5 mm (DK-22205): code, one line of description,
// EAN-13 symbol and the special-aware currency price under it.

#include "labels/StockLabelLayout.h"

class TMaterialsQL6230BarTicketForm : public labels::StockLabelLayout {
public:
    const labels::LabelDesign &design() const override;
};
