#include "labels/Dy3257NPTick.h"

using labels::BarcodeSpec;
using labels::Bold;
using labels::LabelSource;
using labels::LayoutSpec;
using labels::Show;
using labels::Wrapped;

const LayoutSpec &TMaterialsDY3257NPTicketForm::spec() const
{
    static const LayoutSpec row{
        .className = "TMaterialsDY3257NPTicketForm",
        .source = LabelSource::StockItems,
        .paperWidth = 59,
        .paperLength = 36.78,
        .title = labels::horizontalLabelsTitle(),
        .texts =
            {
            {Show::Code, 1.9, 6.3, 21.7, 5.3, 12, Bold},
            {Show::Description, 1.9, 12.4, 53.2, 7.7, 8, Wrapped},
            },
        .barcode = BarcodeSpec{.x = 11.4, .y = 21.7, .width = 31.8, .height = 10.3},
    };
    return row;
}
