/*
 * Supplies the row for the weight label of label type 0, with the price and amount captions worded
 * per kilogram.
 */
#include "labels/QL54100Weight.h"

const labels::PackLabelDesign &TQL54100WeightForm::design() const
{
    static const labels::PackLabelDesign row{
        .className = "TQL54100WeightForm",
        .kind = labels::PackKind::Weight,
        .labelType = 0,
        .paperWidth = 51,
        .paperLength = 102.13,
        .priceCaption = QStringLiteral("Price $/kg"),
        .amountCaption = QStringLiteral("NET WT. kg"),
    };
    return row;
}
