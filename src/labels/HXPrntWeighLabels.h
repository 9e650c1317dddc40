/*
 * Declares the weight form of the pack label dialog, set up by its memberRow().
 */
#pragma once

#include "labels/PackLabelDialog.h"

class TPrintWeightLabelsForm : public labels::PackLabelDialog {
    Q_OBJECT
public:
    explicit TPrintWeightLabelsForm(QWidget *parent = nullptr);

    static const labels::PackDialogMember &memberRow();
};
