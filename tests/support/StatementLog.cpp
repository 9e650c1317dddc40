#include "StatementLog.h"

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
    if (!database.selectRows(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, {}, rows))
        return {QStringLiteral("no plan: ") + database.lastError().text};
    for (const QVariantList &r : rows)
        out << r.value(3).toString();
    return out;
}

}  // namespace tvtest
