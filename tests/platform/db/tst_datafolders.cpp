// Starting on a data folder: the folder the alias file names (quotes, comments, relative
// folders), the default folder made on a first run, and every folder the program refuses with
// its real cause while leaving the folder and its database exactly as they were.

#include "DataFolder.h"
#include "OrdinaryUser.h"
#include "TestMain.h"

#include "platform/db/Database.h"
#include "platform/db/Locations.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTest>

#include <sqlite3.h>

#include <functional>


using namespace db;
using tvtest::Afterwards;
using tvtest::asOrdinaryUser;

namespace {

// A file that is missing, is a folder or cannot be read gives an empty array, the same as a file
// of no bytes, so a before-and-after comparison also works for cases that have no database file.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Makes the file or replaces all it held; the bytes are on disk once f closes at the end of the
// function. The folder must exist already.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A database written by sqlite itself, stamped with a version.
void writeDatabase(const QString &path, int version)
{
    sqlite3 *handle = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &handle), SQLITE_OK);
    // One sqlite3_exec call runs all three statements. The table gives the file real content to
    // compare later; a version of 0 is what sqlite reports for a file nobody has stamped.
    const QByteArray sql = "CREATE TABLE BOOKS (NAME TEXT); INSERT INTO BOOKS VALUES ('Acme'); PRAGMA user_version = "
                           + QByteArray::number(version) + ";";
    QCOMPARE(sqlite3_exec(handle, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(handle);
}

// Gives -1 when the file cannot be opened or is no database, a value that no stamped version in
// these cases has. It opens read-only, so asking about a missing file does not make one.
int versionOf(const QString &path)
{
    sqlite3 *handle = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &handle, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *stmt = nullptr;
    int version = -1;
    if (sqlite3_prepare_v2(handle, "PRAGMA user_version", -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        version = sqlite3_column_int(stmt, 0);
    // The statement goes before the handle: sqlite3_close refuses to close a connection that still
    // has one. Finalizing a null statement, as after a failed prepare, does nothing.
    sqlite3_finalize(stmt);
    sqlite3_close(handle);
    return version;
}

}  // namespace

// One data-driven test: each row lays out a program folder, an alias file and a books folder,
// takes away rights where the row says so, opens the alias once, then compares the refusal and
// what is left on disk.
class TestDataFolders : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row: the alias file ({books} stands for the books folder; none for no file), what
    // the books folder holds, and the refusal (none when the books open).
    void startsOnlyOnBooksItCanKeep_data()
    {
        QTest::addColumn<QByteArray>("aliases");
        // The word picks the branch that fills the folder. Words without a branch of their own,
        // such as "books" or "no rights", get a sound database of version 1.
        QTest::addColumn<QString>("holds");
        QTest::addColumn<QString>("refusal");
        // The real path is known only once a case has its temporary root, so the placeholder is
        // filled in when the case runs, here and in the refusals.
        const QByteArray named = "[Aliases]\r\nKDW={books}\r\n";
        QTest::newRow("first run: the default folder is made") << QByteArray() << "nothing" << "";
        QTest::newRow("books of this program") << named << "books" << "";
        QTest::newRow("books of an older program are stamped") << named << "older" << "";
        QTest::newRow("a quoted folder and a comment") << QByteArray("[Aliases]\r\nKDW = \"{books}\"  ; the shop\r\n")
                                                        << "books" << "";
        QTest::newRow("a comment after an unquoted folder") << QByteArray("[Aliases]\r\nKDW={books} ; the shop\r\n")
                                                             << "books" << "";
        // No placeholder here: the relative path has to be resolved from the program folder to
        // reach the books folder the case fills.
        QTest::newRow("a folder beside the program folder") << QByteArray("[Aliases]\r\nKDW=../books\r\n") << "books"
                                                             << "";
        QTest::newRow("a named folder that is not there")
            << named << "nothing" << "The data folder {books}, which Aliases.ini names for KDW, does not exist.";
        QTest::newRow("a named folder that is a plain file")
            << named << "plain file" << "The data folder {books}, which Aliases.ini names for KDW, is a file, not a folder.";
        QTest::newRow("a folder named as the database file")
            << named << "folder for the file" << "{books}/tallyvane.db is a folder, not a database file. It has been left "
                                                 "as it is.";
        // Sqlite by itself takes a file of no bytes as a new, empty database, so this refusal has
        // to come from the program's own check.
        QTest::newRow("an empty database file")
            << named << "zero bytes" << "The database file {books}/tallyvane.db is damaged: it is not a database. It has "
                                        "been left as it is.";
        QTest::newRow("a file that is no database")
            << named << "text" << "The database file {books}/tallyvane.db is damaged: it is not a database. It has been "
                                  "left as it is.";
        // The numbers in this text follow the 7 written below and the schema's version. Raising
        // the schema's version means changing this text and the version given to current books.
        QTest::newRow("books of a newer program")
            << named << "newer" << "The database file {books}/tallyvane.db was written by a newer version of the program "
                                   "(file version 7; this program writes version 1). It has been left as it is.";
        QTest::newRow("a read-only folder") << named << "read-only folder" << "The data folder {books} is read-only.";
        QTest::newRow("a folder without rights")
            << named << "no rights" << "Permission to the data folder {books} is denied.";
        QTest::newRow("a read-only database file")
            << named << "read-only file" << "The database file {books}/tallyvane.db is read-only.";
    }

    void startsOnlyOnBooksItCanKeep()
    {
        QFETCH(QByteArray, aliases);
        QFETCH(QString, holds);
        QFETCH(QString, refusal);
        tvtest::DataFolder root;
        setAliasFolder(QStringLiteral("KDW"), {});
        // The user's data directory is one of the case's own.
        const QByteArray savedXdg = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(root.path(QStringLiteral("userdata"))));
        // In test mode QStandardPaths ignores XDG_DATA_HOME, so it is turned off before
        // defaultDataFolder() is asked.
        QStandardPaths::setTestModeEnabled(false);
        // Declared ahead of the restoring lambda, which holds it by reference and so sees the path
        // assigned further down.
        QString books;
        const Afterwards restore([&] {
            qputenv("XDG_DATA_HOME", savedXdg);
            QStandardPaths::setTestModeEnabled(true);
            // The temporary folders can go again.
            QFile::setPermissions(books, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            // Comes after the folder's own rights, since a file cannot be reached through a folder
            // that denies search.
            QFile::setPermissions(QDir(books).filePath(Database::fileName()), QFile::ReadOwner | QFile::WriteOwner);
        });
        books = aliases.isEmpty() ? defaultDataFolder() : root.path(QStringLiteral("books"));
        // Stops the case before it writes anything if the default folder lies outside the
        // temporary root, as in the user's real data directory.
        QVERIFY(books.startsWith(root.root()));
        const QString file = QDir(books).filePath(Database::fileName());
        if (!aliases.isEmpty())
            writeBytes(QDir(root.programFolder()).filePath(QStringLiteral("Aliases.ini")),
                       QByteArray(aliases).replace("{books}", QFile::encodeName(books)));

        if (holds == QLatin1String("plain file")) {
            writeBytes(books, "not a folder");
        } else if (holds != QLatin1String("nothing")) {
            QVERIFY(QDir().mkpath(books));
            if (holds == QLatin1String("folder for the file"))
                QVERIFY(QDir().mkpath(file));
            else if (holds == QLatin1String("zero bytes"))
                writeBytes(file, {});
            else if (holds == QLatin1String("text"))
                writeBytes(file, "Date,Amount\r\n03/06/2024,-4.50\r\n");
            else if (holds == QLatin1String("newer"))
                writeDatabase(file, 7);
            else if (holds == QLatin1String("older"))
                writeDatabase(file, 0);
            else
                writeDatabase(file, 1);
        }
        // Read before any rights are taken away, while the file can still be opened.
        const QByteArray before = bytesOf(file);
        const QFile::Permissions everyone = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                            | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther
                                            | QFile::ExeOther;
        // The ordinary user reaches the temporary folders; each case then takes away what it names.
        QFile::setPermissions(root.root(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                               | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        if (holds == QLatin1String("read-only folder"))
            QFile::setPermissions(books, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                                             | QFile::ReadOther | QFile::ExeOther);
        else if (holds == QLatin1String("no rights"))
            QFile::setPermissions(books, {});
        else if (holds == QLatin1String("read-only file")) {
            // The folder is left open to everyone, so the file's missing write right is the only
            // possible cause of the refusal.
            QFile::setPermissions(books, everyone);
            QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        }

        Error error;
        bool folderThere = false;
        // The results leave through error and folderThere, because the same lambda runs either
        // directly or as the ordinary user.
        const auto start = [&] {
            const bool opened = Database::forAlias(QStringLiteral("KDW")).isOpen();
            error = Database::lastOpenError();
            QCOMPARE(opened, refusal.isEmpty());
            folderThere = QFileInfo::exists(books);
            Database::closeShared();
        };
        // The superuser is not held back by permission bits, so the cases that rest on them must
        // run as an ordinary user to be refused at all.
        if (holds == QLatin1String("read-only folder") || holds == QLatin1String("no rights")
            || holds == QLatin1String("read-only file"))
            asOrdinaryUser(start);
        else
            start();

        // For books that open, the expected text is empty, so this also checks that no error was
        // left behind.
        QCOMPARE(error.cause(), QString(refusal).replace(QStringLiteral("{books}"), books));
        if (refusal.isEmpty()) {
            // On a first run this also proves the file was made, as a missing one gives -1; for
            // older books it shows the 0 was replaced.
            QCOMPARE(versionOf(file), Schema::application().version());
            return;
        }
        // Refused: nothing was made or written.
        QCOMPARE(folderThere, holds != QLatin1String("nothing"));
        // Where there was no file to read, both sides are empty; a database file made during the
        // refusal would show up here as extra bytes.
        QCOMPARE(bytesOf(file), before);
    }
};

TV_TEST_CLASS(TestDataFolders)
#include "tst_datafolders.moc"
