#pragma once

// The bank names (LQBKHDR) and a company's bank accounts (LQBNKACT) as their maintenance
// windows keep them, with the rules a save or a delete follows:
// - a bank code is required and unique; a bank is not deleted while an account uses it;
// - an account needs a bank on file and a number unique within the company; a department
//   account needs its department; the overdraft limit is not negative;
// - the keys are built from the details: COYCODE, BANKLINK (company, bank, number), LINKCODE
//   and BRANCH (the department's, or the company number and 0), BUSCODE (the company's);
// - a new account starts with its statement balance as its current balance; a changed
//   statement balance moves the current balance by the difference;
// - "Default account" on one account clears it on the company's others;
// - an account with bank transactions or payments keeps its bank and number and is not deleted
//   (its rows are found by them).

#include <QDate>
#include <QString>

namespace db {
class Database;
class Table;
}  // namespace db

namespace banking {

// ---- bank names

bool bankExists(const db::Database &db, const QString &bankCode);
QString bankNameProblem(const db::Database &db, const QString &bankCode, qint64 recNo = 0);
// Saves a new bank (recNo 0) or changes the row of recNo.
bool saveBankName(const db::Database &db, const QString &bankCode, const QString &bankName, qint64 *recNo,
                  QString *message);
bool deleteBankName(const db::Database &db, qint64 recNo, QString *message);

// ---- bank accounts

struct BankAccountDetails {
    int coyCode = 0;
    QString bankCode;
    QString acctNo;
    QString desc;
    bool isDefault = false;
    bool brAlloc = false;
    QString deptCode;  // the department of a department account
    bool allowOd = false;
    double odAmount = 0.0;
    QDate startDate;
    double openBal = 0.0;
    qint64 lastChq = 0;
    qint64 lastRefNo = 0;
};

// The current row of a cursor on LQBNKACT, its department code looked up from its link code.
BankAccountDetails readBankAccountDetails(const db::Database &db, const db::Table &accounts);

QString bankAccountProblem(const db::Database &db, const BankAccountDetails &account, qint64 recNo = 0);
// Whether bank transactions or payments refer to the account.
bool bankAccountInUse(const db::Database &db, qint64 recNo);
// Saves a new account (recNo 0) or changes the row of recNo, in one transaction with the
// clearing of the other accounts' default mark.
bool saveBankAccount(const db::Database &db, const BankAccountDetails &account, qint64 *recNo, QString *message);
bool deleteBankAccount(const db::Database &db, qint64 recNo, QString *message);

// After the cheques written before the statement balance were entered in the payment window
// (its opening-balance mode, which leaves the balance alone): the current balance becomes the
// statement balance less those payments' total, plus every other bank transaction of the
// account.
bool settleOpeningCheques(const db::Database &db, qint64 recNo, double chequeTotal, QString *message);

}  // namespace banking
