#include "ReadSnapshot.h"

#include <QList>

namespace reports {

namespace {

// The connections a snapshot of this program holds open.
QList<db::Database> &openSnapshots()
{
    static QList<db::Database> open;
    return open;
}

}  // namespace

ReadSnapshot::ReadSnapshot(const db::Database &db) : m_db(db)
{
    if (!m_db.isOpen()) {
        m_error = db::Database::lastOpenError();
        return;
    }
    if (m_db.inTransaction() || openSnapshots().contains(m_db)) {
        m_active = true;
        return;
    }
    // A deferred transaction: its snapshot is taken by its first read.
    if (!m_db.exec(QStringLiteral("BEGIN"))) {
        m_error = m_db.lastError();
        return;
    }
    openSnapshots() << m_db;
    m_active = true;
    m_own = true;
}

ReadSnapshot::~ReadSnapshot() { finish(); }

void ReadSnapshot::finish()
{
    if (!m_own)
        return;
    m_own = false;
    openSnapshots().removeOne(m_db);
    // Nothing was written: a failed end only needs the transaction gone.
    if (!m_db.exec(QStringLiteral("COMMIT")))
        m_db.exec(QStringLiteral("ROLLBACK"));
}

}  // namespace reports
