// Cents rounding, cent comparison, and the GST and share helpers in whole cents.

#include "TestMain.h"

#include "platform/money/Money.h"

#include <QTest>

#include <limits>

// Checks the money helpers against worked results in whole cents. Qt Test calls each private slot
// on its own; where a slot has a twin ending in _data, the twin fills a table first and the slot
// runs once for each row, fetching its columns by name. The slots share no state, so their order
// does not matter. The tables hold chosen edge cases, and the last test compares two GST helpers
// with integer arithmetic over a long run of amounts.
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
        // The double nearest 1.005 lies just below it, so a plain round to two places would give
        // 1.00; the expected 1.01 follows the decimal as written.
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
        // The count of cents is compared exactly, while QCOMPARE on doubles allows a relative
        // difference of about one part in 10^12.
        QCOMPARE(money::cents(value), cents);
    }

    void comparesByCents()
    {
        QVERIFY(money::sameCents(0.1 + 0.2, 0.3));
        QVERIFY(money::sameCents(10.004, 10.0));
        QVERIFY(!money::sameCents(10.005, 10.0));
        QVERIFY(money::sameCents(-0.004, 0.0));
    }

    // The books hold 999,999,999,999.99 at most; beyond what cents can count, the count stays
    // at its largest with the amount's sign instead of wrapping round.
    void largeAmounts()
    {
        QVERIFY(money::fitsTheBooks(999999999999.99));
        QVERIFY(money::fitsTheBooks(-999999999999.99));
        // The limit applies to the amount in cents: .994 rounds back to the largest .99, so it
        // still fits.
        QVERIFY(money::fitsTheBooks(999999999999.994));
        QVERIFY(!money::fitsTheBooks(1000000000000.0));
        QVERIFY(!money::fitsTheBooks(-1e19));
        QVERIFY(!money::fitsTheBooks(std::numeric_limits<double>::infinity()));
        // NaN compares false with any number, so a range check that only asks whether the amount
        // is too large would let it through.
        QVERIFY(!money::fitsTheBooks(std::numeric_limits<double>::quiet_NaN()));
        QCOMPARE(money::cents(999999999999.99), Q_INT64_C(99999999999999));
        // 1e19 dollars would be 1e21 cents, above the qint64 maximum of about 9.22e18, and C++
        // leaves converting such a double undefined; the helper has to pin the result first.
        QCOMPARE(money::cents(1e19), std::numeric_limits<qint64>::max());
        QCOMPARE(money::cents(-1e19), std::numeric_limits<qint64>::min());
        QCOMPARE(money::cents(std::numeric_limits<double>::infinity()), std::numeric_limits<qint64>::max());
        QCOMPARE(money::cents(std::numeric_limits<double>::quiet_NaN()), Q_INT64_C(0));
        QVERIFY(money::cents(1e19) > 0);
        QVERIFY(!money::sameCents(1e19, -1e19));
    }

    void gst_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("rate");
        QTest::addColumn<double>("content");
        QTest::addColumn<double>("ofExclusive");
        // content is the GST inside an inclusive amount, amount x rate / (100 + rate); ofExclusive
        // is the GST to add to an exclusive one, amount x rate / 100. For 115 at 15 % that is
        // 15.00 and 17.25.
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

    // Part of an invoice carries the invoice's own GST in proportion: 1,643.00 of which 34.70 is
    // zero-rated holds 209.74, not 3/23 of the whole.
    void gstShare_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("gst");
        QTest::addColumn<double>("share");
        QTest::newRow("the whole") << 1643.0 << 1643.0 << 209.74 << 209.74;
        // The share is gst x amount / total: 209.74 x 500 / 1643 = 63.828..., so 63.83.
        QTest::newRow("a part") << 500.0 << 1643.0 << 209.74 << 63.83;
        QTest::newRow("a zero-rated invoice") << 64.0 << 1920.0 << 0.0 << 0.0;
        QTest::newRow("a credit") << -115.0 << 230.0 << 30.0 << -15.0;
        QTest::newRow("half a cent rounds away") << 1.0 << 8.0 << 0.04 << 0.01;
        // A zero total gives a zero share instead of a division by zero.
        QTest::newRow("no total") << 10.0 << 0.0 << 0.0 << 0.0;
        QTest::newRow("a write-off of part of an invoice") << 400.0 << 1150.0 << 150.0 << 52.17;
        QTest::newRow("a credit note on a whole") << -46.0 << 690.0 << 90.0 << -6.0;
        // In cents the product is 8,000,000,000 x 1,173,913,043, about 9.39e18 and just past the
        // qint64 maximum, so multiplying before dividing needs more than 64 bits.
        QTest::newRow("large amounts") << 80000000.0 << 90000000.0 << 11739130.43 << 10434782.6;
        QTest::newRow("the largest amounts") << 999999999999.99 << 999999999999.99 << 130434782608.69 << 130434782608.69;
    }
    void gstShare()
    {
        QFETCH(double, amount);
        QFETCH(double, total);
        QFETCH(double, gst);
        QFETCH(double, share);
        QCOMPARE(money::gstShare(amount, total, gst), share);
    }

    // Half-cent results round away from zero, as the exact decimal result does; a binary product
    // (1.50 x 0.15 = 0.22499999...) would round them down.
    void halfCentsRoundAwayFromZero_data()
    {
        QTest::addColumn<QString>("helper");
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("rate");
        QTest::addColumn<double>("result");
        QTest::newRow("1.50 plus 15 %") << "exclusive" << 1.50 << 15.0 << 0.23;
        QTest::newRow("3.10 plus 15 %") << "exclusive" << 3.10 << 15.0 << 0.47;
        QTest::newRow("3.30 plus 15 %") << "exclusive" << 3.30 << 15.0 << 0.50;
        QTest::newRow("4.10 plus 15 %") << "exclusive" << 4.10 << 15.0 << 0.62;
        QTest::newRow("4.50 plus 15 %") << "exclusive" << 4.50 << 15.0 << 0.68;
        QTest::newRow("0.10 plus 15 %") << "exclusive" << 0.10 << 15.0 << 0.02;
        QTest::newRow("-1.50 plus 15 %") << "exclusive" << -1.50 << 15.0 << -0.23;
        QTest::newRow("0.12 plus 12.5 %") << "exclusive" << 0.12 << 12.5 << 0.02;
        // 0.03 x 20 / 120 = 0.005, exactly half a cent, so 0.01.
        QTest::newRow("0.03 holding 20 %") << "content" << 0.03 << 20.0 << 0.01;
        QTest::newRow("1.05 holding 20 %") << "content" << 1.05 << 20.0 << 0.18;
        QTest::newRow("-1.05 holding 20 %") << "content" << -1.05 << 20.0 << -0.18;
        QTest::newRow("100.00 holding 15 %") << "content" << 100.0 << 15.0 << 13.04;
        QTest::newRow("60 % of 0.05") << "percent" << 0.05 << 60.0 << 0.03;
        QTest::newRow("30 % of 1.15") << "percent" << 1.15 << 30.0 << 0.35;
        QTest::newRow("60 % of 13.04") << "percent" << 13.04 << 60.0 << 7.82;
        QTest::newRow("50 % of -0.01") << "percent" << -0.01 << 50.0 << -0.01;
        QTest::newRow("0 % of 100.00") << "percent" << 100.0 << 0.0 << 0.0;
    }
    void halfCentsRoundAwayFromZero()
    {
        QFETCH(QString, helper);
        QFETCH(double, amount);
        QFETCH(double, rate);
        QFETCH(double, result);
        // Any text other than the first two names runs percentOf, so a row for a further helper
        // needs its own branch here.
        const double value = helper == QLatin1String("exclusive") ? money::gstOfExclusive(amount, rate)
                             : helper == QLatin1String("content") ? money::gstContent(amount, rate)
                                                                  : money::percentOf(amount, rate);
        QCOMPARE(value, result);
        QCOMPARE(money::roundCents(value), value);  // already whole cents
    }

    // Every amount of a cent up to a million, at 15 %: the GST to add is cents x 15 / 100 and the
    // GST content cents x 15 / 115, each rounded half up in whole numbers.
    void everyAmountUpToAMillionIsExact()
    {
        qint64 wrongExclusive = 0, wrongContent = 0, firstWrong = 0;
        for (qint64 c = 1; c <= 100000000; ++c) {
            // Dividing two whole numbers that doubles hold exactly gives the double nearest the
            // decimal amount, the same one a literal such as 1.50 gives.
            const double amount = double(c) / 100.0;
            // Adding 50 before the truncating division rounds half up: 150 cents give (2250 + 50)
            // / 100 = 23.
            const qint64 exclusive = (15 * c + 50) / 100;
            // Half of 115 is not whole, so both sides are doubled: (15c + 57.5) / 115 becomes (30c
            // + 115) / 230. For 10000 cents that is 300115 / 230 = 1304. 30c reaches 3e9, more
            // than a signed 32-bit int holds.
            const qint64 content = (30 * c + 115) / 230;
            const bool exclusiveRight = money::cents(money::gstOfExclusive(amount, 15.0)) == exclusive;
            const bool contentRight = money::cents(money::gstContent(amount, 15.0)) == content;
            wrongExclusive += exclusiveRight ? 0 : 1;
            wrongContent += contentRight ? 0 : 1;
            if (!(exclusiveRight && contentRight) && firstWrong == 0)
                firstWrong = c;
        }
        // One check after the loop reports how many results differ and where they begin; a check
        // inside would end the test at the first.
        QVERIFY2(wrongExclusive == 0 && wrongContent == 0,
                 qPrintable(QStringLiteral("%1 exclusive and %2 content results wrong, the first at %3 cents")
                                .arg(wrongExclusive).arg(wrongContent).arg(firstWrong)));
    }
};

TV_TEST_CLASS(TestMoney)
#include "tst_money.moc"
