#pragma once

// The job label on Dymo 400 # 99012 stock (36 mm x 89 mm), turned: read with the label upright, the job number runs down the right edge, the description beside it and the bar code's bars run from top to bottom.

#include "JobLabelLayout.h"

class TJobDy3689BarTicketForm : public jobs::JobLabelLayout {
public:
    QString reportTitle() const override { return QStringLiteral("Dymo 400 job label (36 * 89)"); }

protected:
    Design design() const override;
};
