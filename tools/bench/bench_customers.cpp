// Benchmark of the customer screens against plain SQLite on the same file, in the same run.
//
//   build/tools/bench/bench_customers [customers]     (default 100,000 in ten companies)
//
// A generated book: the customers (a fifth of them in company 1, the one used), two contacts for
// each customer of company 1 and one for the others, and ten cash-journal lines per customer
// (a million at the default size). For each action it prints the time through the program (the
// real windows, offscreen, or the routine a window calls), the time of the same reads and writes
// done with the sqlite3 C API, and their ratio. Run by hand; figures go in the README.

#include "customers/ClientList.h"
#include "customers/ContactList.h"
#include "customers/CustomerDeletion.h"
#include "customers/CustomerLists.h"
#include "customers/CustomerRecords.h"
#include "customers/LQCLient1.h"
#include "data/ApplicationSchema.h"

#include "platform/db/Database.h"
#include "platform/db/Locations.h"
#include "platform/db/PagedQuery.h"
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
#include <random>
#include <vector>

using Clock = std::chrono::steady_clock;

namespace {

// Company 1 takes the first fifth of the customers and companies 2 to 10 share the rest in turn,
// so companyOf() needs a value of at least 2 here for its remainder.
constexpr int kCompanies = 10;
// An odd count, so that the middle element of the sorted times is a true median: with 9 runs it is
// element 4, with four times on either side.
constexpr int kRuns = 9;
constexpr int kShownRows = 30;     // the rows a register or picker shows at once
constexpr int kJournalPerCustomer = 10;

// What was read, so that no read is optimised away.
volatile size_t g_sink = 0;

// Calls the routine several times in a row and returns the median in milliseconds, so one slow
// run, such as a first one on a cold cache, does not move the figure. The run number is passed on
// because some actions must differ from run to run: a search has to change its text, and a
// customer can be deleted once.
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

// Opening a window: building it, showing it, its first activation and reading what it shows.
// Closing it (which writes its placement) is not counted.
double timeWindow(const std::function<std::unique_ptr<ui::Form>()> &open)
{
    std::vector<double> t;
    for (int r = 0; r < kRuns; ++r) {
        const auto start = Clock::now();
        std::unique_ptr<ui::Form> form = open();
        // The time is taken while the form is still shown. hide() and the destructor, which runs
        // at the end of this pass, therefore fall before the next start and are in no run's time.
        t.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        form->hide();
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

// Both times are in milliseconds. The ratio is program over plain, so 2.00x means the program took
// twice as long as the bare SQLite calls.
void report(const char *what, double program, double plain)
{
    std::printf("%-52s %10.2f ms %10.2f ms %8.2fx\n", what, program, plain, program / plain);
}

// ---- plain SQLite

struct Plain {
    // Borrowed, not owned: generate() puts the program's own handle here, while main() opens a
    // separate connection and closes it itself. There is no destructor that closes it.
    sqlite3 *db = nullptr;

    // Returns a statement the caller must finalize. When the SQL does not compile the result is
    // null, which sqlite3_step() refuses and sqlite3_finalize() accepts, so the action carries on
    // without rows; the message on stderr is the sign that its figure means nothing.
    sqlite3_stmt *prepare(const char *sql) const
    {
        sqlite3_stmt *s = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK)
            std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(db));
        return s;
    }
    // SQLITE_TRANSIENT makes SQLite copy the text during the call, which is what lets callers pass
    // temporaries such as keyOf(...). Parameters are numbered from 1, and the length of -1 means
    // the text ends at its first zero byte.
    static void bind(sqlite3_stmt *s, int i, const QByteArray &v) { sqlite3_bind_text(s, i, v.constData(), -1, SQLITE_TRANSIENT); }
    // Steps through every row, touching each column as a list does.
    static int drain(sqlite3_stmt *s)
    {
        int rows = 0;
        size_t bytes = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(s); ++c) {
                // The text is asked for before the byte count, since this call turns a number into
                // text and sqlite3_column_bytes() then gives the length of that text.
                sqlite3_column_text(s, c);
                bytes += size_t(sqlite3_column_bytes(s, c));
            }
            ++rows;
        }
        // The statement is used up here, so a caller must not touch it after drain().
        sqlite3_finalize(s);
        g_sink = g_sink + bytes;
        return rows;
    }
    // Gives the first column of the first row as a number, or -1 when there is no row or the
    // statement failed. A COUNT(*) query yields a row even when nothing matches, so 0 is a real
    // count and differs from -1.
    int count(const char *sql, const QList<QByteArray> &values) const
    {
        sqlite3_stmt *s = prepare(sql);
        for (int i = 0; i < values.size(); ++i)
            bind(s, i + 1, values[i]);
        const int n = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : -1;
        sqlite3_finalize(s);
        return n;
    }
    // Limit and offset are bound after the values, so the SQL must end in LIMIT ? OFFSET ? when
    // they are passed. Left at -1 they are not bound, for SQL without those placeholders.
    int rows(const char *sql, const QList<QByteArray> &values, int limit = -1, int offset = -1) const
    {
        sqlite3_stmt *s = prepare(sql);
        // Kept outside the loop because the numbering goes on from it. With no values, as in
        // registerPage(), the limit becomes parameter 1 and the offset parameter 2; with one value
        // they become 2 and 3.
        int i = 0;
        for (; i < values.size(); ++i)
            bind(s, i + 1, values[i]);
        if (limit >= 0)
            sqlite3_bind_int(s, ++i, limit);
        if (offset >= 0)
            sqlite3_bind_int(s, ++i, offset);
        return drain(s);
    }
    void exec(const char *sql) const { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
    // One step is enough for a write, since a statement that returns no rows runs to its end in
    // it. Outside a BEGIN each call would commit by itself.
    void run(const char *sql, const QList<QByteArray> &values) const
    {
        sqlite3_stmt *s = prepare(sql);
        for (int i = 0; i < values.size(); ++i)
            bind(s, i + 1, values[i]);
        sqlite3_step(s);
        sqlite3_finalize(s);
    }

    // What the register reads to show a customer: its three rows and its contacts.
    void currentCustomer(const QByteArray &key) const
    {
        rows("SELECT * FROM CLIENTS WHERE CLIENTCOY = ?", {key});
        rows("SELECT * FROM CLIWIP WHERE CLIENTCOY = ?", {key});
        rows("SELECT * FROM CLILEDG WHERE CLIENTCOY = ?", {key});
        rows("SELECT * FROM CONTACTS WHERE CLIENTCOY = ?", {key});
    }
    // The phone number and e-mail come from subqueries instead of a join, so a customer without a
    // CLIWIP row still gets a line and one with several gets a single line. SQLite walks over the
    // skipped rows to reach an offset, so a page far down costs more than the first.
    void registerPage(int offset) const
    {
        rows("SELECT C.CLICODE, C.FULLNAME, C.CLIENTCOY, C.CANBILL, C.PHOTOLOC, "
             "IFNULL((SELECT W.PHONENUM FROM CLIWIP W WHERE W.CLIENTCOY = C.CLIENTCOY LIMIT 1), ''), "
             "IFNULL((SELECT W.EMAILID FROM CLIWIP W WHERE W.CLIENTCOY = C.CLIENTCOY LIMIT 1), '') "
             "FROM CLIENTS C WHERE C.COYCODE = '1' ORDER BY C.CLICODE DESC LIMIT ? OFFSET ?",
             {}, 100, offset);
    }
    // In SQLite a CROSS JOIN fixes the order of the loops: CLIENTS is read first and CLIWIP is
    // looked up for each customer. The plus sign before W.COYCODE keeps an index on that column
    // from being used, which leaves the lookup to CLIENTCOY. The condition and the order are
    // pasted in as SQL text, and a condition must hold exactly one placeholder.
    void pickerList(const char *condition, const QByteArray &pattern, const char *order) const
    {
        const QByteArray from = QByteArray("FROM CLIENTS C CROSS JOIN CLIWIP W WHERE C.COYCODE = '1' "
                                           "AND W.CLIENTCOY = C.CLIENTCOY AND +W.COYCODE = '1'")
                                + (condition ? QByteArray(" AND ") + condition : QByteArray());
        // Must keep step with the text above: without a condition there is no placeholder for the
        // pattern, and a value too many would take the number meant for the limit.
        const QList<QByteArray> values = condition ? QList<QByteArray>{pattern} : QList<QByteArray>{};
        // One page, as the picker reads it: the list grows as it is scrolled.
        rows(QByteArray("SELECT C.CLICODE, C.FULLNAME, C.LNAME, C.FNAME, C.CANBILL, C.CLIENTCOY, W.POSTADDR1, "
                        "W.PHONENUM " + from + " ORDER BY " + order + " LIMIT ? OFFSET ?")
                 .constData(),
             values, 100, 0);
    }
};

// ---- the book

QByteArray code(int i) { return QByteArray("C") + QByteArray::number(i).rightJustified(6, '0'); }
// With 100,000 customers, numbers 0 to 19,999 belong to company 1. Number 20,000 leaves 2 when
// divided by 9 and so goes to company 4.
int companyOf(int i, int customers) { return i < customers / 5 ? 1 : 2 + i % (kCompanies - 1); }
// The value stored in CLIENTCOY, which ties a customer's rows together across the tables: customer
// 1234 of 100,000 gives C001234-1. The company depends on the total, so the same total has to be
// passed here as was used to generate the book.
QByteArray keyOf(int i, int customers) { return code(i) + '-' + QByteArray::number(companyOf(i, customers)); }

// generate() draws from these two lists with pick(10) and pick(12), which are their lengths. A
// shorter list would be read past its end, and names added to a list would not be drawn until the
// number there is raised.
const char *const kFirstNames[] = {"John", "Mary", "Aroha", "Wiremu", "Sarah", "James", "Mei", "Raj", "Ana", "Tom"};
const char *const kLastNames[] = {"SMITH", "WILLIAMS", "BROWN", "TAYLOR", "WILSON", "NGATA", "PATEL", "CHEN",
                                  "GOLDSMITH", "MACDONALD", "TE WHARE", "KAURI JOINERY LTD"};

// Fills the empty book through the program's own connection, in one transaction and with the
// indexes of the large tables dropped. The caller has to rebuild those indexes afterwards, or the
// timings would be of full scans.
void generate(sqlite3 *db, int customers)
{
    // The seed is fixed, so the same number of customers gives the same names, addresses and
    // telephone numbers each time, and figures from separate runs can be compared.
    std::mt19937 rng(7);
    const auto pick = [&rng](int n) { return int(rng() % unsigned(n)); };
    // main() names the same five tables when it rebuilds the indexes. A table added here but not
    // there would be left without them.
    const QStringList tables{"CLIENTS", "CLIWIP", "CLILEDG", "CONTACTS", "LQACTTR"};
    Plain p{db};
    for (const QString &t : tables) {
        // The indexes SQLite makes itself for PRIMARY KEY and UNIQUE have no SQL text and cannot
        // be dropped, so the last condition leaves them out.
        sqlite3_stmt *s = p.prepare("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ? AND sql IS NOT NULL");
        Plain::bind(s, 1, t.toUtf8());
        // The names are gathered first and the statement finalized before the drops begin, because
        // SQLite refuses to drop an index while a read is still in progress on the same
        // connection.
        QList<QByteArray> names;
        while (sqlite3_step(s) == SQLITE_ROW)
            names << QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)));
        sqlite3_finalize(s);
        for (const QByteArray &n : names)
            p.exec(QByteArray("DROP INDEX \"" + n + "\"").constData());
    }
    // Without one transaction around the inserts each row would be a commit of its own, with its
    // own wait for the disk.
    p.exec("BEGIN");
    // Starts at 2 because company 1 is not inserted here. It is renamed by the UPDATE below, which
    // changes nothing if that row does not exist.
    for (int c = 2; c <= kCompanies; ++c)
        p.run("INSERT INTO LQCNTRL (COYCODE, BUSNAME) VALUES (?, ?)",
              {QByteArray::number(c), "Company " + QByteArray::number(c)});
    p.run("UPDATE LQCNTRL SET BUSNAME = 'Harbour Traders' WHERE COYCODE = 1", {});
    // The account that the cash-journal lines further down carry in ACCTCODE and FULLCODE. It also
    // gives company 1 an account row, which the plain deletion looks for.
    p.run("INSERT INTO LQACCDET (COYCODE, ACCTCODE, FULLCODE, LINKCODE, TYPECODE) VALUES ('1', '200', '0-200', '0', 'INC')", {});

    // This statement and the three after it are compiled once and used again for each customer.
    // sqlite3_reset() makes them ready to run again but keeps the old bindings, so each
    // placeholder has to be bound anew for each row.
    sqlite3_stmt *client = p.prepare(
        "INSERT INTO CLIENTS (CLICODE, COYCODE, CLIENTCOY, PAYREF, FNAME, INITIALS, LNAME, FULLNAME, OPENDATE, "
        "CANBILL, OPEN, LASTJOBNO, PHOTOLOC) VALUES (?, ?, ?, 0, ?, '', ?, ?, '2024-01-01', ?, 1, '0', '')");
    sqlite3_stmt *address = p.prepare(
        "INSERT INTO CLIWIP (CLICODE, CLIENTCOY, COYCODE, PHONENUM, EMAILID, POSTADDR1, POSTADDR2, ADDRESS1) "
        "VALUES (?, ?, ?, ?, ?, ?, 'Greytown', ?)");
    sqlite3_stmt *ledger = p.prepare("INSERT INTO CLILEDG (CLICODE, COYCODE, CLIENTCOY) VALUES (?, ?, ?)");
    sqlite3_stmt *contact = p.prepare(
        "INSERT INTO CONTACTS (COYCODE, CLIENTCOY, CLICODE, CONTCODE, FIRSTNAME, LASTNAME, POSTADDR1, EMAIL) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    for (int i = 0; i < customers; ++i) {
        const QByteArray cli = code(i), coy = QByteArray::number(companyOf(i, customers)), key = keyOf(i, customers);
        const QByteArray first = kFirstNames[pick(10)], last = kLastNames[pick(12)];
        const QByteArray street = QByteArray::number(1 + pick(300)) + " " + kLastNames[pick(12)] + " Road";
        Plain::bind(client, 1, cli);
        Plain::bind(client, 2, coy);
        Plain::bind(client, 3, key);
        Plain::bind(client, 4, first);
        Plain::bind(client, 5, last);
        // Two spaces stand between the names, and the name search timed in main() types them the
        // same way. With one space here that search would find nobody.
        Plain::bind(client, 6, first + "  " + last);
        // About one customer in twenty gets 0 in CANBILL.
        sqlite3_bind_int(client, 7, pick(20) == 0 ? 0 : 1);
        sqlite3_step(client);
        sqlite3_reset(client);
        Plain::bind(address, 1, cli);
        Plain::bind(address, 2, key);
        Plain::bind(address, 3, coy);
        // Builds numbers such as 04 555 1234: a first group from 03 to 08, then three digits, then
        // four. The telephone search in main() for 04 55 relies on this spacing.
        Plain::bind(address, 4, "0" + QByteArray::number(3 + pick(6)) + " " + QByteArray::number(100 + pick(900)) + " "
                                    + QByteArray::number(1000 + pick(9000)));
        Plain::bind(address, 5, first.toLower() + "@" + cli.toLower() + ".example");
        // Roughly a third of the postal addresses are boxes, numbered 0 to 998, and the others
        // repeat the street. The address search for po box 12 finds its matches among the boxes.
        Plain::bind(address, 6, pick(3) == 0 ? "PO Box " + QByteArray::number(pick(999)) : street);
        Plain::bind(address, 7, street);
        sqlite3_step(address);
        sqlite3_reset(address);
        Plain::bind(ledger, 1, cli);
        Plain::bind(ledger, 2, coy);
        Plain::bind(ledger, 3, key);
        sqlite3_step(ledger);
        sqlite3_reset(ledger);
        // The codes are P0 and P1 in company 1 and P0 alone elsewhere, so a contact code is unique
        // within its customer but not across the table.
        for (int k = 0; k < (coy == "1" ? 2 : 1); ++k) {
            Plain::bind(contact, 1, coy);
            Plain::bind(contact, 2, key);
            Plain::bind(contact, 3, cli);
            Plain::bind(contact, 4, "P" + QByteArray::number(k));
            Plain::bind(contact, 5, kFirstNames[pick(10)]);
            Plain::bind(contact, 6, QByteArray(kLastNames[pick(12)]).toLower());
            Plain::bind(contact, 7, street);
            Plain::bind(contact, 8, "someone@" + cli.toLower() + ".example");
            sqlite3_step(contact);
            sqlite3_reset(contact);
        }
    }
    sqlite3_finalize(client);
    sqlite3_finalize(address);
    sqlite3_finalize(ledger);
    sqlite3_finalize(contact);

    sqlite3_stmt *line = p.prepare(
        "INSERT INTO LQACTTR (ACCTCODE, FULLCODE, SRCHCODE, COYCODE, CLIENTCODE, CLIJOBNO, DESC, AMOUNT, TRANDATE, "
        "REASON) VALUES ('200', '0-200', ?, ?, ?, '', 'Receipt', ?, '2024-06-01', 'PAY')");
    for (int i = 0; i < customers * kJournalPerCustomer; ++i) {
        const int who = i % customers;
        // The line number at the end makes each search code different, even between lines of one
        // customer: C000005-1-5 and then C000005-1-100005.
        Plain::bind(line, 1, keyOf(who, customers) + "-" + QByteArray::number(i));
        Plain::bind(line, 2, QByteArray::number(companyOf(who, customers)));
        Plain::bind(line, 3, code(who));
        sqlite3_bind_double(line, 4, (i % 10000) / 100.0);
        sqlite3_step(line);
        sqlite3_reset(line);
    }
    sqlite3_finalize(line);
    // Has to come before the indexes are rebuilt and before the second connection is opened, which
    // would not see uncommitted rows.
    p.exec("COMMIT");
}

// What a window shows of its list: the cells of the rows in sight.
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
    // Must come before QApplication is built, since Qt chooses its platform plugin in that
    // constructor. A value already set is kept, so the windows can also be run on a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The sections below use customers 1234, 777, 100 to 108 and 200 to 208 as customers of
    // company 1. That holds from 6,175 customers upwards, where a fifth is 1,235; with fewer, some
    // of them belong to another company or do not exist. Text that is not a number gives 0.
    const int customers = argc > 1 ? std::atoi(argv[1]) : 100000;

    // Declared before the database, so it is destroyed after it. The folder and the generated file
    // are removed when main() returns.
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("program"));
    QDir(dir.path()).mkpath(QStringLiteral("data"));
    // forAlias() below is given no folder, so the folders and the schema are settled first.
    db::setProgramFolder(QDir(dir.path()).filePath(QStringLiteral("program")));
    db::setAliasFolder(QStringLiteral("KDW"), QDir(dir.path()).filePath(QStringLiteral("data")));
    data::declareApplicationSchema();
    db::Database database = db::Database::forAlias();
    if (!database.isOpen()) {
        std::fprintf(stderr, "%s\n", qPrintable(db::Database::lastOpenError().toString()));
        return 1;
    }
    std::printf("Generating %d customers in %d companies, %d cash-journal lines...\n", customers, kCompanies,
                customers * kJournalPerCustomer);
    const auto started = Clock::now();
    generate(database.handle(), customers);
    // Puts back the indexes that generate() dropped. Both sides use the same file, so both read
    // through them, and this time is part of the generation time printed below.
    for (const char *table : {"CLIENTS", "CLIWIP", "CLILEDG", "CONTACTS", "LQACTTR"})
        database.rebuildTags(QString::fromLatin1(table));
    std::printf("Generated in %.1f s\n", std::chrono::duration<double>(Clock::now() - started).count());

    Plain plain;
    sqlite3_open(QFile::encodeName(database.filePath()).constData(), &plain.db);
    // The setting belongs to a connection, not to the file. With FULL, a commit on this connection
    // waits until the data is on the disk, and that wait is part of the plain deletion time.
    sqlite3_exec(plain.db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    std::printf("%-52s %13s %13s %9s\n", "action (company 1)", "program", "plain SQLite", "ratio");

    // 1. The register opens: the company's customers counted and the first page read, the
    //    current customer's rows and contacts.
    const double registerOpen = timeWindow([&] {
        auto form = std::make_unique<TCustomerForm>();
        form->iCoyCode = 1;
        form->show();
        // main() never enters the Qt event loop, so a pending activation has to be delivered by
        // hand for its work to fall within the measured time.
        form->deliverPendingActivation();
        readShown(form->DBGrid1);
        readShown(form->DBGrid2);
        return form;
    });
    const double registerOpenPlain = timeIt([&](int) {
        plain.registerPage(0);  // the register opens on one page, uncounted
        // The last customer of company 1 has the highest code and so stands first in descending
        // order, which makes it the current one when the list opens. At the default size it is
        // C019999-1.
        plain.currentCustomer(keyOf(customers / 5 - 1, customers));
    });
    report("open the customer register (window)", registerOpen, registerOpenPlain);
    // The reads of the register without any widget, set against the same plain time as the window.
    // The difference between the two program figures is therefore roughly the cost of the window
    // itself.
    const double registerReads = timeIt([&](int) {
        db::PagedQuery list(database);
        customers::readRegisterList(list, 1, customers::registerOrder(customers::RegisterColumn::Code, false));
        g_sink = g_sink + size_t(list.valueAt(0, QStringLiteral("CLICODE")).toString().size());
        const QString key = list.str(QStringLiteral("CLIENTCOY"));
        customers::findCustomer(database, key);
        db::Table contacts(database, QStringLiteral("CONTACTS"));
        contacts.setIndexName(QStringLiteral("CLIENTCOY"));
        contacts.setRange(key);
        contacts.open();
    });
    report("  the same reads through the routines", registerReads, registerOpenPlain);

    // 2. One keystroke of each register search, moving the list to a customer near its end.
    {
        // Built once and outside the timed part, so that the searches are measured on a register
        // that is already open.
        TCustomerForm form;
        form.iCoyCode = 1;
        form.show();
        form.deliverPendingActivation();
        const int target = 1234;  // far down the list in descending code order
        const QString typed = QString::fromLatin1(code(target));
        const double codeSearch = timeIt([&](int) {
            // QLineEdit reports no change when it is given the text it already holds. Without
            // emptying the field first, the runs after the first would start no search.
            form.CodeSrchEdit->clear();
            form.CodeSrchEdit->setText(typed);
            readShown(form.DBGrid1);
        });
        const double codeSearchPlain = timeIt([&](int) {
            const QByteArray pattern = "%" + code(target) + "%";
            plain.rows("SELECT C.CLICODE, C.FULLNAME FROM CLIENTS C WHERE C.COYCODE = '1' AND UPPER(C.CLICODE) LIKE ? "
                       "ESCAPE '\\' ORDER BY C.CLICODE DESC LIMIT 1",
                       {pattern});
            // In descending order the number of higher codes is the customer's position in the
            // list. At the default size codes 1235 to 19,999 come before 1234, which makes 18,765,
            // and rounding down to whole pages of 100 gives offset 18,700.
            const int place = plain.count("SELECT COUNT(*) FROM CLIENTS C WHERE C.COYCODE = '1' AND (C.CLICODE > ?)",
                                          {code(target)});
            plain.registerPage(place / 100 * 100);
            plain.currentCustomer(keyOf(target, customers));
        });
        report("register: one keystroke of the code search", codeSearch, codeSearchPlain);
        // Each run is one keystroke: a letter typed, or taken back.
        form.NameSrchEdit->setText(QStringLiteral("Mary  TE W"));
        const double nameSearch = timeIt([&](int run) {
            form.NameSrchEdit->setText(run % 2 ? QStringLiteral("Mary  TE W") : QStringLiteral("Mary  TE WH"));
            readShown(form.DBGrid1);
        });
        const double nameSearchPlain = timeIt([&](int run) {
            for (const char *pattern : {run % 2 ? "%MARY  TE W%" : "%MARY  TE WH%"}) {
                sqlite3_stmt *s = plain.prepare(
                    "SELECT C.CLICODE, C.FULLNAME FROM CLIENTS C WHERE C.COYCODE = '1' AND UPPER(C.FULLNAME) LIKE ? "
                    "ESCAPE '\\' ORDER BY C.CLICODE DESC LIMIT 1");
                Plain::bind(s, 1, pattern);
                // An owned copy is needed, since the text SQLite hands out is gone once the
                // statement is finalized, and the code is used after that for the position and the
                // customer's key.
                QByteArray found;
                if (sqlite3_step(s) == SQLITE_ROW)
                    found = reinterpret_cast<const char *>(sqlite3_column_text(s, 0));
                sqlite3_finalize(s);
                const int place = plain.count("SELECT COUNT(*) FROM CLIENTS C WHERE C.COYCODE = '1' AND (C.CLICODE > ?)", {found});
                plain.registerPage(place / 100 * 100);
                // The same form as keyOf() gives for a customer of company 1, the one the search
                // was limited to.
                plain.currentCustomer(found + "-1");
            }
        });
        report("register: one keystroke of the name search", nameSearch, nameSearchPlain);
        form.hide();
    }

    // 3. The picker opens, and one keystroke of each of its searches.
    const double pickerOpen = timeWindow([&] {
        auto picker = std::make_unique<TClientListForm>();
        picker->iCoyCode = 1;
        picker->show();
        picker->deliverPendingActivation();
        readShown(picker->DBGrid1);
        return picker;
    });
    const double pickerOpenPlain = timeIt([&](int) {
        // No condition, so the whole company qualifies and one page of it is read, by last name
        // from the end of the alphabet.
        plain.pickerList(nullptr, {}, "C.LNAME DESC, C.CLICODE DESC");
        plain.rows("SELECT BUSNAME FROM LQCNTRL WHERE COYCODE = 1", {});
    });
    report("open the customer picker (window)", pickerOpen, pickerOpenPlain);
    {
        TClientListForm picker;
        picker.iCoyCode = 1;
        picker.show();
        picker.deliverPendingActivation();
        // One search described for both sides: the field and the typed text drive the window, and
        // the condition and the order build the SQL for the plain time. Each order ends with the
        // code, so customers with equal names or addresses have a fixed order between them.
        struct Search {
            const char *what;
            QLineEdit *field;
            const char *typed;
            const char *condition;
            const char *order;
        };
        const Search searches[] = {
            {"picker: one keystroke, last name", picker.LNameSrchEdit, "goldsm",
             "UPPER(C.LNAME) LIKE ? ESCAPE '\\'", "C.LNAME DESC, C.CLICODE DESC"},
            {"picker: one keystroke, first name", picker.FNameSrchEdit, "wirem",
             "UPPER(C.FNAME) LIKE ? ESCAPE '\\'", "C.FNAME DESC, C.CLICODE DESC"},
            {"picker: one keystroke, postal address", picker.AddrSrchEdit, "po box 12",
             "UPPER(W.POSTADDR1) LIKE ? ESCAPE '\\'", "W.POSTADDR1 DESC, W.CLICODE DESC"},
            {"picker: one keystroke, phone", picker.PhoneSrchEdit, "04 55",
             "UPPER(W.PHONENUM) LIKE ? ESCAPE '\\'", "W.PHONENUM DESC, W.CLICODE DESC"},
        };
        for (const Search &s : searches) {
            const QString typed = QString::fromLatin1(s.typed);
            // Leaves the field one letter short, so that run 0, which types the full text, is a
            // change. For goldsm the runs go back and forth between goldsm and golds.
            s.field->setText(typed.left(typed.size() - 1));
            const double program = timeIt([&](int run) {
                s.field->setText(run % 2 ? typed.left(typed.size() - 1) : typed);
                readShown(picker.DBGrid1);
            });
            // The conditions compare against UPPER(...) of the column, so the pattern is put in
            // capitals too. The plain side switches between these two patterns in the same even
            // and odd runs as the window.
            const QByteArray pattern = "%" + QByteArray(s.typed).toUpper() + "%";
            const QByteArray shorter = "%" + QByteArray(s.typed).toUpper().chopped(1) + "%";
            // A condition on a CLIWIP column is recognised by its W. prefix. For these the join is
            // turned round: CLIWIP is read and filtered first, and CLIENTS is looked up for the
            // rows that match.
            const bool onAddress = QByteArray(s.condition).contains("W.");
            const double plainTime = timeIt([&](int run) {
                for (const QByteArray &p : {run % 2 ? shorter : pattern}) {
                    if (onAddress) {
                        const QByteArray from = QByteArray("FROM CLIWIP W CROSS JOIN CLIENTS C WHERE W.COYCODE = '1' "
                                                           "AND C.CLIENTCOY = W.CLIENTCOY AND +C.COYCODE = '1' AND ")
                                                + s.condition;
                        plain.rows(QByteArray("SELECT C.CLICODE, C.FULLNAME, C.LNAME, C.FNAME, C.CANBILL, C.CLIENTCOY, "
                                              "W.POSTADDR1, W.PHONENUM " + from + " ORDER BY " + s.order
                                              + " LIMIT ? OFFSET ?")
                                       .constData(),
                                   {p}, 100, 0);
                    } else {
                        plain.pickerList(s.condition, p, s.order);
                    }
                }
            });
            report(s.what, program, plainTime);
            // The four searches share one picker, so the field is emptied, outside the timed part,
            // before the next one is typed into.
            s.field->clear();
        }
        picker.hide();
    }

    // 4. The contact picker of one customer.
    const QString contactKey = QString::fromLatin1(keyOf(777, customers));
    const double contactOpen = timeWindow([&] {
        auto picker = std::make_unique<TContactListForm>();
        picker->iCoyCode = 1;
        picker->sCliCode = QString::fromLatin1(code(777));
        picker->sClientCoy = contactKey;
        picker->show();
        picker->deliverPendingActivation();
        readShown(picker->DBGrid1);
        return picker;
    });
    const double contactOpenPlain = timeIt([&](int) {
        plain.rows("SELECT * FROM CONTACTS C WHERE C.CLIENTCOY = ? ORDER BY C.LASTNAME", {contactKey.toUtf8()});
    });
    report("open the contact picker (window)", contactOpen, contactOpenPlain);
    const double contactReads = timeIt([&](int) {
        db::Query contacts(database, QStringLiteral("SELECT * FROM CONTACTS C WHERE C.CLIENTCOY = :sClientCoy "
                                                    "ORDER BY C.LASTNAME"));
        contacts.bind(QStringLiteral("sClientCoy"), contactKey);
        contacts.open();
        g_sink = g_sink + size_t(contacts.recordCount());
    });
    report("  the same reads through the engine", contactReads, contactOpenPlain);

    // 5. Deleting a customer: the checks, the code blanked in its cash-journal lines, its rows.
    const double deletion = timeIt([&](int run) {
        const QString key = QString::fromLatin1(keyOf(100 + run, customers));
        const customers::Outcome done = customers::deleteCustomer(database, key);
        if (!done)
            std::fprintf(stderr, "%s\n", qPrintable(done.text()));
    });
    const double deletionPlain = timeIt([&](int run) {
        const QByteArray key = keyOf(200 + run, customers), cli = code(200 + run);
        // Takes the write lock at once, so the checks and the deletions see the same data and no
        // other connection can write between them.
        plain.exec("BEGIN IMMEDIATE");
        // The answers are read for their cost but not acted on. generate() puts no rows in these
        // four tables, so for the generated book the checks find nothing.
        for (const char *check : {"SELECT 1 FROM LQINVOICE WHERE CLIENTCOY = ? LIMIT 1",
                                  "SELECT 1 FROM DEBTORS WHERE CLIENTCOY = ? LIMIT 1",
                                  "SELECT 1 FROM WRITEOFF WHERE CLIENTCOY = ? LIMIT 1",
                                  "SELECT 1 FROM TRANJOU WHERE CLIENTCOY = ? AND PAYEE = 'C' LIMIT 1"})
            plain.rows(check, {key});
        plain.rows("SELECT * FROM CLIENTS WHERE CLIENTCOY = ?", {key});
        plain.rows("SELECT 1 FROM LQACCDET WHERE COYCODE = '1' LIMIT 1", {});
        // The plus sign keeps an index on COYCODE out of the search, since company 1 holds a fifth
        // of the journal and the customer's code matches ten lines.
        plain.run("UPDATE LQACTTR SET CLIENTCODE = '', CLIJOBNO = '' WHERE CLIENTCODE = ? AND +COYCODE = '1'", {cli});
        // Invoice details are found through their invoices, so this has to run before the invoices
        // are deleted below.
        plain.run("DELETE FROM INVDETAIL WHERE INVCLICOY IN (SELECT I.INVCLICOY FROM LQINVOICE I WHERE I.CLIENTCOY = ?)", {key});
        for (const char *del : {"DELETE FROM LQINVOICE WHERE CLIENTCOY = ?", "DELETE FROM WRITEOFF WHERE CLIENTCOY = ?",
                                "DELETE FROM DEBTORS WHERE CLIENTCOY = ?",
                                "DELETE FROM TRANJOU WHERE CLIENTCOY = ? AND PAYEE = 'C'",
                                "DELETE FROM CONTACTS WHERE CLIENTCOY = ?", "DELETE FROM CLILEDG WHERE CLIENTCOY = ?",
                                "DELETE FROM CLIWIP WHERE CLIENTCOY = ?", "DELETE FROM CLIENTS WHERE CLIENTCOY = ?"})
            plain.run(del, {key});
        plain.exec("COMMIT");
    });
    report("delete a customer (routine, with its commit)", deletion, deletionPlain);

    // sqlite3_close() refuses while a statement is still open. The helpers of Plain finalize
    // theirs before they return, and the one prepared by hand in the name search is finalized
    // there.
    sqlite3_close(plain.db);
    return 0;
}
