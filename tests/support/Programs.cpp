#include "Programs.h"

#include <QFile>
#include <QSet>
#include <QStandardPaths>

namespace tvtest {

namespace {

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
    static const QSet<QString> listed = listedPrograms();
    if (!listed.contains(name))
        qFatal("the tests run %s, which is not listed in %s", qPrintable(name), TV_TEST_PROGRAMS_LIST);
    // Debian's own program first, before one that a user's PATH puts ahead of it (a Python of
    // pyenv's has none of Debian's Python modules); exim4 lives in /usr/sbin, which a plain
    // user's PATH may lack.
    QString path = QStandardPaths::findExecutable(name, {QStringLiteral("/usr/bin"), QStringLiteral("/bin"),
                                                         QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    if (path.isEmpty())
        path = QStandardPaths::findExecutable(name);
    return path;
}

}  // namespace tvtest
