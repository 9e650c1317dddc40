/*
 * Supplies the design row of an upright detail item label with three texts stacked down the page.
 */
#include "labels/QL6230ItemTick.h"

using labels::Bold;
using labels::Centred;
using labels::LabelSource;
using labels::LabelDesign;
using labels::Plain;
using labels::PriceText;
using labels::RightAligned;
using labels::Show;

const LabelDesign &TItemsQL6230TicketForm::design() const
{
    // The description box is 10.1 high, but without the Wrapped style it still prints one line. It
    // ends at 6.3 + 10.1 = 16.4, above the price at 18.0.
    static const LabelDesign row{
        .className = "TItemsQL6230TicketForm",
        .source = LabelSource::DetailItems,
        .paperWidth = 62,
        .paperLength = 30.5,
        .title = labels::horizontalLabelsTitle(),
        .price = PriceText::Currency,
        .texts =
            {
            {Show::Code, 18.0, 0.0, 22.8, 5.3, 12, Bold | Centred},
            {Show::Description, 3.4, 6.3, 54.0, 10.1, 8, Plain},
            {Show::Price, 23.5, 18.0, 35.2, 8.7, 18, Bold | RightAligned},
            },
    };
    return row;
}
