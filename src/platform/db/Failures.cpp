#include "Failures.h"

#include "Locations.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSqlError>

#include <sqlite3.h>

namespace db {

QString Error::cause() const
{
    if (code == 0)
        return text;
    switch (code & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("Another desktop is saving; try again.");
    case SQLITE_FULL:
        return QStringLiteral("The disk is full.");
    case SQLITE_READONLY:
        return QStringLiteral("The data folder is read-only.");
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return QStringLiteral("Permission to the data folder is denied.");
    case SQLITE_CANTOPEN:
        return QStringLiteral("The database file cannot be opened.");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return QStringLiteral("The database file is damaged.");
    case SQLITE_IOERR:
        return QStringLiteral("The disk could not be read or written.");
    case SQLITE_CONSTRAINT:
        return QStringLiteral("The change breaks a rule of the database.");
    default:
        break;
    }
    return QStringLiteral("The database refused the change.");
}

Error queryFailure(const QSqlError &error, const QString &sql, const QString &dataFolder)
{
    Error e{error.text(), sql, error.nativeErrorCode().toInt()};
    if (e.text.trimmed().isEmpty())
        e.text = QStringLiteral("The statement failed.");
    logFailure(e, dataFolder);
    return e;
}

QString failureLogPath() { return QDir(programFolder()).filePath(QStringLiteral("tallyvane.log")); }

void logFailure(const Error &error, const QString &dataFolder)
{
    if (!error.isSet())
        return;
    QFile log(failureLogPath());
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return;
    QString line = QDateTime::currentDateTime().toString(Qt::ISODate);
    if (!dataFolder.isEmpty())
        line += QStringLiteral(" [") + dataFolder + QLatin1Char(']');
    line += QStringLiteral(" code ") + QString::number(error.code) + QStringLiteral(": ") + error.text;
    if (!error.sql.isEmpty())
        line += QStringLiteral(" | ") + QString(error.sql).replace(QLatin1Char('\n'), QLatin1Char(' '));
    log.write(line.toUtf8() + '\n');
}

}  // namespace db
