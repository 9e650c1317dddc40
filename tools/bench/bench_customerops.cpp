// Benchmark of the customer operations window and the customer CSV import and export against
// plain SQLite on the same file, in the same run.
//
//   build/tools/bench/bench_customerops [customers [--no-import]]   (default 100,000 in ten companies)
//
// A generated book: the customers (a fifth of them in company 1, the one used) with their three
// rows, and 100,000 invoices (three for each customer of company 1, the rest spread over the
// other companies), each with two lines, its debtor row and a receipt; every tenth customer of
// company 1 also has a write-off, a credit note and a stock order. For each action it prints the
// time through the program (the real window offscreen, or the routine a dialog calls), the time
// of the same reads and writes done with the sqlite3 C API, and their ratio. Run by hand;
// figures go in the README.

#include "customers/CustomerExport.h"
#include "customers/CustomerImport.h"
#include "customers/LQInv.h"
#include "invoicing/InvoiceRecords.h"
#include "data/ApplicationSchema.h"

#include "platform/db/Database.h"
#include "platform/db/Locations.h"
#include "platform/db/PagedQuery.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Navigator.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <vector>

using Clock = std::chrono::steady_clock;

namespace {

// Customers live in companies 1 to 10. generate() also adds 11 and 12, which stay empty until the
// import step: the program fills kCompanies + 1 and the plain SQLite code fills kCompanies + 2, so
// raising this number moves both targets along with it.
constexpr int kCompanies = 10;
// Odd, so median() has a true middle value: of 9 sorted times it takes the one at index 4.
constexpr int kRuns = 9;
constexpr int kInvoices = 100000;
// With 100,000 customers company 1 has 20,000, so invoices 0 to 59,999 are its own and the other
// 40,000 go elsewhere.
constexpr int kInvoicesInCompany1 = 3;  // each customer of company 1
constexpr int kShownRows = 20;

// Every reading loop adds what it read to this. Because it is volatile the compiler has to carry
// out the writes, so it can't drop a loop whose results nobody else uses.
volatile size_t g_sink = 0;

// Takes its own copy, so sorting leaves the caller's times in the order of the runs. The list must
// hold at least one time; for an even count the upper of the two middle values is returned.
double median(std::vector<double> t)
{
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

// Passes the run number to fn so that a caller can pick another customer each time, and keeps the
// median so that one slow run, such as the first with cold caches, doesn't set the figure. runs
// must be at least 1.
double timeIt(int runs, const std::function<void(int run)> &fn)
{
    std::vector<double> t;
    for (int r = 0; r < runs; ++r) {
        const auto start = Clock::now();
        fn(r);
        t.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return median(t);
}

// The ratio is program over plain, so 12 ms against 4 ms prints 3.00x, and a figure below 1 means
// the program was quicker.
void report(const char *what, double program, double plain)
{
    std::printf("%-56s %10.2f ms %10.2f ms %8.2fx\n", what, program, plain, program / plain);
}

// ---- plain SQLite

struct Plain {
    // Borrowed, not owned: there is no destructor that closes it. generate() wraps the program's
    // own handle in a Plain, while main() opens a separate connection for its Plain and closes it
    // at the end.
    sqlite3 *db = nullptr;

    // A statement that won't compile is reported on stderr and comes back null. SQLite's step then
    // returns an error code instead of a row, so drain() counts no rows and the run carries on.
    sqlite3_stmt *prepare(const char *sql) const
    {
        sqlite3_stmt *s = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK)
            std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(db));
        return s;
    }
    // Parameters count from 1, not 0. SQLITE_TRANSIENT makes SQLite copy the bytes, which lets
    // callers pass temporaries. Everything is bound as text, and comparing it with a numeric
    // column such as rowid converts it by SQLite's affinity rules.
    static void bind(sqlite3_stmt *s, int i, const QByteArray &v) { sqlite3_bind_text(s, i, v.constData(), -1, SQLITE_TRANSIENT); }
    // Steps the statement to its end and finalizes it, so the caller must not use it afterwards.
    static int drain(sqlite3_stmt *s)
    {
        int rows = 0;
        size_t bytes = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(s); ++c) {
                // Asked for as text before its length is taken: this call does the conversion, and
                // sqlite3_column_bytes() then gives the size of the converted text. It also makes
                // the plain side pay for turning numbers into text.
                sqlite3_column_text(s, c);
                bytes += size_t(sqlite3_column_bytes(s, c));
            }
            ++rows;
        }
        sqlite3_finalize(s);
        g_sink = g_sink + bytes;
        return rows;
    }
    // Prepares the statement afresh on each call, so the cost of compiling the SQL is part of the
    // plain time.
    int rows(const char *sql, const QList<QByteArray> &values) const
    {
        sqlite3_stmt *s = prepare(sql);
        for (int i = 0; i < values.size(); ++i)
            bind(s, i + 1, values[i]);
        return drain(s);
    }
    // Gives the first column of the first row, or an empty array when no row matches. The value is
    // copied before the statement is finalized, because SQLite's text pointer dies with it.
    QByteArray text(const char *sql, const QList<QByteArray> &values) const
    {
        sqlite3_stmt *s = prepare(sql);
        for (int i = 0; i < values.size(); ++i)
            bind(s, i + 1, values[i]);
        QByteArray out;
        if (sqlite3_step(s) == SQLITE_ROW)
            out = reinterpret_cast<const char *>(sqlite3_column_text(s, 0));
        sqlite3_finalize(s);
        return out;
    }
    void exec(const char *sql) const { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

    // What the window reads to show one customer: its three rows, its five lists by its key,
    // the lines of its first invoice and the six sums of its summary.
    void showCustomer(const QByteArray &code, const QByteArray &coy) const
    {
        // The same joined form that generate() stores in CLIENTCOY: code C000000 in company 1
        // becomes C000000-1.
        const QByteArray key = code + '-' + coy;
        rows("SELECT rowid, * FROM CLIENTS WHERE CLIENTCOY = ?", {key});
        rows("SELECT * FROM CLIWIP WHERE CLIENTCOY = ?", {key});
        rows("SELECT * FROM CLILEDG WHERE CLIENTCOY = ?", {key});
        rows("SELECT * FROM DEBTORS WHERE CLIENTCOY = ? ORDER BY CLIENTCOY, rowid", {key});
        rows("SELECT * FROM WRITEOFF WHERE CLIENTCOY = ? ORDER BY CLIENTCOY, rowid", {key});
        rows("SELECT * FROM TRANJOU WHERE CLIENTCOY = ? AND PAYEE = 'C' ORDER BY CLIENTCOY, rowid", {key});
        rows("SELECT * FROM LQINVOICE WHERE CLIENTCOY = ? ORDER BY CLIENTCOY, rowid", {key});
        rows("SELECT * FROM STKORDER WHERE CLIENTCOY = ? ORDER BY CLIENTCOY, rowid", {key});
        // Lowest rowid first, which is the order generate() inserted them in. In the default book
        // customer 0 has invoices 1000, 21000 and 41000, so this finds 1000-C000000-1 and the next
        // query reads its two lines.
        const QByteArray invoice = text("SELECT INVCLICOY FROM LQINVOICE WHERE CLIENTCOY = ? ORDER BY rowid LIMIT 1", {key});
        rows("SELECT * FROM INVDETAIL WHERE INVCLICOY = ? ORDER BY INVCLICOY, rowid", {invoice});
        // TOTAL gives 0.0 where SUM would give NULL, so a customer without matching rows still
        // yields a number.
        rows("SELECT TOTAL(AMOUNT) FROM DEBTORS WHERE CLIENTCOY = ?", {key});
        rows("SELECT TOTAL(REFUND) FROM DEBTORS WHERE CLIENTCOY = ?", {key});
        // Without IFNULL a receipt with no pay method would compare as NULL and drop out of the
        // sum.
        rows("SELECT TOTAL(AMOUNT) FROM TRANJOU WHERE CLIENTCOY = ? AND PAYEE = 'C' AND IFNULL(PAYMETHOD, '') <> 'CRDD'", {key});
        rows("SELECT TOTAL(AMOUNT) FROM WRITEOFF WHERE CLIENTCOY = ?", {key});
        rows("SELECT TOTAL(CRDRAMOUNT) FROM LQNOTES WHERE CLIENTCOY = ? AND CRDR = 'CR'", {key});
        rows("SELECT TOTAL(CRDRAMOUNT) FROM LQNOTES WHERE CLIENTCOY = ? AND CRDR = 'DR'", {key});
    }
};

// ---- the book

QByteArray code(int i) { return QByteArray("C") + QByteArray::number(i).rightJustified(6, '0'); }
// The first fifth of the numbers is company 1, in one unbroken run, so within it a customer's
// number is also its position in the list. The rest rotate over companies 2 to 10: of 100,000
// customers, 19,999 is in company 1, and 20,000 % 9 is 2, so 20,000 is in company 4.
int companyOf(int i, int customers) { return i < customers / 5 ? 1 : 2 + i % (kCompanies - 1); }

// generate() draws from these two arrays with pick(10) and pick(12). Those numbers must change
// with the lengths of the arrays, or names go unused or the index runs past the end.
const char *const kFirstNames[] = {"John", "Mary", "Aroha", "Wiremu", "Sarah", "James", "Mei", "Raj", "Ana", "Tom"};
const char *const kLastNames[] = {"SMITH", "WILLIAMS", "BROWN", "TAYLOR", "WILSON", "NGATA", "PATEL", "CHEN",
                                  "GOLDSMITH", "MACDONALD", "TE WHARE", "KAURI JOINERY LTD"};

void generate(sqlite3 *db, int customers)
{
    // The fixed seed makes the book repeatable: the same customer count draws the same names and
    // amounts on each run, so figures from two runs can be compared.
    std::mt19937 rng(11);
    // Returns 0 to n - 1 and divides by n, so n must not be 0.
    const auto pick = [&rng](int n) { return int(rng() % unsigned(n)); };
    Plain p{db};
    // Indexes are built once the rows are in.
    for (const char *t : {"CLIENTS", "CLIWIP", "CLILEDG", "DEBTORS", "TRANJOU", "LQINVOICE", "INVDETAIL", "WRITEOFF",
                          "LQNOTES", "STKORDER"}) {
        // Indexes that SQLite makes by itself for UNIQUE and PRIMARY KEY have no sql text and
        // can't be dropped, so the query passes over them.
        sqlite3_stmt *s = p.prepare("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ? AND sql IS NOT NULL");
        Plain::bind(s, 1, t);
        // The names are gathered and the statement finalized before anything is dropped, because
        // SQLite refuses to drop an index while a read on the same connection is still open.
        QList<QByteArray> names;
        while (sqlite3_step(s) == SQLITE_ROW)
            names << QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)));
        sqlite3_finalize(s);
        for (const QByteArray &n : names)
            p.exec(QByteArray("DROP INDEX \"" + n + "\"").constData());
    }
    // One transaction holds all the inserts down to the COMMIT at the end. Without it each of the
    // several hundred thousand rows would be a commit of its own and wait for the disk.
    p.exec("BEGIN");
    // Runs two past kCompanies to add the empty companies 11 and 12 for the import. Company 1 is
    // left out because its row is expected to be there already; the UPDATE after the loop only
    // renames it.
    for (int c = 2; c <= kCompanies + 2; ++c) {
        const QByteArray sql = "INSERT INTO LQCNTRL (COYCODE, BUSNAME) VALUES (" + QByteArray::number(c) + ", 'Company "
                               + QByteArray::number(c) + "')";
        p.exec(sql.constData());
    }
    p.exec("UPDATE LQCNTRL SET BUSNAME = 'Harbour Traders' WHERE COYCODE = 1");

    // The numbered parameters let ?4 and ?5 serve twice, so five values fill the row. FULLNAME has
    // two spaces, as in "John  SMITH", which is what joining first name, initials and last name
    // gives when the initials are empty.
    sqlite3_stmt *client = p.prepare(
        "INSERT INTO CLIENTS (CLICODE, COYCODE, CLIENTCOY, PAYREF, FNAME, INITIALS, LNAME, FULLNAME, OPENDATE, "
        "CANBILL, OPEN, LASTJOBNO, PHOTOLOC) VALUES (?1, ?2, ?3, 0, ?4, '', ?5, ?4 || '  ' || ?5, '2024-01-01', 1, 1, '0', '')");
    // The key comes before the company here, the other way round from CLIENTS and CLILEDG. The
    // value list in the loop below follows this order and has to be changed together with it.
    sqlite3_stmt *address = p.prepare(
        "INSERT INTO CLIWIP (CLICODE, CLIENTCOY, COYCODE, PHONENUM, EMAILID, POSTADDR1, POSTADDR2, POSTZONE, ADDRESS1, "
        "ADDRESS2) VALUES (?, ?, ?, ?, ?, ?, 'Greytown', '5712', ?, 'Wairarapa')");
    sqlite3_stmt *ledger = p.prepare("INSERT INTO CLILEDG (CLICODE, COYCODE, CLIENTCOY) VALUES (?, ?, ?)");
    for (int i = 0; i < customers; ++i) {
        const QByteArray cli = code(i), coy = QByteArray::number(companyOf(i, customers)), key = cli + '-' + coy;
        const QByteArray first = kFirstNames[pick(10)], last = kLastNames[pick(12)];
        const QByteArray street = QByteArray::number(1 + pick(300)) + " " + kLastNames[pick(12)] + " Road";
        // Each pair is a statement and its values in the order of its parameters. Resetting after
        // the step makes the statement ready for the next customer, and binding again overwrites
        // the old values, so three prepared statements serve the whole loop.
        for (auto [s, values] : {std::pair{client, QList<QByteArray>{cli, coy, key, first, last}},
                                 std::pair{address, QList<QByteArray>{cli, key, coy, "06 377 " + QByteArray::number(1000 + pick(9000)),
                                                                      first.toLower() + "@" + cli.toLower() + ".example",
                                                                      pick(3) == 0 ? "PO Box " + QByteArray::number(pick(999)) : street,
                                                                      street}},
                                 std::pair{ledger, QList<QByteArray>{cli, coy, key}}}) {
            for (int v = 0; v < values.size(); ++v)
                Plain::bind(s, v + 1, values[v]);
            sqlite3_step(s);
            sqlite3_reset(s);
        }
    }
    sqlite3_finalize(client);
    sqlite3_finalize(address);
    sqlite3_finalize(ledger);

    sqlite3_stmt *header = p.prepare(
        "INSERT INTO LQINVOICE (CLICODE, COYCODE, CLIENTCOY, INVCLICOY, INVOICENO, DESC, INVAMOUNT, INVDATE, DUEDATE, "
        "STATUS) VALUES (?, ?, ?, ?, ?, 'Plumbing', ?, '2024-06-01', '2024-07-20', 'U')");
    sqlite3_stmt *line = p.prepare(
        "INSERT INTO INVDETAIL (COYCODE, CLICODE, INVCLICOY, INVNUM, INVLINENUM, LINEDESC, LINEITEM, NETAMT, LINEAMT, "
        "LINEDISC) VALUES (?, ?, ?, ?, ?, 'Labour and parts', 'LAB', ?, ?, 0)");
    sqlite3_stmt *debtor = p.prepare(
        "INSERT INTO DEBTORS (COYCODE, CLICODE, CLIENTCOY, INVOICENO, INVCLILNK, AMOUNT, AMTPAID, REFUND, TOTCREDIT, "
        "TOTDEBIT, WROFF, DUEDATE) VALUES (?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, '2024-07-20')");
    sqlite3_stmt *receipt = p.prepare(
        "INSERT INTO TRANJOU (COYCODE, CLICODE, CLIENTCOY, PAYEE, INVOICENO, AMOUNT, GSTAMT, PAY_DATE, PAYMETHOD, "
        "BANKLINK) VALUES (?, ?, ?, 'C', ?, ?, 0, '2024-06-10', 'CHQ', '0-0-0')");
    const int company1 = customers / 5;
    for (int n = 0; n < kInvoices; ++n) {
        // Company 1 is dealt its invoices in rounds: with 20,000 customers, invoices 0, 20,000 and
        // 40,000 all go to customer 0. Past 60,000 the customer is drawn from the others, and
        // max() keeps the divisor in pick() from being 0. The total is fixed, so with 200,000
        // customers the rounds never finish: all 100,000 invoices fall in company 1, three each
        // for its first 20,000 customers and two for the rest.
        const int who = n < company1 * kInvoicesInCompany1 ? n % company1
                                                           : company1 + pick(std::max(1, customers - company1));
        const QByteArray cli = code(who), coy = QByteArray::number(companyOf(who, customers)), key = cli + '-' + coy;
        const QByteArray no = QByteArray::number(1000 + n), invKey = no + '-' + key;
        // From 10.00 to 1009.99, in whole cents.
        const double amount = 10 + pick(100000) / 100.0;
        const QByteArray amountText = QByteArray::number(amount, 'f', 2);
        for (auto [s, values] : {std::pair{header, QList<QByteArray>{cli, coy, key, invKey, no, amountText}},
                                 std::pair{debtor, QList<QByteArray>{coy, cli, key, no, invKey, amountText,
                                                                     QByteArray::number(amount / 2, 'f', 2)}},
                                 std::pair{receipt, QList<QByteArray>{coy, cli, key, no, QByteArray::number(amount / 2, 'f', 2)}}}) {
            for (int v = 0; v < values.size(); ++v)
                Plain::bind(s, v + 1, values[v]);
            sqlite3_step(s);
            sqlite3_reset(s);
        }
        // Each line carries half the invoice. Both halves are rounded alike, so an amount with an
        // odd number of cents, such as 10.01, gives two lines that differ from the header by a
        // cent in total.
        for (int l = 1; l <= 2; ++l) {
            const QList<QByteArray> values{coy, cli, invKey, no, QByteArray::number(l), QByteArray::number(amount / 2, 'f', 2),
                                           QByteArray::number(amount / 2, 'f', 2)};
            for (int v = 0; v < values.size(); ++v)
                Plain::bind(line, v + 1, values[v]);
            sqlite3_step(line);
            sqlite3_reset(line);
        }
    }
    sqlite3_finalize(header);
    sqlite3_finalize(line);
    sqlite3_finalize(debtor);
    sqlite3_finalize(receipt);
    // Every number below company1 belongs to company 1, so the key can end in a fixed "-1".
    // Customer 0 is among those picked, which gives the first customer shown a row in each of its
    // lists.
    for (int i = 0; i < company1; i += 10) {
        const QByteArray cli = code(i), key = cli + "-1";
        p.exec(QByteArray("INSERT INTO WRITEOFF (COYCODE, CLICODE, CLIENTCOY, INVOICENO, NARRATIVE, AMOUNT, ENT_DATE) "
                          "VALUES ('1', '" + cli + "', '" + key + "', '1000', 'Bad debt', 5, '2024-06-30')").constData());
        p.exec(QByteArray("INSERT INTO LQNOTES (CLICODE, COYCODE, CLIENTCOY, CRDR, CRDRAMOUNT) VALUES ('" + cli + "', '1', '"
                          + key + "', 'CR', 7.5)").constData());
        p.exec(QByteArray("INSERT INTO STKORDER (COYCODE, CLIENTCOY, CLICODE, ORDERNO, DESC, ORDDATE, SUPPCODE) VALUES "
                          "('1', '" + key + "', '" + cli + "', 'PO-" + QByteArray::number(i) + "', 'Cylinder', '2024-06-03', 'ACME')")
                   .constData());
    }
    p.exec("COMMIT");
}

// What the window shows of its lists.
void readShown(const TBillClientForm &form)
{
    // Asks for the text of the cells, so that anything the grids put off until a cell is wanted is
    // fetched inside the timed stretch. The callers run it before they stop the clock.
    size_t bytes = 0;
    for (const ui::Grid *grid : {form.DebtorsGrid, form.InvoiceHeaderGrid, form.InvoiceDetGrid, form.PaymentsGrid,
                                 form.WriteOffsGrid, form.DBGrid1})
        for (int r = 0; r < kShownRows && grid->source()->hasRow(r); ++r)  // rowCount() would count a list
            for (int c = 0; c < grid->columnCount(); ++c)
                bytes += size_t(grid->cellText(r, c).size());
    g_sink = g_sink + bytes + size_t(form.BalanceLabel->text().size());
}

// The import file: `lines` customers with every position filled.
QByteArray importFile(int lines, const char *prefix)
{
    QByteArray out;
    for (int i = 0; i < lines; ++i)
        out += prefix + QByteArray::number(i) + ",Ann,B,Smith " + QByteArray::number(i)
               + ",1 Main Rd,Hillcrest,Hamilton,07 856 1234,07 856 9999,ann@smith.nz,PO Box 5,Frankton,Hamilton,3204\r\n";
    return out;
}

}  // namespace

int main(int argc, char **argv)
{
    // Must come before the QApplication, which picks its platform plugin when it is built. A
    // platform already set in the environment is kept, so the window can be watched on a real
    // screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The count has to come first, because --no-import is looked for in the second argument only.
    // The step that types codes goes down to customer company1 - 15, so company 1 needs at least
    // 15 customers, which means a count of 75 or more.
    const int customers = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int company1 = customers / 5;

    // Deletes the folder with the generated book when it goes out of scope. It is declared before
    // the database, so the database object is destroyed first.
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("program"));
    QDir(dir.path()).mkpath(QStringLiteral("data"));
    // Both folders and the schema are set before forAlias(), which is given no path of its own to
    // open.
    db::setProgramFolder(QDir(dir.path()).filePath(QStringLiteral("program")));
    db::setAliasFolder(QStringLiteral("KDW"), QDir(dir.path()).filePath(QStringLiteral("data")));
    data::declareApplicationSchema();
    db::Database database = db::Database::forAlias();
    if (!database.isOpen()) {
        std::fprintf(stderr, "%s\n", qPrintable(db::Database::lastOpenError().toString()));
        return 1;
    }
    std::printf("Generating %d customers in %d companies, %d invoices...\n", customers, kCompanies, kInvoices);
    const auto started = Clock::now();
    generate(database.handle(), customers);
    // The same ten tables whose indexes generate() dropped. The two lists must stay alike, or a
    // table would be measured without its indexes on both sides.
    for (const char *table : {"CLIENTS", "CLIWIP", "CLILEDG", "DEBTORS", "TRANJOU", "LQINVOICE", "INVDETAIL", "WRITEOFF",
                              "LQNOTES", "STKORDER"})
        database.rebuildTags(QString::fromLatin1(table));
    std::printf("Generated in %.1f s\n", std::chrono::duration<double>(Clock::now() - started).count());

    // A second connection to the same file, opened after generate() has committed so that it sees
    // the whole book. It shares the data with the program but not the program's cursors or
    // statements.
    Plain plain;
    sqlite3_open(QFile::encodeName(database.filePath()).constData(), &plain.db);
    // Makes each commit wait until the data is on the disk, which weighs in the import, where
    // every batch ends in a commit.
    sqlite3_exec(plain.db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    std::printf("%-56s %13s %13s %9s\n", "action (company 1)", "program", "plain SQLite", "ratio");

    // 1. Opening the window: built, shown, its first activation (the company's row, its
    //    customers counted, the first customer shown with its lists and summary).
    {
        // Timed by hand instead of with timeIt(), so that hiding and destroying the window fall
        // after the clock has stopped.
        std::vector<double> t;
        for (int r = 0; r < kRuns; ++r) {
            const auto start = Clock::now();
            auto form = std::make_unique<TBillClientForm>();
            form->iCoyCode = 1;
            form->show();
            // main() never enters the Qt event loop, so an activation left waiting there would not
            // arrive; it is asked for directly, after the company is set and the window shown.
            form->deliverPendingActivation();
            readShown(*form);
            t.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            form->hide();
        }
        // Customer 0 was inserted first and so has the lowest rowid in company 1, which makes
        // code(0) the one at the top of the list.
        const double plainOpen = timeIt(kRuns, [&](int) {
            plain.rows("SELECT * FROM LQCNTRL WHERE COYCODE = 1 ORDER BY rowid", {});
            plain.rows("SELECT COUNT(*) FROM CLIENTS C WHERE C.COYCODE = '1'", {});
            plain.rows("SELECT C.rowid, C.CLICODE, C.CLIENTCOY, C.FULLNAME, C.CANBILL FROM CLIENTS C WHERE C.COYCODE = '1' "
                       "ORDER BY C.rowid LIMIT 100 OFFSET 0",
                       {});
            plain.showCustomer(code(0), "1");
        });
        report("open the window (built, shown, first customer)", median(t), plainOpen);
        // The same reads through the routines and cursors the window uses, without building it.
        const double routines = timeIt(kRuns, [&](int) {
            g_sink = g_sink + size_t(invoicing::readInvoiceCompany(database, 1).busName.size());
            db::PagedQuery list(database);
            customers::readOperationsList(list, 1);
            const QString key = list.str(QStringLiteral("CLIENTCOY"));
            customers::findCustomer(database, list.str(QStringLiteral("CLICODE")), 1);
            QString firstInvoice;
            // Index and range are set before open(), so each table is opened on this customer's
            // rows. The invoice list also hands on the key of its first invoice, which selects the
            // lines read after the loop.
            for (const char *table : {"DEBTORS", "WRITEOFF", "TRANJOU", "LQINVOICE", "STKORDER"}) {
                db::Table rows(database, QLatin1String(table));
                rows.setIndexName(QStringLiteral("CLIENTCOY"));
                rows.setRange(key);
                rows.open();
                for (int r = 0; r < kShownRows && r < rows.recordCount(); ++r)
                    g_sink = g_sink + size_t(rows.valueAt(r, QStringLiteral("CLIENTCOY")).toString().size());
                if (QLatin1String(table) == QLatin1String("LQINVOICE") && !rows.isEmpty())
                    firstInvoice = rows.str(QStringLiteral("INVCLICOY"));
            }
            db::Table lines(database, QStringLiteral("INVDETAIL"));
            lines.setIndexName(QStringLiteral("INVCLICOY"));
            lines.setRange(firstInvoice);
            lines.open();
            g_sink = g_sink + size_t(lines.recordCount());
            g_sink = g_sink + size_t(customers::billingSummary(database, key)->balance());
        });
        // Set against the same plain time as the row above, so the two rows compare directly: the
        // gap between them is mainly the cost of building, showing and filling the window.
        report("  the same reads through the routines", routines, plainOpen);
    }

    // 2. Stepping to the next customer with the navigator, and finding one by its code.
    {
        // One window serves all the runs of this step, so each press of Next carries on from where
        // the last one stopped.
        TBillClientForm form;
        form.iCoyCode = 1;
        form.show();
        form.deliverPendingActivation();
        const double step = timeIt(kRuns, [&](int) {
            form.ClientNavigator->press(ui::Navigator::Next);
            readShown(form);
        });
        // The window starts on customer 0, so the press in run 0 lands on customer 1; run + 1
        // keeps the plain side on the same customers, 1 to 9, all within the first page of 100.
        const double stepPlain = timeIt(kRuns, [&](int run) {
            plain.rows("SELECT C.rowid, C.CLICODE, C.CLIENTCOY, C.FULLNAME, C.CANBILL FROM CLIENTS C WHERE C.COYCODE = '1' "
                       "ORDER BY C.rowid LIMIT 100 OFFSET 0",
                       {});
            plain.showCustomer(code(run + 1), "1");
        });
        report("step to the next customer (its lists and summary)", step, stepPlain);

        // Near the end of the list: 19,993 of 20,000 in the default book. The runs count down from
        // there to 19,985, so each types a new code and none finds its customer already on show.
        const int far = company1 - 7;
        const double byCode = timeIt(kRuns, [&](int run) {
            form.ClientCodeEdit->setText(QString::fromLatin1(code(far - run)));
            readShown(form);
        });
        // After showing the customer it does the work of moving the list: the rowid for the code,
        // the count of rows before it, then the page that holds it. The integer division finds the
        // start of that page: 19,993 / 100 * 100 is 19,900.
        const double byCodePlain = timeIt(kRuns, [&](int run) {
            plain.showCustomer(code(far - run), "1");
            const QByteArray id = plain.text("SELECT rowid FROM CLIENTS WHERE CLIENTCOY = ?", {code(far - run) + "-1"});
            plain.rows("SELECT COUNT(*) FROM CLIENTS C WHERE C.COYCODE = '1' AND (C.rowid < ?)", {id});
            plain.rows("SELECT C.rowid, C.CLICODE, C.CLIENTCOY, C.FULLNAME, C.CANBILL FROM CLIENTS C WHERE C.COYCODE = '1' "
                       "ORDER BY C.rowid LIMIT 100 OFFSET ?",
                       {QByteArray::number((far - run) / 100 * 100)});
        });
        report("type a code far down the list (shown, list moved there)", byCode, byCodePlain);
        form.hide();
    }

    // 3. Exporting the company's customers to a file.
    {
        const QString path = QDir(dir.path()).filePath(QStringLiteral("VYCustomers.csv"));
        const double exported = timeIt(kRuns, [&](int) {
            const customers::ExportResult result = customers::exportCustomers(database, 1, path);
            if (!result.ok)
                std::fprintf(stderr, "%s\n", qPrintable(result.error));
        });
        const QString plainPath = QDir(dir.path()).filePath(QStringLiteral("plain.csv"));
        const double exportedPlain = timeIt(kRuns, [&](int) {
            plain.rows("SELECT COUNT(*) FROM CLIENTS WHERE COYCODE = '1'", {});
            // The inner SELECT picks the address row with the lowest rowid, so a customer with
            // several addresses still gives one line. One with no address gives none, because the
            // join finds no partner.
            sqlite3_stmt *s = plain.prepare(
                "SELECT C.FULLNAME, W.POSTADDR1, W.POSTADDR2, W.POSTADDR3, W.POSTZONE, W.ADDRESS1, W.ADDRESS2, W.ADDRESS3, "
                "W.PHONENUM, W.FAXNUM, W.EMAILID FROM CLIENTS C JOIN CLIWIP W ON W.rowid = (SELECT A.rowid FROM CLIWIP A "
                "WHERE A.CLIENTCOY = C.CLIENTCOY ORDER BY A.rowid LIMIT 1) WHERE C.COYCODE = '1' ORDER BY C.rowid");
            QFile file(plainPath);
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                return;
            // Uses the program's own header line, so both files start alike.
            file.write(customers::exportHeaderLine().toUtf8() + "\r\n");
            while (sqlite3_step(s) == SQLITE_ROW) {
                QByteArray lineText;
                for (int c = 0; c < 11; ++c) {
                    if (c)
                        lineText += ',';
                    // A NULL column comes back as a null pointer, and appending that adds nothing,
                    // so the field is left empty between its commas. Values go out unquoted, which
                    // is enough here because the generated ones contain no commas or quotes.
                    lineText += reinterpret_cast<const char *>(sqlite3_column_text(s, c));
                }
                file.write(lineText + "\r\n");
            }
            sqlite3_finalize(s);
        });
        char what[96];
        std::snprintf(what, sizeof what, "export the company's customers (%d lines)", company1);
        report(what, exported, exportedPlain);
        // The rows alone through the data engine's query layer, a bare loop over the statement.
        const double engineRows = timeIt(kRuns, [&](int) {
            db::Query rows(database, customers::exportSql());
            rows.bind(QStringLiteral("sCoyCode"), QStringLiteral("1"));
            rows.bind(QStringLiteral("iRows"), company1);
            rows.bind(QStringLiteral("iAfter"), 0);
            rows.open();
            // The eleven columns of the plain SELECT, in the same order; a column added to one
            // belongs in the other too.
            const QStringList fields{"FULLNAME", "POSTADDR1", "POSTADDR2", "POSTADDR3", "POSTZONE", "ADDRESS1",
                                     "ADDRESS2", "ADDRESS3", "PHONENUM", "FAXNUM", "EMAILID"};
            size_t n = 0;
            for (; !rows.eof(); rows.next())
                for (const QString &f : fields)
                    n += size_t(rows.str(f).size());
            g_sink = g_sink + n;
        });
        // The plain time it is divided by also covers the count and the writing of the file. Read
        // this row as the share of an export that goes into fetching rows, not as the query layer
        // against a bare loop.
        report("  its rows alone through the engine's query layer", engineRows, exportedPlain);
    }

    // 4. Importing a file of as many lines as company 1 has customers, into an empty company:
    //    each line's duplicate check and its three rows, a batch of lines one transaction, as
    //    the import posts them ("--no-import" leaves it out).
    if (!(argc > 2 && std::strcmp(argv[2], "--no-import") == 0)) {
        const int lines = company1;
        const QString path = QDir(dir.path()).filePath(QStringLiteral("import.csv"));
        {
            // The inner block closes the file, and so flushes it, before the import opens it by
            // its path.
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            file.write(importFile(lines, "I"));
        }
        // Timed once and not through timeIt(), since a second run would find every code already in
        // the company.
        const auto start = Clock::now();
        const customers::ImportResult result = customers::importFile(database, kCompanies + 1, path);
        const double imported = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (!result.lastImported || result.counter != lines)
            std::fprintf(stderr, "import stopped at line %d: %s\n", result.counter, qPrintable(result.failure.text()));

        // The same lines again, built before the clock starts and kept in memory, so the plain
        // time has no file reading in it.
        const QByteArray text = importFile(lines, "I");
        const auto plainStart = Clock::now();
        sqlite3_stmt *check = plain.prepare("SELECT 1 FROM CLIENTS WHERE COYCODE = ? AND CLICODE = ? LIMIT 1");
        sqlite3_stmt *header = plain.prepare(
            "INSERT INTO CLIENTS (CLICODE, COYCODE, CLIENTCOY, PAYREF, FNAME, INITIALS, LNAME, FULLNAME, OPENDATE, CANBILL, "
            "OPEN, LASTJOBNO) VALUES (?, ?, ?, 0, ?, ?, ?, ?, '2024-01-01', 1, 1, '')");
        sqlite3_stmt *address = plain.prepare(
            "INSERT INTO CLIWIP (CLICODE, COYCODE, CLIENTCOY, ADDRESS1, ADDRESS2, ADDRESS3, PHONENUM, FAXNUM, EMAILID, "
            "POSTADDR1, POSTADDR2, POSTADDR3, POSTZONE, DESCR, NOTES) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', '')");
        sqlite3_stmt *ledger = plain.prepare("INSERT INTO CLILEDG (CLICODE, COYCODE, CLIENTCOY) VALUES (?, ?, ?)");
        // A different company from the one the program just filled, so the same codes make new
        // keys, such as I0-12 beside I0-11.
        const QByteArray coy = QByteArray::number(kCompanies + 2);
        int inBatch = 0;
        // Splitting on the line feed leaves a carriage return on each line, which trimmed()
        // removes. The text ends in a line break, so the last piece is empty and ends the loop.
        for (const QByteArray &lineText : text.split('\n')) {
            const QByteArray l = lineText.trimmed();
            if (l.isEmpty())
                break;
            const QList<QByteArray> v = l.split(',');
            const QByteArray key = v[0] + '-' + coy;
            // A transaction opens only when a line is there to go into it, so a file that ends
            // exactly on a full batch leaves none open. IMMEDIATE takes the write lock at once,
            // before the duplicate check reads.
            if (inBatch == 0)
                plain.exec("BEGIN IMMEDIATE");
            Plain::bind(check, 1, coy);
            Plain::bind(check, 2, v[0]);
            // Only the cost of the lookup matters here; the codes in the file are unique, so the
            // answer isn't looked at. The reset ends the read before the inserts.
            sqlite3_step(check);
            sqlite3_reset(check);
            const QList<QByteArray> headerValues{v[0], coy, key, v[1], v[2], v[3], v[1] + ' ' + v[2] + ' ' + v[3]};
            for (int i = 0; i < headerValues.size(); ++i)
                Plain::bind(header, i + 1, headerValues[i]);
            sqlite3_step(header);
            sqlite3_reset(header);
            // Follows the column order of the statement: v[4] to v[6] are the street address, v[7]
            // to v[9] phone, fax and e-mail, and v[10] to v[13] the postal address with its zone.
            const QList<QByteArray> addressValues{v[0], coy, key, v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11], v[12], v[13]};
            for (int i = 0; i < addressValues.size(); ++i)
                Plain::bind(address, i + 1, addressValues[i]);
            sqlite3_step(address);
            sqlite3_reset(address);
            for (int i = 0; i < 3; ++i)
                Plain::bind(ledger, i + 1, QList<QByteArray>{v[0], coy, key}[i]);
            sqlite3_step(ledger);
            sqlite3_reset(ledger);
            // Takes the batch size from the import itself, so both sides commit equally often even
            // if that constant changes.
            if (++inBatch == customers::kImportBatchLines) {
                plain.exec("COMMIT");
                inBatch = 0;
            }
        }
        // Commits the last, partly filled batch; after a full one inBatch is 0 and there is
        // nothing left to commit.
        if (inBatch > 0)
            plain.exec("COMMIT");
        sqlite3_finalize(check);
        sqlite3_finalize(header);
        sqlite3_finalize(address);
        sqlite3_finalize(ledger);
        const double importedPlain = std::chrono::duration<double, std::milli>(Clock::now() - plainStart).count();
        char what[96];
        std::snprintf(what, sizeof what, "import a file of %d lines (one run each)", lines);
        report(what, imported, importedPlain);
    }

    sqlite3_close(plain.db);
    return 0;
}
