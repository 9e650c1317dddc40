#pragma once

// Which layout prints a label family on a label size: the table the label choosers choose from.
// The Dymo 19 x 51 stock has price and detail item labels only.

#include "labels/StockLabelLayout.h"

#include "platform/labels/LabelSizes.h"

#include <memory>

namespace labels {

enum class LabelFamily {
    Price,           // price labels, no bar code
    BarcodePrice,    // bar-code price labels
    BarcodeNoPrice,  // bar-code labels without price
    DetailItem,      // labels of an item's detail rows
};

// Whether the family's choosers offer the Dymo 19 x 51 stock.
bool hasDymo11355(LabelFamily family);

// A new layout of the family on the size; nothing where the family has none.
std::unique_ptr<StockLabelLayout> createLayout(LabelFamily family, LabelSize size);

}  // namespace labels
