#include "PickerLists.h"

#include "platform/ui/Grid.h"

#include <QPushButton>

namespace company {

void addAccountColumns(ui::Grid *grid)
{
    grid->addColumn(QStringLiteral("Code"), QStringLiteral("ACCTCODE")).width(90);
    grid->addColumn(QStringLiteral("Description"), QStringLiteral("DESCR")).width(250).minWidth(250).widening();
    grid->addColumn(QStringLiteral("Type"), QStringLiteral("TYPECODE")).width(50);
    grid->addColumn(QStringLiteral("Department"), QStringLiteral("LINKCODE")).width(90);
}

}  // namespace company
