#include "Locations.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QStandardPaths>
#include <QTextStream>

namespace db {

namespace {
QString &programFolderOverride()
{
    static QString folder;
    return folder;
}

QHash<QString, QString> &aliasOverrides()
{
    static QHash<QString, QString> map;
    return map;
}

// Reads one key of the [Aliases] section, matching section and key without regard to case.
QString aliasFromFile(const QString &alias)
{
    QFile file(QDir(programFolder()).filePath(QStringLiteral("Aliases.ini")));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QTextStream in(&file);
    bool inSection = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inSection = line.compare(QLatin1String("[Aliases]"), Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSection)
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0 && line.left(eq).trimmed().compare(alias, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1).trimmed();
    }
    return {};
}
}  // namespace

QString programFolder()
{
    if (!programFolderOverride().isEmpty())
        return programFolderOverride();
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
}

void setProgramFolder(const QString &folder) { programFolderOverride() = folder; }

QString defaultDataFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("data"));
}

QString aliasFolder(const QString &alias)
{
    const QString key = alias.toUpper();
    if (aliasOverrides().contains(key))
        return aliasOverrides().value(key);
    const QString fromFile = aliasFromFile(alias);
    return fromFile.isEmpty() ? defaultDataFolder() : QDir::cleanPath(fromFile);
}

void setAliasFolder(const QString &alias, const QString &folder)
{
    if (folder.isEmpty())
        aliasOverrides().remove(alias.toUpper());
    else
        aliasOverrides().insert(alias.toUpper(), folder);
}

}  // namespace db
