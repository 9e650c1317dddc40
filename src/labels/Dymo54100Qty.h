/*
 * Declares the pack label whose design is of the quantity kind.
 */
#pragma once

#include "labels/PackLabelLayout.h"

class TDymo54102QuantityForm : public labels::PackLabelLayout {
public:
    const labels::PackLabelDesign &design() const override;
};
