#pragma once

// The job label on Zebra LP L11384 stock (40 mm x 28 mm), the bar code centred.

#include "JobLabelLayout.h"

class TJobPB2840BarTicketForm : public jobs::JobLabelLayout {
public:
    QString reportTitle() const override { return QStringLiteral("Zebra LP job label (40 * 28)"); }

protected:
    Design design() const override;
};
