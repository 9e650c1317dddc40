// The aged creditors run: what is due by a date, aged by calendar month of the due date into
// the work table under the run's key; the work table emptied afterwards.

#include "CreditorFixture.h"
#include "TestMain.h"

#include "creditors/AgeingRun.h"
#include "creditors/CreditorRecords.h"
#include "data/DebtorKeys.h"
#include "platform/db/Schema.h"
#include "platform/money/Money.h"

#include <QTest>

#include <array>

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

    // The run's buckets are those of the charges aged one by one (ageingBucket, each charge's
    // due to the cent by chargeAmountDue, each bucket's sum to the cent), over charges whose
    // amounts have half cents, are paid in parts whose sum is not exact as a double, are
    // credited beyond what they charge, and fall on every side of the months' first days, for
    // a date in June and one in January.
    void runAgreesWithTheChargesAgedOneByOne()
    {
        CreditorFixture app;
        const QStringList suppliers{QStringLiteral("ACME"), QStringLiteral("BOLT")};
        struct Charge {
            QString supplier;
            QDate due;
            double amount, credit, debit, paid;
        };
        QList<Charge> charges;
        const double amounts[] = {0.005, 0.015, 1.005, 2.675, 0.3, 100.1, 33.335, 19.994, 7.125, 1234.565};
        const QDate firsts[] = {QDate(2023, 10, 1), QDate(2023, 11, 1), QDate(2023, 12, 1), QDate(2024, 1, 1),
                                QDate(2024, 4, 1), QDate(2024, 5, 1), QDate(2024, 6, 1)};
        int n = 0;
        for (const QDate &first : firsts)
            for (const int offset : {-1, 0, 14}) {
                for (const double amount : amounts) {
                    const int k = n++;
                    Charge c{suppliers[k % 2], first.addDays(offset), amount, 0.0, 0.0, 0.0};
                    if (k % 3 == 1)
                        c.paid = 0.1 + 0.2;
                    if (k % 5 == 2) {
                        c.credit = amount * 2;
                        c.debit = 0.005;
                    }
                    charges << c;
                    app.addChargeRow(c.supplier, QStringLiteral("I%1").arg(k), c.due, c.amount,
                                     {{"TOTCREDIT", c.credit}, {"TOTDEBIT", c.debit}, {"AMTPAID", c.paid}});
                }
            }
        for (const QDate &dueBy : {QDate(2024, 6, 15), QDate(2024, 1, 1)}) {
            QString key;
            QVERIFY(buildAgedCreditorsRun(app.database(), 1, dueBy, &key).ok);
            const QList<QVariantMap> rows =
                app.rows(QStringLiteral("WOBDEBT"), QStringLiteral("KEYCODE = ?"), {key});
            QCOMPARE(rows.size(), suppliers.size());
            for (int i = 0; i < suppliers.size(); ++i) {
                QVERIFY(rows[i].value("CLIENTDESC").toString().startsWith(suppliers[i]));
                std::array<double, 4> buckets{};
                for (const Charge &c : std::as_const(charges))
                    if (c.supplier == suppliers[i] && c.due <= dueBy)
                        buckets[size_t(ageingBucket(dueBy, c.due))] += chargeAmountDue(c.amount, c.credit, c.debit, c.paid);
                const char *const columns[] = {"CURRENT", "MTHONE", "MTHTWO", "MTHTHREE"};
                double total = 0.0;
                for (size_t b = 0; b < buckets.size(); ++b) {
                    const double expected = money::roundCents(buckets[b]);
                    total += expected;
                    QCOMPARE(money::cents(rows[i].value(QLatin1String(columns[b])).toDouble()), money::cents(expected));
                }
                QCOMPARE(money::cents(rows[i].value("AMOUNTDUE").toDouble()), money::cents(total));
            }
            QVERIFY(data::emptyAgeingRun(app.database(), key));
        }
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
