// The unit of work: a routine's writes commit together when it is done and leave nothing
// behind when it refuses or fails; its outcome comes back as the routine gave it.

#include "AppDatabase.h"
#include "TestMain.h"

#include "data/UnitOfWork.h"
#include "platform/db/RowAccess.h"

#include <QTest>

using tvtest::AppDatabase;

class TestUnitOfWork : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // All three endings write the same two notes first, so the count kept must be 2 or 0. A count
    // of 1 would mean the writes had been split.
    void commitsWholeOrNothing_data()
    {
        QTest::addColumn<QString>("ending");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("rowsKept");
        QTest::newRow("done") << "done" << true << 2;
        QTest::newRow("refused after writing") << "refused" << false << 0;
        QTest::newRow("failed after writing") << "failed" << false << 0;
    }
    void commitsWholeOrNothing()
    {
        QFETCH(QString, ending);
        QFETCH(bool, ok);
        QFETCH(int, rowsKept);
        AppDatabase app;
        const db::Database &db = app.database();
        // The record number is optional. The second note asks for it, and it travels back to the
        // caller through Outcome::done.
        const auto addNote = [&](const QString &text, qint64 *recNo = nullptr) {
            return db::insertRow(db, QStringLiteral("INVNOTES"), {{QStringLiteral("COYCODE"), 1}, {QStringLiteral("NOTE"), text}},
                                 recNo);
        };
        const data::Outcome outcome = data::postTogether(db, [&] {
            qint64 recNo = 0;
            if (!addNote(QStringLiteral("One")) || !addNote(QStringLiteral("Two"), &recNo))
                return data::Outcome::failed(db.lastError());
            // Both rows are already inserted at this point, so a refusal has something to undo.
            // Refusing before the writes would give a count of 0 without testing the rollback.
            if (ending == QLatin1String("refused"))
                return data::Outcome::refused(QStringLiteral("Not today."), 1);
            // No database call has failed here, so the error passed is an empty one. The last
            // check expects the general not-saved message for it.
            if (ending == QLatin1String("failed"))
                return data::Outcome::failed(db::Error{});
            return data::Outcome::done(recNo);
        });
        QCOMPARE(bool(outcome), ok);
        QCOMPARE(app.count(QStringLiteral("INVNOTES")), rowsKept);
        // The count alone is not enough, because a connection also sees its own uncommitted rows.
        // Two rows with the transaction still open would pass the count without having been
        // committed.
        QVERIFY(!db.inTransaction());
        if (ending == QLatin1String("done"))
            QVERIFY(outcome.recNo > 0);  // the routine's own outcome comes back
        if (ending == QLatin1String("refused")) {
            QCOMPARE(outcome.message, QStringLiteral("Not today."));
            QCOMPARE(outcome.beeps, 1);
        }
        if (ending == QLatin1String("failed"))
            QCOMPARE(outcome.message, data::notSavedMessage());
    }
};

TV_TEST_CLASS(TestUnitOfWork)
#include "tst_unitofwork.moc"
