/*
 * Declares the weight layout, which adds only its design row to PackLabelLayout.
 */
#pragma once

#include "labels/PackLabelLayout.h"

class TQL54100WeightForm : public labels::PackLabelLayout {
public:
    const labels::PackLabelDesign &design() const override;
};
