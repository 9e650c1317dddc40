#pragma once

// The customer balance dialog ("Generate Client's balance report"): with "&Select Customer"
// ticked and a customer found, the due-date balance report of that customer; otherwise the
// entry-date balance report of every customer (none when a code is ticked but not found).
// Printed on the default printer or previewed as "Debtors"; the dialog stays open for another
// run. The opener sets iCoyCode.

#include "PeriodDialog.h"

class TDebtReportDiaForm : public debtors::PeriodDialog {
    Q_OBJECT
public:
    explicit TDebtReportDiaForm(QWidget *parent = nullptr);

    std::unique_ptr<report::Report> makeReport() const override;

protected:
    QString captionFor(const QString &busName) const override;
};
