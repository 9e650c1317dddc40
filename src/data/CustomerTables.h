#pragma once

// The customer register: customers CLIENTS with their address row CLIWIP and ledger row
// CLILEDG (one of each per customer, sharing the key CLIENTCOY), contacts CONTACTS, loyalty
// records LQLOYALTY, customer actions CLICONTACT and group discounts LQCUSTDISC.

namespace db {
class Schema;
}

namespace data {

void declareCustomerTables(db::Schema &schema);

}  // namespace data
