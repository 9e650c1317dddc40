// Benchmark of the transaction exchange against plain SQLite doing the same work on the same
// file, in the same run:
//
//   build/tools/bench/bench_exchange [--lines N] [--clear-rows N] [--runs N] [--folder FOLDER]
//   (default 100,000 ledger lines with 30,000 bank transactions in a year; clearing on a
//   company of 1,000,000 cash-journal rows over five years; books in /tmp/tallyvane-bench-exchange,
//   deleted afterwards; --clear-rows 0 leaves the clearing out)
//
// - export of the year as the own pair and as the MYOB files (exportTransactions); beside it the
//   same selections stepped through with the sqlite3 C API and their lines written to files;
// - import of that pair into an empty company (importPair); beside it the same rows inserted
//   with prepared statements in one transaction;
// - clearing one year (clearTransactions); beside it the same deletes in one transaction
//   (rolled back, so that the book stays for the program's run).
// Medians of the runs.

#include "data/ApplicationSchema.h"
#include "maintenance/TransactionExport.h"
#include "maintenance/TransactionImport.h"
#include "maintenance/YearClearing.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

using Clock = std::chrono::steady_clock;

namespace {

// main() keeps this at 1 or more, which median() needs to have a middle element.
int g_runs = 3;
// Companies 1 and 2 use the same account number. Their BANKLINK values differ only in the company
// code in front.
const char *kAccount = "12-3456-7890123-00";

double seconds(const std::function<void()> &fn)
{
    const auto t0 = Clock::now();
    fn();
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// `before` runs ahead of every run and outside the timing, to put the book back into the state the
// run needs. An even number of runs gives the upper middle time: with four, the third smallest.
double median(const std::function<void()> &fn, const std::function<void()> &before = {})
{
    std::vector<double> t;
    for (int r = 0; r < g_runs; ++r) {
        if (before)
            before();
        t.push_back(seconds(fn));
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

// An error ends the program with status 1, so that no figures are printed for a book that was only
// partly built or cleared.
void exec(sqlite3 *h, const std::string &sql)
{
    char *err = nullptr;
    if (sqlite3_exec(h, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql.c_str(), err ? err : "?");
        sqlite3_free(err);
        std::exit(1);
    }
}

// Prepared statements of the plain side.
struct Stmt {
    // Finalized by the destructor, so a Stmt has to go out of scope before its connection is
    // closed. It must not be copied either: both copies would finalize the same statement.
    sqlite3_stmt *s = nullptr;
    Stmt(sqlite3 *h, const std::string &sql)
    {
        if (sqlite3_prepare_v2(h, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "%s: %s\n", sql.c_str(), sqlite3_errmsg(h));
            std::exit(1);
        }
    }
    ~Stmt() { sqlite3_finalize(s); }
    // The binders return the object so that a row can be written as one chain ending in run(). The
    // text is copied by SQLite, so temporaries may be passed.
    Stmt &text(int i, const std::string &v) { sqlite3_bind_text(s, i, v.c_str(), -1, SQLITE_TRANSIENT); return *this; }
    Stmt &num(int i, double v) { sqlite3_bind_double(s, i, v); return *this; }
    Stmt &whole(int i, qint64 v) { sqlite3_bind_int64(s, i, v); return *this; }
    // The reset allows the next row to be bound. Bound values survive it, so a parameter left out
    // of the next chain keeps its old value.
    void run() { sqlite3_step(s); sqlite3_reset(s); }
    // Steps every row, each column read as text into `out` with commas.
    void collect(std::string &out)
    {
        // NULL becomes an empty field: the values a, NULL and 3 give the line "a,,3".
        const int n = sqlite3_column_count(s);
        while (sqlite3_step(s) == SQLITE_ROW) {
            for (int c = 0; c < n; ++c) {
                const unsigned char *t = sqlite3_column_text(s, c);
                out += t ? reinterpret_cast<const char *>(t) : "";
                out += c + 1 < n ? ',' : '\n';
            }
        }
        // Makes the statement usable again with new values, as the loop over the cheques does for
        // each cheque's lines.
        sqlite3_reset(s);
    }
};

// Year, month and day in this order make text comparison follow the calendar, which the BETWEEN
// conditions on the date columns rely on.
std::string isoDate(const QDate &d) { return d.toString(Qt::ISODate).toStdString(); }

// A company's chart and bank account.
void addChart(sqlite3 *h, int coy)
{
    const std::string c = std::to_string(coy);
    // Account 200 is income and the others are expenses. FULLCODE, such as 1-1-200, has to match
    // what generate() writes into the ledger lines, because the plain exports join on it and a
    // line without its account would drop out. No generated line uses 630.
    for (const char *code : {"200", "610", "620", "630"})
        exec(h, "INSERT INTO LQACCDET (COYCODE, ACCTCODE, FULLCODE, LINKCODE, BRANCH, TYPECODE, EXPCODE) VALUES ('" + c
                    + "', '" + code + "', '" + c + "-1-" + code + "', '" + c + "-1', 1, '"
                    + (std::string(code) == "200" ? "INC" : "EXP") + "', 'X" + code + "')");
    exec(h, "INSERT INTO LQBNKACT (COYCODE, ACCTNO, BANKCODE, BANKLINK, CURRBAL) VALUES ('" + c + "', '" + kAccount
                + "', 'ANZ', '" + c + "-ANZ-" + kAccount + "', 0)");
}

// `lines` ledger lines of company 1 from `start` over `days`, with a bank transaction for every
// `perBank` of them (a tenth of those cheques with a payment header and lines), the rest cash.
void generate(sqlite3 *h, int lines, int perBank, const QDate &start, int days, int companies = 1)
{
    // Everything goes into one transaction, so the load is committed once. All lines belong to
    // company 1; a higher `companies` only adds charts and bank accounts.
    exec(h, "BEGIN");
    for (int coy = 1; coy <= companies; ++coy)
        addChart(h, coy);
    // The account ?1 is also the end of FULLCODE, and ?6 fills both AMOUNT and BUSAMT.
    Stmt line(h, "INSERT INTO LQACTTR (COYCODE, ACCTCODE, FULLCODE, LINKCODE, BRANCH, REF, LINENO, BANKACCT, \"DESC\", "
                 "AMOUNT, BUSAMT, GSTAMT, TRANNUM, TRANDATE, HASBNKACCT, TRANTYPE, REASON, GSTTYPE, BNKLINKNO, BNKTRNLNK) "
                 "VALUES ('1', ?1, '1-1-' || ?1, '1-1', 1, ?2, ?3, ?4, ?5, ?6, ?6, ?7, ?8, ?9, ?10, ?11, ?12, 'N', ?13, ?14)");
    // The company is written as the number 1 here and in the cheque lines, but as the text '1' in
    // the ledger and the cheque headers. The queries below keep to the same forms, with a CAST
    // where the two meet.
    Stmt bank(h, "INSERT INTO LQBNKTR (COYCODE, BANKCODE, BANKACCT, BANKLINK, BNKTRNLNK, TRANNUM, TRANDATE, AMOUNT, "
                 "TRANTYPE, SOURCE, REASON, CSHACCDET) VALUES (1, 'ANZ', ?1, '1-ANZ-' || ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, 1)");
    Stmt header(h, "INSERT INTO LQCHHDR (COYCODE, CHEQUENO, TRANNUM, CHQDATE, AMOUNT, GSTAMT, CHQBNKCOY) VALUES ('1', "
                   "?1, ?2, ?3, ?4, ?5, ?6)");
    Stmt detail(h, "INSERT INTO LQCHQDET (COYCODE, CHEQUENO, LINENO, ACCTNO, TOT_AMT, GSTAMT, NARRATIVE, CHQDATE, "
                   "CHQBNKCOY) VALUES (1, ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    qint64 ref = 0;
    int i = 0;
    while (i < lines) {
        // The product is formed in 64 bits: 1,200,000 lines over 1,825 days would already exceed
        // an int. All lines of an entry share the date worked out from its first line.
        const QDate date = start.addDays((qint64(i) * days) / lines);
        ++ref;
        // Remainders 0 to 6 are banked: 0 is a cheque, 2, 4 and 6 are deposits, 1, 3 and 5 are
        // withdrawals. Remainders 7 to 9 are cash with a single line. Ten entries therefore hold
        // 17 lines at two lines per bank transaction, and 24 at three.
        const bool banked = (ref % 10) < 7;  // bank transactions carry most lines
        const int count = banked ? perBank : 1;
        const bool cheque = banked && ref % 10 == 0;
        const bool deposit = banked && !cheque && ref % 2 == 0;
        const std::string refText = std::to_string(ref);
        // This text ties a ledger line to its bank transaction: it is BNKLINKNO in the ledger and
        // BNKTRNLNK in the bank table. The ledger's own BNKTRNLNK has "-1" added. Cash lines get
        // 0-0-0 for both.
        const std::string link = banked ? std::string("ANZ-") + kAccount + "-" + refText : "0-0-0";
        double total = 0.0;
        // The second condition cuts the last entry short where needed, so that exactly `lines`
        // lines are written. `total` adds up only those, so the bank amount still agrees with
        // them.
        for (int l = 1; l <= count && i < lines; ++l, ++i) {
            // Amounts run from 10.00 to 259.00 in steps of a quarter and repeat after 997 lines.
            const double amount = 10.0 + double(i % 997) / 4.0;
            total += amount;
            const char *acct = deposit ? "200" : (l % 2 ? "610" : "620");
            // 3/23 is the same share as 15/115: an amount of 23.00 holds 3.00. The result is
            // stored unrounded.
            line.text(1, acct).text(2, refText).whole(3, l).text(4, banked ? kAccount : "")
                .text(5, "Line " + std::to_string(i) + ", entry").num(6, amount).num(7, amount * 3 / 23)
                .whole(8, ref).text(9, isoDate(date)).whole(10, banked ? 1 : 0).text(11, deposit ? "I" : "E")
                .text(12, cheque ? "CHQ" : banked ? (deposit ? "DEP" : "WD") : "CSH").text(13, link)
                .text(14, banked ? link + "-1" : "0-0-0").run();
            // The last value joins cheque number, account and company. The header below gets the
            // same text, and both the export and the clearing find a cheque's lines by it.
            if (cheque)
                detail.text(1, refText).whole(2, l).text(3, acct).num(4, amount).num(5, amount * 3 / 23)
                    .text(6, "Line").text(7, isoDate(date)).text(8, refText + "-" + kAccount + "-1").run();
        }
        // Written after its lines because the amount is their sum. Deposits are positive, cheques
        // and withdrawals negative, while the cheque header keeps the positive total.
        if (banked) {
            bank.text(1, kAccount).text(2, link).whole(3, ref).text(4, isoDate(date)).num(5, deposit ? total : -total)
                .text(6, cheque ? "CHQ" : deposit ? "DEP" : "WD").text(7, cheque ? "CHEQUE" : "Misc")
                .text(8, "Bank " + refText).run();
            if (cheque)
                header.text(1, refText).whole(2, ref).text(3, isoDate(date)).num(4, total).num(5, total * 3 / 23)
                    .text(6, refText + "-" + kAccount + "-1").run();
        }
    }
    exec(h, "COMMIT");
}

// A file that cannot be opened reads as empty text.
QString readText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

void writeFile(const QString &path, const std::string &bytes)
{
    // Opening for writing truncates the file, so each run replaces what the one before wrote.
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes.data(), qint64(bytes.size()));
}

// Measures both exports first, while company 2 is still empty, and then the import, which needs
// the exported pair. The plain import comes last, because the rows it copies are those the
// program's import has left in company 2.
void benchExchange(const QString &folder, int lines)
{
    // Removes whatever the folder holds, so that the run starts from a new book.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    db::Database books = db::Database::open(folder);
    const QDate from(2024, 4, 1), to(2025, 3, 31);
    std::printf("book: %d ledger lines of one year ...\n", lines);
    std::fflush(stdout);
    generate(books.handle(), lines, 2, from, 365);
    // Company 2 gets its accounts but no entries. It is the target of the import.
    addChart(books.handle(), 2);
    sqlite3 *plain = nullptr;
    // Opened without the create flag, so a missing book is an error and not a new empty file. The
    // timeout lets this connection wait up to ten seconds for a lock held by the program's
    // connection.
    sqlite3_open_v2(QDir(folder).filePath(db::Database::fileName()).toUtf8().constData(), &plain,
                    SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_busy_timeout(plain, 10000);
    std::printf("  %lld bank transactions\n",
                books.isOpen() ? (long long)maintenance::countBankSelection(books, 1, from, to, nullptr) : 0LL);

    maintenance::ExportRequest request;
    request.coyCode = 1;
    request.from = from;
    request.to = to;
    request.chequeCode = QStringLiteral("1-1100");
    request.bankCode = QStringLiteral("1-1200");
    const std::string f = isoDate(from), t = isoDate(to);

    const double pair = median([&] { maintenance::exportTransactions(books, request); });
    const double pairPlain = median([&] {
        std::string journal, bank;
        // The account join brings in the expense code and two more columns from the chart. Both
        // selections are collected in memory first, then written in one go each.
        Stmt j(plain, "SELECT A.ACCTCODE, A.REF, A.SUPPCODE, A.CLIENTCODE, A.GSTTYPE, A.LINENO, A.BANKACCT, A.\"DESC\", "
                      "A.AMOUNT, A.BUSAMT, A.ZERORATED, A.GSTAMT, A.GSTDATE, A.TRANNUM, A.TRANDATE, A.HASBNKACCT, "
                      "A.TRANTYPE, A.SPLITDEST, A.SPLITSOURC, A.REASON, A.CLIJOBNO, C.EXPCODE, C.DOMESTIC, C.ALLOCPER "
                      "FROM LQACTTR A JOIN LQACCDET C ON C.COYCODE = A.COYCODE AND C.FULLCODE = A.FULLCODE "
                      "WHERE A.COYCODE = '1' AND A.TRANDATE BETWEEN ?1 AND ?2 ORDER BY A.TRANDATE, A.TRANNUM, A.LINENO");
        j.text(1, f).text(2, t).collect(journal);
        Stmt b(plain, "SELECT BANKCODE, BANKACCT, SOURCE, DESTBANK, DESTACCT, SOURCEBANK, SOURCEACCT, REASON, AMOUNT, "
                      "CONFIRMED, RECONCILED, TRANDATE, TRANNUM, TRANTYPE, TRANREF, CSHACCDET FROM LQBNKTR "
                      "WHERE COYCODE = 1 AND TRANDATE BETWEEN ?1 AND ?2 ORDER BY TRANNUM, TRANDATE, BANKACCT");
        b.text(1, f).text(2, t).collect(bank);
        writeFile(QDir(folder).filePath("plain-exp.csv"), journal);
        writeFile(QDir(folder).filePath("plain-bnk.csv"), bank);
    });
    request.format = maintenance::ExportFormat::Myob;
    const double myob = median([&] { maintenance::exportTransactions(books, request); });
    const double myobPlain = median([&] {
        std::string journal, spend;
        // The ledger lines of the period by bank transaction, in one pass, then the bank rows.
        std::unordered_map<std::string, std::string> linesOf;
        Stmt l(plain, "SELECT A.BANKACCT, A.TRANNUM, A.TRANDATE, A.\"DESC\", C.EXPCODE, A.AMOUNT, A.TRANTYPE FROM LQACTTR A "
                      "JOIN LQACCDET C ON C.COYCODE = A.COYCODE AND C.FULLCODE = A.FULLCODE WHERE A.COYCODE = '1' AND "
                      "A.TRANDATE BETWEEN ?1 AND ?2 ORDER BY A.TRANDATE, A.TRANNUM, A.LINENO");
        l.text(1, f).text(2, t);
        while (sqlite3_step(l.s) == SQLITE_ROW) {
            // The key is account and number with a bar between, such as 12-3456-7890123-00|5.
            // Lines with the same key are appended in the order of the query. Cash lines have an
            // empty account, so their key matches no bank row.
            std::string &text = linesOf[std::string(reinterpret_cast<const char *>(sqlite3_column_text(l.s, 0))) + "|"
                                        + reinterpret_cast<const char *>(sqlite3_column_text(l.s, 1))];
            // Starts at 2 because the first two columns are already in the key.
            for (int c = 2; c < 7; ++c) {
                const unsigned char *v = sqlite3_column_text(l.s, c);
                text += v ? reinterpret_cast<const char *>(v) : "";
                text += ',';
            }
            text += '\n';
        }
        sqlite3_reset(l.s);
        Stmt b(plain, "SELECT BANKACCT, TRANNUM, TRANDATE, REASON, AMOUNT, SOURCE FROM LQBNKTR WHERE COYCODE = 1 AND "
                      "TRANDATE BETWEEN ?1 AND ?2 ORDER BY TRANNUM, TRANDATE, BANKACCT");
        b.text(1, f).text(2, t);
        while (sqlite3_step(b.s) == SQLITE_ROW) {
            journal += std::to_string(sqlite3_column_int64(b.s, 1)) + ",\n";
            // Builds the same key from the bank row, so that its lines come from the map and not
            // from a query per transaction. A bank row without lines adds only its number.
            const auto found = linesOf.find(std::string(reinterpret_cast<const char *>(sqlite3_column_text(b.s, 0))) + "|"
                                            + reinterpret_cast<const char *>(sqlite3_column_text(b.s, 1)));
            if (found != linesOf.end())
                journal += found->second;
        }
        sqlite3_reset(b.s);
        Stmt p(plain, "SELECT CHEQUENO, CHQDATE, AMOUNT, CHQBNKCOY FROM LQCHHDR WHERE COYCODE = '1' AND CHQDATE BETWEEN ?1 AND ?2 "
                      "ORDER BY CHQDATE, TRANNUM");
        // The parameters are numbered, so ?1 is the cheque number and ?2 the joined cheque key,
        // although ?2 stands first in the text. Lines whose account is not in the chart of company
        // 1 are left out.
        Stmt d(plain, "SELECT L.NARRATIVE, L.ACCTNO, L.TOT_AMT, L.GSTAMT FROM LQCHQDET L WHERE L.CHQBNKCOY = ?2 AND "
                      "L.CHEQUENO = ?1 AND L.COYCODE = 1 AND EXISTS (SELECT 1 FROM LQACCDET C WHERE C.COYCODE = '1' AND C.ACCTCODE = "
                      "L.ACCTNO) ORDER BY L.LINENO");
        p.text(1, f).text(2, t);
        while (sqlite3_step(p.s) == SQLITE_ROW) {
            spend += reinterpret_cast<const char *>(sqlite3_column_text(p.s, 0));
            spend += '\n';
            // The texts of `p` stay valid while `d` runs, since they last until `p` itself is
            // stepped or reset.
            d.text(1, reinterpret_cast<const char *>(sqlite3_column_text(p.s, 0)))
                .text(2, reinterpret_cast<const char *>(sqlite3_column_text(p.s, 3)))
                .collect(spend);
        }
        sqlite3_reset(p.s);
        writeFile(QDir(folder).filePath("plain-journal.txt"), journal);
        writeFile(QDir(folder).filePath("plain-spend.txt"), spend);
    });

    // The import of the pair into the empty company 2.
    request.format = maintenance::ExportFormat::Tallyvane;
    // The request was last used for the other format, so the pair is exported once more before its
    // two files are read.
    maintenance::exportTransactions(books, request);
    const QString journalText = readText(QDir(folder).filePath(maintenance::kJournalPairName));
    const QString bankText = readText(QDir(folder).filePath(maintenance::kBankPairName));
    // Brings company 2 back to its state before an import: no entries, and the account's balance
    // and last numbers at zero. The chart and the bank account stay. Without this, each further
    // run would import on top of the rows of the one before.
    const auto emptyCompany2 = [&] {
        exec(plain, "BEGIN");
        exec(plain, "DELETE FROM LQACTTR WHERE COYCODE = '2'");
        exec(plain, "DELETE FROM LQBNKTR WHERE COYCODE = 2");
        exec(plain, "DELETE FROM LQCHHDR WHERE COYCODE = '2'");
        exec(plain, "DELETE FROM LQCHQDET WHERE COYCODE = 2");
        exec(plain, "UPDATE LQBNKACT SET CURRBAL = 0, LASTCHQ = 0, LASTREFNO = 0 WHERE COYCODE = '2'");
        exec(plain, "COMMIT");
    };
    int posted = 0;
    // The company is emptied before each run, not after, so the rows of the last run remain for
    // the plain side. `posted` likewise keeps the count of the last run.
    const double import = median([&] { posted = maintenance::importPair(books, 2, journalText, bankText).posted; },
                                 emptyCompany2);
    // Plain: the rows the import wrote, copied row for row by prepared inserts in one transaction.
    const double importPlain = median(
        [&] {
            exec(plain, "BEGIN");
            // The untimed step below has already created and filled both tables, so IF NOT EXISTS
            // leaves them as they are.
            exec(plain, "CREATE TEMP TABLE IF NOT EXISTS J AS SELECT * FROM LQACTTR WHERE 0");
            exec(plain, "CREATE TEMP TABLE IF NOT EXISTS B AS SELECT * FROM LQBNKTR WHERE 0");
            // Fetching by rowid works because CREATE TABLE AS numbers its rows from 1 without
            // gaps, which lets the loops count from 1 to nJ and nB.
            Stmt lines(plain, "INSERT INTO LQACTTR SELECT * FROM temp.J WHERE rowid = ?1");
            Stmt banks(plain, "INSERT INTO LQBNKTR SELECT * FROM temp.B WHERE rowid = ?1");
            Stmt balance(plain, "UPDATE LQBNKACT SET CURRBAL = CURRBAL + ?1, LASTREFNO = MAX(LASTREFNO, ?2) WHERE "
                                "COYCODE = '2' AND ACCTNO = ?3");
            Stmt find(plain, "SELECT rowid FROM LQBNKTR WHERE BANKLINK = ?1 AND TRANNUM = ?2 AND COYCODE = 2");
            sqlite3_int64 nJ = 0, nB = 0;
            {
                // The block finalizes both counting statements before the inserts begin.
                Stmt cj(plain, "SELECT COUNT(*) FROM temp.J");
                sqlite3_step(cj.s);
                nJ = sqlite3_column_int64(cj.s, 0);
                Stmt cb(plain, "SELECT COUNT(*) FROM temp.B");
                sqlite3_step(cb.s);
                nB = sqlite3_column_int64(cb.s, 0);
            }
            for (sqlite3_int64 r = 1; r <= nJ; ++r) {
                lines.whole(1, r).run();
                // One lookup in the bank table for every ledger row. It is stepped for its cost;
                // the result is not read.
                find.text(1, std::string("2-ANZ-") + kAccount).whole(2, r);
                sqlite3_step(find.s);
                sqlite3_reset(find.s);
            }
            for (sqlite3_int64 r = 1; r <= nB; ++r) {
                banks.whole(1, r).run();
                // Adds 1.0 per bank row. The amount is a fixed figure, as only the number of
                // updates matters for the time.
                balance.num(1, 1.0).whole(2, r).text(3, kAccount).run();
            }
            exec(plain, "COMMIT");
        },
        [&] {
            // The rows to copy: what the program's import wrote, kept aside in temporary tables.
            exec(plain, "DROP TABLE IF EXISTS temp.J");
            exec(plain, "DROP TABLE IF EXISTS temp.B");
            exec(plain, "CREATE TEMP TABLE J AS SELECT * FROM LQACTTR WHERE COYCODE = '2'");
            exec(plain, "CREATE TEMP TABLE B AS SELECT * FROM LQBNKTR WHERE COYCODE = 2");
            emptyCompany2();
        });

    std::printf("\n| action (%d lines) | program | plain SQLite | ratio |\n|---|---|---|---|\n", lines);
    std::printf("| export the own pair | %.0f ms | %.0f ms | %.1fx |\n", pair * 1e3, pairPlain * 1e3, pair / pairPlain);
    std::printf("| export the MYOB files | %.0f ms | %.0f ms | %.1fx |\n", myob * 1e3, myobPlain * 1e3, myob / myobPlain);
    std::printf("| import the pair (%d transactions) | %.0f ms | %.0f ms | %.1fx |\n", posted, import * 1e3,
                importPlain * 1e3, import / importPlain);
    std::fflush(stdout);
    // All connections are closed before the folder is removed, since some platforms do not delete
    // files that are still open.
    sqlite3_close(plain);
    books = db::Database();
    db::Database::closeShared();
    QDir(folder).removeRecursively();
}

// Each side is timed once only, without a median, because the program's clearing really removes
// the year and a second run would find nothing to delete.
void benchClearing(const QString &folder, int rows)
{
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    db::Database books = db::Database::open(folder);
    std::printf("\nbook: %d cash-journal rows over five years ...\n", rows);
    std::fflush(stdout);
    // Three lines per bank transaction, over 1,825 days. The year cleared has 366 of them, as it
    // contains 29 February 2020, so about a fifth of the rows fall into it.
    const double built = seconds([&] { generate(books.handle(), rows, 3, QDate(2019, 4, 1), 5 * 365); });
    std::printf("  built in %.0f s\n", built);
    const QDate from(2019, 4, 1), to(2020, 3, 31);
    sqlite3 *plain = nullptr;
    sqlite3_open_v2(QDir(folder).filePath(db::Database::fileName()).toUtf8().constData(), &plain,
                    SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_busy_timeout(plain, 10000);
    const std::string f = isoDate(from), t = isoDate(to);
    // Plain: the same deletes in one transaction, rolled back so that the program finds the book
    // as it was.
    const double clearPlain = seconds([&] {
        // Takes the write lock at the start. The rollback at the end is part of the measured time.
        exec(plain, "BEGIN IMMEDIATE");
        const std::string r = " BETWEEN '" + f + "' AND '" + t + "'";
        // Ledger lines go by the date of their bank transaction, whatever their own date. This has
        // to come before the bank rows are deleted, as they supply both the dates and the links.
        // IN finds the lines by link, and EXISTS makes sure that the company agrees.
        exec(plain, "DELETE FROM LQACTTR WHERE BNKLINKNO IN (SELECT B.BNKTRNLNK FROM LQBNKTR B WHERE B.TRANDATE" + r
                        + ") AND EXISTS (SELECT 1 FROM LQBNKTR B WHERE B.BNKTRNLNK = LQACTTR.BNKLINKNO AND B.COYCODE = "
                          "CAST(LQACTTR.COYCODE AS INTEGER) AND B.TRANDATE" + r + ")");
        exec(plain, "DELETE FROM LQBNKTR WHERE TRANDATE" + r);
        // The bank rows of the year are gone by now, so this takes the remaining lines of the year
        // that have no bank transaction. A line of 31 March 2020 whose bank transaction is dated 1
        // April 2020 stays.
        exec(plain, "DELETE FROM LQACTTR WHERE TRANDATE" + r + " AND NOT EXISTS (SELECT 1 FROM LQBNKTR B WHERE "
                    "B.BNKTRNLNK = LQACTTR.BNKLINKNO AND B.COYCODE = CAST(LQACTTR.COYCODE AS INTEGER))");
        // Cheque lines go the same way: first by the date of their header, while the headers still
        // exist, then the headers, then lines of the year without any header.
        exec(plain, "DELETE FROM LQCHQDET WHERE CHQBNKCOY IN (SELECT H.CHQBNKCOY FROM LQCHHDR H WHERE H.CHQDATE" + r + ")");
        exec(plain, "DELETE FROM LQCHHDR WHERE CHQDATE" + r);
        exec(plain, "DELETE FROM LQCHQDET WHERE CHQDATE" + r + " AND NOT EXISTS (SELECT 1 FROM LQCHHDR H WHERE "
                    "H.CHQBNKCOY = LQCHQDET.CHQBNKCOY)");
        // Each entry ends with the table's own date column, so that appending the range completes
        // the condition.
        for (const char *table : {"TRANJOU WHERE PAY_DATE", "LQNOTES WHERE CRDR_DATE", "WRITEOFF WHERE ENT_DATE"})
            exec(plain, std::string("DELETE FROM ") + table + r);
        exec(plain, "ROLLBACK");
    });
    // Runs after the rollback and so meets the same rows as the plain deletes did. This one is not
    // undone.
    const double clear = seconds([&] { maintenance::clearTransactions(books, from, to); });
    std::printf("\n| action (%d rows) | program | plain SQLite | ratio |\n|---|---|---|---|\n", rows);
    std::printf("| clear one year | %.0f ms | %.0f ms | %.1fx |\n", clear * 1e3, clearPlain * 1e3, clear / clearPlain);
    std::fflush(stdout);
    sqlite3_close(plain);
    books = db::Database();
    db::Database::closeShared();
    QDir(folder).removeRecursively();
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int lines = 100000, clearRows = 1000000;
    QString root = QDir::temp().filePath(QStringLiteral("tallyvane-bench-exchange"));
    const QStringList args = app.arguments().mid(1);
    // Reads the arguments in pairs of name and value. An unknown name is skipped with its value,
    // and a single argument left at the end is ignored. Text that is not a number counts as 0,
    // which leaves out that part for the two row counts and becomes 1 for the runs.
    for (int i = 0; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--lines"))
            lines = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--clear-rows"))
            clearRows = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--runs"))
            g_runs = std::max(1, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--folder"))
            root = args[i + 1];
    }
    // The schema is declared once, before either part opens its book.
    data::declareApplicationSchema();
    if (lines > 0)
        benchExchange(QDir(root).filePath(QStringLiteral("exchange")), lines);
    if (clearRows > 0)
        benchClearing(QDir(root).filePath(QStringLiteral("clearing")), clearRows);
    // Deletes the whole root folder with everything in it, also when it was given with --folder,
    // so that option should name a folder used for nothing else.
    QDir(root).removeRecursively();
    return 0;
}
