// The figures of the company operations window's cash summary, and the financial year's start.

#include "AppDatabase.h"
#include "CashFixture.h"
#include "TestMain.h"

#include "data/CashSummary.h"

#include <QTest>

using tvtest::AppDatabase;

// Calls the summary's functions directly on a fixture database, with no window open. The figures
// expected depend on the rows that addCashFixture writes, so a change to those rows has to be
// followed here.
class TestCashSummary : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void figuresOfOneCompanyInTheRange()
    {
        AppDatabase app;
        tvtest::addCashFixture(app);
        data::CashSummary s;
        db::Error error;
        QVERIFY2(data::computeCashSummary(app.database(), 1, QDate(2024, 4, 1), QDate(2024, 4, 30), &s, &error),
                 qPrintable(error.text));
        QCOMPARE(s.banks.size(), 2);
        QCOMPARE(s.banks[0].acctNo, QStringLiteral("12-3456-00"));
        QCOMPARE(s.banks[0].desc, QStringLiteral("Savings"));
        QCOMPARE(s.banks[0].currBal, -200.06);
        QCOMPARE(s.banks[1].currBal, 1200.10);
        // The total is the sum of the two balances, the overdrawn one included: -200.06 + 1200.10
        // = 1000.04.
        QCOMPARE(s.bankTotal, 1000.04);
        QCOMPARE(s.income, 345.10);
        QCOMPARE(s.incomeGst, 45.01);
        QCOMPARE(s.expenses, 57.50);
        QCOMPARE(s.expensesGst, 7.50);
        // Net is income less expenses with GST left in both: 345.10 - 57.50 = 287.60.
        QCOMPARE(s.net, 287.60);
        QCOMPARE(s.owedByCustomers, 252.50);
        QCOMPARE(s.receivedFromCustomers, 100.0);
        QCOMPARE(s.owedToSuppliers, 260.0);
    }

    // A company with nothing to add up is a success with zero figures and no banks, not an error.
    void emptyCompanyIsAllZero()
    {
        AppDatabase app;
        tvtest::addCashFixture(app);
        data::CashSummary s;
        db::Error error;
        QVERIFY(data::computeCashSummary(app.database(), 3, QDate(2024, 4, 1), QDate(2024, 4, 30), &s, &error));
        QVERIFY(s.banks.isEmpty());
        QCOMPARE(s.bankTotal, 0.0);
        QCOMPARE(s.income, 0.0);
        QCOMPARE(s.owedByCustomers, 0.0);
        QCOMPARE(s.owedToSuppliers, 0.0);
    }

    // The year starts on 1 April, so the rows stand on both sides of it: 31 March 2025 still
    // belongs to the year begun in 2024, and 1 April 2025 starts its own.
    void financialYearStart_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QDate>("start");
        QTest::newRow("January") << QDate(2025, 1, 15) << QDate(2024, 4, 1);
        QTest::newRow("31 March") << QDate(2025, 3, 31) << QDate(2024, 4, 1);
        QTest::newRow("1 April") << QDate(2025, 4, 1) << QDate(2025, 4, 1);
        QTest::newRow("December") << QDate(2025, 12, 31) << QDate(2025, 4, 1);
    }

    void financialYearStart()
    {
        QFETCH(QDate, day);
        QFETCH(QDate, start);
        QCOMPARE(data::financialYearStart(day), start);
    }
};

TV_TEST_CLASS(TestCashSummary)
#include "tst_cashsummary.moc"
