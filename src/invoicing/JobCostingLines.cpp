/*
 * Finds the employee or plant item for a job-costing line and works out which rate applies on a
 * day. For labour, findEmployee supplies the empCoy that employeeRates loads by, and rateInForce
 * picks one row from that list, relying on its order. Each database look-up first checks that its
 * table exists, so a database without the job tables answers "none" rather than failing on the
 * query.
 */
#include "JobCostingLines.h"

#include "RowLookup.h"

#include "platform/db/Query.h"

namespace invoicing {

bool companyHasEmployees(const db::Database &db, int coyCode)
{
    return db.tableExists(QStringLiteral("TIMCODE"))
           && RowLookup::exists(db, QStringLiteral("TIMCODE"), QStringLiteral("COYCODE = ?"), {coyCode});
}

// An inactive employee is returned too, with `active` false, so the caller decides whether to
// accept one.
std::optional<Employee> findEmployee(const db::Database &db, int coyCode, const QString &empCode)
{
    if (empCode.trimmed().isEmpty() || !db.tableExists(QStringLiteral("TIMCODE")))
        return std::nullopt;
    const auto row = RowLookup::first(db, QStringLiteral("TIMCODE"),
                                      {QStringLiteral("EMPCODE"), QStringLiteral("EMPCOY"), QStringLiteral("EMPFULLNA"),
                                       QStringLiteral("ACTIVE")},
                                      QStringLiteral("COYCODE = ? AND EMPCODE = ?"), {coyCode, empCode.trimmed()});
    if (!row)
        return std::nullopt;
    return Employee{row->str(QStringLiteral("EMPCODE")).trimmed(), row->str(QStringLiteral("EMPCOY")).trimmed(),
                    row->str(QStringLiteral("EMPFULLNA")).trimmed(), row->integer(QStringLiteral("ACTIVE")) != 0};
}

QList<EmployeeRate> employeeRates(const db::Database &db, const QString &empCoy)
{
    QList<EmployeeRate> rates;
    if (!db.tableExists(QStringLiteral("EMPRATES")))
        return rates;
    // In start order, so that the rate in force does not depend on the order rows were entered in.
    db::Query q(db, QStringLiteral("SELECT STARTDATE, CHRATE, OTCHARGE, DTCHARGE, COSTRATE, OTCOST, DTCOST "
                                   "FROM EMPRATES WHERE EMPCOY = :sEmpCoy ORDER BY STARTDATE, rowid"));
    q.bind(QStringLiteral("sEmpCoy"), empCoy.trimmed());
    // A failed query looks the same as an employee without rates: rateInForce reports NoRates for
    // the empty list.
    if (!q.open())
        return rates;
    for (; !q.eof(); q.next()) {
        EmployeeRate r;
        r.start = q.date(QStringLiteral("STARTDATE"));
        // The array positions follow RateKind: 0 normal, 1 overtime, 2 double time, for charge and
        // cost alike.
        r.charge[0] = q.num(QStringLiteral("CHRATE"));
        r.charge[1] = q.num(QStringLiteral("OTCHARGE"));
        r.charge[2] = q.num(QStringLiteral("DTCHARGE"));
        r.cost[0] = q.num(QStringLiteral("COSTRATE"));
        r.cost[1] = q.num(QStringLiteral("OTCOST"));
        r.cost[2] = q.num(QStringLiteral("DTCOST"));
        rates << r;
    }
    return rates;
}

// Needs the rows in start order, as employeeRates returns them. With rows starting 1 January and 1
// July, 30 June takes the January row, 1 July the July row, and any day before 1 January gives
// NotStarted.
RateInForce rateInForce(const QList<EmployeeRate> &rates, const QDate &day)
{
    RateInForce found;
    if (rates.isEmpty())
        return found;
    // A row without a valid start date counts as already in force.
    auto startsAfter = [&](const EmployeeRate &r) { return r.start.isValid() && r.start > day; };
    if (startsAfter(rates.front())) {
        found.state = RateInForce::NotStarted;
        return found;
    }
    found.state = RateInForce::InForce;
    for (const EmployeeRate &r : rates) {
        // The first later start ends the search, which is right only for sorted rows. Of two rows
        // with one start, the later in the list wins.
        if (startsAfter(r))
            break;
        found.rate = r;
    }
    return found;
}

// With 6 minutes to the unit an hour is 60 / 6 = 10 units. The test also keeps a zero out of the
// division.
std::optional<double> unitsPerHour(qint64 noMinutes)
{
    if (noMinutes <= 0)
        return std::nullopt;
    return 60.0 / double(noMinutes);
}

bool companyHasPlant(const db::Database &db, int coyCode)
{
    return db.tableExists(QStringLiteral("ZEMPLANT"))
           && RowLookup::exists(db, QStringLiteral("ZEMPLANT"), QStringLiteral("COYCODE = ?"), {coyCode});
}

std::optional<Plant> findPlant(const db::Database &db, int coyCode, const QString &pltCode)
{
    if (pltCode.trimmed().isEmpty() || !db.tableExists(QStringLiteral("ZEMPLANT")))
        return std::nullopt;
    const auto row = RowLookup::first(db, QStringLiteral("ZEMPLANT"),
                                      {QStringLiteral("PLTCODE"), QStringLiteral("PLTDESC"), QStringLiteral("STATUS"),
                                       QStringLiteral("TYPE"), QStringLiteral("CHARGERATE")},
                                      QStringLiteral("COYCODE = ? AND PLTCODE = ?"), {coyCode, pltCode.trimmed()});
    if (!row)
        return std::nullopt;
    // Only the status "A" counts as active; plant with another status is still returned, marked
    // inactive.
    return Plant{row->str(QStringLiteral("PLTCODE")).trimmed(), row->str(QStringLiteral("PLTDESC")).trimmed(),
                 row->str(QStringLiteral("STATUS")).trimmed() == QLatin1String("A"),
                 row->str(QStringLiteral("TYPE")).trimmed(), row->num(QStringLiteral("CHARGERATE"))};
}

}  // namespace invoicing
