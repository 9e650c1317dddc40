/*
 * Describes a 38.1 by 90.75 stock item label of three turned texts and no symbol.
 */
#include "labels/Dy3689MatTick.h"

using labels::Bold;
using labels::LabelSource;
using labels::LabelDesign;
using labels::PriceText;
using labels::RightAligned;
using labels::Show;
using labels::Turned;

const LabelDesign &TMaterialsDy3689TicketForm::design() const
{
    // With no symbol in the way each text runs from 5.3 to 87.3 of the 90.75 length. Across, the
    // price ends at 23.4 and the description starts at 24.2.
    static const LabelDesign row{
        .className = "TMaterialsDy3689TicketForm",
        .source = LabelSource::StockItems,
        .paperWidth = 38.1,
        .paperLength = 90.75,
        .title = labels::horizontalLabelsTitle(),
        .price = PriceText::SpecialAware,
        .texts =
            {
            {Show::Code, 30.4, 5.3, 4.5, 82.0, 10, Bold | Turned},
            {Show::Description, 24.2, 5.3, 5.8, 82.0, 8, Turned},
            {Show::Price, 15.5, 5.3, 7.9, 82.0, 18, Bold | Turned | RightAligned},
            },
    };
    return row;
}
