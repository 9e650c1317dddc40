#pragma once

// The job label on Zebra LP L10005 stock (61 mm x 36 mm).

#include "JobLabelLayout.h"

class TJobPB6136TicketForm : public jobs::JobLabelLayout {
public:
    QString reportTitle() const override { return QStringLiteral("Zebra LP job label (61 * 36)"); }

protected:
    Design design() const override;
};
