/*
 * Turns a receipt into a bank deposit in two stages. depositReceipt first finds the account,
 * checks the receipt and reserves a reference number; it then opens a transaction in which the
 * receipt, its cash-journal line, the deposit row and the account balance change together. The
 * reserved number links them: it is part of the journal link written to the receipt and is passed
 * on to the journal line and the deposit row.
 */
#include "ReceiptDeposit.h"

#include "BankAccounts.h"
#include "BankRows.h"

#include "data/BankingKeys.h"

#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "platform/money/Money.h"

namespace banking {

// Both parts are trimmed: "Cash " and " 1042" give "Cash Payment for invoice 1042".
QString receiptDepositNarrative(const QString &payMethod, const QString &invoiceNo)
{
    return payMethod.trimmed() + QLatin1Char(' ') + QStringLiteral("Payment for invoice ") + invoiceNo.trimmed();
}

PostResult depositReceipt(const db::Database &db, const ReceiptDeposit &d)
{
    const auto account = findBankAccountByLink(db, d.bankLink);
    if (!account)
        return postFailed(QStringLiteral("Cannot find this bank account!"));
    {
        // Checked before a number is reserved, so that a missing or already banked receipt does
        // not use one up. The block closes this table before the transaction opens its own.
        db::Table receipt(db, QStringLiteral("TRANJOU"));
        if (!receipt.open() || !receipt.gotoRecNo(d.receiptRecNo))
            return postFailed(QStringLiteral("Cannot find this receipt."));
        if (receipt.integer(QStringLiteral("DEPOSITED")) == 1)
            return postFailed(QStringLiteral("This receipt has already been banked."));
    }

    QString error;
    const auto refNo = reserveNextRefNo(db, account->bankLink, &error);
    if (!refNo)
        return postFailed(error);
    const qint64 n = *refNo;
    const int coy = d.coyCode;
    const QString journalLink = data::journalBankTranLink(account->bankCode, account->acctNo, n, coy);

    db::Transaction tx(db);
    if (!tx.isActive())
        return postFailed(tx.lastError());

    db::Table receipt(db, QStringLiteral("TRANJOU"));
    if (!receipt.open() || !receipt.gotoRecNo(d.receiptRecNo))
        return postFailed(QStringLiteral("Cannot find this receipt."));
    // Asked again inside the transaction: another desktop may have banked it a moment ago.
    if (receipt.integer(QStringLiteral("DEPOSITED")) == 1)
        return postFailed(QStringLiteral("This receipt has already been banked."));
    if (!receipt.edit())
        return postFailed(failureText(QStringLiteral("Unable to change the receipt."), receipt.lastError()));
    // Amount and date come from the receipt as read inside the transaction, not from the caller,
    // so the deposit matches the stored receipt.
    const double amount = money::roundCents(receipt.num(QStringLiteral("AMOUNT")));
    const QDate payDate = receipt.date(QStringLiteral("PAY_DATE"));
    receipt.setValue(QStringLiteral("BANKLINK"), account->bankLink);
    receipt.setValue(QStringLiteral("BNKTRNLNK"), journalLink);
    receipt.setValue(QStringLiteral("DEPOSITED"), 1);
    if (!postOrCancel(receipt, QStringLiteral("Unable to save the receipt"), error))
        return postFailed(error);

    // A receipt without a cash-journal line leaves the cash journal as it is.
    db::Table journal(db, QStringLiteral("LQACTTR"));
    journal.setIndexName(QStringLiteral("SRCHCODE"));
    journal.setRange(d.srchCode.trimmed());
    if (!journal.open())
        return postFailed(journal.lastError());
    // A blank search code is passed over even if the range holds rows; otherwise an unrelated line
    // with a blank code could be marked as banked.
    if (!d.srchCode.trimmed().isEmpty() && !journal.isEmpty()) {
        if (!journal.edit())
            return postFailed(failureText(QStringLiteral("Unable to change the receipt's ledger line."), journal.lastError()));
        setBankedIn(journal, *account, n, coy);
        if (!postOrCancel(journal, QStringLiteral("Unable to save the receipt's ledger line"), error))
            return postFailed(error);
    }

    db::Table bank(db, QStringLiteral("LQBNKTR"));
    if (!bank.open())
        return postFailed(bank.lastError());
    insertBankRow(bank, *account, coy, account->deptLinkCode(), account->deptBranch(), n);
    bank.setValue(QStringLiteral("TRANTYPE"), QStringLiteral("DEP"));
    bank.setValue(QStringLiteral("AMOUNT"), amount);
    bank.setValue(QStringLiteral("TRANDATE"), payDate);
    bank.setValue(QStringLiteral("REASON"), d.narrative);
    bank.setValue(QStringLiteral("SOURCE"), QStringLiteral("DETAILS"));
    // The deposit is made up of the receipt: the deposit details take it out again.
    bank.setValue(QStringLiteral("CSHACCDET"), 1);
    if (!postOrCancel(bank, QStringLiteral("Unable to save the deposit"), error))
        return postFailed(error);
    // Read after the post, when the new row has its number.
    const qint64 depositRecNo = bank.recNo();

    // Uses the same rounded amount as the deposit row, so the balance rises by exactly what the
    // row shows.
    if (!moveBalance(db, account->bankLink, amount, &error))
        return postFailed(error);
    // Returns before this point leave the changes uncommitted.
    if (!tx.commit())
        return postFailed(tx.lastError());
    return postDone(depositRecNo);
}

}  // namespace banking
