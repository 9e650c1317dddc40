/*
 * Supplies the constant design of the 54 by 102 weight label: its kind, its size and captions in
 * kilograms.
 */
#include "labels/Dymo54100Weight.h"

const labels::PackLabelDesign &TDymo54102WeightForm::design() const
{
    static const labels::PackLabelDesign row{
        .className = "TDymo54102WeightForm",
        .kind = labels::PackKind::Weight,
        .labelType = 1,
        .paperWidth = 54,
        .paperLength = 102,
        .priceCaption = QStringLiteral("Price $/kg"),
        .amountCaption = QStringLiteral("NET WT. kg"),
    };
    return row;
}
