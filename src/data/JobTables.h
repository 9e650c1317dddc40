#pragma once

// The jobs and quotes tables: job cards CLIJOBS; job estimates VYQUOTES with their labour
// TSQUOTE, material MATQUOTE and plant PLTQOTE lines; quick quotes LQQUOTES with their lines
// QUOTEDET; the job-cost ledgers TSLEDGER, MATLEDG and PLTLEDGER; the standard services
// HXSERVICE shared with the point of sale.

namespace db {
class Schema;
}

namespace data {

// An estimate number (QUOTENO): a job link of up to 25 characters, "/" and up to six digits.
constexpr int kEstimateNumberWidth = 25 + 1 + 6;

void declareJobTables(db::Schema &schema);

}  // namespace data
