/*
 * Supplies the design row of an upright stock item label without a symbol, its price following the
 * item's special.
 */
#include "labels/QL6230MatTick.h"

using labels::Bold;
using labels::Centred;
using labels::LabelSource;
using labels::LabelDesign;
using labels::Plain;
using labels::PriceText;
using labels::RightAligned;
using labels::Show;

const LabelDesign &TMaterialsQL6230TicketForm::design() const
{
    // The 18 points apply to the plain price only; build() drops to 12 for a row on special, whose
    // text holds two prices.
    static const LabelDesign row{
        .className = "TMaterialsQL6230TicketForm",
        .source = LabelSource::StockItems,
        .paperWidth = 62,
        .paperLength = 30.5,
        .title = labels::horizontalLabelsTitle(),
        .price = PriceText::SpecialAware,
        .texts =
            {
            {Show::Code, 18.5, 2.6, 21.7, 5.3, 12, Bold | Centred},
            {Show::Description, 3.4, 7.7, 54.0, 10.1, 8, Plain},
            {Show::Price, 1.0, 18.0, 56.1, 7.9, 18, Bold | RightAligned},
            },
    };
    return row;
}
