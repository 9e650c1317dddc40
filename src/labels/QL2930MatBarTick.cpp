/*
 * Supplies the design row of a turned stock item label with code, description, symbol and price,
 * all of it drawn by the shared build().
 */
#include "labels/QL2930MatBarTick.h"

using labels::BarcodeElement;
using labels::Bold;
using labels::LabelSource;
using labels::LabelDesign;
using labels::PriceText;
using labels::RightAligned;
using labels::Show;
using labels::Turned;

const LabelDesign &TQL2930MaterialsBarTicketForm::design() const
{
    // The margins are zero, so positions count from the paper's edge. Across the label the price
    // covers 4.0 to 10.1, the symbol 10.6 to 19.6 and the description starts at 19.6, so widening
    // the symbol runs into its neighbours.
    static const LabelDesign row{
        .className = "TQL2930MaterialsBarTicketForm",
        .source = LabelSource::StockItems,
        .paperWidth = 29.1,
        .paperLength = 33.87,
        .margins = {0, 0, 0, 0},
        .title = labels::brotherQL2930Title(),
        .price = PriceText::SevenSpacesCurrency,
        .texts =
            {
            {Show::Code, 23.6, 1.6, 5.3, 31.0, 9, Bold | Turned},
            {Show::Description, 19.6, 1.6, 4.0, 31.0, 6, Turned},
            {Show::Price, 4.0, 1.6, 6.1, 31.0, 14, Bold | Turned | RightAligned},
            },
        .barcode = BarcodeElement{.x = 10.6, .y = 2.6, .width = 9.0, .height = 29.9, .topToBottom = true, .digitPoints = 6},
    };
    return row;
}
