#pragma once

// What the budget reports and the business plan print, worked out without a window, and their
// pages.
//
// Budget report (the company's, or one department's): each selected budget with its account
// code, description, dates, total, the year-to-date actual figure (the account's lines from the
// budget's start to today) and the remaining budget (business total less that figure), then
// its periods in date order with the budget amount (BAMOUNT + DAMOUNT), the actual amount (the
// account's lines of the period, by the account-lines rule of data/LedgerLines.h) and the
// variation, positive when favourable (actual - budget for an income account, budget - actual
// otherwise), then the totals. At most two budgets to a page.
//
// Business plan: the income and expense budgets of the company or a department whose start and
// finish both fall within the plan's dates and whose status is the one chosen, each with its
// periods within the dates (unless "Summary only") and their totals; the budgeted income and
// expenses (every period of those accounts within the dates, of budgets of that status); and
// the budgeted revenue (the income budgets' header totals less the expense budgets'). Wholly
// private accounts only with "All accounts - including domestic".

#include "platform/db/Database.h"
#include "platform/report/Report.h"

#include <QDate>
#include <QList>
#include <QString>

#include <memory>

namespace ledger {

// ---- budget report

enum class BudgetReportType { ActiveOnly = 0, TrialOnly = 1, InactiveOnly = 2, All = 3 };

struct BudgetReportSelection {
    int coyCode = 0;
    QString fullCode;      // one account's budgets; empty for the report type
    QString deptLinkCode;  // the department report; empty for the company's
    BudgetReportType type = BudgetReportType::ActiveOnly;
    QDate today;
};

struct BudgetReportPeriod {
    QDate begin, end;
    double budget = 0, actual = 0, variation = 0;
};

struct BudgetReportBudget {
    QString acctCode;
    QString descr;
    QDate start, finish;
    double totAmount = 0;
    double ytdActual = 0;
    double remaining = 0;
    QList<BudgetReportPeriod> periods;
    double totalBudget = 0, totalActual = 0, totalVariation = 0;
};

// False (with the database's error) when a read fails.
bool budgetReportData(const db::Database &db, const BudgetReportSelection &selection, QList<BudgetReportBudget> &budgets);
// The periods of one budget with their actual figures (:sCoyCode, :sFullCode, :sBudgLink).
QString budgetReportPeriodsSql();
QString budgetReportSelectionText(const BudgetReportSelection &selection);
// The caption of every budget report preview, and of the business plan's.
QString budgetReportTitle();
// The pages; `deptName` for the department report, whose dates are short.
std::unique_ptr<report::Report> budgetReport(const QString &busName, const QString &deptName,
                                             const BudgetReportSelection &selection,
                                             const QList<BudgetReportBudget> &budgets);

// ---- business plan

struct BusinessPlanSelection {
    int coyCode = 0;
    QString deptLinkCode;  // empty for the whole company
    QDate from, to;
    bool allAccounts = false;  // wholly private accounts too
    bool summary = false;      // no period rows
    QString status = QStringLiteral("A");  // "A", "T" or "I"
};

struct PlanPeriod {
    QDate begin, end;
    double total = 0, business = 0;
};

struct PlanBudget {
    QString budgCode;
    QString narrative;
    QDate start, finish;
    QList<PlanPeriod> periods;
    double total = 0, business = 0;  // of the periods within the dates
};

struct BusinessPlanData {
    QList<PlanBudget> income, expenses;
    double incomeTotal = 0, incomeBusiness = 0;
    double expenseTotal = 0, expenseBusiness = 0;
    double revenueTotal = 0, revenueBusiness = 0;
};

bool businessPlanData(const db::Database &db, const BusinessPlanSelection &selection, BusinessPlanData &data);
std::unique_ptr<report::Report> businessPlanReport(const QString &busName, const QString &deptName,
                                                   const BusinessPlanSelection &selection, const BusinessPlanData &data);

}  // namespace ledger
