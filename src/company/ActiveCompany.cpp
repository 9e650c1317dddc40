/*
 * Keeps one company number in an ini file and uses it on reading only when LQCNTRL still has a row
 * with that COYCODE.
 */
#include "ActiveCompany.h"

#include "platform/db/Table.h"
#include "platform/ini/IniFile.h"
#include "platform/ini/Paths.h"

namespace company {

namespace {

const QString kSection = QStringLiteral("LQCoyOpsForm");
const QString kKey = QStringLiteral("ActiveCoy");

}  // namespace

int activeCompany(const db::Database &database)
{
    db::Table control(database, QStringLiteral("LQCNTRL"));
    if (!control.open() || control.isEmpty())
        return 0;
    // A missing key reads as 0, which skips the search and leads to the first row.
    const qint64 chosen = ini::IniFile(paths::kdwCashIni()).readInteger(kSection, kKey, 0);
    if (chosen > 0 && control.locate(QStringLiteral("COYCODE"), chosen))
        return int(chosen);
    control.first();
    return int(control.integer(QStringLiteral("COYCODE")));
}

bool rememberActiveCompany(int coyCode)
{
    return ini::IniFile(paths::kdwCashIni()).writeInteger(kSection, kKey, coyCode);
}

}  // namespace company
