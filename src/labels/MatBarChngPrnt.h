#pragma once

// The bar-code price labels of the current stock item (the stock items window's "Bar codes (prices)").

#include "labels/LabelChooser.h"

class TMatBarChangePrinterForm : public labels::LabelChooser {
    Q_OBJECT
public:
    explicit TMatBarChangePrinterForm(QWidget *parent = nullptr);

    static const labels::ChooserMember &memberRow();
};
