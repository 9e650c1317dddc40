#pragma once

// The mailing label on a Dymo 400 printer (89 mm x 36 mm), previewed maximised.

#include "MailLabelLayout.h"

class TDymoClientsLabelForm : public customers::MailLabelLayout {
public:
    report::PreviewOptions previewOptions() const override { return {true, report::Zoom::WholePage}; }

protected:
    Design design() const override;
};
