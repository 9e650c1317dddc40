/*
 * Describes a 59 by 36.78 label filled from detail items, not stock items, with the bar code
 * printed as text instead of a symbol.
 */
#include "labels/Dy3257ItemTick.h"

using labels::Bold;
using labels::LabelSource;
using labels::LabelDesign;
using labels::PriceText;
using labels::RightAligned;
using labels::Show;
using labels::Wrapped;
using report::ExportFormat;

const LabelDesign &TItemsDY3257TicketForm::design() const
{
    // The wrapped description ends at 12.4 + 13.2 = 25.6, above the price at 27.3. The export
    // formats are listed outright here instead of being left at the LabelDesign default.
    static const LabelDesign row{
        .className = "TItemsDY3257TicketForm",
        .source = LabelSource::DetailItems,
        .paperWidth = 59,
        .paperLength = 36.78,
        .title = labels::horizontalLabelsTitle(),
        .price = PriceText::Mask,
        .texts =
            {
            {Show::BarcodeText, 1.9, 6.3, 53.2, 5.3, 12, Bold},
            {Show::Description, 1.9, 12.4, 53.2, 13.2, 8, Wrapped},
            {Show::Price, 27.5, 27.3, 28.3, 6.3, 14, Bold | RightAligned},
            },
        .exports = {ExportFormat::Pdf, ExportFormat::Xlsx, ExportFormat::Rtf, ExportFormat::Png},
    };
    return row;
}
