/*
 * Asks for a date and prints or previews the company's aged creditors report. Both buttons first
 * turn the click away while a preview is open, then build a run of work rows, get its key back and
 * render the report from that key. The run has to be emptied afterwards: straight away when
 * printing, but on the closing of the window when previewing.
 */
#include "AgedCreditors.h"

#include "AgedCreditorsReport.h"
#include "AgeingRun.h"
#include "platform/report/ReportOutput.h"

#include "data/DebtorKeys.h"
#include "platform/report/Preview.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Format.h"

#include <QFormLayout>

using creditors::Outcome;

TAgedCreditorsForm::TAgedCreditorsForm(QWidget *parent)
    : ui::Form(parent), m_db(db::Database::forAlias(QStringLiteral("KDW")))
{
    setWindowTitle(QStringLiteral("Aged Creditors Analysis Report"));
    resize(380, 160);
    auto *fields = addFields();
    DateTimePicker1 = addDateEdit(fields, QStringLiteral("Due date ending :"), QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setMask(ui::longDateMask());
    auto *buttons = addRow();
    BitBtn1 = addButton(buttons, QStringLiteral("Print "), QStringLiteral("BitBtn1"), [this] { PrintClick(); });
    BitBtn1->setDefault(true);
    BitBtn2 = addButton(buttons, QStringLiteral("Preview"), QStringLiteral("BitBtn2"), [this] { PreviewClick(); });
    buttons->addStretch();
    BitBtn3 = addButton(buttons, QStringLiteral("Exit"), QStringLiteral("BitBtn3"), [this] { close(); });
    // Were this form destroyed before the preview, the connection made in PreviewClick would go
    // with it and the run would not be emptied.
    refuseCloseWhile([] { return report::previewIsOpen(creditors::agedCreditorsTitle()); },
                     QStringLiteral("The preview is still active.  Close it."), ui::MsgKind::Warning);
}

// Today's date is set on the first activation alone, so coming back from another window keeps the
// date the user chose.
void TAgedCreditorsForm::formActivate(bool first)
{
    if (first)
        DateTimePicker1->setDate(QDate::currentDate());
}

bool TAgedCreditorsForm::previewBusy()
{
    if (!report::previewIsOpen(creditors::agedCreditorsTitle()))
        return false;
    ui::warning(QStringLiteral("The preview is already active.  Reselect it."), 2);
    return true;
}

void TAgedCreditorsForm::PrintClick()
{
    if (previewBusy())
        return;
    QString key;
    const Outcome built = creditors::buildAgedCreditorsRun(m_db, iCoyCode, DateTimePicker1->date(), &key);
    if (!built) {
        ui::error(built.text(), 1);
        return;
    }
    const auto rpt = creditors::agedCreditorsReport(m_db, iCoyCode, key, DateTimePicker1->date());
    report::printStraight(rpt->render(), this);
    // The report has been rendered by now, so its rows are no longer needed.
    data::emptyAgeingRun(m_db, key);
}

void TAgedCreditorsForm::PreviewClick()
{
    if (previewBusy())
        return;
    // The closing handler captures this key by value, because the local is gone by the time the
    // preview closes.
    QString key;
    const Outcome built = creditors::buildAgedCreditorsRun(m_db, iCoyCode, DateTimePicker1->date(), &key);
    if (!built) {
        ui::error(built.text(), 1);
        return;
    }
    const auto rpt = creditors::agedCreditorsReport(m_db, iCoyCode, key, DateTimePicker1->date());
    report::PreviewWindow *shown = report::openPreview(rpt->render(), this);
    // With no window there will be no closed signal, so the run is emptied here instead.
    if (!shown) {
        data::emptyAgeingRun(m_db, key);
        return;
    }
    // The run's rows are in the rendered pages: the work table is emptied once the preview goes.
    connect(shown, &report::PreviewWindow::closed, this, [this, key] { data::emptyAgeingRun(m_db, key); });
}
