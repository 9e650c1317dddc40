#pragma once

// Books for the maintenance tests: a company with a row in every table of a blank database, the
// data folder's own files (settings, texts, the logo in the images folder), and readings of
// them (every table's rows, every file's checksum) to hold a restore against.

#include "AppDatabase.h"

#include "maintenance/BackupSet.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

namespace tvtest {

// One row in every table the blank database holds (every field given a value of its type, the
// text ones `tag` and the field's name), the company named "Acme Ltd", and `journalRows` more
// cash-journal rows.
void fillBooks(AppDatabase &app, const QString &tag, int journalRows = 0);

// The data folder's files as the screens leave them: INI and text files, the images folder with
// its locations file and the logo.
void writeDataFolderFiles(const QString &dataFolder, const QString &tag);

// Every table's rows, each row its fields as text, in record order.
QMap<QString, QStringList> tableRows(const db::Database &books);

// Every file of a folder (its subfolders too) with its SHA-256, but the engine's lock and shared
// memory files, which change with the readers that come and go.
QMap<QString, QString> folderChecksums(const QString &folder);

// A file's bytes, and writing them.
QByteArray bytesOf(const QString &path);
void writeBytes(const QString &path, const QByteArray &bytes);

// A backup or restore observer driven by the test.
struct ScriptedRun : maintenance::SetObserver {
    QStringList copied;
    QStringList questions;  // "replace 0 1", "insert <path>"
    std::function<bool(int current, int next)> onReplaceDisk;
    std::function<bool(const QString &path)> onInsertDisk;
    std::function<void()> onProgress;
    std::function<void(const QString &name)> onCopying;
    bool answerRestore = true;

    void copying(const QString &name) override
    {
        copied << name;
        if (onCopying)
            onCopying(name);
    }
    void progress(qint64, qint64) override
    {
        if (onProgress)
            onProgress();
    }
    bool replaceDisk(int current, int next) override
    {
        questions << QStringLiteral("replace %1 %2").arg(current).arg(next);
        return onReplaceDisk && onReplaceDisk(current, next);
    }
    bool insertDisk(const QString &path) override
    {
        questions << QStringLiteral("insert ") + path;
        return onInsertDisk && onInsertDisk(path);
    }
    bool confirmRestore(const maintenance::SetRecord &) override
    {
        questions << QStringLiteral("restore?");
        return answerRestore;
    }
};

}  // namespace tvtest
