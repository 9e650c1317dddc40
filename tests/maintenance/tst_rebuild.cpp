// The index rebuild and the packing as routines: the lists they walk with their conditions, a
// dropped tag made again, another system's absent table passed over, a table that fails left
// with every tag it had, and both refusing to touch books that another desktop has open.

#include "BooksFixture.h"
#include "Desktops.h"
#include "TestMain.h"

#include "maintenance/IndexRebuild.h"
#include "maintenance/MaintenanceLists.h"
#include "platform/db/Schema.h"
#include "platform/db/Transaction.h"

#include <QFileInfo>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

using tvtest::AppDatabase;

namespace {

struct RebuildSeen : maintenance::RebuildObserver {
    QStringList started;
    QStringList failed;
    int steps = 0;
    void tableStarted(const maintenance::RebuildEntry &entry) override { started << entry.statusText; }
    void tableFailed(const maintenance::RebuildEntry &entry, const db::Error &) override { failed << entry.failureMessage; }
    void advanced(int s) override { steps += s; }
};

struct PackSeen : maintenance::PackObserver {
    QStringList started;
    QStringList failed;
    int steps = 0;
    void tableStarted(const maintenance::ListEntry &entry) override { started << entry.fileName; }
    void tableFailed(const maintenance::ListEntry &entry, const db::Error &) override { failed << entry.fileName; }
    void advanced(int s) override { steps += s; }
};

QStringList indexesOf(const db::Database &books, const QString &table)
{
    // The tags the books hold, as the engine's catalogue names them (either engine).
    QStringList out = books.indexNames(table);
    out.sort();
    return out;
}

// Every table's rows; the totals the engine keeps (which a rebuild fills again from their
// rows, in its own order and adding in its own order) by their groups and to the cent.
QMap<QString, QStringList> rowsAndTotals(const db::Database &books)
{
    QMap<QString, QStringList> out = tvtest::tableRows(books);
    for (const db::TableDef *t : books.schema().tables()) {
        if (!t->keptTotals() || !out.contains(t->name()))
            continue;
        QStringList &rows = out[t->name()];
        rows.clear();
        std::vector<QVariantList> kept;
        // The declared fields by name (the server keeps the record number among the columns).
        QStringList columns;
        for (const db::FieldDef &f : t->fields())
            columns << QLatin1Char('"') + f.name + QLatin1Char('"');
        books.selectRows(QStringLiteral("SELECT %1 FROM \"%2\"").arg(columns.join(QStringLiteral(", ")), t->name()), {}, kept);
        for (const QVariantList &row : kept) {
            QStringList fields;
            for (int i = 0; i < row.size(); ++i)
                fields << (t->fields().at(i).type == db::FieldType::Double ? QString::number(row[i].toDouble(), 'f', 2)
                                                                           : row[i].toString());
            rows << fields.join(QLatin1Char('|'));
        }
        rows.sort();
    }
    return out;
}

QStringList declaredIndexes(const db::Database &books, const QString &table)
{
    const db::TableDef &t = books.schema().table(table);
    QStringList out;
    for (const db::TagDef &tag : t.tagDefs())
        out << t.indexName(tag);
    out.sort();
    return out;
}

}  // namespace

class TestRebuild : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theListsAndTheirRuns_data()
    {
        QTest::addColumn<bool>("jobs");
        QTest::addColumn<bool>("hospitality");
        QTest::addColumn<int>("rebuilt");
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("packed");
        QTest::newRow("neither marker") << false << false << 31 << 94 << 33;
        QTest::newRow("TIMCODE") << true << false << 45 << 126 << 39;
        QTest::newRow("HOSPBTN") << false << true << 31 << 94 << 35;
        QTest::newRow("both") << true << true << 45 << 126 << 41;
    }

    void theListsAndTheirRuns()
    {
        QFETCH(bool, jobs);
        QFETCH(bool, hospitality);
        QFETCH(int, rebuilt);
        QFETCH(int, steps);
        QFETCH(int, packed);
        AppDatabase app;
        if (jobs)
            app.createTable(QStringLiteral("TIMCODE"));
        // The marker of the hospitality buttons is a table of another program, of no fields here.
        if (hospitality)
            QVERIFY(app.database().exec(QStringLiteral("CREATE TABLE HOSPBTN (BTNNO INTEGER)")));
        QCOMPARE(maintenance::indexRebuildList().size(), 45);
        QCOMPARE(maintenance::optimiserList().size(), 41);
        QCOMPARE(maintenance::indexRebuildSteps(), 126);
        const QList<maintenance::RebuildEntry> rebuild = maintenance::admittedRebuildEntries(app.database());
        QCOMPARE(rebuild.size(), rebuilt);
        int sum = 0;
        for (const maintenance::RebuildEntry &e : rebuild)
            sum += e.step;
        QCOMPARE(sum, steps);
        QCOMPARE(maintenance::admittedOptimiserEntries(app.database()).size(), packed);
        // Every table of both lists is one the books know.
        for (const maintenance::RebuildEntry &e : maintenance::indexRebuildList())
            QVERIFY2(app.database().schema().find(e.table), qPrintable(e.table));
        for (const maintenance::ListEntry &e : maintenance::optimiserList())
            QVERIFY2(app.database().schema().find(e.table), qPrintable(e.table));

        RebuildSeen seen;
        QCOMPARE(maintenance::rebuildIndexes(app.database(), seen), maintenance::RebuildResult::Complete);
        QCOMPARE(seen.started.size(), rebuilt);
        QCOMPARE(seen.steps, steps);
        QVERIFY(seen.failed.isEmpty());
        QCOMPARE(seen.started.front(), QStringLiteral("Rebuilding Department table"));
        QCOMPARE(seen.started.back(), jobs ? QStringLiteral("Rebuilding customer items history table")
                                           : QStringLiteral("Rebuilding user profiles"));
        PackSeen packing;
        QVERIFY(maintenance::packTables(app.database(), packing));
        QCOMPARE(packing.started.size(), packed);
        QCOMPARE(packing.steps, 2 * packed);
        QCOMPARE(packing.started.front(), QStringLiteral("LQACCBUD.DBF"));
    }

    void aDroppedTagIsMadeAgain()
    {
        AppDatabase app;
        tvtest::fillBooks(app, QStringLiteral("tags"), 200);
        db::Database &books = app.database();
        QVERIFY(!books.tableExists(QStringLiteral("SECLOG")));
        const QString dropped = books.schema().table(QStringLiteral("LQACTTR")).indexName(
            *books.schema().table(QStringLiteral("LQACTTR")).findTag(QStringLiteral("ACCTCODE")));
        QVERIFY(books.exec(QStringLiteral("DROP INDEX \"%1\"").arg(dropped)));
        QVERIFY(!indexesOf(books, QStringLiteral("LQACTTR")).contains(dropped));
        const QMap<QString, QStringList> rows = rowsAndTotals(books);

        RebuildSeen seen;
        QCOMPARE(maintenance::rebuildIndexes(books, seen), maintenance::RebuildResult::Complete);
        QVERIFY(seen.started.contains(QStringLiteral("Rebuilding Security Log.")));  // passed over, not failed
        QVERIFY(seen.failed.isEmpty());
        for (const maintenance::RebuildEntry &e : maintenance::admittedRebuildEntries(books))
            if (books.tableExists(e.table))
                QCOMPARE(indexesOf(books, e.table), declaredIndexes(books, e.table));
        QCOMPARE(rowsAndTotals(books), rows);
        // Twice in a row, the same.
        RebuildSeen again;
        QCOMPARE(maintenance::rebuildIndexes(books, again), maintenance::RebuildResult::Complete);
        QCOMPARE(again.started, seen.started);
    }

    // A table whose tags cannot be made (here a name another table's index holds) fails alone:
    // the run stops there, with that table's tags as they were and the tables before rebuilt.
    void aTableThatFailsKeepsItsTags()
    {
        AppDatabase app;
        db::Database &books = app.database();
        const db::TableDef &banks = books.schema().table(QStringLiteral("LQBKHDR"));
        const QString taken = banks.indexName(*banks.findTag(QStringLiteral("BANKCODE")));
        QVERIFY(books.exec(QStringLiteral("DROP INDEX \"%1\"").arg(taken)));
        QVERIFY(books.exec(QStringLiteral("CREATE INDEX \"%1\" ON MATERIALS (MATCODECOY)").arg(taken)));
        const QStringList before = indexesOf(books, QStringLiteral("LQBKHDR"));
        QVERIFY(!before.isEmpty());

        RebuildSeen seen;
        QCOMPARE(maintenance::rebuildIndexes(books, seen), maintenance::RebuildResult::NotComplete);
        QCOMPARE(seen.failed, QStringList{QStringLiteral("Unable to rebuild Bank Names table!")});
        QCOMPARE(seen.started.size(), 3);
        QCOMPARE(seen.steps, 9);
        QCOMPARE(indexesOf(books, QStringLiteral("LQBKHDR")), before);
        QCOMPARE(indexesOf(books, QStringLiteral("LQCOY")), declaredIndexes(books, QStringLiteral("LQCOY")));
    }

    void packingGivesTheRoomBack()
    {
        AppDatabase app;
        tvtest::fillBooks(app, QStringLiteral("packed"), 20000);
        db::Database &books = app.database();
        QVERIFY(books.write(QStringLiteral("DELETE FROM LQACTTR WHERE \"DESC\" LIKE 'Journal line %'"), {}));
        const QMap<QString, QStringList> rows = tvtest::tableRows(books);
        const qint64 before = books.sizeInBytes();

        // No room for the compacted copy (here: the largest file the process may write is
        // smaller than it): nothing changes. SQLite's alone: a server compacts its own files.
        if (!books.isServer()) {
            struct rlimit limits{};
            QCOMPARE(::getrlimit(RLIMIT_FSIZE, &limits), 0);
            auto *const previous = std::signal(SIGXFSZ, SIG_IGN);
            struct rlimit small = limits;
            small.rlim_cur = rlim_t(before / 8);
            QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
            PackSeen full;
            const bool packed = maintenance::packTables(books, full);
            ::setrlimit(RLIMIT_FSIZE, &limits);
            std::signal(SIGXFSZ, previous);
            QVERIFY(!packed);
            QCOMPARE(full.failed, QStringList{QStringLiteral("LQACCBUD.DBF")});
            QCOMPARE(books.sizeInBytes(), before);
            QCOMPARE(tvtest::tableRows(books), rows);
        }

        PackSeen seen;
        QVERIFY(maintenance::packTables(books, seen));
        // The file gives the room back (a server keeps the room of its tables for their new rows).
        if (!books.isServer()) {
            QVERIFY2(books.sizeInBytes() < before / 2, qPrintable(QString::number(books.sizeInBytes())));
            QCOMPARE(QFileInfo(books.filePath() + QStringLiteral("-wal")).size(), 0);
        }
        QCOMPARE(tvtest::tableRows(books), rows);
    }

    void notWhileAnotherDesktopHasTheBooks()
    {
        AppDatabase app;
        tvtest::fillBooks(app, QStringLiteral("held"), 100);
        db::Database &books = app.database();
        QVERIFY(books.write(QStringLiteral("DELETE FROM LQACTTR WHERE \"DESC\" LIKE 'Journal line %'"), {}));
        // (A desktop that opens the books makes the tags they lack: it opens first.)
        const db::Database other = tvtest::otherDesktop(app);
        QVERIFY(other.isOpen());
        const QString dropped = books.schema().table(QStringLiteral("LQCOY")).indexName(
            *books.schema().table(QStringLiteral("LQCOY")).findTag(QStringLiteral("BRANCH")));
        QVERIFY(books.exec(QStringLiteral("DROP INDEX \"%1\"").arg(dropped)));
        const qint64 size = books.sizeInBytes();

        RebuildSeen seen;
        QCOMPARE(maintenance::rebuildIndexes(books, seen), maintenance::RebuildResult::InUse);
        QVERIFY(seen.started.isEmpty());
        QVERIFY(!indexesOf(books, QStringLiteral("LQCOY")).contains(dropped));

        PackSeen packing;
        QVERIFY(!maintenance::packTables(books, packing));
        QCOMPARE(packing.failed, QStringList{QStringLiteral("LQACCBUD.DBF")});
        QCOMPARE(packing.started, QStringList{QStringLiteral("LQACCBUD.DBF")});
        QCOMPARE(books.sizeInBytes(), size);
    }
};

TV_TEST_CLASS(TestRebuild)

#include "tst_rebuild.moc"
