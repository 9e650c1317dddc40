#pragma once

// One read transaction over the reads of a statement: every read made while a ReadSnapshot
// lives sees the books as they stood at its first read, whatever another desktop posts
// meanwhile, so that figures read one after another (the trial balance's sums, the two halves
// of a balance sheet) always belong together. It takes no lock that holds a writer back.
//
//     reports::ReadSnapshot snapshot(db);
//     if (!snapshot.isActive()) return fail(snapshot.lastError());
//     ...every read of the report...
//     snapshot.finish();   // or let it go out of scope
//
// A snapshot made while the connection is already inside a transaction (a write transaction,
// or another snapshot) joins it. The engine layer keeps it on both engines (db::ReadSnapshot).

#include "platform/db/Transaction.h"

namespace reports {

using ReadSnapshot = db::ReadSnapshot;

}  // namespace reports
