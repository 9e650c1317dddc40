#pragma once

// The lines of the four financial statements, worked out from the figures (FinancialFigures.h)
// before anything is laid out, with the totals they take as they go: the trial balance, the
// balance sheet, the revenue statement and the income statement. Each reads its figures inside
// one read transaction (ReadSnapshot), so a posting from another desktop meanwhile cannot put
// its halves apart. A statement prints its title, headings, the sections that have rows and its
// totals whatever the company's accounts are.
//
//     const auto tb = reports::trialBalance(db, 1, from, to, carriedForward, &error);
//     if (!tb) return fail(error);
//     QCOMPARE(tb->debitTotal, tb->creditTotal);
//     auto rpt = reports::statementReport(layout, tb->lines.lines());

#include "FinancialFigures.h"
#include "StatementLines.h"

#include <QDate>
#include <QString>

#include <optional>

namespace reports {

// Columns of the trial balance: the assets' prices and accumulated depreciation, their current
// values, "Debits", "Credits".
enum TrialBalanceColumn { TbAssetPrice = 0, TbAssetValue = 1, TbDebit = 2, TbCredit = 3 };

struct TrialBalanceStatement {
    ReportCompany company;
    QDate from, to;
    double openingFigure = 0.0;  // the position carried forward and what the older assets were worth
    double drawings = 0.0;       // the private shares
    double gstOwed = 0.0;        // the GST on sales and income less that on expenses
    StatementLines lines;
    double debitTotal = 0.0;
    double creditTotal = 0.0;
};
std::optional<TrialBalanceStatement> trialBalance(const db::Database &db, int coyCode, const QDate &from,
                                                  const QDate &to, double tranCFwd, db::Error *error = nullptr);

// Columns of the balance sheet: the assets' prices, then inner, outer and grand.
enum BalanceSheetColumn { BsAssetPrice = 0, BsInner = 1, BsOuter = 2, BsGrand = 3 };

struct BalanceSheetStatement {
    ReportCompany company;
    QDate from, to;
    StatementLines lines;
    double totalAssets = 0.0;
    double totalLiabilities = 0.0;
    double gstProvision = 0.0;
    double currentYear = 0.0;   // the income statement's net revenue
    double otherEquity = 0.0;   // the owner's position at the start of the period
    double drawings = 0.0;      // the private shares drawn since
    double ownersEquity = 0.0;
    double totalLiabilitiesAndEquity = 0.0;
};
std::optional<BalanceSheetStatement> balanceSheet(const db::Database &db, int coyCode, const QDate &from,
                                                  const QDate &to, db::Error *error = nullptr);

// The revenue and income statements' columns: income, expenses, net revenue.
enum RevenueColumn { RevIncome = 0, RevExpense = 1, RevNet = 2 };

struct RevenueOptions {
    QString linkCode;          // a department's accounts and lines only, when not empty
    bool excludeGst = false;   // "Exclude G.S.T."
    bool taxableOnly = false;  // "Taxable entries only"
};

struct RevenueStatement {
    ReportCompany company;
    QString departmentName;  // the department's BUSNAME, when one is chosen
    QDate from, to;
    StatementLines lines;
    double incomeTotal = 0.0;
    double expenseTotal = 0.0;
    double netRevenue() const;
};
std::optional<RevenueStatement> revenueStatement(const db::Database &db, int coyCode, const QDate &from,
                                                 const QDate &to, const RevenueOptions &options,
                                                 db::Error *error = nullptr);

// The income statement: the taxable accounts' business amounts less GST, without the asset-sale
// and loans accounts, with the unpaid credit sales, the purchases still to pay, the period's
// depreciation and the bad debts written off.
struct IncomeStatement {
    ReportCompany company;
    QDate from, to;
    StatementLines lines;
    double unpaidSales = 0.0;
    double purchasesToPay = 0.0;
    double depreciation = 0.0;
    double badDebts = 0.0;
    double incomeTotal = 0.0;
    double expenseTotal = 0.0;
    double netRevenue() const;
};
std::optional<IncomeStatement> incomeStatement(const db::Database &db, int coyCode, const QDate &from,
                                               const QDate &to, db::Error *error = nullptr);

// "Between : " and the two dates in the regional short date form, as the statements head them.
QString betweenDatesText(const QDate &from, const QDate &to);
// "Depreciation for the period :  " with the two dates.
QString depreciationCaption(const QDate &from, const QDate &to);

}  // namespace reports
