// Benchmark of the actions centre and the phone list against plain SQLite on the same file, in
// the same run.
//
//   build/tools/bench/bench_actions [actions]     (default 100,000 actions of 20,000 customers)
//
// A generated company: 20,000 customers with two contacts each (40,000), and the actions spread
// over three years of finish dates around today, so the centre's default range (yesterday to
// today + 7) holds about 800 of them. For each action of a user it prints the time through the
// program (the real window, offscreen, or the routine a window calls), the time of the same reads
// done with the sqlite3 C API, and their ratio. Run by hand; figures go in the README.

#include "customers/ContactReports.h"
#include "customers/LQWarQu.h"
#include "data/ApplicationSchema.h"
#include "platform/db/Query.h"

#include "platform/db/Database.h"
#include "platform/db/Locations.h"
#include "platform/ui/Grid.h"

#include <QApplication>
#include <QDate>
#include <QDir>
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

// The count is odd, so the sorted times have a middle one: index 9 / 2 = 4, with four runs on
// either side.
constexpr int kRuns = 9;
constexpr int kCustomers = 20000;
constexpr int kContactsPerCustomer = 2;
constexpr int kShownRows = 30;  // the rows the centre shows at once
// Offsets are drawn as pick(1100) - 550, so they run from -550 to 549 days from today. The nine
// days from yesterday to today + 7 then hold about 100,000 x 9 / 1100 = 818 actions.
constexpr int kDaysSpread = 1100;

// The byte counts of the reads end up here. Because it is volatile, the compiler must carry out
// the store and cannot drop the work that leads to it.
volatile size_t g_sink = 0;

// Gives the median in milliseconds, so one slow run does not move the figure. The run's index is
// handed to `fn`, which lets an action change its input from run to run.
double timeIt(const std::function<void(int run)> &fn)
{
    std::vector<double> t;
    for (int r = 0; r < kRuns; ++r) {
        const auto start = Clock::now();
        fn(r);
        t.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

// The ratio is program over plain: 2.00x means the program took twice as long as plain SQLite.
void printLine(const char *what, double program, double plain)
{
    std::printf("%-52s %10.2f ms %10.2f ms %8.2fx\n", what, program, plain, program / plain);
}

// Padded to six digits, so the codes sort as text in number order: code(7) is C000007 and its key
// in CLIENTCOY is C000007-1, the code with the company's number behind it.
QByteArray code(int i) { return QByteArray("C") + QByteArray::number(i).rightJustified(6, '0'); }
QByteArray keyOf(int i) { return code(i) + "-1"; }
// ISO text sorts in the order of the dates, which is why BETWEEN and ORDER BY work on these
// columns as plain strings.
QByteArray isoDay(int offset) { return QDate::currentDate().addDays(offset).toString(Qt::ISODate).toLatin1(); }

// Holds a connection without owning it: generate() wraps the program's own handle, while main()
// opens a separate one and closes it at the end.
struct Plain {
    sqlite3 *db = nullptr;

    sqlite3_stmt *prepare(const char *sql) const
    {
        // On an error the statement stays null, and stepping a null statement gives no row, so a
        // wrong SQL text shows as a message on stderr and an empty read.
        sqlite3_stmt *s = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK)
            std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(db));
        return s;
    }
    // SQLITE_TRANSIENT makes SQLite copy the text during the call, so callers may pass temporaries
    // such as keyOf(i). Parameters are numbered from 1.
    static void bind(sqlite3_stmt *s, int i, const QByteArray &v) { sqlite3_bind_text(s, i, v.constData(), -1, SQLITE_TRANSIENT); }
    // Steps through `limit` rows (every row when negative), touching each column as a list does.
    static int drain(sqlite3_stmt *s, int limit = -1)
    {
        int rows = 0;
        size_t bytes = 0;
        // The limit is tested before the step, so no row beyond the last one wanted is fetched.
        while ((limit < 0 || rows < limit) && sqlite3_step(s) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(s); ++c) {
                // The text is asked for before the byte count: sqlite3_column_text() converts a
                // number to text first, and sqlite3_column_bytes() then gives the length of that
                // text.
                sqlite3_column_text(s, c);
                bytes += size_t(sqlite3_column_bytes(s, c));
            }
            ++rows;
        }
        // The statement ends here, so a caller must not use it after drain().
        sqlite3_finalize(s);
        g_sink = g_sink + bytes;
        return rows;
    }
    int rows(const char *sql, const QList<QByteArray> &values, int limit = -1) const
    {
        // Prepared afresh on each call, so the plain times include compiling the SQL.
        sqlite3_stmt *s = prepare(sql);
        for (int i = 0; i < values.size(); ++i)
            bind(s, i + 1, values[i]);
        return drain(s, limit);
    }
    void exec(const char *sql) const { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

    // The centre's list read as far as it shows, with the name beside each row shown and the
    // e-mail address of the first; the codes of the rows shown are returned.
    QList<QByteArray> centreList(const char *extra, const QList<QByteArray> &values, const char *order) const
    {
        // `extra` goes in ahead of the date test, so its placeholders take the first numbers and
        // must match `values` in count and order. It has to start with " AND".
        const QByteArray sql = QByteArray("SELECT * FROM CLICONTACT WHERE COYCODE = 1 AND CONCODE = 'WAR'") + extra
                               + " AND (CONDATE BETWEEN ? AND ?) ORDER BY " + order;
        sqlite3_stmt *s = prepare(sql.constData());
        int i = 0;
        // `i` outlives the loop because the dates are bound after the values: with one value they
        // are parameters 2 and 3, with none 1 and 2.
        for (; i < values.size(); ++i)
            bind(s, i + 1, values[i]);
        bind(s, ++i, isoDay(-1));
        bind(s, ++i, isoDay(7));
        QList<QByteArray> codes;
        size_t bytes = 0;
        while (codes.size() < kShownRows && sqlite3_step(s) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(s); ++c) {
                sqlite3_column_text(s, c);
                bytes += size_t(sqlite3_column_bytes(s, c));
            }
            // Column 1, counted from 0, is taken as the customer's code. With SELECT * this rests
            // on the order of the table's columns, so a change of that order must be followed
            // here.
            codes << QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(s, 1)));
        }
        sqlite3_finalize(s);
        g_sink = g_sink + bytes;
        // One lookup for each row shown, up to 30 statements, and not a join, since the list
        // fetches its names row by row as well.
        for (const QByteArray &c : codes)
            rows("SELECT FULLNAME FROM CLIENTS WHERE CLIENTCOY = ? LIMIT 1", {c + "-1"});
        if (!codes.isEmpty())
            email(codes.first());
        return codes;
    }
    void email(const QByteArray &cliCode) const
    {
        rows("SELECT EMAILID FROM CLIWIP WHERE CLIENTCOY = ? LIMIT 1", {cliCode + "-1"});
    }
};

// Fills the four tables through plain SQL on the handle it is given. The seed is fixed, so the
// random picks repeat from run to run and only the dates move with today.
void generate(sqlite3 *db, int actions)
{
    std::mt19937 rng(11);
    const auto pick = [&rng](int n) { return int(rng() % unsigned(n)); };
    Plain p{db};
    // The indexes are dropped so the bulk inserts need not keep them up. main() calls
    // rebuildTags() for the same four tables afterwards; a table added here must be added there
    // too.
    for (const char *t : {"CLIENTS", "CLIWIP", "CONTACTS", "CLICONTACT"}) {
        // Indexes that SQLite made itself for UNIQUE or PRIMARY KEY have no SQL text and cannot be
        // dropped, hence the IS NOT NULL.
        sqlite3_stmt *s = p.prepare("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ? AND sql IS NOT NULL");
        Plain::bind(s, 1, t);
        QList<QByteArray> names;
        // The names are collected and the statement finalized first, because SQLite refuses DROP
        // INDEX while a SELECT on the same connection is still open.
        while (sqlite3_step(s) == SQLITE_ROW)
            names << QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)));
        sqlite3_finalize(s);
        for (const QByteArray &n : names)
            p.exec(QByteArray("DROP INDEX \"" + n + "\"").constData());
    }
    const char *const firsts[] = {"John", "Mary", "Aroha", "Wiremu", "Sarah", "James", "Mei", "Raj"};
    const char *const lasts[] = {"SMITH", "BROWN", "TAYLOR", "NGATA", "PATEL", "CHEN", "GOLDSMITH", "TE WHARE"};
    const char *const reasons[] = {"Heat pump service", "Hot water cylinder", "Boiler check", "Water filter",
                                   "Registration", "Warrant of fitness"};
    // One transaction around all the inserts; otherwise each row would be committed by itself.
    p.exec("BEGIN");
    p.exec("UPDATE LQCNTRL SET BUSNAME = 'Harbour Traders' WHERE COYCODE = 1");
    // Prepared once and reset after each row. A reset keeps the bound values, so the loop binds
    // each parameter again for every customer.
    sqlite3_stmt *client = p.prepare(
        "INSERT INTO CLIENTS (CLICODE, COYCODE, CLIENTCOY, FNAME, LNAME, FULLNAME, CANBILL, OPEN, LASTJOBNO) "
        "VALUES (?, '1', ?, ?, ?, ?, 1, 1, '0')");
    sqlite3_stmt *address = p.prepare(
        "INSERT INTO CLIWIP (CLICODE, CLIENTCOY, COYCODE, PHONENUM, EMAILID, POSTADDR1) VALUES (?, ?, '1', ?, ?, ?)");
    sqlite3_stmt *contact = p.prepare(
        "INSERT INTO CONTACTS (COYCODE, CLIENTCOY, CLICODE, CONTCODE, FIRSTNAME, LASTNAME, DDI, EMAIL, NOTES, BIRTHDAY) "
        "VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (int i = 0; i < kCustomers; ++i) {
        const QByteArray first = firsts[pick(8)], last = lasts[pick(8)];
        Plain::bind(client, 1, code(i));
        Plain::bind(client, 2, keyOf(i));
        Plain::bind(client, 3, first);
        Plain::bind(client, 4, last);
        Plain::bind(client, 5, first + "  " + last);
        sqlite3_step(client);
        sqlite3_reset(client);
        Plain::bind(address, 1, code(i));
        Plain::bind(address, 2, keyOf(i));
        // Gives 1000000 to 9999998, so the number has seven digits whatever is drawn.
        Plain::bind(address, 3, "06 " + QByteArray::number(1000000 + pick(8999999)));
        Plain::bind(address, 4, first.toLower() + "@" + code(i).toLower() + ".example");
        Plain::bind(address, 5, QByteArray::number(1 + pick(300)) + " Main Road");
        sqlite3_step(address);
        sqlite3_reset(address);
        for (int k = 0; k < kContactsPerCustomer; ++k) {
            Plain::bind(contact, 1, keyOf(i));
            Plain::bind(contact, 2, code(i));
            Plain::bind(contact, 3, "P" + QByteArray::number(k));
            Plain::bind(contact, 4, firsts[pick(8)]);
            Plain::bind(contact, 5, QByteArray(lasts[pick(8)]).toLower());
            Plain::bind(contact, 6, "04 " + QByteArray::number(1000000 + pick(8999999)));
            Plain::bind(contact, 7, "someone@" + code(i).toLower() + ".example");
            // About one contact in four has a note; the others get empty text.
            Plain::bind(contact, 8, pick(4) == 0 ? QByteArray("Ring back") : QByteArray());
            Plain::bind(contact, 9, isoDay(pick(kDaysSpread) - kDaysSpread / 2));
            sqlite3_step(contact);
            sqlite3_reset(contact);
        }
    }
    sqlite3_finalize(client);
    sqlite3_finalize(address);
    sqlite3_finalize(contact);

    sqlite3_stmt *action = p.prepare(
        "INSERT INTO CLICONTACT (COYCODE, CLICODE, CLIENTCOY, MATCODE, CONCODE, CONDESC, OPENDATE, CONDATE, CLOSED, "
        "PAID, ACTCODE, KEYCODE, REGIDCOY, BEGINACT, FINACT) VALUES (1, ?, ?, '', 'WAR', ?, ?, ?, ?, 0, '', ?, '', "
        "'09:00:00', '12:00:00')");
    for (int i = 0; i < actions; ++i) {
        const int who = pick(kCustomers);
        const int finishes = pick(kDaysSpread) - kDaysSpread / 2;
        Plain::bind(action, 1, code(who));
        Plain::bind(action, 2, keyOf(who));
        Plain::bind(action, 3, reasons[pick(6)]);
        // The start lies 30 to 329 days before the finish, so no action ends before it begins.
        Plain::bind(action, 4, isoDay(finishes - 30 - pick(300)));
        Plain::bind(action, 5, isoDay(finishes));
        // About a third of the actions are closed. The plain list does not test CLOSED, so they
        // count among its rows.
        sqlite3_bind_int(action, 6, pick(3) == 0 ? 1 : 0);
        // The ids are unique and rise from SN-100000; with 100,000 actions they end at SN-199999,
        // which decides how many rows the searches in step 2 match.
        Plain::bind(action, 7, "SN-" + QByteArray::number(100000 + i));
        sqlite3_step(action);
        sqlite3_reset(action);
    }
    sqlite3_finalize(action);
    p.exec("COMMIT");
}

// Reads the text of each cell in sight, so that rows the grid fetches on demand are fetched within
// the time measured.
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
    // Set before QApplication is made, since it picks its platform plugin then. A value already in
    // the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int actions = argc > 1 ? std::atoi(argv[1]) : 100000;

    // Declared before the database and the window, so it is destroyed after them and the folder is
    // removed last.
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
    std::printf("Generating %d actions of %d customers with %d contacts...\n", actions, kCustomers,
                kCustomers * kContactsPerCustomer);
    const auto started = Clock::now();
    generate(database.handle(), actions);
    for (const char *table : {"CLIENTS", "CLIWIP", "CONTACTS", "CLICONTACT"})
        database.rebuildTags(QString::fromLatin1(table));
    std::printf("Generated in %.1f s\n", std::chrono::duration<double>(Clock::now() - started).count());

    Plain plain;
    // A second connection to the same file, with a page cache of its own, opened once the data is
    // committed and the indexes are rebuilt.
    sqlite3_open(QFile::encodeName(database.filePath()).constData(), &plain.db);
    std::printf("%-52s %13s %13s %9s\n", "action", "program", "plain SQLite", "ratio");

    // 1. The centre opens: its list of the default range by start date, the names beside the
    //    rows in sight and the first action's e-mail address.
    std::vector<double> opened;
    // Written out instead of using timeIt(), because hiding and destroying the window must stay
    // outside the time: the clock is read before hide().
    for (int r = 0; r < kRuns; ++r) {
        const auto start = Clock::now();
        auto form = std::make_unique<TWarrQuForm>();
        form->iCoyCode = 1;
        form->sConCode = QStringLiteral("WAR");
        form->show();
        // No event loop runs in this program, so the activation is delivered by hand, inside the
        // time measured.
        form->deliverPendingActivation();
        readShown(form->DBGrid1);
        opened.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        form->hide();
    }
    std::sort(opened.begin(), opened.end());
    const double openPlain = timeIt([&](int) { plain.centreList("", {}, "OPENDATE ASC"); });
    printLine("open the actions centre (window)", opened[opened.size() / 2], openPlain);
    // Does the window's reads without the window: the list, the fields and names of up to 30 rows,
    // and one e-mail address. The gap between its line and the window's line is the cost of the
    // window itself.
    const auto routineList = [&](customers::ActionTextFilter filter, const QString &text, const QString &order,
                                 bool descending) {
        customers::ActionListRun run;
        run.coyCode = 1;
        run.filter = filter;
        run.text = text;
        run.from = QDate::currentDate().addDays(-1);
        run.to = QDate::currentDate().addDays(7);
        run.orderField = order;
        run.descending = descending;
        db::Query list(database);
        customers::readActionList(list, run);
        customers::CustomerNames names(database, 1);
        size_t bytes = 0;
        for (int r = 0; r < kShownRows && !list.eof(); ++r, list.next()) {
            for (const char *field : {"CONDESC", "KEYCODE", "OPENDATE", "BEGINACT", "CONDATE", "FINACT", "PAID"})
                bytes += size_t(list.value(QLatin1String(field)).toString().size());
            bytes += size_t(names.name(list.str(QStringLiteral("CLICODE"))).size());
        }
        // The loop above has moved on, and the address wanted is the first row's, so the list goes
        // back first.
        list.first();
        bytes += size_t(customers::customerEmail(database, 1, list.str(QStringLiteral("CLICODE"))).size());
        g_sink = g_sink + bytes;
    };
    const double openReads =
        timeIt([&](int) { routineList(customers::ActionTextFilter::None, {}, QStringLiteral("OPENDATE"), false); });
    printLine("  the same reads through the routines", openReads, openPlain);

    TWarrQuForm form;
    form.iCoyCode = 1;
    form.sConCode = QStringLiteral("WAR");
    form.show();
    form.deliverPendingActivation();

    // 2. A keystroke in "Search for id code : ": the list read again with the id code's pattern.
    const double keystroke = timeIt([&](int run) {
        // The text alternates, so each run sets another one than the run before: SN-10 on even
        // runs, SN-1 on odd ones.
        form.SerialNoEdit->setText(QStringLiteral("SN-%1").arg(run % 2 ? 1 : 10));
        readShown(form.DBGrid1);
    });
    const double keystrokePlain = timeIt([&](int run) {
        // The same texts as the window's. With 100,000 actions %SN-1% matches every id and %SN-10%
        // the 10,000 from SN-100000 to SN-109999, so the first filter leaves all the rows and the
        // second about a tenth.
        plain.centreList(" AND UPPER(KEYCODE) LIKE ? ESCAPE '\\'", {run % 2 ? "%SN-1%" : "%SN-10%"}, "CONDATE DESC");
    });
    printLine("a keystroke in the id code search (window)", keystroke, keystrokePlain);
    const double keystrokeReads = timeIt([&](int run) {
        routineList(customers::ActionTextFilter::IdCode, QStringLiteral("SN-%1").arg(run % 2 ? 1 : 10),
                    QStringLiteral("CONDATE"), true);
    });
    printLine("  the same reads through the routines", keystrokeReads, keystrokePlain);
    // Takes the filter off again, because step 3 sets the window beside a plain list read without
    // one.
    form.SerialNoEdit->clear();

    // 3. Moving the selection a row: the name and the e-mail address read again.
    int rows = 0;  // the shown rows, as far as the list has them (rowCount() would count it)
    while (rows < kShownRows && form.DBGrid1->source()->hasRow(rows))
        ++rows;
    const QList<QByteArray> codes = plain.centreList("", {}, "CONDATE DESC");
    const double move = timeIt([&](int run) {
        for (int r = 0; r < rows; ++r)
            form.DBGrid1->setCurrentRow((r + run) % rows);
        g_sink = g_sink + size_t(form.currentEmail().size());
    });
    const double movePlain = timeIt([&](int run) {
        for (int r = 0; r < rows; ++r) {
            // The max() keeps the modulo from dividing by zero when the list is empty; value()
            // then gives an empty code.
            const QByteArray &c = codes.value((r + run) % std::max<int>(1, int(codes.size())));
            plain.email(c);
        }
    });
    printLine("move the selection 30 rows (window)", move, movePlain);

    // 4. The phone list's reads: the company's customers with their address rows, by last name,
    //    and every customer's contacts.
    const double phone = timeIt([&](int) {
        QList<customers::ReportCustomer> list;
        customers::readReportCustomers(database, 1, true, list);
        g_sink = g_sink + size_t(list.size());
    });
    const double phonePlain = timeIt([&](int) {
        // In SQLite, CROSS JOIN fixes the order of the loops: CLIENTS outside, CLIWIP looked up
        // for each customer. A customer without an address row drops out.
        plain.rows("SELECT C.CLIENTCOY, C.FULLNAME, W.PHONENUM, W.EMAILID, W.POSTADDR1, W.POSTADDR2, W.POSTADDR3, "
                   "W.POSTZONE FROM CLIENTS C CROSS JOIN CLIWIP W WHERE C.COYCODE = '1' AND W.CLIENTCOY = C.CLIENTCOY "
                   "ORDER BY C.LNAME, C.CLICODE",
                   {});
        plain.rows("SELECT K.CLIENTCOY, K.FIRSTNAME, K.LASTNAME, K.DDI, K.EMAIL, K.NOTES FROM CONTACTS K "
                   "WHERE K.CLIENTCOY IN (SELECT C.CLIENTCOY FROM CLIENTS C WHERE C.COYCODE = '1') "
                   "ORDER BY K.CLIENTCOY, K.LASTNAME, K.rowid",
                   {});
    });
    printLine("the phone list's reads (routine)", phone, phonePlain);

    form.hide();
    // sqlite3_close() succeeds only when no statement is left open; drain() and centreList()
    // finalize theirs.
    sqlite3_close(plain.db);
    return 0;
}
