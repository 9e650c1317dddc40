#include "Paths.h"

#include "platform/db/DataFiles.h"
#include "platform/db/Locations.h"
#include "platform/db/Server.h"

#include <QDir>

namespace paths {

QString programFolder() { return QDir::cleanPath(db::programFolder()); }
QString dataFolder()
{
    // Books on a server keep their files as rows: a name stands for their folder.
    const QString folder = db::aliasFolder(QStringLiteral("KDW"));
    return db::isServerUri(folder) ? db::filesFolder(folder) : QDir::cleanPath(folder);
}
QString imagesFolder() { return QDir(dataFolder()).filePath(QStringLiteral("images")); }

QString programFile(const QString &name) { return QDir(programFolder()).filePath(name); }
QString dataFile(const QString &name) { return QDir(dataFolder()).filePath(name); }
QString imagesFile(const QString &name) { return QDir(imagesFolder()).filePath(name); }

QString kdwCashIni() { return programFile(QStringLiteral("KDWCash.ini")); }

}  // namespace paths
