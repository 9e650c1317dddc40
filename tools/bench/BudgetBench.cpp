/*
 * Measures budget work on a copy of the finance book against sums made through a plain SQLite
 * handle, and tells whether the two give the same cents. benchBudgets first clears the budgets and
 * creates one for each account of the company, since the report timing needs them; that step is
 * timed once and has no plain counterpart. The account statistics and the report figures are
 * repeated by median, and the sums of the last pass are what is compared.
 */
#include "BudgetBench.h"

#include "ledger/BudgetCalc.h"
#include "ledger/BudgetRecords.h"
#include "ledger/BudgetReports.h"

#include "data/CompanyKeys.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;

// Passes follow one another with nothing put back between them, so fn must give the same result
// when repeated. With 7 runs t[3] is taken, with 5 runs t[2].
double median(const std::function<void()> &fn, int runs = 7)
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

void row(const char *what, double program, double plain)
{
    std::printf("%-58s %10.2f ms %10.2f ms %7.2fx\n", what, program, plain, program / plain);
}

qint64 cents(double v) { return std::llround(v * 100.0); }

// The account-lines rule written out by hand for plain SQLite: the account's code in its
// company, and its department, or any company-level form for a company-level account.
const char *kLinesOfAccount =
    "L.COYCODE = A.COYCODE AND L.ACCTCODE = A.ACCTCODE AND (L.LINKCODE = A.LINKCODE "
    "OR (A.LINKCODE IN ('', '0', A.COYCODE || '-0') AND L.LINKCODE IN ('', '0', A.COYCODE, A.COYCODE || '-0')))";

// Binds the texts to ?1, ?2 and so on in list order and adds up every column of every row. If the
// statement cannot be prepared it prints the error and gives 0, which then shows as DISAGREE
// unless the program's sum is 0 too.
double plainSum(sqlite3 *db, const QByteArray &sql, const QList<QByteArray> &texts)
{
    sqlite3_stmt *s = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql.constData(), sqlite3_errmsg(db));
        return 0;
    }
    for (int i = 0; i < texts.size(); ++i)
        sqlite3_bind_text(s, i + 1, texts[i].constData(), -1, SQLITE_TRANSIENT);
    double total = 0;
    while (sqlite3_step(s) == SQLITE_ROW)
        for (int c = 0; c < sqlite3_column_count(s); ++c)
            total += sqlite3_column_double(s, c);
    sqlite3_finalize(s);
    return total;
}

}  // namespace

bool benchBudgets(const db::Database &copy, sqlite3 *plain, int coyCode)
{
    bool agree = true;
    const QString coy = data::companyText(coyCode);
    // One active monthly budget per account, over the book's last year.
    db::Query accounts(copy, QStringLiteral("SELECT ROWID AS RECNO, ACCTCODE FROM LQACCDET WHERE COYCODE = :c ORDER BY ROWID"));
    accounts.bind(QStringLiteral("c"), coy);
    accounts.open();
    std::vector<qint64> recNos;
    for (; !accounts.eof(); accounts.next())
        recNos.push_back(accounts.integer(QStringLiteral("RECNO")));
    // Both tables are emptied whole, not just for this company, and the accounts' links and
    // numbers are reset, so the new budgets are the only ones. The copy must therefore be a
    // database that can lose its budgets.
    copy.exec(QStringLiteral("DELETE FROM LQACCBUD"));
    copy.exec(QStringLiteral("DELETE FROM LQBUDCNTR"));
    copy.exec(QStringLiteral("UPDATE LQACCDET SET LASTBNO = 0, BUDGLINK = NULL, HASBUDGET = 0"));
    const auto made = Clock::now();
    // A failed creation makes the result false but the loop goes on, so the time still covers the
    // other accounts.
    for (const qint64 rec : recNos) {
        ledger::NewBudget in;
        in.typedCode = QStringLiteral("B");
        in.status = QStringLiteral("A");
        in.start = QDate(2024, 4, 1);
        in.finish = QDate(2025, 3, 31);
        in.criterion = ledger::Criterion::SetAmount;
        in.percent1 = 100;
        if (!ledger::createBudget(copy, coyCode, rec, in).ok)
            agree = false;
    }
    std::printf("%-58s %10.2f ms\n",
                qPrintable(QStringLiteral("%1 monthly budgets created, one unit each").arg(recNos.size())),
                std::chrono::duration<double, std::milli>(Clock::now() - made).count());

    // The statistics of one company-level account (its lines carry the company number).
    const auto account = recNos.empty() ? std::nullopt : ledger::readBudgetAccount(copy, recNos.front());
    // Without an account there is nothing to compare, so this counts as a failure and the report
    // is not timed.
    if (!account)
        return false;
    // The previous year comes first, then the current one; the hand-made sum below covers the same
    // two spans.
    const ledger::StatisticDates dates{QDate(2023, 4, 1), QDate(2024, 3, 31), QDate(2024, 4, 1), QDate(2025, 3, 31)};
    ledger::Statistics stats;
    const double program = median([&] { ledger::calculateStats(copy, coyCode, account->account, dates, stats); });
    double byHand = 0;
    // SQLite keeps the table order of a CROSS JOIN, so the account is found first and then its
    // lines. TOTAL gives 0 rather than null when there are none.
    const QByteArray statSql = QByteArray("SELECT TOTAL(L.AMOUNT) FROM LQACCDET A CROSS JOIN LQACTTR L ON ") + kLinesOfAccount
                               + " WHERE A.COYCODE = ?1 AND A.FULLCODE = ?2 AND L.TRANDATE BETWEEN ?3 AND ?4";
    const double plainTime = median([&] {
        byHand = plainSum(plain, statSql, {coy.toLatin1(), account->account.fullCode.toLatin1(), "2024-04-01", "2025-03-31"})
                 + plainSum(plain, statSql,
                            {coy.toLatin1(), account->account.fullCode.toLatin1(), "2023-04-01", "2024-03-31"});
    });
    const bool sameStats = cents(stats.currentTotal + stats.previousTotal) == cents(byHand);
    agree = agree && sameStats;
    row(qPrintable(QStringLiteral("statistics of account %1 (two years)%2").arg(account->account.fullCode, sameStats ? "" : " DISAGREE")), program,
        plainTime);

    // The budget report's figures for every active budget.
    ledger::BudgetReportSelection sel;
    sel.coyCode = coyCode;
    sel.type = ledger::BudgetReportType::ActiveOnly;
    // The year's last day, matching 2025-03-31, which the hand-made statement binds as ?2 to end
    // its year to date.
    sel.today = QDate(2025, 3, 31);
    QList<ledger::BudgetReportBudget> budgets;
    const double report = median([&] { ledger::budgetReportData(copy, sel, budgets); }, 5);
    // Year-to-date and period figures go into one sum, so a line counts in both: 100 on 15 May
    // 2024 adds 200. The two hand-made statements together do the same.
    double programActuals = 0;
    int periods = 0;
    for (const ledger::BudgetReportBudget &b : budgets) {
        programActuals += b.ytdActual;
        for (const ledger::BudgetReportPeriod &p : b.periods) {
            programActuals += p.actual;
            ++periods;
        }
    }
    double handActuals = 0;
    const double plainReport = median(
        [&] {
            // The first statement gives the year to date from BUD_START, the second the actual
            // figure per period. B.BUDGLINK = A.BUDGLINK keeps the budget that its account points
            // to.
            handActuals =
                plainSum(plain,
                         QByteArray("SELECT (SELECT TOTAL(L.AMOUNT) FROM LQACTTR L WHERE ") + kLinesOfAccount
                             + " AND L.TRANDATE BETWEEN B.BUD_START AND ?2) FROM LQBUDCNTR B JOIN LQACCDET A ON "
                               "A.FULLCODE = B.FULLCODE AND A.COYCODE = B.COYCODE WHERE A.COYCODE = ?1 "
                               "AND B.BUDGLINK = A.BUDGLINK",
                         {coy.toLatin1(), "2025-03-31"})
                + plainSum(plain,
                           QByteArray("SELECT (SELECT TOTAL(L.AMOUNT) FROM LQACTTR L WHERE ") + kLinesOfAccount
                               + " AND L.TRANDATE BETWEEN P.PERIOD_BEG AND P.PERIOD_END) FROM LQBUDCNTR B "
                                 "JOIN LQACCDET A ON A.FULLCODE = B.FULLCODE AND A.COYCODE = B.COYCODE "
                                 "JOIN LQACCBUD P ON P.FULLCODE = B.FULLCODE AND P.BUDGLINK = B.BUDGLINK "
                                 "WHERE A.COYCODE = ?1 AND B.BUDGLINK = A.BUDGLINK",
                           {coy.toLatin1()});
        },
        5);
    const bool sameReport = cents(programActuals) == cents(handActuals);
    agree = agree && sameReport;
    row(qPrintable(QStringLiteral("budget report figures (%1 budgets, %2 periods)%3")
                       .arg(budgets.size())
                       .arg(periods)
                       .arg(sameReport ? "" : " DISAGREE")),
        report, plainReport);
    return agree;
}

}  // namespace bench
