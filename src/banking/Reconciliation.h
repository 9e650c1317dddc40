#pragma once

// Ticking bank transactions off against the bank's statement.

#include "BankEntry.h"

#include "platform/db/Database.h"

namespace banking {

// Sets or clears RECONCILED of the bank row; a payment's row (TRANTYPE "CHQ") also sets or
// clears CONFIRMED of its payment header (the company's LQCHHDR row with that TRANNUM and the
// account's number). Both or neither are posted. `moved` gets what the account's reconciled
// balance moved by: the row's amount, its negative, or 0 when the row already was so.
PostResult setReconciled(const db::Database &db, qint64 bankRecNo, bool reconciled, double *moved = nullptr);

// The statement balance the ticked rows give: the account's OPENBAL plus every reconciled
// amount of the account.
double reconciledBalance(const db::Database &db, const QString &bankLink);

}  // namespace banking
