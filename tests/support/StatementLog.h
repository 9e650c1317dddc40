#pragma once

// The statements a connection runs while the log lives, by their text as the program wrote them,
// and what SQLite's planner makes of a statement: how the cost of a read can be checked without
// timing it.
//
//     tvtest::StatementLog log(app.database());
//     banking::reconciledBalance(app.database(), link);
//     for (const QString &sql : log.take())
//         QVERIFY(tvtest::queryPlan(app.database(), sql).join(' ').contains("LQBNKTR_BANKRECON"));

#include "platform/db/Database.h"

#include <QStringList>

namespace tvtest {

class StatementLog {
public:
    explicit StatementLog(const db::Database &database);
    ~StatementLog();
    StatementLog(const StatementLog &) = delete;
    StatementLog &operator=(const StatementLog &) = delete;

    // What was run since the log began or was last taken.
    QStringList take();

private:
    db::Database m_db;
    QStringList m_statements;
};

// The lines of the statement's plan in SQLite's words, on either engine (db::queryPlan; its
// values left unbound), e.g. "SEARCH LQBNKTR USING INDEX LQBNKTR_BANKDATE (BANKLINK=?)".
QStringList queryPlan(const db::Database &database, const QString &sql);

}  // namespace tvtest
