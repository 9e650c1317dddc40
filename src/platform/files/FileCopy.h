#pragma once

// Whole-file work for copies that must be sound: a file copied and flushed to its disk with the
// checksum of what was read, the checksum of a file as it lies on the disk, a folder put in the
// place of another in one step, and the cause of a failure in words a user can act on.
//
//     files::Copied copied;
//     if (!files::copyFile(from, to, &copied, &error)) return fail(error);   // "The disk is full."
//     record(copied.size, copied.checksum);

#include <QString>

#include <functional>

namespace files {

// Bytes done, called as a long copy or read goes on.
using ByteProgress = std::function<void(qint64 bytes)>;

struct Copied {
    qint64 size = 0;
    QString checksum;  // SHA-256 of the bytes, lower-case hex
};

// Copies a file over `to` (replaced when there), writes it through to the disk and keeps the
// source's modification time. On failure `error` holds the cause and no partial `to` is left.
bool copyFile(const QString &from, const QString &to, Copied *copied, QString *error,
              const ByteProgress &progress = {});

// The SHA-256 of a file's bytes as it lies on the disk; false with the cause when it cannot be
// read.
bool fileChecksum(const QString &path, Copied *read, QString *error, const ByteProgress &progress = {});

// Writes a small file (a record, a list) through to the disk, replacing one of that name.
bool writeFileDurably(const QString &path, const QByteArray &bytes, QString *error);

// Flushes a folder's entries (files made, renamed or removed in it) to the disk.
void syncFolder(const QString &folder);

// Puts the folder `fresh` in the place of `target`: afterwards `target` holds what `fresh` held,
// and what `target` held before is gone. Where the file system allows it the two change places
// in one step; elsewhere the old folder steps aside under another name first and comes back
// when the new one cannot take its place. False with the cause when nothing was changed.
bool replaceFolder(const QString &fresh, const QString &target, QString *error);

// Moves a file to another path on the same disk, making the folders it needs.
bool moveFile(const QString &from, const QString &to, QString *error);

// Removes a folder with everything in it; true when it is gone (or was never there).
bool removeTree(const QString &folder);

// The cause of a failed file operation (an errno value) as a sentence: "The disk is full.",
// "The disk is read-only.", "Permission is denied." ...
QString causeOf(int errorNumber);

}  // namespace files
