/*
 * Gives the shared period dialog its captions and picks one of two balance reports from the
 * customer box, the outcome of the customer look-up and the chosen period.
 */
#include "DebtReportDia.h"

#include "AgedDebtReport.h"

TDebtReportDiaForm::TDebtReportDiaForm(QWidget *parent)
    : PeriodDialog(parent, {QStringLiteral("Enter 'From' &date"), QStringLiteral("&Transactions between : "),
                            QStringLiteral("&Select Customer"), QStringLiteral("&Print"), QStringLiteral("Pre&View"),
                            debtors::debtorsPreviewCaption()})
{
    setWindowTitle(QStringLiteral("Generate Client's balance report"));
}

QString TDebtReportDiaForm::captionFor(const QString &busName) const
{
    return QStringLiteral("Client's balances reports for  ") + busName;
}

std::unique_ptr<report::Report> TDebtReportDiaForm::makeReport() const
{
    // Both tests are needed: with the box unticked a found customer is ignored, and a ticked box
    // with an unmatched code falls through, its text passed on untrimmed.
    if (CustomerCheck->isChecked() && bValidClient)
        return debtors::dueDateBalanceReport(CustomersList.database(), period(), CliCodeEdit->text().trimmed());
    const QString code = CliCodeEdit->text();
    return debtors::entryDateBalanceReport(CustomersList.database(), period(), CustomerCheck->isChecked() ? &code : nullptr);
}
