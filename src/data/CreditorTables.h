#pragma once

// The creditors tables: suppliers LQSUPP, supplier charges CREDITORS with their lines LQCRDET,
// and the credit and debit notes LQNOTES of both suppliers and customers.

namespace db {
class Schema;
}

namespace data {

void declareCreditorTables(db::Schema &schema);

}  // namespace data
