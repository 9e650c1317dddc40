// The fixed-asset register's records as every reader takes them: the control record with its
// defaults and the current financial year's bounds, the key of an older asset, and the assets
// held with their depreciation, on the real tables.

#include "AppDatabase.h"
#include "TestMain.h"

#include "ledger/AssetRecords.h"

#include <QTest>

using namespace ledger;

namespace {

DepreciationControl control(int firstDay, int firstMonth, int lastDay, int lastMonth, const QString &year)
{
    DepreciationControl c;
    c.found = true;
    c.firstDay = firstDay;
    c.firstMonth = firstMonth;
    c.lastDay = lastDay;
    c.lastMonth = lastMonth;
    c.currentYear = year;
    return c;
}

void addAsset(tvtest::AppDatabase &app, int coy, const QString &key, const QDate &bought, double price,
              int disposed = 0)
{
    app.insert(QStringLiteral("DEPITEM"), {{"COYCODE", coy},
                                           {"SRCHCODE", key},
                                           {"ITEMDESC", QStringLiteral("Asset ") + key},
                                           {"PUR_DATE", bought},
                                           {"PUR_PRICE", price},
                                           {"CUR_VALUE", price},
                                           {"DISPOSED", disposed}});
}

void addPeriod(tvtest::AppDatabase &app, int coy, const QString &key, const QDate &begins, const QDate &ends,
               double amount)
{
    app.insert(QStringLiteral("DEPDETAILS"),
               {{"COYCODE", coy}, {"SRCHCODE", key}, {"PER_BEG", begins}, {"PER_END", ends}, {"DEP_AMOUNT", amount}});
}

}  // namespace

class TestAssetRecords : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void currentYearBounds_data()
    {
        QTest::addColumn<int>("firstDay");
        QTest::addColumn<int>("firstMonth");
        QTest::addColumn<int>("lastDay");
        QTest::addColumn<int>("lastMonth");
        QTest::addColumn<QString>("year");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::addColumn<QDate>("yearBefore");

        const QDate today(2017, 3, 15);
        QTest::newRow("stored year") << 1 << 4 << 31 << 3 << "2016/2017" << today << "2016/2017" << QDate(2016, 4, 1)
                                     << QDate(2017, 3, 31) << QDate(2016, 3, 31);
        // A record made by the ledger control window: day and month 0, no year yet.
        QTest::newRow("all defaults") << 0 << 0 << 0 << 0 << "" << today << "2017/2018" << QDate(2017, 4, 1)
                                      << QDate(2018, 3, 31) << QDate(2017, 3, 31);
        QTest::newRow("day 0 only") << 0 << 7 << 30 << 6 << "2016/2017" << today << "2016/2017" << QDate(2016, 7, 1)
                                    << QDate(2017, 6, 30) << QDate(2016, 6, 30);
        QTest::newRow("month 0 only") << 1 << 0 << 31 << 0 << "2016/2017" << today << "2016/2017" << QDate(2016, 4, 1)
                                      << QDate(2017, 3, 31) << QDate(2016, 3, 31);
        // 365 days on from the last day of a leap year's December is still the next year.
        QTest::newRow("empty year, 31 December") << 1 << 4 << 31 << 3 << "  " << QDate(2024, 12, 31) << "2024/2025"
                                                 << QDate(2024, 4, 1) << QDate(2025, 3, 31) << QDate(2024, 3, 31);
        // A year kept as ending on 28 February ends on the 29th in a leap year, and back.
        QTest::newRow("28 February, leap year") << 1 << 3 << 28 << 2 << "2023/2024" << today << "2023/2024"
                                                << QDate(2023, 3, 1) << QDate(2024, 2, 29) << QDate(2023, 2, 28);
        QTest::newRow("29 February, common year") << 1 << 3 << 29 << 2 << "2024/2025" << today << "2024/2025"
                                                  << QDate(2024, 3, 1) << QDate(2025, 2, 28) << QDate(2024, 2, 29);
        // A day past its month's end is the month's last day.
        QTest::newRow("31 June") << 1 << 7 << 31 << 6 << "2016/2017" << today << "2016/2017" << QDate(2016, 7, 1)
                                 << QDate(2017, 6, 30) << QDate(2016, 6, 30);
        QTest::newRow("unreadable year") << 1 << 4 << 31 << 3 << "2016-17" << today << "2017/2018"
                                         << QDate(2017, 4, 1) << QDate(2018, 3, 31) << QDate(2017, 3, 31);
    }

    void currentYearBounds()
    {
        QFETCH(int, firstDay);
        QFETCH(int, firstMonth);
        QFETCH(int, lastDay);
        QFETCH(int, lastMonth);
        QFETCH(QString, year);
        QFETCH(QDate, today);
        const DepreciationControl c = control(firstDay, firstMonth, lastDay, lastMonth, year);
        const FinancialYear y = currentFinancialYear(c, today);
        QTEST(y.name, "name");
        QTEST(y.first, "first");
        QTEST(y.last, "last");
        QTEST(lastDayOfYearBefore(c, today), "yearBefore");
    }

    void controlRecordRead()
    {
        tvtest::AppDatabase app;
        const auto none = readDepreciationControl(app.database(), 1);
        QVERIFY(none);
        QVERIFY(!none->found);
        QVERIFY(none->capital.loans.isEmpty());
        // Without a record the register's year is the defaults' year.
        const FinancialYear y = currentFinancialYear(*none, QDate(2017, 3, 15));
        QCOMPARE(y.first, QDate(2017, 4, 1));
        QCOMPARE(y.last, QDate(2018, 3, 31));

        app.insert(QStringLiteral("LQDEPCNTR"), {{"COYCODE", 2}, {"CAPCODE3", "999"}});
        app.insert(QStringLiteral("LQDEPCNTR"), {{"COYCODE", 1},
                                                 {"CAPCODE1", " 700 "},
                                                 {"CAPCODE2", "710"},
                                                 {"CAPCODE3", "800"},
                                                 {"CAPCODE4", "810"},
                                                 {"FINYRBEG_D", 1},
                                                 {"FINYRBEG_M", 4},
                                                 {"FINYREND_D", 31},
                                                 {"FINYREND_M", 3},
                                                 {"CURR_YEAR", "2016/2017"}});
        const auto read = readDepreciationControl(app.database(), 1);
        QVERIFY(read && read->found);
        QCOMPARE(read->capital.assetPurchases, QStringLiteral("700"));
        QCOMPARE(read->capital.assetSales, QStringLiteral("710"));
        QCOMPARE(read->capital.loans, QStringLiteral("800"));
        QCOMPARE(read->capital.incomeTax, QStringLiteral("810"));
        QCOMPARE(currentFinancialYear(*read, QDate(2020, 1, 1)).last, QDate(2017, 3, 31));
    }

    void olderAssetKeys()
    {
        QCOMPARE(olderAssetKey(1, QStringLiteral("700"), QStringLiteral(" 1234 ")), QStringLiteral("1-700-1234-1"));
        QCOMPARE(olderAssetKey(12, QStringLiteral(" 1500 "), QStringLiteral("CHQ9")), QStringLiteral("12-1500-CHQ9-1"));
    }

    // The assets held at a day, what the older ones were worth at the start of a period and the
    // period's depreciation, among assets disposed of, bought later and of another company
    // under the same key.
    void assetsAndTheirDepreciation()
    {
        tvtest::AppDatabase app;
        addAsset(app, 1, QStringLiteral("A"), QDate(2015, 6, 1), 1000.0);
        addAsset(app, 1, QStringLiteral("B"), QDate(2016, 8, 1), 600.0);
        addAsset(app, 1, QStringLiteral("SOLD"), QDate(2015, 5, 1), 400.0, 1);
        addAsset(app, 2, QStringLiteral("A"), QDate(2015, 6, 1), 9000.0);
        addPeriod(app, 1, QStringLiteral("A"), QDate(2015, 6, 1), QDate(2016, 3, 31), 100.004);
        addPeriod(app, 1, QStringLiteral("A"), QDate(2016, 4, 1), QDate(2017, 3, 31), 90.0);
        addPeriod(app, 1, QStringLiteral("B"), QDate(2016, 8, 1), QDate(2017, 3, 31), 60.0);
        addPeriod(app, 1, QStringLiteral("SOLD"), QDate(2015, 5, 1), QDate(2016, 3, 31), 40.0);
        addPeriod(app, 2, QStringLiteral("A"), QDate(2015, 6, 1), QDate(2016, 3, 31), 900.0);

        const auto held = assetsHeld(app.database(), 1, QDate(2017, 3, 31));
        QVERIFY(held);
        QCOMPARE(held->size(), 2);
        QCOMPARE(held->at(0).srchCode, QStringLiteral("A"));
        QCOMPARE(held->at(0).accumulated, 190.0);
        QCOMPARE(held->at(0).currentValue(), 810.0);
        QCOMPARE(held->at(1).currentValue(), 540.0);

        const auto early = assetsHeld(app.database(), 1, QDate(2016, 3, 31));
        QVERIFY(early);
        QCOMPARE(early->size(), 1);
        QCOMPARE(early->at(0).accumulated, 100.0);

        // Only the held asset bought before 1 April 2016 counts, less its own depreciation: the
        // disposed asset's period is not taken off.
        QCOMPARE(priorAssetValue(app.database(), 1, QDate(2016, 4, 1)), std::optional<double>(900.0));
        QCOMPARE(priorAssetValue(app.database(), 1, QDate(2015, 1, 1)), std::optional<double>(0.0));
        QCOMPARE(priorAssetValue(app.database(), 3, QDate(2016, 4, 1)), std::optional<double>(0.0));

        // The held assets' periods that end within the dates: what their value loses there.
        QCOMPARE(depreciationForPeriod(app.database(), 1, QDate(2016, 4, 1), QDate(2017, 3, 31)),
                 std::optional<double>(150.0));
        QCOMPARE(depreciationForPeriod(app.database(), 1, QDate(2016, 4, 1), QDate(2017, 3, 30)),
                 std::optional<double>(0.0));
        QCOMPARE(depreciationForPeriod(app.database(), 1, QDate(2016, 10, 1), QDate(2017, 3, 31)),
                 std::optional<double>(150.0));
        QCOMPARE(depreciationForPeriod(app.database(), 1, QDate(2015, 1, 1), QDate(2017, 3, 31)),
                 std::optional<double>(250.0));
        // So the value before the dates, less it, is the value at their end.
        QCOMPARE(*priorAssetValue(app.database(), 1, QDate(2016, 4, 1)) + 600.0
                     - *depreciationForPeriod(app.database(), 1, QDate(2016, 4, 1), QDate(2017, 3, 31)),
                 810.0 + 540.0);
    }
};

TV_TEST_CLASS(TestAssetRecords)

#include "tst_assetrecords.moc"
