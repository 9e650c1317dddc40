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
    if (m_db.handle())
        sqlite3_commit_hook(m_db.handle(), &KilledAtCommit::onCommit, this);
    else if (m_db.isServer())
        m_db.setStatementObserver([this](const QString &sql) { onServerStatement(sql); });
}

KilledAtCommit::~KilledAtCommit()
{
    if (m_db.handle())
        sqlite3_commit_hook(m_db.handle(), nullptr, nullptr);
    else if (m_db.isServer())
        m_db.setStatementObserver({});
}

// Told of each statement as the engine is about to send it: a write transaction begins with
// "BEGIN" (a read snapshot with "BEGIN ISOLATION ...") and ends with a statement ending in
// "COMMIT". At that commit the connection's server process ends itself, its transaction open.
void KilledAtCommit::onServerStatement(const QString &sql)
{
    if (sql.startsWith(QLatin1String("BEGIN ISOLATION"))) {
        m_writing = false;
    } else if (sql.startsWith(QLatin1String("BEGIN"))) {
        m_writing = true;
    } else if (m_writing && sql.endsWith(QLatin1String("COMMIT"))) {
        m_writing = false;
        if (m_ran)
            return;
        m_ran = true;
        m_look();
        // (This statement comes here too, and matches nothing above.)
        QVariantList row;
        bool found = false;
        m_db.selectRow(QStringLiteral("SELECT pg_terminate_backend(pg_backend_pid())"), {}, row, found);
    }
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
