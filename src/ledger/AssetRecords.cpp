/*
 * Reads the depreciation control record and works out financial-year dates and held-asset figures
 * from it and from the asset tables. Dates are built in two steps: the stored text, days and
 * months first get their defaults, then yearBeginning and yearEnding turn them into real dates.
 * The three figure queries share one condition for a held asset and take their depreciation from
 * schedule rows by period end, which is what lets them be reconciled. A failed read gives nothing
 * and fills `error` when one was passed.
 */
#include "AssetRecords.h"

#include "LedgerRows.h"

#include "data/CompanyKeys.h"

#include "platform/db/Query.h"
#include "platform/money/Money.h"

#include <QRegularExpression>

namespace ledger {

namespace {

constexpr int kDefaultFirstDay = 1;
constexpr int kDefaultFirstMonth = 4;
constexpr int kDefaultLastDay = 31;
constexpr int kDefaultLastMonth = 3;

void fail(db::Error *error, const db::Error &cause)
{
    if (error)
        *error = cause;
}

// Negative values fall back as well as 0.
int storedOr(int stored, int fallback) { return stored > 0 ? stored : fallback; }

// A day of a month of a year, a day past the month's end being its last day.
QDate dayInMonth(int year, int month, int day)
{
    // An invalid date answers a month or day that cannot exist, while a day that is merely too
    // large is pulled back below.
    if (month < 1 || month > 12 || day < 1)
        return {};
    const QDate first(year, month, 1);
    // For 31 February 2017 the month has 28 days, so 27 days are added to the 1st, giving 28
    // February.
    return first.addDays(std::min(day, first.daysInMonth()) - 1);
}

// Asset rows held at a date; the fields used by every held-asset figure.
const QString kHeldAsset = QStringLiteral("I.COYCODE = :iCoyCode AND IFNULL(I.DISPOSED, 0) = 0");

}  // namespace

// Three results must be told apart: nothing for a failed read, a record with `found` false for a
// company without one, and a filled record. Days and months are passed on as stored, 0 included;
// the defaults are left to firstDayOf and its companions, so that callers can also see what is
// really stored.
std::optional<DepreciationControl> readDepreciationControl(const db::Database &db, int coyCode, db::Error *error)
{
    std::optional<QVariantMap> row;
    if (!readFirstRow(db,
                      QStringLiteral("SELECT ROWID AS RECNO, * FROM LQDEPCNTR WHERE COYCODE = :iCoyCode "
                                     "ORDER BY ROWID LIMIT 1"),
                      {{QStringLiteral("iCoyCode"), coyCode}}, row)) {
        fail(error, db.lastError());
        return std::nullopt;
    }
    DepreciationControl c;
    if (!row)
        return c;
    const auto text = [&row](const char *field) { return row->value(QLatin1String(field)).toString().trimmed(); };
    const auto number = [&row](const char *field) { return row->value(QLatin1String(field)).toInt(); };
    c.found = true;
    c.recNo = row->value(QStringLiteral("RECNO")).toLongLong();
    c.depCode = text("DEPCODE");
    c.depLink = text("DEPLINK");
    c.linkCode = text("LINKCODE");
    c.depDesc = text("DEPDESC");
    c.capital.assetPurchases = text("CAPCODE1");
    c.capital.assetSales = text("CAPCODE2");
    c.capital.loans = text("CAPCODE3");
    c.capital.incomeTax = text("CAPCODE4");
    c.firstDay = number("FINYRBEG_D");
    c.firstMonth = number("FINYRBEG_M");
    c.lastDay = number("FINYREND_D");
    c.lastMonth = number("FINYREND_M");
    c.currentYear = text("CURR_YEAR");
    return c;
}

// Blanks around the years and the slash are accepted, so " 2016 / 2017 " reads as 2016 and 2017,
// but "16/17" does not match and falls back to today's years.
YearPair yearsOf(const QString &currentYear, const QDate &today)
{
    static const QRegularExpression pattern(QStringLiteral("^\\s*(\\d{4})\\s*/\\s*(\\d{4})\\s*$"));
    const QRegularExpressionMatch m = pattern.match(currentYear);
    if (m.hasMatch())
        return {m.captured(1).toInt(), m.captured(2).toInt()};
    return {today.year(), today.addDays(365).year()};
}

int firstDayOf(const DepreciationControl &control) { return storedOr(control.firstDay, kDefaultFirstDay); }
int firstMonthOf(const DepreciationControl &control)
{
    // A month above 12 falls back too; a day above 31 passes firstDayOf and is cut to the month's
    // length later.
    return control.firstMonth >= 1 && control.firstMonth <= 12 ? control.firstMonth : kDefaultFirstMonth;
}
int lastDayOf(const DepreciationControl &control) { return storedOr(control.lastDay, kDefaultLastDay); }
int lastMonthOf(const DepreciationControl &control)
{
    return control.lastMonth >= 1 && control.lastMonth <= 12 ? control.lastMonth : kDefaultLastMonth;
}

QDate yearBeginning(int year, int month, int day) { return dayInMonth(year, month, day); }

// The 28 February rule comes first because dayInMonth would keep the 28th in a leap year: 28
// February 2016 becomes 29 February, reached as the day before 1 March.
QDate yearEnding(int year, int month, int day)
{
    // A year kept as ending on 28 February ends on the 29th in a leap year.
    if (month == 2 && day >= 28)
        return QDate(year, 3, 1).addDays(-1);
    return dayInMonth(year, month, day);
}

// With "2016/2017" and no days or months stored, the year runs from 1 April 2016 to 31 March 2017.
// The name is rebuilt from the numbers, so blanks in the stored text do not get into it.
FinancialYear currentFinancialYear(const DepreciationControl &control, const QDate &today)
{
    const YearPair years = yearsOf(control.currentYear, today);
    FinancialYear y;
    y.name = QString::number(years.first) + QLatin1Char('/') + QString::number(years.second);
    y.first = yearBeginning(years.first, firstMonthOf(control), firstDayOf(control));
    y.last = yearEnding(years.second, lastMonthOf(control), lastDayOf(control));
    return y;
}

// Uses the first year of the pair with the closing day and month: "2016/2017" ending on 31 March
// gives 31 March 2016.
QDate lastDayOfYearBefore(const DepreciationControl &control, const QDate &today)
{
    return yearEnding(yearsOf(control.currentYear, today).first, lastMonthOf(control), lastDayOf(control));
}

// Trimming makes " 1234 " and "1234" the same key, which the test for a number already in use
// depends on.
QString olderAssetKey(int coyCode, const QString &assetPurchasesCode, const QString &transactionNo)
{
    return data::companyText(coyCode) + QLatin1Char('-') + assetPurchasesCode.trimmed() + QLatin1Char('-')
           + transactionNo.trimmed() + QStringLiteral("-1");
}

double AssetHeld::currentValue() const { return money::roundCents(purPrice - accumulated); }

// TOTAL gives 0.0 where SUM would give null, so an asset without schedule rows has no depreciation
// rather than an unknown one. The name :dAt stands in the subquery and in the outer condition, and
// one bind serves both.
std::optional<QList<AssetHeld>> assetsHeld(const db::Database &db, int coyCode, const QDate &at, db::Error *error)
{
    // An asset's schedule rows are those of its company with its key.
    db::Query q(db, QStringLiteral("SELECT I.ROWID AS RECNO, I.SRCHCODE, I.ITEMDESC, I.PUR_DATE, I.PUR_PRICE, "
                                   "(SELECT TOTAL(D.DEP_AMOUNT) FROM DEPDETAILS D WHERE D.SRCHCODE = I.SRCHCODE "
                                   "AND D.COYCODE = I.COYCODE AND D.PER_END <= :dAt) AS ACCUMULATED "
                                   "FROM DEPITEM I WHERE ")
                        + kHeldAsset + QStringLiteral(" AND I.PUR_DATE <= :dAt ORDER BY I.ROWID"));
    q.bind(QStringLiteral("iCoyCode"), coyCode);
    q.bind(QStringLiteral("dAt"), at);
    if (!q.open()) {
        fail(error, q.lastError());
        return std::nullopt;
    }
    QList<AssetHeld> assets;
    for (; !q.eof(); q.next()) {
        AssetHeld a;
        a.recNo = q.integer(QStringLiteral("RECNO"));
        a.srchCode = q.str(QStringLiteral("SRCHCODE"));
        a.itemDesc = q.str(QStringLiteral("ITEMDESC"));
        a.purDate = q.date(QStringLiteral("PUR_DATE"));
        a.purPrice = q.num(QStringLiteral("PUR_PRICE"));
        a.accumulated = money::roundCents(q.num(QStringLiteral("ACCUMULATED")));
        assets << a;
    }
    return assets;
}

// Both dates are inclusive. priorAssetValue takes periods ending strictly before its date, so with
// the same date in both calls a period ending on that day is counted here and not there.
std::optional<double> depreciationForPeriod(const db::Database &db, int coyCode, const QDate &from, const QDate &to,
                                            db::Error *error)
{
    db::Query q(db, QStringLiteral("SELECT TOTAL((SELECT TOTAL(D.DEP_AMOUNT) FROM DEPDETAILS D "
                                   "WHERE D.SRCHCODE = I.SRCHCODE AND D.COYCODE = I.COYCODE "
                                   "AND D.PER_END >= :dFrom AND D.PER_END <= :dTo)) AS TOTAL FROM DEPITEM I WHERE ")
                        + kHeldAsset);
    q.bind(QStringLiteral("iCoyCode"), coyCode);
    q.bind(QStringLiteral("dFrom"), from);
    q.bind(QStringLiteral("dTo"), to);
    if (!q.open()) {
        fail(error, q.lastError());
        return std::nullopt;
    }
    // The outer TOTAL always yields one row, 0.0 when no asset is held, so the value can be read
    // without a test for the end.
    return money::roundCents(q.num(QStringLiteral("TOTAL")));
}

std::optional<double> priorAssetValue(const db::Database &db, int coyCode, const QDate &before, db::Error *error)
{
    // The depreciation taken off is that of the very assets whose prices are summed.
    db::Query q(db, QStringLiteral("SELECT TOTAL(I.PUR_PRICE) AS PRICES, TOTAL((SELECT TOTAL(D.DEP_AMOUNT) "
                                   "FROM DEPDETAILS D WHERE D.SRCHCODE = I.SRCHCODE AND D.COYCODE = I.COYCODE "
                                   "AND D.PER_END < :dBefore)) AS DEPRECIATION FROM DEPITEM I WHERE ")
                        + kHeldAsset + QStringLiteral(" AND I.PUR_DATE < :dBefore"));
    q.bind(QStringLiteral("iCoyCode"), coyCode);
    q.bind(QStringLiteral("dBefore"), before);
    if (!q.open()) {
        fail(error, q.lastError());
        return std::nullopt;
    }
    const double prices = money::roundCents(q.num(QStringLiteral("PRICES")));
    // Decided on the prices alone, so depreciation rows of assets without a price cannot produce a
    // negative worth.
    if (money::cents(prices) == 0)
        return 0.0;
    return money::roundCents(prices - q.num(QStringLiteral("DEPRECIATION")));
}

}  // namespace ledger
