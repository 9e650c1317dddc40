#pragma once

// The loyalty card label on Zebra LP 61 mm x 36 mm (L10005): the validity on two lines, the bar code below.

#include "LoyaltyLabelLayout.h"

class TZebra6136LPBarForm : public customers::LoyaltyLabelLayout {
public:
    QString reportTitle() const override { return QStringLiteral("Zebra LP-series loyalty labels (61 * 36)"); }

protected:
    void layOut(report::Report &rpt) const override;
};
