#include "KeptTotals.h"

#include <QSet>

namespace db::kept {

namespace {

QString quoted(const QString &name) { return QLatin1Char('"') + name + QLatin1Char('"'); }

// An expression over the source row with every field of the source table qualified by `row`
// ("NEW", "OLD" or the source's alias); text in quotes and function names are left alone. The
// fields met are added to `used`.
QString qualified(const QString &expression, const TableDef &source, const QString &row, QSet<QString> *used = nullptr)
{
    QString out;
    const int n = int(expression.size());
    int i = 0;
    while (i < n) {
        const QChar c = expression[i];
        if (c == QLatin1Char('\'')) {
            int j = i + 1;
            while (j < n && !(expression[j] == QLatin1Char('\'') && (j + 1 >= n || expression[j + 1] != QLatin1Char('\''))))
                j += expression[j] == QLatin1Char('\'') ? 2 : 1;
            out += expression.mid(i, j + 1 - i);
            i = j + 1;
            continue;
        }
        if (c.isLetter() || c == QLatin1Char('_')) {
            int j = i;
            while (j < n && (expression[j].isLetterOrNumber() || expression[j] == QLatin1Char('_')))
                ++j;
            const QString word = expression.mid(i, j - i);
            int k = j;
            while (k < n && expression[k].isSpace())
                ++k;
            const bool call = k < n && expression[k] == QLatin1Char('(');
            if (!call && source.hasField(word)) {
                const QString field = source.fieldDef(word).name;
                out += row + QLatin1Char('.') + quoted(field);
                if (used)
                    used->insert(field);
            } else {
                out += word;
            }
            i = j;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

struct Parts {
    QStringList groupFields, groupValues;  // keeping table's group fields, their values from the row
    QStringList sumFields, sumValues;      // keeping table's sum fields, each row's share
    QString condition;                     // "1" when every row counts
};

Parts partsFor(const TableDef &keeper, const TableDef &source, const QString &row, QSet<QString> *used = nullptr)
{
    const KeptTotals &kept = *keeper.keptTotals();
    Parts p;
    QStringList conditions;
    if (!kept.condition.trimmed().isEmpty())
        conditions << QLatin1Char('(') + qualified(kept.condition, source, row, used) + QLatin1Char(')');
    for (const KeptGroup &g : kept.groups) {
        const QString field = row + QLatin1Char('.') + quoted(source.fieldDef(g.sourceField).name);
        if (used)
            used->insert(source.fieldDef(g.sourceField).name);
        p.groupFields << quoted(g.field);
        if (g.month) {
            p.groupValues << QStringLiteral("substr(%1, 1, 7) || '-01'").arg(field);
            conditions << field + QStringLiteral(" IS NOT NULL");
        } else {
            p.groupValues << field;
        }
    }
    for (const KeptSum &s : kept.sums) {
        p.sumFields << quoted(s.field);
        p.sumValues << QStringLiteral("IFNULL(%1, 0)").arg(qualified(s.expression, source, row, used));
    }
    p.condition = conditions.isEmpty() ? QStringLiteral("1") : conditions.join(QStringLiteral(" AND "));
    return p;
}

QString joined(const QStringList &parts) { return parts.join(QStringLiteral(", ")); }

// INSERT of one row's shares, adding them to its group's row when it has one.
QString upsertSql(const TableDef &keeper, const Parts &p, bool fromSelect)
{
    QStringList moves;
    for (const QString &f : p.sumFields)
        moves << QStringLiteral("%1 = %1 + excluded.%1").arg(f);
    const QString values = fromSelect ? QStringLiteral("SELECT %1 WHERE %2").arg(joined(p.groupValues + p.sumValues), p.condition)
                                      : QStringLiteral("VALUES (%1)").arg(joined(p.groupValues + p.sumValues));
    return QStringLiteral("INSERT INTO %1 (%2) %3 ON CONFLICT (%4) DO %5")
        .arg(quoted(keeper.name()), joined(p.groupFields + p.sumFields), values, joined(p.groupFields),
             moves.isEmpty() ? QStringLiteral("NOTHING") : QStringLiteral("UPDATE SET ") + joined(moves));
}

// UPDATE taking one row's shares off its group's row.
QString takeOffSql(const TableDef &keeper, const Parts &p, bool withCondition)
{
    QStringList moves, where;
    for (int i = 0; i < p.sumFields.size(); ++i)
        moves << QStringLiteral("%1 = %1 - %2").arg(p.sumFields[i], p.sumValues[i]);
    for (int i = 0; i < p.groupFields.size(); ++i)
        where << p.groupFields[i] + QStringLiteral(" = ") + p.groupValues[i];
    if (withCondition)
        where << p.condition;
    if (moves.isEmpty())
        return {};
    return QStringLiteral("UPDATE %1 SET %2 WHERE %3")
        .arg(quoted(keeper.name()), joined(moves), where.join(QStringLiteral(" AND ")));
}

}  // namespace

QString groupIndexName(const TableDef &keeper) { return keeper.name() + QStringLiteral("_GROUP"); }

QString groupIndexSql(const TableDef &keeper)
{
    QStringList fields;
    for (const KeptGroup &g : keeper.keptTotals()->groups)
        fields << quoted(g.field);
    return QStringLiteral("CREATE UNIQUE INDEX %1 ON %2 (%3)")
        .arg(quoted(groupIndexName(keeper)), quoted(keeper.name()), joined(fields));
}

QStringList triggerNames(const TableDef &keeper)
{
    return {keeper.name() + QStringLiteral("_ON_INSERT"), keeper.name() + QStringLiteral("_ON_DELETE"),
            keeper.name() + QStringLiteral("_ON_UPDATE")};
}

QStringList triggerSql(const TableDef &keeper, const TableDef &source)
{
    const QStringList names = triggerNames(keeper);
    const QString table = quoted(source.name());
    const Parts added = partsFor(keeper, source, QStringLiteral("NEW"));
    QSet<QString> used;
    const Parts gone = partsFor(keeper, source, QStringLiteral("OLD"), &used);
    QStringList columns;
    for (const FieldDef &f : source.fields())
        if (used.contains(f.name))
            columns << quoted(f.name);

    QStringList out;
    out << QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 WHEN %3 BEGIN %4; END")
               .arg(quoted(names[0]), table, added.condition, upsertSql(keeper, added, false));
    const QString takeOff = takeOffSql(keeper, gone, false);
    out << QStringLiteral("CREATE TRIGGER %1 AFTER DELETE ON %2 WHEN %3 BEGIN %4; END")
               .arg(quoted(names[1]), table, gone.condition,
                    takeOff.isEmpty() ? QStringLiteral("SELECT 1") : takeOff);
    const QString takeOffChanged = takeOffSql(keeper, gone, true);
    out << QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF %2 ON %3 BEGIN %4%5; END")
               .arg(quoted(names[2]), joined(columns), table,
                    takeOffChanged.isEmpty() ? QString() : takeOffChanged + QStringLiteral("; "),
                    upsertSql(keeper, added, true));
    return out;
}

QStringList fillSql(const TableDef &keeper, const TableDef &source)
{
    const Parts row = partsFor(keeper, source, QStringLiteral("S"));
    QStringList totals;
    for (const QString &v : row.sumValues)
        totals << QStringLiteral("TOTAL(%1)").arg(v);
    return {QStringLiteral("DELETE FROM %1").arg(quoted(keeper.name())),
            QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 AS S WHERE %5 GROUP BY %6")
                .arg(quoted(keeper.name()), joined(row.groupFields + row.sumFields), joined(row.groupValues + totals),
                     quoted(source.name()), row.condition, joined(row.groupValues))};
}

}  // namespace db::kept
