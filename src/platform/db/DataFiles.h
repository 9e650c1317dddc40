#pragma once

// The files the screens keep beside the tables (letterhead and invoice-format settings, invoice
// comments and line texts, LastAcct.ini, the import memory, the company logo ...), wherever the
// books are: files in the data folder, or, for books on a server, rows of the books' own table
// of files (one row per file: its name in the folder and its bytes), so that every desktop sees
// one copy and a save of one file is one transaction.
//
// The data folder of books on a server is a name that stands for them among paths,
// ":books:/1", ":books:/2" ... (Database::dataFolder()); a path inside it is a file of those
// books: ":books:/1/InvoiceFormat.ini", ":books:/1/images/logo.bmp". Database::open() takes
// that name for the books it stands for. Qt's own file classes read nothing there, so every
// reader and writer of such files goes through these functions (the INI layer does).

#include "Schema.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace db {

class Database;

// The data folder of books at a location: the folder itself, or the name that stands for the
// books of a server's URI (the same name for the same books within the process).
QString filesFolder(const QString &location, const Schema &schema = Schema::application());
// The location a data folder stands for: the server's URI for a name filesFolder() gave, the
// folder itself otherwise.
QString booksLocation(const QString &folder);
// Whether a path lies in the data folder of books on a server.
bool isServerPath(const QString &path);

namespace files {

// Whether the file exists.
bool exists(const QString &path);
// The file's bytes; nullopt when it does not exist or cannot be read (`error` says which: empty
// for a missing file).
std::optional<QByteArray> read(const QString &path, QString *error = nullptr);
// Writes the whole file at once (whole or not at all), making its folder when it is missing.
bool write(const QString &path, const QByteArray &bytes, QString *error = nullptr);
// Deletes the file; true when it is gone afterwards.
bool remove(const QString &path, QString *error = nullptr);
// Copies a file (replacing the target).
bool copy(const QString &from, const QString &to, QString *error = nullptr);
// The names of the files in a folder (not its subfolders), in no order.
QStringList names(const QString &folder);
// The names of a folder's subfolders, in no order (on a server, the folders its files lie in:
// a folder without files is none).
QStringList folders(const QString &folder);
// Reads, changes and writes a file as one step that no other desktop's update of the same file
// comes between, so that two desktops changing different parts of one file at once keep both
// changes. `change` gets the file's bytes (nullopt when it does not exist) and gives the bytes to
// write, or nullopt to leave the file as it is. For books on a server the read and the write are
// one write transaction under the books' writer lock (which every writer of the books takes);
// on a disk the file is read and written while its lock file (updateLockFile()) is held, a lock
// that every desktop of the machine honours and that a desktop which died holding it leaves to
// the next. False (with `error`, "Another desktop is saving; try again." when the lock stayed
// taken) when the file could not be read or written: it is then as it was.
using Change = std::function<std::optional<QByteArray>(const std::optional<QByteArray> &current)>;
bool update(const QString &path, const Change &change, QString *error = nullptr);
// The lock file that update() holds beside a file on a disk: hidden, and no file of the folder.
QString updateLockFile(const QString &path);
// Every file of a data folder, by its name in the folder ("InvoiceFormat.ini",
// "images/logo.bmp"), the database's own files left out; sorted.
QStringList all(const QString &folder);

// The same on the connection of some books, by a file's name in their folder: on a server
// inside that connection's transaction, if one is open (a copy of the books).
std::optional<QByteArray> read(const Database &books, const QString &name, QString *error = nullptr);
bool write(const Database &books, const QString &name, const QByteArray &bytes, QString *error = nullptr);
bool remove(const Database &books, const QString &name, QString *error = nullptr);
QStringList all(const Database &books);
bool update(const Database &books, const QString &name, const Change &change, QString *error = nullptr);

}  // namespace files

}  // namespace db
