/*
 * Describes a 61 x 36 stock item label with a bar code and no price text, as constant data.
 */
#include "labels/PB6136NPBar.h"

using labels::BarcodeElement;
using labels::Bold;
using labels::LabelSource;
using labels::LabelDesign;
using labels::Show;
using labels::Wrapped;

const LabelDesign &TPB6136NPBarTicketForm::design() const
{
    // The description has room down to 7.7 + 14.0 = 21.7, just above the symbol, which fills 22.5
    // to 32.0 of the 36.
    static const LabelDesign row{
        .className = "TPB6136NPBarTicketForm",
        .source = LabelSource::StockItems,
        .paperWidth = 61,
        .paperLength = 36,
        .title = labels::horizontalLabelsTitle(),
        .texts =
            {
            {Show::Code, 1.9, 0.8, 21.7, 5.3, 12, Bold},
            {Show::Description, 1.9, 7.7, 54.0, 14.0, 8, Wrapped},
            },
        .barcode = BarcodeElement{.x = 6.3, .y = 22.5, .width = 51.1, .height = 9.5},
    };
    return row;
}
