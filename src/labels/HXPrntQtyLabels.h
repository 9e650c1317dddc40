/*
 * Declares the quantity form of the pack label dialog, set up by its memberRow().
 */
#pragma once

#include "labels/PackLabelDialog.h"

class TPrintQuantityLabelsForm : public labels::PackLabelDialog {
    Q_OBJECT
public:
    explicit TPrintQuantityLabelsForm(QWidget *parent = nullptr);

    static const labels::PackDialogMember &memberRow();
};
