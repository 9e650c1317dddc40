/*
 * Puts cursor steps behind a bool result with the engine's error handed back.
 */
#include "TableWrites.h"

namespace invoicing {

bool postOrCancel(db::Table &t, db::Error &error)
{
    if (t.post())
        return true;
    // Copied before cancel(), so the refused post's error is what the caller gets.
    error = t.lastError();
    t.cancel();
    return false;
}

bool openForInsert(db::Table &t, const QString &tag, const QVariant &key, db::Error &error)
{
    t.setIndexName(tag);
    t.setRange(key);
    if (t.open())
        return true;
    error = t.lastError();
    return false;
}

}  // namespace invoicing
