#include "IndexRebuild.h"

#include "platform/db/Schema.h"

namespace maintenance {

RebuildObserver::~RebuildObserver() = default;
PackObserver::~PackObserver() = default;

RebuildResult rebuildIndexes(db::Database &books, RebuildObserver &observer)
{
    const auto exclusive = books.tryExclusive();
    if (!exclusive)
        return RebuildResult::InUse;
    // The job tables are taken only when the books hold TIMCODE, tested once.
    for (const RebuildEntry &entry : admittedRebuildEntries(books)) {
        observer.tableStarted(entry);
        // A table another system keeps beside ours, and not there, has no tags to rebuild.
        const bool present = books.tableExists(entry.table) && books.schema().find(entry.table);
        if (present && !books.rebuildTags(entry.table)) {
            observer.tableFailed(entry, books.lastError());
            observer.advanced(entry.step);
            return RebuildResult::NotComplete;
        }
        observer.advanced(entry.step);
    }
    return RebuildResult::Complete;
}

bool packTables(db::Database &books, PackObserver &observer)
{
    const QList<ListEntry> entries = admittedOptimiserEntries(books);
    if (entries.isEmpty())
        return true;
    // The database packs as one file: the work is done at the first table of the list, and the
    // others are then already packed.
    observer.tableStarted(entries.front());
    observer.advanced(kPackStep);
    const auto exclusive = books.tryExclusive();
    if (!exclusive || !books.pack()) {
        observer.tableFailed(entries.front(), books.lastError());
        return false;
    }
    for (qsizetype i = 1; i < entries.size(); ++i) {
        observer.tableStarted(entries[i]);
        observer.advanced(kPackStep);
    }
    return true;
}

}  // namespace maintenance
