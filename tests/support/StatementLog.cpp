/*
 * Collects the text of statements as a connection runs them and judges their query plans by
 * matching the planner's lines. The usual path is from take() to companyWalks(), which asks
 * queryPlan() about each statement, or from queryPlan() to usesTag() for a single one. When no
 * plan can be had, queryPlan() answers with a line beginning "no plan", and both checks count that
 * line against the statement, so a missing plan cannot pass for a good one.
 */
#include "StatementLog.h"

#include "platform/db/Plan.h"

#include <QRegularExpression>

#include <utility>

namespace tvtest {

StatementLog::StatementLog(const db::Database &database) : m_db(database)
{
    // The observer holds a pointer to this log, which is why the destructor takes it off again and
    // the log cannot be copied.
    m_db.setStatementObserver([this](const QString &sql) { m_statements << sql; });
}

StatementLog::~StatementLog() { m_db.setStatementObserver({}); }

// Leaves the list empty, so each call returns only what ran since the one before.
QStringList StatementLog::take() { return std::exchange(m_statements, {}); }

QStringList queryPlan(const db::Database &database, const QString &sql)
{
    std::vector<QVariantList> rows;
    // The table is looked for first because selecting from a missing one would fail. A
    // sqlite_stat1 without rows counts as no statistics.
    if (!database.isServer() && database.tableExists(QStringLiteral("sqlite_stat1"))
        && database.selectRows(QStringLiteral("SELECT 1 FROM sqlite_stat1 LIMIT 1"), {}, rows) && !rows.empty())
        return {QStringLiteral("no plan: the database holds planner statistics")};
    db::Error error;
    const QStringList lines = db::queryPlan(database, sql, &error);
    if (lines.isEmpty() && error.isSet())
        return {QStringLiteral("no plan: ") + error.text};
    return lines;
}

namespace {

// A table of totals the engine keeps per company (grouped by the company alone): one row a
// company, whatever the books hold.
bool keptPerCompany(const db::Database &database, const QString &table)
{
    const db::TableDef *def = database.schema().find(table);
    if (!def || !def->keptTotals())
        return false;
    // A second grouping field would give a company many rows, and reading them by company alone
    // would be a walk again.
    const QList<db::KeptGroup> &groups = def->keptTotals()->groups;
    return groups.size() == 1 && groups[0].field.compare(QLatin1String("COYCODE"), Qt::CaseInsensitive) == 0;
}

}  // namespace

bool usesTag(const db::Database &database, const QStringList &plan, const QString &index)
{
    // A walk of a subquery's own rows (a sum over a UNION of reads) walks no table.
    static const QRegularExpression subquery(QStringLiteral("^(CO-ROUTINE|MATERIALIZE) (\\S+)"));
    // Gathered in a pass of its own, so that the exemption does not depend on the order of the
    // lines. "MATERIALIZE x" exempts exactly "SCAN x".
    QStringList subqueries;
    for (const QString &line : plan)
        if (const auto m = subquery.match(line); m.hasMatch())
            subqueries << QStringLiteral("SCAN ") + m.captured(2);
    bool searched = false;
    for (const QString &line : plan) {
        // One table scan fails the whole plan, even if another line uses the tag.
        if ((line.startsWith(QLatin1String("SCAN ")) && !subqueries.contains(line.trimmed()))
            || line.startsWith(QLatin1String("no plan")))
            return false;
        // Looking for "INDEX name" without "USING" in front accepts "USING COVERING INDEX name" as
        // well.
        if (database.isServer() ? line.contains(QLatin1String(" USING ")) && line.contains(QLatin1String("INDEX "))
                                : line.contains(QStringLiteral("INDEX %1").arg(index)))
            searched = true;
    }
    return searched;
}

QStringList companyWalks(const db::Database &database, const QStringList &statements)
{
    // The bracket must close right after the company: "INDEX LQBNKTR_BANKDATE (COYCODE=?)" matches
    // and yields the table LQBNKTR, while "(COYCODE=? AND BANKLINK=?)" does not match.
    static const QRegularExpression companyOnly(
        QStringLiteral("USING (COVERING )?INDEX (\\w+?)_\\w+ \\((COYCODE|COYNO)=\\?\\)$"));
    static const QStringList setUp{QStringLiteral("LQCNTRL"), QStringLiteral("LQCOY"), QStringLiteral("LQACCDET"),
                                   QStringLiteral("LQBNKACT"), QStringLiteral("LQBKHDR")};
    static const QRegularExpression scan(QStringLiteral("^SCAN (\\S+)"));
    static const QRegularExpression subquery(QStringLiteral("^(CO-ROUTINE|MATERIALIZE) (\\S+)"));
    QStringList out;
    for (const QString &sql : statements) {
        const QString head = sql.trimmed().section(QLatin1Char(' '), 0, 0).toUpper();
        if (head != QLatin1String("SELECT") && head != QLatin1String("UPDATE") && head != QLatin1String("DELETE")
            && head != QLatin1String("INSERT") && head != QLatin1String("WITH"))
            continue;
        const QStringList plan = tvtest::queryPlan(database, sql);
        // "SCAN CONSTANT ROW" reads no table, and sqlite_master is SQLite's own schema table;
        // neither grows with the books.
        QStringList subqueries{QStringLiteral("CONSTANT"), QStringLiteral("sqlite_master")};
        for (const QString &line : plan)
            if (const auto m = subquery.match(line); m.hasMatch())
                subqueries << m.captured(2);
        for (const QString &line : plan) {
            const auto m = scan.match(line);
            const auto company = companyOnly.match(line);
            if ((m.hasMatch() && !subqueries.contains(m.captured(1)))
                || (company.hasMatch() && !setUp.contains(company.captured(2)) && !keptPerCompany(database, company.captured(2))
                && !database.isServer())
                || line.startsWith(QLatin1String("no plan")))
                out << line + QStringLiteral("  <-  ") + sql;
        }
    }
    return out;
}

}  // namespace tvtest
