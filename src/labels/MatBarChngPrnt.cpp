/*
 * Supplies the texts and switches that make the shared label chooser print bar-code labels with
 * prices; the behaviour itself lies in LabelChooser.
 */
#include "labels/MatBarChngPrnt.h"

// Static because the constructor passes it to the base class before this object's own part exists.
// The row is built on the first call and shared afterwards.
const labels::ChooserMember &TMatBarChangePrinterForm::memberRow()
{
    // Designated initialisers must follow the order of the fields in ChooserMember. With
    // functionKeys off, the captions name no keys.
    static const labels::ChooserMember row{
        .title = QStringLiteral("Select printer to print bar code label(s)"),
        .printersHeading = QStringLiteral("Select printer"),
        .setPrinterCaption = QStringLiteral("Use printer"),
        .printCaption = QStringLiteral("Print "),
        .previewCaption = QStringLiteral("Preview"),
        .functionKeys = false,
        .family = labels::LabelFamily::BarcodePrice,
        .orderLines = false,
        .captionOnPrint = true,
        .printBusy = QStringLiteral("The report is already running.  Reselect it."),
        .previewBusy = QStringLiteral("The report is already running.  Reselect it."),
        .exitBusy = QStringLiteral("The label is still running.  Close it."),
        .colour = QColor(245, 222, 179),
    };
    return row;
}

TMatBarChangePrinterForm::TMatBarChangePrinterForm(QWidget *parent) : labels::LabelChooser(memberRow(), parent) {}
