/*
 * Turns a failure of either engine into one sentence for a screen, and keeps its detail in a log.
 * Error::cause() looks first at the SQLSTATE, which only the server's failures are expected to
 * carry, then at SQLite's numeric code, and with neither answers with the error's own text.
 * logFailure() does not go through cause(): it writes the raw code or state, the driver's text and
 * the statement, so the log holds what the sentence on screen leaves out.
 */
#include "Failures.h"

#include "Locations.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <sqlite3.h>

namespace db {

// The server's SQLSTATE classes in words.
static QString serverCause(const QString &state, const QString &text)
{
    // A connection that could not be made says why in the program's own words.
    if (state == QLatin1String("08001"))
        return text;
    // Lock not available, deadlock and serialization failure: each passes once the other
    // transaction has ended, so all three advise trying again.
    if (state == QLatin1String("55P03") || state == QLatin1String("40P01") || state == QLatin1String("40001"))
        return QStringLiteral("Another desktop is saving; try again.");
    // The prefix also covers 08001, so the test for that state has to stay above this one.
    if (state.startsWith(QLatin1String("08")) || state == QLatin1String("57P01") || state == QLatin1String("57P02")
        || state == QLatin1String("57P03"))
        return QStringLiteral("The connection to the database server was lost.");
    if (state == QLatin1String("42501"))
        return QStringLiteral("The database server refused: the role has no right to do this.");
    if (state == QLatin1String("53100"))
        return QStringLiteral("The database server's disk is full.");
    // The rest of class 53. The full disk (53100) has its own sentence and must be tested before
    // the prefix.
    if (state.startsWith(QLatin1String("53")))
        return QStringLiteral("The database server is out of resources.");
    if (state == QLatin1String("25006"))
        return QStringLiteral("The database is read-only.");
    // A broken constraint, or a trigger of the books that refuses the change (RAISE EXCEPTION).
    if (state.startsWith(QLatin1String("23")) || state == QLatin1String("P0001"))
        return QStringLiteral("The change breaks a rule of the database.");
    if (state == QLatin1String("25P02") || state == QLatin1String("40000"))
        return text;
    if (state.startsWith(QLatin1String("XX")))
        return QStringLiteral("The database is damaged.");
    if (state == QLatin1String("57014"))
        return QStringLiteral("The database server cancelled the statement.");
    return QStringLiteral("The database refused the change.");
}

QString Error::cause() const
{
    if (!state.isEmpty())
        return serverCause(state, text);
    // With neither state nor code, the text is all there is to tell.
    if (code == 0)
        return text;
    // SQLite's extended result codes keep the primary code in the low byte, so one case serves a
    // whole family: SQLITE_IOERR_READ is 266, and 266 & 0xFF gives 10, SQLITE_IOERR.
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

QString failureLogPath() { return QDir(programFolder()).filePath(QStringLiteral("tallyvane.log")); }

void logFailure(const Error &error, const QString &location)
{
    if (!error.isSet())
        return;
    QFile log(failureLogPath());
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return;
    QString line = QDateTime::currentDateTime().toString(Qt::ISODate);
    if (!location.isEmpty())
        line += QStringLiteral(" [") + location + QLatin1Char(']');
    // A failure without a state is logged by its number: a locked SQLite file gives " code 5: "
    // and then the driver's text.
    line += (error.state.isEmpty() ? QStringLiteral(" code ") + QString::number(error.code)
                                   : QStringLiteral(" state ") + error.state)
            + QStringLiteral(": ") + error.text;
    // Works on a copy of the statement, as the error is const; its line breaks become blanks so
    // that a long SELECT does not spread over several log lines.
    if (!error.sql.isEmpty())
        line += QStringLiteral(" | ") + QString(error.sql).replace(QLatin1Char('\n'), QLatin1Char(' '));
    log.write(line.toUtf8() + '\n');
}

}  // namespace db
