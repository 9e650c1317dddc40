/*
 * Holds the measurements, texts and bar code of one 40 x 28 stock item label as constant data,
 * handed out through the design() override.
 */
#include "labels/PB2840BarTick.h"

using labels::BarcodeElement;
using labels::Bold;
using labels::LabelSource;
using labels::LabelDesign;
using labels::PriceText;
using labels::RightAligned;
using labels::Show;
using labels::Wrapped;

const LabelDesign &TMaterialsBarTicketForm::design() const
{
    // Built on the first call and kept, so the returned reference stays valid. The description
    // ends at 3.7 + 6.9 = 10.6, the symbol takes 11.1 to 19.3 and the price starts at 20.1.
    static const LabelDesign row{
        .className = "TMaterialsBarTicketForm",
        .source = LabelSource::StockItems,
        .paperWidth = 40,
        .paperLength = 28,
        .title = labels::horizontalLabelsTitle(),
        .price = PriceText::Mask,
        .texts =
            {
            {Show::Code, 1.9, 0.0, 14.6, 4.0, 8, Bold},
            {Show::Description, 1.9, 3.7, 34.1, 6.9, 6, Wrapped},
            {Show::Price, 9.0, 20.1, 27.0, 6.1, 14, Bold | RightAligned},
            },
        .barcode = BarcodeElement{.x = 4.8, .y = 11.1, .width = 32.0, .height = 8.2, .digitPoints = 6, .digitBold = true},
    };
    return row;
}
