#include "QL2930LPBar.h"

void TQL2930LoyaltyBarForm::layOut(report::Report &rpt) const
{
    rpt.page() = report::PageSetup::custom(29.1, 30.43);
    report::Band &label = rpt.detail(30.43);
    barcode(label, 1.2, 1.0, 11.0, 28.4).rotate(270);
    // Read with the label turned: "Valid from :" and its date on the first line, "To :" and its
    // date on the second.
    // At 8 points the caption and a date each take a little over 14 mm of the label's 30.4.
    label.text(QStringLiteral("Valid from :")).box(22.5, 0.5, 4.0, 14.7).font(QStringLiteral("Arial"), 8).rotate(270);
    validFrom(label).box(22.5, 15.3, 4.0, 14.9).font(QStringLiteral("Arial"), 8).rotate(270);
    label.text(QStringLiteral("To :")).box(16.5, 0.5, 4.0, 14.7).font(QStringLiteral("Arial"), 8).rotate(270);
    validTo(label).box(16.5, 15.3, 4.0, 14.9).font(QStringLiteral("Arial"), 8).rotate(270);
}
