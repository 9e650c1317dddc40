/*
 * Declares the sheet with symbols, which gives LabelSheet::build() its measurements through
 * design().
 */
#pragma once

#include "labels/LabelSheet.h"

class TMaterialsLabelForm : public labels::LabelSheet {
public:
    const labels::LabelSheetDesign &design() const override;
};
