/*
 * Copies a whole set of books into another database and compares two sets row by row. Both
 * routines walk the schema's tables, read rows in pages by ascending record number, and pass
 * values through storedValue(), so a copy and its check see fields in the same form. The copy
 * reads under a snapshot and writes under a transaction: tables first, then the kept totals worked
 * from them, then the files, then the commit. The comparison merges the two ordered row streams
 * and stops once its limit of differences is reached.
 */
#include "BooksCopy.h"

#include "DataFiles.h"
#include "Engine.h"
#include "Transaction.h"
#include "Values.h"

#include <QSet>

#include <algorithm>
#include <vector>

namespace db {

namespace {

// Rows read and written at a time: a page of the source by record number, and the rows of one
// INSERT. SQLite takes at most 32,766 values in one statement; on a server the description of a
// prepared statement's values (four bytes each) must stay under the 30,000 bytes that libpq
// takes in one message of that kind: past that it drops the connection.
constexpr int kPageRows = 2000;
// At four bytes each, 7,000 values take 28,000 bytes, which stays below the 30,000 limit with some
// room.
constexpr int kMostValues = 7000;

// The order here, rowid and then the fields, must match the order in which copyBooks() fills the
// values of each row.
QString columnList(const Dialect &dialect, const TableDef &t)
{
    QStringList cols{QStringLiteral("rowid")};
    for (const FieldDef &f : t.fields())
        cols << dialect.name(f.name);
    return cols.join(QStringLiteral(", "));
}

// The table's rows after a record number, a page at a time, in record-number order: the record
// number first, then the fields in record order (the columns the table has; a missing one
// reads as its type's empty value).
bool readPage(const Database &db, const TableDef &t, const QSet<QString> &have, qint64 after,
              std::vector<QVariantList> &rows)
{
    // A column the table lacks is selected as NULL, so field f is at position f + 1 whatever the
    // table's age.
    QStringList cols{QStringLiteral("rowid")};
    for (const FieldDef &f : t.fields())
        cols << (have.contains(f.name) ? db.dialect().name(f.name) : QStringLiteral("NULL"));
    // Continuing from the last record number, not from an offset, keeps later pages as quick as
    // the first and is not upset by gaps in the numbering.
    return db.selectRows(QStringLiteral("SELECT %1 FROM %2 WHERE rowid > ? ORDER BY rowid LIMIT %3")
                             .arg(cols.join(QStringLiteral(", ")), db.dialect().name(t.name()))
                             .arg(kPageRows),
                         {after}, rows);
}

// Folds the cause into one readable sentence and clears its code and state, so the caller gets the
// message without the engine's own error numbers.
Error fail(const QString &text, const Error &cause = {})
{
    Error e = cause;
    e.text = cause.isSet() ? text + QStringLiteral(": ") + cause.cause() : text;
    e.code = 0;
    e.state.clear();
    return e;
}

}  // namespace

bool copyBooks(const Database &from, const Database &to, const CopyOptions &options, CopyReport *report, Error *error)
{
    // Counted locally and handed to `report` only after the commit, so a failed copy leaves the
    // caller's report unchanged.
    CopyReport done;
    const auto failed = [&](const Error &e) {
        if (error)
            *error = e;
        return false;
    };
    if (!from.isOpen() || !to.isOpen())
        return failed(fail(QStringLiteral("Both books must be open to copy them.")));
    // The target's tables are emptied before they are filled, so copying books onto themselves
    // would delete the rows about to be read.
    if (from == to || from.location() == to.location())
        return failed(fail(QStringLiteral("The books cannot be copied onto themselves.")));
    const Schema &schema = to.schema();
    // Both maps, table name to column names, are taken once, before anything is written; `target`
    // therefore does not include tables made further down.
    const QHash<QString, QSet<QString>> source = from.engineImpl()->columns();
    const QHash<QString, QSet<QString>> target = to.engineImpl()->columns();

    // Books that hold what someone posted are not written over by mistake.
    if (!to.madeBlank() && !options.replace) {
        // One row in any schema table is enough to refuse, and this happens before the transaction
        // starts.
        for (const TableDef *t : schema.tables()) {
            if (!target.contains(t->name()))
                continue;
            QVariantList row;
            bool found = false;
            if (!to.selectRow(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(to.dialect().name(t->name())), {}, row, found))
                return failed(fail(QStringLiteral("The books at %1 cannot be read").arg(to.location()), to.lastError()));
            if (found)
                return failed(fail(QStringLiteral("The books at %1 already hold rows (%2): they are not written over.")
                                       .arg(to.location(), t->name())));
        }
    }

    // Held until after the commit, so that all tables come from the same moment even while others
    // post to the source.
    ReadSnapshot snapshot(from);
    if (!snapshot.isActive())
        return failed(fail(QStringLiteral("The books at %1 cannot be read").arg(from.location()), snapshot.lastError()));
    Transaction tx(to);
    if (!tx.isActive())
        return failed(fail(QStringLiteral("The books at %1 cannot be written").arg(to.location()), tx.lastError()));

    // Kept totals are not copied: they are filled from the copied rows at the end, which is
    // also quicker than moving them with every row written.
    Database writable = to;
    if (!writable.pauseKeptTotals())
        return failed(fail(QStringLiteral("The books at %1 cannot be written").arg(to.location()), to.lastError()));
    for (const TableDef *t : schema.tables()) {
        const auto have = source.constFind(t->name());
        if (have == source.constEnd() || t->keptTotals())
            continue;  // a table the source never had, or one kept from the others
        if (!target.contains(t->name()) && !writable.createTable(t->name()))
            return failed(fail(QStringLiteral("The table %1 cannot be made at %2").arg(t->name(), to.location()),
                               to.lastError()));
        // Clearing the table first also frees its record numbers, which the copied rows bring with
        // them.
        if (!to.write(QStringLiteral("DELETE FROM %1").arg(to.dialect().name(t->name())), {}))
            return failed(fail(QStringLiteral("The table %1 at %2 cannot be emptied").arg(t->name(), to.location()),
                               to.lastError()));
        const int width = int(t->fields().size()) + 1;
        // A table of 20 fields has 21 values a row, so 7000 / 21 gives 333 rows an INSERT and a
        // full page takes 7 statements. With 4 fields the quotient is 1400 and the cap of 500
        // applies. The lower bound of 1 keeps the loop below moving for an extremely wide table.
        const int perInsert = std::max(1, std::min(500, kMostValues / width));
        const QString head =
            QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(to.dialect().name(t->name()), columnList(to.dialect(), *t));
        QStringList marks;
        for (int i = 0; i < width; ++i)
            marks << QStringLiteral("?");
        const QString one = QLatin1Char('(') + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
        qint64 after = 0, rows = 0;
        for (;;) {
            std::vector<QVariantList> page;
            if (!readPage(from, *t, *have, after, page))
                return failed(fail(QStringLiteral("The table %1 at %2 cannot be read").arg(t->name(), from.location()),
                                   from.lastError()));
            if (page.empty())
                break;
            for (size_t start = 0; start < page.size(); start += size_t(perInsert)) {
                const size_t end = std::min(page.size(), start + size_t(perInsert));
                QStringList groups;
                QVariantList values;
                values.reserve(int(end - start) * width);
                for (size_t r = start; r < end; ++r) {
                    groups << one;
                    const QVariantList &row = page[r];
                    // The source's record number is written explicitly, so links between rows that
                    // rest on it still hold.
                    values << row.value(0);
                    for (int f = 0; f < t->fields().size(); ++f)
                        values << storedValue(t->fields()[f], row.value(f + 1));
                }
                if (!to.write(head + groups.join(QStringLiteral(", ")), values))
                    return failed(fail(QStringLiteral("The rows of %1 cannot be written at %2").arg(t->name(), to.location()),
                                       to.lastError()));
            }
            rows += qint64(page.size());
            after = page.back().value(0).toLongLong();
            // A short page is the last one: 4,500 rows end with the third page of 500. A table of
            // exactly 2,000 rows needs a second read, which comes back empty and ends the loop
            // above.
            if (int(page.size()) < kPageRows)
                break;
        }
        Error renumbered;
        // In PostgreSQL, rows inserted with explicit numbers do not advance a sequence, so the
        // numbering is set once the table is filled; otherwise a new row could be given a number
        // already in use.
        if (!to.engineImpl()->renumberAfter(t->name(), renumbered))
            return failed(fail(QStringLiteral("The record numbers of %1 cannot be set at %2").arg(t->name(), to.location()),
                               renumbered));
        ++done.tables;
        done.rows += rows;
        // Progress is told before the commit, so a table reported here can still be undone by a
        // later failure.
        if (options.progress)
            options.progress(t->name(), rows);
    }

    // Tables the source never had, made in the target since (another program's table whose
    // presence switches a feature on): gone, as they were not there when the source was taken.
    if (options.replace && options.exact)
        for (const TableDef *t : schema.tables()) {
            if (!target.contains(t->name()) || source.contains(t->name()) || t->keptTotals())
                continue;
            if (!to.exec(QStringLiteral("DROP TABLE %1").arg(to.dialect().name(t->name()))))
                return failed(fail(QStringLiteral("The table %1 at %2 cannot be removed").arg(t->name(), to.location()),
                                   to.lastError()));
        }

    // Has to follow the copying and dropping of tables, since the totals are worked from the rows
    // as they now stand.
    if (!writable.refillKeptTotals())
        return failed(fail(QStringLiteral("The kept totals cannot be filled at %1").arg(to.location()), to.lastError()));

    // The files of the data folder: the target's go, the source's come (on a server, rows of
    // the same transaction).
    for (const QString &name : options.files ? files::all(to) : QStringList()) {
        QString why;
        if (!files::remove(to, name, &why))
            return failed(fail(QStringLiteral("The file %1 at %2 cannot be replaced: %3").arg(name, to.location(), why)));
    }
    for (const QString &name : options.files ? files::all(from) : QStringList()) {
        QString why;
        const std::optional<QByteArray> bytes = files::read(from, name, &why);
        // Tests whether the read succeeded, not whether there is content, so an empty file is
        // copied as an empty file.
        if (!bytes)
            return failed(fail(QStringLiteral("The file %1 at %2 cannot be read: %3").arg(name, from.location(), why)));
        if (!files::write(to, name, *bytes, &why))
            return failed(fail(QStringLiteral("The file %1 cannot be written at %2: %3").arg(name, to.location(), why)));
        ++done.files;
        // A count of -1 tells the callback that this name is a file and not a table.
        if (options.progress)
            options.progress(name, -1);
    }

    if (!tx.commit())
        return failed(fail(QStringLiteral("The copy at %1 could not be saved").arg(to.location()), tx.lastError()));
    snapshot.finish();
    // Reached only after a successful commit, so a failed copy does not mark the target as filled.
    to.markFilled();
    if (report)
        *report = done;
    return true;
}

QList<Difference> compareBooks(const Database &a, const Database &b, int limit, Error *error)
{
    QList<Difference> out;
    if (!a.isOpen() || !b.isOpen()) {
        if (error)
            *error = fail(QStringLiteral("Both books must be open to compare them."));
        return out;
    }
    // The limit is checked both here, to end the loops early, and in add(), because a single row
    // can yield several differences.
    const auto full = [&] { return out.size() >= limit; };
    const auto add = [&](const QString &table, qint64 recNo, const QString &field, const QString &what) {
        if (!full())
            out << Difference{table, recNo, field, what};
    };
    const QString aName = QStringLiteral("the first books"), bName = QStringLiteral("the second books");
    ReadSnapshot sa(a), sb(b);
    const QHash<QString, QSet<QString>> ca = a.engineImpl()->columns();
    const QHash<QString, QSet<QString>> cb = b.engineImpl()->columns();
    for (const TableDef *t : a.schema().tables()) {
        if (full())
            break;
        const bool inA = ca.contains(t->name()), inB = cb.contains(t->name());
        if ((!inA && !inB) || t->keptTotals())
            continue;  // kept totals are made from the rows, which are compared
        // A table missing on one side counts as one difference with record number 0, instead of
        // one for each of its rows.
        if (inA != inB) {
            add(t->name(), 0, {}, QStringLiteral("the table is only in %1").arg(inA ? aName : bName));
            continue;
        }
        qint64 after = 0;
        std::vector<QVariantList> pa, pb;
        size_t ia = 0, ib = 0;
        bool doneA = false, doneB = false;
        // Loads the next page of one side once the current page is used up, and returns false only
        // when the read fails. `done` must be tested before reading: after an empty page the start
        // falls back to `after`, which is 0, and the table would be read again from its beginning.
        const auto refill = [&](const Database &db, const QSet<QString> &have, std::vector<QVariantList> &page, size_t &i,
                                bool &done) {
            if (i < page.size() || done)
                return true;
            const qint64 from = page.empty() ? after : page.back().value(0).toLongLong();
            page.clear();
            i = 0;
            if (!readPage(db, *t, have, from, page)) {
                if (error)
                    *error = fail(QStringLiteral("The table %1 cannot be read").arg(t->name()), db.lastError());
                return false;
            }
            done = page.empty();
            return true;
        };
        for (;;) {
            // A failed read returns the differences found so far, so the caller must look at
            // `error` before relying on the list.
            if (!refill(a, ca.value(t->name()), pa, ia, doneA) || !refill(b, cb.value(t->name()), pb, ib, doneB))
                return out;
            if ((doneA && doneB) || full())
                break;
            // The -1 of a finished side is only a filler; the conditions below test the done flags
            // before they compare the numbers.
            const qint64 ra = doneA ? -1 : pa[ia].value(0).toLongLong();
            const qint64 rb = doneB ? -1 : pb[ib].value(0).toLongLong();
            // Merges two ascending streams. With rows 1, 2, 4 against 1, 3, 4, the 1s are
            // compared, 2 is only in the first, 3 only in the second, and then the 4s are
            // compared. Only the side with the lower number moves on.
            if (doneB || (!doneA && ra < rb)) {
                add(t->name(), ra, {}, QStringLiteral("row %1 is only in %2").arg(ra).arg(aName));
                ++ia;
                continue;
            }
            if (doneA || rb < ra) {
                add(t->name(), rb, {}, QStringLiteral("row %1 is only in %2").arg(rb).arg(bName));
                ++ib;
                continue;
            }
            for (int f = 0; f < t->fields().size(); ++f) {
                const FieldDef &field = t->fields()[f];
                // Both values are normalised first, so a column missing on one side compares as
                // its type's empty value and is no difference when the other side is empty too.
                const QVariant va = storedValue(field, pa[ia].value(f + 1)), vb = storedValue(field, pb[ib].value(f + 1));
                if (compareStored(va, vb) != 0)
                    add(t->name(), ra, field.name,
                        QStringLiteral("row %1, %2: %3 / %4").arg(ra).arg(field.name, va.toString(), vb.toString()));
            }
            ++ia;
            ++ib;
        }
    }
    const QStringList fa = files::all(a), fb = files::all(b);
    for (const QString &name : fa) {
        if (full())
            break;
        // Names are matched without regard to case, so the same file spelled differently on the
        // two sides is compared and not reported as missing twice.
        const auto other = std::find_if(fb.begin(), fb.end(), [&](const QString &n) { return n.compare(name, Qt::CaseInsensitive) == 0; });
        if (other == fb.end()) {
            add({}, 0, name, QStringLiteral("the file %1 is only in %2").arg(name, aName));
            continue;
        }
        if (files::read(a, name) != files::read(b, *other))
            add({}, 0, name, QStringLiteral("the file %1 differs").arg(name));
    }
    // Only names lacking in the first books are left to report here; files present in both were
    // compared in the loop above.
    for (const QString &name : fb)
        if (!full() && std::none_of(fa.begin(), fa.end(), [&](const QString &n) { return n.compare(name, Qt::CaseInsensitive) == 0; }))
            add({}, 0, name, QStringLiteral("the file %1 is only in %2").arg(name, bName));
    return out;
}

}  // namespace db
