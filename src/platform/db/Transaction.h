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

}  // namespace db
