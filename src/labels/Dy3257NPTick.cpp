/*
 * Describes a 59 by 36.78 stock item label with a bar-code symbol and no price.
 */
#include "labels/Dy3257NPTick.h"

using labels::BarcodeElement;
using labels::Bold;
using labels::LabelSource;
using labels::LabelDesign;
using labels::Show;
using labels::Wrapped;

const LabelDesign &TMaterialsDY3257NPTicketForm::design() const
{
    // No text shows a price, so the price form is left at its default. The description ends at
    // 12.4 + 7.7 = 20.1, above the symbol at 21.7.
    static const LabelDesign row{
        .className = "TMaterialsDY3257NPTicketForm",
        .source = LabelSource::StockItems,
        .paperWidth = 59,
        .paperLength = 36.78,
        .title = labels::horizontalLabelsTitle(),
        .texts =
            {
            {Show::Code, 1.9, 6.3, 21.7, 5.3, 12, Bold},
            {Show::Description, 1.9, 12.4, 53.2, 7.7, 8, Wrapped},
            },
        .barcode = BarcodeElement{.x = 11.4, .y = 21.7, .width = 31.8, .height = 10.3},
    };
    return row;
}
