#pragma once

// A scoped transaction: everything posted through the database while it lives commits together
// when commit() is called, and is rolled back when the guard goes out of scope without it (an
// early return, a failed post, an exception). A guard made while another is open joins it: the
// work commits with the outermost guard, and an inner guard that is not committed makes the
// whole transaction roll back.
//
//     db::Transaction tx(db);
//     if (!tx.isActive()) return report(tx.lastError());
//     if (!line.post() || !journal.post()) return report(...);   // rolled back
//     if (!tx.commit()) return report(tx.lastError());

#include "Database.h"

namespace db {

class Transaction {
public:
    explicit Transaction(const Database &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    // False when the transaction could not begin (another program holds the write lock).
    bool isActive() const { return m_active; }
    bool commit();
    void rollback();
    Error lastError() const { return m_error; }

private:
    Database m_db;
    bool m_active = false;
    Error m_error;
};

// A read transaction: every read made while it lives sees the books as they stood at its first
// read, whatever another desktop posts meanwhile, so that figures read one after another belong
// together. It holds no writer back (SQLite's write-ahead log; a server's repeatable-read
// snapshot). One made while the connection is inside a transaction, or inside another
// snapshot, joins it.
class ReadSnapshot {
public:
    explicit ReadSnapshot(const Database &db);
    ~ReadSnapshot();
    ReadSnapshot(const ReadSnapshot &) = delete;
    ReadSnapshot &operator=(const ReadSnapshot &) = delete;

    bool isActive() const { return m_active; }
    Error lastError() const { return m_error; }
    // Ends the snapshot before the guard goes (nothing to commit: it only read).
    void finish();

private:
    Database m_db;
    bool m_active = false;
    bool m_own = false;
    Error m_error;
};

}  // namespace db
