// Benchmark of the stock item pickers and the stock items window against plain SQLite on the
// same file, in the same run.
//
//   build/tools/bench/bench_stock [items]     (default 50,000 items in company 1)
//
// A generated company: the items (codes, bar codes, descriptions of two or three words, prices,
// stock, one in twenty discontinued, one in fifty not kept in stock) spread over 20 stock lines
// of 5 groups each and 100 suppliers, and a tenth as many items in a second company. For each
// action it prints the time through the program (the real pickers, offscreen, with their list
// read as the window shows it) beside the time of plain SQLite (the sqlite3 C API) running the
// same statement and reading the same fields of as many rows, and their ratio. The printed list
// of every item is timed in three parts: its rows read, its pages laid out and its PDF written.
// For the stock items window the book also gets 100,000 invoice lines and 200,000 order lines
// (a fifth of them with a batch) over the company's items, behind its has-orders test, batch
// list and in-use test. Run by hand; figures go in the README.

#include "data/ApplicationSchema.h"
#include "stock/ItemList.h"
#include "stock/ItemListByLine.h"
#include "stock/ItemListReport.h"
#include "stock/ItemPickerLists.h"
#include "stock/Materials.h"
#include "stock/StockHub.h"

#include "platform/db/Database.h"
#include "platform/db/Locations.h"
#include "platform/db/Query.h"
#include "platform/report/Output.h"
#include "platform/ui/Grid.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <vector>

using Clock = std::chrono::steady_clock;

namespace {

// An odd count, so the median is a measured time: the fifth of nine.
constexpr int kRuns = 9;
constexpr int kLines = 20;
constexpr int kGroups = 5;
constexpr int kSuppliers = 100;
// The rows a list reads when it is shown: the grid's first batch.
constexpr int kListRows = 256;

// Reads add the bytes they saw to this volatile, so the compiler must carry them out. main() also
// takes its exit code from it.
volatile size_t g_sink = 0;

// Takes its own copy, so sorting leaves the caller's times in the order they were measured. The
// vector must not be empty.
double median(std::vector<double> t)
{
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

// Hands fn the number of the run, from 0, so that an action can use a different input each time.
// The result is the median in milliseconds.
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

// A plain time of 0 or less means there is nothing to compare with: the line then has the
// program's time alone, and no division by zero is made.
void show(const char *what, double program, double plain)
{
    if (plain > 0)
        std::printf("%-58s %10.2f ms %10.2f ms %8.2fx\n", what, program, plain, program / plain);
    else
        std::printf("%-58s %10.2f ms\n", what, program);
}

// ---- plain SQLite

struct Plain {
    // Not owned: there is no destructor, so a Plain can wrap the engine's own handle for a while.
    // main() closes the connection it opens for itself.
    sqlite3 *db = nullptr;

    // The caller finalizes the statement. If the SQL does not compile, the message goes to stderr
    // and the result is null.
    sqlite3_stmt *prepare(const QByteArray &sql) const
    {
        sqlite3_stmt *s = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr) != SQLITE_OK)
            std::fprintf(stderr, "%s: %s\n", sql.constData(), sqlite3_errmsg(db));
        return s;
    }
    void exec(const char *sql) const { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

    // The picker's statement with its values, named parameters bound by name; reads up to `limit`
    // rows (all when negative), touching every field as a list or a report does.
    int list(const stock::PickerQuery &q, int limit) const
    {
        sqlite3_stmt *s = prepare(q.sql.toUtf8());
        for (auto it = q.params.constBegin(); it != q.params.constEnd(); ++it) {
            // The map holds names without the colon, which is added here. A name that the
            // statement does not use gives index 0, which SQLite's bind calls turn down, so one
            // map can serve several statements that each use part of it.
            const int i = sqlite3_bind_parameter_index(s, (QByteArray(":") + it.key().toUtf8()).constData());
            // Integers keep their type; any other value is bound as text. SQLITE_TRANSIENT makes
            // SQLite copy the text, as the temporary byte array is gone at the end of the line.
            if (it.value().typeId() == QMetaType::Int)
                sqlite3_bind_int(s, i, it.value().toInt());
            else
                sqlite3_bind_text(s, i, it.value().toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
        }
        int rows = 0;
        size_t bytes = 0;
        // The limit is tested before the step, so with a limit of 256 the 257th row is never
        // fetched.
        while ((limit < 0 || rows < limit) && sqlite3_step(s) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(s); ++c) {
                // The call for the text comes first because it converts a number to text in place;
                // the byte count after it is then the length of that text. A null counts as 0
                // bytes.
                sqlite3_column_text(s, c);
                bytes += size_t(sqlite3_column_bytes(s, c));
            }
            ++rows;
        }
        sqlite3_finalize(s);
        g_sink = g_sink + bytes;
        return rows;
    }
};

// ---- the book

const char *const kNouns[] = {"hammer", "saw", "chisel", "drill", "paint", "brush", "screw", "nail", "bolt", "hinge",
                              "clamp", "file", "rasp", "level", "square", "plane", "glue", "sander", "router", "bit"};
// generate() draws from these tables with the literal counts 15 and 20, so a word added or removed
// here means changing the count there. "claw" is the word that the description search looks for.
const char *const kAdjectives[] = {"claw", "panel", "wood", "masonry", "white", "black", "steel", "brass", "large",
                                   "small", "fine", "coarse", "cordless", "heavy", "light"};

// Padding with zeros makes the order of the text the order of the numbers: item 42 is IT000042.
// This holds for numbers below 1,000,000; a longer one is not cut, so it would sort among the
// shorter codes.
QByteArray matCode(int i) { return QByteArray("IT") + QByteArray::number(i).rightJustified(6, '0'); }

// Leaves MATERIALS without the indexes it drops, so the caller has to rebuild the table's tags
// before measuring anything.
void generate(sqlite3 *handle, int items)
{
    Plain p{handle};
    // A fixed seed gives the same sequence of numbers each time, so runs with the same number of
    // items can be compared.
    std::mt19937 rng(11);
    const auto pick = [&rng](int n) { return int(rng() % unsigned(n)); };
    // The tags are built after the rows, as a load would leave them.
    sqlite3_stmt *names = p.prepare("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'MATERIALS' "
                                    "AND sql IS NOT NULL");
    // The condition on sql leaves out the indexes SQLite makes by itself for UNIQUE and PRIMARY
    // KEY constraints; they have no SQL text and cannot be dropped.
    QList<QByteArray> indexes;
    while (sqlite3_step(names) == SQLITE_ROW)
        indexes << QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(names, 0)));
    // The names are gathered and the statement finalized before the first drop, because SQLite
    // refuses to drop an index while a SELECT on the connection is still active.
    sqlite3_finalize(names);
    for (const QByteArray &n : indexes)
        p.exec(QByteArray("DROP INDEX \"" + n + "\"").constData());

    // A single transaction for the whole book; with one for each row, most of the time would go
    // into commits.
    p.exec("BEGIN");
    p.exec("UPDATE LQCNTRL SET BUSNAME = 'Harbour Hardware' WHERE COYCODE = 1");
    p.exec("INSERT INTO LQCNTRL (COYCODE, BUSNAME) VALUES (2, 'Hill Books')");
    sqlite3_stmt *line = p.prepare("INSERT INTO STKLINE (COYCODE, CNTRLCODE, STKCOY, STKDESC) VALUES (1, ?, ?, ?)");
    sqlite3_stmt *group = p.prepare("INSERT INTO STCKGRP (COYCODE, CNTRLCODE, STKCOY, STKGRP, GRPDESC) VALUES (1, ?, ?, ?, ?)");
    for (int l = 0; l < kLines; ++l) {
        const QByteArray code = "L" + QByteArray::number(l).rightJustified(2, '0');
        sqlite3_bind_text(line, 1, code.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(line, 2, (code + "-1").constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(line, 3, ("Line " + code).constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(line);
        sqlite3_reset(line);
        for (int g = 0; g < kGroups; ++g) {
            const QByteArray grp = "G" + QByteArray::number(l * kGroups + g);
            sqlite3_bind_text(group, 1, code.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(group, 2, (code + "-1").constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(group, 3, grp.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(group, 4, ("Group " + grp).constData(), -1, SQLITE_TRANSIENT);
            sqlite3_step(group);
            sqlite3_reset(group);
        }
    }
    sqlite3_finalize(line);
    sqlite3_finalize(group);

    sqlite3_stmt *item = p.prepare(
        "INSERT INTO MATERIALS (COYCODE, MATCODE, MATCODECOY, BARCODE, SUPPCODE, STKLINE, STKGROUP, MATDESC, "
        "MATPRICE, MATCOST, MATBUY, NOITEMS, ITEMWARN, MATACTIVE, NONSTOCK, SRCHNAME, UNITS, LINENO) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'EA', 4)");
    // The second company's items follow on in number. With 50,000 items it gets 5,000, IT050000 to
    // IT054999, so no code occurs in both companies. They are there for the company condition of
    // the queries to leave out.
    const int others = items / 10;
    for (int i = 0; i < items + others; ++i) {
        const int coy = i < items ? 1 : 2;
        // Kept in a variable because the line code and the group below both come from it; an item
        // in L07 must get one of G35 to G39.
        const int l = pick(kLines);
        const QByteArray code = matCode(i);
        // One description in three also gets a size, such as "steel bolt 250 mm". The words are
        // all lower case.
        const QByteArray desc = QByteArray(kAdjectives[pick(15)]) + ' ' + kNouns[pick(20)]
                                + (pick(3) == 0 ? QByteArray(" ") + QByteArray::number(pick(500)) + " mm" : QByteArray());
        // From 1.00 to 200.99 in whole cents.
        const double price = (100 + pick(20000)) / 100.0;
        sqlite3_bind_int(item, 1, coy);
        sqlite3_bind_text(item, 2, code.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(item, 3, (code + '-' + QByteArray::number(coy)).constData(), -1, SQLITE_TRANSIENT);
        // Adding to 1000000000 keeps ten digits after the prefix, and i makes each bar code
        // different.
        sqlite3_bind_text(item, 4, ("94" + QByteArray::number(1000000000 + i)).constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(item, 5, ("S" + QByteArray::number(pick(kSuppliers))).constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(item, 6, ("L" + QByteArray::number(l).rightJustified(2, '0')).constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(item, 7, ("G" + QByteArray::number(l * kGroups + pick(kGroups))).constData(), -1,
                          SQLITE_TRANSIENT);
        sqlite3_bind_text(item, 8, desc.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(item, 9, price);
        sqlite3_bind_double(item, 10, price / 2);
        sqlite3_bind_double(item, 11, price / 2);
        // Stock runs from -5 to 54, so about one item in ten has none or less than none; the
        // totals statement in main() leaves these out.
        sqlite3_bind_double(item, 12, pick(60) - 5);
        sqlite3_bind_double(item, 13, pick(4) == 0 ? 5 : 0);
        sqlite3_bind_int(item, 14, pick(20) == 0 ? 0 : 1);
        sqlite3_bind_int(item, 15, pick(50) == 0 ? 1 : 0);
        sqlite3_bind_text(item, 16, pick(4) == 0 ? kNouns[pick(20)] : "", -1, SQLITE_TRANSIENT);
        sqlite3_step(item);
        // A reset readies the statement for the next row but keeps its bindings, so each of the
        // sixteen values is bound anew on every pass.
        sqlite3_reset(item);
    }
    sqlite3_finalize(item);
    p.exec("COMMIT");
}

// The invoice and order lines behind the stock items window's tests of an item.
void generateLines(sqlite3 *handle, int items)
{
    Plain p{handle};
    // A generator of its own, so these lines do not depend on how many numbers generate() drew.
    std::mt19937 rng(23);
    const auto pick = [&rng](int n) { return int(rng() % unsigned(n)); };
    p.exec("BEGIN");
    sqlite3_stmt *inv = p.prepare("INSERT INTO INVDETAIL (COYCODE, INVNUM, STOCKNO, LINEUNITS) VALUES (1, ?, ?, 1)");
    for (int i = 0; i < 100000; ++i) {
        sqlite3_bind_text(inv, 1, QByteArray::number(i / 3).constData(), -1, SQLITE_TRANSIENT);
        // Drawn below items, so each line names an item of company 1. items must be positive, as
        // pick() takes a remainder by it.
        sqlite3_bind_text(inv, 2, matCode(pick(items)).constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(inv);
        sqlite3_reset(inv);
    }
    sqlite3_finalize(inv);
    sqlite3_stmt *ord = p.prepare("INSERT INTO ORDDETAIL (COYCODE, ORDNOCOY, ORDNUM, STOCKNO, LINEUNITS, BATCHID, EXPDATE) "
                                  "VALUES (1, ?, ?, ?, 2, ?, ?)");
    for (int i = 0; i < 200000; ++i) {
        // Eight lines to an order, which makes 25,000 orders.
        const QByteArray ordNum = QByteArray::number(i / 8);
        sqlite3_bind_text(ord, 1, (ordNum + "-1").constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(ord, 2, ordNum.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(ord, 3, matCode(pick(items)).constData(), -1, SQLITE_TRANSIENT);
        // Drawn once, because the batch and its expiry date must be present or absent together.
        const bool batch = pick(5) == 0;
        sqlite3_bind_text(ord, 4, batch ? ("B" + QByteArray::number(i)).constData() : "", -1, SQLITE_TRANSIENT);
        // The null has to be bound explicitly: a reset keeps earlier bindings, and a line without
        // a batch would otherwise take over the date of the last line that had one.
        if (batch)
            sqlite3_bind_text(ord, 5, "2027-06-30", -1, SQLITE_STATIC);
        else
            sqlite3_bind_null(ord, 5);
        sqlite3_step(ord);
        sqlite3_reset(ord);
    }
    sqlite3_finalize(ord);
    p.exec("COMMIT");
}

// Puts hand-written SQL into the form the pickers use, so that Plain::list() can run both kinds.
// The keys of params have no colon.
stock::PickerQuery statement(const char *sql, const QVariantMap &params)
{
    return {QString::fromLatin1(sql), params};
}

// What the list shows: the cells of the rows in sight (the model's rows, which are those read so
// far; Grid::rowCount() would read the rest of the query).
void readShown(const ui::Grid *grid)
{
    size_t bytes = 0;
    const QAbstractItemModel *model = grid->model();
    // Stops at 30 rows or at the end of a shorter list; an empty list reads nothing.
    for (int r = 0; r < 30 && r < model->rowCount(); ++r)
        for (int c = 0; c < grid->columnCount(); ++c)
            bytes += size_t(model->data(model->index(r, c)).toString().size());
    g_sink = g_sink + bytes;
}

stock::PickerFilter company1()
{
    stock::PickerFilter f;
    f.coyCode = 1;
    return f;
}

}  // namespace

int main(int argc, char **argv)
{
    // Has to be set before QApplication is constructed, since that is when the platform plugin is
    // chosen. A platform given in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int items = argc > 1 ? std::atoi(argv[1]) : 50000;

    QTemporaryDir dir;
    // The folders and the schema are set up before forAlias(), which takes no arguments and so
    // depends on what was declared earlier. All of it lies in the temporary folder, which goes
    // away at the end.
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
    std::printf("Generating %d items in company 1 and %d in company 2...\n", items, items / 10);
    const auto started = Clock::now();
    generate(database.handle(), items);
    // Brings back the indexes that generate() dropped. Both sides query this file, so without them
    // both would be timed on a table lacking its indexes.
    database.rebuildTags(QStringLiteral("MATERIALS"));
    std::printf("Generated in %.1f s\n", std::chrono::duration<double>(Clock::now() - started).count());

    Plain plain;
    // A second connection to the same file, opened once the items are committed, so the plain
    // statements do not go through the engine's handle.
    sqlite3_open(QFile::encodeName(database.filePath()).constData(), &plain.db);
    std::printf("%-58s %13s %13s %9s\n", "action (company 1)", "program", "plain SQLite", "ratio");

    // 1. The flat picker opens: built, shown, its first list (descending codes) read as shown.
    std::vector<double> openTimes;
    // Each run builds a new window. The clock stops once the visible cells are read, so hiding and
    // destroying the window are not counted.
    for (int r = 0; r < kRuns; ++r) {
        const auto start = Clock::now();
        TListMatCodesForm picker;
        picker.iCoyCode = 1;
        picker.show();
        // No event loop runs in this program, so the activation is delivered by hand.
        picker.deliverPendingActivation();
        readShown(picker.DBGrid1);
        openTimes.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        picker.hide();
    }
    // The plain side of three figures: opening this picker, its first list alone, and opening the
    // picker by line and group.
    const stock::PickerQuery first = stock::pickerQuery(company1(), stock::PickerList::Full);
    const double firstPlain = timeIt([&](int) { plain.list(first, kListRows); });
    show("open the flat picker (window, first list)", median(openTimes), firstPlain);

    // The rest act on one open picker.
    TListMatCodesForm picker;
    picker.iCoyCode = 1;
    picker.show();
    picker.deliverPendingActivation();
    // Ticking and unticking the non-stock box lists everything again, as the picker opened.
    picker.NonStockCheck->setChecked(true);
    const double firstList = timeIt([&](int) {
        picker.NonStockCheck->setChecked(false);
        readShown(picker.DBGrid1);
        // Ticks the box again without a signal, so that the next run has something to untick and
        // each run lists the items once, not twice.
        const QSignalBlocker quiet(picker.NonStockCheck);
        picker.NonStockCheck->setChecked(true);
    });
    // Not blocked, so the list follows the box back to the state in which the picker opened.
    picker.NonStockCheck->setChecked(false);
    show("  the first list alone (read as shown)", firstList, firstPlain);

    // 2. One keystroke of a description search: "cla" becomes "claw".
    const double keystroke = timeIt([&](int) {
        {
            // Goes back to "cla" silently. Without this the second run would set "claw" over
            // "claw", which is no change and so sends no signal.
            const QSignalBlocker quiet(picker.DescSrchEdit);
            picker.DescSrchEdit->setText(QStringLiteral("cla"));
        }
        picker.DescSrchEdit->setText(QStringLiteral("claw"));
        readShown(picker.DBGrid1);
    });
    const stock::PickerQuery search =
        stock::pickerQuery(company1(), stock::PickerList::Description, QStringLiteral("claw"), false);
    const double keystrokePlain = timeIt([&](int) { plain.list(search, kListRows); });
    show("one keystroke of a description search (\"claw\")", keystroke, keystrokePlain);

    // A search that finds nothing reads every item of the company, on both sides.
    const double miss = timeIt([&](int r) {
        // The run number makes each text new, zz0 to zz8, so every run is a change. No generated
        // description contains "zz".
        picker.DescSrchEdit->setText(QStringLiteral("zz") + QString::number(r));
        readShown(picker.DBGrid1);
    });
    const stock::PickerQuery missing =
        stock::pickerQuery(company1(), stock::PickerList::Description, QStringLiteral("zz1"), false);
    show("  a search that finds nothing", miss, timeIt([&](int) { plain.list(missing, kListRows); }));
    picker.DescSrchEdit->clear();

    // 3. A title click: the list by description (the direction flips each time).
    const double title = timeIt([&](int) {
        picker.DBGrid1->clickTitle(3);
        readShown(picker.DBGrid1);
    });
    const stock::PickerQuery byDesc = stock::pickerQuery(company1(), stock::PickerList::ByDescription, {}, true);
    const double titlePlain = timeIt([&](int) { plain.list(byDesc, kListRows); });
    show("a title click (\"Description\")", title, titlePlain);
    // The same statement and rows through the engine's query layer alone, without the window.
    const double queryLayer = timeIt([&](int) {
        db::Query q(database, byDesc.sql);
        for (auto it = byDesc.params.constBegin(); it != byDesc.params.constEnd(); ++it)
            q.bind(it.key(), it.value());
        q.open();
        size_t bytes = 0;
        const QStringList fields = stock::pickerFields();
        // Goes row by row up to the same 256 as the plain side and stops sooner if the list is
        // shorter.
        for (int r = 0; r < kListRows && q.hasRow(r); ++r)
            for (const QString &f : fields)
                bytes += size_t(q.valueAt(r, f).toString().size());
        g_sink = g_sink + bytes;
    });
    show("  its rows through the engine's query layer alone", queryLayer, titlePlain);

    // 4. The picker by line and group opens, then shows one line by group.
    std::vector<double> lineOpen;
    for (int r = 0; r < kRuns; ++r) {
        const auto start = Clock::now();
        TListDisCodesForm byLine;
        byLine.iCoyCode = 1;
        byLine.show();
        byLine.deliverPendingActivation();
        readShown(byLine.DBGrid1);
        lineOpen.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        byLine.hide();
    }
    show("open the picker by line and group", median(lineOpen), firstPlain);
    TListDisCodesForm byLine;
    byLine.iCoyCode = 1;
    byLine.show();
    byLine.deliverPendingActivation();
    const double lineMode = timeIt([&](int) {
        {
            // Ticked silently first, so that the untick below is a change in every run, and the
            // only one that signals.
            const QSignalBlocker quiet(byLine.AllItemsCheck);
            byLine.AllItemsCheck->setChecked(true);
        }
        byLine.AllItemsCheck->setChecked(false);  // line mode: the active line by group
        readShown(byLine.DBGrid1);
    });
    // The plain counterpart needs its line by name; L00 is the first line generate() writes.
    stock::PickerFilter line = company1();
    line.lineMode = true;
    line.lineCode = QStringLiteral("L00");
    const stock::PickerQuery lineList = stock::pickerQuery(line, stock::PickerList::LineRefresh);
    show("  a line's items by group", lineMode, timeIt([&](int) { plain.list(lineList, kListRows); }));

    // 5. The printed list of every item: the rows read to their end, laid out, written as PDF.
    picker.DBGrid1->clickTitle(2);  // by code, as it opened
    // A click on a title flips the direction, so the first one may land on either; a second click
    // then turns it to descending.
    if (picker.sSortOrder != QLatin1String("DESC"))
        picker.DBGrid1->clickTitle(2);
    const stock::PickerQuery all = stock::pickerQuery(company1(), stock::PickerList::ByCode, {}, false);
    // Fewer runs, as each one now goes through every item of the company.
    const int runs = 3;
    const double readAll = timeIt(
        [&](int) {
            db::Query q(database, all.sql);
            for (auto it = all.params.constBegin(); it != all.params.constEnd(); ++it)
                q.bind(it.key(), it.value());
            q.open();
            size_t bytes = 0;
            const QStringList fields = stock::pickerFields();
            for (; !q.eof(); q.next())
                for (const QString &f : fields)
                    bytes += size_t(q.str(f).size());
            g_sink = g_sink + bytes;
        },
        runs);
    // A limit of -1 reads to the end, as the loop on the engine's side does.
    const double readAllPlain = timeIt([&](int) { plain.list(all, -1); }, runs);
    show("the printed list's rows, every item", readAll, readAllPlain);
    TStockAllListRptForm rpt;
    // Built on the open picker's own query, which is why the list was put back into code order
    // above. The totals printed further down are read from rpt after the renders.
    const std::unique_ptr<report::Report> list = rpt.report(picker.ItemsQuery);
    // Kept outside the timed function so that the document of the last run is still there for the
    // page count and the PDF.
    std::unique_ptr<report::Document> doc;
    const double layout = timeIt(
        [&](int) { doc = std::make_unique<report::Document>(list->render()); }, runs);
    std::printf("%-58s %10.2f ms   (%d pages)\n", "  laid out", layout, doc->pageCount());
    const QString pdf = QDir(dir.path()).filePath(QStringLiteral("list.pdf"));
    const double written = timeIt([&](int) { report::exportPdf(*doc, pdf); }, runs);
    std::printf("%-58s %10.2f ms   (%.1f MiB)\n", "  written as PDF", written,
                double(QFileInfo(pdf).size()) / (1024.0 * 1024.0));
    std::printf("totals: %.2f items, %.2f retail\n", rpt.totalItems(), rpt.totalRetail());

    // 6. The stock items window, on the same book with its invoice and order lines.
    std::printf("Adding 100,000 invoice lines and 200,000 order lines...\n");
    // Added only now, so the picker figures above come from a book without these lines.
    generateLines(database.handle(), items);
    database.rebuildTags(QStringLiteral("INVDETAIL"));
    database.rebuildTags(QStringLiteral("ORDDETAIL"));
    const QVariantMap coy{{QStringLiteral("iCoyCode"), 1}};
    // What the window reads for one item, as plain statements: its row, the test for orders and
    // its batches. One map serves all three; the first two have no :sId, and list() passes over
    // it.
    const auto itemReads = [&](const QByteArray &code) {
        const QVariantMap item{{QStringLiteral("iCoyCode"), 1}, {QStringLiteral("sStockNo"), QString::fromLatin1(code)},
                               {QStringLiteral("sId"), QString()}};
        plain.list(statement("SELECT MATCODE, MATCODECOY, MATDESC, BARCODE, LINKCODE, SUBGROUP, IMAGELOC, MATPRICE, MATCOST, "
                             "MATACTIVE, HASITEMS FROM MATERIALS WHERE COYCODE = :iCoyCode AND MATCODE = :sStockNo",
                             item),
                   1);
        plain.list(statement("SELECT STOCKNO FROM ORDDETAIL WHERE COYCODE = :iCoyCode AND STOCKNO = :sStockNo LIMIT 1", item), 1);
        plain.list(statement("SELECT ORDNUM, BATCHID, EXPDATE, MANDATE FROM ORDDETAIL WHERE COYCODE = :iCoyCode AND "
                             "STOCKNO = :sStockNo AND BATCHID <> :sId ORDER BY ORDNUM",
                             item),
                   -1);
    };
    // An item whose NONSTOCK is null counts as a stock item through COALESCE.
    const auto totalsPlain = [&] {
        plain.list(statement("SELECT SUM(NOITEMS * MATBUY), SUM(NOITEMS), SUM(NOITEMS * MATPRICE) FROM MATERIALS "
                             "WHERE COYCODE = :iCoyCode AND COALESCE(NONSTOCK, 0) = 0 AND NOITEMS > 0",
                             coy),
                   -1);
    };
    // Reads the 100 rows from the given position in code order. SQLite steps over the rows before
    // the offset, so later pages cost more.
    const auto pagePlain = [&](int offset) {
        QVariantMap page = coy;
        page.insert(QStringLiteral("iStart"), offset);
        plain.list(statement("SELECT rowid, MATCODE, MATDESC, MATPRICE, NOITEMS, MATACTIVE, ITEMWARN, SUBGROUP FROM MATERIALS "
                             "WHERE COYCODE = :iCoyCode ORDER BY MATCODE LIMIT 100 OFFSET :iStart",
                             page),
                   -1);
    };
    std::vector<double> windowOpen;
    for (int r = 0; r < kRuns; ++r) {
        const auto start = Clock::now();
        TMaterialsForm hub;
        hub.iCoyCode = 1;
        hub.bfrmCash = true;
        hub.show();
        hub.deliverPendingActivation();
        readShown(hub.DBGrid1);
        windowOpen.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        hub.hide();
    }
    // The same parts as the window's opening: the count, the first page, the totals and the reads
    // for the first item, IT000000.
    const double openPlain = timeIt([&](int) {
        plain.list(statement("SELECT COUNT(*) FROM MATERIALS WHERE COYCODE = :iCoyCode", coy), -1);
        pagePlain(0);
        totalsPlain();
        itemReads(matCode(0));
    });
    show("open the stock items window (list, totals, first item)", median(windowOpen), openPlain);

    TMaterialsForm hub;
    hub.iCoyCode = 1;
    hub.bfrmCash = true;
    hub.show();
    hub.deliverPendingActivation();
    show("\"Refresh totals\"", timeIt([&](int) { hub.TotalsBtn->click(); }), timeIt([&](int) { totalsPlain(); }));

    // The codes are drawn before the clock starts and kept, so both sides look for the same items
    // in the same order. All are below items, so all belong to company 1.
    std::mt19937 walk(5);
    std::vector<QByteArray> goCodes;
    for (int r = 0; r < kRuns; ++r)
        goCodes.push_back(matCode(int(walk() % unsigned(items))));
    const double go = timeIt([&](int r) {
        // The program gets the code in lower case and has to match it to the stored one; the plain
        // side is given the stored form.
        hub.CodeSrchEdit->setText(QString::fromLatin1(goCodes[size_t(r)]).toLower());
        hub.GoBtn->click();
        readShown(hub.DBGrid1);
    });
    const double goPlain = timeIt([&](int r) {
        const QVariantMap find{{QStringLiteral("iCoyCode"), 1}, {QStringLiteral("sCode"), QString::fromLatin1(goCodes[size_t(r)])}};
        plain.list(statement("SELECT MATCODE FROM MATERIALS WHERE COYCODE = :iCoyCode AND MATCODE = :sCode LIMIT 1", find), 1);
        plain.list(statement("SELECT COUNT(*) FROM MATERIALS WHERE COYCODE = :iCoyCode AND MATCODE < :sCode", find), -1);
        // Without its "IT" the code is the item's number, which is also its position, as company
        // 1's codes run from 0 without gaps. Integer division finds the page: 1234 / 100 * 100 =
        // 1200.
        pagePlain(int(goCodes[size_t(r)].mid(2).toInt() / 100 * 100));
        itemReads(goCodes[size_t(r)]);
    });
    show("\"Go\" with a code typed in lower case", go, goPlain);
    // Shows which item the window ended on, to check that the last search arrived.
    std::printf("  (found %s)\n", qPrintable(hub.hubContext().item.matCode));

    const double move = timeIt([&](int) {
        // Each run goes one row further, from where the last "Go" left the window, so no run reads
        // an item that is already current.
        hub.DBGrid1->setCurrentRow(hub.DBGrid1->currentRow() + 1);
        readShown(hub.DBGrid1);
    });
    const double movePlain = timeIt([&](int r) { itemReads(matCode(r + 1)); });
    show("moving to the next item (its orders and batches)", move, movePlain);
    // The two lookups without the grid around them; the rest of the time for a move is spent in
    // the window. It uses items 1 to 9, as the plain side does.
    const double moveReads = timeIt([&](int r) {
        const QString code = QString::fromLatin1(matCode(r + 1));
        g_sink = g_sink + size_t(stock::hasOrders(database, 1, code)) + size_t(stock::batchList(database, 1, code).size());
    });
    show("  its reads alone, through the engine", moveReads, movePlain);

    // The in-use tests of a deletion, which a refused deletion runs in full.
    const stock::HubItem last = hub.hubContext().item;
    const double inUse = timeIt([&](int) { stock::refuseBeforeDeleteQuestion(database, 1, last); });
    show("  the checks asked before a deletion's question", inUse,
         timeIt([&](int) {
             plain.list(statement("SELECT STOCKNO FROM ORDDETAIL WHERE COYCODE = :iCoyCode AND STOCKNO = :sStockNo LIMIT 1",
                                  {{QStringLiteral("iCoyCode"), 1}, {QStringLiteral("sStockNo"), last.matCode}}),
                        1);
         }));

    // Plain does not close its handle. Each list() call finalized its statement, so none is left
    // open to make the close fail.
    sqlite3_close(plain.db);
    // Zero would mean that no text was read at all, so the run counts as failed.
    return g_sink == 0 ? 1 : 0;
}
