/*
 * Describes a 40 x 28 stock item label without a bar code as constant data, returned by the
 * design() override.
 */
#include "labels/PB2840MatTick.h"

using labels::Bold;
using labels::LabelSource;
using labels::LabelDesign;
using labels::PriceText;
using labels::RightAligned;
using labels::Show;
using labels::Wrapped;

const LabelDesign &TMaterialsTicketForm::design() const
{
    // Built once and shared by later calls. The description may wrap down to 6.9 + 10.1 = 17.0,
    // which keeps it above the price at 18.5.
    static const LabelDesign row{
        .className = "TMaterialsTicketForm",
        .source = LabelSource::StockItems,
        .paperWidth = 40,
        .paperLength = 28,
        .title = labels::horizontalLabelsTitle(),
        .price = PriceText::Mask,
        .texts =
            {
            {Show::Code, 1.9, 0.0, 21.7, 5.3, 12, Bold},
            {Show::Description, 1.9, 6.9, 34.1, 10.1, 8, Wrapped},
            {Show::Price, 7.1, 18.5, 28.8, 6.6, 16, Bold | RightAligned},
            },
        .previewMaximised = false,
    };
    return row;
}
