#pragma once

// Where things live: the program folder (installation settings, window positions) and the data
// folders that database aliases name.
//
// The alias file `Aliases.ini` in the program folder maps an alias to a folder:
//     [Aliases]
//     KDW="/srv/books/acme"   ; the shop's books
// A value may be in quotes and may end in a comment after a blank and ";"; a relative folder is
// taken against the program folder. A value may also be a PostgreSQL connection URI
// ("postgresql://clerk@books-pc/acme", Server.h): the books are then on that server. An alias
// the file does not name maps to the default data folder in the user's data directory.

#include <QString>

namespace db {

// The per-user configuration folder stands in for the program folder of a desktop install.
QString programFolder();
// Tests and tools point the program folder elsewhere; an empty path restores the default.
void setProgramFolder(const QString &folder);

// The folder (or server URI) the alias names (created when missing is the caller's business).
QString aliasFolder(const QString &alias);
// The same, and whether the alias file named it: a named folder must exist (only the default
// folder is made on a first run; a missing named one is a share that is not there).
struct AliasLocation {
    QString folder;  // or the server's connection URI
    bool named = false;
    bool server = false;
};
AliasLocation aliasLocation(const QString &alias);
// Overrides the alias for this process only (tests, tools), with a folder or a server URI; an
// empty path removes the override.
void setAliasFolder(const QString &alias, const QString &folder);

// The data folder used when the alias file names none.
QString defaultDataFolder();

}  // namespace db
