/*
 * Turns statement lines and query results into plain text for the tests, so that one string
 * comparison covers a whole statement and a failure shows what was read.
 */
#include "StatementReading.h"

#include <QStringList>

namespace stmtest {

// Returns the first line whose code and caption, joined by a blank and trimmed, are exactly the
// given text, else null. The pointer leads into lines, so the caller must keep that object.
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

// A failed read gives "failed" and an empty list an empty text, so the two cannot be confused.
QString amountsText(const std::optional<QList<reports::AccountAmount>> &amounts)
{
    if (!amounts)
        return QStringLiteral("failed");
    QStringList out;
    for (const reports::AccountAmount &a : *amounts)
        out << QStringLiteral("%1/%2 %3%4").arg(a.acctCode, a.linkCode).arg(a.amount, 0, 'f', 2).arg(a.shown ? "" : " hidden");
    return out.join(QLatin1Char(' '));
}

QString sumsText(const std::optional<reports::BusinessSums> &sums)
{
    return sums ? QStringLiteral("%1/%2").arg(sums->business, 0, 'f', 2).arg(sums->gst, 0, 'f', 2) : QStringLiteral("failed");
}

}  // namespace stmtest
