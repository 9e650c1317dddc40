/*
 * Supplies the design row of an upright stock item label with a symbol and no price element.
 */
#include "labels/QL6230NPBarTick.h"

using labels::BarcodeElement;
using labels::Bold;
using labels::LabelSource;
using labels::LabelDesign;
using labels::Plain;
using labels::Show;

const LabelDesign &TQL6230NPBarTicketForm::design() const
{
    // The price kind stays None, so the PRICE column is empty. The description box ends at 14.5,
    // leaving room above the symbol at 15.6.
    static const LabelDesign row{
        .className = "TQL6230NPBarTicketForm",
        .source = LabelSource::StockItems,
        .paperWidth = 62,
        .paperLength = 30.5,
        .title = labels::horizontalLabelsTitle(),
        .texts =
            {
            {Show::Code, 19.3, 2.6, 17.2, 4.5, 10, Bold},
            {Show::Description, 4.0, 7.1, 55.8, 7.4, 8, Plain},
            },
        .barcode = BarcodeElement{.x = 4.0, .y = 15.6, .width = 54.2, .height = 10.1},
    };
    return row;
}
