#pragma once

// Books on a PostgreSQL server: the alias names a libpq connection URI instead of a folder,
//
//     KDW=postgresql://clerk@books-pc:5432/acme
//     KDW=postgresql://clerk@/acme?host=/run/postgresql        (a socket folder)
//     KDW=postgresql://clerk@books-pc/acme?sslmode=require     (TLS or nothing)
//
// The password comes from libpq's password file (PGPASSFILE, ~/.pgpass) where it has one;
// otherwise the program asks for it when the server wants one. A password is kept in memory
// for the other connections of the process and never written anywhere: not to a file, not to
// the log, not to a message (a URI is shown without it).

#include <QString>

#include <functional>
#include <optional>

namespace db {

// Whether a location is a server's connection URI ("postgresql://" or "postgres://").
bool isServerUri(const QString &location);

// The URI as messages and the log show it: any password left out.
QString withoutPassword(const QString &uri);

// What the program asks when the server wants a password: `question` names the role and the
// server ("The server books-pc asks for the password of clerk."); an empty answer (nullopt)
// gives up. Without a prompt no password is asked for.
using PasswordPrompt = std::function<std::optional<QString>(const QString &question)>;
void setPasswordPrompt(PasswordPrompt prompt);
PasswordPrompt passwordPrompt();

// Passwords given in this process, by role and server, for the connections opened after the
// first (another window's, a backup's); forgotten when the server refuses them.
void rememberPassword(const QString &key, const QString &password);
std::optional<QString> rememberedPassword(const QString &key);
void forgetPassword(const QString &key);
void forgetPasswords();

}  // namespace db
