#pragma once

// The figures the trial balance, the balance sheet and the profit and loss statements are made
// of, each worked out in one place from the company's tables: account amounts, the bank and cash
// balances, what customers and suppliers still owe or are owed, the period's GST, depreciation,
// the assets held (ledger/AssetRecords.h) and the sums of the capital accounts. The statements
// add their own lines and totals; nothing here writes.
//
// Every figure over accounts finds an account's lines through the account-lines rule
// (data/LedgerLines.h): a line counts for its own account only, in its own company and
// department, and once, and in its sense for the account (data::lineSense: a supplier's refund
// lowers the expense it refunds). An account with ALLOCPER 100 (wholly private) is never counted
// unless a selection asks for it. Lines are summed account by account first (the tag ACCTLINES
// serves the account codes asked for over the dates), and only the sums are joined to the
// accounts.
//
// The figures are made so that the trial balance balances for any period of any book the
// program writes: each posting moves lines of the statements by equal amounts on both sides.
// What the period's own lines do not carry is carried by the position at its start
// (openingPosition) and by the private shares drawn (drawings).
//
//     reports::ReadSnapshot snapshot(db);      // the figures of one statement belong together
//     const auto company = reports::readReportCompany(db, 1);
//     const auto sales = reports::accountAmounts(db, 1, {reports::AccountType::Income,
//         reports::AccountUse::ProfitAndLoss}, reports::AmountRule::summed(),
//         reports::DateWindow::period(from, to));
//
// Each routine gives nothing, with `error` set, when a table cannot be read. Amounts come back
// held to cents.
//
// The sums over ledger lines, bank transactions, debtor rows, receipts and refunds to customers
// read the months a window holds whole from the totals the engine keeps of them (LEDGERMONTH,
// data/LedgerLines.h; BANKMONTH, DEBTORMONTH, RECEIPTMONTH, REFUNDMONTH) and only the rows of
// its part-months, so that a statement costs its accounts and months, not the rows of the years
// before it.

#include "ledger/AssetRecords.h"

#include "data/KeptMonths.h"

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
};
// Whether the sums read the kept months (the default) or every line of their windows: the
// second is the same figures the long way, for checking the first.
void setReadKeptMonths(bool kept);
// Whether the kept months' whole years are read from the kept years (the default) or from their
// months: the same figures, for checking the kept years.
void setReadKeptYears(bool kept);

// One run of a statement's reads: while a FiguresRun lives, what several figures of the run
// read alike (the GST that partly private expense lines store beyond their claim, worked out
// line by line for a window) is read once per window and company. Make it beside the run's
// ReadSnapshot, so that every figure it serves sees the same books. A run made while another
// lives joins it.
class FiguresRun {
public:
    FiguresRun();
    ~FiguresRun();
    FiguresRun(const FiguresRun &) = delete;
    FiguresRun &operator=(const FiguresRun &) = delete;

private:
    bool m_own = false;
};

std::optional<ReportCompany> readReportCompany(const db::Database &db, int coyCode, db::Error *error = nullptr);

// The dates of the lines a sum takes (data/KeptMonths.h).
using data::DateWindow;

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

// Which accounts' lines a set sum takes: the company's accounts of one use, less some codes of
// each type; every line, or cash lines only (not linked to a bank transaction, BNKLINKNO
// "0-0-0").
struct AccountSetSelection {
    AccountUse use = AccountUse::Either;
    QStringList incomeLeftOut;
    QStringList expenseLeftOut;
    bool cashLinesOnly = false;
};

// The lines of every selected account, income and expense apart, each in its sense for its
// account.
struct AccountSetSums {
    BusinessSums income;
    BusinessSums expense;
};
std::optional<AccountSetSums> accountSetSums(const db::Database &db, int coyCode, const AccountSetSelection &selection,
                                             const DateWindow &window, db::Error *error = nullptr);

// The company's lines of one account code, in whatever department, in their sense for the
// code's account: the capital accounts' sums (asset sales, loans, prepaid tax). Zero without a
// query for a blank code.
std::optional<BusinessSums> codeSums(const db::Database &db, int coyCode, const QString &acctCode,
                                     const DateWindow &window, db::Error *error = nullptr);

// What a window's lines moved of the business's money, read in one pass: the cash balance's
// part (the business amounts of the cash lines of the company's accounts of either use, not
// wholly private, money in less money out) and the private shares drawn (drawings, below).
struct MoneyMoves {
    double cash = 0.0;
    double drawings = 0.0;
};
std::optional<MoneyMoves> moneyMoves(const db::Database &db, int coyCode, const DateWindow &window,
                                     db::Error *error = nullptr);

// The cash balance's part of the cash lines dated before a day: what was in hand when it began.
std::optional<double> cashBefore(const db::Database &db, int coyCode, const QDate &day, db::Error *error = nullptr);

// The cash balance: the business amounts of the cash lines of the company's accounts (of either
// use, not wholly private), money in less money out, before the period and in it.
struct CashBalance {
    double prior = 0.0;
    double period = 0.0;
    double total() const;
};
std::optional<CashBalance> cashBalance(const db::Database &db, int coyCode, const QDate &from, const QDate &to,
                                       db::Error *error = nullptr);

// The private shares of the lines that moved a bank account's money or a journal's amounts
// (every line that is not a cash line) in the window, of every account including the wholly
// private ones: the whole amount less the business amount, money out less money in. A bank
// withdrawal of 100.00 on a 40 % private account takes 100.00 from the bank and books 60.00 to
// the business: 40.00 is drawn. (A cash line books its business share to the cash balance too,
// so nothing of it is drawn.)
std::optional<double> drawings(const db::Database &db, int coyCode, const DateWindow &window,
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
    // What of the balance the period's own transactions do not make: the opening balance and
    // the earlier transactions, as the rule takes them.
    double beforePeriod() const;
};
// The company's bank accounts in their stored order.
std::optional<QList<BankBalance>> bankBalances(const db::Database &db, int coyCode, const QDate &from,
                                               const QDate &to, BankBalanceRule rule, db::Error *error = nullptr);

// The books' position at the start of a period, as the trial balance's opening line and the
// balance sheet's other equity carry it: what the bank accounts held before the period (as the
// rule takes their balances), the cash balance before it, less what the balance-sheet income
// accounts (other than the asset sales account) stood at before it. With the value of the assets
// held from before it (ledger::priorAssetValue), it is everything the period's own lines do not
// make of the figures that run on from year to year; the period's profit and loss lines, its
// GST and its depreciation start from nothing.
struct OpeningPosition {
    double banks = 0.0;
    double cash = 0.0;
    double balanceSheetIncome = 0.0;
    double total() const;  // banks and cash less the balance-sheet income, to the cent
};
std::optional<OpeningPosition> openingPosition(const db::Database &db, int coyCode, const QDate &from,
                                               const QString &assetSalesCode, BankBalanceRule rule,
                                               db::Error *error = nullptr);
// Its balance-sheet income part: those accounts (the asset sales account left out) before a day.
std::optional<double> balanceSheetIncomeBefore(const db::Database &db, int coyCode, const QDate &day,
                                               const QString &assetSalesCode, db::Error *error = nullptr);

// An amount with its GST.
struct AmountGst {
    double amount = 0.0;
    double gst = 0.0;
    double net() const;  // the amount less its GST, to the cent
};

// What customers owe at a day: every row dated on or before it, each with the GST it records.
struct Receivables {
    AmountGst invoices;         // the debtor rows of the invoices dated by then
    AmountGst customerCredits;  // customers' credit notes
    AmountGst customerDebits;   // customers' debit notes
    AmountGst receipts;         // customer receipts
    AmountGst customerRefunds;  // payments refunding customers (business amount)
    // Written off, with the GST the return claims back for it (its share of the invoice's GST).
    AmountGst writeOffs;
    // Received on invoices written off before (the part of such receipts beyond what the
    // invoice still owed after its write-off), with its share of the invoice's GST.
    AmountGst recovered;

    // Invoices less credit notes plus debit notes less receipts and refunds.
    double owing() const;
    double owingNet() const;  // the same of the amounts less their GST
    double owingGst() const;  // the same of the GST
    // Written off and not recovered since: the bad debts of the books.
    AmountGst badDebts() const;
    // What is owing less the bad debts; and its GST, as recorded on the documents.
    double outstanding() const;
    double outstandingGst() const;
};
std::optional<Receivables> receivables(const db::Database &db, int coyCode, const QDate &to,
                                       db::Error *error = nullptr);

// What the company owes its suppliers at a day: for each charge entered by then what is still
// due as the payment window shows it (AMOUNT - AMTPAID - TOTCREDIT + TOTDEBIT), payment lines
// dated after the day counted as not yet paid. Each charge's due amount is split as the charge
// is: its business share (BUSAMT of AMOUNT) and the GST it may claim of that share (its
// GSTAMOUNT in the same share, as the GST return claims it; none without GST), to the cent.
struct Payables {
    double owing = 0.0;     // Accounts payable
    double business = 0.0;  // the business share of it
    double gst = 0.0;       // the GST claimable in it

    double net() const;           // the business share less its GST: the bills still to pay
    double privateShare() const;  // the rest: the private share of what is owed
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
