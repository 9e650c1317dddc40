#pragma once

// The record formats of the tables: each table's fields in record order with their types and
// widths, and its index tags. Declared once (the data layer fills a Schema at start-up); the
// engine creates tables and indexes from it, adds missing columns, rebuilds tags and checks
// every field name a screen uses against it.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace db {

enum class FieldType {
    Char,     // char(n): text, stored trimmed on the right and cut to n characters
    Numeric,  // numeric(p,s): decimal number, rounded to s decimals on write
    Integer,  // whole number
    Double,   // double-precision number, stored as written
    Date,     // date; an empty date is NULL
    Logical,  // 0 or 1
    Memo,     // text of any length
};

struct FieldDef {
    QString name;  // upper case, as the record format writes it
    FieldType type = FieldType::Char;
    int width = 0;     // char(n): n; numeric(p,s): p
    int decimals = 0;  // numeric(p,s): s

    bool isText() const { return type == FieldType::Char || type == FieldType::Memo; }
    bool isNumber() const {
        return type == FieldType::Numeric || type == FieldType::Integer || type == FieldType::Double
               || type == FieldType::Logical;
    }
    // The column type written in CREATE TABLE and ALTER TABLE statements.
    QString sqlType() const;
    // "char(30)", "numeric(14,2)", "date": the record format's own spelling, for messages.
    QString formatText() const;
};

// An index tag: its name and the fields of its key, in order. Unless a table says otherwise a
// tag has one field and carries that field's name.
//
// A tag may hold only the rows that meet a condition, an SQL expression over the table's fields
// named bare in the forms both engines read ("ROUND(IFNULL(AMOUNT, 0) - IFNULL(AMTPAID, 0), 2)
// <> 0"): a small tag over the few rows a frequent read wants of a large table (the charges
// still owing among every charge ever entered). Both engines make it as a partial index, which
// the planner takes only for a statement that states the same condition: a read through it
// writes the condition as `conditionOn` gives it. Rows it leaves out are still in the table;
// a cursor ordered by such a tag reads them all.
struct TagDef {
    QString name;
    QStringList fields;
    QString condition;  // empty: every row
};

// Totals the engine keeps for a screen that shows a figure of many rows often (a reconciled
// balance, a company's receipts, an account's month): the keeping table holds one row per group
// of a source table's rows with their sums, and every insert, change and delete of a source row
// moves its group's sums inside the statement that makes it, so in the same transaction and
// whoever writes it. A read of the figure is then one keyed row, on any size of book.
//
//     schema.add(db::TableDef("RECONTOTAL").chr("BANKLINK", 30).dbl("AMOUNT")
//                    .keeps({"LQBNKTR", {{"BANKLINK"}}, {{"AMOUNT", "AMOUNT"}}, "RECONCILED = 1"}));
//
// A group field copies a field of the source row, or with `month` the first day of the month of
// a date field (with `year`, 1 January of its year; rows without that date are not counted). A
// sum is an SQL expression over the source row's fields, named bare ("AMOUNT", "CASE WHEN
// ROUND(BUSAMT, 2) <> 0 THEN 1 ELSE 0 END"); an empty value adds nothing. The condition, in the same terms, picks the rows that
// count (empty: every row). The engine makes the keeping table with what keeps it, fills it
// from the source rows when it is first made (an older book's first opening), and fills it
// again when the source table's tags are rebuilt.
struct KeptGroup {
    QString field;        // of the keeping table
    QString sourceField;  // of the source table; empty: the same name
    bool month = false;
    bool year = false;
};
struct KeptSum {
    QString field;       // of the keeping table, a double
    QString expression;  // over the source row
};
struct KeptTotals {
    QString source;
    QList<KeptGroup> groups;
    QList<KeptSum> sums;
    QString condition;
};

// A programming fault in the use of the schema: an unknown table or field name. Thrown so that
// a test sees it at once rather than reading an empty value.
class SchemaError : public std::logic_error {
public:
    explicit SchemaError(const QString &what) : std::logic_error(what.toStdString()) {}
};

class TableDef {
public:
    TableDef() = default;
    explicit TableDef(const QString &name);

    // Declaration helpers, in record order.
    TableDef &chr(const QString &field, int width);
    TableDef &num(const QString &field, int precision, int decimals = 0);
    TableDef &integer(const QString &field);
    TableDef &dbl(const QString &field);
    TableDef &date(const QString &field);
    TableDef &logical(const QString &field);
    TableDef &memo(const QString &field);
    TableDef &field(const FieldDef &def);

    // Single-field tags named after their fields.
    TableDef &tags(const QStringList &fields);
    // A tag with its own name or several key fields; with a condition, of the rows meeting it
    // (see TagDef).
    TableDef &tag(const QString &name, const QStringList &fields, const QString &condition = {});

    // Tables of other modules sharing the data folder, and tables whose presence switches a
    // feature on, are declared but not created in a blank database.
    TableDef &notInBlankDatabase();
    // This table keeps totals of another (see KeptTotals). Throws SchemaError for a group or sum
    // field this table lacks.
    TableDef &keeps(const KeptTotals &totals);

    const QString &name() const { return m_name; }
    const QList<FieldDef> &fields() const { return m_fields; }
    const QList<TagDef> &tagDefs() const { return m_tags; }
    bool createdInBlankDatabase() const { return m_inBlank; }
    const std::optional<KeptTotals> &keptTotals() const { return m_kept; }

    // -1 when the table has no such field; names are matched without regard to case.
    int indexOf(const QString &field) const;
    bool hasField(const QString &field) const { return indexOf(field) >= 0; }
    // Throws SchemaError for an unknown field.
    const FieldDef &fieldDef(const QString &field) const;
    const TagDef *findTag(const QString &name) const;

    // The name of a tag's index: the table name, "_", the tag name.
    QString indexName(const TagDef &tag) const;
    // A tag's condition with each of this table's fields qualified by `alias` ("C.AMOUNT"), as
    // a statement over the table aliased so states it to be served by the tag; the same text
    // on either engine. Throws SchemaError for a tag this table lacks or one without a
    // condition.
    QString conditionOn(const QString &tag, const QString &alias) const;

private:
    QString m_name;
    QList<FieldDef> m_fields;
    QHash<QString, int> m_fieldIndex;
    QList<TagDef> m_tags;
    bool m_inBlank = true;
    std::optional<KeptTotals> m_kept;
};

// `expression` (SQL over the fields of `table`, named bare) with each field of the table written
// as `name` gives it (qualified, quoted); text in quotes and the names of functions called are
// left as they stand.
QString renameFields(const QString &expression, const TableDef &table, const std::function<QString(const QString &field)> &name);

// A function of the program callable from SQL, so that a rule kept in one routine (an amount
// still owing, the GST a purchase may claim) decides in a WHERE clause exactly as it does in
// code. Arguments arrive as the engine gives them (qint64, double, QString, null); the result
// must be a number, a text or null. The function must give the same result for the same
// arguments.
using SqlFunction = std::function<QVariant(const QVariantList &args)>;

// A function of the program for the database server, which cannot call the program: the same
// rule as one SQL expression of the arguments $1, $2 ... (numbers) in forms both engines read
// (CASE, ABS, ROUND(CAST(x AS NUMERIC), 2) ...), and whether it gives a text or a number.
struct ServerFunction {
    QString expression;
    bool text = false;
    QString arguments;  // one letter for each argument: N a number (the default), T a text
};

struct SqlFunctionDef {
    QString name;  // upper case, as queries call it
    int argCount = 0;
    SqlFunction function;
    ServerFunction server;  // the same rule as the server runs it
};

// The set of tables of one database.
class Schema {
public:
    // Table names are matched without regard to case, with or without ".DBF": "LQBnktr",
    // "lqbnktr.dbf" and "LQBNKTR.DBF" all name LQBNKTR.
    static QString normalName(const QString &tableName);

    void add(const TableDef &table);
    const TableDef *find(const QString &tableName) const;
    // Throws SchemaError for an unknown table.
    const TableDef &table(const QString &tableName) const;
    QList<const TableDef *> tables() const;
    bool isEmpty() const { return m_order.empty(); }

    // Declares a function that every connection to a database of this schema defines once,
    // when it opens (Database::open); a name declared twice throws SchemaError. Declared with
    // the tables, before the first connection opens.
    void addFunction(const QString &name, int argCount, SqlFunction function, const ServerFunction &server = {});
    const std::vector<SqlFunctionDef> &functions() const { return m_functions; }

    // The schema the application's database uses; the data layer fills it.
    static Schema &application();

    // The version of the database file this schema writes, stamped in the file (SQLite's
    // user_version): a file stamped with a higher one was written by a newer program and is not
    // opened. Raised when a change of the tables would mislead an older program.
    int version() const { return m_version; }
    void setVersion(int version) { m_version = version; }

private:
    int m_version = 1;
    // Declarations are held by pointer so that the TableDef a cursor keeps stays valid.
    std::vector<std::unique_ptr<TableDef>> m_order;
    QHash<QString, TableDef *> m_tables;
    std::vector<SqlFunctionDef> m_functions;
};

}  // namespace db
