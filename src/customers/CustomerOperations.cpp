/*
 * Finds customers in a list kept in record order, adds up what a customer was billed and paid, and
 * stores its e-mail address. The searches return a customer code, while moveToRecord() takes a
 * record number and compares it with the RECNO column that readOperationsList() selects, so that
 * list must be open first. The billing figures come from a set of statements that billingSummary()
 * runs one by one into a BillingSummary, from which balance() is worked out. Only
 * keepEmailAddress() writes, inside one transaction.
 */
#include "CustomerOperations.h"

#include "data/CompanyKeys.h"

#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "platform/money/Money.h"
#include "platform/ui/Search.h"

#include <QLocale>

#include <cmath>

namespace customers {

namespace {

const QString kCoyCode = QStringLiteral("sCoyCode");
const QString kRecNo = QStringLiteral("RECNO");

// The company's customers in record order: the company tag holds equal keys in rowid order, so
// SQLite walks it without a sort.
const QString kListFrom = QStringLiteral("CLIENTS C WHERE C.COYCODE = :sCoyCode");

// Returns nullopt when the statement fails as well as when no customer matches; the caller gets no
// error to tell them apart.
std::optional<QString> firstCode(const db::Database &db, const QString &sql, int coyCode, const QString &typed)
{
    db::Query q(db, sql);
    q.bind(kCoyCode, data::companyText(coyCode));
    q.bind(QStringLiteral("sSearch"), ui::search::pattern(typed));
    if (!q.open() || q.isEmpty())
        return std::nullopt;
    return q.str(QStringLiteral("CLICODE")).trimmed();
}

QString searchSql(const QString &column)
{
    return QStringLiteral("SELECT C.CLICODE FROM ") + kListFrom + QStringLiteral(" AND ")
           + ui::search::condition(column, QStringLiteral(":sSearch")) + QStringLiteral(" ORDER BY C.rowid LIMIT 1");
}

// One sum over a customer's rows; false with the engine's error.
bool sumOf(const db::Database &db, const QString &sql, const QString &clientCoy, const QVariantList &more,
           double &total, db::Error *error)
{
    db::Query q(db, sql);
    q.bind(QStringLiteral("sClientCoy"), clientCoy);
    for (qsizetype i = 0; i < more.size(); ++i)
        q.bind(QStringLiteral("v%1").arg(i), more.at(i));
    if (!q.open()) {
        if (error)
            *error = q.lastError();
        return false;
    }
    // SQLite's TOTAL() gives 0.0 when no row matches, where SUM() would give NULL, so a customer
    // without rows gets a zero figure.
    total = q.num(QStringLiteral("TOTAL"));
    return true;
}

}  // namespace

bool readOperationsList(db::PagedQuery &list, int coyCode)
{
    list.setSql(QStringLiteral("C.rowid AS RECNO, C.CLICODE, C.CLIENTCOY, C.FULLNAME, C.CANBILL"), kListFrom,
                QStringLiteral("C.rowid"));
    list.setCountOnOpen(false);  // opened at the cost of one page
    list.clearBindings();
    list.bind(kCoyCode, data::companyText(coyCode));
    return list.open();
}

bool moveToRecord(db::PagedQuery &list, qint64 recNo)
{
    if (!list.isOpen() || recNo <= 0)
        return false;
    const int position = list.countWhere(QStringLiteral("C.rowid < :iRecNo"), {{QStringLiteral("iRecNo"), recNo}});
    // The count alone does not prove that the record is there. With records 3, 7 and 9, seeking 7
    // counts 1 and row 1 is 7; seeking 8 counts 2, but row 2 is 9, so the list stays put; seeking
    // 10 counts 3, where there is no row to read.
    if (position < 0 || !list.hasRow(position) || list.valueAt(position, kRecNo).toLongLong() != recNo)
        return false;
    return list.moveTo(position);
}

QString codeSearchSql() { return searchSql(QStringLiteral("C.CLICODE")); }
QString lastNameSearchSql() { return searchSql(QStringLiteral("C.LNAME")); }

std::optional<QString> firstCodeContaining(const db::Database &db, int coyCode, const QString &typed)
{
    return firstCode(db, codeSearchSql(), coyCode, typed);
}

std::optional<QString> firstCodeByLastName(const db::Database &db, int coyCode, const QString &typed)
{
    return firstCode(db, lastNameSearchSql(), coyCode, typed);
}

QString receiptCondition() { return QStringLiteral("PAYEE = ?"); }
QString receiptPayee() { return QStringLiteral("C"); }
QString creditRedemptionMethod() { return QStringLiteral("CRDD"); }

double BillingSummary::balance() const
{
    // Invoiced 500, written off 20, credits 50, debits 10 and paid 300, with no refunds, leave
    // 140. The rounding comes once, after the whole sum, so that the small errors of adding
    // doubles do not reach the result.
    return money::roundCents(invoiced - writtenOff - credits + debits - (paid + refunds));
}

namespace {

// One statement per figure: its SQL (the customer's key bound as :sClientCoy, further values as
// :v0, :v1) and the values.
struct FigureSql {
    double BillingSummary::*figure;
    QString sql;
    QVariantList values;
};

QList<FigureSql> figureStatements()
{
    const auto over = [](const QString &sum, const QString &table, const QString &more = {}) {
        return QStringLiteral("SELECT TOTAL(%1) AS TOTAL FROM %2 WHERE CLIENTCOY = :sClientCoy").arg(sum, table) + more;
    };
    // Payments by the credit redemption method are kept out of the paid figure, because balance()
    // already deducts the credit notes and would otherwise count such a credit twice. The IFNULL
    // keeps payments without a method: NULL <> 'CRDD' is not true in SQL, so those rows would drop
    // out of the sum.
    return {
        {&BillingSummary::invoiced, over(QStringLiteral("AMOUNT"), QStringLiteral("DEBTORS")), {}},
        {&BillingSummary::refunds, over(QStringLiteral("REFUND"), QStringLiteral("DEBTORS")), {}},
        {&BillingSummary::paid,
         over(QStringLiteral("AMOUNT"), QStringLiteral("TRANJOU"),
              QStringLiteral(" AND PAYEE = :v0 AND IFNULL(PAYMETHOD, '') <> :v1")),
         {receiptPayee(), creditRedemptionMethod()}},
        {&BillingSummary::writtenOff, over(QStringLiteral("AMOUNT"), QStringLiteral("WRITEOFF")), {}},
        {&BillingSummary::credits, over(QStringLiteral("CRDRAMOUNT"), QStringLiteral("LQNOTES"), QStringLiteral(" AND CRDR = :v0")),
         {QStringLiteral("CR")}},
        {&BillingSummary::debits, over(QStringLiteral("CRDRAMOUNT"), QStringLiteral("LQNOTES"), QStringLiteral(" AND CRDR = :v0")),
         {QStringLiteral("DR")}},
    };
}

}  // namespace

QStringList billingSummarySql()
{
    QStringList out;
    for (const FigureSql &f : figureStatements())
        out << f.sql;
    return out;
}

std::optional<BillingSummary> billingSummary(const db::Database &db, const QString &clientCoy, db::Error *error)
{
    const QString key = clientCoy.trimmed();
    BillingSummary s;
    // The first sum that fails ends the loop, so a partly filled summary is never returned.
    for (const FigureSql &f : figureStatements())
        if (!sumOf(db, f.sql, key, f.values, s.*(f.figure), error))
            return std::nullopt;
    return s;
}

QString summaryFigureText(double value)
{
    // The region's currency symbol and separators, the sign in front ("-$50.00"), as the
    // desktop's regional currency format writes amounts.
    const QLocale region;
    // Rounding comes before the sign is chosen, so -0.004 shows as zero without a minus. The
    // amount is then written from its absolute value, as the sign already stands before the
    // currency symbol.
    const double cents = money::roundCents(value);
    const QString sign = money::cents(cents) < 0 ? region.negativeSign() : QString();
    return sign + region.currencySymbol() + region.toString(std::abs(cents), 'f', 2);
}

// An overpaid debtor, with an amount below zero, counts as fully paid too.
bool fullyPaid(const data::DebtorAmounts &debtor) { return money::cents(data::amountOwing(debtor)) <= 0; }

Outcome keepEmailAddress(const db::Database &db, const QString &clientCoy, const QString &address)
{
    const QString key = clientCoy.trimmed();
    db::Transaction tx(db);
    if (!tx.isActive())
        return Outcome::failed(tx.lastError());
    // The header row shows that the customer exists and supplies the code and company for a new
    // address row. Returning from here on without the commit leaves nothing changed.
    db::Table header(db, QStringLiteral("CLIENTS"));
    header.setIndexName(QStringLiteral("CLIENTCOY"));
    header.setRange(key);
    if (!header.open())
        return Outcome::failed(header.lastError());
    if (header.isEmpty())
        return Outcome::refused(notFoundMessage());

    db::Table row(db, QStringLiteral("CLIWIP"));
    row.setIndexName(QStringLiteral("CLIENTCOY"));
    row.setRange(key);
    if (!row.open())
        return Outcome::failed(row.lastError());
    // A customer may lack its address row; one is then created with the keys that tie it to the
    // header, and its other fields are not set here.
    if (row.isEmpty()) {
        row.insert();
        row.setValue(QStringLiteral("CLICODE"), header.str(QStringLiteral("CLICODE")));
        row.setValue(QStringLiteral("COYCODE"), header.str(QStringLiteral("COYCODE")));
        row.setValue(QStringLiteral("CLIENTCOY"), key);
    } else if (!row.edit()) {
        return Outcome::failed(row.lastError());
    }
    row.setValue(QStringLiteral("EMAILID"), address.trimmed());
    if (!row.post()) {
        // The error is copied before cancel(), so that the one returned is that of the failed
        // post().
        const db::Error e = row.lastError();
        row.cancel();
        return Outcome::failed(e);
    }
    if (!tx.commit())
        return Outcome::failed(tx.lastError());
    return Outcome::done();
}

}  // namespace customers
