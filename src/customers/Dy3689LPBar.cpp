#include "Dy3689LPBar.h"

void TDy3689LoyaltyBarForm::layOut(report::Report &rpt) const
{
    rpt.page() = report::PageSetup::custom(38.1, 90.75).withMargins(1);
    report::Band &label = rpt.detail(88.75);
    barcode(label, 1.0, 10.0, 14.0, 64.0).rotate(270);
    // Read with the label turned: the name first, then "Valid from :" and "To :" with their dates.
    label.field(QStringLiteral("CLINAME")).box(30.0, 4.0, 5.0, 80.0).rotate(270);
    label.text(QStringLiteral("Valid from :")).box(24.0, 4.0, 5.0, 24.0).rotate(270);
    validFrom(label).box(24.0, 30.0, 5.0, 30.0).bold().rotate(270);
    label.text(QStringLiteral("To :")).box(18.0, 4.0, 5.0, 24.0).rotate(270);
    validTo(label).box(18.0, 30.0, 5.0, 30.0).bold().rotate(270);
}
