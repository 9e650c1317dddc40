/*
 * Runs the balance sheet dialog on top of the controls and helpers shared by the statement
 * dialogs. Both Print and Preview end in showReport, which hands reports::showStatement a function
 * that prepares the report. iCoyCode has to be set before activation, when the caption looks up
 * the company.
 */
#include "BalanceDia.h"

#include "BalanceSheetRpt.h"
#include "StatementOutput.h"

#include "data/CompanyName.h"

namespace {

db::Database books() { return db::Database::forAlias(QStringLiteral("KDW")); }

}  // namespace

TBalanceDiaForm::TBalanceDiaForm(QWidget *parent) : ui::Form(parent)
{
    setWindowTitle(QStringLiteral("Balance sheet for : "));
    const reports::StatementControls controls = reports::addStatementControls(
        *this, QStringLiteral("For the year from :"), QStringLiteral("to :"), [this](bool print) { showReport(print); });
    FromDatePicker = controls.from;
    ToDatePicker = controls.to;
    PrintBtn = controls.print;
    PreviewBtn = controls.preview;
    HelpLabel = controls.help;
    ExitBtn = controls.exit;
    resize(540, 150);
    setHelpContext(760);
}

void TBalanceDiaForm::formActivate(bool)
{
    // The caption is rebuilt whole, so repeated activations do not pile up names. Without a
    // company name just the prefix remains.
    setWindowTitle(QStringLiteral("Balance sheet for : ") + data::companyName(books(), iCoyCode).value_or(QString()));
    reports::showCurrentYear(FromDatePicker, ToDatePicker);
}

void TBalanceDiaForm::showReport(bool print)
{
    const db::Database db = books();
    const QDate from = FromDatePicker->date();
    const QDate to = ToDatePicker->date();
    // The function captures the local database and dates by reference, so it must not be called
    // after showReport has returned.
    reports::showStatement(this, TBalanceSheetReport::title(), print, [&](db::Error *error) {
        TBalanceSheetReport rpt;
        rpt.iCoyCode = iCoyCode;
        return rpt.prepare(db, from, to, error);
    });
}

bool TBalanceDiaForm::formCanClose()
{
    return reports::statementDialogCanClose(TBalanceSheetReport::title());
}
