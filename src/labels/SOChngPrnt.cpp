/*
 * Configures the shared label chooser for printing price labels without bar codes for order lines.
 */
#include "labels/SOChngPrnt.h"

const labels::ChooserMember &TSOChangePrinterForm::memberRow()
{
    // Built on the first call, which the constructor makes before its base class exists;
    // memberRow() must therefore stay static and use no object state. The family is what selects
    // labels without symbols.
    static const labels::ChooserMember row{
        .title = QStringLiteral("Select printer to print price label(s) - no bar codes."),
        .printersHeading = QStringLiteral("Available printers"),
        .setPrinterCaption = QStringLiteral("Set printer F2"),
        .printCaption = QStringLiteral("Print F7"),
        .previewCaption = {},
        .functionKeys = true,
        .family = labels::LabelFamily::Price,
        .orderLines = true,
        .captionOnPrint = false,
        .printBusy = {},
        .previewBusy = {},
        .exitBusy = {},
        .colour = {},
    };
    return row;
}

TSOChangePrinterForm::TSOChangePrinterForm(QWidget *parent) : labels::LabelChooser(memberRow(), parent) {}
