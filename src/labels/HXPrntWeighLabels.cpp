/*
 * Supplies the texts and settings that make the shared pack label dialog the one for weights,
 * where the dates are not optional.
 */
#include "labels/HXPrntWeighLabels.h"

const labels::PackDialogMember &TPrintWeightLabelsForm::memberRow()
{
    static const labels::PackDialogMember row{
        .kind = labels::PackKind::Weight,
        .title = QStringLiteral("Set up contents of weight labels - select printer to use and label type."),
        .printersHeading = QStringLiteral("Select printer"),
        .amountCaption = QStringLiteral("Total weight :"),
        .datesOptional = false,
        .noAmountText = QStringLiteral("Please enter a weight amount."),
        .backBusyText = QStringLiteral("The labels preview is still active.  Close it."),
    };
    return row;
}

// The row is a function-local static, built on the first call, so the reference given to the base
// stays good after construction.
TPrintWeightLabelsForm::TPrintWeightLabelsForm(QWidget *parent) : labels::PackLabelDialog(memberRow(), parent) {}
