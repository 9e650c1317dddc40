#pragma once

// The loyalty card label on Brother QL 29 mm x 30.5 mm (DK-22210): the bar code runs top to bottom on the left,
// the validity dates in two turned columns on the right.

#include "LoyaltyLabelLayout.h"

class TQL2930LoyaltyBarForm : public customers::LoyaltyLabelLayout {
public:
    QString reportTitle() const override { return QStringLiteral("Brother QL-series price labels (29 * 30.5)"); }

protected:
    void layOut(report::Report &rpt) const override;
};
