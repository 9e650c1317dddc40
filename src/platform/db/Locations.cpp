/*
 * Finds where the books of an alias lie. An override set in this process comes first, then the
 * alias's entry in Aliases.ini in the program folder, then the default data folder. The program
 * folder can be overridden as well, which also changes the Aliases.ini that is read and the base
 * of relative folders.
 */
#include "Locations.h"

#include "Server.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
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

// A value as written by hand: a quoted folder loses its quotes (and what follows them), an
// unquoted one a comment after a blank and ";".
QString aliasValue(const QString &raw)
{
    // "D:/Books ; old" in quotes keeps its semicolon; without quotes it ends as D:/Books. An
    // unquoted a;b stays whole, as only a blank before the ";" starts a comment.
    const QString v = raw.trimmed();
    if (v.startsWith(QLatin1Char('"')) || v.startsWith(QLatin1Char('\''))) {
        const qsizetype close = v.indexOf(v.front(), 1);
        if (close > 0)
            return v.mid(1, close - 1).trimmed();
    }
    static const QRegularExpression comment(QStringLiteral("\\s;.*$"));
    return QString(v).remove(comment).trimmed();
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
        // The first matching key wins, even when its value is empty.
        if (eq > 0 && line.left(eq).trimmed().compare(alias, Qt::CaseInsensitive) == 0)
            return aliasValue(line.mid(eq + 1));
    }
    return {};
}
}  // namespace

QString programFolder()
{
    // An empty override counts as none, so setting an empty folder brings the standard one back.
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

QString aliasFolder(const QString &alias) { return aliasLocation(alias).folder; }

AliasLocation aliasLocation(const QString &alias)
{
    // Overrides are stored under upper-case keys, so the lookup must fold the alias too.
    const QString key = alias.toUpper();
    if (aliasOverrides().contains(key)) {
        const QString value = aliasOverrides().value(key);
        return {value, false, isServerUri(value)};
    }
    const QString fromFile = aliasFromFile(alias);
    if (fromFile.isEmpty())
        return {defaultDataFolder(), false, false};
    // Must come before the path handling, as cleanPath() would reduce the "//" of a URI to "/".
    if (isServerUri(fromFile))
        return {fromFile, true, true};
    // A relative folder counts from the program folder, not from the working directory.
    return {QDir::cleanPath(QDir(programFolder()).absoluteFilePath(fromFile)), true, false};
}

void setAliasFolder(const QString &alias, const QString &folder)
{
    // An empty folder removes the override, and the alias is looked up in the file again.
    if (folder.isEmpty())
        aliasOverrides().remove(alias.toUpper());
    else
        aliasOverrides().insert(alias.toUpper(), folder);
}

}  // namespace db
