/*
 * Supplies the constant design of the 54 by 102 quantity label: its kind, its size and captions
 * for a price per unit.
 */
#include "labels/Dymo54100Qty.h"

const labels::PackLabelDesign &TDymo54102QuantityForm::design() const
{
    static const labels::PackLabelDesign row{
        .className = "TDymo54102QuantityForm",
        .kind = labels::PackKind::Quantity,
        .labelType = 1,
        .paperWidth = 54,
        .paperLength = 102,
        .priceCaption = QStringLiteral("Price $/unit"),
        .amountCaption = QStringLiteral("Total Qty."),
    };
    return row;
}
