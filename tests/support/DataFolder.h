#pragma once

// A fresh program folder and data folder in a temporary directory, with the alias KDW pointing
// at the data folder. Shared connections are dropped when it goes, so every case starts from
// nothing.

#include <QString>
#include <QTemporaryDir>

namespace tvtest {

class DataFolder {
public:
    DataFolder();
    ~DataFolder();
    DataFolder(const DataFolder &) = delete;
    DataFolder &operator=(const DataFolder &) = delete;

    QString root() const { return m_dir.path(); }
    QString programFolder() const;
    QString dataFolder() const;
    // A path inside the temporary directory.
    QString path(const QString &name) const;

private:
    QTemporaryDir m_dir;
};

}  // namespace tvtest
