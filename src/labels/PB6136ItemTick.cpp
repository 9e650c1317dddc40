/*
 * Describes a 61 x 36 label for detail items as constant data, with the bar code as text instead
 * of a symbol and its own export formats.
 */
#include "labels/PB6136ItemTick.h"

using labels::Bold;
using labels::LabelSource;
using labels::LabelDesign;
using labels::PriceText;
using labels::RightAligned;
using labels::Show;
using labels::Wrapped;
using report::ExportFormat;

const LabelDesign &TItemPB6136TicketForm::design() const
{
    // Built once, on the first call. The price box ends at 22.5 + 8.7 = 31.2, inside the length of
    // 36, and the description ends above it at 20.9.
    static const LabelDesign row{
        .className = "TItemPB6136TicketForm",
        .source = LabelSource::DetailItems,
        .paperWidth = 61,
        .paperLength = 36,
        .title = labels::horizontalLabelsTitle(),
        .price = PriceText::Mask,
        .texts =
            {
            {Show::BarcodeText, 1.9, 1.6, 54.0, 5.3, 12, Bold},
            {Show::Description, 1.9, 10.8, 54.0, 10.1, 10, Wrapped},
            {Show::Price, 16.1, 22.5, 39.7, 8.7, 20, Bold | RightAligned},
            },
        .previewMaximised = false,
        .exports = {ExportFormat::Pdf, ExportFormat::Xlsx, ExportFormat::Rtf, ExportFormat::Png},
    };
    return row;
}
