// The counters of a bank account as a new payment reserves, settles and gives back its numbers,
// and as a saved payment takes a fresh one when its type changes.

#include "PaymentFixture.h"
#include "TestMain.h"

#include "banking/BankAccounts.h"
#include "payments/PaymentHeader.h"
#include "payments/PaymentNumbering.h"
#include "platform/db/Transaction.h"

#include <QTest>

using payments::PayType;
using paytest::countersOf;
using paytest::kAnzLink;

class TestPaymentNumbering : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void reservingRaisesBothCountersAtOnce()
    {
        tvtest::AppDatabase app;
        paytest::seedCompany(app);
        QString error;
        const auto r = payments::reserveNumbers(app.database(), kAnzLink, &error);
        QVERIFY2(r, qPrintable(error));
        QCOMPARE(r->lastChq, qint64(100));
        QCOMPARE(r->lastRefNo, qint64(500));
        QCOMPARE(r->numberFor(PayType::Cheque), qint64(101));
        QCOMPARE(r->numberFor(PayType::Electronic), qint64(501));
        QCOMPARE(r->numberFor(PayType::Cash), qint64(501));
        QCOMPARE(countersOf(app, kAnzLink), std::make_pair(qint64(101), qint64(501)));

        QVERIFY(!payments::reserveNumbers(app.database(), QStringLiteral("1-ANZ-nowhere"), &error));
        QVERIFY(!error.isEmpty());
    }

    // Rule 3, from counters reserved at 100 / 500 (so 101 / 501 when the header is saved).
    void savingSettlesTheCounters_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<qint64>("used");
        QTest::addColumn<qint64>("lastChq");
        QTest::addColumn<qint64>("lastRefNo");
        QTest::newRow("transfer with the proposed number") << int(PayType::Electronic) << qint64(501) << qint64(100) << qint64(501);
        QTest::newRow("cash with a number of its own") << int(PayType::Cash) << qint64(777) << qint64(100) << qint64(777);
        QTest::newRow("cheque with the proposed number") << int(PayType::Cheque) << qint64(101) << qint64(101) << qint64(500);
        QTest::newRow("cheque numbered higher") << int(PayType::Cheque) << qint64(150) << qint64(150) << qint64(500);
        QTest::newRow("cheque numbered lower") << int(PayType::Cheque) << qint64(90) << qint64(101) << qint64(500);
    }
    void savingSettlesTheCounters()
    {
        QFETCH(int, type);
        QFETCH(qint64, used);
        QFETCH(qint64, lastChq);
        QFETCH(qint64, lastRefNo);
        tvtest::AppDatabase app;
        paytest::seedCompany(app);
        const auto r = payments::reserveNumbers(app.database(), kAnzLink);
        QVERIFY(r);
        db::Transaction tx(app.database());
        QString error;
        QVERIFY2(payments::settleCounters(app.database(), *r, PayType(type), used, &error), qPrintable(error));
        QVERIFY(tx.commit());
        QCOMPARE(countersOf(app, kAnzLink), std::make_pair(lastChq, lastRefNo));
    }

    void cancellingGivesTheChequeNumberBackOnlyWhileTheCounterHoldsIt_data()
    {
        QTest::addColumn<int>("reservedElsewhere");
        QTest::addColumn<bool>("givenBack");
        QTest::addColumn<qint64>("lastChq");
        QTest::newRow("nobody reserved since") << 0 << true << qint64(100);
        QTest::newRow("another desktop reserved one") << 1 << false << qint64(102);
    }
    void cancellingGivesTheChequeNumberBackOnlyWhileTheCounterHoldsIt()
    {
        QFETCH(int, reservedElsewhere);
        QFETCH(bool, givenBack);
        QFETCH(qint64, lastChq);
        tvtest::AppDatabase app;
        paytest::seedCompany(app);
        const auto mine = payments::reserveNumbers(app.database(), kAnzLink);
        QVERIFY(mine);
        for (int i = 0; i < reservedElsewhere; ++i)
            QVERIFY(payments::reserveNumbers(app.database(), kAnzLink));
        QCOMPARE(payments::giveBackChequeNumber(app.database(), kAnzLink, mine->proposedChq()), givenBack);
        // The reference number is never given back on cancel.
        QCOMPARE(countersOf(app, kAnzLink), std::make_pair(lastChq, qint64(501 + reservedElsewhere)));
    }

    void changingTheTypeOfASavedPaymentTakesAFreshNumber_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<qint64>("number");
        QTest::addColumn<qint64>("lastChq");
        QTest::addColumn<qint64>("lastRefNo");
        QTest::newRow("to cheque") << int(PayType::Cheque) << qint64(101) << qint64(101) << qint64(500);
        QTest::newRow("to transfer") << int(PayType::Electronic) << qint64(501) << qint64(100) << qint64(501);
        QTest::newRow("to cash") << int(PayType::Cash) << qint64(501) << qint64(100) << qint64(501);
    }
    void changingTheTypeOfASavedPaymentTakesAFreshNumber()
    {
        QFETCH(int, type);
        QFETCH(qint64, number);
        QFETCH(qint64, lastChq);
        QFETCH(qint64, lastRefNo);
        tvtest::AppDatabase app;
        paytest::seedCompany(app);
        QCOMPARE(payments::takeFreshNumber(app.database(), kAnzLink, PayType(type)).value_or(0), number);
        QCOMPARE(countersOf(app, kAnzLink), std::make_pair(lastChq, lastRefNo));
    }

    // Two desktops on one data folder, each with its own connection: A and B start payments
    // (A reserves cheque 101 and reference 501, B cheque 102 and reference 502), B saves a
    // transfer with 502, then A saves a cheque. Neither reference number may be offered again.
    void twoDesktopsNeverShareANumber()
    {
        tvtest::AppDatabase app;
        paytest::seedCompany(app);
        const db::Database a = app.database();
        const db::Database b = db::Database::open(app.dataFolder(), db::Schema::application(), false);
        QVERIFY(b.isOpen());
        auto start = [](const db::Database &db, PayType type) {
            payments::HeaderEntry e;
            e.coyCode = 1;
            e.type = type;
            e.bankCode = QStringLiteral("ANZ");
            e.acctNo = paytest::kAnzAcct;
            e.bankLink = kAnzLink;
            e.payee = payments::lookUpPayee(db, 1, QStringLiteral("ACME"), false, true);
            e.date = QDate(2024, 6, 3);
            e.reservation = payments::reserveNumbers(db, kAnzLink);
            e.numberText = QString::number(e.reservation->numberFor(type));
            return e;
        };
        const payments::HeaderEntry onA = start(a, PayType::Cheque);
        const payments::HeaderEntry onB = start(b, PayType::Electronic);
        QCOMPARE(onA.numberText, QStringLiteral("101"));
        QCOMPARE(onB.numberText, QStringLiteral("502"));
        QVERIFY(payments::saveHeader(b, onB));
        QVERIFY(payments::saveHeader(a, onA));

        // B's cheque number went back (the counter still held it); A's reference number could
        // not (B had taken the next one), so the counter stays on the highest number in use.
        QCOMPARE(countersOf(app, kAnzLink), std::make_pair(qint64(101), qint64(502)));
        QCOMPARE(banking::reserveNextRefNo(b, kAnzLink).value_or(0), qint64(503));
    }

    void reservedNumbersStayReservedWhateverFollows()
    {
        // A reservation is its own commit: a save that fails later and rolls back its work
        // leaves the numbers taken, so no other desktop is offered them.
        tvtest::AppDatabase app;
        paytest::seedCompany(app);
        QVERIFY(payments::reserveNumbers(app.database(), kAnzLink));
        {
            db::Transaction tx(app.database());
            QVERIFY(payments::settleCounters(app.database(), {kAnzLink, 100, 500}, PayType::Cheque, 101));
            tx.rollback();
        }
        QCOMPARE(countersOf(app, kAnzLink), std::make_pair(qint64(101), qint64(501)));
    }
};

TV_TEST_CLASS(TestPaymentNumbering)
#include "tst_numbering.moc"
