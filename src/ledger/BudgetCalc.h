#pragma once

// The arithmetic of budgets, without a window: the statistics of an account's transactions, the
// history test, the layout of a new budget's periods and their amounts by criterion, the
// previous-year range of the Actuals basis.
//
// - Statistics: a year's total is the sum of AMOUNT over the account's cash-journal lines of
//   that year (the account-lines rule of data/LedgerLines.h, so a company-level account counts
//   the lines written with the company number as link code); its monthly average is the total
//   over the calendar months from the from-date's month to the to-date's month. Every account
//   has statistics, whatever its private share.
// - Periods: a period of n months ends on the last day of the calendar month n - 1 months after
//   the month it starts in; the next starts on the first day of the following month. A budget
//   without splits has 12 / n periods from its start date. Split Percent lays out each split on
//   its own from its "From :" date, and no period runs past the split's "To :" date: the last
//   period of a split ends on it, and its amount counts the calendar months it touches, so the
//   two splits never overlap and no month is counted twice.
// - Amounts: Flat rate and Split Percent on the Average basis take the base monthly amount B:
//   B x months x (1 + percent / 100) (a wholly private account's second split gets 0); on the
//   Actuals basis they start at 0 and are filled from the previous year's (or this year's)
//   actual figures; Set Amount puts the set amount in every period; Manual Entry 0.

#include "data/CashJournal.h"

#include "platform/db/Database.h"

#include <QDate>
#include <QList>
#include <QString>

namespace ledger {

// ---- kinds of account

enum class AccountKind {
    NoDomestic,      // DOMESTIC 0: the business share is 100 %
    PartlyDomestic,  // DOMESTIC 1 and ALLOCPER below 100: 100 - ALLOCPER
    WhollyDomestic,  // DOMESTIC 1 and ALLOCPER 100: nothing of it is business
};
AccountKind accountKind(bool domestic, int allocPer);
double businessPercentOf(AccountKind kind, int allocPer);

// ---- statistics

// The calendar months from the from-date's month to the to-date's month, both counted; a
// to-date in a later year is taken to lie in the year after the from-date. Never below 1.
int statisticMonths(const QDate &from, const QDate &to);
double monthlyAverage(const QDate &from, const QDate &to, double total);

struct StatisticDates {
    QDate previousFrom, previousTo;
    QDate currentFrom, currentTo;
};
// The dates an account is shown with: the current financial year from 1 April (of the previous
// year before April) for 365 days, and the 365 days before it.
StatisticDates defaultStatisticDates(const QDate &today);
// The financial year's first day: 1 April of today's year, or of the year before in January to
// March.
QDate financialYearStart(const QDate &today);

struct Statistics {
    double currentTotal = 0;    // "Transaction Total :"
    double currentAverage = 0;  // "Monthly average to date :"
    double previousTotal = 0;   // "Prev year total :"
    double previousAverage = 0; // "Monthly average : "
};

// The sum of AMOUNT of the account's lines dated from `from` to `to`, both included. False
// (with the database's error) when the sum cannot be read.
bool accountLinesTotal(const db::Database &db, int coyCode, const data::LedgerAccount &account, const QDate &from,
                       const QDate &to, double &total);
// The SQL that sums the lines of a period of the account with FULLCODE :sFullCode in company
// :sCoyCode (:dFrom, :dTo), served by the tag ACCTLINES of the cash journal; shared by the
// statistics, the actual figures and the budget reports.
QString accountLinesTotalSql();
bool calculateStats(const db::Database &db, int coyCode, const data::LedgerAccount &account,
                    const StatisticDates &dates, Statistics &stats);
// Whether the account has transaction history: a previous-year total, or either monthly
// average, that is not zero to the cent.
bool hasHistory(const Statistics &stats);

// ---- periods

enum class PeriodBreak { Monthly, Quarterly, SixMonthly, TwelveMonths };
enum class Criterion { FlatRate, SplitPercent, SetAmount, ManualEntry };
enum class Basis { Actuals, Average };

int monthsPerPeriod(PeriodBreak brk);
// PERIODBRK as written ("M", "Q", "6", "12") and as read back ("1" is the twelve months: the
// one-character field keeps "1" of "12").
QString periodBreakCode(PeriodBreak brk);
PeriodBreak periodBreakFromCode(const QString &code);
QString criterionCode(Criterion criterion);  // "FR", "SP", "SA", "ME"
Criterion criterionFromCode(const QString &code);

// The last day of the calendar month `months` - 1 months after the month `start` is in.
QDate periodEnd(const QDate &start, int months);
// The first day of the month after `end`.
QDate nextPeriodBegin(const QDate &end);

struct PeriodDates {
    QDate begin;
    QDate end;
    int months = 0;       // the calendar months the period counts for its amount
    bool secondSplit = false;
};

struct LayoutInput {
    PeriodBreak brk = PeriodBreak::Monthly;
    Criterion criterion = Criterion::FlatRate;
    QDate start;  // the budget's start (without splits)
    QDate split1From, split1To, split2From, split2To;  // Split Percent
};
QList<PeriodDates> periodLayout(const LayoutInput &input);

struct AmountInput {
    Criterion criterion = Criterion::FlatRate;
    Basis basis = Basis::Average;
    AccountKind kind = AccountKind::NoDomestic;
    double baseMonthly = 0;  // B of the Average basis
    double percent1 = 0;     // the percent, the first split's percent, or the set amount
    double percent2 = 0;     // the second split's percent
};
// The business amount (= the total) of a period as generated.
double periodAmount(const AmountInput &input, const PeriodDates &period);

// ---- actual figures

// A date one year earlier; the last day of February stays the last day of February (the 29th
// in a leap year).
QDate previousYearEnd(const QDate &end);
// A start one year earlier with its day unchanged (29 February becomes the 28th).
QDate previousYearBegin(const QDate &begin);
// The period amount from an actual figure: 0 when the figure is 0, else figure x (1 + percent
// / 100).
double actualAmount(double actual, double percent);

}  // namespace ledger
