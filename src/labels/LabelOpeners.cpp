/*
 * Opens each label window as a local object: the constructor takes the owner, the company and what
 * to print are set as public fields, and only then is the window run modally. The choosers go
 * through two helpers, one for a single code and one for order lines, while the quantity, weight
 * and batch windows need the company alone. Each window lives on the stack, so it and the choices
 * made in it are gone when the call returns.
 */
#include "labels/LabelOpeners.h"

#include "labels/BatchPrint.h"
#include "labels/HXPrntQtyLabels.h"
#include "labels/HXPrntWeighLabels.h"
#include "labels/ItemLabelPrnt.h"
#include "labels/MatBarChngPrnt.h"
#include "labels/MatChngPrnt.h"
#include "labels/MatNPBarChngPrnt.h"
#include "labels/SOBarChngPrnt.h"
#include "labels/SOChngPrnt.h"

#include "platform/ui/ModalRunner.h"

namespace labels {

namespace {

// matCode is whatever code the layout is to look up, so openDetailItemLabels passes a bar code in
// it. An empty title leaves the one the chooser was built with.
void openItemChooser(LabelChooser &chooser, int coyCode, const QString &matCode, const QString &title)
{
    chooser.iCoyCode = coyCode;
    chooser.sMatCode = matCode;
    if (!title.isEmpty())
        chooser.setWindowTitle(title);
    ui::runModal(&chooser);
}

void openOrderChooser(LabelChooser &chooser, int coyCode, const QList<OrderLabelLine> &lines)
{
    chooser.iCoyCode = coyCode;
    // The chooser gets its own list value, so it does not depend on the caller's list while it is
    // open.
    chooser.orderLines = lines;
    ui::runModal(&chooser);
}

}  // namespace

void openPriceLabels(QWidget *owner, int coyCode, const QString &matCode, const QString &matDesc)
{
    TMatChangePrinterForm chooser(owner);
    openItemChooser(chooser, coyCode, matCode, QStringLiteral("Price labels - no bar codes - for : ") + matDesc);
}

void openBarcodePriceLabels(QWidget *owner, int coyCode, const QString &matCode, const QString &matDesc)
{
    TMatBarChangePrinterForm chooser(owner);
    openItemChooser(chooser, coyCode, matCode, QStringLiteral("Bar code labels - with prices - for : ") + matDesc);
}

void openBarcodeLabelsWithoutPrice(QWidget *owner, int coyCode, const QString &matCode, const QString &matDesc)
{
    TMatBarNPChangePrinterForm chooser(owner);
    openItemChooser(chooser, coyCode, matCode, QStringLiteral("Bar code labels - no prices - for : ") + matDesc);
}

void openDetailItemLabels(QWidget *owner, int coyCode, const QString &barCode)
{
    TItemChangePrinterForm chooser(owner);
    // No description is at hand here, so the empty title keeps the member's own, unlike the three
    // stock item openers above.
    openItemChooser(chooser, coyCode, barCode, {});
}

void openOrderLineLabels(QWidget *owner, int coyCode, const QList<OrderLabelLine> &lines)
{
    TSOChangePrinterForm chooser(owner);
    openOrderChooser(chooser, coyCode, lines);
}

void openOrderLineBarcodeLabels(QWidget *owner, int coyCode, const QList<OrderLabelLine> &lines)
{
    TSOBarChangePrinterForm chooser(owner);
    openOrderChooser(chooser, coyCode, lines);
}

void openQuantityLabels(QWidget *owner, int coyCode)
{
    TPrintQuantityLabelsForm dialog(owner);
    dialog.iCoyCode = coyCode;
    ui::runModal(&dialog);
}

void openWeightLabels(QWidget *owner, int coyCode)
{
    TPrintWeightLabelsForm dialog(owner);
    dialog.iCoyCode = coyCode;
    ui::runModal(&dialog);
}

void openBatchReport(QWidget *owner, int coyCode)
{
    TBatchPrintForm dialog(owner);
    dialog.iCoyCode = coyCode;
    ui::runModal(&dialog);
}

}  // namespace labels
