/*
 * Describes a 38.1 by 90.75 stock item label with a long bar-code symbol and no price.
 */
#include "labels/Dy3689NPBarTick.h"

using labels::BarcodeElement;
using labels::Bold;
using labels::LabelSource;
using labels::LabelDesign;
using labels::Show;
using labels::Turned;

const LabelDesign &TMaterialsDy3689BarNPTicketForm::design() const
{
    // The code ends at 5.3 + 27.0 = 32.3, before the symbol at 33.3; the description ends at 19.8
    // across, beside the symbol at 20.4.
    static const LabelDesign row{
        .className = "TMaterialsDy3689BarNPTicketForm",
        .source = LabelSource::StockItems,
        .paperWidth = 38.1,
        .paperLength = 90.75,
        .title = labels::horizontalLabelsTitle(),
        .texts =
            {
            {Show::Code, 30.4, 5.3, 4.5, 27.0, 10, Bold | Turned},
            {Show::Description, 14.0, 5.3, 5.8, 82.0, 8, Turned},
            },
        .barcode = BarcodeElement{.x = 20.4, .y = 33.3, .width = 13.2, .height = 54.2, .topToBottom = true},
    };
    return row;
}
