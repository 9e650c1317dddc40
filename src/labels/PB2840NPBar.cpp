/*
 * Describes a 40 x 28 stock item label that carries a bar code but no price text, as constant
 * data.
 */
#include "labels/PB2840NPBar.h"

using labels::BarcodeElement;
using labels::Bold;
using labels::LabelSource;
using labels::LabelDesign;
using labels::Show;
using labels::Wrapped;

const LabelDesign &TNoPriceBarTicketForm::design() const
{
    // With no price line the description can run down to 3.7 + 10.6 = 14.3, and the symbol fills
    // 15.9 to 24.1.
    static const LabelDesign row{
        .className = "TNoPriceBarTicketForm",
        .source = LabelSource::StockItems,
        .paperWidth = 40,
        .paperLength = 28,
        .title = labels::horizontalLabelsTitle(),
        .texts =
            {
            {Show::Code, 1.9, 0.0, 14.6, 4.0, 8, Bold},
            {Show::Description, 1.9, 3.7, 34.1, 10.6, 6, Wrapped},
            },
        .barcode = BarcodeElement{.x = 4.8, .y = 15.9, .width = 32.0, .height = 8.2},
    };
    return row;
}
