#include "Reconciliation.h"

#include "BankAccounts.h"
#include "BankRows.h"

#include "data/BankingKeys.h"

#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "platform/money/Money.h"

namespace banking {

PostResult setReconciled(const db::Database &db, qint64 bankRecNo, bool reconciled)
{
    PostResult r;
    db::Transaction tx(db);
    if (!tx.isActive()) {
        r.message = tx.lastError().toString();
        return r;
    }
    const auto row = findBankRow(db, bankRecNo);
    if (!row) {
        r.message = QStringLiteral("Cannot find this bank transaction.");
        return r;
    }
    db::Table bank(db, QStringLiteral("LQBNKTR"));
    if (!bank.open() || !bank.gotoRecNo(bankRecNo) || !bank.edit()) {
        r.message = QStringLiteral("Unable to change the bank transaction: ") + bank.lastError().text;
        return r;
    }
    bank.setValue(QStringLiteral("RECONCILED"), reconciled ? 1 : 0);
    if (!bank.post()) {
        r.message = QStringLiteral("Unable to save the bank transaction: ") + bank.lastError().text;
        bank.cancel();
        return r;
    }
    if (row->isPayment()) {
        db::Query header(db, QStringLiteral("UPDATE LQCHHDR SET CONFIRMED = :confirmed WHERE COYCODE = :coy "
                                            "AND TRANNUM = :num AND ACCTCODE = :acct"));
        header.bind(QStringLiteral("confirmed"), reconciled ? 1 : 0);
        header.bind(QStringLiteral("coy"), data::keyNumber(row->coyCode));
        header.bind(QStringLiteral("num"), row->tranNum);
        header.bind(QStringLiteral("acct"), row->bankAcct.trimmed());
        if (!header.exec()) {
            r.message = QStringLiteral("Unable to change the payment: ") + header.lastError().text;
            return r;
        }
    }
    if (!tx.commit()) {
        r.message = tx.lastError().toString();
        return r;
    }
    r.ok = true;
    r.recNo = bankRecNo;
    return r;
}

double reconciledBalance(const db::Database &db, const QString &bankLink)
{
    const auto account = findBankAccountByLink(db, bankLink);
    if (!account)
        return 0.0;
    db::Query q(db, QStringLiteral("SELECT SUM(AMOUNT) AS TOTAL FROM LQBNKTR WHERE BANKLINK = :link "
                                   "AND RECONCILED = 1"));
    q.bind(QStringLiteral("link"), bankLink.trimmed());
    const double ticked = q.open() ? q.num(QStringLiteral("TOTAL")) : 0.0;
    return money::roundCents(account->openBal + ticked);
}

}  // namespace banking
