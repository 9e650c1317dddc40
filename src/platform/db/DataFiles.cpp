#include "DataFiles.h"

#include "Database.h"
#include "Server.h"
#include "Transaction.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QLockFile>
#include <QSaveFile>

namespace db {

namespace {

const QString kPrefix = QStringLiteral(":books:/");

struct Served {
    QString location;  // the URI without its password
    const Schema *schema = nullptr;
};

QList<Served> &served()
{
    static QList<Served> list;
    return list;
}

// The books and the file's name in their folder ("images/logo.bmp") for a path of a server's
// books.
bool serverFile(const QString &path, Served &books, QString &name)
{
    if (!path.startsWith(kPrefix))
        return false;
    const qsizetype slash = path.indexOf(QLatin1Char('/'), kPrefix.size());
    const int n = path.mid(kPrefix.size(), slash < 0 ? -1 : slash - kPrefix.size()).toInt();
    if (n < 1 || n > served().size())
        return false;
    books = served()[n - 1];
    name = slash < 0 ? QString() : QDir::cleanPath(path.mid(slash + 1));
    return true;
}

Database connection(const Served &books, QString *error)
{
    Database db = Database::open(books.location, *books.schema);
    if (!db.isOpen() && error)
        *error = Database::lastOpenError().cause();
    return db;
}

}  // namespace

QString filesFolder(const QString &location, const Schema &schema)
{
    if (!isServerUri(location))
        return location;
    const QString shown = withoutPassword(location);
    for (int i = 0; i < served().size(); ++i)
        if (served()[i].location == shown)
            return kPrefix + QString::number(i + 1);
    served().append({shown, &schema});
    return kPrefix + QString::number(served().size());
}

QString booksLocation(const QString &folder)
{
    Served books;
    QString name;
    if (serverFile(folder, books, name))
        return books.location;
    return folder;
}

bool isServerPath(const QString &path) { return path.startsWith(kPrefix); }

namespace files {

std::optional<QByteArray> read(const Database &books, const QString &name, QString *error)
{
    if (error)
        error->clear();
    if (!books.isServer())
        return read(books.dataFolder() + QLatin1Char('/') + name, error);
    QVariantList row;
    bool found = false;
    if (!books.selectRow(QStringLiteral("SELECT content FROM tallyvane_files WHERE lower(name) = lower(?)"), {name}, row,
                         found)) {
        if (error)
            *error = QStringLiteral("Cannot read %1: %2").arg(name, books.lastError().cause());
        return std::nullopt;
    }
    if (!found)
        return std::nullopt;
    return row.value(0).toByteArray();
}

bool write(const Database &books, const QString &name, const QByteArray &bytes, QString *error)
{
    if (!books.isServer())
        return write(books.dataFolder() + QLatin1Char('/') + name, bytes, error);
    // One statement: on its own, one transaction under the writer lock.
    if (!books.write(QStringLiteral("INSERT INTO tallyvane_files (name, content) VALUES (?, ?) ON CONFLICT ((lower(name))) "
                                    "DO UPDATE SET content = EXCLUDED.content, changed = now()"),
                     {name, bytes})) {
        if (error)
            *error = QStringLiteral("Cannot write %1: %2").arg(name, books.lastError().cause());
        return false;
    }
    return true;
}

bool remove(const Database &books, const QString &name, QString *error)
{
    if (!books.isServer())
        return remove(books.dataFolder() + QLatin1Char('/') + name, error);
    if (!books.write(QStringLiteral("DELETE FROM tallyvane_files WHERE lower(name) = lower(?)"), {name})) {
        if (error)
            *error = QStringLiteral("Cannot delete %1: %2").arg(name, books.lastError().cause());
        return false;
    }
    return true;
}

namespace {

const QString kBusy = QStringLiteral("Another desktop is saving; try again.");
// How long an update waits for another desktop's update of the same file on a disk.
constexpr int kLockWaitMs = 10000;

bool isUpdateLock(const QString &fileName)
{
    return fileName.startsWith(QLatin1Char('.')) && fileName.endsWith(QLatin1String(".tvlock"));
}

// The one step of an update, once its lock is held: reads the file, hands it to `change` and
// writes what that gives.
template <typename Read, typename Write>
bool changeOnce(const Read &readFile, const Write &writeFile, const Change &change, QString *error)
{
    QString why;
    const std::optional<QByteArray> current = readFile(&why);
    if (!current && !why.isEmpty()) {
        if (error)
            *error = why;
        return false;
    }
    const std::optional<QByteArray> changed = change(current);
    return !changed || writeFile(*changed);
}

}  // namespace

bool update(const Database &books, const QString &name, const Change &change, QString *error)
{
    if (error)
        error->clear();
    if (!books.isServer())
        return update(books.dataFolder() + QLatin1Char('/') + name, change, error);
    if (books.inReadTransaction() && !books.inTransaction()) {
        // A read snapshot of this connection sees the file as it stood when the snapshot began,
        // and a write transaction would end it: the update goes through a connection of its own.
        const Database own = Database::open(books.dataFolder(), books.schema(), false);
        if (!own.isOpen()) {
            if (error)
                *error = QStringLiteral("Cannot write %1: %2").arg(name, Database::lastOpenError().cause());
            return false;
        }
        return update(own, name, change, error);
    }
    // The write transaction takes the books' writer lock before the read, so no other desktop
    // writes the file between this read and this write.
    Transaction tx(books);
    if (!tx.isActive()) {
        if (error)
            *error = QStringLiteral("Cannot write %1: %2").arg(name, tx.lastError().cause());
        return false;
    }
    if (!changeOnce([&](QString *why) { return read(books, name, why); },
                    [&](const QByteArray &bytes) { return write(books, name, bytes, error); }, change, error))
        return false;
    // With nothing changed, this ends a transaction that wrote nothing.
    if (!tx.commit()) {
        if (error)
            *error = QStringLiteral("Cannot write %1: %2").arg(name, tx.lastError().cause());
        return false;
    }
    return true;
}

QString updateLockFile(const QString &path)
{
    const QFileInfo info(path);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".tvlock");
}

// Makes the folder a file of the data folder goes in, when it is missing.
static bool makeFolderOf(const QString &path, QString *error)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (QDir().mkpath(folder))
        return true;
    if (error)
        *error = QStringLiteral("Cannot create the folder %1").arg(QDir::toNativeSeparators(folder));
    return false;
}

bool update(const QString &path, const Change &change, QString *error)
{
    if (error)
        error->clear();
    Served books;
    QString name;
    if (serverFile(path, books, name)) {
        const Database db = connection(books, error);
        return db.isOpen() && update(db, name, change, error);
    }
    if (!makeFolderOf(path, error))
        return false;
    // A lock file made exclusively, naming this process: another desktop waits for it, and one
    // left by a process that is gone is taken over. It is held only while one file is read and
    // written, so age alone never makes it stale.
    QLockFile lock(updateLockFile(path));
    lock.setStaleLockTime(0);
    if (!lock.tryLock(kLockWaitMs)) {
        if (error) {
            const QString why = lock.error() == QLockFile::LockFailedError   ? kBusy
                                : lock.error() == QLockFile::PermissionError ? QStringLiteral("Permission denied")
                                                                             : QStringLiteral("its lock file cannot be made");
            *error = QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(path), why);
        }
        return false;
    }
    return changeOnce([&](QString *why) { return read(path, why); },
                      [&](const QByteArray &bytes) { return write(path, bytes, error); }, change, error);
}

QStringList all(const Database &books)
{
    if (!books.isServer())
        return all(books.dataFolder());
    QStringList out;
    books.forEachRow(QStringLiteral("SELECT name FROM tallyvane_files"), {}, [&](const QVariantList &r) {
        out << r.value(0).toString();
        return true;
    });
    out.sort();
    return out;
}

bool exists(const QString &path)
{
    Served books;
    QString name;
    if (!serverFile(path, books, name))
        return QFileInfo::exists(path);
    const Database db = connection(books, nullptr);
    bool found = false;
    QVariantList row;
    return db.isOpen()
           && db.selectRow(QStringLiteral("SELECT 1 FROM tallyvane_files WHERE lower(name) = lower(?)"), {name}, row, found)
           && found;
}

std::optional<QByteArray> read(const QString &path, QString *error)
{
    if (error)
        error->clear();
    Served books;
    QString name;
    if (serverFile(path, books, name)) {
        const Database db = connection(books, error);
        return db.isOpen() ? read(db, name, error) : std::nullopt;
    }
    QFile file(path);
    if (!file.exists())
        return std::nullopt;
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Cannot read %1: %2").arg(QDir::toNativeSeparators(path), file.errorString());
        return std::nullopt;
    }
    return file.readAll();
}

bool write(const QString &path, const QByteArray &bytes, QString *error)
{
    Served books;
    QString name;
    if (serverFile(path, books, name)) {
        const Database db = connection(books, error);
        return db.isOpen() && write(db, name, bytes, error);
    }
    if (!makeFolderOf(path, error))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    return true;
}

bool remove(const QString &path, QString *error)
{
    Served books;
    QString name;
    if (serverFile(path, books, name)) {
        const Database db = connection(books, error);
        return db.isOpen() && remove(db, name, error);
    }
    if (!QFileInfo::exists(path) || QFile::remove(path))
        return true;
    if (error)
        *error = QStringLiteral("Cannot delete %1").arg(QDir::toNativeSeparators(path));
    return false;
}

bool copy(const QString &from, const QString &to, QString *error)
{
    const std::optional<QByteArray> bytes = read(from, error);
    if (!bytes) {
        if (error && error->isEmpty())
            *error = QStringLiteral("%1 does not exist").arg(QDir::toNativeSeparators(from));
        return false;
    }
    return write(to, *bytes, error);
}

namespace {

// The names of the files of server books inside a folder of theirs, each as it goes on after the
// folder ("logo.bmp", "old/c.jpg").
QStringList servedInside(const Served &books, const QString &name)
{
    QStringList out;
    const Database db = connection(books, nullptr);
    if (!db.isOpen())
        return out;
    const QString prefix = name.isEmpty() || name == QLatin1String(".") ? QString() : name + QLatin1Char('/');
    db.forEachRow(QStringLiteral("SELECT name FROM tallyvane_files"), {}, [&](const QVariantList &r) {
        const QString n = r.value(0).toString();
        if (n.startsWith(prefix, Qt::CaseInsensitive) && n.size() > prefix.size())
            out << n.mid(prefix.size());
        return true;
    });
    return out;
}

}  // namespace

QStringList names(const QString &folder)
{
    Served books;
    QString name;
    if (!serverFile(folder, books, name))
        return QDir(folder).entryList(QDir::Files);
    QStringList out;
    for (const QString &n : servedInside(books, name))
        if (!n.contains(QLatin1Char('/')))
            out << n;
    return out;
}

QStringList folders(const QString &folder)
{
    Served books;
    QString name;
    if (!serverFile(folder, books, name))
        return QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QStringList out;
    for (const QString &n : servedInside(books, name)) {
        const int slash = int(n.indexOf(QLatin1Char('/')));
        if (slash > 0 && !out.contains(n.left(slash), Qt::CaseInsensitive))
            out << n.left(slash);
    }
    return out;
}

QStringList all(const QString &folder)
{
    Served books;
    QString name;
    if (serverFile(folder, books, name)) {
        const Database db = connection(books, nullptr);
        return db.isOpen() ? all(db) : QStringList();
    }
    QStringList out;
    const QDir root(folder);
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString relative = root.relativeFilePath(it.next());
        // SQLite's file, its log and lock files are the tables, not files of the folder.
        if (relative.startsWith(Database::fileName()))
            continue;
        // Nor is the lock file of an update under way.
        if (isUpdateLock(QFileInfo(relative).fileName()))
            continue;
        out << relative;
    }
    out.sort();
    return out;
}

}  // namespace files

}  // namespace db
