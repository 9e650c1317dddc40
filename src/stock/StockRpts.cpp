/*
 * Turns the dialog's choices into one stock list report and sends it to a preview window or
 * straight to the printer. Both buttons end in run(), which asks chosenReport() for a fresh report
 * object, opens it on the KDW database, renders it and hands the document on. iCoyCode and
 * bHasclothing are read at each click, so they must be set before a button is pressed.
 */
#include "StockRpts.h"

#include "platform/report/Preview.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/Edits.h"

TStockRptsForm::TStockRptsForm(QWidget *parent) : ui::Form(parent)
{
    setWindowTitle(QStringLiteral("Stock report selection."));
    keepNoPlacement();
    FormatGroup = addRadioGroup(body(), QStringLiteral("  Define Format  "), QStringLiteral("FormatGroup"),
                                {QStringLiteral("By lines and groups"), QStringLiteral("No grouping")});
    FormatGroup->setItemIndex(0);
    auto *checks = addRow();
    ExportCheck = addCheck(checks, QStringLiteral("Export as text"), QStringLiteral("ExportCheck"));
    NoDisCheck = addCheck(checks, QStringLiteral("No discontinued items."), QStringLiteral("NoDisCheck"));
    NoDisCheck->setChecked(true);
    checks->addStretch();
    // The format group is only hidden while the box is ticked; its index is kept and applies again
    // once the box is cleared.
    connect(ExportCheck, &QCheckBox::toggled, this, [this](bool on) { FormatGroup->setVisible(!on); });
    auto *buttons = addRow();
    PreviewBtn = addButton(buttons, QStringLiteral("Preview "), QStringLiteral("PreviewBtn"), [this] { run(true); });
    PrintBtn = addButton(buttons, QStringLiteral("Print"), QStringLiteral("PrintBtn"), [this] { run(false); });
    ExitBtn = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });
    PreviewBtn->setDefault(true);
}

TStockRptsForm::~TStockRptsForm() = default;

// The export box is tested first and overrides both the format and bHasclothing. In each
// conditional one arm is spelled as the base-class pointer, which gives the two arms a common
// type.
std::unique_ptr<stock::StockListReport> TStockRptsForm::chosenReport() const
{
    std::unique_ptr<stock::StockListReport> rpt;
    if (ExportCheck->isChecked())
        rpt = std::make_unique<TStkNoGrpRptExpForm>();
    else if (FormatGroup->itemIndex() == 0)
        rpt = bHasclothing ? std::unique_ptr<stock::StockListReport>(std::make_unique<TClothingGrpRptForm>())
                           : std::make_unique<TNotBooksRptForm>();
    else
        rpt = bHasclothing ? std::unique_ptr<stock::StockListReport>(std::make_unique<TStkClNoGrpRptForm>())
                           : std::make_unique<TStkNoGrpRptForm>();
    rpt->iCoyCode = iCoyCode;
    // The grouped layouts list every item whatever the box says.
    rpt->bNoDisItems = NoDisCheck->isChecked() && rpt->layout() != stock::StockListLayout::Grouped
                       && rpt->layout() != stock::StockListLayout::ClothingGrouped;
    return rpt;
}

void TStockRptsForm::run(bool preview)
{
    // Checked before the report is built, so a refused click runs no query.
    if (report::previewIsOpen(stock::StockListReport::title())) {
        ui::showMessage(runningText(), 2);
        return;
    }
    const std::unique_ptr<stock::StockListReport> rpt = chosenReport();
    if (!rpt->open(db::Database::forAlias(QStringLiteral("KDW")))) {
        ui::error(rpt->items().lastError().cause());
        return;
    }
    // The document is rendered while rpt still exists; rpt is destroyed when run() returns.
    report::Document doc = rpt->report()->render();
    if (preview)
        report::openPreview(std::move(doc), this);
    else
        report::printStraight(doc, this);
}

bool TStockRptsForm::formCanClose()
{
    if (report::previewIsOpen(stock::StockListReport::title())) {
        ui::showMessage(stillRunningText(), 2);
        return false;
    }
    return true;
}
