/*
 * Describes a 25 by 50 stock item label as one constant table of three turned texts, handed out
 * through design().
 */
#include "labels/Dy1950MatTick.h"

using labels::Bold;
using labels::LabelSource;
using labels::LabelDesign;
using labels::PriceText;
using labels::RightAligned;
using labels::Show;
using labels::Turned;

const LabelDesign &TDy1950MaterialsTicketForm::design() const
{
    // The texts lie side by side across the width: the description ends at 13.0 + 4.0 = 17.0, just
    // short of the code at 17.2.
    static const LabelDesign row{
        .className = "TDy1950MaterialsTicketForm",
        .source = LabelSource::StockItems,
        .paperWidth = 25,
        .paperLength = 50,
        .title = labels::dymo1950Title(),
        .price = PriceText::SevenSpacesCurrency,
        .texts =
            {
            {Show::Code, 17.2, 0.8, 5.3, 47.5, 10, Bold | Turned},
            {Show::Description, 13.0, 0.8, 4.0, 47.5, 6, Turned},
            {Show::Price, 6.5, 0.8, 6.1, 47.5, 12, Bold | Turned | RightAligned},
            },
    };
    return row;
}
