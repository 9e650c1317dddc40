#include "Paths.h"

#include "platform/db/Locations.h"

#include <QDir>

namespace paths {

QString programFolder() { return QDir::cleanPath(db::programFolder()); }
QString dataFolder() { return QDir::cleanPath(db::aliasFolder(QStringLiteral("KDW"))); }
QString imagesFolder() { return QDir(dataFolder()).filePath(QStringLiteral("images")); }

QString programFile(const QString &name) { return QDir(programFolder()).filePath(name); }
QString dataFile(const QString &name) { return QDir(dataFolder()).filePath(name); }
QString imagesFile(const QString &name) { return QDir(imagesFolder()).filePath(name); }

QString kdwCashIni() { return programFile(QStringLiteral("KDWCash.ini")); }

}  // namespace paths
