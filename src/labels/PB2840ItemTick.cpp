/*
 * Describes a 40 x 28 label for detail items as constant data, with the bar code as plain text and
 * its own list of export formats.
 */
#include "labels/PB2840ItemTick.h"

using labels::Bold;
using labels::LabelSource;
using labels::LabelDesign;
using labels::PriceText;
using labels::RightAligned;
using labels::Show;
using labels::Wrapped;
using report::ExportFormat;

const LabelDesign &TMaterialsItemTicketForm::design() const
{
    // Built once, on the first call. Description and price share a right edge, 1.9 + 34.1 = 6.1 +
    // 29.9 = 36.0, so change x and width together.
    static const LabelDesign row{
        .className = "TMaterialsItemTicketForm",
        .source = LabelSource::DetailItems,
        .paperWidth = 40,
        .paperLength = 28,
        .title = labels::horizontalLabelsTitle(),
        .price = PriceText::Mask,
        .texts =
            {
            {Show::BarcodeText, 1.9, 0.0, 34.1, 5.3, 12, Bold},
            {Show::Description, 1.9, 6.9, 34.1, 10.1, 8, Wrapped},
            {Show::Price, 6.1, 18.5, 29.9, 6.6, 16, Bold | RightAligned},
            },
        .exports = {ExportFormat::Pdf, ExportFormat::Xlsx, ExportFormat::Rtf, ExportFormat::Png},
    };
    return row;
}
