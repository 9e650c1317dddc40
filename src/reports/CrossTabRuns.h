#pragma once

// The runs of the cross-tab reports, worked out without a window.
//
// Actual against budget (LQRPTHDR with XTAB1MTH for one month or XTAB2MTH for two): for every
// ledger account of the company or of one department with report category "I", "E" or "O"
// (in that order, each pass in stored order), except the wholly private ones (DOMESTIC 1 and
// ALLOCPER 100), one row with the business actual of each month (BUSAMT, less GSTAMT when GST
// is excluded), the month budget (BAMOUNT + DAMOUNT of the account's active budget's period that
// is exactly that month), the year-to-date actual and budget, the variances (actual - budget)
// and the budget remaining (the budget's total less the year-to-date actual; never below 0 for
// an income account; 0 without a budget).
//
// Actuals to date (LQHDRACT with XTABACT1): for every account of category "I", "E" or "O", one
// row with the total (AMOUNT, less GSTAMT when GST is excluded) of each of twelve months from the
// beginning date, counting no line after the end date, and their sum.
//
// Each run takes a key that no stored header holds and writes its header and all its rows in one
// transaction, so a run that fails leaves nothing; the report reads the run's rows by that key;
// afterwards the run's own rows, and only those, are removed. Another desktop's run can go on at
// the same time without either seeing the other's rows. An account's lines are found by the
// account-lines rule (data/LedgerLines.h).

#include "data/Outcome.h"

#include "platform/db/Database.h"
#include "platform/report/Report.h"

#include <QDate>
#include <QList>
#include <QString>

#include <memory>

namespace crosstab {

// ---- dates

// A month of a run: from `first` to the last day of first's month.
struct MonthSpan {
    QDate first, last;
};
MonthSpan monthFrom(const QDate &first);
// The month after `month`, from its first day.
MonthSpan monthAfter(const MonthSpan &month);

// The actual-against-budget dialog's proposals: the financial year from 1 April of this year
// from May on (else of the year before), its end 364 days later, the first month the month of
// the date 30 days ago.
struct BudgetRunDefaults {
    QDate yearStart, endDate, firstMonth;
};
BudgetRunDefaults budgetRunDefaults(const QDate &today);
// The actuals-to-date dialog's: the financial year of the date 30 days ago, to 364 days later.
struct ActualsRunDefaults {
    QDate begin, end;
};
ActualsRunDefaults actualsRunDefaults(const QDate &today);

// ---- filling a run

// The company, or one department when deptLinkCode is set (deptName is its name).
struct RunScope {
    int coyCode = 0;
    QString deptLinkCode;
    QString deptName;
};

struct BudgetRunSelection {
    RunScope scope;
    QDate firstMonth;
    int months = 1;  // 1 or 2
    QDate yearStart, endDate;
    bool excludeGst = false;
};

struct ActualsRunSelection {
    RunScope scope;
    QDate begin, end;
    bool excludeGst = false;
};

// Fills a run and gives its key (Outcome::recNo is the header's row). Nothing is written when it
// fails.
data::Outcome fillBudgetRun(const db::Database &db, const BudgetRunSelection &selection, QString &keyCode);
data::Outcome fillActualsRun(const db::Database &db, const ActualsRunSelection &selection, QString &keyCode);

// Removes the run's header and rows, in one transaction.
data::Outcome removeBudgetRun(const db::Database &db, const QString &keyCode);
data::Outcome removeActualsRun(const db::Database &db, const QString &keyCode);

// ---- reading a run back

struct RunHeader {
    QString busName, fromTo, current, toDate;
    QStringList colHdr;  // twelve headings
};

struct RunLine {
    QString acctCode, descr, rptCat;
    int lineNo = 0;
    // One-month budget run: ACT1 BUD1 DIFF1 TACT TBUD TDIFF REMAINDER; two months: ACT1 BUD1
    // DIFF1 ACT2 BUD2 DIFF2 TACT TBUD TDIFF REMAINDER; actuals: ACT1 ... ACT12 TOTAL.
    QList<double> amounts;
};

enum class RunKind { OneMonth, TwoMonths, Actuals };

struct RunData {
    bool found = false;  // the header row of the key
    RunHeader header;
    QList<RunLine> income, expenses, overheads;  // each by account code
};

// False (with the database's error) when a read fails; `data.found` false when no header holds
// the key.
bool readRun(const db::Database &db, RunKind kind, const QString &keyCode, RunData &data);

// The preview captions.
QString budgetPreviewTitle();   // "Actual vs budget"
QString actualsPreviewTitle();  // "Actuals"

// The pages. `printed` is the date on the page header.
std::unique_ptr<report::Report> runReport(RunKind kind, const RunData &data, const QDate &printed);

}  // namespace crosstab
