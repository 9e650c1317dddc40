#pragma once

// Budgets of ledger accounts: a header per budget (LQBUDCNTR) and a row per period (LQACCBUD),
// and the budget fields of the account (LQACCDET: LASTBNO, BUDGLINK, HASBUDGET).
//
// Keys of a new budget, with the account's row as it is stored when the budget is saved:
// - its number is the account's LASTBNO + 1 ("1", "2", ...); LASTBNO takes it in the same
//   unit, and a number is never given back (deleting a budget leaves LASTBNO where it is);
// - BUDGLINK = the code exactly as typed, "-", the account's LINKCODE, "-", the number: it joins
//   the header to its periods and to the account, and is unique among the account's budgets;
// - BUDGCODE = the code trimmed; BUDGCOY = the trimmed code, "-", the company number.
// The budgets of one account are found by its FULLCODE, the periods of a budget by its
// BUDGLINK within the account's FULLCODE (two accounts of one department could give the same
// code and number, hence the same link).
//
// The active budget: at most one budget of an account has STATUS "A", and the account's
// BUDGLINK names it (HASBUDGET 1). A budget saved as "A" points the account at it; one that was
// "A" and is saved otherwise, or is deleted, clears the account's link when it names that
// budget. A second "A" budget is refused; each check runs inside the unit that writes.
//
// Creating a budget (header, every period, the totals, LASTBNO and the account's link) and
// deleting one (its periods, the account's link, the header) are each one unit: a failure
// leaves the budgets as they were, never a header without its periods.

#include "BudgetCalc.h"

#include "data/Outcome.h"

#include "platform/db/Database.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace ledger {

using data::Outcome;

// ---- keys

QString budgetNumberText(qint64 lastBudgetNo);
QString budgetLink(const QString &typedCode, const QString &linkCode, qint64 budgetNo);
QString budgetCoy(const QString &code, int coyCode);
// The widest link the header, the periods and the account hold.
constexpr int kBudgetLinkWidth = 22;

// ---- rows

// A ledger account with the budget fields.
struct BudgetAccount {
    qint64 recNo = 0;
    data::LedgerAccount account;
    bool active = true;  // ACTACTIVE
    qint64 lastBudgetNo = 0;
    QString budgLink;
    bool hasBudget = false;
    AccountKind kind() const { return accountKind(account.domestic, account.allocPer); }
};
std::optional<BudgetAccount> readBudgetAccount(const db::Database &db, qint64 recNo);
// The company's first account (in ROWID order) with this code.
std::optional<BudgetAccount> findBudgetAccount(const db::Database &db, int coyCode, const QString &acctCode);

struct BudgetHeader {
    qint64 recNo = 0;
    QString budgCode;
    QString budgLink;
    QString linkCode;
    QString coyCode;  // the company number as text
    QString fullCode;
    QString descr;
    QString status;  // "T", "A", "I"
    QDate start, finish;
    double busAmount = 0, totAmount = 0;
    Criterion criterion = Criterion::ManualEntry;
    double percent1 = 0, percent2 = 0;
    QDate per1Start, per1End, per2Start, per2End;
    PeriodBreak brk = PeriodBreak::Monthly;
    bool currentYear = false;
};
std::optional<BudgetHeader> readBudgetHeader(const db::Database &db, qint64 recNo);
BudgetHeader budgetHeaderFrom(const QVariantMap &row);

struct BudgetPeriod {
    qint64 recNo = 0;
    QDate begin, end;
    double bAmount = 0, tAmount = 0, dAmount = 0;
};
// The periods of a budget in order of PERIOD_BEG.
bool readBudgetPeriods(const db::Database &db, const QString &fullCode, const QString &budgLink,
                       QList<BudgetPeriod> &periods);

// The SQL of an account's budgets (:sFullCode) in the order they were made, and of a budget's
// periods (:sFullCode, :sBudgLink) in date order: the window's lists.
QString accountBudgetsSql();
QString budgetPeriodsSql();

// ---- checks of the window, run again inside each save

// Whether the link of the account's next budget under this code is taken by one of its budgets.
// A code that is blank after trimming passes.
bool codeInUse(const db::Database &db, const BudgetAccount &account, const QString &typedCode);
// Whether another budget of the account (not `exceptLink`; empty when adding) is active.
bool otherActiveBudget(const db::Database &db, const QString &fullCode, const QString &exceptLink);

QString codeInUseMessage();
QString oneActiveMessage();

// ---- writes

struct NewBudget {
    QString typedCode;  // as typed
    QString descr;
    QString status = QStringLiteral("T");
    QDate start, finish;
    Criterion criterion = Criterion::FlatRate;
    Basis basis = Basis::Average;
    PeriodBreak brk = PeriodBreak::Monthly;
    double percent1 = 0;  // percent, first percent or set amount
    double percent2 = 0;
    QDate split1From, split1To, split2From, split2To;
    bool useCurrentYear = false;
    double baseMonthly = 0;  // the Average basis's monthly amount
};

// The periods and amounts a new budget gets, with the actual figures of the Actuals basis read
// from the account's lines.
struct GeneratedPeriod {
    QDate begin, end;
    double amount = 0;
};
bool generatePeriods(const db::Database &db, int coyCode, const BudgetAccount &account, const NewBudget &input,
                     QList<GeneratedPeriod> &periods);

// Creates the budget with all its periods, its totals, the account's LASTBNO and (when active)
// its link, in one unit. Outcome::recNo is the header's row.
Outcome createBudget(const db::Database &db, int coyCode, qint64 accountRecNo, const NewBudget &input);
// Changes the description and status of a budget, keeps its totals the sums of its periods
// and maintains the account's link.
Outcome editBudgetHeader(const db::Database &db, qint64 headerRecNo, const QString &descr, const QString &status);
// Writes a period's amount (0 for a wholly private account) and the header's totals.
Outcome editBudgetPeriod(const db::Database &db, qint64 headerRecNo, qint64 periodRecNo, double amount);
// Deletes a budget's periods, clears the account's link when it names the budget, deletes the
// header.
Outcome deleteBudget(const db::Database &db, qint64 headerRecNo);

QString headerNotSavedMessage();
QString periodsNotSavedMessage();
QString periodNotSavedMessage();
QString notDeletedMessage();
QString linkTooLongMessage();

}  // namespace ledger
