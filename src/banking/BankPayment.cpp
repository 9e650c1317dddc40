/*
 * Lets the user choose a bank account for one receipt and hands the deposit to depositReceipt().
 * The current row of BankActTable is the choice: the navigator and the picker both move that row,
 * afterScroll refreshes the fields shown, and the deposit takes its link from the same row. The
 * form itself writes nothing to the database.
 */
#include "BankPayment.h"

#include "AccountChoice.h"
#include "AcctSel.h"
#include "BankingScreens.h"
#include "ReceiptDeposit.h"

#include "data/CompanyKeys.h"

#include "platform/ui/Format.h"
#include "platform/ui/Navigator.h"

#include <QFormLayout>
#include <QHBoxLayout>

TBankPaymentForm::TBankPaymentForm(QWidget *parent)
    : ui::Form(parent), BankActTable(db::Database::forAlias(QStringLiteral("KDW")), QStringLiteral("LQBNKACT"))
{
    resize(560, 220);
    const banking::AccountRow accountRow = banking::addAccountRow(*this, [this] { AcctSelBtnClick(); });
    BankCodeEdit = accountRow.BankCodeEdit;
    AcctNoEdit = accountRow.AcctNoEdit;
    AcctSelBtn = accountRow.AcctSelBtn;
    BankAcctLabel = accountRow.BankAcctLabel;
    DBNavigator1 = addNavigator(body(), QStringLiteral("DBNavigator1"));
    DBNavigator1->setTable(&BankActTable);

    auto *fields = addFields();
    NarrativeEdit = addEdit(fields, QStringLiteral("Narrative :"), QStringLiteral("NarrativeEdit"));
    NarrativeEdit->setMaxLength(200);
    AmountLabel = addLabel(fields, {}, QStringLiteral("AmountLabel"));

    auto *buttons = addRow();
    buttons->addStretch();
    DepositBtn = addButton(buttons, QStringLiteral("Deposit F2"), QStringLiteral("DepositBtn"), [this] { DepositBtnClick(); });
    CancelBtn = addButton(buttons, QStringLiteral("Cancel F5"), QStringLiteral("CancelBtn"), [this] { close(); });

    // Keeps the account fields in step with the row however it is moved, so what is displayed is
    // what DepositBtnClick() will use.
    connect(&BankActTable, &db::Table::afterScroll, this, [this] { showAccount(); });
}

void TBankPaymentForm::formShow()
{
    // The filter limits the navigator to this company's accounts, so it has to be set again from
    // iCoyCode at each showing.
    BankActTable.setFilter(QStringLiteral("COYCODE = ?"), {data::companyText(iCoyCode)});
    BankActTable.open();
    BankActTable.first();
    // Fills the fields without relying on the moves above to signal a scroll, and clears them when
    // the company has no accounts.
    showAccount();

    db::Table receipt(BankActTable.database(), QStringLiteral("TRANJOU"));
    // If the receipt row cannot be found, the narrative and amount are left as they were; the
    // deposit still goes by iReceiptRecNo.
    if (receipt.open() && receipt.gotoRecNo(iReceiptRecNo)) {
        NarrativeEdit->setText(banking::receiptDepositNarrative(receipt.str(QStringLiteral("PAYMETHOD")),
                                                                receipt.str(QStringLiteral("INVOICENO"))));
        AmountLabel->setText(QStringLiteral("Amount : ") + ui::amountText(receipt.num(QStringLiteral("AMOUNT"))));
    }
    // Without an account there is nothing to deposit into, so the button is disabled before the
    // message is shown.
    if (BankActTable.isEmpty()) {
        DepositBtn->setEnabled(false);
        ui::error(TAcctSelForm::noAccountsText(), 1);
    }
}

void TBankPaymentForm::showAccount()
{
    const bool has = BankActTable.isOpen() && !BankActTable.isEmpty();
    BankCodeEdit->setText(has ? BankActTable.str(QStringLiteral("BANKCODE")) : QString());
    AcctNoEdit->setText(has ? BankActTable.str(QStringLiteral("ACCTNO")) : QString());
    BankAcctLabel->setText(has ? BankActTable.str(QStringLiteral("DESC")) : QString());
}

void TBankPaymentForm::AcctSelBtnClick()
{
    const QString link = banking::pickBankAccount(this, iCoyCode, true);
    // An empty link means no account was picked, and the current one stays.
    if (link.isEmpty())
        return;
    // The picker returns a link but the table moves by record number, so the account is looked up
    // to translate one into the other.
    if (const auto account = banking::findBankAccountByLink(BankActTable.database(), link))
        BankActTable.gotoRecNo(account->recNo);
}

void TBankPaymentForm::DepositBtnClick()
{
    // Guards the read of BANKLINK below, which needs a current row.
    if (BankActTable.isEmpty())
        return;
    banking::ReceiptDeposit deposit;
    deposit.coyCode = iCoyCode;
    deposit.bankLink = BankActTable.str(QStringLiteral("BANKLINK"));
    deposit.receiptRecNo = iReceiptRecNo;
    deposit.srchCode = sSrchCode;
    deposit.narrative = NarrativeEdit->text();
    const banking::PostResult result = banking::depositReceipt(BankActTable.database(), deposit);
    // On failure the window stays open with its entries and bBanked clear, so the user can choose
    // another account or try again.
    if (!result.ok) {
        ui::error(result.message, 1);
        return;
    }
    // Set only after a successful posting, and before closing, so that the opener finds the result
    // ready.
    bBanked = true;
    closeWith(ui::mrOk);
}
