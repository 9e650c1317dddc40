// Benchmark of the stock reports, the stock card and the invoiced-sales graph against plain
// SQLite on the same file, in the same run.
//
//   build/tools/bench/bench_stockreports [items]     (default 50,000 items in company 1)
//
// A generated company: the items spread over 200 stock lines of 10 groups each (2,000 groups)
// and 100 suppliers, 25,000 orders with 200,000 order lines (a fifth with a batch expiring in
// the next two years), and 100,000 invoices of one line each over the company's items, a
// thousand of them of one item; a tenth as many items, orders and invoices in a second company.
// Each read is timed through the program beside plain SQLite (the sqlite3 C API) running the
// same statements and reading the same fields of as many rows; the list reports' layout and
// PDF writing are timed beside them. Run by hand; figures go in the README.

#include "data/ApplicationSchema.h"
#include "stock/ExpiryReport.h"
#include "stock/StockCard.h"
#include "stock/StockListReports.h"
#include "stock/SupplierStockReports.h"

#include "platform/db/Database.h"
#include "platform/db/Locations.h"
#include "platform/db/Query.h"
#include "platform/report/Output.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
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

// Odd, so the sorted times have a true middle one for timeIt to return. The layout and PDF timings
// pass 3 instead.
constexpr int kRuns = 5;
// kLines, kGroups and kSuppliers set both how many rows generate inserts and the range it picks
// item codes from, so an item's line, group and supplier codes stay within the codes it created.
constexpr int kLines = 200;
constexpr int kGroups = 10;
constexpr int kSuppliers = 100;
// A fixed day instead of the current one, so the generated dates and the periods asked for below
// keep the same distance whenever the benchmark is run.
const QDate kToday(2026, 12, 1);

// The reads add their byte and row counts here. Because it is volatile the compiler must carry out
// the writes and cannot drop the reads as unused, and main takes its exit code from it.
volatile size_t g_sink = 0;

// Returns the median time in milliseconds: five runs of 9, 4, 5, 4 and 6 ms sort to 4, 4, 5, 6, 9
// and give 5, so one slow first run with cold caches does not shift the figure. fn runs several
// times, so it must be repeatable and leave behind the state of its last run. runs must be at
// least 1, as the middle element is read from the collected times.
double timeIt(const std::function<void()> &fn, int runs = kRuns)
{
    std::vector<double> t;
    for (int r = 0; r < runs; ++r) {
        const auto start = Clock::now();
        fn();
        t.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

// The ratio is the program's time over plain SQLite's, so 2.00x means the program took twice as
// long. A plain time of zero would divide by zero, so then the program's figure stands alone.
void show(const char *what, double program, double plain)
{
    if (plain > 0)
        std::printf("%-58s %10.2f ms %10.2f ms %8.2fx\n", what, program, plain, program / plain);
    else
        std::printf("%-58s %10.2f ms\n", what, program);
}

// A thin wrapper that borrows its connection: it has no destructor, so whoever opened db closes
// it. generate wraps the program's own handle in one, while main opens and closes a separate
// connection for the comparison.
struct Plain {
    sqlite3 *db = nullptr;

    // The caller finalizes the statement returned. When SQL does not compile, the message goes to
    // stderr and SQLite leaves the statement null; binding and stepping it then yield errors, not
    // rows.
    sqlite3_stmt *prepare(const char *sql) const
    {
        sqlite3_stmt *s = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK)
            std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(db));
        return s;
    }
    void exec(const char *sql) const { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

    // Runs a statement with its values (texts, integers or doubles by position), reading every
    // field of every row.
    int rows(const char *sql, const QVariantList &values) const
    {
        // Prepared afresh for each call, so the time of a plain read includes compiling its SQL.
        sqlite3_stmt *s = prepare(sql);
        for (int i = 0; i < values.size(); ++i) {
            const QVariant &v = values[i];
            // Integers and doubles keep their type, and anything else is bound as text. The type
            // matters to SQLite, where an integer 1 and a text '1' are equal only if a column's
            // affinity converts one of them. Parameters count from 1, the list from 0.
            if (v.typeId() == QMetaType::Int)
                sqlite3_bind_int(s, i + 1, v.toInt());
            else if (v.typeId() == QMetaType::Double)
                sqlite3_bind_double(s, i + 1, v.toDouble());
            else
                sqlite3_bind_text(s, i + 1, v.toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
        }
        int n = 0;
        size_t bytes = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(s); ++c) {
                // Asking for the text first makes SQLite convert numbers to UTF-8, and
                // sqlite3_column_bytes then gives the length of that text. The order of the two
                // calls matters for that reason.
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

// Pads to six digits so that text order is number order: 7 gives IT000007. Numbers above 999999
// are not cut but become longer, and would sort out of order.
QByteArray matCode(int i) { return QByteArray("IT") + QByteArray::number(i).rightJustified(6, '0'); }
QByteArray lineCode(int l) { return "L" + QByteArray::number(l).rightJustified(3, '0'); }
// Year, month, day with leading zeros, so comparing the texts in BETWEEN and ORDER BY compares the
// dates.
QByteArray dateText(const QDate &d) { return d.toString(Qt::ISODate).toLatin1(); }

void bindText(sqlite3_stmt *s, int i, const QByteArray &t) { sqlite3_bind_text(s, i, t.constData(), -1, SQLITE_TRANSIENT); }

// The reset makes the statement ready for the next row but keeps its bound values, so a caller
// must bind again whatever changes from row to row, nulls included.
void step(sqlite3_stmt *s)
{
    sqlite3_step(s);
    sqlite3_reset(s);
}

// Fills both companies through the program's own connection. items must be at least 10: the second
// company gets items / 10, and that count is the divisor when its items are picked.
void generate(sqlite3 *handle, int items)
{
    Plain p{handle};
    // The fixed seed gives the same data on each run with the same item count. mt19937's sequence
    // is set by the C++ standard and pick takes a plain remainder, so the data does not depend on
    // the standard library either. Adding or moving a pick call changes the values after it.
    std::mt19937 rng(17);
    const auto pick = [&rng](int n) { return int(rng() % unsigned(n)); };
    // One transaction around all the inserts, since SQLite would otherwise commit every row by
    // itself, which is far slower. The second connection can see the rows only after the COMMIT at
    // the end.
    p.exec("BEGIN");
    // An UPDATE takes effect only where a row exists, so company 1 must have its LQCNTRL row by
    // now; company 2 is inserted.
    p.exec("UPDATE LQCNTRL SET BUSNAME = 'Harbour Hardware' WHERE COYCODE = 1");
    p.exec("INSERT INTO LQCNTRL (COYCODE, BUSNAME) VALUES (2, 'Hill Books')");
    sqlite3_stmt *line = p.prepare("INSERT INTO STKLINE (COYCODE, CNTRLCODE, STKCOY, STKDESC) VALUES (?, ?, ?, ?)");
    sqlite3_stmt *group =
        p.prepare("INSERT INTO STCKGRP (COYCODE, CNTRLCODE, STKCOY, STKGRP, GRPDESC) VALUES (?, ?, ?, ?, ?)");
    for (int coy = 1; coy <= 2; ++coy)
        for (int l = 0; l < kLines; ++l) {
            sqlite3_bind_int(line, 1, coy);
            bindText(line, 2, lineCode(l));
            // Both companies use the same line codes, so the company is appended to tell the keys
            // apart: L003-1 and L003-2.
            bindText(line, 3, lineCode(l) + "-" + QByteArray::number(coy));
            bindText(line, 4, "Line " + lineCode(l));
            step(line);
            for (int g = 0; g < kGroups; ++g) {
                sqlite3_bind_int(group, 1, coy);
                bindText(group, 2, lineCode(l));
                bindText(group, 3, lineCode(l) + "-" + QByteArray::number(coy));
                bindText(group, 4, "G" + QByteArray::number(g));
                bindText(group, 5, "Group " + QByteArray::number(l * kGroups + g));
                step(group);
            }
        }
    sqlite3_finalize(line);
    sqlite3_finalize(group);
    sqlite3_stmt *supp = p.prepare("INSERT INTO LQSUPP (COYNO, SUPPCODE, BUSNAME) VALUES (1, ?, ?)");
    for (int s = 0; s < kSuppliers; ++s) {
        bindText(supp, 1, "S" + QByteArray::number(s));
        bindText(supp, 2, "Supplier " + QByteArray::number(s));
        step(supp);
    }
    sqlite3_finalize(supp);

    sqlite3_stmt *item = p.prepare(
        "INSERT INTO MATERIALS (COYCODE, MATCODE, MATCODECOY, SUPPCODE, STKLINE, STKGROUP, MATDESC, MATPRICE, MATCOST, "
        "MATBUY, NOITEMS, MATACTIVE, NONSTOCK, AUTHOR, PUBLISHER, EDITION) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "?, ?, ?)");
    const int others = items / 10;
    // Numbering runs on from company 1 to company 2, so they share no item code: with 50,000 items
    // company 1 has IT000000 to IT049999 and company 2 IT050000 to IT054999.
    for (int i = 0; i < items + others; ++i) {
        const int coy = i < items ? 1 : 2;
        // Drawn in whole hundredths, from 1.00 to 200.99. The cost and buying prices below are
        // fixed shares of it.
        const double price = (100 + pick(20000)) / 100.0;
        sqlite3_bind_int(item, 1, coy);
        bindText(item, 2, matCode(i));
        bindText(item, 3, matCode(i) + "-" + QByteArray::number(coy));
        bindText(item, 4, "S" + QByteArray::number(pick(kSuppliers)));
        bindText(item, 5, lineCode(pick(kLines)));
        bindText(item, 6, "G" + QByteArray::number(pick(kGroups)));
        bindText(item, 7, "Item number " + QByteArray::number(i) + " of the generated stock");
        sqlite3_bind_double(item, 8, price);
        sqlite3_bind_double(item, 9, price * 0.7);
        sqlite3_bind_double(item, 10, price / 2);
        // From -5 to 54, so some items have a negative or zero quantity.
        sqlite3_bind_double(item, 11, pick(60) - 5);
        // About one item in twenty is inactive, which gives the MATACTIVE condition of the
        // ungrouped list something to leave out.
        sqlite3_bind_int(item, 12, pick(20) == 0 ? 0 : 1);
        sqlite3_bind_int(item, 13, pick(50) == 0 ? 1 : 0);
        bindText(item, 14, "Author " + QByteArray::number(pick(5000)));
        bindText(item, 15, "Publisher");
        bindText(item, 16, "1st");
        step(item);
    }
    sqlite3_finalize(item);

    sqlite3_stmt *order = p.prepare("INSERT INTO STKORDER (COYCODE, ORDERNO, ORDCOYNO, ORDDATE, STATUS) VALUES (?, ?, ?, ?, ?)");
    sqlite3_stmt *ordLine = p.prepare("INSERT INTO ORDDETAIL (COYCODE, ORDNUM, ORDNOCOY, STOCKNO, LINEUNITS, LINEAMT, "
                                      "BATCHID, EXPDATE) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    const int orders = 25000;
    for (int o = 0; o < orders + orders / 10; ++o) {
        const int coy = o < orders ? 1 : 2;
        const QByteArray no = QByteArray::number(o + 1);
        // The order number with its company. It is stored as ORDCOYNO on the order and ORDNOCOY on
        // its lines, the pair the stock card joins on.
        const QByteArray key = no + "-" + QByteArray::number(coy);
        sqlite3_bind_int(order, 1, coy);
        bindText(order, 2, no);
        bindText(order, 3, key);
        // Today or up to 729 days back, so the stock card's 730-day period covers every order.
        bindText(order, 4, dateText(kToday.addDays(-pick(730))));
        sqlite3_bind_int(order, 5, pick(2));
        step(order);
        for (int l = 0; l < 8; ++l) {
            sqlite3_bind_int(ordLine, 1, coy);
            bindText(ordLine, 2, no);
            bindText(ordLine, 3, key);
            // The first line of every 25th order of company 1 is for item 7: 25,000 / 25 gives
            // 1,000 lines, besides the few that fall to it by chance. Company 2 picks from its own
            // range, which starts at items.
            bindText(ordLine, 4, matCode(coy == 1 ? (l == 0 && o % 25 == 0 ? 7 : pick(items)) : items + pick(others)));
            sqlite3_bind_double(ordLine, 5, 1 + pick(10));
            sqlite3_bind_double(ordLine, 6, (100 + pick(20000)) / 100.0);
            if (pick(5) == 0) {
                bindText(ordLine, 7, "B" + QByteArray::number(o * 8 + l));
                bindText(ordLine, 8, dateText(kToday.addDays(pick(730))));
            } else {
                // Without these nulls the batch and expiry date of an earlier line would still be
                // bound and be written again here.
                sqlite3_bind_null(ordLine, 7);
                sqlite3_bind_null(ordLine, 8);
            }
            step(ordLine);
        }
    }
    sqlite3_finalize(order);
    sqlite3_finalize(ordLine);

    sqlite3_stmt *invoice = p.prepare("INSERT INTO LQINVOICE (COYCODE, INVOICENO, INVDATE, CLICODE) VALUES (?, ?, ?, 'C1')");
    sqlite3_stmt *invLine = p.prepare("INSERT INTO INVDETAIL (COYCODE, INVNUM, STOCKNO, LINEUNITS, LINEAMT, NETAMT, CLICODE) "
                                      "VALUES (?, ?, ?, ?, ?, ?, 'C1')");
    const int invoices = 100000;
    for (int n = 0; n < invoices + invoices / 10; ++n) {
        const int coy = n < invoices ? 1 : 2;
        const QByteArray no = QByteArray::number(10000 + n);
        // The company goes into LQINVOICE as text but into INVDETAIL as an integer. The stock
        // card's invoice statements likewise compare the trimmed text of the one and the number of
        // the other.
        bindText(invoice, 1, QByteArray::number(coy));
        bindText(invoice, 2, no);
        bindText(invoice, 3, dateText(kToday.addDays(-pick(730))));
        step(invoice);
        const double amount = (100 + pick(20000)) / 100.0;
        sqlite3_bind_int(invLine, 1, coy);
        bindText(invLine, 2, no);
        // Every 100th invoice of company 1 is for item 7, so 100,000 invoices give it 1,000
        // besides the chance ones.
        bindText(invLine, 3, matCode(coy == 1 ? (n % 100 == 0 ? 7 : pick(items)) : items + pick(others)));
        sqlite3_bind_double(invLine, 4, 1 + pick(5));
        sqlite3_bind_double(invLine, 5, amount);
        // A line amount of 115.00 is stored with a net amount of 100.00. The graph sums NETAMT,
        // the stock card's totals LINEAMT.
        sqlite3_bind_double(invLine, 6, amount / 1.15);
        step(invLine);
    }
    sqlite3_finalize(invoice);
    sqlite3_finalize(invLine);
    p.exec("COMMIT");
}

// Every field a report prints of each row, read through the engine as the layout reads it.
void walk(const db::Query &q, const QStringList &fields)
{
    size_t bytes = 0;
    for (int r = 0; q.hasRow(r); ++r)
        for (const QString &f : fields)
            bytes += size_t(q.valueAt(r, f).toString().size());
    g_sink = g_sink + bytes;
}

// The headings of the grouped list, as plain SQLite would read them: one description per line
// and per group met.
void plainHeadings(const Plain &plain)
{
    sqlite3_stmt *s = plain.prepare("SELECT DISTINCT STKLINE, STKGROUP FROM MATERIALS WHERE COYCODE = 1 "
                                    "ORDER BY STKLINE, STKGROUP");
    // A value no line code has, so the first row counts as a new line even if its code is empty.
    QByteArray lastLine = "\x01";
    while (sqlite3_step(s) == SQLITE_ROW) {
        // Copied into a QByteArray because SQLite's pointer is valid only until the next step,
        // while lastLine is compared after it.
        const QByteArray lineText(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)));
        const QByteArray groupText(reinterpret_cast<const char *>(sqlite3_column_text(s, 1)));
        if (lineText != lastLine)
            plain.rows("SELECT STKDESC FROM STKLINE WHERE COYCODE = ? AND CNTRLCODE = ?", {1, QString::fromLatin1(lineText)});
        plain.rows("SELECT GRPDESC FROM STCKGRP WHERE COYCODE = ? AND CNTRLCODE = ? AND STKGRP = ?",
                   {1, QString::fromLatin1(lineText), QString::fromLatin1(groupText)});
        lastLine = lineText;
    }
    sqlite3_finalize(s);
}

// Renders first and then exports the document left by the last render. Each export writes to the
// same path, so the size shown is that of the last file. Three runs are timed instead of five.
void timeLayout(const report::Report &rpt, const QTemporaryDir &dir, const char *name)
{
    report::Document doc;
    const double laid = timeIt([&] { doc = rpt.render(); }, 3);
    std::printf("%-58s %10.2f ms   (%d pages)\n", "  laid out", laid, doc.pageCount());
    const QString pdf = QDir(dir.path()).filePath(QString::fromLatin1(name) + QStringLiteral(".pdf"));
    const double written = timeIt([&] { report::exportPdf(doc, pdf); }, 3);
    std::printf("%-58s %10.2f ms   (%.1f MiB)\n", "  written as PDF", written, double(QFileInfo(pdf).size()) / (1024.0 * 1024.0));
}

}  // namespace

int main(int argc, char **argv)
{
    // Qt reads this variable when the QApplication is constructed, so it must be set before that.
    // Offscreen lets the benchmark run without a display, and a platform the user has already
    // chosen is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int items = argc > 1 ? std::atoi(argv[1]) : 50000;

    // Deletes the folder and what is in it when main ends. It is declared before the database, so
    // it is destroyed after it, once the database object is gone.
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("program"));
    QDir(dir.path()).mkpath(QStringLiteral("data"));
    // The folders and the schema are set up before forAlias opens the database; keep that order.
    db::setProgramFolder(QDir(dir.path()).filePath(QStringLiteral("program")));
    db::setAliasFolder(QStringLiteral("KDW"), QDir(dir.path()).filePath(QStringLiteral("data")));
    data::declareApplicationSchema();
    db::Database database = db::Database::forAlias();
    if (!database.isOpen()) {
        std::fprintf(stderr, "%s\n", qPrintable(db::Database::lastOpenError().toString()));
        return 1;
    }
    std::printf("Generating %d items, 200,000 order lines and 100,000 invoices...\n", items);
    const auto started = Clock::now();
    generate(database.handle(), items);
    std::printf("Generated in %.1f s\n", std::chrono::duration<double>(Clock::now() - started).count());

    Plain plain;
    // A connection of its own to the same file, opened after generate has committed, so both sides
    // read the same rows but plain SQLite does not go through the program's connection.
    sqlite3_open(QFile::encodeName(database.filePath()).constData(), &plain.db);
    std::printf("%-58s %13s %13s %9s\n", "action (company 1)", "program", "plain SQLite", "ratio");

    const QStringList listFields{"STKLINE", "STKGROUP", "MATCODE", "MATDESC", "NOITEMS", "NONSTOCK",
                                 "MATBUY",  "MATCOST",  "MATPRICE"};

    // 1. The grouped list: its items read, then its headings (read once each as it lays out).
    TNotBooksRptForm grouped;
    grouped.iCoyCode = 1;
    // Opening is inside the timed function, so each run makes the query again. The last run leaves
    // the form open for report() below.
    const double groupedRead = timeIt([&] {
        grouped.open(database);
        walk(grouped.items(), listFields);
    });
    // The heading lookups count in the plain time here; the program's own fall in the "laid out"
    // time.
    const double groupedPlain = timeIt([&] {
        plain.rows("SELECT * FROM MATERIALS WHERE COYCODE = ? ORDER BY STKLINE, STKGROUP, MATCODE", {1});
        plainHeadings(plain);
    });
    show("stock list by lines and groups: items read", groupedRead, groupedPlain);
    const std::unique_ptr<report::Report> groupedReport = grouped.report();
    timeLayout(*groupedReport, dir, "grouped");
    // Printed after timeLayout because the descriptions are read during layout.
    std::printf("  (%d line and group descriptions read)\n", grouped.headingReads());

    // 2. The ungrouped list without discontinued items, and the export layout.
    TStkNoGrpRptForm ungrouped;
    ungrouped.iCoyCode = 1;
    ungrouped.bNoDisItems = true;
    const double ungroupedRead = timeIt([&] {
        ungrouped.open(database);
        walk(ungrouped.items(), listFields);
    });
    show("stock list not grouped, active items: items read", ungroupedRead,
         timeIt([&] { plain.rows("SELECT * FROM MATERIALS WHERE COYCODE = ? AND MATACTIVE = ? ORDER BY MATCODE", {1, 1}); }));
    timeLayout(*ungrouped.report(), dir, "ungrouped");
    TStkNoGrpRptExpForm exported;
    exported.iCoyCode = 1;
    const double exportRead = timeIt([&] {
        exported.open(database);
        walk(exported.items(), listFields);
    });
    show("stock list export layout: items read", exportRead,
         timeIt([&] { plain.rows("SELECT * FROM MATERIALS WHERE COYCODE = ? ORDER BY STKLINE, MATCODE", {1}); }));

    // 3. One supplier's items, and the same with their styles.
    TZEMStkAuditForm supplier;
    supplier.iCoyCode = 1;
    supplier.sSuppCode = QStringLiteral("S7");
    const double supplierRead = timeIt([&] {
        supplier.open(database);
        walk(supplier.items(), listFields);
    });
    show("one supplier's stock report: items read", supplierRead, timeIt([&] {
             plain.rows("SELECT BUSNAME FROM LQSUPP WHERE COYNO = ? AND SUPPCODE = ?", {1, QStringLiteral("S7")});
             plain.rows("SELECT * FROM MATERIALS WHERE COYCODE = ? AND SUPPCODE = ? ORDER BY MATCODE", {1, QStringLiteral("S7")});
         }));
    timeLayout(*supplier.report(QStringLiteral("Stock audit report")), dir, "supplier");
    TZEMStkDetAuditForm styles;
    styles.iCoyCode = 1;
    styles.sSuppCode = QStringLiteral("S7");
    // Both timings are arguments of one call, and C++ leaves open which of them runs first.
    // Neither uses anything from the other.
    show("  the same with each item's styles", timeIt([&] {
             styles.open(database);
             walk(styles.items(), listFields);
         }),
         timeIt([&] {
             plain.rows("SELECT BUSNAME FROM LQSUPP WHERE COYNO = ? AND SUPPCODE = ?", {1, QStringLiteral("S7")});
             plain.rows("SELECT * FROM MATERIALS WHERE COYCODE = ? AND SUPPCODE = ? ORDER BY MATCODE", {1, QStringLiteral("S7")});
             plain.rows("SELECT S.STKCODE, S.BARCODE, S.ITEMDESC, S.ITEMBUY, S.ITEMPRICE, S.ITEMSTKD FROM STKITEMS S, "
                        "MATERIALS M WHERE S.COYCODE = ? AND S.EDITION = 'CLSH' AND M.COYCODE = ? AND M.SUPPCODE = ? AND "
                        "M.MATCODE = S.STKCODE ORDER BY S.STKCODE",
                        {1, 1, QStringLiteral("S7")});
         }));

    // 4. The batches expiring in a month, over 200,000 order lines.
    TExpiryReport expiry;
    expiry.iCoyCode = 1;
    // From a kToday of 1 December this runs from 1 to 31 March: the first day three months on, up
    // to the day before the first day four months on. With about 40,000 batches spread over 730
    // days, some 1,700 lines should fall in it.
    expiry.dtStart = QDateTime(kToday.addMonths(3), QTime(0, 0));
    expiry.dtStop = QDateTime(kToday.addMonths(4).addDays(-1), QTime(23, 59, 59));
    const double expiryRead = timeIt([&] {
        expiry.open(database);
        g_sink = g_sink + size_t(expiry.lineCount());
    });
    show("expiry report, one month: lines read", expiryRead, timeIt([&] {
             // EXPDATE holds a date without a time, so the plain statement is given the dates
             // alone; BETWEEN includes both ends.
             plain.rows("SELECT ORDNUM, BATCHID, EXPDATE, STOCKNO FROM ORDDETAIL WHERE COYCODE = ? AND (EXPDATE BETWEEN ? AND ?) "
                        "ORDER BY EXPDATE, ORDNUM",
                        {1, QString::fromLatin1(dateText(expiry.dtStart.date())), QString::fromLatin1(dateText(expiry.dtStop.date()))});
         }));
    timeLayout(*expiry.report(), dir, "expiry");

    // 5. The stock card of an item with 1,000 invoices and 1,000 order lines over two years.
    const QString code = QString::fromLatin1(matCode(7));
    // The short period shows the cost of reading many lines to keep few: its 31 days hold about 42
    // of the item's 1,000 or so invoices. The long one keeps them all.
    for (const int days : {30, 730}) {
        const QDate from = kToday.addDays(-days);
        const QString fromText = QString::fromLatin1(dateText(from)), toText = QString::fromLatin1(dateText(kToday));
        // Declared outside the timed function so that the record counts printed afterwards come
        // from its last run.
        db::Query orders(database), invoices(database);
        const double card = timeIt([&] {
            stock::openItemOrders(orders, 1, code, from, kToday);
            walk(orders, {"ORDERNO", "ORDDATE", "LINEAMT"});
            g_sink = g_sink + size_t(stock::readOrderTotals(database, 1, code, from, kToday).items);
            stock::openItemInvoices(invoices, 1, code, from, kToday);
            walk(invoices, {"INVOICENO", "INVDATE", "LINEAMT", "CLICODE"});
            g_sink = g_sink + size_t(stock::readInvoiceTotals(database, 1, code, from, kToday).items);
        });
        const double cardPlain = timeIt([&] {
            const QVariantList o{1, code, fromText, toText};
            // The second company value is text because it is compared with TRIM(I.COYCODE). The
            // result of TRIM has no column affinity, so an integer 1 would match no invoice.
            const QVariantList i{1, code, QStringLiteral("1"), fromText, toText};
            // In SQLite, CROSS JOIN keeps the tables in the order written. The item's detail lines
            // are found first and the order of each is looked up from them, instead of starting
            // from all orders in the period.
            plain.rows("SELECT S.ORDERNO, S.ORDDATE, O.LINEAMT, O.LINEUNITS FROM ORDDETAIL O CROSS JOIN STKORDER S WHERE O.COYCODE = ? "
                       "AND O.STOCKNO = ? AND S.ORDCOYNO = O.ORDNOCOY AND (S.ORDDATE BETWEEN ? AND ?) ORDER BY S.ORDDATE",
                       o);
            plain.rows("SELECT SUM(O.LINEUNITS), SUM(O.LINEAMT), MAX(S.ORDDATE) FROM ORDDETAIL O CROSS JOIN STKORDER S WHERE O.COYCODE = ? "
                       "AND O.STOCKNO = ? AND S.ORDCOYNO = O.ORDNOCOY AND (S.ORDDATE BETWEEN ? AND ?)",
                       o);
            plain.rows("SELECT I.INVOICENO, I.INVDATE, D.LINEAMT, D.LINEUNITS, D.CLICODE FROM INVDETAIL D CROSS JOIN LQINVOICE I WHERE "
                       "D.COYCODE = ? AND D.STOCKNO = ? AND TRIM(I.COYCODE) = ? AND I.INVOICENO = D.INVNUM AND (I.INVDATE BETWEEN ? "
                       "AND ?) ORDER BY I.INVDATE",
                       i);
            plain.rows("SELECT SUM(D.LINEUNITS), SUM(D.LINEAMT), MAX(I.INVDATE) FROM INVDETAIL D CROSS JOIN LQINVOICE I WHERE "
                       "D.COYCODE = ? AND D.STOCKNO = ? AND TRIM(I.COYCODE) = ? AND I.INVOICENO = D.INVNUM AND (I.INVDATE BETWEEN ? "
                       "AND ?)",
                       i);
        });
        std::printf("stock card of one item, %d days (%d orders, %d invoices)\n", days, orders.recordCount(),
                    invoices.recordCount());
        show("  its orders and invoices with their totals", card, cardPlain);
        const double graph = timeIt([&] {
            g_sink = g_sink + size_t(stock::readInvoicedSalesByDay(database, 1, code, from, kToday).size());
        });
        show("  the graph's days", graph, timeIt([&] {
                 // Gives one row for each date with an invoice of the item; days without one are
                 // absent, not zero.
                 plain.rows("SELECT I.INVDATE, SUM(D.NETAMT), SUM(D.LINEUNITS) FROM INVDETAIL D CROSS JOIN LQINVOICE I WHERE "
                            "D.COYCODE = ? AND D.STOCKNO = ? AND TRIM(I.COYCODE) = ? AND I.INVOICENO = D.INVNUM AND "
                            "(I.INVDATE BETWEEN ? AND ?) GROUP BY I.INVDATE ORDER BY I.INVDATE",
                            {1, code, QStringLiteral("1"), fromText, toText});
             }));
    }

    // SQLite refuses to close a connection that still has open statements; rows and plainHeadings
    // finalize theirs, so none remain here.
    sqlite3_close(plain.db);
    // A sum of zero means that nothing was read, and the run then reports failure to the shell.
    return g_sink == 0 ? 1 : 0;
}
