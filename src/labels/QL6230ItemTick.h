#pragma once

// The detail item label on Brother QL 62 x 30.5 mm (DK-22205): the code of the stock item the row
// belongs to, one line of description, the currency price.

#include "labels/StockLabelLayout.h"

class TItemsQL6230TicketForm : public labels::StockLabelLayout {
public:
    const labels::LabelDesign &design() const override;
};
