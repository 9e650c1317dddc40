/*
 * Supplies the row that sets paper size and captions for the quantity label of label type 0,
 * shared by all its objects.
 */
#include "labels/QL51100Qty.h"

const labels::PackLabelDesign &TQL51100QuantityForm::design() const
{
    static const labels::PackLabelDesign row{
        .className = "TQL51100QuantityForm",
        .kind = labels::PackKind::Quantity,
        .labelType = 0,
        .paperWidth = 51,
        .paperLength = 102.13,
        .priceCaption = QStringLiteral("Price $/unit"),
        .amountCaption = QStringLiteral("Total Qty."),
    };
    return row;
}
