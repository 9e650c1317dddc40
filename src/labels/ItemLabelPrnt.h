#pragma once

// The labels of the detail rows that carry a bar code (the detail-item window's "Print labels - no
// bar codes", given the row's BARCODE); a row without a bar code has none, and the window says so.

#include "labels/LabelChooser.h"

class TItemChangePrinterForm : public labels::LabelChooser {
    Q_OBJECT
public:
    explicit TItemChangePrinterForm(QWidget *parent = nullptr);

    static const labels::ChooserMember &memberRow();
};
