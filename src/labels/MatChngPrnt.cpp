/*
 * Supplies the texts and switches that make the shared label chooser print price labels without
 * bar codes.
 */
#include "labels/MatChngPrnt.h"

// Returns one row built on the first call; it is static so that the constructor can hand it to the
// base class.
const labels::ChooserMember &TMatChangePrinterForm::memberRow()
{
    // The function keys are on, so the print and preview captions name F7 and F8. The empty colour
    // is an invalid QColor, which leaves the window's colour unchanged on activation.
    static const labels::ChooserMember row{
        .title = QStringLiteral("Select printer to print price label(s) - no bar codes."),
        .printersHeading = QStringLiteral("Select printer"),
        .setPrinterCaption = QStringLiteral("Use printer"),
        .printCaption = QStringLiteral("Print F7"),
        .previewCaption = QStringLiteral("Preview F8"),
        .functionKeys = true,
        .family = labels::LabelFamily::Price,
        .orderLines = false,
        .captionOnPrint = true,
        .printBusy = QStringLiteral("The label is already running.  Reselect it."),
        .previewBusy = QStringLiteral("The report is already running.  Reselect it."),
        .exitBusy = QStringLiteral("The label is still running.  Close it."),
        .colour = {},
    };
    return row;
}

TMatChangePrinterForm::TMatChangePrinterForm(QWidget *parent) : labels::LabelChooser(memberRow(), parent) {}
