/*
 * Supplies the texts and switches that make the shared label chooser print bar-code labels without
 * prices.
 */
#include "labels/MatNPBarChngPrnt.h"

// Static, so that the constructor can pass the row to the base class before this object's own part
// exists.
const labels::ChooserMember &TMatBarNPChangePrinterForm::memberRow()
{
    // The empty printBusy means that printing has no busy test here, while preview and exit keep
    // theirs; captionOnPrint is off, so only a preview is captioned "Label".
    static const labels::ChooserMember row{
        .title = QStringLiteral("Select printer to print bar code label(s) - no prices."),
        .printersHeading = QStringLiteral("Select printer"),
        .setPrinterCaption = QStringLiteral("Select F2"),
        .printCaption = QStringLiteral("Print F7"),
        .previewCaption = QStringLiteral("Preview F8"),
        .functionKeys = true,
        .family = labels::LabelFamily::BarcodeNoPrice,
        .orderLines = false,
        .captionOnPrint = false,
        .printBusy = {},
        .previewBusy = QStringLiteral("The label is already active.  Reselect it."),
        .exitBusy = QStringLiteral("The label is still running.  Close it."),
        .colour = QColor(245, 222, 179),
    };
    return row;
}

TMatBarNPChangePrinterForm::TMatBarNPChangePrinterForm(QWidget *parent) : labels::LabelChooser(memberRow(), parent) {}
