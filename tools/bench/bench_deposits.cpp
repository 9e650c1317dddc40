// Benchmark of the pool of unbanked lines and of the receipts to deposit, against plain SQLite on
// the same file in the same run.
//
//   build/tools/bench/bench_deposits [journal rows]     (default 1,000,000 in ten companies)
//
// A generated book in ten companies: cash-journal rows of banked payments, a tenth as many
// customer receipts (each with its cash-journal line, nearly all of them deposited), and in
// every company 300 unbanked ledger lines and 300 undeposited receipts. It prints, as medians of
// several runs, for company 1:
// - opening the pool as both line dialogs do: the list's count and first page
//   (payments::readPool) and its total (payments::poolTotal), beside the same three statements
//   drained with the sqlite3 C API;
// - one Select: linking a line of the pool into a bank transaction (payments::linkPoolLine, with
//   its commit) beside the same read and write in one transaction;
// - opening the receipts to deposit: the list's count and first page
//   (payments::readUndepositedReceipts) and "Total Payments :" (payments::undepositedTotal).
// Run by hand; figures go in the README.

#include "data/ApplicationSchema.h"
#include "payments/CashLines.h"
#include "payments/ReceiptDeposits.h"

#include "platform/db/Database.h"
#include "platform/db/Locations.h"
#include "platform/db/PagedQuery.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

using Clock = std::chrono::steady_clock;

namespace {

// Only company 1 is measured. The rows of the other nine make each query pick its company out of a
// larger table.
constexpr int kCompanies = 10;
// With nine runs the median is the fifth smallest time. The Select part uses up two pool lines per
// run, so kUnbanked has to be at least twice this number.
constexpr int kRuns = 9;
// Both are counted within a company's share of the journal rows. A tenth of the share becomes
// receipts and the last 300 of those stay undeposited, so the share has to reach 3,010 rows before
// any receipt is deposited.
constexpr int kUnbanked = 300;  // pool lines and undeposited receipts of each company

// Takes byte counts and values that were read. Writes to a volatile cannot be optimised away, so
// the reads feeding them stay in the timed work.
volatile size_t g_sink = 0;

// Hands the run's index to `fn`, so that a run can work on a row of its own where the work uses
// the row up. `runs` has to be at least 1, as the middle element of an empty list does not exist;
// an even count gives the upper of the two middle times.
double timeIt(int runs, const std::function<void(int run)> &fn)
{
    std::vector<double> t;
    for (int r = 0; r < runs; ++r) {
        const auto start = Clock::now();
        fn(r);
        t.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

void printRow(const char *what, double program, double plain)
{
    // The ratio is program over plain: 3 ms against 2 ms prints 1.50x, and a figure above 1 means
    // that the program took longer.
    std::printf("%-58s %10.2f ms %10.2f ms %8.2fx\n", what, program, plain, program / plain);
}

QByteArray num(qint64 n) { return QByteArray::number(n); }
// The number differs per company, since the company code is part of it: company 1 gets
// 01-0123-0000001-00 and company 10 the one digit longer 01-0123-00000010-00.
QByteArray acctOf(int coy) { return "01-0123-000000" + num(coy) + "-00"; }

// ---- plain SQLite

struct Plain {
    // The struct does not close this handle. In generate() it is the one belonging to the
    // Database, while main() opens its own and closes it at the end.
    sqlite3 *db = nullptr;

    // The caller has to finalize the result, which drain() and run() do themselves. After an error
    // it is null; stepping that returns a misuse code, so drain() counts no rows.
    sqlite3_stmt *prepare(const char *sql) const
    {
        sqlite3_stmt *s = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK)
            std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(db));
        return s;
    }
    // SQLITE_TRANSIENT makes SQLite copy the text, so temporaries such as num(coy) may be passed.
    // An empty QByteArray still has a non-null data pointer and is therefore stored as empty text,
    // not as NULL.
    static void bind(sqlite3_stmt *s, int i, const QByteArray &v) { sqlite3_bind_text(s, i, v.constData(), -1, SQLITE_TRANSIENT); }
    // A name that the statement does not contain has index 0 and is passed over, so openList() can
    // offer the same three names to the count and to the page.
    static void bindNamed(sqlite3_stmt *s, const char *name, const QByteArray &v)
    {
        if (const int i = sqlite3_bind_parameter_index(s, name))
            bind(s, i, v);
    }
    // Paging values go in as integers through this overload, while the company code goes in as
    // text through the one above.
    static void bindNamed(sqlite3_stmt *s, const char *name, qint64 v)
    {
        if (const int i = sqlite3_bind_parameter_index(s, name))
            sqlite3_bind_int64(s, i, v);
    }
    // Finalizes the statement, which must not be used afterwards, and returns the number of rows.
    // Every column is fetched, so the plain side pays for reading the values as well as for
    // finding the rows.
    static int drain(sqlite3_stmt *s)
    {
        int rows = 0;
        size_t bytes = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(s); ++c) {
                // The text is asked for first because sqlite3_column_bytes then gives the length
                // of that text form, for numbers too.
                sqlite3_column_text(s, c);
                bytes += size_t(sqlite3_column_bytes(s, c));
            }
            ++rows;
        }
        sqlite3_finalize(s);
        g_sink = g_sink + bytes;
        return rows;
    }
    void exec(const char *sql) const { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
    // Binds the values as text to ?1, ?2 and so on, in list order. This also works for a row
    // number: in a comparison with ROWID SQLite converts the text to an integer.
    void run(const char *sql, const QList<QByteArray> &values) const
    {
        sqlite3_stmt *s = prepare(sql);
        for (int i = 0; i < values.size(); ++i)
            bind(s, i + 1, values[i]);
        if (sqlite3_step(s) != SQLITE_DONE)
            std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(db));
        sqlite3_finalize(s);
    }
    // A list as a PagedQuery opens it: its count, then its first page.
    int openList(const db::PagedQuery &list) const
    {
        // Takes the statement texts from the list but runs them through the C API. The company is
        // fixed to 1, and page start 0 asks for the first page. The result is 0 as soon as one of
        // the two gives no row.
        for (const QString &sql : {list.countSql(), list.pageSql()}) {
            sqlite3_stmt *s = prepare(sql.toUtf8().constData());
            bindNamed(s, ":sCoyCode", "1");
            bindNamed(s, ":iPageRows", db::PagedQuery::kPageRows);
            bindNamed(s, ":iPageStart", 0);
            if (drain(s) == 0)
                return 0;
        }
        return 1;
    }
};

// The reset makes the statement ready for its next row but keeps the bound values, so a caller has
// to bind every parameter again or the previous row's value is stored once more.
void step(sqlite3_stmt *s)
{
    if (sqlite3_step(s) != SQLITE_DONE)
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(sqlite3_db_handle(s)));
    sqlite3_reset(s);
}

// Both statements are prepared once and reused for all rows. They belong to the connection of the
// Plain passed in, so this object has to go before that connection is closed.
struct Inserts {
    sqlite3_stmt *journal = nullptr, *receipt = nullptr;

    explicit Inserts(const Plain &p)
    {
        // Some parameters fill several columns: account 610 in company 1 gives FULLCODE 1-610,
        // with ?2 also stored as LINKCODE and COYCODE, and ?7 is both AMOUNT and BUSAMT.
        journal = p.prepare(
            "INSERT INTO LQACTTR (ACCTCODE, FULLCODE, SRCHCODE, REF, LINENO, LINKCODE, BANKACCT, COYCODE, BRANCH, "
            "\"DESC\", AMOUNT, BUSAMT, GSTAMT, GSTCALC, TRANNUM, TRANDATE, HASBNKACCT, BNKLINKNO, BNKTRNLNK, TRANTYPE, "
            "REASON, HASGST) VALUES (?1, ?2 || '-' || ?1, ?3, ?4, ?5, ?2, ?6, ?2, 0, 'Timber and fixings', ?7, ?7, "
            "?8, 0, ?9, ?10, ?11, ?12, ?13, ?14, ?15, 1)");
        receipt = p.prepare(
            "INSERT INTO TRANJOU (COYCODE, CLICODE, CLIENTCOY, PAYEE, TRANNO, REF, INVOICENO, LINKCODE, ACCTCODE, "
            "NARRATIVE, PAY_DATE, AMOUNT, GSTAMT, GSTCALC, ZERORATED, PAYMETHOD, BANKLINK, BNKTRNLNK, DEPOSITED) "
            "VALUES (?1, ?2, ?2 || '-' || ?1, 'C', ?3, ?4, ?5, ?1, '200', 'Paid ' || ?5, ?6, ?7, ?8, 0, 0, 'CHQ', ?9, "
            "?10, ?11)");
    }
    ~Inserts()
    {
        sqlite3_finalize(journal);
        sqlite3_finalize(receipt);
    }

    // `banked` sets only the bank account and its flag. The link texts are passed separately and
    // have to agree with it: a line counts as unbanked by the link 0-0-0, which the pool's
    // conditions look for.
    void line(int coy, const QByteArray &acct, const QByteArray &srchCode, const QByteArray &ref, qint64 lineNo,
              double amount, qint64 number, const QByteArray &date, bool banked, const QByteArray &bankLinkNo,
              const QByteArray &bnkTrnLnk, const QByteArray &type, const QByteArray &reason)
    {
        Plain::bind(journal, 1, acct);
        Plain::bind(journal, 2, num(coy));
        Plain::bind(journal, 3, srchCode);
        Plain::bind(journal, 4, ref);
        sqlite3_bind_int64(journal, 5, lineNo);
        Plain::bind(journal, 6, banked ? acctOf(coy) : QByteArray());
        sqlite3_bind_double(journal, 7, amount);
        // Takes 15/115 of the amount, rounded to cents by adding a half and cutting off: 20.00
        // gives 2.6087, then 261.37 cents, then 2.61. This rounding suits the positive amounts
        // generated here.
        sqlite3_bind_double(journal, 8, double(qint64(amount * 15.0 / 115.0 * 100.0 + 0.5)) / 100.0);
        sqlite3_bind_int64(journal, 9, number);
        Plain::bind(journal, 10, date);
        sqlite3_bind_int(journal, 11, banked ? 1 : 0);
        Plain::bind(journal, 12, bankLinkNo);
        Plain::bind(journal, 13, bnkTrnLnk);
        Plain::bind(journal, 14, type);
        Plain::bind(journal, 15, reason);
        step(journal);
    }

    void customerReceipt(int coy, qint64 number, const QByteArray &date, double amount, bool deposited)
    {
        // Gives 997 client codes that repeat: receipts 1 and 998 both belong to C001.
        const QByteArray client = "C" + num(number % 997).rightJustified(3, '0');
        const QByteArray invoice = num(100000 + number);
        // The receipt and its journal line carry the same reference; the first receipt has
        // C001-200-100001-1.
        const QByteArray ref = client + "-200-" + invoice + "-" + num(number);
        const QByteArray bankLink = deposited ? num(coy) + "-ANZ-" + acctOf(coy) : QByteArray("0-0-0");
        const QByteArray tranLink = deposited ? "ANZ-" + acctOf(coy) + "-" + num(number) + "-" + num(coy) : QByteArray("0-0-0");
        Plain::bind(receipt, 1, num(coy));
        Plain::bind(receipt, 2, client);
        sqlite3_bind_int64(receipt, 3, number);
        Plain::bind(receipt, 4, ref);
        Plain::bind(receipt, 5, invoice);
        Plain::bind(receipt, 6, date);
        sqlite3_bind_double(receipt, 7, amount);
        sqlite3_bind_double(receipt, 8, double(qint64(amount * 15.0 / 115.0 * 100.0 + 0.5)) / 100.0);
        Plain::bind(receipt, 9, bankLink);
        Plain::bind(receipt, 10, tranLink);
        sqlite3_bind_int(receipt, 11, deposited ? 1 : 0);
        step(receipt);
        // The reason PAY keeps this line out of the pool. An undeposited receipt's line has the
        // link 0-0-0 as well, so without that reason company 1 would show 600 pool lines instead
        // of 300.
        line(coy, "200", ref, num(number), 0, amount, number, date, deposited, bankLink, tranLink,
             "I", "PAY");
    }
};

const QStringList kTables{"LQACTTR", "TRANJOU"};

void generate(sqlite3 *db, int journalRows)
{
    Plain p{db};
    // Drops the indexes so that the inserts need not maintain them; main() calls rebuildTags for
    // the same tables after the load. Indexes without SQL text are those SQLite made for
    // constraints, and it refuses to drop them.
    for (const QString &t : kTables) {
        sqlite3_stmt *s = p.prepare("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ? AND sql IS NOT NULL");
        Plain::bind(s, 1, t.toUtf8());
        QList<QByteArray> names;
        while (sqlite3_step(s) == SQLITE_ROW)
            names << QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)));
        // The names are collected and the query is finalized before the first drop, because SQLite
        // will not drop an index while a query is still running on the connection.
        sqlite3_finalize(s);
        for (const QByteArray &n : names)
            p.exec(QByteArray("DROP INDEX \"" + n + "\"").constData());
    }
    p.exec("BEGIN");
    Inserts in(p);
    const QDate first(2024, 1, 1);
    const int perCompany = journalRows / kCompanies;
    const int receipts = perCompany / 10;  // each with its line
    // With 1,000,000 rows a company gets 100,000: 10,000 receipt lines, 300 pool lines and 89,700
    // payments.
    const int payments = perCompany - receipts - kUnbanked;
    for (int coy = 1; coy <= kCompanies; ++coy) {
        for (int i = 1; i <= payments; ++i) {
            // Spreads the payments over the 366 days of 2024. As i stays below payments + 1, the
            // offset is at most 365, which is 31 December.
            const QByteArray date = first.addDays((i * 366) / (payments + 1)).toString(Qt::ISODate).toLatin1();
            const qint64 number = 1 + i / 3;
            const QByteArray bankLink = "ANZ-" + acctOf(coy) + "-" + num(number);
            in.line(coy, "610", num(coy) + "-610-" + num(number) + "-" + num(i % 3 + 1), num(number), i % 3 + 1,
                    10.0 + double(i % 900), number, date, true, bankLink, QByteArray(), "E", "CHQ");
        }
        for (int i = 1; i <= receipts; ++i) {
            const QByteArray date = first.addDays((i * 366) / (receipts + 1)).toString(Qt::ISODate).toLatin1();
            // The undeposited receipts are the last 300 and so have the latest dates: of 10,000
            // these are 9,701 to 10,000.
            in.customerReceipt(coy, i, date, 20.0 + double(i % 400), i <= receipts - kUnbanked);
        }
        // Every third line is an expense and the rest are income. For a company that makes 200
        // income lines less 100 expense lines, a pool total of 4820.00.
        for (int i = 1; i <= kUnbanked; ++i) {
            const QByteArray acct = i % 3 == 0 ? "620" : "200";
            in.line(coy, acct, acct + "-" + num(i) + "-" + num(coy), "0", i, 5.0 + double(i % 90), 0, "2025-01-15", false,
                    "0-0-0", "0-0-0", i % 3 == 0 ? "E" : "I", "CSH");
        }
    }
    p.exec("COMMIT");
}

}  // namespace

// Generates the book, then measures three actions in turn. The pool is opened before the Select
// part, because each Select takes a line out of it and would change the count and total.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int journalRows = argc > 1 ? std::atoi(argv[1]) : 1000000;

    // Declared before the Database and so destroyed after it; the folder with the book is deleted
    // at that point.
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("program"));
    QDir(dir.path()).mkpath(QStringLiteral("data"));
    db::setProgramFolder(QDir(dir.path()).filePath(QStringLiteral("program")));
    db::setAliasFolder(QStringLiteral("KDW"), QDir(dir.path()).filePath(QStringLiteral("data")));
    data::declareApplicationSchema();
    db::Database database = db::Database::forAlias();
    if (!database.isOpen()) {
        std::fprintf(stderr, "%s\n", qPrintable(db::Database::lastOpenError().toString()));
        return 1;
    }
    std::printf("Generating %d cash-journal rows and %d receipts in %d companies, %d unbanked lines and %d "
                "undeposited receipts in each...\n",
                journalRows, journalRows / 10, kCompanies, kUnbanked, kUnbanked);
    const auto started = Clock::now();
    generate(database.handle(), journalRows);
    for (const QString &table : kTables)
        database.rebuildTags(table);
    std::printf("Generated in %.1f s\n", std::chrono::duration<double>(Clock::now() - started).count());

    Plain plain;
    // A second connection to the same file, with its own page cache. FULL makes its commits wait
    // for the disk, which counts in the plain time of a Select.
    sqlite3_open(QFile::encodeName(database.filePath()).constData(), &plain.db);
    sqlite3_exec(plain.db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    std::printf("%-58s %13s %13s %9s\n", "action (company 1)", "program", "plain SQLite", "ratio");

    // 1. Opening the pool with its total.
    double total = 0.0;
    int poolRows = 0;
    const double pool = timeIt(kRuns, [&](int) {
        // A new list in every run, so that none starts with rows an earlier run has fetched.
        db::PagedQuery list(database);
        payments::readPool(list, 1);
        list.first();
        poolRows = list.recordCount();
        g_sink = g_sink + size_t(list.value(QStringLiteral("RECNO")).toLongLong());
        total = payments::poolTotal(database, 1);
    });
    // Opened outside the timing. It lends its SQL to the plain side and afterwards the row numbers
    // to the Select part.
    db::PagedQuery poolList(database);
    payments::readPool(poolList, 1);
    const QByteArray poolTotalSql = "SELECT TOTAL(CASE WHEN A.TRANTYPE = 'E' THEN -A.AMOUNT ELSE A.AMOUNT END) AS TOTAL "
                                    "FROM LQACTTR A WHERE A.COYCODE = :sCoyCode AND A.BNKLINKNO = '0-0-0' "
                                    "AND IFNULL(A.REASON, '') <> 'PAY'";
    const double poolPlain = timeIt(kRuns, [&](int) {
        plain.openList(poolList);
        sqlite3_stmt *s = plain.prepare(poolTotalSql.constData());
        Plain::bindNamed(s, ":sCoyCode", "1");
        Plain::drain(s);
    });
    char what[100];
    std::snprintf(what, sizeof what, "open the pool: %d lines, total %.2f", poolRows, total);
    printRow(what, pool, poolPlain);

    // 2. One Select: a line of the pool linked into a deposit, with its commit.
    std::vector<qint64> lines;
    // Takes 18 different lines, the first nine for the program and the next nine for plain SQLite.
    // A linked line no longer has the link 0-0-0, so none can serve twice. All are read before the
    // first link changes the pool.
    for (int i = 0; i < 2 * kRuns; ++i)
        lines.push_back(poolList.valueAt(i, QStringLiteral("RECNO")).toLongLong());
    poolList.close();
    const auto linkOf = [](qint64 refNo) {
        const QByteArray bank = "ANZ-" + acctOf(1) + "-" + num(refNo);
        return payments::PoolLink{refNo, QString::fromLatin1(acctOf(1)), QString::fromLatin1(bank),
                                  QString::fromLatin1(bank + "-1")};
    };
    const double select = timeIt(kRuns, [&](int run) {
        const payments::Outcome done = payments::linkPoolLine(database, 1, lines[size_t(run)], linkOf(900001));
        if (!done)
            std::fprintf(stderr, "%s\n", qPrintable(done.text()));
    });
    const double selectPlain = timeIt(kRuns, [&](int run) {
        const qint64 recNo = lines[size_t(kRuns + run)];
        const payments::PoolLink link = linkOf(900002);
        // IMMEDIATE takes the write lock before the read, so no other connection can change the
        // line between the read and the update.
        plain.exec("BEGIN IMMEDIATE");
        sqlite3_stmt *s = plain.prepare("SELECT A.ROWID AS RECNO, A.* FROM LQACTTR A WHERE A.ROWID = ?1 AND "
                                        "A.COYCODE = '1' AND A.BNKLINKNO = '0-0-0' AND IFNULL(A.REASON, '') <> 'PAY'");
        sqlite3_bind_int64(s, 1, recNo);
        Plain::drain(s);
        plain.run("UPDATE LQACTTR SET REF = ?1, TRANNUM = ?1, BANKACCT = ?2, HASBNKACCT = 1, BNKTRNLNK = ?3, "
                  "BNKLINKNO = ?4 WHERE ROWID = ?5",
                  {num(link.tranNum), link.bankAcct.toLatin1(), link.bnkTrnLnk.toLatin1(), link.bankLinkNo.toLatin1(),
                   num(recNo)});
        plain.exec("COMMIT");
    });
    printRow("one Select (routine, with its commit)", select, selectPlain);

    // 3. Opening the receipts to deposit with "Total Payments :".
    int receiptRows = 0;
    double receiptsTotal = 0.0;
    const double receipts = timeIt(kRuns, [&](int) {
        db::PagedQuery list(database);
        payments::readUndepositedReceipts(list, 1);
        list.first();
        receiptRows = list.recordCount();
        g_sink = g_sink + size_t(list.value(QStringLiteral("RECNO")).toLongLong());
        receiptsTotal = payments::undepositedTotal(database, 1);
    });
    db::PagedQuery receiptList(database);
    payments::readUndepositedReceipts(receiptList, 1);
    const double receiptsPlain = timeIt(kRuns, [&](int) {
        plain.openList(receiptList);
        // With the default row count this comes to 80750.00 for company 1: receipts 9,701 to
        // 10,000 at 20 plus the remainder of their number by 400. TOTAL gives 0.0, not NULL, when
        // nothing matches.
        sqlite3_stmt *s = plain.prepare("SELECT TOTAL(T.AMOUNT) AS TOTAL FROM TRANJOU T WHERE T.COYCODE = :sCoyCode "
                                        "AND T.BANKLINK = '0-0-0'");
        Plain::bindNamed(s, ":sCoyCode", "1");
        Plain::drain(s);
    });
    receiptList.close();
    std::snprintf(what, sizeof what, "open the receipts: %d, total %.2f", receiptRows, receiptsTotal);
    printRow(what, receipts, receiptsPlain);

    // sqlite3_close refuses while statements are open; drain() and run() have finalized theirs by
    // now.
    sqlite3_close(plain.db);
    return 0;
}
