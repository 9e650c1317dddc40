/*
 * Holds the measurements of the sheet with symbols; the description box ends at 6.3 + 4.5 = 10.8,
 * above the symbol at 12.7.
 */
#include "labels/MatLabs.h"

const labels::LabelSheetDesign &TMaterialsLabelForm::design() const
{
    static const labels::LabelSheetDesign row{
        .className = "TMaterialsLabelForm",
        .symbols = true,
        .paperWidth = 220,
        .paperLength = 323,
        .descHeight = 4.5,
        .descPoints = 8,
        .priceTop = 16.7,
    };
    return row;
}
