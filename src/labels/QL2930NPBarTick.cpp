/*
 * Supplies the design row of a turned stock item label that has a symbol but no price element.
 */
#include "labels/QL2930NPBarTick.h"

using labels::BarcodeElement;
using labels::Bold;
using labels::LabelSource;
using labels::LabelDesign;
using labels::Show;
using labels::Turned;

const LabelDesign &TQL2930NPBarTicketForm::design() const
{
    // With no price given, the row keeps PriceText::None. The symbol ends at 3.7 + 15.1 = 18.8,
    // just short of the description at 19.4.
    static const LabelDesign row{
        .className = "TQL2930NPBarTicketForm",
        .source = LabelSource::StockItems,
        .paperWidth = 29.1,
        .paperLength = 33.6,
        .margins = {0, 0, 0, 0},
        .title = labels::brotherQL2930Title(),
        .texts =
            {
            {Show::Code, 23.6, 2.1, 5.3, 30.5, 9, Bold | Turned},
            {Show::Description, 19.4, 2.1, 4.0, 30.5, 6, Turned},
            },
        .barcode = BarcodeElement{.x = 3.7, .y = 2.1, .width = 15.1, .height = 29.9, .topToBottom = true, .digitBold = true, .quietZones = false},
    };
    return row;
}
