#pragma once

// The company every jobs test starts from:
//
//   company 1 "Harbour Workshop", keeps fixed prices (BUDGETON 1)     company 2 "Second Ltd"
//   SMITH   John SMITH, open, street address, contacts AB-1 and GS     SMITH  Mary SMITH (the same code)
//   BROWN   Ann BROWN, closed, a postal address only, LASTJOBNO "19"
//   booking reasons SERVICE (its items set up by the point of sale) and WOF; a service LUNCH of
//   another type; two standard job notes and an invoice note.
//
// The workshop's tables (employees, work types) and the point of sale's service menus are not
// in a blank database: the cases that need them create them (installWorkshop, installServiceMenu).

#include "AppDatabase.h"

#include <QDate>

namespace tvtest {

class JobsFixture : public AppDatabase {
public:
    JobsFixture();

    // TIMCODE with E1 Eric JONES (active) and E2 Fay GRAY (inactive) in company 1 and E9 in
    // company 2; JOBTYPE with REPAIR and SERVICING in company 1.
    void installWorkshop();
    // HXMENU with the three items of the service SERVICE, and one of another company.
    void installServiceMenu();

    // A job card as the job card window writes it; returns its record number.
    qint64 addJob(const QString &cliCode, const QString &jobNo, const FieldValues &more = {}, int coyCode = 1);
    void addContact(const QString &clientCoy, const QString &contCode, const QString &firstName, const QString &lastName);
    // Makes every INSERT (or UPDATE, DELETE) into a table fail, as a full disk would.
    void failWritesTo(const QString &table, const QString &operation = QStringLiteral("INSERT"));
    // A customer's full name as stored.
    QString fullName(const QString &clientCoy);

    static QDate day(int n) { return QDate(2026, 3, 1).addDays(n); }
};

}  // namespace tvtest
