/*
 * Runs a SELECT and hands back its first row, emptying the caller's variable beforehand so that a
 * reused one cannot keep an earlier result.
 */
#include "LedgerRows.h"

#include "platform/db/RowAccess.h"

namespace ledger {

bool readFirstRow(const db::Database &db, const QString &sql, const QVariantMap &params,
                  std::optional<QVariantMap> &row)
{
    QList<QVariantMap> rows;
    row.reset();
    if (!db::selectRows(db, sql, params, rows))
        return false;
    if (!rows.isEmpty())
        row = rows.first();
    return true;
}

}  // namespace ledger
