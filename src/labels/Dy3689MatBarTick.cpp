/*
 * Describes a 38.1 by 90.75 stock item label whose turned texts share the paper with a bar-code
 * symbol.
 */
#include "labels/Dy3689MatBarTick.h"

using labels::BarcodeElement;
using labels::Bold;
using labels::LabelSource;
using labels::LabelDesign;
using labels::PriceText;
using labels::RightAligned;
using labels::Show;
using labels::Turned;

const LabelDesign &TMaterialsDy3689BarTicketForm::design() const
{
    // Code and description stop at 5.3 + 52.0 = 57.3 because the symbol begins at 58.5. The price
    // ends at 11.0 + 7.9 = 18.9 across, clear of the symbol at 20.4, so it can run the full 82.0.
    static const LabelDesign row{
        .className = "TMaterialsDy3689BarTicketForm",
        .source = LabelSource::StockItems,
        .paperWidth = 38.1,
        .paperLength = 90.75,
        .title = labels::horizontalLabelsTitle(),
        .price = PriceText::SpecialAware,
        .texts =
            {
            {Show::Code, 30.4, 5.3, 4.5, 52.0, 10, Bold | Turned},
            {Show::Description, 24.4, 5.3, 5.8, 52.0, 8, Turned},
            {Show::Price, 11.0, 5.3, 7.9, 82.0, 18, Bold | Turned | RightAligned},
            },
        .barcode = BarcodeElement{.x = 20.4, .y = 58.5, .width = 13.2, .height = 29.1, .topToBottom = true},
    };
    return row;
}
