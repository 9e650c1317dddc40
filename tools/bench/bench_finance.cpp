// Benchmark of the GST return and the journal-entry reports against plain SQLite on the same
// file, in the same run, over the generated finance book (FinanceBook.h).
//
//   build/tools/bench/bench_finance [journal rows] [folder] [statements|assets] [years]   (default 1,000,000,
//   a folder in /tmp; "statements" runs only the financial statements, StatementsBench.h; "assets"
//   only the fixed-asset register, AssetBench.h; years, 2 to 10, the years the lines fall in,
//   ten unless told: the statements' year with fewer years before it)
//
// For the open two-month period of company 1 it times, each beside the sqlite3 C API doing the
// same work with hand-written SQL: the return's Recalc on each basis, the rows of each basis's
// audit report, and the finalise (the figures, the marks of the eight tables and the stored row
// in one transaction; on a copy of the book, put back between runs). Both sides' figures must
// agree to the cent. It also times laying out the payments-basis audit and writing its PDF.
// Then the journal-entry reports: the summary report's figures with no From date (the whole
// history), the all-journal audit's lines of one financial year and one department's report of
// that year, with the layout and PDF of the year's audit. Then the budgets (BudgetBench.h) and,
// on the same copy, the actual-against-budget and actuals-to-date runs (CrossTabBench.h).
// Medians of the runs; the book is generated once and kept in its folder.

#include "AssetBench.h"
#include "BudgetBench.h"
#include "CrossTabBench.h"
#include "FinanceBook.h"
#include "StatementsBench.h"

#include "data/ApplicationSchema.h"
#include "reports/gst/GSTAuditRpt.h"
#include "reports/gst/GSTHybridAuditRpt.h"
#include "reports/gst/GSTInvoices.h"
#include "reports/gst/GstAudit.h"
#include "reports/gst/GstFinalise.h"
#include "reports/gst/GstReturn.h"
#include "reports/JournalEntries.h"
#include "reports/JournalEntryLayout.h"

#include "platform/db/Database.h"
#include "platform/db/Locations.h"
#include "platform/report/Output.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

using Clock = std::chrono::steady_clock;

namespace {

// Default number of runs for timeIt. It is odd, so the sorted middle, index 7 / 2 = 3, has three
// runs on either side and is a true median.
constexpr int kRuns = 7;
// Plain::rows adds its byte counts here. A volatile write must really happen, so the compiler
// can't drop the counting as work with no effect.
volatile size_t g_sink = 0;

// Runs fn and returns the median wall time in milliseconds. Whatever fn assigns through its
// captures is left holding the last run's result, which callers then compare or print. The number
// of runs must be at least 1, as the middle element is read without a check.
double timeIt(const std::function<void()> &fn, const std::function<void()> &between = {}, int runs = kRuns)
{
    std::vector<double> t;
    for (int r = 0; r < runs; ++r) {
        // The optional step runs ahead of every run, the first included, and before the clock
        // starts. It can therefore restore data without being counted in the time.
        if (between)
            between();
        const auto start = Clock::now();
        fn();
        t.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(t.begin(), t.end());
    // With 7, 5 and 3 runs this picks index 3, 2 and 1. One slow run, such as a first one with
    // cold caches, doesn't shift the figure as it would a mean.
    return t[t.size() / 2];
}

// The last column is program time over plain time: 30 ms against 20 ms prints 1.50x, so a value
// above 1 means the program was slower.
void printRow(const char *what, double program, double plain)
{
    std::printf("%-58s %10.2f ms %10.2f ms %7.2fx\n", what, program, plain, program / plain);
}

// Money is compared as whole cents, because sums of doubles added in a different order can differ
// in their last bits. 0.1 + 0.2 and 0.3 are unequal doubles, yet both give 30. Halves round away
// from zero.
qint64 cents(double v) { return std::llround(v * 100.0); }

// ---- plain SQLite

struct Plain {
    // Opened and closed by main. The struct has no destructor, so passing it around or letting it
    // go out of scope leaves the connection open.
    sqlite3 *db = nullptr;

    // The caller must finalise the statement. A statement that doesn't compile is reported and
    // comes back as null; stepping null yields no row and finalising null does nothing, so rows
    // then returns 0 and sums an empty vector.
    sqlite3_stmt *prepare(const QByteArray &sql) const
    {
        sqlite3_stmt *s = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr) != SQLITE_OK)
            std::fprintf(stderr, "%s: %s\n", sql.constData(), sqlite3_errmsg(db));
        return s;
    }
    void exec(const char *sql) const
    {
        char *error = nullptr;
        // SQLite allocates the message itself, so it has to go back through sqlite3_free rather
        // than free or delete.
        if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            std::fprintf(stderr, "%s: %s\n", sql, error ? error : "");
            sqlite3_free(error);
        }
    }
    static void bindPeriod(sqlite3_stmt *s, const QDate &from, const QDate &to)
    {
        // Dates are bound as yyyy-mm-dd text, whose alphabetical order is also date order; that is
        // what lets BETWEEN ?1 AND ?2 select a period from text dates.
        const QByteArray f = from.toString(Qt::ISODate).toLatin1(), t = to.toString(Qt::ISODate).toLatin1();
        // SQLITE_TRANSIENT makes SQLite copy the text at once. The byte arrays are gone when this
        // function returns, before the statement is first stepped.
        sqlite3_bind_text(s, 1, f.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 2, t.constData(), -1, SQLITE_TRANSIENT);
    }
    // One row of sums.
    std::vector<double> sums(const QByteArray &sql, const QDate &from, const QDate &to) const
    {
        sqlite3_stmt *s = prepare(sql);
        bindPeriod(s, from, to);
        std::vector<double> out;
        // SUM over no rows gives NULL, and sqlite3_column_double reads NULL as 0.0. An empty
        // period therefore yields a full row of zeros, not a short vector.
        if (sqlite3_step(s) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(s); ++c)
                out.push_back(sqlite3_column_double(s, c));
        sqlite3_finalize(s);
        return out;
    }
    // Every row, every column touched.
    int rows(const QByteArray &sql, const QDate &from, const QDate &to) const
    {
        // Reads a whole result as a report would have to, so that the plain side pays for fetching
        // each value and not just for finding the rows. Only the row count is returned.
        sqlite3_stmt *s = prepare(sql);
        bindPeriod(s, from, to);
        int n = 0;
        size_t bytes = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(s); ++c) {
                // The text call comes before the byte count on purpose: it converts numbers to
                // text, and sqlite3_column_bytes then gives the length of that text.
                sqlite3_column_text(s, c);
                bytes += size_t(sqlite3_column_bytes(s, c));
            }
            ++n;
        }
        sqlite3_finalize(s);
        g_sink = g_sink + bytes;
        return n;
    }
    // For statements that return no rows. The account is bound to ?3 only when it is zero or more;
    // the default of -1 marks SQL that has just the two dates.
    void run(const QByteArray &sql, const QDate &from, const QDate &to, qint64 account = -1) const
    {
        sqlite3_stmt *s = prepare(sql);
        bindPeriod(s, from, to);
        if (account >= 0)
            sqlite3_bind_int64(s, 3, account);
        // Anything but SQLITE_DONE is reported, yet nothing is thrown or returned, so the
        // statements that follow in a transaction still run.
        if (sqlite3_step(s) != SQLITE_DONE)
            std::fprintf(stderr, "%s: %s\n", sql.constData(), sqlite3_errmsg(db));
        sqlite3_finalize(s);
    }
};

// The company's GST accounts joined to their lines of the period not yet in a return.
const QByteArray kCashFrom =
    "FROM LQACCDET A CROSS JOIN LQACTTR L ON L.COYCODE = A.COYCODE AND L.ACCTCODE = A.ACCTCODE "
    "AND (IFNULL(L.LINKCODE, '') = IFNULL(A.LINKCODE, '') OR (IFNULL(A.LINKCODE, '') IN ('', '0', '1-0') "
    "AND IFNULL(L.LINKCODE, '') IN ('', '0', '1', '1-0'))) "
    "WHERE A.COYCODE = '1' AND A.GSTAPPLIES = 1 AND L.TRANDATE BETWEEN ?1 AND ?2 AND IFNULL(L.GSTCALC, 0) = 0";
// The cash conditions are built so that a line falls in at most one of them. This one and kZero
// split on ZERORATED, and an income line with neither HASGST nor ZERORATED set counts in neither.
const QByteArray kSale = "L.TRANTYPE = 'I' AND IFNULL(A.ALLOCPER, 0) = 0 AND IFNULL(L.HASGST, 0) <> 0 "
                         "AND IFNULL(L.ZERORATED, 0) <> 1";
const QByteArray kZero = "L.TRANTYPE = 'I' AND IFNULL(A.ALLOCPER, 0) = 0 AND IFNULL(L.ZERORATED, 0) = 1";
// Asks for ALLOCPER 0 while kPrivate asks for 1 to 99, so an expense line can't be counted as
// both. A line whose account has ALLOCPER 100 matches neither.
const QByteArray kPurchase = "L.TRANTYPE = 'E' AND IFNULL(A.ALLOCPER, 0) = 0 AND IFNULL(L.HASGST, 0) <> 0 "
                             "AND IFNULL(L.ZERORATED, 0) <> 1";
// HASGST is not tested here, unlike in kPurchase; the claim comes from the smaller of two GST
// amounts, and is zero when the stored one is zero.
const QByteArray kPrivate = "L.TRANTYPE = 'E' AND IFNULL(A.ALLOCPER, 0) BETWEEN 1 AND 99 AND IFNULL(L.ZERORATED, 0) <> 1";
// The smaller of the stored GST and that of the business share, with the stored GST's sign.
const QByteArray kPrivateClaim =
    "(CASE WHEN ROUND(L.GSTAMT, 2) < 0 THEN -1 ELSE 1 END) * MIN(ABS(ROUND(L.GSTAMT, 2)), "
    "ABS(ROUND(ROUND(L.AMOUNT * (100 - A.ALLOCPER) / 100.0, 2) * 15 / 115.0, 2)))";
// Appended straight after a date column's name, hence the leading space. GSTCALC carries no table
// name, so this suits statements with a single table in their outer FROM; kCashFrom joins two and
// spells the test out with L. A NULL mark counts as not yet in a return.
const QByteArray kOpenPeriod = " BETWEEN ?1 AND ?2 AND IFNULL(GSTCALC, 0) = 0";

// There is no field for box 7, which plainReturn works out on the way to box 8. The values are
// dollars already rounded to the cent.
struct PlainBoxes {
    double b5 = 0, b6 = 0, b8 = 0, b11 = 0, b12 = 0, b13 = 0, b15 = 0;
};

// Gives one conditional total as a column, so several totals with different conditions can come
// from a single pass over the rows. NULL amounts count as 0.
QByteArray sumOf(const QByteArray &condition, const QByteArray &value)
{
    return "SUM(CASE WHEN " + condition + " THEN IFNULL(" + value + ", 0) ELSE 0 END)";
}

// The return's figures by hand: the cash journal in one pass, the documents the basis counts.
PlainBoxes plainReturn(const Plain &p, char basis, const QDate &from, const QDate &to)
{
    // The order of these seven columns is fixed by the indexes read below: sales, zero-rated sales
    // and purchases, each as amount then GST, and last the claim on partly private expenses.
    const std::vector<double> cash =
        p.sums("SELECT " + sumOf(kSale, "L.BUSAMT") + ", " + sumOf(kSale, "L.GSTAMT") + ", " + sumOf(kZero, "L.BUSAMT")
                   + ", " + sumOf(kZero, "L.GSTAMT") + ", " + sumOf(kPurchase, "L.BUSAMT") + ", "
                   + sumOf(kPurchase, "L.GSTAMT") + ", " + sumOf(kPrivate, kPrivateClaim) + " " + kCashFrom,
               from, to);
    // Zero-rated sales go into both the total and their own sum, so that taking one from the other
    // leaves the taxed sales. With sales of 1150 and zero-rated 200, s5 is 1350, s6 is 200, and
    // the difference is 1150.
    double s5 = cash[0] + cash[2], g5 = cash[1] + cash[3], s6 = cash[2], g6 = cash[3];
    // cash[6] adds up kPrivateClaim. For an amount of 230.00 with ALLOCPER 40 and stored GST
    // 30.00, the business share is 138.00, its GST 138 * 15 / 115 = 18.00, and the smaller, 18.00,
    // is claimed; stored GST of -30.00 gives -18.00.
    double s11 = cash[4], g11 = cash[5], credit = cash[6];
    if (basis != 'P') {
        const std::vector<double> inv = p.sums(
            "SELECT SUM(INVAMOUNT), SUM(INVGST), SUM(CASE WHEN ZERORATED = 1 THEN INVAMOUNT ELSE 0 END), "
            "SUM(CASE WHEN ZERORATED = 1 THEN INVGST ELSE 0 END) FROM LQINVOICE WHERE COYCODE = '1' "
            "AND IFNULL(STATUS, '') <> 'C' AND INVDATE" + kOpenPeriod,
            from, to);
        const std::vector<double> notes = p.sums(
            "SELECT SUM(CASE WHEN CLICODE <> '' AND CRDR = 'DR' THEN CRDRAMOUNT ELSE 0 END), "
            "SUM(CASE WHEN CLICODE <> '' AND CRDR = 'DR' THEN GSTAMT ELSE 0 END), "
            "SUM(CASE WHEN CLICODE <> '' AND CRDR = 'CR' THEN CRDRAMOUNT ELSE 0 END), "
            "SUM(CASE WHEN CLICODE <> '' AND CRDR = 'CR' THEN GSTAMT ELSE 0 END), "
            "SUM(CASE WHEN SUPPCODE <> '' AND CRDR = 'CR' THEN CRDRAMOUNT ELSE 0 END), "
            "SUM(CASE WHEN SUPPCODE <> '' AND CRDR = 'CR' THEN GSTAMT ELSE 0 END), "
            "SUM(CASE WHEN SUPPCODE <> '' AND CRDR = 'DR' THEN CRDRAMOUNT ELSE 0 END), "
            "SUM(CASE WHEN SUPPCODE <> '' AND CRDR = 'DR' THEN GSTAMT ELSE 0 END) "
            "FROM LQNOTES WHERE COYCODE = '1' AND CRDR_DATE" + kOpenPeriod,
            from, to);
        // A write-off earns back 15/115 of its amount, so 115.00 gives 15.00, unless its invoice
        // was zero-rated and carried no GST. EXISTS is used rather than a join so that several
        // matching invoices can't count one write-off twice.
        const std::vector<double> writeOffs = p.sums(
            "SELECT SUM(CASE WHEN EXISTS (SELECT 1 FROM LQINVOICE Z WHERE Z.COYCODE = W.COYCODE "
            "AND Z.INVOICENO = W.INVOICENO AND Z.ZERORATED = 1) THEN 0 ELSE ROUND(W.AMOUNT * 15 / 115.0, 2) END) "
            "FROM WRITEOFF W WHERE W.COYCODE = '1' AND W.INVOICENO <> '' AND W.ENT_DATE" + kOpenPeriod,
            from, to);
        // inv[0] already includes the zero-rated invoices that inv[2] picks out, the same overlap
        // as in the cash sums, so box 5 less box 6 still works.
        s5 += inv[0] + notes[0];
        g5 += inv[1] + notes[1];
        s6 += inv[2];
        g6 += inv[3];
        s11 += notes[2];
        g11 += notes[3];
        credit += writeOffs[0];
        if (basis == 'I') {
            const std::vector<double> refunds = p.sums(
                "SELECT SUM(AMOUNT), SUM(GSTAMT) FROM TRANJOU WHERE COYCODE = '1' AND SUPPCOY <> '' AND PAY_DATE"
                    + kOpenPeriod,
                from, to);
            // Where AMOUNT equals BUSAMT the entry counts as a full purchase; otherwise only a
            // credit is taken. An entry of 230.00 with BUSAMT 115.00 and GSTAMOUNT 30.00 adds
            // nothing to s11 and min(30.00, 15.00) = 15.00 to the credit.
            const std::vector<double> charges = p.sums(
                "SELECT SUM(CASE WHEN ROUND(AMOUNT, 2) = ROUND(BUSAMT, 2) THEN BUSAMT ELSE 0 END), "
                "SUM(CASE WHEN ROUND(AMOUNT, 2) = ROUND(BUSAMT, 2) THEN GSTAMOUNT ELSE 0 END), "
                "SUM(CASE WHEN ROUND(AMOUNT, 2) <> ROUND(BUSAMT, 2) AND ROUND(GSTAMOUNT, 2) <> 0 THEN "
                "MIN(ABS(ROUND(GSTAMOUNT, 2)), ABS(ROUND(BUSAMT * 15 / 115.0, 2))) ELSE 0 END) "
                "FROM CREDITORS WHERE COYCODE = '1' AND HASGST = 1 AND ENTRYDATE" + kOpenPeriod,
                from, to);
            s5 += refunds[0] + notes[4];
            g5 += refunds[1] + notes[5];
            s11 += charges[0] + notes[6];
            g11 += charges[1] + notes[7];
            credit += charges[2];
        }
    }
    PlainBoxes b;
    // Rounding happens box by box, and later boxes are worked out from the rounded ones. Rounding
    // only at the end could move box 15 by a cent.
    b.b5 = double(cents(s5)) / 100;
    b.b6 = double(cents(s6)) / 100;
    const double b7 = b.b5 - b.b6;
    // When boxes 5 and 6 are equal to the cent there are no taxed sales, so box 8 is forced to 0
    // whatever GST the lines carry. Box 12 follows box 11 in the same way.
    b.b8 = cents(b7) == 0 ? 0.0 : double(cents(g5 - g6)) / 100;
    b.b11 = double(cents(s11)) / 100;
    b.b12 = cents(b.b11) == 0 ? 0.0 : double(cents(g11)) / 100;
    b.b13 = double(cents(credit)) / 100;
    // Positive when sales GST exceeds the claims: 150.00 - (60.00 + 18.00) = 72.00. plainFinalise
    // takes the REFUND flag from this sign.
    b.b15 = double(cents(b.b8 - (b.b12 + b.b13))) / 100;
    return b;
}

// A difference of one cent in one box is enough to fail. The boxes are compared separately, so
// errors that cancel out in box 15 still show.
bool agree(const gst::Boxes &a, const PlainBoxes &b)
{
    return cents(a.box5) == cents(b.b5) && cents(a.box6) == cents(b.b6) && cents(a.box8) == cents(b.b8)
           && cents(a.box11) == cents(b.b11) && cents(a.box12) == cents(b.b12) && cents(a.box13) == cents(b.b13)
           && cents(a.box15) == cents(b.b15);
}

// The rows of each section of a basis's audit, by hand, with its figures.
int plainAuditRows(const Plain &p, char basis, const QDate &from, const QDate &to)
{
    // Each section is read as its own sorted statement of five columns, and the row counts are
    // added up. That total is what main compares; the figures in the rows are fetched but not
    // checked.
    const QByteArray cashRows = "SELECT L.ACCTCODE, L.\"DESC\", L.TRANDATE, L.BUSAMT, ";
    int n = 0;
    // The condition is put in brackets because it may hold an OR. Without them AND would bind
    // tighter, and the second half would match lines of other companies and periods.
    const auto cash = [&](const QByteArray &condition, const QByteArray &gst) {
        n += p.rows(cashRows + gst + " " + kCashFrom + " AND (" + condition + ") ORDER BY L.TRANDATE, L.rowid", from,
                    to);
    };
    // Basis P lists taxed and zero-rated sales as two sections, the others as one list sorted by
    // date. The two conditions exclude each other, so either way gives the same number of rows.
    if (basis == 'P') {
        cash(kSale, "L.GSTAMT");
        cash(kZero, "L.GSTAMT");
    } else {
        cash("(" + kSale + ") OR (" + kZero + ")", "L.GSTAMT");
    }
    cash(kPurchase, "L.GSTAMT");
    cash(kPrivate, kPrivateClaim);
    if (basis != 'P') {
        const auto docs = [&](const QByteArray &sql) { n += p.rows(sql, from, to); };
        docs("SELECT INVOICENO, \"DESC\", INVDATE, INVAMOUNT, INVGST FROM LQINVOICE WHERE COYCODE = '1' "
             "AND IFNULL(STATUS, '') <> 'C' AND INVDATE" + kOpenPeriod + " ORDER BY INVDATE, rowid");
        for (const char *kind : {"CLICODE <> '' AND CRDR = 'DR'", "CLICODE <> '' AND CRDR = 'CR'"})
            docs("SELECT INVCODLINE, \"DESC\", CRDR_DATE, CRDRAMOUNT, GSTAMT FROM LQNOTES WHERE COYCODE = '1' AND "
                 + QByteArray(kind) + " AND CRDR_DATE" + kOpenPeriod + " ORDER BY CRDR_DATE, rowid");
        docs("SELECT W.INVOICENO, W.NARRATIVE, W.ENT_DATE, W.AMOUNT, CASE WHEN EXISTS (SELECT 1 FROM LQINVOICE Z "
             "WHERE Z.COYCODE = W.COYCODE AND Z.INVOICENO = W.INVOICENO AND Z.ZERORATED = 1) THEN 0 ELSE "
             "ROUND(W.AMOUNT * 15 / 115.0, 2) END FROM WRITEOFF W WHERE W.COYCODE = '1' AND W.INVOICENO <> '' "
             "AND W.ENT_DATE" + kOpenPeriod + " ORDER BY W.ENT_DATE, W.rowid");
        if (basis == 'I') {
            for (const char *kind : {"SUPPCODE <> '' AND CRDR = 'DR'", "SUPPCODE <> '' AND CRDR = 'CR'"})
                docs("SELECT INVCODLINE, \"DESC\", CRDR_DATE, CRDRAMOUNT, GSTAMT FROM LQNOTES WHERE COYCODE = '1' "
                     "AND " + QByteArray(kind) + " AND CRDR_DATE" + kOpenPeriod + " ORDER BY CRDR_DATE, rowid");
            docs("SELECT INVOICENO, NARRATIVE, PAY_DATE, AMOUNT, GSTAMT FROM TRANJOU WHERE COYCODE = '1' "
                 "AND SUPPCOY <> '' AND PAY_DATE" + kOpenPeriod + " ORDER BY PAY_DATE, rowid");
            docs("SELECT INVOICENO, \"DESC\", ENTRYDATE, BUSAMT, GSTAMOUNT FROM CREDITORS WHERE COYCODE = '1' "
                 "AND HASGST = 1 AND ROUND(AMOUNT, 2) = ROUND(BUSAMT, 2) AND ENTRYDATE" + kOpenPeriod
                 + " ORDER BY ENTRYDATE, rowid");
            // Partly private entries with no GST are left out of the list, in keeping with
            // plainReturn, where they add nothing to the credit.
            docs("SELECT INVOICENO, \"DESC\", ENTRYDATE, BUSAMT, MIN(ABS(ROUND(GSTAMOUNT, 2)), "
                 "ABS(ROUND(BUSAMT * 15 / 115.0, 2))) FROM CREDITORS WHERE COYCODE = '1' AND HASGST = 1 "
                 "AND ROUND(AMOUNT, 2) <> ROUND(BUSAMT, 2) AND ROUND(GSTAMOUNT, 2) <> 0 AND ENTRYDATE" + kOpenPeriod
                 + " ORDER BY ENTRYDATE, rowid");
        }
    }
    plainReturn(p, basis, from, to);  // the summary's figures
    return n;
}

// The finalise by hand: the figures, the marks and the stored row in one transaction.
PlainBoxes plainFinalise(const Plain &p, const QDate &from, const QDate &to)
{
    // IMMEDIATE takes the write lock before the first read, so no other connection can change the
    // rows between working out the figures and marking them.
    p.exec("BEGIN IMMEDIATE");
    // Looks for a stored return that overlaps the period, one that begins by its end and ends on
    // or after its start. The rows found are not acted on; the query is here for its cost.
    p.rows("SELECT GSTBEGDATE FROM LQGST WHERE COYNO = 1 AND GSTBEGDATE <= ?2 AND GSTENDDATE >= ?1", from, to);
    // Must come before the marks. plainReturn counts only rows whose GSTCALC is not set, so after
    // the updates below it would find nothing.
    const PlainBoxes b = plainReturn(p, 'I', from, to);
    std::vector<qint64> accounts;
    {
        sqlite3_stmt *s = p.prepare("SELECT rowid FROM LQACCDET WHERE COYCODE = '1' AND GSTAPPLIES = 1 ORDER BY ACCTCODE");
        while (sqlite3_step(s) == SQLITE_ROW)
            accounts.push_back(sqlite3_column_int64(s, 0));
        sqlite3_finalize(s);
    }
    // One update per GST account, with the account's rowid as ?3. GSTDATE is set to the period's
    // end, and unfinalise relies on that value to find these lines again.
    for (qint64 account : accounts)
        p.run("UPDATE LQACTTR SET GSTCALC = 1, GSTDATE = ?2 WHERE rowid IN (SELECT L.rowid FROM LQACCDET A "
              "CROSS JOIN LQACTTR L ON L.COYCODE = A.COYCODE AND L.ACCTCODE = A.ACCTCODE AND "
              "(IFNULL(L.LINKCODE, '') = IFNULL(A.LINKCODE, '') OR (IFNULL(A.LINKCODE, '') IN ('', '0', '1-0') AND "
              "IFNULL(L.LINKCODE, '') IN ('', '0', '1', '1-0'))) WHERE A.rowid = ?3 AND L.TRANDATE BETWEEN ?1 AND ?2 "
              "AND IFNULL(L.GSTCALC, 0) = 0)",
              from, to, account);
    // Cheque headers whose amount rounds to zero stay unmarked.
    p.run("UPDATE LQCHHDR SET GSTCALC = 1 WHERE COYCODE = '1' AND CHQDATE" + kOpenPeriod + " AND ROUND(AMOUNT, 2) <> 0",
          from, to);
    p.run("UPDATE LQCHQDET SET GSTCALC = 1 WHERE COYCODE = 1 AND CHQDATE" + kOpenPeriod, from, to);
    p.run("UPDATE WRITEOFF SET GSTCALC = 1 WHERE COYCODE = '1' AND ENT_DATE" + kOpenPeriod + " AND INVOICENO <> ''",
          from, to);
    p.run("UPDATE LQNOTES SET GSTCALC = 1 WHERE COYCODE = '1' AND CRDR_DATE" + kOpenPeriod, from, to);
    // Marks every open entry of the period, HASGST or not, which is wider than the set plainReturn
    // adds up. The TRANJOU update below is likewise free of the SUPPCOY condition.
    p.run("UPDATE CREDITORS SET GSTCALC = 1 WHERE COYCODE = '1' AND ENTRYDATE" + kOpenPeriod, from, to);
    p.run("UPDATE LQINVOICE SET GSTCALC = 1 WHERE COYCODE = '1' AND INVDATE" + kOpenPeriod
              + " AND IFNULL(STATUS, '') <> 'C'",
          from, to);
    p.run("UPDATE TRANJOU SET GSTCALC = 1 WHERE COYCODE = '1' AND PAY_DATE" + kOpenPeriod, from, to);
    // The figures are written into the SQL as text with two decimals; QByteArray::number uses a
    // decimal point in every locale. REFUND is 0 for a positive box 15 and 1 otherwise, so 72.00
    // stores 0 while 0.00 and -5.00 store 1.
    const QByteArray stored = "INSERT INTO LQGST (COYNO, BRANCH, GSTBEGDATE, GSTENDDATE, INCOME, ZERORATED, INCOMEGST, "
                              "PUREXP, EXPGST, CREDADJ, GSTAMOUNT, REFUND) VALUES (1, 0, ?1, ?2, "
                              + QByteArray::number(b.b5, 'f', 2) + ", " + QByteArray::number(b.b6, 'f', 2) + ", "
                              + QByteArray::number(b.b8, 'f', 2) + ", " + QByteArray::number(b.b11, 'f', 2) + ", "
                              + QByteArray::number(b.b12, 'f', 2) + ", " + QByteArray::number(b.b13, 'f', 2) + ", "
                              + QByteArray::number(b.b15, 'f', 2) + ", " + (cents(b.b15) > 0 ? "0" : "1") + ")";
    p.run(stored, from, to);
    p.exec("COMMIT");
    return b;
}

// Puts the copy back as it was before a finalise of the open period.
void unfinalise(const Plain &p, const QDate &from, const QDate &to)
{
    p.exec("BEGIN IMMEDIATE");
    // Cash lines are found by the GSTDATE the finalise wrote, with the start date keeping out
    // older lines. Running this when nothing has been finalised is harmless, which matters because
    // timeIt calls it before the first run too.
    p.run("UPDATE LQACTTR SET GSTCALC = 0, GSTDATE = NULL WHERE GSTDATE = ?2 AND TRANDATE >= ?1", from, to);
    for (const char *table : {"LQCHHDR CHQDATE", "LQCHQDET CHQDATE", "WRITEOFF ENT_DATE", "LQNOTES CRDR_DATE",
                              "CREDITORS ENTRYDATE", "LQINVOICE INVDATE", "TRANJOU PAY_DATE"}) {
        // Each entry holds a table and its date column, split at the space. These rows are reset
        // by date alone, so the result matches the earlier state only if none in the period was
        // marked before. A NULL mark comes back as 0, which the queries treat alike.
        const QList<QByteArray> parts = QByteArray(table).split(' ');
        p.run("UPDATE " + parts[0] + " SET GSTCALC = 0 WHERE " + parts[1] + " BETWEEN ?1 AND ?2", from, to);
    }
    p.run("DELETE FROM LQGST WHERE GSTBEGDATE = ?1 AND GSTENDDATE = ?2", from, to);
    p.exec("COMMIT");
}


// ---- the journal-entry reports by hand: the same joins, conditions and order.

const QByteArray kAccountLines =
    "FROM LQACCDET A JOIN LQACTTR L ON L.COYCODE = A.COYCODE AND L.ACCTCODE = A.ACCTCODE "
    "AND (IFNULL(L.LINKCODE, '') = IFNULL(A.LINKCODE, '') OR (IFNULL(A.LINKCODE, '') IN ('', '0', A.COYCODE || '-0') "
    "AND IFNULL(L.LINKCODE, '') IN ('', '0', A.COYCODE, A.COYCODE || '-0'))) "
    "WHERE A.COYCODE = '1' AND L.TRANDATE BETWEEN ?1 AND ?2 ";
// sameSums reads these four columns by position: amount, GST, business amount, number of lines.
const QByteArray kSums = "SELECT SUM(L.AMOUNT), SUM(L.GSTAMT), SUM(L.BUSAMT), COUNT(*) ";

// Both sums hold the four columns of kSums, in that order.
struct PlainSections {
    int accounts = 0;  // account totals (summary) or lines (other reports) read
    std::vector<double> income, expenses;
};

// A section report: its accounts' lines (or totals) and the two section sums.
PlainSections plainSections(const Plain &p, const QByteArray &conditions, bool summary, const QDate &from,
                            const QDate &to)
{
    PlainSections out;
    for (const char *type : {"INC", "EXP"}) {
        // The list and the sums below share this text, so they cover exactly the same lines.
        const QByteArray where = kAccountLines + "AND A.TYPECODE = '" + type + "' " + conditions;
        // Whether the section has accounts at all, as the report asks first.
        p.rows("SELECT 1 FROM LQACCDET A WHERE A.COYCODE = '1' AND A.TYPECODE = '" + QByteArray(type)
                   + "' AND ?1 <= ?2 LIMIT 1",
               from, to);
        // Grouping by the account's rowid gives one row per account. As the lines are joined with
        // a plain JOIN, an account with no line in the period yields no row and isn't counted.
        if (summary)
            out.accounts += p.rows("SELECT A.ACCTCODE, A.DESCR, SUM(L.AMOUNT), SUM(L.GSTAMT), SUM(L.BUSAMT), COUNT(*) "
                                       + where + "GROUP BY A.rowid ORDER BY A.ACCTCODE, A.rowid",
                                   from, to);
        else
            out.accounts += p.rows("SELECT A.rowid, A.ACCTCODE, A.DESCR, L.DESC, L.REF, L.REASON, L.TRANNUM, L.TRANDATE, "
                                   "L.AMOUNT, L.GSTAMT, L.BUSAMT "
                                       + where + "ORDER BY A.ACCTCODE, A.rowid, L.TRANDATE, L.rowid",
                                   from, to);
        (type[0] == 'I' ? out.income : out.expenses) = p.sums(kSums + where, from, to);
    }
    return out;
}

// The all-journal audit: every line of the company by account code and date, and the two sums.
PlainSections plainAudit(const Plain &p, const QDate &from, const QDate &to)
{
    PlainSections out;
    // Reads all account types in a single sorted list. The two sums that follow are limited to INC
    // and EXP, so a line of another type would add to the count but to neither sum.
    out.accounts = p.rows("SELECT A.ACCTCODE, L.DESC, L.REF, L.REASON, L.TRANNUM, L.TRANDATE, L.AMOUNT, L.GSTAMT, "
                          "L.BUSAMT "
                              + kAccountLines + "ORDER BY A.ACCTCODE, L.TRANDATE, L.rowid",
                          from, to);
    out.income = p.sums(kSums + kAccountLines + "AND A.TYPECODE = 'INC'", from, to);
    out.expenses = p.sums(kSums + kAccountLines + "AND A.TYPECODE = 'EXP'", from, to);
    return out;
}

bool sameSums(const journal::Sums &a, const std::vector<double> &b)
{
    // The size test comes first because sums returns an empty vector when its statement fails;
    // that counts as a disagreement and keeps the indexes in range.
    return b.size() == 4 && cents(a.amount) == cents(b[0]) && cents(a.gst) == cents(b[1])
           && cents(a.busAmt) == cents(b[2]) && a.lines == qint64(b[3]);
}

// Counts in the same unit as PlainSections::accounts: one per account for the summary, otherwise
// the lines under each account, over both sections.
int linesOf(const journal::SectionReportData &d, bool summary)
{
    int n = 0;
    for (const journal::EntrySection *s : {&d.income, &d.expenses})
        for (const journal::AccountEntries &a : s->accounts)
            n += summary ? 1 : int(a.lines.size());
    return n;
}

}  // namespace

int main(int argc, char **argv)
{
    // Lets the program run without a display. Qt picks its platform when the application object is
    // built, so this has to come before it; a value already set by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2])
                                    : QDir::temp().filePath(QStringLiteral("tallyvane-finance-%1").arg(rows));
    data::declareApplicationSchema();
    QDir(folder).mkpath(QStringLiteral("program"));
    db::setProgramFolder(QDir(folder).filePath(QStringLiteral("program")));

    const auto started = Clock::now();
    // Clamped to 2 to 10: 1 becomes 2 and 50 becomes 10. Text that isn't a number reads as 0 and
    // so also becomes 2. To give the years, a third argument must be present; a word other than
    // the two known ones leaves the full run on.
    const int years = argc > 4 ? std::clamp(std::atoi(argv[4]), 2, 10) : 10;
    const bench::FinanceBook book = bench::financeBook(folder, rows, years);
    std::printf("%s the book of %d cash-journal lines in %d years in %s (%.1f s)\n", book.generated ? "Generated" : "Found",
                rows, years, qPrintable(book.dataFolder), std::chrono::duration<double>(Clock::now() - started).count());
    // The alias is pointed at the book before forAlias opens it. The plain connection below then
    // takes its path from that same database, so both sides read one file.
    db::setAliasFolder(QStringLiteral("KDW"), book.dataFolder);
    db::Database database = db::Database::forAlias();
    if (!database.isOpen()) {
        std::fprintf(stderr, "%s\n", qPrintable(db::Database::lastOpenError().toString()));
        return 1;
    }
    // "assets" as the third argument runs only the fixed-asset register's part.
    if (argc > 3 && QByteArray(argv[3]) == "assets") {
        const bool agreed = bench::assetBench(book, folder);
        std::printf("%s\n", agreed ? "Program and plain SQLite agree to the cent." : "FIGURES DISAGREE.");
        return agreed ? 0 : 1;
    }
    // "statements" as the third argument runs only the financial statements' part.
    if (argc > 3 && QByteArray(argv[3]) == "statements") {
        const bool agreed = bench::statementsBench(book, folder);
        std::printf("%s\n", agreed ? "Program and plain SQLite agree to the cent." : "FIGURES DISAGREE.");
        return agreed ? 0 : 1;
    }
    Plain plain;
    // A separate connection to the same file, with its own page cache, so neither side is served
    // from pages the other has loaded.
    sqlite3_open(QFile::encodeName(database.filePath()).constData(), &plain.db);
    const QDate from = book.openFrom, to = book.openTo;
    bool allAgree = true;

    std::printf("%-58s %13s %13s %8s\n", "GST return, 1 February to 31 March 2025", "program", "plain SQLite", "ratio");
    for (const char basis : {'P', 'I', 'H'}) {
        database.exec(QStringLiteral("UPDATE LQCNTRL SET GSTTYPE = :sType WHERE COYCODE = 1"),
                      {{QStringLiteral("sType"), QString(QLatin1Char(basis))}});
        std::optional<gst::Calculation> calc;
        const double program = timeIt([&] { calc = gst::calculateReturn(database, 1, from, to, 0.0, 0.0); });
        PlainBoxes hand;
        const double byHand = timeIt([&] { hand = plainReturn(plain, basis, from, to); });
        // No result from the program counts as a disagreement. One mismatch clears allAgree for
        // good, but the remaining parts still run and print.
        const bool same = calc && agree(calc->boxes, hand);
        allAgree = allAgree && same;
        printRow(qPrintable(QStringLiteral("Recalc, basis %1%2").arg(QLatin1Char(basis)).arg(same ? "" : " DISAGREE")),
               program, byHand);
        if (basis == 'I')
            std::printf("    boxes 5 %.2f, 6 %.2f, 8 %.2f, 11 %.2f, 12 %.2f, 13 %.2f, 15 %.2f\n", calc->boxes.box5,
                        calc->boxes.box6, calc->boxes.box8, calc->boxes.box11, calc->boxes.box12, calc->boxes.box13,
                        calc->boxes.box15);
    }

    const struct {
        char basis;
        const gst::AuditDefinition &layout;
    } audits[] = {{'P', TGSTAuditRptForm::layout()},
                  {'I', TGSTInvoicesForm::layout()},
                  {'H', TGSTHybridAuditRptForm::layout()}};
    std::optional<gst::AuditData> paymentsAudit;
    for (const auto &a : audits) {
        std::optional<gst::AuditData> data;
        const double program = timeIt([&] { data = gst::readAudit(database, a.layout, 1, from, to); });
        int handRows = 0;
        const double byHand = timeIt([&] { handRows = plainAuditRows(plain, a.basis, from, to); });
        // Only the number of rows is compared here; the figures were checked in the Recalc loop
        // above.
        const bool same = data && data->rows.size() == handRows;
        allAgree = allAgree && same;
        printRow(qPrintable(QStringLiteral("audit rows, basis %1 (%2 rows)%3")
                              .arg(QLatin1Char(a.basis))
                              .arg(data ? data->rows.size() : 0)
                              .arg(same ? "" : " DISAGREE")),
               program, byHand);
        // Kept for the layout and PDF timings, so they need no further read of the database.
        if (a.basis == 'P')
            paymentsAudit = data;
    }
    if (paymentsAudit) {
        int pages = 0;
        const double layout = timeIt(
            [&] { pages = gst::auditReport(TGSTAuditRptForm::layout(), *paymentsAudit)->render().pageCount(); }, {}, 3);
        // Rendered once more outside the clock, so the next timing covers writing the PDF and not
        // the layout.
        const report::Document doc = gst::auditReport(TGSTAuditRptForm::layout(), *paymentsAudit)->render();
        const QString pdf = QDir(folder).filePath(QStringLiteral("audit.pdf"));
        const double writing = timeIt([&] { report::exportPdf(doc, pdf); }, {}, 3);
        std::printf("%-58s %10.2f ms\n", qPrintable(QStringLiteral("payments audit laid out (%1 pages)").arg(pages)),
                    layout);
        std::printf("%-58s %10.2f ms\n", "payments audit written as PDF", writing);
    }

    // The finalise, on a copy put back between runs.
    const QString copyFolder = QDir(folder).filePath(QStringLiteral("finalise"));
    QDir().mkpath(copyFolder);
    const QString copyFile = QDir(copyFolder).filePath(db::Database::fileName());
    // Clears the copy an earlier run may have left in the folder, so the backup starts from no
    // file.
    QFile::remove(copyFile);
    if (!database.backupTo(copyFile)) {
        std::fprintf(stderr, "%s\n", qPrintable(database.lastError().toString()));
        return 1;
    }
    db::Database copy = db::Database::open(copyFolder, db::Schema::application(), false);
    // plainFinalise always works on basis I, so the program's side must be set to the same one for
    // the boxes to agree.
    copy.exec(QStringLiteral("UPDATE LQCNTRL SET GSTTYPE = 'I' WHERE COYCODE = 1"));
    Plain plainCopy;
    sqlite3_open(QFile::encodeName(copyFile).constData(), &plainCopy.db);
    // The program's connection and this one take turns writing to the copy. With the timeout
    // SQLite retries for up to five seconds on a locked file instead of failing at once.
    sqlite3_busy_timeout(plainCopy.db, 5000);
    gst::FinaliseOutcome done;
    // Every run needs an open period, since finalising marks the rows it counts. The undo goes
    // through the plain connection and is not timed.
    const double program = timeIt([&] { done = gst::finaliseReturn(copy, {1, from, to, 0.0, 0.0}); },
                                  [&] { unfinalise(plainCopy, from, to); }, 5);
    PlainBoxes hand;
    // The undo before the first run here also removes what the program's last finalise left
    // behind; without it the plain side would find no open rows.
    const double byHand = timeIt([&] { hand = plainFinalise(plainCopy, from, to); },
                                 [&] { unfinalise(plainCopy, from, to); }, 5);
    const bool same = done.ok && agree(done.boxes, hand);
    allAgree = allAgree && same;
    printRow(qPrintable(QStringLiteral("finalise, basis I%1").arg(same ? "" : " DISAGREE")), program, byHand);
    // Leaves the copy with its period open again for the budget and cross-tab parts, which use the
    // same file.
    unfinalise(plainCopy, from, to);

    // The journal-entry reports: the summary over the whole history, the all-journal audit and
    // one department's report over one financial year.
    const QDate yearFrom(2023, 4, 1), yearTo(2024, 3, 31);
    std::printf("%-58s %13s %13s %8s\n", "Journal-entry reports", "program", "plain SQLite", "ratio");
    {
        // No From date is set, so the plain query takes its start from sel.startDate(), and both
        // sides cover the same span.
        journal::ReportSelection sel;
        sel.iCoyCode = 1;
        sel.dToDate = book.lastDay;
        std::optional<journal::SectionReportData> data;
        const double program = timeIt([&] { data = journal::readSectionReport(database, journal::ReportKind::Summary, sel); });
        PlainSections hand;
        // These conditions have to match what the program's summary leaves out: accounts with
        // ALLOCPER 100 and lines whose BNKTRNLNK is 1-1-1. A change on one side alone would show
        // as DISAGREE.
        const QByteArray summary = "AND IFNULL(A.ALLOCPER, 0) <> 100 AND IFNULL(L.BNKTRNLNK, '') <> '1-1-1' ";
        const double byHand = timeIt([&] { hand = plainSections(plain, summary, true, sel.startDate(), sel.dToDate); });
        const bool same = data && linesOf(*data, true) == hand.accounts && sameSums(data->income.total, hand.income)
                          && sameSums(data->expenses.total, hand.expenses);
        allAgree = allAgree && same;
        printRow(qPrintable(QStringLiteral("summary, no From date (%1 accounts)%2")
                                .arg(data ? linesOf(*data, true) : 0)
                                .arg(same ? "" : " DISAGREE")),
                 program, byHand);
    }
    std::optional<journal::LineListData> yearAudit;
    // Shared by the all-journal audit, the department report, which copies it and adds a link
    // code, and the layout of the audit further down.
    journal::ReportSelection year;
    year.iCoyCode = 1;
    year.bFromDate = true;
    year.dFromDate = yearFrom;
    year.dToDate = yearTo;
    {
        const double program =
            timeIt([&] { yearAudit = journal::readLineList(database, journal::ReportKind::AllJournalAudit, year); });
        PlainSections hand;
        const double byHand = timeIt([&] { hand = plainAudit(plain, yearFrom, yearTo); });
        const bool same = yearAudit && int(yearAudit->lines.size()) == hand.accounts
                          && sameSums(yearAudit->income, hand.income) && sameSums(yearAudit->expenses, hand.expenses);
        allAgree = allAgree && same;
        printRow(qPrintable(QStringLiteral("all-journal audit, 2023-24 (%1 lines)%2")
                                .arg(yearAudit ? yearAudit->lines.size() : 0)
                                .arg(same ? "" : " DISAGREE")),
                 program, byHand);
    }
    {
        journal::ReportSelection dept = year;
        dept.sLinkCode = QStringLiteral("1-1");
        std::optional<journal::SectionReportData> data;
        const double program =
            timeIt([&] { data = journal::readSectionReport(database, journal::ReportKind::Department, dept); });
        PlainSections hand;
        const double byHand = timeIt([&] { hand = plainSections(plain, "AND A.LINKCODE = '1-1' ", false, yearFrom, yearTo); });
        const bool same = data && linesOf(*data, false) == hand.accounts && sameSums(data->income.total, hand.income)
                          && sameSums(data->expenses.total, hand.expenses);
        allAgree = allAgree && same;
        printRow(qPrintable(QStringLiteral("department 1-1, 2023-24 (%1 lines)%2")
                                .arg(data ? linesOf(*data, false) : 0)
                                .arg(same ? "" : " DISAGREE")),
                 program, byHand);
    }
    if (yearAudit) {
        int pages = 0;
        // Builds the report afresh on each call, so the timing covers both building and rendering
        // it. It reads yearAudit by reference and is only used where that has a value.
        const auto layout = [&] {
            return journal::lineListReport(journal::ReportKind::AllJournalAudit, false, year, *yearAudit,
                                           QStringLiteral("Audit report"));
        };
        const double laying = timeIt([&] { pages = layout()->render().pageCount(); }, {}, 3);
        const report::Document doc = layout()->render();
        const QString pdf = QDir(folder).filePath(QStringLiteral("journal-audit.pdf"));
        const double writing = timeIt([&] { report::exportPdf(doc, pdf); }, {}, 3);
        std::printf("%-58s %10.2f ms\n", qPrintable(QStringLiteral("year's audit laid out (%1 pages)").arg(pages)), laying);
        std::printf("%-58s %10.2f ms\n", "year's audit written as PDF", writing);
        QFile::remove(pdf);
    }

    // Budgets, on the same copy.
    std::printf("%-58s %13s %13s %8s\n", "Budgets, one a month per account", "program", "plain SQLite", "ratio");
    // The call stands to the left of && so that it runs even after an earlier disagreement; the
    // other way round, a false allAgree would skip it.
    allAgree = bench::benchBudgets(copy, plainCopy.db, 1) && allAgree;

    // The cross-tab reports, on the same copy with its budgets.
    std::printf("%-58s %13s %13s %8s\n", "Actual against budget, actuals to date", "program", "plain SQLite", "ratio");
    // Must follow the budgets, because it reports against the ones that step leaves in the copy.
    allAgree = bench::benchCrossTabs(copy, plainCopy.db, 1, folder) && allAgree;

    sqlite3_close(plainCopy.db);
    sqlite3_close(plain.db);
    allAgree = bench::statementsBench(book, folder) && allAgree;
    std::printf("%s\n", allAgree ? "Program and plain SQLite agree to the cent." : "FIGURES DISAGREE.");
    // The exit code follows the comparisons, not the timings, so a script can detect wrong figures
    // without reading the output.
    return allAgree ? 0 : 1;
}
