/*
 * Reads the whole failure log; one that cannot be opened gives empty bytes.
 */
#include "FailureLog.h"

#include "platform/db/Failures.h"

#include <QFile>

namespace tvtest {

QByteArray loggedFailures()
{
    QFile log(db::failureLogPath());
    return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
}

}  // namespace tvtest
