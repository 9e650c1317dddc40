#pragma once

// The job label on Dymo 400 # 11354 stock (32 mm x 57 mm), previewed maximised.

#include "JobLabelLayout.h"

class TJobDY3257BarTicketForm : public jobs::JobLabelLayout {
public:
    QString reportTitle() const override { return QStringLiteral("Dymo 400 job label (32 * 57)"); }
    report::PreviewOptions previewOptions() const override { return {true, report::Zoom::WholePage}; }

protected:
    Design design() const override;
};
