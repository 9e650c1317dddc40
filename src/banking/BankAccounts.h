#pragma once

// A company's bank accounts (LQBNKACT) as the banking routines and screens read them, the
// reference-number counter, the current balance and its overdraft rule.

#include "platform/db/Database.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace banking {

struct BankAccount {
    qint64 recNo = 0;
    QString coyCode;  // the company number as text
    QString bankLink;
    QString acctNo;
    QString bankCode;
    QString desc;
    bool isDefault = false;
    bool brAlloc = false;  // the account belongs to a department
    int branch = 0;
    QString linkCode;
    QString busCode;
    bool allowOd = false;
    double odAmount = 0.0;  // the overdraft limit, a positive amount
    double currBal = 0.0;
    qint64 lastChq = 0;
    qint64 lastRefNo = 0;
    QDate startDate;
    double openBal = 0.0;

    int coy() const { return coyCode.trimmed().toInt(); }
    // The department link code of the account's rows: its department's, or the company number
    // for an account of the whole company.
    QString deptLinkCode() const;
    int deptBranch() const { return brAlloc ? branch : 0; }
    // "bank code-account number", as captions show the account.
    QString label() const;
};

std::optional<BankAccount> findBankAccount(const db::Database &db, int coyCode, const QString &acctNo);
std::optional<BankAccount> findBankAccountByLink(const db::Database &db, const QString &bankLink);
std::optional<BankAccount> findBankAccountByRecNo(const db::Database &db, qint64 recNo);
// In the table's own order.
QList<BankAccount> companyBankAccounts(const db::Database &db, int coyCode);
// The account marked as the default, else the company's first; nothing when it has none.
std::optional<BankAccount> defaultBankAccount(const db::Database &db, int coyCode);

// The question to ask before the balance becomes `newBalance`, or an empty text when none is
// needed: below 0 without overdraft provision, below minus the limit with it.
QString overdraftQuestion(const BankAccount &account, double newBalance);

// Whether a reference number is taken in the account: a bank transaction of the account
// carries it, or a payment from the account does (a payment writes its bank transaction with
// its first line).
bool refNoInUse(const db::Database &db, const BankAccount &account, qint64 number);

// Takes the account's next reference number (LASTREFNO + 1, so 1 when it is empty, passing over
// numbers already in use in the account, such as one typed for a payment) and writes it back at
// once, in a commit of its own: a number once taken is never given back. Call it outside any
// transaction. Nothing (with `error` set) when the account cannot be read or posted.
std::optional<qint64> reserveNextRefNo(const db::Database &db, const QString &bankLink, QString *error = nullptr);

// The same within the caller's transaction, which commits or rolls back the counter with the
// rows it numbers.
std::optional<qint64> takeNextRefNo(const db::Database &db, const QString &bankLink, QString *error = nullptr);

// Adds `change` to the account's CURRBAL, within the caller's transaction. False (with `error`)
// when the account is missing or the post fails; `cause`, when given, gets the engine's failure
// of a post that failed, for the caller's own message, and `balance` the balance the account
// was to have (read before the post: a server's transaction reads nothing after a failed step).
bool moveBalance(const db::Database &db, const QString &bankLink, double change, QString *error = nullptr,
                 db::Error *cause = nullptr, double *balance = nullptr);

}  // namespace banking
