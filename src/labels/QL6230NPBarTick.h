#pragma once

// The bar-code label without price on Brother QL 62 x 30.5 mm (DK-22205): code, one line of
// description, EAN-13 symbol.

#include "labels/StockLabelLayout.h"

class TQL6230NPBarTicketForm : public labels::StockLabelLayout {
public:
    const labels::LabelDesign &design() const override;
};
