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
    const auto carried = reports::profitCarriedForward(books(), iCoyCode, FromDatePicker->date(), sLoanCode);
    return carried ? carried->total() : 0.0;
}

void TTrialBalanceForm::showReport(bool print)
{
    const db::Database db = books();
    const QDate from = FromDatePicker->date();
    const QDate to = ToDatePicker->date();
    reports::showStatement(this, TTrialBalanceReport::title(), print, [&](db::Error *error) {
        // The carried-forward profit and the report's figures come from one snapshot.
        reports::ReadSnapshot snapshot(db);
        const auto carried = reports::profitCarriedForward(db, iCoyCode, from, sLoanCode, error);
        if (!carried)
            return std::unique_ptr<report::Report>();
        dPLCFwd = carried->total();
        TTrialBalanceReport rpt;
        rpt.iCoyCode = iCoyCode;
        rpt.dTranCFwd = dPLCFwd;
        return rpt.prepare(db, from, to, error);
    });
}

bool TTrialBalanceForm::formCanClose()
{
    return reports::statementDialogCanClose(TTrialBalanceReport::title());
}
