#pragma once

// The detail item label on Zebra LP 61 x 36 mm (L10005): bar code as text, wrapped description, price "$0.00".

#include "labels/StockLabelLayout.h"

class TItemPB6136TicketForm : public labels::StockLabelLayout {
public:
    const labels::LabelDesign &design() const override;
};
