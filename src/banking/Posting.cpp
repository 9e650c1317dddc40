/*
 * Builds the results and failure texts that the posting routines return, so that a message has one
 * form: what failed, then the cause on the next line.
 */
#include "Posting.h"

#include "data/Outcome.h"

#include "platform/db/Table.h"

namespace banking {

PostResult postFailed(const QString &message)
{
    PostResult r;
    r.message = message;
    return r;
}

PostResult postFailed(const db::Error &error) { return postFailed(failureText(error)); }

QString failureText(const QString &what, const db::Error &error) { return what + QLatin1Char('\n') + error.cause(); }

QString failureText(const db::Error &error) { return failureText(data::notSavedMessage(), error); }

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
    // The error is read before cancel(), which might replace it. `what` comes without its full
    // stop.
    error = failureText(what + QLatin1Char('.'), table.lastError());
    table.cancel();
    return false;
}

}  // namespace banking
