#pragma once

// The banking tables: bank names LQBKHDR, bank accounts LQBNKACT, bank transactions LQBNKTR
// and recurring bank transactions LQRECTR.

namespace db {
class Schema;
}

namespace data {

void declareBankingTables(db::Schema &schema);

}  // namespace data
