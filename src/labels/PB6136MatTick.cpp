/*
 * Describes a 61 x 36 stock item label without a bar code as constant data, returned by the
 * design() override.
 */
#include "labels/PB6136MatTick.h"

using labels::Bold;
using labels::LabelSource;
using labels::LabelDesign;
using labels::PriceText;
using labels::RightAligned;
using labels::Show;
using labels::Wrapped;

const LabelDesign &TMaterialsPB6136TicketForm::design() const
{
    // Built once and shared by later calls. The description may wrap down to 10.8 + 10.1 = 20.9
    // before it would meet the price at 22.5.
    static const LabelDesign row{
        .className = "TMaterialsPB6136TicketForm",
        .source = LabelSource::StockItems,
        .paperWidth = 61,
        .paperLength = 36,
        .title = labels::horizontalLabelsTitle(),
        .price = PriceText::Mask,
        .texts =
            {
            {Show::Code, 1.9, 1.6, 21.7, 5.3, 12, Bold},
            {Show::Description, 1.9, 10.8, 54.0, 10.1, 10, Wrapped},
            {Show::Price, 18.0, 22.5, 37.8, 8.7, 20, Bold | RightAligned},
            },
    };
    return row;
}
