/*
 * Reads rows of LQBNKACT into BankAccount values and writes back the two fields that move with
 * each posting, the reference counter and the balance. The finders all go through readAccount, so
 * a BankAccount is a snapshot that does not follow later changes of the row. takeNextRefNo and
 * moveBalance open the row afresh by its BANKLINK and expect the caller to hold the transaction;
 * reserveNextRefNo wraps the first of them in a transaction of its own.
 */
#include "BankAccounts.h"

#include "Posting.h"

#include "data/CompanyKeys.h"

#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "platform/money/Money.h"
#include "platform/ui/Format.h"

namespace banking {

namespace {

BankAccount readAccount(const db::Table &t)
{
    BankAccount a;
    a.recNo = t.recNo();
    a.coyCode = t.str(QStringLiteral("COYCODE"));
    a.bankLink = t.str(QStringLiteral("BANKLINK"));
    a.acctNo = t.str(QStringLiteral("ACCTNO"));
    a.bankCode = t.str(QStringLiteral("BANKCODE"));
    a.desc = t.str(QStringLiteral("DESC"));
    // DEFAULT and ALLOWOD count as set only when they are exactly 1, while BRALLOC counts for any
    // value other than 0.
    a.isDefault = t.integer(QStringLiteral("DEFAULT")) == 1;
    a.brAlloc = t.integer(QStringLiteral("BRALLOC")) != 0;
    a.branch = int(t.integer(QStringLiteral("BRANCH")));
    a.linkCode = t.str(QStringLiteral("LINKCODE"));
    a.busCode = t.str(QStringLiteral("BUSCODE"));
    a.allowOd = t.integer(QStringLiteral("ALLOWOD")) == 1;
    a.odAmount = t.num(QStringLiteral("ODAMOUNT"));
    a.currBal = t.num(QStringLiteral("CURRBAL"));
    a.lastChq = t.integer(QStringLiteral("LASTCHQ"));
    a.lastRefNo = t.integer(QStringLiteral("LASTREFNO"));
    a.startDate = t.date(QStringLiteral("STARTDATE"));
    a.openBal = t.num(QStringLiteral("OPENBAL"));
    return a;
}

// The first row of the account table that a tag value finds, with an extra condition.
std::optional<BankAccount> findBy(const db::Database &db, const QString &tag, const QVariant &value,
                                  const QString &filter = {}, const QVariantList &filterValues = {})
{
    db::Table t(db, QStringLiteral("LQBNKACT"));
    t.setIndexName(tag);
    t.setRange(value);
    if (!filter.isEmpty())
        t.setFilter(filter, filterValues);
    // A table that does not open and a value that is not found give the same empty result, so
    // callers cannot tell the two apart.
    if (!t.open() || t.isEmpty())
        return std::nullopt;
    return readAccount(t);
}

}  // namespace

QString BankAccount::deptLinkCode() const
{
    // With brAlloc set, link code "12" gives "12"; a blank code or "0" means no department and
    // falls back to the company number, as does an account without brAlloc.
    if (brAlloc && !linkCode.trimmed().isEmpty() && linkCode.trimmed() != QLatin1String("0"))
        return linkCode.trimmed();
    return coyCode.trimmed();
}

QString BankAccount::label() const { return bankCode.trimmed() + QLatin1Char('-') + acctNo.trimmed(); }

std::optional<BankAccount> findBankAccount(const db::Database &db, int coyCode, const QString &acctNo)
{
    if (acctNo.trimmed().isEmpty())
        return std::nullopt;
    // The ACCTNO tag covers the accounts of all companies, so the filter keeps out another
    // company's account with the same number.
    return findBy(db, QStringLiteral("ACCTNO"), acctNo.trimmed(), QStringLiteral("COYCODE = ?"),
                  {data::companyText(coyCode)});
}

std::optional<BankAccount> findBankAccountByLink(const db::Database &db, const QString &bankLink)
{
    if (bankLink.trimmed().isEmpty())
        return std::nullopt;
    return findBy(db, QStringLiteral("BANKLINK"), bankLink.trimmed());
}

std::optional<BankAccount> findBankAccountByRecNo(const db::Database &db, qint64 recNo)
{
    db::Table t(db, QStringLiteral("LQBNKACT"));
    if (!t.open() || !t.gotoRecNo(recNo))
        return std::nullopt;
    return readAccount(t);
}

QList<BankAccount> companyBankAccounts(const db::Database &db, int coyCode)
{
    QList<BankAccount> accounts;
    db::Table t(db, QStringLiteral("LQBNKACT"));
    t.setFilter(QStringLiteral("COYCODE = ?"), {data::companyText(coyCode)});
    if (!t.open())
        return accounts;
    // The rows come in the table's own order because no index is set; defaultBankAccount relies on
    // that for its "first" account.
    for (t.first(); !t.eof(); t.next())
        accounts << readAccount(t);
    return accounts;
}

std::optional<BankAccount> defaultBankAccount(const db::Database &db, int coyCode)
{
    const QList<BankAccount> accounts = companyBankAccounts(db, coyCode);
    // If several accounts are marked as the default, the first one in table order wins.
    for (const BankAccount &a : accounts)
        if (a.isDefault)
            return a;
    if (accounts.isEmpty())
        return std::nullopt;
    return accounts.front();
}

QString overdraftQuestion(const BankAccount &account, double newBalance)
{
    // The comparison is made in whole cents, so rounding noise in the double cannot raise the
    // question. With overdraft allowed and a limit of 500.00, a balance of -500.00 passes and
    // -500.01 asks.
    const qint64 balance = money::cents(newBalance);
    if (!account.allowOd) {
        if (balance < 0)
            return QStringLiteral("Overdraft not permitted in this account...proceed?");
    } else if (balance < -money::cents(account.odAmount)) {
        return QStringLiteral("Transaction exceeds overdraft limit...proceed?");
    }
    return {};
}

bool refNoInUse(const db::Database &db, const BankAccount &account, qint64 number)
{
    db::Query bank(db, QStringLiteral("SELECT 1 FROM LQBNKTR WHERE BANKLINK = :link AND TRANNUM = :num LIMIT 1"));
    bank.bind(QStringLiteral("link"), account.bankLink.trimmed());
    bank.bind(QStringLiteral("num"), number);
    if (bank.open() && !bank.isEmpty())
        return true;
    // Payments are keyed by company and account number, not by BANKLINK, and are looked up only
    // when no bank transaction has the number.
    db::Query payment(db, QStringLiteral("SELECT 1 FROM LQCHHDR WHERE COYCODE = :coy AND ACCTCODE = :acct "
                                         "AND TRANNUM = :num LIMIT 1"));
    payment.bind(QStringLiteral("coy"), account.coyCode.trimmed());
    payment.bind(QStringLiteral("acct"), account.acctNo.trimmed());
    payment.bind(QStringLiteral("num"), number);
    return payment.open() && !payment.isEmpty();
}

std::optional<qint64> takeNextRefNo(const db::Database &db, const QString &bankLink, QString *error)
{
    auto fail = [&](const QString &text) -> std::optional<qint64> {
        if (error)
            *error = text;
        return std::nullopt;
    };
    db::Table t(db, QStringLiteral("LQBNKACT"));
    t.setIndexName(QStringLiteral("BANKLINK"));
    if (!t.open() || !t.findKey(bankLink.trimmed()))
        return fail(QStringLiteral("Cannot find the bank account ") + bankLink.trimmed() + QLatin1Char('.'));
    if (!t.edit())
        return fail(failureText(t.lastError()));
    // The account is read after edit(), so the counter is taken from the row as it is held for the
    // change.
    const BankAccount account = readAccount(t);
    qint64 next = account.lastRefNo + 1;
    // With LASTREFNO 41 and numbers 42 and 43 in use, the loop stops at 44; 44 is both returned
    // and stored, so the next call starts from 45.
    while (refNoInUse(db, account, next))
        ++next;
    t.setValue(QStringLiteral("LASTREFNO"), next);
    if (!t.post()) {
        // The text is taken before cancel(), so that it describes the failed post.
        const QString text = failureText(t.lastError());
        t.cancel();
        return fail(text);
    }
    return next;
}

std::optional<qint64> reserveNextRefNo(const db::Database &db, const QString &bankLink, QString *error)
{
    db::Transaction tx(db);
    if (!tx.isActive()) {
        if (error)
            *error = failureText(tx.lastError());
        return std::nullopt;
    }
    // Returning here without a commit leaves the counter unchanged; the number counts as taken
    // only once the commit below succeeds.
    const auto next = takeNextRefNo(db, bankLink, error);
    if (!next)
        return std::nullopt;
    if (!tx.commit()) {
        if (error)
            *error = failureText(tx.lastError());
        return std::nullopt;
    }
    return next;
}

bool moveBalance(const db::Database &db, const QString &bankLink, double change, QString *error, db::Error *cause,
                 double *newBalance)
{
    db::Table t(db, QStringLiteral("LQBNKACT"));
    t.setIndexName(QStringLiteral("BANKLINK"));
    if (!t.open() || !t.findKey(bankLink.trimmed())) {
        if (error)
            *error = QStringLiteral("Cannot find the bank account ") + bankLink.trimmed() + QLatin1Char('.');
        return false;
    }
    // Filled before edit(), so the caller has the intended balance for its message even when the
    // edit or the post then fails.
    if (newBalance)
        *newBalance = money::roundCents(t.num(QStringLiteral("CURRBAL")) + change);
    if (!t.edit()) {
        if (error)
            *error = failureText(t.lastError());
        // `cause` is set only for a failed edit or post. A missing account sets `error` alone, so
        // a caller has to handle an unset cause.
        if (cause)
            *cause = t.lastError();
        return false;
    }
    // Computed again from the row now held for editing; this value is the one stored. The rounding
    // keeps fractions of a cent from building up over many postings.
    const double balance = money::roundCents(t.num(QStringLiteral("CURRBAL")) + change);
    t.setValue(QStringLiteral("CURRBAL"), balance);
    if (!t.post()) {
        if (error)
            *error = QStringLiteral("Unable to save new bank balance of ") + ui::amountText(balance);
        if (cause)
            *cause = t.lastError();
        t.cancel();
        return false;
    }
    return true;
}

}  // namespace banking
