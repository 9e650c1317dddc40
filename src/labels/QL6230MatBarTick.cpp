/*
 * Supplies the design row of an upright stock item label that stacks code, description, symbol and
 * price.
 */
#include "labels/QL6230MatBarTick.h"

using labels::BarcodeElement;
using labels::Bold;
using labels::LabelSource;
using labels::LabelDesign;
using labels::Plain;
using labels::PriceText;
using labels::RightAligned;
using labels::Show;

const LabelDesign &TMaterialsQL6230BarTicketForm::design() const
{
    // The stack is tight: the symbol ends at 12.2 + 8.7 = 20.9 and the price starts at 21.0.
    // SpecialAware makes build() shrink the 14-point price to 12 while a special shows.
    static const LabelDesign row{
        .className = "TMaterialsQL6230BarTicketForm",
        .source = LabelSource::StockItems,
        .paperWidth = 62,
        .paperLength = 30,
        .margins = {0, 0, 0, 0},
        .title = labels::horizontalLabelsTitle(),
        .price = PriceText::SpecialAware,
        .texts =
            {
            {Show::Code, 22.0, 2.6, 17.2, 4.5, 10, Bold},
            {Show::Description, 4.0, 7.1, 55.8, 4.5, 8, Plain},
            {Show::Price, 4.0, 21.0, 54.2, 6.1, 14, Bold | RightAligned},
            },
        .barcode = BarcodeElement{.x = 4.0, .y = 12.2, .width = 54.2, .height = 8.7, .digitPoints = 6},
    };
    return row;
}
