/*
 * Declares the quantity layout, which adds only its design row to PackLabelLayout.
 */
#pragma once

#include "labels/PackLabelLayout.h"

class TQL51100QuantityForm : public labels::PackLabelLayout {
public:
    const labels::PackLabelDesign &design() const override;
};
