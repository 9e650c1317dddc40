// Benchmark of the invoice window against plain SQLite on the same file, in the same run.
//
//   build/tools/bench/bench_invoicing [customers]      (default 20,000 customers)
//
// A generated company of `customers` customers with five invoices each (100,000 for the
// default), three lines and a debtor row per invoice. For each operation it prints the time of
// the window (or its routine), the time of the same reads and writes done with the sqlite3 C API,
// and their ratio. Run by hand; figures go in the README.

#include "data/ApplicationSchema.h"
#include "data/InvoiceKeys.h"
#include "invoicing/InvoicePosting.h"
#include "invoicing/InvoiceRecords.h"
#include "invoicing/LQBillInv.h"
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
#include <random>
#include <vector>

using Clock = std::chrono::steady_clock;

namespace {

constexpr int kInvoicesEach = 5;
constexpr int kLinesEach = 3;

double timeIt(int runs, const std::function<void()> &fn)
{
    std::vector<double> t;
    for (int r = 0; r < runs; ++r) {
        const auto start = Clock::now();
        fn();
        t.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

void report(const char *what, double engine, double plain)
{
    std::printf("%-52s %11.1f us %11.1f us %7.2fx\n", what, engine, plain, engine / plain);
}

QByteArray code(int i) { return QByteArray("C") + QByteArray::number(i).rightJustified(6, '0'); }
QByteArray lastName(int i)
{
    static const char *names[] = {"Smith", "Brown", "Wilson", "Taylor", "Ngata", "Walker", "Harris", "Clarke"};
    return QByteArray(names[i % 8]) + QByteArray::number(i);
}

void exec(sqlite3 *db, const char *sql) { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

struct Stmt {
    sqlite3_stmt *s = nullptr;
    Stmt(sqlite3 *db, const char *sql) { sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
    ~Stmt() { sqlite3_finalize(s); }
    Stmt &text(int i, const QByteArray &v)
    {
        sqlite3_bind_text(s, i, v.constData(), int(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Stmt &num(int i, double v)
    {
        sqlite3_bind_double(s, i, v);
        return *this;
    }
    Stmt &integer(int i, qint64 v)
    {
        sqlite3_bind_int64(s, i, v);
        return *this;
    }
    // Steps to the end; the number of rows.
    int run()
    {
        int rows = 0;
        while (sqlite3_step(s) == SQLITE_ROW)
            ++rows;
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        return rows;
    }
    qint64 first()
    {
        qint64 v = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : 0;
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        return v;
    }
};

void generate(sqlite3 *db, int customers)
{
    exec(db, "BEGIN");
    exec(db, "UPDATE LQCNTRL SET BUSNAME = 'Kauri Joinery Ltd', GSTENABLED = 1, GSTPERCENT = 15, LASTINV = 0 "
             "WHERE COYCODE = 1");
    Stmt client(db, "INSERT INTO CLIENTS (CLICODE, COYCODE, CLIENTCOY, LNAME, FULLNAME, CANBILL, OPEN) "
                    "VALUES (?, '1', ?, ?, ?, 1, 1)");
    Stmt wip(db, "INSERT INTO CLIWIP (CLICODE, CLIENTCOY, COYCODE, POSTADDR1, POSTADDR2, POSTZONE) "
                 "VALUES (?, ?, '1', 'PO Box 12', 'Wellington', '6011')");
    Stmt ledg(db, "INSERT INTO CLILEDG (CLICODE, COYCODE, CLIENTCOY, YTDBILLED, CURRDUE) VALUES (?, '1', ?, 0, 0)");
    Stmt header(db, "INSERT INTO LQINVOICE (CLICODE, LINKCODE, COYCODE, CLIENTCOY, INVCLICOY, INVDATE, INVOICENO, "
                    "INVAMOUNT, INVGST, DESC, DUEDATE, HASDETAILS, STATUS, GSTCALC) "
                    "VALUES (?, '0-0', '1', ?, ?, '2024-05-10', ?, 345, 45, 'Joinery', '2024-06-20', 1, 'U', 0)");
    Stmt line(db, "INSERT INTO INVDETAIL (COYCODE, CLICODE, INVCLICOY, INVNUM, INVLINENUM, LINEDESC, LINEUNITS, "
                  "LINEAMT, NETAMT, LINEGST, STOCKNO) VALUES (1, ?, ?, ?, ?, 'Coach bolts', 3, 115, 115, 15, 'BOLT')");
    Stmt debtor(db, "INSERT INTO DEBTORS (COYCODE, CLICODE, CLIENTCOY, INVOICENO, INVCLILNK, ENTRYDATE, DUEDATE, "
                    "AMOUNT, GSTAMOUNT, MINUSGST, TOTCREDIT, TOTDEBIT, WROFF, AMTPAID, REFUND, HASNOTES) "
                    "VALUES ('1', ?, ?, ?, ?, '2024-05-10', '2024-06-20', 345, 45, 300, 0, 0, 0, 0, 0, 0)");
    int number = 0;
    for (int c = 0; c < customers; ++c) {
        const QByteArray cli = code(c);
        const QByteArray key = cli + "-1";
        client.text(1, cli).text(2, key).text(3, lastName(c)).text(4, "Jo " + lastName(c)).run();
        wip.text(1, cli).text(2, key).run();
        ledg.text(1, cli).text(2, key).run();
        for (int i = 0; i < kInvoicesEach; ++i) {
            const QByteArray no = QByteArray::number(++number);
            const QByteArray invKey = no + "-" + cli + "-1";
            header.text(1, cli).text(2, key).text(3, invKey).text(4, no).run();
            for (int l = 1; l <= kLinesEach; ++l)
                line.text(1, cli).text(2, invKey).text(3, no).num(4, l).run();
            debtor.text(1, cli).text(2, key).num(3, number).text(4, invKey).run();
        }
    }
    Stmt counter(db, "UPDATE LQCNTRL SET LASTINV = ? WHERE COYCODE = 1");
    counter.num(1, number).run();
    exec(db, "COMMIT");
    exec(db, "ANALYZE");
}

// What the window reads to show one customer with its first invoice, done with the C API.
struct PlainReads {
    explicit PlainReads(sqlite3 *db)
        : customer(db, "SELECT C.rowid, C.CLICODE, C.CLIENTCOY, C.FULLNAME, C.CANBILL, W.POSTADDR1, W.POSTADDR2, "
                       "W.POSTADDR3, W.POSTZONE FROM CLIENTS C LEFT JOIN CLIWIP W ON W.CLIENTCOY = C.CLIENTCOY "
                       "WHERE C.COYCODE = '1' AND C.CLICODE = ? LIMIT 1"),
          headers(db, "SELECT rowid FROM LQINVOICE WHERE CLIENTCOY = ? ORDER BY CLIENTCOY, rowid"),
          header(db, "SELECT * FROM LQINVOICE WHERE INVCLICOY = ? ORDER BY rowid LIMIT 1"),
          lines(db, "SELECT * FROM INVDETAIL WHERE INVCLICOY = ? ORDER BY INVCLICOY, rowid"),
          contact(db, "SELECT CONCODE FROM LQINVCON WHERE CLIENTCOY = ? AND INVNUM = ? LIMIT 1"),
          debtor(db, "SELECT AMOUNT, TOTDEBIT, AMTPAID, TOTCREDIT, WROFF, REFUND FROM DEBTORS "
                     "WHERE CLIENTCOY = ? AND INVOICENO = ? LIMIT 1")
    {
    }
    void show(int c, int firstInvoice)
    {
        const QByteArray cli = code(c);
        const QByteArray key = cli + "-1";
        const QByteArray no = QByteArray::number(firstInvoice);
        customer.text(1, cli).run();
        headers.text(1, key).run();
        header.text(1, no + "-" + key).run();
        lines.text(1, no + "-" + key).run();
        contact.text(1, key).text(2, no).run();
        debtor.text(1, key).num(2, firstInvoice).run();
    }
    Stmt customer, headers, header, lines, contact, debtor;
};

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int customers = argc > 1 ? std::max(10, std::atoi(argv[1])) : 20000;
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("program"));
    QDir(dir.path()).mkpath(QStringLiteral("data"));
    db::setProgramFolder(QDir(dir.path()).filePath(QStringLiteral("program")));
    db::setAliasFolder(QStringLiteral("KDW"), QDir(dir.path()).filePath(QStringLiteral("data")));
    data::declareApplicationSchema();
    db::Database database = db::Database::forAlias(QStringLiteral("KDW"));
    if (!database.isOpen()) {
        std::fprintf(stderr, "%s\n", qPrintable(db::Database::lastOpenError().toString()));
        return 1;
    }
    std::printf("Generating %d customers, %d invoices, %d lines...\n", customers, customers * kInvoicesEach,
                customers * kInvoicesEach * kLinesEach);
    generate(database.handle(), customers);

    sqlite3 *plain = nullptr;
    sqlite3_open(QFile::encodeName(database.filePath()).constData(), &plain);
    sqlite3_busy_timeout(plain, 5000);
    std::printf("%-52s %14s %14s %8s\n", "operation", "window", "plain SQLite", "ratio");

    std::mt19937 rng(7);
    auto someCustomer = [&] { return int(rng() % unsigned(customers)); };
    PlainReads reads(plain);

    // 1. Opening the window on a customer: the tables, the settings and the customer shown with
    //    its first invoice. The widgets are built before the clock starts.
    std::vector<double> openTimes, activationTimes;
    for (int r = 0; r < 21; ++r) {
        const int c = someCustomer();
        TBillingForm form;
        form.iCoyCode = 1;
        form.sClientCode = QString::fromLatin1(code(c));
        const auto start = Clock::now();
        form.show();
        const auto shown = Clock::now();
        form.deliverPendingActivation();
        const auto end = Clock::now();
        openTimes.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        activationTimes.push_back(std::chrono::duration<double, std::micro>(end - shown).count());
        form.hide();
    }
    std::sort(openTimes.begin(), openTimes.end());
    std::sort(activationTimes.begin(), activationTimes.end());
    Stmt control(plain, "SELECT * FROM LQCNTRL WHERE COYCODE = 1");
    Stmt tables(plain, "SELECT name FROM sqlite_master WHERE type = 'table' AND upper(name) = ?");
    Stmt notes(plain, "SELECT 1 FROM INVNOTES WHERE COYCODE = 1 AND COALESCE(DEPTCODE, '') = '' LIMIT 1");
    auto settingsPlain = [&] {
        for (const char *t : {"TIMCODE", "HXGLOBAL", "LQINVRECTR"})
            tables.text(1, t).run();
        control.run();
    };
    const double openPlain = timeIt(21, [&] {
        for (const char *t : {"LQCNTRL", "CLIENTS", "CLILEDG", "CLIWIP", "LQINVOICE", "DEBTORS", "INVDETAIL",
                              "MATERIALS", "CONTACTS", "LQINVCON", "TIMCODE", "PENROCKSPL"})
            tables.text(1, t).run();
        control.run();
        notes.run();
        settingsPlain();
        const int c = someCustomer();
        reads.show(c, c * kInvoicesEach + 1);
    });
    const double activationPlain = timeIt(21, [&] {
        settingsPlain();
        const int c = someCustomer();
        reads.show(c, c * kInvoicesEach + 1);
    });
    report("open the window on a customer (widgets shown)", openTimes[openTimes.size() / 2], openPlain);
    report("  its first activation", activationTimes[activationTimes.size() / 2], activationPlain);

    TBillingForm form;
    form.iCoyCode = 1;
    form.show();
    form.deliverPendingActivation();

    // 2. The activation refresh (back from another window): the settings, the customer and the
    //    invoice shown read again.
    const double refreshWindow = timeIt(101, [&] { form.raiseActivation(); });
    const double refreshPlain = timeIt(101, [&] {
        settingsPlain();
        const int c = someCustomer();
        reads.show(c, c * kInvoicesEach + 1);
    });
    report("activation refresh (settings, customer, invoice)", refreshWindow, refreshPlain);

    // 3. Showing another customer with its invoices.
    const double showWindow = timeIt(101, [&] { form.FindClient(QString::fromLatin1(code(someCustomer()))); });
    const double showPlain = timeIt(101, [&] {
        const int c = someCustomer();
        reads.show(c, c * kInvoicesEach + 1);
    });
    report("show another customer with its invoices", showWindow, showPlain);

    // 4. The code search: a typed part of a code finds the first customer and shows it.
    Stmt byCode(plain, "SELECT C.CLICODE FROM CLIENTS C WHERE UPPER(C.CLICODE) LIKE ? ESCAPE '\\' "
                       "AND C.COYCODE = '1' ORDER BY C.rowid LIMIT 1");
    auto codePart = [&](int c) { return code(c).mid(2); };
    const double codeWindow = timeIt(101, [&] {
        form.CodeSrchEdit->setText(QString::fromLatin1(codePart(someCustomer())));
    });
    const double codePlain = timeIt(101, [&] {
        const int c = someCustomer();
        byCode.text(1, "%" + codePart(c) + "%").run();
        reads.show(c, c * kInvoicesEach + 1);
    });
    report("code search and show the customer", codeWindow, codePlain);

    // 5. The last-name search.
    Stmt byName(plain, "SELECT C.CLICODE FROM CLIENTS C WHERE UPPER(C.LNAME) LIKE ? ESCAPE '\\' "
                       "AND C.COYCODE = '1' ORDER BY C.COYCODE, C.LNAME, C.CLICODE LIMIT 1");
    const double nameWindow = timeIt(101, [&] {
        form.NameSrchEdit->setText(QString::fromLatin1(lastName(someCustomer())).toLower());
    });
    const double namePlain = timeIt(101, [&] {
        const int c = someCustomer();
        byName.text(1, "%" + lastName(c).toUpper() + "%").run();
        reads.show(c, c * kInvoicesEach + 1);
    });
    report("last-name search and show the customer", nameWindow, namePlain);

    // 6. Saving a new header: the number taken and committed, then header, debtor row and
    //    ledger in one unit.
    const db::Database &kdw = database;
    const double saveEngine = timeIt(101, [&] {
        const int c = someCustomer();
        const auto number = data::takeInvoiceNumber(kdw, 1);
        invoicing::HeaderEntry e;
        e.coyCode = 1;
        e.cliCode = QString::fromLatin1(code(c));
        e.invoiceNo = QString::number(number.value_or(0));
        e.invDate = QDate(2026, 12, 1);
        e.dueDate = QDate(2027, 1, 20);
        e.desc = QStringLiteral("New work");
        const invoicing::Outcome saved = invoicing::saveInvoiceHeader(kdw, e);
        if (!saved)
            std::fprintf(stderr, "%s\n", qPrintable(saved.text()));
    });
    Stmt take(plain, "UPDATE LQCNTRL SET LASTINV = LASTINV + 1 WHERE COYCODE = 1");
    Stmt readCounter(plain, "SELECT LASTINV FROM LQCNTRL WHERE COYCODE = 1");
    Stmt duplicate(plain, "SELECT 1 FROM LQINVOICE WHERE COYCODE = '1' AND INVOICENO = ? LIMIT 1");
    Stmt insertHeader(plain, "INSERT INTO LQINVOICE (INVOICENO, CLICODE, INVCLICOY, CLIENTCOY, STATUS, HASDETAILS, "
                             "COYCODE, LINKCODE, INVAMOUNT, INVGST, GSTCALC, CLIJOBNO, CLIJOBCOY, INVDATE, ZERORATED, "
                             "DESC, DUEDATE) VALUES (?, ?, ?, ?, 'U', 0, '1', '0-0', 0, 0, 0, '', '', '2026-12-01', 0, "
                             "'New work', '2027-01-20')");
    Stmt findDebtor(plain, "SELECT rowid FROM DEBTORS WHERE CLIENTCOY = ? AND INVOICENO = ? LIMIT 1");
    Stmt insertDebtor(plain, "INSERT INTO DEBTORS (INVOICENO, CLICODE, INVCLILNK, CLIENTCOY, COYCODE, ENTRYDATE, "
                             "DUEDATE, AMOUNT, GSTAMOUNT, MINUSGST, TOTCREDIT, TOTDEBIT, WROFF, AMTPAID, REFUND, "
                             "HASNOTES) VALUES (?, ?, ?, ?, '1', '2026-12-27', '2027-01-20', 0, 0, 0, 0, 0, 0, 0, 0, 0)");
    Stmt ledger(plain, "UPDATE CLILEDG SET YTDBILLED = YTDBILLED + 0, CURRDUE = 0, CHARDATE = '2027-01-20' "
                       "WHERE CLICODE = ? AND COYCODE = '1'");
    Stmt contact(plain, "DELETE FROM LQINVCON WHERE CLIENTCOY = ? AND INVNUM = ?");
    const double savePlain = timeIt(101, [&] {
        const int c = someCustomer();
        const QByteArray cli = code(c);
        const QByteArray key = cli + "-1";
        exec(plain, "BEGIN IMMEDIATE");
        take.run();
        const qint64 n = readCounter.first();
        exec(plain, "COMMIT");
        const QByteArray no = QByteArray::number(n);
        exec(plain, "BEGIN IMMEDIATE");
        duplicate.text(1, no).run();
        insertHeader.text(1, no).text(2, cli).text(3, no + "-" + key).text(4, key).run();
        findDebtor.text(1, key).integer(2, n).run();
        insertDebtor.integer(1, n).text(2, cli).text(3, no + "-" + key).text(4, key).run();
        ledger.text(1, cli).run();
        contact.text(1, key).text(2, no).run();
        exec(plain, "COMMIT");
    });
    report("save a new header (number, header, debtor row, ledger)", saveEngine, savePlain);

    form.close();
    sqlite3_close(plain);
    return 0;
}
