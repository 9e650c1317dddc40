#pragma once

// The fixed-asset register's records and the rules every reader and writer of them follows:
//
// - LQDEPCNTR, the depreciation control record, one row per company: the accounts that feed the
//   register (CAPCODE1 asset purchases, CAPCODE2 asset sales, CAPCODE3 loans, CAPCODE4 income
//   tax) and the register's own current financial year, "2016/2017" in CURR_YEAR with the first
//   and last day and month of a year. It is separate from the ledger control record's period and
//   from the 1 April default of the report dialogs.
// - DEPITEM, one row per asset, keyed by SRCHCODE within its company; DEPDETAILS, one row per
//   asset and depreciation period, found by the asset's company and SRCHCODE.
//
// A record not set up yet reads with defaults: a day or month stored as 0 is 1 April for the
// first day and 31 March for the last (each of the four values on its own), and an empty year
// is today's calendar year, "/", the calendar year 365 days on. A day past the end of its month
// is the month's last day, and a year that ends on 28 or 29 February ends on that February's
// last day, so a leap year ends on the 29th.
//
//     const auto control = ledger::readDepreciationControl(db, 1, &error);   // nothing on failure
//     const ledger::FinancialYear year = ledger::currentFinancialYear(*control, QDate::currentDate());
//     const QString key = ledger::olderAssetKey(1, control->capital.assetPurchases, QStringLiteral("1234"));

#include "platform/db/Database.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace ledger {

// The accounts of the control record; each empty when the company has no record or the field
// is empty.
struct CapitalAccounts {
    QString assetPurchases;  // CAPCODE1, an expense account
    QString assetSales;      // CAPCODE2, an income account
    QString loans;           // CAPCODE3
    QString incomeTax;       // CAPCODE4
};

struct DepreciationControl {
    bool found = false;  // the company has a row; every field below is empty or 0 when not
    qint64 recNo = 0;
    QString depCode;     // FULLCODE of the asset-purchase account
    QString depLink;     // DEPCODE, "-", the company number
    QString linkCode;
    QString depDesc;
    CapitalAccounts capital;
    int firstDay = 0, firstMonth = 0;  // FINYRBEG_D, FINYRBEG_M as stored
    int lastDay = 0, lastMonth = 0;    // FINYREND_D, FINYREND_M as stored
    QString currentYear;               // CURR_YEAR as stored
};

// The company's row (the first when several carry the number). Nothing, with `error` set, when
// it cannot be read; `found` false when the company has none.
std::optional<DepreciationControl> readDepreciationControl(const db::Database &db, int coyCode,
                                                          db::Error *error = nullptr);

// The two years of a year text ("2016/2017"): those of an empty or unreadable text are today's
// calendar year and the calendar year 365 days after today.
struct YearPair {
    int first = 0;
    int second = 0;
};
YearPair yearsOf(const QString &currentYear, const QDate &today);

// The stored day and month with the defaults: 1 April for a first day, 31 March for a last.
int firstDayOf(const DepreciationControl &control);
int firstMonthOf(const DepreciationControl &control);
int lastDayOf(const DepreciationControl &control);
int lastMonthOf(const DepreciationControl &control);

// A financial year's first day: the day of the month in that year, a day past the month's end
// being its last day.
QDate yearBeginning(int year, int month, int day);
// A financial year's last day, as yearBeginning; besides, 28 or 29 February is that February's
// last day.
QDate yearEnding(int year, int month, int day);

struct FinancialYear {
    QString name;  // "2016/2017"
    QDate first;
    QDate last;
};
// The register's current financial year: from the first day and month in the first year of
// CURR_YEAR to the last day and month in its second year, with the defaults above.
FinancialYear currentFinancialYear(const DepreciationControl &control, const QDate &today);
// The last day of the year before the current one: the last day and month in the first year of
// CURR_YEAR.
QDate lastDayOfYearBefore(const DepreciationControl &control, const QDate &today);

// The key of an asset entered as bought before the current year: the company number, "-",
// CAPCODE1, "-", the cheque or transaction number typed (trimmed), "-1".
QString olderAssetKey(int coyCode, const QString &assetPurchasesCode, const QString &transactionNo);

// An asset the company holds at a date (not disposed, bought on or before it), with the
// depreciation of its periods that end on or before the date.
struct AssetHeld {
    qint64 recNo = 0;
    QString srchCode;
    QString itemDesc;
    QDate purDate;
    double purPrice = 0.0;     // PUR_PRICE as stored
    double accumulated = 0.0;  // the sum of DEP_AMOUNT, to the cent
    double currentValue() const;  // the price less the accumulated depreciation, to the cent
};

// In the register's own order. Nothing, with `error`, when the tables cannot be read.
std::optional<QList<AssetHeld>> assetsHeld(const db::Database &db, int coyCode, const QDate &at,
                                           db::Error *error = nullptr);

// The depreciation that the assets held lose within the dates: that of their periods ending
// from `from` to `to`, to the cent. It is what their value at `to` (assetsHeld) is below their
// value before `from` (priorAssetValue) and their purchases since, so the statements that show
// both always agree; a period that began before `from` counts by its end.
std::optional<double> depreciationForPeriod(const db::Database &db, int coyCode, const QDate &from, const QDate &to,
                                            db::Error *error = nullptr);

// What the assets bought before a date and still held were worth on it: their prices less the
// depreciation of their periods that ended before the date, to the cent; 0 when no such asset
// has a price.
std::optional<double> priorAssetValue(const db::Database &db, int coyCode, const QDate &before,
                                      db::Error *error = nullptr);

}  // namespace ledger
