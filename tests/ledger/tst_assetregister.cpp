// The fixed-asset register's routines on the real tables: the control record's save, loading
// the year's purchases, the yearly run with its table of cases, an older asset's past
// schedule, an asset's save with its disposal, deleting an asset, and the schedule report's
// rows; each posting all or nothing.

#include "Desktops.h"
#include "LedgerFixture.h"
#include "RefusedWrites.h"
#include "TestMain.h"

#include "ledger/AssetRegister.h"

#include "platform/db/Query.h"
#include "platform/db/RowAccess.h"

#include <QTest>

using namespace ledger;
using tvtest::LedgerFixture;

namespace {

constexpr int coy = LedgerFixture::coy;

// A company-level purchase account 710 and sale account 260, and a control record for the
// year from 1 April to 31 March.
void setUpRegister(LedgerFixture &app, const QString &year = QStringLiteral("2016/2017"))
{
    // Link code 0 makes both accounts company level, so account 710 gets the full code "0-710"
    // that DEPCODE names below. CAPCODE1 and CAPCODE2 hold the bare account codes instead, 710 for
    // purchases and 260 for sales.
    app.addAccount(QStringLiteral("710"), QStringLiteral("EXP"), true, QStringLiteral("0"), 0, QStringLiteral("Plant"));
    app.addAccount(QStringLiteral("260"), QStringLiteral("INC"), true, QStringLiteral("0"), 0, QStringLiteral("Asset sales"));
    app.insert(QStringLiteral("LQDEPCNTR"), {{"COYCODE", coy},
                                             {"DEPCODE", "0-710"},
                                             {"DEPLINK", "0-710-1"},
                                             {"LINKCODE", "0"},
                                             {"CAPCODE1", "710"},
                                             {"CAPCODE2", "260"},
                                             {"FINYRBEG_D", 1},
                                             {"FINYRBEG_M", 4},
                                             {"FINYREND_D", 31},
                                             {"FINYREND_M", 3},
                                             {"CURR_YEAR", year}});
}

// A purchase line as the writers give a company-level account's lines: the company number as
// link code.
void addLine(LedgerFixture &app, const QString &key, const QDate &date, double amount, double gst,
             const QString &acctCode = QStringLiteral("710"))
{
    // The full code here is "1-710" although the account's own is "0-710", because the lines carry
    // the company number where the account carries 0. AMOUNT includes the GST given in GSTAMT:
    // 115.00 with 15.00 is a purchase of 100.00.
    app.insert(QStringLiteral("LQACTTR"), {{"COYCODE", "1"},
                                           {"ACCTCODE", acctCode},
                                           {"FULLCODE", "1-" + acctCode},
                                           {"LINKCODE", "1"},
                                           {"SRCHCODE", key},
                                           {"TRANDATE", date},
                                           {"DESC", "Bought " + key},
                                           {"AMOUNT", amount},
                                           {"GSTAMT", gst},
                                           {"TRANTYPE", "E"}});
}

// The defaults describe an asset that a run for 2016/2017 depreciates in full: 1000.00 at 20 %
// straight line gives 200.00. Tests name just the fields that matter to them. Designated
// initialisers must follow the order of declaration, so moving a field here breaks the calls that
// name it.
struct Asset {
    QString key = QStringLiteral("A");
    QDate bought = QDate(2016, 4, 1);
    double price = 1000.0;
    double value = -1.0;  // the price when not given
    QString method = QStringLiteral("SL");
    double rate = 20.0;
    double domPer = 0.0;
    int pooled = 0;
    int disposed = 0;
};

// The returned number identifies the row to SaveItem and deleteAsset, which take it in place of
// the search key.
qint64 addAsset(LedgerFixture &app, const Asset &a)
{
    return app.insert(QStringLiteral("DEPITEM"), {{"COYCODE", coy},
                                                  {"SRCHCODE", a.key},
                                                  {"ITEMDESC", "Asset " + a.key},
                                                  {"PUR_DATE", a.bought},
                                                  {"PUR_PRICE", a.price},
                                                  {"CUR_VALUE", a.value < 0 ? a.price : a.value},
                                                  {"DEPMETHOD", a.method},
                                                  {"DEP_RATE", a.rate},
                                                  {"DOM_PER", a.domPer},
                                                  {"POOLED", a.pooled},
                                                  {"DISPOSED", a.disposed}});
}

// Rows of a statement, fields under their upper-case names.
QList<QVariantMap> select(LedgerFixture &app, const QString &sql)
{
    QList<QVariantMap> rows;
    // A failing statement is logged with its cause and the list is returned all the same, so a
    // test checks the number of rows before it reads one by index.
    if (!db::selectRows(app.database(), sql, {}, rows))
        qWarning("%s", qPrintable(app.database().lastError().cause()));
    return rows;
}

double assetValue(LedgerFixture &app, const QString &key)
{
    // The lookup goes by key alone, without the company, so the keys in a test have to be unique
    // across companies.
    return app.value(QStringLiteral("DEPITEM"), QStringLiteral("CUR_VALUE"), QStringLiteral("SRCHCODE = ?"), {key})
        .toDouble();
}

QString currentYear(LedgerFixture &app)
{
    return app.value(QStringLiteral("LQDEPCNTR"), QStringLiteral("CURR_YEAR"), QStringLiteral("COYCODE = ?"), {coy})
        .toString();
}

// Makes every insert of a schedule row for the asset fail, as a full disk or a lock would.
void refuseScheduleRowsOf(LedgerFixture &app, const QString &key)
{
    // The condition limits the refusal to one asset's rows. Other assets are still written first,
    // which lets a test see whether those writes are undone. The key is placed in the SQL text as
    // it is, so it must not contain a quote. A failing QVERIFY leaves this helper, not the test
    // that called it.
    QVERIFY(tvtest::refuseWrites(app.database(), QStringLiteral("INSERT"), QStringLiteral("DEPDETAILS"),
                                 QStringLiteral("refused"), QStringLiteral("NEW.SRCHCODE = '") + key + QLatin1Char('\'')));
}

void compareAmount(double actual, double expected)
{
    // The difference is measured absolutely because QCOMPARE's relative comparison of doubles is
    // of little use near 0, where a fully depreciated asset ends. The margin is far below a cent,
    // so an amount wrongly rounded still shows: 6.67 against 6.6667 differs by about 0.0033.
    QVERIFY2(std::abs(actual - expected) < 1e-9, qPrintable(QStringLiteral("%1 != %2").arg(actual, 0, 'f', 10).arg(expected, 0, 'f', 10)));
}

OlderAssetInput olderAsset(const QString &cheque = QStringLiteral("5001"), const QDate &bought = QDate(2013, 6, 15))
{
    // The figures make the schedules easy to check by hand: 10 % of 1200.00 is 120.00 a year, or
    // 10.00 for each month. Price, rate and domestic share are texts, so the routine has to read
    // and check them itself.
    OlderAssetInput in;
    in.description = QStringLiteral("Forklift");
    in.priceText = QStringLiteral("1200.00");
    in.purDate = bought;
    in.rateText = QStringLiteral("10.00");
    in.domPerText = QStringLiteral("0.00");
    in.chequeNo = cheque;
    return in;
}

}  // namespace

// Qt Test runs each slot once per row of the slot with the same name and the ending _data, or once
// when there is none. The slots that need tables set up their own LedgerFixture, so none relies on
// what an earlier one stored.
class TestAssetRegister : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void controlRecordSavesOneRow()
    {
        LedgerFixture app;
        DepreciationControlInput in;
        in.depCode = QStringLiteral("1-1-400");
        in.linkCode = QStringLiteral("1-1");
        in.depDesc = assetConfigurationDescription(QStringLiteral("Kauri Traders"));
        in.purchasesCode = QStringLiteral("400");
        in.salesCode = QStringLiteral("200");
        in.currentYear = QStringLiteral("2024/2025");
        // The first save makes the row and the second, with other year bounds, has to change that
        // same row. The count of 1 further down would become 2 if a save always inserted.
        QVERIFY(SaveDepCntr(app.database(), coy, in));
        in.firstMonth = 7;
        in.lastMonth = 6;
        in.lastDay = 30;
        QVERIFY(SaveDepCntr(app.database(), coy, in));
        const auto rows = app.rows(QStringLiteral("LQDEPCNTR"));
        QCOMPARE(rows.size(), 1);
        // DEPLINK is built from the account's full code and the company number: "1-1-400" becomes
        // "1-1-400-1".
        QCOMPARE(rows[0].value("DEPLINK").toString(), QStringLiteral("1-1-400-1"));
        QCOMPARE(rows[0].value("DEPDESC").toString(), QStringLiteral("Asset configuration for: Kauri Traders"));
        QCOMPARE(rows[0].value("FINYRBEG_M").toInt(), 7);
        QCOMPARE(rows[0].value("FINYREND_D").toInt(), 30);
        QCOMPARE(rows[0].value("CAPCODE2").toString(), QStringLiteral("200"));
    }

    // The year ends on the last day of the month before its first month. January goes round to
    // December, and March needs the year given to settle February: 2028 is a leap year and gives
    // 29, 2025 gives 28.
    void lastDayFollowsFirstMonth_data()
    {
        QTest::addColumn<int>("firstMonth");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("lastDay");
        QTest::addColumn<int>("lastMonth");
        QTest::newRow("April") << 4 << 2025 << 31 << 3;
        QTest::newRow("January") << 1 << 2025 << 31 << 12;
        QTest::newRow("May") << 5 << 2025 << 30 << 4;
        QTest::newRow("March, common year") << 3 << 2025 << 28 << 2;
        QTest::newRow("March, leap year") << 3 << 2028 << 29 << 2;
    }
    void lastDayFollowsFirstMonth()
    {
        QFETCH(int, firstMonth);
        QFETCH(int, year);
        const LastDayOfYear last = CheckLastDayofLastMth(firstMonth, year);
        QTEST(last.day, "lastDay");
        QTEST(last.month, "lastMonth");
    }

    // The year's lines of the purchase account, priced less their own GST; lines outside the
    // year, of another account or loaded before are left.
    void loadTakesTheYearsPurchasesOnce()
    {
        LedgerFixture app;
        setUpRegister(app);
        // The lines sit on both sides of each bound. 31 March 2017 is still taken, while 31 March
        // 2016 and 1 April 2017 are not, so the first and last day both belong to the year.
        addLine(app, QStringLiteral("1-710-1"), QDate(2016, 5, 2), 115.0, 15.0);
        // The price uses the GST stored on the line, not the company's rate. Taking 15 % out of
        // 115.00 would give 100.00, but this line has no GST and has to load at 115.00.
        addLine(app, QStringLiteral("1-710-2"), QDate(2017, 3, 31), 115.0, 0.0);  // bought without GST
        addLine(app, QStringLiteral("1-710-3"), QDate(2016, 3, 31), 500.0, 0.0);  // the year before
        addLine(app, QStringLiteral("1-710-4"), QDate(2017, 4, 1), 500.0, 0.0);   // the year after
        addLine(app, QStringLiteral("1-400-5"), QDate(2016, 6, 1), 500.0, 0.0, QStringLiteral("400"));
        addLine(app, QStringLiteral("1-710-6"), QDate(2016, 6, 1), 100.01, 13.04);

        // The day passed in lies in the middle of the year, yet the line of 31 March 2017 is
        // loaded too: the range comes from the stored year 2016/2017 and does not stop at today.
        const LoadResult first = loadPurchases(app.database(), coy, QDate(2016, 8, 1));
        QVERIFY(first.outcome);
        QCOMPARE(first.loaded, 3);
        QCOMPARE(first.message(), QStringLiteral("3 items successfully loaded. Enter depreciation rates next."));
        // ROWID order is the order of loading. It follows the lines and not their dates, as the
        // third asset comes from the line of June 2016 and the second from that of March 2017.
        const auto assets = select(app, QStringLiteral("SELECT * FROM DEPITEM ORDER BY ROWID"));
        QCOMPARE(assets.size(), 3);
        QCOMPARE(assets[0].value("SRCHCODE").toString(), QStringLiteral("1-710-1"));
        QCOMPARE(assets[0].value("PUR_PRICE").toDouble(), 100.0);
        QCOMPARE(assets[0].value("CUR_VALUE").toDouble(), 100.0);
        QCOMPARE(assets[0].value("DEPCODE").toString(), QStringLiteral("710"));
        QCOMPARE(assets[0].value("LINKCODE").toString(), QStringLiteral("1"));
        QCOMPARE(assets[0].value("ITEMDESC").toString(), QStringLiteral("Bought 1-710-1"));
        QCOMPARE(assets[0].value("PUR_DATE").toDate(), QDate(2016, 5, 2));
        // A loaded asset starts without a rate, which is why the message asks for rates next.
        // Until one is entered, the rate check holds back the run for that year.
        QCOMPARE(assets[0].value("DEP_RATE").toDouble(), 0.0);
        QCOMPARE(assets[1].value("PUR_PRICE").toDouble(), 115.0);
        QCOMPARE(assets[2].value("PUR_PRICE").toDouble(), 86.97);  // held to cents

        // Loading again finds the same three lines in the year, but their assets exist already.
        // The second pass therefore reports nothing to load and the table stays at three rows.
        const LoadResult second = loadPurchases(app.database(), coy, QDate(2016, 8, 1));
        QCOMPARE(second.loaded, 0);
        QCOMPARE(second.message(), QStringLiteral("No capital items to load from journal transactions."));
        QCOMPARE(app.count(QStringLiteral("DEPITEM")), 3);
    }

    void loadWithGstOffTakesTheWholeAmount()
    {
        LedgerFixture app;
        // GST is switched off for the company itself. The line's 115.00 must then become the price
        // unchanged, where taking out 15 % would have left 100.00.
        app.update(QStringLiteral("LQCNTRL"), QStringLiteral("COYCODE = ?"), {coy}, {{"GSTENABLED", 0}});
        setUpRegister(app);
        addLine(app, QStringLiteral("1-710-1"), QDate(2016, 5, 2), 115.0, 0.0);
        QCOMPARE(loadPurchases(app.database(), coy, QDate(2016, 8, 1)).loaded, 1);
        QCOMPARE(assetValue(app, QStringLiteral("1-710-1")), 115.0);
    }

    void rateCheckLooksAtTheYearsPurchases()
    {
        LedgerFixture app;
        setUpRegister(app);
        const FinancialYear year{QStringLiteral("2016/2017"), QDate(2016, 4, 1), QDate(2017, 3, 31)};
        // An asset bought before the year may lack a rate without stopping anything, so the check
        // passes here. The next one is bought on the year's last day, which still counts as within
        // it, and turns the answer to false.
        addAsset(app, {.key = "OLD", .bought = QDate(2015, 5, 1), .rate = 0.0});
        QVERIFY(CheckItemsOk(app.database(), coy, year));
        addAsset(app, {.key = "NEW", .bought = QDate(2017, 3, 31), .rate = 0.0});
        QVERIFY(!CheckItemsOk(app.database(), coy, year));
    }

    // Each row gives one asset, the amount expected from a run for 2016/2017 and the value left.
    // Straight line takes the rate on the purchase price and diminishing value on the current
    // value. The first year counts whole months, and the domestic share is then taken off the
    // amount.
    void runDepreciatesOneAsset_data()
    {
        QTest::addColumn<QDate>("bought");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("method");
        QTest::addColumn<double>("rate");
        QTest::addColumn<double>("domPer");
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("newValue");
        const QString sl = QStringLiteral("SL"), dv = QStringLiteral("DV");
        QTest::newRow("bought on the first day") << QDate(2016, 4, 1) << 1000.0 << -1.0 << sl << 20.0 << 0.0 << 200.0 << 800.0;
        QTest::newRow("bought in an earlier year") << QDate(2015, 4, 1) << 1000.0 << 800.0 << sl << 20.0 << 0.0 << 200.0 << 600.0;
        // The asset should have been depreciated in 2015/2016 but never was. It gets one full year
        // of 200.00 and nothing for the year missed.
        QTest::newRow("never run, earlier year") << QDate(2015, 9, 1) << 1000.0 << -1.0 << sl << 20.0 << 0.0 << 200.0 << 800.0;
        // The month of purchase counts whole, whatever the day: October to March is 6 months, so
        // 1000.00 at 20 % gives 200.00 * 6 / 12 = 100.00.
        QTest::newRow("bought in October") << QDate(2016, 10, 15) << 1000.0 << -1.0 << sl << 20.0 << 0.0 << 100.0 << 900.0;
        QTest::newRow("bought in the last month") << QDate(2017, 3, 1) << 1200.0 << -1.0 << sl << 10.0 << 0.0 << 10.0 << 1190.0;
        // Even a purchase on the last day earns the whole of March: 120.00 a year / 12 = 10.00,
        // the same as one made on the 1st.
        QTest::newRow("bought on the last day") << QDate(2017, 3, 31) << 1200.0 << -1.0 << sl << 10.0 << 0.0 << 10.0 << 1190.0;
        QTest::newRow("diminishing, first year") << QDate(2016, 4, 1) << 1000.0 << -1.0 << dv << 20.0 << 0.0 << 200.0 << 800.0;
        // The base is the 800.00 left and not the price, so 20 % gives 160.00. Straight line on
        // the same asset, two cases further down the year's list of rules, would still give
        // 200.00.
        QTest::newRow("diminishing, later year") << QDate(2015, 4, 1) << 1000.0 << 800.0 << dv << 20.0 << 0.0 << 160.0 << 640.0;
        // Of the 200.00 a quarter is private, so 150.00 is written. The value falls by that
        // reduced amount too, to 850.00 and not 800.00.
        QTest::newRow("domestic share") << QDate(2016, 4, 1) << 1000.0 << -1.0 << sl << 20.0 << 25.0 << 150.0 << 850.0;
        QTest::newRow("domestic, diminishing") << QDate(2015, 4, 1) << 1000.0 << 800.0 << dv << 20.0 << 50.0 << 80.0 << 720.0;
        // A full year would be 200.00 but the asset is worth 100.00, so the amount is cut to what
        // is left and the value never goes below 0. The next row has exactly 200.00 left and needs
        // no cut.
        QTest::newRow("reaching 0") << QDate(2012, 4, 1) << 1000.0 << 100.0 << sl << 20.0 << 0.0 << 100.0 << 0.0;
        QTest::newRow("reaching 0 exactly") << QDate(2012, 4, 1) << 1000.0 << 200.0 << sl << 20.0 << 0.0 << 200.0 << 0.0;
        QTest::newRow("empty method is straight line") << QDate(2015, 4, 1) << 1000.0 << 800.0 << QString() << 20.0 << 0.0 << 200.0 << 600.0;
        // 8 months of 10 % of 100.00: two thirds of a cent stay in the amounts.
        QTest::newRow("unrounded") << QDate(2016, 8, 1) << 100.0 << -1.0 << dv << 10.0 << 0.0 << 100.0 * 0.1 * 8 / 12 << 100.0 - 100.0 * 0.1 * 8 / 12;
    }
    void runDepreciatesOneAsset()
    {
        QFETCH(QDate, bought);
        QFETCH(double, price);
        QFETCH(double, value);
        QFETCH(QString, method);
        QFETCH(double, rate);
        QFETCH(double, domPer);
        QFETCH(double, amount);
        QFETCH(double, newValue);
        LedgerFixture app;
        setUpRegister(app);
        addAsset(app, {.bought = bought, .price = price, .value = value, .method = method, .rate = rate, .domPer = domPer});

        // The year is read from the control record and passed in, as a window does with the year
        // its user confirmed. The run compares it with the stored one before it depreciates.
        const RunResult run = CalcUnpooledDep(app.database(), coy, currentYear(app));
        QVERIFY2(run.outcome, qPrintable(run.outcome.text()));
        QCOMPARE(run.depreciated, 1);
        QCOMPARE(run.message(), QStringLiteral("Depreciation run completed."));
        const auto rows = app.rows(QStringLiteral("DEPDETAILS"));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].value("COYCODE").toInt(), coy);
        QCOMPARE(rows[0].value("SRCHCODE").toString(), QStringLiteral("A"));
        // The row's period is the whole financial year even for an asset bought in October. This
        // differs from the schedule of an older asset, whose first period begins on the day of
        // purchase.
        QCOMPARE(rows[0].value("PER_BEG").toDate(), QDate(2016, 4, 1));
        QCOMPARE(rows[0].value("PER_END").toDate(), QDate(2017, 3, 31));
        compareAmount(rows[0].value("DEP_AMOUNT").toDouble(), amount);
        compareAmount(rows[0].value("CUR_VALUE").toDouble(), newValue);
        compareAmount(assetValue(app, QStringLiteral("A")), newValue);
        // A completed run moves the stored year on by one, while the year's total is kept under
        // the year that was run. With a single asset, that total equals the asset's own amount.
        QCOMPARE(currentYear(app), QStringLiteral("2017/2018"));
        const auto years = app.rows(QStringLiteral("DEPYRS"));
        QCOMPARE(years.size(), 1);
        QCOMPARE(years[0].value("DEPYEAR").toString(), QStringLiteral("2016/2017"));
        compareAmount(years[0].value("TOTDEP").toDouble(), amount);
    }

    void runSkipsAssetsThatDoNotQualify()
    {
        LedgerFixture app;
        setUpRegister(app);
        // Each asset fails on one condition alone, the others being met. NORATE is bought before
        // the year on purpose: a missing rate on a purchase within the year would stop the run
        // with a different message.
        addAsset(app, {.key = "POOLED", .pooled = 1});
        addAsset(app, {.key = "SOLD", .disposed = 1});
        addAsset(app, {.key = "NORATE", .bought = QDate(2015, 4, 1), .rate = 0.0});
        addAsset(app, {.key = "DONE", .bought = QDate(2010, 4, 1), .value = 0.0});
        const RunResult run = CalcUnpooledDep(app.database(), coy, currentYear(app));
        // A run that finds nothing to depreciate counts as not completed. The year must then stay
        // where it is and no total may be written, or the year would be closed without any
        // depreciation.
        QVERIFY(!run.outcome);
        QCOMPARE(run.message(), QStringLiteral("Depreciation run did not complete.  Please check the schedule report."));
        QCOMPARE(run.outcome.message, run.message());
        QCOMPARE(app.count(QStringLiteral("DEPDETAILS")), 0);
        QCOMPARE(app.count(QStringLiteral("DEPYRS")), 0);
        QCOMPARE(currentYear(app), QStringLiteral("2016/2017"));
    }

    // The worked examples over several years, and a year run a second time (by a second
    // desktop, or after the year was set back) depreciating nothing twice.
    void runsCarryOnYearAfterYear()
    {
        LedgerFixture app;
        setUpRegister(app);
        // Half a year gives 100.00 first, then four years at 200.00 bring the total to 900.00. The
        // sixth run takes the last 100.00.
        addAsset(app, {.key = "SL", .bought = QDate(2016, 10, 1)});
        addAsset(app, {.key = "DV", .bought = QDate(2016, 4, 1), .method = "DV"});
        QList<double> straight, diminishing;
        for (int i = 0; i < 7; ++i) {
            const RunResult run = CalcUnpooledDep(app.database(), coy, currentYear(app));
            QVERIFY(run.outcome);
            const auto sl = select(app, QStringLiteral("SELECT * FROM DEPDETAILS WHERE SRCHCODE = 'SL' ORDER BY PER_BEG DESC"));
            const auto dv = select(app, QStringLiteral("SELECT * FROM DEPDETAILS WHERE SRCHCODE = 'DV' ORDER BY PER_BEG DESC"));
            QVERIFY(!dv.isEmpty());
            // The newest row comes first, so index 0 is this run's row as long as the run wrote
            // one. In the seventh run the straight-line asset is already at 0 and still has six
            // rows, so nothing is added to the list.
            if (sl.size() == i + 1)
                straight << sl[0].value("DEP_AMOUNT").toDouble();
            diminishing << dv[0].value("DEP_AMOUNT").toDouble();
        }
        QCOMPARE(straight, (QList<double>{100.0, 200.0, 200.0, 200.0, 200.0, 100.0}));
        QCOMPARE(assetValue(app, QStringLiteral("SL")), 0.0);
        // Each amount is 20 % of what the year before left: 1000.00, then 800.00, then 640.00.
        // This asset never reaches 0 in these runs, and so the seventh run still completes.
        QCOMPARE(diminishing.mid(0, 3), (QList<double>{200.0, 160.0, 128.0}));
        QCOMPARE(currentYear(app), QStringLiteral("2023/2024"));
        QCOMPARE(scheduleYears(app.database(), coy).first(), QStringLiteral("2016/2017"));
        QCOMPARE(scheduleYears(app.database(), coy).size(), 7);

        const double dvValue = assetValue(app, QStringLiteral("DV"));
        // 2022/2023 is the last year that was run, so the asset already has a row for it. The run
        // has to notice this, leave the value alone and not move the year on again.
        app.update(QStringLiteral("LQDEPCNTR"), QStringLiteral("COYCODE = ?"), {coy}, {{"CURR_YEAR", "2022/2023"}});
        const RunResult again = CalcUnpooledDep(app.database(), coy, currentYear(app));
        QVERIFY(!again.outcome);
        QCOMPARE(assetValue(app, QStringLiteral("DV")), dvValue);
        QCOMPARE(currentYear(app), QStringLiteral("2022/2023"));
    }

    void runFailingOnItsLastAssetWritesNothing()
    {
        LedgerFixture app;
        setUpRegister(app);
        addAsset(app, {.key = "A"});
        addAsset(app, {.key = "B"});
        // The refusal hits B, while A's writes are accepted. After the failure A must be back at
        // 1000.00 with no schedule row, which holds only if the run is one transaction.
        refuseScheduleRowsOf(app, QStringLiteral("B"));
        const RunResult run = CalcUnpooledDep(app.database(), coy, currentYear(app));
        QVERIFY(!run.outcome);
        // The message is the same as when no asset qualifies, so the error is checked as well: it
        // shows that a write failed.
        QVERIFY(run.outcome.error.isSet());
        QCOMPARE(run.outcome.message, QStringLiteral("Depreciation run did not complete.  Please check the schedule report."));
        QCOMPARE(app.count(QStringLiteral("DEPDETAILS")), 0);
        QCOMPARE(app.count(QStringLiteral("DEPYRS")), 0);
        QCOMPARE(assetValue(app, QStringLiteral("A")), 1000.0);
        QCOMPARE(currentYear(app), QStringLiteral("2016/2017"));
    }

    // Each row spoils one field of the control record. Reading the register fills such gaps with
    // defaults, but a run writes amounts for good and refuses instead of working with a guessed
    // year. The column is a QVariant because the fields hold numbers as well as text.
    void runRefusesAYearWithoutDates_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("no first month") << "FINYRBEG_M" << QVariant(0);
        QTest::newRow("no last day") << "FINYREND_D" << QVariant(0);
        QTest::newRow("empty year") << "CURR_YEAR" << QVariant(QString());
        QTest::newRow("one year") << "CURR_YEAR" << QVariant(QStringLiteral("2016"));
    }
    void runRefusesAYearWithoutDates()
    {
        QFETCH(QString, field);
        QFETCH(QVariant, stored);
        LedgerFixture app;
        setUpRegister(app);
        app.update(QStringLiteral("LQDEPCNTR"), QStringLiteral("COYCODE = ?"), {coy}, {{field, stored}});
        addAsset(app, {});
        // The year is read after the change, so the one passed in equals the one stored. The
        // refusal therefore comes from the dates and not from the check that the year has moved
        // on. The asset itself would qualify.
        const RunResult run = CalcUnpooledDep(app.database(), coy, currentYear(app));
        QVERIFY(!run.outcome);
        QCOMPARE(run.outcome.message, yearDatesNotValidMessage());
        QCOMPARE(app.count(QStringLiteral("DEPDETAILS")), 0);
    }

    // Two desktops confirm the same year; the one that runs second finds the year moved on and
    // depreciates nothing, rather than depreciating the next year as well.
    void aRunCarriesTheYearItConfirmed()
    {
        LedgerFixture app;
        setUpRegister(app);
        addAsset(app, {.key = "A", .bought = QDate(2015, 4, 1)});
        const db::Database other = tvtest::otherDesktop(app);
        // Both runs receive this one reading, as two windows would that were opened before either
        // had run.
        const QString confirmed = currentYear(app);
        RunResult first;
        // The other desktop's whole run happens just before this connection's next write. The
        // object must be created after the set-up, whose own writes would set it off, and before
        // the second run. race.ran() below confirms that the two runs did meet.
        tvtest::JustBeforeNextWrite race(app.database(), [&] { first = CalcUnpooledDep(other, coy, confirmed); });
        const RunResult second = CalcUnpooledDep(app.database(), coy, confirmed);
        QVERIFY(race.ran());
        QVERIFY2(first.outcome, qPrintable(first.outcome.text()));
        QVERIFY(!second.outcome);
        // No database error is set, because the refusal is a decision of the routine and not a
        // failed write.
        QVERIFY(!second.outcome.error.isSet());
        QCOMPARE(second.outcome.message, yearChangedMessage(QStringLiteral("2016/2017"), QStringLiteral("2017/2018")));
        QCOMPARE(second.outcome.message, QStringLiteral("The current year of the asset configuration is now 2017/2018, "
                                                        "not 2016/2017: it was changed on another desktop.  "
                                                        "Nothing was depreciated."));
        // One schedule row and a value of 800.00 show that a single year was taken. Had the second
        // run gone on with the year it found, there would be two rows and 600.00.
        QCOMPARE(app.count(QStringLiteral("DEPDETAILS")), 1);
        QCOMPARE(assetValue(app, QStringLiteral("A")), 800.0);
        QCOMPARE(currentYear(app), QStringLiteral("2017/2018"));

        // An asset without a rate bought within the year, added after the window checked.
        addAsset(app, {.key = "NEW", .bought = QDate(2017, 6, 1), .rate = 0.0});
        // The older asset could be depreciated for 2017/2018, but one purchase of that year
        // without a rate stops the whole run: no row is added and the year stays.
        const RunResult unrated = CalcUnpooledDep(app.database(), coy, QStringLiteral("2017/2018"));
        QCOMPARE(unrated.outcome.message, ratesMissingMessage());
        QCOMPARE(app.count(QStringLiteral("DEPDETAILS")), 1);
        QCOMPARE(currentYear(app), QStringLiteral("2017/2018"));
    }

    // Each period is written as five words, split again by the test. The schedule runs from the
    // purchase to the day before the current year, here 31 March 2016. June 2013 to March 2014 is
    // 10 months at 10.00, so 100.00, and each full year after it is 120.00.
    void olderAssetSchedule_data()
    {
        QTest::addColumn<QDate>("bought");
        QTest::addColumn<bool>("diminishing");
        QTest::addColumn<QString>("domPer");
        QTest::addColumn<QStringList>("periods");  // "begin end amount value year"
        QTest::addColumn<double>("value");
        QTest::newRow("June 2013") << QDate(2013, 6, 15) << false << "0"
                                   << QStringList{"2013-06-15 2014-03-31 100 1100 2013/2014",
                                                  "2014-04-01 2015-03-31 120 980 2014/2015",
                                                  "2015-04-01 2016-03-31 120 860 2015/2016"}
                                   << 860.0;
        QTest::newRow("February 2016") << QDate(2016, 2, 15) << false << "0"
                                       << QStringList{"2016-02-15 2016-03-31 20 1180 2015/2016"} << 1180.0;
        // Bought on the last day of a financial year, the asset gets a period of a single day, yet
        // a whole month's 10.00.
        QTest::newRow("31 March 2016") << QDate(2016, 3, 31) << false << "0"
                                       << QStringList{"2016-03-31 2016-03-31 10 1190 2015/2016"} << 1190.0;
        // Half of 10 % of 1200.00 is 60.00 and leaves 1140.00; half of 10 % of that is 57.00 and
        // leaves 1083.00. The second year thus builds on the value already reduced by the business
        // share.
        QTest::newRow("April 2014, diminishing, half domestic")
            << QDate(2014, 4, 1) << true << "50"
            << QStringList{"2014-04-01 2015-03-31 60 1140 2014/2015", "2015-04-01 2016-03-31 57 1083 2015/2016"}
            << 1083.0;
    }
    void olderAssetSchedule()
    {
        QFETCH(QDate, bought);
        QFETCH(bool, diminishing);
        QFETCH(QString, domPer);
        QFETCH(QStringList, periods);
        QFETCH(double, value);
        LedgerFixture app;
        setUpRegister(app);
        OlderAssetInput in = olderAsset(QStringLiteral("5001"), bought);
        in.diminishingValue = diminishing;
        in.domPerText = domPer;
        const Outcome saved = saveOlderAsset(app.database(), coy, in, QDate(2016, 8, 1));
        QVERIFY2(saved, qPrintable(saved.text()));
        QCOMPARE(saved.message, QStringLiteral("Asset depreciation schedule generated."));
        // The key is made of company, purchase account, cheque number and a closing 1. The account
        // comes from CAPCODE1 of the control record, since the input names none.
        const QString key = QStringLiteral("1-710-5001-1");
        const auto asset = app.rows(QStringLiteral("DEPITEM"));
        QCOMPARE(asset.size(), 1);
        QCOMPARE(asset[0].value("SRCHCODE").toString(), key);
        QCOMPARE(asset[0].value("DEPCODE").toString(), QStringLiteral("710"));
        QCOMPARE(asset[0].value("PUR_PRICE").toDouble(), 1200.0);
        QCOMPARE(asset[0].value("DEPMETHOD").toString(), diminishing ? QStringLiteral("DV") : QStringLiteral("SL"));
        compareAmount(asset[0].value("CUR_VALUE").toDouble(), value);
        // The rows are turned into the same text as the table above uses, so one comparison covers
        // the number of periods, their order and their figures.
        QStringList written;
        for (const QVariantMap &r : select(app, QStringLiteral("SELECT * FROM DEPDETAILS ORDER BY PER_BEG, ROWID"))) {
            QCOMPARE(r.value("SRCHCODE").toString(), key);
            written << r.value("PER_BEG").toDate().toString(Qt::ISODate) + ' ' + r.value("PER_END").toDate().toString(Qt::ISODate)
                           + ' ' + QString::number(r.value("DEP_AMOUNT").toDouble()) + ' '
                           + QString::number(r.value("CUR_VALUE").toDouble());
        }
        QStringList totals;
        // DEPYRS must gain one total for each past year. As this is the sole asset, each total is
        // the amount of the period in that year.
        for (const QVariantMap &r : select(app, QStringLiteral("SELECT * FROM DEPYRS ORDER BY DEPYEAR, ROWID")))
            totals << r.value("DEPYEAR").toString() + ' ' + QString::number(r.value("TOTDEP").toDouble());
        QStringList expectedRows, expectedTotals;
        for (const QString &p : periods) {
            const QStringList parts = p.split(' ');
            // The first four words are begin, end, amount and value; the fifth is the year, which
            // is paired with the amount for the totals.
            expectedRows << parts.mid(0, 4).join(' ');
            expectedTotals << parts[4] + ' ' + parts[2];
        }
        QCOMPARE(written, expectedRows);
        QCOMPARE(totals, expectedTotals);

        // The run carries the asset on from the current year.
        QVERIFY(CalcUnpooledDep(app.database(), coy, currentYear(app)).outcome);
        // The run for 2016/2017 adds exactly one row to the past ones, so the schedule stopped
        // short of the current year and no year is covered twice.
        QCOMPARE(app.count(QStringLiteral("DEPDETAILS")), int(periods.size()) + 1);
    }

    void olderAssetChecksInTheirOrder()
    {
        LedgerFixture app;
        setUpRegister(app);
        const QDate today(2016, 8, 1);
        // This asset takes cheque number 5001, which the second case needs to find in use.
        QVERIFY(saveOlderAsset(app.database(), coy, olderAsset(QStringLiteral("5001")), today));
        struct Case {
            OlderAssetInput input;
            QString message;
        };
        // Each input but the last breaks two rules, so the message shows which check comes first.
        // The order is cheque number, number in use, purchase date, price, rate.
        OlderAssetInput emptyCheque = olderAsset(QStringLiteral("  "));
        emptyCheque.priceText.clear();  // a later check that would fail too
        // The blanks around the number have to be trimmed before the comparison, or 5001 would
        // pass as new. The date is also too late, which must not be what is reported.
        OlderAssetInput inUse = olderAsset(QStringLiteral(" 5001 "));
        inUse.purDate = QDate(2016, 4, 1);
        // The first day of the current year is already too late: an asset bought then belongs to
        // the ordinary run and has no past schedule.
        OlderAssetInput onFirstDay = olderAsset(QStringLiteral("5002"), QDate(2016, 4, 1));
        onFirstDay.priceText.clear();
        OlderAssetInput noPrice = olderAsset(QStringLiteral("5002"));
        // A price of 0.00 is treated like an empty one. The same goes for the rate of 0 in the
        // next case.
        noPrice.priceText = QStringLiteral("0.00");
        noPrice.rateText.clear();
        OlderAssetInput noRate = olderAsset(QStringLiteral("5002"));
        noRate.rateText = QStringLiteral("0");
        const QList<Case> cases{
            {emptyCheque, QStringLiteral("You must enter a unique cheque/transaction number.")},
            {inUse, QStringLiteral("Cheque/transaction number is already in use. Enter another.")},
            {onFirstDay, QStringLiteral("The purchase date must be before  1/04/2016.")},
            {noPrice, QStringLiteral("Please enter a purchase price.")},
            {noRate, QStringLiteral("Asset must have a depreciation rate.")},
        };
        for (const Case &c : cases) {
            const Outcome refused = saveOlderAsset(app.database(), coy, c.input, today);
            QVERIFY(!refused);
            QCOMPARE(refused.message, c.message);
        }
        // The one asset is that of the first save, so no refused input has left a row.
        QCOMPARE(app.count(QStringLiteral("DEPITEM")), 1);
    }

    // A schedule that cannot be written leaves no asset behind, so its number stays free.
    void olderAssetWithoutItsScheduleIsNotKept()
    {
        LedgerFixture app;
        setUpRegister(app);
        // The key has to be the one the routine builds for cheque 5001, as the refusal goes by the
        // row's SRCHCODE.
        refuseScheduleRowsOf(app, QStringLiteral("1-710-5001-1"));
        const Outcome failed = saveOlderAsset(app.database(), coy, olderAsset(), QDate(2016, 8, 1));
        QVERIFY(!failed);
        QCOMPARE(failed.message, QStringLiteral("Asset depreciation schedule not generated."));
        QCOMPARE(app.count(QStringLiteral("DEPITEM")), 0);
        QCOMPARE(app.count(QStringLiteral("DEPYRS")), 0);
        // With writes allowed again the same input must be accepted. An asset left over from the
        // failed attempt would have it refused as a number already in use.
        QVERIFY(tvtest::allowWrites(app.database(), QStringLiteral("DEPDETAILS")));
        QVERIFY(saveOlderAsset(app.database(), coy, olderAsset(), QDate(2016, 8, 1)));
    }

    void chequeNumberOfAPayment()
    {
        LedgerFixture app;
        app.insert(QStringLiteral("LQCHHDR"), {{"COYCODE", "1"}, {"CHEQUENO", "000123"}});
        // The number is trimmed and then compared as text with its leading zeros. The last check
        // shows that another company's cheque does not count.
        QVERIFY(chequeInLedger(app.database(), coy, QStringLiteral(" 000123 ")));
        QVERIFY(!chequeInLedger(app.database(), coy, QStringLiteral("000124")));
        QVERIFY(!chequeInLedger(app.database(), 2, QStringLiteral("000123")));
    }

    // The result is price less tax value, reduced by the domestic share and rounded to cents.
    // 700.00 - 600.00 = 100.00, of which 40 % is private, leaves 60.00. For the last row, 33.33 *
    // 0.67 = 22.3311 becomes 22.33.
    void gainOrLossOnDisposal_data()
    {
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("taxValue");
        QTest::addColumn<double>("domPer");
        QTest::addColumn<double>("gainOrLoss");
        QTest::newRow("gain") << 700.0 << 600.0 << 0.0 << 100.0;
        QTest::newRow("loss") << 450.0 << 600.0 << 0.0 << -150.0;
        QTest::newRow("gain, 40 % domestic") << 700.0 << 600.0 << 40.0 << 60.0;
        QTest::newRow("loss, 40 % domestic") << 450.0 << 600.0 << 40.0 << -90.0;
        QTest::newRow("wholly domestic") << 700.0 << 600.0 << 100.0 << 0.0;
        // A negative price counts as 0, so the whole tax value of 600.00 is the loss, not 605.00.
        QTest::newRow("no price") << -5.0 << 600.0 << 0.0 << -600.0;
        QTest::newRow("to the cent") << 100.0 << 66.67 << 33.0 << 22.33;
    }
    void gainOrLossOnDisposal()
    {
        QFETCH(double, price);
        QFETCH(double, taxValue);
        QFETCH(double, domPer);
        QTEST(CalcDisposal(price, taxValue, domPer), "gainOrLoss");
    }

    void saveItemRecordsAndUndoesADisposal()
    {
        LedgerFixture app;
        setUpRegister(app);
        const qint64 sold = addAsset(app, {.key = "A", .price = 1000.0, .value = 600.0});
        // The schedule row matters: it makes the current value of 600.00 the base for the
        // disposal. Asset B below has none and is measured against its purchase price.
        app.insert(QStringLiteral("DEPDETAILS"), {{"COYCODE", coy}, {"SRCHCODE", "A"}, {"DEP_AMOUNT", 400.0}, {"CUR_VALUE", 600.0}});
        const qint64 fresh = addAsset(app, {.key = "B", .price = 500.0});
        app.insert(QStringLiteral("LQACTTR"), {{"COYCODE", "1"}, {"ACCTCODE", "260"}, {"SRCHCODE", "1-260-9"},
                                               {"AMOUNT", 805.0}, {"GSTAMT", 105.0}, {"TRANDATE", QDate(2016, 9, 1)}});
        const auto line = findSaleLine(app.database(), coy, QStringLiteral("1-260-9"));
        QVERIFY(line);
        // The sale price is net of the line's own GST, 805.00 - 105.00 = 700.00, in the same way
        // as a loaded purchase.
        QCOMPARE(line->price, 700.0);
        QVERIFY(!findSaleLine(app.database(), 2, QStringLiteral("1-260-9")));

        AssetEdit edit;
        edit.description = QStringLiteral("Truck");
        edit.diminishingValue = true;
        edit.rateText = QStringLiteral("20.00");
        edit.curValueText = QStringLiteral("600.00");
        edit.domPerText = QStringLiteral("0.00");
        edit.disposal = DisposalEdit::SaleLinePicked;
        edit.disPriceText = QStringLiteral("700.00");
        edit.disDate = line->date;
        // The gain is worked out on saving: 700.00 less the current value of 600.00, with no
        // domestic share, is 100.00.
        QVERIFY(SaveItem(app.database(), coy, sold, edit));
        auto row = app.rows(QStringLiteral("DEPITEM"), QStringLiteral("SRCHCODE = 'A'")).value(0);
        QCOMPARE(row.value("DISPOSED").toInt(), 1);
        QCOMPARE(row.value("DIS_PRICE").toDouble(), 700.0);
        QCOMPARE(row.value("DIS_DATE").toDate(), QDate(2016, 9, 1));
        QCOMPARE(row.value("GLDISPOSAL").toDouble(), 100.0);
        QCOMPARE(row.value("DEPMETHOD").toString(), QStringLiteral("DV"));

        // Editing a disposed asset's description keeps its disposal.
        edit.description = QStringLiteral("Old truck");
        // The edit still carries the sale price as text, but this setting tells SaveItem to leave
        // the stored disposal fields alone.
        edit.disposal = DisposalEdit::KeptAsStored;
        QVERIFY(SaveItem(app.database(), coy, sold, edit));
        row = app.rows(QStringLiteral("DEPITEM"), QStringLiteral("SRCHCODE = 'A'")).value(0);
        QCOMPARE(row.value("ITEMDESC").toString(), QStringLiteral("Old truck"));
        QCOMPARE(row.value("GLDISPOSAL").toDouble(), 100.0);

        // Undoing the disposal clears the flag, the price and the gain. The date stays in the row,
        // so DISPOSED and not DIS_DATE tells whether an asset is held.
        edit.disposal = DisposalEdit::NotDisposed;
        QVERIFY(SaveItem(app.database(), coy, sold, edit));
        row = app.rows(QStringLiteral("DEPITEM"), QStringLiteral("SRCHCODE = 'A'")).value(0);
        QCOMPARE(row.value("DISPOSED").toInt(), 0);
        QCOMPARE(row.value("DIS_PRICE").toDouble(), 0.0);
        QCOMPARE(row.value("GLDISPOSAL").toDouble(), 0.0);
        QCOMPARE(row.value("DIS_DATE").toDate(), QDate(2016, 9, 1));

        // Without schedule rows the disposal is against the purchase price.
        AssetEdit other = edit;
        // The entered value of 300.00 would turn the result into a gain of 150.00. The expected
        // -50.00 is 450.00 less the purchase price of 500.00.
        other.curValueText = QStringLiteral("300.00");
        other.disposal = DisposalEdit::SaleLinePicked;
        other.disPriceText = QStringLiteral("450.00");
        QVERIFY(SaveItem(app.database(), coy, fresh, other));
        QCOMPARE(app.value(QStringLiteral("DEPITEM"), QStringLiteral("GLDISPOSAL"), QStringLiteral("SRCHCODE = 'B'")).toDouble(),
                 -50.0);

        AssetEdit bad = edit;
        // A rate that is not a number has the save refused with a message and one beep, instead of
        // being read as 2 or 0.
        bad.rateText = QStringLiteral("2x");
        const Outcome refused = SaveItem(app.database(), coy, fresh, bad);
        QVERIFY(!refused);
        QCOMPARE(refused.message, QStringLiteral("Save did not succeed.  Are all fields correct?"));
        QCOMPARE(refused.beeps, 1);
    }

    void deletingAnAssetTakesItsScheduleOnly()
    {
        LedgerFixture app;
        setUpRegister(app);
        const qint64 a = addAsset(app, {.key = "A"});
        addAsset(app, {.key = "B"});
        // The run gives both assets a schedule row; without it the counts below would say nothing
        // about what the deletion removes.
        QVERIFY(CalcUnpooledDep(app.database(), coy, currentYear(app)).outcome);
        QVERIFY(deleteAsset(app.database(), coy, a));
        QCOMPARE(app.count(QStringLiteral("DEPITEM")), 1);
        // A's rows go with it. Left behind, they would attach to any later asset that was given
        // the same key.
        QCOMPARE(app.count(QStringLiteral("DEPDETAILS"), QStringLiteral("SRCHCODE = 'A'")), 0);
        QCOMPARE(app.count(QStringLiteral("DEPDETAILS"), QStringLiteral("SRCHCODE = 'B'")), 1);
    }

    // A selected year lists the rows that end within it, so an older asset's first period shows
    // under its year; one asset selected lists that asset alone.
    void scheduleRowsOfAYear()
    {
        LedgerFixture app;
        setUpRegister(app);
        // The older asset is saved before the run, while the current year is still 2016/2017. It
        // gets three past periods, and the run adds a fourth to it and the first to NEW.
        QVERIFY(saveOlderAsset(app.database(), coy, olderAsset(), QDate(2016, 8, 1)));
        addAsset(app, {.key = "NEW", .bought = QDate(2016, 4, 1)});
        QVERIFY(CalcUnpooledDep(app.database(), coy, currentYear(app)).outcome);
        QCOMPARE(scheduleYears(app.database(), coy),
                 (QStringList{"2013/2014", "2014/2015", "2015/2016", "2016/2017"}));

        // An empty year and an empty key mean no restriction. The older asset's four rows add up
        // to 100.00 + 120.00 + 120.00 + 120.00 = 460.00.
        auto all = scheduleAssets(app.database(), coy, QString(), QString());
        QVERIFY(all);
        QCOMPARE(all->size(), 2);
        QCOMPARE(all->at(0).itemDesc, QStringLiteral("Forklift"));  // by purchase date
        QCOMPARE(all->at(0).rows.size(), 4);
        QCOMPARE(all->at(0).total(), 460.0);

        auto first = scheduleAssets(app.database(), coy, QStringLiteral("2013/2014"), QString());
        QCOMPARE(first->at(0).rows.size(), 1);
        QCOMPARE(first->at(0).rows[0].perBeg, QDate(2013, 6, 15));
        // An asset without rows in the chosen year is still listed, with an empty schedule, so a
        // reader of the result must allow for that.
        QCOMPARE(first->at(1).rows.size(), 0);

        auto one = scheduleAssets(app.database(), coy, QStringLiteral("2016/2017"), QStringLiteral("NEW"));
        QCOMPARE(one->size(), 1);
        QCOMPARE(one->at(0).rows.size(), 1);
        QCOMPARE(one->at(0).total(), 200.0);
        // An unknown key gives an empty list and not an error.
        QCOMPARE(scheduleAssets(app.database(), coy, QString(), QStringLiteral("NONE"))->size(), 0);
    }

    // The reads made once per purchase line or per asset find their rows through a tag, in
    // order, without a walk through the company's assets or schedule rows.
    void perAssetReadsUseTheirTag_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("tag");
        QTest::newRow("asset by key") << assetByKeySql() << "DEPITEM_ASSETKEY";
        QTest::newRow("schedule") << assetScheduleSql() << "DEPDETAILS_ASSETROWS";
        // The report's one pass: each asset's rows found through the tag.
        QTest::newRow("report") << QStringLiteral("SELECT I.ROWID, D.PER_BEG FROM DEPITEM I LEFT JOIN DEPDETAILS D ON "
                                                  "D.COYCODE = I.COYCODE AND D.SRCHCODE = I.SRCHCODE WHERE I.COYCODE = ? "
                                                  "AND I.SRCHCODE = ?")
                                << "DEPDETAILS_ASSETROWS";
    }
    void perAssetReadsUseTheirTag()
    {
        QFETCH(QString, sql);
        QFETCH(QString, tag);
        LedgerFixture app;
        QStringList plan;
        // SQLite describes how it would carry out the statement without running it. The fourth
        // column of each plan row holds the text of the step.
        QVERIFY(app.database().forEachRow(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, {coy, QStringLiteral("A")},
                                          [&plan](const QVariantList &row) {
                                              plan << row.value(3).toString();
                                              return true;
                                          }));
        const QString joined = plan.join(QStringLiteral(" | "));
        // The word INDEX directly before the name matches both a plain and a covering index
        // search.
        QVERIFY2(joined.contains(QStringLiteral("INDEX ") + tag), qPrintable(joined));
        // A temporary B-tree in the plan means that SQLite sorts the rows itself, so the index
        // does not deliver them in the order asked for.
        QVERIFY2(!joined.contains(QStringLiteral("TEMP B-TREE")), qPrintable(joined));
    }
};

TV_TEST_CLASS(TestAssetRegister)

#include "tst_assetregister.moc"
