// Benchmark of the customer receipts, the aged debtors run and the debtor reports against plain
// SQLite on the same file, in the same run.
//
//   build/tools/bench/bench_debtors [customers]     (default 20,000)
//
// A generated book of one company: the customers, five invoices with their debtor rows for each
// (100,000 at the default size; three in five paid), and five receipts for each with their
// cash-journal lines, and a write-off and a credit note for one customer in fifty. For each action it prints the time through the program (the real windows,
// offscreen, or the routine a window calls), the time of the same statements run with the sqlite3
// C API, and their ratio. Run by hand; figures go in the README.

#include "data/ApplicationSchema.h"
#include "data/CashJournal.h"
#include "data/DebtorKeys.h"
#include "debtors/BalanceReports.h"
#include "debtors/CoyUnpaidInvList.h"
#include "debtors/CustomerBalances.h"
#include "debtors/CustomerDebt.h"
#include "debtors/DebtorAgeing.h"
#include "debtors/OutstandingInvoices.h"
#include "debtors/Payments.h"
#include "debtors/ReceiptLists.h"
#include "debtors/ReceiptPosting.h"

#include "platform/db/Database.h"
#include "platform/db/Locations.h"
#include "platform/db/PagedQuery.h"
#include "platform/report/Output.h"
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

// An odd number of runs gives the median one exact middle value: with 9 sorted times, t[9 / 2] is
// t[4], with four runs faster and four slower.
constexpr int kRuns = 9;
constexpr int kShownRows = 20;  // the rows the receipts list shows at once
// Sets the invoices and receipts per customer and the starting PAYREF in generate, and ties every
// later formula for an invoice number to the book. newReceipt, plainSave and the look-ups in main
// work numbers out from it instead of reading them back.
constexpr int kPerCustomer = 5;

// Results are added here so that the compiler has to keep the reads being timed: a write to a
// volatile is an effect it may not drop.
volatile size_t g_sink = 0;

// Calls fn kRuns times and returns the median in milliseconds, so one slow run, such as a first
// read from a cold cache, does not shift the figure. The run number lets a caller write something
// different each time. All of fn is inside the clock, including the destruction of its locals.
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

// Differs from timeIt in where the clock stops: open hands the form back still alive, the time is
// taken, and only then is the form hidden and destroyed. Closing a window is therefore never part
// of its opening time.
double timeWindow(const std::function<std::unique_ptr<ui::Form>()> &open)
{
    std::vector<double> t;
    for (int r = 0; r < kRuns; ++r) {
        const auto start = Clock::now();
        std::unique_ptr<ui::Form> form = open();
        t.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        form->hide();
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

// A ratio above 1 means the program is slower: 30 ms against 20 ms prints 1.50x. The widths match
// the heading printed in main, 10 digits plus " ms" making its 13 and 8 plus "x" its 9, so change
// both together.
void show(const char *what, double program, double plain)
{
    std::printf("%-58s %10.2f ms %10.2f ms %8.2fx\n", what, program, plain, program / plain);
}

// ---- plain SQLite, running the program's own statements with the same values

struct Plain {
    // A connection of its own to the same file, opened and closed by main; the struct does not own
    // it.
    sqlite3 *db = nullptr;

    // A statement that does not compile is reported on stderr and comes back null. SQLite then
    // yields no rows for it and the run carries on, so check stderr before using a ratio. The
    // caller finalizes the statement.
    sqlite3_stmt *prepare(const QString &sql) const
    {
        sqlite3_stmt *s = nullptr;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &s, nullptr) != SQLITE_OK)
            std::fprintf(stderr, "%s: %s\n", qPrintable(sql), sqlite3_errmsg(db));
        return s;
    }
    // Binds by name, with map keys written without the colon: key "c" fills ":c". Integers and
    // doubles keep their type and everything else goes in as text, which matters because most
    // company codes here are compared as the text '1'.
    static void bind(sqlite3_stmt *s, const QVariantMap &params)
    {
        for (auto it = params.cbegin(); it != params.cend(); ++it) {
            // The index is 0 when the statement has no parameter of that name, and the entry is
            // then skipped. One map can so serve several statements that use different parts of
            // it.
            const int at = sqlite3_bind_parameter_index(s, (QLatin1Char(':') + it.key()).toUtf8().constData());
            if (at <= 0)
                continue;
            const QVariant &v = it.value();
            if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
                sqlite3_bind_int64(s, at, v.toLongLong());
            else if (v.typeId() == QMetaType::Double)
                sqlite3_bind_double(s, at, v.toDouble());
            else
                sqlite3_bind_text(s, at, v.toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
        }
    }
    // Runs a statement, touching every column of every row as a list does; the first column
    // of the first row comes back.
    QVariant run(const QString &sql, const QVariantMap &params = {}) const
    {
        sqlite3_stmt *s = prepare(sql);
        bind(s, params);
        QVariant first;
        size_t bytes = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            // The type has to be asked before the loop below reads the columns as text, since
            // SQLite leaves it undefined after a conversion. Numbers come back as doubles, exact
            // for whole numbers up to 2^53, so callers can turn a ROWID or PAYREF into a qint64.
            // With no row the result stays invalid and converts to 0.
            if (!first.isValid())
                first = sqlite3_column_type(s, 0) == SQLITE_TEXT
                            ? QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 0))))
                            : QVariant(sqlite3_column_double(s, 0));
            for (int c = 0; c < sqlite3_column_count(s); ++c) {
                // The text call comes first because it converts the value to UTF-8; the byte count
                // that follows is then the length of that text. Numbers are converted too, as they
                // would be for display.
                sqlite3_column_text(s, c);
                bytes += size_t(sqlite3_column_bytes(s, c));
            }
        }
        sqlite3_finalize(s);
        g_sink = g_sink + bytes;
        return first;
    }
    // The result code is dropped, so a BEGIN or COMMIT that fails goes by without a message.
    void exec(const char *sql) const { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

    // A paged list as the program reads it: its count, then the page at `start`.
    void list(const db::PagedQuery &l, int start) const
    {
        // Both statements and their values come from the PagedQuery itself, so the plain side runs
        // the same SQL as the program and follows it when a list changes.
        run(l.countSql(), l.bindings());
        QVariantMap params = l.bindings();
        params.insert(QStringLiteral("iPageRows"), db::PagedQuery::kPageRows);
        params.insert(QStringLiteral("iPageStart"), start);
        run(l.pageSql(), params);
    }
};

// ---- the book

QByteArray code(int i) { return QByteArray("C") + QByteArray::number(i).rightJustified(6, '0'); }

// Fills the empty tables through the program's own connection with prepared inserts: indexes
// dropped, one transaction for the rows, indexes rebuilt, statistics gathered last. Keys and
// numbers are worked out from the customer's position i, so the timed code can address a row
// without searching for it.
void generate(db::Database &database, int customers)
{
    sqlite3 *db = database.handle();
    // The seed is fixed and the output of mt19937 is laid down by the C++ standard, so the same
    // customer count gives the same book each time. The order of the pick calls is part of that:
    // one more call shifts each value drawn after it.
    std::mt19937 rng(11);
    // Gives 0 to n - 1. Taking the remainder avoids uniform_int_distribution, whose results may
    // differ between standard libraries.
    const auto pick = [&rng](int n) { return int(rng() % unsigned(n)); };
    const auto prep = [db](const char *sql) {
        sqlite3_stmt *s = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK)
            std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(db));
        return s;
    };
    // SQLITE_TRANSIENT makes SQLite copy the bytes at once. Many callers pass a temporary that is
    // gone before step runs, so a static binding would leave a dangling pointer.
    const auto text = [](sqlite3_stmt *s, int i, const QByteArray &v) { sqlite3_bind_text(s, i, v.constData(), -1, SQLITE_TRANSIENT); };
    // The reset readies the statement for its next row but keeps the old bindings, so a parameter
    // not bound again would repeat the previous row's value. The loop below binds each one every
    // time.
    const auto step = [](sqlite3_stmt *s) {
        sqlite3_step(s);
        sqlite3_reset(s);
    };
    // The same list drives the dropping here and rebuildTags at the end. A table that gets many
    // rows belongs in it.
    const QStringList tables{"CLIENTS", "CLILEDG", "LQINVOICE", "DEBTORS", "TRANJOU", "LQACTTR", "WRITEOFF", "LQNOTES"};
    // Rows go in without their indexes, which are built once afterwards.
    for (const QString &t : tables) {
        // Indexes that SQLite makes itself for UNIQUE and PRIMARY KEY have no SQL text and cannot
        // be dropped, so they are left out.
        sqlite3_stmt *s = prep("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ? AND sql IS NOT NULL");
        text(s, 1, t.toUtf8());
        // The names are gathered and the query finalized before the first DROP, because SQLite
        // refuses to drop an index while a SELECT on the connection is still running.
        QList<QByteArray> names;
        while (sqlite3_step(s) == SQLITE_ROW)
            names << QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)));
        sqlite3_finalize(s);
        for (const QByteArray &n : names)
            sqlite3_exec(db, QByteArray("DROP INDEX \"" + n + "\"").constData(), nullptr, nullptr, nullptr);
    }
    // One transaction for the whole book; otherwise each insert would be a commit of its own, with
    // its own wait for the disk.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    // The control row is updated, not inserted, so it has to be in the database already; an UPDATE
    // that finds no row succeeds without a word. The 15 per cent set here is what the tax amounts
    // below are worked from.
    sqlite3_exec(db, "UPDATE LQCNTRL SET BUSNAME = 'Harbour Traders', BUSCODE = 'HT', GSTENABLED = 1, GSTPERCENT = 15, "
                     "GSTTYPE = 'I' WHERE COYCODE = 1", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "INSERT INTO LQCOY (COYCODE, LINKCODE, BRANCH, BUSNAME, GSTENABLED) VALUES (1, '1-1', 1, 'Main', 1)",
                 nullptr, nullptr, nullptr);
    sqlite3_exec(db, "INSERT INTO LQACCDET (COYCODE, ACCTCODE, FULLCODE, DESCR, LINKCODE, BRANCH, TYPECODE, GSTAPPLIES) "
                     "VALUES ('1', '200', '1-1-200', 'Sales', '1-1', 1, 'INC', 1)", nullptr, nullptr, nullptr);

    sqlite3_stmt *client = prep("INSERT INTO CLIENTS (CLICODE, COYCODE, CLIENTCOY, PAYREF, LNAME, FULLNAME, CANBILL, OPEN) "
                                "VALUES (?, '1', ?, ?, ?, ?, 1, 1)");
    sqlite3_stmt *ledger = prep("INSERT INTO CLILEDG (CLICODE, COYCODE, CLIENTCOY, YTDPAID) VALUES (?, '1', ?, ?)");
    sqlite3_stmt *invoice = prep("INSERT INTO LQINVOICE (CLICODE, COYCODE, CLIENTCOY, INVCLICOY, INVOICENO, INVDATE, DUEDATE, "
                                 "INVAMOUNT, \"DESC\", STATUS) VALUES (?, '1', ?, ?, ?, ?, ?, ?, ?, 'U')");
    sqlite3_stmt *debtor = prep("INSERT INTO DEBTORS (COYCODE, CLICODE, CLIENTCOY, INVCLILNK, INVOICENO, ACCTNO, ENTRYDATE, "
                                "DUEDATE, AMOUNT, AMTPAID) VALUES ('1', ?, ?, ?, ?, '200', ?, ?, ?, ?)");
    sqlite3_stmt *receipt = prep("INSERT INTO TRANJOU (CLICODE, COYCODE, LINKCODE, CLIENTCOY, INVOICENO, PAYEE, REF, BANKLINK, "
                                 "BNKTRNLNK, ACCTCODE, NARRATIVE, PAY_DATE, AMOUNT, GSTAMT, DEPOSITED, PAYMETHOD) "
                                 "VALUES (?, '1', '1-1', ?, ?, 'C', ?, ?, ?, '200', ?, ?, ?, ?, ?, 'CHQ')");
    sqlite3_stmt *line = prep("INSERT INTO LQACTTR (TRANNUM, COYCODE, REF, SRCHCODE, CLIENTCODE, ACCTCODE, FULLCODE, LINKCODE, "
                              "BRANCH, \"DESC\", TRANDATE, AMOUNT, BUSAMT, GSTAMT, TRANTYPE, GSTTYPE, REASON, HASGST, GSTCALC, "
                              "BNKLINKNO, BNKTRNLNK) VALUES (?, '1', ?, ?, ?, '200', '1-1-200', '1-1', 1, ?, ?, ?, ?, ?, 'I', "
                              "'N', 'PAY', 1, 1, '0-0-0', '0-0-0')");
    sqlite3_stmt *writeOff = prep("INSERT INTO WRITEOFF (COYCODE, CLICODE, INVOICENO, NARRATIVE, AMOUNT, GSTAMT, ENT_DATE) "
                                  "VALUES ('1', ?, ?, 'Bad debt', 5.5, 0.72, '2024-03-01')");
    sqlite3_stmt *note = prep("INSERT INTO LQNOTES (COYCODE, CLICODE, CLIENTCOY, CRDR, \"DESC\", CRDRAMOUNT, GSTAMT, CRDR_DATE) "
                              "VALUES ('1', ?, ?, 'CR', 'Credit', 20, 2.61, '2024-03-02')");
    const QDate first(2023, 1, 1);
    for (int i = 0; i < customers; ++i) {
        // The two keys that join the tables: customer 1 has code C000001 and key C000001-1, and
        // its first invoice, 1005, has the key 1005-C000001-1. newReceipt, plainSave and plainOpen
        // build on the same pattern.
        const QByteArray cli = code(i), key = cli + "-1";
        text(client, 1, cli);
        text(client, 2, key);
        // PAYREF is the last receipt number used. The receipts below end in 1 to 5, so the next
        // one saved takes 6; a lower start would let plainSave repeat an existing REF.
        sqlite3_bind_int(client, 3, kPerCustomer);
        text(client, 4, "Customer " + QByteArray::number(i));
        text(client, 5, "A Customer " + QByteArray::number(i));
        step(client);
        double paid = 0;
        for (int k = 0; k < kPerCustomer; ++k) {
            // Numbers run on without gaps across customers: customer 2 has 1010 to 1014, and the
            // last invoice of the book is 1000 + customers * 5 - 1, or 100999 at the default size.
            const int number = 1000 + i * kPerCustomer + k;
            const QByteArray no = QByteArray::number(number), invKey = no + "-" + key;
            // Amounts run from 10.00 to 2009.99 in steps of a cent.
            const double amount = 10 + pick(200000) / 100.0;
            // Invoice dates fall from 2023-01-01 to 2024-11-30 and due dates from 2023-01-21 to
            // 2024-12-20. All therefore lie before the ageing date of 2024-12-31 used in main, and
            // the run there takes in every debtor row.
            const QByteArray date = first.addDays(pick(700)).toString(Qt::ISODate).toLatin1();
            const QByteArray due = first.addDays(20 + pick(700)).toString(Qt::ISODate).toLatin1();
            // A draw of 0, 1 or 2 out of five pays in full and the rest pay half, so about two
            // invoices in five still owe something. The same figure goes to the debtor row, the
            // receipt, its journal line and the customer's total, which keeps the four in
            // agreement.
            const double received = pick(5) < 3 ? amount : amount / 2;
            text(invoice, 1, cli);
            text(invoice, 2, key);
            text(invoice, 3, invKey);
            text(invoice, 4, no);
            text(invoice, 5, date);
            text(invoice, 6, due);
            sqlite3_bind_double(invoice, 7, amount);
            text(invoice, 8, "Goods " + no);
            step(invoice);
            text(debtor, 1, cli);
            text(debtor, 2, key);
            text(debtor, 3, invKey);
            sqlite3_bind_int(debtor, 4, number);
            text(debtor, 5, date);
            text(debtor, 6, due);
            sqlite3_bind_double(debtor, 7, amount);
            sqlite3_bind_double(debtor, 8, received);
            step(debtor);
            // This value ties a receipt to its cash-journal line: it is REF in TRANJOU and
            // SRCHCODE in LQACTTR. The second invoice of customer 1 gives C000001-200-1006-2.
            const QByteArray ref = cli + "-200-" + no + "-" + QByteArray::number(k + 1);
            // About two receipts in three count as banked and get bank links; the others carry
            // "0-0-0" in both and DEPOSITED 0.
            const bool banked = pick(3) > 0;
            text(receipt, 1, cli);
            text(receipt, 2, key);
            text(receipt, 3, no);
            text(receipt, 4, ref);
            text(receipt, 5, banked ? "1-KIWI-12-3456" : "0-0-0");
            text(receipt, 6, banked ? "KIWI-12-3456-" + QByteArray::number(i) + "-1" : "0-0-0");
            text(receipt, 7, "Payment for  Goods " + no);
            text(receipt, 8, date);
            sqlite3_bind_double(receipt, 9, received);
            // The tax contained in an amount that includes 15 per cent is 15/115 of it, which is
            // 3/23: a receipt of 11.50 holds 1.50.
            sqlite3_bind_double(receipt, 10, received * 3 / 23);
            sqlite3_bind_int(receipt, 11, banked ? 1 : 0);
            step(receipt);
            sqlite3_bind_int(line, 1, k + 1);
            text(line, 2, QByteArray::number(k + 1));
            text(line, 3, ref);
            text(line, 4, cli);
            text(line, 5, "Invoice No. " + no);
            text(line, 6, date);
            sqlite3_bind_double(line, 7, received);
            sqlite3_bind_double(line, 8, received);
            sqlite3_bind_double(line, 9, received * 3 / 23);
            step(line);
            paid += received;
        }
        text(ledger, 1, cli);
        text(ledger, 2, key);
        sqlite3_bind_double(ledger, 3, paid);
        step(ledger);
        // Customers 0, 50, 100 and so on, 400 of them at the default size. The write-off goes
        // against the customer's first invoice.
        if (i % 50 == 0) {
            text(writeOff, 1, cli);
            text(writeOff, 2, QByteArray::number(1000 + i * kPerCustomer));
            step(writeOff);
            text(note, 1, cli);
            text(note, 2, key);
            step(note);
        }
    }
    for (sqlite3_stmt *s : {client, ledger, invoice, debtor, receipt, line, writeOff, note})
        sqlite3_finalize(s);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    // Runs after the commit and before the statistics, so that the statistics are gathered with
    // the indexes in place.
    for (const QString &t : tables)
        database.rebuildTags(t);
    // The statistics a user's book has: what the program gathers when it opens a book.
    database.refreshStatistics(db::Database::StatisticsMoment::Opening);
}

// Fetches the text of up to kShownRows rows ending at the current one, so that a window's time
// includes getting the values a user would see.
void readShown(const ui::Grid *grid)
{
    size_t bytes = 0;
    // With the current row at 4 this starts at 0 and reads five rows; at 99 it starts at 80. With
    // no current row (-1) the loop does not run.
    const int from = std::max(0, grid->currentRow() - kShownRows + 1);
    for (int r = from; r <= grid->currentRow(); ++r)
        for (int c = 0; c < grid->columnCount(); ++c)
            bytes += size_t(grid->cellText(r, c).size());
    g_sink = g_sink + bytes;
}

// Makes a part payment against an invoice that generate has written. The amounts match those typed
// into plainSave's SQL, so change them in both places.
debtors::ReceiptInput newReceipt(int customer, int run)
{
    debtors::ReceiptInput in;
    in.payerCode = QString::fromLatin1(code(customer));
    // The remainder keeps the number within the customer's own five invoices: customer 37 with run
    // 2 gives 1000 + 185 + 2 = 1187.
    in.invoiceNo = QString::number(1000 + customer * kPerCustomer + run % kPerCustomer);
    in.acctCode = QStringLiteral("200");
    in.date = QDate(2024, 7, 14);
    in.amount = 11.50;
    in.gst = 1.50;
    in.narrative = QStringLiteral("Part payment");
    in.payMethod = QStringLiteral("CHQ");
    return in;
}

// The same reads and writes as the save of a new receipt, in plain SQLite.
void plainSave(const Plain &p, int customer, int run)
{
    const QString cli = QString::fromLatin1(code(customer)), key = cli + QStringLiteral("-1");
    const QString no = QString::number(1000 + customer * kPerCustomer + run % kPerCustomer);
    const QString invKey = no + QLatin1Char('-') + key;
    // IMMEDIATE takes the write lock at the start instead of at the first insert, so the reads
    // below cannot be overtaken by another writer.
    p.exec("BEGIN IMMEDIATE");
    // The first column is the one run returns, so PAYREF has to stay first. It numbers the new
    // receipt here, and the UPDATE before the commit stores it raised by one.
    const qint64 payRef = p.run(QStringLiteral("SELECT PAYREF, ROWID FROM CLIENTS WHERE COYCODE = '1' AND CLICODE = :c "
                                               "ORDER BY ROWID LIMIT 1"), {{"c", cli}}).toLongLong();
    p.run(QStringLiteral("SELECT ROWID, * FROM LQINVOICE WHERE INVCLICOY = :k ORDER BY ROWID LIMIT 1"), {{"k", invKey}});
    p.run(QStringLiteral("SELECT * FROM LQACCDET WHERE COYCODE = '1' AND ACCTCODE = '200' ORDER BY rowid"));
    p.run(QStringLiteral("SELECT GSTENABLED, GSTPERCENT, GSTTYPE FROM LQCNTRL WHERE COYCODE = 1 ORDER BY rowid"));
    const QString ref = cli + QStringLiteral("-200-") + no + QLatin1Char('-') + QString::number(payRef + 1);
    p.run(QStringLiteral("INSERT INTO TRANJOU (CLICODE, COYCODE, LINKCODE, CLIENTCOY, INVOICENO, PAYEE, REF, BANKLINK, "
                         "BNKTRNLNK, ACCTCODE, NARRATIVE, PAY_DATE, AMOUNT, GSTAMT, PAYMETHOD) VALUES (:c, '1', '1-1', :k, "
                         ":n, 'C', :r, '0-0-0', '0-0-0', '200', 'Part payment', '2024-07-14', 11.5, 1.5, 'CHQ')"),
          {{"c", cli}, {"k", key}, {"n", no}, {"r", ref}});
    // Two paid totals are raised the same way: AMTPAID on the invoice's debtor row, found by the
    // invoice key, and YTDPAID on the customer's ledger row, found by the customer key. Each row
    // is looked up first and then updated by its rowid.
    for (const auto &[table, field, keyField, value] :
         {std::tuple{"DEBTORS", "AMTPAID", "INVCLILNK", invKey}, std::tuple{"CLILEDG", "YTDPAID", "CLIENTCOY", key}}) {
        const QString select = QStringLiteral("SELECT ROWID, %1 FROM %2 WHERE %3 = :k ORDER BY ROWID LIMIT 1")
                                   .arg(QLatin1String(field), QLatin1String(table), QLatin1String(keyField));
        const qint64 row = p.run(select, {{"k", value}}).toLongLong();
        // Both arguments are put in together, and %2 is filled in twice: UPDATE DEBTORS SET
        // AMTPAID = AMTPAID + 11.5 WHERE rowid = :r.
        p.run(QStringLiteral("UPDATE %1 SET %2 = %2 + 11.5 WHERE rowid = :r").arg(QLatin1String(table), QLatin1String(field)),
              {{"r", row}});
    }
    p.run(QStringLiteral("INSERT INTO LQACTTR (TRANNUM, COYCODE, REF, SRCHCODE, CLIENTCODE, ACCTCODE, FULLCODE, LINKCODE, "
                         "BRANCH, \"DESC\", TRANDATE, AMOUNT, BUSAMT, GSTAMT, TRANTYPE, GSTTYPE, REASON, HASGST, GSTCALC, "
                         "BNKLINKNO, BNKTRNLNK) VALUES (:n, '1', :n, :r, :c, '200', '1-1-200', '1-1', 1, 'Invoice No.', "
                         "'2024-07-14', 11.5, 11.5, 1.5, 'I', 'N', 'PAY', 1, 1, '0-0-0', '0-0-0')"),
          {{"n", payRef + 1}, {"r", ref}, {"c", cli}});
    p.run(QStringLiteral("UPDATE CLIENTS SET PAYREF = :n WHERE COYCODE = '1' AND CLICODE = :c"), {{"n", payRef + 1}, {"c", cli}});
    p.exec("COMMIT");
    // Read after the commit, as the program's side of this timing also asks for the total once the
    // save is done.
    p.run(QStringLiteral("SELECT TOTAL(AMOUNT) AS TOTAL FROM TRANJOU WHERE COYCODE = :sCoyCode"), {{"sCoyCode", "1"}});
}

}  // namespace

int main(int argc, char **argv)
{
    // Has to be set before the QApplication is constructed, which is when Qt picks its platform. A
    // value already in the environment is kept, so the windows can be watched on a real screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int customers = argc > 1 ? std::atoi(argv[1]) : 20000;

    // Holds the whole book and is deleted with its contents at the end. It is declared before the
    // database, so it is destroyed after it, once the file is no longer in use.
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
    const int rows = customers * kPerCustomer;
    std::printf("Generating %d customers, %d invoices with debtor rows, %d receipts with cash-journal lines...\n", customers,
                rows, rows);
    const auto started = Clock::now();
    generate(database, customers);
    std::printf("Generated in %.1f s\n", std::chrono::duration<double>(Clock::now() - started).count());

    Plain plain;
    // Opened only after generate has committed and built the indexes. No busy timeout is set, so a
    // write here fails at once if the program's connection still holds a write transaction; each
    // timing has to leave none open.
    sqlite3_open(QFile::encodeName(database.filePath()).constData(), &plain.db);
    // Makes each commit on the plain side wait for the disk, which weighs most in the save timing.
    sqlite3_exec(plain.db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    std::printf("%-58s %13s %13s %9s\n", "action", "program", "plain SQLite", "ratio");

    // The receipts list as the window reads it, and what it shows of the last receipt.
    db::PagedQuery receipts(database);
    // This query is not timed; it only supplies the SQL and bindings that plainOpen replays.
    debtors::readReceiptsList(receipts, 1);
    const auto plainOpen = [&] {
        // Integer division finds the start of the last page: with pages of 200, say, 100,000 rows
        // give 99,999 / 200 * 200 = 99,800. It relies on the receipts being just the generated
        // ones, so this section has to come before the saves in section 2.
        plain.list(receipts, (rows - 1) / db::PagedQuery::kPageRows * db::PagedQuery::kPageRows);
        plain.run(QStringLiteral("SELECT TOTAL(AMOUNT) AS TOTAL FROM TRANJOU WHERE COYCODE = :sCoyCode"), {{"sCoyCode", "1"}});
        const QString cli = QString::fromLatin1(code(customers - 1)), no = QString::number(1000 + rows - 1);
        plain.run(QStringLiteral("SELECT ROWID AS RECNO, CLICODE, CLIENTCOY, FULLNAME, CANBILL, PAYREF FROM CLIENTS "
                                 "WHERE COYCODE = :sCoyCode AND CLICODE = :sCliCode ORDER BY ROWID LIMIT 1"),
                  {{"sCoyCode", "1"}, {"sCliCode", cli}});
        plain.run(QStringLiteral("SELECT ROWID AS RECNO, * FROM LQINVOICE WHERE INVCLICOY = :sKey ORDER BY ROWID LIMIT 1"),
                  {{"sKey", no + QLatin1Char('-') + cli + QStringLiteral("-1")}});
        plain.run(QStringLiteral("SELECT ROWID AS RECNO, * FROM DEBTORS WHERE INVCLILNK = :sKey ORDER BY ROWID LIMIT 1"),
                  {{"sKey", no + QLatin1Char('-') + cli + QStringLiteral("-1")}});
        plain.run(QStringLiteral("SELECT * FROM LQACCDET WHERE COYCODE = '1' AND ACCTCODE = '200' ORDER BY rowid"));
        // The plus sign keeps SQLite from using an index on COYCODE, which would match nearly the
        // whole table, and leaves the search to SRCHCODE. The value ends in 5 because the
        // customer's last generated receipt is its fifth.
        plain.run(QStringLiteral("SELECT ROWID AS RECNO, * FROM LQACTTR WHERE SRCHCODE = :s AND +COYCODE = '1' "
                                 "ORDER BY ROWID LIMIT 1"),
                  {{"s", cli + QStringLiteral("-200-") + no + QStringLiteral("-5")}});
    };

    // 1. The receipts window opens: the list counted and its last page read with the names
    //    and due amounts, the receipts total, the last receipt shown with its look-ups.
    const double windowOpen = timeWindow([&] {
        auto form = std::make_unique<TPaymentsForm>();
        form->iCoyCode = 1;
        form->show();
        form->deliverPendingActivation();
        readShown(form->DBGrid1);
        return form;
    });
    const double openPlain = timeIt([&](int) { plainOpen(); });
    show("open the receipts window (window)", windowOpen, openPlain);
    // Set against the same plain figure as the window above, so the gap between the two program
    // times is the cost of the window itself.
    const double openReads = timeIt([&](int) {
        db::PagedQuery list(database);
        debtors::readReceiptsList(list, 1);
        list.last();
        g_sink = g_sink + size_t(list.str(QStringLiteral("FULLNAME")).size());
        debtors::receiptsTotal(database, 1);
        const QString cli = list.str(QStringLiteral("CLICODE"));
        const QString key = list.str(QStringLiteral("INVOICENO")) + QLatin1Char('-') + cli + QStringLiteral("-1");
        debtors::findReceiptCustomer(database, 1, cli);
        debtors::findInvoice(database, key);
        debtors::findDebtorRow(database, key);
        data::findLedgerAccount(database, 1, QStringLiteral("200"));
        debtors::receiptJournalLine(database, 1, list.str(QStringLiteral("REF")));
    });
    show("  the same reads through the routines", openReads, openPlain);

    // 2. One receipt saved (receipts row, line, paid totals, counter, commit), the total read again.
    int saveRun = 0;
    const double save = timeIt([&](int) {
        // Steps through the customers so that each run writes a different one: 0, 37, 74 and so
        // on. saveRun has already gone up when newReceipt gets it, so the first save is for
        // customer 0 and invoice 1001.
        const int who = (saveRun++ * 37) % customers;
        debtors::saveReceipt(database, 1, 0, newReceipt(who, saveRun), debtors::EditNumbering::Renumber);
        debtors::receiptsTotal(database, 1);
    });
    int plainRun = 0;
    const double savePlain = timeIt([&](int) {
        // Another step and start, giving 7, 48, 89 and so on. At the default size none of these
        // nine customers is among the nine the program has just saved for.
        const int who = (plainRun++ * 41 + 7) % customers;
        plainSave(plain, who, plainRun);
    });
    show("save one receipt and recompute the total", save, savePlain);

    // 3. The unpaid-invoice list opens (count and first page, by customer from Z to A) and is
    //    sorted again by a click on "Date Due".
    db::PagedQuery unpaid(database);
    // Supplies the SQL for the plain side only; its order and direction have to match what the
    // window opens with, or the two columns would time different lists.
    debtors::readUnpaidList(unpaid, 1, debtors::UnpaidOrder::Customer, false);
    const double unpaidOpen = timeWindow([&] {
        auto picker = std::make_unique<TCoyUnpaidInvoiceListForm>();
        picker->iCoyCode = 1;
        picker->show();
        picker->deliverPendingActivation();
        readShown(picker->DBGrid1);
        return picker;
    });
    const double unpaidOpenPlain = timeIt([&](int) { plain.list(unpaid, 0); });
    show("open the unpaid-invoice list (window)", unpaidOpen, unpaidOpenPlain);
    {
        TCoyUnpaidInvoiceListForm picker;
        picker.iCoyCode = 1;
        picker.show();
        picker.deliverPendingActivation();
        // The picker is opened once, outside the clock, so only the click and the reading of the
        // shown rows are timed.
        const double resort = timeIt([&](int) {
            picker.DBGrid1->clickTitle(4);
            readShown(picker.DBGrid1);
        });
        db::PagedQuery byDue(database);
        debtors::readUnpaidList(byDue, 1, debtors::UnpaidOrder::DueDate, true);
        const double resortPlain = timeIt([&](int) { plain.list(byDue, 0); });
        show("re-sort the unpaid-invoice list by due date", resort, resortPlain);
        picker.hide();
    }

    // 4. An aged debtors run built (the three set-based reads, one row per customer owing, one
    //    transaction) and emptied again.
    const QDate reference(2024, 12, 31);
    const QString coyText = QStringLiteral("1");
    int runRows = 0;
    const double ageing = timeIt([&](int) {
        QString key;
        debtors::buildAgedDebtorsRun(database, 1, reference, debtors::AgeingDate::DueDate, &key);
        // Counting the rows is part of the timed work, and the count is kept for the plain side,
        // which inserts as many. The program's timing therefore has to come first: with runRows
        // still 0 the plain side would insert nothing.
        database.forEachRow(QStringLiteral("SELECT COUNT(*) FROM WOBDEBT WHERE KEYCODE = ?"), {key}, [&](const QVariantList &r) {
            runRows = r[0].toInt();
            return false;
        });
        data::emptyAgeingRun(database, key);
    });
    const double ageingPlain = timeIt([&](int run) {
        // Dates are stored as ISO text, which sorts in date order, so a plain <= on the text picks
        // the right rows.
        plain.run(QStringLiteral("SELECT CLICODE, INVOICENO, DUEDATE, AMOUNT, TOTDEBIT, TOTCREDIT, WROFF, REFUND FROM DEBTORS "
                                 "WHERE COYCODE = :c AND DUEDATE <= :d"),
                  {{"c", coyText}, {"d", reference.toString(Qt::ISODate)}});
        plain.run(QStringLiteral("SELECT CLICODE, INVOICENO, PAY_DATE, AMOUNT FROM TRANJOU WHERE COYCODE = :c AND PAY_DATE <= :d "
                                 "AND PAYEE = 'C'"),
                  {{"c", coyText}, {"d", reference.toString(Qt::ISODate)}});
        plain.run(QStringLiteral("SELECT CLICODE, FULLNAME FROM CLIENTS WHERE COYCODE = :c ORDER BY CLICODE"), {{"c", coyText}});
        // One transaction around all the inserts, as in the program's run; a commit for each row
        // would make the plain side look far slower than it need be.
        plain.exec("BEGIN IMMEDIATE");
        sqlite3_stmt *ins = plain.prepare(QStringLiteral(
            "INSERT INTO WOBDEBT (COYCODE, KEYCODE, CLICODE, CLIENTDESC, \"CURRENT\", MTHONE, MTHTWO, MTHTHREE, AMOUNTDUE) "
            "VALUES (1, ?, ?, ?, 1, 2, 3, 4, 10)"));
        const QByteArray key = "1-plain" + QByteArray::number(run);
        for (int i = 0; i < runRows; ++i) {
            sqlite3_bind_text(ins, 1, key.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(ins, 2, code(i).constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(ins, 3, (code(i) + " A Customer").constData(), -1, SQLITE_TRANSIENT);
            sqlite3_step(ins);
            sqlite3_reset(ins);
        }
        sqlite3_finalize(ins);
        plain.exec("COMMIT");
        // Empties the whole table, not just this key. That is why the run needed by section 5 is
        // built after this timing and not before.
        plain.exec("DELETE FROM WOBDEBT");
    });
    show("build an aged debtors run and empty it", ageing, ageingPlain);

    // 5. The statements of every customer of a run: the run's customers, and each customer's
    //    invoices, receipts, write-offs and notes up to the date, itemised.
    QString runKey;
    // Built once outside the clock and kept until both timings below have read it; it is emptied
    // after them.
    debtors::buildAgedDebtorsRun(database, 1, reference, debtors::AgeingDate::DueDate, &runKey);
    QStringList runCodes;
    database.forEachRow(QStringLiteral("SELECT CLICODE FROM WOBDEBT WHERE COYCODE = ? AND KEYCODE = ? ORDER BY ROWID"),
                        {1, runKey}, [&](const QVariantList &r) {
                            runCodes << r[0].toString();
                            return true;
                        });
    const double statements = timeIt([&](int) {
        QList<debtors::CustomerDebt> debts;
        debtors::readCustomerDebts(database, 1, runCodes, reference, true, debts);
        g_sink = g_sink + size_t(debts.size());
    });
    const double statementsPlain = timeIt([&](int) {
        const QVariantMap p{{"c", coyText}, {"d", reference.toString(Qt::ISODate)}};
        plain.run(QStringLiteral("SELECT CLICODE FROM WOBDEBT WHERE COYCODE = 1 AND KEYCODE = :k ORDER BY ROWID"), {{"k", runKey}});
        // The left join keeps a debtor row whose invoice is missing, with an empty description.
        plain.run(QStringLiteral("SELECT D.CLICODE, D.INVOICENO, I.\"DESC\", D.AMOUNT, D.GSTAMOUNT, D.DUEDATE FROM DEBTORS D "
                                 "LEFT JOIN LQINVOICE I ON I.INVCLICOY = D.INVCLILNK WHERE D.COYCODE = :c AND D.DUEDATE <= :d "
                                 "ORDER BY D.DUEDATE, D.ROWID"), p);
        plain.run(QStringLiteral("SELECT P.CLICODE, P.INVOICENO, P.NARRATIVE, P.AMOUNT, P.GSTAMT, P.PAY_DATE FROM TRANJOU P "
                                 "WHERE P.COYCODE = :c AND P.PAY_DATE <= :d AND P.PAYEE = 'C' ORDER BY P.PAY_DATE, P.ROWID"), p);
        plain.run(QStringLiteral("SELECT W.CLICODE, W.INVOICENO, W.NARRATIVE, W.AMOUNT, W.GSTAMT, W.ENT_DATE FROM WRITEOFF W "
                                 "WHERE W.COYCODE = :c AND W.ENT_DATE <= :d ORDER BY W.ENT_DATE, W.ROWID"), p);
        plain.run(QStringLiteral("SELECT N.CLICODE, N.CRDR, N.\"DESC\", N.CRDRAMOUNT, N.GSTAMT, N.CRDR_DATE FROM LQNOTES N "
                                 "WHERE N.COYCODE = :c AND N.CRDR_DATE <= :d AND N.CLIENTCOY <> '' AND N.CRDR IN ('CR', 'DR') "
                                 "ORDER BY N.CRDR_DATE, N.ROWID"), p);
    });
    show("read the statements of every customer of the run", statements, statementsPlain);
    data::emptyAgeingRun(database, runKey);

    // 6. The outstanding invoices report's rows, then its pages and PDF apart.
    const double outstanding = timeIt([&](int) {
        QList<debtors::OutstandingInvoice> rows;
        debtors::readOutstandingInvoices(database, 1, rows);
        g_sink = g_sink + size_t(rows.size());
    });
    const double outstandingPlain = timeIt([&](int) {
        // Rounding to cents keeps tiny floating-point remainders from passing as a balance. The
        // test is for any difference, so an overpaid invoice is listed as well as an unpaid one.
        plain.run(QStringLiteral("SELECT D.ENTRYDATE, D.INVOICENO, (SELECT C.FULLNAME FROM CLIENTS C WHERE C.CLIENTCOY = D.CLIENTCOY "
                                 "AND C.COYCODE = D.COYCODE LIMIT 1), D.AMOUNT, D.TOTDEBIT, D.AMTPAID, D.TOTCREDIT, D.WROFF, "
                                 "D.REFUND FROM DEBTORS D WHERE D.COYCODE = :c AND ROUND((D.AMOUNT + D.TOTDEBIT) - (D.AMTPAID + "
                                 "D.TOTCREDIT + D.WROFF + D.REFUND), 2) <> 0 ORDER BY D.DUEDATE, D.ROWID"),
                  {{"c", coyText}});
    });
    show("read the outstanding invoices report", outstanding, outstandingPlain);
    {
        // Each stage is timed once, not as a median, and there is no plain figure beside it, so
        // the line is printed directly instead of through show.
        const auto started = Clock::now();
        const auto rpt = debtors::outstandingInvoicesReport(database, 1);
        const auto read = Clock::now();
        const report::Document doc = rpt->render();
        const auto laidOut = Clock::now();
        const QByteArray pdf = report::pdfBytes(doc);
        const auto written = Clock::now();
        const auto ms = [](auto a, auto b) { return std::chrono::duration<double, std::milli>(b - a).count(); };
        std::printf("  outstanding invoices: %d pages; read %.0f ms, layout %.0f ms, PDF %.0f ms (%lld KiB)\n",
                    doc.pageCount(), ms(started, read), ms(read, laidOut), ms(laidOut, written),
                    static_cast<long long>(pdf.size() / 1024));
    }

    // 7. The entry-date balances of every customer for a year, and 8. the payments report's.
    const debtors::BalancePeriod year{1, QDate(2024, 1, 1), QDate(2024, 12, 31)};
    // The same period as year above, written as text for the plain statements; change the two
    // together. BETWEEN includes both end dates.
    const QVariantMap period{{"c", coyText}, {"s", QStringLiteral("2024-01-01")}, {"e", QStringLiteral("2024-12-31")}};
    const auto plainCustomers = [&] {
        plain.run(QStringLiteral("SELECT C.CLICODE, C.CLIENTCOY, C.FULLNAME FROM CLIENTS C WHERE C.COYCODE = :c ORDER BY C.ROWID"),
                  {{"c", coyText}});
    };
    const auto plainInvoices = [&] {
        plain.run(QStringLiteral("SELECT D.CLICODE, D.INVOICENO, I.\"DESC\", D.AMOUNT, D.DUEDATE FROM DEBTORS D LEFT JOIN LQINVOICE I "
                                 "ON I.INVCLICOY = D.INVCLILNK WHERE D.COYCODE = :c AND D.ENTRYDATE BETWEEN :s AND :e "
                                 "ORDER BY D.ENTRYDATE, D.ROWID"), period);
    };
    // Shared by sections 7 and 8. The description comes from a subquery limited to one row, so a
    // receipt cannot appear twice if two invoices match it.
    const auto plainReceipts = [&] {
        plain.run(QStringLiteral("SELECT P.CLICODE, P.INVOICENO, (SELECT I.\"DESC\" FROM LQINVOICE I WHERE I.INVOICENO = P.INVOICENO "
                                 "AND I.CLIENTCOY = P.CLIENTCOY LIMIT 1), P.AMOUNT, P.PAY_DATE FROM TRANJOU P WHERE P.COYCODE = :c "
                                 "AND P.PAY_DATE BETWEEN :s AND :e AND P.PAYEE = 'C' ORDER BY P.PAY_DATE, P.ROWID"), period);
    };
    const double entryDate = timeIt([&](int) {
        QList<debtors::CustomerBalance> all;
        debtors::readEntryDateBalances(database, year, nullptr, all);
        g_sink = g_sink + size_t(all.size());
    });
    const double entryDatePlain = timeIt([&](int) {
        plainCustomers();
        plainInvoices();
        plainReceipts();
        plain.run(QStringLiteral("SELECT N.CLICODE, N.CRDR, N.INVCODLINE, N.\"DESC\", N.CRDRAMOUNT, N.CRDR_DATE FROM LQNOTES N "
                                 "WHERE N.COYCODE = :c AND N.CRDR_DATE BETWEEN :s AND :e AND N.CRDR = 'CR' AND N.CLIENTCOY <> '' "
                                 "ORDER BY N.CRDR_DATE, N.ROWID"), period);
        // generate adds no cheques, so this read has next to no rows to return and costs little
        // more than the search.
        plain.run(QStringLiteral("SELECT H.CLICODE, H.CHEQUENO, (SELECT L.NARRATIVE FROM LQCHQDET L WHERE L.CHQSUPLNK = H.CHQSUPLNK "
                                 "ORDER BY L.ROWID LIMIT 1), H.AMOUNT, H.CHQDATE FROM LQCHHDR H WHERE H.COYCODE = :c AND "
                                 "H.CHQDATE BETWEEN :s AND :e AND H.CLICODE <> '' ORDER BY H.CHQDATE, H.ROWID"), period);
    });
    show("read the entry-date balances of every customer (a year)", entryDate, entryDatePlain);
    const double payments = timeIt([&](int) {
        QList<debtors::CustomerBalance> all;
        debtors::readPaymentBalances(database, year, nullptr, all);
        g_sink = g_sink + size_t(all.size());
    });
    const double paymentsPlain = timeIt([&](int) {
        plainCustomers();
        // Differs from plainInvoices only in choosing and sorting by DUEDATE instead of ENTRYDATE,
        // which is why that helper is not used here.
        plain.run(QStringLiteral("SELECT D.CLICODE, D.INVOICENO, I.\"DESC\", D.AMOUNT, D.DUEDATE FROM DEBTORS D LEFT JOIN LQINVOICE I "
                                 "ON I.INVCLICOY = D.INVCLILNK WHERE D.COYCODE = :c AND D.DUEDATE BETWEEN :s AND :e "
                                 "ORDER BY D.DUEDATE, D.ROWID"), period);
        plainReceipts();
    });
    show("read the payments report of every customer (a year)", payments, paymentsPlain);
    // SQLite refuses to close a connection with unfinalized statements; run and the insert loop
    // above finalize theirs, so none are left at this point.
    sqlite3_close(plain.db);
    return 0;
}
