#pragma once

// The index rebuild and the optimiser's packing, as routines the windows and tests call.
//
// Both need the books to themselves: while another desktop or program has the database open
// they change nothing. The rebuild walks its list (MaintenanceLists.h) and recreates each
// table's tags as the schema declares them, in one transaction per table, so a tag is never
// left missing and a tag the books lack is made; a table the books do not hold (another
// system's SECLOG, WOBPWORD) is passed over. Packing compacts the whole database at once (every
// table of the optimiser's list with it); a failure, such as no room for the compacted copy,
// leaves the file as it was.

#include "MaintenanceLists.h"

#include "platform/db/Database.h"

namespace maintenance {

class RebuildObserver {
public:
    virtual ~RebuildObserver();
    virtual void tableStarted(const RebuildEntry &entry) { Q_UNUSED(entry) }
    virtual void tableFailed(const RebuildEntry &entry, const db::Error &error)
    {
        Q_UNUSED(entry)
        Q_UNUSED(error)
    }
    // The progress after a table, succeeded or not: its step.
    virtual void advanced(int steps) { Q_UNUSED(steps) }
};

enum class RebuildResult {
    Complete,     // every table taken succeeded
    NotComplete,  // a table failed: the run stopped there, the tables before it stay rebuilt
    InUse,        // another desktop or program has the books open: nothing was changed
};

RebuildResult rebuildIndexes(db::Database &books, RebuildObserver &observer);

class PackObserver {
public:
    virtual ~PackObserver();
    virtual void tableStarted(const ListEntry &entry) { Q_UNUSED(entry) }
    virtual void tableFailed(const ListEntry &entry, const db::Error &error)
    {
        Q_UNUSED(entry)
        Q_UNUSED(error)
    }
    virtual void advanced(int steps) { Q_UNUSED(steps) }
};

// Steps each table of the optimiser's list advances the progress (of 100).
constexpr int kPackStep = 2;

// True when every table taken succeeded.
bool packTables(db::Database &books, PackObserver &observer);

}  // namespace maintenance
