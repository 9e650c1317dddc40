/*
 * Wraps db::files for tests: writing and deleting turn a false result into a failure of the
 * running test at the caller's line, while reading and listing report no failure.
 */
#include "BooksFiles.h"

#include "platform/db/DataFiles.h"

#include <QTest>

#include <optional>

namespace tvtest {

bool writeBooksFile(const QString &path, const QByteArray &bytes, std::source_location where)
{
    QString error;
    if (db::files::write(path, bytes, &error))
        return true;
    // qFail records the failure but does not leave the test, so a caller that must stop checks the
    // returned bool.
    QTest::qFail(qPrintable(QStringLiteral("The books' file %1 could not be written: %2").arg(path, error)),
                 where.file_name(), int(where.line()));
    return false;
}

// A missing file and an empty one look alike here; booksFileExists() tells them apart.
QByteArray readBooksFile(const QString &path) { return db::files::read(path).value_or(QByteArray()); }

bool booksFileExists(const QString &path) { return db::files::exists(path); }

bool removeBooksFile(const QString &path, std::source_location where)
{
    QString error;
    if (db::files::remove(path, &error))
        return true;
    QTest::qFail(qPrintable(QStringLiteral("The books' file %1 could not be deleted: %2").arg(path, error)),
                 where.file_name(), int(where.line()));
    return false;
}

QStringList booksFileNames(const QString &folder)
{
    QStringList names = db::files::names(folder);
    names.sort();
    return names;
}

}  // namespace tvtest
