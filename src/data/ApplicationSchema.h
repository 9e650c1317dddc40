#pragma once

// The application's tables: fills db::Schema::application() once, and installs what a blank
// database receives. Every program entry and every test fixture that opens the application's
// database calls it first.

namespace data {

void declareApplicationSchema();

}  // namespace data
