#pragma once

// The price label on Dymo 400 # 11354 (32 x 57 mm), lying across: code, wrapped description, price "$0.00".

#include "labels/StockLabelLayout.h"

class TMaterialsDY3257TicketForm : public labels::StockLabelLayout {
public:
    const labels::LabelDesign &design() const override;
};
