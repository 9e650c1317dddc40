#pragma once

// The loyalty card label on Dymo 400 # 11354 (32 mm x 57 mm): the validity in bold on two lines, the bar code below
// with its digits in regular type.

#include "LoyaltyLabelLayout.h"

class TDY3257LoyaltyForm : public customers::LoyaltyLabelLayout {
public:
    QString reportTitle() const override { return QStringLiteral("Dymo 400 loyalty labels (32 * 57)"); }

protected:
    void layOut(report::Report &rpt) const override;
};
