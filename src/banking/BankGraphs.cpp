/*
 * Reads the figures behind the graphs and returns them as label and value pairs rounded to cents.
 * Balances come from the company's account list, while the other two are summed by the database
 * over a date range that includes both ends. A query that fails to open gives an empty result,
 * which the caller cannot tell from a period without transactions.
 */
#include "BankGraphs.h"

#include "BankAccounts.h"

#include "data/CompanyKeys.h"

#include "platform/db/Query.h"
#include "platform/money/Money.h"

namespace banking {

QList<GraphBar> accountBalances(const db::Database &db, int coyCode)
{
    QList<GraphBar> bars;
    for (const BankAccount &a : companyBankAccounts(db, coyCode))
        bars << GraphBar{a.label(), money::roundCents(a.currBal)};
    return bars;
}

QList<GraphBar> totalsBySource(const db::Database &db, int coyCode, const QDate &from, const QDate &to)
{
    QList<GraphBar> bars;
    db::Query q(db, QStringLiteral("SELECT SOURCE, SUM(AMOUNT) AS TOTAL FROM LQBNKTR WHERE COYCODE = :coy "
                                   "AND TRANDATE >= :from AND TRANDATE <= :to GROUP BY SOURCE ORDER BY SOURCE"));
    q.bind(QStringLiteral("coy"), coyCode);
    q.bind(QStringLiteral("from"), from);
    q.bind(QStringLiteral("to"), to);
    if (!q.open())
        return bars;
    for (q.first(); !q.eof(); q.next()) {
        // A blank source still gets a visible label, so its amount is not left without a name on
        // the axis.
        const QString source = q.str(QStringLiteral("SOURCE")).trimmed();
        bars << GraphBar{source.isEmpty() ? QStringLiteral("(none)") : source,
                         money::roundCents(q.num(QStringLiteral("TOTAL")))};
    }
    return bars;
}

LedgerTotals ledgerTotals(const db::Database &db, int coyCode, const QDate &from, const QDate &to)
{
    LedgerTotals totals;
    db::Query q(db, QStringLiteral("SELECT ACCTCODE, TRANTYPE, SUM(AMOUNT) AS TOTAL FROM LQACTTR "
                                   "WHERE COYCODE = :coy AND TRANDATE >= :from AND TRANDATE <= :to "
                                   "GROUP BY ACCTCODE, TRANTYPE ORDER BY ACCTCODE"));
    // The journal is matched on the company code as companyText() writes it, whereas the bank rows
    // above take the plain number.
    q.bind(QStringLiteral("coy"), data::companyText(coyCode));
    q.bind(QStringLiteral("from"), from);
    q.bind(QStringLiteral("to"), to);
    if (!q.open())
        return totals;
    for (q.first(); !q.eof(); q.next()) {
        const GraphBar bar{q.str(QStringLiteral("ACCTCODE")), money::roundCents(q.num(QStringLiteral("TOTAL")))};
        // Only "I" counts as income; every other type goes to expense. An account with both kinds
        // gives a bar in each list.
        if (q.str(QStringLiteral("TRANTYPE")).trimmed() == QLatin1String("I"))
            totals.income << bar;
        else
            totals.expense << bar;
    }
    return totals;
}

}  // namespace banking
