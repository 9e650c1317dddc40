#include "StatementsBench.h"

#include "FinanceBook.h"

#include "reports/BalanceSheetRpt.h"
#include "reports/FinancialStatements.h"
#include "reports/ProfitLossDepRpt.h"
#include "reports/TrialBalanceRpt.h"

#include "platform/db/Database.h"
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

qint64 cents(double v) { return std::llround(v * 100.0); }
double round2(double v) { return double(cents(v)) / 100.0; }

const QDate kFrom(2023, 4, 1);
const QDate kTo(2024, 3, 31);

// The capital accounts set in the copy: asset purchases and sales, loans, income tax.
const char *const kPurchases = "1890";
const char *const kSales = "1340";
const char *const kLoans = "1390";
const char *const kTax = "1980";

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
        sqlite3_stmt *s = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(db));
            return {};
        }
        const QByteArray f = kFrom.toString(Qt::ISODate).toLatin1(), t = kTo.toString(Qt::ISODate).toLatin1();
        sqlite3_bind_text(s, 1, f.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 2, t.constData(), -1, SQLITE_TRANSIENT);
        std::vector<std::vector<QVariant>> out;
        while (sqlite3_step(s) == SQLITE_ROW) {
            std::vector<QVariant> row;
            for (int c = 0; c < sqlite3_column_count(s); ++c) {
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
    s.exec("BEGIN");
    s.exec("UPDATE LQACCDET SET INCLPL = CASE WHEN ACCTCODE BETWEEN '1350' AND '1390' "
           "OR ACCTCODE BETWEEN '1900' AND '1980' THEN 0 ELSE 1 END");
    s.exec("UPDATE LQACTTR SET BNKLINKNO = '0-0-0', HASBNKACCT = 0 WHERE COYCODE = '1' AND TRANNUM % 20 = 0");
    s.exec("INSERT INTO LQBNKACT (COYCODE, ACCTNO, BANKLINK, \"DESC\", STARTDATE, OPENBAL) VALUES "
           "('1', 'ANZ-01', '1-ANZ-01', 'Cheque account', '2015-04-01', 10000), "
           "('1', 'ANZ-02', '1-ANZ-02', 'Savings', '2023-04-01', 500)");
    s.exec("INSERT INTO LQBNKTR (COYCODE, BANKACCT, BANKLINK, TRANDATE, AMOUNT) SELECT 1, "
           "CASE WHEN TRANNUM % 10 = 1 THEN 'ANZ-02' ELSE 'ANZ-01' END, "
           "CASE WHEN TRANNUM % 10 = 1 THEN '1-ANZ-02' ELSE '1-ANZ-01' END, TRANDATE, "
           "CASE TRANTYPE WHEN 'I' THEN AMOUNT ELSE -AMOUNT END FROM LQACTTR "
           "WHERE COYCODE = '1' AND BNKLINKNO <> '0-0-0' AND (TRANNUM % 10 <> 1 OR TRANDATE >= '2023-04-01')");
    s.exec("INSERT INTO LQDEPCNTR (COYCODE, CAPCODE1, CAPCODE2, CAPCODE3, CAPCODE4, FINYRBEG_D, FINYRBEG_M, "
           "FINYREND_D, FINYREND_M, CURR_YEAR) VALUES (1, '1890', '1340', '1390', '1980', 1, 4, 31, 3, '2024/2025')");
    // A thousand assets over the ten years, each depreciated a tenth of its price a year.
    for (int i = 0; i < 1000; ++i) {
        const QDate bought = QDate(2015, 4, 1).addDays(i * 3 + 1);
        const double price = 500.0 + (i % 37) * 125.5;
        const QByteArray key = "1-1890-" + QByteArray::number(9000 + i) + "-1";
        const QByteArray insert = "INSERT INTO DEPITEM (COYCODE, SRCHCODE, ITEMDESC, PUR_DATE, PUR_PRICE, CUR_VALUE, "
                                  "DISPOSED, DEPMETHOD, DEP_RATE) VALUES (1, '" + key + "', 'Asset " +
                                  QByteArray::number(i) + "', '" + bought.toString(Qt::ISODate).toLatin1() + "', " +
                                  QByteArray::number(price, 'f', 2) + ", 0, " + (i % 25 == 0 ? "1" : "0") +
                                  ", 'SL', 10)";
        s.exec(insert.constData());
        QDate begins = bought;
        QDate ends(bought.month() >= 4 ? bought.year() + 1 : bought.year(), 3, 31);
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

const char *const kLinked =
    "G.ACCTCODE = A.ACCTCODE AND (G.LINKCODE = A.LINKCODE OR (A.LINKCODE IN ('0', '', '1-0') "
    "AND G.LINKCODE IN ('0', '', '1', '1-0')))";

struct HandAccount {
    QString code, type;
    bool pl = false;
    double s = 0, summed = 0, byLine = 0, statement = 0;
    bool anyAmount = false;
};

std::vector<HandAccount> handAccounts(const Sql &s, bool upToTo)
{
    const QByteArray sql =
        QByteArray("SELECT A.ACCTCODE, A.TYPECODE, IFNULL(A.INCLPL, 0), TOTAL(G.S), TOTAL(G.V), TOTAL(G.W), "
                   "TOTAL(G.X), MAX(IFNULL(G.N, 0)) FROM LQACCDET A LEFT JOIN (SELECT ACCTCODE, LINKCODE, "
                   "TOTAL(BUSAMT) AS S, TOTAL(BUSAMT - GSTAMT) AS V, "
                   "TOTAL(CASE WHEN ROUND(BUSAMT, 2) <> 0 THEN BUSAMT - GSTAMT END) AS W, "
                   "TOTAL(CASE WHEN ROUND(AMOUNT, 2) <> 0 THEN BUSAMT - GSTAMT END) AS X, "
                   "MAX(ROUND(AMOUNT, 2) <> 0) AS N FROM LQACTTR WHERE COYCODE = '1' AND ")
        + (upToTo ? "TRANDATE <= ?2 AND ?1 = ?1" : "TRANDATE BETWEEN ?1 AND ?2")
        + " GROUP BY ACCTCODE, LINKCODE) G ON " + kLinked
        + " WHERE A.COYCODE = '1' AND IFNULL(A.ALLOCPER, 0) <> 100 GROUP BY A.ROWID ORDER BY A.ACCTCODE, A.ROWID";
    std::vector<HandAccount> out;
    for (const auto &r : s.rows(sql.constData())) {
        HandAccount a;
        a.code = r[0].toString();
        a.type = r[1].toString();
        a.pl = r[2].toDouble() == 1.0;
        a.s = r[3].toDouble();
        a.summed = r[4].toDouble();
        a.byLine = r[5].toDouble();
        a.statement = r[6].toDouble();
        a.anyAmount = r[7].toDouble() != 0.0;
        out.push_back(a);
    }
    return out;
}

struct HandBook {
    std::vector<HandAccount> period, upTo;
    double priorIncome = 0, priorExpense = 0, priorLoans = 0;  // cash lines before From
    double cashPriorInc = 0, cashPriorExp = 0, cashInc = 0, cashExp = 0;
    double inv = 0, invG = 0, cr = 0, crG = 0, dr = 0, drG = 0, rc = 0, rcG = 0, rf = 0, rfG = 0, wo = 0, woG = 0;
    double charges = 0, sCr = 0, sCrG = 0, sDr = 0, sDrG = 0, paid = 0, paidG = 0, chargesG = 0;
    double gstE = 0, gstI = 0;
    std::vector<std::vector<double>> banks;  // start after From?, start = From?, open, prior, period, upto
    int held = 0;
    double heldValues = 0, priorPrices = 0, priorDep = 0, depPeriod = 0;
    double sales = 0, salesG = 0, loansUpTo = 0, taxPeriod = 0;
    double plIncNet = 0, plExpNet = 0;
};

// Which statement the hand figures are for: each reads only what its statement needs.
enum class HandFor { TrialBalance, BalanceSheet, IncomeStatement };

HandBook readByHand(const Sql &s, HandFor what)
{
    HandBook h;
    h.period = handAccounts(s, false);
    if (what != HandFor::IncomeStatement)
        h.upTo = handAccounts(s, true);
    const bool forIncome = what == HandFor::IncomeStatement;
    const auto cash = forIncome ? std::vector<std::vector<QVariant>>() : s.rows(
        "SELECT A.TYPECODE, IFNULL(A.INCLPL, 0), TOTAL(CASE WHEN G.P THEN G.B END), "
        "TOTAL(CASE WHEN NOT G.P THEN G.B END) FROM LQACCDET A JOIN (SELECT ACCTCODE, LINKCODE, "
        "TRANDATE < ?1 AS P, TOTAL(BUSAMT) AS B FROM LQACTTR "
        "WHERE COYCODE = '1' AND TRANDATE <= ?2 AND BNKLINKNO = '0-0-0' GROUP BY ACCTCODE, LINKCODE, P) G ON "
        "G.ACCTCODE = A.ACCTCODE AND (G.LINKCODE = A.LINKCODE OR (A.LINKCODE IN ('0', '', '1-0') "
        "AND G.LINKCODE IN ('0', '', '1', '1-0'))) WHERE A.COYCODE = '1' AND IFNULL(A.ALLOCPER, 0) <> 100 "
        "GROUP BY A.TYPECODE, IFNULL(A.INCLPL, 0)");
    for (const auto &r : cash) {
        const bool income = r[0].toString() == QLatin1String("INC");
        const bool pl = r[1].toDouble() == 1.0;
        (income ? h.priorIncome : h.priorExpense) += r[2].toDouble();
        if (pl) {
            (income ? h.cashPriorInc : h.cashPriorExp) += r[2].toDouble();
            (income ? h.cashInc : h.cashExp) += r[3].toDouble();
        }
    }
    const auto codeSum = [&s](const char *code, const char *dates) {
        const QByteArray sql = QByteArray("SELECT TOTAL(BUSAMT), TOTAL(GSTAMT) FROM LQACTTR WHERE COYCODE = '1' "
                                          "AND ACCTCODE = '") + code + "' AND " + dates;
        return s.sums(sql.constData());
    };
    if (!forIncome) {
        if (what == HandFor::TrialBalance)
            h.priorLoans = codeSum(kLoans, "TRANDATE < ?1 AND ?2 = ?2")[0];
        else
            h.loansUpTo = codeSum(kLoans, "TRANDATE <= ?2 AND ?1 = ?1")[0];
        if (what == HandFor::BalanceSheet)
            h.taxPeriod = codeSum(kTax, "TRANDATE BETWEEN ?1 AND ?2")[0];
        const auto sales = codeSum(kSales, "TRANDATE BETWEEN ?1 AND ?2");
        h.sales = sales[0];
        h.salesG = sales[1];
    }
    auto v = s.sums("SELECT TOTAL(AMOUNT), TOTAL(GSTAMOUNT) FROM DEBTORS WHERE COYCODE = '1' AND ENTRYDATE <= ?2 AND ?1 = ?1");
    h.inv = v[0];
    h.invG = v[1];
    v = s.sums("SELECT TOTAL(CASE WHEN CRDR = 'CR' AND CLICODE <> '' THEN CRDRAMOUNT END), "
               "TOTAL(CASE WHEN CRDR = 'CR' AND CLICODE <> '' THEN GSTAMT END), "
               "TOTAL(CASE WHEN CRDR = 'DR' AND CLICODE <> '' THEN CRDRAMOUNT END), "
               "TOTAL(CASE WHEN CRDR = 'DR' AND CLICODE <> '' THEN GSTAMT END), "
               "TOTAL(CASE WHEN CRDR = 'CR' AND SUPPCODE <> '' THEN CRDRAMOUNT END), "
               "TOTAL(CASE WHEN CRDR = 'CR' AND SUPPCODE <> '' THEN GSTAMT END), "
               "TOTAL(CASE WHEN CRDR = 'DR' AND SUPPCODE <> '' THEN CRDRAMOUNT END), "
               "TOTAL(CASE WHEN CRDR = 'DR' AND SUPPCODE <> '' THEN GSTAMT END) "
               "FROM LQNOTES WHERE COYCODE = '1' AND CRDR_DATE <= ?2 AND ?1 = ?1");
    h.cr = v[0], h.crG = v[1], h.dr = v[2], h.drG = v[3], h.sCr = v[4], h.sCrG = v[5], h.sDr = v[6], h.sDrG = v[7];
    v = s.sums("SELECT TOTAL(AMOUNT), TOTAL(GSTAMT) FROM TRANJOU WHERE COYCODE = '1' AND PAY_DATE <= ?2 "
               "AND IFNULL(SUPPCOY, '') = '' AND ?1 = ?1");
    h.rc = v[0], h.rcG = v[1];
    v = s.sums("SELECT TOTAL(BUSAMT), TOTAL(GSTAMT) FROM LQCHHDR WHERE COYCODE = '1' AND CHQDATE <= ?2 "
               "AND IFNULL(CLICODE, '') <> '' AND ?1 = ?1");
    h.rf = v[0], h.rfG = v[1];
    v = s.sums("SELECT TOTAL(AMOUNT), TOTAL(GSTAMT) FROM WRITEOFF WHERE COYCODE = '1' AND ENT_DATE <= ?2 "
               "AND IFNULL(INVOICENO, '') <> '' AND ?1 = ?1");
    h.wo = v[0], h.woG = v[1];
    v = s.sums("SELECT TOTAL(AMOUNT), TOTAL(GSTAMOUNT) FROM CREDITORS WHERE COYCODE = '1' AND ENTRYDATE <= ?2 AND ?1 = ?1");
    h.charges = v[0], h.chargesG = v[1];
    v = s.sums("SELECT TOTAL(BUS_AMT), TOTAL(GSTAMT) FROM LQCHQDET WHERE COYCODE = 1 AND CHQDATE <= ?2 "
               "AND IFNULL(SUPPCODE, '') <> '' AND IFNULL(INVOICENO, '') <> '' AND ?1 = ?1");
    h.paid = v[0], h.paidG = v[1];
    h.depPeriod = s.sums("SELECT TOTAL(DEP_AMOUNT) FROM DEPDETAILS WHERE COYCODE = 1 AND PER_BEG >= ?1 AND PER_END <= ?2")[0];
    if (forIncome)
        return h;
    v = s.sums("SELECT TOTAL(CASE WHEN TRANTYPE = 'E' THEN GSTAMT END), TOTAL(CASE WHEN TRANTYPE = 'I' THEN GSTAMT END) "
               "FROM LQACTTR WHERE COYCODE = '1' AND TRANDATE BETWEEN ?1 AND ?2");
    h.gstE = v[0], h.gstI = v[1];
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
    v = s.sums("SELECT COUNT(*), TOTAL(ROUND(I.PUR_PRICE - (SELECT TOTAL(D.DEP_AMOUNT) FROM DEPDETAILS D "
               "WHERE D.COYCODE = 1 AND D.SRCHCODE = I.SRCHCODE AND D.PER_END <= ?2), 2)) FROM DEPITEM I "
               "WHERE I.COYCODE = 1 AND I.DISPOSED = 0 AND I.PUR_DATE <= ?2 AND ?1 = ?1");
    h.held = int(v[0]), h.heldValues = v[1];
    if (what == HandFor::TrialBalance) {
        v = s.sums("SELECT TOTAL(I.PUR_PRICE), TOTAL((SELECT TOTAL(D.DEP_AMOUNT) FROM DEPDETAILS D WHERE D.COYCODE = 1 "
               "AND D.SRCHCODE = I.SRCHCODE AND D.PER_END < ?1)) FROM DEPITEM I WHERE I.COYCODE = 1 "
               "AND I.DISPOSED = 0 AND I.PUR_DATE < ?1 AND ?2 = ?2");
        h.priorPrices = v[0], h.priorDep = v[1];
        return h;
    }
    const auto pr = s.rows("SELECT A.TYPECODE, TOTAL(G.B) FROM LQACCDET A JOIN (SELECT ACCTCODE, LINKCODE, "
                           "TOTAL(BUSAMT - GSTAMT) AS B FROM LQACTTR WHERE COYCODE = '1' AND TRANDATE BETWEEN ?1 AND ?2 "
                           "GROUP BY ACCTCODE, LINKCODE) G ON G.ACCTCODE = A.ACCTCODE AND (G.LINKCODE = A.LINKCODE OR "
                           "(A.LINKCODE IN ('0', '', '1-0') AND G.LINKCODE IN ('0', '', '1', '1-0'))) "
                           "WHERE A.COYCODE = '1' AND IFNULL(A.ALLOCPER, 0) <> 100 AND A.INCLPL = 1 GROUP BY A.TYPECODE");
    for (const auto &r : pr)
        (r[0].toString() == QLatin1String("INC") ? h.plIncNet : h.plExpNet) += r[1].toDouble();
    return h;
}

double gstIn(double amount) { return round2(amount / (100.0 / 15.0 + 1.0)); }

// The trial balance's two totals from the hand figures.
std::pair<double, double> handTrialBalance(const HandBook &h, double cfwd)
{
    double debit = 0, credit = 0;
    const double prior = round2(h.priorPrices) == 0 ? 0 : round2(h.priorPrices - h.priorDep);
    const double opening = round2(cfwd + prior);
    if (cents(opening) <= 0)
        debit -= opening;
    if (cents(opening) >= 0)
        credit += opening;
    const bool assets = h.held > 0;
    const auto left = [&](const HandAccount &a) {
        return a.type == QLatin1String("INC") ? a.code == QLatin1String(kSales)
                                              : assets && a.code == QLatin1String(kPurchases);
    };
    bool incomeList = false, expenseList = false;
    for (const HandAccount &a : h.period)
        if (!left(a) && a.pl) {
            if (a.type == QLatin1String("INC")) {
                incomeList = true;
                if (cents(a.s) != 0)
                    credit += round2(a.summed);
            } else {
                expenseList = true;
                if (a.anyAmount)
                    debit += round2(a.byLine);
            }
        } else if (!left(a) && a.type == QLatin1String("EXP") && a.anyAmount) {
            debit += round2(a.byLine);
        }
    for (const HandAccount &a : h.upTo)
        if (!left(a) && !a.pl && a.type == QLatin1String("INC") && cents(a.s) != 0)
            credit += round2(a.summed);
    double salesGst = 0, expGst = 0;
    const double u = round2((h.inv - h.invG) - (h.cr - h.crG) + (h.dr - h.drG) - (h.rc - h.rcG) - (h.rf - h.rfG));
    if (incomeList) {
        credit += u;
        salesGst += std::abs(round2(h.invG - h.crG + h.drG - h.rcG - h.rfG));
        if (!assets && prior == 0)
            credit += round2(h.sales - h.salesG);
    }
    const double p = round2(h.charges - h.sCr + h.sDr - h.paid);
    if (expenseList) {
        expGst = round2(h.gstE);
        salesGst += round2(h.gstI);
        if (cents(p) != 0) {
            const double held = gstIn(std::abs(p));
            expGst += held;
            debit += round2(std::abs(p) - held);
        }
        debit += round2(h.depPeriod);
    }
    if (!h.banks.empty()) {
        const double cb = round2(h.cashPriorInc - h.cashPriorExp) + round2(h.cashInc - h.cashExp);
        if (cb > 0)
            debit += cb;
        else
            credit -= cb;
        for (const auto &b : h.banks) {
            const double bal = round2((b[0] != 0 ? 0 : round2(b[3])) + (b[1] != 0 ? 0 : b[2]) + round2(b[4]));
            const bool onDebit = b[0] != 0 ? cents(bal) >= 0 : cents(bal) > 0;
            (onDebit ? debit : credit) += onDebit ? bal : -bal;
        }
    }
    if (assets) {
        debit += round2(h.heldValues);
        credit += round2(h.sales - h.salesG);
    }
    debit += round2(h.inv - h.cr + h.dr - h.rc - h.rf);
    credit += p;
    debit += expGst;
    credit += salesGst;
    debit += round2(h.wo);
    credit += round2(h.wo);
    return {round2(debit), round2(credit)};
}

// The balance sheet's total assets and total liabilities and equity from the hand figures.
std::pair<double, double> handBalanceSheet(const HandBook &h)
{
    double assets = 0;
    const double cb = round2(h.cashPriorInc - h.cashPriorExp) + round2(h.cashInc - h.cashExp);
    if (!h.banks.empty()) {
        double banks = cb;
        for (const auto &b : h.banks)
            banks += round2(b[2] + b[5]);
        assets += round2(banks);
    }
    const double nr = round2(h.inv - h.cr + h.dr - (h.rc + h.rf) - h.wo);
    double other = nr + round2(h.taxPeriod);
    for (const HandAccount &a : h.period)
        if (!a.pl && a.type == QLatin1String("EXP") && a.code != QLatin1String(kTax) && a.code != QLatin1String(kPurchases)
            && a.anyAmount)
            other += round2(a.byLine);
    assets += round2(other);
    if (h.held > 0)
        assets += round2(h.heldValues - round2(h.sales - h.salesG));
    assets = round2(assets);
    const double arGst = gstIn(nr);
    const double np = round2(h.charges + h.sDr - (h.paid + h.sCr));
    const double apGst = gstIn(np);
    const double provision = round2((h.gstI + arGst) - (h.gstE + apGst));
    const double liabilities = round2(round2(h.loansUpTo) + provision + np);
    double base = liabilities, equity = 0;
    for (const HandAccount &a : h.upTo)
        if (!a.pl && a.type == QLatin1String("INC") && a.code != QLatin1String(kSales) && a.code != QLatin1String(kLoans)
            && cents(a.s) != 0) {
            base += round2(a.summed);
            equity += round2(a.summed);
        }
    const double pr = round2(round2(h.plIncNet) - round2(h.plExpNet) - round2(h.depPeriod));
    double e = round2((nr - arGst) - (np - apGst) + pr);
    if (cents(e + liabilities) > cents(assets))
        e = round2(assets - liabilities);
    base += e;
    equity += e;
    equity += cents(assets) > cents(base) ? round2(assets - base) : 0.0;
    return {assets, round2(liabilities + round2(equity))};
}

double handNetRevenue(const HandBook &h)
{
    double income = 0, expense = 0;
    for (const HandAccount &a : h.period)
        if (a.pl && a.anyAmount) {
            if (a.type == QLatin1String("INC") && a.code != QLatin1String(kSales) && a.code != QLatin1String(kLoans))
                income += round2(a.statement);
            else if (a.type == QLatin1String("EXP"))
                expense += round2(a.statement);
        }
    income += round2((h.inv - h.invG) - (h.cr - h.crG) + (h.dr - h.drG) - (h.rc - h.rcG) - (h.rf - h.rfG));
    expense += round2((h.charges - h.chargesG) - (h.paid - h.paidG) + (h.sDr - h.sDrG) - (h.sCr - h.sCrG));
    expense += round2(h.depPeriod) + round2(h.wo - h.woG);
    return round2(round2(income) - round2(expense));
}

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
        sqlite3_close(adding.db);
    }
    db::Database database = db::Database::open(copyFolder, db::Schema::application(), false);
    Sql plain;
    sqlite3_open(QFile::encodeName(copyFile).constData(), &plain.db);
    constexpr int runs = 5;
    bool allAgree = true;

    std::printf("\n%-58s %13s %13s %8s\n", "Statements, 1 April 2023 to 31 March 2024", "program", "plain SQLite", "ratio");
    std::optional<reports::CarriedForward> carried;
    std::optional<reports::TrialBalanceStatement> tb;
    const double program = medianOf([&] {
        carried = reports::profitCarriedForward(database, 1, kFrom, QString::fromLatin1(kLoans));
        tb = reports::trialBalance(database, 1, kFrom, kTo, carried ? carried->total() : 0.0);
    }, runs);
    HandBook hand;
    std::pair<double, double> handTb;
    const double byHand = medianOf([&] {
        hand = readByHand(plain, HandFor::TrialBalance);
        handTb = handTrialBalance(hand, round2(round2(hand.priorIncome) - round2(hand.priorExpense) - round2(hand.priorLoans)));
    }, runs);
    bool same = tb && cents(tb->debitTotal) == cents(handTb.first) && cents(tb->creditTotal) == cents(handTb.second);
    allAgree = allAgree && same;
    row("trial balance's figures (with the carried-forward profit)", program, byHand, same);
    if (tb)
        std::printf("    debits %.2f, credits %.2f (by hand %.2f, %.2f)\n", tb->debitTotal, tb->creditTotal, handTb.first,
                    handTb.second);

    std::optional<reports::BalanceSheetStatement> bs;
    const double bsProgram = medianOf([&] { bs = reports::balanceSheet(database, 1, kFrom, kTo); }, runs);
    std::pair<double, double> handBs;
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
    row("income statement's figures", isProgram, isHand, same);
    if (is)
        std::printf("    net revenue %.2f (by hand %.2f)\n", is->netRevenue(), handNet);

    // Each report laid out and written as PDF.
    const auto outputs = [&](const char *name, const std::function<std::unique_ptr<report::Report>()> &make) {
        std::unique_ptr<report::Report> rpt = make();
        if (!rpt)
            return;
        int pages = 0;
        const double laying = medianOf([&] { pages = rpt->render().pageCount(); }, 3);
        const report::Document doc = rpt->render();
        const QString pdf = QDir(folder).filePath(QStringLiteral("%1.pdf").arg(QLatin1String(name)));
        const double writing = medianOf([&] { report::exportPdf(doc, pdf); }, 3);
        std::printf("%-58s %10.2f ms\n", qPrintable(QStringLiteral("%1 laid out (%2 pages)").arg(QLatin1String(name)).arg(pages)),
                    laying);
        std::printf("%-58s %10.2f ms\n", qPrintable(QStringLiteral("%1 written as PDF").arg(QLatin1String(name))), writing);
    };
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
    sqlite3_close(plain.db);
    return allAgree;
}

}  // namespace bench
