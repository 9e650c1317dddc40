// Cents rounding, cent comparison and the GST formulas.

#include "TestMain.h"

#include "platform/money/Money.h"

#include <QTest>

class TestMoney : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void roundsToCents_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("rounded");
        QTest::addColumn<qint64>("cents");
        QTest::newRow("2.675 up") << 2.675 << 2.68 << qint64(268);
        QTest::newRow("-2.675 away from zero") << -2.675 << -2.68 << qint64(-268);
        QTest::newRow("0.005 up") << 0.005 << 0.01 << qint64(1);
        QTest::newRow("-0.005 down") << -0.005 << -0.01 << qint64(-1);
        QTest::newRow("0.004 to zero") << 0.004 << 0.0 << qint64(0);
        QTest::newRow("1.005") << 1.005 << 1.01 << qint64(101);
        QTest::newRow("sum of tenths") << (0.1 + 0.2) << 0.3 << qint64(30);
        QTest::newRow("already cents") << 1234.56 << 1234.56 << qint64(123456);
        QTest::newRow("large") << 9999999.995 << 10000000.0 << qint64(1000000000);
    }
    void roundsToCents()
    {
        QFETCH(double, value);
        QFETCH(double, rounded);
        QFETCH(qint64, cents);
        QCOMPARE(money::roundCents(value), rounded);
        QCOMPARE(money::cents(value), cents);
    }

    void comparesByCents()
    {
        QVERIFY(money::sameCents(0.1 + 0.2, 0.3));
        QVERIFY(money::sameCents(10.004, 10.0));
        QVERIFY(!money::sameCents(10.005, 10.0));
        QVERIFY(money::sameCents(-0.004, 0.0));
    }

    void gst_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("rate");
        QTest::addColumn<double>("content");
        QTest::addColumn<double>("ofExclusive");
        QTest::newRow("115 at 15%") << 115.0 << 15.0 << 15.0 << 17.25;
        QTest::newRow("100 at 15%") << 100.0 << 15.0 << 13.04 << 15.0;
        QTest::newRow("112.50 at 12.5%") << 112.5 << 12.5 << 12.5 << 14.06;
        QTest::newRow("refund at 15%") << -23.0 << 15.0 << -3.0 << -3.45;
        QTest::newRow("zero rate") << 100.0 << 0.0 << 0.0 << 0.0;
        QTest::newRow("negative rate") << 100.0 << -5.0 << 0.0 << 0.0;
    }
    void gst()
    {
        QFETCH(double, amount);
        QFETCH(double, rate);
        QFETCH(double, content);
        QFETCH(double, ofExclusive);
        QCOMPARE(money::roundCents(money::gstContent(amount, rate)), content);
        QCOMPARE(money::roundCents(money::gstOfExclusive(amount, rate)), ofExclusive);
    }

    void gstIsNotRounded()
    {
        // 100 inclusive at 15% holds 13.0434...: a caller that adds many contents rounds once.
        QVERIFY(std::fabs(money::gstContent(100.0, 15.0) - 100.0 * 15.0 / 115.0) < 1e-12);
        QVERIFY(money::gstContent(100.0, 15.0) != 13.04);
    }
};

TV_TEST_CLASS(TestMoney)
#include "tst_money.moc"
