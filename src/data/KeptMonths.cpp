/*
 * Turns a date window into SQL that reads whole months from a table of monthly sums and the
 * remaining days from the source rows. keptWindowSql() drives it: splitWindow() cuts the window,
 * then keptMonthsSql() and namedWindowSql() write each piece's date conditions and put their
 * values in the caller's map. One flag, shared by all callers, turns the monthly reading off.
 */
#include "KeptMonths.h"

#include <QStringList>

namespace data {

namespace {

bool g_readKeptMonths = true;

}  // namespace

void setReadKeptMonths(bool kept) { g_readKeptMonths = kept; }
bool readKeptMonths() { return g_readKeptMonths; }

WindowParts splitWindow(const DateWindow &window)
{
    WindowParts p;
    // Counting to the day after makes a full last month whole: up to 30 June included gives 1
    // July, so June is kept. From 15 March to 10 June, the kept months are April and May, with
    // rows read on either side.
    const QDate end = window.toIncluded ? window.to.addDays(1) : window.to;  // the first day after it
    const QDate keptTo(end.year(), end.month(), 1);
    QDate keptFrom;
    if (window.from.isValid())
        keptFrom = window.from.day() == 1 ? window.from : QDate(window.from.year(), window.from.month(), 1).addMonths(1);
    // From 10 March to 20 April both bounds are 1 April, so no whole month remains. An open start
    // skips this comparison.
    if (!g_readKeptMonths || (keptFrom.isValid() && keptFrom >= keptTo)) {
        p.rows << window;
        return p;
    }
    p.kept = true;
    p.keptFrom = keptFrom;
    p.keptTo = keptTo;
    if (keptFrom.isValid() && window.from < keptFrom)
        p.rows << DateWindow{window.from, keptFrom, false};
    if (keptTo < end)
        p.rows << DateWindow{keptTo, window.to, window.toIncluded};
    return p;
}

QString namedWindowSql(const DateWindow &window, const QString &column, const QString &name, QVariantMap &values)
{
    QString sql;
    if (window.from.isValid()) {
        sql += QStringLiteral(" AND %1 >= :%2From").arg(column, name);
        values.insert(name + QStringLiteral("From"), window.from);
    }
    // The upper bound is written unconditionally, so a window needs a valid last day even when its
    // start is open.
    sql += QStringLiteral(" AND %1 %2 :%3To").arg(column, window.toIncluded ? QStringLiteral("<=") : QStringLiteral("<"), name);
    values.insert(name + QStringLiteral("To"), window.to);
    return sql;
}

QString keptMonthsSql(const WindowParts &parts, const QString &column, const QString &name, QVariantMap &values)
{
    return namedWindowSql(DateWindow{parts.keptFrom, parts.keptTo, false}, column, name + QStringLiteral("Kept"), values);
}

QString keptWindowSql(const QString &months, const QString &table, const QString &dateColumn, const QString &rows,
                      const QList<KeptColumn> &columns, const DateWindow &window, const QString &name,
                      QVariantMap &values)
{
    const WindowParts parts = splitWindow(window);
    QStringList kept, row;
    for (const KeptColumn &c : columns) {
        kept << QStringLiteral("K.%1 AS %2").arg(c.kept, c.name);
        row << QStringLiteral("%1 AS %2").arg(c.row, c.name);
    }
    QStringList selects;
    if (parts.kept)
        selects << QStringLiteral("SELECT %1 FROM %2 K WHERE K.COYCODE = :sCoyCode").arg(kept.join(QStringLiteral(", ")), months)
                       + keptMonthsSql(parts, QStringLiteral("K.MONTH"), name, values);
    // The index keeps the value names apart: "dPaid" gives dPaid0To and dPaid1To beside
    // dPaidKeptTo. `rows` stands unbracketed between ANDs, so a condition with OR needs its own
    // brackets.
    for (int i = 0; i < parts.rows.size(); ++i)
        selects << QStringLiteral("SELECT %1 FROM %2 WHERE COYCODE = :sCoyCode AND %3")
                           .arg(row.join(QStringLiteral(", ")), table, rows)
                       + namedWindowSql(parts.rows[i], dateColumn, name + QString::number(i), values);
    // UNION ALL keeps equal rows from different pieces; a plain UNION would merge them and lower
    // the sums.
    return selects.join(QStringLiteral(" UNION ALL "));
}

}  // namespace data
