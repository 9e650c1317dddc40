// The one owing rule of a debtor row: what an invoice still owes, to the cent, and whether it is
// paid, unpaid, overpaid, written off or nil - the same in code and in SQL.

#include "AppDatabase.h"
#include "TestMain.h"

#include "data/InvoiceKeys.h"
#include "platform/db/Query.h"

#include <QTest>

using data::DebtorAmounts;
using data::DebtorState;

Q_DECLARE_METATYPE(DebtorState)

class TestOwingRule : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void invoiceKeyJoinsItsParts()
    {
        QCOMPARE(data::invoiceKey(QStringLiteral("1234"), QStringLiteral("SMITH "), 2), QStringLiteral("1234-SMITH-2"));
    }

    void stateOfADebtorRow_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("debit");
        QTest::addColumn<double>("paid");
        QTest::addColumn<double>("credit");
        QTest::addColumn<double>("wroff");
        QTest::addColumn<double>("refund");
        QTest::addColumn<double>("owing");
        QTest::addColumn<DebtorState>("state");
        QTest::newRow("nothing paid") << 100.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 100.0 << DebtorState::Unpaid;
        QTest::newRow("part paid") << 100.0 << 0.0 << 60.0 << 0.0 << 0.0 << 0.0 << 40.0 << DebtorState::Unpaid;
        // Paid 60 and the rest written off: nothing owing any more.
        QTest::newRow("paid and written off") << 100.0 << 0.0 << 60.0 << 0.0 << 40.0 << 0.0 << 0.0 << DebtorState::Paid;
        QTest::newRow("debit note raises it") << 100.0 << 10.0 << 100.0 << 0.0 << 0.0 << 0.0 << 10.0
                                              << DebtorState::Unpaid;
        QTest::newRow("credit note settles it") << 100.0 << 0.0 << 80.0 << 20.0 << 0.0 << 0.0 << 0.0
                                                << DebtorState::Paid;
        // A refund paid back out counts like a payment received.
        QTest::newRow("refund") << 100.0 << 0.0 << 90.0 << 0.0 << 0.0 << 10.0 << 0.0 << DebtorState::Paid;
        QTest::newRow("overpaid") << 100.0 << 0.0 << 120.0 << 0.0 << 0.0 << 0.0 << -20.0 << DebtorState::Overpaid;
        QTest::newRow("written off whole") << 100.0 << 0.0 << 0.0 << 0.0 << 100.0 << 0.0 << 0.0
                                           << DebtorState::WrittenOff;
        QTest::newRow("nothing billed") << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << DebtorState::Nil;
        // Sums of doubles that miss by a hair are compared in cents.
        QTest::newRow("binary dust") << 0.3 << 0.0 << 0.1 << 0.2 << 0.0 << 0.0 << 0.0 << DebtorState::Paid;
        QTest::newRow("a cent still owing") << 100.0 << 0.0 << 99.99 << 0.0 << 0.0 << 0.0 << 0.01
                                            << DebtorState::Unpaid;
        QTest::newRow("thirds") << 100.0 << 0.0 << 33.33 << 33.33 << 0.0 << 33.34 << 0.0 << DebtorState::Paid;
    }
    void stateOfADebtorRow()
    {
        QFETCH(double, amount);
        QFETCH(double, debit);
        QFETCH(double, paid);
        QFETCH(double, credit);
        QFETCH(double, wroff);
        QFETCH(double, refund);
        QFETCH(double, owing);
        QFETCH(DebtorState, state);
        const DebtorAmounts d{amount, debit, paid, credit, wroff, refund};
        QCOMPARE(data::amountOwing(d), owing);
        QCOMPARE(data::debtorState(d), state);

        // The SQL function decides the same.
        tvtest::AppDatabase app;
        app.insert(QStringLiteral("DEBTORS"), {{"COYCODE", "1"}, {"AMOUNT", amount}, {"TOTDEBIT", debit},
                                               {"AMTPAID", paid}, {"TOTCREDIT", credit}, {"WROFF", wroff},
                                               {"REFUND", refund}});
        db::Query q(app.database(), QStringLiteral("SELECT ") + data::debtorStateSql(QStringLiteral("D"))
                                        + QStringLiteral(" AS STATE FROM DEBTORS D"));
        QVERIFY2(q.open(), qPrintable(q.lastError().toString()));
        QCOMPARE(q.str(QStringLiteral("STATE")), data::debtorStateText(state));
    }
};

TV_TEST_CLASS(TestOwingRule)

#include "tst_owing.moc"
