/*
 * Times the program's trial balance, balance sheet, income statement and supplier payables, and
 * checks their totals against figures worked out from plain SQLite reads of the same database
 * file. statementsBench prepares a copy of the book with extra rows, then runs the two sides in
 * turn and prints a line for each comparison. On the plain side readByHand fills a HandBook, and
 * the hand functions turn it into totals, which are compared in whole cents. The rows must be
 * added to a copy only once, and defineRules must run on a connection before a query there uses
 * the money functions. Timings are only printed; the returned bool depends on agreement alone.
 */
#include "StatementsBench.h"

#include "FinanceBook.h"

#include "reports/BalanceSheetRpt.h"
#include "reports/FinancialStatements.h"
#include "reports/ProfitLossDepRpt.h"
#include "reports/TrialBalanceRpt.h"

#include "data/InvoiceKeys.h"

#include "platform/db/Database.h"
#include "platform/money/Money.h"
#include "platform/report/Output.h"

#include <QDir>
#include <QFile>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;

// Sorts the timings in milliseconds and takes the one at index size / 2: with 5 runs that is index
// 2, the true middle, and with an even number the upper of the two middle ones. runs must be at
// least 1, or there is no element to return. Whatever fn assigns through its captures is left from
// the last run, and the callers use that as the result.
double medianOf(const std::function<void()> &fn, int runs)
{
    std::vector<double> t;
    for (int r = 0; r < runs; ++r) {
        const auto start = Clock::now();
        fn();
        t.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

// Amounts are compared as whole cents, because sums of doubles reached in a different order can
// differ in their last bits. llround takes halves away from zero, so a credit rounds as the mirror
// image of the same debit.
qint64 cents(double v) { return std::llround(v * 100.0); }
double round2(double v) { return double(cents(v)) / 100.0; }

// These two dates are bound as ?1 and ?2 in the plain queries and passed to the program's
// functions, so both sides cover the same year. Both ends are inclusive.
const QDate kFrom(2023, 4, 1);
const QDate kTo(2024, 3, 31);

// What suppliers are owed at To with its shares, charge by charge: the best plain read takes the
// charges still owing now through their tag (its condition stated as it stands), and those a
// payment line after To pays, found from those lines; the rule itself reads every charge entered.
#define TV_CHARGE_SHARES                                                                                          \
    "SELECT C.AMOUNT, C.BUSAMT, CASE WHEN C.HASGST = 1 THEN SHAREOF(C.BUSAMT, C.AMOUNT, C.GSTAMOUNT) ELSE 0 END " \
    "AS CLAIM, ROUND(IFNULL(C.AMOUNT, 0) - IFNULL(C.AMTPAID, 0) - IFNULL(C.TOTCREDIT, 0) + IFNULL(C.TOTDEBIT, 0) + " \
    "(SELECT TOTAL(P.TOT_AMT) FROM LQCHQDET P WHERE P.INVSUPCOY = C.INVSUPCOY AND P.CHQDATE > ?2), 2) AS DUE "    \
    "FROM CREDITORS C WHERE ?1 = ?1 AND "
// The balance still owing now. Each column goes through IFNULL, so the test gives true or false
// and not NULL; that lets kOwed use it in one branch and its NOT in the other without losing or
// doubling a charge.
#define TV_CHARGE_OWING "ROUND(IFNULL(C.AMOUNT, 0) - IFNULL(C.AMTPAID, 0) - IFNULL(C.TOTCREDIT, 0) + IFNULL(C.TOTDEBIT, 0), 2) <> 0"
// DUE adds back what was paid after To. A charge of 115 paid in full in May 2024 owes 0 now, so
// the first branch misses it; the second finds it through its payment line and its DUE is 0 + 115
// = 115. IN takes a charge once even if several later lines pay it. CROSS JOIN makes SQLite start
// from the payment lines, and the unary plus keeps those two conditions from being answered
// through an index. ?1 = ?1 holds for a bound date and filters nothing.
const char *const kOwed =
    "SELECT TOTAL(DUE), TOTAL(SHAREOF(DUE, AMOUNT, BUSAMT)), TOTAL(SHAREOF(DUE, AMOUNT, CLAIM)) FROM (" TV_CHARGE_SHARES
    "C.COYCODE = '1' AND C.ENTRYDATE <= ?2 AND " TV_CHARGE_OWING " UNION ALL " TV_CHARGE_SHARES
    "+C.COYCODE = '1' AND +C.ENTRYDATE <= ?2 AND C.rowid IN (SELECT S.rowid FROM LQCHQDET L CROSS JOIN "
    "CREDITORS S WHERE S.INVSUPCOY = L.INVSUPCOY AND L.COYCODE = 1 AND L.CHQDATE > ?2 AND L.INVSUPCOY <> '') "
    "AND NOT (" TV_CHARGE_OWING "))";
// The same sum without the test on the present balance or the search through payment lines.
// Charges with nothing due add 0 to the first total, so it should equal kOwed's, and
// statementsBench checks that it does.
const char *const kOwedEveryCharge =
    "SELECT TOTAL(DUE), TOTAL(SHAREOF(DUE, AMOUNT, BUSAMT)), TOTAL(SHAREOF(DUE, AMOUNT, CLAIM)) FROM (" TV_CHARGE_SHARES
    "C.COYCODE = '1' AND C.ENTRYDATE <= ?2)";
#undef TV_CHARGE_SHARES
#undef TV_CHARGE_OWING

// The capital accounts set in the copy: asset purchases and sales, loans, income tax.
const char *const kPurchases = "1890";
// Rows carrying this code are kept out of the ordinary income lines in the hand figures and
// brought in separately, net of GST.
const char *const kSales = "1340";
// Shown as a liability on the hand balance sheet, so its loops over income accounts leave this
// code out of the equity and of the period's result.
const char *const kLoans = "1390";
// Read on its own by codeSum for the balance sheet's other assets, so the loop over expense
// accounts there must skip it or it would count twice.
const char *const kTax = "1980";

// A thin wrapper over a connection it does not own: whoever opens db also closes it. Errors are
// printed and the caller carries on, so a bad statement shows on stderr and not as an exception.
struct Sql {
    sqlite3 *db = nullptr;
    void exec(const char *sql) const
    {
        char *error = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            std::fprintf(stderr, "%s: %s\n", sql, error ? error : "");
            sqlite3_free(error);
        }
    }
    // Rows of a query with ?1 From and ?2 To bound, each as its columns.
    std::vector<std::vector<QVariant>> rows(const char *sql) const
    {
        // A query that cannot be prepared gives no rows, the same as a query that finds none; only
        // the message on stderr tells them apart.
        sqlite3_stmt *s = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(db));
            return {};
        }
        // ISO dates sort as text in date order, which is what the BETWEEN and <= conditions in the
        // queries rely on.
        const QByteArray f = kFrom.toString(Qt::ISODate).toLatin1(), t = kTo.toString(Qt::ISODate).toLatin1();
        sqlite3_bind_text(s, 1, f.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 2, t.constData(), -1, SQLITE_TRANSIENT);
        std::vector<std::vector<QVariant>> out;
        while (sqlite3_step(s) == SQLITE_ROW) {
            std::vector<QVariant> row;
            for (int c = 0; c < sqlite3_column_count(s); ++c) {
                // Only text stays text. Everything else is read as a double, so whole numbers and
                // row ids arrive as doubles and NULL arrives as 0.
                if (sqlite3_column_type(s, c) == SQLITE_TEXT)
                    row.push_back(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, c))));
                else
                    row.push_back(sqlite3_column_double(s, c));
            }
            out.push_back(row);
        }
        sqlite3_finalize(s);
        return out;
    }
    // For queries that give one row of totals: an aggregate without GROUP BY returns exactly one
    // row even over an empty table, and TOTAL gives 0.0 where SUM would give NULL. If there is no
    // row the result is empty, so an index into it relies on the query having run.
    std::vector<double> sums(const char *sql) const
    {
        std::vector<double> out;
        const auto r = rows(sql);
        if (!r.empty())
            for (const QVariant &v : r.front())
                out.push_back(v.toDouble());
        return out;
    }
};

// The rows the statements read that the GST book leaves out, added to the copy once.
void addStatementRows(const Sql &s)
{
    // One transaction around all the inserts, so SQLite commits once and not after each of the
    // several thousand statements.
    s.exec("BEGIN");
    // The codes marked 0 are balance-sheet accounts, the others profit and loss. Of the four
    // capital accounts, 1390 and 1980 get 0 while 1340 and 1890 get 1, so the last two have to be
    // left out of the profit and loss lines by code.
    s.exec("UPDATE LQACCDET SET INCLPL = CASE WHEN ACCTCODE BETWEEN '1350' AND '1390' "
           "OR ACCTCODE BETWEEN '1900' AND '1980' THEN 0 ELSE 1 END");
    // Turns every twentieth transaction number into a cash line. This must come before the bank
    // lines are inserted below, since that insert skips lines linked to '0-0-0'; the other way
    // round, the same money would stand in both cash and bank.
    s.exec("UPDATE LQACTTR SET BNKLINKNO = '0-0-0', HASBNKACCT = 0 WHERE COYCODE = '1' AND TRANNUM % 20 = 0");
    // One account starts long before From and the other exactly on it, so both of those cases of
    // the opening-balance rule in tbBank are exercised.
    s.exec("INSERT INTO LQBNKACT (COYCODE, ACCTNO, BANKLINK, \"DESC\", STARTDATE, OPENBAL) VALUES "
           "('1', 'ANZ-01', '1-ANZ-01', 'Cheque account', '2015-04-01', 10000), "
           "('1', 'ANZ-02', '1-ANZ-02', 'Savings', '2023-04-01', 500)");
    s.exec("INSERT INTO LQBNKTR (COYCODE, BANKACCT, BANKLINK, TRANDATE, AMOUNT) SELECT 1, "
           "CASE WHEN TRANNUM % 10 = 1 THEN 'ANZ-02' ELSE 'ANZ-01' END, "
           "CASE WHEN TRANNUM % 10 = 1 THEN '1-ANZ-02' ELSE '1-ANZ-01' END, TRANDATE, "
           "CASE TRANTYPE WHEN 'I' THEN AMOUNT ELSE -AMOUNT END FROM LQACTTR "
           "WHERE COYCODE = '1' AND BNKLINKNO <> '0-0-0' AND (TRANNUM % 10 <> 1 OR TRANDATE >= '2023-04-01')");
    // The same four codes as the constants above. They must stay in step, or the program and the
    // hand figures would treat different accounts as capital.
    s.exec("INSERT INTO LQDEPCNTR (COYCODE, CAPCODE1, CAPCODE2, CAPCODE3, CAPCODE4, FINYRBEG_D, FINYRBEG_M, "
           "FINYREND_D, FINYREND_M, CURR_YEAR) VALUES (1, '1890', '1340', '1390', '1980', 1, 4, 31, 3, '2024/2025')");
    // A thousand assets over the ten years, each depreciated a tenth of its price a year.
    for (int i = 0; i < 1000; ++i) {
        // Three days apart from 2 April 2015, the last on 16 June 2023, so some assets are bought
        // within the period and count at To but not in the position before From.
        const QDate bought = QDate(2015, 4, 1).addDays(i * 3 + 1);
        // Prices cycle through 37 values from 500.00 to 5018.00.
        const double price = 500.0 + (i % 37) * 125.5;
        const QByteArray key = "1-1890-" + QByteArray::number(9000 + i) + "-1";
        // Every twenty-fifth asset is marked disposed, 40 in all, so that the condition on
        // DISPOSED has rows to leave out.
        const QByteArray insert = "INSERT INTO DEPITEM (COYCODE, SRCHCODE, ITEMDESC, PUR_DATE, PUR_PRICE, CUR_VALUE, "
                                  "DISPOSED, DEPMETHOD, DEP_RATE) VALUES (1, '" + key + "', 'Asset " +
                                  QByteArray::number(i) + "', '" + bought.toString(Qt::ISODate).toLatin1() + "', " +
                                  QByteArray::number(price, 'f', 2) + ", 0, " + (i % 25 == 0 ? "1" : "0") +
                                  ", 'SL', 10)";
        s.exec(insert.constData());
        QDate begins = bought;
        // The first 31 March after the purchase. Bought on 5 April 2015 the first period ends on
        // 31 March 2016; bought on 10 February 2016 it ends on that same date.
        QDate ends(bought.month() >= 4 ? bought.year() + 1 : bought.year(), 3, 31);
        // Each period gets a full tenth, even a short first one. The earliest assets get ten rows,
        // ending 2016 to 2025, which just uses up the price. Rows run a year past To on purpose of
        // the date conditions: asset 1 costs 625.50, has nine rows of 62.55 ended by To, and so
        // stands at 62.55.
        while (ends <= QDate(2025, 3, 31)) {
            const QByteArray row = "INSERT INTO DEPDETAILS (COYCODE, SRCHCODE, PER_BEG, PER_END, DEP_AMOUNT) VALUES (1, '" +
                                   key + "', '" + begins.toString(Qt::ISODate).toLatin1() + "', '" +
                                   ends.toString(Qt::ISODate).toLatin1() + "', " +
                                   QByteArray::number(price / 10.0, 'f', 6) + ")";
            s.exec(row.constData());
            begins = ends.addDays(1);
            ends = ends.addYears(1);
        }
    }
    s.exec("COMMIT");
}

// ---- the figures by hand

// The program's money rules for plain SQLite: what a private purchase may claim, a part's share,
// the part of a receipt that recovers a bad debt.
void callDoubles(sqlite3_context *c, int n, sqlite3_value **v, double (*f)(const double *))
{
    // Arguments that are not passed stay 0, and sqlite3_value_double reads NULL as 0, so a missing
    // column acts as a zero amount. The array holds four, the most that the functions registered
    // below take.
    double a[4] = {0, 0, 0, 0};
    for (int i = 0; i < n && i < 4; ++i)
        a[i] = sqlite3_value_double(v[i]);
    sqlite3_result_double(c, f(a));
}
void defineRules(sqlite3 *db)
{
    // The functions call the program's own money code, so the two sides share its rounding, and a
    // difference points to how the rows were read or added up. Functions belong to one connection,
    // so a new connection needs this call before it runs these queries. The lambdas capture
    // nothing because SQLite takes plain function pointers.
    sqlite3_create_function(db, "GSTCLAIM", 4, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                            [](sqlite3_context *c, int n, sqlite3_value **v) {
                                callDoubles(c, n, v, [](const double *a) { return money::businessGstClaim(a[0], a[1], a[2], a[3]); });
                            },
                            nullptr, nullptr);
    sqlite3_create_function(db, "SHAREOF", 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                            [](sqlite3_context *c, int n, sqlite3_value **v) {
                                callDoubles(c, n, v, [](const double *a) { return money::gstShare(a[0], a[1], a[2]); });
                            },
                            nullptr, nullptr);
    sqlite3_create_function(db, "RECOVERED", 4, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                            [](sqlite3_context *c, int n, sqlite3_value **v) {
                                callDoubles(c, n, v, [](const double *a) { return data::recoveredByReceipt(a[0], a[1], a[2], a[3]); });
                            },
                            nullptr, nullptr);
}

// The account-lines rule and a line's sense for its account, by hand.
const char *const kLinked =
    "G.ACCTCODE = A.ACCTCODE AND (G.LINKCODE = A.LINKCODE OR (A.LINKCODE IN ('0', '', '1-0') "
    "AND G.LINKCODE IN ('0', '', '1', '1-0')))";
const char *const kSign = "(CASE WHEN (A.TYPECODE = 'INC' AND G.T = 'E') OR (A.TYPECODE = 'EXP' AND G.T = 'I') THEN -1 ELSE 1 END)";

// Four sums over the same lines, because the statements differ in what they count. s is the
// business amount with GST; the others are net of GST, with summed over all lines, byLine over
// those whose business amount is not zero in cents, and statement over those whose full amount is
// not. anyAmount tells whether a line with such a full amount exists.
struct HandAccount {
    QString code, type;
    bool pl = false;
    double s = 0, summed = 0, byLine = 0, statement = 0;
    bool anyAmount = false;
};

// Every account's sums over the period or up to To, in the lines' sense; partly private
// expenses count the GST they may claim.
std::vector<HandAccount> handAccounts(const Sql &s, bool upToTo)
{
    // The text must begin with TRANDATE, since the second query puts "L." directly in front of it.
    const QByteArray dates = upToTo ? "TRANDATE <= ?2 AND ?1 = ?1" : "TRANDATE BETWEEN ?1 AND ?2";
    // Lines are summed by code, link and type first and joined to the accounts afterwards. The
    // LEFT JOIN keeps accounts without lines, with zero sums. Accounts with ALLOCPER 100 are left
    // out altogether.
    const QByteArray sql =
        QByteArray("SELECT A.ACCTCODE, A.TYPECODE, IFNULL(A.INCLPL, 0), A.ROWID, TOTAL(") + kSign + " * G.S), TOTAL("
        + kSign + " * G.V), TOTAL(" + kSign + " * G.W), TOTAL(" + kSign + " * G.X), MAX(IFNULL(G.N, 0)) "
        "FROM LQACCDET A LEFT JOIN (SELECT ACCTCODE, LINKCODE, TRANTYPE AS T, "
        "TOTAL(BUSAMT) AS S, TOTAL(BUSAMT - GSTAMT) AS V, "
        "TOTAL(CASE WHEN ROUND(BUSAMT, 2) <> 0 THEN BUSAMT - GSTAMT END) AS W, "
        "TOTAL(CASE WHEN ROUND(AMOUNT, 2) <> 0 THEN BUSAMT - GSTAMT END) AS X, "
        "MAX(ROUND(AMOUNT, 2) <> 0) AS N FROM LQACTTR WHERE COYCODE = '1' AND IFNULL(REASON, '') <> 'TRAN' AND "
        + dates + " GROUP BY ACCTCODE, LINKCODE, TRANTYPE) G ON " + kLinked
        + " WHERE A.COYCODE = '1' AND IFNULL(A.ALLOCPER, 0) <> 100 GROUP BY A.ROWID ORDER BY A.ACCTCODE, A.ROWID";
    const QByteArray excessSql =
        QByteArray("SELECT A.ROWID, TOTAL(CASE L.TRANTYPE WHEN 'E' THEN 1 WHEN 'I' THEN -1 ELSE 0 END * "
                   "(L.GSTAMT - GSTCLAIM(L.GSTAMT, L.AMOUNT, 100 - A.ALLOCPER, 15))) FROM LQACCDET A JOIN LQACTTR L ON "
                   "L.COYCODE = A.COYCODE AND L.ACCTCODE = A.ACCTCODE AND (L.LINKCODE = A.LINKCODE OR (A.LINKCODE IN "
                   "('0', '', '1-0') AND L.LINKCODE IN ('0', '', '1', '1-0'))) WHERE A.COYCODE = '1' AND A.TYPECODE = 'EXP' "
                   "AND A.ALLOCPER BETWEEN 1 AND 99 AND IFNULL(L.REASON, '') <> 'TRAN' AND L.")
        + dates + " GROUP BY A.ROWID";
    // Keyed by the account's row id, because codes can repeat under different links. The ids
    // arrive as doubles in both queries and so match exactly; an account with no excess is created
    // here with 0 when it is looked up.
    std::map<double, double> excess;
    for (const auto &r : s.rows(excessSql.constData()))
        excess[r[0].toDouble()] = r[1].toDouble();
    std::vector<HandAccount> out;
    for (const auto &r : s.rows(sql.constData())) {
        HandAccount a;
        a.code = r[0].toString();
        a.type = r[1].toString();
        a.pl = r[2].toDouble() == 1.0;
        const double x = excess[r[3].toDouble()];
        a.s = r[4].toDouble();
        a.summed = r[5].toDouble() + (a.type == QLatin1String("EXP") ? x : 0.0);
        a.byLine = r[6].toDouble() + (a.type == QLatin1String("EXP") ? x : 0.0);
        a.statement = r[7].toDouble() + (a.type == QLatin1String("EXP") ? x : 0.0);
        a.anyAmount = r[8].toDouble() != 0.0;
        out.push_back(a);
    }
    return out;
}

// Plain totals as read, mostly unrounded; the hand functions round them at the points their
// statements need. A member ending in G holds the GST part of the one before it. For the income
// statement upTo, before, the cash figures and the banks stay empty or zero.
struct HandBook {
    std::vector<HandAccount> period, upTo, before;
    double cashPrior = 0, cashPeriod = 0, drawings = 0;
    double inv = 0, invG = 0, cr = 0, crG = 0, dr = 0, drG = 0, rc = 0, rcG = 0, rf = 0, rfG = 0;
    double wo = 0, woG = 0, rec = 0, recG = 0;
    double owing = 0, owingBus = 0, owingGst = 0;
    double gstE = 0, gstI = 0;
    // The columns are used by index in tbBank and handBalanceSheet, so their order must match the
    // query in readByHand. The first two are 0 or 1, from comparisons in SQL.
    std::vector<std::vector<double>> banks;  // start after From?, start = From?, open, prior, period, upto
    // Decides more than the asset value: while it is above zero the purchases account is left out
    // of the expenses, since those purchases are shown as assets.
    int held = 0;
    double heldValues = 0, priorPrices = 0, priorDep = 0, depPeriod = 0;
    double sales = 0, salesG = 0, loansUpTo = 0, taxPeriod = 0;
};

// Which statement the hand figures are for: each reads only what its statement needs.
enum class HandFor { TrialBalance, BalanceSheet, IncomeStatement };

// Runs the plain reads and leaves the arithmetic to the hand functions. Only IncomeStatement
// shortens the work; the other two values lead to the same reads. handTrialBalance and
// handBalanceSheet take before.front(), so they need a book read for one of those two.
HandBook readByHand(const Sql &s, HandFor what)
{
    HandBook h;
    const bool forIncome = what == HandFor::IncomeStatement;
    h.period = handAccounts(s, false);
    if (!forIncome)
        h.upTo = handAccounts(s, true);
    if (!forIncome) {
        // Money in less money out of every account's cash lines; the private shares of the rest.
        const auto cash = s.rows(
            "SELECT TOTAL(CASE WHEN L.TRANDATE < ?1 THEN M END), TOTAL(CASE WHEN L.TRANDATE >= ?1 THEN M END) FROM "
            "(SELECT L.TRANDATE, CASE WHEN L.TRANTYPE = 'I' THEN L.BUSAMT WHEN L.TRANTYPE = 'E' THEN -L.BUSAMT "
            "WHEN A.TYPECODE = 'INC' THEN L.BUSAMT ELSE -L.BUSAMT END AS M FROM LQACCDET A JOIN LQACTTR L ON "
            "L.COYCODE = A.COYCODE AND L.ACCTCODE = A.ACCTCODE AND (L.LINKCODE = A.LINKCODE OR (A.LINKCODE IN "
            "('0', '', '1-0') AND L.LINKCODE IN ('0', '', '1', '1-0'))) WHERE A.COYCODE = '1' "
            "AND IFNULL(A.ALLOCPER, 0) <> 100 AND L.BNKLINKNO = '0-0-0' AND IFNULL(L.REASON, '') <> 'TRAN' "
            "AND L.TRANDATE <= ?2) L");
        // Split at From: what came earlier goes into the opening position, and both parts together
        // make the cash balance at To.
        h.cashPrior = cash.front()[0].toDouble();
        h.cashPeriod = cash.front()[1].toDouble();
        h.drawings = s.sums(
            "SELECT TOTAL(CASE WHEN L.TRANTYPE = 'E' THEN 1 WHEN L.TRANTYPE = 'I' THEN -1 WHEN A.TYPECODE = 'INC' THEN -1 "
            "ELSE 1 END * (L.AMOUNT - L.BUSAMT)) FROM LQACCDET A JOIN LQACTTR L ON L.COYCODE = A.COYCODE "
            "AND L.ACCTCODE = A.ACCTCODE AND (L.LINKCODE = A.LINKCODE OR (A.LINKCODE IN ('0', '', '1-0') AND "
            "L.LINKCODE IN ('0', '', '1', '1-0'))) WHERE A.COYCODE = '1' AND IFNULL(L.BNKLINKNO, '') <> '0-0-0' "
            "AND IFNULL(L.REASON, '') <> 'TRAN' AND L.TRANDATE BETWEEN ?1 AND ?2")[0];
        // The balance-sheet income accounts before From, for the opening position.
        const QByteArray before = QByteArray("SELECT TOTAL(") + kSign + " * (G.V)) FROM LQACCDET A JOIN (SELECT ACCTCODE, "
                                  "LINKCODE, TRANTYPE AS T, TOTAL(BUSAMT - GSTAMT) AS V FROM LQACTTR WHERE COYCODE = '1' "
                                  "AND IFNULL(REASON, '') <> 'TRAN' AND TRANDATE < ?1 AND ?2 = ?2 GROUP BY ACCTCODE, "
                                  "LINKCODE, TRANTYPE) G ON " + kLinked + " WHERE A.COYCODE = '1' AND IFNULL(A.ALLOCPER, 0) "
                                  "<> 100 AND A.TYPECODE = 'INC' AND IFNULL(A.INCLPL, 0) <> 1 AND A.ACCTCODE <> '" + kSales + "'";
        // The single element that the opening calculations take with before.front(). Only summed
        // is set.
        HandAccount b;
        b.summed = s.sums(before.constData())[0];
        h.before.push_back(b);
    }
    const auto codeSum = [&s](const char *code, const char *dates) {
        const QByteArray sql = QByteArray("SELECT TOTAL(CASE WHEN L.TRANTYPE = (CASE (SELECT C.TYPECODE FROM LQACCDET C "
                                          "WHERE C.COYCODE = '1' AND C.ACCTCODE = '") + code + "' ORDER BY C.ROWID LIMIT 1) "
                                          "WHEN 'INC' THEN 'E' ELSE 'I' END) THEN -1 ELSE 1 END * L.BUSAMT), TOTAL(CASE WHEN "
                                          "L.TRANTYPE = (CASE (SELECT C.TYPECODE FROM LQACCDET C WHERE C.COYCODE = '1' AND "
                                          "C.ACCTCODE = '" + code + "' ORDER BY C.ROWID LIMIT 1) WHEN 'INC' THEN 'E' ELSE 'I' END) "
                                          "THEN -1 ELSE 1 END * L.GSTAMT) FROM LQACTTR L WHERE L.COYCODE = '1' AND L.ACCTCODE = '"
                                          + code + "' AND IFNULL(L.REASON, '') <> 'TRAN' AND " + dates;
        return s.sums(sql.constData());
    };
    if (!forIncome) {
        // The loan is a balance, so it runs from the first line up to To; tax and sales below are
        // taken for the period only.
        h.loansUpTo = codeSum(kLoans, "L.TRANDATE <= ?2 AND ?1 = ?1")[0];
        h.taxPeriod = codeSum(kTax, "L.TRANDATE BETWEEN ?1 AND ?2")[0];
        const auto sales = codeSum(kSales, "L.TRANDATE BETWEEN ?1 AND ?2");
        h.sales = sales[0];
        h.salesG = sales[1];
    }
    // What customers owe: the invoices by their own date, notes, receipts, refunds, write-offs
    // and recoveries with their share of the invoice's GST.
    auto v = s.sums("SELECT TOTAL(A), TOTAL(G) FROM (SELECT D.AMOUNT AS A, D.GSTAMOUNT AS G FROM LQINVOICE I JOIN DEBTORS D "
                    "ON D.INVCLILNK = I.INVCLICOY WHERE I.COYCODE = '1' AND I.INVDATE <= ?2 AND ?1 = ?1 UNION ALL "
                    "SELECT D.AMOUNT, D.GSTAMOUNT FROM DEBTORS D WHERE D.COYCODE = '1' AND D.ENTRYDATE <= ?2 AND NOT EXISTS "
                    "(SELECT 1 FROM LQINVOICE I WHERE I.INVCLICOY = D.INVCLILNK))");
    // NOT EXISTS keeps the two halves of the union apart: a debtor with an invoice goes by the
    // invoice date, one without by its own entry date, and none is counted in both.
    h.inv = v[0];
    h.invG = v[1];
    v = s.sums("SELECT TOTAL(CASE WHEN CRDR = 'CR' AND CLICODE <> '' THEN CRDRAMOUNT END), "
               "TOTAL(CASE WHEN CRDR = 'CR' AND CLICODE <> '' THEN GSTAMT END), "
               "TOTAL(CASE WHEN CRDR = 'DR' AND CLICODE <> '' THEN CRDRAMOUNT END), "
               "TOTAL(CASE WHEN CRDR = 'DR' AND CLICODE <> '' THEN GSTAMT END) "
               "FROM LQNOTES WHERE COYCODE = '1' AND CRDR_DATE <= ?2 AND ?1 = ?1");
    h.cr = v[0], h.crG = v[1], h.dr = v[2], h.drG = v[3];
    // Only rows without a supplier count as customer receipts; in the refunds below, only cheques
    // that name a client do.
    v = s.sums("SELECT TOTAL(AMOUNT), TOTAL(GSTAMT) FROM TRANJOU WHERE COYCODE = '1' AND PAY_DATE <= ?2 "
               "AND IFNULL(SUPPCOY, '') = '' AND ?1 = ?1");
    h.rc = v[0], h.rcG = v[1];
    v = s.sums("SELECT TOTAL(BUSAMT), TOTAL(GSTAMT) FROM LQCHHDR WHERE COYCODE = '1' AND CHQDATE <= ?2 "
               "AND IFNULL(CLICODE, '') <> '' AND ?1 = ?1");
    h.rf = v[0], h.rfG = v[1];
    // The GST in a write-off is its share of the invoice's GST. Where no invoice is found it falls
    // back to 3/23 of the amount, so 115.00 gives 15.00.
    v = s.sums("SELECT TOTAL(W.AMOUNT), TOTAL(COALESCE((SELECT SHAREOF(W.AMOUNT, Z.INVAMOUNT, Z.INVGST) FROM LQINVOICE Z "
               "WHERE Z.COYCODE = W.COYCODE AND Z.INVOICENO = W.INVOICENO ORDER BY Z.ROWID LIMIT 1), "
               "ROUND(W.AMOUNT * 3.0 / 23.0, 2))) FROM WRITEOFF W WHERE W.COYCODE = '1' AND W.ENT_DATE <= ?2 "
               "AND IFNULL(W.INVOICENO, '') <> '' AND ?1 = ?1");
    h.wo = v[0], h.woG = v[1];
    // Each receipt is weighed against what was received before it on the same invoice. Receipts of
    // one day are ordered by row id, so of two on the same date the second sees the first and not
    // the other way round; without that tie-break both would start from the same earlier total.
    // Only invoices with a write-off dated by the day of the receipt take part.
    v = s.sums("SELECT TOTAL(X), TOTAL(COALESCE((SELECT SHAREOF(X, Z.INVAMOUNT, Z.INVGST) FROM LQINVOICE Z WHERE Z.COYCODE = '1' "
               "AND Z.INVOICENO = R.INVOICENO ORDER BY Z.ROWID LIMIT 1), ROUND(X * 3.0 / 23.0, 2))) FROM (SELECT T.INVOICENO, "
               "RECOVERED((SELECT TOTAL(P.AMOUNT) FROM TRANJOU P WHERE P.COYCODE = T.COYCODE AND P.INVOICENO = T.INVOICENO "
               "AND P.CLICODE = T.CLICODE AND IFNULL(P.SUPPCOY, '') = '' AND (+P.PAY_DATE < T.PAY_DATE OR "
               "(+P.PAY_DATE = T.PAY_DATE AND P.ROWID < T.ROWID))), T.AMOUNT, (SELECT D.AMOUNT + IFNULL(D.TOTDEBIT, 0) "
               "- IFNULL(D.TOTCREDIT, 0) - IFNULL(D.REFUND, 0) FROM DEBTORS D WHERE D.INVCLILNK = T.INVOICENO || '-' || "
               "T.CLICODE || '-' || T.COYCODE ORDER BY D.ROWID LIMIT 1), (SELECT TOTAL(W.AMOUNT) FROM WRITEOFF W WHERE "
               "W.INVOICENO = T.INVOICENO AND +W.COYCODE = T.COYCODE AND W.CLICODE = T.CLICODE AND +W.ENT_DATE <= T.PAY_DATE)) "
               "AS X FROM TRANJOU T WHERE T.COYCODE = '1' AND T.PAY_DATE <= ?2 AND ?1 = ?1 AND IFNULL(T.SUPPCOY, '') = '' "
               "AND EXISTS (SELECT 1 FROM WRITEOFF W WHERE W.INVOICENO = T.INVOICENO AND +W.COYCODE = T.COYCODE "
               "AND W.CLICODE = T.CLICODE AND +W.ENT_DATE <= T.PAY_DATE)) R");
    h.rec = v[0], h.recG = v[1];
    // What suppliers are owed: each charge's due amount as at To and its shares.
    v = s.sums(kOwed);
    h.owing = v[0], h.owingBus = v[1], h.owingGst = v[2];
    // A depreciation row belongs to the period its end date falls in, and is taken whole without
    // splitting by days.
    h.depPeriod = s.sums("SELECT TOTAL((SELECT TOTAL(D.DEP_AMOUNT) FROM DEPDETAILS D WHERE D.SRCHCODE = I.SRCHCODE "
                         "AND D.COYCODE = I.COYCODE AND D.PER_END BETWEEN ?1 AND ?2)) FROM DEPITEM I WHERE I.COYCODE = 1 "
                         "AND IFNULL(I.DISPOSED, 0) = 0")[0];
    // Rounded asset by asset before adding, so the total is a sum of whole cents. Assets bought
    // after To are left out, as is depreciation that ends after it.
    v = s.sums("SELECT COUNT(*), TOTAL(ROUND(I.PUR_PRICE - (SELECT TOTAL(D.DEP_AMOUNT) FROM DEPDETAILS D "
               "WHERE D.COYCODE = 1 AND D.SRCHCODE = I.SRCHCODE AND D.PER_END <= ?2), 2)) FROM DEPITEM I "
               "WHERE I.COYCODE = 1 AND I.DISPOSED = 0 AND I.PUR_DATE <= ?2 AND ?1 = ?1");
    h.held = int(v[0]), h.heldValues = v[1];
    // The depreciation and the number of assets held must be read before this return:
    // handNetRevenue subtracts the one, and handPeriodResult tests the other.
    if (forIncome)
        return h;
    // The period's GST, less what partly and wholly private expense lines hold beyond their claim.
    v = s.sums("SELECT TOTAL(CASE WHEN TRANTYPE = 'E' THEN GSTAMT END), TOTAL(CASE WHEN TRANTYPE = 'I' THEN GSTAMT END) "
               "FROM LQACTTR WHERE COYCODE = '1' AND TRANDATE BETWEEN ?1 AND ?2 AND IFNULL(REASON, '') <> 'TRAN'");
    h.gstE = v[0], h.gstI = v[1];
    // Takes in ALLOCPER 100, unlike the excess in handAccounts which stops at 99. The totals above
    // count the lines of wholly private accounts as well, so what those may not claim has to come
    // off here.
    v = s.sums("SELECT TOTAL(CASE WHEN L.TRANTYPE = 'E' THEN X END), TOTAL(CASE WHEN L.TRANTYPE = 'I' THEN X END) FROM (SELECT "
               "L.TRANTYPE, L.GSTAMT - GSTCLAIM(L.GSTAMT, L.AMOUNT, 100 - A.ALLOCPER, 15) AS X FROM LQACCDET A JOIN LQACTTR L "
               "ON L.COYCODE = A.COYCODE AND L.ACCTCODE = A.ACCTCODE AND (L.LINKCODE = A.LINKCODE OR (A.LINKCODE IN "
               "('0', '', '1-0') AND L.LINKCODE IN ('0', '', '1', '1-0'))) WHERE A.COYCODE = '1' AND A.TYPECODE = 'EXP' "
               "AND A.ALLOCPER BETWEEN 1 AND 100 AND IFNULL(L.REASON, '') <> 'TRAN' AND L.TRANDATE BETWEEN ?1 AND ?2) L");
    h.gstE -= v[0];
    h.gstI -= v[1];
    for (const auto &r : s.rows("SELECT B.STARTDATE > ?1, B.STARTDATE = ?1, B.OPENBAL, "
                                "(SELECT TOTAL(AMOUNT) FROM LQBNKTR T WHERE T.COYCODE = 1 AND T.BANKACCT = B.ACCTNO AND T.TRANDATE < ?1), "
                                "(SELECT TOTAL(AMOUNT) FROM LQBNKTR T WHERE T.COYCODE = 1 AND T.BANKACCT = B.ACCTNO AND T.TRANDATE BETWEEN ?1 AND ?2), "
                                "(SELECT TOTAL(AMOUNT) FROM LQBNKTR T WHERE T.COYCODE = 1 AND T.BANKACCT = B.ACCTNO AND T.TRANDATE <= ?2) "
                                "FROM LQBNKACT B WHERE B.COYCODE = '1' ORDER BY B.ROWID")) {
        std::vector<double> b;
        for (const QVariant &x : r)
            b.push_back(x.toDouble());
        h.banks.push_back(b);
    }
    // Assets bought before From and their depreciation ended before From: the part of the assets
    // that belongs in the opening position.
    v = s.sums("SELECT TOTAL(I.PUR_PRICE), TOTAL((SELECT TOTAL(D.DEP_AMOUNT) FROM DEPDETAILS D WHERE D.COYCODE = 1 "
               "AND D.SRCHCODE = I.SRCHCODE AND D.PER_END < ?1)) FROM DEPITEM I WHERE I.COYCODE = 1 "
               "AND I.DISPOSED = 0 AND I.PUR_DATE < ?1 AND ?2 = ?2");
    h.priorPrices = v[0], h.priorDep = v[1];
    return h;
}

// Price less depreciation before From, or 0 when the prices round to nothing, so that depreciation
// alone cannot give a negative opening value.
double priorAssets(const HandBook &h) { return round2(h.priorPrices) == 0 ? 0 : round2(h.priorPrices - h.priorDep); }

// A bank account's balance under the trial balance's rule, and what of it came before From.
double tbBank(const std::vector<double> &b) { return round2((b[0] != 0 ? 0 : round2(b[3])) + (b[1] != 0 ? 0 : b[2]) + round2(b[4])); }

// Customers' balance less write-offs that were not recovered, then the same sum for GST taken off.
// One invoice of 115 with 15 GST and nothing else gives 115 - 15 = 100.
double outstandingNet(const HandBook &h)
{
    const double owing = h.inv - h.cr + h.dr - h.rc - h.rf;
    const double owingG = h.invG - h.crG + h.drG - h.rcG - h.rfG;
    return round2((owing - (h.wo - h.rec)) - (owingG - (h.woG - h.recG)));
}

// The trial balance's two totals from the hand figures, its opening as the dialog works it out.
std::pair<double, double> handTrialBalance(const HandBook &h)
{
    // Income on balance-sheet accounts from before From is taken off here, because those accounts
    // are credited below with their whole balance up to To and not just the period's.
    double opening = round2(h.cashPrior) - round2(h.before.front().summed);
    // Takes the period's lines off the balance again. An account opened earlier with 10000, 200 of
    // lines before From and 300 in the period has balance 10500 and brings 10200. One starting on
    // From with an opening balance of 500 and 120 in the period has balance 120 and brings 0, as
    // its opening balance is not counted.
    for (const auto &b : h.banks)
        opening += round2(tbBank(b) - round2(b[4]));
    opening = round2(round2(opening) + priorAssets(h));
    double debit = 0, credit = 0;
    // A negative opening goes to the debit side as a positive amount: -250 adds 250 to the debits.
    // At zero both branches run and add nothing.
    if (cents(opening) <= 0)
        debit -= opening;
    if (cents(opening) >= 0)
        credit += opening;
    const bool assets = h.held > 0;
    // Names the accounts that the loops must skip because they enter elsewhere. The sales account
    // is always skipped; the purchases account only when assets are held, since without assets it
    // is an ordinary expense.
    const auto left = [&](const HandAccount &a) {
        return a.type == QLatin1String("INC") ? a.code == QLatin1String(kSales)
                                              : assets && a.code == QLatin1String(kPurchases);
    };
    // Rounds each account before adding, as each is a line of its own. Income lines appear when
    // their total with GST is not zero, expense lines as soon as one line has an amount, even if
    // the lines cancel out.
    for (const HandAccount &a : h.period)
        if (!left(a) && a.pl) {
            if (a.type == QLatin1String("INC")) {
                if (cents(a.s) != 0)
                    credit += round2(a.summed);
            } else if (a.anyAmount) {
                debit += round2(a.byLine);
            }
        } else if (!left(a) && a.type == QLatin1String("EXP") && a.anyAmount) {
            debit += round2(a.byLine);
        }
    // Income accounts outside profit and loss carry their balance from the start up to To, so they
    // come from upTo and not from the period.
    for (const HandAccount &a : h.upTo)
        if (!left(a) && !a.pl && a.type == QLatin1String("INC") && cents(a.s) != 0)
            credit += round2(a.summed);
    const double u = round2((h.inv - h.invG) - (h.cr - h.crG) + (h.dr - h.drG) - (h.rc - h.rcG) - (h.rf - h.rfG));
    credit += u;
    // GST on sales joins what the period's income lines hold with what sits in the customers'
    // balances; the next line does the same for expenses and suppliers and adds the GST on
    // unrecovered write-offs.
    double salesGst = round2(h.gstI) + round2(h.invG - h.crG + h.drG - h.rcG - h.rfG);
    double expGst = round2(h.gstE) + round2(h.owingGst) + round2(round2(h.woG) - round2(h.recG));
    // The asset sales are credited once either way: here when no assets are held, otherwise
    // together with the asset values further down.
    credit += assets ? 0.0 : round2(h.sales - h.salesG);
    debit += round2(round2(h.owingBus) - round2(h.owingGst));
    debit += round2(h.depPeriod);
    const double cb = round2(round2(h.cashPrior) + round2(h.cashPeriod));
    if (cb > 0)
        debit += cb;
    else
        credit -= cb;
    // An overdrawn account moves to the credit side with its sign turned: a balance of -80 adds 80
    // to the credits.
    for (const auto &b : h.banks) {
        const double bal = tbBank(b);
        const bool onDebit = b[0] != 0 ? cents(bal) >= 0 : cents(bal) > 0;
        (onDebit ? debit : credit) += onDebit ? bal : -bal;
    }
    if (assets) {
        debit += round2(h.heldValues);
        credit += round2(h.sales - h.salesG);
    }
    // The private part of unpaid supplier charges counts as drawings too, beside the private
    // shares already found on the lines.
    debit += round2(round2(h.drawings) + round2(h.owing - h.owingBus));
    debit += round2(h.inv - h.cr + h.dr - h.rc - h.rf);
    credit += round2(h.owing);
    debit += expGst;
    credit += salesGst;
    // A write-off of 115 with 15 GST and no recovery debits 100 here, has its 15 in expGst
    // already, and credits 115, so the entry balances within itself.
    const double bad = round2(h.wo - h.rec);
    debit += round2(bad - round2(round2(h.woG) - round2(h.recG)));
    credit += bad;
    return {round2(debit), round2(credit)};
}

// The profit and loss lines' net: the income accounts less the asset sales and loans accounts,
// the expense accounts less the asset purchases account while assets are held.
double handPeriodResult(const HandBook &h, bool statementForm)
{
    // statementForm picks which of the account's sums is used: the balance sheet takes summed over
    // all accounts, the income statement takes statement and skips accounts without an amount.
    // Rounding comes only after adding up, unlike in the trial balance.
    double income = 0, expense = 0;
    for (const HandAccount &a : h.period) {
        if (!a.pl || (statementForm && !a.anyAmount))
            continue;
        const double value = statementForm ? a.statement : a.summed;
        if (a.type == QLatin1String("INC") && a.code != QLatin1String(kSales) && a.code != QLatin1String(kLoans))
            income += value;
        else if (a.type == QLatin1String("EXP") && !(h.held > 0 && a.code == QLatin1String(kPurchases)))
            expense += value;
    }
    return round2(round2(income) - round2(expense));
}

// The balance sheet's total assets and total liabilities and equity from the hand figures.
std::pair<double, double> handBalanceSheet(const HandBook &h)
{
    double assets = 0;
    const double cb = round2(round2(h.cashPrior) + round2(h.cashPeriod));
    if (!h.banks.empty() || cents(cb) != 0) {
        double banks = cb;
        // Opening balance plus all lines up to To, whatever the start date; the exceptions that
        // tbBank makes for the start date do not apply on this statement.
        for (const auto &b : h.banks)
            banks += round2(b[2] + b[5]);
        assets += round2(banks);
    }
    const double nr = round2(h.inv - h.cr + h.dr - (h.rc + h.rf) - (h.wo - h.rec));
    double other = nr + round2(h.taxPeriod);
    // The tax account is skipped because it came in through taxPeriod just above, and the
    // purchases account because its assets are valued below.
    for (const HandAccount &a : h.period)
        if (!a.pl && a.type == QLatin1String("EXP") && a.code != QLatin1String(kTax)
            && !(h.held > 0 && a.code == QLatin1String(kPurchases)) && a.anyAmount)
            other += round2(a.byLine);
    assets += round2(other);
    if (h.held > 0)
        assets += round2(h.heldValues - round2(h.sales - h.salesG));
    assets = round2(assets);
    const double arGst = round2(round2(h.invG - h.crG + h.drG - h.rcG - h.rfG) - round2(round2(h.woG) - round2(h.recG)));
    // GST collected less GST claimed. With 150 on income lines, 15 in customers' balances, 60 on
    // expense lines and 5 in supplier charges, (150 + 15) - (60 + 5) leaves 100 as a liability; a
    // negative result lowers the liabilities.
    const double provision = round2((round2(h.gstI) + arGst) - (round2(h.gstE) + round2(h.owingGst)));
    const double liabilities = round2(round2(h.loansUpTo) + provision + round2(h.owing));
    double equity = 0;
    for (const HandAccount &a : h.upTo)
        if (!a.pl && a.type == QLatin1String("INC") && a.code != QLatin1String(kSales) && a.code != QLatin1String(kLoans)
            && cents(a.s) != 0)
            equity += round2(a.summed);
    // The period's result from the accounts less depreciation. What customers and suppliers still
    // owe is not in those lines, so the next line adds it, net of GST.
    const double pr = round2(handPeriodResult(h, false) - round2(h.depPeriod));
    equity += round2(outstandingNet(h) - round2(round2(h.owingBus) - round2(h.owingGst)) + pr);
    double opening = round2(h.cashPrior) - round2(h.before.front().summed) + priorAssets(h);
    // Opening balance and lines before From for every bank account. This sum is rounded once at
    // the end, where the trial balance rounds at each step.
    for (const auto &b : h.banks)
        opening += round2(b[2] + b[3]);
    equity += round2(opening);
    equity -= round2(round2(h.drawings) + round2(h.owing - h.owingBus));
    return {assets, round2(liabilities + round2(equity))};
}

// Starts from the account lines and adds what customers owe, then takes off what suppliers are
// owed, depreciation and unrecovered write-offs, all net of GST. Needs only the figures that
// readByHand gathers for IncomeStatement.
double handNetRevenue(const HandBook &h)
{
    double net = handPeriodResult(h, true);
    net += round2((h.inv - h.invG) - (h.cr - h.crG) + (h.dr - h.drG) - (h.rc - h.rcG) - (h.rf - h.rfG));
    net -= round2(round2(h.owingBus) - round2(h.owingGst));
    net -= round2(h.depPeriod);
    net -= round2(round2(h.wo - h.rec) - round2(round2(h.woG) - round2(h.recG)));
    return round2(net);
}

// The ratio is program time over plain time, so 12 ms against 10 ms prints 1.20x and a figure
// above 1 means the program is slower. Disagreement is marked on the line but does not stop the
// run.
void row(const char *what, double program, double plain, bool same)
{
    std::printf("%-58s %10.2f ms %10.2f ms %7.2fx%s\n", what, program, plain, program / plain, same ? "" : " DISAGREE");
}

}  // namespace

bool statementsBench(const FinanceBook &book, const QString &folder)
{
    // A copy of the book with the statements' rows, made once and kept beside the book.
    const QString copyFolder = QDir(folder).filePath(QStringLiteral("statements"));
    const QString copyFile = QDir(copyFolder).filePath(db::Database::fileName());
    // The copy outlives a run and is reused, so it has to go when the book itself was made anew;
    // otherwise the figures would come from the former book.
    if (book.generated)
        QFile::remove(copyFile);  // a copy of the book this run replaced
    // The rows are added only together with a fresh copy. Running addStatementRows again on an
    // existing one would insert the bank lines and assets a second time.
    if (!QFile::exists(copyFile)) {
        QDir().mkpath(copyFolder);
        db::Database source = db::Database::open(book.dataFolder, db::Schema::application(), false);
        if (!source.backupTo(copyFile)) {
            std::fprintf(stderr, "%s\n", qPrintable(source.lastError().toString()));
            return false;
        }
        Sql adding;
        sqlite3_open(QFile::encodeName(copyFile).constData(), &adding.db);
        addStatementRows(adding);
        // Closed before the program opens the same file below, so the added rows are committed and
        // this connection is out of the way.
        sqlite3_close(adding.db);
    }
    db::Database database = db::Database::open(copyFolder, db::Schema::application(), false);
    Sql plain;
    sqlite3_open(QFile::encodeName(copyFile).constData(), &plain.db);
    // Must come before the first readByHand, as its queries use GSTCLAIM, SHAREOF and RECOVERED on
    // this connection.
    defineRules(plain.db);
    constexpr int runs = 5;
    bool allAgree = true;

    std::printf("\n%-58s %13s %13s %8s\n", "Statements, 1 April 2023 to 31 March 2024", "program", "plain SQLite", "ratio");
    std::optional<reports::OpeningPosition> carried;
    std::optional<reports::TrialBalanceStatement> tb;
    // The opening position is timed along with the statement, because the trial balance takes its
    // total as an argument and the hand side works out its own opening within its time as well. If
    // it cannot be had, 0 is carried forward.
    const double program = medianOf([&] {
        carried = reports::openingPosition(database, 1, kFrom, QString::fromLatin1(kSales),
                                           reports::BankBalanceRule::TrialBalance);
        tb = reports::trialBalance(database, 1, kFrom, kTo, carried ? carried->total() : 0.0);
    }, runs);
    HandBook hand;
    std::pair<double, double> handTb;
    const double byHand = medianOf([&] {
        hand = readByHand(plain, HandFor::TrialBalance);
        handTb = handTrialBalance(hand);
    }, runs);
    // An empty result from the program counts as disagreement, since tb is tested before its
    // totals are read.
    bool same = tb && cents(tb->debitTotal) == cents(handTb.first) && cents(tb->creditTotal) == cents(handTb.second);
    allAgree = allAgree && same;
    row("trial balance's figures (with the carried-forward position)", program, byHand, same);
    if (tb)
        std::printf("    debits %.2f, credits %.2f (by hand %.2f, %.2f)\n", tb->debitTotal, tb->creditTotal, handTb.first,
                    handTb.second);

    std::optional<reports::BalanceSheetStatement> bs;
    const double bsProgram = medianOf([&] { bs = reports::balanceSheet(database, 1, kFrom, kTo); }, runs);
    std::pair<double, double> handBs;
    // Reads the whole book again in each run, so the time covers the reading and not just the
    // arithmetic.
    const double bsHand = medianOf([&] { handBs = handBalanceSheet(readByHand(plain, HandFor::BalanceSheet)); }, runs);
    same = bs && cents(bs->totalAssets) == cents(handBs.first) && cents(bs->totalLiabilitiesAndEquity) == cents(handBs.second);
    allAgree = allAgree && same;
    row("balance sheet's figures", bsProgram, bsHand, same);
    if (bs)
        std::printf("    total assets %.2f, liabilities and equity %.2f\n", bs->totalAssets, bs->totalLiabilitiesAndEquity);

    std::optional<reports::IncomeStatement> is;
    const double isProgram = medianOf([&] { is = reports::incomeStatement(database, 1, kFrom, kTo); }, runs);
    double handNet = 0;
    const double isHand = medianOf([&] { handNet = handNetRevenue(readByHand(plain, HandFor::IncomeStatement)); }, runs);
    same = is && cents(is->netRevenue()) == cents(handNet);
    allAgree = allAgree && same;
    // The year's earnings are the net revenue. (The generated rows are written straight into the
    // tables, not by the program's postings, so its trial balance need not balance; the
    // statements tests check that on books the program writes.)
    const bool agree = bs && is && cents(bs->currentYear) == cents(is->netRevenue());
    allAgree = allAgree && agree;
    if (!agree)
        std::printf("    the balance sheet's earnings are not the net revenue\n");
    row("income statement's figures", isProgram, isHand, same);
    if (is)
        std::printf("    net revenue %.2f (by hand %.2f)\n", is->netRevenue(), handNet);

    // What suppliers are owed at To, one of the figures the statements share, beside the same
    // read done charge by charge.
    std::optional<reports::Payables> owed;
    const double owedProgram = medianOf([&] { owed = reports::payables(database, 1, kTo); }, runs);
    std::vector<double> owedHand;
    const double owedPlain = medianOf([&] { owedHand = plain.sums(kOwed); }, runs);
    std::vector<double> owedEvery;
    const double owedEveryCharge = medianOf([&] { owedEvery = plain.sums(kOwedEveryCharge); }, runs);
    // The sizes are tested first because a failed query gives an empty vector; that then counts as
    // disagreement.
    same = owed && owedHand.size() == 3 && cents(owed->owing) == cents(owedHand[0])
           && cents(owed->business) == cents(owedHand[1]) && cents(owed->gst) == cents(owedHand[2]);
    allAgree = allAgree && same;
    row("what suppliers are owed at To (with its shares)", owedProgram, owedPlain, same);
    // Compares the two plain reads with each other, to show that the narrowed search in kOwed
    // finds the same charges' totals as going through them all. The program's time is shown again
    // beside the slower form for comparison.
    same = owedEvery.size() == 3 && owedHand.size() == 3 && cents(owedEvery[0]) == cents(owedHand[0])
           && cents(owedEvery[1]) == cents(owedHand[1]) && cents(owedEvery[2]) == cents(owedHand[2]);
    allAgree = allAgree && same;
    row("  the same read charge by charge, every charge entered", owedProgram, owedEveryCharge, same);
    if (owed)
        std::printf("    owed %.2f, business share %.2f, its GST %.2f\n", owed->owing, owed->business, owed->gst);

    // Each report laid out and written as PDF.
    const auto outputs = [&](const char *name, const std::function<std::unique_ptr<report::Report>()> &make) {
        // A report that cannot be prepared is passed over without output and does not change the
        // returned result.
        std::unique_ptr<report::Report> rpt = make();
        if (!rpt)
            return;
        int pages = 0;
        const double laying = medianOf([&] { pages = rpt->render().pageCount(); }, 3);
        // Laid out once more outside the timing, so that the PDF figure covers only the writing.
        // Each run writes to the same file name, and the last one stays in the folder.
        const report::Document doc = rpt->render();
        const QString pdf = QDir(folder).filePath(QStringLiteral("%1.pdf").arg(QLatin1String(name)));
        const double writing = medianOf([&] { report::exportPdf(doc, pdf); }, 3);
        std::printf("%-58s %10.2f ms\n", qPrintable(QStringLiteral("%1 laid out (%2 pages)").arg(QLatin1String(name)).arg(pages)),
                    laying);
        std::printf("%-58s %10.2f ms\n", qPrintable(QStringLiteral("%1 written as PDF").arg(QLatin1String(name))), writing);
    };
    // Uses the opening position found in the trial balance section, so this has to come after it.
    outputs("trial balance", [&] {
        TTrialBalanceReport r;
        r.iCoyCode = 1;
        r.dTranCFwd = carried ? carried->total() : 0.0;
        return r.prepare(database, kFrom, kTo);
    });
    outputs("balance sheet", [&] {
        TBalanceSheetReport r;
        r.iCoyCode = 1;
        return r.prepare(database, kFrom, kTo);
    });
    outputs("income statement", [&] {
        TProfitLossDepReport r;
        r.iCoyCode = 1;
        return r.prepare(database, kFrom, kTo);
    });
    // The last use of the plain connection is behind us; nothing after this may call plain.
    sqlite3_close(plain.db);
    return allAgree;
}

}  // namespace bench
