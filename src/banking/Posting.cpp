#include "Posting.h"

#include "platform/db/Table.h"

namespace banking {

PostResult postFailed(const QString &message)
{
    PostResult r;
    r.message = message;
    return r;
}

PostResult postDone(qint64 recNo)
{
    PostResult r;
    r.ok = true;
    r.recNo = recNo;
    return r;
}

bool postOrCancel(db::Table &table, const QString &what, QString &error)
{
    if (table.post())
        return true;
    error = what + QStringLiteral(": ") + table.lastError().text;
    table.cancel();
    return false;
}

}  // namespace banking
