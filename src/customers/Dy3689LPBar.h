#pragma once

// The loyalty card label on Dymo 400 # 99012 (36 mm x 89 mm): the bar code runs top to bottom; the customer's name and
// the validity dates are turned beside it.

#include "LoyaltyLabelLayout.h"

class TDy3689LoyaltyBarForm : public customers::LoyaltyLabelLayout {
public:
    QString reportTitle() const override { return QStringLiteral("Dymo 400 loyalty labels (36 * 89)"); }

protected:
    void layOut(report::Report &rpt) const override;
};
