#pragma once

// The price label on Zebra LP 61 x 36 mm (L10005): code, wrapped description, price "$0.00".

#include "labels/StockLabelLayout.h"

class TMaterialsPB6136TicketForm : public labels::StockLabelLayout {
public:
    const labels::LabelDesign &design() const override;
};
