#pragma once

// The mailing label on a Brother QL printer (90 mm x 29 mm), previewed in a normal window.

#include "MailLabelLayout.h"

class TClientsLabelForm : public customers::MailLabelLayout {
public:
    report::PreviewOptions previewOptions() const override { return {false, report::Zoom::WholePage}; }

protected:
    Design design() const override;
};
