#pragma once

// The job label on Brother QL DK-22205 stock (62 mm x 30.5 mm).

#include "JobLabelLayout.h"

class TJobQL6230BarTicketForm : public jobs::JobLabelLayout {
public:
    QString reportTitle() const override { return QStringLiteral("Brother QL job label (62 * 30.5)"); }

protected:
    Design design() const override;
};
