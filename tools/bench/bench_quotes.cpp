// Benchmark of the quick quotes against plain SQLite on the same file, in the same run.
//
//   build/tools/bench/bench_quotes [customers] [quotes] [items]   (default 20,000, 100,000, 50,000)
//
// A generated company: the customers with their address rows, the quick quotes spread over them
// with five lines each, and the stock items with bar codes. For each action it prints the time
// through the program (the real windows, offscreen, or the routine a window calls), the time of
// the same statements run with the sqlite3 C API, and their ratio. Run by hand; figures go in
// the README.

#include "data/ApplicationSchema.h"
#include "data/JobKeys.h"
#include "jobs/LQCIQuoteLst.h"
#include "jobs/LQClQuote.h"
#include "jobs/LQQuoteDet.h"
#include "jobs/QuickQuotes.h"

#include "platform/db/Database.h"
#include "platform/db/Locations.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/ui/Grid.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using Clock = std::chrono::steady_clock;

namespace {

// With nine samples the median is the fifth in order, at index 4.
constexpr int kRuns = 9;
// Upper limit for readShown(): the rows taken as visible in a window.
constexpr int kShownRows = 30;
// The quote total of 115 written by generate() is five lines of 23, so that literal has to change
// along with this number.
constexpr int kLinesPerQuote = 5;

// Receives the byte totals. Because it is volatile, the compiler has to produce them and cannot
// drop the reads behind them.
volatile size_t g_sink = 0;

// Sorts its own copy, so the caller's samples keep their order. Needs at least one value; with an
// even count it returns the upper of the two middle ones.
double median(std::vector<double> t)
{
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

// Uses a steady clock, which does not jump when the system time is set, and returns milliseconds
// with fractions.
double elapsed(const std::function<void()> &fn)
{
    const auto start = Clock::now();
    fn();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Program time divided by plain time: 30 ms against 20 ms prints 1.50x.
void report(const char *what, double program, double plain)
{
    std::printf("%-58s %10.2f ms %10.2f ms %8.2fx\n", what, program, plain, program / plain);
}

// Takes the two sides in turn within each round, so a slow spell of the machine touches both
// rather than one. Both get the same run number and can derive the same input from it.
void compare(const char *what, const std::function<void(int run)> &program, const std::function<void(int run)> &plainWay)
{
    std::vector<double> p, q;
    for (int r = 0; r < kRuns; ++r) {
        p.push_back(elapsed([&] { program(r); }));
        q.push_back(elapsed([&] { plainWay(r); }));
    }
    report(what, median(p), median(q));
}

void compareWindow(const char *what, const std::function<std::unique_ptr<ui::Form>()> &open,
                   const std::function<void(int run)> &plainWay)
{
    std::vector<double> p, q;
    for (int r = 0; r < kRuns; ++r) {
        // Declared outside the timed lambda so that the window outlives the measurement. Hiding
        // and destroying it then fall outside the clock, and it is gone before the plain
        // statements run.
        std::unique_ptr<ui::Form> form;
        p.push_back(elapsed([&] { form = open(); }));
        form->hide();
        form.reset();
        q.push_back(elapsed([&] { plainWay(r); }));
    }
    report(what, median(p), median(q));
}

// Only borrows the handle. generate() wraps the program's own connection in one of these and
// main() a separate connection, so a destructor that closed it would break the first use.
struct Plain {
    sqlite3 *db = nullptr;

    // The caller finalizes the result. A statement that does not compile is printed with SQLite's
    // message and comes back as null, which makes rows() return 0.
    sqlite3_stmt *prepare(const QByteArray &sql) const
    {
        sqlite3_stmt *s = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr) != SQLITE_OK)
            std::fprintf(stderr, "%s: %s\n", sql.constData(), sqlite3_errmsg(db));
        return s;
    }
    // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, which is why temporaries such
    // as item(i) can be passed. The length -1 means the text ends at its first zero byte.
    static void bindText(sqlite3_stmt *s, int i, const QByteArray &v) { sqlite3_bind_text(s, i, v.constData(), -1, SQLITE_TRANSIENT); }
    // Runs a statement with positional values and touches every column of every row.
    int rows(const QByteArray &sql, const QVariantList &values = {}) const
    {
        // Values are given from index 0 but bound from 1. Texts and doubles keep their type, and
        // everything else, such as the row id used when a line is saved, is bound as a 64-bit
        // integer.
        sqlite3_stmt *s = prepare(sql);
        for (int i = 0; i < values.size(); ++i) {
            const QVariant &v = values.at(i);
            if (v.typeId() == QMetaType::QString)
                bindText(s, i + 1, v.toString().toUtf8());
            else if (v.typeId() == QMetaType::Double)
                sqlite3_bind_double(s, i + 1, v.toDouble());
            else
                sqlite3_bind_int64(s, i + 1, v.toLongLong());
        }
        int n = 0;
        size_t bytes = 0;
        // An INSERT or UPDATE does its work in the first step and reports that it is done, so the
        // loop body is skipped and the result is 0. This lets the save comparison use the same
        // method for its writes.
        while (sqlite3_step(s) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(s); ++c) {
                // The text is asked for first, so that the size on the next line is that of the
                // converted text, numbers included.
                sqlite3_column_text(s, c);
                bytes += size_t(sqlite3_column_bytes(s, c));
            }
            ++n;
        }
        sqlite3_finalize(s);
        g_sink = g_sink + bytes;
        return n;
    }
    void exec(const char *sql) const { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
};

// Customer 42 is C000042. Zero padding keeps the codes in numeric order when they are sorted as
// text.
QByteArray code(int i) { return QByteArray("C") + QByteArray::number(i).rightJustified(6, '0'); }
// Item 7 is ITEM000007, the code written out literally in the plain INSERT near the end of main().
QByteArray item(int i) { return QByteArray("ITEM") + QByteArray::number(i).rightJustified(6, '0'); }
// Gives 13 digits: item 42 has 9400000000042. No bar code can equal an item code, since those
// begin with ITEM.
QByteArray barcode(int i) { return QByteArray("94") + QByteArray::number(i).rightJustified(11, '0'); }
// Numbering starts at QUO-1000, so quote 10,000 is QUO-11000.
QByteArray quote(int i) { return QByteArray("QUO-") + QByteArray::number(i + 1000); }

// generate() deals these out by i % 12, so a name added or removed means changing that 12. Only
// the last one contains "joinery", the text of the last name search; customer 11 is the first to
// get it.
const char *const kLastNames[] = {"SMITH", "WILLIAMS", "BROWN", "TAYLOR", "WILSON", "NGATA", "PATEL", "CHEN",
                                  "GOLDSMITH", "MACDONALD", "TE WHARE", "KAURI JOINERY LTD"};

// Fills the tables with their indexes dropped, as maintaining them row by row would slow the
// inserts. The caller has to rebuild them afterwards, or every later timing would run on unindexed
// tables.
void generate(const db::Database &database, int customers, int quotes, int items)
{
    Plain p{database.handle()};
    for (const QByteArray &t : QList<QByteArray>{"CLIENTS", "CLIWIP", "LQQUOTES", "QUOTEDET", "MATERIALS"}) {
        // Indexes that SQLite made itself for a UNIQUE or PRIMARY KEY rule have no SQL text and
        // cannot be dropped, so the last condition leaves them out.
        sqlite3_stmt *s = p.prepare("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ? AND sql IS NOT NULL");
        Plain::bindText(s, 1, t);
        QList<QByteArray> names;
        // The names are copied and the SELECT is finalized before the first DROP INDEX, because
        // SQLite refuses to drop an index while a statement is still reading.
        while (sqlite3_step(s) == SQLITE_ROW)
            names << QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)));
        sqlite3_finalize(s);
        for (const QByteArray &n : names)
            p.exec(QByteArray("DROP INDEX \"" + n + "\"").constData());
    }
    // One transaction for everything: the default sizes make 690,000 inserts, and a commit for
    // each would dominate the run.
    p.exec("BEGIN");
    p.exec("UPDATE LQCNTRL SET BUSNAME = 'Harbour Workshop', GSTENABLED = 1, GSTPERCENT = 15, LASTINV = 900000 "
           "WHERE COYCODE = 1");
    sqlite3_stmt *client = p.prepare("INSERT INTO CLIENTS (CLICODE, COYCODE, CLIENTCOY, FNAME, LNAME, FULLNAME, CANBILL) "
                                     "VALUES (?, '1', ?, 'Pat', ?, ?, 1)");
    sqlite3_stmt *address = p.prepare("INSERT INTO CLIWIP (CLICODE, CLIENTCOY, COYCODE, POSTADDR1, POSTADDR2, EMAILID) "
                                      "VALUES (?, ?, '1', 'PO Box 9', 'Napier', 'pat@example.net')");
    for (int i = 0; i < customers; ++i) {
        // The code with "-1" is the key shared by CLIENTS, CLIWIP and LQQUOTES; customer 5 has
        // C000005-1. The reads in main() build it the same way.
        const QByteArray cli = code(i), coy = cli + "-1";
        // Customer 10,000 gets entry 4, WILSON, because 10000 % 12 is 4.
        const QByteArray last = kLastNames[i % 12];
        Plain::bindText(client, 1, cli);
        Plain::bindText(client, 2, coy);
        Plain::bindText(client, 3, last);
        Plain::bindText(client, 4, "Pat " + last);
        sqlite3_step(client);
        // Reset before the next customer's values are bound; SQLite rejects binding to a statement
        // that is still in use.
        sqlite3_reset(client);
        Plain::bindText(address, 1, cli);
        Plain::bindText(address, 2, coy);
        sqlite3_step(address);
        sqlite3_reset(address);
    }
    sqlite3_finalize(client);
    sqlite3_finalize(address);
    sqlite3_stmt *material = p.prepare("INSERT INTO MATERIALS (COYCODE, MATCODE, MATCODECOY, BARCODE, MATDESC, MATPRICE, "
                                       "MATCOST, MATBUY, UNITS, MATACTIVE, NOITEMS) VALUES (1, ?, ?, ?, 'Stock item', "
                                       "23, 11.5, 8, 'each', 1, 100)");
    // Code, company key and bar code all come from the same i, so the two look-ups in main() can
    // reach the same item by either route.
    for (int i = 0; i < items; ++i) {
        Plain::bindText(material, 1, item(i));
        Plain::bindText(material, 2, item(i) + "-1");
        Plain::bindText(material, 3, barcode(i));
        sqlite3_step(material);
        sqlite3_reset(material);
    }
    sqlite3_finalize(material);
    sqlite3_stmt *header = p.prepare("INSERT INTO LQQUOTES (COYCODE, CLICODE, QUOTENO, CLIENTCOY, CLIQUOTECO, QUDESC, "
                                     "JOBNO, QUDATE, CURRTO, QUAMOUNT) VALUES (1, ?, ?, ?, ?, 'Repaint the hull', "
                                     "'PO-7', '2026-03-01', '2026-03-31', 115)");
    sqlite3_stmt *line = p.prepare("INSERT INTO QUOTEDET (COYCODE, CLICODE, QUOCLICOY, QUONUM, QUOLINENUM, LINEDESC, "
                                   "STOCKNO, LINEITEM, LINEUNITS, UNITCHAR, NETAMT, LINEAMT, LINEGST) VALUES (1, ?, ?, ?, ?, "
                                   "'Stock item', ?, 'each', 1, 23, 23, 23, 3)");
    for (int q = 0; q < quotes; ++q) {
        // Quotes go round the customers in turn. With 100,000 quotes and 20,000 customers each
        // gets five: customer 10,000 has quotes 10,000, 30,000, 50,000, 70,000 and 90,000.
        const QByteArray cli = code(q % customers), no = quote(q);
        // The key that ties the lines to their header comes from the program's own routine, stored
        // as CLIQUOTECO in the header and QUOCLICOY in the lines. main() calls the same routine
        // when it looks the lines up.
        const QByteArray key = data::quickQuoteKey(QString::fromLatin1(no), QString::fromLatin1(cli), 1).toLatin1();
        Plain::bindText(header, 1, cli);
        Plain::bindText(header, 2, no);
        Plain::bindText(header, 3, cli + "-1");
        Plain::bindText(header, 4, key);
        sqlite3_step(header);
        sqlite3_reset(header);
        for (int l = 1; l <= kLinesPerQuote; ++l) {
            Plain::bindText(line, 1, cli);
            Plain::bindText(line, 2, key);
            Plain::bindText(line, 3, no);
            sqlite3_bind_int(line, 4, l);
            Plain::bindText(line, 5, item((q * kLinesPerQuote + l) % items));
            sqlite3_step(line);
            sqlite3_reset(line);
        }
    }
    // Both statements are released before the COMMIT, so nothing is left pending on the connection
    // that the program keeps using.
    sqlite3_finalize(header);
    sqlite3_finalize(line);
    p.exec("COMMIT");
}

// Fetches the text of every column for the first rows, so that supplying the visible cells is part
// of the timed action. A list shorter than 30 rows ends the loop early.
void readShown(const ui::Grid *grid)
{
    size_t bytes = 0;
    // As far as the list has rows: the list is not counted for it (rowCount() would count it).
    for (int r = 0; r < kShownRows && grid->source()->hasRow(r); ++r)
        for (int c = 0; c < grid->columnCount(); ++c)
            bytes += size_t(grid->cellText(r, c).size());
    g_sink = g_sink + bytes;
}

}  // namespace

int main(int argc, char **argv)
{
    // Has to come before QApplication, which picks its platform plugin when it is built. A
    // platform chosen by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Customers and items must be at least 1, because both serve as divisors in generate(). Quotes
    // must exceed half the customers, or the customer picked below has no quote.
    const int customers = argc > 1 ? std::atoi(argv[1]) : 20000;
    const int quotes = argc > 2 ? std::atoi(argv[2]) : 100000;
    const int items = argc > 3 ? std::atoi(argv[3]) : 50000;

    // Holds the whole generated company and deletes it at the end. Declared before the database,
    // it is destroyed after it.
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("program"));
    QDir(dir.path()).mkpath(QStringLiteral("data"));
    // Folders and schema are declared before forAlias(), which opens the database with them.
    db::setProgramFolder(QDir(dir.path()).filePath(QStringLiteral("program")));
    db::setAliasFolder(QStringLiteral("KDW"), QDir(dir.path()).filePath(QStringLiteral("data")));
    data::declareApplicationSchema();
    db::Database database = db::Database::forAlias();
    if (!database.isOpen()) {
        std::fprintf(stderr, "%s\n", qPrintable(db::Database::lastOpenError().toString()));
        return 1;
    }
    std::printf("Generating %d customers, %d quick quotes of %d lines and %d stock items...\n", customers, quotes,
                kLinesPerQuote, items);
    const auto started = Clock::now();
    // The loop after this names the same five tables whose indexes generate() drops; the two lists
    // must stay equal. Both steps count in the printed generation time but in no comparison.
    generate(database, customers, quotes, items);
    for (const char *table : {"CLIENTS", "CLIWIP", "LQQUOTES", "QUOTEDET", "MATERIALS"})
        database.rebuildTags(QString::fromLatin1(table));
    std::printf("Generated in %.1f s\n", std::chrono::duration<double>(Clock::now() - started).count());

    Plain plain;
    // The plain side gets its own connection to the program's file, opened once the data and the
    // rebuilt tags are in place.
    sqlite3_open(QFile::encodeName(database.filePath()).constData(), &plain.db);
    std::printf("%-58s %13s %13s %9s\n", "action (company 1)", "program", "plain SQLite", "ratio");

    // Customer and quote share one number because quote q belongs to customer q % customers. By
    // default this is C010000 with QUO-11000, the first quote that customer received.
    const QByteArray someone = code(customers / 2);
    const QByteArray someonesQuote = quote(customers / 2);
    const QByteArray someonesKey =
        data::quickQuoteKey(QString::fromLatin1(someonesQuote), QString::fromLatin1(someone), 1).toLatin1();
    // The statements behind opening the window on one customer. The run number is ignored, as each
    // round reads the same customer. someonesKey can be fixed beforehand because ORDER BY rowid
    // puts that quote first.
    const auto plainOpen = [&](int) {
        plain.rows("SELECT * FROM LQCNTRL WHERE COYCODE = 1");
        plain.rows("SELECT 1 FROM PENROCKSPL WHERE COYCODE = 1 LIMIT 1");
        plain.rows("SELECT * FROM CLIENTS WHERE COYCODE = '1' AND CLICODE = ?", {QString::fromLatin1(someone)});
        plain.rows("SELECT * FROM CLIWIP WHERE CLIENTCOY = ?", {QString::fromLatin1(someone + "-1")});
        plain.rows("SELECT * FROM LQQUOTES WHERE CLIENTCOY = ? ORDER BY rowid LIMIT 50", {QString::fromLatin1(someone + "-1")});
        plain.rows("SELECT * FROM QUOTEDET WHERE QUOCLICOY = ? ORDER BY QUOLINENUM LIMIT 50", {QString::fromLatin1(someonesKey)});
    };

    // 1. The window opened on a customer: the customer, its address, its quotes and the first
    //    quote's lines in the grid.
    compareWindow("open the quote window on a customer (window)",
                  [&] {
                      // Company and customer are set before show(), so they are there when the
                      // window is activated. The form is returned rather than closed here, which
                      // keeps its destruction outside the measured time.
                      auto form = std::make_unique<TQuickQuoteForm>();
                      form->iCoyCode = 1;
                      form->sClientCode = QString::fromLatin1(someone);
                      form->show();
                      form->deliverPendingActivation();
                      readShown(form->LinesGrid);
                      return form;
                  },
                  plainOpen);
    compare("  the same reads through the engine",
            [&](int) {
                // Does the reads without any window, so the difference from the figure above is
                // the share of the window itself.
                const jobs::QuoteCompany company = jobs::readQuoteCompany(database, 1);
                const bool breaks = jobs::hasPriceBreaks(database, 1);
                db::Table clients(database, QStringLiteral("CLIENTS"));
                clients.setIndexName(QStringLiteral("COYCLICODE"));
                clients.setRange(QStringLiteral("1"));
                clients.open();
                // Has to come before the CLIENTCOY reads below, which take the value from the row
                // the table stands on.
                clients.findKey(QVariantList{QStringLiteral("1"), QString::fromLatin1(someone)});
                db::Query address(database, QStringLiteral("SELECT * FROM CLIWIP WHERE CLIENTCOY = :k"));
                address.bind(QStringLiteral("k"), clients.str(QStringLiteral("CLIENTCOY")));
                address.open();
                db::Table quotes(database, QStringLiteral("LQQUOTES"));
                quotes.setIndexName(QStringLiteral("CLIENTCOY"));
                // The ranges chain from table to table: the customer found limits the quotes, and
                // the first quote in turn limits the lines.
                quotes.setRange(clients.str(QStringLiteral("CLIENTCOY")));
                quotes.open();
                db::Table lines(database, QStringLiteral("QUOTEDET"));
                lines.setIndexName(QStringLiteral("QUOLINES"));
                lines.setRange(quotes.str(QStringLiteral("CLIQUOTECO")));
                lines.open();
                // Folding the company name and the flag into the sum gives both results a use.
                size_t bytes = company.busName.size() + size_t(breaks);
                for (int i = 0; i < lines.loadedCount(); ++i)
                    bytes += size_t(lines.loadedValue(i, QStringLiteral("LINEDESC")).toString().size());
                g_sink = g_sink + bytes;
            },
            plainOpen);

    // 2. One keystroke of each customer search.
    {
        // One window serves both searches and is opened outside the clock, so only the keystroke
        // and its effects are measured.
        TQuickQuoteForm form;
        form.iCoyCode = 1;
        form.show();
        form.deliverPendingActivation();
        // Pairs a search box with the statement that does the same search and with the text to
        // type into it.
        struct Typed {
            const char *what;
            QLineEdit *box;
            QByteArray sql;
            QString text;
        };
        const Typed searches[] = {
            {"search: one keystroke of the customer code", form.CodeSrchEdit,
             "SELECT C.CLICODE FROM CLIENTS C WHERE UPPER(C.CLICODE) LIKE UPPER(?) AND C.COYCODE = '1' LIMIT 1",
             QString::fromLatin1(code(customers - 3)).mid(2)},
            {"search: one keystroke of the last name", form.NameSrchEdit,
             "SELECT C.CLICODE FROM CLIENTS C WHERE UPPER(C.LNAME) LIKE UPPER(?) AND C.COYCODE = '1' LIMIT 1",
             QStringLiteral("joinery")},
        };
        for (const Typed &t : searches) {
            // The runs alternate between the full text and the text without its last character.
            // For the code search with 20,000 customers these are "19997", found only in C019997,
            // and "1999", found first in C001999.
            const QString shorter = t.text.left(t.text.size() - 1);
            const auto typed = [&](int run) { return run % 2 ? shorter : t.text; };
            // A QLineEdit reports no change when it is given the text it already has. Starting
            // with the shorter text makes run 0, which sets the full one, a real change.
            t.box->setText(shorter);
            compare(t.what,
                    [&](int run) {
                        t.box->setText(typed(run));
                        readShown(form.LinesGrid);
                    },
                    [&](int run) {
                        // The wildcards are added to the bound value. With one in front the search
                        // cannot go straight to a key and has to compare the codes or names one
                        // after another. Only a hit is followed by the reads that show a customer.
                        const int found = plain.rows(t.sql, {QLatin1Char('%') + typed(run) + QLatin1Char('%')});
                        if (found)
                            plainOpen(run);
                    });
            // Emptied so that this text is not still standing there while the other box is typed
            // in.
            t.box->clear();
        }
        form.hide();
    }

    // 3. The quote search's list: every quote of the company, the first page in sight.
    compareWindow("open the quote search (window)",
                  [&] {
                      auto form = std::make_unique<TClientQuoteSrchForm>();
                      form->iCoyCode = 1;
                      form->show();
                      form->deliverPendingActivation();
                      readShown(form->DBGrid1);
                      return form;
                  },
                  [&](int) {
                      plain.rows("SELECT BUSNAME FROM LQCNTRL WHERE COYCODE = 1");
                      // Counts all the quotes, but the next statement fetches only the first 50,
                      // the same restraint the window shows with its first page.
                      plain.rows("SELECT COUNT(*) FROM LQQUOTES WHERE COYCODE = 1");
                      plain.rows("SELECT rowid, QUOTENO, QUDESC, QUDATE, QUAMOUNT, CLICODE FROM LQQUOTES WHERE COYCODE = 1 "
                                 "ORDER BY COYCODE, rowid LIMIT 50");
                  });

    // 4. The line editor opened, an item looked up by its code and one by its bar code.
    {
        // Parent of every editor opened below and source of their context, so it is opened once,
        // outside the clock, and has to outlive them.
        TQuickQuoteForm window;
        window.iCoyCode = 1;
        window.sClientCode = QString::fromLatin1(someone);
        window.show();
        window.deliverPendingActivation();
        // Tries the text as an item code first and as a bar code only if no row came back. A bar
        // code therefore costs two statements and an item code one.
        const auto plainLookUp = [&](const QString &typed) {
            if (!plain.rows("SELECT * FROM MATERIALS WHERE COYCODE = 1 AND MATCODE = ? LIMIT 1", {typed}))
                plain.rows("SELECT * FROM MATERIALS WHERE COYCODE = 1 AND BARCODE = ? LIMIT 1", {typed});
        };
        for (const auto &[what, byBarCode] : {std::pair{"line editor: open and look an item up by code", false},
                                              std::pair{"line editor: open and look an item up by bar code", true}}) {
            // The flag is copied into a capture of its own name because C++17 does not let a
            // lambda capture a structured binding directly.
            const auto typed = [&, byBarCode = byBarCode](int run) {
                // Steps far through the stock so that successive runs do not hit neighbouring
                // rows: with 50,000 items, runs 0, 1 and 2 give items 0, 7,919 and 15,838.
                const int i = (run * 7919) % items;
                return QString::fromLatin1(byBarCode ? barcode(i) : item(i));
            };
            compareWindow(what,
                          [&] {
                              static int run = 0;
                              auto editor = std::make_unique<TLQQuoteDetailsForm>(&window);
                              editor->sActType = QStringLiteral("ADD");
                              editor->sCliCode = QString::fromLatin1(someone);
                              editor->context = &window.context();
                              editor->show();
                              editor->deliverPendingActivation();
                              // Typed last, once the editor has been activated, and still inside
                              // the clock, so opening and look-up are measured as one action.
                              editor->StockCodeEdit->setText(typed(run++));
                              return editor;
                          },
                          [&](int run) {
                              plain.rows("SELECT * FROM LQCNTRL WHERE COYCODE = 1");
                              plainLookUp(typed(run));
                          });
        }
        window.hide();
    }

    // 5. Saving a line with the quote's total, as one unit.
    {
        db::Query find(database, QStringLiteral("SELECT rowid AS RECNO FROM LQQUOTES WHERE COYCODE = 1 AND QUOTENO = :no"));
        find.bind(QStringLiteral("no"), QString::fromLatin1(someonesQuote));
        find.open();
        // Read before the query is closed, and the query is closed before the timing starts, so no
        // open read remains when the lines are saved.
        const qint64 headerRecNo = find.integer(QStringLiteral("RECNO"));
        find.close();
        jobs::QuoteLineInput in;
        in.desc = QStringLiteral("Stock item");
        in.stockNo = QString::fromLatin1(item(7));
        in.unitOfMeasure = QStringLiteral("each");
        in.units = 1;
        // The same amounts as in the plain INSERT below; change them together so that both sides
        // write the same line.
        in.amounts = {23.0, 23.0, 3.0};
        // Nothing is undone between runs, so the quote gains a line from each side in every round.
        // The plain side alone adds 9 x 23 = 207 to its total.
        compare("save a line with the quote's total",
                [&](int) {
                    const jobs::Outcome saved = jobs::saveQuoteLine(database, 1, headerRecNo, in);
                    g_sink = g_sink + size_t(saved.recNo);
                },
                [&](int) {
                    // IMMEDIATE takes the write lock at once, before the reads, so no other
                    // connection can write between reading the quote and updating it.
                    plain.exec("BEGIN IMMEDIATE");
                    plain.rows("SELECT GSTENABLED, GSTEXCL, GSTPERCENT FROM LQCNTRL WHERE COYCODE = 1");
                    plain.rows("SELECT * FROM LQQUOTES WHERE rowid = ?", {headerRecNo});
                    // Read for its cost only: the INSERT that follows uses the fixed line number
                    // 99.
                    plain.rows("SELECT MAX(QUOLINENUM) FROM QUOTEDET WHERE QUOCLICOY = ?", {QString::fromLatin1(someonesKey)});
                    plain.rows("INSERT INTO QUOTEDET (COYCODE, CLICODE, QUOCLICOY, QUONUM, QUOLINENUM, LINEDESC, STOCKNO, "
                               "LINEITEM, LINEUNITS, UNITCHAR, NETAMT, LINEAMT, LINEGST) VALUES (1, ?, ?, ?, 99, "
                               "'Stock item', 'ITEM000007', 'each', 1, 23, 23, 23, 3)",
                               {QString::fromLatin1(someone), QString::fromLatin1(someonesKey),
                                QString::fromLatin1(someonesQuote)});
                    // Rounding to two decimals keeps binary fractions from building up in the
                    // total; the first plain save adds 23 to whatever the program's save left.
                    plain.rows("UPDATE LQQUOTES SET QUAMOUNT = ROUND(QUAMOUNT + 23, 2) WHERE rowid = ?", {headerRecNo});
                    plain.exec("COMMIT");
                });
    }
    // Every statement made through rows() was finalized there, so nothing holds the connection
    // open.
    sqlite3_close(plain.db);
    return 0;
}
