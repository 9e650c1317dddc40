#pragma once

// What a new data folder receives besides the tables: the company control row whose BUSNAME
// "Name" starts the first-run set-up, and the agreement text that the set-up's first page
// shows.

#include <QList>
#include <QString>
#include <QVariant>

#include <utility>

namespace db {
class Database;
struct Error;
}  // namespace db

namespace data {

// The agreement's file in the data folder.
QString agreementFileName();
QString agreementText();

// The fields of the blank company row that are not empty: the minutes in a charged hour, the
// GST rate and the GST period in months.
QList<std::pair<QString, QVariant>> blankCompanyDefaults();

// Run by the engine once on a blank database, inside the transaction that created its
// tables. An agreement file already in the folder (placed there by an installer) is kept.
bool fillBlankDatabase(db::Database &database, db::Error &error);

}  // namespace data
