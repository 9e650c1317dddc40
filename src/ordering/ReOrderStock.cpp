/*
 * Lets the user choose a format and an item filter, then previews or prints the stock reorder
 * report. Both buttons end in run(), which copies iCoyCode and the check box into the chosen
 * report, so the opener must set iCoyCode before a button is used.
 */
#include "ReOrderStock.h"

#include "StockReorderReceiptRpt.h"
#include "StockReorderReport.h"

#include "platform/report/Preview.h"
#include "platform/ui/Colours.h"

TReOrderStockForm::TReOrderStockForm(QWidget *parent) : ui::Form(parent)
{
    setWindowTitle(QStringLiteral("Stock reorder selection."));
    setBackground(ui::colours::wheat());
    FormatGroup = addRadioGroup(body(), QStringLiteral("  Define Format  "), QStringLiteral("FormatGroup"),
                                {QStringLiteral("Receipt printer"), QStringLiteral("A4 Printer")});
    // Index 0 is the receipt printer and 1 is A4; run() depends on this order of the captions.
    FormatGroup->setItemIndex(0);
    NoDiscontinuedCheck = addCheck(body(), QStringLiteral("No discontinued items."), QStringLiteral("NoDiscontinuedCheck"));
    NoDiscontinuedCheck->setChecked(true);
    auto *buttons = addRow();
    buttons->addStretch();
    PreviewBtn = addButton(buttons, QStringLiteral("Preview "), QStringLiteral("PreviewBtn"), [this] { run(true); });
    PrintBtn = addButton(buttons, QStringLiteral("Print"), QStringLiteral("PrintBtn"), [this] { run(false); });
    ExitBtn = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });
}

bool TReOrderStockForm::formCanClose()
{
    if (report::previewIsOpen(TStockReorderReportForm::caption())) {
        ui::information(QStringLiteral("The preview is still active.  Close it."), 2);
        return false;
    }
    return true;
}

void TReOrderStockForm::run(bool preview)
{
    // One caption is tested for both formats, and an open preview holds back printing as well as a
    // second preview.
    if (report::previewIsOpen(TStockReorderReportForm::caption())) {
        ui::information(QStringLiteral("The preview is already active.  Reselect it."), 2);
        return;
    }
    TStockReorderReportForm a4;
    TStockReorderReceiptRptForm receipt;
    // Both forms are handled through the A4 form's type. Index 1 picks A4 and any other value, no
    // selection included, picks the receipt.
    TStockReorderReportForm &rpt = FormatGroup->itemIndex() == 1 ? a4 : receipt;
    rpt.iCoyCode = iCoyCode;
    rpt.bNoDiscontinued = NoDiscontinuedCheck->isChecked();
    if (preview)
        rpt.preview(this);
    else
        rpt.print(this);
}
