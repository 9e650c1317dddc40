/*
 * Checks and writes the rows of banks and of bank accounts, and tells whether other rows still
 * refer to them. Each save or delete opens a transaction, makes its checks inside it, writes
 * through a table cursor and commits as its last step, so a refusal on the way returns before the
 * commit. The checks answer with a text that is empty when nothing stands against the save, and
 * the saves hand that text to the caller unchanged. The bank code ties a bank to its accounts, and
 * the account's link and number tie it to its transactions and payments, which is why those values
 * are guarded while in use.
 */
#include "BankSetup.h"

#include "BankAccounts.h"
#include "Posting.h"

#include "company/ChartOfAccounts.h"
#include "data/BankingKeys.h"
#include "data/CompanyKeys.h"

#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "platform/money/Money.h"

#include <algorithm>

namespace banking {

namespace {

const QString kNoBank = QStringLiteral("Cannot find this bank!");

// Returns false in every case, so that a failing caller can report and leave in one statement. A
// caller that wants no text passes null, and the text is dropped.
bool setMessage(QString *message, const QString &text)
{
    if (message)
        *message = text;
    return false;
}

// The SQL has to name its count N, since that is the column read back. The keys of `values` are
// parameter names without the colon: "code" fills :code.
int countRows(const db::Database &db, const QString &sql, const QVariantMap &values)
{
    db::Query q(db, sql);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        q.bind(it.key(), it.value());
    return q.open() ? int(q.integer(QStringLiteral("N"))) : 0;
}

}  // namespace

// False for a blank code, and also when the table cannot be opened, so bankAccountProblem refuses
// an account whose bank cannot be confirmed.
bool bankExists(const db::Database &db, const QString &bankCode)
{
    if (bankCode.trimmed().isEmpty())
        return false;
    db::Table t(db, QStringLiteral("LQBKHDR"));
    // findKey looks the code up through this index, so the index is named before the table is
    // opened.
    t.setIndexName(QStringLiteral("BANKCODE"));
    return t.open() && t.findKey(bankCode.trimmed());
}

// `recNo` is the row being saved and is left out of the count, so a bank saved again under its own
// code is not its own duplicate. If row 7 holds a code, saving row 7 with it counts 0 others,
// while a new bank (recNo 0) with that code counts 1 and is refused.
QString bankNameProblem(const db::Database &db, const QString &bankCode, qint64 recNo)
{
    if (bankCode.trimmed().isEmpty())
        return QStringLiteral("Enter the bank code.");
    const int others = countRows(db, QStringLiteral("SELECT COUNT(*) AS N FROM LQBKHDR WHERE BANKCODE = :code "
                                                    "AND rowid <> :recNo"),
                                 {{QStringLiteral("code"), bankCode.trimmed()}, {QStringLiteral("recNo"), recNo}});
    if (others > 0)
        return QStringLiteral("This bank code is already on file.");
    return {};
}

// `recNo` works both ways: null or 0 adds a bank, a positive number changes that row, and after
// the commit it receives the number of the saved row. A save that fails leaves the caller's number
// as it was. With null the new row's number is not handed back.
bool saveBankName(const db::Database &db, const QString &bankCode, const QString &bankName, qint64 *recNo,
                  QString *message)
{
    const qint64 row = recNo ? *recNo : 0;
    db::Transaction tx(db);
    if (!tx.isActive())
        return setMessage(message, failureText(tx.lastError()));
    // Tested inside the transaction that saves: another desktop may have added the code.
    if (const QString problem = bankNameProblem(db, bankCode, row); !problem.isEmpty())
        return setMessage(message, problem);
    db::Table t(db, QStringLiteral("LQBKHDR"));
    if (!t.open())
        return setMessage(message, QStringLiteral("Something went wrong. The record was not saved."));
    QString oldCode;
    if (row > 0) {
        if (!t.gotoRecNo(row) || !t.edit())
            return setMessage(message, QStringLiteral("Something went wrong. The record was not saved."));
        // Read before BANKCODE is overwritten below: the accounts still carry the stored code, so
        // the use count has to be made with it and not with the one entered.
        oldCode = t.str(QStringLiteral("BANKCODE"));
        // The accounts and their rows are found by the bank code: it stays while they use it.
        if (oldCode != bankCode.trimmed()
            && countRows(db, QStringLiteral("SELECT COUNT(*) AS N FROM LQBNKACT WHERE BANKCODE = :code"),
                         {{QStringLiteral("code"), oldCode}}) > 0) {
            // The row is already in edit state here, so the edit is dropped before leaving.
            t.cancel();
            return setMessage(message, QStringLiteral("Bank accounts use this bank: its code cannot be changed."));
        }
    } else {
        t.insert();
        t.setValue(QStringLiteral("BRANCH"), 0);
    }
    t.setValue(QStringLiteral("BANKCODE"), bankCode.trimmed());
    t.setValue(QStringLiteral("BANKNAME"), bankName.trimmed());
    if (!t.post()) {
        t.cancel();
        return setMessage(message, QStringLiteral("Something went wrong. The record was not saved."));
    }
    if (!tx.commit())
        return setMessage(message, failureText(tx.lastError()));
    if (recNo)
        *recNo = t.recNo();
    return true;
}

// The row is found first because the use count needs its BANKCODE. Count and removal share one
// transaction, as in the saves.
bool deleteBankName(const db::Database &db, qint64 recNo, QString *message)
{
    db::Transaction tx(db);
    if (!tx.isActive())
        return setMessage(message, failureText(tx.lastError()));
    db::Table t(db, QStringLiteral("LQBKHDR"));
    if (!t.open() || !t.gotoRecNo(recNo))
        return setMessage(message, QStringLiteral("Cannot find this bank!"));
    if (countRows(db, QStringLiteral("SELECT COUNT(*) AS N FROM LQBNKACT WHERE BANKCODE = :code"),
                  {{QStringLiteral("code"), t.str(QStringLiteral("BANKCODE"))}})
        > 0)
        return setMessage(message, QStringLiteral("Bank accounts use this bank: it cannot be deleted."));
    if (!t.remove())
        return setMessage(message, QStringLiteral("Unable to delete the bank."));
    if (!tx.commit())
        return setMessage(message, failureText(QStringLiteral("Unable to delete the bank."), tx.lastError()));
    return true;
}

// Turns a stored row back into the details that saveBankAccount takes, without moving the caller's
// cursor. COYCODE is stored as text, so it is trimmed and converted; text that is not a number
// gives 0.
BankAccountDetails readBankAccountDetails(const db::Database &db, const db::Table &t)
{
    BankAccountDetails d;
    d.coyCode = t.str(QStringLiteral("COYCODE")).trimmed().toInt();
    d.bankCode = t.str(QStringLiteral("BANKCODE"));
    d.acctNo = t.str(QStringLiteral("ACCTNO"));
    d.desc = t.str(QStringLiteral("DESC"));
    d.isDefault = t.integer(QStringLiteral("DEFAULT")) == 1;
    d.brAlloc = t.integer(QStringLiteral("BRALLOC")) != 0;
    // LINKCODE holds a department's link only for a department account; otherwise it is the
    // company number, which must not be looked up as a department. A department that is no longer
    // found leaves the code empty.
    if (d.brAlloc) {
        bool found = false;
        const company::DepartmentDetails dept =
            company::findDepartmentByLink(db, t.str(QStringLiteral("LINKCODE")), &found);
        d.deptCode = found ? dept.deptCode : QString();
    }
    d.allowOd = t.integer(QStringLiteral("ALLOWOD")) == 1;
    d.odAmount = t.num(QStringLiteral("ODAMOUNT"));
    d.startDate = t.date(QStringLiteral("STARTDATE"));
    d.openBal = t.num(QStringLiteral("OPENBAL"));
    d.lastChq = t.integer(QStringLiteral("LASTCHQ"));
    d.lastRefNo = t.integer(QStringLiteral("LASTREFNO"));
    return d;
}

// Bank transactions refer to an account by its BANKLINK, payments by company and account number,
// so both tables are counted and one row in either is enough. An unknown recNo gives false;
// deleteBankAccount then fails when it tries to go to the row.
bool bankAccountInUse(const db::Database &db, qint64 recNo)
{
    const auto account = findBankAccountByRecNo(db, recNo);
    if (!account)
        return false;
    const int bankRows = countRows(db, QStringLiteral("SELECT COUNT(*) AS N FROM LQBNKTR WHERE BANKLINK = :link"),
                                   {{QStringLiteral("link"), account->bankLink}});
    const int payments = countRows(db, QStringLiteral("SELECT COUNT(*) AS N FROM LQCHHDR WHERE COYCODE = :coy "
                                                      "AND ACCTCODE = :acct"),
                                   {{QStringLiteral("coy"), account->coyCode}, {QStringLiteral("acct"), account->acctNo}});
    return bankRows + payments > 0;
}

// Returns the first objection found, or an empty text. A new account passes recNo 0 and skips the
// last test, which compares with the stored row.
QString bankAccountProblem(const db::Database &db, const BankAccountDetails &a, qint64 recNo)
{
    if (!bankExists(db, a.bankCode))
        return kNoBank;
    if (a.acctNo.trimmed().isEmpty())
        return QStringLiteral("Enter the account number.");
    // Finding the account under its own row number is no duplicate; this lets an existing account
    // be saved without a new number.
    const auto same = findBankAccount(db, a.coyCode, a.acctNo);
    if (same && same->recNo != recNo)
        return QStringLiteral("This account number is already set up for this company.");
    if (a.brAlloc) {
        bool found = false;
        company::findDepartment(db, a.coyCode, a.deptCode, &found);
        if (!found)
            return QStringLiteral("Department Code does not exist!");
    }
    // Compared in cents, and only when an overdraft is allowed: without one the save writes a
    // limit of 0 whatever was entered. The size test that follows covers both amounts in either
    // case.
    if (a.allowOd && money::cents(a.odAmount) < 0)
        return QStringLiteral("The overdraft limit cannot be negative.");
    if (!money::fitsTheBooks(a.odAmount) || !money::fitsTheBooks(a.openBal))
        return money::tooLargeText();
    // Bank and number are compared trimmed, so blanks around them do not count as a change. The
    // use counts come last in the condition and run only when one of the two differs.
    if (recNo > 0) {
        const auto stored = findBankAccountByRecNo(db, recNo);
        if (stored
            && (stored->bankCode.trimmed() != a.bankCode.trimmed() || stored->acctNo.trimmed() != a.acctNo.trimmed())
            && bankAccountInUse(db, recNo))
            return QStringLiteral("This account has transactions: its bank and number cannot be changed.");
    }
    return {};
}

// Takes and returns `recNo` as saveBankName does. The derived keys are worked out first, then the
// row is posted, then the other accounts lose their default mark, and one commit covers it all.
bool saveBankAccount(const db::Database &db, const BankAccountDetails &a, qint64 *recNo, QString *message)
{
    const qint64 row = recNo ? *recNo : 0;
    const QString notSaved = QStringLiteral("Something went wrong. The record was not saved.");
    db::Transaction tx(db);
    if (!tx.isActive())
        return setMessage(message, failureText(tx.lastError()));
    // Tested inside the transaction that saves: the number set up, or transactions posted, on
    // another desktop since the window read the account count.
    if (const QString problem = bankAccountProblem(db, a, row); !problem.isEmpty())
        return setMessage(message, problem);

    // An account of the whole company has the company number as its link and branch 0; a
    // department account replaces both. `found` needs no test here, because bankAccountProblem has
    // just refused an unknown department within this transaction.
    QString linkCode = data::companyText(a.coyCode);
    int branch = 0;
    if (a.brAlloc) {
        bool found = false;
        const company::DepartmentDetails dept = company::findDepartment(db, a.coyCode, a.deptCode, &found);
        linkCode = dept.linkCode;
        branch = dept.branch;
    }
    // Stays empty when the company has no row in LQCNTRL; the account is saved all the same.
    QString busCode;
    {
        db::Query q(db, QStringLiteral("SELECT BUSCODE FROM LQCNTRL WHERE COYCODE = :coy"));
        q.bind(QStringLiteral("coy"), a.coyCode);
        if (q.open() && !q.isEmpty())
            busCode = q.str(QStringLiteral("BUSCODE"));
    }

    db::Table t(db, QStringLiteral("LQBNKACT"));
    if (!t.open())
        return setMessage(message, notSaved);
    // Rounded once and used for both OPENBAL and CURRBAL, so the two move by the same amount.
    const double openBal = money::roundCents(a.openBal);
    // The counters as entered; for an existing row the higher of entered and stored is written.
    // With 45 stored, an entered 40 is saved as 45 and an entered 60 as 60.
    qint64 lastChq = a.lastChq;
    qint64 lastRefNo = a.lastRefNo;
    if (row > 0) {
        if (!t.gotoRecNo(row) || !t.edit())
            return setMessage(message, notSaved);
        // Has to be read before OPENBAL is overwritten further down. With OPENBAL 100.00 and
        // CURRBAL 250.00 stored, a new opening balance of 130.00 gives a change of 30.00 and a
        // current balance of 280.00, so the movements already in the balance are kept.
        const double change = openBal - t.num(QStringLiteral("OPENBAL"));
        t.setValue(QStringLiteral("CURRBAL"), money::roundCents(t.num(QStringLiteral("CURRBAL")) + change));
        // Payments and entries on other desktops take numbers from the counters while this
        // window is open: a counter is raised by hand, never lowered below a number taken.
        lastChq = std::max(lastChq, t.integer(QStringLiteral("LASTCHQ")));
        lastRefNo = std::max(lastRefNo, t.integer(QStringLiteral("LASTREFNO")));
    } else {
        t.insert();
        t.setValue(QStringLiteral("CURRBAL"), openBal);
    }
    t.setValue(QStringLiteral("COYCODE"), data::companyText(a.coyCode));
    // Built again at every save so that it follows the bank and number in the same row. Bank
    // transactions hold a copy of this key, hence the refusal to change either while the account
    // is in use.
    t.setValue(QStringLiteral("BANKLINK"), data::bankLink(a.coyCode, a.bankCode, a.acctNo));
    t.setValue(QStringLiteral("ACCTNO"), a.acctNo.trimmed());
    t.setValue(QStringLiteral("BANKCODE"), a.bankCode.trimmed());
    t.setValue(QStringLiteral("DESC"), a.desc.trimmed());
    t.setValue(QStringLiteral("DEFAULT"), a.isDefault ? 1 : 0);
    t.setValue(QStringLiteral("BRALLOC"), a.brAlloc ? 1 : 0);
    t.setValue(QStringLiteral("BRANCH"), branch);
    t.setValue(QStringLiteral("LINKCODE"), linkCode);
    t.setValue(QStringLiteral("BUSCODE"), busCode);
    t.setValue(QStringLiteral("ALLOWOD"), a.allowOd ? 1 : 0);
    // A limit left over from an earlier setting is cleared once overdrafts are no longer allowed.
    t.setValue(QStringLiteral("ODAMOUNT"), a.allowOd ? money::roundCents(a.odAmount) : 0.0);
    t.setValue(QStringLiteral("STARTDATE"), a.startDate);
    t.setValue(QStringLiteral("OPENBAL"), openBal);
    t.setValue(QStringLiteral("LASTCHQ"), lastChq);
    t.setValue(QStringLiteral("LASTREFNO"), lastRefNo);
    if (!t.post()) {
        t.cancel();
        return setMessage(message, notSaved);
    }
    // A new account has its row number only after the post, and the update below needs it to spare
    // this row.
    const qint64 saved = t.recNo();
    // Taking the mark off this account gives it to no other, so a company can be left without a
    // default. DEFAULT is a word of SQL itself and is therefore quoted in the statement.
    if (a.isDefault) {
        db::Query others(db, QStringLiteral("UPDATE LQBNKACT SET \"DEFAULT\" = 0 WHERE COYCODE = :coy "
                                            "AND rowid <> :recNo"));
        others.bind(QStringLiteral("coy"), data::companyText(a.coyCode));
        others.bind(QStringLiteral("recNo"), saved);
        if (!others.exec())
            return setMessage(message, notSaved);
    }
    if (!tx.commit())
        return setMessage(message, failureText(tx.lastError()));
    if (recNo)
        *recNo = saved;
    return true;
}

// The use test runs inside the transaction that deletes, so both look at the same state of the
// books.
bool deleteBankAccount(const db::Database &db, qint64 recNo, QString *message)
{
    db::Transaction tx(db);
    if (!tx.isActive())
        return setMessage(message, failureText(tx.lastError()));
    if (bankAccountInUse(db, recNo))
        return setMessage(message, QStringLiteral("This bank account has transactions and cannot be deleted."));
    db::Table t(db, QStringLiteral("LQBNKACT"));
    if (!t.open() || !t.gotoRecNo(recNo) || !t.remove())
        return setMessage(message, QStringLiteral("Unable to delete the bank account."));
    if (!tx.commit())
        return setMessage(message, failureText(QStringLiteral("Unable to delete the bank account."), tx.lastError()));
    return true;
}

// Sets the current balance outright instead of adjusting it, so running it again with the same
// total and rows gives the same result.
bool settleOpeningCheques(const db::Database &db, qint64 recNo, double chequeTotal, QString *message)
{
    const auto account = findBankAccountByRecNo(db, recNo);
    if (!account)
        return setMessage(message, QStringLiteral("Cannot find this bank account!"));
    db::Query others(db, QStringLiteral("SELECT SUM(AMOUNT) AS TOTAL FROM LQBNKTR WHERE BANKLINK = :link "
                                        "AND TRANTYPE <> 'CHQ'"));
    others.bind(QStringLiteral("link"), account->bankLink);
    const double otherRows = others.open() ? others.num(QStringLiteral("TOTAL")) : 0.0;
    db::Table t(db, QStringLiteral("LQBNKACT"));
    if (!t.open() || !t.gotoRecNo(recNo) || !t.edit())
        return setMessage(message, QStringLiteral("Unable to save new bank balance of ")
                                       + QString::number(account->openBal - chequeTotal, 'f', 2));
    // The amounts of the other rows carry their sign. An opening balance of 1000.00, cheques of
    // 150.00 and other rows of 80.00 and -20.00 give 910.00.
    const double balance = money::roundCents(account->openBal - chequeTotal + otherRows);
    t.setValue(QStringLiteral("CURRBAL"), balance);
    if (!t.post()) {
        t.cancel();
        return setMessage(message, QStringLiteral("Unable to save new bank balance of ")
                                       + QString::number(balance, 'f', 2));
    }
    return true;
}

}  // namespace banking
