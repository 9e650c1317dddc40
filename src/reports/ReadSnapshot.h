#pragma once

// One read transaction over the reads of a statement: every read made while a ReadSnapshot
// lives sees the books as they stood at its first read, whatever another desktop posts
// meanwhile, so that figures read one after another (the trial balance's sums, the two halves
// of a balance sheet) always belong together. It takes no lock that holds a writer back: in the
// database's write-ahead mode a reader keeps its snapshot while others commit.
//
//     reports::ReadSnapshot snapshot(db);
//     if (!snapshot.isActive()) return fail(snapshot.lastError());
//     ...every read of the report...
//     snapshot.finish();   // or let it go out of scope
//
// A snapshot made while the connection is already inside a transaction (a write transaction,
// or another snapshot) joins it.

#include "platform/db/Database.h"

namespace reports {

class ReadSnapshot {
public:
    explicit ReadSnapshot(const db::Database &db);
    ~ReadSnapshot();
    ReadSnapshot(const ReadSnapshot &) = delete;
    ReadSnapshot &operator=(const ReadSnapshot &) = delete;

    // False when the read transaction could not begin.
    bool isActive() const { return m_active; }
    db::Error lastError() const { return m_error; }
    // Ends the read transaction (nothing for a snapshot that joined another).
    void finish();

private:
    db::Database m_db;
    bool m_active = false;
    bool m_own = false;
    db::Error m_error;
};

}  // namespace reports
