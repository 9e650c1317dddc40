// Benchmark of the cheque report and of deleting a payment, against plain SQLite on the same file
// in the same run.
//
//   build/tools/bench/bench_payments [payments]     (default 100,000 in ten companies)
//
// A generated book: the payments (three lines each, a cash-journal row for every line and a
// counterpart row for the partly private one, a bank transaction each) spread over 2024 in ten
// companies, and in company 1 a few payments of 20 lines that each pay a line of a supplier
// charge. It prints, as medians of several runs:
// - the cheque report's reads for company 1's year (about a tenth of the payments) with details:
//   TChequeReportForm::readPayments beside the same two statements drained with the sqlite3 C
//   API; then, measured apart, laying the report out and writing its PDF;
// - deleting a payment of 20 lines (payments::deletePayment, with its commit) beside the same
//   reads and writes done with the sqlite3 C API in one transaction.
// Run by hand; figures go in the README.

#include "data/ApplicationSchema.h"
#include "data/PaymentKeys.h"
#include "payments/LQChqRpt.h"
#include "payments/OpenPayment.h"
#include "payments/PaymentChanges.h"

#include "platform/db/Database.h"
#include "platform/db/Locations.h"
#include "platform/db/Table.h"
#include "platform/report/Output.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

using Clock = std::chrono::steady_clock;

namespace {

constexpr int kCompanies = 10;
constexpr int kLinesPerPayment = 3;
// Also fixes how many 20-line payments are needed: generate() writes 2 x 9 = 18, nine for each
// side of the deletion benchmark.
constexpr int kRuns = 9;
constexpr int kBigLines = 20;
// Far above the ordinary numbers, which count up from 1 in each company, so the keys do not
// collide. The program deletes 900001 to 900009 and the plain side 900010 to 900018.
constexpr qint64 kBigFirst = 900001;  // the 20-line payments of company 1

// Volatile, so the compiler must keep the stores of the byte counts that drain() adds up.
volatile size_t g_sink = 0;

// Returns the median in milliseconds: sample 4 of nine, or sample 1 of three, counted from zero
// after sorting. It needs at least one run. The run number lets an action work on a different
// payment each time.
double timeIt(int runs, const std::function<void(int run)> &fn)
{
    std::vector<double> t;
    for (int r = 0; r < runs; ++r) {
        const auto start = Clock::now();
        fn(r);
        t.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

void printRow(const char *what, double program, double plain)
{
    std::printf("%-58s %10.2f ms %10.2f ms %8.2fx\n", what, program, plain, program / plain);
}

// ---- plain SQLite

struct Plain {
    // Borrowed, not owned: nothing here closes it. Inserts and generate() use the program's handle
    // through it, while main() opens a connection of its own and closes it at the end.
    sqlite3 *db = nullptr;

    // The caller must see that the statement is finalized, either directly or through drain(). SQL
    // that does not compile is reported on stderr and gives a null statement.
    sqlite3_stmt *prepare(const char *sql) const
    {
        sqlite3_stmt *s = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK)
            std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(db));
        return s;
    }
    // SQLITE_TRANSIENT makes SQLite copy the text at once, so callers may pass temporaries such as
    // the result of a concatenation.
    static void bind(sqlite3_stmt *s, int i, const QByteArray &v) { sqlite3_bind_text(s, i, v.constData(), -1, SQLITE_TRANSIENT); }
    // Parameter numbers start at 1, and SQLite returns 0 for a name the statement does not
    // contain. Such a name is skipped, so one set of names can be offered to statements that use
    // different parts of it.
    static void bindNamed(sqlite3_stmt *s, const char *name, const QByteArray &v)
    {
        if (const int i = sqlite3_bind_parameter_index(s, name))
            bind(s, i, v);
    }
    // Reads the statement to its end and then finalizes it, so the caller must not use it
    // afterwards. The row count is returned; the bytes go to g_sink.
    static int drain(sqlite3_stmt *s)
    {
        int rows = 0;
        size_t bytes = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(s); ++c) {
                // Comes before the byte count because it converts the value to text, and the count
                // then gives the length of that text.
                sqlite3_column_text(s, c);
                bytes += size_t(sqlite3_column_bytes(s, c));
            }
            ++rows;
        }
        sqlite3_finalize(s);
        g_sink = g_sink + bytes;
        return rows;
    }
    int rows(const char *sql, const QList<QByteArray> &values) const
    {
        sqlite3_stmt *s = prepare(sql);
        for (int i = 0; i < values.size(); ++i)
            bind(s, i + 1, values[i]);
        return drain(s);
    }
    void exec(const char *sql) const { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
    // For statements that return no rows: a single step carries out the whole insert, update or
    // delete.
    void run(const char *sql, const QList<QByteArray> &values) const
    {
        sqlite3_stmt *s = prepare(sql);
        for (int i = 0; i < values.size(); ++i)
            bind(s, i + 1, values[i]);
        sqlite3_step(s);
        sqlite3_finalize(s);
    }
};

// ---- the book

QByteArray num(qint64 n) { return QByteArray::number(n); }
// Company 3 gives 01-0123-0000003-00. The account number also forms part of the bank link and of
// the payment key, so a change here alters those as well.
QByteArray acctOf(int coy) { return "01-0123-000000" + num(coy) + "-00"; }
// The bank account, its transactions and the plain deletion all use this text, for company 1
// 1-ANZ-01-0123-0000001-00.
QByteArray bankLinkOf(int coy) { return num(coy) + "-ANZ-" + acctOf(coy); }
// Payment 900001 of company 1 gets 900001-01-0123-0000001-00-1. Payment numbers repeat from
// company to company, so the account and company are needed to make the key unique.
QByteArray keyOf(qint64 number, int coy) { return num(number) + "-" + acctOf(coy) + "-" + num(coy); }
// Gives S01 to S50, the fifty suppliers that generate() creates in each company: payment 49 goes
// to S50 and payment 50 to S01.
QByteArray supplierOf(qint64 n) { return "S" + num(1 + n % 50).rightJustified(2, '0'); }

// Holds the insert statements for the whole book, prepared once and reused for each row. payment()
// calls journalRow() and step(); the caller supplies the connection and the surrounding
// transaction.
struct Inserts {
    Plain p;
    // The destructor finalizes these, so an instance must not be copied, or both copies would
    // finalize the same statements.
    sqlite3_stmt *header, *line, *journal, *bank, *charge, *chargeLine;

    explicit Inserts(sqlite3 *db) : p{db}
    {
        // The number after each question mark is the index to bind. ?9 appears twice, so one
        // binding fills both AMOUNT and BUSAMT.
        header = p.prepare(
            "INSERT INTO LQCHHDR (BANKCODE, FULLCODE, ACCTCODE, CHQBNKCOY, SUPPLIER, SUPPCOY, CLIREFUND, CHQSUPLNK, "
            "SUPPTYPE, CHEQUENO, COYCODE, CONFIRMED, AMOUNT, BUSAMT, GSTAMT, CHQDATE, GSTCALC, TRANNUM, NUMLINES, "
            "TRANTYPE, PAYTYPE) VALUES ('ANZ', ?1, ?2, ?3, ?4, ?5, 0, ?6, 'REG', ?7, ?8, 0, ?9, ?9, ?10, ?11, 0, ?12, "
            "?13, 'CHQ', 'CHQ')");
        // ?12 fills both TOT_AMT and BUS_AMT, and DOM_AMT is a constant 0: the line itself carries
        // no private share.
        line = p.prepare(
            "INSERT INTO LQCHQDET (COYCODE, SUPPCODE, CHEQUENO, CHQBNKCOY, SUPPCOY, CHQSUPLNK, ACCTNO, LINKCODE, "
            "BANKACCT, INVOICENO, INVSUPLINE, NARRATIVE, STATUS, TOT_AMT, BUS_AMT, DOM_AMT, GSTAMT, LINENO, CHQDATE, "
            "GSTCALC, INVSUPCOY, HASGST) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, 'Timber and fixings', "
            "'P', ?12, ?12, 0, ?13, ?14, ?15, 0, ?16, 1)");
        // DESC is an SQL keyword, so the column name has to stay in double quotes.
        journal = p.prepare(
            "INSERT INTO LQACTTR (ACCTCODE, FULLCODE, SRCHCODE, REF, SUPPCODE, GSTTYPE, LINENO, LINKCODE, BANKACCT, "
            "COYCODE, BRANCH, \"DESC\", AMOUNT, BUSAMT, GSTAMT, GSTCALC, TRANNUM, TRANDATE, HASBNKACCT, BNKLINKNO, "
            "TRANTYPE, SPLITSOURC, REASON, HASGST) VALUES (?1, ?2, ?3, ?4, ?5, 'N', ?6, ?7, ?8, ?9, 0, "
            "'Timber and fixings', ?10, ?11, ?12, 0, ?13, ?14, 1, ?15, 'E', ?16, ?17, 1)");
        // ?6 is used twice: the payment number goes into TRANNUM and, turned into text by the ||
        // operator, onto the end of REASON.
        bank = p.prepare(
            "INSERT INTO LQBNKTR (BANKLINK, BANKCODE, COYCODE, TRANDATE, TRANTYPE, AMOUNT, BANKACCT, RECONCILED, "
            "CONFIRMED, SOURCE, REASON, TRANNUM) VALUES (?1, 'ANZ', ?2, ?3, 'CHQ', ?4, ?5, 0, 0, 'CHEQUE', "
            "'Supplier  Cheque No : ' || ?6, ?6)");
        // ?3 fills both AMOUNT and AMTPAID, so a charge starts out fully paid and deleting its
        // payment has a sum to take back. The supplier is fixed at S01 of company 1.
        charge = p.prepare(
            "INSERT INTO CREDITORS (INVSUPCOY, INVOICENO, SUPPCODE, SUPPCOY, COYCODE, AMOUNT, AMTPAID) "
            "VALUES (?1, ?2, 'S01', '1-S01', '1', ?3, ?3)");
        chargeLine = p.prepare(
            "INSERT INTO LQCRDET (SUPPCOY, SUPPCODE, COYCODE, LINENO, INVSUPCOY, INVSUPLINE, ACCTNO, INVOICENO, "
            "CHAR_AMT, TOT_AMT, STATUS) VALUES ('1-S01', 'S01', 1, ?1, ?2, ?3, '610', ?4, ?5, ?5, 'B')");
    }
    // In generate() this runs after the COMMIT, when the object goes out of scope. The statements
    // do not hold the commit up, since step() resets each one after use.
    ~Inserts()
    {
        for (sqlite3_stmt *s : {header, line, journal, bank, charge, chargeLine})
            sqlite3_finalize(s);
    }
    // The reset makes the statement ready for the next row but keeps its bindings. A column that
    // is not bound again would therefore carry the value of the row before.
    static void step(sqlite3_stmt *s)
    {
        if (sqlite3_step(s) != SQLITE_DONE)
            std::fprintf(stderr, "%s\n", sqlite3_errmsg(sqlite3_db_handle(s)));
        sqlite3_reset(s);
    }

    void journalRow(int coy, const QByteArray &acct, const QByteArray &link, qint64 number, int lineNo, const QByteArray &date,
                    double amount, double gst, const QByteArray &srchCode, const QByteArray &splitSource,
                    const QByteArray &reason)
    {
        Plain::bind(journal, 1, acct);
        // For the private line of company 1 this gives 1-1-630, the FULLCODE that generate()
        // stores for that account.
        Plain::bind(journal, 2, link + "-" + acct);
        Plain::bind(journal, 3, srchCode);
        Plain::bind(journal, 4, num(number));
        Plain::bind(journal, 5, "S01");
        sqlite3_bind_int(journal, 6, lineNo);
        Plain::bind(journal, 7, link);
        Plain::bind(journal, 8, acctOf(coy));
        Plain::bind(journal, 9, num(coy));
        sqlite3_bind_double(journal, 10, amount);
        // A row with a split source is a counterpart and gets no business amount; an ordinary row
        // counts in full.
        sqlite3_bind_double(journal, 11, splitSource.isEmpty() ? amount : 0.0);
        sqlite3_bind_double(journal, 12, gst);
        sqlite3_bind_int64(journal, 13, number);
        Plain::bind(journal, 14, date);
        Plain::bind(journal, 15, "ANZ-" + acctOf(coy) + "-" + num(number));
        Plain::bind(journal, 16, splitSource);
        Plain::bind(journal, 17, reason);
        step(journal);
    }

    // A payment and what its lines wrote. Lines on 630 (40 % private) have a counterpart row.
    void payment(int coy, qint64 number, const QByteArray &date, int lines, bool paysCharges)
    {
        // Payments of charges must use S01, because the charge statements have that supplier
        // written into their SQL.
        const QByteArray supplier = paysCharges ? QByteArray("S01") : supplierOf(number);
        const QByteArray key = keyOf(number, coy);
        double total = 0.0, gstTotal = 0.0;
        const QByteArray invoice = "D" + num(number);
        for (int k = 1; k <= lines; ++k) {
            const bool privatePart = !paysCharges && k == 2;
            const QByteArray acct = privatePart ? "630" : "610";
            const QByteArray link = privatePart ? num(coy) + "-1" : num(coy);
            const double amount = 10.0 + double((number * 7 + k) % 900);
            // Takes the 15 % tax out of an amount that includes it and rounds to cents. An amount
            // of 18 gives 234.78 cents; adding 0.5 and cutting off the fraction leaves 235, so
            // 2.35. This rounding suits positive amounts only.
            const double gst = double(qint64(amount * 15.0 / 115.0 * 100.0 + 0.5)) / 100.0;
            total += amount;
            gstTotal += gst;
            Plain::bind(line, 1, num(coy));
            Plain::bind(line, 2, supplier);
            Plain::bind(line, 3, num(number));
            Plain::bind(line, 4, key);
            Plain::bind(line, 5, num(coy) + "-" + supplier);
            Plain::bind(line, 6, num(number) + "-" + supplier + "-" + num(coy));
            Plain::bind(line, 7, acct);
            Plain::bind(line, 8, link);
            Plain::bind(line, 9, acctOf(coy));
            Plain::bind(line, 10, paysCharges ? invoice : "INV" + num(number));
            Plain::bind(line, 11, paysCharges ? invoice + "-S01-" + num(k) : QByteArray());
            sqlite3_bind_double(line, 12, amount);
            sqlite3_bind_double(line, 13, gst);
            sqlite3_bind_int(line, 14, k);
            Plain::bind(line, 15, date);
            Plain::bind(line, 16, paysCharges ? invoice + "-S01-1" : QByteArray());
            step(line);
            // The search code joins link, account, payment and line, for example 1-610-900001-1.
            // The plain deletion builds the same text to find this row.
            journalRow(coy, acct, link, number, k, date, amount, gst, link + "-" + acct + "-" + num(number) + "-" + num(k), {},
                       "CHQ");
            // The counterpart shares the line number but goes to account 910 with zero amounts and
            // names 630 as its split source. Its different account keeps its search code distinct.
            if (privatePart)
                journalRow(coy, "910", num(coy) + "-1", number, k, date, 0.0, 0.0,
                           num(coy) + "-1-910-" + num(number) + "-" + num(k), "630", "");
            if (paysCharges) {
                sqlite3_bind_int(chargeLine, 1, k);
                Plain::bind(chargeLine, 2, invoice + "-S01-1");
                Plain::bind(chargeLine, 3, invoice + "-S01-" + num(k));
                Plain::bind(chargeLine, 4, invoice);
                sqlite3_bind_double(chargeLine, 5, amount);
                step(chargeLine);
            }
        }
        // Written after the loop because the charge total is the sum of its lines. The header and
        // the bank transaction below wait for the same total.
        if (paysCharges) {
            Plain::bind(charge, 1, invoice + "-S01-1");
            Plain::bind(charge, 2, invoice);
            sqlite3_bind_double(charge, 3, total);
            step(charge);
        }
        Plain::bind(header, 1, num(coy) + "-" + acctOf(coy));
        Plain::bind(header, 2, acctOf(coy));
        Plain::bind(header, 3, key);
        Plain::bind(header, 4, supplier);
        Plain::bind(header, 5, num(coy) + "-" + supplier);
        Plain::bind(header, 6, num(number) + "-" + supplier + "-" + num(coy));
        Plain::bind(header, 7, num(number));
        Plain::bind(header, 8, num(coy));
        sqlite3_bind_double(header, 9, total);
        sqlite3_bind_double(header, 10, gstTotal);
        Plain::bind(header, 11, date);
        sqlite3_bind_int64(header, 12, number);
        sqlite3_bind_int(header, 13, lines);
        step(header);
        Plain::bind(bank, 1, bankLinkOf(coy));
        sqlite3_bind_int(bank, 2, coy);
        Plain::bind(bank, 3, date);
        // Negative, because a payment takes money out of the account.
        sqlite3_bind_double(bank, 4, -total);
        Plain::bind(bank, 5, acctOf(coy));
        sqlite3_bind_int64(bank, 6, number);
        step(bank);
    }
};

// generate() drops the indexes of these tables and main() has them rebuilt from the same list. A
// table added here is covered by both steps; the few-row tables LQCNTRL, LQBKHDR and LQBNKACT are
// left out.
const QStringList kTables{"LQCHHDR", "LQCHQDET", "LQACTTR", "LQBNKTR", "CREDITORS", "LQCRDET", "LQSUPP", "LQACCDET"};

// Leaves the tables in kTables without the indexes it dropped, so the caller has to rebuild them
// before measuring anything. Filling first and indexing afterwards spares an index update for each
// inserted row.
void generate(sqlite3 *db, int payments)
{
    Plain p{db};
    for (const QString &t : kTables) {
        // Indexes that SQLite makes for PRIMARY KEY and UNIQUE constraints have no SQL text and
        // cannot be dropped, so the query leaves them out.
        sqlite3_stmt *s = p.prepare("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ? AND sql IS NOT NULL");
        Plain::bind(s, 1, t.toUtf8());
        // The names are collected and the query is finalized before the first drop, because SQLite
        // refuses to drop an index while a statement is still reading.
        QList<QByteArray> names;
        while (sqlite3_step(s) == SQLITE_ROW)
            names << QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)));
        sqlite3_finalize(s);
        for (const QByteArray &n : names)
            p.exec(QByteArray("DROP INDEX \"" + n + "\"").constData());
    }
    p.exec("BEGIN");
    p.run("UPDATE LQCNTRL SET BUSNAME = 'Harbour Traders', GSTENABLED = 1, GSTPERCENT = 15, GSTTYPE = 'P' "
          "WHERE COYCODE = 1",
          {});
    p.run("INSERT INTO LQBKHDR (BANKCODE, BANKNAME) VALUES ('ANZ', 'ANZ Bank')", {});
    for (int coy = 1; coy <= kCompanies; ++coy) {
        // Company 1 is only updated, above; the other nine are inserted here.
        if (coy > 1)
            p.run("INSERT INTO LQCNTRL (COYCODE, BUSNAME) VALUES (?, ?)", {num(coy), "Company " + num(coy)});
        // LASTCHQ and LASTREFNO are set above the highest generated payment number, 900018. DESC
        // and DEFAULT are keywords and need their quotes.
        p.run("INSERT INTO LQBNKACT (COYCODE, BANKLINK, ACCTNO, BANKCODE, \"DESC\", \"DEFAULT\", CURRBAL, LASTCHQ, LASTREFNO) "
              "VALUES (?, ?, ?, 'ANZ', 'Cheque account', 1, 1000000, 999999, 999999)",
              {num(coy), bankLinkOf(coy), acctOf(coy)});
        p.run("INSERT INTO LQACCDET (COYCODE, ACCTCODE, FULLCODE, DESCR, LINKCODE, TYPECODE, GSTAPPLIES) "
              "VALUES (?, '610', '0-610', 'Timber', '0', 'EXP', 1)",
              {num(coy)});
        // ?3 serves as both LINKCODE and DOMLINK, so the private part of account 630 stays under
        // the same link, for company 1 1-1.
        p.run("INSERT INTO LQACCDET (COYCODE, ACCTCODE, FULLCODE, DESCR, LINKCODE, BRANCH, TYPECODE, GSTAPPLIES, "
              "DOMESTIC, ALLOCPER, DOMLINK, DOMACCT, DOMDEPT) VALUES (?1, '630', ?2, 'Vehicle', ?3, 1, 'EXP', 1, 1, "
              "40, ?3, '910', '1')",
              {num(coy), num(coy) + "-1-630", num(coy) + "-1"});
        for (int s = 1; s <= 50; ++s) {
            const QByteArray code = "S" + num(s).rightJustified(2, '0');
            p.run("INSERT INTO LQSUPP (COYNO, SUPPCODE, SUPPCOY, BUSNAME, GSTREG) VALUES (?, ?, ?, ?, 1)",
                  {num(coy), code, num(coy) + "-" + code, "Supplier " + code + " Ltd"});
        }
    }
    Inserts in(db);
    // Whole division: 100,005 payments still give 10,000 per company, and fewer than ten give
    // none.
    const int perCompany = payments / kCompanies;
    const QDate first(2024, 1, 1);
    for (int coy = 1; coy <= kCompanies; ++coy)
        for (int i = 1; i <= perCompany; ++i) {
            // Spreads the payments evenly over the 366 days of 2024. With 10,000 per company,
            // payment 1 falls on day 0 and payment 10,000 on 3,660,000 / 10,001 = day 365,
            // December 31. Dividing by one more than the count keeps the last one inside the year.
            const QDate date = first.addDays((i * 366) / (perCompany + 1));
            in.payment(coy, i, date.toString(Qt::ISODate).toLatin1(), kLinesPerPayment, false);
        }
    // Dated 2025, so these payments fall outside the year that the cheque report reads and do not
    // change its row counts.
    for (int r = 0; r < 2 * kRuns; ++r)
        in.payment(1, kBigFirst + r, "2025-02-01", kBigLines, true);
    p.exec("COMMIT");
}

}  // namespace

int main(int argc, char **argv)
{
    // Has to be set before QApplication is constructed, as that is when the platform plugin is
    // chosen. A value from the environment takes precedence.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int payments = argc > 1 ? std::atoi(argv[1]) : 100000;

    // Declared before the database object, so it is destroyed, and its folder deleted, after that
    // object is gone.
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("program"));
    QDir(dir.path()).mkpath(QStringLiteral("data"));
    // forAlias() gets no arguments, so the folders, the alias and the schema must be set before
    // the call.
    db::setProgramFolder(QDir(dir.path()).filePath(QStringLiteral("program")));
    db::setAliasFolder(QStringLiteral("KDW"), QDir(dir.path()).filePath(QStringLiteral("data")));
    data::declareApplicationSchema();
    db::Database database = db::Database::forAlias();
    if (!database.isOpen()) {
        std::fprintf(stderr, "%s\n", qPrintable(db::Database::lastOpenError().toString()));
        return 1;
    }
    std::printf("Generating %d payments of %d lines in %d companies, and %d of %d lines...\n", payments,
                kLinesPerPayment, kCompanies, 2 * kRuns, kBigLines);
    const auto started = Clock::now();
    generate(database.handle(), payments);
    // Restores the indexes that generate() dropped. This has to happen before the timings, or both
    // sides would search the tables without them.
    for (const QString &table : kTables)
        database.rebuildTags(table);
    std::printf("Generated in %.1f s\n", std::chrono::duration<double>(Clock::now() - started).count());

    Plain plain;
    sqlite3_open(QFile::encodeName(database.filePath()).constData(), &plain.db);
    // The setting applies to this connection only. A commit then waits until the data has been
    // synced to disk, so the plain deletion time includes that wait.
    sqlite3_exec(plain.db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    std::printf("%-58s %13s %13s %9s\n", "action (company 1)", "program", "plain SQLite", "ratio");

    // 1. The cheque report's reads: a year of company 1's payments with their lines.
    TChequeReportForm rpt;
    // The company and the two dates must agree with the values bound by name in the plain reads
    // below, or the two sides would read different rows.
    rpt.sCoyCode = QStringLiteral("1");
    rpt.FromDate = QDate(2024, 1, 1);
    rpt.ToDate = QDate(2024, 12, 31);
    rpt.bDisplayDetails = true;
    const double reads = timeIt(kRuns, [&](int) {
        QString error;
        if (!rpt.readPayments(database, &error))
            std::fprintf(stderr, "%s\n", qPrintable(error));
    });
    // Filled in by the lambda. Each run counts the same rows again, so the values left by the last
    // run serve for the printed label.
    int paymentRows = 0, lineRows = 0;
    const double readsPlain = timeIt(kRuns, [&](int) {
        // Takes the SQL from the form itself, so a change to the report's statements reaches both
        // sides of the comparison.
        for (const QString &sql : {rpt.paymentsSql(), rpt.linesSql()}) {
            sqlite3_stmt *s = plain.prepare(sql.toUtf8().constData());
            Plain::bindNamed(s, ":sCoyCode", "1");
            Plain::bindNamed(s, ":StartDate", "2024-01-01");
            Plain::bindNamed(s, ":EndDate", "2024-12-31");
            (sql == rpt.paymentsSql() ? paymentRows : lineRows) = Plain::drain(s);
        }
    });
    char what[100];
    std::snprintf(what, sizeof what, "cheque report reads: %d payments, %d lines", paymentRows, lineRows);
    printRow(what, reads, readsPlain);

    report::Document doc;
    // Lays out the payments left in the form by the last readPayments() run. doc keeps the result
    // of the last layout, which the PDF step and the page count then use.
    const double layout = timeIt(3, [&](int) { doc = rpt.report(QStringLiteral("Harbour Traders"))->render(); });
    const QString pdf = QDir(dir.path()).filePath(QStringLiteral("cheques.pdf"));
    const double writing = timeIt(3, [&](int) { report::exportPdf(doc, pdf); });
    std::printf("%-58s %10.2f ms  (%d pages)\n", "  laying the report out", layout, doc.pageCount());
    std::printf("%-58s %10.2f ms  (%.1f MiB)\n", "  writing its PDF", writing, QFileInfo(pdf).size() / 1048576.0);

    // 2. Deleting a payment of 20 lines that pay charge lines, with its commit.
    const double deletion = timeIt(kRuns, [&](int run) {
        const qint64 number = kBigFirst + run;
        db::Table header(database, QStringLiteral("LQCHHDR"));
        header.setIndexName(QStringLiteral("CHQBNKCOY"));
        // Narrows the table to the one header with this key. The index is named first because the
        // range applies to its column.
        header.setRange(QString::fromLatin1(keyOf(number, 1)));
        header.open();
        payments::OpenPayment open;
        open.iCoyCode = 1;
        open.sActCoy = QStringLiteral("1");
        // Only a pointer is stored, so the table must stay open and alive until deletePayment()
        // returns.
        open.header = &header;
        const payments::Outcome done = payments::deletePayment(database, open);
        if (!done)
            std::fprintf(stderr, "%s\n", qPrintable(done.text()));
    });
    const double deletionPlain = timeIt(kRuns, [&](int run) {
        // Starts behind the nine payments that the program deletes: 900001 + 9 = 900010 for run 0,
        // up to 900018.
        const qint64 number = kBigFirst + kRuns + run;
        const QByteArray key = keyOf(number, 1), n = num(number);
        // Takes the write lock at the start, so the reads and the writes run in one transaction
        // without having to upgrade a read lock halfway.
        plain.exec("BEGIN IMMEDIATE");
        plain.rows("SELECT COYCODE, CHQBNKCOY, TRANNUM, BANKCODE, ACCTCODE, AMOUNT, CONFIRMED, GSTCALC, CLIREFUND, "
                   "CLICODE, SUPPLIER, SUPPTYPE FROM LQCHHDR WHERE CHQBNKCOY = ?",
                   {key});
        plain.rows("SELECT rowid, RECONCILED FROM LQBNKTR WHERE BANKLINK = ? AND TRANNUM = ? AND TRANTYPE = 'CHQ'",
                   {bankLinkOf(1), n});
        // The number of rows, 20, drives the loop below. That works because payment() numbers the
        // lines from 1 without gaps.
        const int lines = plain.rows("SELECT rowid, LINENO, ACCTNO, LINKCODE, INVOICENO, INVSUPLINE, TOT_AMT, GSTCALC "
                                     "FROM LQCHQDET WHERE CHQBNKCOY = ? ORDER BY LINENO",
                                     {key});
        plain.rows("SELECT GSTENABLED, GSTPERCENT, GSTTYPE FROM LQCNTRL WHERE COYCODE = 1", {});
        for (int k = 1; k <= lines; ++k) {
            // Must match the search code written by payment(). Link 1 and account 610 can be fixed
            // because a payment of charges has no line on 630.
            const QByteArray code = "1-610-" + n + "-" + num(k), invoice = "D" + n;
            plain.rows("SELECT * FROM LQACCDET WHERE COYCODE = '1' AND ACCTCODE = '610'", {});
            plain.rows("SELECT TRANTYPE, GSTCALC, GSTDATE FROM LQACTTR WHERE SRCHCODE = ?", {code});
            // Runs once per line, so the same charge row is rewritten 20 times. The 10 is a fixed
            // figure; finding and writing the row costs the same whatever the sum.
            plain.run("UPDATE CREDITORS SET AMTPAID = AMTPAID - 10 WHERE INVSUPCOY = ?", {invoice + "-S01-1"});
            plain.run("UPDATE LQCRDET SET STATUS = 'U' WHERE INVSUPCOY = ? AND INVSUPLINE = ?",
                      {invoice + "-S01-1", invoice + "-S01-" + num(k)});
            plain.run("DELETE FROM LQACTTR WHERE SRCHCODE = ?", {code});
            plain.run("DELETE FROM LQCHQDET WHERE CHQBNKCOY = ? AND LINENO = ?", {key, num(k)});
        }
        plain.run("DELETE FROM LQBNKTR WHERE BANKLINK = ? AND TRANNUM = ? AND TRANTYPE = 'CHQ'", {bankLinkOf(1), n});
        plain.run("UPDATE LQBNKACT SET CURRBAL = CURRBAL + 100 WHERE BANKLINK = ?", {bankLinkOf(1)});
        plain.run("DELETE FROM LQCHHDR WHERE CHQBNKCOY = ?", {key});
        // The commit is inside the measured function, so its disk sync counts, as the program's
        // own commit does on the other side.
        plain.exec("COMMIT");
    });
    printRow("delete a payment of 20 lines (routine, with its commit)", deletion, deletionPlain);

    // Closed by hand, since Plain does not own its connection.
    sqlite3_close(plain.db);
    return 0;
}
