/*
 * Runs the aged debtors dialog: a due date is chosen, a run of rows is built in a work table under
 * a key, and a report made from that key is printed or previewed. Both buttons first refuse if a
 * preview with the shared caption is open. Whoever gets a key from buildRun must empty that run
 * when done with it, at once after printing or when the preview closes.
 */
#include "ClientAgedDebtors.h"

#include "AgedDebtReport.h"
#include "DebtorAgeing.h"

#include "data/DebtorKeys.h"
#include "platform/report/Preview.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Format.h"

#include <QApplication>
#include <QFormLayout>

TClientAgedDebtorsForm::TClientAgedDebtorsForm(QWidget *parent)
    : ui::Form(parent), m_db(db::Database::forAlias(QStringLiteral("KDW")))
{
    setWindowTitle(QStringLiteral("Aged Debtors Analysis Report"));
    setHelpContext(1420);
    keepNoPlacement();
    resize(380, 160);
    auto *fields = addFields();
    DateTimePicker1 = addDateEdit(fields, QStringLiteral("Due date ending :"), QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setMask(ui::longDateMask());
    auto *buttons = addRow();
    PrintBtn = addButton(buttons, QStringLiteral("Print "), QStringLiteral("PrintBtn"), [this] { PrintClick(); });
    PrintBtn->setDefault(true);
    PreviewBtn = addButton(buttons, QStringLiteral("Preview"), QStringLiteral("PreviewBtn"), [this] { PreviewClick(); });
    buttons->addStretch();
    ExitBtn = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("ExitBtn"), [this] { close(); });
    // Keeps the dialog alive as long as its preview: the handler that empties the run is tied to
    // this form and would be dropped with it, leaving the rows behind.
    refuseCloseWhile([] { return report::previewIsOpen(debtors::debtorsPreviewCaption()); },
                     QStringLiteral("The preview is still active.  Close it."), ui::MsgKind::Warning);
}

void TClientAgedDebtorsForm::formActivate(bool first)
{
    // Today when the dialog opens; a return from a preview or a message keeps the chosen date.
    if (first)
        DateTimePicker1->setDate(QDate::currentDate());
}

// Goes by caption, so a preview of another report opened under the same caption also counts as
// busy.
bool TClientAgedDebtorsForm::previewBusy()
{
    if (!report::previewIsOpen(debtors::debtorsPreviewCaption()))
        return false;
    ui::warning(QStringLiteral("The preview is already active.  Reselect it."), 2);
    return true;
}

// On success the key names the run, and emptying it passes to the caller. On failure the user has
// already been told, so callers simply return.
bool TClientAgedDebtorsForm::buildRun(QString *key)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const data::Outcome built = debtors::buildAgedDebtorsRun(m_db, iCoyCode, DateTimePicker1->date(),
                                                             debtors::AgeingDate::DueDate, key);
    // Restored before any error is shown, so that the message box does not appear under a wait
    // cursor.
    QApplication::restoreOverrideCursor();
    if (!built)
        ui::error(built.text(), 1);
    return bool(built);
}

void TClientAgedDebtorsForm::PrintClick()
{
    if (previewBusy())
        return;
    QString key;
    if (!buildRun(&key))
        return;
    const QDate date = DateTimePicker1->date();
    const auto rpt = debtors::agedDebtReport(m_db, iCoyCode, key, date);
    report::printStraight(rpt->render(), this);
    // Comes after rendering and printing, because the report is made from the rows of this run.
    data::emptyAgeingRun(m_db, key);
}

void TClientAgedDebtorsForm::PreviewClick()
{
    if (previewBusy())
        return;
    QString key;
    if (!buildRun(&key))
        return;
    const auto rpt = debtors::agedDebtReport(m_db, iCoyCode, key, DateTimePicker1->date());
    report::PreviewWindow *shown = report::openPreview(rpt->render(), this);
    // Without a window there is no closed signal to wait for, so the run is emptied here.
    if (!shown) {
        data::emptyAgeingRun(m_db, key);
        return;
    }
    // The run's rows are in the rendered pages: the work table is emptied once the preview goes.
    connect(shown, &report::PreviewWindow::closed, this, [this, key] { data::emptyAgeingRun(m_db, key); });
}
