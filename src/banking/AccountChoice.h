#pragma once

// How the banking windows that work on one bank account choose it: they start on the account
// the opener named, else the company's default; the bank-account picker chooses another.

#include "BankAccounts.h"

#include <QString>

#include <optional>

class QWidget;

namespace banking {

// The company's account with that number, else its default account, else nothing.
std::optional<BankAccount> startingAccount(const db::Database &db, int coyCode, const QString &acctNo);

// Runs the bank-account picker for the company; the chosen account's BANKLINK, or an empty text
// when nothing was chosen. Select is enabled only when `selectAllowed`.
QString pickBankAccount(QWidget *parent, int coyCode, bool selectAllowed);

// What the windows show beside the account number: its description and current balance.
QString accountSummary(const BankAccount &account);

}  // namespace banking
