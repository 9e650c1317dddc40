#pragma once

// The price labels without bar code of the current stock item (the stock items window's "No bar code").

#include "labels/LabelChooser.h"

class TMatChangePrinterForm : public labels::LabelChooser {
    Q_OBJECT
public:
    explicit TMatChangePrinterForm(QWidget *parent = nullptr);

    static const labels::ChooserMember &memberRow();
};
