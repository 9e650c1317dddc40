#pragma once

// Backup and restore of the whole system, as routines the windows and tests call.
//
// A backup is a set in the folder "Tallyvane backup" of the chosen folder:
// - a snapshot of the books ("tallyvane-<set>.db"), taken by the engine in one read transaction
//   (db::Database::backupTo) while other desktops may go on posting; books on a server are first
//   copied, in one snapshot, into SQLite books on this machine (db::copyBooks), so that the set
//   is the same whichever engine keeps the books;
// - every other file of the data folder (its images folder too), as it lies, but the engine's
//   own database, log and lock files;
// - the record of the set ("Backup record.json"), written last: the set, the time of the
//   snapshot, the books' schema, and each file with its size, SHA-256 and disk.
// The set is written into a folder of its own beside it and put in the place of an earlier set
// only once it is whole: every file read back against its checksum and the database copy
// opened and checked. A backup that fails or is stopped part way leaves nothing that passes as
// a set, and an earlier set in that folder as it was.
//
// A set too large for the disk goes on over several: each disk gets the files that fit, whole,
// with a record of that disk, and the last disk the record of the whole set.
//
// A restore is verified before anything changes: the record is there, complete and of these
// files, every file is present with its size and checksum (copied to a staging folder inside
// the data folder as it is read, asking for the disk that holds it), and the database copy is
// whole and holds this system's books. Then, with the books to itself, it puts the files in
// place and the books back in one transaction; a failure at any point leaves the data folder as
// it was. Books on a server are staged in a folder on this machine and copied back, tables and
// files, in one transaction of the server.

#include "platform/db/Database.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace maintenance {

// The folder a set lives in, inside the folder the user chooses, and its record.
QString setFolderName();
QString recordFileName();
// The staging folder of a restore, inside the data folder (never part of a backup).
QString stagingFolderName();

struct SetFile {
    QString name;          // "/"-separated inside the set: "InvoiceFormat.ini", "images/logo.bmp"
    qint64 size = 0;
    QString checksum;      // SHA-256, lower-case hex
    int disk = 0;
    QDateTime modified;
    bool isDatabase = false;
};

struct SetRecord {
    QString setId;           // "20260305-140311-3fa9c2"
    QDateTime taken;         // the time of the snapshot
    QString dataFolder;      // the data folder it was taken of
    int schemaVersion = 0;   // the version stamped in the books' database
    QStringList tables;      // the tables the database copy holds
    int firstDisk = 0;
    int disk = 0;            // the disk this record lies on
    bool complete = false;   // the record of the whole set (its last disk), not of one disk
    QList<SetFile> files;    // in the order written: the database copy first

    const SetFile *database() const;
    QByteArray toJson() const;
    // Nothing, with what is wrong, for a file that is not a whole record of a set.
    static std::optional<SetRecord> fromJson(const QByteArray &json, QString *problem = nullptr);
};

// What a backup or restore tells the user and asks of them while it runs. The windows show it
// with their texts; tests answer from a script.
class SetObserver {
public:
    virtual ~SetObserver();
    // A file of the set is being copied.
    virtual void copying(const QString &name) { Q_UNUSED(name) }
    // Bytes copied of the bytes of the whole run.
    virtual void progress(qint64 done, qint64 total)
    {
        Q_UNUSED(done)
        Q_UNUSED(total)
    }
    // Backup: the disk in the drive is full; true once the user has put in the next one.
    virtual bool replaceDisk(int current, int next)
    {
        Q_UNUSED(current)
        Q_UNUSED(next)
        return false;
    }
    // Restore: the file at `path` is not on the disk in the drive; true once the user has put in
    // the one that holds it.
    virtual bool insertDisk(const QString &path)
    {
        Q_UNUSED(path)
        return false;
    }
    // Restore: asked once the set is found and before anything is read from it.
    virtual bool confirmRestore(const SetRecord &record)
    {
        Q_UNUSED(record)
        return true;
    }
};

struct BackupOutcome {
    enum Result { Done, Failed, Cancelled };
    Result result = Failed;
    QString file;       // the file it failed on
    QString cause;      // why, as sentences
    QString setFolder;  // where the set is (Done)
    SetRecord record;
};

// The first disk of a set is number 1 when the target is the floppy drive's root "A:\", else
// number 0.
int firstDiskNumber(const QString &target);

BackupOutcome backUp(db::Database &books, const QString &target, SetObserver &observer);

struct RestoreOutcome {
    enum Result {
        Restored,
        Refused,    // the set is not whole or not of these books: `message` says which file and why
        Declined,   // the user said no to the question
        Cancelled,  // the user did not put in a disk asked for
        InUse,      // another desktop or program has the books open
        Failed,     // the data folder could not take the set: `message` says why
    };
    Result result = Failed;
    QString message;
    SetRecord record;
};

RestoreOutcome restore(db::Database &books, const QString &source, SetObserver &observer);

// The set folder of a folder: the folder itself when it holds a record, else its "Tallyvane
// backup" folder when that does; empty when neither.
QString setFolderIn(const QString &folder);

// The files of a data folder that a backup takes beside the books, "/"-separated and sorted.
QStringList dataFolderFiles(const QString &dataFolder);

// Whether `folder` is `outer` or lies inside it (links resolved).
bool isInsideFolder(const QString &folder, const QString &outer);

// The texts of a refused restore, for the windows and tests.
namespace texts {
QString refused(const QString &detail);  // "The backup cannot be restored: " + detail + ...
QString noRecord();
QString damagedRecord(const QString &why);
QString recordOfAnotherSet();
QString newerProgram();
QString missingFile(const QString &name);
QString wrongSize(const QString &name, qint64 size, qint64 recorded);
QString changedFile(const QString &name);
QString unreadableFile(const QString &name, const QString &cause);
QString badDatabase(const QString &name, const QString &problem);
QString notTheseBooks(const QString &name);
QString notRestored(const QString &cause);
}  // namespace texts

}  // namespace maintenance
