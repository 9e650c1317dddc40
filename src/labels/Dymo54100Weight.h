/*
 * Declares the pack label whose design is of the weight kind.
 */
#pragma once

#include "labels/PackLabelLayout.h"

class TDymo54102WeightForm : public labels::PackLabelLayout {
public:
    const labels::PackLabelDesign &design() const override;
};
