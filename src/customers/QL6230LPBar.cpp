/*
 * Lays out one loyalty label in three levels, measured inside the margins.
 */
#include "QL6230LPBar.h"

void TQL6230LoyaltyBarForm::layOut(report::Report &rpt) const
{
    rpt.page() = report::PageSetup::custom(62.0, 29.0).withMargins(1);
    // 29 less a margin of 1 at top and bottom leaves 27; the bar code ends at 4.3 + 16 = 20.3,
    // above the name at 21.5.
    report::Band &label = rpt.detail(27.0);
    label.text(QStringLiteral("Valid from :")).at(2.0, 0.3).font(QStringLiteral("Arial"), 8);
    validFrom(label).at(17.0, 0.3).font(QStringLiteral("Arial"), 8).bold();
    label.text(QStringLiteral("to :")).at(33.0, 0.3).font(QStringLiteral("Arial"), 8);
    validTo(label).at(39.0, 0.3).font(QStringLiteral("Arial"), 8).bold();
    barcode(label, 12.0, 4.3, 36.0, 16.0);
    label.field(QStringLiteral("CLINAME")).centreAcross(21.5).font(QStringLiteral("Arial"), 10).bold();
}
