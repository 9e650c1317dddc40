// The journal's frequent reads use the tag declared for them (company, journal, posted), never
// a walk through the company's entries nor a sort: the two lists' pages and counts, the sum
// that JCURRBAL holds, the numbers of an unposted journal and the test for any entry.

#include "AppDatabase.h"
#include "TestMain.h"

#include "ledger/JournalRecords.h"

#include "platform/db/Query.h"

#include <QTest>

namespace {

// Asks SQLite how it would carry out a statement and returns the "detail" text of each plan step.
// On failure the list holds one "failed:" line, which names no index, so the caller's check fails
// and prints the database error.
QStringList planOf(const db::Database &db, const QString &sql)
{
    db::Query q(db, QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
    // Only the parameters that occur in the statement are bound. The statement is planned and not
    // run, so the same "1" does for each of them.
    for (const char *name : {"iCoyCode", "sJCodeCoy", "iPageRows", "iPageStart"})
        if (sql.contains(QLatin1Char(':') + QLatin1String(name)))
            q.bind(QLatin1String(name), QStringLiteral("1"));
    if (!q.open())
        return {QStringLiteral("failed: ") + q.lastError().toString()};
    QStringList out;
    for (; !q.eof(); q.next())
        out << q.str(QStringLiteral("detail"));
    return out;
}

}  // namespace

// These checks read SQLite's own plan wording, not query results. They depend on the index name
// LQJOUTRAN_COYJOURNAL and on the phrases SQLite uses for searches, scans and sorts.
class TestJournalPlans : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void journalReadsUseTheirTag_data()
    {
        using namespace ledger;
        QTest::addColumn<QString>("sql");
        // The WHERE conditions come from the ledger functions, so a change there is tested at
        // once. The columns, ordering and limits are spelled out here and have to be kept in step
        // by hand.
        const QString list = QStringLiteral("SELECT ROWID AS RECNO, JACCTCODE, JDESC, JDATE, JAMOUNT FROM LQJOUTRAN WHERE ");
        QTest::newRow("unposted page") << list + unpostedEntriesWhere()
                                              + QStringLiteral(" ORDER BY ROWID LIMIT :iPageRows OFFSET :iPageStart");
        QTest::newRow("posted page") << list + postedEntriesWhere()
                                            + QStringLiteral(" ORDER BY ROWID LIMIT :iPageRows OFFSET :iPageStart");
        QTest::newRow("unposted count") << QStringLiteral("SELECT COUNT(*) FROM LQJOUTRAN WHERE ") + unpostedEntriesWhere();
        QTest::newRow("posted count") << QStringLiteral("SELECT COUNT(*) FROM LQJOUTRAN WHERE ") + postedEntriesWhere();
        // Counts the entries ahead of a given record. The record number borrows the name iCoyCode
        // because planOf binds that one, and only the shape of the condition matters to the plan.
        QTest::newRow("a row's place") << QStringLiteral("SELECT COUNT(*) FROM LQJOUTRAN WHERE ") + postedEntriesWhere()
                                              + QStringLiteral(" AND ROWID < :iCoyCode");
        QTest::newRow("balance") << QStringLiteral("SELECT TOTAL(JAMOUNT) FROM LQJOUTRAN WHERE ") + unpostedEntriesWhere();
        // Numbers are listed in the order of their first entry. That order is known only after
        // grouping, so this statement is the one allowed to sort.
        QTest::newRow("numbers") << QStringLiteral("SELECT JTRANNO, MIN(ROWID) AS FIRSTROW FROM LQJOUTRAN WHERE ")
                                        + unpostedEntriesWhere() + QStringLiteral(" GROUP BY JTRANNO ORDER BY FIRSTROW");
        QTest::newRow("posting") << QStringLiteral("SELECT ROWID AS RECNO, * FROM LQJOUTRAN WHERE ") + unpostedEntriesWhere()
                                        + QStringLiteral(" ORDER BY ROWID");
        // Names only company and journal, the leading keys of the tag, and stops at the first hit.
        QTest::newRow("any entry") << QStringLiteral("SELECT 1 FROM LQJOUTRAN WHERE COYCODE = :iCoyCode "
                                                     "AND JCODECOY = :sJCodeCoy LIMIT 1");
    }
    void journalReadsUseTheirTag()
    {
        QFETCH(QString, sql);
        tvtest::AppDatabase app;
        const QStringList plan = planOf(app.database(), sql);
        const QString joined = plan.join(QStringLiteral(" | "));
        // SQLite says COVERING when the index alone supplies every column needed, as a count may
        // allow. Neither phrase contains the other, so both are accepted.
        QVERIFY2(joined.contains(QStringLiteral("USING INDEX LQJOUTRAN_COYJOURNAL"))
                     || joined.contains(QStringLiteral("USING COVERING INDEX LQJOUTRAN_COYJOURNAL")),
                 qPrintable(joined));
        // Entries with equal keys lie in an SQLite index in ROWID order, so the pages need no sort
        // of their own. A temporary tree here would mean that order was lost.
        QVERIFY2(!joined.contains(QStringLiteral("TEMP B-TREE FOR ORDER BY")) || sql.contains(QStringLiteral("GROUP BY")),
                 qPrintable(joined));
        // Needed beside the first check, because SQLite can also walk a whole index: "SCAN ...
        // USING INDEX" names the right tag and still reads every entry.
        QVERIFY2(!joined.contains(QStringLiteral("SCAN LQJOUTRAN")), qPrintable(joined));
    }
};

TV_TEST_CLASS(TestJournalPlans)

#include "tst_plans.moc"
