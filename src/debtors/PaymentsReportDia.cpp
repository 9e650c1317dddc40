/*
 * Supplies the captions and the report for the shared period dialog, whose base class holds the
 * customer controls and the period used here.
 */
#include "PaymentsReportDia.h"

TPaymentsReportDiaForm::TPaymentsReportDiaForm(QWidget *parent)
    : PeriodDialog(parent, {QStringLiteral("Enter 'From' date"), QStringLiteral("For invoices due between : "),
                            QStringLiteral("Select customer"), QStringLiteral("Print"), QStringLiteral("PreView"),
                            debtors::paymentsPreviewCaption()})
{
    setWindowTitle(QStringLiteral("Customer's payments"));
    keepNoPlacement();
}

QString TPaymentsReportDiaForm::captionFor(const QString &busName) const
{
    return QStringLiteral("Customer's payments for  ") + busName;
}

std::unique_ptr<report::Report> TPaymentsReportDiaForm::makeReport() const
{
    const QString code = CliCodeEdit->text();
    // A null pointer means every customer. Otherwise it points to a local string, valid only until
    // this method returns.
    return debtors::paymentsReport(CustomersList.database(), period(), CustomerCheck->isChecked() ? &code : nullptr);
}
