#pragma once

// What a new data folder receives besides the tables: the company control row whose BUSNAME
// "Name" starts the first-run set-up, and the agreement text that the set-up's first page
// shows.

#include <QString>

namespace db {
class Database;
struct Error;
}  // namespace db

namespace data {

// The agreement's file in the data folder.
QString agreementFileName();
QString agreementText();

// Run by the engine once on a blank database, inside the transaction that created its
// tables. An agreement file already in the folder (placed there by an installer) is kept.
bool fillBlankDatabase(db::Database &database, db::Error &error);

}  // namespace data
