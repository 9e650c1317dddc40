#pragma once

// The workshop tables: the company's employees and vehicles (TIMCODE), each employee's dated
// rates (EMPRATES, by the employee's EMPCOY), work types (JOBTYPE), activity codes (JOBCODE) and
// plant items (ZEMPLANT). The workshop system that shares the data folder keeps them; a data
// folder without that system has none of them, and the job features stay off until they are set
// up here (setUpWorkshopTables), after which these routines keep their rows.
//
// A code is unique within the company, and a code that a job card, an estimate line or a
// job-cost ledger row names is not deleted. Every check runs inside the unit that writes.

#include "data/Outcome.h"
#include "platform/db/Database.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace jobs {

using data::Outcome;

// TIMCODE, EMPRATES, JOBTYPE, JOBCODE and ZEMPLANT.
QStringList workshopTableNames();
// Whether the data folder has the workshop's staff table (which switches the job features on).
bool hasWorkshopTables(const db::Database &db);
// Creates the workshop tables the data folder lacks, all in one unit.
Outcome setUpWorkshopTables(const db::Database &db);

struct EmployeeEntry {
    QString code;       // EMPCODE
    QString firstName;  // EMPFNAME
    QString initials;   // EMPINIT
    QString lastName;   // EMPLNAME
    QString fullName;   // EMPFULLNA, the name shown and printed; made of the names when empty
    bool active = true;
};
struct RateEntry {
    QDate start;          // STARTDATE
    double cost[3] = {};  // COSTRATE, OTCOST, DTCOST
    double charge[3] = {};  // CHRATE, OTCHARGE, DTCHARGE
};
// A work type (TYPECODE, TYPEDESC) or an activity (JOBCODE, JOBDESC).
struct CodeEntry {
    QString code;
    QString desc;
};
struct PlantEntry {
    QString code;       // PLTCODE
    QString desc;       // PLTDESC
    double costRate = 0.0;
    double chargeRate = 0.0;
    QString suppCode;   // SUPPCODE
    bool active = true; // STATUS "A"
    QString type;       // TYPE, the unit the plant is charged by
};

// Each save adds a row when `recNo` is 0, else changes the row of that record number; the
// outcome's recNo is the row written. A code is refused when empty, longer than its column or
// held by another row of the company; a code in use keeps its code.
Outcome saveEmployee(const db::Database &db, int coyCode, qint64 recNo, const EmployeeEntry &entry);
// Refused while the employee is in use; goes with its rates.
Outcome deleteEmployee(const db::Database &db, int coyCode, qint64 recNo);
// A rate row of the employee; refused without a start date, or when the employee already has a
// row starting that day.
Outcome saveEmployeeRate(const db::Database &db, int coyCode, const QString &empCode, qint64 recNo,
                         const RateEntry &entry);
Outcome deleteEmployeeRate(const db::Database &db, qint64 recNo);
Outcome saveWorkType(const db::Database &db, int coyCode, qint64 recNo, const CodeEntry &entry);
Outcome deleteWorkType(const db::Database &db, int coyCode, qint64 recNo);
Outcome saveActivity(const db::Database &db, int coyCode, qint64 recNo, const CodeEntry &entry);
Outcome deleteActivity(const db::Database &db, int coyCode, qint64 recNo);
Outcome savePlant(const db::Database &db, int coyCode, qint64 recNo, const PlantEntry &entry);
Outcome deletePlant(const db::Database &db, int coyCode, qint64 recNo);

// ---- readers of the estimate lines

// JOBDESC of the company's activity; nothing without the table or the row.
std::optional<QString> activityName(const db::Database &db, int coyCode, const QString &jobCode);
struct PlantItem {
    QString code;
    QString desc;  // PLTDESC
    double costRate = 0.0;
    double chargeRate = 0.0;
};
std::optional<PlantItem> findPlantItem(const db::Database &db, int coyCode, const QString &pltCode);

// ---- messages
QString codeNeededText();     // "Enter a code."
QString codeTooLongText(int width);
QString codeTakenText();      // "This code is already used by another entry."
QString codeInUseText();      // "This code is in use by job cards, estimates or ledgers ..."
QString startDateNeededText();
QString startDateTakenText();
QString entryGoneText();

}  // namespace jobs
