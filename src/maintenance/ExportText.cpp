/*
 * Turns export text into Windows-1252 bytes and puts a set of finished files in place as a unit.
 * The first file's path decides how the whole set is stored: as rows under one transaction, or as
 * files on disk. On disk the work goes in passes over the list: write the temporaries, move
 * existing targets aside, rename the temporaries in, drop the old copies. The lists of what has
 * been done so far are what a failed pass unwinds from.
 */
#include "ExportText.h"

#include "platform/db/DataFiles.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "platform/files/FileCopy.h"
#include "platform/ini/TextEncodings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace maintenance {

QByteArray packageBytes(const QString &text)
{
    if (const auto whole = ini::toWindows1252(text))
        return *whole;
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar c : text) {
        if (const auto one = ini::toWindows1252(QString(c))) {
            bytes += *one;
            continue;
        }
        // The letter without its accent, where the character decomposes into one.
        const QString plain = QString(c).normalized(QString::NormalizationForm_D);
        const auto base = plain.isEmpty() ? std::nullopt : ini::toWindows1252(plain.left(1));
        // "ā" decomposes to "a" and a combining macron, so "a" is written. "≠" decomposes to "="
        // and an overlay; "=" is no letter, so the result is "?".
        bytes += base && plain.at(0).isLetter() ? *base : QByteArray("?");
    }
    return bytes;
}

bool writeFilesTogether(const QList<OutputFile> &files, QString *error)
{
    // Books on a server keep their files as rows: every file written in one transaction.
    if (!files.isEmpty() && db::isServerPath(files.first().path)) {
        db::Database books = db::Database::open(db::booksLocation(QFileInfo(files.first().path).path()));
        db::Transaction tx(books);
        if (!tx.isActive()) {
            if (error)
                *error = tx.lastError().cause();
            return false;
        }
        for (const OutputFile &f : files)
            if (!db::files::write(f.path, f.bytes, error))
                return false;
        if (!tx.commit()) {
            if (error)
                *error = tx.lastError().cause();
            return false;
        }
        return true;
    }
    QStringList written;  // temporary files made
    QStringList placed;   // files put in place
    QList<std::pair<QString, QString>> asideOld;  // target, where its old copy waits
    // The new files must go before the old copies return, because QFile::rename does not overwrite
    // an existing name.
    const auto undo = [&] {
        for (const QString &p : placed)
            QFile::remove(p);
        for (const auto &[target, aside] : asideOld)
            QFile::rename(aside, target);
        for (const QString &t : written)
            QFile::remove(t);
    };
    for (const OutputFile &f : files) {
        const QString temporary = f.path + QStringLiteral(".part");
        QFile::remove(temporary);
        if (!files::writeFileDurably(temporary, f.bytes, error)) {
            undo();
            return false;
        }
        written << temporary;
    }
    for (const OutputFile &f : files) {
        if (!QFileInfo::exists(f.path))
            continue;
        const QString aside = f.path + QStringLiteral(".old");
        // A leftover ".old" would make the rename below fail.
        QFile::remove(aside);
        if (!QFile::rename(f.path, aside)) {
            if (error)
                *error = QDir::toNativeSeparators(f.path) + QStringLiteral(" cannot be replaced. Is it open in another program?");
            undo();
            return false;
        }
        asideOld << std::pair{f.path, aside};
    }
    // The first pass added one temporary per file in list order, so written.at(i) belongs to
    // files.at(i).
    for (int i = 0; i < files.size(); ++i) {
        if (!QFile::rename(written.at(i), files.at(i).path)) {
            if (error)
                *error = QDir::toNativeSeparators(files.at(i).path) + QStringLiteral(" cannot be written.");
            undo();
            return false;
        }
        placed << files.at(i).path;
    }
    // Every new file is in place by now, so the old copies are no longer needed for undoing.
    for (const auto &[target, aside] : asideOld)
        QFile::remove(aside);
    if (!files.isEmpty())
        files::syncFolder(QFileInfo(files.first().path).absolutePath());
    return true;
}

}  // namespace maintenance
