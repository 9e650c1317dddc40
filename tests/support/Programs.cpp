/*
 * Finds the outside programs that tests run. A name is first checked against the list file, then
 * looked for in PATH, the sbin folders and the PostgreSQL version folders, in that order.
 */
#include "Programs.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QStandardPaths>

#include <algorithm>

namespace tvtest {

namespace {

// One name per line; blank lines and lines starting with # are skipped. An unreadable list ends
// the run, as no name could then be checked.
QSet<QString> listedPrograms()
{
    QSet<QString> names;
    QFile file(QStringLiteral(TV_TEST_PROGRAMS_LIST));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        qFatal("cannot read the list of test programs %s", TV_TEST_PROGRAMS_LIST);
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (!line.isEmpty() && !line.startsWith(u'#'))
            names.insert(line);
    }
    return names;
}

}  // namespace

QString program(const QString &name)
{
    // Read once, at the first call, and kept for the whole run.
    static const QSet<QString> listed = listedPrograms();
    if (!listed.contains(name))
        qFatal("the tests run %s, which is not listed in %s", qPrintable(name), TV_TEST_PROGRAMS_LIST);
    QString path = QStandardPaths::findExecutable(name);
    if (path.isEmpty())  // exim4 lives in /usr/sbin, which a plain user's PATH may lack
        path = QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    if (path.isEmpty()) {
        // Debian keeps the PostgreSQL server's programs under its version (/usr/lib/postgresql/15/bin).
        QStringList versions = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        // Compared as numbers, newest first: as text, "9" would come before "15". The loop below
        // keeps the first hit.
        std::sort(versions.begin(), versions.end(), [](const QString &a, const QString &b) { return a.toInt() > b.toInt(); });
        for (const QString &v : versions)
            if (path.isEmpty())
                path = QStandardPaths::findExecutable(name, {QStringLiteral("/usr/lib/postgresql/%1/bin").arg(v)});
    }
    return path;
}

}  // namespace tvtest
