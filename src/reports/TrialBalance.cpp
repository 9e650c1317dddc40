/*
 * Runs the trial balance dialog: activation fills in the company and the dates, and the Print and
 * PreView buttons both lead to showReport. That works out the carried-forward position, hands it
 * to the report and lets showStatement print or preview the result. iCoyCode has to be set before
 * the dialog is activated, as every read depends on it.
 */
#include "TrialBalance.h"

#include "ReadSnapshot.h"
#include "StatementOutput.h"
#include "TrialBalanceRpt.h"

#include "data/CompanyName.h"
#include "ledger/AssetRecords.h"

namespace {

db::Database books() { return db::Database::forAlias(QStringLiteral("KDW")); }

}  // namespace

TTrialBalanceForm::TTrialBalanceForm(QWidget *parent) : ui::Form(parent)
{
    // The company is not known yet during construction; formActivate adds its name.
    setWindowTitle(QStringLiteral("Trial balance for : "));
    const reports::StatementControls controls = reports::addStatementControls(
        *this, QStringLiteral("For the period"), QStringLiteral("to"), [this](bool print) { showReport(print); });
    FromDatePicker = controls.from;
    ToDatePicker = controls.to;
    PrintBtn = controls.print;
    PreviewBtn = controls.preview;
    HelpLabel = controls.help;
    ExitBtn = controls.exit;
    resize(520, 150);
    setHelpContext(760);
}

void TTrialBalanceForm::formActivate(bool)
{
    // A name that cannot be read leaves the caption without one and does not stop the dialog.
    setWindowTitle(QStringLiteral("Trial balance for : ") + data::companyName(books(), iCoyCode).value_or(QString()));
    reports::showCurrentYear(FromDatePicker, ToDatePicker);
    sLoanCode = GetLoanCode();
}

QString TTrialBalanceForm::GetLoanCode()
{
    const auto control = ledger::readDepreciationControl(books(), iCoyCode);
    return control ? control->capital.loans : QString();
}

double TTrialBalanceForm::GetPandLCFwd()
{
    // A failed read also gives 0.0, so the result alone cannot tell it from a true zero.
    // showReport calls carriedForward itself, to stop and show the error.
    const auto carried = carriedForward(books(), FromDatePicker->date());
    return carried ? *carried : 0.0;
}

std::optional<double> TTrialBalanceForm::carriedForward(const db::Database &db, const QDate &from, db::Error *error) const
{
    // The position at the start of the period, the loans account's lines among the
    // balance-sheet accounts there.
    const auto control = ledger::readDepreciationControl(db, iCoyCode, error);
    if (!control)
        return std::nullopt;
    const auto position = reports::openingPosition(db, iCoyCode, from, control->capital.assetSales,
                                                   reports::BankBalanceRule::TrialBalance, error);
    if (!position)
        return std::nullopt;
    return position->total();
}

void TTrialBalanceForm::showReport(bool print)
{
    const db::Database db = books();
    const QDate from = FromDatePicker->date();
    const QDate to = ToDatePicker->date();
    reports::showStatement(this, TTrialBalanceReport::title(), print, [&](db::Error *error) {
        // The carried-forward position and the report's figures come from one snapshot.
        reports::ReadSnapshot snapshot(db);
        reports::FiguresRun run;
        // This has to come before prepare(), which takes the position as an input.
        const auto carried = carriedForward(db, from, error);
        if (!carried)
            return std::unique_ptr<report::Report>();
        // Set only after a good read, so a failed one leaves the earlier figure in place.
        dPLCFwd = *carried;
        TTrialBalanceReport rpt;
        rpt.iCoyCode = iCoyCode;
        rpt.dTranCFwd = dPLCFwd;
        // The figures are in the report's own rows by now, so the snapshot can end here, before
        // showStatement renders the pages.
        return rpt.prepare(db, from, to, error);
    });
}

bool TTrialBalanceForm::formCanClose()
{
    return reports::statementDialogCanClose(TTrialBalanceReport::title());
}
