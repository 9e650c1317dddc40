/*
 * Sets up and takes down process-wide state, the program folder and the KDW alias, so two live
 * objects would overwrite each other's settings.
 */
#include "DataFolder.h"

#include "platform/db/Database.h"
#include "platform/db/Locations.h"

#include <QDir>

namespace tvtest {

DataFolder::DataFolder()
{
    QDir(m_dir.path()).mkpath(QStringLiteral("program"));
    QDir(m_dir.path()).mkpath(QStringLiteral("data"));
    db::Database::closeShared();
    db::setProgramFolder(programFolder());
    db::setAliasFolder(QStringLiteral("KDW"), dataFolder());
}

DataFolder::~DataFolder()
{
    // Runs before m_dir is destroyed, so the shared connections are closed by the time the folder
    // is deleted.
    db::Database::closeShared();
    db::setAliasFolder(QStringLiteral("KDW"), {});
    db::setProgramFolder({});
}

QString DataFolder::programFolder() const { return path(QStringLiteral("program")); }
QString DataFolder::dataFolder() const { return path(QStringLiteral("data")); }
QString DataFolder::path(const QString &name) const { return QDir(m_dir.path()).filePath(name); }

}  // namespace tvtest
