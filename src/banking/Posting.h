#pragma once

// What a banking routine that writes rows reports, and the guarded post every one of them uses.

#include "platform/db/Database.h"

#include <QString>

namespace db {
class Table;
}

namespace banking {

struct PostResult {
    bool ok = false;
    QString message;  // what failed
    qint64 recNo = 0;  // the bank row written
};

PostResult postFailed(const QString &message);
// A failure of the engine: failureText(error).
PostResult postFailed(const db::Error &error);
PostResult postDone(qint64 recNo = 0);

// What a screen shows for a failure of the engine: `what` failed ("Something went wrong. The
// record was not saved." unless told) and, under it, the cause in words. The statement that
// failed is in the engine's log, not in the text.
QString failureText(const QString &what, const db::Error &error);
QString failureText(const db::Error &error);

// Posts the row being inserted or edited; on failure cancels it and sets `error` to
// failureText(what + ".", the engine's error).
bool postOrCancel(db::Table &table, const QString &what, QString &error);

}  // namespace banking
