#include "TrialBalance.h"

#include "ReadSnapshot.h"
#include "StatementOutput.h"
#include "TrialBalanceRpt.h"

#include "data/CompanyName.h"
#include "ledger/AssetRecords.h"
#include "startup/CashSummary.h"

#include "platform/report/Preview.h"
#include "platform/ui/Edits.h"

#include <QFormLayout>
#include <QHBoxLayout>

namespace {

db::Database books() { return db::Database::forAlias(QStringLiteral("KDW")); }

}  // namespace

TTrialBalanceForm::TTrialBalanceForm(QWidget *parent) : ui::Form(parent)
{
    setWindowTitle(QStringLiteral("Trial balance for : "));
    // "E&xit" closes it: the title bar has no system menu and so no close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(520, 150);
    auto *period = addRow();
    FromDatePicker = add(period, QStringLiteral("For the period"), QStringLiteral("FromDatePicker"), new ui::DateEdit);
    ToDatePicker = add(period, QStringLiteral("to"), QStringLiteral("ToDatePicker"), new ui::DateEdit);
    FromDatePicker->setMask(ui::longDateMask());
    ToDatePicker->setMask(ui::longDateMask());
    period->addStretch();

    auto *buttons = addRow();
    PrintBtn = addButton(buttons, QStringLiteral("Print"), QStringLiteral("PrintBtn"), [this] { showReport(true); });
    PreviewBtn = addButton(buttons, QStringLiteral("Pre&View"), QStringLiteral("PreviewBtn"), [this] { showReport(false); });
    PreviewBtn->setDefault(true);
    buttons->addStretch();
    HelpLabel = addLabel(buttons, QStringLiteral("F1 - help"), QStringLiteral("HelpLabel"));
    ExitBtn = addButton(buttons, QStringLiteral("E&xit"), QStringLiteral("ExitBtn"), [this] { close(); });
    setHelpContext(760);
}

void TTrialBalanceForm::formActivate(bool)
{
    setWindowTitle(QStringLiteral("Trial balance for : ") + data::companyName(books(), iCoyCode).value_or(QString()));
    const QDate today = QDate::currentDate();
    ToDatePicker->setDate(today);
    FromDatePicker->setDate(startup::financialYearStart(today));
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
    if (!report::previewIsOpen(TTrialBalanceReport::title()))
        return true;
    ui::warning(reports::previewStillActiveText(), 2);
    return false;
}
