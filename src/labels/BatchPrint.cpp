/*
 * Lets the user pick a span of expiry dates, passes it with the company code to
 * labels::expiryReport, and previews or prints the report that comes back. Preview, Print and Exit
 * first look for an open window with the preview's caption, so that caption is the link between
 * the dialog and a running preview. The dates are held in the two editors alone and are set again
 * on activation.
 */
#include "labels/BatchPrint.h"

#include "labels/ExpiryReportOpener.h"

#include "platform/report/Preview.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/Colours.h"

namespace {

const QString kBusy = QStringLiteral("The preview is already active.  Reselect it.");
const QString kExitBusy = QStringLiteral("The preview is still active.  Close it.");

}  // namespace

TBatchPrintForm::TBatchPrintForm(QWidget *parent) : ui::Form(parent)
{
    setWindowTitle(QStringLiteral("Select batches to print"));
    // CustomizeWindowHint leaves just the hints named here, so the title bar is asked for without
    // a close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    keepNoPlacement();

    auto *dates = addRow();
    DateTimePicker1 = addDateEdit(dates, QStringLiteral("Expires between : "), QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setMask(ui::longDateMask());
    DateTimePicker2 = addDateEdit(dates, QStringLiteral("and :"), QStringLiteral("DateTimePicker2"));
    DateTimePicker2->setMask(ui::longDateMask());

    auto *buttons = addRow();
    buttons->addStretch();
    Button2 = addButton(buttons, QStringLiteral("Preview"), QStringLiteral("Button2"), [this] { Button2Click(); });
    Button3 = addButton(buttons, QStringLiteral("Print"), QStringLiteral("Button3"), [this] { Button3Click(); });
    Button1 = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("Button1"), [this] { Button1Click(); });
    // Escape leaves as Exit does.
    refuseCloseWhile([] { return ui::isWindowOpen(previewCaption()); }, kExitBusy, ui::MsgKind::Plain);
}

void TBatchPrintForm::formActivate(bool first)
{
    Q_UNUSED(first)
    setBackground(ui::colours::wheat());
    // Read once, so both ends rest on the same day even if midnight passes in between; from 1
    // March the range ends on 31 March.
    const QDate today = QDate::currentDate();
    DateTimePicker1->setDate(today);
    DateTimePicker2->setDate(today.addDays(30));
}

// True tells the caller to stop, the user having been told already.
bool TBatchPrintForm::refusedAsBusy()
{
    if (!ui::isWindowOpen(previewCaption()))
        return false;
    ui::showMessage(kBusy, 2);
    return true;
}

void TBatchPrintForm::Button2Click()
{
    if (refusedAsBusy())
        return;
    // The caption must be the one refusedAsBusy looks for, or an open preview would go unnoticed.
    const std::unique_ptr<report::Report> rpt =
        labels::expiryReport({iCoyCode, DateTimePicker1->date(), DateTimePicker2->date(), previewCaption()});
    if (!rpt)
        return;
    // When the preview closes the dialog is active again, and its range set afresh.
    report::preview(*rpt, this);
}

void TBatchPrintForm::Button3Click()
{
    if (refusedAsBusy())
        return;
    const std::unique_ptr<report::Report> rpt =
        labels::expiryReport({iCoyCode, DateTimePicker1->date(), DateTimePicker2->date(), QString()});
    if (rpt)
        report::printStraight(rpt->render(), this);
}

// Has its own wording, since the text in refusedAsBusy asks for the preview to be reselected.
void TBatchPrintForm::Button1Click()
{
    if (ui::isWindowOpen(previewCaption())) {
        ui::showMessage(kExitBusy, 2);
        return;
    }
    close();
}
