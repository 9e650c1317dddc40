// Benchmark of the data engine against plain SQLite on the same file, in the same run.
//
//   build/tools/bench/bench_db [rows]      (default 1,000,000 cash-journal-like rows)
//
// For each operation it prints the engine's time, the time of the same reads and writes done
// with the sqlite3 C API, and their ratio. Run by hand; figures go in the README.

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

using Clock = std::chrono::steady_clock;

namespace {

// Row i goes to company i % 10 + 1, so each company holds about a tenth of the rows. The range
// opened in the first test is that tenth.
constexpr int kCompanies = 10;

// Filled on the first call and kept until the program ends, so the reference stays valid for as
// long as the database is in use. The order of the columns matters: the plain statements below
// read AMOUNT by its position.
db::Schema &schema()
{
    static db::Schema s;
    if (s.isEmpty())
        s.add(db::TableDef(QStringLiteral("LQACTTR"))
                  .chr(QStringLiteral("ACCTCODE"), 30)
                  .chr(QStringLiteral("FULLCODE"), 40)
                  .chr(QStringLiteral("SRCHCODE"), 50)
                  .chr(QStringLiteral("REF"), 20)
                  .chr(QStringLiteral("COYCODE"), 3)
                  .chr(QStringLiteral("DESC"), 250)
                  .num(QStringLiteral("AMOUNT"), 14, 2)
                  .num(QStringLiteral("BUSAMT"), 14, 2)
                  .num(QStringLiteral("GSTAMT"), 14, 2)
                  .num(QStringLiteral("TRANNUM"), 11)
                  .date(QStringLiteral("TRANDATE"))
                  .chr(QStringLiteral("REASON"), 6)
                  .tags({QStringLiteral("ACCTCODE"), QStringLiteral("COYCODE"), QStringLiteral("SRCHCODE"),
                         QStringLiteral("TRANNUM")}));
    return s;
}

// Row 12 gives 1-3-EXP12-12: the company is 12 % 10 + 1, the account 12 % 97, and the row number
// at the end makes the code unique. Rows 2, 12, 22 and so on therefore share the prefix 1-3-.
QString srchCode(int i) { return QStringLiteral("1-%1-EXP%2-%3").arg(i % kCompanies + 1).arg(i % 97).arg(i); }

// Median of several runs of `fn`, in microseconds.
double timeIt(int runs, const std::function<void()> &fn)
{
    std::vector<double> t;
    for (int r = 0; r < runs; ++r) {
        const auto start = Clock::now();
        fn();
        t.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

void report(const char *what, double engine, double plain)
{
    std::printf("%-40s %12.1f us %12.1f us %8.2fx\n", what, engine, plain, engine / plain);
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Has to be at least 10: the row count, and a tenth of it, are used as divisors when the
    // random keys are drawn.
    const int rows = argc > 1 ? std::atoi(argv[1]) : 1000000;
    QTemporaryDir dir;
    db::Database database = db::Database::open(dir.path(), schema());
    if (!database.isOpen()) {
        std::fprintf(stderr, "%s\n", qPrintable(db::Database::lastOpenError().toString()));
        return 1;
    }

    std::printf("Generating %d rows...\n", rows);
    {
        sqlite3_stmt *ins = nullptr;
        // One transaction for the whole load, since a commit for each row would cost far more than
        // the insert itself.
        sqlite3_exec(database.handle(), "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(database.handle(),
                           "INSERT INTO LQACTTR (ACCTCODE, FULLCODE, SRCHCODE, REF, COYCODE, DESC, AMOUNT, BUSAMT, "
                           "GSTAMT, TRANNUM, TRANDATE, REASON) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)",
                           -1, &ins, nullptr);
        for (int i = 0; i < rows; ++i) {
            const QByteArray acct = QStringLiteral("EXP%1").arg(i % 97).toUtf8();
            const QByteArray coy = QByteArray::number(i % kCompanies + 1);
            const QByteArray full = "1-" + coy + "-" + acct;
            const QByteArray srch = srchCode(i).toUtf8();
            const QByteArray date = QDate(2020, 1, 1).addDays(i % 2000).toString(Qt::ISODate).toUtf8();
            // The texts built for each row are bound with SQLITE_TRANSIENT, so SQLite copies them
            // before the buffers go at the end of the pass. The literals use SQLITE_STATIC, as
            // they outlive the statement and need no copy.
            sqlite3_bind_text(ins, 1, acct.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(ins, 2, full.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(ins, 3, srch.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(ins, 4, "REF", -1, SQLITE_STATIC);
            sqlite3_bind_text(ins, 5, coy.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(ins, 6, "Payment for goods and services", -1, SQLITE_STATIC);
            sqlite3_bind_double(ins, 7, (i % 10000) / 100.0);
            sqlite3_bind_double(ins, 8, (i % 10000) / 100.0);
            sqlite3_bind_double(ins, 9, (i % 10000) / 100.0 * 3 / 23);
            sqlite3_bind_int64(ins, 10, i);
            sqlite3_bind_text(ins, 11, date.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(ins, 12, "CHQ", -1, SQLITE_STATIC);
            sqlite3_step(ins);
            sqlite3_reset(ins);
        }
        sqlite3_finalize(ins);
        sqlite3_exec(database.handle(), "COMMIT", nullptr, nullptr, nullptr);
    }

    // Plain SQLite works on a connection of its own to the same file.
    sqlite3 *plain = nullptr;
    sqlite3_open(QFile::encodeName(database.filePath()).constData(), &plain);
    // A setting of this connection alone. It makes the commits in the third test wait for the
    // disk.
    sqlite3_exec(plain, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);

    std::printf("%-40s %15s %15s %9s\n", "operation", "engine", "plain SQLite", "ratio");

    // 1. Open a cursor on one company's range (rows/10) and read its first row: the first page.
    const QString coy = QStringLiteral("3");
    const double openEngine = timeIt(9, [&] {
        db::Table t(database, QStringLiteral("LQACTTR"));
        t.setIndexName(QStringLiteral("COYCODE"));
        t.setRange(coy);
        t.open();
        // Reading into a volatile keeps the compiler from dropping the value as unused. The plain
        // loops do the same with their sums.
        volatile double a = t.num(QStringLiteral("AMOUNT"));
        (void)a;
    });
    const double openPlain = timeIt(9, [&] {
        sqlite3_stmt *s = nullptr;
        // Reads a page of 50 rows, not just the first. With rowid in front, AMOUNT is column 7; in
        // the plain SELECT * of the second test it is column 6.
        sqlite3_prepare_v2(plain, "SELECT rowid, * FROM LQACTTR WHERE COYCODE = ? ORDER BY COYCODE, rowid LIMIT 50", -1,
                           &s, nullptr);
        sqlite3_bind_text(s, 1, "3", -1, SQLITE_STATIC);
        double a = 0;
        while (sqlite3_step(s) == SQLITE_ROW)
            a += sqlite3_column_double(s, 7);
        volatile double v = a;
        (void)v;
        sqlite3_finalize(s);
    });
    report("open cursor on a 1/10 range", openEngine, openPlain);

    // 2. Find by key (and read the row), 1000 random keys.
    std::mt19937 rng(42);
    std::vector<QString> keys;
    for (int i = 0; i < 1000; ++i)
        keys.push_back(srchCode(int(rng() % unsigned(rows))));
    db::Table finder(database, QStringLiteral("LQACTTR"));
    finder.setIndexName(QStringLiteral("SRCHCODE"));
    // The tilde sorts after the letters and digits used in the codes, so the range takes in each
    // code that begins with 1-3-.
    finder.setRange(QStringLiteral("1-3-"), QStringLiteral("1-3-~"));
    finder.open();
    std::vector<QString> rangeKeys;
    // Ten times a random number plus 2 gives a row of company 3, so each key lies inside the range
    // of the finder and exists. A draw of 1, for example, is row 12. The largest possible row
    // stays below the row count.
    for (int i = 0; i < 1000; ++i)
        rangeKeys.push_back(srchCode(int(rng() % unsigned(rows / kCompanies)) * kCompanies + 2));
    // One run looks up 1,000 keys, and dividing by 1,000 gives the time for one. A single lookup
    // would be too short to time well.
    const double findEngine = timeIt(5, [&] {
        for (const QString &k : rangeKeys) {
            finder.findKey(k);
            volatile double a = finder.num(QStringLiteral("AMOUNT"));
            (void)a;
        }
    }) / 1000.0;
    sqlite3_stmt *find = nullptr;
    // Prepared once, outside the timed part, just as the finder was opened beforehand, so both
    // sides measure the lookup alone.
    sqlite3_prepare_v2(plain, "SELECT * FROM LQACTTR WHERE SRCHCODE = ? ORDER BY SRCHCODE, rowid LIMIT 1", -1, &find, nullptr);
    const double findPlain = timeIt(5, [&] {
        for (const QString &k : rangeKeys) {
            const QByteArray b = k.toUtf8();
            sqlite3_bind_text(find, 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            sqlite3_step(find);
            volatile double a = sqlite3_column_double(find, 6);
            (void)a;
            // SQLite does not accept new bindings on a statement that has been stepped and not
            // reset, so without this the next key would not be taken.
            sqlite3_reset(find);
        }
    }) / 1000.0;
    sqlite3_finalize(find);
    report("find by key and read the row", findEngine, findPlain);

    // 3. What a routine's save does: a cursor opened for it on the table, one new row posted,
    //    and the row a key finds changed, in one transaction of its own.
    int n = rows;
    // Each run is one small transaction whose commit depends on the disk, so many more runs are
    // taken than for the reads. The median of 201 is element 100.
    const double postEngine = timeIt(201, [&] {
        db::Transaction tx(database);
        db::Table t(database, QStringLiteral("LQACTTR"));
        t.open();
        t.insert();
        t.setValue(QStringLiteral("ACCTCODE"), QStringLiteral("EXP1"));
        t.setValue(QStringLiteral("COYCODE"), coy);
        t.setValue(QStringLiteral("SRCHCODE"), srchCode(n++));
        t.setValue(QStringLiteral("AMOUNT"), 12.34);
        t.setValue(QStringLiteral("TRANDATE"), QDate(2026, 12, 1));
        t.post();
        db::Table other(database, QStringLiteral("LQACTTR"));
        other.setIndexName(QStringLiteral("SRCHCODE"));
        other.open();
        if (other.findKey(srchCode(n % rows)) && other.edit()) {
            other.setValue(QStringLiteral("AMOUNT"), other.num(QStringLiteral("AMOUNT")) + 1);
            other.post();
        }
        if (!tx.commit())
            std::fprintf(stderr, "%s\n", qPrintable(tx.lastError().toString()));
    });
    // These three statements are compiled once and used again in each run, so the plain time holds
    // no SQL parsing for them.
    sqlite3_stmt *ins = nullptr, *byKey = nullptr, *upd = nullptr;
    sqlite3_prepare_v2(plain, "INSERT INTO LQACTTR (ACCTCODE, COYCODE, SRCHCODE, AMOUNT, TRANDATE) VALUES (?,?,?,?,?)",
                       -1, &ins, nullptr);
    sqlite3_prepare_v2(plain, "SELECT rowid, * FROM LQACTTR WHERE SRCHCODE = ? ORDER BY SRCHCODE, rowid LIMIT 1", -1,
                       &byKey, nullptr);
    sqlite3_prepare_v2(plain, "UPDATE LQACTTR SET AMOUNT = ? WHERE rowid = ?", -1, &upd, nullptr);
    const double postPlain = timeIt(201, [&] {
        sqlite3_exec(plain, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        const QByteArray s = srchCode(n++).toUtf8();
        sqlite3_bind_text(ins, 1, "EXP1", -1, SQLITE_STATIC);
        sqlite3_bind_text(ins, 2, "3", -1, SQLITE_STATIC);
        sqlite3_bind_text(ins, 3, s.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(ins, 4, 12.34);
        sqlite3_bind_text(ins, 5, "2026-12-01", -1, SQLITE_STATIC);
        sqlite3_step(ins);
        sqlite3_reset(ins);
        const QByteArray k = srchCode(n % rows).toUtf8();
        sqlite3_bind_text(byKey, 1, k.constData(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(byKey) == SQLITE_ROW) {
            // The query puts rowid in column 0 and so AMOUNT in column 7. Updating by rowid goes
            // straight to the row found, without a second search by key.
            sqlite3_bind_double(upd, 1, sqlite3_column_double(byKey, 7) + 1);
            sqlite3_bind_int64(upd, 2, sqlite3_column_int64(byKey, 0));
            sqlite3_step(upd);
            sqlite3_reset(upd);
        }
        // Ends the read before the COMMIT; a statement left in the middle of its rows would keep
        // its read open after the transaction.
        sqlite3_reset(byKey);
        sqlite3_exec(plain, "COMMIT", nullptr, nullptr, nullptr);
    });
    sqlite3_finalize(ins);
    sqlite3_finalize(byKey);
    sqlite3_finalize(upd);
    report("a routine's save: post one, change one", postEngine, postPlain);

    // 4. Sum by account for one company with a query.
    const double sumEngine = timeIt(9, [&] {
        db::Query q(database, QStringLiteral("SELECT ACCTCODE, SUM(AMOUNT) AS TOTAL FROM LQACTTR "
                                             "WHERE COYCODE = :sCoy GROUP BY ACCTCODE"));
        q.bind(QStringLiteral("sCoy"), coy);
        q.open();
        double total = 0;
        // At the default size there are 97 groups, since 10 and 97 have no common factor and
        // company 3 therefore meets each account. The rows posted in the third test are in company
        // 3 too, so both sides sum the same, slightly larger, set.
        for (; !q.eof(); q.next())
            total += q.num(QStringLiteral("TOTAL"));
        volatile double v = total;
        (void)v;
    });
    const double sumPlain = timeIt(9, [&] {
        sqlite3_stmt *s = nullptr;
        sqlite3_prepare_v2(plain, "SELECT ACCTCODE, SUM(AMOUNT) AS TOTAL FROM LQACTTR WHERE COYCODE = ? GROUP BY ACCTCODE",
                           -1, &s, nullptr);
        sqlite3_bind_text(s, 1, "3", -1, SQLITE_STATIC);
        double total = 0;
        while (sqlite3_step(s) == SQLITE_ROW)
            total += sqlite3_column_double(s, 1);
        sqlite3_finalize(s);
        volatile double v = total;
        (void)v;
    });
    report("sum by account for one company", sumEngine, sumPlain);

    // The statements on this connection have been finalized by now, which sqlite3_close() requires
    // before it will close.
    sqlite3_close(plain);
    return 0;
}
