/*
 * Settles which account a banking window works on, from a given number or from the picker, and
 * formats the account's caption.
 */
#include "AccountChoice.h"

#include "AcctSel.h"

#include "data/CompanyKeys.h"

#include "platform/ui/Format.h"

namespace banking {

std::optional<BankAccount> startingAccount(const db::Database &db, int coyCode, const QString &acctNo)
{
    // A number that the company does not have is no error: it falls through to the default
    // account, as a blank one does.
    if (!acctNo.trimmed().isEmpty())
        if (auto account = findBankAccount(db, coyCode, acctNo))
            return account;
    return defaultBankAccount(db, coyCode);
}

QString pickBankAccount(QWidget *parent, int coyCode, bool selectAllowed)
{
    TAcctSelForm picker(parent);
    picker.sCoyCode = data::companyText(coyCode);
    picker.bUseBankLink = true;
    picker.BitBtn1->setEnabled(selectAllowed);
    if (ui::runModal(&picker) == ui::mrOk && picker.bSelected)
        return picker.CodeHolder;
    return {};
}

QString accountSummary(const BankAccount &account)
{
    return account.desc.trimmed() + QStringLiteral("   Balance : ")
           + ui::formatNumber(account.currBal, QStringLiteral("#,##0.00"));
}

}  // namespace banking
