#pragma once

// The invoicing tables: invoice headers LQINVOICE with their lines INVDETAIL and the debtor row
// DEBTORS of each invoice, the invoice addressee LQINVCON, recurring invoice schedules
// LQINVRECTR and the standard document notes INVNOTES.

namespace db {
class Schema;
}

namespace data {

void declareInvoicingTables(db::Schema &schema);

}  // namespace data
