#pragma once

// The job label on Brother QL DK-22210 stock (29 mm x 30.5 mm), without margins.

#include "JobLabelLayout.h"

class TQL2930JobBarTicketForm : public jobs::JobLabelLayout {
public:
    QString reportTitle() const override { return QStringLiteral("Brother QL job label (29 * 30.5)"); }

protected:
    Design design() const override;
};
