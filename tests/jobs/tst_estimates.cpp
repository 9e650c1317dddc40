// The job-estimate routines without windows: the workshop tables set up and kept, estimate
// numbers, the rate walk and the materials charge, deleting an estimate whole, the budget,
// posting to the three ledgers as one unit, the stock orders built per supplier, and copying
// and transferring an estimate.

#include "EstimatesFixture.h"
#include "RefusedWrites.h"
#include "StatementLog.h"
#include "TestMain.h"

#include "data/JobKeys.h"
#include "jobs/JobEstimates.h"
#include "jobs/WorkshopTables.h"

#include <QTest>

using tvtest::EstimatesFixture;
using invoicing::RateKind;

// An estimate is a VYQUOTES header with labour lines in TSQUOTE, materials in MATQUOTE and plant
// in PLTQOTE, tied together by QUOTENO. Each test has a fixture of its own, so row counts can be
// taken over a whole table. Failures are provoked by making writes to one table fail, then
// checking that the other tables are unchanged.
class TestEstimates : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // This test starts from JobsFixture because it needs a database in which the workshop tables
    // are not yet there; the other database tests here use EstimatesFixture.
    void workshopTables()
    {
        tvtest::JobsFixture app;
        QVERIFY(!jobs::hasWorkshopTables(app.database()));
        // A table that cannot be made leaves none of the others behind.
        QVERIFY(app.database().exec(QStringLiteral("CREATE VIEW ZEMPLANT AS SELECT 1 AS COYCODE")));
        // The view holds the name ZEMPLANT, so the table of that name cannot be created. The two
        // checks that follow prove that the set-up is undone as a whole.
        QVERIFY(!jobs::setUpWorkshopTables(app.database()).ok);
        QVERIFY(!app.database().tableExists(QStringLiteral("TIMCODE")));
        QVERIFY(!app.database().tableExists(QStringLiteral("EMPRATES")));
        // The name must be free again before the set-up can succeed. That it does shows the failed
        // attempt left nothing in its way.
        QVERIFY(app.database().exec(QStringLiteral("DROP VIEW ZEMPLANT")));
        QVERIFY(jobs::setUpWorkshopTables(app.database()).ok);
        for (const QString &table : jobs::workshopTableNames())
            QVERIFY2(app.database().tableExists(table), qPrintable(table));
        QVERIFY(jobs::hasWorkshopTables(app.database()));
        QVERIFY(jobs::setUpWorkshopTables(app.database()).ok);  // again: nothing to do
    }

    // Covers the rules for codes: needed, of limited length, unique within a company, and fixed
    // while something names them. In the save calls the number after the company is the record to
    // change, and 0 adds a new one.
    void workshopCodes()
    {
        EstimatesFixture app;
        const db::Database &db = app.database();
        QCOMPARE(app.value(QStringLiteral("TIMCODE"), QStringLiteral("EMPFULLNA"), QStringLiteral("EMPCODE = 'E1'")).toString(),
                 QStringLiteral("Eric JONES"));
        // The stored key joins code and company, E1 and 1 giving E1-1, so it can differ between
        // companies that use the same code.
        QCOMPARE(app.value(QStringLiteral("TIMCODE"), QStringLiteral("EMPCOY"), QStringLiteral("EMPCODE = 'E1'")).toString(),
                 QStringLiteral("E1-1"));
        // A code is unique in the company, not across companies.
        jobs::EmployeeEntry again;
        again.code = QStringLiteral("E1");
        QCOMPARE(jobs::saveEmployee(db, 1, 0, again).message, jobs::codeTakenText());
        QVERIFY(jobs::saveEmployee(db, 2, 0, again).ok);
        QCOMPARE(jobs::saveEmployee(db, 1, 0, jobs::EmployeeEntry{}).message, jobs::codeNeededText());
        // 21 characters is one more than the limit of 20, the shortest code that must be refused.
        again.code = QString(21, QLatin1Char('X'));
        QCOMPARE(jobs::saveEmployee(db, 1, 0, again).message, jobs::codeTooLongText(20));

        // An employee that an estimate line names keeps its code and is not deleted.
        const QString quote = app.addEstimate(QStringLiteral("SMITH-1"));
        // The labour line names employee E1 and activity PAINT, and the plant line names HOIST.
        // These are the references that the refusals below depend on.
        app.addLines(quote, 100.0, 0.0, 50.0);
        const qint64 eric = app.recNoOf(QStringLiteral("TIMCODE"), QStringLiteral("EMPCODE = 'E1'"));
        QCOMPARE(jobs::deleteEmployee(db, 1, eric).message, jobs::codeInUseText());
        jobs::EmployeeEntry renamed;
        renamed.code = QStringLiteral("E7");
        // Changing the code would leave the estimate line pointing at a code that no longer
        // exists.
        QCOMPARE(jobs::saveEmployee(db, 1, eric, renamed).message, jobs::codeInUseText());
        // With the code left as it is, the same record may be saved with another name. Being in
        // use protects the code, not the whole row.
        renamed.code = QStringLiteral("E1");
        renamed.fullName = QStringLiteral("Eric P JONES");
        QVERIFY(jobs::saveEmployee(db, 1, eric, renamed).ok);
        const qint64 hoist = app.recNoOf(QStringLiteral("ZEMPLANT"));
        QCOMPARE(jobs::deletePlant(db, 1, hoist).message, jobs::codeInUseText());
        const qint64 paint = app.recNoOf(QStringLiteral("JOBCODE"), QStringLiteral("JOBCODE = 'PAINT'"));
        QCOMPARE(jobs::deleteActivity(db, 1, paint).message, jobs::codeInUseText());

        // One not in use goes, with its rates.
        QVERIFY(jobs::deleteEstimate(db, 1, quote).ok);
        // The delete refused above goes through now, as the estimate that named E1 is gone.
        QVERIFY(jobs::deleteEmployee(db, 1, eric).ok);
        // The count covers the whole table, so no rate row may outlive its employee.
        QCOMPARE(app.count(QStringLiteral("EMPRATES")), 0);
        QVERIFY(jobs::deletePlant(db, 1, hoist).ok);

        // A rate row per start date.
        jobs::RateEntry rate;
        // A rate entry left at its defaults has no start date and is refused before anything else
        // about it matters.
        QCOMPARE(jobs::saveEmployeeRate(db, 1, QStringLiteral("E2"), 0, rate).message, jobs::startDateNeededText());
        rate.start = QDate(2026, 1, 1);
        QVERIFY(jobs::saveEmployeeRate(db, 1, QStringLiteral("E2"), 0, rate).ok);
        // The same date for the same employee would leave two rates in force from one day, with
        // nothing to choose between them.
        QCOMPARE(jobs::saveEmployeeRate(db, 1, QStringLiteral("E2"), 0, rate).message, jobs::startDateTakenText());

        // A work type a job card names stays.
        QVERIFY(jobs::saveWorkType(db, 1, 0, {QStringLiteral("REPAIR"), QStringLiteral("Repairs")}).ok);
        // The job card is changed directly in the table, so the refusal must come from looking at
        // CLIJOBS when the work type is deleted.
        app.update(QStringLiteral("CLIJOBS"), QStringLiteral("JOBNO = 'SMITH-1'"), {}, {{"WORKTYPE", "REPAIR"}});
        const qint64 repair = app.recNoOf(QStringLiteral("JOBTYPE"));
        QCOMPARE(jobs::deleteWorkType(db, 1, repair).message, jobs::codeInUseText());
    }

    // A number is the job link, a slash and a sequence. The sequence follows from the estimates
    // that are stored, not from a counter kept elsewhere, which explains both the reuse and the
    // damaged numbers tried below.
    void numbering()
    {
        EstimatesFixture app;
        const QString link = EstimatesFixture::link(QStringLiteral("SMITH-1"));
        // Asking for the next number does not reserve it: the estimate added on the next line
        // still gets /1.
        QCOMPARE(jobs::nextEstimateNumber(app.database(), link), link + QStringLiteral("/1"));
        QCOMPARE(app.addEstimate(QStringLiteral("SMITH-1")), link + QStringLiteral("/1"));
        QCOMPARE(app.addEstimate(QStringLiteral("SMITH-1")), link + QStringLiteral("/2"));
        QCOMPARE(app.addEstimate(QStringLiteral("SMITH-1")), link + QStringLiteral("/3"));
        const QString fourth = app.addEstimate(QStringLiteral("SMITH-1"));
        QCOMPARE(fourth, link + QStringLiteral("/4"));
        // The key joins customer code, estimate number and company with hyphens.
        QCOMPARE(app.value(QStringLiteral("VYQUOTES"), QStringLiteral("CLIQUOTECO"), QStringLiteral("QUOTENO = ?"), {fourth})
                     .toString(),
                 QStringLiteral("SMITH-") + fourth + QStringLiteral("-1"));
        // The last one deleted, its number is given out again.
        QVERIFY(jobs::deleteEstimate(app.database(), 1, fourth).ok);
        // With /4 deleted the last one stored is /3, so the next is /4 again.
        QCOMPARE(app.addEstimate(QStringLiteral("SMITH-1")), link + QStringLiteral("/4"));

        // A customer code holding "/", and the longest job link: the numbers stay whole.
        app.insert(QStringLiteral("CLIENTS"), {{"COYCODE", "1"}, {"CLICODE", "A/B"}, {"CLIENTCOY", "A/B-1"}, {"CANBILL", 1}});
        // The sequence has to be read after the last slash, because here the customer code brings
        // a slash of its own.
        const QString longJob = QStringLiteral("A/B-1234567890123456");
        app.addJob(QStringLiteral("A/B"), longJob);
        const QString longLink = EstimatesFixture::link(longJob);
        // The link is 24 characters long before the slash and the sequence are added, so a column
        // or key cut to a shorter length would show in the numbers below.
        QCOMPARE(longLink.size(), 24);
        QCOMPARE(app.addEstimate(longJob), longLink + QStringLiteral("/1"));
        QCOMPARE(app.addEstimate(longJob), longLink + QStringLiteral("/2"));
        QCOMPARE(app.value(QStringLiteral("VYQUOTES"), QStringLiteral("JOBNO"), QStringLiteral("CLIJOBLINK = ?"), {longLink})
                     .toString(),
                 longJob);

        // A last number without a readable sequence does not give out one already held.
        app.update(QStringLiteral("VYQUOTES"), QStringLiteral("QUOTENO = ?"), {link + QStringLiteral("/4")},
                   {{"QUOTENO", link + QStringLiteral("/x")}});
        // The job now holds /1, /2, /3 and /x. Starting again at /1 would give out a number in
        // use, and counting the four rows would give /5; the expected number is /4.
        QCOMPARE(app.addEstimate(QStringLiteral("SMITH-1")), link + QStringLiteral("/4"));
        QCOMPARE(app.addEstimate(QStringLiteral("SMITH-1")), link + QStringLiteral("/5"));
        app.update(QStringLiteral("VYQUOTES"), QStringLiteral("QUOTENO = ?"), {link + QStringLiteral("/5")},
                   {{"QUOTENO", link + QStringLiteral("/y")}});
        // Here /4 is still held and /5 has become /y, so /5 is free and is the one given out.
        QCOMPARE(app.addEstimate(QStringLiteral("SMITH-1")), link + QStringLiteral("/5"));

        // A description of blanks counts as none.
        QCOMPARE(jobs::addEstimate(app.database(), 1, app.job(QStringLiteral("SMITH-1")), QStringLiteral("SMITH"),
                                   QStringLiteral("SMITH-1"), {QStringLiteral("  "), QDate::currentDate()})
                     .message,
                 jobs::descriptionNeededText());
    }

    // The kind is the numeric value of RateKind: 0 normal, 1 overtime, 2 double time. A month of 0
    // is no date but a mark for the case in which rateWalk() removes the normal cost rate. All
    // rows are for 8 hours.
    void rateWalk_data()
    {
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("onEmployeeChange");
        QTest::addColumn<bool>("computed");
        QTest::addColumn<double>("cost");
        QTest::addColumn<double>("charge");
        QTest::addColumn<QString>("message");
        // The August rates are 35 cost and 60 charge an hour: 8 x 35 = 280 and 8 x 60 = 480.
        QTest::newRow("August, normal") << 8 << 0 << false << true << 280.0 << 480.0 << QString();
        // In March the earlier rate row applies, with 30 and 50 an hour: 8 x 30 = 240 and 8 x 50 =
        // 400.
        QTest::newRow("March, normal") << 3 << 0 << false << true << 240.0 << 400.0 << QString();
        // 360 and 600 over 8 hours are 45 and 75 an hour, the overtime rates of the March row.
        QTest::newRow("March, overtime") << 3 << 1 << false << true << 360.0 << 600.0 << QString();
        // The earlier row does have an overtime rate, but it is not used in its place. The row in
        // force on the day decides alone, and a missing rate gives a message and no amounts.
        QTest::newRow("August, overtime without a cost rate")
            << 8 << 1 << false << false << 0.0 << 0.0 << jobs::noRateText(RateKind::Overtime);
        QTest::newRow("August, double time") << 8 << 2 << false << true << 560.0 << 960.0 << QString();
        QTest::newRow("March, double time without a cost rate")
            << 3 << 2 << false << false << 0.0 << 0.0 << jobs::noRateText(RateKind::DoubleTime);
        // Overtime is asked for, yet the amounts are those of normal time. With the flag set, the
        // kind passed in is ignored.
        QTest::newRow("employee change takes normal time") << 8 << 1 << true << true << 280.0 << 480.0 << QString();
        // A missing normal rate gives no amounts here and no message either, unlike the two
        // refusals above.
        QTest::newRow("employee change, no normal rate: silent") << 0 << 0 << true << false << 0.0 << 0.0 << QString();
    }
    void rateWalk()
    {
        QFETCH(int, month);
        QFETCH(int, kind);
        QFETCH(bool, onEmployeeChange);
        EstimatesFixture app;
        QList<invoicing::EmployeeRate> rates = invoicing::employeeRates(app.database(), QStringLiteral("E1-1"));
        QCOMPARE(rates.size(), 2);
        // The 15th lies clear of the first of the month, on which the rates are made to start
        // below.
        QDate day(2026, month == 0 ? 8 : month, 15);
        if (month == 0) {
            // Index 0 is normal time, and a rate of 0 counts as no rate. The last row is the later
            // one, which is in force in August.
            rates.last().cost[0] = 0.0;
        } else {
            // Both start dates are moved into 2026 with their months kept, so the result does not
            // hang on the year the fixture gave them. March then comes before the start of the
            // later row and August after it.
            for (invoicing::EmployeeRate &r : rates)
                r.start.setDate(2026, r.start.month(), 1);
        }
        const jobs::LabourAmounts a = jobs::labourAmounts(rates, day, RateKind(kind), 8.0, onEmployeeChange);
        // QTEST compares with the column of the same name in the current data row.
        QTEST(a.computed, "computed");
        QTEST(a.cost, "cost");
        QTEST(a.charge, "charge");
        QTEST(a.message, "message");
    }

    // Two refusals that come before any choice of rate: an employee without rate rows, and one
    // whose only row starts after the day worked.
    void rateRefusals()
    {
        const QDate today(2026, 8, 15);
        QCOMPARE(jobs::labourAmounts({}, today, RateKind::Normal, 8.0).message, jobs::noRatesText());
        invoicing::EmployeeRate tomorrow;
        // One day after the day worked is the closest date that must still be refused.
        tomorrow.start = today.addDays(1);
        tomorrow.cost[0] = 30.0;
        tomorrow.charge[0] = 50.0;
        QCOMPARE(jobs::labourAmounts({tomorrow}, today, RateKind::Normal, 8.0).message, jobs::notStartedText());
        // The employee-change flag silences only a missing rate. A rate that has not started is
        // reported all the same.
        QCOMPARE(jobs::labourAmounts({tomorrow}, today, RateKind::Normal, 8.0, true).message, jobs::notStartedText());
        QVERIFY(!jobs::labourAmounts({tomorrow}, today, RateKind::Normal, 8.0).computed);
    }

    // The price and the buy price both include GST when there is a GST rate, while the charge and
    // the cost are wanted without it.
    void materialsCharge_data()
    {
        QTest::addColumn<double>("gst");
        QTest::addColumn<double>("units");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("discount");
        QTest::addColumn<double>("markup");
        QTest::addColumn<bool>("computed");
        QTest::addColumn<double>("charge");
        QTest::addColumn<double>("cost");
        // The buy price is 6.90 a unit.
        QTest::newRow("GST, no discount") << 15.0 << 2.0 << 23.0 << 0.0 << 0.0 << true << 40.0 << 12.0;
        // 23.00 / 1.15 = 20.00 a unit, so two units are 40.00 and 10% off leaves 36.00. The cost
        // is 6.90 / 1.15 x 2 = 12.00 and is not touched by the discount.
        QTest::newRow("GST, discount 10") << 15.0 << 2.0 << 23.0 << 10.0 << 0.0 << true << 36.0 << 12.0;
        // A discount of 1 means one percent, 40.00 x 0.99 = 39.60. Read as a fraction it would
        // take off the whole charge.
        QTest::newRow("GST, discount 1") << 15.0 << 2.0 << 23.0 << 1.0 << 0.0 << true << 39.6 << 12.0;
        // The markup raises the charge only: 40.00 x 1.50 = 60.00.
        QTest::newRow("GST, markup 50") << 15.0 << 2.0 << 23.0 << 0.0 << 50.0 << true << 60.0 << 12.0;
        // With a GST rate of 0 nothing is divided out. Discount and markup are applied one upon
        // the other: 2 x 23.00 = 46.00, x 0.90 = 41.40, x 1.50 = 62.10.
        QTest::newRow("no GST") << 0.0 << 2.0 << 23.0 << 10.0 << 50.0 << true << 62.1 << 13.8;
        // A price of 0 means that none has been entered yet, so nothing is computed and both
        // amounts stay 0.
        QTest::newRow("manual, no price yet") << 15.0 << 2.0 << 0.0 << 0.0 << 0.0 << false << 0.0 << 0.0;
    }
    void materialsCharge()
    {
        QFETCH(double, gst);
        QFETCH(double, units);
        QFETCH(double, price);
        QFETCH(double, discount);
        QFETCH(double, markup);
        const jobs::MaterialsAmounts a = jobs::materialsAmounts(units, price, discount, markup, gst, 6.9);
        QTEST(a.computed, "computed");
        QTEST(a.charge, "charge");
        QFETCH(double, cost);
        QVERIFY2(std::abs(a.cost - cost) < 1e-9, qPrintable(QString::number(a.cost)));
        // A negative price is refused with a message. This check does not depend on the data row
        // and is repeated for each.
        QCOMPARE(jobs::materialsAmounts(2.0, -1.0, 0.0, 0.0, 15.0, 6.9).message, jobs::materialsPriceNeededText());
    }

    void deleteAndTotals()
    {
        EstimatesFixture app;
        const QString quote = app.addEstimate(QStringLiteral("SMITH-1"));
        app.addLines(quote, 100.0, 40.0, 50.0);
        // Only a labour line is added, since a charge of 0 makes no line. That is why the counts
        // below are two, one and one.
        app.addLines(quote, 20.0, 0.0, 0.0);
        const jobs::EstimateTotals t = jobs::estimateTotals(app.database(), 1, quote);
        QCOMPARE(t.labour, 120.0);
        QCOMPARE(t.materials, 40.0);
        QCOMPARE(t.plant, 50.0);
        QCOMPARE(t.total(), 210.0);
        const QString link = EstimatesFixture::link(QStringLiteral("SMITH-1"));
        // The total, 120 + 40 + 50 = 210, becomes the budget on the job card, found by its job
        // link.
        QVERIFY(jobs::updateEstimateBudget(app.database(), link, t.total()).ok);
        QCOMPARE(app.value(QStringLiteral("CLIJOBS"), QStringLiteral("BUDGET"), QStringLiteral("CLIJOBLINK = ?"), {link}).toDouble(),
                 210.0);
        // A total that is zero or negative counts as an unfinished estimate. The earlier budget
        // must survive the refusal, as the check after the loop shows.
        for (double total : {0.0, -5.0})
            QCOMPARE(jobs::updateEstimateBudget(app.database(), link, total).message, jobs::notCompleteText());
        QCOMPARE(app.value(QStringLiteral("CLIJOBS"), QStringLiteral("BUDGET"), QStringLiteral("CLIJOBLINK = ?"), {link}).toDouble(),
                 210.0);

        // A header that cannot go keeps every line with it.
        app.failWritesTo(QStringLiteral("VYQUOTES"), QStringLiteral("DELETE"));
        // Only deletes on the header table are made to fail, so the lines themselves could be
        // removed; they must still be there when the call returns.
        QVERIFY(!jobs::deleteEstimate(app.database(), 1, quote).ok);
        QCOMPARE(app.count(QStringLiteral("TSQUOTE")), 2);
        QCOMPARE(app.count(QStringLiteral("MATQUOTE")), 1);
        QCOMPARE(app.count(QStringLiteral("PLTQOTE")), 1);
        // The block has to be lifted before the same delete can be tried again.
        QVERIFY(tvtest::allowWrites(app.database(), QStringLiteral("VYQUOTES")));
        QVERIFY(jobs::deleteEstimate(app.database(), 1, quote).ok);
        for (const char *table : {"VYQUOTES", "TSQUOTE", "MATQUOTE", "PLTQOTE"})
            QCOMPARE(app.count(QString::fromLatin1(table)), 0);
    }

    // Each estimate line becomes one row in its ledger: labour in TSLEDGER, materials in MATLEDG
    // and plant in PLTLEDGER. The rows are checked column by column because the names differ,
    // JOBNO and BILLED in two of the ledgers being CLIJOBNO and MATBILLED in the third.
    void postToLedgers()
    {
        EstimatesFixture app;
        const QString quote = app.addEstimate(QStringLiteral("SMITH-1"));
        app.addLines(quote, 100.0, 40.0, 50.0);
        const jobs::EstimateJob job = app.job(QStringLiteral("SMITH-1"));
        QVERIFY(!jobs::ledgersHoldJob(app.database(), 1, job.jobNo));
        const jobs::Outcome posted = jobs::postEstimateToLedgers(app.database(), 1, QStringLiteral("SMITH"), job, quote);
        QVERIFY2(posted.ok, qPrintable(posted.text()));
        const QDate today = QDate::currentDate();

        // Where there is no row, value(0) gives an empty map, so a missing posting fails the
        // comparison and does not crash the test.
        const QVariantMap time = app.rows(QStringLiteral("TSLEDGER")).value(0);
        const QVariantMap expectTime{{"COYCODE", 1}, {"CLICODE", "SMITH"}, {"CLIENTCOY", "SMITH-1"}, {"EMPCODE", "E1"},
                                     {"EMPCOY", "E1-1"}, {"JOBNO", "SMITH-1"}, {"LNKCLIJOB", job.cliJobLink},
                                     {"LINKCODE", "1-0"}, {"JOBCODE", "PAINT"}, {"DESCR", "Painting"}, {"COSTAMT", 50.0},
                                     {"CHARAMT", 100.0}, {"TTYPE", "NT"}, {"UNITS", 2.0}, {"BILLED", 0}, {"ENTRYDATE", today}};
        // Values are compared as text because the driver may return another numeric type than the
        // literal: a stored 2 and the expected 2.0 both read as "2".
        for (auto it = expectTime.cbegin(); it != expectTime.cend(); ++it)
            QVERIFY2(time.value(it.key()).toString() == it.value().toString(), qPrintable(it.key()));
        const QVariantMap mat = app.rows(QStringLiteral("MATLEDG")).value(0);
        const QVariantMap expectMat{{"COYCODE", 1}, {"LNKCLIJOB", job.cliJobLink}, {"CLICODE", "SMITH"},
                                    {"CLIJOBNO", "SMITH-1"}, {"CLIENTCOY", "SMITH-1"}, {"MATCODE", "PAINT"},
                                    {"MATCOY", "PAINT-1"}, {"MARKUP", 0.0}, {"MATUNITS", 2.0}, {"MATDISC", 0.0},
                                    {"CALCTYPE", "R"}, {"MATCHARGE", 40.0}, {"MATDATE", today}, {"MATBILLED", 0}};
        for (auto it = expectMat.cbegin(); it != expectMat.cend(); ++it)
            QVERIFY2(mat.value(it.key()).toString() == it.value().toString(), qPrintable(it.key()));
        // The cost is 40 / 3, which has no exact decimal form, so it is compared within a
        // tolerance and left out of the text comparison above.
        QVERIFY(std::abs(mat.value(QStringLiteral("MATCOST")).toDouble() - 40.0 / 3) < 1e-9);
        const QVariantMap plant = app.rows(QStringLiteral("PLTLEDGER")).value(0);
        const QVariantMap expectPlant{{"COYCODE", 1}, {"CLICODE", "SMITH"}, {"CLIENTCOY", "SMITH-1"}, {"PLTCODE", "HOIST"},
                                      {"PLTCOY", "HOIST-1"}, {"JOBNO", "SMITH-1"}, {"LNKCLIJOB", job.cliJobLink},
                                      {"LINKCODE", "1-0"}, {"JOBCODE", "PREP"}, {"DESCR", "Boat hoist"},
                                      {"COSTAMT", 25.0}, {"CHARAMT", 50.0}, {"UNITS", 2.0}, {"BILLED", 0},
                                      {"ENTRYDATE", today}};
        for (auto it = expectPlant.cbegin(); it != expectPlant.cend(); ++it)
            QVERIFY2(plant.value(it.key()).toString() == it.value().toString(), qPrintable(it.key()));

        // A second posting of the job is refused, whichever ledger holds its row.
        QCOMPARE(jobs::postEstimateToLedgers(app.database(), 1, QStringLiteral("SMITH"), job, quote).message,
                 jobs::ledgersHoldJobText());
        // With the labour and materials rows removed, only the plant row is left, and that one
        // alone must still block a second posting.
        app.database().exec(QStringLiteral("DELETE FROM TSLEDGER"));
        app.database().exec(QStringLiteral("DELETE FROM MATLEDG"));
        QCOMPARE(jobs::postEstimateToLedgers(app.database(), 1, QStringLiteral("SMITH"), job, quote).message,
                 jobs::ledgersHoldJobText());
        app.database().exec(QStringLiteral("DELETE FROM PLTLEDGER"));
        // With the last row gone the job counts as not posted. The answer comes from the ledger
        // rows themselves and not from a mark on the estimate.
        QVERIFY(!jobs::ledgersHoldJob(app.database(), 1, job.jobNo));
    }

    void postToLedgersIsOneUnit()
    {
        EstimatesFixture app;
        const QString quote = app.addEstimate(QStringLiteral("SMITH-1"));
        app.addLines(quote, 100.0, 0.0, 50.0);
        const jobs::EstimateJob job = app.job(QStringLiteral("SMITH-1"));
        // The labour row can be written and the plant row cannot, so a posting that saved each
        // ledger by itself would leave the labour row behind.
        app.failWritesTo(QStringLiteral("PLTLEDGER"));
        const jobs::Outcome failed = jobs::postEstimateToLedgers(app.database(), 1, QStringLiteral("SMITH"), job, quote);
        QVERIFY(!failed.ok);
        QCOMPARE(failed.message, jobs::ledgersNotPostedText());
        QCOMPARE(app.count(QStringLiteral("TSLEDGER")), 0);
        // Nothing left behind: the posting can be made once the disk takes it.
        QVERIFY(tvtest::allowWrites(app.database(), QStringLiteral("PLTLEDGER")));
        // A leftover row would make this second attempt fail as already posted, so its success
        // also shows that the first was fully undone.
        QVERIFY(jobs::postEstimateToLedgers(app.database(), 1, QStringLiteral("SMITH"), job, quote).ok);
        QCOMPARE(app.count(QStringLiteral("TSLEDGER")), 1);
        QCOMPARE(app.count(QStringLiteral("MATLEDG")), 0);  // no materials lines, no materials row
        QCOMPARE(app.count(QStringLiteral("PLTLEDGER")), 1);
    }

    // Materials lines are gathered by supplier, one order for each, and numbered onward from the
    // company's LASTSTKORD.
    void stockOrders()
    {
        EstimatesFixture app;
        // The last number used is 100, so the two orders get 101 and 102.
        app.insert(QStringLiteral("STKCNTRL"), {{"COYCODE", 1}, {"LASTSTKORD", 100}});
        const QString quote = app.addEstimate(QStringLiteral("SMITH-1"));
        for (const char *item : {"PAINT", "ROLLER", "BRUSH", "PR100"})
            app.addLines(quote, 0.0, 30.0, 0.0, QString::fromLatin1(item));
        // An item no longer among the company's items is not ordered.
        QVERIFY(jobs::saveMaterialsLine(app.database(), app.owner(quote), 0,
                                        {QStringLiteral("GONE"), QStringLiteral("ACME"), 1.0, 5.0, 5.0, 0.0, 1.0,
                                         QStringLiteral("M")})
                    .ok);
        QStringList orders;
        const jobs::EstimateJob job = app.job(QStringLiteral("SMITH-1"));
        QVERIFY(jobs::buildStockOrders(app.database(), 1, job, quote, &orders).ok);
        QCOMPARE(orders, (QStringList{QStringLiteral("101"), QStringLiteral("102")}));
        // The counter is left at the last number given out, not at the next free one.
        QCOMPARE(app.value(QStringLiteral("STKCNTRL"), QStringLiteral("LASTSTKORD")).toInt(), 102);
        const QVariantMap acme = app.rows(QStringLiteral("STKORDER"), QStringLiteral("ORDERNO = '101'")).value(0);
        QCOMPARE(acme.value("SUPPCODE").toString(), QStringLiteral("ACME"));
        QCOMPARE(acme.value("DESC").toString(), QStringLiteral("Order for Quote : ") + quote + QStringLiteral(" Job : SMITH-1"));
        // Two keys are built on the order number, one with the company and one with the supplier
        // code.
        QCOMPARE(acme.value("ORDCOYNO").toString(), QStringLiteral("101-1"));
        QCOMPARE(acme.value("ORDSUPNO").toString(), QStringLiteral("101-ACME"));
        QCOMPARE(acme.value("CLIENTCOY").toString(), QStringLiteral("SMITH-1"));
        QCOMPARE(acme.value("STATUS").toInt(), 1);
        // The order amount is the sum of its lines, 2 x 30.00.
        QCOMPARE(acme.value("ORDAMOUNT").toDouble(), 60.0);
        QCOMPARE(acme.value("ORDDATE").toDate(), QDate::currentDate());
        const QList<QVariantMap> lines = app.rows(QStringLiteral("ORDDETAIL"), QStringLiteral("ORDNOCOY = '101-1'"));
        // GONE was saved with ACME as its supplier, so it would appear here as a third line if it
        // had been ordered.
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.at(0).value("STOCKNO").toString(), QStringLiteral("PAINT"));
        QCOMPARE(lines.at(0).value("LINEDESC").toString(), QStringLiteral("Paint tin"));
        QCOMPARE(lines.at(0).value("UNITCHAR").toDouble(), 23.0);  // the estimate's price, not the buy price
        // The line amount is the charge from the estimate and is not worked out again: 2 units at
        // 23.00 would be 46.00.
        QCOMPARE(lines.at(0).value("LINEAMT").toDouble(), 30.0);
        QCOMPARE(lines.at(0).value("LINEUNITS").toDouble(), 2.0);
        QCOMPARE(lines.at(0).value("ORDNUM").toString(), QStringLiteral("101"));
        QCOMPARE(app.value(QStringLiteral("STKORDER"), QStringLiteral("ORDAMOUNT"), QStringLiteral("ORDERNO = '102'")).toDouble(), 30.0);
        // Two lines for ACME and one on order 102. Of the five materials lines on the estimate,
        // three are ordered.
        QCOMPARE(app.count(QStringLiteral("ORDDETAIL")), 3);

        // An order whose line cannot be written leaves no header, no line and no number used.
        app.failWritesTo(QStringLiteral("ORDDETAIL"));
        // The list still holds the two numbers from the first build and must be emptied, or the
        // check below could not tell whether the failed build added any.
        orders.clear();
        const jobs::Outcome failed = jobs::buildStockOrders(app.database(), 1, job, quote, &orders);
        QVERIFY(!failed.ok);
        QCOMPARE(failed.message, jobs::ordersNotBuiltText());
        QVERIFY(orders.isEmpty());
        QCOMPARE(app.count(QStringLiteral("STKORDER")), 2);
        // The counter goes back with the rows, so a failed build leaves no gap in the order
        // numbers.
        QCOMPARE(app.value(QStringLiteral("STKCNTRL"), QStringLiteral("LASTSTKORD")).toInt(), 102);
    }

    // The flag after the job chooses between the two actions: false copies and keeps the source,
    // true transfers and removes it.
    void copyAndTransfer()
    {
        EstimatesFixture app;
        const QString source = app.addEstimate(QStringLiteral("SMITH-1"));
        app.addLines(source, 100.0, 40.0, 50.0);
        // With no condition the update reaches all rows. The altered type and markup show that the
        // copy takes the stored values of the lines and does not fill in fresh ones.
        app.update(QStringLiteral("TSQUOTE"), {}, {}, {{"TTYPE", "OT"}});
        app.update(QStringLiteral("MATQUOTE"), {}, {}, {{"MARKUP", 25.0}});
        // Two estimates already on the target job make the copy its third, which shows that it is
        // numbered in the target's sequence and not in the source's.
        app.addEstimate(QStringLiteral("BROWN-1"));
        app.addEstimate(QStringLiteral("BROWN-1"));
        const jobs::EstimateJob brown = app.job(QStringLiteral("BROWN-1"));
        QString copied;
        const jobs::Outcome copy = jobs::copyEstimate(app.database(), 1, source, QStringLiteral("SMITH"),
                                                      QStringLiteral("BROWN"), brown, false, &copied);
        QVERIFY2(copy.ok, qPrintable(copy.text()));
        QCOMPARE(copied, brown.cliJobLink + QStringLiteral("/3"));
        const QVariantMap header = app.rows(QStringLiteral("VYQUOTES"), QStringLiteral("QUOTENO = ?"), {copied}).value(0);
        QCOMPARE(header.value("CLIQUOTECO").toString(), QStringLiteral("BROWN-") + copied + QStringLiteral("-1"));
        // The description is written anew from the two customer codes, so that of the source is
        // not carried over.
        QCOMPARE(header.value("QUDESC").toString(), QStringLiteral("Copied from SMITH to BROWN"));
        QCOMPARE(header.value("CLIENTCOY").toString(), QStringLiteral("BROWN-1"));
        QCOMPARE(header.value("JOBNO").toString(), QStringLiteral("BROWN-1"));
        const QVariantMap labour = app.rows(QStringLiteral("TSQUOTE"), QStringLiteral("QUOTENO = ?"), {copied}).value(0);
        QCOMPARE(labour.value("TTYPE").toString(), QStringLiteral("OT"));
        // The customer and job keys sit on each line as well as on the header, so both must be
        // changed to the target's. A line left with the old keys would still belong to the
        // source's job.
        QCOMPARE(labour.value("CLIENTCOY").toString(), QStringLiteral("BROWN-1"));
        QCOMPARE(labour.value("JOBNO").toString(), QStringLiteral("BROWN-1"));
        QCOMPARE(labour.value("CHARAMT").toDouble(), 100.0);
        QCOMPARE(app.value(QStringLiteral("MATQUOTE"), QStringLiteral("MARKUP"), QStringLiteral("QUOTENO = ?"), {copied}).toDouble(),
                 25.0);
        // 100 + 40 + 50 = 190 on both sides: the copy is complete and the source has kept its
        // lines.
        QCOMPARE(jobs::estimateTotals(app.database(), 1, copied).total(), 190.0);
        QCOMPARE(jobs::estimateTotals(app.database(), 1, source).total(), 190.0);

        // A transfer that fails part way keeps the source and adds nothing.
        app.failWritesTo(QStringLiteral("PLTQOTE"));
        QVERIFY(!jobs::copyEstimate(app.database(), 1, source, QStringLiteral("SMITH"), QStringLiteral("BROWN"), brown, true).ok);
        // The four are the source, the two added for BROWN-1 and the earlier copy, so the header
        // of the failed transfer has been undone.
        QCOMPARE(app.count(QStringLiteral("VYQUOTES")), 4);
        QCOMPARE(jobs::estimateTotals(app.database(), 1, source).total(), 190.0);
        QVERIFY(tvtest::allowWrites(app.database(), QStringLiteral("PLTQOTE")));

        // A transfer to the source's own job leaves one estimate with the next number.
        const jobs::EstimateJob smith = app.job(QStringLiteral("SMITH-1"));
        QString moved;
        QVERIFY(jobs::copyEstimate(app.database(), 1, source, QStringLiteral("SMITH"), QStringLiteral("SMITH"), smith, true,
                                   &moved)
                    .ok);
        // The new number is given while the source still holds /1, so the result is /2 although
        // only one estimate remains.
        QCOMPARE(moved, smith.cliJobLink + QStringLiteral("/2"));
        QCOMPARE(app.count(QStringLiteral("VYQUOTES"), QStringLiteral("CLIJOBLINK = ?"), {smith.cliJobLink}), 1);
        // The source's lines must go together with its header, or they would stay behind under a
        // number that is no longer held.
        QCOMPARE(app.count(QStringLiteral("TSQUOTE"), QStringLiteral("QUOTENO = ?"), {source}), 0);
        QCOMPARE(jobs::estimateTotals(app.database(), 1, moved).total(), 190.0);
    }

    void queryPlans()
    {
        EstimatesFixture app;
        // Each statement is paired with the index that its query plan must name. Changing an
        // index, or the columns a statement filters on, can turn the lookup into a scan of the
        // whole table without changing any result, so only this test would notice.
        const QList<std::pair<QString, QString>> plans = {
            {"SELECT SUM(CHARAMT) AS TOTAL FROM TSQUOTE WHERE COYCODE = :coy AND QUOTENO = :quoteNo", "TSQUOTE_COYQUOTENO"},
            {"SELECT SUM(MATCHAR) AS TOTAL FROM MATQUOTE WHERE COYCODE = :coy AND QUOTENO = :quoteNo", "MATQUOTE_COYQUOTENO"},
            {"SELECT * FROM PLTQOTE WHERE COYCODE = :coy AND QUOTENO = :quoteNo ORDER BY rowid", "PLTQOTE_COYQUOTENO"},
            {"SELECT rowid, QUOTENO FROM VYQUOTES WHERE CLIJOBLINK = ? ORDER BY rowid DESC LIMIT 1", "VYQUOTES_CLIJOBLINK"},
        };
        for (const auto &[sql, tag] : plans) {
            // A plan can have several steps, so they are joined into one text before the index
            // name is looked for.
            const QString plan = tvtest::queryPlan(app.database(), sql).join(' ');
            QVERIFY2(plan.contains(tag), qPrintable(sql + QStringLiteral(": ") + plan));
        }
    }
};

TV_TEST_CLASS(TestEstimates)

#include "tst_estimates.moc"
