/*
 * Lets the user choose which stock entries an audit covers and hands that choice, with the company
 * code, to a report object that is previewed or printed. Both starting a report and closing the
 * dialog first ask whether a preview under the report's caption is open, and refuse if it is.
 */
#include "StkTakeAudit.h"

#include "StockTakeReport.h"

#include "platform/report/Preview.h"

TStkTakeAuditForm::TStkTakeAuditForm(QWidget *parent) : ui::Form(parent)
{
    setWindowTitle(QStringLiteral("Stock take audit report."));
    RadioGroup1 = addRadioGroup(body(), QStringLiteral("  Audit selections  "), QStringLiteral("RadioGroup1"),
                                {QStringLiteral("Where stock does not equal inventory"), QStringLiteral("All stock entries")});
    RadioGroup1->setItemIndex(0);
    auto *buttons = addRow();
    buttons->addStretch();
    PrintBtn = addButton(buttons, QStringLiteral("Print"), QStringLiteral("PrintBtn"), [this] { run(false); });
    PreviewBtn = addButton(buttons, QStringLiteral("Preview"), QStringLiteral("PreviewBtn"), [this] { run(true); });
    ExitBtn = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });
}

bool TStkTakeAuditForm::formCanClose()
{
    if (report::previewIsOpen(TStockTakeReportForm::caption())) {
        ui::information(QStringLiteral("The report is still running.  Reselect it."), 2);
        return false;
    }
    return true;
}

void TStkTakeAuditForm::run(bool preview)
{
    if (report::previewIsOpen(TStockTakeReportForm::caption())) {
        ui::information(QStringLiteral("The report is already running.  Reselect it."), 2);
        return;
    }
    // Each run builds a new report from the current selection, so nothing carries over from the
    // run before.
    TStockTakeReportForm rpt;
    rpt.iCoyCode = iCoyCode;
    // Index 0, preset by the constructor, leaves the report with the differing entries; index 1
    // asks for them all.
    rpt.bAllEntries = RadioGroup1->itemIndex() == 1;
    if (preview)
        rpt.preview(this);
    else
        rpt.print(this);
}
