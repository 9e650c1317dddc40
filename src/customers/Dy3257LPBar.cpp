/*
 * Prints the loyalty card label as one detail band, placing texts, dates and bar code in turn.
 */
#include "Dy3257LPBar.h"

void TDY3257LoyaltyForm::layOut(report::Report &rpt) const
{
    rpt.page() = report::PageSetup::custom(59.0, 36.78).withMargins(1);
    // 36.78 less a margin of 1 at top and bottom.
    report::Band &label = rpt.detail(34.78);
    label.text(QStringLiteral("Valid from :")).at(3.0, 0.5);
    validFrom(label).at(24.0, 0.5).bold();
    label.text(QStringLiteral("to :")).at(3.0, 5.5);
    validTo(label).at(24.0, 5.5).bold();
    barcode(label, 9.0, 11.0, 39.0, 21.5, false);
}
