#include "StatementLog.h"

#include "platform/db/Plan.h"

#include <utility>

namespace tvtest {

StatementLog::StatementLog(const db::Database &database) : m_db(database)
{
    m_db.setStatementObserver([this](const QString &sql) { m_statements << sql; });
}

StatementLog::~StatementLog() { m_db.setStatementObserver({}); }

QStringList StatementLog::take() { return std::exchange(m_statements, {}); }

QStringList queryPlan(const db::Database &database, const QString &sql)
{
    db::Error error;
    const QStringList lines = db::queryPlan(database, sql, &error);
    if (lines.isEmpty() && error.isSet())
        return {QStringLiteral("no plan: ") + error.text};
    return lines;
}

}  // namespace tvtest
