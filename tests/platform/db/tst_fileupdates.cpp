// Desktops changing one file of the books at the same moment: each change is read, made and
// written as one step (db::files::update), so two desktops writing different keys of one INI
// file at once keep every key, on a data folder and on a server.

#include "AppDatabase.h"
#include "Desktops.h"
#include "TestMain.h"

#include "platform/db/DataFiles.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "platform/ini/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QSysInfo>
#include <QTest>

#include <cstdio>

namespace {

constexpr int kKeysEach = 50;

QString keyOf(int desktop, int i) { return QStringLiteral("D%1K%2").arg(desktop).arg(i); }
QString valueOf(int desktop, int i) { return QStringLiteral("desktop %1 value %2").arg(desktop).arg(i); }

}  // namespace

class TestFileUpdates : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void twoDesktopsWritingOneIniFileAtOnceKeepEveryKey()
    {
        tvtest::AppDatabase app;
        const QString path = QDir(app.dataFolder()).filePath(QStringLiteral("Shared.ini"));
        QVERIFY(ini::IniFile(path).writeString(QStringLiteral("Keys"), QStringLiteral("Before"), QStringLiteral("kept")));
        const QStringList failures = tvtest::runDesktopsAtOnce("write-ini-keys", 2, db::booksLocation(app.dataFolder()));
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));

        const ini::IniFile file(path);
        const ini::IniSnapshot values = file.snapshot();
        for (int d = 1; d <= 2; ++d)
            for (int i = 0; i < kKeysEach; ++i) {
                QCOMPARE(values.readString(QStringLiteral("Keys"), keyOf(d, i)), valueOf(d, i));
                QCOMPARE(values.readString(QStringLiteral("Desktop %1").arg(d), keyOf(d, i)), valueOf(d, i));
            }
        QCOMPARE(values.readString(QStringLiteral("Keys"), QStringLiteral("Before")), QStringLiteral("kept"));
        QCOMPARE(file.readSection(QStringLiteral("Keys")).size(), 2 * kKeysEach + 2);  // and Before, Last
        QCOMPARE(file.readSections().size(), 3);
        // Each desktop's last change of a key it shares with the other is whole.
        QVERIFY(values.readString(QStringLiteral("Keys"), QStringLiteral("Last")).startsWith(QStringLiteral("desktop ")));
        // No lock is left among the books' files.
        QCOMPARE(db::files::all(app.dataFolder()).filter(QStringLiteral("Shared")), QStringList{QStringLiteral("Shared.ini")});
        if (!db::isServerPath(path))
            QVERIFY(!QFileInfo::exists(db::files::updateLockFile(path)));
    }

    // A write made while the desktop reads the books in one snapshot starts from the file as it
    // stands, not as the snapshot saw it, and leaves the snapshot as it was.
    void aWriteDuringAReadSnapshotKeepsTheOtherDesktopsChange()
    {
        tvtest::AppDatabase app;
        const QString path = QDir(app.dataFolder()).filePath(QStringLiteral("Seen.ini"));
        ini::IniFile file(path);
        QVERIFY(file.writeString(QStringLiteral("S"), QStringLiteral("first"), QStringLiteral("1")));
        db::ReadSnapshot snapshot(app.database());
        QVERIFY(snapshot.isActive());
        QCOMPARE(db::files::read(app.database(), QStringLiteral("Seen.ini")), db::files::read(path));
        const db::Database other = tvtest::otherDesktop(app);
        QVERIFY(db::files::update(other, QStringLiteral("Seen.ini"),
                                  [](const std::optional<QByteArray> &current) -> std::optional<QByteArray> {
                                      return current.value_or(QByteArray()) + "other=2\r\n";
                                  }));
        QVERIFY2(file.writeString(QStringLiteral("S"), QStringLiteral("mine"), QStringLiteral("3")), qPrintable(file.lastError()));
        QVERIFY(app.database().inReadTransaction());
        snapshot.finish();
        const ini::IniSnapshot values = file.snapshot();
        QCOMPARE(values.readString(QStringLiteral("S"), QStringLiteral("first")), QStringLiteral("1"));
        QCOMPARE(values.readString(QStringLiteral("S"), QStringLiteral("other")), QStringLiteral("2"));
        QCOMPARE(values.readString(QStringLiteral("S"), QStringLiteral("mine")), QStringLiteral("3"));
    }

    void anUpdateThatChangesNothingWritesNothing()
    {
        tvtest::AppDatabase app;
        const QString path = QDir(app.dataFolder()).filePath(QStringLiteral("Quiet.ini"));
        QString error;
        bool sawMissing = false;
        QVERIFY(db::files::update(
            path,
            [&](const std::optional<QByteArray> &current) -> std::optional<QByteArray> {
                sawMissing = !current;
                return std::nullopt;
            },
            &error));
        QVERIFY(sawMissing);
        QVERIFY(!db::files::exists(path));
        // Deleting a key the file lacks, or erasing a section it lacks, leaves it as it was.
        ini::IniFile file(path);
        QVERIFY(file.writeString(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("1")));
        const std::optional<QByteArray> before = db::files::read(path);
        QVERIFY(file.deleteKey(QStringLiteral("A"), QStringLiteral("y")) && file.eraseSection(QStringLiteral("B")));
        QCOMPARE(db::files::read(path), before);
        QVERIFY(file.ensureExists());
        QCOMPARE(db::files::read(path), before);
    }

    // A desktop that died while it held a file's lock (its process gone) leaves the lock to the
    // next: the next update takes it over at once.
    void aLockLeftByADesktopThatDiedIsTakenOver()
    {
        tvtest::AppDatabase app;
        if (db::isServerPath(app.dataFolder()))
            QSKIP("A lock file beside the file is the data folder's lock; the server's is its writer lock.");
        const QString path = QDir(app.dataFolder()).filePath(QStringLiteral("Left.ini"));
        QFile lock(db::files::updateLockFile(path));
        QVERIFY(lock.open(QIODevice::WriteOnly));
        // As the lock file names its holder: process, program, machine (no process has this number).
        lock.write("2147483000\ntallyvane\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        lock.close();
        QElapsedTimer timer;
        timer.start();
        ini::IniFile file(path);
        QVERIFY2(file.writeString(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("1")), qPrintable(file.lastError()));
        QVERIFY(timer.elapsed() < 5000);
        QCOMPARE(file.readString(QStringLiteral("A"), QStringLiteral("x")), QStringLiteral("1"));
        QVERIFY(!QFileInfo::exists(db::files::updateLockFile(path)));
    }
};

// One desktop: its own process and connection; writes its keys one write at a time into the
// section both desktops write, into a section of its own, and a key both write.
static int writeIniKeys()
{
    const QString books = qEnvironmentVariable("TV_TEST_BOOKS");
    const db::Database db = db::Database::open(books);
    if (!db.isOpen()) {
        std::printf("%s\n", qPrintable(db::Database::lastOpenError().toString()));
        return 3;
    }
    ini::IniFile file(QDir(db::filesFolder(books)).filePath(QStringLiteral("Shared.ini")));
    const int me = tvtest::desktopNumber();
    tvtest::startTogether();
    for (int i = 0; i < kKeysEach; ++i)
        if (!file.writeString(QStringLiteral("Keys"), keyOf(me, i), valueOf(me, i))
            || !file.writeStrings({{QStringLiteral("Desktop %1").arg(me), keyOf(me, i), valueOf(me, i)},
                                   {QStringLiteral("Keys"), QStringLiteral("Last"), valueOf(me, i)}})) {
            std::printf("%s\n", qPrintable(file.lastError()));
            return 1;
        }
    return 0;
}

TV_TEST_CLASS(TestFileUpdates)
TV_TEST_DESKTOP(write-ini-keys, writeIniKeys)
#include "tst_fileupdates.moc"
