#pragma once

// The detail item label on Zebra LP 40 x 28 mm (L11384): bar code as text, wrapped description, price "$0.00".

#include "labels/StockLabelLayout.h"

class TMaterialsItemTicketForm : public labels::StockLabelLayout {
public:
    const labels::LabelDesign &design() const override;
};
