/*
 * Describes a 59 by 36.78 stock item label with code, description, price and bar-code symbol as
 * one constant table behind design().
 */
#include "labels/Dy3257BarTick.h"

using labels::BarcodeElement;
using labels::Bold;
using labels::LabelSource;
using labels::LabelDesign;
using labels::PriceText;
using labels::RightAligned;
using labels::Show;
using labels::Wrapped;

const LabelDesign &TMaterialsDY3257BarTicketForm::design() const
{
    // The description has to end above the symbol: 12.4 + 6.1 = 18.5, and the symbol starts at
    // 19.3. A taller description needs the symbol moved down.
    static const LabelDesign row{
        .className = "TMaterialsDY3257BarTicketForm",
        .source = LabelSource::StockItems,
        .paperWidth = 59,
        .paperLength = 36.78,
        .title = labels::horizontalLabelsTitle(),
        .price = PriceText::Mask,
        .texts =
            {
            {Show::Code, 1.9, 6.3, 21.7, 5.3, 12, Bold},
            {Show::Description, 1.9, 12.4, 53.2, 6.1, 8, Wrapped},
            {Show::Price, 28.8, 27.3, 27.0, 6.3, 14, Bold | RightAligned},
            },
        .barcode = BarcodeElement{.x = 1.9, .y = 19.3, .width = 34.1, .height = 10.3},
    };
    return row;
}
