#pragma once

// The figures the trial balance, the balance sheet and the profit and loss statements are made
// of, each worked out in one place from the company's tables: account amounts, the bank and cash
// balances, what customers and suppliers still owe or are owed, the period's GST, depreciation,
// the assets held (ledger/AssetRecords.h) and the sums of the capital accounts. The statements
// add their own lines and totals; nothing here writes.
//
// Every figure over accounts finds an account's lines through the account-lines rule
// (data/LedgerLines.h): a line counts for its own account only, in its own company and
// department, and once. An account with ALLOCPER 100 (wholly private) is never counted unless a
// selection asks for it. Lines are summed account by account first (the tag ACCTLINES serves
// the account codes asked for over the dates), and only the sums are joined to the accounts.
//
//     reports::ReadSnapshot snapshot(db);      // the figures of one statement belong together
//     const auto company = reports::readReportCompany(db, 1);
//     const auto sales = reports::accountAmounts(db, 1, {reports::AccountType::Income,
//         reports::AccountUse::ProfitAndLoss}, reports::AmountRule::summed(),
//         reports::DateWindow::period(from, to));
//
// Each routine gives nothing, with `error` set, when a table cannot be read. Amounts come back
// held to cents.

#include "ledger/AssetRecords.h"

#include "platform/db/Database.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace reports {

// The company's control row as the statements read it.
struct ReportCompany {
    int coyCode = 0;
    bool found = false;
    QString busName;
    bool gstApplies = false;  // GSTENABLED 1
    double gstRate = 0.0;     // GSTPERCENT
    // The GST held in an amount at the company's rate, amount / (100 / rate + 1), to the cent.
    double gstContentOf(double amount) const;
};
std::optional<ReportCompany> readReportCompany(const db::Database &db, int coyCode, db::Error *error = nullptr);

// The dates of the lines a sum takes: from a day (or from the first line) up to a day, that day
// included or not.
struct DateWindow {
    QDate from;  // invalid: no first day
    QDate to;
    bool toIncluded = true;

    static DateWindow period(const QDate &from, const QDate &to) { return {from, to, true}; }
    static DateWindow upTo(const QDate &to) { return {QDate(), to, true}; }
    static DateWindow before(const QDate &day) { return {QDate(), day, false}; }
};

enum class AccountType { Income, Expense };    // TYPECODE "INC", "EXP"
enum class AccountUse { ProfitAndLoss, BalanceSheet, Either };  // INCLPL 1, 0, either

// Which of the company's ledger accounts a list or a sum takes.
struct AccountSelection {
    AccountType type = AccountType::Income;
    AccountUse use = AccountUse::Either;
    QStringList leftOut;       // account codes not taken; blank codes leave nothing out
    QString linkCode;          // a department's accounts only, when not empty
    bool withPrivate = false;  // wholly private accounts too
};

// How an account's lines make its amount and whether the account is shown.
struct AmountRule {
    enum class Base { Business, Whole };                          // BUSAMT or AMOUNT
    enum class Counted { AllLines, WithBusiness, WithAmount };    // which lines add
    enum class Shown { BusinessNotZero, AnyAmountNotZero };

    Base base = Base::Business;
    bool lessGst = true;  // minus the lines' GSTAMT
    Counted counted = Counted::AllLines;
    Shown shown = Shown::BusinessNotZero;

    // The summed form: business amount less GST of every line; shown when the business amounts
    // do not sum to 0.
    static AmountRule summed();
    // The line-by-line form: business amount less GST of each line with a business amount;
    // shown when any line of the window has an amount.
    static AmountRule lineByLine();
    // The revenue statement's lines: the business amount or the whole amount, less GST or not,
    // of each line with an amount; shown when any line has an amount.
    static AmountRule statementLines(bool businessShare, bool lessGst);
};

struct AccountAmount {
    QString acctCode;
    QString linkCode;
    QString descr;
    double amount = 0.0;
    bool shown = false;
};

// The selected accounts by account code (accounts of one code in their stored order), each with
// its amount over the window.
std::optional<QList<AccountAmount>> accountAmounts(const db::Database &db, int coyCode,
                                                   const AccountSelection &selection, const AmountRule &rule,
                                                   const DateWindow &window, db::Error *error = nullptr);

// A sum of business amounts with their GST.
struct BusinessSums {
    double business = 0.0;
    double gst = 0.0;
    double net() const;  // business less GST, to the cent
};

// The lines of every account of one use, income and expense apart; cash lines only (not linked
// to a bank transaction, BNKLINKNO "0-0-0") or all.
struct AccountSetSums {
    BusinessSums income;
    BusinessSums expense;
};
std::optional<AccountSetSums> accountSetSums(const db::Database &db, int coyCode, AccountUse use, bool cashLinesOnly,
                                             const DateWindow &window, db::Error *error = nullptr);

// The company's lines of one account code, in whatever department: the capital accounts'
// sums (asset sales, loans, prepaid tax). Zero without a query for a blank code.
std::optional<BusinessSums> codeSums(const db::Database &db, int coyCode, const QString &acctCode,
                                     const DateWindow &window, db::Error *error = nullptr);

// The profit carried forward into a period: the business amounts of the cash lines of the
// income accounts dated before it, less those of the expense accounts (of either use), less the
// business amounts of the loans account's lines dated before it.
struct CarriedForward {
    double priorIncome = 0.0;
    double priorExpenses = 0.0;
    double loans = 0.0;
    double total() const;
};
std::optional<CarriedForward> profitCarriedForward(const db::Database &db, int coyCode, const QDate &from,
                                                   const QString &loanCode, db::Error *error = nullptr);

// The cash balance: the business amounts of the cash lines of the income profit-and-loss
// accounts less those of the expense ones, before the period and in it.
struct CashBalance {
    double prior = 0.0;
    double period = 0.0;
    double total() const;
};
std::optional<CashBalance> cashBalance(const db::Database &db, int coyCode, const QDate &from, const QDate &to,
                                       db::Error *error = nullptr);

// A bank account's balance. The trial balance takes the transactions before the period and in
// it with the opening balance, leaving the opening balance out for an account that starts on the
// first day of the period and the earlier transactions out for one that starts after it. A
// balance as at the last day is the opening balance and every transaction up to it: the bank
// statement's closing balance for that day.
enum class BankBalanceRule { TrialBalance, AsAt };
struct BankBalance {
    QString acctNo;
    QString desc;
    QDate startDate;
    double openBal = 0.0;
    double prior = 0.0;   // transactions dated before the period
    double period = 0.0;  // transactions in the period
    double balance = 0.0;
    bool startsAfterFrom = false;  // STARTDATE later than the period's first day
};
// The company's bank accounts in their stored order.
std::optional<QList<BankBalance>> bankBalances(const db::Database &db, int coyCode, const QDate &from,
                                               const QDate &to, BankBalanceRule rule, db::Error *error = nullptr);

// An amount with its GST.
struct AmountGst {
    double amount = 0.0;
    double gst = 0.0;
    double net() const;  // the amount less its GST, to the cent
};

// What customers owe at a day: every row dated on or before it.
struct Receivables {
    AmountGst invoices;         // the debtor rows of invoices
    AmountGst customerCredits;  // customers' credit notes
    AmountGst customerDebits;   // customers' debit notes
    AmountGst receipts;         // customer receipts
    AmountGst customerRefunds;  // payments refunding customers (business amount)
    AmountGst writeOffs;

    // Invoices less credit notes plus debit notes less receipts and refunds.
    double owing() const;
    double owingNet() const;  // the same of the amounts less their GST
    double owingGst() const;  // the same of the GST
    // What is owing less what was written off.
    double outstanding() const;
};
std::optional<Receivables> receivables(const db::Database &db, int coyCode, const QDate &to,
                                       db::Error *error = nullptr);

// What the company owes its suppliers at a day.
struct Payables {
    AmountGst charges;          // supplier charges
    AmountGst supplierCredits;  // suppliers' credit notes
    AmountGst supplierDebits;   // suppliers' debit notes
    AmountGst payments;         // payment lines paying a supplier's invoice (business amount)

    // Charges less credit notes plus debit notes less payments: the amount still due.
    double owing() const;
    double owingNet() const;  // the same of the amounts less their GST
};
std::optional<Payables> payables(const db::Database &db, int coyCode, const QDate &to, db::Error *error = nullptr);

// The GST of the company's cash-journal lines in the period, money out ("E") and money in ("I").
struct PeriodGst {
    double expense = 0.0;
    double income = 0.0;
};
std::optional<PeriodGst> periodGst(const db::Database &db, int coyCode, const QDate &from, const QDate &to,
                                   db::Error *error = nullptr);

}  // namespace reports
