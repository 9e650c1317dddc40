#include "StatementLog.h"

#include <QRegularExpression>

#include <sqlite3.h>

#include <utility>
#include <vector>

namespace tvtest {

StatementLog::StatementLog(const db::Database &database) : m_db(database)
{
    sqlite3_trace_v2(m_db.handle(), SQLITE_TRACE_STMT, &StatementLog::traced, this);
}

StatementLog::~StatementLog() { sqlite3_trace_v2(m_db.handle(), 0, nullptr, nullptr); }

QStringList StatementLog::take() { return std::exchange(m_statements, {}); }

int StatementLog::traced(unsigned, void *self, void *, void *text)
{
    const QString sql = QString::fromUtf8(static_cast<const char *>(text));
    // A statement run from inside another (a trigger's) comes as a comment.
    if (!sql.startsWith(QLatin1String("--")))
        static_cast<StatementLog *>(self)->m_statements << sql;
    return 0;
}

QStringList queryPlan(const db::Database &database, const QString &sql)
{
    std::vector<QVariantList> rows;
    QStringList out;
    if (database.tableExists(QStringLiteral("sqlite_stat1"))
        && database.selectRows(QStringLiteral("SELECT 1 FROM sqlite_stat1 LIMIT 1"), {}, rows) && !rows.empty())
        return {QStringLiteral("no plan: the database holds planner statistics")};
    if (!database.selectRows(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, {}, rows))
        return {QStringLiteral("no plan: ") + database.lastError().text};
    for (const QVariantList &r : rows)
        out << r.value(3).toString();
    return out;
}

QStringList companyWalks(const db::Database &database, const QStringList &statements)
{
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
        const QStringList plan = queryPlan(database, sql);
        QStringList subqueries{QStringLiteral("CONSTANT"), QStringLiteral("sqlite_master")};
        for (const QString &line : plan)
            if (const auto m = subquery.match(line); m.hasMatch())
                subqueries << m.captured(2);
        for (const QString &line : plan) {
            const auto m = scan.match(line);
            const auto company = companyOnly.match(line);
            if ((m.hasMatch() && !subqueries.contains(m.captured(1)))
                || (company.hasMatch() && !setUp.contains(company.captured(2))) || line.startsWith(QLatin1String("no plan")))
                out << line + QStringLiteral("  <-  ") + sql;
        }
    }
    return out;
}

}  // namespace tvtest
