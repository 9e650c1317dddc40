/*
 * Describes a 59 by 36.78 stock item label of three texts, with no bar-code symbol.
 */
#include "labels/Dy3257Tick.h"

using labels::Bold;
using labels::LabelSource;
using labels::LabelDesign;
using labels::PriceText;
using labels::RightAligned;
using labels::Show;
using labels::Wrapped;

const LabelDesign &TMaterialsDY3257TicketForm::design() const
{
    // Without a symbol the wrapped description can be 13.2 high: it ends at 12.4 + 13.2 = 25.6,
    // still above the price at 27.3.
    static const LabelDesign row{
        .className = "TMaterialsDY3257TicketForm",
        .source = LabelSource::StockItems,
        .paperWidth = 59,
        .paperLength = 36.78,
        .title = labels::horizontalLabelsTitle(),
        .price = PriceText::Mask,
        .texts =
            {
            {Show::Code, 1.9, 6.3, 21.7, 5.3, 12, Bold},
            {Show::Description, 1.9, 12.4, 53.2, 13.2, 8, Wrapped},
            {Show::Price, 28.8, 27.3, 27.0, 6.3, 14, Bold | RightAligned},
            },
    };
    return row;
}
