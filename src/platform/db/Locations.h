#pragma once

// Where things live: the program folder (installation settings, window positions) and the data
// folders that database aliases name.
//
// The alias file `Aliases.ini` in the program folder maps an alias to a folder:
//     [Aliases]
//     KDW=/srv/books/acme
// An alias the file does not name maps to the default data folder in the user's data directory.

#include <QString>

namespace db {

// The per-user configuration folder stands in for the program folder of a desktop install.
QString programFolder();
// Tests and tools point the program folder elsewhere; an empty path restores the default.
void setProgramFolder(const QString &folder);

// The folder the alias names (created when missing is the caller's business).
QString aliasFolder(const QString &alias);
// Overrides the alias for this process only (tests, tools); an empty path removes the override.
void setAliasFolder(const QString &alias, const QString &folder);

// The data folder used when the alias file names none.
QString defaultDataFolder();

}  // namespace db
