#include "MoneyRows.h"

#include "platform/ui/Colours.h"
#include "platform/ui/Grid.h"

#include <QStyledItemDelegate>

namespace payments {

namespace {

// The amount column in sky blue on every row but the selected one.
class SkyBlueColumn : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (!(option->state & QStyle::State_Selected))
            option->backgroundBrush = ui::colours::skyBlue();
    }
};

}  // namespace

void paintMoneyRows(ui::Grid *grid, int amountColumn)
{
    grid->setRowBackground([](const ui::RowView &) { return ui::colours::moneyGreen(); });
    grid->setItemDelegateForColumn(amountColumn, new SkyBlueColumn(grid));
}

}  // namespace payments
