/*
 * Holds the constant layout of a 61 x 36 stock item label with code, description, bar code and
 * price, returned by the design() override.
 */
#include "labels/PB6136BarTick.h"

using labels::BarcodeElement;
using labels::Bold;
using labels::LabelSource;
using labels::LabelDesign;
using labels::PriceText;
using labels::RightAligned;
using labels::Show;
using labels::Wrapped;

const LabelDesign &TMaterialsPB6136BarTicketForm::design() const
{
    // The rows are stacked without overlap: description to 15.4, symbol from 16.1 to 25.6, price
    // from 26.5 to 32.8. A taller row needs the ones below it moved.
    static const LabelDesign row{
        .className = "TMaterialsPB6136BarTicketForm",
        .source = LabelSource::StockItems,
        .paperWidth = 61,
        .paperLength = 36,
        .title = labels::horizontalLabelsTitle(),
        .price = PriceText::Mask,
        .texts =
            {
            {Show::Code, 1.9, 0.8, 21.7, 5.3, 12, Bold},
            {Show::Description, 1.9, 7.7, 54.0, 7.7, 8, Wrapped},
            {Show::Price, 28.8, 26.5, 27.0, 6.3, 14, Bold | RightAligned},
            },
        .barcode = BarcodeElement{.x = 1.9, .y = 16.1, .width = 51.1, .height = 9.5},
    };
    return row;
}
