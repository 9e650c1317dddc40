// The amount of a cheque in words: groups of three digits with their suffixes, "and" inside a
// group, the cents from the amount held to cents, the sign ignored, and "ERROR:" for what the
// words cannot say.

#include "TestMain.h"

#include "payments/AmountInWords.h"

#include <QTest>

#include <limits>

// Each row pairs an amount with the exact text expected, so spacing, commas and the closing full
// stop count too.
class TestAmountInWords : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this before words() because of the _data suffix, then calls words() once for
    // each row.
    void words_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("words");
        QTest::newRow("thousands, hundreds and tens") << 1220.30 << "One Thousand, Two Hundred and Twenty dollars and Thirty cents.";
        QTest::newRow("teens, cents below ten") << 15.05 << "Fifteen dollars and Five cents.";
        QTest::newRow("a hundred and ten") << 110.00 << "One Hundred and Ten dollars and zero cents.";
        QTest::newRow("tens and units") << 21.00 << "Twenty One dollars and zero cents.";
        QTest::newRow("the last comma goes") << 1000.00 << "One Thousand dollars and zero cents.";
        QTest::newRow("empty groups say nothing") << 2000000.00 << "Two Million dollars and zero cents.";
        QTest::newRow("a group of units after thousands") << 1005.00 << "One Thousand, Five dollars and zero cents.";
        // Without whole dollars the dollar part is left out, whereas whole dollars without cents
        // still say "zero cents".
        QTest::newRow("cents alone") << 0.50 << "Fifty cents.";
        QTest::newRow("nothing") << 0.00 << "";
        QTest::newRow("one cent") << 0.01 << "One cents.";
        QTest::newRow("eleven and eleven") << 11.11 << "Eleven dollars and Eleven cents.";
        QTest::newRow("hundred and one") << 101.00 << "One Hundred and One dollars and zero cents.";
        QTest::newRow("hundred thousand, ten cents") << 100000.10 << "One Hundred Thousand dollars and Ten cents.";
        // The groups are 1, 234 and 567. "and" joins the hundreds to the rest inside a group, and
        // a comma parts one group from the next.
        QTest::newRow("every group")
            << 1234567.89
            << "One Million, Two Hundred and Thirty Four Thousand, Five Hundred and Sixty Seven dollars and Eighty Nine cents.";
        QTest::newRow("trillions over empty groups") << 1000000000001.00 << "One Trillion, One dollars and zero cents.";
        QTest::newRow("quadrillions, the last suffix")
            << 200000000000000000.0 << "Two Hundred Quadrillion dollars and zero cents.";
        QTest::newRow("the sign is ignored") << -15.05 << "Fifteen dollars and Five cents.";
        // The nearest double to 2.675 lies just below it, so rounding the exact binary value would
        // give 67 cents; 68 is expected.
        QTest::newRow("held to cents: half a cent up") << 2.675 << "Two dollars and Sixty Eight cents.";
        // Rounding has to come before the split into dollars and cents, or the carry would leave
        // 100 cents and no dollar.
        QTest::newRow("held to cents: into the next dollar") << 0.995 << "One dollars and zero cents.";
        QTest::newRow("held to cents: below half a cent") << 0.004 << "";
        // The first amount that needs a seventh group: 999 quadrillion is the most the sixth can
        // hold.
        QTest::newRow("beyond the quadrillions") << 1e18 << "ERROR:";
        QTest::newRow("far beyond") << 1e300 << "ERROR:";
        // NaN compares false with every limit, so a plain "too large" test would let it through.
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "ERROR:";
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << "ERROR:";
    }
    void words()
    {
        QFETCH(double, amount);
        QFETCH(QString, words);
        QCOMPARE(payments::amountInWords(amount), words);
    }
};

TV_TEST_CLASS(TestAmountInWords)
#include "tst_amountwords.moc"
