#include "Desktops.h"

#include "AppDatabase.h"

namespace tvtest {

db::Database otherDesktop(AppDatabase &app)
{
    return db::Database::open(app.database().dataFolder(), app.database().schema(), false);
}

JustBeforeNextWrite::JustBeforeNextWrite(const db::Database &db, std::function<void()> other)
    : m_db(db), m_other(std::move(other))
{
    // Called as each statement of the connection starts, before it takes any lock.
    m_db.setStatementObserver([this](const QString &sql) {
        if (!m_ran && sql.startsWith(QLatin1String("BEGIN")) && !sql.startsWith(QLatin1String("BEGIN ISOLATION"))) {
            m_ran = true;
            m_other();
        }
    });
}

JustBeforeNextWrite::~JustBeforeNextWrite() { m_db.setStatementObserver({}); }

}  // namespace tvtest
