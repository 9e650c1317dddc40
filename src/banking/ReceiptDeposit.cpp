#include "ReceiptDeposit.h"

#include "BankAccounts.h"

#include "data/BankingKeys.h"

#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "platform/money/Money.h"

namespace banking {

namespace {

PostResult failed(const QString &message)
{
    PostResult r;
    r.message = message;
    return r;
}

bool post(db::Table &t, const QString &what, QString &error)
{
    if (t.post())
        return true;
    error = what + QStringLiteral(": ") + t.lastError().text;
    t.cancel();
    return false;
}

}  // namespace

QString receiptDepositNarrative(const QString &payMethod, const QString &invoiceNo)
{
    return payMethod.trimmed() + QLatin1Char(' ') + QStringLiteral("Payment for invoice ") + invoiceNo.trimmed();
}

PostResult depositReceipt(const db::Database &db, const ReceiptDeposit &d)
{
    const auto account = findBankAccountByLink(db, d.bankLink);
    if (!account)
        return failed(QStringLiteral("Cannot find this bank account!"));
    {
        db::Table receipt(db, QStringLiteral("TRANJOU"));
        if (!receipt.open() || !receipt.gotoRecNo(d.receiptRecNo))
            return failed(QStringLiteral("Cannot find this receipt."));
        if (receipt.integer(QStringLiteral("DEPOSITED")) == 1)
            return failed(QStringLiteral("This receipt has already been banked."));
    }

    QString error;
    const auto refNo = reserveNextRefNo(db, account->bankLink, &error);
    if (!refNo)
        return failed(error);
    const qint64 n = *refNo;
    const int coy = d.coyCode;
    const QString journalLink = data::journalBankTranLink(account->bankCode, account->acctNo, n, coy);

    db::Transaction tx(db);
    if (!tx.isActive())
        return failed(tx.lastError().toString());

    db::Table receipt(db, QStringLiteral("TRANJOU"));
    if (!receipt.open() || !receipt.gotoRecNo(d.receiptRecNo) || !receipt.edit())
        return failed(QStringLiteral("Unable to change the receipt: ") + receipt.lastError().text);
    const double amount = money::roundCents(receipt.num(QStringLiteral("AMOUNT")));
    const QDate payDate = receipt.date(QStringLiteral("PAY_DATE"));
    receipt.setValue(QStringLiteral("BANKLINK"), account->bankLink);
    receipt.setValue(QStringLiteral("BNKTRNLNK"), journalLink);
    receipt.setValue(QStringLiteral("DEPOSITED"), 1);
    if (!post(receipt, QStringLiteral("Unable to save the receipt"), error))
        return failed(error);

    // A receipt without a cash-journal line leaves the cash journal as it is.
    db::Table journal(db, QStringLiteral("LQACTTR"));
    journal.setIndexName(QStringLiteral("SRCHCODE"));
    journal.setRange(d.srchCode.trimmed());
    if (!journal.open())
        return failed(journal.lastError().toString());
    if (!d.srchCode.trimmed().isEmpty() && !journal.isEmpty()) {
        if (!journal.edit())
            return failed(QStringLiteral("Unable to change the receipt's ledger line: ") + journal.lastError().text);
        journal.setValue(QStringLiteral("BNKLINKNO"), data::bankLinkNo(account->bankCode, account->acctNo, n));
        journal.setValue(QStringLiteral("BNKTRNLNK"), journalLink);
        journal.setValue(QStringLiteral("HASBNKACCT"), 1);
        journal.setValue(QStringLiteral("BANKACCT"), account->acctNo.trimmed());
        journal.setValue(QStringLiteral("REF"), data::keyNumber(n));
        if (!post(journal, QStringLiteral("Unable to save the receipt's ledger line"), error))
            return failed(error);
    }

    db::Table bank(db, QStringLiteral("LQBNKTR"));
    if (!bank.open())
        return failed(bank.lastError().toString());
    bank.insert();
    bank.setValue(QStringLiteral("BANKLINK"), account->bankLink);
    bank.setValue(QStringLiteral("BANKCODE"), account->bankCode);
    bank.setValue(QStringLiteral("BANKACCT"), account->acctNo);
    bank.setValue(QStringLiteral("COYCODE"), coy);
    bank.setValue(QStringLiteral("LINKCODE"), account->deptLinkCode());
    bank.setValue(QStringLiteral("BRANCH"), account->deptBranch());
    bank.setValue(QStringLiteral("FULLLINK"), data::bankFullLink(account->bankCode, account->acctNo,
                                                                 account->deptLinkCode()));
    bank.setValue(QStringLiteral("BNKTRNLNK"), data::bankTranLink(account->bankCode, account->acctNo, n));
    bank.setValue(QStringLiteral("TRANTYPE"), QStringLiteral("DEP"));
    bank.setValue(QStringLiteral("AMOUNT"), amount);
    bank.setValue(QStringLiteral("TRANNUM"), n);
    bank.setValue(QStringLiteral("TRANDATE"), payDate);
    bank.setValue(QStringLiteral("REASON"), d.narrative);
    bank.setValue(QStringLiteral("SOURCE"), QStringLiteral("DETAILS"));
    // The deposit is made up of the receipt: the deposit details take it out again.
    bank.setValue(QStringLiteral("CSHACCDET"), 1);
    bank.setValue(QStringLiteral("CONFIRMED"), 0);
    bank.setValue(QStringLiteral("RECONCILED"), 0);
    if (!post(bank, QStringLiteral("Unable to save the deposit"), error))
        return failed(error);
    const qint64 depositRecNo = bank.recNo();

    if (!moveBalance(db, account->bankLink, amount, &error))
        return failed(error);
    if (!tx.commit())
        return failed(tx.lastError().toString());
    PostResult r;
    r.ok = true;
    r.recNo = depositRecNo;
    return r;
}

}  // namespace banking
