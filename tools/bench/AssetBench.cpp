/*
 * Times three jobs of the asset register, each through the ledger functions and through
 * hand-written SQLite, and checks that both give the same counts and cents. assetBench builds a
 * copy of the book once, fills it by addAssetRows, and opens two connections to that one file.
 * median calls undo before each timed write, so the runs start from the same rows, and the last
 * run's results stay in the file until the next undo; the check of the yearly run depends on that
 * order. The report comes last, after a final undo, and only reads.
 */
#include "AssetBench.h"

#include "FinanceBook.h"

#include "ledger/AssetRegister.h"

#include "platform/db/Database.h"
#include "platform/db/Schema.h"

#include <QDir>
#include <QFile>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;

// The generated counts. kPurchaseLines is also what a load must reach to pass, so a change here
// needs a new copy file, as an existing one keeps its old rows.
constexpr int kAssets = 5000;
constexpr int kYears = 5;
constexpr int kPurchaseLines = 20000;
constexpr int kRuns = 5;
volatile size_t g_touch = 0;

// The between step runs before each pass and outside the clock. Nothing runs after the last pass,
// so what fn wrote last is still there when this returns. Of the five sorted times t[2] is taken,
// so one slow pass does not move the result.
double median(const std::function<void()> &fn, const std::function<void()> &between)
{
    std::vector<double> t;
    for (int r = 0; r < kRuns; ++r) {
        between();
        const auto start = Clock::now();
        fn();
        t.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

// The ratio is program over plain: 30 ms against 20 ms prints 1.50x, so above 1 the program is the
// slower side.
void row(const char *what, double program, double plain, bool same)
{
    std::printf("%-58s %10.2f ms %10.2f ms %7.2fx%s\n", what, program, plain, program / plain, same ? "" : " DISAGREE");
}

// Sums are compared in whole cents, because adding the same amounts in another order can differ in
// the last bits: 75.0000001 and 75 both give 7500.
qint64 cents(double v) { return std::llround(v * 100.0); }

// Holds a connection without owning it; assetBench opens and closes it. A failed statement is
// printed to stderr and does not stop the caller.
struct Sql {
    sqlite3 *db = nullptr;
    void exec(const char *sql) const
    {
        char *message = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
            std::fprintf(stderr, "%s: %s\n", sql, message);
            sqlite3_free(message);
        }
    }
    sqlite3_stmt *prepare(const char *sql) const
    {
        sqlite3_stmt *s = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK)
            std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(db));
        return s;
    }
};

// The register's rows, added to the copy once: a company-level purchase account 9900 with its
// lines in 2024-25 (the company number as their link code, as the writers give them), the
// control record for 2024/2025, and the assets bought from 2019 with their schedules to
// 2023-24 and those years' totals. A table keeps each asset's value so that runs can be undone.
void addAssetRows(const Sql &s)
{
    s.exec("BEGIN");
    s.exec("INSERT INTO LQACCDET (COYCODE, ACCTCODE, FULLCODE, DESCR, LINKCODE, TYPECODE, GSTAPPLIES, ACTACTIVE) "
           "VALUES ('1', '9900', '0-9900', 'Plant bought', '0', 'EXP', 1, 1)");
    s.exec("INSERT INTO LQDEPCNTR (COYCODE, DEPCODE, DEPLINK, LINKCODE, DEPDESC, CAPCODE1, CAPCODE2, FINYRBEG_D, "
           "FINYRBEG_M, FINYREND_D, FINYREND_M, CURR_YEAR) VALUES (1, '0-9900', '0-9900-1', '0', 'Assets', '9900', "
           "'9901', 1, 4, 31, 3, '2024/2025')");
    sqlite3_stmt *line = s.prepare("INSERT INTO LQACTTR (COYCODE, ACCTCODE, FULLCODE, LINKCODE, SRCHCODE, TRANDATE, "
                                   "\"DESC\", AMOUNT, GSTAMT, TRANTYPE) VALUES ('1', '9900', '1-9900', '1', ?1, ?2, "
                                   "'Plant', ?3, ?4, 'E')");
    for (int i = 0; i < kPurchaseLines; ++i) {
        // The prefix LOAD- is what undo looks for. The load carries a line's SRCHCODE over as the
        // asset's key, so loaded assets can be told from the generated ones, whose keys begin with
        // 1-9900-.
        const QByteArray key = "LOAD-" + QByteArray::number(i);
        // i % 365 runs from 1 April 2024 to 31 March 2025 (364 days on), so each line falls within
        // the year that is loaded.
        const QByteArray date = QDate(2024, 4, 1).addDays(i % 365).toString(Qt::ISODate).toLatin1();
        const double amount = 115.0 + i % 1000;
        sqlite3_bind_text(line, 1, key.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(line, 2, date.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(line, 3, amount);
        // 15/115 of the amount, rounded to cents: 115 holds 15.00, which leaves a price of 100
        // when the load takes it off.
        sqlite3_bind_double(line, 4, std::round(amount * 15.0 / 115.0 * 100.0) / 100.0);
        sqlite3_step(line);
        sqlite3_reset(line);
    }
    sqlite3_finalize(line);
    sqlite3_stmt *asset = s.prepare("INSERT INTO DEPITEM (COYCODE, SRCHCODE, ITEMDESC, PUR_DATE, PUR_PRICE, CUR_VALUE, "
                                    "DEPMETHOD, DEP_RATE, DOM_PER, DISPOSED, POOLED) VALUES (1, ?1, 'Asset', ?2, ?3, "
                                    "?4, ?5, ?6, ?7, 0, 0)");
    sqlite3_stmt *period = s.prepare("INSERT INTO DEPDETAILS (COYCODE, SRCHCODE, PER_BEG, PER_END, DEP_AMOUNT, "
                                     "CUR_VALUE) VALUES (1, ?1, ?2, ?3, ?4, ?5)");
    std::vector<double> totals(kYears, 0.0);
    for (int i = 0; i < kAssets; ++i) {
        const QByteArray key = "1-9900-" + QByteArray::number(100000 + i) + "-1";
        const double price = 1000.0 + (i % 97) * 10.0;
        // Odd assets are DV, worked on the value left, and even ones SL, worked on the price.
        // Asset 1 costs 1010 at 15%: 151.50 in the first year, then 15% of 858.50, which is
        // 128.775.
        const bool dv = i % 2 == 1;
        // The rates go 10, 15, 20, 25 in turn. An SL asset at 20% with a DOM_PER of 0 reaches
        // exactly 0 after five years (1020 less five times 204), so the yearly run passes over it.
        const double rate = 10.0 + i % 4 * 5.0;
        const double dom = i % 10 == 0 ? 25.0 : 0.0;
        double value = price;
        for (int y = 0; y < kYears; ++y) {
            // Asset 0 costs 1000 with a DOM_PER of 25 and a rate of 10: 1000 * 0.75 * 0.10 gives
            // 75 a year, leaving 625 after the five.
            double amount = (dv ? value : price) * (100.0 - dom) / 100.0 * rate / 100.0;
            amount = std::min(amount, value);
            value -= amount;
            totals[size_t(y)] += amount;
            const QByteArray beg = QDate(2019 + y, 4, 1).toString(Qt::ISODate).toLatin1();
            const QByteArray end = QDate(2020 + y, 3, 31).toString(Qt::ISODate).toLatin1();
            sqlite3_bind_text(period, 1, key.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(period, 2, beg.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(period, 3, end.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(period, 4, amount);
            sqlite3_bind_double(period, 5, value);
            sqlite3_step(period);
            sqlite3_reset(period);
        }
        sqlite3_bind_text(asset, 1, key.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(asset, 2, "2019-04-01", -1, SQLITE_STATIC);
        sqlite3_bind_double(asset, 3, price);
        sqlite3_bind_double(asset, 4, value);
        sqlite3_bind_text(asset, 5, dv ? "DV" : "SL", -1, SQLITE_STATIC);
        sqlite3_bind_double(asset, 6, rate);
        sqlite3_bind_double(asset, 7, dom);
        sqlite3_step(asset);
        sqlite3_reset(asset);
    }
    sqlite3_finalize(asset);
    sqlite3_finalize(period);
    sqlite3_stmt *year = s.prepare("INSERT INTO DEPYRS (COYCODE, DEPYEAR, TOTDEP) VALUES (1, ?1, ?2)");
    for (int y = 0; y < kYears; ++y) {
        const QByteArray name = QByteArray::number(2019 + y) + "/" + QByteArray::number(2020 + y);
        sqlite3_bind_text(year, 1, name.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(year, 2, totals[size_t(y)]);
        sqlite3_step(year);
        sqlite3_reset(year);
    }
    sqlite3_finalize(year);
    // Taken after the last asset is in and before any load, so it holds the values undo must
    // restore, found by ROWID.
    s.exec("CREATE TABLE BENCH_ASSET_VALUES AS SELECT ROWID AS R, CUR_VALUE AS V FROM DEPITEM WHERE COYCODE = 1");
    s.exec("COMMIT");
}

// Puts the copy back as it was before a load or a run.
void undo(const Sql &s)
{
    s.exec("BEGIN");
    // The loaded assets must go before the values are restored: they have no row in
    // BENCH_ASSET_VALUES, so the update would set their CUR_VALUE to null.
    s.exec("DELETE FROM DEPITEM WHERE COYCODE = 1 AND SRCHCODE LIKE 'LOAD-%'");
    // The generated schedules end with the period begun on 1 April 2023, so a PER_BEG of
    // 2024-04-01 marks what a run wrote.
    s.exec("DELETE FROM DEPDETAILS WHERE COYCODE = 1 AND PER_BEG = '2024-04-01'");
    s.exec("DELETE FROM DEPYRS WHERE COYCODE = 1 AND DEPYEAR = '2024/2025'");
    s.exec("UPDATE DEPITEM SET CUR_VALUE = (SELECT V FROM BENCH_ASSET_VALUES WHERE R = DEPITEM.ROWID) WHERE COYCODE = 1");
    s.exec("UPDATE LQDEPCNTR SET CURR_YEAR = '2024/2025' WHERE COYCODE = 1");
    s.exec("COMMIT");
}

// The load by hand: the account's lines of the year by the account-lines rule that the
// register does not hold yet, each inserted, in one transaction.
int plainLoad(const Sql &s)
{
    s.exec("BEGIN IMMEDIATE");
    sqlite3_stmt *lines = s.prepare(
        "SELECT L.COYCODE, L.SRCHCODE, L.LINKCODE, L.ACCTCODE, L.TRANDATE, L.\"DESC\", L.AMOUNT, L.GSTAMT "
        "FROM LQACCDET A JOIN LQACTTR L ON L.COYCODE = A.COYCODE AND L.ACCTCODE = A.ACCTCODE AND "
        "(COALESCE(L.LINKCODE, '') = COALESCE(A.LINKCODE, '') OR (COALESCE(A.LINKCODE, '') IN ('', '0', A.COYCODE || '-0') "
        "AND COALESCE(L.LINKCODE, '') IN ('', '0', A.COYCODE, A.COYCODE || '-0'))) WHERE A.COYCODE = '1' AND "
        "A.FULLCODE = '0-9900' AND L.TRANDATE BETWEEN '2024-04-01' AND '2025-03-31' AND NOT EXISTS (SELECT 1 FROM "
        "DEPITEM I WHERE I.COYCODE = 1 AND I.SRCHCODE = L.SRCHCODE) ORDER BY L.ROWID");
    sqlite3_stmt *insert = s.prepare("INSERT INTO DEPITEM (COYCODE, SRCHCODE, LINKCODE, DEPCODE, PUR_DATE, ITEMDESC, "
                                     "PUR_PRICE, CUR_VALUE, DISPOSED, DOM_PER, POOLED) VALUES (?1, ?2, ?3, ?4, ?5, ?6, "
                                     "?7, ?7, 0, 0, 0)");
    int loaded = 0;
    std::unordered_set<std::string> keys;
    while (sqlite3_step(lines) == SQLITE_ROW) {
        // NOT EXISTS covers keys held before the load; this set covers a key that comes twice
        // within it, whether or not the open SELECT sees the rows just inserted.
        if (!keys.insert(reinterpret_cast<const char *>(sqlite3_column_text(lines, 1))).second)
            continue;
        sqlite3_bind_int(insert, 1, sqlite3_column_int(lines, 0));
        // Columns 1 to 5 go to parameters 2 to 6 in the same order: ACCTCODE becomes DEPCODE,
        // TRANDATE becomes PUR_DATE and DESC becomes ITEMDESC.
        for (int c = 1; c <= 5; ++c)
            sqlite3_bind_value(insert, c + 1, sqlite3_column_value(lines, c));
        // The price is net of GSTAMT: 115 less 15 gives 100. Parameter 7 fills both PUR_PRICE and
        // CUR_VALUE, and plainRun takes that equality as the sign that nothing has been written
        // off yet.
        const double price =
            std::round((sqlite3_column_double(lines, 6) - sqlite3_column_double(lines, 7)) * 100.0) / 100.0;
        sqlite3_bind_double(insert, 7, price);
        if (sqlite3_step(insert) == SQLITE_DONE)
            ++loaded;
        sqlite3_reset(insert);
    }
    sqlite3_finalize(lines);
    sqlite3_finalize(insert);
    s.exec("COMMIT");
    return loaded;
}

// The run by hand: the qualifying assets with their count of the year's rows, each period
// computed as the program does, its row, the asset's value and the year's total written, and
// the year advanced, in one transaction. Gives the year's total.
double plainRun(const Sql &s, int &count)
{
    count = 0;
    s.exec("BEGIN IMMEDIATE");
    sqlite3_stmt *assets = s.prepare(
        "SELECT ROWID, SRCHCODE, PUR_DATE, PUR_PRICE, CUR_VALUE, DEPMETHOD, DEP_RATE, DOM_PER, (SELECT COUNT(*) FROM "
        "DEPDETAILS D WHERE D.COYCODE = I.COYCODE AND D.SRCHCODE = I.SRCHCODE AND D.PER_BEG = '2024-04-01' AND "
        "D.PER_END = '2025-03-31') FROM DEPITEM I WHERE COYCODE = 1 AND IFNULL(POOLED, 0) = 0 AND "
        "IFNULL(DISPOSED, 0) = 0 AND IFNULL(DEP_RATE, 0) <> 0 AND IFNULL(CUR_VALUE, 0) <> 0 ORDER BY ROWID");
    sqlite3_stmt *period = s.prepare("INSERT INTO DEPDETAILS (COYCODE, SRCHCODE, PER_BEG, PER_END, DEP_AMOUNT, "
                                     "CUR_VALUE) VALUES (1, ?1, '2024-04-01', '2025-03-31', ?2, ?3)");
    sqlite3_stmt *value = s.prepare("UPDATE DEPITEM SET CUR_VALUE = ?1 WHERE COYCODE = 1 AND SRCHCODE = ?2");
    sqlite3_stmt *findYear = s.prepare("SELECT ROWID, TOTDEP FROM DEPYRS WHERE COYCODE = 1 AND DEPYEAR = '2024/2025' "
                                       "ORDER BY ROWID LIMIT 1");
    sqlite3_stmt *addYear = s.prepare("UPDATE DEPYRS SET TOTDEP = ?1 WHERE ROWID = ?2");
    sqlite3_stmt *newYear = s.prepare("INSERT INTO DEPYRS (COYCODE, DEPYEAR, TOTDEP) VALUES (1, '2024/2025', ?1)");
    double total = 0;
    while (sqlite3_step(assets) == SQLITE_ROW) {
        // An asset that already has a row for the year is left alone, so it is neither written off
        // twice nor added to the total.
        if (sqlite3_column_int(assets, 8) > 0)
            continue;
        const double price = sqlite3_column_double(assets, 3);
        const double current = sqlite3_column_double(assets, 4);
        const bool dv = QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(assets, 5))) == "DV";
        const double rate = sqlite3_column_double(assets, 6);
        const double dom = sqlite3_column_double(assets, 7);
        const QDate bought = QDate::fromString(QString::fromLatin1(reinterpret_cast<const char *>(sqlite3_column_text(assets, 2))), Qt::ISODate);
        // A part year applies only while price and value are still equal and the purchase falls
        // after 1 April. The month of purchase counts: August gives 3 - 8 + 1 + 12 = 8 months,
        // February 3 - 2 + 1 = 2. The generated assets were bought in 2019 and take the full 12.
        int months = 12;
        if (cents(price) == cents(current) && bought > QDate(2024, 4, 1) && bought <= QDate(2025, 3, 31))
            months = std::min(12, 3 - bought.month() + 1 + (bought.month() > 3 ? 12 : 0));
        double base = dv ? current : price;
        if (dom != 0.0)
            base *= (100.0 - dom) / 100.0;
        double amount = months >= 12 ? base * rate / 100.0 : (rate / 100.0) * base * (months / 12.0);
        double left = current - amount;
        // A rest that rounds to no cents, or falls below zero, is written off with this period:
        // with 100 left and an amount of 99.996, the amount becomes 100 and the value 0.
        if (cents(left) <= 0) {
            amount = std::max(current, 0.0);
            left = 0.0;
        }
        sqlite3_bind_value(period, 1, sqlite3_column_value(assets, 1));
        sqlite3_bind_double(period, 2, amount);
        sqlite3_bind_double(period, 3, left);
        sqlite3_step(period);
        sqlite3_reset(period);
        sqlite3_bind_double(value, 1, left);
        sqlite3_bind_value(value, 2, sqlite3_column_value(assets, 1));
        sqlite3_step(value);
        sqlite3_reset(value);
        total += amount;
        ++count;
    }
    // An existing total for the year is added to, not replaced. After undo there is none, so in
    // this benchmark the insert is the branch taken.
    if (sqlite3_step(findYear) == SQLITE_ROW) {
        const qint64 rowId = sqlite3_column_int64(findYear, 0);
        sqlite3_bind_double(addYear, 1, sqlite3_column_double(findYear, 1) + total);
        sqlite3_bind_int64(addYear, 2, rowId);
        sqlite3_step(addYear);
    } else {
        sqlite3_bind_double(newYear, 1, total);
        sqlite3_step(newYear);
    }
    // findYear may still stand on its row; finalising it before COMMIT lets its read end with the
    // transaction.
    for (sqlite3_stmt *st : {assets, period, value, findYear, addYear, newYear})
        sqlite3_finalize(st);
    s.exec("UPDATE LQDEPCNTR SET CURR_YEAR = '2025/2026' WHERE COYCODE = 1");
    s.exec("COMMIT");
    return total;
}

// The report's rows by hand: the assets by purchase date, each with its schedule by PER_BEG, in
// one ordered pass, every column read.
double plainSchedule(const Sql &s, int &rows)
{
    sqlite3_stmt *pass = s.prepare(
        "SELECT I.ROWID, I.SRCHCODE, I.ITEMDESC, I.PUR_DATE, I.PUR_PRICE, I.CUR_VALUE, I.DISPOSED, I.DIS_DATE, "
        "I.DIS_PRICE, I.GLDISPOSAL, D.PER_BEG, D.PER_END, D.DEP_AMOUNT, D.CUR_VALUE FROM DEPITEM I LEFT JOIN "
        "DEPDETAILS D ON D.COYCODE = I.COYCODE AND D.SRCHCODE = I.SRCHCODE WHERE I.COYCODE = 1 "
        "ORDER BY I.PUR_DATE, I.ROWID, D.PER_BEG");
    double total = 0;
    rows = 0;
    while (sqlite3_step(pass) == SQLITE_ROW) {
        // Asking for the bytes makes SQLite fetch each of the 14 columns, and g_touch is volatile
        // so that the compiler must keep the reads.
        for (int c = 0; c < 14; ++c)
            g_touch = g_touch + size_t(sqlite3_column_bytes(pass, c));
        // Column 10 is PER_BEG, null for an asset that the LEFT JOIN kept without a schedule; such
        // a row is read but not counted.
        if (sqlite3_column_type(pass, 10) != SQLITE_NULL) {
            total += sqlite3_column_double(pass, 12);
            ++rows;
        }
    }
    sqlite3_finalize(pass);
    return total;
}

}  // namespace

// Returns false both when the copy cannot be made and when a comparison fails; a mismatch does not
// stop the later timings.
bool assetBench(const FinanceBook &book, const QString &folder)
{
    const QString copyFolder = QDir(folder).filePath(QStringLiteral("assets"));
    const QString copyFile = QDir(copyFolder).filePath(db::Database::fileName());
    // An existing copy is used as it stands, since adding the rows again would double them.
    if (!QFile::exists(copyFile)) {
        QDir().mkpath(copyFolder);
        db::Database source = db::Database::open(book.dataFolder, db::Schema::application(), false);
        if (!source.backupTo(copyFile)) {
            std::fprintf(stderr, "%s\n", qPrintable(source.lastError().toString()));
            return false;
        }
        Sql adding;
        sqlite3_open(QFile::encodeName(copyFile).constData(), &adding.db);
        addAssetRows(adding);
        sqlite3_close(adding.db);
    }
    db::Database database = db::Database::open(copyFolder, db::Schema::application(), false);
    Sql plain;
    sqlite3_open(QFile::encodeName(copyFile).constData(), &plain.db);
    // Both connections write to the same file, so a lock held by the other is waited for, up to 5
    // seconds, instead of failing at once.
    sqlite3_busy_timeout(plain.db, 5000);
    bool allAgree = true;
    const auto putBack = [&plain] { undo(plain); };

    std::printf("\n%-58s %13s %13s %8s\n", "Asset register, 2024/2025", "program", "plain SQLite", "ratio");
    int loaded = 0;
    const double program = median([&] { loaded = ledger::loadPurchases(database, 1, QDate(2024, 8, 1)).loaded; }, putBack);
    int byHand = 0;
    const double plainTime = median([&] { byHand = plainLoad(plain); }, putBack);
    // Both must also reach the generated count, so two loads that find nothing do not pass as
    // agreeing.
    const bool sameLoad = loaded == byHand && loaded == kPurchaseLines;
    allAgree = allAgree && sameLoad;
    row(qPrintable(QStringLiteral("load of the year's purchases (%1 lines)").arg(loaded)), program, plainTime, sameLoad);

    double runTotal = 0;
    int depreciated = 0;
    const double runProgram = median(
        [&] {
            const ledger::RunResult run = ledger::CalcUnpooledDep(database, 1, QStringLiteral("2024/2025"));
            depreciated = run.depreciated;
        },
        putBack);
    {
        // The total is read back from the rows the last timed run left, so this must come before
        // the next median, whose first putBack deletes them.
        const auto assets = ledger::scheduleAssets(database, 1, QStringLiteral("2024/2025"), QString());
        runTotal = 0;
        if (assets)
            for (const ledger::ScheduleAsset &a : *assets)
                runTotal += a.total();
    }
    double handTotal = 0;
    int handCount = 0;
    const double runPlain = median([&] { handTotal = plainRun(plain, handCount); }, putBack);
    const bool sameRun = depreciated == handCount && cents(runTotal) == cents(handTotal);
    allAgree = allAgree && sameRun;
    row(qPrintable(QStringLiteral("yearly run (%1 assets)").arg(depreciated)), runProgram, runPlain, sameRun);
    // Takes away the hand run's rows, so that the report is timed on the generated years alone.
    undo(plain);

    double programSum = 0;
    int programRows = 0;
    // There is nothing to put back between passes that only read. The sums start from zero in each
    // pass, or the five passes would add up.
    const double report = median(
        [&] {
            const auto assets = ledger::scheduleAssets(database, 1, QString(), QString());
            programSum = 0;
            programRows = 0;
            if (assets)
                for (const ledger::ScheduleAsset &a : *assets) {
                    programSum += a.total();
                    programRows += int(a.rows.size());
                }
        },
        [] {});
    int handRows = 0;
    double handSum = 0;
    const double reportPlain = median([&] { handSum = plainSchedule(plain, handRows); }, [] {});
    const bool sameReport = programRows == handRows && cents(programSum) == cents(handSum);
    allAgree = allAgree && sameReport;
    row(qPrintable(QStringLiteral("schedule report's rows (%1 assets, %2 rows)").arg(kAssets).arg(programRows)), report,
        reportPlain, sameReport);
    sqlite3_close(plain.db);
    return allAgree;
}

}  // namespace bench
