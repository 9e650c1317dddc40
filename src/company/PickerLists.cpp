/*
 * Gives an account grid two columns taken straight from fields and two worked out from codes.
 */
#include "PickerLists.h"

#include "platform/ui/Grid.h"

#include <QPushButton>

namespace company {

void addAccountColumns(ui::Grid *grid)
{
    grid->addColumn(QStringLiteral("Code"), QStringLiteral("ACCTCODE")).width(90);
    grid->addColumn(QStringLiteral("Description"), QStringLiteral("DESCR")).width(250).minWidth(250).widening();
    // The account's type and department in words, not their codes.
    grid->addComputed(QStringLiteral("Type"), [](const ui::RowView &r) {
        // A code of " inc " still shows as Income; one that is neither INC nor EXP shows as
        // itself, trimmed and in upper case.
        const QString type = r.str(QStringLiteral("TYPECODE")).trimmed().toUpper();
        return type == QLatin1String("INC") ? QStringLiteral("Income")
               : type == QLatin1String("EXP") ? QStringLiteral("Expense")
                                              : type;
    }).width(70);
    grid->addComputed(QStringLiteral("Department"), [](const ui::RowView &r) {
        // An empty link and "0" both read Company, while a link of "12" shows as 12.
        const QString link = r.str(QStringLiteral("LINKCODE")).trimmed();
        return link.isEmpty() || link == QLatin1String("0") ? QStringLiteral("Company") : link;
    }).width(90);
}

}  // namespace company
