#pragma once

// A test's reads and writes of the files of the books' data folder (letterhead and invoice-format
// settings, line texts, the publisher list, pictures ...) on either engine: on SQLite files of
// the data folder, on the server rows of the books' table of files, both through the program's
// own files layer (platform/db/DataFiles.h). A path is one inside AppDatabase::dataFolder()
// (app.dataPath("InvoiceFormat.ini")); Qt's file classes read nothing in the folder of books on
// a server, so a test that prepares or checks such a file uses these instead of QFile:
//
//     tvtest::writeBooksFile(app.dataPath("InvoiceFormat.ini"), "[Letterhead]\r\nName=Acme\r\n");
//     QVERIFY(tvtest::readBooksFile(app.dataPath("Publisher.txt")).contains("Penguin"));
//     QVERIFY(!tvtest::booksFileExists(app.dataPath("images/SMITH-1.png")));
//
// A write or remove that fails fails the running test at the caller's line.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <source_location>

namespace tvtest {

// Writes the whole file (making its folder on SQLite); false after a failure.
bool writeBooksFile(const QString &path, const QByteArray &bytes,
                    std::source_location where = std::source_location::current());
// The file's bytes; empty when it does not exist.
QByteArray readBooksFile(const QString &path);
bool booksFileExists(const QString &path);
// Deletes the file (nothing to do when it is missing); false after a failure.
bool removeBooksFile(const QString &path, std::source_location where = std::source_location::current());
// The names of the files in a folder of the data folder (not its subfolders), sorted.
QStringList booksFileNames(const QString &folder);

}  // namespace tvtest
