#pragma once

// The cash summary of the company operations window: for a date range, the company's bank
// balances, the income and expenses of its cash journal with their GST, what customers owe and
// paid, and what the company owes its suppliers. Every figure is rounded to cents. The start of
// the financial year is the first date of the statement dialogs of banking and reports too.
//
// The summary costs the same on any size of books: the totals over every debtor row and charge
// are kept by the engine per company (DEBTORTOTAL, CREDITORTOTAL), and the range's income,
// expenses and receipts are read from kept months (JOURNALMONTH, RECEIVEDMONTH) for the months
// it holds whole and from the lines for its part-months (data/KeptMonths.h). With the kept
// months switched off (data::setReadKeptMonths(false)) every row is read: the same figures.

#include <QDate>
#include <QList>
#include <QString>

namespace db {
class Database;
struct Error;
}  // namespace db

namespace data {

struct BankTotal {
    QString acctNo;
    QString desc;
    double currBal = 0;
};

struct CashSummary {
    QList<BankTotal> banks;  // the company's bank accounts by account number
    double bankTotal = 0;
    // Cash-journal lines dated in the range.
    double income = 0, incomeGst = 0;
    double expenses = 0, expensesGst = 0;
    double net = 0;  // income less expenses
    // Customers: the open balance of every invoice, and the receipts dated in the range.
    double owedByCustomers = 0;
    double receivedFromCustomers = 0;
    // Suppliers: the open balance of every charge.
    double owedToSuppliers = 0;
};

// False with the engine's error when a table cannot be read.
bool computeCashSummary(const db::Database &database, int coyCode, const QDate &from, const QDate &to,
                        CashSummary *summary, db::Error *error);

// The open balance of a debtor row (DEBTORS), as an SQL expression over the row's fields: what
// the summary's total adds, and what the engine keeps of it (DEBTORTOTAL). A charge's due amount
// is data::chargeDueSql (CreditorTables.h).
QString debtorOwedSql();

// 1 April of the financial year that holds the day: of the same year from April on, of the
// year before in January to March.
QDate financialYearStart(const QDate &day);

}  // namespace data
