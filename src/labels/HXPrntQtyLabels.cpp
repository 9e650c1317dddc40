/*
 * Supplies the texts and settings that make the shared pack label dialog the one for quantities;
 * the dialog's behaviour comes from its base class.
 */
#include "labels/HXPrntQtyLabels.h"

const labels::PackDialogMember &TPrintQuantityLabelsForm::memberRow()
{
    static const labels::PackDialogMember row{
        .kind = labels::PackKind::Quantity,
        .title = QStringLiteral("Set up contents of quantity labels - select printer to use and label type."),
        .printersHeading = QStringLiteral("Available printers"),
        .amountCaption = QStringLiteral("Total units :"),
        .datesOptional = true,
        .noAmountText = QStringLiteral("Please enter the number of units."),
        .backBusyText = QStringLiteral("The preview is still active.  Close it."),
    };
    return row;
}

// memberRow() is static, so it can be called before the base is built, and its row outlives the
// dialog.
TPrintQuantityLabelsForm::TPrintQuantityLabelsForm(QWidget *parent) : labels::PackLabelDialog(memberRow(), parent) {}
