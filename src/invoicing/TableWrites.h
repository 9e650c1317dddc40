#pragma once

// The two cursor steps every invoice write repeats: posting a row, and opening an empty cursor
// to insert under a new key. Both hand the engine's error back for the caller's message.
//
//     if (!openForInsert(lines, "INVCLICOY", key, error)) return failed(error);
//     lines.insert(); ...
//     if (!postOrCancel(lines, error)) return failed(error);

#include "platform/db/Table.h"

#include <QString>
#include <QVariant>

namespace invoicing {

// Posts the row; a refused post is cancelled, so the cursor is browsing again, with `error` set.
bool postOrCancel(db::Table &t, db::Error &error);

// An empty cursor positioned for inserting: the range names nothing that exists yet.
bool openForInsert(db::Table &t, const QString &tag, const QVariant &key, db::Error &error);

}  // namespace invoicing
