#pragma once

// The price label on Brother QL 62 x 30.5 mm (DK-22205): centred code, one line of description,
// the special-aware currency price (its box reaches left so that "Was ... now ..." fits).

#include "labels/StockLabelLayout.h"

class TMaterialsQL6230TicketForm : public labels::StockLabelLayout {
public:
    const labels::LabelDesign &design() const override;
};
