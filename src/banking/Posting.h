#pragma once

// What a banking routine that writes rows reports, and the guarded post every one of them uses.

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
PostResult postDone(qint64 recNo = 0);

// Posts the row being inserted or edited; on failure cancels it and sets `error` to `what`,
// ": " and the engine's text.
bool postOrCancel(db::Table &table, const QString &what, QString &error);

}  // namespace banking
