#pragma once

// The bar-code labels without price of the current stock item (the stock items window's
// "Bar codes (no prices)"). Print makes no busy test: it prints while a preview is open.

#include "labels/LabelChooser.h"

class TMatBarNPChangePrinterForm : public labels::LabelChooser {
    Q_OBJECT
public:
    explicit TMatBarNPChangePrinterForm(QWidget *parent = nullptr);

    static const labels::ChooserMember &memberRow();
};
