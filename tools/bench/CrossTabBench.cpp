/*
 * Times two cross-tab reports for a whole company, two months against budget and twelve months of
 * actuals, beside one SQLite statement each that sums the same figures, and returns whether they
 * agree to the cent. In each timed pass the program fills a run under a key, reads it into memory
 * and removes it; the data of the last pass is then compared and handed to layOut, which times the
 * pages and the PDF. The hand-made statements are put together from text pieces that call the
 * account A, so they fit only a query with that alias.
 */
#include "CrossTabBench.h"

#include "reports/CrossTabRuns.h"

#include "data/CompanyKeys.h"
#include "platform/db/Database.h"
#include "platform/report/Output.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;

// Of 5 sorted times t[2] is taken, of the 3 used in layOut t[1].
double median(const std::function<void()> &fn, int runs = 5)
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

// The account-lines rule written out by hand for plain SQLite.
const char *kLinesOfAccount =
    "L.COYCODE = A.COYCODE AND L.ACCTCODE = A.ACCTCODE AND (L.LINKCODE = A.LINKCODE "
    "OR (A.LINKCODE IN ('', '0', A.COYCODE || '-0') AND L.LINKCODE IN ('', '0', A.COYCODE, A.COYCODE || '-0')))";

// A subquery for one figure of the outer statement's account, both dates included. The arguments
// are pasted into the SQL as they are, so they must be a column name and ISO dates made in this
// code.
QByteArray linesBetween(const char *amount, const char *from, const char *to)
{
    return QByteArray("(SELECT TOTAL(L.") + amount + ") FROM LQACTTR L WHERE " + kLinesOfAccount + " AND L.TRANDATE BETWEEN '"
           + from + "' AND '" + to + "')";
}

// Takes the budget row whose period is exactly these two dates; a row for a longer period does not
// match. Rows that come to 0 are passed over, the lowest ROWID wins, and a month without a row
// gives 0.
QByteArray monthBudget(const char *from, const char *to)
{
    return QByteArray("IFNULL((SELECT P.BAMOUNT + P.DAMOUNT FROM LQACCBUD P WHERE P.FULLCODE = A.FULLCODE "
                      "AND P.BUDGLINK = A.BUDGLINK AND P.PERIOD_BEG = '")
           + from + "' AND P.PERIOD_END = '" + to + "' AND P.BAMOUNT + P.DAMOUNT <> 0 ORDER BY P.ROWID LIMIT 1), 0)";
}

double plainSum(sqlite3 *db, const QByteArray &sql, const QByteArray &coy)
{
    sqlite3_stmt *s = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql.constData(), sqlite3_errmsg(db));
        return 0;
    }
    sqlite3_bind_text(s, 1, coy.constData(), -1, SQLITE_TRANSIENT);
    double total = 0;
    while (sqlite3_step(s) == SQLITE_ROW)
        for (int c = 0; c < sqlite3_column_count(s); ++c)
            total += sqlite3_column_double(s, c);
    sqlite3_finalize(s);
    return total;
}

// Brings a run down to one figure by adding the chosen columns over the three sections, as
// plainSum does with the columns of its statement.
double runTotal(const crosstab::RunData &data, const QList<int> &columns)
{
    double total = 0;
    for (const QList<crosstab::RunLine> *section : {&data.income, &data.expenses, &data.overheads})
        for (const crosstab::RunLine &l : *section)
            for (int c : columns)
                total += l.amounts.value(c);
    return total;
}

int lineCount(const crosstab::RunData &data) { return int(data.income.size() + data.expenses.size() + data.overheads.size()); }

void layOut(crosstab::RunKind kind, const crosstab::RunData &data, const QString &folder, const char *what)
{
    int pages = 0;
    const double laying = median([&] { pages = crosstab::runReport(kind, data, QDate(2025, 4, 1))->render().pageCount(); }, 3);
    // Rendered once more outside the clock, to have a document for the PDF timing.
    const report::Document doc = crosstab::runReport(kind, data, QDate(2025, 4, 1))->render();
    const QString pdf = QDir(folder).filePath(QStringLiteral("crosstab.pdf"));
    const double writing = median([&] { report::exportPdf(doc, pdf); }, 3);
    std::printf("%-58s %10.2f ms\n", qPrintable(QStringLiteral("%1 laid out (%2 pages)").arg(QLatin1String(what)).arg(pages)),
                laying);
    std::printf("%-58s %10.2f ms\n", qPrintable(QStringLiteral("%1 written as PDF").arg(QLatin1String(what))), writing);
    QFile::remove(pdf);
}

}  // namespace

bool benchCrossTabs(const db::Database &copy, sqlite3 *plain, int coyCode, const QString &folder)
{
    bool agree = true;
    const QByteArray coy = data::companyText(coyCode).toLatin1();
    // The generated accounts carry no report category: income "I", the rest expenses "E".
    copy.exec(QStringLiteral("UPDATE LQACCDET SET RPTCAT = CASE WHEN TYPECODE = 'INC' THEN 'I' ELSE 'E' END"));
    const QByteArray accounts = " FROM LQACCDET A WHERE A.COYCODE = ?1 AND A.RPTCAT IN ('I', 'E', 'O')";
    // IFNULL matters here: with DOMESTIC null and ALLOCPER 100 the condition would be null and the
    // account would drop out.
    const QByteArray business = " AND NOT (IFNULL(A.DOMESTIC, 0) = 1 AND IFNULL(A.ALLOCPER, 0) = 100)";

    // Two months, February and March 2025, and the year from 1 April 2024.
    crosstab::BudgetRunSelection sel;
    sel.scope.coyCode = coyCode;
    sel.firstMonth = QDate(2025, 2, 1);
    sel.months = 2;
    sel.yearStart = QDate(2024, 4, 1);
    sel.endDate = QDate(2025, 3, 31);
    crosstab::RunData budgetRun;
    // Filling, reading and removing are timed together. Removing the run by its key keeps the
    // passes from piling up rows in the copy. A failed fill ends the pass and makes the result
    // false.
    const double program = median([&] {
        QString key;
        if (!crosstab::fillBudgetRun(copy, sel, key)) {
            agree = false;
            return;
        }
        crosstab::readRun(copy, crosstab::RunKind::TwoMonths, key, budgetRun);
        crosstab::removeBudgetRun(copy, key);
    });
    double hand = 0;
    // Six figures per account: actual and budget for February, for March and for the year. The
    // year's budget takes the periods that lie wholly within it.
    const QByteArray budgetSql =
        "SELECT " + linesBetween("BUSAMT", "2025-02-01", "2025-02-28") + ", " + monthBudget("2025-02-01", "2025-02-28") + ", "
        + linesBetween("BUSAMT", "2025-03-01", "2025-03-31") + ", " + monthBudget("2025-03-01", "2025-03-31") + ", "
        + linesBetween("BUSAMT", "2024-04-01", "2025-03-31")
        + ", (SELECT TOTAL(P.BAMOUNT + P.DAMOUNT) FROM LQACCBUD P WHERE P.FULLCODE = A.FULLCODE AND P.BUDGLINK = A.BUDGLINK "
          "AND P.PERIOD_BEG >= '2024-04-01' AND P.PERIOD_END <= '2025-03-31')"
        + accounts + business;
    const double plainTime = median([&] { hand = plainSum(plain, budgetSql, coy); });
    // These six positions are set against the six figures of budgetSql; 2 and 5 have no
    // counterpart there and are left out.
    const double mine = runTotal(budgetRun, {0, 1, 3, 4, 6, 7});
    const bool sameBudget = cents(mine) == cents(hand);
    agree = agree && sameBudget;
    row(qPrintable(QStringLiteral("two months against budget, whole company (%1 rows)%2")
                       .arg(lineCount(budgetRun))
                       .arg(sameBudget ? "" : " DISAGREE")),
        program, plainTime);
    layOut(crosstab::RunKind::TwoMonths, budgetRun, folder, "two-month report");

    // Twelve months from 1 April 2024.
    crosstab::ActualsRunSelection actuals;
    actuals.scope.coyCode = coyCode;
    actuals.begin = QDate(2024, 4, 1);
    actuals.end = QDate(2025, 3, 31);
    crosstab::RunData actualsRun;
    const double programActuals = median([&] {
        QString key;
        if (!crosstab::fillActualsRun(copy, actuals, key)) {
            agree = false;
            return;
        }
        crosstab::readRun(copy, crosstab::RunKind::Actuals, key, actualsRun);
        crosstab::removeActualsRun(copy, key);
    });
    QByteArray actualsSql = "SELECT ";
    // One column per month, twelve in all: m runs from 2024-04-01 to 2025-03-01, and daysInMonth
    // gives the last day, 28 for February 2025.
    for (QDate m = actuals.begin; m <= actuals.end; m = m.addMonths(1)) {
        if (m != actuals.begin)
            actualsSql += ", ";
        actualsSql += linesBetween("AMOUNT", m.toString(Qt::ISODate).toLatin1().constData(),
                                   QDate(m.year(), m.month(), m.daysInMonth()).toString(Qt::ISODate).toLatin1().constData());
    }
    // Unlike budgetSql, this statement sums AMOUNT rather than BUSAMT and goes without the
    // business filter.
    actualsSql += accounts;
    double handActuals = 0;
    const double plainActuals = median([&] { handActuals = plainSum(plain, actualsSql, coy); });
    // Position 12 alone is set against the sum of the twelve month columns of actualsSql.
    const bool sameActuals = cents(runTotal(actualsRun, {12})) == cents(handActuals);
    agree = agree && sameActuals;
    row(qPrintable(QStringLiteral("actuals to date, twelve months, whole company (%1 rows)%2")
                       .arg(lineCount(actualsRun))
                       .arg(sameActuals ? "" : " DISAGREE")),
        programActuals, plainActuals);
    layOut(crosstab::RunKind::Actuals, actualsRun, folder, "actuals-to-date report");
    return agree;
}

}  // namespace bench
