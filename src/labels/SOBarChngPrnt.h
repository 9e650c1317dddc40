#pragma once

// The bar-code price labels of a supplier order's lines (the order window's "Bar code labels"):
// one run per line, as many labels as the line provided. No preview, no busy test.

#include "labels/LabelChooser.h"

class TSOBarChangePrinterForm : public labels::LabelChooser {
    Q_OBJECT
public:
    explicit TSOBarChangePrinterForm(QWidget *parent = nullptr);

    static const labels::ChooserMember &memberRow();
};
