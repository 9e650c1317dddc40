#include "Desktops.h"

#include "AppDatabase.h"

#include <sqlite3.h>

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

KilledAtCommit::KilledAtCommit(const db::Database &db, std::function<void()> look) : m_db(db), m_look(std::move(look))
{
    // SQLite's commit hook: books on a server have no such handle, and are not stopped.
    if (m_db.handle())
        sqlite3_commit_hook(m_db.handle(), &KilledAtCommit::onCommit, this);
}

KilledAtCommit::~KilledAtCommit()
{
    if (m_db.handle())
        sqlite3_commit_hook(m_db.handle(), nullptr, nullptr);
}

// Called as a transaction is about to commit; not 0 turns the commit into a rollback.
int KilledAtCommit::onCommit(void *self)
{
    auto *kill = static_cast<KilledAtCommit *>(self);
    if (kill->m_ran)
        return 0;
    kill->m_ran = true;
    kill->m_look();
    return 1;
}

}  // namespace tvtest
