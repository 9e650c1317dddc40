// Benchmark of the client order window and of consolidation against plain SQLite on the same
// file, in the same run.
//
//   build/tools/bench/bench_clientorders [orders] [invoices]   (default 5,000 and 100,000)
//
// A generated company: open client orders of 500 customers with ten lines each over 200
// suppliers and 2,000 items, and a book of invoices of which every hundredth carries a client
// order's number (an invoiced order). For each action it prints the time through the program
// (the real windows, offscreen, or the consolidation routine) beside the time of plain SQLite
// (the sqlite3 C API) doing the reads and writes the action needs, and their ratio. Run by hand;
// figures go in the README.

#include "data/ApplicationSchema.h"
#include "ordering/ClientOrderPosting.h"
#include "ordering/ClientOrders.h"

#include "platform/db/Database.h"
#include "platform/db/Locations.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Navigator.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <vector>

using Clock = std::chrono::steady_clock;

namespace {

// Odd, so the median is a real middle sample. Section 3 of main also uses the run number to choose
// suppliers, 0 to 8 for the program and 100 to 108 for plain SQLite, so this must stay at 100 or
// less.
constexpr int kRuns = 9;
// Item i belongs to supplier i % 200, which gives each supplier ten of the 2,000 items. The plain
// consolidation uses suppliers from 100 up, so there must be at least 100 + kRuns.
constexpr int kSuppliers = 200;
constexpr int kItems = 2000;
constexpr int kCustomers = 500;
constexpr int kLinesPerOrder = 10;

// Results of the timed reads are added here. Being volatile, it forces the writes to happen, so
// the compiler can't drop a read as unused.
volatile size_t g_sink = 0;

// Takes a copy, so sorting leaves the caller's samples alone. With 9 samples it returns index 4,
// with 25 index 12; an even count gives the upper of the two middle ones. The list must not be
// empty.
double median(std::vector<double> t)
{
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

// Passes the run number to fn so that each run can work on different data. There is no warm-up: a
// slow first run stays among the samples, and the median keeps it from dominating. What one run
// changes in the database or a window is still there for the next. runs must be at least 1.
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

// The ratio is program over plain, so 2.00x means the program took twice as long. A plain time of
// zero prints 0.00x instead of dividing by it.
void show(const char *what, double program, double plain)
{
    std::printf("%-56s %10.2f ms %10.2f ms %8.2fx\n", what, program, plain, plain > 0 ? program / plain : 0.0);
}

// A thin wrapper round a connection it does not own: it never closes db. generate lends it the
// program's own handle, while main opens a second connection for the timings and closes that
// itself.
struct Plain {
    sqlite3 *db = nullptr;

    // A statement that fails to prepare is reported on stderr and comes back null; SQLite then
    // refuses to step it, so rows() returns 0 for it. On success the caller must finalize it.
    sqlite3_stmt *prepare(const char *sql) const
    {
        sqlite3_stmt *s = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK)
            std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(db));
        return s;
    }
    void exec(const char *sql) const { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
    // SQLite numbers parameters from 1, hence i + 1. SQLITE_TRANSIENT makes SQLite copy each text
    // during the call, which is needed because callers pass temporaries that are gone before the
    // step. Numbers go in as text too, leaving the conversion to the column's affinity.
    static void bind(sqlite3_stmt *s, const std::vector<QByteArray> &values)
    {
        for (size_t i = 0; i < values.size(); ++i)
            sqlite3_bind_text(s, int(i) + 1, values[i].constData(), -1, SQLITE_TRANSIENT);
    }
    // Runs a statement with text values, reading up to `limit` rows and every column of them.
    int rows(const char *sql, const std::vector<QByteArray> &values, int limit = 1 << 30) const
    {
        // Prepared afresh on each call, so the plain times include compiling the SQL.
        sqlite3_stmt *s = prepare(sql);
        bind(s, values);
        int n = 0;
        size_t bytes = 0;
        // The limit is tested before the step, so no row beyond it is fetched.
        while (n < limit && sqlite3_step(s) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(s); ++c) {
                // Asking for the text first makes SQLite convert the value, so the byte count that
                // follows is the length of that text, for numeric columns as well.
                sqlite3_column_text(s, c);
                bytes += size_t(sqlite3_column_bytes(s, c));
            }
            ++n;
        }
        sqlite3_finalize(s);
        g_sink = g_sink + bytes;
        return n;
    }
    void run(const char *sql, const std::vector<QByteArray> &values) const
    {
        sqlite3_stmt *s = prepare(sql);
        bind(s, values);
        // One step carries an INSERT or UPDATE to its end, as these return no rows.
        sqlite3_step(s);
        sqlite3_finalize(s);
    }
};

// Padded to three digits: supplier(7) is "S007".
QByteArray supplier(int s) { return "S" + QByteArray::number(s).rightJustified(3, '0'); }
// Padded to five digits: itemCode(42) is "IT00042".
QByteArray itemCode(int i) { return "IT" + QByteArray::number(i).rightJustified(5, '0'); }

// Fills the tables through the given connection. Order numbers run from 1000 upwards, and keys
// ending in "-1" belong to company 1; the timed queries in main rely on both.
void generate(sqlite3 *handle, int orders, int invoices)
{
    Plain p{handle};
    // A fixed seed makes every run of the benchmark generate the same data for the same arguments.
    std::mt19937 rng(11);
    // Gives 0 to n - 1, for n above zero. A plain remainder is the same with every standard
    // library, which the library's distributions don't promise.
    const auto pick = [&rng](int n) { return int(rng() % unsigned(n)); };
    // One transaction for all the rows; otherwise each insert would be committed separately. The
    // second connection opened in main can see the data only after the COMMIT at the end.
    p.exec("BEGIN");
    p.exec("UPDATE LQCNTRL SET BUSNAME = 'Harbour Hardware', GSTENABLED = 1, GSTPERCENT = 15 WHERE COYCODE = 1");
    sqlite3_stmt *supp = p.prepare("INSERT INTO LQSUPP (COYNO, SUPPCODE, SUPPCOY, BUSNAME, GSTREG) VALUES (1, ?, ?, ?, 1)");
    for (int s = 0; s < kSuppliers; ++s) {
        Plain::bind(supp, {supplier(s), "1-" + supplier(s), "Supplier " + supplier(s)});
        sqlite3_step(supp);
        sqlite3_reset(supp);
    }
    sqlite3_finalize(supp);
    sqlite3_stmt *item = p.prepare("INSERT INTO MATERIALS (COYCODE, MATCODE, MATCODECOY, BARCODE, SUPPCODE, BUSCODE, "
                                   "MATDESC, MATPRICE, MATBUY, NOITEMS, ITEMSTOCK, MATACTIVE, UNITS) "
                                   "VALUES (1, ?, ?, ?, ?, ?, ?, 20, 10, 5, 0, 1, 'EA')");
    for (int i = 0; i < kItems; ++i) {
        const QByteArray code = itemCode(i);
        Plain::bind(item, {code, code + "-1", "94" + QByteArray::number(100000000 + i), supplier(i % kSuppliers),
                           "B" + code, "Item " + code});
        sqlite3_step(item);
        sqlite3_reset(item);
    }
    sqlite3_finalize(item);
    sqlite3_stmt *cust = p.prepare("INSERT INTO CLIENTS (COYCODE, CLICODE, CLIENTCOY, FULLNAME, CANBILL) VALUES (1, ?, ?, ?, 1)");
    sqlite3_stmt *wip = p.prepare("INSERT INTO CLIWIP (COYCODE, CLICODE, CLIENTCOY, POSTADDR1, POSTZONE) VALUES (1, ?, ?, ?, '8081')");
    for (int c = 0; c < kCustomers; ++c) {
        const QByteArray code = "C" + QByteArray::number(c);
        Plain::bind(cust, {code, code + "-1", "Customer " + code});
        sqlite3_step(cust);
        sqlite3_reset(cust);
        Plain::bind(wip, {code, code + "-1", QByteArray::number(c) + " Hill Road"});
        sqlite3_step(wip);
        sqlite3_reset(wip);
    }
    sqlite3_finalize(cust);
    sqlite3_finalize(wip);
    // An empty SUPPCODE with SENT 0 is what the queries below select as an open client order.
    sqlite3_stmt *header = p.prepare(
        "INSERT INTO STKORDER (SUPPCODE, ORDSUPNO, COYCODE, ORDDATE, DUEDATE, ORDERNO, ORDCOYNO, ORDAMOUNT, DESC, STATUS, "
        "SENT, CLIENTCOY, CLICODE) VALUES ('', ?, '1', ?, ?, ?, ?, ?, ?, 0, 0, ?, ?)");
    // LINEITEM '' marks a line not yet consolidated. Plain consolidation sets it to 'P' once
    // copied and writes 'S' on the supplier order's own lines.
    sqlite3_stmt *line = p.prepare(
        "INSERT INTO ORDDETAIL (COYCODE, SUPPCODE, ORDNOCOY, ORDNUM, LINEITEM, NETAMT, LINEAMT, LINEUNITS, LINEDESC, "
        "UNITCHAR, STOCKNO, ORDPROV) VALUES (1, ?, ?, ?, '', 20, ?, ?, ?, 10, ?, 0)");
    const QDate start(2025, 1, 1);
    for (int o = 0; o < orders; ++o) {
        const QByteArray no = QByteArray::number(1000 + o);
        const QByteArray date = start.addDays(pick(365)).toString(Qt::ISODate).toUtf8();
        const QByteArray cli = "C" + QByteArray::number(pick(kCustomers));
        // The lines go in before their header because the header carries their total. Three units
        // at 20 give a LINEAMT of 60; ten lines of at most five units keep the total at 1,000 or
        // below.
        double total = 0;
        for (int l = 0; l < kLinesPerOrder; ++l) {
            const int units = 1 + pick(5);
            const int i = pick(kItems);
            sqlite3_bind_text(line, 1, supplier(i % kSuppliers).constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(line, 2, (no + "-1").constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(line, 3, no.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(line, 4, units * 20.0);
            sqlite3_bind_double(line, 5, units);
            sqlite3_bind_text(line, 6, ("Item " + itemCode(i)).constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(line, 7, itemCode(i).constData(), -1, SQLITE_TRANSIENT);
            sqlite3_step(line);
            sqlite3_reset(line);
            total += units * 20.0;
        }
        Plain::bind(header, {no + "-" + cli, date, date, no, no + "-1", QByteArray::number(total), "Order " + no,
                             cli + "-1", cli});
        sqlite3_step(header);
        sqlite3_reset(header);
    }
    sqlite3_finalize(header);
    sqlite3_finalize(line);
    sqlite3_stmt *invoice = p.prepare("INSERT INTO LQINVOICE (COYCODE, INVOICENO, CLICODE, CLIENTCOY, INVCLICOY, ACCTNO, "
                                      "INVDATE, INVAMOUNT) VALUES ('1', ?, ?, ?, ?, ?, '2025-06-01', 100)");
    // Invoice n = 12300 carries order number 1000 + 123 = 1123. With the default sizes orders 1000
    // to 1999 are invoiced; with more invoices or fewer orders the numbers wrap round. The max
    // avoids a remainder by zero when there are no orders, and the "A" keeps other account numbers
    // from matching an order.
    for (int n = 0; n < invoices; ++n) {
        const QByteArray no = QByteArray::number(1 + n);
        const QByteArray cli = "C" + QByteArray::number(n % kCustomers);
        // Every hundredth invoice is of a client order; the others carry an account number.
        const QByteArray acct = n % 100 == 0 ? QByteArray::number(1000 + (n / 100) % std::max(1, orders))
                                             : "A" + QByteArray::number(n % 997);
        Plain::bind(invoice, {no, cli, cli + "-1", no + "-" + cli + "-1", acct});
        sqlite3_step(invoice);
        sqlite3_reset(invoice);
    }
    sqlite3_finalize(invoice);
    p.exec("COMMIT");
}

// Reads the first 25 rows, or fewer if the model is shorter, through the model as text, so the
// program's time includes producing the cell values.
void readShown(const ui::Grid *grid)
{
    size_t bytes = 0;
    const QAbstractItemModel *model = grid->model();
    for (int r = 0; r < 25 && r < model->rowCount(); ++r)
        for (int c = 0; c < grid->columnCount(); ++c)
            bytes += size_t(model->data(model->index(r, c)).toString().size());
    g_sink = g_sink + bytes;
}

// The reads the window needs to show an order: its lines, its customer with the address, and
// whether an invoice of the company carries its number.
void plainShowOrder(const Plain &p, const QByteArray &no, const QByteArray &cli)
{
    p.rows("SELECT * FROM ORDDETAIL WHERE ORDNOCOY = ? LIMIT 50", {no + "-1"});
    p.rows("SELECT FULLNAME, CANBILL FROM CLIENTS WHERE CLIENTCOY = ? LIMIT 1", {cli + "-1"});
    p.rows("SELECT POSTADDR1, POSTADDR2, POSTADDR3, POSTZONE, EMAILID FROM CLIWIP WHERE CLIENTCOY = ? LIMIT 1", {cli + "-1"});
    // Invoices hold the bare order number, without the company suffix that the order lines use.
    p.rows("SELECT 1 FROM LQINVOICE WHERE COYCODE = '1' AND ACCTNO = ? LIMIT 1", {no});
}

// What consolidation of one supplier reads and writes, done plainly in one transaction.
void plainConsolidate(const Plain &p, const QByteArray &supp, int orderNo)
{
    // IMMEDIATE takes the write lock at the start, so the transaction can't read first and then
    // fail to become a writer.
    p.exec("BEGIN IMMEDIATE");
    p.run("UPDATE STKCNTRL SET LASTSTKORD = LASTSTKORD + 1 WHERE COYCODE = 1", {});
    // The number comes from the caller, not from the counter just raised. main passes 900000 and
    // up, far above the generated orders of a default run.
    const QByteArray no = QByteArray::number(orderNo);
    p.run("INSERT INTO STKORDER (ORDERNO, SUPPCODE, COYCODE, ORDCOYNO, DESC) VALUES (?, ?, '1', ?, "
          "'Consolidated supplier order.')",
          {no, supp, no + "-1"});
    // Sorting by the order's ROWID first keeps the lines of one order together, which the
    // collection of order keys below depends on.
    sqlite3_stmt *s = p.prepare(
        "SELECT D.ROWID, D.STOCKNO, D.LINEUNITS, D.LINEAMT, O.ORDCOYNO FROM STKORDER O JOIN ORDDETAIL D ON "
        "D.ORDNOCOY = O.ORDCOYNO WHERE O.COYCODE = '1' AND O.SENT = 0 AND O.SUPPCODE = '' AND D.SUPPCODE = ? "
        "AND D.LINEITEM = '' ORDER BY O.ROWID, D.ROWID");
    Plain::bind(s, {supp});
    // Row ids are gathered first and updated after the query is finalized, because the updates
    // change LINEITEM, which the query filters on.
    std::vector<std::pair<qint64, QByteArray>> marked;
    std::map<QByteArray, double> merged;
    std::vector<QByteArray> orders;
    while (sqlite3_step(s) == SQLITE_ROW) {
        marked.emplace_back(sqlite3_column_int64(s, 0), QByteArray());
        // Lines of the same item become one supplier line: amounts of 40 and 60 are stored as a
        // single 100.
        merged[reinterpret_cast<const char *>(sqlite3_column_text(s, 1))] += sqlite3_column_double(s, 3);
        const QByteArray key = reinterpret_cast<const char *>(sqlite3_column_text(s, 4));
        // Comparing with the last key is enough to drop duplicates, since an order's lines arrive
        // next to each other.
        if (orders.empty() || orders.back() != key)
            orders.push_back(key);
    }
    sqlite3_finalize(s);
    sqlite3_stmt *busCode = p.prepare("SELECT BUSCODE FROM MATERIALS WHERE MATCODECOY = ? LIMIT 1");
    // The BUSCODE is fetched only for the cost of the read; its value goes nowhere.
    for (const auto &[code, amount] : merged) {
        Plain::bind(busCode, {code + "-1"});
        sqlite3_step(busCode);
        sqlite3_reset(busCode);
        p.run("INSERT INTO ORDDETAIL (COYCODE, SUPPCODE, STOCKNO, LINEAMT, ORDNOCOY, ORDNUM, LINEITEM) "
              "VALUES (1, ?, ?, ?, ?, ?, 'S')",
              {supp, code, QByteArray::number(amount), no + "-1", no});
    }
    sqlite3_finalize(busCode);
    sqlite3_stmt *mark = p.prepare("UPDATE ORDDETAIL SET LINEITEM = 'P' WHERE ROWID = ?");
    for (const auto &m : marked) {
        sqlite3_bind_int64(mark, 1, m.first);
        sqlite3_step(mark);
        sqlite3_reset(mark);
    }
    sqlite3_finalize(mark);
    // Must follow the marking above. An order is sent only when no line of any supplier is still
    // open: one with lines of S100 and S101 stays unsent after S100's run and is closed by S101's.
    for (const QByteArray &key : orders) {
        if (p.rows("SELECT 1 FROM ORDDETAIL WHERE ORDNOCOY = ? AND LINEITEM = '' LIMIT 1", {key}) == 0)
            p.run("UPDATE STKORDER SET SENT = 1 WHERE ORDCOYNO = ?", {key});
    }
    p.run("UPDATE STKORDER SET ORDAMOUNT = 1 WHERE ORDCOYNO = ?", {no + "-1"});
    p.exec("COMMIT");
}

}  // namespace

int main(int argc, char **argv)
{
    // Qt picks its platform plugin when QApplication is constructed, so this has to come first. A
    // value already set in the environment is kept, which allows a run on a real screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int orders = argc > 1 ? std::atoi(argv[1]) : 5000;
    const int invoices = argc > 2 ? std::atoi(argv[2]) : 100000;

    // Declared before the database, so it is destroyed after it, and the folder is deleted only
    // once the database object is gone.
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("program"));
    QDir(dir.path()).mkpath(QStringLiteral("data"));
    // Folders and schema are set up before the database is opened, so that it is created in the
    // temporary folder.
    db::setProgramFolder(QDir(dir.path()).filePath(QStringLiteral("program")));
    db::setAliasFolder(QStringLiteral("KDW"), QDir(dir.path()).filePath(QStringLiteral("data")));
    data::declareApplicationSchema();
    db::Database database = db::Database::forAlias();
    if (!database.isOpen()) {
        std::fprintf(stderr, "%s\n", qPrintable(db::Database::lastOpenError().toString()));
        return 1;
    }
    std::printf("Generating %d client orders with %d lines each and %d invoices...\n", orders, kLinesPerOrder, invoices);
    const auto started = Clock::now();
    generate(database.handle(), orders, invoices);
    std::printf("Generated in %.1f s\n", std::chrono::duration<double>(Clock::now() - started).count());

    Plain plain;
    // A connection of its own to the same file, so the plain times don't go through the program's
    // database layer.
    sqlite3_open(QFile::encodeName(database.filePath()).constData(), &plain.db);
    // Waits up to five seconds for a lock held by the program's connection instead of failing at
    // once with SQLITE_BUSY.
    sqlite3_busy_timeout(plain.db, 5000);
    std::printf("%-56s %13s %13s %9s\n", "action (company 1)", "program", "plain SQLite", "ratio");

    // 1. The window opens on every customer's client orders: the first order shown.
    const double open = timeIt([&](int) {
        // The form is built and destroyed inside the timed function, so both count towards the
        // time.
        TClientOrderForm form;
        form.iCoyCode = 1;
        form.show();
        // No event loop runs in this program, so the pending activation is delivered by hand.
        form.deliverPendingActivation();
        readShown(form.DBGrid1);
        form.hide();
    });
    // Reads a first page of 50 orders, then the details of one fixed order, 1000, with customer
    // C0.
    const double openPlain = timeIt([&](int) {
        plain.rows("SELECT rowid, * FROM STKORDER WHERE COYCODE = '1' AND SUPPCODE = '' "
                   "ORDER BY COYCODE, SUPPCODE, ORDDATE, rowid LIMIT 50",
                   {});
        plainShowOrder(plain, "1000", "C0");
    });
    show("open the client order window", open, openPlain);
    const double built = timeIt([&](int) {
        TClientOrderForm form;
        // Nothing is generated for company 7, so this shows how much of the opening time is the
        // window itself and not its data.
        form.iCoyCode = 7;
        form.show();
        form.deliverPendingActivation();
        form.hide();
    });
    std::printf("%-56s %10.2f ms\n", "  the window alone (a company without orders)", built);

    // 2. Moving to the next order: its lines, customer and invoiced test.
    TClientOrderForm form;
    form.iCoyCode = 1;
    form.show();
    form.deliverPendingActivation();
    // One form serves all 25 runs and each press starts where the last one ended, so each run
    // shows another order as long as there are at least 26. The opening was done beforehand and
    // isn't timed.
    const double next = timeIt(
        [&](int) {
            form.DBNavigator1->press(ui::Navigator::Next);
            readShown(form.DBGrid1);
        },
        25);
    // Steps through orders 1000, 1007, 1014 and so on with customers C0 to C24, so that each run
    // reads different rows.
    const double nextPlain = timeIt(
        [&](int r) { plainShowOrder(plain, QByteArray::number(1000 + 7 * r), "C" + QByteArray::number(r)); }, 25);
    show("move to the next order", next, nextPlain);
    // Both sides ask about orders 1000 to 1024, which all have an invoice at the default sizes, so
    // this times finding a match and not searching in vain.
    const double invoiced = timeIt(
        [&](int r) { g_sink = g_sink + ordering::clientOrderInvoiced(database, 1, QString::number(1000 + r)); }, 25);
    const double invoicedPlain = timeIt(
        [&](int r) { plain.rows("SELECT 1 FROM LQINVOICE WHERE COYCODE = '1' AND ACCTNO = ? LIMIT 1",
                                {QByteArray::number(1000 + r)}); },
        25);
    show("  whether the order is invoiced", invoiced, invoicedPlain);
    form.hide();

    // 3. Consolidation: the supplier's check, then a run for one supplier at a time.
    const double check = timeIt([&](int r) {
        g_sink = g_sink + ordering::hasOpenClientLines(database, 1, QString::fromLatin1(supplier(r)));
    });
    const double checkPlain = timeIt([&](int r) {
        plain.rows("SELECT 1 FROM STKORDER O JOIN ORDDETAIL D ON D.ORDNOCOY = O.ORDCOYNO WHERE O.COYCODE = '1' "
                   "AND O.SENT = 0 AND O.SUPPCODE = '' AND D.SUPPCODE = ? AND D.LINEITEM = '' LIMIT 1",
                   {supplier(r)});
    });
    show("a supplier's open lines (\"Run\" enabled or not)", check, checkPlain);
    int copied = 0;
    // Each run takes a new supplier, because a supplier's lines are no longer open once
    // consolidated. By default 50,000 lines over 200 suppliers make about 250 a run.
    const double run = timeIt([&](int r) {
        const auto result = ordering::consolidateClientOrders(database, 1, QString::fromLatin1(supplier(r)),
                                                              QDate(2026, 3, 1));
        copied += result.copied;
    });
    // Suppliers S100 to S108 are untouched by the program's runs, so both sides find a similar
    // number of open lines.
    const double runPlain = timeIt([&](int r) { plainConsolidate(plain, supplier(100 + r), 900000 + r); });
    std::printf("  (%d lines copied a run)\n", copied / kRuns);
    show("consolidate one supplier's open lines", run, runPlain);
    // Closes only the second connection. Its statements have all been finalized by now;
    // sqlite3_close refuses while any remain.
    sqlite3_close(plain.db);
    return 0;
}
