/*
 * Holds the measurements of the sheet without symbols; the taller description box ends at 6.3 +
 * 8.2 = 14.5, above the price at 16.1.
 */
#include "labels/MatLabsNBC.h"

const labels::LabelSheetDesign &TMaterialsLabelNoBCForm::design() const
{
    static const labels::LabelSheetDesign row{
        .className = "TMaterialsLabelNoBCForm",
        .symbols = false,
        .paperWidth = 220,
        .paperLength = 297,
        .descHeight = 8.2,
        .descPoints = 10,
        .priceTop = 16.1,
    };
    return row;
}
