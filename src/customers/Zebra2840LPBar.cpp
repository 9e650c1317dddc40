/*
 * Stacks two validity lines and a bar code on one small label.
 */
#include "Zebra2840LPBar.h"

void TZebra2840LoyaltyLabelForm::layOut(report::Report &rpt) const
{
    rpt.page() = report::PageSetup::custom(40.0, 28.0).withMargins(1);
    // 28 less both margins of 1 leaves 26, and the bar code ends within it at 6.5 + 18.5 = 25.
    report::Band &label = rpt.detail(26.0);
    label.text(QStringLiteral("Valid from: ")).at(2.0, 0.3).font(QStringLiteral("Arial"), 6);
    validFrom(label).at(15.0, 0.3).font(QStringLiteral("Arial"), 6);
    label.text(QStringLiteral("to :")).at(2.0, 3.0).font(QStringLiteral("Arial"), 6);
    validTo(label).at(15.0, 3.0).font(QStringLiteral("Arial"), 6);
    barcode(label, 3.0, 6.5, 32.0, 18.5);
}
