/*
 * Copies the books and their files out as a checksummed set with a JSON record, on one disk or
 * several, and puts such a set back. A backup fills a partial folder, reads it back, writes the
 * record and then moves the folder to its final name. A restore finds the complete record, takes
 * exclusive hold of the books, stages and checks the whole set, and after that touches the live
 * files. Both halves meet in SetRecord, whose fromJson refuses names that lead outside the
 * folders. A SetObserver hears the progress and can stop either one when a disk is asked for.
 */
#include "BackupSet.h"

#include "platform/db/BooksCopy.h"
#include "platform/db/DataFiles.h"
#include "platform/db/Schema.h"
#include "platform/db/Snapshot.h"
#include "platform/files/FileCopy.h"
#include "platform/files/Volumes.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <memory>

namespace maintenance {

namespace {

// Written by toJson and demanded by fromJson, so a changed text would shut out sets already on
// disk.
const QString kKind = QStringLiteral("Tallyvane backup");
// fromJson accepts this number and no other, so raising it refuses the sets written before.
constexpr int kFormat = 1;
// Room kept on a disk for its record and the file system's own entries.
constexpr qint64 kRecordReserve = 64 * 1024;
// Charged in makeRoom for each file the record lists, those of earlier disks included, because
// each disk's record repeats them.
constexpr qint64 kPerFileReserve = 512;
constexpr qint64 kBlock = 4096;

QString shown(const QString &path) { return QDir::toNativeSeparators(path); }

// Rounds a size up to whole blocks, as a file takes them on the disk: 1 byte counts as 4096, 4096
// stays 4096 and 4097 becomes 8192. An empty file counts as 0 here and is covered by the per-file
// reserve.
qint64 onDisk(qint64 size) { return (size + kBlock - 1) / kBlock * kBlock; }

// A name of its own keeps a half-written set apart from a finished one: setFolderIn, given the
// target, does not look here, so a backup that broke off is not picked up by a restore.
QString partFolderName() { return QLatin1Char('.') + setFolderName() + QStringLiteral(".partial"); }

// Resolves links and dots so that two spellings of one folder compare equal. canonicalFilePath
// gives an empty string for a path that does not exist, such as a target still to be made, and
// then the absolute path stands in.
QString canonical(const QString &path)
{
    const QFileInfo info(path);
    const QString real = info.canonicalFilePath();
    return QDir::cleanPath(real.isEmpty() ? info.absoluteFilePath() : real);
}

// A name of a record names a file inside the set and inside the data folder, nowhere else: no
// absolute path, no step up, no engine file, no staging folder.
bool isSafeName(const QString &name, bool database)
{
    // cleanPath alters names such as "a//b", "./a" or "a/../b", so a name it leaves alone is
    // already in its shortest form. Backslash and colon are refused on all platforms, since on
    // Windows they are a separator and a drive mark.
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || name.contains(QLatin1Char(':')) || name.contains(QChar(0)) || QDir::cleanPath(name) != name)
        return false;
    const QStringList parts = name.split(QLatin1Char('/'));
    // cleanPath keeps a leading "..", so "../a" gets this far and is refused here, part by part.
    for (const QString &p : parts)
        if (p.isEmpty() || p == QLatin1String(".") || p == QLatin1String(".."))
            return false;
    // The copy of the books lies directly in the set folder, under the kind of name BackupRun
    // gives it.
    if (database)
        return parts.size() == 1 && name.startsWith(QLatin1String("tallyvane-")) && name.endsWith(QLatin1String(".db"));
    if (parts.front() == stagingFolderName() || parts.front() == recordFileName())
        return false;
    // Engine file names are refused at the top level only; in a subfolder the same name is an
    // ordinary file, as it is in dataFolderFiles.
    return !(parts.size() == 1 && db::Database::engineFiles().contains(name));
}

// Leaves `problem` empty when there is no record and fills it when one is there but cannot be
// opened or accepted. The return value is empty in both cases, so a caller that passes no
// `problem` treats them alike.
std::optional<SetRecord> readRecordIn(const QString &setFolder, QString *problem = nullptr)
{
    QFile f(QDir(setFolder).filePath(recordFileName()));
    if (!f.open(QIODevice::ReadOnly)) {
        if (problem)
            *problem = f.exists() ? QStringLiteral("it cannot be read") : QString();
        return std::nullopt;
    }
    return SetRecord::fromJson(f.readAll(), problem);
}

// The time to the second and a random number below 16^6 in six hex digits: 255 becomes "0000ff".
// The random part tells apart two sets begun in the same second, which matters because a disk is
// matched to its set by this id.
QString newSetId(const QDateTime &at)
{
    return at.toString(QStringLiteral("yyyyMMdd-HHmmss")) + QLatin1Char('-')
           + QString::number(QRandomGenerator::global()->bounded(0x1000000u), 16).rightJustified(6, QLatin1Char('0'));
}

}  // namespace

QString setFolderName() { return QStringLiteral("Tallyvane backup"); }
QString recordFileName() { return QStringLiteral("Backup record.json"); }
QString stagingFolderName() { return QStringLiteral(".tallyvane-restore"); }

SetObserver::~SetObserver() = default;

// ---- the record

const SetFile *SetRecord::database() const
{
    // Null when no copy of the books is listed, as on a disk closed before the books were written.
    // The pointer leads into `files` and holds only while that list is unchanged.
    for (const SetFile &f : files)
        if (f.isDatabase)
            return &f;
    return nullptr;
}

QByteArray SetRecord::toJson() const
{
    QJsonObject o;
    o[QStringLiteral("kind")] = kKind;
    o[QStringLiteral("format")] = kFormat;
    o[QStringLiteral("set")] = setId;
    o[QStringLiteral("taken")] = taken.toString(Qt::ISODateWithMs);
    o[QStringLiteral("dataFolder")] = dataFolder;
    o[QStringLiteral("schemaVersion")] = schemaVersion;
    o[QStringLiteral("tables")] = QJsonArray::fromStringList(tables);
    o[QStringLiteral("firstDisk")] = firstDisk;
    o[QStringLiteral("disk")] = disk;
    o[QStringLiteral("complete")] = complete;
    QJsonArray list;
    for (const SetFile &f : files) {
        QJsonObject e;
        e[QStringLiteral("name")] = f.name;
        // JSON numbers are doubles, exact for whole numbers up to 2^53, so a size below that
        // survives the round trip.
        e[QStringLiteral("size")] = double(f.size);
        e[QStringLiteral("sha256")] = f.checksum;
        e[QStringLiteral("disk")] = f.disk;
        e[QStringLiteral("modified")] = f.modified.toString(Qt::ISODateWithMs);
        // Written for the copy of the books alone; fromJson reads an absent entry as false.
        if (f.isDatabase)
            e[QStringLiteral("database")] = true;
        list.append(e);
    }
    o[QStringLiteral("files")] = list;
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

// Accepts or refuses a record as a whole: the first entry that breaks a rule ends the parsing, so
// a caller never gets half a record. `problem` receives a clause that texts::damagedRecord sets
// into its sentence.
std::optional<SetRecord> SetRecord::fromJson(const QByteArray &json, QString *problem)
{
    const auto bad = [&](const QString &why) -> std::optional<SetRecord> {
        if (problem)
            *problem = why;
        return std::nullopt;
    };
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return bad(QStringLiteral("it is not a record of a backup"));
    const QJsonObject o = doc.object();
    if (o.value(QStringLiteral("kind")).toString() != kKind)
        return bad(QStringLiteral("it is not a record of a backup"));
    if (o.value(QStringLiteral("format")).toInt() != kFormat)
        return bad(QStringLiteral("it was written by another version of the program"));
    SetRecord r;
    r.setId = o.value(QStringLiteral("set")).toString();
    r.taken = QDateTime::fromString(o.value(QStringLiteral("taken")).toString(), Qt::ISODateWithMs);
    r.dataFolder = o.value(QStringLiteral("dataFolder")).toString();
    r.schemaVersion = o.value(QStringLiteral("schemaVersion")).toInt();
    for (const QJsonValue &t : o.value(QStringLiteral("tables")).toArray())
        r.tables << t.toString();
    r.firstDisk = o.value(QStringLiteral("firstDisk")).toInt();
    r.disk = o.value(QStringLiteral("disk")).toInt();
    // An absent entry reads as false, so the disk counts as one of several and a restore asks for
    // the last.
    r.complete = o.value(QStringLiteral("complete")).toBool();
    if (r.setId.isEmpty() || !r.taken.isValid() || r.disk < r.firstDisk)
        return bad(QStringLiteral("some of its entries are missing"));
    QSet<QString> names;
    int databases = 0;
    for (const QJsonValue &v : o.value(QStringLiteral("files")).toArray()) {
        const QJsonObject e = v.toObject();
        SetFile f;
        f.name = e.value(QStringLiteral("name")).toString();
        // The default of -1, here and for the disk, makes a missing entry fail the check below
        // instead of passing for an empty file on disk 0.
        f.size = qint64(e.value(QStringLiteral("size")).toDouble(-1));
        f.checksum = e.value(QStringLiteral("sha256")).toString();
        f.disk = e.value(QStringLiteral("disk")).toInt(-1);
        f.modified = QDateTime::fromString(e.value(QStringLiteral("modified")).toString(), Qt::ISODateWithMs);
        f.isDatabase = e.value(QStringLiteral("database")).toBool();
        // Names are compared in lower case, because two that differ only in case are one file on a
        // case-insensitive disk, where the second would overwrite the first.
        if (!isSafeName(f.name, f.isDatabase) || names.contains(f.name.toLower()))
            return bad(QStringLiteral("it names a file outside the backup"));
        // A SHA-256 is 64 hex digits long. The disk must lie in the range the record spans, since
        // RestoreRun::run() walks that range to order the files and would pass over one outside
        // it.
        if (f.size < 0 || f.checksum.size() != 64 || f.disk < r.firstDisk || f.disk > r.disk)
            return bad(QStringLiteral("some of its entries are missing"));
        names.insert(f.name.toLower());
        databases += f.isDatabase ? 1 : 0;
        r.files << f;
    }
    // A disk closed early may hold no copy of the books yet; a complete record must name exactly
    // one. RestoreRun relies on this when it uses database() without testing for null.
    if (databases > 1 || (r.complete && databases != 1))
        return bad(QStringLiteral("it names no copy of the books"));
    return r;
}

// ---- folders

QString setFolderIn(const QString &folder)
{
    if (folder.isEmpty())
        return {};
    const QDir dir(folder);
    // The folder itself is tried before the one inside it, so either the set folder or its parent
    // can be chosen. Only the presence of a record counts here; whether it can be read is found
    // out by readRecordIn.
    if (QFileInfo::exists(dir.filePath(recordFileName())))
        return QDir::cleanPath(dir.absolutePath());
    const QString inner = dir.filePath(setFolderName());
    if (QFileInfo::exists(QDir(inner).filePath(recordFileName())))
        return QDir::cleanPath(QDir(inner).absolutePath());
    return {};
}

// Names are relative to the data folder with "/" between their parts, which is the form the record
// keeps and isSafeName expects. Hidden files and subfolders are included, and the sorting gives an
// order that does not hang on the file system.
QStringList dataFolderFiles(const QString &dataFolder)
{
    const QDir root(dataFolder);
    const QStringList engine = db::Database::engineFiles();
    QStringList out;
    QDirIterator it(dataFolder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = root.relativeFilePath(path);
        // Engine files are compared by relative name, so only those at the top are left out. The
        // books travel through backupTo() and restoreFrom() instead, and must not be copied or
        // moved as plain files while they are open.
        if (name.startsWith(stagingFolderName() + QLatin1Char('/')) || engine.contains(name))
            continue;
        out << name;
    }
    std::sort(out.begin(), out.end());
    return out;
}

bool isInsideFolder(const QString &folder, const QString &outer)
{
    if (folder.isEmpty() || outer.isEmpty())
        return false;
    const QString a = canonical(folder);
    const QString b = canonical(outer);
    // The added slash keeps out a neighbour with a longer name: "/data/books2" is not inside
    // "/data/books". A root such as "/" ends in a slash already and must not get a second one. A
    // folder counts as inside itself.
    return a == b || a.startsWith(b.endsWith(QLatin1Char('/')) ? b : b + QLatin1Char('/'));
}

int firstDiskNumber(const QString &target) { return target == QLatin1String("A:\\") ? 1 : 0; }

// ---- backup

namespace {

// One backup, run once. m_record gathers the files as they are written and is saved at the close
// of each disk. The helpers return false after filling m_outcome, which run() then hands back.
class BackupRun {
public:
    BackupRun(db::Database &books, const QString &target, SetObserver &observer)
        : m_books(books), m_target(QDir::cleanPath(QFileInfo(target).absoluteFilePath())), m_observer(observer)
    {
    }

    BackupOutcome run();

private:
    bool startDisk();
    // Makes room for a file of `size`: true when it fits on this disk or on the next one.
    bool makeRoom(const QString &name, qint64 size);
    bool finishDisk(bool complete);
    // Books on a server: copies them into blank SQLite books in `scratch`, opened as `local`.
    bool copyFromServer(QTemporaryDir &scratch, db::Database &local);
    // Returns false so that a helper can note the failure and leave in one statement.
    bool fail(const QString &file, const QString &cause)
    {
        m_outcome.result = BackupOutcome::Failed;
        m_outcome.file = file;
        m_outcome.cause = cause;
        return false;
    }
    QString part() const { return QDir(m_target).filePath(partFolderName()); }
    QString setFolder() const { return QDir(m_target).filePath(setFolderName()); }
    void progress(qint64 done)
    {
        m_observer.progress(std::min(done, m_total), m_total);
    }

    db::Database &m_books;
    QString m_target;
    SetObserver &m_observer;
    BackupOutcome m_outcome;
    SetRecord m_record;
    // Noted by startDisk, so that makeRoom can ask the drive whether a disk is in it after a
    // change.
    QString m_volumeRoot;
    // Free bytes when this disk was started. It is not measured again for each file: m_used adds
    // up the block-rounded sizes written since, and makeRoom compares the two.
    qint64 m_room = 0;
    qint64 m_used = 0;
    // Bytes finished, on the scale of m_total: the books count with their estimated size, the
    // other files with the size copied.
    qint64 m_done = 0;
    qint64 m_total = 0;
};

bool BackupRun::startDisk()
{
    if (!QDir().mkpath(m_target))
        return fail(setFolderName(), QStringLiteral("The folder %1 cannot be made.").arg(shown(m_target)));
    // A partial folder left by a run that broke off is removed before the free space is measured,
    // so its files neither mix with the new ones nor take up room.
    files::removeTree(part());
    if (!QDir().mkpath(part()))
        return fail(setFolderName(), QStringLiteral("The folder %1 cannot be written to. %2")
                                         .arg(shown(m_target), files::causeOf(EACCES)));
    const files::Volume volume = files::volumeOf(m_target);
    m_volumeRoot = volume.root;
    // A disk whose room cannot be measured is written until it refuses.
    m_room = volume.ready ? volume.freeBytes : std::numeric_limits<qint64>::max() / 2;
    m_used = 0;
    return true;
}

// False means a failure or a refused change of disk, and m_outcome tells which. After true the run
// may be on the next disk, so a caller must read m_record.disk afterwards and not before.
bool BackupRun::makeRoom(const QString &name, qint64 size)
{
    const auto fits = [&] {
        // For a first file of 10,000 bytes this asks for 12,288 after rounding, 65,536 for the
        // record and 512 for one entry, 78,336 bytes in all.
        return m_used + onDisk(size) + kRecordReserve + kPerFileReserve * (m_record.files.size() + 1) <= m_room;
    };
    if (fits())
        return true;
    // The disk is full: what it holds so far becomes one disk of the set, and this file starts
    // the next disk.
    if (!finishDisk(false))
        return false;
    const int current = m_record.disk;
    for (;;) {
        // Agreeing is not enough to go on: the question comes back until the volume answers and
        // holds no set with this id. A disk with another set is accepted, and that set is replaced
        // when the new disk is finished.
        if (!m_observer.replaceDisk(current, current + 1)) {
            m_outcome.result = BackupOutcome::Cancelled;
            m_outcome.file = name;
            return false;
        }
        // The same disk still in the drive would have its part of the set written over.
        if (!files::volumeAnswers(m_volumeRoot))
            continue;
        const std::optional<SetRecord> there = readRecordIn(setFolder());
        if (there && there->setId == m_record.setId)
            continue;
        break;
    }
    m_record.disk = current + 1;
    if (!startDisk())
        return false;
    // A file is never split across disks, so one that does not fit on a freshly started disk ends
    // the backup.
    if (!fits())
        return fail(name, QStringLiteral("It needs %1 Kbytes and the disk has room for %2 Kbytes.")
                              .arg(onDisk(size) / 1024)
                              .arg(std::max<qint64>(m_room - kRecordReserve, 0) / 1024));
    return true;
}

// Checks the files of the current disk, writes the record and moves the partial folder to its
// final name. The record follows the checks, so that a finished set with a record has passed them.
// The move comes last, so an older set in that place is not touched by this run until the new one
// is whole.
bool BackupRun::finishDisk(bool complete)
{
    // Every file of this disk read back against the checksum of what was read from the books.
    for (const SetFile &f : std::as_const(m_record.files)) {
        if (f.disk != m_record.disk)
            continue;
        if (f.isDatabase) {
            // Read back and checked as soon as it was written; still there, as it was.
            if (QFileInfo(QDir(part()).filePath(f.name)).size() != f.size)
                return fail(f.name, QStringLiteral("The copy on the disk is no longer as it was written."));
            continue;
        }
        files::Copied read;
        QString error;
        if (!files::fileChecksum(QDir(part()).filePath(f.name), &read, &error))
            return fail(f.name, error);
        if (read.size != f.size || read.checksum != f.checksum)
            return fail(f.name, QStringLiteral("The copy on the disk differs from the file it was copied from."));
    }
    m_record.complete = complete;
    // Records are cumulative. Of two disks, the first lists its own files with `complete` false,
    // and the second lists the files of both with `complete` true. That is why a restore begins
    // with the last disk.
    const QByteArray json = m_record.toJson();
    QString error;
    const QString recordPath = QDir(part()).filePath(recordFileName());
    if (!files::writeFileDurably(recordPath, json, &error))
        return fail(recordFileName(), error);
    {
        QFile back(recordPath);
        if (!back.open(QIODevice::ReadOnly) || back.readAll() != json)
            return fail(recordFileName(), QStringLiteral("The copy on the disk differs from what was written."));
    }
    files::syncFolder(part());
    if (!files::replaceFolder(part(), setFolder(), &error))
        return fail(recordFileName(), error);
    return true;
}

bool BackupRun::copyFromServer(QTemporaryDir &scratch, db::Database &local)
{
    const QString dbName = QStringLiteral("tallyvane-") + m_record.setId + QStringLiteral(".db");
    if (!scratch.isValid())
        return fail(dbName, QStringLiteral("No scratch folder can be made for the copy of the books: %1.").arg(scratch.errorString()));
    local = db::Database::open(scratch.path(), m_books.schema(), false);
    if (!local.isOpen())
        return fail(dbName, db::Database::lastOpenError().cause());
    m_observer.copying(dbName);
    // Set again just before the copying starts, so that the record gives the time of the data and
    // not that of the start of the run.
    m_record.taken = QDateTime::currentDateTime();
    db::Error error;
    // The files go to the set straight from the server, each as the backup reaches it.
    db::CopyOptions options;
    options.files = false;
    if (!db::copyBooks(m_books, local, options, nullptr, &error))
        return fail(dbName, error.cause());
    return true;
}

// Refuses overlapping folders, copies server books to scratch, adds up the sizes, writes the
// books, then the other files, and closes the last disk. On a failure the partial folder is
// removed, while disks already finished stay as they are, each with a record marked incomplete.
BackupOutcome BackupRun::run()
{
    const QString dataFolder = m_books.dataFolder();
    // The set must lie outside the books, and the books outside the set (which is replaced whole).
    if (isInsideFolder(m_target, dataFolder) || isInsideFolder(setFolder(), dataFolder)
        || isInsideFolder(dataFolder, setFolder())) {
        fail(setFolderName(), QStringLiteral("Cannot backup to same folder as database. Please change folder."));
        return m_outcome;
    }
    const QDateTime now = QDateTime::currentDateTime();
    m_record.setId = newSetId(now);
    m_record.taken = now;
    m_record.dataFolder = QDir::toNativeSeparators(m_books.isServer() ? m_books.location() : dataFolder);
    m_record.firstDisk = firstDiskNumber(QDir::toNativeSeparators(m_target + QLatin1Char('/')));
    m_record.disk = m_record.firstDisk;

    // Books on a server are first copied, every table in one snapshot, into SQLite books of a
    // scratch folder on this machine; the set is made of that copy and of the books' files read
    // from the server, as of any data folder, so that a backup of either engine restores into
    // either.
    std::optional<QTemporaryDir> scratch;
    // Declared after `scratch` and so destroyed before it: the books in the scratch folder are let
    // go before the folder is deleted.
    db::Database local;
    if (m_books.isServer()) {
        scratch.emplace(QDir(QDir::tempPath()).filePath(QStringLiteral("tallyvane-backup-XXXXXX")));
        if (!copyFromServer(*scratch, local))
            return m_outcome;
    }
    db::Database &books = m_books.isServer() ? local : m_books;
    const QString filesFolder = books.dataFolder();

    const QStringList others = m_books.isServer() ? db::files::all(m_books) : dataFolderFiles(filesFolder);
    // The copy of the books is as large as their pages are now (other desktops may add a few).
    const qint64 estimate = books.sizeInBytes();
    m_total = estimate;
    // The files of server books are not added, so there the total is the books alone, and
    // progress() holds at the full amount while the files follow.
    if (!m_books.isServer())
        for (const QString &name : others)
            m_total += QFileInfo(QDir(filesFolder).filePath(name)).size();
    m_total = std::max<qint64>(m_total, 1);

    const auto failed = [&] {
        files::removeTree(part());
        return m_outcome;
    };
    if (!startDisk())
        return failed();

    // The books first: the file that matters most, taken as one snapshot.
    const QString dbName = QStringLiteral("tallyvane-") + m_record.setId + QStringLiteral(".db");
    if (!makeRoom(dbName, estimate))
        return failed();
    const QString dbCopy = QDir(part()).filePath(dbName);
    if (!m_books.isServer()) {
        m_observer.copying(dbName);
        m_record.taken = QDateTime::currentDateTime();
    }
    // Scales pages to bytes of the estimate: 500 of 2000 pages at an estimate of 8,192,000 report
    // 2,048,000. A page total of zero reports 0 instead of dividing by it.
    const bool copied = books.backupTo(dbCopy, [&](qint64 pages, qint64 allPages) {
        progress(allPages > 0 ? estimate * pages / allPages : 0);
    });
    if (!copied) {
        fail(dbName, books.lastError().cause());
        return failed();
    }
    SetFile database;
    database.name = dbName;
    database.isDatabase = true;
    // Read after makeRoom, which may have moved the run on to the next disk.
    database.disk = m_record.disk;
    database.modified = m_record.taken;
    {
        // The size and checksum come from the copy itself, as a snapshot has no source file to
        // compare with byte for byte. checkSnapshot then judges the content, and a restore uses
        // the checksum to see that it stayed the same.
        files::Copied read;
        QString error;
        if (!files::fileChecksum(dbCopy, &read, &error)) {
            fail(dbName, error);
            return failed();
        }
        database.size = read.size;
        database.checksum = read.checksum;
    }
    const db::SnapshotCheck check = db::checkSnapshot(dbCopy);
    if (!check.problem.isEmpty()) {
        fail(dbName, QStringLiteral("The copy of the books on the disk is not sound: %1.").arg(check.problem));
        return failed();
    }
    m_record.schemaVersion = check.schemaVersion;
    m_record.tables = check.tables;
    m_record.files << database;
    // The real size of the copy is charged to the disk, but m_done takes the estimate, because
    // m_total was added up with it.
    m_used += onDisk(database.size);
    m_done = estimate;
    progress(m_done);

    for (const QString &name : others) {
        const QString from = QDir(filesFolder).filePath(name);
        // A file of books on a server is a row there, read whole and then written to the set.
        std::optional<QByteArray> bytes;
        qint64 size = 0;
        // A file from a server gets the time of the set; one from a folder gets its own time
        // below. A restore sets this time on the file again.
        QDateTime modified = m_record.taken;
        if (m_books.isServer()) {
            QString why;
            bytes = db::files::read(m_books, name, &why);
            // An empty `why` is what tells a vanished row from a failed read, and only the failed
            // read ends the backup.
            if (!bytes && why.isEmpty())
                continue;  // removed by another desktop since the files were listed
            if (!bytes) {
                fail(name, why);
                return failed();
            }
            size = bytes->size();
        } else {
            const QFileInfo info(from);
            if (!info.exists())
                continue;  // removed by another desktop since the folder was listed
            size = info.size();
            modified = info.lastModified();
        }
        if (!makeRoom(name, size))
            return failed();
        m_observer.copying(name);
        // A disk taken out leaves its mount point behind: nothing is made there afresh.
        if (!QFileInfo(part()).isDir()) {
            fail(name, QStringLiteral("The folder %1 is no longer there: was the disk taken out?").arg(shown(m_target)));
            return failed();
        }
        const QString to = QDir(part()).filePath(name);
        QDir().mkpath(QFileInfo(to).absolutePath());
        files::Copied done;
        QString error;
        // The copying reports bytes of this one file, so what was finished before it is added to
        // each report.
        const qint64 base = m_done;
        if (bytes) {
            if (!files::writeFileDurably(to, *bytes, &error)) {
                fail(name, error);
                return failed();
            }
            done.size = size;
            // Taken from the bytes in memory, so that finishDisk compares the disk with what came
            // from the server.
            done.checksum = QString::fromLatin1(QCryptographicHash::hash(*bytes, QCryptographicHash::Sha256).toHex());
            progress(base + size);
        } else if (!files::copyFile(from, to, &done, &error, [&](qint64 copied) { progress(base + copied); })) {
            fail(name, error);
            return failed();
        }
        SetFile f;
        f.name = name;
        // These are the size and checksum of the bytes actually copied, not the size looked up
        // before, because another desktop may have changed the file in between.
        f.size = done.size;
        f.checksum = done.checksum;
        f.disk = m_record.disk;
        f.modified = modified;
        m_record.files << f;
        m_used += onDisk(f.size);
        m_done += f.size;
        progress(m_done);
    }
    if (!finishDisk(true))
        return failed();
    progress(m_total);
    m_outcome.result = BackupOutcome::Done;
    m_outcome.setFolder = setFolder();
    m_outcome.record = m_record;
    return m_outcome;
}

}  // namespace

BackupOutcome backUp(db::Database &books, const QString &target, SetObserver &observer)
{
    // A set's own folder chosen as the target: the new set takes its place, rather than going
    // inside it where a restore from that folder would find the older one first.
    const QString folder = QDir::cleanPath(QFileInfo(target).absoluteFilePath());
    // For "/mnt/usb/Tallyvane backup" holding a record the run gets "/mnt/usb" and makes the same
    // folder anew. The name is tested as well, because a set in a folder of another name would not
    // be replaced by writing to its parent.
    const bool isSet = setFolderIn(folder) == folder && QFileInfo(folder).fileName() == setFolderName();
    BackupRun run(books, isSet ? QFileInfo(folder).absolutePath() : target, observer);
    return run.run();
}

// ---- restore

namespace texts {

// Meant for causes found before the live books and files are touched, as the last sentence tells
// the user. `detail` is a clause without a full stop.
QString refused(const QString &detail)
{
    return QStringLiteral("The backup cannot be restored: %1. Nothing was changed.").arg(detail);
}
QString noRecord()
{
    return refused(QStringLiteral("the folder holds no record of a backup (%1)").arg(recordFileName()));
}
QString damagedRecord(const QString &why)
{
    return refused(QStringLiteral("its record (%1) is damaged: %2").arg(recordFileName(), why));
}
QString recordOfAnotherSet()
{
    return refused(QStringLiteral("its record (%1) belongs to another backup than the files beside it").arg(recordFileName()));
}
QString newerProgram() { return refused(QStringLiteral("it was made by a newer version of the program")); }
QString missingFile(const QString &name) { return refused(QStringLiteral("the file %1 is missing").arg(name)); }
QString wrongSize(const QString &name, qint64 size, qint64 recorded)
{
    return refused(QStringLiteral("the file %1 is %2 bytes long, and the backup wrote %3").arg(name).arg(size).arg(recorded));
}
QString changedFile(const QString &name)
{
    return refused(QStringLiteral("the file %1 has changed since the backup was made").arg(name));
}
QString unreadableFile(const QString &name, const QString &cause)
{
    return refused(QStringLiteral("the file %1 cannot be read (%2)").arg(name, cause));
}
QString badDatabase(const QString &name, const QString &problem)
{
    // Drops a leading "it " so that the sentence has one subject: with "it cannot be read" the
    // message says that the copy of the books "cannot be read".
    return refused(QStringLiteral("the copy of the books %1 %2").arg(name, problem.startsWith(QLatin1String("it "))
                                                                             ? problem.mid(3)
                                                                             : problem));
}
QString notTheseBooks(const QString &name)
{
    return refused(QStringLiteral("the copy of the books %1 holds no books of this program").arg(name));
}
// Also used after files have been moved, so they must be put back first for the last sentence to
// hold. `cause` is a full sentence here, not a clause.
QString notRestored(const QString &cause)
{
    return QStringLiteral("The books could not be restored. %1 Nothing was changed.").arg(cause);
}

}  // namespace texts

namespace {

// One restore, run once. The record, the user's consent, the exclusive hold, the staging and the
// check of the staged books all come before putInPlace, the one step that changes the live books
// and files. A step that returns an outcome ends the run with it; an empty return means go on.
class RestoreRun {
public:
    RestoreRun(db::Database &books, const QString &source, SetObserver &observer)
        : m_books(books), m_source(QDir::cleanPath(QFileInfo(source).absoluteFilePath())), m_observer(observer),
          m_scratch(books.isServer()
                        ? std::make_unique<QTemporaryDir>(QDir(QDir::tempPath()).filePath(QStringLiteral("tallyvane-restore-XXXXXX")))
                        : nullptr),
          m_staging(m_scratch ? m_scratch->path() : QDir(books.dataFolder()).filePath(stagingFolderName()))
    {
    }

    RestoreOutcome run();

private:
    // Each end of the run passes through here, so the staging folder is cleared on success and on
    // failure alike. Old files moved aside into it must be back in place before this is called, or
    // they are deleted with it.
    RestoreOutcome outcome(RestoreOutcome::Result result, const QString &message = {})
    {
        // Only a run that holds the books made the staging folder (another may be at work).
        if (m_staged)
            files::removeTree(m_staging);
        RestoreOutcome o;
        o.result = result;
        o.message = message;
        o.record = m_record;
        return o;
    }
    // Finds the record of the whole set, asking for its last disk; a message when it cannot.
    std::optional<RestoreOutcome> findRecord();
    // Whether the disk in the drive holds this file of the set.
    bool onDiskInDrive(const SetFile &file) const;
    std::optional<RestoreOutcome> stage(const SetFile &file);
    std::optional<RestoreOutcome> putInPlace();
    // Books on a server: the set's books, staged as the SQLite books of a data folder with the
    // set's files, copied into the server's books in one transaction.
    std::optional<RestoreOutcome> putOnServer();
    QString stagedPath(const SetFile &file) const
    {
        // On a server the staged files are a data folder of their own, its books among them.
        if (file.isDatabase && m_books.isServer())
            return QDir(m_staging).filePath(QStringLiteral("new/") + db::Database::fileName());
        return file.isDatabase ? QDir(m_staging).filePath(QStringLiteral("books.db"))
                               : QDir(m_staging).filePath(QStringLiteral("new/") + file.name);
    }
    void progress(qint64 done) { m_observer.progress(std::min(done, m_total), m_total); }

    db::Database &m_books;
    QString m_source;
    SetObserver &m_observer;
    std::unique_ptr<QTemporaryDir> m_scratch;  // books on a server: the staging folder, on this machine
    // Initialised from m_scratch, so it must stay declared after it. Without a server it lies
    // inside the data folder, and dataFolderFiles leaves it out by its name.
    QString m_staging;
    SetRecord m_record;
    qint64 m_total = 1;
    qint64 m_done = 0;
    bool m_staged = false;
};

std::optional<RestoreOutcome> RestoreRun::findRecord()
{
    for (;;) {
        // Looked up afresh in each round, because the next disk may hold its set in the source
        // folder itself or in the one inside it.
        const QString folder = setFolderIn(m_source);
        if (folder.isEmpty())
            return outcome(RestoreOutcome::Refused, texts::noRecord());
        QString problem;
        const std::optional<SetRecord> record = readRecordIn(folder, &problem);
        if (!record)
            return outcome(RestoreOutcome::Refused, texts::damagedRecord(problem));
        if (record->complete) {
            m_record = *record;
            return std::nullopt;
        }
        // One disk of a set spread over several: the record of the whole set is on its last.
        if (!m_observer.insertDisk(QDir(folder).filePath(recordFileName())))
            return outcome(RestoreOutcome::Cancelled);
    }
}

bool RestoreRun::onDiskInDrive(const SetFile &file) const
{
    const QString folder = setFolderIn(m_source);
    if (folder.isEmpty() || !QFileInfo::exists(QDir(folder).filePath(file.name)))
        return false;
    const std::optional<SetRecord> here = readRecordIn(folder);
    // The file's presence is not enough: another set may hold a file of the same name, and another
    // disk of this set is not the one recorded for it. The id and the disk number settle both.
    return here && here->setId == m_record.setId && here->disk == file.disk;
}

std::optional<RestoreOutcome> RestoreRun::stage(const SetFile &file)
{
    // When the right disk is in and the file is not, another disk would not help, so the set is
    // refused at once. Otherwise the disk is asked for once, and if the file is still not found
    // the restore ends.
    if (!onDiskInDrive(file)) {
        const std::optional<SetRecord> here = readRecordIn(setFolderIn(m_source));
        const bool thisDisk = here && here->setId == m_record.setId && here->disk == file.disk;
        if (thisDisk)
            return outcome(RestoreOutcome::Refused, texts::missingFile(file.name));
        const QString folder = setFolderIn(m_source).isEmpty() ? m_source : setFolderIn(m_source);
        if (!m_observer.insertDisk(QDir(folder).filePath(file.name)))
            return outcome(RestoreOutcome::Cancelled);
        if (!onDiskInDrive(file))
            return outcome(RestoreOutcome::Refused, texts::missingFile(file.name));
    }
    const QString from = QDir(setFolderIn(m_source)).filePath(file.name);
    const qint64 size = QFileInfo(from).size();
    // Compared before the copying, which spares reading a large file to its end only to find that
    // its checksum differs.
    if (size != file.size)
        return outcome(RestoreOutcome::Refused, texts::wrongSize(file.name, size, file.size));
    m_observer.copying(file.name);
    const QString to = stagedPath(file);
    if (!QDir().mkpath(QFileInfo(to).absolutePath()))
        return outcome(RestoreOutcome::Failed, texts::notRestored(QStringLiteral("The data folder cannot be written to.")));
    files::Copied copied;
    QString error;
    const qint64 base = m_done;
    if (!files::copyFile(from, to, &copied, &error, [&](qint64 bytes) { progress(base + bytes); })) {
        // Which side failed: the set's file that cannot be read, or the data folder that cannot
        // take it.
        QFile probe(from);
        if (!probe.open(QIODevice::ReadOnly))
            return outcome(RestoreOutcome::Refused, texts::unreadableFile(file.name, error));
        return outcome(RestoreOutcome::Failed, texts::notRestored(error));
    }
    // The checksum is that of the bytes just read from the set. A file that differs is refused
    // while still in the staging folder, which outcome() then clears.
    if (copied.size != file.size || copied.checksum != file.checksum)
        return outcome(RestoreOutcome::Refused, texts::changedFile(file.name));
    if (file.modified.isValid())
        QFile(to).setFileTime(file.modified, QFileDevice::FileModificationTime);
    m_done += file.size;
    progress(m_done);
    return std::nullopt;
}

std::optional<RestoreOutcome> RestoreRun::putOnServer()
{
    // stagedPath has put the books under the engine's own file name in "new", beside the set's
    // files, so the folder opens like any data folder.
    const db::Database staged = db::Database::open(QDir(m_staging).filePath(QStringLiteral("new")), m_books.schema(), false);
    if (!staged.isOpen())
        return outcome(RestoreOutcome::Refused,
                       texts::badDatabase(m_record.database()->name, db::Database::lastOpenError().cause()));
    db::CopyOptions options;
    options.replace = true;
    options.exact = true;
    const qint64 base = m_done;
    const qint64 tables = std::max<qint64>(m_record.tables.size(), 1);
    qint64 copied = 0;
    options.progress = [&](const QString &, qint64 rows) {
        if (rows >= 0)  // a table (a file reports -1)
            ++copied;
        // Each table counts as an equal share of the books: 5 of 20 tables at 40 MB report 10 MB.
        // The cap keeps the share from passing the whole when more tables are copied than the
        // record lists.
        progress(base + m_record.database()->size * std::min(copied, tables) / tables);
    };
    db::Error error;
    if (!db::copyBooks(staged, m_books, options, nullptr, &error))
        return outcome(RestoreOutcome::Failed, texts::notRestored(error.cause()));
    return std::nullopt;
}

std::optional<RestoreOutcome> RestoreRun::putInPlace()
{
    if (m_books.isServer())
        return putOnServer();

    const QString dataFolder = m_books.dataFolder();
    const QDir data(dataFolder);
    const QDir previous(QDir(m_staging).filePath(QStringLiteral("previous")));
    const QDir fresh(QDir(m_staging).filePath(QStringLiteral("new")));
    QStringList movedAside;
    QStringList placed;
    const auto undo = [&] {
        // The set's files go out first to free their names, as a name may be in both lists, and
        // then the old files return. No error is collected, so one failed move does not keep the
        // others from being tried.
        for (auto it = placed.crbegin(); it != placed.crend(); ++it)
            files::moveFile(data.filePath(*it), fresh.filePath(*it), nullptr);
        for (auto it = movedAside.crbegin(); it != movedAside.crend(); ++it)
            files::moveFile(previous.filePath(*it), data.filePath(*it), nullptr);
    };
    QString error;
    // The files the data folder holds now step aside, and the set's take their places: both are
    // renames on one disk, undone in reverse order when a later step fails.
    for (const QString &name : dataFolderFiles(dataFolder)) {
        // The list leaves out the engine files and the staging folder, so neither the open books
        // nor `previous` itself is moved.
        if (!files::moveFile(data.filePath(name), previous.filePath(name), &error)) {
            // This must come before outcome(), which deletes the staging folder and with it
            // whatever still lies in `previous`.
            undo();
            return outcome(RestoreOutcome::Failed, texts::notRestored(error));
        }
        movedAside << name;
    }
    for (const SetFile &f : std::as_const(m_record.files)) {
        if (f.isDatabase)
            continue;
        if (!files::moveFile(fresh.filePath(f.name), data.filePath(f.name), &error)) {
            undo();
            return outcome(RestoreOutcome::Failed, texts::notRestored(error));
        }
        placed << f.name;
    }
    // The books last, in one transaction: when they cannot be put back the files go back too.
    const SetFile *database = m_record.database();
    // By now m_done holds the bytes of the whole staged set, and the pages of the books are
    // reported on top of it.
    const qint64 base = m_done;
    const bool restored = m_books.restoreFrom(stagedPath(*database), [&](qint64 pages, qint64 allPages) {
        progress(base + (allPages > 0 ? database->size * pages / allPages : 0));
    });
    if (!restored) {
        const db::Error e = m_books.lastError();
        undo();
        return outcome(RestoreOutcome::Failed, texts::notRestored(e.cause()));
    }
    files::syncFolder(dataFolder);
    return std::nullopt;
}

RestoreOutcome RestoreRun::run()
{
    const QString dataFolder = m_books.dataFolder();
    if (isInsideFolder(m_source, dataFolder))
        return outcome(RestoreOutcome::Refused, QStringLiteral("Cannot recover from the database!"));
    if (auto o = findRecord())
        return *o;
    // The record's own word is taken early, to spare the copying. The staged books are asked again
    // below, since the record is only a text beside them.
    if (m_record.schemaVersion > m_books.schema().version())
        return outcome(RestoreOutcome::Refused, texts::newerProgram());
    // Leads into m_record.files, so the record must not change from here to the end of the run.
    const SetFile *database = m_record.database();
    // The record names its copy of the books by the set: another set's copy beside it means
    // the record is not of these files.
    if (database && m_record.disk == database->disk && !onDiskInDrive(*database)) {
        const QDir folder(setFolderIn(m_source));
        if (!folder.entryList({QStringLiteral("tallyvane-*.db")}, QDir::Files).isEmpty())
            return outcome(RestoreOutcome::Refused, texts::recordOfAnotherSet());
    }
    // Asked before the exclusive hold is taken, so that the books are not held while the user
    // decides.
    if (!m_observer.confirmRestore(m_record))
        return outcome(RestoreOutcome::Declined);

    // Kept in a local to the end of run(), so it outlasts the call of outcome() that clears the
    // staging folder.
    const auto exclusive = m_books.tryExclusive();
    if (!exclusive)
        return outcome(RestoreOutcome::InUse, m_books.lastError().cause());

    m_staged = true;
    if (!m_books.isServer())
        files::removeTree(m_staging);
    if ((m_scratch && !m_scratch->isValid()) || !QDir().mkpath(m_staging))
        return outcome(RestoreOutcome::Failed, texts::notRestored(QStringLiteral("The data folder cannot be written to.")));
    qint64 setBytes = 0;
    for (const SetFile &f : std::as_const(m_record.files))
        setBytes += f.size;
    // The books count twice, once when staged and once when put into the live books: 30 MB of
    // books and 10 MB of other files make a total of 70 MB, of which 40 are done when putInPlace
    // starts. The least total is 1, never zero.
    m_total = std::max<qint64>(setBytes + database->size, 1);
    const files::Volume room = files::volumeOf(m_staging);
    // One copy of the set must fit on the disk of the staging folder, which for books on a server
    // is the temporary folder of this machine. A volume that is not ready gives no figure to judge
    // by, and the copying itself then shows whether there is room.
    if (room.ready && room.freeBytes < setBytes + kRecordReserve)
        return outcome(RestoreOutcome::Failed,
                       texts::notRestored(QStringLiteral("The disk of the data folder has room for %1 Kbytes, and the "
                                                         "backup needs %2 Kbytes.")
                                              .arg(room.freeBytes / 1024)
                                              .arg((setBytes + kRecordReserve) / 1024)));

    // The files of the disk in the drive first, then the other disks in order.
    const std::optional<SetRecord> here = readRecordIn(setFolderIn(m_source));
    // After findRecord the last disk is usually still in the drive. With disks 1 to 3 the order is
    // then 3, 1, 2, where counting up from 1 would ask for disk 3 a second time.
    const int inDrive = here ? here->disk : m_record.disk;
    QList<SetFile> order;
    for (const SetFile &f : std::as_const(m_record.files))
        if (f.disk == inDrive)
            order << f;
    for (int disk = m_record.firstDisk; disk <= m_record.disk; ++disk)
        for (const SetFile &f : std::as_const(m_record.files))
            if (f.disk == disk && disk != inDrive)
                order << f;
    for (const SetFile &f : std::as_const(order))
        if (auto o = stage(f))
            return *o;

    // The checksums have shown that the copy is as it was written; this looks at whether it is a
    // sound database. It is asked of the staged copy, so a refusal leaves the live books and files
    // as they were.
    const db::SnapshotCheck check = db::checkSnapshot(stagedPath(*database));
    if (!check.problem.isEmpty())
        return outcome(RestoreOutcome::Refused, texts::badDatabase(database->name, check.problem));
    // A database can be sound and still belong to something else; without this table it is not
    // taken for the books of this program.
    if (!check.tables.contains(QStringLiteral("LQCNTRL")))
        return outcome(RestoreOutcome::Refused, texts::notTheseBooks(database->name));
    if (check.schemaVersion > m_books.schema().version())
        return outcome(RestoreOutcome::Refused, texts::newerProgram());

    if (auto o = putInPlace())
        return *o;
    progress(m_total);
    return outcome(RestoreOutcome::Restored);
}

}  // namespace

RestoreOutcome restore(db::Database &books, const QString &source, SetObserver &observer)
{
    RestoreRun run(books, source, observer);
    return run.run();
}

}  // namespace maintenance
