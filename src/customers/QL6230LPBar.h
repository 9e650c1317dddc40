#pragma once

// The loyalty card label on Brother QL 62 mm x 30.5 mm (DK-22205): the validity on the top line, the bar code in
// the middle and the customer's name at the foot.

#include "LoyaltyLabelLayout.h"

class TQL6230LoyaltyBarForm : public customers::LoyaltyLabelLayout {
public:
    QString reportTitle() const override { return QStringLiteral("Brother QL-series loyalty labels (62 * 30.5)"); }

protected:
    void layOut(report::Report &rpt) const override;
};
