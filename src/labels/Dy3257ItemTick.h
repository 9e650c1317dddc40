#pragma once

// The detail item label on Dymo 400 # 11354 (32 x 57 mm): bar code as text, wrapped description, price "$0.00".

#include "labels/StockLabelLayout.h"

class TItemsDY3257TicketForm : public labels::StockLabelLayout {
public:
    const labels::LabelDesign &design() const override;
};
