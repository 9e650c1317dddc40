// Benchmark of the stocktake, replenishment and requisitions against plain SQLite on the same
// file, in the same run.
//
//   build/tools/bench/bench_replenish [items] [requisitions]   (default 50,000 and 20,000)
//
// A generated company: the items spread over 200 suppliers, one in ten of them at or below its
// minimum level and replenished automatically; requisitions over two years with three lines
// each. For each action it prints the time through the program (the routines and windows the
// user's buttons run, offscreen; reports laid out page by page) beside the time of plain SQLite
// (the sqlite3 C API) doing the same reads and writes, and their ratio. Run by hand; figures go
// in the README.

#include "data/ApplicationSchema.h"
#include "ordering/Replenishment.h"
#include "ordering/RequisitionReport.h"
#include "ordering/StkReplenishReport.h"
#include "stock/StockTake.h"
#include "stock/StockTakeRecords.h"

#include "platform/db/Database.h"
#include "platform/db/Locations.h"
#include "platform/ui/Grid.h"

#include <QApplication>
#include <QDir>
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

// Items are dealt out over the suppliers in turn, so with the default 50,000 items each supplier
// has 250, about 25 of them due. supplier() pads to three digits, so codes keep one width up to
// 999.
constexpr int kSuppliers = 200;

// Volatile, so each write to it counts as a visible effect and the compiler cannot drop the reads
// whose sizes are added here.
volatile size_t g_sink = 0;

// Takes its own copy of the times because it sorts them. The list must not be empty. For an odd
// count the result is the true middle: 5 runs give index 2 of the sorted times. An even count
// gives the upper of the two middle values.
double median(std::vector<double> t)
{
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

// The median of `runs` timed calls; `reset` runs untimed before each.
double timeIt(const std::function<void(int run)> &fn, int runs, const std::function<void()> &reset = {})
{
    std::vector<double> t;
    for (int r = 0; r < runs; ++r) {
        // An empty function object tests false, so callers without a reset skip this. It must stay
        // ahead of the clock's start, or the preparation would count as part of the action.
        if (reset)
            reset();
        const auto start = Clock::now();
        fn(r);
        t.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return median(t);
}

void show(const char *what, double program, double plain)
{
    // A ratio above 1 means the program took longer than plain SQLite. A plain time of zero prints
    // 0.00 instead of dividing by it.
    std::printf("%-60s %10.2f ms %10.2f ms %8.2fx\n", what, program, plain, plain > 0 ? program / plain : 0.0);
}

// A thin wrapper over a raw connection that it does not own: there is no destructor, so whoever
// opened the handle closes it. generate() wraps the program's own handle in one, main() opens a
// second connection for the baselines. Errors go to stderr and the run carries on, so a printed
// time counts only if stderr stayed quiet.
struct Plain {
    sqlite3 *db = nullptr;

    // The caller finalizes the returned statement. On an SQL error the message is printed and the
    // result is null, as SQLite leaves it.
    sqlite3_stmt *prepare(const char *sql) const
    {
        sqlite3_stmt *s = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK)
            std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(db));
        return s;
    }
    void exec(const char *sql) const
    {
        char *error = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            std::fprintf(stderr, "%s: %s\n", sql, error);
            // The message is allocated by SQLite and has to be released with its own function.
            sqlite3_free(error);
        }
    }
    // Runs a statement with text values, reading every column of every row.
    int rows(const char *sql, const std::vector<QByteArray> &values) const
    {
        sqlite3_stmt *s = prepare(sql);
        // SQLite numbers parameters from 1, the vector from 0. SQLITE_TRANSIENT makes SQLite keep
        // its own copy of the text.
        for (size_t i = 0; i < values.size(); ++i)
            sqlite3_bind_text(s, int(i) + 1, values[i].constData(), -1, SQLITE_TRANSIENT);
        int n = 0;
        size_t bytes = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(s); ++c) {
                // Asking for text makes SQLite fetch the value and convert numbers, so the
                // baseline pays for reading the column. The byte count taken next is then the
                // length of that text.
                sqlite3_column_text(s, c);
                bytes += size_t(sqlite3_column_bytes(s, c));
            }
            ++n;
        }
        sqlite3_finalize(s);
        g_sink = g_sink + bytes;
        return n;
    }
};

// 7 becomes S007, and itemCode(42) becomes IT000042. The fixed width makes text order the same as
// number order, which matters to the queries that sort by code.
QByteArray supplier(int s) { return "S" + QByteArray::number(s).rightJustified(3, '0'); }
QByteArray itemCode(int i) { return "IT" + QByteArray::number(i).rightJustified(6, '0'); }

// Fills company 1 through the given connection in a single transaction. The generator has a fixed
// seed, so the same arguments give the same stock levels, flags and requisition lines; only the
// dates move with the current day. Adding, removing or reordering a pick() call changes the values
// drawn after it, and so the data that earlier figures were measured on.
void generate(sqlite3 *handle, int items, int requisitions)
{
    Plain p{handle};
    std::mt19937 rng(11);
    // Gives 0 to n - 1. n must be above zero because it is the divisor, so requisitions can only
    // be generated when there is at least one item.
    const auto pick = [&rng](int n) { return int(rng() % unsigned(n)); };
    // One transaction for all the inserts; otherwise each row would be committed to disk on its
    // own.
    p.exec("BEGIN");
    // An UPDATE, so it takes effect only on a company row that is already there; it does not
    // create one.
    p.exec("UPDATE LQCNTRL SET BUSNAME = 'Harbour Hardware', GSTENABLED = 1, GSTPERCENT = 15 WHERE COYCODE = 1");
    p.exec("INSERT INTO STKCNTRL (COYCODE, STKKEY, STKKEYCOY, LASTSTKORD, BOOKLIST) VALUES (1, 'MAIN', 'MAIN-1', 1000, 0)");
    sqlite3_stmt *supp = p.prepare("INSERT INTO LQSUPP (COYNO, SUPPCODE, SUPPCOY, BUSNAME) VALUES (1, ?, ?, ?)");
    for (int s = 0; s < kSuppliers; ++s) {
        const QByteArray code = supplier(s);
        sqlite3_bind_text(supp, 1, code.constData(), -1, SQLITE_TRANSIENT);
        // The joined text is a temporary that dies at the end of this statement, before the step
        // below reads it. The copy made by SQLITE_TRANSIENT is what keeps the binding valid.
        sqlite3_bind_text(supp, 2, ("1-" + code).constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(supp, 3, ("Supplier " + code).constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(supp);
        // A reset allows the next step but keeps the old bindings, so each pass has to bind every
        // parameter again.
        sqlite3_reset(supp);
    }
    sqlite3_finalize(supp);
    // The nine parameters are, in order, MATCODE, MATCODECOY, BARCODE, SUPPCODE, MATDESC,
    // SRCHNAME, NOITEMS, ITEMWARN and AUTOLOAD. The fixed TOTAL_ORD of 12 and MATACTIVE of 1 let a
    // due item pass the replenishment baseline's other conditions.
    sqlite3_stmt *item = p.prepare(
        "INSERT INTO MATERIALS (COYCODE, MATCODE, MATCODECOY, BARCODE, SUPPCODE, MATDESC, SRCHNAME, MATPRICE, MATBUY, "
        "NOITEMS, ITEMSTOCK, ITEMWARN, TOTAL_ORD, AUTOLOAD, MATACTIVE, NONSTOCK, STKLINE, UNITS) "
        "VALUES (1, ?, ?, ?, ?, ?, ?, 20, 10, ?, 0, ?, 12, ?, 1, 0, 'LINE', 'EA')");
    for (int i = 0; i < items; ++i) {
        const QByteArray code = itemCode(i);
        // Drawn for each item, so one in ten is an average and the number due differs a little
        // between suppliers.
        const bool due = pick(10) == 0;
        sqlite3_bind_text(item, 1, code.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(item, 2, (code + "-1").constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(item, 3, ("94" + QByteArray::number(100000000 + i)).constData(), -1, SQLITE_TRANSIENT);
        // Dealt round by remainder: items 0, 200 and 400 all go to S000.
        sqlite3_bind_text(item, 4, supplier(i % kSuppliers).constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(item, 5, ("Item " + code).constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(item, 6, ("ALT" + code).constData(), -1, SQLITE_TRANSIENT);
        // The minimum bound below is 5, so a due item with 2 is under it and the others, with 20
        // to 69, are well above.
        sqlite3_bind_double(item, 7, due ? 2 : 20 + pick(50));
        sqlite3_bind_double(item, 8, 5);
        // Due items always have the flag, and about half of the others do too, so a query cannot
        // find the due ones by the flag alone. The second draw is made only when the item is not
        // due.
        sqlite3_bind_int(item, 9, due || pick(2) == 0 ? 1 : 0);
        sqlite3_step(item);
        sqlite3_reset(item);
    }
    sqlite3_finalize(item);
    sqlite3_stmt *req = p.prepare("INSERT INTO LQREQUISITION (COYCODE, REQNOCOY, REQNO, WHOFOR, REASON, REQDATE, DRAWDOWN) "
                                  "VALUES (1, ?, ?, ?, 'Workshop use', ?, 1)");
    sqlite3_stmt *line = p.prepare("INSERT INTO LQREQDET (COYCODE, REQNOCOY, REQNO, MATCODE, QUANTITY) VALUES (1, ?, ?, ?, ?)");
    const QDate start = QDate::currentDate().addDays(-730);
    for (int r = 0; r < requisitions; ++r) {
        const QByteArray no = "REQ-" + QByteArray::number(100000 + r);
        const QByteArray key = no + "-1";
        // Spreads the requisitions evenly in integer arithmetic. Of 20,000, number 0 falls on the
        // first day, number 10,000 on day 365 and the last, 19,999, on day 729, which is
        // yesterday. That is about 27 a day.
        const QByteArray date = start.addDays(r * 730 / std::max(1, requisitions)).toString(Qt::ISODate).toUtf8();
        sqlite3_bind_text(req, 1, key.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(req, 2, no.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(req, 3, ("Employee " + QByteArray::number(pick(40))).constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(req, 4, date.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(req);
        sqlite3_reset(req);
        for (int l = 0; l < 3; ++l) {
            sqlite3_bind_text(line, 1, key.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(line, 2, no.constData(), -1, SQLITE_TRANSIENT);
            // The code is drawn below the item count, so it always exists in MATERIALS. The three
            // draws are independent, and one requisition may name the same item twice.
            sqlite3_bind_text(line, 3, itemCode(pick(items)).constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(line, 4, 1 + pick(5));
            sqlite3_step(line);
            sqlite3_reset(line);
        }
    }
    sqlite3_finalize(req);
    sqlite3_finalize(line);
    // Until this commit the second connection opened in main() would not see any of the rows.
    p.exec("COMMIT");
}

// What a list shows: the cells of its first rows.
void readShown(const ui::Grid *grid)
{
    // Reads at most 25 rows, through the model's display text as a view would, so a list that
    // fetches lazily is not charged for rows beyond those.
    size_t bytes = 0;
    const QAbstractItemModel *model = grid->model();
    for (int r = 0; r < 25 && r < model->rowCount(); ++r)
        for (int c = 0; c < grid->columnCount(); ++c)
            bytes += size_t(model->data(model->index(r, c)).toString().size());
    g_sink = g_sink + bytes;
}

}  // namespace

int main(int argc, char **argv)
{
    // Has to be set before QApplication is constructed, since the platform plugin is chosen there.
    // A platform already set by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int items = argc > 1 ? std::atoi(argv[1]) : 50000;
    const int requisitions = argc > 2 ? std::atoi(argv[2]) : 20000;

    // Removes the folder and its contents when it is destroyed. It is declared before the
    // database, so it is destroyed after it.
    QTemporaryDir dir(QDir::temp().filePath(QStringLiteral("bench_replenish-XXXXXX")));
    QDir(dir.path()).mkpath(QStringLiteral("program"));
    QDir(dir.path()).mkpath(QStringLiteral("data"));
    // The folders, the alias and the schema are all set up before forAlias() opens the database.
    db::setProgramFolder(QDir(dir.path()).filePath(QStringLiteral("program")));
    db::setAliasFolder(QStringLiteral("KDW"), QDir(dir.path()).filePath(QStringLiteral("data")));
    data::declareApplicationSchema();
    db::Database database = db::Database::forAlias();
    if (!database.isOpen()) {
        std::fprintf(stderr, "%s\n", qPrintable(db::Database::lastOpenError().toString()));
        return 1;
    }
    std::printf("Generating %d items of %d suppliers and %d requisitions...\n", items, kSuppliers, requisitions);
    const auto started = Clock::now();
    generate(database.handle(), items, requisitions);
    std::printf("Generated in %.1f s\n", std::chrono::duration<double>(Clock::now() - started).count());

    Plain plain;
    // A separate connection to the same file, so both sides work on the same data but the
    // baselines bypass the program's own database class.
    sqlite3_open(QFile::encodeName(database.filePath()).constData(), &plain.db);
    // Two connections share the file, so a lock held by the other one is waited for up to five
    // seconds instead of failing at once.
    sqlite3_busy_timeout(plain.db, 5000);
    std::printf("%-60s %13s %13s %9s\n", "action (company 1)", "program", "plain SQLite", "ratio");

    // 1. The stocktake: loading every item, opening the window on it, updating the stock.
    const auto clearTake = [&] { plain.exec("DELETE FROM STKTAKE"); };
    // The table is emptied before each run on both sides, so each load starts without a stocktake.
    const double load = timeIt([&](int) { stock::loadStockTake(database, 1, {}); }, 5, clearTake);
    const double loadPlain = timeIt(
        [&](int) {
            // Takes the write lock at the start, so the check for an existing stocktake and the
            // insert belong to one uninterrupted write.
            plain.exec("BEGIN IMMEDIATE");
            plain.rows("SELECT 1 FROM STKTAKE WHERE COYCODE = 1 LIMIT 1", {});
            plain.exec("INSERT INTO STKTAKE (COYCODE, LINKCODE, MATCODE, BARCODE, MATDESC, NOITEMS, AUTHOR, STKAMOUNT, "
                       "SRCHNAME) SELECT COYCODE, LINKCODE, MATCODE, BARCODE, MATDESC, NOITEMS, AUTHOR, 0, SRCHNAME "
                       "FROM MATERIALS WHERE COYCODE = 1 AND NONSTOCK = 0 ORDER BY MATCODE");
            plain.exec("COMMIT");
        },
        5, clearTake);
    show("load the stocktake from every item", load, loadPlain);

    // Relies on the stocktake left by the last plain load above, since the reset runs before a
    // load and not after it. The form is local to the lambda, so its construction and destruction
    // are timed as well.
    const double open = timeIt(
        [&](int) {
            TStockTakeForm form;
            form.iCoyCode = 1;
            form.show();
            // main() never enters the event loop, so the pending activation is delivered by hand
            // before the grid is read.
            form.deliverPendingActivation();
            readShown(form.DBGrid1);
            form.hide();
        },
        9);
    const double openPlain = timeIt(
        [&](int) {
            plain.rows("SELECT BUSNAME FROM LQCNTRL WHERE COYCODE = 1", {});
            plain.rows("SELECT BOOKLIST FROM STKCNTRL WHERE COYCODE = 1 LIMIT 1", {});
            plain.rows("SELECT rowid, * FROM STKTAKE WHERE COYCODE = 1 ORDER BY MATCODE LIMIT 50", {});
        },
        9);
    show("open the stocktake window", open, openPlain);
    const double built = timeIt(
        [&](int) {
            TStockTakeForm form;
            // Only company 1 was given a stocktake, so this measures the window without its rows.
            // There is no plain counterpart, hence no ratio.
            form.iCoyCode = 7;
            form.show();
            form.deliverPendingActivation();
            form.hide();
        },
        9);
    std::printf("%-60s %10.2f ms\n", "  the window alone (a company without a stocktake)", built);

    // Counts typed for every item (a tenth of them different), then "Update stock"; the run
    // loads the stocktake again before each update.
    const auto loadCounted = [&] {
        clearTake();
        stock::loadStockTake(database, 1, {});
        // The comparison yields 1 or 0, so every tenth rowid is counted one higher: 30 in stock
        // becomes 31 there and stays 30 elsewhere.
        plain.exec("UPDATE STKTAKE SET STKAMOUNT = NOITEMS + (rowid % 10 = 0)");
    };
    const double update = timeIt([&](int) { stock::updateStockFromTake(database, 1); }, 3, loadCounted);
    const double updatePlain = timeIt(
        [&](int) {
            // The EXISTS test limits the write to items whose count differs: 31 against 30 is
            // updated, 30 against 30 is left alone. A null stock level compares as 0. The changes
            // are kept, so the sections below start from the stock these runs leave behind.
            plain.exec("BEGIN IMMEDIATE");
            plain.exec("UPDATE MATERIALS SET NOITEMS = (SELECT T.STKAMOUNT FROM STKTAKE T WHERE T.COYCODE = "
                       "MATERIALS.COYCODE AND T.MATCODE = MATERIALS.MATCODE LIMIT 1) WHERE COYCODE = 1 AND "
                       "COALESCE(NONSTOCK, 0) = 0 AND EXISTS (SELECT T.STKAMOUNT FROM STKTAKE T WHERE T.COYCODE = "
                       "MATERIALS.COYCODE AND T.MATCODE = MATERIALS.MATCODE AND T.STKAMOUNT <> COALESCE(MATERIALS.NOITEMS, 0))");
            plain.exec("DELETE FROM STKTAKE WHERE COYCODE = 1");
            plain.exec("COMMIT");
        },
        3, loadCounted);
    show("update the stock from the stocktake", update, updatePlain);

    // 2. Replenishment: one supplier's run (a new order each time), the report over all.
    int supplierNo = 0;
    const double run = timeIt(
        [&](int) {
            ordering::ReplenishRun r;
            r.coyCode = 1;
            // The counter is shared with the plain runs below. Nine runs here use S000 to S008 and
            // the next nine S009 to S017, so no run meets a supplier that an earlier one has
            // already replenished.
            r.suppCode = QString::fromLatin1(supplier(supplierNo++ % kSuppliers));
            ordering::replenish(database, r);
        },
        9);
    const double runPlain = timeIt(
        [&](int) {
            const QByteArray supp = supplier(supplierNo++ % kSuppliers);
            plain.exec("BEGIN IMMEDIATE");
            // The due items are collected and the query finalized before anything is written, so
            // MATERIALS is not updated while a query is still walking it.
            std::vector<std::pair<qint64, QByteArray>> due;
            sqlite3_stmt *s = plain.prepare(
                "SELECT rowid, MATCODE, MATDESC, TOTAL_ORD, MATBUY, MATPRICE FROM MATERIALS WHERE COYCODE = 1 AND "
                "SUPPCODE = ? AND AUTOLOAD = 1 AND NOITEMS <= ITEMWARN AND MATACTIVE = 1 AND TOTAL_ORD <> 0 ORDER BY MATCODE");
            sqlite3_bind_text(s, 1, supp.constData(), -1, SQLITE_TRANSIENT);
            // The text pointer is valid only until the next step, so the code is copied into a
            // QByteArray at once.
            while (sqlite3_step(s) == SQLITE_ROW)
                due.emplace_back(sqlite3_column_int64(s, 0), reinterpret_cast<const char *>(sqlite3_column_text(s, 1)));
            sqlite3_finalize(s);
            // Raised and read back inside the same write transaction, so no other connection can
            // take a number in between.
            plain.exec("UPDATE STKCNTRL SET LASTSTKORD = LASTSTKORD + 1 WHERE COYCODE = 1");
            plain.rows("SELECT LASTSTKORD FROM STKCNTRL WHERE COYCODE = 1", {});
            plain.exec("INSERT INTO STKORDER (ORDERNO, SENT, COYCODE, DESC, SUPPCODE, ORDCOYNO, ORDSUPNO, ORDAMOUNT, STATUS) "
                       "VALUES ('P1', 0, '1', 'Stock replenishment order', 'X', 'P1-1', 'P1-X', 0, 0)");
            sqlite3_stmt *line = plain.prepare(
                "INSERT INTO ORDDETAIL (COYCODE, SUPPCODE, ORDNOCOY, ORDNUM, STOCKNO, LINEDESC, LINEUNITS, UNITCHAR, "
                "LINEAMT, ORDPROV, NETAMT) VALUES (1, ?, 'P1-1', 'P1', ?, 'Item', 12, 5, 60, 0, 20)");
            // Addresses the row by the rowid collected above, which is SQLite's direct lookup and
            // needs no search by code.
            sqlite3_stmt *onOrder = plain.prepare("UPDATE MATERIALS SET ITEMSTOCK = ITEMSTOCK + 12 WHERE rowid = ?");
            for (const auto &[recNo, code] : due) {
                sqlite3_bind_text(line, 1, supp.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(line, 2, code.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_step(line);
                sqlite3_reset(line);
                sqlite3_bind_int64(onOrder, 1, recNo);
                sqlite3_step(onOrder);
                sqlite3_reset(onOrder);
            }
            sqlite3_finalize(line);
            sqlite3_finalize(onOrder);
            plain.exec("UPDATE STKORDER SET ORDAMOUNT = ORDAMOUNT + 1 WHERE ORDCOYNO = 'P1-1'");
            plain.exec("COMMIT");
        },
        9);
    show("replenish one supplier (a new order)", run, runPlain);

    const double replenishReport = timeIt(
        [&](int) {
            TStkReplenishReport rpt;
            rpt.iCoyCode = 1;
            const report::Document doc = rpt.report(database)->render();
            g_sink = g_sink + size_t(doc.pages.size());
        },
        3);
    // Reads rows only and lays nothing out. It is the baseline for both report lines, so the ratio
    // of the laid-out one includes work that plain SQLite does not do.
    const double replenishReportPlain = timeIt(
        [&](int) {
            plain.rows("SELECT SUPPCODE, BUSNAME FROM LQSUPP WHERE COYNO = 1", {});
            plain.rows("SELECT SUPPCODE, MATCODE, MATDESC, MATBUY, TOTAL_ORD FROM MATERIALS WHERE COYCODE = 1 AND "
                       "AUTOLOAD = 1 AND ITEMWARN >= NOITEMS AND SUPPCODE <> '' AND ITEMWARN <> 0 AND MATACTIVE = 1 "
                       "ORDER BY SUPPCODE, MATCODE",
                       {});
        },
        3);
    const double replenishRead = timeIt(
        [&](int) {
            TStkReplenishReport rpt;
            rpt.iCoyCode = 1;
            // Builds the report without calling render(). The null test merely uses the result,
            // adding 1 to the sink when there is a report.
            g_sink = g_sink + size_t(rpt.report(database) != nullptr);
        },
        3);
    show("the replenishment report: its rows read", replenishRead, replenishReportPlain);
    show("the replenishment report: rows read and every page laid out", replenishReport, replenishReportPlain);

    // 3. The requisitions report over the last 30 days, and the dialog's test.
    const QDate to = QDate::currentDate();
    // Both ends are included. The generated dates stop at yesterday, so with the default 20,000
    // requisitions the range holds about 820 of them, or some 2,460 lines.
    const QDate from = to.addDays(-30);
    // ISO dates sort as text in date order, which is what lets BETWEEN work on them in the plain
    // queries.
    const QByteArray fromText = from.toString(Qt::ISODate).toUtf8(), toText = to.toString(Qt::ISODate).toUtf8();
    const double reqReport = timeIt(
        [&](int) {
            // The test is part of the timed action, as it is in the plain version. If the range
            // had no lines, the run would end here and its time would cover the test alone.
            if (!TRequisitionReport::rangeHasLines(database, 1, from, to))
                return;
            TRequisitionReport rpt;
            rpt.iCoyCode = 1;
            rpt.dBegDate = from;
            rpt.dEndDate = to;
            const report::Document doc = rpt.report(database)->render();
            g_sink = g_sink + size_t(doc.pages.size());
        },
        5);
    const double reqReportPlain = timeIt(
        [&](int) {
            plain.rows("SELECT 1 FROM LQREQUISITION R, LQREQDET D WHERE R.COYCODE = 1 AND D.REQNOCOY = R.REQNOCOY "
                       "AND (R.REQDATE BETWEEN ? AND ?) LIMIT 1",
                       {fromText, toText});
            // The LEFT JOIN keeps a requisition that has no lines. The inner query takes the
            // description from the matching item with the lowest rowid and gives null when there
            // is none, so an unknown code does not lose its line.
            plain.rows("SELECT R.REQNOCOY, R.REQNO, R.REQDATE, R.WHOFOR, R.REASON, D.MATCODE, (SELECT M.MATDESC FROM "
                       "MATERIALS M WHERE M.COYCODE = R.COYCODE AND M.MATCODE = D.MATCODE ORDER BY M.rowid LIMIT 1), "
                       "D.QUANTITY, D.rowid FROM LQREQUISITION R LEFT JOIN LQREQDET D ON D.REQNOCOY = R.REQNOCOY "
                       "WHERE R.COYCODE = ? AND (R.REQDATE BETWEEN ? AND ?) ORDER BY R.rowid, D.rowid",
                       {"1", fromText, toText});
        },
        5);
    const double reqRead = timeIt(
        [&](int) {
            if (!TRequisitionReport::rangeHasLines(database, 1, from, to))
                return;
            TRequisitionReport rpt;
            rpt.iCoyCode = 1;
            rpt.dBegDate = from;
            rpt.dEndDate = to;
            g_sink = g_sink + size_t(rpt.report(database) != nullptr);
        },
        5);
    // The gap between this line and the next is the cost of laying out the pages, since both are
    // set against the same plain time.
    show("the requisitions report, 30 days: its rows read", reqRead, reqReportPlain);
    show("the requisitions report, 30 days: read and laid out", reqReport, reqReportPlain);
    // SQLite refuses to close a connection that still has open statements; rows() and the
    // replenishment baseline finalize theirs, so none is left here.
    sqlite3_close(plain.db);
    return 0;
}
