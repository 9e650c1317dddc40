/*
 * Fills the test database with a workshop, suppliers and job cards, and gives tests short ways to
 * add estimates and lines to them. The constructor builds on the customers and items that the base
 * fixtures have already stored. A test then usually passes the quote number from addEstimate to
 * addLines, which turns it into a line owner and writes labour, materials and plant under it.
 * Rates can be replaced at any point by calling setRates again.
 */
#include "EstimatesFixture.h"

#include "data/InvoiceKeys.h"
#include "jobs/WorkshopTables.h"

#include "platform/db/RowAccess.h"

#include <QTest>

namespace tvtest {

EstimatesFixture::EstimatesFixture()
{
    const jobs::Outcome set = jobs::setUpWorkshopTables(database());
    QVERIFY2(set.ok, qPrintable(set.text()));
    // A failed QVERIFY2 returns from the function it stands in, here the lambda, so the failure is
    // recorded and the constructor goes on to the next step.
    auto check = [](const jobs::Outcome &done) { QVERIFY2(done.ok, qPrintable(done.text())); };
    jobs::EmployeeEntry eric;
    eric.code = QStringLiteral("E1");
    eric.firstName = QStringLiteral("Eric");
    eric.lastName = QStringLiteral("JONES");
    check(jobs::saveEmployee(database(), 1, 0, eric));
    jobs::EmployeeEntry fay;
    fay.code = QStringLiteral("E2");
    fay.fullName = QStringLiteral("Fay GRAY");
    fay.active = false;
    check(jobs::saveEmployee(database(), 1, 0, fay));
    // E1 has to exist by now, as the rates are saved under that code. With the current year, an
    // estimate dated today falls under the January row until 30 June and the July row from 1 July.
    setRates(QDate::currentDate().year());
    check(jobs::saveActivity(database(), 1, 0, {QStringLiteral("PAINT"), QStringLiteral("Painting")}));
    check(jobs::saveActivity(database(), 1, 0, {QStringLiteral("PREP"), QStringLiteral("Preparation")}));
    jobs::PlantEntry hoist;
    hoist.code = QStringLiteral("HOIST");
    hoist.desc = QStringLiteral("Boat hoist");
    hoist.costRate = 10.0;
    hoist.chargeRate = 25.0;
    hoist.type = QStringLiteral("hour");
    check(jobs::savePlant(database(), 1, 0, hoist));

    // BOLT goes in before ACME, so the stored order differs from the order by code.
    insert(QStringLiteral("LQSUPP"), {{"COYNO", 1}, {"SUPPCODE", "BOLT"}, {"SUPPCOY", "1-BOLT"}, {"BUSNAME", "Bolt Ltd"}});
    insert(QStringLiteral("LQSUPP"), {{"COYNO", 1}, {"SUPPCODE", "ACME"}, {"SUPPCOY", "1-ACME"}, {"BUSNAME", "Acme Ltd"}});
    update(QStringLiteral("MATERIALS"), QStringLiteral("MATCODE IN ('PAINT', 'BRUSH')"), {}, {{"SUPPCODE", "ACME"}});
    update(QStringLiteral("MATERIALS"), QStringLiteral("MATCODE = 'ROLLER'"), {}, {{"SUPPCODE", "BOLT"}});

    addJob(QStringLiteral("SMITH"), QStringLiteral("SMITH-1"), {{"DESC", "Hull repaint"}});
    addJob(QStringLiteral("SMITH"), QStringLiteral("SMITH-2"), {{"DESC", "Old job"}, {"JOBOPEN", 0}});
    addJob(QStringLiteral("BROWN"), QStringLiteral("BROWN-1"), {{"DESC", "Mast"}});
}

// Empties the whole table first, so a second call with another year leaves just that year's two
// rows.
void EstimatesFixture::setRates(int year)
{
    database().exec(QStringLiteral("DELETE FROM EMPRATES"));
    // Entered later row first: the row in force does not depend on the stored order.
    jobs::RateEntry july;
    july.start = QDate(year, 7, 1);
    july.cost[0] = 35.0;
    july.charge[0] = 60.0;
    // July has an overtime charge but sets no overtime cost, while January sets both (45 and 75).
    july.charge[1] = 90.0;
    july.cost[2] = 70.0;
    july.charge[2] = 120.0;
    QVERIFY(jobs::saveEmployeeRate(database(), 1, QStringLiteral("E1"), 0, july).ok);
    jobs::RateEntry january;
    january.start = QDate(year, 1, 1);
    january.cost[0] = 30.0;
    january.charge[0] = 50.0;
    january.cost[1] = 45.0;
    january.charge[1] = 75.0;
    QVERIFY(jobs::saveEmployeeRate(database(), 1, QStringLiteral("E1"), 0, january).ok);
}

// Gives 0 when no row matches. Both texts go into the SQL as they are, so the condition must carry
// its own quoted values. They are filled in together, so a "%1" inside a LIKE pattern is left
// alone.
qint64 EstimatesFixture::recNoOf(const QString &table, const QString &condition)
{
    const auto row = db::selectRow(database(),
                                   QStringLiteral("SELECT rowid AS RECNO FROM %1 WHERE %2 ORDER BY rowid").arg(table, condition), {});
    return row ? row->value(QStringLiteral("RECNO")).toLongLong() : 0;
}

QString EstimatesFixture::link(const QString &jobNo) { return data::jobLink(jobNo, 1); }

jobs::EstimateJob EstimatesFixture::job(const QString &jobNo)
{
    // QVERIFY cannot be used in a function that returns a value, so a missing job ends the run
    // through qFatal.
    const auto found = jobs::findEstimateJob(database(), link(jobNo));
    if (!found)
        qFatal("no job %s", qPrintable(jobNo));
    return *found;
}

QString EstimatesFixture::addEstimate(const QString &jobNo, const QString &desc)
{
    const jobs::EstimateJob j = job(jobNo);
    const jobs::Outcome added = jobs::addEstimate(database(), 1, j, j.cliCode, j.clientCoy, {desc, QDate::currentDate()});
    if (!added)
        qFatal("estimate not added: %s", qPrintable(added.text()));
    // The number is given out by jobs::addEstimate, so it is read back from the new row.
    return value(QStringLiteral("VYQUOTES"), QStringLiteral("QUOTENO"), QStringLiteral("rowid = ?"), {added.recNo})
        .toString();
}

jobs::LineOwner EstimatesFixture::owner(const QString &quoteNo, const QString &jobNo, const QString &cliCode)
{
    return jobs::LineOwner{1, quoteNo, jobNo, cliCode};
}

// A charge of 0 writes no line of that kind. Labour and plant are entered as 2 units at half the
// charge: plant 50 becomes 2 at 25, the hoist's own hourly charge.
void EstimatesFixture::addLines(const QString &quoteNo, double labour, double materials, double plant,
                                const QString &matCode)
{
    const jobs::LineOwner o = owner(quoteNo);
    if (labour != 0.0)
        QVERIFY(jobs::saveLabourLine(database(), o, 0,
                                     {QStringLiteral("E1"), QStringLiteral("PAINT"), QStringLiteral("Painting"), 2.0,
                                      labour / 2, labour, QStringLiteral("NT")})
                    .ok);
    // The supplier is looked up from the item, so the default PAINT gives ACME, and another
    // matCode brings its own.
    if (materials != 0.0)
        QVERIFY(jobs::saveMaterialsLine(database(), o, 0,
                                        {matCode,
                                         value(QStringLiteral("MATERIALS"), QStringLiteral("SUPPCODE"),
                                               QStringLiteral("MATCODE = ?"), {matCode})
                                             .toString(),
                                         2.0, materials, 23.0, 0.0, materials / 3,
                                         QStringLiteral("R")})
                    .ok);
    if (plant != 0.0)
        QVERIFY(jobs::savePlantLine(database(), o, 0,
                                    {QStringLiteral("HOIST"), QStringLiteral("PREP"), QStringLiteral("Boat hoist"), 2.0,
                                     plant / 2, plant})
                    .ok);
}

}  // namespace tvtest
