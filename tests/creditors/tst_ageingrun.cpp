// The aged creditors run: what is due by a date, aged by calendar month of the due date into
// the work table under the run's key; the work table emptied afterwards.

#include "CreditorFixture.h"
#include "TestMain.h"

#include "creditors/AgeingRun.h"
#include "data/DebtorKeys.h"
#include "platform/db/Schema.h"

#include <QTest>

using namespace creditors;
using tvtest::CreditorFixture;

class TestAgedCreditors : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void bucketOfADate_data()
    {
        QTest::addColumn<QDate>("reference");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("bucket");
        QTest::newRow("same month") << QDate(2024, 6, 15) << QDate(2024, 6, 1) << 0;
        QTest::newRow("month before") << QDate(2024, 6, 15) << QDate(2024, 5, 31) << 1;
        QTest::newRow("two months before") << QDate(2024, 6, 15) << QDate(2024, 4, 1) << 2;
        QTest::newRow("three months before") << QDate(2024, 6, 15) << QDate(2024, 3, 20) << 3;
        QTest::newRow("years before") << QDate(2024, 6, 15) << QDate(2019, 9, 1) << 3;
        QTest::newRow("December before a January") << QDate(2024, 1, 5) << QDate(2023, 12, 31) << 1;
        QTest::newRow("November before a January") << QDate(2024, 1, 5) << QDate(2023, 11, 2) << 2;
        QTest::newRow("December before a February") << QDate(2024, 2, 5) << QDate(2023, 12, 2) << 2;
        QTest::newRow("October before a January") << QDate(2024, 1, 5) << QDate(2023, 10, 30) << 3;
        QTest::newRow("later month") << QDate(2024, 6, 15) << QDate(2024, 7, 1) << -1;
    }
    void bucketOfADate()
    {
        QFETCH(QDate, reference);
        QFETCH(QDate, date);
        QFETCH(int, bucket);
        QCOMPARE(ageingBucket(reference, date), bucket);
    }

    void runAgesWhatIsDue()
    {
        CreditorFixture app;
        const QDate dueBy(2024, 6, 15);
        app.addChargeRow(QStringLiteral("ACME"), QStringLiteral("C1"), QDate(2024, 6, 3), 100.0);
        app.addChargeRow(QStringLiteral("ACME"), QStringLiteral("C2"), QDate(2024, 6, 15), 10.0,
                         {{"TOTDEBIT", 5.0}, {"TOTCREDIT", 2.5}});
        app.addChargeRow(QStringLiteral("ACME"), QStringLiteral("M1"), QDate(2024, 5, 10), 50.0, {{"AMTPAID", 20.0}});
        app.addChargeRow(QStringLiteral("ACME"), QStringLiteral("M2"), QDate(2024, 4, 30), 40.0);
        app.addChargeRow(QStringLiteral("ACME"), QStringLiteral("M3"), QDate(2024, 3, 1), 30.0);
        app.addChargeRow(QStringLiteral("ACME"), QStringLiteral("OLD"), QDate(2023, 12, 1), 20.0);
        app.addChargeRow(QStringLiteral("ACME"), QStringLiteral("LATER"), QDate(2024, 6, 16), 1000.0);
        app.addChargeRow(QStringLiteral("ACME"), QStringLiteral("NEXT"), QDate(2024, 7, 1), 1000.0);
        // Everything BOLT was charged has been paid: no row.
        app.addChargeRow(QStringLiteral("BOLT"), QStringLiteral("B1"), QDate(2024, 5, 1), 60.0, {{"AMTPAID", 60.0}});
        // Another company's supplier stays out of the run.
        app.insert(QStringLiteral("LQSUPP"), {{"COYNO", 2}, {"SUPPCODE", "ACME"}, {"SUPPCOY", "2-ACME"}});
        app.insert(QStringLiteral("CREDITORS"), {{"INVSUPCOY", "X-ACME-2"}, {"SUPPCODE", "ACME"}, {"COYCODE", "2"},
                                                 {"DUEDATE", QDate(2024, 6, 1)}, {"AMOUNT", 70.0}});
        // A leftover row of another run.
        app.insert(QStringLiteral("WOBDEBT"), {{"COYCODE", 1}, {"KEYCODE", "1-5"}, {"CLIENTDESC", "old"}});

        QString key;
        const Outcome done = buildAgedCreditorsRun(app.database(), 1, dueBy, &key);
        QVERIFY2(done.ok, qPrintable(done.message));
        QVERIFY(key.startsWith(QStringLiteral("1-")));
        QVERIFY(key != QStringLiteral("1-5"));
        QVERIFY(key.size() <= 12);
        const QList<QVariantMap> rows = app.rows(QStringLiteral("WOBDEBT"), QStringLiteral("KEYCODE = ?"), {key});
        QCOMPARE(rows.size(), 1);
        const QVariantMap acme = rows[0];
        QCOMPARE(acme.value("COYCODE").toLongLong(), 1);
        QCOMPARE(acme.value("CLICODE").toString(), QString());
        QCOMPARE(acme.value("CLIENTDESC").toString(), QStringLiteral("ACME Acme Supplies Limited"));
        QCOMPARE(acme.value("CURRENT").toDouble(), 112.5);
        QCOMPARE(acme.value("MTHONE").toDouble(), 30.0);
        QCOMPARE(acme.value("MTHTWO").toDouble(), 40.0);
        QCOMPARE(acme.value("MTHTHREE").toDouble(), 50.0);
        QCOMPARE(acme.value("AMOUNTDUE").toDouble(), 232.5);
    }

    void supplierWithoutFullNameShowsItsName()
    {
        CreditorFixture app;
        app.addChargeRow(QStringLiteral("BOLT"), QStringLiteral("B1"), QDate(2024, 5, 1), 60.0);
        QString key;
        QVERIFY(buildAgedCreditorsRun(app.database(), 1, QDate(2024, 6, 1), &key).ok);
        QCOMPARE(app.value(QStringLiteral("WOBDEBT"), QStringLiteral("CLIENTDESC")).toString(),
                 QStringLiteral("BOLT Bolt Hardware"));
    }

    // A supplier that is owed money back (more credited than charged) keeps its row.
    void creditBalanceIsListed()
    {
        CreditorFixture app;
        app.addChargeRow(QStringLiteral("BOLT"), QStringLiteral("B1"), QDate(2024, 5, 1), 60.0, {{"TOTCREDIT", 80.0}});
        QString key;
        QVERIFY(buildAgedCreditorsRun(app.database(), 1, QDate(2024, 6, 1), &key).ok);
        QCOMPARE(app.value(QStringLiteral("WOBDEBT"), QStringLiteral("AMOUNTDUE")).toDouble(), -20.0);
    }

    void emptyingClearsTheWorkTable()
    {
        CreditorFixture app;
        app.addChargeRow(QStringLiteral("ACME"), QStringLiteral("C1"), QDate(2024, 6, 3), 100.0);
        app.insert(QStringLiteral("WOBDEBT"), {{"COYCODE", 1}, {"KEYCODE", "1-5"}, {"CLIENTDESC", "old"}});
        QString key;
        QVERIFY(buildAgedCreditorsRun(app.database(), 1, QDate(2024, 6, 15), &key).ok);
        QCOMPARE(app.count(QStringLiteral("WOBDEBT")), 2);
        QVERIFY(data::emptyAgeingRun(app.database(), key));
        QCOMPARE(app.count(QStringLiteral("WOBDEBT")), 0);
    }

    // While another program has the database open, only this run's rows go.
    void emptyingLeavesOtherDesktopsRuns()
    {
        CreditorFixture app;
        app.addChargeRow(QStringLiteral("ACME"), QStringLiteral("C1"), QDate(2024, 6, 3), 100.0);
        app.insert(QStringLiteral("WOBDEBT"), {{"COYCODE", 1}, {"KEYCODE", "1-5"}, {"CLIENTDESC", "theirs"}});
        QString key;
        QVERIFY(buildAgedCreditorsRun(app.database(), 1, QDate(2024, 6, 15), &key).ok);
        db::Database other = db::Database::open(app.dataFolder(), db::Schema::application(), false);
        QVERIFY(other.isOpen());
        QVERIFY(data::emptyAgeingRun(app.database(), key));
        QCOMPARE(app.count(QStringLiteral("WOBDEBT")), 1);
        QCOMPARE(app.value(QStringLiteral("WOBDEBT"), QStringLiteral("KEYCODE")).toString(), QStringLiteral("1-5"));
    }
};

TV_TEST_CLASS(TestAgedCreditors)
#include "tst_ageingrun.moc"
