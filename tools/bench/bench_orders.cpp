// Benchmark of the supplier order window and the order list against plain SQLite on the same
// file, in the same run.
//
//   build/tools/bench/bench_orders [orders]     (default 20,000 orders with 10 lines each)
//
// A generated company: the orders spread over 100 suppliers and two years of dates, a tenth of
// them client orders, each with ten lines of 2,000 items; a charge for every fifth order. For
// each action it prints the time through the program (the real windows, offscreen, showing what
// they show) beside the time of plain SQLite (the sqlite3 C API) running the reads the window
// needs for it, and their ratio. Run by hand; figures go in the README.

#include "data/ApplicationSchema.h"
#include "ordering/StockList.h"
#include "ordering/StockOrder.h"

#include "platform/db/Database.h"
#include "platform/db/Locations.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Navigator.h"

#include <QApplication>
#include <QDir>
#include <QRadioButton>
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

// Odd, so the median is a real middle sample: index 9 / 2 = 4 after sorting, with four samples on
// either side.
constexpr int kRuns = 9;
constexpr int kSuppliers = 100;
constexpr int kItems = 2000;
constexpr int kLinesPerOrder = 10;

// Volatile, so the compiler has to keep the stores of the byte counts, and with them the work of
// adding the counts up.
volatile size_t g_sink = 0;

// Takes the samples by value because it sorts them. With an even count it returns the upper of the
// two middle values. At least one sample is needed, as an empty vector has no element 0.
double median(std::vector<double> t)
{
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

// Hands the run number to fn so that the action can vary or alternate between runs. Whatever fn
// builds and destroys is inside the measured time. The first run, with cold caches, counts as a
// sample too, and the median keeps it from dominating.
double timeIt(const std::function<void(int run)> &fn, int runs = kRuns)
{
    std::vector<double> t;
    for (int r = 0; r < runs; ++r) {
        const auto start = Clock::now();
        fn(r);
        t.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return median(t);
}

void show(const char *what, double program, double plain)
{
    // The ratio is program time over plain time, so 2.00x means the program took twice as long. A
    // plain time of zero prints 0.00 instead of dividing by it.
    std::printf("%-56s %10.2f ms %10.2f ms %8.2fx\n", what, program, plain, plain > 0 ? program / plain : 0.0);
}

// Wraps a connection without owning it: there is no destructor that closes db. generate() lends it
// the program's own handle, while main() opens a separate connection and has to close it itself.
struct Plain {
    sqlite3 *db = nullptr;

    // The caller owns the returned statement and must finalize it. When the SQL does not compile,
    // the message goes to stderr and the result is null, which sqlite3_finalize accepts as a
    // no-op.
    sqlite3_stmt *prepare(const char *sql) const
    {
        sqlite3_stmt *s = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK)
            std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(db));
        return s;
    }
    void exec(const char *sql) const { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

    // Runs a statement with text values, reading up to `limit` rows and every column of them.
    int rows(const char *sql, const std::vector<QByteArray> &values, int limit = 1 << 30) const
    {
        sqlite3_stmt *s = prepare(sql);
        // SQLite numbers parameters from 1, hence the shift. The length -1 reads the text up to
        // its terminating zero, and SQLITE_TRANSIENT makes SQLite take its own copy.
        for (size_t i = 0; i < values.size(); ++i)
            sqlite3_bind_text(s, int(i) + 1, values[i].constData(), -1, SQLITE_TRANSIENT);
        int n = 0;
        size_t bytes = 0;
        // The limit is tested before the step, so reaching it does not fetch one more row. The
        // default of 1 << 30 is in effect no limit.
        while (n < limit && sqlite3_step(s) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(s); ++c) {
                // The text has to be asked for before the byte count: the call converts numbers to
                // text, and the count then refers to that text. The conversion is part of the
                // measured work.
                sqlite3_column_text(s, c);
                bytes += size_t(sqlite3_column_bytes(s, c));
            }
            ++n;
        }
        // The statement is prepared and finalized in each call, so a plain time includes compiling
        // the SQL.
        sqlite3_finalize(s);
        g_sink = g_sink + bytes;
        return n;
    }
};

// Pads to three digits, so 7 gives S007 and 42 gives S042. With 100 suppliers the codes run from
// S000 to S099 and sort as text in number order.
QByteArray supplier(int s) { return "S" + QByteArray::number(s).rightJustified(3, '0'); }

void generate(sqlite3 *handle, int orders)
{
    Plain p{handle};
    // A fixed seed, and mt19937 yields the same sequence everywhere, so two runs with the same
    // order count build the same data. Adding, removing or reordering a pick() call changes all
    // the data generated after it.
    std::mt19937 rng(5);
    // Returns 0 to n - 1. It uses a plain remainder because the results of the standard
    // distributions may differ between library implementations.
    const auto pick = [&rng](int n) { return int(rng() % unsigned(n)); };
    // One transaction around all the inserts. Otherwise each would commit by itself, and the
    // default 20,000 orders alone bring 200,000 line rows.
    p.exec("BEGIN");
    p.exec("UPDATE LQCNTRL SET BUSNAME = 'Harbour Hardware', GSTENABLED = 1, GSTPERCENT = 15 WHERE COYCODE = 1");
    sqlite3_stmt *supp = p.prepare("INSERT INTO LQSUPP (COYNO, SUPPCODE, SUPPCOY, BUSNAME, GSTREG, SUPTRNO) "
                                   "VALUES (1, ?, ?, ?, 1, '10')");
    for (int s = 0; s < kSuppliers; ++s) {
        const QByteArray code = supplier(s);
        sqlite3_bind_text(supp, 1, code.constData(), -1, SQLITE_TRANSIENT);
        // The company number comes first in this key, as in 1-S042; plainShowOrder() looks the
        // supplier up by the same form. The concatenated temporary dies at the end of the
        // statement, so SQLite must copy it.
        sqlite3_bind_text(supp, 2, ("1-" + code).constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(supp, 3, ("Supplier " + code).constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(supp);
        // A reset keeps the old bindings, so each round must bind every parameter again before it
        // steps.
        sqlite3_reset(supp);
    }
    sqlite3_finalize(supp);
    sqlite3_stmt *item = p.prepare("INSERT INTO MATERIALS (COYCODE, MATCODE, MATCODECOY, BARCODE, SUPPCODE, MATDESC, "
                                   "MATPRICE, MATBUY, NOITEMS, ITEMSTOCK, MATACTIVE, UNITS) "
                                   "VALUES (1, ?, ?, ?, ?, ?, 20, 10, 5, 0, 1, 'EA')");
    for (int i = 0; i < kItems; ++i) {
        const QByteArray code = "IT" + QByteArray::number(i).rightJustified(5, '0');
        sqlite3_bind_text(item, 1, code.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(item, 2, (code + "-1").constData(), -1, SQLITE_TRANSIENT);
        // Adding 100000000 keeps the number at nine digits, so item 7 gets 94100000007 and no two
        // items share a barcode.
        sqlite3_bind_text(item, 3, ("94" + QByteArray::number(100000000 + i)).constData(), -1, SQLITE_TRANSIENT);
        // Deals the items out in turn: item 142 goes to S042, and each supplier ends up with 2,000
        // / 100 = 20 items.
        sqlite3_bind_text(item, 4, supplier(i % kSuppliers).constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(item, 5, ("Item " + code).constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(item);
        sqlite3_reset(item);
    }
    sqlite3_finalize(item);
    sqlite3_stmt *header = p.prepare(
        "INSERT INTO STKORDER (SUPPCODE, ORDSUPNO, COYCODE, ORDDATE, ORDERNO, ORDCOYNO, ORDAMOUNT, DESC, STATUS, SENT, "
        "CLIENTCOY, CLICODE) VALUES (?, ?, '1', ?, ?, ?, ?, ?, 0, 0, ?, ?)");
    sqlite3_stmt *line = p.prepare(
        "INSERT INTO ORDDETAIL (COYCODE, SUPPCODE, ORDNOCOY, ORDNUM, LINEITEM, NETAMT, LINEAMT, LINEUNITS, LINEDESC, "
        "UNITCHAR, STOCKNO, ORDPROV) VALUES (1, ?, ?, ?, 'S', 20, ?, ?, ?, 10, ?, 0)");
    sqlite3_stmt *charge = p.prepare("INSERT INTO CREDITORS (COYCODE, SUPPCODE, INVOICENO, INVSUPCOY, INVSUPLNK, AMOUNT) "
                                     "VALUES ('1', ?, ?, ?, ?, 100)");
    const QDate start(2024, 1, 1);
    for (int o = 0; o < orders; ++o) {
        const bool client = pick(10) == 0;
        // A client order draws no supplier, so it uses a different number of random draws than a
        // supplier order. constData() of an empty QByteArray is not null, so the column gets empty
        // text and not NULL.
        const QByteArray supp = client ? QByteArray() : supplier(pick(kSuppliers));
        // Order 7 becomes number 1007 with the key 1007-1. The plain reads for moving to the next
        // order rebuild numbers and keys in this form.
        const QByteArray no = QByteArray::number(1000 + o);
        // pick(730) gives 0 to 729 days, so the dates run from 2024-01-01 to 2025-12-30. ISO text
        // sorts in date order, which the queries ordering by ORDDATE rely on.
        const QByteArray date = start.addDays(pick(730)).toString(Qt::ISODate).toUtf8();
        const QByteArray cli = client ? "C" + QByteArray::number(pick(500)) : QByteArray();
        double total = 0;
        // The lines go in before their header because the header's ORDAMOUNT is the sum that this
        // loop builds up.
        for (int l = 0; l < kLinesPerOrder; ++l) {
            const int units = 1 + pick(20);
            const QByteArray code = "IT" + QByteArray::number(pick(kItems)).rightJustified(5, '0');
            sqlite3_bind_text(line, 1, supp.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(line, 2, (no + "-1").constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(line, 3, no.constData(), -1, SQLITE_TRANSIENT);
            // The same product is added to total below, so header and lines agree: 7 units give
            // 80.5 in both places. Units range from 1 to 20.
            sqlite3_bind_double(line, 4, units * 11.5);
            sqlite3_bind_double(line, 5, units);
            sqlite3_bind_text(line, 6, ("Item " + code).constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(line, 7, code.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_step(line);
            sqlite3_reset(line);
            total += units * 11.5;
        }
        sqlite3_bind_text(header, 1, supp.constData(), -1, SQLITE_TRANSIENT);
        // Ends in the client code for a client order and in the supplier code otherwise, for
        // example 1007-C13 or 1007-S042.
        sqlite3_bind_text(header, 2, (no + "-" + (client ? cli : supp)).constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(header, 3, date.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(header, 4, no.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(header, 5, (no + "-1").constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(header, 6, total);
        sqlite3_bind_text(header, 7, ("Order " + no).constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(header, 8, client ? (cli + "-1").constData() : "", -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(header, 9, cli.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(header);
        sqlite3_reset(header);
        // Client orders are skipped even when their turn comes, so 20,000 orders give about 4,000
        // x 0.9 = 3,600 charges.
        if (!client && o % 5 == 0) {
            const QByteArray inv = "INV" + no;
            sqlite3_bind_text(charge, 1, supp.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(charge, 2, inv.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(charge, 3, (inv + "-" + supp + "-1").constData(), -1, SQLITE_TRANSIENT);
            // The link is the bare order number, without the company suffix. It is the value that
            // the plain reads compare with INVSUPLNK to see whether an order is invoiced.
            sqlite3_bind_text(charge, 4, no.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_step(charge);
            sqlite3_reset(charge);
        }
    }
    sqlite3_finalize(header);
    sqlite3_finalize(line);
    sqlite3_finalize(charge);
    p.exec("COMMIT");
}

// What a list shows: the cells of its first rows.
void readShown(const ui::Grid *grid)
{
    size_t bytes = 0;
    const QAbstractItemModel *model = grid->model();
    // Asks the model for at most 25 rows, so the cells are fetched and formatted as a visible list
    // would need them, and a long list costs no more than a short one.
    for (int r = 0; r < 25 && r < model->rowCount(); ++r)
        for (int c = 0; c < grid->columnCount(); ++c)
            bytes += size_t(model->data(model->index(r, c)).toString().size());
    g_sink = g_sink + bytes;
}

// The reads the order window needs to show an order: the header (the first of the range on the
// supplier tag, or the one after a key), its lines, its supplier and whether it is invoiced.
void plainShowOrder(const Plain &p, const char *headerSql, const std::vector<QByteArray> &headerValues)
{
    // The statement passed in must select the row id, ORDCOYNO, SUPPCODE and ORDERNO first, in
    // that order, since the key values are taken by position below.
    sqlite3_stmt *s = p.prepare(headerSql);
    for (size_t i = 0; i < headerValues.size(); ++i)
        sqlite3_bind_text(s, int(i) + 1, headerValues[i].constData(), -1, SQLITE_TRANSIENT);
    QByteArray key, supp, no;
    // Steps once and uses only the first row, although the statements allow 50. With no row the
    // three values stay empty and the reads below still run.
    if (sqlite3_step(s) == SQLITE_ROW) {
        // The assignment copies the text; SQLite's pointer is not valid after the statement is
        // finalized.
        key = reinterpret_cast<const char *>(sqlite3_column_text(s, 1));
        supp = reinterpret_cast<const char *>(sqlite3_column_text(s, 2));
        no = reinterpret_cast<const char *>(sqlite3_column_text(s, 3));
        for (int c = 0; c < sqlite3_column_count(s); ++c)
            sqlite3_column_text(s, c);
    }
    sqlite3_finalize(s);
    p.rows("SELECT * FROM ORDDETAIL WHERE ORDNOCOY = ? LIMIT 50", {key});
    p.rows("SELECT * FROM LQSUPP WHERE SUPPCOY = ?", {"1-" + supp});
    p.rows("SELECT 1 FROM CREDITORS WHERE INVSUPLNK = ? AND COYCODE = '1' LIMIT 1", {no});
}

}  // namespace

int main(int argc, char **argv)
{
    // Must come before QApplication is constructed, because its constructor chooses the platform
    // plugin. A platform set in the environment is left alone.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int orders = argc > 1 ? std::atoi(argv[1]) : 20000;

    // Deletes the folder with its contents when main() returns. It is declared before the database
    // object and the windows, so it is destroyed after them.
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("program"));
    QDir(dir.path()).mkpath(QStringLiteral("data"));
    // forAlias() below takes no arguments, so the folders, the alias and the schema have to be in
    // place before it is called.
    db::setProgramFolder(QDir(dir.path()).filePath(QStringLiteral("program")));
    db::setAliasFolder(QStringLiteral("KDW"), QDir(dir.path()).filePath(QStringLiteral("data")));
    data::declareApplicationSchema();
    db::Database database = db::Database::forAlias();
    if (!database.isOpen()) {
        std::fprintf(stderr, "%s\n", qPrintable(db::Database::lastOpenError().toString()));
        return 1;
    }
    std::printf("Generating %d orders with %d lines each...\n", orders, kLinesPerOrder);
    const auto started = Clock::now();
    generate(database.handle(), orders);
    std::printf("Generated in %.1f s\n", std::chrono::duration<double>(Clock::now() - started).count());

    Plain plain;
    // A second connection to the same file, with its own page cache. It is opened after generate()
    // has committed, so it sees all the rows.
    sqlite3_open(QFile::encodeName(database.filePath()).constData(), &plain.db);
    std::printf("%-56s %13s %13s %9s\n", "action (company 1)", "program", "plain SQLite", "ratio");

    const char *firstOrder = "SELECT rowid, ORDCOYNO, SUPPCODE, ORDERNO, * FROM STKORDER WHERE COYCODE = ? "
                             "AND SUPPCODE <> '' ORDER BY COYCODE, SUPPCODE, ORDDATE, rowid LIMIT 50";
    // 1. The window opens on every supplier's orders: the first order and its lines shown.
    const double open = timeIt([&](int) {
        // The window is built inside the measured function, so its construction and destruction
        // count. The company is set before show(), and the activation is delivered by hand because
        // main() never enters the event loop.
        TStockOrderForm form;
        form.iCoyCode = 1;
        form.show();
        form.deliverPendingActivation();
        readShown(form.DBGrid1);
        form.hide();
    });
    const double openPlain = timeIt([&](int) { plainShowOrder(plain, firstOrder, {"1"}); });
    show("open the order window (all suppliers)", open, openPlain);
    // What building and showing the window costs alone: a company without orders.
    const double built = timeIt([&](int) {
        // generate() writes orders for company 1 only, so company 7 has none. The difference from
        // the figure above is roughly the cost of fetching and showing the data.
        TStockOrderForm form;
        form.iCoyCode = 7;
        form.show();
        form.deliverPendingActivation();
        form.hide();
    });
    std::printf("%-56s %10.2f ms\n", "  the window alone (a company without orders)", built);

    // S042 is one of the 100 generated suppliers and has about 20,000 x 0.9 / 100 = 180 orders by
    // default.
    const double openOne = timeIt([&](int) {
        TStockOrderForm form;
        form.iCoyCode = 1;
        form.sSuppCode = QStringLiteral("S042");
        form.show();
        form.deliverPendingActivation();
        readShown(form.DBGrid1);
        form.hide();
    });
    const double openOnePlain = timeIt([&](int) {
        plainShowOrder(plain,
                       "SELECT rowid, ORDCOYNO, SUPPCODE, ORDERNO, * FROM STKORDER WHERE COYCODE = ? AND SUPPCODE = ? "
                       "ORDER BY COYCODE, SUPPCODE, ORDDATE, rowid LIMIT 50",
                       {"1", "S042"});
    });
    show("open the order window (one supplier)", openOne, openOnePlain);

    // 2. Moving to the next order.
    TStockOrderForm form;
    // This window is opened once, outside the timing, and keeps its position between runs. The
    // measurements of moving and jumping both use it, in this order.
    form.iCoyCode = 1;
    form.show();
    form.deliverPendingActivation();
    // Each press starts where the last one ended, so 25 runs walk 25 orders onward from the first.
    const double next = timeIt(
        [&](int) {
            form.DBNavigator1->press(ui::Navigator::Next);
            readShown(form.DBGrid1);
        },
        25);
    // The window holds a page of headers: moving reads the next order's lines and whether it is
    // invoiced (and its supplier when that changes).
    const double nextPlain = timeIt(
        [&](int r) {
            // Steps of seven spread the reads over the table: run 3 reads order 1021 and run 24
            // order 1168.
            const QByteArray no = QByteArray::number(1000 + 7 * r);
            plain.rows("SELECT * FROM ORDDETAIL WHERE ORDNOCOY = ? LIMIT 50", {no + "-1"});
            plain.rows("SELECT COYCODE FROM CREDITORS WHERE INVSUPLNK = ?", {no});
        },
        25);
    show("move to the next order", next, nextPlain);
    const double last = timeIt([&](int r) {
        // Run 0 jumps to the last order, run 1 back to the first, and so on, so no press asks for
        // the place the window is already at.
        form.DBNavigator1->press(r % 2 ? ui::Navigator::First : ui::Navigator::Last);
        readShown(form.DBGrid1);
    });
    // Reversing every sort column gives the exact reverse order, so the first row is the last
    // order. This side reads the last order in each run and does not alternate.
    const double lastPlain = timeIt([&](int) {
        plainShowOrder(plain,
                       "SELECT rowid, ORDCOYNO, SUPPCODE, ORDERNO, * FROM STKORDER WHERE COYCODE = ? AND SUPPCODE <> '' "
                       "ORDER BY COYCODE DESC, SUPPCODE DESC, ORDDATE DESC, rowid DESC LIMIT 50",
                       {"1"});
    });
    show("jump to the first or last order", last, lastPlain);
    form.hide();

    // 3. The order list: opened, a keystroke of the supplier search, "By date".
    const char *count = "SELECT COUNT(*) FROM STKORDER WHERE COYCODE = ?";
    const double listOpen = timeIt([&](int) {
        TStockListForm list;
        list.iCoyCode = 1;
        list.show();
        list.deliverPendingActivation();
        readShown(list.DBGrid1);
        list.hide();
    });
    const double listOpenPlain = timeIt([&](int) {
        plain.rows(count, {"1"});
        plain.rows("SELECT rowid, ORDERNO, DESC, ORDDATE, ORDAMOUNT, SUPPCODE, CLICODE FROM STKORDER WHERE COYCODE = ? "
                   "ORDER BY SUPPCODE, ORDDATE, rowid LIMIT 100",
                   {"1"});
    });
    show("open the order list", listOpen, listOpenPlain);

    TStockListForm list;
    // Opened once outside the timing; the search and the change of order below both work on this
    // list.
    list.iCoyCode = 1;
    list.show();
    list.deliverPendingActivation();
    const double key = timeIt([&](int r) {
        // The text differs from that of the run before, so each run is a real change. S04 matches
        // the ten suppliers S040 to S049, S042 just one.
        list.SuppSrchEdit->setText(r % 2 ? QStringLiteral("S04") : QStringLiteral("S042"));
        readShown(list.DBGrid1);
    });
    const double keyPlain = timeIt([&](int r) {
        // Follows the same odd and even runs as the program side. The leading % matches anywhere
        // in the code, so no index can narrow the search.
        const QByteArray like = r % 2 ? "%S04%" : "%S042%";
        plain.rows("SELECT COUNT(*) FROM STKORDER WHERE COYCODE = ? AND UPPER(SUPPCODE) LIKE UPPER(?)", {"1", like});
        plain.rows("SELECT rowid, ORDERNO, DESC, ORDDATE, ORDAMOUNT, SUPPCODE, CLICODE FROM STKORDER WHERE COYCODE = ? "
                   "AND UPPER(SUPPCODE) LIKE UPPER(?) ORDER BY rowid LIMIT 100",
                   {"1", like});
    });
    show("a keystroke of the supplier search", key, keyPlain);
    // Removes the search text first, because the plain queries for the next measurement read the
    // company's orders without a supplier filter.
    list.SuppSrchEdit->clear();
    const double byDate = timeIt([&](int r) {
        // Even runs choose item 1 and odd runs item 0. The plain side pairs them with ordering by
        // ORDDATE and by SUPPCODE, so the two must change together.
        list.RadioGroup1->setItemIndex(r % 2 ? 0 : 1);
        readShown(list.DBGrid1);
    });
    const double byDatePlain = timeIt([&](int r) {
        plain.rows(count, {"1"});
        plain.rows(r % 2 ? "SELECT rowid, ORDERNO, DESC, ORDDATE, ORDAMOUNT, SUPPCODE, CLICODE FROM STKORDER WHERE "
                           "COYCODE = ? ORDER BY SUPPCODE, ORDDATE, rowid LIMIT 100"
                         : "SELECT rowid, ORDERNO, DESC, ORDDATE, ORDAMOUNT, SUPPCODE, CLICODE FROM STKORDER WHERE "
                           "COYCODE = ? ORDER BY ORDDATE, rowid LIMIT 100",
                   {"1"});
    });
    show("\"By date\" (and back by supplier)", byDate, byDatePlain);
    list.hide();
    // Plain has no destructor, so the connection is closed by hand. Its statements have been
    // finalized by then, which sqlite3_close requires.
    sqlite3_close(plain.db);
    return 0;
}
