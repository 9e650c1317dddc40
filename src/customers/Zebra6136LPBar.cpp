/*
 * Lays out one label: two captioned validity dates above a bar code.
 */
#include "Zebra6136LPBar.h"

void TZebra6136LPBarForm::layOut(report::Report &rpt) const
{
    rpt.page() = report::PageSetup::custom(61.0, 36.0).withMargins(1);
    // The 36 high page less its margins of 1 leaves 34.
    report::Band &label = rpt.detail(34.0);
    label.text(QStringLiteral("Valid from :")).at(3.0, 0.5);
    validFrom(label).at(24.0, 0.5);
    label.text(QStringLiteral("to :")).at(3.0, 5.5);
    validTo(label).at(24.0, 5.5);
    barcode(label, 9.5, 11.0, 40.0, 21.0);
}
