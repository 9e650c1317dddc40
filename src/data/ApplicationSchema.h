#pragma once

// The application's tables: fills db::Schema::application() once with every table of the
// system and of the other programs that share the data folder, and with the program's SQL
// functions (SqlFunctions.h), and installs what a blank database receives. Every program entry and every test fixture that opens the application's
// database calls it first; later calls do nothing.

namespace data {

void declareApplicationSchema();

}  // namespace data
