#pragma once

// What the job-costing line editor reads of the job system's tables, which it never writes: the
// company's employees (TIMCODE), their effective-dated rates (EMPRATES, by the employee's
// EMPCOY) and the company's plant (ZEMPLANT). A labour line charges hours at the employee's rate
// in force times the company's charge units per hour (60 / NOMINUTES); a plant line charges units
// at the plant's CHARGERATE. All look-ups read single rows or one employee's rate rows.

#include "platform/db/Database.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace invoicing {

struct Employee {
    QString empCode;
    QString empCoy;    // EMPCOY: the key of the employee's rate rows
    QString fullName;  // EMPFULLNA
    bool active = true;
};
// Whether the company has any employee (the labour tab is offered only then).
bool companyHasEmployees(const db::Database &db, int coyCode);
std::optional<Employee> findEmployee(const db::Database &db, int coyCode, const QString &empCode);

// The three kinds of time, in the order of the editor's "Rate :" list.
enum class RateKind { Normal, Overtime, DoubleTime };

struct EmployeeRate {
    QDate start;              // STARTDATE
    double charge[3] = {};    // CHRATE, OTCHARGE, DTCHARGE
    double cost[3] = {};      // COSTRATE, OTCOST, DTCOST
};
// The employee's rate rows, earliest start first (rows of one start in the order entered).
QList<EmployeeRate> employeeRates(const db::Database &db, const QString &empCoy);

struct RateInForce {
    enum State { NoRates, NotStarted, InForce } state = NoRates;
    EmployeeRate rate;
};
// The row in force on `day`: the last row that starts on or before it. NotStarted when the first
// row starts after it.
RateInForce rateInForce(const QList<EmployeeRate> &rates, const QDate &day);

// Charge units per hour: 60 / NOMINUTES; nothing when NOMINUTES is not positive.
std::optional<double> unitsPerHour(qint64 noMinutes);

struct Plant {
    QString pltCode;
    QString desc;       // PLTDESC
    bool active = true; // STATUS "A"
    QString type;       // TYPE, the line's unit of measure
    double chargeRate = 0.0;
};
bool companyHasPlant(const db::Database &db, int coyCode);
std::optional<Plant> findPlant(const db::Database &db, int coyCode, const QString &pltCode);

}  // namespace invoicing
