#pragma once

// The departments (LQCOY) and ledger accounts (LQACCDET) of a company, and the rules their
// maintenance follows:
// - a new department takes the next department number of its company and the link code
//   "<company>-<number>"; its code is required and unique within the company; a department
//   is not deleted while ledger or bank accounts carry its link code;
// - an account's code is required and unique within the company (older data may hold the same
//   code in several departments, and readers take the first); a domestic account needs its
//   private percentage, 0 to 100; a counterpart account must exist; an account is not deleted,
//   nor its code or department changed, while lines, payments, charges or budgets use it.

#include <QString>

namespace db {
class Database;
class Table;
}  // namespace db

namespace company {

struct DepartmentDetails {
    int coyCode = 0;
    int branch = 0;  // 0 for a department not yet saved
    QString linkCode;
    QString deptCode;
    QString busName;
    bool gstEnabled = true;
};

struct AccountDetails {
    int coyCode = 0;
    QString deptCode;  // the department's code, empty for a company-level account
    QString acctCode;
    QString descr;
    QString typeCode = QStringLiteral("EXP");  // "INC" or "EXP"
    QString rptCat = QStringLiteral("E");      // "I", "E" or "O"
    bool inclPl = true;  // "Affects tax amount"
    bool gstApplies = true;
    bool actActive = true;
    bool domestic = false;
    int allocPer = 0;       // private share in per cent
    QString domDeptCode;    // the counterpart's department code, empty for company level
    QString domAcct;        // the counterpart's account code, empty for none
    QString expCode;
};

// ---- departments

DepartmentDetails readDepartment(const db::Table &departments);
// The department with that code in the company; found false when there is none.
DepartmentDetails findDepartment(const db::Database &database, int coyCode, const QString &deptCode, bool *found);
// The department with that link code; found false when there is none.
DepartmentDetails findDepartmentByLink(const db::Database &database, const QString &linkCode, bool *found);
int nextDepartmentNumber(const db::Database &database, int coyCode);

QString departmentProblem(const db::Database &database, const DepartmentDetails &department);
// Saves a new department (branch 0: it gets the next number and its link code) or changes the
// code, name and GST switch of an existing one (its number and link code never change).
bool saveDepartment(const db::Database &database, DepartmentDetails &department, QString *message);
// Whether ledger or bank accounts carry the department's link code.
bool departmentInUse(const db::Database &database, const DepartmentDetails &department);
bool deleteDepartment(const db::Database &database, const DepartmentDetails &department, QString *message);

// ---- accounts

// An account row, its department code looked up from its link code.
AccountDetails readAccount(const db::Database &database, const db::Table &accounts);
// The first account of the company with that code; found false when there is none.
bool findAccount(const db::Database &database, int coyCode, const QString &acctCode, qint64 *recNo = nullptr);

QString accountProblem(const db::Database &database, const AccountDetails &account, qint64 recNo = 0);
// Whether anything posted refers to the account: receipts (TRANJOU.ACCTCODE), cash-journal
// lines (LQACTTR.FULLCODE), payment lines (LQCHQDET.ACCTNO), supplier charge lines
// (LQCRDET.ACCTNO) or budgets.
bool accountInUse(const db::Database &database, int coyCode, const QString &acctCode, const QString &fullCode);
// Saves a new account (recNo 0; LASTBNO 0, no budget) or changes the row of recNo. Every key
// field (COYCODE, LINKCODE, BRANCH, FULLCODE, COYACCT, DOMLINK, DOMDEPT, DOMFULLCOD) is built
// from the details.
bool saveAccount(const db::Database &database, const AccountDetails &account, qint64 *recNo, QString *message);
bool deleteAccount(const db::Database &database, qint64 recNo, QString *message);

// Texts of the rules.
QString departmentCodeText();
QString duplicateDepartmentText();
QString departmentInUseText();
QString departmentNotFoundText();
QString accountCodeText();
QString duplicateAccountText();
QString percentageMissingText();
QString percentageRangeText();
QString counterpartNotFoundText();
QString accountInUseText();
QString accountKeyInUseText();
QString notDeletedText();

}  // namespace company
