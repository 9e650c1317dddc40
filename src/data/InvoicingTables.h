#pragma once

// The invoicing tables: invoice headers LQINVOICE with their lines INVDETAIL and the debtor row
// DEBTORS of each invoice, the invoice addressee LQINVCON, recurring invoice schedules
// LQINVRECTR and the standard document notes INVNOTES.

namespace db {
class Schema;
}

namespace data {

void declareInvoicingTables(db::Schema &schema);

// The width DEBTORS.CLIJOBNO had before it was widened: a job invoice's row written then holds
// at most this much of its job number (data/StartupUpgrades.h mends such rows at start-up).
constexpr int kOldDebtorJobNoWidth = 10;

}  // namespace data
