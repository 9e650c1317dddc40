#pragma once

// The price labels of a supplier order's lines (the order window's "Labels no barcodes"): one
// run per line, as many labels as the line provided. No preview, no busy test.

#include "labels/LabelChooser.h"

class TSOChangePrinterForm : public labels::LabelChooser {
    Q_OBJECT
public:
    explicit TSOChangePrinterForm(QWidget *parent = nullptr);

    static const labels::ChooserMember &memberRow();
};
