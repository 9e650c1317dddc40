#include "Search.h"

namespace ui::search {

QString condition(const QString &column, const QString &placeholder)
{
    return QStringLiteral("UPPER(%1) LIKE %2 ESCAPE '\\'").arg(column, placeholder);
}

QString pattern(const QString &typed)
{
    // SQLite's UPPER folds only ASCII letters, so the text is folded the same way.
    QString out = QStringLiteral("%");
    for (const QChar c : typed.trimmed()) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        out += (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ? QChar(c.unicode() - 32) : c;
    }
    out += QLatin1Char('%');
    return out;
}

}  // namespace ui::search
