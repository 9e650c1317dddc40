/*
 * Builds table definitions through chained calls and answers lookups on them. Fields must be
 * declared first, because tag() and keeps() resolve names against the fields declared so far and
 * throw for unknown ones. Names are stored in upper case and folded again on lookup, which makes
 * matching blind to case. Schema::add() copies the finished definition, so calls on the original
 * afterwards do not reach the schema. Absence is reported by null or -1 from find(), findTag() and
 * indexOf(), and by SchemaError from table() and fieldDef().
 */
#include "Schema.h"

namespace db {

QString FieldDef::sqlType() const
{
    // The declared types keep SQLite's affinities exact: text stays text (leading zeros of codes
    // survive), whole numbers are INTEGER, the rest REAL. Defaults give every missing value its
    // type's empty value, so "SUPPCODE = ''" finds blank codes; only dates may be NULL.
    switch (type) {
    case FieldType::Char:
    case FieldType::Memo:
        return QStringLiteral("TEXT NOT NULL DEFAULT ''");
    case FieldType::Numeric:
        // The scale alone picks the affinity: numeric(8,0) becomes INTEGER and numeric(14,2)
        // becomes REAL.
        return decimals == 0 ? QStringLiteral("INTEGER NOT NULL DEFAULT 0")
                             : QStringLiteral("REAL NOT NULL DEFAULT 0");
    case FieldType::Integer:
    case FieldType::Logical:
        return QStringLiteral("INTEGER NOT NULL DEFAULT 0");
    case FieldType::Double:
        return QStringLiteral("REAL NOT NULL DEFAULT 0");
    case FieldType::Date:
        return QStringLiteral("DATE");
    }
    return {};
}

QString FieldDef::formatText() const
{
    switch (type) {
    case FieldType::Char: return QStringLiteral("char(%1)").arg(width);
    case FieldType::Numeric: return QStringLiteral("numeric(%1,%2)").arg(width).arg(decimals);
    case FieldType::Integer: return QStringLiteral("integer");
    case FieldType::Double: return QStringLiteral("double");
    case FieldType::Date: return QStringLiteral("date");
    case FieldType::Logical: return QStringLiteral("logical");
    case FieldType::Memo: return QStringLiteral("memo");
    }
    return {};
}

TableDef::TableDef(const QString &name) : m_name(Schema::normalName(name)) {}

TableDef &TableDef::field(const FieldDef &def)
{
    FieldDef f = def;
    f.name = f.name.toUpper();
    if (m_fieldIndex.contains(f.name))
        throw SchemaError(QStringLiteral("Field %1 declared twice in %2").arg(f.name, m_name));
    // Taken before the append, the size is the position the new field will have, 0 for the first.
    // The index and the list must grow together, as fieldDef() uses one to reach into the other.
    m_fieldIndex.insert(f.name, int(m_fields.size()));
    m_fields.append(f);
    return *this;
}

TableDef &TableDef::chr(const QString &f, int width) { return field({f, FieldType::Char, width, 0}); }
TableDef &TableDef::num(const QString &f, int precision, int decimals)
{
    return field({f, FieldType::Numeric, precision, decimals});
}
TableDef &TableDef::integer(const QString &f) { return field({f, FieldType::Integer, 0, 0}); }
TableDef &TableDef::dbl(const QString &f) { return field({f, FieldType::Double, 0, 0}); }
TableDef &TableDef::date(const QString &f) { return field({f, FieldType::Date, 0, 0}); }
TableDef &TableDef::logical(const QString &f) { return field({f, FieldType::Logical, 0, 0}); }
TableDef &TableDef::memo(const QString &f) { return field({f, FieldType::Memo, 0, 0}); }

TableDef &TableDef::tags(const QStringList &fields)
{
    for (const QString &f : fields)
        tag(f, {f});
    return *this;
}

TableDef &TableDef::tag(const QString &name, const QStringList &fields, const QString &condition)
{
    // The condition is kept as trimmed text, so one made of blanks counts as none. Its field names
    // are first looked up in conditionOn().
    TagDef t{name.toUpper(), {}, condition.trimmed()};
    for (const QString &f : fields)
        t.fields.append(fieldDef(f).name);  // throws for a field the table does not have
    if (findTag(t.name))
        throw SchemaError(QStringLiteral("Tag %1 declared twice in %2").arg(t.name, m_name));
    m_tags.append(t);
    return *this;
}

TableDef &TableDef::notInBlankDatabase()
{
    m_inBlank = false;
    return *this;
}

TableDef &TableDef::keeps(const KeptTotals &totals)
{
    // The checks work on a copy that is stored last, so a throw leaves the table's earlier totals
    // as they were.
    KeptTotals kept = totals;
    kept.source = Schema::normalName(kept.source);
    if (kept.groups.isEmpty())
        throw SchemaError(QStringLiteral("%1 keeps totals without a group").arg(m_name));
    for (KeptGroup &g : kept.groups) {
        g.field = fieldDef(g.field).name;
        // g.field already has the schema's spelling here, so an empty source name can take it
        // over. A source name is folded but not looked up, since the source table is known only by
        // its name.
        g.sourceField = (g.sourceField.isEmpty() ? g.field : g.sourceField).toUpper();
    }
    for (KeptSum &s : kept.sums)
        s.field = fieldDef(s.field).name;
    m_kept = kept;
    return *this;
}

int TableDef::indexOf(const QString &f) const
{
    auto it = m_fieldIndex.constFind(f.toUpper());
    return it == m_fieldIndex.constEnd() ? -1 : it.value();
}

const FieldDef &TableDef::fieldDef(const QString &f) const
{
    const int i = indexOf(f);
    if (i < 0)
        throw SchemaError(QStringLiteral("Table %1 has no field %2").arg(m_name, f));
    return m_fields[i];
}

// The pointer leads into m_tags, so it must not be kept across a later tag() call on the same
// table.
const TagDef *TableDef::findTag(const QString &name) const
{
    const QString upper = name.toUpper();
    for (const TagDef &t : m_tags)
        if (t.name == upper)
            return &t;
    return nullptr;
}

QString TableDef::indexName(const TagDef &tag) const { return m_name + QLatin1Char('_') + tag.name; }

QString TableDef::conditionOn(const QString &tag, const QString &alias) const
{
    const TagDef *t = findTag(tag);
    if (!t || t->condition.isEmpty())
        throw SchemaError(QStringLiteral("Table %1 has no tag %2 with a condition").arg(m_name, tag));
    return renameFields(t->condition, *this, [&](const QString &field) { return alias + QLatin1Char('.') + field; });
}

// Walks the text once and copies quoted text, words and single characters in turn. With alias C,
// conditionOn() gets "ROUND(C.AMOUNT, 2) <> 0" from "ROUND(amount, 2) <> 0": ROUND stands before a
// bracket and is taken for a function, while amount is a field and is passed on in the schema's
// upper case.
QString renameFields(const QString &expression, const TableDef &table, const std::function<QString(const QString &field)> &name)
{
    QString out;
    const int n = int(expression.size());
    int i = 0;
    while (i < n) {
        const QChar c = expression[i];
        if (c == QLatin1Char('\'')) {
            int j = i + 1;
            // A doubled quote belongs to the text and is stepped over as a pair. In 'it''s' the
            // pair at 3 and 4 moves j on to 5, and the single quote at 6 ends the text. If no
            // quote closes it, j runs to the end and the rest is copied unchanged.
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
            // A function's name may be parted from its bracket by blanks. Only k moves over them;
            // i resumes at j, so they still reach the output.
            int k = j;
            while (k < n && expression[k].isSpace())
                ++k;
            const bool call = k < n && expression[k] == QLatin1Char('(');
            out += !call && table.hasField(word) ? name(table.fieldDef(word).name) : word;
            i = j;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

QString Schema::normalName(const QString &tableName)
{
    // Folding comes first so that one comparison finds the ending in either case: " lqbnktr.dbf "
    // becomes LQBNKTR.
    QString n = tableName.trimmed().toUpper();
    if (n.endsWith(QLatin1String(".DBF")))
        n.chop(4);
    return n;
}

void Schema::add(const TableDef &table)
{
    if (m_tables.contains(table.name()))
        throw SchemaError(QStringLiteral("Table %1 declared twice").arg(table.name()));
    m_order.push_back(std::make_unique<TableDef>(table));
    m_tables.insert(table.name(), m_order.back().get());
}

const TableDef *Schema::find(const QString &tableName) const
{
    return m_tables.value(normalName(tableName), nullptr);
}

const TableDef &Schema::table(const QString &tableName) const
{
    const TableDef *t = find(tableName);
    if (!t)
        throw SchemaError(QStringLiteral("No table %1 in the schema").arg(tableName));
    return *t;
}

QList<const TableDef *> Schema::tables() const
{
    QList<const TableDef *> out;
    for (const auto &t : m_order)
        out.append(t.get());
    return out;
}

void Schema::addFunction(const QString &name, int argCount, SqlFunction function, const ServerFunction &server)
{
    const QString upper = name.toUpper();
    // The argument count is not compared, so one name cannot be declared for two different counts.
    for (const SqlFunctionDef &f : m_functions)
        if (f.name == upper)
            throw SchemaError(QStringLiteral("SQL function %1 declared twice").arg(upper));
    m_functions.push_back({upper, argCount, std::move(function), server});
}

Schema &Schema::application()
{
    // Made on the first call and empty until tables are added; all callers share this one object.
    static Schema schema;
    return schema;
}

}  // namespace db
