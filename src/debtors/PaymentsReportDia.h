#pragma once

// The customer payments dialog: the customer payments report (BalanceReports.h) of every
// customer, or with "Select customer" ticked of the customer typed, over the invoices due in
// the period and the payments of the period. Printed on the default printer or previewed as
// "Payments". The opener sets iCoyCode.

#include "PeriodDialog.h"

class TPaymentsReportDiaForm : public debtors::PeriodDialog {
    Q_OBJECT
public:
    explicit TPaymentsReportDiaForm(QWidget *parent = nullptr);

    std::unique_ptr<report::Report> makeReport() const override;

protected:
    QString captionFor(const QString &busName) const override;
};
