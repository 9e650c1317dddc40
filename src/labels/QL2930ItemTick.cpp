/*
 * Supplies the design row of a turned detail item label, which the shared build() turns into a
 * report.
 */
#include "labels/QL2930ItemTick.h"

using labels::Bold;
using labels::LabelSource;
using labels::LabelDesign;
using labels::PriceText;
using labels::RightAligned;
using labels::Show;
using labels::Turned;

const LabelDesign &TQL2930ItemsTicketForm::design() const
{
    // Turned boxes sit side by side, so x and width set the order across: the price covers 10.2 to
    // 16.3, the description 16.8 to 20.8.
    static const LabelDesign row{
        .className = "TQL2930ItemsTicketForm",
        .source = LabelSource::DetailItems,
        .paperWidth = 29,
        .paperLength = 30.5,
        .title = labels::brotherQL2930Title(),
        .price = PriceText::SevenSpacesCurrency,
        .texts =
            {
            {Show::BarcodeText, 21.2, 0.8, 5.3, 28.5, 10, Bold | Turned},
            {Show::Description, 16.8, 0.8, 4.0, 28.5, 6, Turned},
            {Show::Price, 10.2, 0.8, 6.1, 28.5, 12, Bold | Turned | RightAligned},
            },
        .previewMaximised = false,
    };
    return row;
}
