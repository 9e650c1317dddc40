// Whole-file copies on real files: what is written is what was read, a copy that fails leaves
// nothing behind and says why, a folder takes the place of another whole, and the machine's own
// volumes are measured.

#include "DataFolder.h"
#include "OrdinaryUser.h"
#include "TestMain.h"

#include "platform/files/FileCopy.h"
#include "platform/files/Volumes.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

namespace {

// Makes the parent folders first, so a test can name a file in a folder that is not there yet, as
// `/b/c.txt` under the fresh folder further down. A failing QVERIFY returns from this helper only;
// the calling test goes on with the failure recorded.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// A file that cannot be opened gives the same empty array as an empty file, so an empty result
// alone does not show that the file exists.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray someBytes(int size)
{
    QByteArray b(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        b[i] = char((i * 7919 + i / 251) & 0xff);
    return b;
}

}  // namespace

// The class has no members and each slot works in a DataFolder of its own, so no test leans on
// what another left behind.
class TestFiles : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void copiesWhatItReads_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("empty") << 0;
        QTest::newRow("small") << 17;
        // Streams one number, because + binds tighter than <<: 3 * 1048576 + 5 = 3145733 bytes.
        // The extra 5 leaves a short last piece for any even chunk size.
        QTest::newRow("several chunks") << (3 << 20) + 5;
    }

    void copiesWhatItReads()
    {
        QFETCH(int, size);
        tvtest::DataFolder folder;
        const QString from = folder.path(QStringLiteral("from.bin"));
        const QString to = folder.path(QStringLiteral("to.bin"));
        const QByteArray bytes = someBytes(size);
        writeBytes(from, bytes);
        const QDateTime stamp(QDate(2024, 7, 1), QTime(9, 30, 0));
        {
            // setFileTime needs an open file. ReadWrite keeps the bytes just written, where
            // WriteOnly alone would empty the file, and the block closes it before the copy
            // starts.
            QFile f(from);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(stamp, QFileDevice::FileModificationTime));
        }
        // These 44 bytes outlast the 0 and 17 byte rows: a copy written over them without cutting
        // the file would leave an old tail and fail the comparison below.
        writeBytes(to, QByteArray("an older file of that name, longer than some"));
        files::Copied copied;
        QString error;
        qint64 reported = 0;
        // The callback keeps just the latest figure, so the check on `reported` pins the last call
        // to the whole size. The empty row passes with or without a call, as `reported` starts at
        // 0.
        QVERIFY2(files::copyFile(from, to, &copied, &error, [&](qint64 done) { reported = done; }), qPrintable(error));
        QCOMPARE(bytesOf(to), bytes);
        QCOMPARE(copied.size, qint64(size));
        QCOMPARE(reported, qint64(size));
        const QString expected = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
        QCOMPARE(copied.checksum, expected);
        QCOMPARE(QFileInfo(to).lastModified(), stamp);

        files::Copied read;
        QVERIFY(files::fileChecksum(to, &read, &error));
        QCOMPARE(read.checksum, expected);
        QCOMPARE(read.size, qint64(size));
    }

    void aFailedCopyLeavesNothingAndSaysWhy()
    {
        tvtest::DataFolder folder;
        const QString from = folder.path(QStringLiteral("from.bin"));
        writeBytes(from, someBytes(200 * 1024));
        QString error;

        QVERIFY(!files::copyFile(folder.path(QStringLiteral("none.bin")), folder.path(QStringLiteral("x.bin")), nullptr,
                                 &error));
        QVERIFY2(error.endsWith(QStringLiteral("The file or folder is not there.")), qPrintable(error));
        QVERIFY(!files::fileChecksum(folder.path(QStringLiteral("none.bin")), nullptr, &error));
        QVERIFY2(error.endsWith(QStringLiteral("The file or folder is not there.")), qPrintable(error));

        // A disk that runs out of room part way: here the largest file the process may write.
        {
            const QString to = folder.path(QStringLiteral("big.bin"));
            struct rlimit before{};
            QCOMPARE(::getrlimit(RLIMIT_FSIZE, &before), 0);
            // By default SIGXFSZ ends the process. Once it is ignored, a write past the limit
            // fails with an error code that copyFile can turn into its message.
            auto *const previous = std::signal(SIGXFSZ, SIG_IGN);
            struct rlimit small = before;
            // The soft limit drops to 65536 bytes against a source of 204800, so the copy cannot
            // finish. The hard limit stays put, which lets the soft one be raised again without
            // privilege.
            small.rlim_cur = 64 * 1024;
            QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
            // The result is held until the limit and the signal handler are back: a failing
            // QVERIFY returns at once and would leave the whole process under the small limit.
            const bool copied = files::copyFile(from, to, nullptr, &error);
            ::setrlimit(RLIMIT_FSIZE, &before);
            std::signal(SIGXFSZ, previous);
            QVERIFY(!copied);
            QVERIFY2(error.endsWith(QStringLiteral("The file is too large for the disk.")), qPrintable(error));
            QVERIFY(!QFileInfo::exists(to));
        }

        // A folder the user may not write to.
        const QString locked = folder.path(QStringLiteral("locked"));
        QVERIFY(QDir().mkpath(locked));
        QVERIFY(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                                  | QFileDevice::ExeOther));
        const tvtest::Afterwards unlock([&] {
            QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        });
        // Starts as true so that the check fails if the lambda never runs. The superuser is not
        // held back by permission bits, hence the call through asOrdinaryUser.
        bool copied = true;
        tvtest::asOrdinaryUser([&] { copied = files::copyFile(from, locked + QStringLiteral("/x.bin"), nullptr, &error); });
        QVERIFY(!copied);
        QVERIFY2(error.endsWith(QStringLiteral("Permission is denied.")), qPrintable(error));
        QVERIFY(!QFileInfo::exists(locked + QStringLiteral("/x.bin")));
    }

    void aFolderTakesThePlaceOfAnother()
    {
        tvtest::DataFolder folder;
        const QString target = folder.path(QStringLiteral("set"));
        const QString fresh = folder.path(QStringLiteral(".set.partial"));
        writeBytes(fresh + QStringLiteral("/a.txt"), "new a");
        QString error;
        // No folder of that name yet.
        QVERIFY2(files::replaceFolder(fresh, target, &error), qPrintable(error));
        QCOMPARE(bytesOf(target + QStringLiteral("/a.txt")), QByteArray("new a"));
        QVERIFY(!QFileInfo::exists(fresh));

        // An older folder of that name goes, whole.
        writeBytes(fresh + QStringLiteral("/b/c.txt"), "newer c");
        QVERIFY2(files::replaceFolder(fresh, target, &error), qPrintable(error));
        QCOMPARE(bytesOf(target + QStringLiteral("/b/c.txt")), QByteArray("newer c"));
        QVERIFY(!QFileInfo::exists(target + QStringLiteral("/a.txt")));
        QVERIFY(!QFileInfo::exists(fresh));
        // Hidden is needed to list names with a leading dot. The filter matches "set" anywhere in
        // a name, so a leftover `.set.partial` would show up as a second entry.
        QCOMPARE(QDir(folder.root()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).filter(
                     QStringLiteral("set")),
                 QStringList{QStringLiteral("set")});

        // A small file written through.
        QVERIFY(files::writeFileDurably(target + QStringLiteral("/record"), "{}", &error));
        QCOMPARE(bytesOf(target + QStringLiteral("/record")), QByteArray("{}"));
        // Nothing here has made `deep/er`, so moveFile must create the missing folders itself.
        QVERIFY(files::moveFile(target + QStringLiteral("/record"), target + QStringLiteral("/deep/er/record"), &error));
        QCOMPARE(bytesOf(target + QStringLiteral("/deep/er/record")), QByteArray("{}"));
        QVERIFY(files::removeTree(target));
        QVERIFY(!QFileInfo::exists(target));
        // Removing a tree that is already gone counts as success.
        QVERIFY(files::removeTree(target));
    }

    void theMachinesVolumes()
    {
        tvtest::DataFolder folder;
        const QList<files::Volume> volumes = files::mountedVolumes();
        QVERIFY(!volumes.isEmpty());
        for (const files::Volume &v : volumes) {
            QVERIFY(!v.root.isEmpty());
            QVERIFY(!v.caption().isEmpty());
        }
        // A folder still to be made is measured where it would be made.
        const files::Volume there = files::volumeOf(folder.path(QStringLiteral("not/yet/there")));
        QVERIFY(there.ready);
        QVERIFY(there.freeBytes > 0);
        QVERIFY(there.totalBytes >= there.freeBytes);
        QVERIFY(files::volumeAnswers(there.root));
        QVERIFY(!files::volumeAnswers(folder.path(QStringLiteral("no volume here"))));
        // All three levels are missing, so the walk upwards ends at the test's own root.
        QCOMPARE(files::nearestExistingFolder(folder.path(QStringLiteral("not/yet/there"))), QDir::cleanPath(folder.root()));
    }
};

TV_TEST_CLASS(TestFiles)

#include "tst_files.moc"
