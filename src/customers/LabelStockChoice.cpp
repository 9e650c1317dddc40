/*
 * Offers a printer family and, for each family, its own group of label sizes, showing one size
 * group at a time. The position in the printer group serves both as index into m_sizes and as
 * PrinterModel value, so names and sizes must keep one order. build() has to run before the other
 * methods, which use the groups it creates.
 */
#include "LabelStockChoice.h"

#include "platform/ui/Form.h"

#include <algorithm>

using labels::PrinterModel;

namespace customers {

void LabelStockChoice::build(ui::Form &form, QBoxLayout *into)
{
    m_printers = form.addRadioGroup(into, QStringLiteral("  Printer  "), QStringLiteral("PrinterGroup"),
                                    labels::printerModelNames());
    const char *names[] = {"BrotherGroup", "ZebraGroup", "DymoGroup"};
    for (int f = 0; f < 3; ++f)
        m_sizes[f] = form.addRadioGroup(into, QStringLiteral("  Label size  "), QString::fromLatin1(names[f]),
                                        labels::labelSizeTexts(PrinterModel(f), false));
    QObject::connect(m_printers, &ui::RadioGroup::itemIndexChanged, m_printers, [this] { showFamily(); });
}

// showFamily() is called directly because setting an unchanged index may bring no change signal.
void LabelStockChoice::reset()
{
    for (ui::RadioGroup *group : m_sizes)
        group->setItemIndex(0);
    m_printers->setItemIndex(0);
    showFamily();
}

ui::RadioGroup *LabelStockChoice::sizes(int family) const { return m_sizes[std::clamp(family, 0, 2)]; }

// With no printer selected the index is negative, which counts as family 0.
int LabelStockChoice::family() const { return std::max(0, m_printers->itemIndex()); }

labels::LabelSize LabelStockChoice::chosen() const
{
    const int f = family();
    return labels::labelSizeAt(PrinterModel(f), std::max(0, sizes(f)->itemIndex()), false);
}

void LabelStockChoice::showFamily()
{
    for (int f = 0; f < 3; ++f)
        m_sizes[f]->setVisible(f == family());
}

}  // namespace customers
