#pragma once

// The fixed-asset register's posting routines: saving the control record, loading the year's
// purchases from the cash journal, the yearly depreciation run, an asset bought before the
// current year with its past schedule, saving an asset with its disposal, deleting an asset.
// Each posting routine is one transaction: it writes everything or nothing, and the checks that
// guard it (a line already loaded, a key in use, a year already run) run inside it.
//
// Depreciation amounts and values are kept unrounded, as computed; amounts taken from an edit
// box (prices, the disposal's gain or loss) are held to cents.
//
// The yearly totals (DEPYRS) are kept by every writer of schedule rows: each period's
// depreciation is added to the row of the financial year that holds the period's last day,
// which is created when missing.
//
//     const auto control = ledger::readDepreciationControl(db, coy);
//     const ledger::LoadResult loaded = ledger::loadPurchases(db, coy, QDate::currentDate());
//     if (ledger::CheckItemsOk(db, coy, year)) ledger::CalcUnpooledDep(db, coy, control->currentYear);

#include "AssetRecords.h"

#include "data/Outcome.h"

#include "platform/db/Database.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace ledger {

using data::Outcome;

// --- The control record -------------------------------------------------------------------

struct DepreciationControlInput {
    QString depCode;   // FULLCODE of the purchase account
    QString linkCode;  // LINKCODE of the purchase account
    QString depDesc;
    QString purchasesCode;  // CAPCODE1 as typed
    QString salesCode;      // CAPCODE2 as typed
    int firstDay = 1, firstMonth = 4, lastDay = 31, lastMonth = 3;
    QString currentYear;
};
// SaveDepCntr: inserts the company's row when it has none (decided inside the transaction),
// else changes it.
Outcome SaveDepCntr(const db::Database &db, int coyCode, const DepreciationControlInput &input);
QString depreciationControlNotSavedMessage();
QString assetConfigurationDescription(const QString &busName);

// The last day of the month before a first month ("Last month", "Last day" follow "First
// month"): the calendar month's last day, 29 for February when `year` is a leap year.
struct LastDayOfYear {
    int day = 31;
    int month = 3;
};
LastDayOfYear CheckLastDayofLastMth(int firstMonth, int year);

// --- Loading the year's purchases ---------------------------------------------------------

// The reads that run once per asset, each served by its tag, with the company number and the
// asset's key as positional values: an asset by its key (ROWID, ITEMDESC, PUR_PRICE, CUR_VALUE)
// and an asset's schedule rows in date order.
QString assetByKeySql();
QString assetScheduleSql();

// CheckItem: whether an asset of the company already has the key.
bool CheckItem(const db::Database &db, int coyCode, const QString &srchCode, bool *failed = nullptr);

// A purchase line of the cash journal as the load takes it.
struct PurchaseLine {
    QString coyCode;
    QString srchCode;
    QString linkCode;
    QString acctCode;
    QDate tranDate;
    QString desc;
    double amount = 0.0;
    double gstAmt = 0.0;
};
// InsertItem: the asset of a purchase line, priced at the line's amount less its GST, to the
// cent.
bool InsertItem(const db::Database &db, const PurchaseLine &line);

struct LoadResult {
    Outcome outcome;  // refused or failed: nothing was loaded
    int loaded = 0;
    QString message() const;  // "3 items successfully loaded. ..." or "No capital items to load ..."
};
// The lines of the company's purchase account (the control record's DEPCODE) dated within the
// current year, not loaded before, each as a new asset, in the order the lines were added.
LoadResult loadPurchases(const db::Database &db, int coyCode, const QDate &today);

// --- The yearly run -----------------------------------------------------------------------

// CheckItemsOk: false when an asset bought within the year has no rate.
bool CheckItemsOk(const db::Database &db, int coyCode, const FinancialYear &year, bool *failed = nullptr);
QString ratesMissingMessage();

// The figures of one asset that depreciation works on.
struct AssetFigures {
    QDate purDate;
    double purPrice = 0.0;
    double curValue = 0.0;
    QString depMethod;  // "DV" diminishing value, anything else straight line
    double depRate = 0.0;
    double domPer = 0.0;
};

// CalcFraction: the months of the asset's first, part year (purchase month to the year's last
// month, both counted) when it has never been depreciated and was bought after the year's
// first day and not after its last; 12 for a full year.
int CalcFraction(const AssetFigures &asset, const QDate &yearFirst, const QDate &yearLast, int lastMonth);
// The months from a purchase month to a year's last month, both counted.
int monthsToYearEnd(int purchaseMonth, int lastMonth);

// One period's depreciation: on CUR_VALUE for "DV" (CalcDV), PUR_PRICE otherwise (CalcSL), the
// business share only when DOM_PER is set, for `months` of 12; capped at the value left.
struct PeriodDepreciation {
    double amount = 0.0;
    double newValue = 0.0;
};
PeriodDepreciation CalcDV(const AssetFigures &asset, int months);
PeriodDepreciation CalcSL(const AssetFigures &asset, int months);
PeriodDepreciation depreciationOf(const AssetFigures &asset, int months);

// UpdateDetails: a schedule row and the asset's new value (the writer adds the period to its
// year's total).
bool UpdateDetails(const db::Database &db, int coyCode, const QString &srchCode, const QDate &perBeg,
                   const QDate &perEnd, const PeriodDepreciation &period);

// The financial year's name ("2016/2017") of a period ending on `perEnd` in a year that
// begins in month `firstMonth`.
QString financialYearName(const QDate &perEnd, int firstMonth);

struct RunResult {
    Outcome outcome;
    int depreciated = 0;
    QString message() const;  // "Depreciation run completed." or the not-completed message
};
// CalcUnpooledDep: depreciates every unpooled asset in use with a rate and a value for the year
// the user confirmed (`confirmedYear`, a CURR_YEAR text), advancing CURR_YEAR when one was; an
// asset that already has the year's schedule row is left. Refused, with nothing written, when
// CURR_YEAR as stored is no longer the confirmed year (a run or an edit on another desktop) or
// an asset bought within the year has no rate. All or nothing.
RunResult CalcUnpooledDep(const db::Database &db, int coyCode, const QString &confirmedYear);
// "The current year of the asset configuration is now 2017/2018, not 2016/2017: ..."
QString yearChangedMessage(const QString &confirmedYear, const QString &storedYear);
QString runCompletedMessage();
QString runNotCompletedMessage();
QString yearDatesNotValidMessage();

// --- An asset bought before the current year ----------------------------------------------

struct OlderAssetInput {
    QString description;
    QString priceText;
    QDate purDate;
    QString rateText;
    bool diminishingValue = false;
    bool linkToInventory = false;
    QString matCode;
    QString domPerText;
    QString chequeNo;
};

// Whether a payment of the company carries the cheque number.
bool chequeInLedger(const db::Database &db, int coyCode, const QString &chequeNo);

// The schedule periods of CalcItemDep: from the purchase to the end of the year before the
// current one.
struct SchedulePeriod {
    QDate begin;
    QDate end;
    int months = 12;
    PeriodDepreciation depreciation;
    QString yearName;
};
// Nothing when the control record gives no year dates.
std::optional<QList<SchedulePeriod>> olderAssetSchedule(const DepreciationControl &control, const AssetFigures &asset);

// SaveAsset and CalcItemDep in one unit, after the checks in their order; the outcome's
// message is "Asset depreciation schedule generated." when it is done.
Outcome saveOlderAsset(const db::Database &db, int coyCode, const OlderAssetInput &input, const QDate &today);
QString scheduleGeneratedMessage();

// --- Maintenance --------------------------------------------------------------------------

enum class DisposalEdit {
    NotDisposed,   // "Item disposed of" unticked
    KeptAsStored,  // ticked, no sale line picked in this edit
    SaleLinePicked,
};

struct AssetEdit {
    QString description;
    bool diminishingValue = false;
    QString rateText;
    bool linkToInventory = false;
    QString matCode;
    QString curValueText;
    QString domPerText;
    DisposalEdit disposal = DisposalEdit::NotDisposed;
    QString disPriceText;
    QDate disDate;
};

// CalcDisposal: the disposal price (0 when not above 0) less the tax value (the current value
// shown, the purchase price for an asset without schedule rows), gain positive, loss negative,
// its business share to the cent.
double CalcDisposal(double disposalPrice, double taxValue, double domPer);

// SaveItem: the asset's row, found again by its record number, written from the edit.
Outcome SaveItem(const db::Database &db, int coyCode, qint64 recNo, const AssetEdit &edit);
QString saveItemFailedMessage();

// Deletes the asset and its schedule rows together.
Outcome deleteAsset(const db::Database &db, int coyCode, qint64 recNo);

// The sale line's disposal price (AMOUNT less GSTAMT) and date; nothing when the company has no
// line with the key.
struct SaleLine {
    double price = 0.0;
    QDate date;
};
std::optional<SaleLine> findSaleLine(const db::Database &db, int coyCode, const QString &srchCode);

// --- The schedule report -----------------------------------------------------------------

// The years the schedule report offers: the DEPYEAR values of the company, sorted.
QStringList scheduleYears(const db::Database &db, int coyCode);

struct ScheduleRow {
    QDate perBeg;
    QDate perEnd;
    double depAmount = 0.0;
    double curValue = 0.0;
};
struct ScheduleAsset {
    QString srchCode;
    QString itemDesc;
    QDate purDate;
    double purPrice = 0.0;
    double curValue = 0.0;
    bool disposed = false;
    QDate disDate;
    double disPrice = 0.0;
    double glDisposal = 0.0;
    QList<ScheduleRow> rows;
    double total() const;
};
// The assets by purchase date (only `assetCode` when set), each with its schedule rows by
// PER_BEG (only those whose PER_END lies within `yearName` when set).
std::optional<QList<ScheduleAsset>> scheduleAssets(const db::Database &db, int coyCode, const QString &yearName,
                                                   const QString &assetCode, db::Error *error = nullptr);

}  // namespace ledger
