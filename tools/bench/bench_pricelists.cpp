// Benchmark of the price-list first load, the inventory export, the price-list update and the
// percentage price change against plain SQLite on the same file, in the same run.
//
//   build/tools/bench/bench_pricelists [lines]     (default 50,000)
//
// A Placemakers list and a Carters list with lines and groups (fifty items to a group, ten
// groups to a line) are loaded into an empty company, and the company's items are exported.
// Beside each: plain SQLite inserting the same item, line and group rows in one transaction,
// or selecting the same rows. Then the company's items are updated from a list of the same
// codes with new prices, found by STOCKCODE (Placemakers) and by MATCODECOY (Ferncastle), and
// their prices changed by 10 %: beside each, plain SQLite finding each item by the same key and
// updating the same fields, in one transaction. Run by hand; figures go in the README.

#include "data/ApplicationSchema.h"
#include "pricelists/InventoryExport.h"
#include "pricelists/PriceChange.h"
#include "pricelists/PriceListLoad.h"
#include "pricelists/PriceListUpdate.h"

#include "platform/db/Database.h"
#include "platform/db/Locations.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

using Clock = std::chrono::steady_clock;
using namespace pricelists;

namespace {

// An odd count gives the median a real middle sample: of three sorted times, timeIt() returns the
// one at index 1.
constexpr int kRuns = 3;
// Writing to a volatile counts as an observable effect, so the compiler cannot drop the loop that
// adds up the bytes.
volatile size_t g_sink = 0;

// Runs prepare() before every measured call but outside the clock, so emptying the tables costs
// the result nothing. Returns the median in milliseconds, which one slow run cannot pull up: times
// of 120, 90 and 300 sort to 90, 120, 300 and give 120.
double timeIt(const std::function<void()> &prepare, const std::function<void()> &fn)
{
    std::vector<double> t;
    for (int r = 0; r < kRuns; ++r) {
        prepare();
        const auto start = Clock::now();
        fn();
        t.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

// The ratio is program time over plain time, so 200 ms against 100 ms prints 2.00x and a figure
// below 1 means the program was faster.
void report(const char *what, double program, double plain)
{
    std::printf("%-52s %10.1f ms %10.1f ms %8.2fx\n", what, program, plain, program / plain);
}

// Item 42 becomes C0000042. The eight characters exactly fill the code column of the fixed-width
// list, which holds up to item 9,999,999; a longer code would push the later columns to the right.
QString code(int i) { return QStringLiteral("C%1").arg(i, 7, 10, QLatin1Char('0')); }

// Builds a fixed-width list, where a field is known only by its offset: code at 0, description at
// 8, group at 68, price at 72, unit at 82, and two more amounts in the columns that end at 98 and
// 109. leftJustified() and rightJustified() pad but do not cut here, so a text wider than its
// column would shift everything after it. Item 1234 gets group G24 (1234 / 50) and line L2 (1234 /
// 500).
QString placemakers(int lines)
{
    QString s;
    for (int i = 0; i < lines; ++i) {
        QString l = code(i).leftJustified(8) + QStringLiteral("Item number %1").arg(i).leftJustified(60) +
                    QStringLiteral("G%1").arg(i / 50 % 100).leftJustified(4) + QStringLiteral("12.50").rightJustified(10) +
                    QStringLiteral("EA").leftJustified(5) + QStringLiteral("7.25").rightJustified(11) +
                    QStringLiteral("9.00").rightJustified(11);
        // The fields end at 109; padding to 149 puts the line name at a fixed offset behind them.
        s += l.leftJustified(149) + QStringLiteral("L%1").arg(i / 500) + QStringLiteral("\r\n");
    }
    return s;
}

// The price is a parameter so that the same codes can be written twice, once for the load and once
// for the update. Item 1234 at 12.50 gives "Line2 stock,C0001234,Item number
// 1234,EA,7.25,12.50,x,3,1". The header row comes first and is not one of the counted items.
QString ferncastle(int lines, const QString &price)
{
    QString s = QStringLiteral("Category,Code,Description,Unit,Cost,Retail,x,On hand,On order\r\n");
    for (int i = 0; i < lines; ++i)
        s += QStringLiteral("Line%1 stock,%2,Item number %3,EA,7.25,%4,x,3,1\r\n").arg(i / 500).arg(code(i)).arg(i).arg(price);
    return s;
}

// The description holds a comma and therefore stands in quotes; without them the row would split
// into one field too many. Groups restart within each line: item 1234 is in L2, and 1234 / 50 % 10
// makes it G4.
QString carters(int lines)
{
    QString s;
    for (int i = 0; i < lines; ++i)
        s += QStringLiteral("%1,\"Item, number %2\",EA,L%3,G%4,7.25,12.50\r\n").arg(code(i)).arg(i).arg(i / 500).arg(i / 50 % 10);
    return s;
}

// Holds the handle without owning it: there is no destructor, so main() opens the connection and
// closes it after the last use.
struct Plain {
    sqlite3 *db = nullptr;
    void exec(const char *sql) const { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

    // The rows a load writes: one item per line (every MATERIALS column bound), a line per 500
    // and a group per 50, in one transaction.
    void insertItems(int lines, bool withLines) const
    {
        // Without the surrounding transaction each INSERT would commit by itself, and the time
        // would be mostly that of the commits.
        exec("BEGIN");
        sqlite3_stmt *count = nullptr;
        // The INSERT below names no columns, so SQLite demands exactly one value per table column.
        // Asking the table for its count keeps the statement valid when the schema gains or loses
        // a column.
        sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM pragma_table_info('MATERIALS')", -1, &count, nullptr);
        sqlite3_step(count);
        const int columns = sqlite3_column_int(count, 0);
        sqlite3_finalize(count);
        QByteArray sql = "INSERT INTO MATERIALS VALUES (";
        // The first placeholder goes without a comma: three columns give "?,?,?".
        for (int c = 0; c < columns; ++c)
            sql += c ? ",?" : "?";
        sql += ")";
        sqlite3_stmt *ins = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), -1, &ins, nullptr);
        sqlite3_stmt *line = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO STKLINE (COYCODE, CNTRLCODE, STKDESC, STKCOY) VALUES (1, ?, ?, ?)", -1, &line, nullptr);
        sqlite3_stmt *group = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO STCKGRP (COYCODE, CNTRLCODE, STKGRP, GRPDESC, STKCOY) VALUES (1, ?, ?, ?, ?)", -1,
                           &group, nullptr);
        for (int i = 0; i < lines; ++i) {
            const QByteArray c = code(i).toUtf8();
            const QByteArray desc = QStringLiteral("Item number %1").arg(i).toUtf8();
            // Placeholders count from 1. The eighth gets the code, the twelfth the description and
            // the others an empty text, so a change in the table's column order has to be followed
            // here.
            for (int k = 1; k <= columns; ++k)
                sqlite3_bind_text(ins, k, k == 8 ? c.constData() : (k == 12 ? desc.constData() : ""), -1, SQLITE_TRANSIENT);
            sqlite3_step(ins);
            // A statement that has been stepped must be reset before new values can be bound to it
            // for the next item.
            sqlite3_reset(ins);
            // True at the first item of a group. Since a multiple of 500 is also a multiple of 50,
            // the line test can sit inside: item 500 writes line L1-CG and group G0, item 550 only
            // group G1. 1,000 items make 2 lines and 20 groups.
            if (withLines && i % 50 == 0) {
                const QByteArray l = QStringLiteral("L%1-CG").arg(i / 500).toUtf8();
                const QByteArray g = QStringLiteral("G%1").arg(i / 50 % 10).toUtf8();
                if (i % 500 == 0) {
                    sqlite3_bind_text(line, 1, l.constData(), -1, SQLITE_TRANSIENT);
                    sqlite3_bind_text(line, 2, l.constData(), -1, SQLITE_TRANSIENT);
                    sqlite3_bind_text(line, 3, l.constData(), -1, SQLITE_TRANSIENT);
                    sqlite3_step(line);
                    sqlite3_reset(line);
                }
                sqlite3_bind_text(group, 1, l.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(group, 2, g.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(group, 3, g.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(group, 4, l.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_step(group);
                sqlite3_reset(group);
            }
        }
        // Finalizing here also matters for the end of main(), because sqlite3_close() refuses to
        // close a connection with statements left on it.
        sqlite3_finalize(ins);
        sqlite3_finalize(line);
        sqlite3_finalize(group);
        exec("COMMIT");
    }

    void selectItems() const
    {
        // Steps through the active items of company 1 in whatever order SQLite finds them; no
        // sorting is asked for.
        sqlite3_stmt *s = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT MATCODE, BARCODE, MATDESC, STKLINE, STKGROUP, SUPPCODE, UNITS, MATPRICE, MATCOST, MATBUY, "
                           "RETURNED, NOITEMS, ITEMSOLD FROM MATERIALS WHERE COYCODE = 1 AND MATACTIVE <> 0",
                           -1, &s, nullptr);
        size_t bytes = 0;
        while (sqlite3_step(s) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(s); ++c) {
                // Fetching the text first turns numbers into text, so the byte count that follows
                // is the length of that text. A null field adds 0.
                sqlite3_column_text(s, c);
                bytes += size_t(sqlite3_column_bytes(s, c));
            }
        sqlite3_finalize(s);
        g_sink = g_sink + bytes;
    }

    // Each item found by its key and its prices written, in one transaction.
    void updateItems(int lines, const char *keyField, const char *suffix, int fields) const
    {
        exec("BEGIN");
        sqlite3_stmt *find = nullptr;
        // The company's key is read through its own tag (the company then only checked).
        const QByteArray company = qstrcmp(keyField, "MATCODECOY") == 0 ? "+COYCODE" : "COYCODE";
        const QByteArray findSql = "SELECT ROWID, STKLINE, STKGROUP, SUPPCODE, BARCODE, STOCKCODE FROM MATERIALS WHERE " +
                                   company + " = 1 AND " + keyField + " = ? LIMIT 1";
        sqlite3_prepare_v2(db, findSql.constData(), -1, &find, nullptr);
        sqlite3_stmt *upd = nullptr;
        // The value of fields picks the statement, the number of prices bound and the place of the
        // row id, so only 2 and 3 fit. With 2, MATCOST is left untouched.
        sqlite3_prepare_v2(db, fields == 3 ? "UPDATE MATERIALS SET MATBUY = ?, MATCOST = ?, MATPRICE = ? WHERE ROWID = ?"
                                           : "UPDATE MATERIALS SET MATBUY = ?, MATPRICE = ? WHERE ROWID = ?",
                           -1, &upd, nullptr);
        for (int i = 0; i < lines; ++i) {
            // The suffix completes the key as it is stored: item 7 with "-PL" is looked up as
            // C0000007-PL.
            const QByteArray key = (code(i) + QString::fromLatin1(suffix)).toUtf8();
            sqlite3_bind_text(find, 1, key.constData(), -1, SQLITE_TRANSIENT);
            // A key without a row skips the UPDATE. A wrong suffix would therefore show only as a
            // plain time that is too short.
            if (sqlite3_step(find) == SQLITE_ROW) {
                const sqlite3_int64 row = sqlite3_column_int64(find, 0);
                for (int k = 1; k <= fields; ++k)
                    sqlite3_bind_double(upd, k, 13.75);
                // The row id follows the prices: parameter 4 after three of them, parameter 3
                // after two.
                sqlite3_bind_int64(upd, fields + 1, row);
                sqlite3_step(upd);
                sqlite3_reset(upd);
            }
            // Reset whether or not a row was found, since the next key cannot be bound before
            // that.
            sqlite3_reset(find);
        }
        sqlite3_finalize(find);
        sqlite3_finalize(upd);
        exec("COMMIT");
    }

    // Every item's four prices read and written back changed, in one transaction.
    void changePrices() const
    {
        exec("BEGIN");
        sqlite3_stmt *read = nullptr;
        sqlite3_prepare_v2(db, "SELECT ROWID, MATBUY, MATCOST, MATPRICE, RETURNED FROM MATERIALS WHERE COYCODE = 1", -1,
                           &read, nullptr);
        // All rows are collected before the first UPDATE, so the SELECT is finished and does not
        // walk a table that is changing under it.
        std::vector<std::pair<sqlite3_int64, std::vector<double>>> rows;
        while (sqlite3_step(read) == SQLITE_ROW)
            rows.push_back({sqlite3_column_int64(read, 0),
                            {sqlite3_column_double(read, 1), sqlite3_column_double(read, 2), sqlite3_column_double(read, 3),
                             sqlite3_column_double(read, 4)}});
        sqlite3_finalize(read);
        sqlite3_stmt *upd = nullptr;
        sqlite3_prepare_v2(db, "UPDATE MATERIALS SET MATBUY = ?, MATCOST = ?, MATPRICE = ?, RETURNED = ? WHERE ROWID = ?", -1,
                           &upd, nullptr);
        for (const auto &r : rows) {
            // The factor 1.1 is the counterpart of the 10.0 per cent main() passes to the program;
            // change both together. A price of 12.50 becomes 13.75, with no rounding here.
            for (int k = 0; k < 4; ++k)
                sqlite3_bind_double(upd, k + 1, r.second[size_t(k)] * 1.1);
            sqlite3_bind_int64(upd, 5, r.first);
            sqlite3_step(upd);
            sqlite3_reset(upd);
        }
        sqlite3_finalize(upd);
        exec("COMMIT");
    }

    // Removes the rows only; the tables and their indexes stay, so the next load has to maintain
    // the same indexes.
    void empty() const
    {
        exec("DELETE FROM MATERIALS; DELETE FROM STKLINE; DELETE FROM STCKGRP;");
    }
};

}  // namespace

int main(int argc, char **argv)
{
    // Set before QApplication is built, because Qt chooses its platform plugin then. A value
    // already in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int lines = argc > 1 ? std::atoi(argv[1]) : 50000;

    // The folder is deleted with this object. It is declared before the database, so it is
    // destroyed after it.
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
    // The file is closed when f leaves the lambda, so the text is fully written before a caller
    // hands the returned path to a load.
    const auto write = [&](const QString &name, const QString &text) {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(text.toUtf8());
        return f.fileName();
    };
    const QString placemakersFile = write(QStringLiteral("placemakers.txt"), placemakers(lines));
    const QString cartersFile = write(QStringLiteral("carters.csv"), carters(lines));

    Plain plain;
    // A second connection to the program's own file, so both sides work on the same tables and
    // indexes.
    sqlite3_open(QFile::encodeName(database.filePath()).constData(), &plain.db);
    // This setting belongs to the connection, not the file. With FULL, SQLite waits for the disk
    // at commit, and the plain side pays for that too.
    sqlite3_exec(plain.db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    std::printf("%d lines\n%-52s %13s %13s %9s\n", lines, "action", "program", "plain SQLite", "ratio");

    LoadOptions o;
    o.suppCode = QStringLiteral("PLACE");
    int loaded = 0;
    // Each of the three runs starts from tables emptied outside the clock; loaded keeps the count
    // of the last run.
    const double pm = timeIt([&] { plain.empty(); },
                             [&] { loaded = loadPriceList(database, 1, Source::Placemakers, o, placemakersFile).loaded; });
    const double pmPlain = timeIt([&] { plain.empty(); }, [&] { plain.insertItems(lines, false); });
    report("Placemakers list loaded into an empty company", pm, pmPlain);
    // A wrong count goes to stderr, apart from the table of figures, and the benchmark goes on.
    if (loaded != lines)
        std::fprintf(stderr, "loaded %d of %d\n", loaded, lines);
    const double ca = timeIt([&] { plain.empty(); },
                             [&] { loaded = loadPriceList(database, 1, Source::CartersGroups, o, cartersFile).loaded; });
    const double caPlain = timeIt([&] { plain.empty(); }, [&] { plain.insertItems(lines, true); });
    report("Carters list with lines and groups loaded", ca, caPlain);

    // The tables still hold insertItems() rows, which have little but a code and a description.
    // Loading the list again gives the export complete items to read.
    plain.empty();
    loadPriceList(database, 1, Source::CartersGroups, o, cartersFile);
    const QString out = dir.filePath(inventoryFileName());
    const double ex = timeIt([] {}, [&] { exportInventory(database, 1, ExportLayout::FullWithDistributor, out); });
    const double exPlain = timeIt([] {}, [&] { plain.selectItems(); });
    report("Inventory exported (full layout)", ex, exPlain);

    // The update: every listed item found and its prices written.
    plain.empty();
    loadPriceList(database, 1, Source::Placemakers, o, placemakersFile);
    // Both prices are five characters long, so the replacement leaves every column at its offset.
    const QString newPrices = write(QStringLiteral("placemakers2.txt"), placemakers(lines).replace(QStringLiteral("12.50"),
                                                                                                   QStringLiteral("13.75")));
    UpdateOptions u;
    u.suppCode = QStringLiteral("PLACE");
    int updated = 0;
    // Nothing is put back between runs: from the second one on, the list brings the same prices
    // again.
    const double up = timeIt([] {}, [&] { updated = updatePriceList(database, 1, UpdateSource::Placemakers, u, newPrices).updated; });
    const double upPlain = timeIt([] {}, [&] { plain.updateItems(lines, "STOCKCODE", "-PL", 3); });
    report("Placemakers update, items found by STOCKCODE", up, upPlain);
    if (updated != lines)
        std::fprintf(stderr, "updated %d of %d\n", updated, lines);

    plain.empty();
    loadPriceList(database, 1, Source::Ferncastle, o, write(QStringLiteral("fern1.csv"), ferncastle(lines, QStringLiteral("12.50"))));
    const QString fern = write(QStringLiteral("fern2.csv"), ferncastle(lines, QStringLiteral("13.75")));
    const double fu = timeIt([] {}, [&] { updated = updatePriceList(database, 1, UpdateSource::Ferncastle, u, fern).updated; });
    // Here the key is the code with "-1", and two prices are written instead of three.
    const double fuPlain = timeIt([] {}, [&] { plain.updateItems(lines, "MATCODECOY", "-1", 2); });
    report("Ferncastle update, items found by MATCODECOY", fu, fuPlain);
    if (updated != lines)
        std::fprintf(stderr, "updated %d of %d\n", updated, lines);

    // Each run raises the prices the run before left, on both sides. The amounts grow, but the
    // number of rows to change stays the same.
    const double pc = timeIt([] {}, [&] { changePrices(database, 1, 10.0, PriceCoverage::AllPrices); });
    const double pcPlain = timeIt([] {}, [&] { plain.changePrices(); });
    report("Prices of every item changed by 10 %", pc, pcPlain);
    sqlite3_close(plain.db);
    return 0;
}
