#include "Desktops.h"

#include "AppDatabase.h"

#include <sqlite3.h>

#include <cstring>

namespace tvtest {

db::Database otherDesktop(AppDatabase &app)
{
    return db::Database::open(app.dataFolder(), app.database().schema(), false);
}

JustBeforeNextWrite::JustBeforeNextWrite(const db::Database &db, std::function<void()> other)
    : m_db(db), m_other(std::move(other))
{
    sqlite3_trace_v2(m_db.handle(), SQLITE_TRACE_STMT, &JustBeforeNextWrite::onStatement, this);
}

JustBeforeNextWrite::~JustBeforeNextWrite() { sqlite3_trace_v2(m_db.handle(), 0, nullptr, nullptr); }

// Called as each statement of the connection starts, before it takes any lock.
int JustBeforeNextWrite::onStatement(unsigned, void *self, void *, void *sql)
{
    auto *race = static_cast<JustBeforeNextWrite *>(self);
    const char *text = static_cast<const char *>(sql);
    if (!race->m_ran && text && std::strncmp(text, "BEGIN", 5) == 0) {
        race->m_ran = true;
        race->m_other();
    }
    return 0;
}

KilledAtCommit::KilledAtCommit(const db::Database &db, std::function<void()> look) : m_db(db), m_look(std::move(look))
{
    sqlite3_commit_hook(m_db.handle(), &KilledAtCommit::onCommit, this);
}

KilledAtCommit::~KilledAtCommit() { sqlite3_commit_hook(m_db.handle(), nullptr, nullptr); }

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
