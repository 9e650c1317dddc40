#pragma once

// The creditors tables: suppliers LQSUPP, supplier charges CREDITORS with their lines LQCRDET,
// and the credit and debit notes LQNOTES of both suppliers and customers.

#include <QString>

namespace db {
class Schema;
}

namespace data {

void declareCreditorTables(db::Schema &schema);

// What a charge still owes, as the payment window shows it, over CREDITORS' fields named bare
// (an empty field owes nothing): the due amount that CREDITORS_COYOWING holds the charges of
// whose due rounds to a cent or more.
QString chargeDueSql();

}  // namespace data
