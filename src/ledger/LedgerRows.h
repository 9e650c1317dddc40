#pragma once

// Reads of one row for the ledger routines, telling a row that is not there from a read that
// failed: a routine deciding inside its transaction whether to insert or change a row must
// never take a failed read for a missing row.

#include "platform/db/Database.h"

#include <QString>
#include <QVariantMap>

#include <optional>

namespace ledger {

// The first row of a SELECT with bound values (fields under their upper-case names), or
// nothing when it returns none. False, with the database's last error, when it fails.
bool readFirstRow(const db::Database &db, const QString &sql, const QVariantMap &params,
                  std::optional<QVariantMap> &row);

}  // namespace ledger
