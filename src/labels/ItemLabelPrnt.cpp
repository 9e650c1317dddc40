/*
 * Supplies the row that makes the shared label chooser print and preview labels of the detail item
 * family, one bar code at a time.
 */
#include "labels/ItemLabelPrnt.h"

const labels::ChooserMember &TItemChangePrinterForm::memberRow()
{
    // The captions name F2, F7 and F8, which LabelChooser binds because functionKeys is true;
    // change them together. With orderLines false, printing takes the single label path, and the
    // empty colour leaves the background alone.
    static const labels::ChooserMember row{
        .title = QStringLiteral("Select printer to print price label(s) - no bar codes."),
        .printersHeading = QStringLiteral("Select printer"),
        .setPrinterCaption = QStringLiteral("Select F2"),
        .printCaption = QStringLiteral("Print F7"),
        .previewCaption = QStringLiteral("Preview F8"),
        .functionKeys = true,
        .family = labels::LabelFamily::DetailItem,
        .orderLines = false,
        .captionOnPrint = false,
        .printBusy = QStringLiteral("The preview is already active.  Reselect it."),
        .previewBusy = QStringLiteral("The preview is already active.  Reselect it."),
        .exitBusy = QStringLiteral("The label preview is still active.  Close it."),
        .colour = {},
    };
    return row;
}

TItemChangePrinterForm::TItemChangePrinterForm(QWidget *parent) : labels::LabelChooser(memberRow(), parent) {}
