#include "CashSummary.h"

#include "CompanyKeys.h"
#include "CreditorTables.h"
#include "KeptMonths.h"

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

// The company's total of a kept sum over every row of a table (OWED of `kept`, which keeps
// `expression` by COYCODE), or with the kept months switched off the sum of every row.
QString owedSql(const QString &kept, const QString &table, const QString &expression)
{
    if (readKeptMonths())
        return QStringLiteral("SELECT TOTAL(OWED) AS OWED FROM %1 WHERE COYCODE = :sCoyCode").arg(kept);
    return QStringLiteral("SELECT TOTAL(%1) AS OWED FROM %2 WHERE COYCODE = :sCoyCode").arg(expression, table);
}

// The range's income and expenses of the cash journal with their GST, and its receipts from
// customers.
bool readRange(const db::Database &database, const QString &coy, const DateWindow &range, CashSummary &s,
               db::Error *error)
{
    db::Query q(database);
    QVariantMap values{{QStringLiteral("sCoyCode"), coy}};
    // Every line of the range, whatever its account: its sense (TRANTYPE) makes it income or
    // an expense.
    const QString lines = keptWindowSql(QStringLiteral("JOURNALMONTH"), QStringLiteral("LQACTTR"), QStringLiteral("TRANDATE"),
                                        QStringLiteral("TRANTYPE IN ('I', 'E')"),
                                        {{QStringLiteral("TRANTYPE"), QStringLiteral("TRANTYPE"), QStringLiteral("TRANTYPE")},
                                         {QStringLiteral("AMOUNT"), QStringLiteral("AMOUNT"), QStringLiteral("IFNULL(AMOUNT, 0)")},
                                         {QStringLiteral("GSTAMT"), QStringLiteral("GSTAMT"), QStringLiteral("IFNULL(GSTAMT, 0)")}},
                                        range, QStringLiteral("dLines"), values);
    if (!sums(QStringLiteral("SELECT"
                             " TOTAL(CASE WHEN TRANTYPE = 'I' THEN AMOUNT END) AS INCOME,"
                             " TOTAL(CASE WHEN TRANTYPE = 'I' THEN GSTAMT END) AS INCOMEGST,"
                             " TOTAL(CASE WHEN TRANTYPE = 'E' THEN AMOUNT END) AS EXPENSES,"
                             " TOTAL(CASE WHEN TRANTYPE = 'E' THEN GSTAMT END) AS EXPENSESGST FROM (%1) U")
                  .arg(lines),
              values, q, error))
        return false;
    s.income = money::roundCents(q.num(QStringLiteral("INCOME")));
    s.incomeGst = money::roundCents(q.num(QStringLiteral("INCOMEGST")));
    s.expenses = money::roundCents(q.num(QStringLiteral("EXPENSES")));
    s.expensesGst = money::roundCents(q.num(QStringLiteral("EXPENSESGST")));
    s.net = money::roundCents(s.income - s.expenses);

    // Supplier refunds share the receipts journal; only customer receipts (payee "C") count.
    values = {{QStringLiteral("sCoyCode"), coy}};
    const QString receipts = keptWindowSql(QStringLiteral("RECEIVEDMONTH"), QStringLiteral("TRANJOU"), QStringLiteral("PAY_DATE"),
                                           QStringLiteral("PAYEE = 'C'"),
                                           {{QStringLiteral("AMOUNT"), QStringLiteral("AMOUNT"), QStringLiteral("AMOUNT")}}, range,
                                           QStringLiteral("dPaid"), values);
    if (!sums(QStringLiteral("SELECT TOTAL(AMOUNT) AS RECEIVED FROM (%1) U").arg(receipts), values, q, error))
        return false;
    s.receivedFromCustomers = money::roundCents(q.num(QStringLiteral("RECEIVED")));
    return true;
}

}  // namespace

QString debtorOwedSql()
{
    return QStringLiteral("IFNULL(AMOUNT, 0) + IFNULL(TOTDEBIT, 0)"
                          " - (IFNULL(AMTPAID, 0) + IFNULL(TOTCREDIT, 0) + IFNULL(WROFF, 0) + IFNULL(REFUND, 0))");
}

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

    // A range without both of its days (a date box left empty) holds no line: its income,
    // expenses and receipts stay nought.
    if (from.isValid() && to.isValid() && !readRange(database, coy, DateWindow::period(from, to), s, error))
        return false;

    db::Query q(database);
    const QVariantMap company{{QStringLiteral("sCoyCode"), coy}};
    if (!sums(owedSql(QStringLiteral("DEBTORTOTAL"), QStringLiteral("DEBTORS"), debtorOwedSql()), company, q, error))
        return false;
    s.owedByCustomers = money::roundCents(q.num(QStringLiteral("OWED")));
    if (!sums(owedSql(QStringLiteral("CREDITORTOTAL"), QStringLiteral("CREDITORS"), chargeDueSql()), company, q, error))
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
