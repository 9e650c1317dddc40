#pragma once

// The list searches: the typed text matched anywhere in one column, ignoring case. The column
// is named by the program; the typed text is always a bound value, never part of the SQL, and
// its "%", "_" and "\" match themselves.
//
//     Query.setSql("SELECT * FROM CLIENTS WHERE COYCODE = :iCoyCode AND "
//                  + ui::search::condition(QStringLiteral("LASTNAME"), QStringLiteral(":sName")));
//     Query.bind(QStringLiteral("sName"), ui::search::pattern(NameSrchEdit->text()));
//
//     ClientsTable.setFilter(ui::search::condition(QStringLiteral("LASTNAME")),
//                            {ui::search::pattern(NameSrchEdit->text())});

#include <QString>

namespace ui::search {

// "UPPER(column) LIKE <placeholder> ESCAPE '\'".
QString condition(const QString &column, const QString &placeholder = QStringLiteral("?"));
// The trimmed text in upper case between two "%", with its own wildcards escaped.
QString pattern(const QString &typed);

}  // namespace ui::search
