/*
 * Recognises server URIs, strips passwords from them for display, and holds the password prompt
 * and the remembered passwords. Both are function-local statics, made on first use and shared by
 * the whole process. Passwords are found by the exact key they were stored under, and storing one
 * again replaces it.
 */
#include "Server.h"

#include <QHash>
#include <QStringList>

namespace db {

namespace {

PasswordPrompt &prompt()
{
    static PasswordPrompt p;
    return p;
}

QHash<QString, QString> &passwords()
{
    static QHash<QString, QString> map;
    return map;
}

}  // namespace

bool isServerUri(const QString &location)
{
    const QString l = location.trimmed();
    return l.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive)
           || l.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

QString withoutPassword(const QString &uri)
{
    QString out = uri.trimmed();
    const qsizetype scheme = out.indexOf(QLatin1String("://"));
    if (scheme < 0)
        return out;
    const qsizetype start = scheme + 3;
    qsizetype end = out.indexOf(QLatin1Char('/'), start);
    const qsizetype query = out.indexOf(QLatin1Char('?'), start);
    // The part with role and host ends at the first "/" or "?", whichever comes first, so a slash
    // inside a query value such as host=/run is not taken for its end.
    if (end < 0 || (query >= 0 && query < end))
        end = query < 0 ? out.size() : query;
    // The last "@" is the divider, so "clerk:a@b@books-pc" becomes "clerk@books-pc". A colon after
    // it belongs to the port and stays.
    const qsizetype at = out.lastIndexOf(QLatin1Char('@'), end - 1);
    if (at >= start) {
        const qsizetype colon = out.indexOf(QLatin1Char(':'), start);
        if (colon >= 0 && colon < at)
            out.remove(colon, at - colon);
    }
    // Searched for again, because the removal above may have shifted the text.
    const qsizetype q = out.indexOf(QLatin1Char('?'), start);
    if (q >= 0) {
        QStringList kept;
        for (const QString &part : out.mid(q + 1).split(QLatin1Char('&'), Qt::SkipEmptyParts))
            if (!part.startsWith(QLatin1String("password="), Qt::CaseInsensitive))
                kept << part;
        out = out.left(q) + (kept.isEmpty() ? QString() : QLatin1Char('?') + kept.join(QLatin1Char('&')));
    }
    return out;
}

void setPasswordPrompt(PasswordPrompt p) { prompt() = std::move(p); }
PasswordPrompt passwordPrompt() { return prompt(); }

void rememberPassword(const QString &key, const QString &password) { passwords().insert(key, password); }

std::optional<QString> rememberedPassword(const QString &key)
{
    auto it = passwords().constFind(key);
    if (it == passwords().constEnd())
        return std::nullopt;
    return it.value();
}

void forgetPassword(const QString &key) { passwords().remove(key); }
void forgetPasswords() { passwords().clear(); }

}  // namespace db
