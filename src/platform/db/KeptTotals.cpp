/*
 * Writes the SQL that keeps a table of totals in step with its source table; it only builds text
 * and runs nothing. Everything starts from partsFor(), which is called with "NEW", "OLD" or "S" as
 * the row's name, so that the triggers and the refill work out groups, shares and condition in the
 * same way. upsertSql() adds a row's shares and takeOffSql() subtracts them; the trigger builder
 * of each engine combines the two. keeping() gathers the results, and its unique index must exist
 * before an upsert can run.
 */
#include "KeptTotals.h"

#include <QSet>

namespace db::kept {

namespace {

// An expression over the source row with every field of the source table qualified by `row`
// ("NEW", "OLD" or the source's alias); text in quotes and function names are left alone. The
// fields met are added to `used`.
QString qualified(const Dialect &dialect, const QString &expression, const TableDef &source, const QString &row,
                  QSet<QString> *used = nullptr)
{
    return renameFields(expression, source, [&](const QString &field) {
        if (used)
            used->insert(field);
        return row + QLatin1Char('.') + dialect.name(field);
    });
}

struct Parts {
    QStringList groupFields, groupValues;  // keeping table's group fields, their values from the row
    QStringList sumFields, sumValues;      // keeping table's sum fields, each row's share
    QString condition;                     // "1" when every row counts
};

// Fills the lists in pairs: groupFields[i] belongs to groupValues[i], and sumFields[i] to
// sumValues[i]; the statements below rely on that order. The keeper must have kept totals, as the
// pointer is read without a test.
Parts partsFor(const Dialect &dialect, const TableDef &keeper, const TableDef &source, const QString &row,
               QSet<QString> *used = nullptr)
{
    const auto quoted = [&](const QString &name) { return dialect.name(name); };
    const KeptTotals &kept = *keeper.keptTotals();
    Parts p;
    QStringList conditions;
    // The brackets keep an OR in the declared condition together when the date tests are joined to
    // it with AND.
    if (!kept.condition.trimmed().isEmpty())
        conditions << QLatin1Char('(') + qualified(dialect, kept.condition, source, row, used) + QLatin1Char(')');
    for (const KeptGroup &g : kept.groups) {
        const QString field = row + QLatin1Char('.') + quoted(source.fieldDef(g.sourceField).name);
        // Takes the name from the field's definition, not from the group, because usedFields()
        // looks it up by that spelling.
        if (used)
            used->insert(source.fieldDef(g.sourceField).name);
        p.groupFields << quoted(g.field);
        if (g.year) {
            // A group by year is stored as the first day of the year: 2023-07-19 becomes
            // 2023-01-01 on both engines, as a date on the server and as ISO text on SQLite.
            p.groupValues << (dialect.isServer() ? QStringLiteral("CAST(date_trunc('year', %1) AS date)")
                                                 : QStringLiteral("substr(%1, 1, 4) || '-01-01'"))
                                 .arg(field);
            // A row with an empty date belongs to no year. Its group value would be NULL, which a
            // unique index never sees as a duplicate, so each such row would add a group row
            // instead of moving a total.
            conditions << field + QStringLiteral(" IS NOT NULL");
        } else if (g.month) {
            // The same by month: 2023-07-19 becomes 2023-07-01.
            p.groupValues << (dialect.isServer() ? QStringLiteral("CAST(date_trunc('month', %1) AS date)")
                                                 : QStringLiteral("substr(%1, 1, 7) || '-01'"))
                                 .arg(field);
            conditions << field + QStringLiteral(" IS NOT NULL");
        } else {
            p.groupValues << field;
        }
    }
    for (const KeptSum &s : kept.sums) {
        p.sumFields << quoted(s.field);
        // An empty share counts as 0. Without this a single NULL would turn the whole total into
        // NULL, since adding NULL to a number gives NULL.
        p.sumValues << QStringLiteral("%1(%2, 0)")
                           .arg(dialect.isServer() ? QStringLiteral("COALESCE") : QStringLiteral("IFNULL"),
                                qualified(dialect, s.expression, source, row, used));
    }
    // With nothing to test the condition is still written, so that it fits into a WHEN, WHERE or
    // IF unchanged. PostgreSQL wants a boolean there and does not take the number 1.
    p.condition = !conditions.isEmpty()  ? conditions.join(QStringLiteral(" AND "))
                  : dialect.isServer() ? QStringLiteral("TRUE")
                                         : QStringLiteral("1");
    return p;
}

QString joined(const QStringList &parts) { return parts.join(QStringLiteral(", ")); }

// INSERT of one row's shares, adding them to its group's row when it has one.
QString upsertSql(const Dialect &dialect, const TableDef &keeper, const Parts &p, bool fromSelect)
{
    const QString table = dialect.name(keeper.name());
    QStringList moves;
    // "excluded" is the row that could not be inserted: a stored total of 100 and a share of 25
    // give 125. On the server the bare column name would be ambiguous between the two rows, so the
    // stored one is named by its table.
    for (const QString &f : p.sumFields)
        moves << (dialect.isServer() ? QStringLiteral("%1 = %2.%1 + excluded.%1").arg(f, table)
                                     : QStringLiteral("%1 = %1 + excluded.%1").arg(f));
    // The SELECT form yields no row when the condition fails, so nothing is inserted. The VALUES
    // form tests nothing and is for callers that have checked the condition already.
    const QString values = fromSelect ? QStringLiteral("SELECT %1 WHERE %2").arg(joined(p.groupValues + p.sumValues), p.condition)
                                      : QStringLiteral("VALUES (%1)").arg(joined(p.groupValues + p.sumValues));
    // The conflict target must match the unique index made in keeping(). All texts go in through
    // one arg() call, so a "%1" inside a declared expression is not mistaken for a place to fill.
    // A keeper without sums only records that the group exists.
    return QStringLiteral("INSERT INTO %1 (%2) %3 ON CONFLICT (%4) DO %5")
        .arg(table, joined(p.groupFields + p.sumFields), values, joined(p.groupFields),
             moves.isEmpty() ? QStringLiteral("NOTHING") : QStringLiteral("UPDATE SET ") + joined(moves));
}

// UPDATE taking one row's shares off its group's row.
QString takeOffSql(const Dialect &dialect, const TableDef &keeper, const Parts &p, bool withCondition)
{
    // The group's row stays even when its sums come down to 0. A keeper without sums has nothing
    // to subtract and gets an empty string, which the callers have to handle.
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
        .arg(dialect.name(keeper.name()), joined(moves), where.join(QStringLiteral(" AND ")));
}

// The fields of the source row a sum, a group or the condition reads: a change of any of them
// moves the totals.
QStringList usedFields(const Dialect &dialect, const TableDef &keeper, const TableDef &source)
{
    // Only the collected names matter here; the parts themselves are dropped. The columns follow
    // the source's declaration because a QSet has no fixed order, and a changing order would alter
    // the trigger's definition from run to run.
    QSet<QString> used;
    partsFor(dialect, keeper, source, QStringLiteral("OLD"), &used);
    QStringList columns;
    for (const FieldDef &f : source.fields())
        if (used.contains(f.name))
            columns << dialect.name(f.name);
    return columns;
}

QStringList triggerNames(const Dialect &dialect, const TableDef &keeper)
{
    // Insert, delete, update: both trigger builders pick the names by these positions.
    QStringList names{keeper.name() + QStringLiteral("_ON_INSERT"), keeper.name() + QStringLiteral("_ON_DELETE"),
                      keeper.name() + QStringLiteral("_ON_UPDATE")};
    // Lower case as the server's catalogue has them, since storedDefinitionSql() compares names
    // exactly.
    if (dialect.isServer())
        for (QString &n : names)
            n = n.toLower();
    return names;
}

// SQLite: three triggers, each statement its own definition.
void sqliteTriggers(const Dialect &dialect, const TableDef &keeper, const TableDef &source, Keeping &k)
{
    const auto quoted = [&](const QString &name) { return dialect.name(name); };
    const QString table = quoted(source.name());
    const Parts added = partsFor(dialect, keeper, source, QStringLiteral("NEW"));
    const Parts gone = partsFor(dialect, keeper, source, QStringLiteral("OLD"));
    const QStringList &names = k.names;

    QStringList &out = k.createSql;
    // WHEN has tested the condition before the body runs, so the upsert can use the VALUES form.
    out << QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 WHEN %3 BEGIN %4; END")
               .arg(quoted(names[0]), table, added.condition, upsertSql(dialect, keeper, added, false));
    const QString takeOff = takeOffSql(dialect, keeper, gone, false);
    // SQLite does not accept a trigger with an empty body, so a keeper without sums gets a
    // harmless SELECT.
    out << QStringLiteral("CREATE TRIGGER %1 AFTER DELETE ON %2 WHEN %3 BEGIN %4; END")
               .arg(quoted(names[1]), table, gone.condition,
                    takeOff.isEmpty() ? QStringLiteral("SELECT 1") : takeOff);
    const QString takeOffChanged = takeOffSql(dialect, keeper, gone, true);
    // The old and the new row may count or not independently, so there is no WHEN and each
    // statement carries its own condition. With a total of 100, a change from 30 to 50 gives 100 -
    // 30 + 50 = 120; a row that moves to another group leaves the first and joins the second.
    out << QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF %2 ON %3 BEGIN %4%5; END")
               .arg(quoted(names[2]), joined(usedFields(dialect, keeper, source)), table,
                    takeOffChanged.isEmpty() ? QString() : takeOffChanged + QStringLiteral("; "),
                    upsertSql(dialect, keeper, added, true));
    // sqlite_master keeps the text of CREATE TRIGGER, so the statements serve as definitions too.
    // At this point the list holds nothing but the triggers.
    k.definitions = out;
    for (const QString &n : names)
        k.dropSql << QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(quoted(n));
}

// The server: three trigger functions in PL/pgSQL, each run after a row's insert, delete or
// change, with a trigger of the same name. A function's definition is its body, which names
// its trigger's event, so that a changed declaration is seen in the body alone.
void serverTriggers(const Dialect &dialect, const TableDef &keeper, const TableDef &source, Keeping &k)
{
    const auto quoted = [&](const QString &name) { return dialect.name(name); };
    const QString table = quoted(source.name());
    const Parts added = partsFor(dialect, keeper, source, QStringLiteral("NEW"));
    const Parts gone = partsFor(dialect, keeper, source, QStringLiteral("OLD"));
    // An empty statement yields no IF at all, so the delete function of a keeper without sums just
    // returns.
    const auto when = [](const QString &condition, const QString &statement) {
        if (statement.isEmpty())
            return QString();
        return QStringLiteral(" IF %1 THEN %2; END IF;").arg(condition, statement);
    };
    const QStringList events{QStringLiteral("INSERT"), QStringLiteral("DELETE"),
                             QStringLiteral("UPDATE OF ") + joined(usedFields(dialect, keeper, source))};
    // The update body takes the old shares off before it adds the new ones, each under its own IF;
    // that is why neither statement needs the condition inside it, unlike in the SQLite update
    // trigger.
    const QStringList bodies{when(added.condition, upsertSql(dialect, keeper, added, false)),
                             when(gone.condition, takeOffSql(dialect, keeper, gone, false)),
                             when(gone.condition, takeOffSql(dialect, keeper, gone, false))
                                 + when(added.condition, upsertSql(dialect, keeper, added, false))};
    for (int i = 0; i < 3; ++i) {
        const QString name = quoted(k.names[i]);
        // The result of an AFTER row trigger is ignored, but a trigger function must still return
        // something.
        const QString body = QStringLiteral("\n-- AFTER %1 ON %2\nBEGIN%3 RETURN NULL; END\n").arg(events[i], table, bodies[i]);
        k.definitions << body;
        // The $kept$ quoting lets the body hold single quotes as they are. The function comes
        // before the trigger that names it, so createSql has two statements for each entry in
        // names and definitions. CREATE FUNCTION fails when the function exists, so dropSql has to
        // run first.
        k.createSql << QStringLiteral("CREATE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $kept$%2$kept$")
                           .arg(name, body)
                    << QStringLiteral("CREATE TRIGGER %1 AFTER %2 ON %3 FOR EACH ROW EXECUTE FUNCTION %1()")
                           .arg(name, events[i], table);
        // CASCADE also drops the trigger that depends on the function.
        k.dropSql << QStringLiteral("DROP FUNCTION IF EXISTS %1() CASCADE").arg(name);
    }
}

}  // namespace

// The keeper must have kept totals, and the source must be the table whose fields they name.
Keeping keeping(const Dialect &dialect, const TableDef &keeper, const TableDef &source)
{
    Keeping k;
    k.indexName = keeper.name() + QStringLiteral("_GROUP");
    QStringList fields;
    for (const KeptGroup &g : keeper.keptTotals()->groups)
        fields << dialect.name(g.field);
    k.indexSql = QStringLiteral("CREATE UNIQUE INDEX %1 ON %2 (%3)")
                     .arg(dialect.name(k.indexName), dialect.name(keeper.name()), joined(fields));
    k.names = triggerNames(dialect, keeper);
    if (dialect.isServer())
        serverTriggers(dialect, keeper, source, k);
    else
        sqliteTriggers(dialect, keeper, source, k);

    // "S" is the alias given to the source table in the fill statement below.
    const Parts row = partsFor(dialect, keeper, source, QStringLiteral("S"));
    QStringList totals;
    // TOTAL always adds in floating point, whereas SQLite's SUM over whole numbers can fail with
    // an integer overflow.
    for (const QString &v : row.sumValues)
        totals << (dialect.isServer() ? QStringLiteral("COALESCE(SUM(%1), 0)") : QStringLiteral("TOTAL(%1)")).arg(v);
    // The old rows go first, as they would clash with the unique index. Grouping is by the
    // computed values, so three rows of 10, 20 and 5 in one month become a single row of 35. The
    // two statements belong in one transaction, or readers could see the table empty in between.
    k.fillSql = {QStringLiteral("DELETE FROM %1").arg(dialect.name(keeper.name())),
                 QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 AS S WHERE %5 GROUP BY %6")
                     .arg(dialect.name(keeper.name()), joined(row.groupFields + row.sumFields),
                          joined(row.groupValues + totals), dialect.name(source.name()), row.condition,
                          joined(row.groupValues))};
    return k;
}

// The name is compared with its letter case, so it has to be passed as Keeping::names has it.
QString storedDefinitionSql(const Dialect &dialect)
{
    if (!dialect.isServer())
        return QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'trigger' AND name = ?");
    // Answers the function's body, and only when a trigger of the same name runs it; a function
    // left without its trigger gives no row.
    return QStringLiteral("SELECT p.prosrc FROM pg_trigger t JOIN pg_proc p ON p.oid = t.tgfoid "
                          "JOIN pg_namespace n ON n.oid = p.pronamespace AND n.nspname = current_schema() "
                          "WHERE t.tgname = ? AND p.proname = t.tgname");
}

}  // namespace db::kept
