// Backup and restore of the whole system as routines, on real files in real folders: a round
// trip brings back every table and every file, a copy taken while another program posts is one
// snapshot, a damaged set is refused with what is wrong and changes nothing, a backup that fails
// part way leaves an earlier set whole, and a set spread over two disks goes out and comes back
// through the disk questions.

#include "BooksFixture.h"
#include "DataFolder.h"
#include "Desktops.h"
#include "OrdinaryUser.h"
#include "Programs.h"
#include "TestMain.h"
#include "TestVolumes.h"

#include "maintenance/BackupSet.h"
#include "platform/db/DataFiles.h"
#include "platform/db/Transaction.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>
#include <QThread>

#include <csignal>
#include <sys/resource.h>

using maintenance::BackupOutcome;
using maintenance::RestoreOutcome;
using tvtest::AppDatabase;
using tvtest::ScriptedRun;

namespace {

// The files of the books that a backup takes beside the tables: a data folder's, or the rows of
// books on a server.
QStringList booksFiles(AppDatabase &app)
{
    return app.database().isServer() ? db::files::all(app.database()) : maintenance::dataFolderFiles(app.dataFolder());
}

// What a restore is held against: the data folder's files but the engine's own (the books are
// compared table by table).
QMap<QString, QString> otherFiles(const QString &dataFolder)
{
    QMap<QString, QString> files = tvtest::folderChecksums(dataFolder);
    for (const QString &engine : db::Database::engineFiles())
        files.remove(engine);
    return files;
}

QString sqlite3Says(const QString &file, const QString &sql)
{
    QProcess p;
    p.start(tvtest::program(QStringLiteral("sqlite3")), {file, sql});
    if (!p.waitForFinished(30000))
        return QStringLiteral("<sqlite3 did not finish>");
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// The books changed in every way a restore must undo: rows added, changed and deleted, files
// changed, added and removed.
void changeEverything(AppDatabase &app)
{
    tvtest::fillBooks(app, QStringLiteral("later"), 40);
    app.setCompany({{"BUSNAME", "Changed Ltd"}});
    QVERIFY(app.database().write(QStringLiteral("DELETE FROM LQSUPP"), {}));
    tvtest::writeDataFolderFiles(app.dataFolder(), QStringLiteral("later"));
    tvtest::writeBytes(app.dataPath(QStringLiteral("Extra.txt")), "made after the backup");
    QVERIFY(db::files::remove(app.dataPath(QStringLiteral("License.txt"))));
    // A table another program made since (one a blank book leaves out), which a restore takes away.
    if (!app.database().tableExists(QStringLiteral("TIMCODE")))
        app.createTable(QStringLiteral("TIMCODE"));
    app.insert(QStringLiteral("TIMCODE"), {});
}

std::optional<maintenance::SetRecord> recordIn(const QString &setFolder)
{
    return maintenance::SetRecord::fromJson(
        tvtest::bytesOf(QDir(setFolder).filePath(maintenance::recordFileName())));
}

}  // namespace

class TestBackupSet : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void roundTrip()
    {
        AppDatabase app;
        tvtest::fillBooks(app, QStringLiteral("backed up"), 500);
        tvtest::writeDataFolderFiles(app.dataFolder(), QStringLiteral("backed up"));
        const QMap<QString, QStringList> rows = tvtest::tableRows(app.database());
        const QMap<QString, QString> files = otherFiles(app.dataFolder());
        QVERIFY(rows.value(QStringLiteral("LQACTTR")).size() == 501);

        const QString target = app.folder().path(QStringLiteral("stick/Backups"));
        QVERIFY(QDir().mkpath(target));
        ScriptedRun backup;
        const BackupOutcome out = maintenance::backUp(app.database(), target, backup);
        QCOMPARE(out.result, BackupOutcome::Done);
        QCOMPARE(out.setFolder, QDir(target).filePath(maintenance::setFolderName()));
        // Nothing else is left in the target: the set took its place whole.
        QCOMPARE(QDir(target).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{maintenance::setFolderName()});
        const QString dbName = QStringLiteral("tallyvane-") + out.record.setId + QStringLiteral(".db");
        QCOMPARE(backup.copied, QStringList{dbName} + booksFiles(app));
        QVERIFY(backup.copied.contains(QStringLiteral("images/logo.bmp")));
        QVERIFY(!backup.copied.contains(db::Database::fileName() + QStringLiteral("-wal")));
        const std::optional<maintenance::SetRecord> record = recordIn(out.setFolder);
        QVERIFY(record);
        QVERIFY(record->complete);
        QCOMPARE(record->files.size(), backup.copied.size());
        QCOMPARE(record->schemaVersion, app.database().schema().version());
        QVERIFY(record->tables.contains(QStringLiteral("LQACTTR")));
        QVERIFY(record->taken.isValid());
        for (const maintenance::SetFile &f : record->files)
            QCOMPARE(QFileInfo(QDir(out.setFolder).filePath(f.name)).size(), f.size);
        // The copy of the books as the sqlite3 program sees it.
        const QString copy = QDir(out.setFolder).filePath(dbName);
        QCOMPARE(sqlite3Says(copy, QStringLiteral("PRAGMA integrity_check; SELECT COUNT(*) FROM LQACTTR;")),
                 QStringLiteral("ok\n501"));

        changeEverything(app);
        QVERIFY(tvtest::tableRows(app.database()) != rows);
        QVERIFY(otherFiles(app.dataFolder()) != files);

        ScriptedRun restore;
        const RestoreOutcome back = maintenance::restore(app.database(), target, restore);
        QVERIFY2(back.result == RestoreOutcome::Restored, qPrintable(back.message));
        QCOMPARE(restore.questions, QStringList{QStringLiteral("restore?")});
        QCOMPARE(tvtest::tableRows(app.database()), rows);
        // The log that took the whole file is given back (SQLite's own).
        if (!app.database().isServer())
            QCOMPARE(QFileInfo(app.database().filePath() + QStringLiteral("-wal")).size(), 0);
        QCOMPARE(otherFiles(app.dataFolder()), files);
        QVERIFY(!QFileInfo::exists(app.dataPath(maintenance::stagingFolderName())));

        // A set's own folder chosen as the target again: the new set takes its place.
        ScriptedRun into;
        const BackupOutcome replaced = maintenance::backUp(app.database(), out.setFolder, into);
        QCOMPARE(replaced.result, BackupOutcome::Done);
        QCOMPARE(replaced.setFolder, out.setFolder);
        QVERIFY(!QFileInfo::exists(QDir(out.setFolder).filePath(maintenance::setFolderName())));

        // The set's own folder serves as well, and a no to the question changes nothing.
        changeEverything(app);
        ScriptedRun no;
        no.answerRestore = false;
        QCOMPARE(maintenance::restore(app.database(), out.setFolder, no).result, RestoreOutcome::Declined);
        QVERIFY(tvtest::tableRows(app.database()) != rows);
        ScriptedRun again;
        QCOMPARE(maintenance::restore(app.database(), out.setFolder, again).result, RestoreOutcome::Restored);
        QCOMPARE(tvtest::tableRows(app.database()), rows);
        QCOMPARE(otherFiles(app.dataFolder()), files);
    }

    // Another program posts payments, each header with its three lines in one transaction,
    // while the backup copies: the copy is whole and holds every payment with all its lines.
    void backupWhileAnotherProgramPosts()
    {
        AppDatabase app;
        tvtest::fillBooks(app, QStringLiteral("busy"), 20000);
        const QString stop = app.folder().path(QStringLiteral("stop"));
        QProcess poster;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TV_TEST_DESKTOP"), QStringLiteral("post-payments"));
        env.insert(QStringLiteral("TV_TEST_BOOKS"), db::booksLocation(app.dataFolder()));
        env.insert(QStringLiteral("TV_TEST_STOP"), stop);
        poster.setProcessEnvironment(env);
        poster.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        poster.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(poster.waitForStarted());
        const tvtest::Afterwards stopPoster([&] {
            tvtest::writeBytes(stop, "stop");
            poster.waitForFinished(30000);
        });
        const auto payments = [&] {
            QVariantList row;
            bool found = false;
            app.database().selectRow(QStringLiteral("SELECT COUNT(*) FROM LQCHHDR WHERE CHEQUENO LIKE 'P%'"), {}, row,
                                     found);
            return row.value(0).toInt();
        };
        for (int i = 0; i < 500 && payments() < 5; ++i)
            QThread::msleep(20);
        const int before = payments();
        QVERIFY2(before >= 5, "the other program does not post");

        const QString target = app.folder().path(QStringLiteral("backups"));
        QVERIFY(QDir().mkpath(target));
        ScriptedRun run;
        int steps = 0;
        // The copy goes slowly enough for the other program to post between its steps.
        run.onProgress = [&] {
            ++steps;
            QThread::msleep(10);
        };
        const BackupOutcome out = maintenance::backUp(app.database(), target, run);
        const int after = payments();
        QCOMPARE(out.result, BackupOutcome::Done);
        QVERIFY(steps > 3);
        QVERIFY2(after > before, "nothing was posted while the backup ran");

        const QString copy = QDir(out.setFolder).filePath(out.record.database()->name);
        QCOMPARE(sqlite3Says(copy, QStringLiteral("PRAGMA integrity_check;")), QStringLiteral("ok"));
        // Every payment of the copy has all its lines, and none is missing a header.
        QCOMPARE(sqlite3Says(copy, QStringLiteral("SELECT COUNT(*) FROM LQCHHDR h WHERE CHEQUENO LIKE 'P%' AND "
                                                  "(SELECT COUNT(*) FROM LQCHQDET d WHERE d.CHEQUENO = h.CHEQUENO) <> 3;")),
                 QStringLiteral("0"));
        QCOMPARE(sqlite3Says(copy, QStringLiteral("SELECT COUNT(*) FROM LQCHQDET d WHERE CHEQUENO LIKE 'P%' AND NOT EXISTS "
                                                  "(SELECT 1 FROM LQCHHDR h WHERE h.CHEQUENO = d.CHEQUENO);")),
                 QStringLiteral("0"));
        const int copied = sqlite3Says(copy, QStringLiteral("SELECT COUNT(*) FROM LQCHHDR WHERE CHEQUENO LIKE 'P%';")).toInt();
        QVERIFY2(copied >= before && copied <= after, qPrintable(QStringLiteral("%1 %2 %3").arg(before).arg(copied).arg(after)));
    }

    void damagedSetsAreRefused_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("message");  // a prefix of the message
        const QString db = QStringLiteral("{db}");
        QTest::newRow("the database copy truncated") << "truncate" << maintenance::texts::wrongSize(db, 0, 0).section(
                                                                          QStringLiteral(" bytes"), 0, 0).section(' ', 0, -2);
        QTest::newRow("a byte of it changed") << "byte" << maintenance::texts::changedFile(db);
        QTest::newRow("a file missing") << "missing" << maintenance::texts::missingFile(QStringLiteral("images/logo.bmp"));
        QTest::newRow("a file that is no database") << "not a database"
                                                    << maintenance::texts::badDatabase(db, QStringLiteral("it is not a database"));
        QTest::newRow("a database copy damaged inside") << "damaged inside"
                                                        << maintenance::texts::badDatabase(db, QStringLiteral("it is damaged (")).section(
                                                               QStringLiteral("(."), 0, 0);
        QTest::newRow("the record missing") << "no record" << maintenance::texts::noRecord();
        QTest::newRow("a record from another set") << "other record" << maintenance::texts::recordOfAnotherSet();
        QTest::newRow("a record that is no record") << "bad record"
                                                    << maintenance::texts::damagedRecord(QStringLiteral("it is not a record of a backup"));
        QTest::newRow("a record naming a file outside") << "escaping record"
                                                        << maintenance::texts::damagedRecord(
                                                               QStringLiteral("it names a file outside the backup"));
    }

    void damagedSetsAreRefused()
    {
        QFETCH(QString, damage);
        QFETCH(QString, message);
        AppDatabase app;
        tvtest::fillBooks(app, QStringLiteral("good"), 300);
        tvtest::writeDataFolderFiles(app.dataFolder(), QStringLiteral("good"));
        const QString target = app.folder().path(QStringLiteral("backups"));
        ScriptedRun run;
        const BackupOutcome out = maintenance::backUp(app.database(), target, run);
        QCOMPARE(out.result, BackupOutcome::Done);
        const QDir set(out.setFolder);
        const QString dbCopy = set.filePath(out.record.database()->name);
        message.replace(QStringLiteral("{db}"), out.record.database()->name);

        // The record rewritten with the database copy's new size and checksum, so that what is
        // wrong inside it is found.
        const auto rerecord = [&] {
            QJsonObject o = QJsonDocument::fromJson(tvtest::bytesOf(set.filePath(maintenance::recordFileName()))).object();
            QJsonArray list = o.value(QStringLiteral("files")).toArray();
            QJsonObject first = list[0].toObject();
            const QByteArray bytes = tvtest::bytesOf(dbCopy);
            first[QStringLiteral("size")] = double(bytes.size());
            first[QStringLiteral("sha256")] =
                QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
            list[0] = first;
            o[QStringLiteral("files")] = list;
            tvtest::writeBytes(set.filePath(maintenance::recordFileName()), QJsonDocument(o).toJson());
        };
        if (damage == QLatin1String("truncate")) {
            const QByteArray bytes = tvtest::bytesOf(dbCopy);
            tvtest::writeBytes(dbCopy, bytes.left(bytes.size() / 2));
        } else if (damage == QLatin1String("byte")) {
            QByteArray bytes = tvtest::bytesOf(dbCopy);
            bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x01);
            tvtest::writeBytes(dbCopy, bytes);
        } else if (damage == QLatin1String("missing")) {
            QVERIFY(QFile::remove(set.filePath(QStringLiteral("images/logo.bmp"))));
        } else if (damage == QLatin1String("not a database")) {
            tvtest::writeBytes(dbCopy, "These are not the books.\r\n");
            rerecord();
        } else if (damage == QLatin1String("damaged inside")) {
            QByteArray bytes = tvtest::bytesOf(dbCopy);
            for (qsizetype i = 3 * 4096; i < 4 * 4096; ++i)
                bytes[i] = char(bytes[i] ^ 0x5a);
            tvtest::writeBytes(dbCopy, bytes);
            rerecord();
        } else if (damage == QLatin1String("no record")) {
            QVERIFY(QFile::remove(set.filePath(maintenance::recordFileName())));
        } else if (damage == QLatin1String("other record")) {
            // The record of a later backup of the same books, put beside this set's files.
            const QString elsewhere = app.folder().path(QStringLiteral("elsewhere"));
            ScriptedRun later;
            const BackupOutcome other = maintenance::backUp(app.database(), elsewhere, later);
            QCOMPARE(other.result, BackupOutcome::Done);
            QVERIFY(QFile::remove(set.filePath(maintenance::recordFileName())));
            QVERIFY(QFile::copy(QDir(other.setFolder).filePath(maintenance::recordFileName()),
                                set.filePath(maintenance::recordFileName())));
        } else if (damage == QLatin1String("bad record")) {
            tvtest::writeBytes(set.filePath(maintenance::recordFileName()), "{\"kind\": \"a shopping list\"}");
        } else if (damage == QLatin1String("escaping record")) {
            QByteArray json = tvtest::bytesOf(set.filePath(maintenance::recordFileName()));
            json.replace("\"images/logo.bmp\"", "\"../../escaped.bmp\"");
            tvtest::writeBytes(set.filePath(maintenance::recordFileName()), json);
        }

        changeEverything(app);
        const QMap<QString, QStringList> rows = tvtest::tableRows(app.database());
        const QMap<QString, QString> files = tvtest::folderChecksums(app.dataFolder());
        ScriptedRun restore;
        const RestoreOutcome back = maintenance::restore(app.database(), target, restore);
        QCOMPARE(back.result, RestoreOutcome::Refused);
        QVERIFY2(back.message.startsWith(message), qPrintable(back.message + QStringLiteral("\n") + message));
        QVERIFY(back.message.endsWith(QStringLiteral("Nothing was changed.")));
        // The data folder is as it was, byte for byte.
        QCOMPARE(tvtest::folderChecksums(app.dataFolder()), files);
        QCOMPARE(tvtest::tableRows(app.database()), rows);
        QVERIFY(!QFileInfo::exists(app.folder().path(QStringLiteral("escaped.bmp"))));
    }

    void restoreWhileTheBooksAreInUse()
    {
        AppDatabase app;
        tvtest::fillBooks(app, QStringLiteral("kept"), 100);
        tvtest::writeDataFolderFiles(app.dataFolder(), QStringLiteral("kept"));
        const QString target = app.folder().path(QStringLiteral("backups"));
        ScriptedRun run;
        QCOMPARE(maintenance::backUp(app.database(), target, run).result, BackupOutcome::Done);
        changeEverything(app);
        const QMap<QString, QStringList> rows = tvtest::tableRows(app.database());
        {
            const db::Database other = tvtest::otherDesktop(app);
            QVERIFY(other.isOpen());
            // As the other desktop left the folder on opening (it may have analysed the books).
            const QMap<QString, QString> files = tvtest::folderChecksums(app.dataFolder());
            ScriptedRun restore;
            const RestoreOutcome back = maintenance::restore(app.database(), target, restore);
            QCOMPARE(back.result, RestoreOutcome::InUse);
            QCOMPARE(tvtest::folderChecksums(app.dataFolder()), files);
            QCOMPARE(tvtest::tableRows(app.database()), rows);
        }
        // Once the other desktop has gone the same set restores.
        ScriptedRun restore;
        QCOMPARE(maintenance::restore(app.database(), target, restore).result, RestoreOutcome::Restored);
        QVERIFY(tvtest::tableRows(app.database()) != rows);
    }

    void aBackupThatFailsLeavesTheEarlierSet_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::newRow("the disk runs out of room") << "room";
        QTest::newRow("the disk is taken out part way") << "taken out";
        QTest::newRow("the disk turns read-only") << "read-only";
    }

    void aBackupThatFailsLeavesTheEarlierSet()
    {
        QFETCH(QString, failure);
        AppDatabase app;
        tvtest::fillBooks(app, QStringLiteral("first"), 200);
        tvtest::writeDataFolderFiles(app.dataFolder(), QStringLiteral("first"));
        const QString target = app.folder().path(QStringLiteral("backups"));
        ScriptedRun good;
        const BackupOutcome first = maintenance::backUp(app.database(), target, good);
        QCOMPARE(first.result, BackupOutcome::Done);
        const QMap<QString, QStringList> rows = tvtest::tableRows(app.database());
        const QMap<QString, QString> files = otherFiles(app.dataFolder());

        changeEverything(app);
        // A picture larger than the largest file the disk takes (which holds the books), copied
        // after the books.
        const qint64 largest = app.database().sizeInBytes() + (1 << 20);
        tvtest::writeBytes(app.dataPath(QStringLiteral("images/photo.bmp")), QByteArray(largest + (1 << 20), 'p'));
        ScriptedRun bad;
        BackupOutcome second;
        if (failure == QLatin1String("room")) {
            struct rlimit before{};
            QCOMPARE(::getrlimit(RLIMIT_FSIZE, &before), 0);
            auto *const previous = std::signal(SIGXFSZ, SIG_IGN);
            struct rlimit small = before;
            small.rlim_cur = rlim_t(largest);
            // The disk fills as the photo goes to it (books on a server first come to this
            // machine whole, the photo among them).
            bad.onCopying = [&](const QString &name) {
                if (name == QLatin1String("images/photo.bmp"))
                    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
            };
            second = maintenance::backUp(app.database(), target, bad);
            ::setrlimit(RLIMIT_FSIZE, &before);
            std::signal(SIGXFSZ, previous);
            QCOMPARE(second.file, QStringLiteral("images/photo.bmp"));
            QVERIFY2(second.cause.endsWith(QStringLiteral("The file is too large for the disk.")), qPrintable(second.cause));
        } else if (failure == QLatin1String("taken out")) {
            bad.onCopying = [&](const QString &name) {
                if (name == QLatin1String("images/photo.bmp"))
                    QDir(QDir(target).filePath(QStringLiteral(".Tallyvane backup.partial"))).removeRecursively();
            };
            second = maintenance::backUp(app.database(), target, bad);
            QCOMPARE(second.file, QStringLiteral("images/photo.bmp"));
        } else {
            // Root passes every permission check: the run goes as an ordinary user, on folders
            // that user may use, and the part of the set written so far turns read-only.
            for (const QString &path : {app.folder().root(), app.dataFolder(), app.dataPath(QStringLiteral("images")), target,
                                        QDir(target).filePath(maintenance::setFolderName())})
                QFile::setPermissions(path, QFileDevice::Permissions(0x7777));
            for (const QString &name : QDir(app.dataFolder()).entryList(QDir::Files | QDir::Hidden))
                QFile::setPermissions(app.dataPath(name), QFileDevice::Permissions(0x6666));
            bad.onCopying = [&](const QString &name) {
                if (name == QLatin1String("images/photo.bmp"))
                    QFile::setPermissions(QDir(target).filePath(QStringLiteral(".Tallyvane backup.partial/images")),
                                          QFileDevice::ReadOwner | QFileDevice::ExeOwner);
            };
            tvtest::asOrdinaryUser([&] { second = maintenance::backUp(app.database(), target, bad); });
            QDir(QDir(target).filePath(QStringLiteral(".Tallyvane backup.partial"))).removeRecursively();
            QCOMPARE(second.file, QStringLiteral("images/photo.bmp"));
            QVERIFY2(second.cause.endsWith(QStringLiteral("Permission is denied.")), qPrintable(second.cause));
        }
        QCOMPARE(second.result, BackupOutcome::Failed);
        // Nothing passes as a set but the earlier one, which still restores.
        QCOMPARE(QDir(target).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{maintenance::setFolderName()});
        QCOMPARE(recordIn(QDir(target).filePath(maintenance::setFolderName()))->setId, first.record.setId);
        ScriptedRun restore;
        const RestoreOutcome back = maintenance::restore(app.database(), target, restore);
        QVERIFY2(back.result == RestoreOutcome::Restored, qPrintable(back.message));
        QCOMPARE(tvtest::tableRows(app.database()), rows);
        QCOMPARE(otherFiles(app.dataFolder()), files);
    }

    void aSetSpreadOverTwoDisks()
    {
        AppDatabase app;
        tvtest::fillBooks(app, QStringLiteral("spread"), 400);
        tvtest::writeDataFolderFiles(app.dataFolder(), QStringLiteral("spread"));
        tvtest::writeBytes(app.dataPath(QStringLiteral("images/photo.bmp")), QByteArray(400 * 1024, 'p'));
        const QMap<QString, QStringList> rows = tvtest::tableRows(app.database());
        const QMap<QString, QString> files = otherFiles(app.dataFolder());

        tvtest::TestVolumes volumes;
        const QString stick = app.folder().path(QStringLiteral("stick"));
        // The size of the books' copy in a set (on a server, not the size the server gives them).
        ScriptedRun measure;
        const BackupOutcome measured = maintenance::backUp(app.database(), app.folder().path(QStringLiteral("measure")), measure);
        QCOMPARE(measured.result, BackupOutcome::Done);
        const qint64 books = measured.record.database()->size;
        // The books and the small files fit on a disk; the photo does not fit beside them.
        volumes.addVolume(stick, books + 300 * 1024, QStringLiteral("STICK"));
        const QString target = QDir(stick).filePath(QStringLiteral("Backups"));

        ScriptedRun backup;
        int asked = 0;
        backup.onReplaceDisk = [&](int, int) {
            // The first OK is pressed before the disk is changed: the question comes again.
            if (++asked == 2)
                volumes.changeDisk(stick, QStringLiteral("disk 0"), QStringLiteral("disk 1"));
            return true;
        };
        const BackupOutcome out = maintenance::backUp(app.database(), target, backup);
        QVERIFY2(out.result == BackupOutcome::Done, qPrintable(out.cause));
        QCOMPARE(backup.questions, (QStringList{"replace 0 1", "replace 0 1"}));
        const QString setOnDisk0 = QDir(volumes.shelf(stick, QStringLiteral("disk 0"))).filePath(
            QStringLiteral("Backups/") + maintenance::setFolderName());
        const std::optional<maintenance::SetRecord> disk0 = recordIn(setOnDisk0);
        const std::optional<maintenance::SetRecord> disk1 = recordIn(out.setFolder);
        QVERIFY(disk0 && disk1);
        QVERIFY(!disk0->complete);
        QVERIFY(disk1->complete);
        QCOMPARE(disk0->setId, disk1->setId);
        QCOMPARE(disk0->disk, 0);
        QCOMPARE(disk1->disk, 1);
        QVERIFY(QFileInfo::exists(QDir(setOnDisk0).filePath(out.record.database()->name)));
        QVERIFY(QFileInfo::exists(QDir(out.setFolder).filePath(QStringLiteral("images/photo.bmp"))));
        QVERIFY(!QFileInfo::exists(QDir(setOnDisk0).filePath(QStringLiteral("images/photo.bmp"))));
        for (const maintenance::SetFile &f : disk1->files)
            QCOMPARE(f.disk, f.name == QLatin1String("images/photo.bmp") ? 1 : 0);

        changeEverything(app);
        // Restoring from the first disk: the record of the whole set is asked for on the last,
        // then the first disk again for the books.
        volumes.changeDisk(stick, QStringLiteral("disk 1"), QStringLiteral("disk 0"));
        ScriptedRun restore;
        restore.onInsertDisk = [&](const QString &path) {
            if (path.endsWith(maintenance::recordFileName()))
                volumes.changeDisk(stick, QStringLiteral("disk 0"), QStringLiteral("disk 1"));
            else
                volumes.changeDisk(stick, QStringLiteral("disk 1"), QStringLiteral("disk 0"));
            return true;
        };
        const RestoreOutcome back = maintenance::restore(app.database(), target, restore);
        QVERIFY2(back.result == RestoreOutcome::Restored, qPrintable(back.message));
        const QString onStick = QDir(target).filePath(maintenance::setFolderName());
        QCOMPARE(restore.questions,
                 (QStringList{QStringLiteral("insert ") + QDir(onStick).filePath(maintenance::recordFileName()),
                              QStringLiteral("restore?"),
                              QStringLiteral("insert ") + QDir(onStick).filePath(out.record.database()->name)}));
        QCOMPARE(tvtest::tableRows(app.database()), rows);
        QCOMPARE(otherFiles(app.dataFolder()), files);

        // A disk that is not put in ends the restore, and nothing changes.
        changeEverything(app);
        const QMap<QString, QString> changed = tvtest::folderChecksums(app.dataFolder());
        ScriptedRun cancelled;
        QCOMPARE(maintenance::restore(app.database(), target, cancelled).result, RestoreOutcome::Cancelled);
        QCOMPARE(tvtest::folderChecksums(app.dataFolder()), changed);
    }

    void theRecordAndTheFolders()
    {
        tvtest::DataFolder folder;
        maintenance::SetRecord r;
        r.setId = QStringLiteral("20260305-140311-3fa9c2");
        r.taken = QDateTime(QDate(2026, 3, 5), QTime(14, 3, 11));
        r.dataFolder = QStringLiteral("/srv/books");
        r.schemaVersion = 3;
        r.tables = {QStringLiteral("LQCNTRL")};
        r.complete = true;
        maintenance::SetFile db{QStringLiteral("tallyvane-20260305-140311-3fa9c2.db"), 4096, QString(64, QLatin1Char('a')), 0,
                                r.taken, true};
        maintenance::SetFile ini{QStringLiteral("images/Imageloc.ini"), 20, QString(64, QLatin1Char('b')), 0, r.taken, false};
        r.files = {db, ini};
        const std::optional<maintenance::SetRecord> back = maintenance::SetRecord::fromJson(r.toJson());
        QVERIFY(back);
        QCOMPARE(back->toJson(), r.toJson());
        QCOMPARE(back->database()->name, db.name);

        // Names that would reach outside the set or the data folder are not a record's.
        for (const char *name : {"/etc/passwd", "../up.ini", "images/../../up.ini", "a\\b.ini", "C:x.ini",
                                 "tallyvane.db", "tallyvane.db-wal", ".tallyvane-restore/x", "Backup record.json",
                                 "images//x.ini", "./x.ini"}) {
            maintenance::SetRecord bad = r;
            bad.files[1].name = QString::fromLatin1(name);
            QString problem;
            QVERIFY2(!maintenance::SetRecord::fromJson(bad.toJson(), &problem), name);
            QCOMPARE(problem, QStringLiteral("it names a file outside the backup"));
        }

        // The set folder of a chosen folder, and folders inside others.
        const QString chosen = folder.path(QStringLiteral("chosen"));
        QCOMPARE(maintenance::setFolderIn(chosen), QString());
        tvtest::writeBytes(QDir(chosen).filePath(maintenance::setFolderName() + QLatin1Char('/') + maintenance::recordFileName()),
                           "{}");
        QCOMPARE(maintenance::setFolderIn(chosen), QDir(chosen).filePath(maintenance::setFolderName()));
        QCOMPARE(maintenance::setFolderIn(maintenance::setFolderIn(chosen)), QDir(chosen).filePath(maintenance::setFolderName()));
        QVERIFY(maintenance::isInsideFolder(folder.dataFolder(), folder.dataFolder()));
        QVERIFY(maintenance::isInsideFolder(folder.dataFolder() + QStringLiteral("/images"), folder.dataFolder()));
        QVERIFY(!maintenance::isInsideFolder(folder.dataFolder() + QStringLiteral("2"), folder.dataFolder()));
        QVERIFY(!maintenance::isInsideFolder(folder.root(), folder.dataFolder()));
        QCOMPARE(maintenance::firstDiskNumber(QStringLiteral("A:\\")), 1);
        QCOMPARE(maintenance::firstDiskNumber(QStringLiteral("E:\\")), 0);
        QCOMPARE(maintenance::firstDiskNumber(QStringLiteral("/media/stick/")), 0);
    }
};

// The other program of backupWhileAnotherProgramPosts: payments, each header with its three
// lines in one transaction, until the stop file is there.
static int postPayments()
{
    db::Database books = db::Database::open(qEnvironmentVariable("TV_TEST_BOOKS"), db::Schema::application(), false);
    if (!books.isOpen())
        return 3;
    books.setBusyTimeout(10000);
    const QString stop = qEnvironmentVariable("TV_TEST_STOP");
    for (int i = 1; !QFileInfo::exists(stop); ++i) {
        const QString cheque = QStringLiteral("P%1").arg(i);
        db::Transaction tx(books);
        if (!tx.isActive() || !books.write(QStringLiteral("INSERT INTO LQCHHDR (COYCODE, CHEQUENO) VALUES (1, ?)"), {cheque}))
            return 4;
        for (int amount = 1; amount <= 3; ++amount)
            if (!books.write(QStringLiteral("INSERT INTO LQCHQDET (COYCODE, CHEQUENO, CHAR_AMT) VALUES (1, ?, ?)"),
                             {cheque, amount}))
                return 5;
        if (!tx.commit())
            return 6;
    }
    return 0;
}

TV_TEST_CLASS(TestBackupSet)
TV_TEST_DESKTOP(post-payments, postPayments)

#include "tst_backupset.moc"
