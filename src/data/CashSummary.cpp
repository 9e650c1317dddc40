#include "CashSummary.h"

#include "CompanyKeys.h"

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/money/Money.h"

namespace data {

namespace {

// One row of sums; false with the error when the query cannot run.
bool sums(const QString &sql, const QVariantMap &values, db::Query &q, db::Error *error)
{
    q.setSql(sql);
    for (auto it = values.begin(); it != values.end(); ++it)
        q.bind(it.key(), it.value());
    if (!q.open()) {
        *error = q.lastError();
        return false;
    }
    return true;
}

}  // namespace

bool computeCashSummary(const db::Database &database, int coyCode, const QDate &from, const QDate &to,
                        CashSummary *summary, db::Error *error)
{
    CashSummary s;
    const QString coy = data::companyText(coyCode);

    db::Query banks(database, QStringLiteral("SELECT ACCTNO, \"DESC\", CURRBAL FROM LQBNKACT WHERE COYCODE = :sCoyCode"
                                             " ORDER BY ACCTNO"));
    banks.bind(QStringLiteral("sCoyCode"), coy);
    if (!banks.open()) {
        *error = banks.lastError();
        return false;
    }
    double bankTotal = 0;
    for (banks.first(); !banks.isEmpty() && !banks.eof(); banks.next()) {
        const BankTotal bank{banks.str(QStringLiteral("ACCTNO")), banks.str(QStringLiteral("DESC")),
                             money::roundCents(banks.num(QStringLiteral("CURRBAL")))};
        s.banks.append(bank);
        bankTotal += bank.currBal;
    }
    s.bankTotal = money::roundCents(bankTotal);

    db::Query q(database);
    const QVariantMap inRange{{QStringLiteral("sCoyCode"), coy}, {QStringLiteral("dFrom"), from}, {QStringLiteral("dTo"), to}};
    if (!sums(QStringLiteral("SELECT"
                             " SUM(CASE WHEN TRANTYPE = 'I' THEN IFNULL(AMOUNT, 0) ELSE 0 END) AS INCOME,"
                             " SUM(CASE WHEN TRANTYPE = 'I' THEN IFNULL(GSTAMT, 0) ELSE 0 END) AS INCOMEGST,"
                             " SUM(CASE WHEN TRANTYPE = 'E' THEN IFNULL(AMOUNT, 0) ELSE 0 END) AS EXPENSES,"
                             " SUM(CASE WHEN TRANTYPE = 'E' THEN IFNULL(GSTAMT, 0) ELSE 0 END) AS EXPENSESGST"
                             " FROM LQACTTR WHERE COYCODE = :sCoyCode AND TRANDATE >= :dFrom AND TRANDATE <= :dTo"),
              inRange, q, error))
        return false;
    s.income = money::roundCents(q.num(QStringLiteral("INCOME")));
    s.incomeGst = money::roundCents(q.num(QStringLiteral("INCOMEGST")));
    s.expenses = money::roundCents(q.num(QStringLiteral("EXPENSES")));
    s.expensesGst = money::roundCents(q.num(QStringLiteral("EXPENSESGST")));
    s.net = money::roundCents(s.income - s.expenses);

    if (!sums(QStringLiteral("SELECT SUM(IFNULL(AMOUNT, 0) + IFNULL(TOTDEBIT, 0)"
                             " - (IFNULL(AMTPAID, 0) + IFNULL(TOTCREDIT, 0) + IFNULL(WROFF, 0) + IFNULL(REFUND, 0))) AS OWED"
                             " FROM DEBTORS WHERE COYCODE = :sCoyCode"),
              {{QStringLiteral("sCoyCode"), coy}}, q, error))
        return false;
    s.owedByCustomers = money::roundCents(q.num(QStringLiteral("OWED")));

    // Supplier refunds share the receipts journal; only customer receipts (payee "C") count.
    if (!sums(QStringLiteral("SELECT SUM(AMOUNT) AS RECEIVED FROM TRANJOU WHERE COYCODE = :sCoyCode AND PAYEE = 'C'"
                             " AND PAY_DATE >= :dFrom AND PAY_DATE <= :dTo"),
              inRange, q, error))
        return false;
    s.receivedFromCustomers = money::roundCents(q.num(QStringLiteral("RECEIVED")));

    if (!sums(QStringLiteral("SELECT SUM(IFNULL(AMOUNT, 0) - IFNULL(TOTCREDIT, 0)"
                             " + IFNULL(TOTDEBIT, 0) - IFNULL(AMTPAID, 0)) AS OWED"
                             " FROM CREDITORS WHERE COYCODE = :sCoyCode"),
              {{QStringLiteral("sCoyCode"), coy}}, q, error))
        return false;
    s.owedToSuppliers = money::roundCents(q.num(QStringLiteral("OWED")));

    *summary = s;
    return true;
}

QDate financialYearStart(const QDate &day)
{
    return QDate(day.month() >= 4 ? day.year() : day.year() - 1, 4, 1);
}

}  // namespace data
