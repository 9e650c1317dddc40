/*
 * Configures the shared label chooser for printing bar-code price labels for order lines.
 */
#include "labels/SOBarChngPrnt.h"

const labels::ChooserMember &TSOBarChangePrinterForm::memberRow()
{
    // A local static in a static method, so the row exists before the constructor hands it to the
    // base class, and the reference stays valid afterwards. The preview caption and busy texts are
    // deliberately empty.
    static const labels::ChooserMember row{
        .title = QStringLiteral("Select printer to print bar code label(s)"),
        .printersHeading = QStringLiteral("Available printers"),
        .setPrinterCaption = QStringLiteral("Set printer F2"),
        .printCaption = QStringLiteral("Print F7"),
        .previewCaption = {},
        .functionKeys = true,
        .family = labels::LabelFamily::BarcodePrice,
        .orderLines = true,
        .captionOnPrint = false,
        .printBusy = {},
        .previewBusy = {},
        .exitBusy = {},
        .colour = {},
    };
    return row;
}

TSOBarChangePrinterForm::TSOBarChangePrinterForm(QWidget *parent) : labels::LabelChooser(memberRow(), parent) {}
