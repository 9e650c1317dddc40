/*
 * Looks up a company's name by its number with one query.
 */
#include "CompanyName.h"

#include "platform/db/Query.h"

namespace data {

std::optional<QString> companyName(const db::Database &db, int coyCode)
{
    db::Query q(db, QStringLiteral("SELECT BUSNAME FROM LQCNTRL WHERE COYCODE = :iCoyCode ORDER BY rowid"));
    q.bind(QStringLiteral("iCoyCode"), coyCode);
    // A failed query gives nothing too, just like a missing row.
    if (!q.open() || q.isEmpty())
        return std::nullopt;
    return q.str(QStringLiteral("BUSNAME"));
}

}  // namespace data
