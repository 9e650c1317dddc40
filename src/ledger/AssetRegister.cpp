/*
 * Keeps the fixed-asset register: its control record, the loading of purchases from the ledger,
 * the yearly depreciation run, the entry of older assets, and the edits, deletions and report
 * data. The writing operations open a transaction first, do their reads inside it and commit last,
 * so the checks and the changes belong together. Depreciation takes one path for the run and for
 * older assets: depreciationOf picks the method, depreciate computes and caps the amount, and
 * UpdateDetails stores the period and the asset's new value. That stored value feeds the next
 * period, so periods must be handled in date order.
 */
#include "AssetRegister.h"

#include "LedgerRows.h"

#include "data/CompanyKeys.h"
#include "data/LedgerLines.h"
#include "platform/db/RowAccess.h"

#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/money/Money.h"
#include "platform/ui/Format.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace ledger {

namespace {

// The named parameter for queries that filter by company and nothing else.
QVariantMap coyOnly(int coyCode) { return {{QStringLiteral("iCoyCode"), coyCode}}; }

QString yearText(int first, int second) { return QString::number(first) + QLatin1Char('/') + QString::number(second); }

// The two years of a year text that is two four-digit years joined by "/".
std::optional<YearPair> storedYears(const QString &text)
{
    // Strict where yearsOf falls back to today: callers can tell an unusable year from a stored
    // one. The order of the two years is not tested here, so "2016/2010" passes and is turned down
    // by the date comparison in storedFinancialYear.
    static const QRegularExpression pattern(QStringLiteral("^\\s*(\\d{4})\\s*/\\s*(\\d{4})\\s*$"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    return YearPair{m.captured(1).toInt(), m.captured(2).toInt()};
}

// A range test only: 31 February passes and is later cut to the month's last day.
bool validDayMonth(int day, int month) { return day >= 1 && day <= 31 && month >= 1 && month <= 12; }

// The control record's year as stored, without the defaults a window shows: the run and the
// older asset's schedule refuse a record that cannot give its dates.
std::optional<FinancialYear> storedFinancialYear(const DepreciationControl &c)
{
    const auto years = storedYears(c.currentYear);
    // Each day and month must be stored; a 0 that firstDayOf would replace with a default means no
    // year here.
    if (!years || !validDayMonth(c.firstDay, c.firstMonth) || !validDayMonth(c.lastDay, c.lastMonth))
        return std::nullopt;
    FinancialYear y;
    y.name = yearText(years->first, years->second);
    y.first = yearBeginning(years->first, c.firstMonth, c.firstDay);
    y.last = yearEnding(years->second, c.lastMonth, c.lastDay);
    // Catches pairs that read well but run backwards, such as "2016/2010", whose end would lie
    // years before its beginning.
    if (!y.first.isValid() || !y.last.isValid() || y.last < y.first)
        return std::nullopt;
    return y;
}

// A number typed in an edit box: empty is 0, anything else must read.
std::optional<double> typedNumber(const QString &text)
{
    // A blank box and a typed 0 give the same result, so a caller that must tell them apart has to
    // look at the text itself. Nothing is returned for text that is not a number.
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0.0;
    return ui::parseNumber(t);
}

// Adds a period's depreciation to its financial year's total, creating the year's row.
bool addToYearTotal(const db::Database &db, int coyCode, const QString &yearName, double amount)
{
    // The total is read and written in separate statements, so the caller must hold a transaction,
    // as the yearly run and saveOlderAsset do. Otherwise two desktops could each add to the same
    // old total and one amount would be lost.
    QVariantList row;
    bool found = false;
    if (!db.selectRow(QStringLiteral("SELECT ROWID, TOTDEP FROM DEPYRS WHERE COYCODE = ? AND DEPYEAR = ? "
                                     "ORDER BY ROWID LIMIT 1"),
                      {coyCode, yearName}, row, found))
        return false;
    if (found)
        return db.write(QStringLiteral("UPDATE DEPYRS SET TOTDEP = ? WHERE ROWID = ?"),
                        {row.value(1).toDouble() + amount, row.value(0)});
    return db::insertRow(db, QStringLiteral("DEPYRS"),
                         {{QStringLiteral("COYCODE"), coyCode},
                          {QStringLiteral("DEPYEAR"), yearName},
                          {QStringLiteral("TOTDEP"), amount}});
}

AssetFigures figuresOf(const QVariantMap &row)
{
    // Null columns become 0, an empty text or an invalid date. The row must come from a query that
    // selects these columns, since a missing one reads the same as a null.
    AssetFigures a;
    a.purDate = row.value(QStringLiteral("PUR_DATE")).toDate();
    a.purPrice = row.value(QStringLiteral("PUR_PRICE")).toDouble();
    a.curValue = row.value(QStringLiteral("CUR_VALUE")).toDouble();
    a.depMethod = row.value(QStringLiteral("DEPMETHOD")).toString().trimmed();
    a.depRate = row.value(QStringLiteral("DEP_RATE")).toDouble();
    a.domPer = row.value(QStringLiteral("DOM_PER")).toDouble();
    return a;
}

// The base for a period and the depreciation of `months` of 12 on it, capped at the value left.
PeriodDepreciation depreciate(const AssetFigures &asset, double base, int months)
{
    // Takes the domestic share off the base, so just the business part is depreciated: a base of
    // 1000 with 25 percent domestic use becomes 750.
    if (asset.domPer != 0.0)
        base *= (100.0 - asset.domPer) / 100.0;
    // With a base of 750 and a rate of 20, 12 months give 150 and 6 months give 75. More than 12
    // months still count as one year.
    double amount = months >= 12 ? base * asset.depRate / 100.0 : (asset.depRate / 100.0) * base * (months / 12.0);
    PeriodDepreciation p;
    // What is left after the period, compared to the cent, so that a value a float's width above
    // the depreciation is not carried into a year of its own.
    if (money::cents(asset.curValue - amount) > 0) {
        // The amount is not rounded here; the figures in reports and statements are rounded where
        // they are formed.
        p.amount = amount;
        p.newValue = asset.curValue - amount;
    } else {
        // The last period takes exactly what is left: with 100 left and 150 computed, the amount
        // is 100 and the new value 0. A value already below zero gives an amount of 0, never a
        // negative one.
        p.amount = std::max(asset.curValue, 0.0);
        p.newValue = 0.0;
    }
    return p;
}

}  // namespace

// --- The control record -------------------------------------------------------------------

QString depreciationControlNotSavedMessage()
{
    return QStringLiteral("Could not save depreciation control record.  Try again.");
}

QString assetConfigurationDescription(const QString &busName)
{
    return QStringLiteral("Asset configuration for: ") + busName;
}

// Writes the company's single control row, changing the one that exists or adding it. The loan and
// income tax accounts, CAPCODE3 and CAPCODE4, are not among the values, so an update here does not
// set them.
Outcome SaveDepCntr(const db::Database &db, int coyCode, const DepreciationControlInput &input)
{
    // The error is fetched when the lambda is called, which is before `tx` goes out of scope, so
    // it is the one of the statement that failed.
    const auto failed = [&db] { return Outcome::failed(db.lastError(), depreciationControlNotSavedMessage()); };
    db::Transaction tx(db);
    if (!tx.isActive())
        return Outcome::failed(tx.lastError(), depreciationControlNotSavedMessage());
    const QVariantMap values{
        {QStringLiteral("DEPCODE"), input.depCode},
        {QStringLiteral("DEPLINK"), input.depCode + QLatin1Char('-') + data::companyText(coyCode)},
        {QStringLiteral("LINKCODE"), input.linkCode},
        {QStringLiteral("DEPDESC"), input.depDesc},
        {QStringLiteral("CAPCODE1"), input.purchasesCode},
        {QStringLiteral("CAPCODE2"), input.salesCode},
        {QStringLiteral("FINYRBEG_D"), input.firstDay},
        {QStringLiteral("FINYRBEG_M"), input.firstMonth},
        {QStringLiteral("FINYREND_D"), input.lastDay},
        {QStringLiteral("FINYREND_M"), input.lastMonth},
        {QStringLiteral("CURR_YEAR"), input.currentYear.trimmed()},
    };
    // A row another desktop (or the ledger control window) created meanwhile is changed, not
    // doubled.
    std::optional<QVariantMap> stored;
    if (!readFirstRow(db,
                      QStringLiteral("SELECT ROWID AS RECNO FROM LQDEPCNTR WHERE COYCODE = :iCoyCode ORDER BY ROWID LIMIT 1"),
                      coyOnly(coyCode), stored))
        return failed();
    if (stored) {
        if (!db::updateRow(db, QStringLiteral("LQDEPCNTR"), stored->value(QStringLiteral("RECNO")).toLongLong(),
                           values))
            return failed();
    } else {
        QVariantMap row = values;
        // The company number belongs to a new row only; an existing row was found by it and keeps
        // it.
        row.insert(QStringLiteral("COYCODE"), coyCode);
        if (!db::insertRow(db, QStringLiteral("LQDEPCNTR"), row))
            return failed();
    }
    if (!tx.commit())
        return Outcome::failed(tx.lastError(), depreciationControlNotSavedMessage());
    return Outcome::done();
}

LastDayOfYear CheckLastDayofLastMth(int firstMonth, int year)
{
    LastDayOfYear last;
    // January wraps round to December. A year starting in April ends in month 3 on day 31.
    last.month = firstMonth <= 1 ? 12 : firstMonth - 1;
    // The year matters for February alone: a first month of 3 gives day 29 in 2016 and 28 in 2017.
    last.day = QDate(year, last.month, 1).daysInMonth();
    return last;
}

// --- Loading the year's purchases ---------------------------------------------------------

QString assetByKeySql()
{
    // The two parameters go in by position, company first and key second.
    return QStringLiteral("SELECT ROWID, ITEMDESC, PUR_PRICE, CUR_VALUE FROM DEPITEM WHERE COYCODE = ? "
                          "AND SRCHCODE = ? ORDER BY ROWID LIMIT 1");
}

QString assetScheduleSql()
{
    return QStringLiteral("SELECT PER_BEG, PER_END, DEP_AMOUNT, CUR_VALUE FROM DEPDETAILS WHERE COYCODE = ? "
                          "AND SRCHCODE = ? ORDER BY PER_BEG");
}

// False means either that no such asset exists or that the read failed. A caller about to write
// must pass `failed` and look at it, or it would take an unreadable table for a free key.
bool CheckItem(const db::Database &db, int coyCode, const QString &srchCode, bool *failed)
{
    QVariantList row;
    bool found = false;
    const bool read = db.selectRow(assetByKeySql(), {coyCode, srchCode}, row, found);
    if (failed)
        *failed = !read;
    return read && found;
}

// Value and price start out equal, which is how CalcFraction recognises an asset that was never
// depreciated. No rate or method is written: a rate that is null or 0 is what CheckItemsOk looks
// for, so the run waits until rates are entered.
bool InsertItem(const db::Database &db, const PurchaseLine &line)
{
    // The price of a loaded asset is its line's amount less the line's own GST, to the cent, so
    // that it stays equal to a value saved from the maintenance window's "0.00" display.
    const double price = money::roundCents(line.amount - line.gstAmt);
    return db::insertRow(db, QStringLiteral("DEPITEM"),
                         {{QStringLiteral("COYCODE"), line.coyCode.trimmed().toInt()},
                          {QStringLiteral("SRCHCODE"), line.srchCode},
                          {QStringLiteral("LINKCODE"), line.linkCode},
                          {QStringLiteral("DEPCODE"), line.acctCode},
                          {QStringLiteral("PUR_DATE"), line.tranDate},
                          {QStringLiteral("ITEMDESC"), line.desc},
                          {QStringLiteral("PUR_PRICE"), price},
                          {QStringLiteral("CUR_VALUE"), price},
                          {QStringLiteral("DISPOSED"), 0},
                          {QStringLiteral("DOM_PER"), 0.0},
                          {QStringLiteral("POOLED"), 0}});
}

// Depends on the count alone, which is 0 after a failure too, so the outcome has to be looked at
// before this text is shown.
QString LoadResult::message() const
{
    if (loaded > 0)
        return QString::number(loaded) + QStringLiteral(" items successfully loaded. Enter depreciation rates next.");
    return QStringLiteral("No capital items to load from journal transactions.");
}

// Copies the year's lines of the purchase account into the register, once each. The lines are
// gathered in a list first and inserted afterwards, all in one transaction, so either the whole
// load is kept or none of it.
LoadResult loadPurchases(const db::Database &db, int coyCode, const QDate &today)
{
    LoadResult result;
    const auto failed = [&db, &result] {
        // Rows inserted before the failure are not committed, so they must not be counted.
        result.loaded = 0;
        result.outcome = Outcome::failed(db.lastError(), QStringLiteral("Could not load the assets.  Try again."));
        return result;
    };
    db::Transaction tx(db);
    if (!tx.isActive()) {
        result.outcome = Outcome::failed(tx.lastError(), QStringLiteral("Could not load the assets.  Try again."));
        return result;
    }
    db::Error error;
    const auto control = readDepreciationControl(db, coyCode, &error);
    if (!control)
        return failed();
    // Without a purchase account there is nothing to look for; the count stays 0 and message()
    // says that there are no items.
    if (!control->found || control->depCode.isEmpty())
        return result;
    // Takes the defaults for an incomplete record, unlike the yearly run, which refuses such a
    // record.
    const FinancialYear year = currentFinancialYear(*control, today);

    // The purchase account's lines by the rule for an account's lines (a company-level account's
    // lines carry the company number as link code), dated within the year.
    db::Query q(db, QStringLiteral("SELECT L.COYCODE, L.SRCHCODE, L.LINKCODE, L.ACCTCODE, L.TRANDATE, L.\"DESC\", "
                                   "L.AMOUNT, L.GSTAMT FROM LQACCDET A JOIN LQACTTR L ON ")
                        + data::accountLinesSql(QStringLiteral("L"), QStringLiteral("A"))
                        + QStringLiteral(" WHERE A.COYCODE = :sCoyCode AND A.FULLCODE = :sDepCode "
                                         "AND L.TRANDATE BETWEEN :dFirst AND :dLast AND NOT EXISTS (SELECT 1 FROM "
                                         "DEPITEM I WHERE I.COYCODE = :iCoyCode AND I.SRCHCODE = L.SRCHCODE) "
                                         "ORDER BY L.ROWID"));
    q.bind(QStringLiteral("iCoyCode"), coyCode);
    // The company goes in twice, as text for the ledger's account table and as a number for
    // DEPITEM.
    q.bind(QStringLiteral("sCoyCode"), data::companyText(coyCode));
    q.bind(QStringLiteral("sDepCode"), control->depCode);
    q.bind(QStringLiteral("dFirst"), year.first);
    q.bind(QStringLiteral("dLast"), year.last);
    if (!q.open())
        return failed();
    QList<PurchaseLine> lines;
    for (; !q.eof(); q.next()) {
        PurchaseLine line;
        line.coyCode = q.str(QStringLiteral("COYCODE"));
        line.srchCode = q.str(QStringLiteral("SRCHCODE"));
        line.linkCode = q.str(QStringLiteral("LINKCODE"));
        line.acctCode = q.str(QStringLiteral("ACCTCODE"));
        line.tranDate = q.date(QStringLiteral("TRANDATE"));
        line.desc = q.str(QStringLiteral("DESC"));
        line.amount = q.num(QStringLiteral("AMOUNT"));
        line.gstAmt = q.num(QStringLiteral("GSTAMT"));
        lines << line;
    }
    // The query is closed before the inserts begin, because its NOT EXISTS reads the same table
    // they write.
    q.close();
    // Lines loaded before were left by the read, inside this transaction (CheckItem's test, made
    // once for all the lines); a key twice among the lines loads once.
    QSet<QString> keys;
    for (const PurchaseLine &line : lines) {
        if (keys.contains(line.srchCode))
            continue;
        // The lines come in ROWID order, so when a key occurs twice it is the earlier line that
        // gives the asset its price and date.
        keys.insert(line.srchCode);
        if (!InsertItem(db, line))
            return failed();
        ++result.loaded;
    }
    if (!tx.commit()) {
        // The count was raised during the loop and has to be taken back, since nothing was stored.
        result.loaded = 0;
        result.outcome = Outcome::failed(tx.lastError(), QStringLiteral("Could not load the assets.  Try again."));
    }
    return result;
}

// --- The yearly run -----------------------------------------------------------------------

bool CheckItemsOk(const db::Database &db, int coyCode, const FinancialYear &year, bool *failed)
{
    std::optional<QVariantMap> row;
    const bool read = readFirstRow(db,
                                   QStringLiteral("SELECT ROWID AS RECNO FROM DEPITEM WHERE COYCODE = :iCoyCode "
                                                  "AND PUR_DATE BETWEEN :dFirst AND :dLast "
                                                  "AND IFNULL(DEP_RATE, 0) = 0 LIMIT 1"),
                                   {{QStringLiteral("iCoyCode"), coyCode},
                                    {QStringLiteral("dFirst"), year.first},
                                    {QStringLiteral("dLast"), year.last}},
                                   row);
    if (failed)
        *failed = !read;
    // A failed read gives false as well, so `failed` tells a missing rate from an unreadable
    // table.
    return read && !row;
}

QString ratesMissingMessage() { return QStringLiteral("Some assets do not have depreciation rates set."); }

int monthsToYearEnd(int purchaseMonth, int lastMonth)
{
    // Both the month of purchase and the closing month count. For a year ending in March, a
    // purchase in January gives 3 - 1 + 1 = 3 months. One in October gives -6, and the 12 added
    // below make it 6, October to March.
    int months = lastMonth - purchaseMonth + 1;
    if (purchaseMonth > lastMonth)
        months += 12;
    return months;
}

int CalcFraction(const AssetFigures &asset, const QDate &yearFirst, const QDate &yearLast, int lastMonth)
{
    // Never depreciated: the value is still the price, to the cent.
    const bool firstYear = money::sameCents(asset.purPrice, asset.curValue);
    // A part year applies to the first depreciation of an asset bought after the year's first day.
    // A purchase on 15 October 2016 in a year ending 31 March 2017 gets 6 months; one on the first
    // day itself, or in an earlier year, gets 12.
    if (firstYear && asset.purDate > yearFirst && asset.purDate <= yearLast)
        return std::min(12, monthsToYearEnd(asset.purDate.month(), lastMonth));
    return 12;
}

// The base is the value left, so the amounts shrink: 1000 at 20 percent gives 200, then 160 on the
// remaining 800.
PeriodDepreciation CalcDV(const AssetFigures &asset, int months) { return depreciate(asset, asset.curValue, months); }
// The base stays the price, so the amounts are equal until the cap in depreciate ends them: 1000
// at 20 percent gives 200 a year and reaches 0 after the fifth.
PeriodDepreciation CalcSL(const AssetFigures &asset, int months) { return depreciate(asset, asset.purPrice, months); }

PeriodDepreciation depreciationOf(const AssetFigures &asset, int months)
{
    // Any method text other than "DV" is treated as straight line, an empty one included, so an
    // asset loaded without a method can still be run.
    return asset.depMethod == QLatin1String("DV") ? CalcDV(asset, months) : CalcSL(asset, months);
}

QString financialYearName(const QDate &perEnd, int firstMonth)
{
    const int endYear = perEnd.year();
    // A year starting in January lies within one calendar year, so one ending on 31 December 2016
    // is "2016/2016". With a first month of 4, an end on 31 March 2017 gives "2016/2017". The name
    // is the key of the year's total, so its form must match the one the run uses.
    const int beginYear = firstMonth == 1 ? endYear : endYear - 1;
    return yearText(beginYear, endYear);
}

// Two writes that must stand or fall together, so the caller holds the transaction. The asset
// keeps the value of the last call, which is why a schedule has to be stored from its oldest
// period to its newest.
bool UpdateDetails(const db::Database &db, int coyCode, const QString &srchCode, const QDate &perBeg,
                   const QDate &perEnd, const PeriodDepreciation &period)
{
    if (!db::insertRow(db, QStringLiteral("DEPDETAILS"),
                       {{QStringLiteral("COYCODE"), coyCode},
                        {QStringLiteral("SRCHCODE"), srchCode},
                        {QStringLiteral("PER_BEG"), perBeg},
                        {QStringLiteral("PER_END"), perEnd},
                        {QStringLiteral("DEP_AMOUNT"), period.amount},
                        {QStringLiteral("CUR_VALUE"), period.newValue}}))
        return false;
    // Finds the asset by company and key, so the DEPITEM row must exist before its first period is
    // stored.
    return db.write(QStringLiteral("UPDATE DEPITEM SET CUR_VALUE = ? WHERE COYCODE = ? AND SRCHCODE = ?"),
                    {period.newValue, coyCode, srchCode});
}

QString RunResult::message() const { return depreciated > 0 ? runCompletedMessage() : runNotCompletedMessage(); }

QString runCompletedMessage() { return QStringLiteral("Depreciation run completed."); }
QString runNotCompletedMessage()
{
    return QStringLiteral("Depreciation run did not complete.  Please check the schedule report.");
}
QString yearDatesNotValidMessage()
{
    return QStringLiteral("The current financial year of the asset configuration is not a valid year.  "
                          "Set its days, months and year first.");
}

QString yearChangedMessage(const QString &confirmedYear, const QString &storedYear)
{
    return QStringLiteral("The current year of the asset configuration is now ") + storedYear.trimmed()
           + QStringLiteral(", not ") + confirmedYear.trimmed()
           + QStringLiteral(": it was changed on another desktop.  Nothing was depreciated.");
}

// Depreciates the confirmed year for each unpooled asset that is due, adds the sum to the year's
// total and moves CURR_YEAR on by one. These belong to one transaction: were the year moved
// without the schedule rows, or the rows stored without the move, the next run would start from a
// wrong state.
RunResult CalcUnpooledDep(const db::Database &db, int coyCode, const QString &confirmedYear)
{
    RunResult result;
    const auto failed = [&db, &result] {
        // Assets handled before the failure are not committed, so the count goes back to 0.
        result.depreciated = 0;
        result.outcome = Outcome::failed(db.lastError(), runNotCompletedMessage());
        return result;
    };
    db::Transaction tx(db);
    if (!tx.isActive()) {
        result.outcome = Outcome::failed(tx.lastError(), runNotCompletedMessage());
        return result;
    }
    const auto control = readDepreciationControl(db, coyCode);
    if (!control)
        return failed();
    // The stored year is required here without defaults, because its dates are written to the
    // schedule. It also guarantees that lastMonth, used further down, lies between 1 and 12.
    const auto year = control->found ? storedFinancialYear(*control) : std::nullopt;
    if (!year) {
        result.outcome = Outcome::refused(yearDatesNotValidMessage());
        return result;
    }
    // The year the user confirmed is the one run: a run on another desktop since (which moved
    // CURR_YEAR on), or a change of the year there, must not make this run depreciate the next.
    if (control->currentYear.trimmed() != confirmedYear.trimmed()) {
        result.outcome = Outcome::refused(yearChangedMessage(confirmedYear, control->currentYear));
        return result;
    }
    // An asset added without a rate since the window checked is caught here.
    bool readFailed = false;
    if (!CheckItemsOk(db, coyCode, *year, &readFailed)) {
        if (readFailed)
            return failed();
        result.outcome = Outcome::refused(ratesMissingMessage());
        return result;
    }

    // RUN counts the asset's schedule rows with exactly this year's first and last day. It is read
    // together with the figures, before anything is written.
    QList<QVariantMap> assets;
    if (!db::selectRows(db,
                        QStringLiteral("SELECT ROWID AS RECNO, SRCHCODE, PUR_DATE, PUR_PRICE, CUR_VALUE, DEPMETHOD, "
                                       "DEP_RATE, DOM_PER, "
                                       "(SELECT COUNT(*) FROM DEPDETAILS D WHERE D.COYCODE = I.COYCODE "
                                       "AND D.SRCHCODE = I.SRCHCODE AND D.PER_BEG = :dFirst "
                                       "AND D.PER_END = :dLast) AS RUN "
                                       "FROM DEPITEM I WHERE COYCODE = :iCoyCode AND IFNULL(POOLED, 0) = 0 "
                                       "AND IFNULL(DISPOSED, 0) = 0 AND IFNULL(DEP_RATE, 0) <> 0 "
                                       "AND IFNULL(CUR_VALUE, 0) <> 0 ORDER BY ROWID"),
                        {{QStringLiteral("iCoyCode"), coyCode},
                         {QStringLiteral("dFirst"), year->first},
                         {QStringLiteral("dLast"), year->last}},
                        assets))
        return failed();
    double yearTotal = 0.0;
    for (const QVariantMap &row : assets) {
        // A year already run for the asset (a run on another desktop) is not run twice.
        if (row.value(QStringLiteral("RUN")).toInt() > 0)
            continue;
        const AssetFigures asset = figuresOf(row);
        // The query leaves out a value of exactly 0; this also drops negative values and
        // remainders that come to less than a cent.
        if (money::cents(asset.curValue) <= 0)
            continue;
        const int months = CalcFraction(asset, year->first, year->last, control->lastMonth);
        const PeriodDepreciation period = depreciationOf(asset, months);
        if (!UpdateDetails(db, coyCode, row.value(QStringLiteral("SRCHCODE")).toString(), year->first, year->last,
                           period))
            return failed();
        // The sum is kept for a single update of the year's row after the loop.
        yearTotal += period.amount;
        ++result.depreciated;
    }
    // Leaves without a commit, so a run that found nothing to do does not move the register on to
    // the next year.
    if (result.depreciated == 0) {
        result.outcome = Outcome::refused(runNotCompletedMessage());
        return result;
    }
    if (!addToYearTotal(db, coyCode, year->name, yearTotal))
        return failed();
    // Reading the optional directly is sound because storedFinancialYear has already parsed the
    // same text. "2016/2017" becomes "2017/2018", and a calendar year "2016/2016" becomes
    // "2017/2017".
    const YearPair years = *storedYears(control->currentYear);
    if (!db::updateRow(db, QStringLiteral("LQDEPCNTR"), control->recNo,
                       {{QStringLiteral("CURR_YEAR"), yearText(years.first + 1, years.second + 1)}}))
        return failed();
    if (!tx.commit()) {
        result.depreciated = 0;
        result.outcome = Outcome::failed(tx.lastError(), runNotCompletedMessage());
    }
    return result;
}

// --- An asset bought before the current year ----------------------------------------------

bool chequeInLedger(const db::Database &db, int coyCode, const QString &chequeNo)
{
    // An empty number is never looked up, so it cannot match cheques stored without one.
    const QString number = chequeNo.trimmed();
    if (number.isEmpty())
        return false;
    return db::selectRow(db,
                         QStringLiteral("SELECT ROWID AS RECNO FROM LQCHHDR WHERE COYCODE = :sCoyCode "
                                        "AND CHEQUENO = :sChequeNo LIMIT 1"),
                         {{QStringLiteral("sCoyCode"), data::companyText(coyCode)},
                          {QStringLiteral("sChequeNo"), number}})
        .has_value();
}

// Works out the periods from the purchase up to the year before the current one, without touching
// the database. For a purchase on 10 October 2014 and the current year "2016/2017" from 1 April to
// 31 March, it gives two: to 31 March 2015 with 6 months, then the full year to 31 March 2016.
// Nothing is returned when the record or the purchase date cannot give dates.
std::optional<QList<SchedulePeriod>> olderAssetSchedule(const DepreciationControl &c, const AssetFigures &figures)
{
    const auto years = storedYears(c.currentYear);
    if (!years || !validDayMonth(c.firstDay, c.firstMonth) || !validDayMonth(c.lastDay, c.lastMonth)
        || !figures.purDate.isValid())
        return std::nullopt;
    // The closing day of the year before the current one; the current year itself is left to the
    // yearly run.
    const QDate limit = yearEnding(years->first, c.lastMonth, c.lastDay);
    // A copy whose curValue is lowered after each period, so that diminishing value works on what
    // is left.
    AssetFigures asset = figures;
    QList<SchedulePeriod> periods;

    SchedulePeriod first;
    first.begin = asset.purDate;
    first.end = yearEnding(asset.purDate.year(), c.lastMonth, c.lastDay);
    // The closing day in the calendar year of purchase may already be past: for 10 October 2014 it
    // is 31 March 2014, so the period ends in 2015.
    if (first.end < asset.purDate)
        first.end = yearEnding(asset.purDate.year() + 1, c.lastMonth, c.lastDay);
    first.months = std::min(12, monthsToYearEnd(asset.purDate.month(), c.lastMonth));
    SchedulePeriod period = first;
    for (;;) {
        period.depreciation = depreciationOf(asset, period.months);
        period.yearName = financialYearName(period.end, c.firstMonth);
        // At 1000 and 20 percent diminishing value, the 6 months of the first period take 100 and
        // the next year takes 180 of the 900 left. Once the value is 0 the loop goes on, and later
        // periods are listed with an amount of 0.
        asset.curValue = period.depreciation.newValue;
        periods << period;
        // The next financial year.
        SchedulePeriod next;
        // A year that starts in January begins the calendar year after the last end; any other
        // begins in the same calendar year, as 1 April 2015 follows 31 March 2015.
        const int beginYear = c.firstMonth == 1 ? period.end.year() + 1 : period.end.year();
        next.begin = yearBeginning(beginYear, c.firstMonth, c.firstDay);
        next.end = yearEnding(c.firstMonth == 1 ? beginYear : beginYear + 1, c.lastMonth, c.lastDay);
        next.months = 12;
        // Stops at the first year that begins on or after the limit. The test on the end makes
        // each period finish later than the one before, so the loop cannot run for ever on odd
        // days and months.
        if (!next.begin.isValid() || !next.end.isValid() || next.begin >= limit || next.end <= period.end)
            break;
        period = next;
    }
    return periods;
}

QString scheduleGeneratedMessage() { return QStringLiteral("Asset depreciation schedule generated."); }

// Checks the input field by field, each with its own message, before anything is written. Then it
// stores the asset, its past periods and their share of the year totals in one transaction.
Outcome saveOlderAsset(const db::Database &db, int coyCode, const OlderAssetInput &input, const QDate &today)
{
    const QString checkFields = QStringLiteral("Check that all the fields are correct.");
    const QString notSaved = QStringLiteral("Could not save the asset. Try again.");
    db::Transaction tx(db);
    if (!tx.isActive())
        return Outcome::failed(tx.lastError(), notSaved);
    const auto control = readDepreciationControl(db, coyCode);
    if (!control)
        return Outcome::failed(db.lastError(), notSaved);
    if (!control->found)
        return Outcome::refused(checkFields);

    const QString chequeNo = input.chequeNo.trimmed();
    if (chequeNo.isEmpty())
        return Outcome::refused(QStringLiteral("You must enter a unique cheque/transaction number."));
    // The typed number becomes part of the asset's key, so it must be unique among the assets of
    // the company and purchase account.
    const QString key = olderAssetKey(coyCode, control->capital.assetPurchases, chequeNo);
    bool readFailed = false;
    if (CheckItem(db, coyCode, key, &readFailed))
        return Outcome::refused(QStringLiteral("Cheque/transaction number is already in use. Enter another."));
    // CheckItem has just answered false, which is only a free key if the read succeeded.
    if (readFailed)
        return Outcome::failed(db.lastError(), notSaved);
    const QDate yearFirst = currentFinancialYear(*control, today).first;
    // The first day of the current year is already too late: an asset bought then belongs to the
    // year that is still to be run.
    if (input.purDate >= yearFirst)
        return Outcome::refused(QStringLiteral("The purchase date must be before  ") + ui::formatDate(yearFirst, ui::shortDateMask())
                                + QLatin1Char('.'));
    const auto price = typedNumber(input.priceText);
    // The price has to come to at least one cent, so a blank, an unreadable text, zero and a
    // negative figure get the same answer.
    if (input.priceText.trimmed().isEmpty() || !price || money::cents(*price) <= 0)
        return Outcome::refused(QStringLiteral("Please enter a purchase price."));
    const auto rate = typedNumber(input.rateText);
    if (!rate)
        return Outcome::refused(checkFields);
    // Reached by an empty box as well, since typedNumber reads it as 0.
    if (*rate == 0.0)
        return Outcome::refused(QStringLiteral("Asset must have a depreciation rate."));
    const auto domPer = typedNumber(input.domPerText);
    if (!domPer)
        return Outcome::refused(checkFields);

    AssetFigures asset;
    asset.purDate = input.purDate;
    // Both figures start from the rounded price, so the schedule begins with the full value and
    // agrees with the price stored.
    asset.purPrice = asset.curValue = money::roundCents(*price);
    asset.depMethod = input.diminishingValue ? QStringLiteral("DV") : QStringLiteral("SL");
    asset.depRate = *rate;
    asset.domPer = *domPer;
    // Computed before the first insert, so a record that cannot give dates, or an invalid purchase
    // date, is refused while the tables are untouched.
    const auto schedule = olderAssetSchedule(*control, asset);
    if (!schedule)
        return Outcome::refused(checkFields);

    QVariantMap row{{QStringLiteral("COYCODE"), coyCode},
                    {QStringLiteral("SRCHCODE"), key},
                    {QStringLiteral("DEPCODE"), control->capital.assetPurchases},
                    {QStringLiteral("PUR_DATE"), asset.purDate},
                    {QStringLiteral("PUR_PRICE"), asset.purPrice},
                    {QStringLiteral("CUR_VALUE"), asset.purPrice},
                    {QStringLiteral("ITEMDESC"), input.description},
                    {QStringLiteral("DISPOSED"), 0},
                    {QStringLiteral("DOM_PER"), asset.domPer},
                    {QStringLiteral("DEPMETHOD"), asset.depMethod},
                    {QStringLiteral("DEP_RATE"), asset.depRate},
                    {QStringLiteral("POOLED"), 0}};
    if (input.linkToInventory)
        row.insert(QStringLiteral("MATCODE"), input.matCode.trimmed());
    // The asset goes in before its periods, because UpdateDetails updates this row.
    if (!db::insertRow(db, QStringLiteral("DEPITEM"), row))
        return Outcome::failed(db.lastError(), notSaved);
    // Each period adds to the total of its own financial year, creating that year's row where
    // there is none. The || chain skips the total when the period itself was not stored.
    for (const SchedulePeriod &p : *schedule)
        if (!UpdateDetails(db, coyCode, key, p.begin, p.end, p.depreciation)
            || !addToYearTotal(db, coyCode, p.yearName, p.depreciation.amount))
            return Outcome::failed(db.lastError(), QStringLiteral("Asset depreciation schedule not generated."));
    if (!tx.commit())
        return Outcome::failed(tx.lastError(), notSaved);
    Outcome done = Outcome::done();
    done.message = scheduleGeneratedMessage();
    return done;
}

// --- Maintenance --------------------------------------------------------------------------

double CalcDisposal(double disposalPrice, double taxValue, double domPer)
{
    // A negative price counts as 0, so the whole tax value is then a loss.
    const double price = disposalPrice > 0.0 ? disposalPrice : 0.0;
    // Signed, so that a gain and a loss read apart; the business share for every domestic
    // percent but 0, so a wholly private asset has no business gain or loss.
    double gainOrLoss = price - taxValue;
    // A price of 500 against a tax value of 700 is -200; with 25 percent domestic use, -150 of it
    // is business loss.
    if (domPer != 0.0)
        gainOrLoss *= (100.0 - domPer) / 100.0;
    return money::roundCents(gainOrLoss);
}

QString saveItemFailedMessage() { return QStringLiteral("Save did not succeed.  Are all fields correct?"); }

// Saves the maintenance window's fields over the asset's row. The row is looked up again by ROWID
// and company, so one deleted meanwhile, or belonging to another company, is refused. The schedule
// rows are left as they are, even when the current value is typed over.
Outcome SaveItem(const db::Database &db, int coyCode, qint64 recNo, const AssetEdit &edit)
{
    db::Transaction tx(db);
    if (!tx.isActive())
        return Outcome::failed(tx.lastError(), saveItemFailedMessage(), 1);
    std::optional<QVariantMap> stored;
    if (!readFirstRow(db,
                      QStringLiteral("SELECT ROWID AS RECNO, COYCODE, SRCHCODE, PUR_PRICE FROM DEPITEM "
                                     "WHERE ROWID = :nRecNo AND COYCODE = :iCoyCode"),
                      {{QStringLiteral("nRecNo"), recNo}, {QStringLiteral("iCoyCode"), coyCode}}, stored))
        return Outcome::failed(db.lastError(), saveItemFailedMessage(), 1);
    if (!stored)
        return Outcome::refused(saveItemFailedMessage(), 1);
    const auto rate = typedNumber(edit.rateText);
    const auto value = typedNumber(edit.curValueText);
    const auto domPer = typedNumber(edit.domPerText);
    const auto disPrice = typedNumber(edit.disPriceText);
    // The disposal price has to be readable only when a sale line was picked, since the other
    // cases do not use it.
    if (!rate || !value || !domPer || (edit.disposal == DisposalEdit::SaleLinePicked && !disPrice))
        return Outcome::refused(saveItemFailedMessage(), 1);

    // The map holds just the columns to change; the disposal columns and MATCODE join it below
    // when they apply.
    QVariantMap row{{QStringLiteral("ITEMDESC"), edit.description},
                    {QStringLiteral("DEPMETHOD"), edit.diminishingValue ? QStringLiteral("DV") : QStringLiteral("SL")},
                    {QStringLiteral("DEP_RATE"), *rate},
                    {QStringLiteral("CUR_VALUE"), money::roundCents(*value)},
                    {QStringLiteral("DOM_PER"), *domPer}};
    if (edit.linkToInventory)
        row.insert(QStringLiteral("MATCODE"), edit.matCode.trimmed());
    switch (edit.disposal) {
    case DisposalEdit::SaleLinePicked: {
        // One row is enough: the question is merely whether the asset has ever been depreciated.
        QList<QVariantMap> scheduleRows;
        if (!db::selectRows(db,
                            QStringLiteral("SELECT ROWID AS RECNO FROM DEPDETAILS WHERE COYCODE = :iCoyCode "
                                           "AND SRCHCODE = :sSrchCode LIMIT 1"),
                            {{QStringLiteral("iCoyCode"), coyCode},
                             {QStringLiteral("sSrchCode"), stored->value(QStringLiteral("SRCHCODE"))}},
                            scheduleRows))
            return Outcome::failed(db.lastError(), saveItemFailedMessage(), 1);
        // An asset without a schedule is measured against its stored price, one with a schedule
        // against the current value typed. Bought for 1000, never depreciated and sold for 1200,
        // it shows a gain of 200 before the domestic share.
        const double taxValue = scheduleRows.isEmpty() ? stored->value(QStringLiteral("PUR_PRICE")).toDouble()
                                                       : money::roundCents(*value);
        // Rounded before use, so the stored price and the gain or loss worked out from it agree to
        // the cent.
        const double price = money::roundCents(*disPrice);
        row.insert(QStringLiteral("DISPOSED"), 1);
        row.insert(QStringLiteral("DIS_PRICE"), price);
        row.insert(QStringLiteral("DIS_DATE"), edit.disDate);
        row.insert(QStringLiteral("GLDISPOSAL"), CalcDisposal(price, taxValue, *domPer));
        break;
    }
    // No disposal column enters the map, so an earlier disposal stays as it is.
    case DisposalEdit::KeptAsStored:
        break;
    // Clears the flag and both amounts; the flag is what the register's queries test for a held
    // asset.
    case DisposalEdit::NotDisposed:
        row.insert(QStringLiteral("DISPOSED"), 0);
        row.insert(QStringLiteral("DIS_PRICE"), 0.0);
        row.insert(QStringLiteral("GLDISPOSAL"), 0.0);
        break;
    }
    if (!db::updateRow(db, QStringLiteral("DEPITEM"), recNo, row))
        return Outcome::failed(db.lastError(), saveItemFailedMessage(), 1);
    if (!tx.commit())
        return Outcome::failed(tx.lastError(), saveItemFailedMessage(), 1);
    return Outcome::done(recNo);
}

Outcome deleteAsset(const db::Database &db, int coyCode, qint64 recNo)
{
    const QString notDeleted = QStringLiteral("Could not delete the asset.  Try again.");
    db::Transaction tx(db);
    if (!tx.isActive())
        return Outcome::failed(tx.lastError(), notDeleted);
    std::optional<QVariantMap> stored;
    // The key has to be read while the asset still exists, because its schedule rows are found by
    // that key and not by ROWID.
    if (!readFirstRow(db, QStringLiteral("SELECT SRCHCODE FROM DEPITEM WHERE ROWID = :nRecNo AND COYCODE = :iCoyCode"),
                      {{QStringLiteral("nRecNo"), recNo}, {QStringLiteral("iCoyCode"), coyCode}}, stored))
        return Outcome::failed(db.lastError(), notDeleted);
    // An asset that is no longer there counts as deleted, so a second request does not end in an
    // error.
    if (!stored)
        return Outcome::done();  // gone already
    db::Query q(db, QStringLiteral("DELETE FROM DEPDETAILS WHERE COYCODE = :iCoyCode AND SRCHCODE = :sSrchCode"));
    q.bind(QStringLiteral("iCoyCode"), coyCode);
    q.bind(QStringLiteral("sSrchCode"), stored->value(QStringLiteral("SRCHCODE")));
    // The schedule goes first, and || skips the asset when that fails. With the single commit
    // below, no schedule rows stay behind without their asset.
    if (!q.exec() || !db::deleteRow(db, QStringLiteral("DEPITEM"), recNo))
        return Outcome::failed(db.lastError(), notDeleted);
    if (!tx.commit())
        return Outcome::failed(tx.lastError(), notDeleted);
    return Outcome::done();
}

// Gives the sale price without GST and its date, for instance 100.00 for an amount of 115.00 with
// 15.00 GST.
std::optional<SaleLine> findSaleLine(const db::Database &db, int coyCode, const QString &srchCode)
{
    // The plus sign before COYCODE keeps SQLite from using an index on that column, so the search
    // goes by SRCHCODE, which narrows the ledger lines far more.
    const auto row = db::selectRow(db,
                                   QStringLiteral("SELECT AMOUNT, GSTAMT, TRANDATE FROM LQACTTR WHERE "
                                                  "SRCHCODE = :sSrchCode AND +COYCODE = :sCoyCode LIMIT 1"),
                                   {{QStringLiteral("sSrchCode"), srchCode},
                                    {QStringLiteral("sCoyCode"), data::companyText(coyCode)}});
    if (!row)
        return std::nullopt;
    SaleLine line;
    line.price = money::roundCents(row->value(QStringLiteral("AMOUNT")).toDouble()
                                   - row->value(QStringLiteral("GSTAMT")).toDouble());
    line.date = row->value(QStringLiteral("TRANDATE")).toDate();
    return line;
}

// --- The schedule report -----------------------------------------------------------------

QStringList scheduleYears(const db::Database &db, int coyCode)
{
    QList<QVariantMap> rows;
    QStringList years;
    if (!db::selectRows(db,
                        QStringLiteral("SELECT DISTINCT DEPYEAR FROM DEPYRS WHERE COYCODE = :iCoyCode "
                                       "AND IFNULL(DEPYEAR, '') <> '' ORDER BY DEPYEAR"),
                        coyOnly(coyCode), rows))
        return years;
    for (const QVariantMap &row : rows)
        years << row.value(QStringLiteral("DEPYEAR")).toString();
    return years;
}

double ScheduleAsset::total() const
{
    // Left unrounded; the report rounds when it formats the figure.
    double sum = 0.0;
    for (const ScheduleRow &r : rows)
        sum += r.depAmount;
    return sum;
}

// Reads the assets with their schedule rows in one pass, limited to one year or one asset when a
// name or code is given. A selected year narrows the schedule rows and not the assets, so an asset
// without rows in that year is still listed.
std::optional<QList<ScheduleAsset>> scheduleAssets(const db::Database &db, int coyCode, const QString &yearName,
                                                   const QString &assetCode, db::Error *error)
{
    QDate first, last;
    const bool oneYear = !yearName.trimmed().isEmpty();
    if (oneYear) {
        const auto control = readDepreciationControl(db, coyCode, error);
        if (!control)
            return std::nullopt;
        DepreciationControl c = *control;
        // The year asked for replaces the current one in a copy, so the record's own days and
        // months date any chosen year: "2014/2015" may become 1 April 2014 to 31 March 2015.
        c.currentYear = yearName;
        // A record without its days and months gives no year, and so no rows.
        if (const auto year = control->found ? storedFinancialYear(c) : std::nullopt) {
            first = year->first;
            last = year->last;
        }
    }
    // One ordered pass: each asset with its rows (none, for an asset without, or outside the
    // selected year), the schedule found through its tag.
    QString sql = QStringLiteral("SELECT I.ROWID, I.SRCHCODE, I.ITEMDESC, I.PUR_DATE, I.PUR_PRICE, I.CUR_VALUE, I.DISPOSED, "
                                 "I.DIS_DATE, I.DIS_PRICE, I.GLDISPOSAL, D.PER_BEG, D.PER_END, D.DEP_AMOUNT, "
                                 "D.CUR_VALUE FROM DEPITEM I LEFT JOIN DEPDETAILS D ON D.COYCODE = I.COYCODE "
                                 "AND D.SRCHCODE = I.SRCHCODE");
    // The values are matched to the question marks by position, so they must be added in the order
    // the SQL grows: the year's dates, the company, then the asset.
    QVariantList params;
    if (oneYear) {
        // This condition belongs to the join and not to WHERE, where it would drop every asset
        // that has no row in the year.
        sql += QStringLiteral(" AND D.PER_END BETWEEN ? AND ?");
        // When the year gives no dates, the lower bound is set to the end of 9999, later than any
        // real period, so no schedule row joins and the assets appear alone.
        const bool valid = first.isValid() && last.isValid();
        params << (valid ? first.toString(Qt::ISODate) : QStringLiteral("9999-12-31"))
               << (valid ? last.toString(Qt::ISODate) : QString());
    }
    sql += QStringLiteral(" WHERE I.COYCODE = ?");
    params << coyCode;
    if (!assetCode.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND I.SRCHCODE = ?");
        params << assetCode.trimmed();
    }
    // Ordering by ROWID within the purchase date keeps the rows of one asset together, which the
    // grouping below needs: two assets bought on the same day would otherwise mix and be listed
    // several times.
    sql += QStringLiteral(" ORDER BY I.PUR_DATE, I.ROWID, D.PER_BEG");
    // Reads the first ten characters, so a stored time after the date does no harm; a null gives
    // an invalid date.
    const auto dateOf = [](const QVariant &v) { return QDate::fromString(v.toString().left(10), Qt::ISODate); };
    QList<ScheduleAsset> assets;
    qint64 current = -1;
    const bool read = db.forEachRow(sql, params, [&](const QVariantList &r) {
        // A new ROWID starts a new asset; further rows with the same one only add to its schedule.
        // Values are taken by position because CUR_VALUE occurs twice, at 5 for the asset and at
        // 13 for the period.
        if (r.value(0).toLongLong() != current) {
            current = r.value(0).toLongLong();
            ScheduleAsset a;
            a.srchCode = r.value(1).toString();
            a.itemDesc = r.value(2).toString();
            a.purDate = dateOf(r.value(3));
            a.purPrice = r.value(4).toDouble();
            a.curValue = r.value(5).toDouble();
            a.disposed = r.value(6).toInt() != 0;
            a.disDate = dateOf(r.value(7));
            a.disPrice = r.value(8).toDouble();
            a.glDisposal = r.value(9).toDouble();
            assets << a;
        }
        // A null PER_BEG is the left join's sign that no schedule row matched. Otherwise the row
        // belongs to the asset added last.
        if (!r.value(10).isNull())
            assets.last().rows << ScheduleRow{dateOf(r.value(10)), dateOf(r.value(11)), r.value(12).toDouble(),
                                              r.value(13).toDouble()};
        return true;
    });
    // Assets gathered before a failure are dropped, so a partial list never passes for the whole
    // register.
    if (!read) {
        if (error)
            *error = db.lastError();
        return std::nullopt;
    }
    return assets;
}

}  // namespace ledger
