#include "StatementReading.h"

#include <QStringList>

namespace stmtest {

const reports::StatementLine *findLine(const reports::StatementLines &lines, const QString &reads)
{
    for (const reports::StatementLine &l : lines.lines()) {
        const QString text = (l.code.isEmpty() ? l.caption : l.code + QLatin1Char(' ') + l.caption).trimmed();
        if (text == reads)
            return &l;
    }
    return nullptr;
}

QString readAll(const reports::StatementLines &lines)
{
    QStringList out;
    for (const reports::StatementLine &l : lines.lines()) {
        QStringList amounts;
        for (const reports::Amount &a : l.amounts)
            amounts << (a.isBlank() ? QStringLiteral("-") : a.printed());
        out << (l.code + QLatin1Char(' ') + l.caption + QStringLiteral(" | ") + amounts.join(QLatin1Char(' ')));
    }
    return out.join(QLatin1Char('\n'));
}

}  // namespace stmtest
