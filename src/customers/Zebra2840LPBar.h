#pragma once

// The loyalty card label on Zebra LP 40 mm x 28 mm (L11384): the validity on two small lines, the bar code below;
// its preview opens maximised.

#include "LoyaltyLabelLayout.h"

class TZebra2840LoyaltyLabelForm : public customers::LoyaltyLabelLayout {
public:
    QString reportTitle() const override { return QStringLiteral("Zebra LP-series loyalty labels (40 * 28)"); }
    report::PreviewOptions previewOptions() const override { return {true, report::Zoom::WholePage}; }

protected:
    void layOut(report::Report &rpt) const override;
};
