// Benchmark of the database upkeep against plain SQLite doing the same work on the same file, in
// the same run, over the generated finance book (FinanceBook.h): a million cash-journal lines by
// default, with the data folder's own files beside them.
//
//   build/tools/bench/bench_maintenance [journal rows ...] [--folder FOLDER] [--runs N]
//   (default 1,000,000 rows, books kept in /tmp/tallyvane-bench-maintenance/<rows>, 3 runs)
//
// Each operation runs through its window, painted on the offscreen platform, as a user runs it:
// - the backup ("Back Up"): the snapshot, its checksum and integrity check, every other file
//   copied and read back, the record; beside it the online backup of the file into a copy and
//   PRAGMA integrity_check of the copy;
// - the restore ("Restore"): the set staged and checked, the files put in place and the books
//   put back in one transaction; beside it PRAGMA integrity_check of the copy and the online
//   backup of the copy into the book;
// - the index rebuild ("OK"): every tag of the rebuild list's tables; beside it REINDEX;
// - optimising ("Proceed"): the packing; beside it VACUUM.
// Medians of the runs.

#include "FinanceBook.h"

#include "data/ApplicationSchema.h"
#include "maintenance/BackupSet.h"
#include "maintenance/KDWRbld.h"
#include "maintenance/LQArRes.h"
#include "maintenance/LQArchiv.h"
#include "maintenance/NdxRbld.h"

#include "platform/db/Database.h"
#include "platform/db/Locations.h"
#include "platform/ini/IniFile.h"
#include "platform/ini/Paths.h"
#include "platform/ui/Messages.h"
#include "platform/ui/StatusBar.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

using Clock = std::chrono::steady_clock;

namespace {

int g_runs = 3;

double timeIt(const std::function<void()> &fn, const std::function<void()> &between = {})
{
    std::vector<double> t;
    for (int r = 0; r < g_runs; ++r) {
        if (between)
            between();
        const auto start = Clock::now();
        fn();
        t.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

void printRow(const char *what, double program, double plain)
{
    std::printf("%-44s %10.0f ms %10.0f ms %7.2fx\n", what, program, plain, program / plain);
    std::fflush(stdout);
}

// The user answers OK and Yes to every question; a message that reports a failure stops the run.
class Answers : public ui::MessageService {
public:
    ui::Answer present(const ui::Message &m) override
    {
        if (m.kind == ui::MsgKind::Error) {
            std::fprintf(stderr, "error: %s\n", qPrintable(m.text));
            std::exit(1);
        }
        for (ui::Answer a : {ui::Answer::Yes, ui::Answer::Ok})
            if (m.buttons.contains(a))
                return a;
        return m.buttons.isEmpty() ? ui::Answer::None : m.buttons.front();
    }
    void beep(int) override {}
};

sqlite3 *openPlain(const QString &file)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(file));
        std::exit(1);
    }
    sqlite3_busy_timeout(db, 5000);
    return db;
}

void exec(sqlite3 *db, const char *sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql, error ? error : "");
        std::exit(1);
    }
}

void integrityCheck(const QString &file)
{
    sqlite3 *db = openPlain(file);
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr);
    if (sqlite3_step(s) != SQLITE_ROW || qstrcmp(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)), "ok") != 0) {
        std::fprintf(stderr, "integrity check of %s failed\n", qPrintable(file));
        std::exit(1);
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
}

void onlineBackup(sqlite3 *to, sqlite3 *from)
{
    sqlite3_backup *b = sqlite3_backup_init(to, "main", from, "main");
    int rc;
    while ((rc = sqlite3_backup_step(b, 256)) == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
    }
    sqlite3_backup_finish(b);
    if (rc != SQLITE_DONE) {
        std::fprintf(stderr, "online backup failed: %s\n", sqlite3_errstr(rc));
        std::exit(1);
    }
}

// The set's copy of the books, as its record names it.
QString databaseCopyIn(const QString &setFolder)
{
    QFile f(QDir(setFolder).filePath(maintenance::recordFileName()));
    const std::optional<maintenance::SetRecord> record =
        f.open(QIODevice::ReadOnly) ? maintenance::SetRecord::fromJson(f.readAll()) : std::nullopt;
    if (!record || !record->database()) {
        std::fprintf(stderr, "no set in %s\n", qPrintable(setFolder));
        std::exit(1);
    }
    return QDir(setFolder).filePath(record->database()->name);
}

// The data folder's own files, as a user's has them.
void writeFolderFiles(const QString &dataFolder)
{
    const QDir data(dataFolder);
    QDir().mkpath(data.filePath(QStringLiteral("images")));
    for (const char *name : {"InvoiceFormat.ini", "InvComments.ini", "InvTxt1.ini", "TempAddr.ini", "LastAcct.ini",
                             "License.txt", "KDWErr.txt"}) {
        QFile f(data.filePath(QString::fromLatin1(name)));
        if (f.open(QIODevice::WriteOnly))
            f.write(QByteArray(8 * 1024, 'x'));
    }
    QFile loc(data.filePath(QStringLiteral("images/Imageloc.ini")));
    if (loc.open(QIODevice::WriteOnly))
        loc.write("[1]\r\nLogo=images\\logo.bmp\r\n");
    QImage logo(600, 200, QImage::Format_RGB32);
    logo.fill(QColor(40, 90, 160));
    logo.save(data.filePath(QStringLiteral("images/logo.bmp")), "BMP");
}

void benchOneBook(const QString &root, int rows)
{
    const QString folder = QDir(root).filePath(QString::number(rows));
    const auto made = Clock::now();
    const bench::FinanceBook book = bench::financeBook(folder, rows);
    writeFolderFiles(book.dataFolder);
    db::setAliasFolder(QStringLiteral("KDW"), book.dataFolder);
    db::setProgramFolder(QDir(folder).filePath(QStringLiteral("program")));
    QDir().mkpath(QDir(folder).filePath(QStringLiteral("program")));
    const QString dbFile = QDir(book.dataFolder).filePath(db::Database::fileName());
    const QString target = QDir(folder).filePath(QStringLiteral("backups"));
    const QString plainCopy = QDir(folder).filePath(QStringLiteral("plain-copy.db"));
    QDir().mkpath(target);
    {
        ini::IniFile ini(paths::kdwCashIni());
        ini.writeString(QStringLiteral("LQArchiveForm"), QStringLiteral("Drive"), QStringLiteral("/"));
        ini.writeString(QStringLiteral("LQArchiveForm"), QStringLiteral("Folder"), target + QLatin1Char('/'));
    }
    db::Database books = db::Database::forAlias(QStringLiteral("KDW"));
    std::printf("\n%d cash-journal lines: the book %s in %.0f s, %lld MiB\n", rows, book.generated ? "made" : "found",
                std::chrono::duration<double>(Clock::now() - made).count(),
                static_cast<long long>(books.sizeInBytes() >> 20));
    std::printf("%-44s %13s %13s %8s\n", "operation", "program", "plain SQLite", "ratio");

    const double backup = timeIt([&] {
        TLQArchiveForm form;
        form.show();
        QApplication::processEvents();
        form.deliverPendingActivation();
        form.RunArchive();
        if (form.lastOutcome().result != maintenance::BackupOutcome::Done) {
            std::fprintf(stderr, "backup failed: %s\n", qPrintable(form.lastOutcome().cause));
            std::exit(1);
        }
        form.close();
    });
    const double plainBackup = timeIt([&] {
        QFile::remove(plainCopy);
        sqlite3 *from = openPlain(dbFile);
        sqlite3 *to = nullptr;
        sqlite3_open_v2(QFile::encodeName(plainCopy).constData(), &to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        onlineBackup(to, from);
        exec(to, "PRAGMA journal_mode=DELETE");
        sqlite3_close(to);
        sqlite3_close(from);
        integrityCheck(plainCopy);
    });
    printRow("backup with its verification", backup, plainBackup);
    // The copies take room: the plain side restores from the set's copy of the books.
    QFile::remove(plainCopy);
    const QString setFolder = QDir(target).filePath(maintenance::setFolderName());
    const QString setCopy = databaseCopyIn(setFolder);

    const double restore = timeIt([&] {
        TRestoreArchiveForm form;
        form.show();
        QApplication::processEvents();
        form.deliverPendingActivation();
        form.DirectoryListBox1->showFolder(target);
        form.RunRecovery();
        if (form.lastOutcome().result != maintenance::RestoreOutcome::Restored) {
            std::fprintf(stderr, "restore failed: %s\n", qPrintable(form.lastOutcome().message));
            std::exit(1);
        }
        form.close();
    });
    const double plainRestore = timeIt([&] {
        integrityCheck(setCopy);
        sqlite3 *from = nullptr;
        sqlite3_open_v2(QFile::encodeName(setCopy).constData(), &from, SQLITE_OPEN_READONLY, nullptr);
        sqlite3 *to = openPlain(dbFile);
        onlineBackup(to, from);
        sqlite3_close(from);
        sqlite3_close(to);
    });
    printRow("restore with its verification", restore, plainRestore);
    QDir(target).removeRecursively();

    const double rebuild = timeIt([&] {
        TRebuildIndexForm form;
        form.show();
        QApplication::processEvents();
        form.deliverPendingActivation();
        form.RebuildIndexes();
        if (form.StatusLabel->text() != TRebuildIndexForm::completeText()) {
            std::fprintf(stderr, "rebuild: %s\n", qPrintable(form.StatusLabel->text()));
            std::exit(1);
        }
        form.close();
    });
    const double reindex = timeIt([&] {
        sqlite3 *db = openPlain(dbFile);
        exec(db, "REINDEX");
        sqlite3_close(db);
    });
    printRow("index rebuild", rebuild, reindex);

    const double pack = timeIt([&] {
        TKDWDBRebuildForm form;
        form.show();
        QApplication::processEvents();
        form.deliverPendingActivation();
        form.GetTables();
        if (form.statusBar()->text(1) != TKDWDBRebuildForm::successText()) {
            std::fprintf(stderr, "optimise: %s\n", qPrintable(form.statusBar()->text(1)));
            std::exit(1);
        }
        form.close();
    });
    const double vacuum = timeIt([&] {
        sqlite3 *db = openPlain(dbFile);
        exec(db, "VACUUM");
        sqlite3_close(db);
    });
    printRow("optimising", pack, vacuum);

    books = db::Database();
    db::Database::closeShared();
    // The book stays for the next run.
}

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QList<int> sizes;
    QString root = QDir::temp().filePath(QStringLiteral("tallyvane-bench-maintenance"));
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--folder") && i + 1 < args.size())
            root = args[++i];
        else if (args[i] == QLatin1String("--runs") && i + 1 < args.size())
            g_runs = std::max(1, args[++i].toInt());
        else
            sizes << args[i].toInt();
    }
    if (sizes.isEmpty())
        sizes << 1000000;
    data::declareApplicationSchema();
    Answers answers;
    ui::installMessageService(&answers);
    for (int rows : sizes)
        benchOneBook(root, rows);
    return 0;
}
