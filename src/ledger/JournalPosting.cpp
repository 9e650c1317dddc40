/*
 * Turns the unposted entries of one journal into cash-journal lines inside a single transaction.
 * The stored rows are read into plain entries, their signed amounts are summed to prove the
 * balance, and each entry is then combined with its ledger account and the GST settings to form a
 * line. Only after every line is in are the entries marked posted and the journal's balance set to
 * zero. Each early return comes before the commit, and that is what keeps a half-finished posting
 * out of the books.
 */
#include "JournalPosting.h"

#include "JournalRecords.h"
#include "LedgerRows.h"

#include "data/BankingKeys.h"
#include "data/CashJournal.h"
#include "data/CompanyKeys.h"
#include "platform/db/RowAccess.h"

#include "platform/db/Transaction.h"
#include "platform/money/Money.h"

#include <cmath>

namespace ledger {

namespace {

const QString kJournalLink = QStringLiteral("1-1-1");

struct Entry {
    qint64 recNo = 0;
    QString linkCode;
    QString journalNo;
    QString type;  // JTYPE: "I" or "E"
    double amount = 0.0;  // JAMOUNT: credit positive
    QString acctCode;
    QDate date;
    QString descr;
};

// The row must have been selected with ROWID AS RECNO, because recNo is later used to mark this
// entry posted. Codes are trimmed here so that lookups and the keys built from them don't depend
// on padding in the table.
Entry toEntry(const QVariantMap &row)
{
    Entry e;
    e.recNo = row.value(QStringLiteral("RECNO")).toLongLong();
    e.linkCode = row.value(QStringLiteral("LINKCODE")).toString().trimmed();
    e.journalNo = row.value(QStringLiteral("JTRANNO")).toString().trimmed();
    e.type = row.value(QStringLiteral("JTYPE")).toString().trimmed();
    // Rounded on reading, so the balance check and the line written later work from the same
    // whole-cent amount.
    e.amount = money::roundCents(row.value(QStringLiteral("JAMOUNT")).toDouble());
    e.acctCode = row.value(QStringLiteral("JACCTCODE")).toString().trimmed();
    e.date = row.value(QStringLiteral("JDATE")).toDate();
    e.descr = row.value(QStringLiteral("JDESC")).toString();
    return e;
}

// The cash-journal line of one entry. JAMOUNT is credit-positive; the line's amounts take the
// sense of its account: a credit raises an income account and lowers an expense account.
QVariantMap lineOf(const Entry &e, const data::LedgerAccount &account, int coyCode, const data::CompanyGst &gst,
                   bool departmentGst)
{
    // The type saved with the entry wins even if the account's type has changed since; the account
    // decides only when JTYPE is blank.
    const QString tranType = e.type.isEmpty() ? data::journalTranType(account.typeCode) : e.type;
    const bool income = tranType == QLatin1String("I");
    // A credit of 100 is stored as 100: on an income account the sense is 1, on an expense account
    // -100 is below zero and the sense is -1. A debit of 100 is stored as -100 and gives the
    // opposite, so on an expense account its line is positive.
    const double sense = (income ? e.amount : -e.amount) < 0.0 ? -1.0 : 1.0;
    // The business share and GST are worked out on the unsigned amount; the sense is applied
    // afterwards to all three results alike, so they can't differ in sign.
    const data::CashJournalValues v = data::cashJournalValues(account, coyCode, gst, departmentGst, std::fabs(e.amount),
                                                              data::PrivateShareRule::BusinessPercent);
    return {{QStringLiteral("TRANNUM"), e.journalNo.toLongLong()},
            {QStringLiteral("COYCODE"), data::companyText(coyCode)},
            {QStringLiteral("BRANCH"), 0},
            {QStringLiteral("REF"), journalLineReference(e.journalNo)},
            {QStringLiteral("HASBNKACCT"), 0},
            {QStringLiteral("BNKLINKNO"), kJournalLink},
            {QStringLiteral("BNKTRNLNK"), kJournalLink},
            {QStringLiteral("LINKCODE"), e.linkCode},
            {QStringLiteral("LINENO"), 0},
            {QStringLiteral("BANKACCT"), QString()},
            {QStringLiteral("SRCHCODE"), journalLineSearchCode(e.linkCode, e.acctCode, e.journalNo)},
            {QStringLiteral("TRANTYPE"), tranType},
            {QStringLiteral("GSTTYPE"), QStringLiteral("N")},
            {QStringLiteral("ACCTCODE"), e.acctCode},
            {QStringLiteral("FULLCODE"), data::accountFullCode(e.linkCode, e.acctCode)},
            {QStringLiteral("TRANDATE"), e.date},
            {QStringLiteral("DESC"), e.descr},
            {QStringLiteral("GSTCALC"), 0},
            {QStringLiteral("ZERORATED"), 0},
            {QStringLiteral("REASON"), QStringLiteral("JNL")},
            {QStringLiteral("HASGST"), v.hasGst ? 1 : 0},
            {QStringLiteral("AMOUNT"), sense * v.amount},
            {QStringLiteral("BUSAMT"), sense * v.busAmt},
            {QStringLiteral("GSTAMT"), sense * v.gstAmt}};
}

}  // namespace

Outcome postJournal(const db::Database &db, int coyCode, const QString &journalCode)
{
    // Opened before the first read, so that the entries summed, posted and marked are the ones
    // seen by this one unit.
    db::Transaction tx(db);
    if (!tx.isActive())
        return Outcome::failed(tx.lastError(), journalNotPostedMessage());
    const auto notPosted = [&db] { return Outcome::failed(db.lastError(), journalNotPostedMessage()); };

    const auto journal = findJournalAccount(db, coyCode, journalCode);
    if (!journal)
        return Outcome::refused(journalNotFoundMessage());
    QList<QVariantMap> rows;
    if (!db::selectRows(db,
                        QStringLiteral("SELECT ROWID AS RECNO, * FROM LQJOUTRAN WHERE ") + unpostedEntriesWhere()
                            + QStringLiteral(" ORDER BY ROWID"),
                        {{QStringLiteral("iCoyCode"), coyCode}, {QStringLiteral("sJCodeCoy"), journal->codeCoy}},
                        rows))
        return notPosted();
    QList<Entry> entries;
    // Debits are stored negative, so a balanced journal sums to zero: -100 + 60 + 40 = 0.
    double balance = 0.0;
    for (const QVariantMap &row : rows) {
        entries << toEntry(row);
        balance += entries.last().amount;
    }
    // No entry left unposted: the journal was posted, most likely on another desktop since this
    // one showed its entries; that is no question of balance.
    if (entries.isEmpty())
        return Outcome::refused(nothingToPostMessage());
    // Tested in cents, because adding doubles can leave a tiny remainder: 0.1 + 0.2 - 0.3 is not
    // exactly 0.
    if (!isZeroBalance(balance))
        return Outcome::refused(notInBalanceMessage());

    const data::CompanyGst gst = data::readCompanyGst(db, coyCode);
    // A missing account can turn up after earlier lines were inserted. Returning without a commit
    // is what drops those lines, so nothing in this loop may commit on its own.
    for (const Entry &e : entries) {
        const auto account = data::findLedgerAccount(db, coyCode, e.acctCode);
        if (!account)
            return Outcome::refused(accountMissingMessage());
        if (!db::insertRow(db, QStringLiteral("LQACTTR"),
                           lineOf(e, *account, coyCode, gst, data::departmentChargesGst(db, e.linkCode))))
            return Outcome::failed(db.lastError(), nothingPostedMessage());
    }
    // The same list is marked as was posted, by record number, rather than whatever the unposted
    // condition would match now.
    for (const Entry &e : entries)
        if (!db::updateRow(db, QStringLiteral("LQJOUTRAN"), e.recNo, {{QStringLiteral("JPOSTED"), 1}}))
            return notPosted();
    // Nothing of the journal is left unposted.
    if (!db::updateRow(db, QStringLiteral("LQJOURNAL"), journal->recNo, {{QStringLiteral("JCURRBAL"), 0.0}}))
        return notPosted();
    if (!tx.commit())
        return Outcome::failed(tx.lastError(), journalNotPostedMessage());
    return Outcome::done();
}

QString confirmPostingText() { return QStringLiteral("Confirm posting these adjustments?"); }
QString journalPostedMessage() { return QStringLiteral("Journal adjustments posted."); }
QString accountMissingMessage() { return QStringLiteral("Could not find the ledger account for that adjustment."); }
QString nothingPostedMessage() { return QStringLiteral("Ledger entries were not created. Nothing was posted."); }
QString notInBalanceMessage() { return QStringLiteral("The journal is not in balance. Nothing was posted."); }
QString nothingToPostMessage()
{
    return QStringLiteral("The journal has no unposted entries: they may have been posted on another desktop. "
                          "Nothing was posted.");
}
QString journalNotPostedMessage()
{
    return QStringLiteral("Journal not posted. Nothing was written to the transaction journal.");
}

QString journalLineReference(const QString &journalNo) { return QStringLiteral("JNL-") + journalNo.trimmed(); }

// The order department, account, number is part of the key; code that searches SRCHCODE has to
// build it the same way.
QString journalLineSearchCode(const QString &linkCode, const QString &acctCode, const QString &journalNo)
{
    return data::joinKey({linkCode, acctCode, journalNo});
}

}  // namespace ledger
