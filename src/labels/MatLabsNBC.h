/*
 * Declares the sheet without symbols, which gives LabelSheet::build() its measurements through
 * design().
 */
#pragma once

#include "labels/LabelSheet.h"

class TMaterialsLabelNoBCForm : public labels::LabelSheet {
public:
    const labels::LabelSheetDesign &design() const override;
};
