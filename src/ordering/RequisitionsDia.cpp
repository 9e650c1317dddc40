/*
 * Asks for two dates and prints or previews the requisitions between them. The caller sets
 * iCoyCode before showing the form, because formShow reads the company's name with it. Both
 * buttons go through run(), which checks for an open preview, then for lines in the range, and
 * only then builds the report. The report's caption is what identifies its preview here.
 */
#include "RequisitionsDia.h"

#include "RequisitionReport.h"

#include "data/CompanyName.h"

#include "platform/report/Preview.h"

TRequisitionsDiaForm::TRequisitionsDiaForm(QWidget *parent) : ui::Form(parent)
{
    setWindowTitle(QStringLiteral("Requisitions report for : "));
    setHelpContext(760);
    auto *dates = addFields();
    BegDatePicker = addDateEdit(dates, QStringLiteral("Requisitions between"), QStringLiteral("BegDatePicker"));
    EndDatePicker = addDateEdit(dates, QStringLiteral("and :"), QStringLiteral("EndDatePicker"));
    highlightOnFocus({BegDatePicker, EndDatePicker});
    auto *buttons = addRow();
    buttons->addStretch();
    PrintBtn = addButton(buttons, QStringLiteral("Print"), QStringLiteral("PrintBtn"), [this] { run(false); });
    PreviewBtn = addButton(buttons, QStringLiteral("Pre&View"), QStringLiteral("PreviewBtn"), [this] { run(true); });
    ExitBtn = addButton(buttons, QStringLiteral("E&xit"), QStringLiteral("ExitBtn"), [this] { close(); });
}

void TRequisitionsDiaForm::formShow()
{
    setWindowTitle(QStringLiteral("Requisitions report for : ")
                   + data::companyName(db::Database::forAlias(QStringLiteral("KDW")), iCoyCode).value_or(QString()));
    // Both ends count, so the first range covers 31 days: on 31 March it starts at 1 March.
    BegDatePicker->setDate(QDate::currentDate().addDays(-30));
    EndDatePicker->setDate(QDate::currentDate());
}

// Keeps the dialog open for as long as a preview of its report is open.
bool TRequisitionsDiaForm::formCanClose()
{
    if (report::previewIsOpen(TRequisitionReport::caption())) {
        ui::information(QStringLiteral("The preview is still active.  Close it."), 2);
        return false;
    }
    return true;
}

void TRequisitionsDiaForm::run(bool preview)
{
    // This holds for printing too: while a preview is open, neither button starts a report.
    if (report::previewIsOpen(TRequisitionReport::caption())) {
        ui::information(QStringLiteral("The preview is already active.  Reselect it."), 2);
        return;
    }
    const db::Database db = db::Database::forAlias(QStringLiteral("KDW"));
    // Tests for lines, not headers, so a range whose requisitions are all without lines stops
    // here.
    if (!TRequisitionReport::rangeHasLines(db, iCoyCode, BegDatePicker->date(), EndDatePicker->date())) {
        ui::information(QStringLiteral("No requisitions between those dates."), 1);
        return;
    }
    TRequisitionReport rpt;
    rpt.iCoyCode = iCoyCode;
    rpt.dBegDate = BegDatePicker->date();
    rpt.dEndDate = EndDatePicker->date();
    if (preview)
        rpt.preview(this);
    else
        rpt.print(this);
}
