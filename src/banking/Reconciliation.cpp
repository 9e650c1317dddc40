/*
 * Marks bank rows as found on the statement and works out the balance those marks give.
 * setReconciled changes the row and, for a payment, its header in one transaction, then reports
 * the change in balance so that a caller can adjust a shown figure without calling
 * reconciledBalance again.
 */
#include "Reconciliation.h"

#include "BankAccounts.h"
#include "BankRows.h"

#include "data/CompanyKeys.h"

#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "platform/money/Money.h"

namespace banking {

PostResult setReconciled(const db::Database &db, qint64 bankRecNo, bool reconciled, double *moved)
{
    // Cleared first, so a failure at a later step reports no movement.
    if (moved)
        *moved = 0.0;
    db::Transaction tx(db);
    if (!tx.isActive())
        return postFailed(tx.lastError());
    // Read before the change: row->reconciled keeps the old state, which the movement below is
    // worked out from.
    const auto row = findBankRow(db, bankRecNo);
    if (!row)
        return postFailed(QStringLiteral("Cannot find this bank transaction."));
    db::Table bank(db, QStringLiteral("LQBNKTR"));
    if (!bank.open() || !bank.gotoRecNo(bankRecNo) || !bank.edit())
        return postFailed(failureText(QStringLiteral("Unable to change the bank transaction."), bank.lastError()));
    bank.setValue(QStringLiteral("RECONCILED"), reconciled ? 1 : 0);
    QString error;
    if (!postOrCancel(bank, QStringLiteral("Unable to save the bank transaction"), error))
        return postFailed(error);
    if (row->isPayment()) {
        db::Query header(db, QStringLiteral("UPDATE LQCHHDR SET CONFIRMED = :confirmed WHERE COYCODE = :coy "
                                            "AND TRANNUM = :num AND ACCTCODE = :acct"));
        header.bind(QStringLiteral("confirmed"), reconciled ? 1 : 0);
        header.bind(QStringLiteral("coy"), data::companyText(row->coyCode));
        header.bind(QStringLiteral("num"), row->tranNum);
        header.bind(QStringLiteral("acct"), row->bankAcct.trimmed());
        if (!header.exec())
            return postFailed(failureText(QStringLiteral("Unable to change the payment."), header.lastError()));
    }
    if (!tx.commit())
        return postFailed(tx.lastError());
    // Set after the commit. Ticking a row of -50 gives -50 and unticking it gives 50; ticking it
    // twice gives 0 the second time.
    if (moved && row->reconciled != reconciled)
        *moved = reconciled ? row->amount : -row->amount;
    return postDone(bankRecNo);
}

double reconciledBalance(const db::Database &db, const QString &bankLink)
{
    const auto account = findBankAccountByLink(db, bankLink);
    if (!account)
        return 0.0;
    // The ticked rows' total as the engine keeps it (RECONTOTAL), whatever the account's size.
    db::Query q(db, QStringLiteral("SELECT AMOUNT FROM RECONTOTAL WHERE COYCODE = :coy AND BANKLINK = :link"));
    q.bind(QStringLiteral("coy"), account->coy());
    q.bind(QStringLiteral("link"), bankLink.trimmed());
    // An account without a total row counts as 0 ticked, leaving its opening balance.
    const double ticked = q.open() && !q.isEmpty() ? q.num(QStringLiteral("AMOUNT")) : 0.0;
    // An opening balance of 1000 with ticked rows of 250 and -100 gives 1150.
    return money::roundCents(account->openBal + ticked);
}

}  // namespace banking
