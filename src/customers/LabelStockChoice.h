#pragma once

// The label stock of the label windows that print on the three label-printer families (the
// loyalty card labels and the job labels): the "  Printer  " choice of family and one
// "  Label size  " choice per family, of which only the chosen family's is shown. It starts on
// Brother with the first size of every family selected.

#include "platform/labels/LabelSizes.h"

class QBoxLayout;

namespace ui {
class Form;
class RadioGroup;
}  // namespace ui

namespace customers {

class LabelStockChoice {
public:
    // Builds the four choices into `into` (named PrinterGroup, BrotherGroup, ZebraGroup and
    // DymoGroup), showing the chosen family's sizes as the family changes.
    void build(ui::Form &form, QBoxLayout *into);
    // Brother, and the first size of every family.
    void reset();

    ui::RadioGroup *printers() const { return m_printers; }
    // The sizes of a family (0 Brother, 1 Zebra, 2 Dymo).
    ui::RadioGroup *sizes(int family) const;
    int family() const;
    // The family chosen and the size selected in its group now.
    labels::LabelSize chosen() const;

private:
    void showFamily();

    ui::RadioGroup *m_printers = nullptr;
    ui::RadioGroup *m_sizes[3] = {nullptr, nullptr, nullptr};
};

}  // namespace customers
