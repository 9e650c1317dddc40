#pragma once

// The price label on Zebra LP 40 x 28 mm (L11384): code, wrapped description, price "$0.00".

#include "labels/StockLabelLayout.h"

class TMaterialsTicketForm : public labels::StockLabelLayout {
public:
    const labels::LabelDesign &design() const override;
};
