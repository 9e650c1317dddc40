// Benchmark of the invoice window and the invoice line editor against plain SQLite on the same
// file, in the same run.
//
//   build/tools/bench/bench_invoicing [customers] [items]   (default 20,000 customers, 50,000 items)
//
// A generated company of `customers` customers with five invoices each (100,000 for the
// default), three lines and a debtor row per invoice, and `items` stock items (every hundredth a
// package of three components). For each operation it prints the time of the window or the line
// editor (or their routines), the time of the same reads and writes done with the sqlite3 C API,
// and their ratio. Run by hand; figures go in the README.

#include "data/ApplicationSchema.h"
#include "data/InvoiceKeys.h"
#include "invoicing/InvoiceLineSave.h"
#include "invoicing/InvoicePosting.h"
#include "invoicing/InvoiceRecords.h"
#include "invoicing/LQBillInv.h"
#include "invoicing/LQInvDetails.h"
#include "invoicing/StockMovement.h"
#include "platform/db/Database.h"
#include "platform/db/Locations.h"
#include "platform/ui/Edits.h"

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

// Invoice numbers run on across customers, five each, so the first invoice of customer c is c *
// kInvoicesEach + 1: customer 0 holds 1 to 5, customer 3 starts at 16. The plain reads work their
// invoice number out this way, so generate must go on numbering customer by customer.
constexpr int kInvoicesEach = 5;
// The header and debtor rows in generate carry literal totals for three lines (345 = 3 x 115, tax
// 45 = 3 x 15). A change here needs those literals changed with it.
constexpr int kLinesEach = 3;

// Gives the median time of one call in microseconds, so a few slow passes do not move the figure.
// It needs at least one run, since the result is indexed out of the sorted times. All that fn does
// is on the clock, including drawing a random row and building its key.
double timeIt(int runs, const std::function<void()> &fn)
{
    std::vector<double> t;
    for (int r = 0; r < runs; ++r) {
        const auto start = Clock::now();
        fn();
        t.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    std::sort(t.begin(), t.end());
    // With an odd number of runs this is the true middle: 101 runs give index 50, with 50 times on
    // either side.
    return t[t.size() / 2];
}

// Both times are medians in microseconds. A ratio above 1 means the program's code took longer
// than plain SQLite: 300 against 100 prints 3.00x.
void report(const char *what, double engine, double plain)
{
    std::printf("%-52s %11.1f us %11.1f us %7.2fx\n", what, engine, plain, engine / plain);
}

// Pads to six digits, so 42 becomes C000042 and codes sort in the order of their numbers. From
// 1,000,000 on the code grows by a digit, as rightJustified does not cut.
QByteArray code(int i) { return QByteArray("C") + QByteArray::number(i).rightJustified(6, '0'); }
QByteArray lastName(int i)
{
    // The modulus in the return must match the length of this list. Customer 11 gets 11 % 8 = 3,
    // so Taylor11; the number at the end keeps each name different.
    static const char *names[] = {"Smith", "Brown", "Wilson", "Taylor", "Ngata", "Walker", "Harris", "Clarke"};
    return QByteArray(names[i % 8]) + QByteArray::number(i);
}

// The result code is dropped, so a statement that fails here prints nothing and the caller goes
// on.
void exec(sqlite3 *db, const char *sql) { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// Owns one prepared statement for its whole life, so preparing is paid once and stays out of the
// timed passes. Values are bound in a chain that ends in run, first or texts, and these leave the
// statement reset with its bindings cleared. Each use therefore has to bind every parameter again;
// one left out is NULL. Do not copy an instance: two destructors would finalize the same handle.
struct Stmt {
    sqlite3_stmt *s = nullptr;
    // When the SQL does not prepare, s stays null; the calls that follow then yield no rows and
    // print no message, so a misspelt column shows up only as a very small time.
    Stmt(sqlite3 *db, const char *sql) { sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
    ~Stmt() { sqlite3_finalize(s); }
    Stmt &text(int i, const QByteArray &v)
    {
        // Parameters count from 1. SQLITE_TRANSIENT makes SQLite take its own copy during the
        // call, so v may be a temporary.
        sqlite3_bind_text(s, i, v.constData(), int(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Stmt &num(int i, double v)
    {
        // Binds a real, even for whole numbers such as a line or invoice number. SQLite compares
        // integers and reals by value, so 16.0 equals a stored integer 16.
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
        // Steps through each row, so a query is charged for its full result and not just its first
        // row. An INSERT or UPDATE without RETURNING ends on the first step and gives 0; an error
        // ends the loop in the same way.
        while (sqlite3_step(s) == SQLITE_ROW)
            ++rows;
        // A stepped statement refuses new bindings until it is reset, and an unfinished read would
        // hold its lock. Reset keeps the old bindings, so they are cleared separately.
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        return rows;
    }
    qint64 first()
    {
        // Gives 0 for no row and also for NULL. Callers rely on both: a rowid of 0 is taken as not
        // found, and MAX over no lines is NULL, which makes the next line number 0 + 1.
        qint64 v = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : 0;
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        return v;
    }
    // The first column of every row, as text.
    std::vector<QByteArray> texts()
    {
        std::vector<QByteArray> out;
        // The pointer from sqlite3_column_text lasts only until the next step or reset, so each
        // value is copied into the list. Because the read is over when the list is returned, the
        // caller can run updates while it walks the list.
        while (sqlite3_step(s) == SQLITE_ROW)
            out.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)));
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        return out;
    }
};

// Fills customers, their address and ledger rows, invoices, lines and debtor rows. The keys built
// here are the ones the benchmarks later rebuild from a customer's index, so both sides must keep
// the same formats.
void generate(sqlite3 *db, int customers)
{
    // One transaction around all the inserts. Without it each row would be committed by itself,
    // and the default size has several hundred thousand of them.
    exec(db, "BEGIN");
    // An UPDATE, so the row of company 1 has to exist already; with no such row it changes
    // nothing. LASTINV gets its real value once the invoices have been numbered.
    exec(db, "UPDATE LQCNTRL SET BUSNAME = 'Kauri Joinery Ltd', GSTENABLED = 1, GSTPERCENT = 15, LASTINV = 0 "
             "WHERE COYCODE = 1");
    Stmt client(db, "INSERT INTO CLIENTS (CLICODE, COYCODE, CLIENTCOY, LNAME, FULLNAME, CANBILL, OPEN) "
                    "VALUES (?, '1', ?, ?, ?, 1, 1)");
    Stmt wip(db, "INSERT INTO CLIWIP (CLICODE, CLIENTCOY, COYCODE, POSTADDR1, POSTADDR2, POSTZONE) "
                 "VALUES (?, ?, '1', 'PO Box 12', 'Wellington', '6011')");
    Stmt ledg(db, "INSERT INTO CLILEDG (CLICODE, COYCODE, CLIENTCOY, YTDBILLED, CURRDUE) VALUES (?, '1', ?, 0, 0)");
    // The amounts are the sum of the three lines written below: 3 x 115 = 345, of which 3 x 15 =
    // 45 is tax.
    Stmt header(db, "INSERT INTO LQINVOICE (CLICODE, LINKCODE, COYCODE, CLIENTCOY, INVCLICOY, INVDATE, INVOICENO, "
                    "INVAMOUNT, INVGST, DESC, DUEDATE, HASDETAILS, STATUS, GSTCALC) "
                    "VALUES (?, '0-0', '1', ?, ?, '2024-05-10', ?, 345, 45, 'Joinery', '2024-06-20', 1, 'U', 0)");
    // Each line is 100 plus 15 per cent tax, 115 in all, in step with the GSTPERCENT set above.
    Stmt line(db, "INSERT INTO INVDETAIL (COYCODE, CLICODE, INVCLICOY, INVNUM, INVLINENUM, LINEDESC, LINEUNITS, "
                  "LINEAMT, NETAMT, LINEGST, STOCKNO) VALUES (1, ?, ?, ?, ?, 'Coach bolts', 3, 115, 115, 15, 'BOLT')");
    // MINUSGST is the amount without tax, 345 - 45 = 300. No payment or credit is entered, so the
    // whole amount is still owed.
    Stmt debtor(db, "INSERT INTO DEBTORS (COYCODE, CLICODE, CLIENTCOY, INVOICENO, INVCLILNK, ENTRYDATE, DUEDATE, "
                    "AMOUNT, GSTAMOUNT, MINUSGST, TOTCREDIT, TOTDEBIT, WROFF, AMTPAID, REFUND, HASNOTES) "
                    "VALUES ('1', ?, ?, ?, ?, '2024-05-10', '2024-06-20', 345, 45, 300, 0, 0, 0, 0, 0, 0)");
    int number = 0;
    for (int c = 0; c < customers; ++c) {
        const QByteArray cli = code(c);
        // The customer key is the code, a dash and the company number, for example C000042-1.
        const QByteArray key = cli + "-1";
        client.text(1, cli).text(2, key).text(3, lastName(c)).text(4, "Jo " + lastName(c)).run();
        wip.text(1, cli).text(2, key).run();
        ledg.text(1, cli).text(2, key).run();
        for (int i = 0; i < kInvoicesEach; ++i) {
            const QByteArray no = QByteArray::number(++number);
            // The invoice key puts the number before the customer key: invoice 6, the first of
            // customer 1, is 6-C000001-1. The window's plain reads and the line editor's context
            // build the same string.
            const QByteArray invKey = no + "-" + cli + "-1";
            header.text(1, cli).text(2, key).text(3, invKey).text(4, no).run();
            for (int l = 1; l <= kLinesEach; ++l)
                line.text(1, cli).text(2, invKey).text(3, no).num(4, l).run();
            debtor.text(1, cli).text(2, key).num(3, number).text(4, invKey).run();
        }
    }
    // Leaves the counter at the last number used, so that the next one taken is free: 20,000
    // customers end at 100000 and the first header saved later gets 100001.
    Stmt counter(db, "UPDATE LQCNTRL SET LASTINV = ? WHERE COYCODE = 1");
    counter.num(1, number).run();
    exec(db, "COMMIT");
}

// What the window reads to show one customer with its first invoice, done with the C API.
struct PlainReads {
    // The statements are prepared here, once, before any clock starts. They belong to the
    // connection passed in, so that connection has to stay open while they are used.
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
    // The invoice must belong to customer c, or the header, line, contact and debtor reads find
    // nothing and the plain time comes out too small. Customer 3 goes with invoice 16, which reads
    // key 16-C000003-1.
    void show(int c, int firstInvoice)
    {
        const QByteArray cli = code(c);
        const QByteArray key = cli + "-1";
        const QByteArray no = QByteArray::number(firstInvoice);
        customer.text(1, cli).run();
        headers.text(1, key).run();
        header.text(1, no + "-" + key).run();
        lines.text(1, no + "-" + key).run();
        // generate writes no LQINVCON rows, so for its invoices this measures a look-up that finds
        // nothing.
        contact.text(1, key).text(2, no).run();
        debtor.text(1, key).num(2, firstInvoice).run();
    }
    Stmt customer, headers, header, lines, contact, debtor;
};

// ---- the line editor and the line save

constexpr int kPackageEvery = 100;
// Has to stay below kPackageEvery, or a package's components would run into the next package.
// Package 200 is made of items 201, 202 and 203.
constexpr int kComponents = 3;

QByteArray matCode(int i) { return QByteArray("M") + QByteArray::number(i).rightJustified(6, '0'); }
// The prefix and eleven padded digits make 13 characters: item 123 gives 9400000000123. It starts
// with a digit and a stock code with M, so a bar code never matches a stock code by chance.
QByteArray barCode(int i) { return QByteArray("94") + QByteArray::number(i).rightJustified(11, '0'); }

// Writes the stock items and, for each package, its component rows. Components are ordinary items
// with the next higher numbers, so a component row is written before the item it names.
void generateItems(sqlite3 *db, int items)
{
    exec(db, "BEGIN");
    Stmt item(db, "INSERT INTO MATERIALS (COYCODE, MATCODE, MATCODECOY, BARCODE, SUBGROUP, MATDESC, MATACTIVE, "
                  "MATPRICE, MATBUY, MATCOST, RETURNED, NOITEMS, ITEMSOLD, UNITS, NONSTOCK, HASITEMS, DISCLIMIT, "
                  "ITEMSTOCK) VALUES (1, ?, ?, ?, ?, ?, 1, 11.5, 4, 8, 7, 1000, 0, 'each', 0, 0, 0, 0)");
    // SOLD is bound to the component's position, 1, 2 and 3. The plain package save depends on
    // that pattern.
    Stmt component(db, "INSERT INTO STKITEMS (COYCODE, STKCODE, ITEMCOY, ITEMCODE, SOLD) VALUES (1, ?, 'PACKAGE', ?, ?)");
    for (int i = 0; i < items; ++i) {
        const QByteArray code = matCode(i);
        // Item 0 counts as a package too, so packages are 0, 100, 200 and so on.
        const bool isPackage = i % kPackageEvery == 0;
        item.text(1, code).text(2, code + "-1").text(3, barCode(i)).text(4, isPackage ? "PACKAGE" : "")
            .text(5, "Item " + code).run();
        // The bound i + c < items keeps components within the items that exist. With 1,002 items,
        // package 1000 gets item 1001 only.
        if (isPackage)
            for (int c = 1; c <= kComponents && i + c < items; ++c)
                component.text(1, code).text(2, matCode(i + c)).integer(3, c).run();
    }
    exec(db, "COMMIT");
}

// The line editor on invoice 1 of the first customer, and lines saved to it.
void benchLines(const db::Database &database, sqlite3 *plain, int items)
{
    // A fixed seed gives the same sequence of items on each run with the same arguments. The
    // editor and the plain side draw from this one generator in turn, so they look up different
    // items with the same spread.
    std::mt19937 rng(11);
    auto someItem = [&] { return int(rng() % unsigned(items)); };
    // Moves a package on to its first component, 300 to 301, so that the look-ups time ordinary
    // items only.
    auto ordinaryItem = [&] {
        const int i = someItem();
        return i % kPackageEvery == 0 ? i + 1 : i;
    };
    // generate gives invoice 1 to customer 0, which makes this 1-C000000-1. The invoice number,
    // customer code and key in the context have to describe the same invoice.
    const QByteArray invoiceKey = "1-" + code(0) + "-1";
    invoicing::InvoiceContext context;
    context.database = database;
    context.iCoyCode = 1;
    context.sCliCode = QString::fromLatin1(code(0));
    context.invoiceNo = QStringLiteral("1");
    context.invoiceKey = QString::fromLatin1(invoiceKey);

    // The text ends in a space because the WHERE clause is joined straight on to it.
    const QByteArray itemColumns = "SELECT rowid, MATCODE, BARCODE, SUBGROUP, MATDESC, NONSTOCK, HASITEMS, MATACTIVE, "
                                   "MATPRICE, MATBUY, MATCOST, RETURNED, DISCLIMIT, ITEMSTOCK, UNITS FROM MATERIALS ";
    const QByteArray byCode = itemColumns + "WHERE COYCODE = 1 AND MATCODE = ? ORDER BY rowid LIMIT 1";
    const QByteArray byBarCode = itemColumns + "WHERE COYCODE = 1 AND BARCODE = ? ORDER BY rowid LIMIT 1";
    Stmt itemByCode(plain, byCode.constData());
    Stmt itemByBarCode(plain, byBarCode.constData());
    Stmt control(plain, "SELECT BUSNAME, GSTENABLED, GSTEXCL, GSTPERCENT, USETABLE1, USETABLE2, BUSCODE, NOMINUTES "
                        "FROM LQCNTRL WHERE COYCODE = 1 ORDER BY rowid LIMIT 1");
    Stmt tables(plain, "SELECT name FROM sqlite_master WHERE type = 'table' AND upper(name) = ?");
    Stmt priceList(plain, "SELECT rowid FROM PENROCKSPL WHERE COYCODE = 1 ORDER BY rowid LIMIT 1");
    Stmt lastLine(plain, "SELECT MAX(INVLINENUM) FROM INVDETAIL WHERE INVCLICOY = ?");

    std::printf("%-52s %14s %14s %8s\n", "operation", "line editor", "plain SQLite", "ratio");

    // 7. Opening the editor for a new line: the company, the price list, the last line number.
    //    The widgets are built before the clock starts.
    std::vector<double> openTimes, activationTimes;
    // A new editor for every pass makes each activation a first one. timeIt does not fit here:
    // building and destroying the form must stay off the clock, and one pass yields two times.
    for (int r = 0; r < 41; ++r) {
        TLQInvoiceDetailsForm editor;
        editor.context = context;
        editor.sActType = QStringLiteral("ADD");
        const auto start = Clock::now();
        editor.show();
        const auto shown = Clock::now();
        // Runs the activation now, inside the measured span, without waiting for the event loop.
        // The opening time covers show and this call; the activation time covers this call alone.
        editor.deliverPendingActivation();
        const auto end = Clock::now();
        openTimes.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        activationTimes.push_back(std::chrono::duration<double, std::micro>(end - shown).count());
        editor.hide();
    }
    // Sorted so that the middle element is the median, as in timeIt: index 20 of 41.
    std::sort(openTimes.begin(), openTimes.end());
    std::sort(activationTimes.begin(), activationTimes.end());
    const double openPlain = timeIt(41, [&] {
        control.run();
        tables.text(1, "PENROCKSPL").run();
        priceList.run();
        lastLine.text(1, invoiceKey).run();
    });
    report("open the line editor for a new line (shown)", openTimes[openTimes.size() / 2], openPlain);
    // Measured against the same plain reads as the whole opening, so the two ratios can be
    // compared directly.
    report("  its first activation", activationTimes[activationTimes.size() / 2], openPlain);

    // One editor stays open for all the look-ups below, so they do not pay for opening it.
    TLQInvoiceDetailsForm editor;
    editor.context = context;
    editor.sActType = QStringLiteral("ADD");
    editor.show();
    editor.deliverPendingActivation();

    // 8. A code typed: its item found, its prices shown, its retail price and one unit proposed.
    auto typeCode = [&](const QByteArray &typed) {
        const QString text = QString::fromLatin1(typed);
        editor.MatCodeEdit->setText(text);
        // QLineEdit raises textEdited for a user's typing but not for setText, so the signal is
        // sent by hand to act as the keystroke.
        Q_EMIT editor.MatCodeEdit->textEdited(text);
    };
    const double codeEditor = timeIt(201, [&] { typeCode(matCode(ordinaryItem())); });
    const double codePlain = timeIt(201, [&] { itemByCode.text(1, matCode(ordinaryItem())).run(); });
    report("item look-up by stock code (boxes filled)", codeEditor, codePlain);
    // The same search without the form. The gap between this line and the one above is what the
    // editor's own work costs.
    const double findCode = timeIt(201, [&] {
        invoicing::findStockItem(database, 1, QString::fromLatin1(matCode(ordinaryItem())));
    });
    report("  the item read alone (findStockItem)", findCode, codePlain);

    const double barEditor = timeIt(201, [&] { typeCode(barCode(ordinaryItem())); });
    // The plain side tries the stock code first and then the bar code, so a bar code costs it two
    // searches: one miss and one hit.
    const double barPlain = timeIt(201, [&] {
        const QByteArray typed = barCode(ordinaryItem());
        itemByCode.text(1, typed).run();
        itemByBarCode.text(1, typed).run();
    });
    report("item look-up by bar code (boxes filled)", barEditor, barPlain);
    const double findBar = timeIt(201, [&] {
        invoicing::findStockItem(database, 1, QString::fromLatin1(barCode(ordinaryItem())));
    });
    report("  the item read alone (findStockItem)", findBar, barPlain);

    // No generated stock code or bar code starts with NOSUCH, so both searches miss. The changing
    // number keeps the text from being the same each time.
    const double missEditor = timeIt(201, [&] { typeCode("NOSUCH" + QByteArray::number(someItem())); });
    const double missPlain = timeIt(201, [&] {
        const QByteArray typed = "NOSUCH" + QByteArray::number(someItem());
        itemByCode.text(1, typed).run();
        itemByBarCode.text(1, typed).run();
    });
    report("a keystroke that names no item", missEditor, missPlain);
    editor.hide();

    // 9. Saving a line of a package: the line, the package's stock and its components', the
    //    invoice's totals, in one unit.
    const invoicing::LineTax tax = invoicing::LineTax::of(invoicing::readInvoiceCompany(database, 1), false, false);
    // The saved lines stay in the file, so invoice 1 grows by one line with each successful pass,
    // and the plain passes below go on from the number reached here.
    const double saveEngine = timeIt(101, [&] {
        // Rounds down to a package: item 5678 gives 56 x 100 = 5600. The result is never above the
        // item drawn, so the package exists.
        const QByteArray package = matCode((someItem() / kPackageEvery) * kPackageEvery);
        invoicing::InvoiceLineRow row;
        row.desc = QStringLiteral("Package ") + QString::fromLatin1(package);
        row.stockNo = QString::fromLatin1(package);
        row.stockLine = true;
        row.units = 2.0;
        row.unitOfMeasure = QStringLiteral("each");
        // Two units at 11.50 make 23.00, and the tax contained in that at 15 per cent is 23 x 15 /
        // 115 = 3.00. The plain insert writes the same 23, 3 and 11.5.
        const invoicing::RowAmounts a = invoicing::lineRowAmounts(tax, true, 11.5, 23.0, 3.0);
        row.unitChar = a.unitChar;
        row.lineAmt = a.lineAmt;
        row.lineGst = a.lineGst;
        const invoicing::LineSave saved = invoicing::saveInvoiceLine(database, 1, context.invoiceKey, row);
        // A failed save is printed but its time still counts, so any message on stderr means the
        // figure for this operation should not be used.
        if (!saved.outcome)
            std::fprintf(stderr, "%s\n", qPrintable(saved.outcome.text()));
    });
    Stmt header(plain, "SELECT rowid, INVOICENO, CLICODE, INVAMOUNT, INVGST, GSTCALC FROM LQINVOICE "
                       "WHERE INVCLICOY = ? ORDER BY rowid LIMIT 1");
    Stmt insertLine(plain, "INSERT INTO INVDETAIL (COYCODE, CLICODE, CLIJOBNO, CLIJOBCOY, INVCLICOY, INVNUM, "
                           "INVLINENUM, LINEITEM, DETTYPE, NETAMT, LINEAMT, LINEDISC, LINEUNITS, LINEGST, LINEDESC, "
                           "UNITCHAR, CRAMT, DRAMT, STOCKNO) VALUES (1, ?, '', '', ?, '1', ?, 'each', '', "
                           "23, 23, 0, 2, 3, ?, 11.5, 0, 0, ?)");
    // Takes signed changes, stock first and then sold. COALESCE is needed because NULL plus a
    // number stays NULL, and the movement would be lost.
    Stmt moveItem(plain, "UPDATE MATERIALS SET NOITEMS = COALESCE(NOITEMS, 0) + ?, "
                         "ITEMSOLD = COALESCE(ITEMSOLD, 0) + ? WHERE rowid = ?");
    Stmt components(plain, "SELECT ITEMCODE, SOLD FROM STKITEMS WHERE COYCODE = 1 AND STKCODE = ? "
                           "AND ITEMCOY = 'PACKAGE' ORDER BY rowid");
    // Searches by the code with its company, so the caller adds -1 to the component's code:
    // M000201 becomes M000201-1.
    Stmt componentItem(plain, "SELECT rowid FROM MATERIALS WHERE COYCODE = 1 AND MATCODECOY = ? ORDER BY rowid LIMIT 1");
    Stmt totals(plain, "UPDATE LQINVOICE SET HASDETAILS = 1, INVAMOUNT = ?, INVGST = ? WHERE rowid = ?");
    const double savePlain = timeIt(101, [&] {
        const QByteArray package = matCode((someItem() / kPackageEvery) * kPackageEvery);
        // IMMEDIATE takes the write lock before the first read. The last line number therefore
        // cannot change between reading it and inserting the next, and the transaction need not
        // turn a read lock into a write lock halfway.
        exec(plain, "BEGIN IMMEDIATE");
        const qint64 headerRow = header.text(1, invoiceKey).first();
        // With 3 lines on the invoice this is 4; with none, first gives 0 and the line is 1.
        const qint64 line = lastLine.text(1, invoiceKey).first() + 1;
        insertLine.text(1, code(0)).text(2, invoiceKey).integer(3, line).text(4, "Package " + package)
            .text(5, package).run();
        // The package's own stock moves as well as its components': two units sold, so -2 in stock
        // and +2 sold.
        if (const qint64 item = itemByCode.text(1, package).first())
            moveItem.num(1, -2).num(2, 2).integer(3, item).run();
        // Counts 1, 2, 3 along the components in rowid order, which are the SOLD quantities
        // generateItems wrote. For two packages the components move by 2, 4 and 6. Other generated
        // quantities would need SOLD itself to be read here.
        int multiplier = 1;
        for (const QByteArray &part : components.text(1, package).texts()) {
            if (const qint64 row = componentItem.text(1, part + "-1").first())
                moveItem.num(1, -2.0 * multiplier).num(2, 2.0 * multiplier).integer(3, row).run();
            ++multiplier;
        }
        control.run();
        totals.num(1, 23.0 * double(line)).num(2, 3.0 * double(line)).integer(3, headerRow).run();
        exec(plain, "COMMIT");
    });
    report("save a package line (line, stock, components, totals)", saveEngine, savePlain);
}

}  // namespace

int main(int argc, char **argv)
{
    // Must come before QApplication, which picks its platform plugin while it is constructed. The
    // offscreen plugin lets the windows be shown without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // atoi gives 0 for text that is not a number, so such an argument falls back to the minimum of
    // 10 customers.
    const int customers = argc > 1 ? std::max(10, std::atoi(argv[1])) : 20000;
    // At least 1,000 items, which guarantees ten packages for the package save to choose from.
    const int items = argc > 2 ? std::max(1000, std::atoi(argv[2])) : 50000;
    // Removes the folder and the generated file when it is destroyed. It is declared before the
    // database so that it is destroyed after it.
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("program"));
    QDir(dir.path()).mkpath(QStringLiteral("data"));
    db::setProgramFolder(QDir(dir.path()).filePath(QStringLiteral("program")));
    // The alias has to point at the data folder before forAlias asks for it by name further down.
    db::setAliasFolder(QStringLiteral("KDW"), QDir(dir.path()).filePath(QStringLiteral("data")));
    data::declareApplicationSchema();
    db::Database database = db::Database::forAlias(QStringLiteral("KDW"));
    if (!database.isOpen()) {
        std::fprintf(stderr, "%s\n", qPrintable(db::Database::lastOpenError().toString()));
        return 1;
    }
    std::printf("Generating %d customers, %d invoices, %d lines...\n", customers, customers * kInvoicesEach,
                customers * kInvoicesEach * kLinesEach);
    // Written through the program's own connection and committed before the plain one is opened,
    // so both sides read the same finished data.
    generate(database.handle(), customers);
    std::printf("Generating %d stock items (%d packages)...\n", items, items / kPackageEvery);
    generateItems(database.handle(), items);
    // The statistics a user's book has: what the program gathers when it opens a book.
    database.refreshStatistics(db::Database::StatisticsMoment::Opening);

    // A second connection to the same file, so the plain side has its own page cache and shares no
    // statements with the program.
    sqlite3 *plain = nullptr;
    sqlite3_open(QFile::encodeName(database.filePath()).constData(), &plain);
    // Both connections write to the file. If one finds it locked it waits up to five seconds
    // before it gets SQLITE_BUSY.
    sqlite3_busy_timeout(plain, 5000);
    std::printf("%-52s %14s %14s %8s\n", "operation", "window", "plain SQLite", "ratio");

    std::mt19937 rng(7);
    auto someCustomer = [&] { return int(rng() % unsigned(customers)); };
    PlainReads reads(plain);

    // 1. Opening the window on a customer: the tables, the settings and the customer shown with
    //    its first invoice. The widgets are built before the clock starts.
    std::vector<double> openTimes, activationTimes;
    for (int r = 0; r < 21; ++r) {
        // The customer is drawn and the form built before the clock starts, so neither is part of
        // the opening time.
        const int c = someCustomer();
        TBillingForm form;
        form.iCoyCode = 1;
        form.sClientCode = QString::fromLatin1(code(c));
        const auto start = Clock::now();
        form.show();
        const auto shown = Clock::now();
        form.deliverPendingActivation();
        const auto end = Clock::now();
        // Runs from before show to the end of the activation; the next figure is the part of it
        // after show returned.
        openTimes.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        activationTimes.push_back(std::chrono::duration<double, std::micro>(end - shown).count());
        form.hide();
    }
    std::sort(openTimes.begin(), openTimes.end());
    std::sort(activationTimes.begin(), activationTimes.end());
    Stmt control(plain, "SELECT * FROM LQCNTRL WHERE COYCODE = 1");
    Stmt tables(plain, "SELECT name FROM sqlite_master WHERE type = 'table' AND upper(name) = ?");
    Stmt notes(plain, "SELECT 1 FROM INVNOTES WHERE COYCODE = 1 AND COALESCE(DEPTCODE, '') = '' LIMIT 1");
    // The settings part of the plain reads, shared by opening, first activation and refresh so
    // that all three are charged the same for it.
    auto settingsPlain = [&] {
        for (const char *t : {"TIMCODE", "HXGLOBAL", "LQINVRECTR"})
            tables.text(1, t).run();
        control.run();
    };
    // Opening costs a look-up for each of twelve tables, the control row and the notes, and then
    // everything an activation reads. The control row is read twice, here and in settingsPlain.
    const double openPlain = timeIt(21, [&] {
        for (const char *t : {"LQCNTRL", "CLIENTS", "CLILEDG", "CLIWIP", "LQINVOICE", "DEBTORS", "INVDETAIL",
                              "MATERIALS", "CONTACTS", "LQINVCON", "TIMCODE", "PENROCKSPL"})
            tables.text(1, t).run();
        control.run();
        notes.run();
        settingsPlain();
        const int c = someCustomer();
        // Turns the customer into its first invoice number, as generate numbered them: customer 3
        // gives 3 x 5 + 1 = 16.
        reads.show(c, c * kInvoicesEach + 1);
    });
    const double activationPlain = timeIt(21, [&] {
        settingsPlain();
        const int c = someCustomer();
        reads.show(c, c * kInvoicesEach + 1);
    });
    report("open the window on a customer (widgets shown)", openTimes[openTimes.size() / 2], openPlain);
    report("  its first activation", activationTimes[activationTimes.size() / 2], activationPlain);

    // This one window serves the refresh, the customer changes and both searches, so its opening
    // cost is not in their times.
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
    // Drops the first two characters: customer 42 gives 00042. C000420 contains that too, so the
    // order by rowid decides and the lowest customer, C000042, is found.
    auto codePart = [&](int c) { return code(c).mid(2); };
    const double codeWindow = timeIt(101, [&] {
        form.CodeSrchEdit->setText(QString::fromLatin1(codePart(someCustomer())));
    });
    const double codePlain = timeIt(101, [&] {
        const int c = someCustomer();
        // The leading % rules out an index search, so SQLite walks the customers in rowid order
        // until one matches. The cost grows with the customer's position in the table.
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
        // Upper case because the SQL compares with UPPER(LNAME). Taylor11 is also part of
        // Taylor115, but in name order the shorter one comes first, so the customer found is the
        // one shown next.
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
        // If no number could be taken the header is tried with invoice number 0 and the pass goes
        // on.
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
    // Only the cost of this check matters: the plain save runs it and does not act on its answer.
    Stmt duplicate(plain, "SELECT 1 FROM LQINVOICE WHERE COYCODE = '1' AND INVOICENO = ? LIMIT 1");
    Stmt insertHeader(plain, "INSERT INTO LQINVOICE (INVOICENO, CLICODE, INVCLICOY, CLIENTCOY, STATUS, HASDETAILS, "
                             "COYCODE, LINKCODE, INVAMOUNT, INVGST, GSTCALC, CLIJOBNO, CLIJOBCOY, INVDATE, ZERORATED, "
                             "DESC, DUEDATE) VALUES (?, ?, ?, ?, 'U', 0, '1', '0-0', 0, 0, 0, '', '', '2026-12-01', 0, "
                             "'New work', '2027-01-20')");
    Stmt findDebtor(plain, "SELECT rowid FROM DEBTORS WHERE CLIENTCOY = ? AND INVOICENO = ? LIMIT 1");
    Stmt insertDebtor(plain, "INSERT INTO DEBTORS (INVOICENO, CLICODE, INVCLILNK, CLIENTCOY, COYCODE, ENTRYDATE, "
                             "DUEDATE, AMOUNT, GSTAMOUNT, MINUSGST, TOTCREDIT, TOTDEBIT, WROFF, AMTPAID, REFUND, "
                             "HASNOTES) VALUES (?, ?, ?, ?, '1', '2026-12-27', '2027-01-20', 0, 0, 0, 0, 0, 0, 0, 0, 0)");
    // A new header has no amount yet, so adding 0 leaves the year's figure as it was while the row
    // is still written.
    Stmt ledger(plain, "UPDATE CLILEDG SET YTDBILLED = YTDBILLED + 0, CURRDUE = 0, CHARDATE = '2027-01-20' "
                       "WHERE CLICODE = ? AND COYCODE = '1'");
    Stmt contact(plain, "DELETE FROM LQINVCON WHERE CLIENTCOY = ? AND INVNUM = ?");
    const double savePlain = timeIt(101, [&] {
        const int c = someCustomer();
        const QByteArray cli = code(c);
        const QByteArray key = cli + "-1";
        // A short transaction just for the number. The write lock is held from the update to the
        // read, so the value read is the one this pass has taken.
        exec(plain, "BEGIN IMMEDIATE");
        take.run();
        const qint64 n = readCounter.first();
        exec(plain, "COMMIT");
        const QByteArray no = QByteArray::number(n);
        // The number is already committed, so each pass pays for two commits; joining the two
        // units would make the plain side look faster than the work it is compared with.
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
    benchLines(database, plain, items);
    sqlite3_close(plain);
    return 0;
}
