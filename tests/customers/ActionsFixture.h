#pragma once

// The customers of CustomerFixture with actions around today's date (T), reminders on their
// contacts and a stock item or two, for the actions centre, the customer actions window, the
// action editor, the action reports and the reminders:
//
//   id code  customer   action                 from     finishes  state   kind / company
//   HW-100   SMITH      Hot water cylinder     T-30     T         open    09:00:00 .. 10:30:00
//   hp-200   BROWN      Heat pump service      T-10     T+3       closed
//   BC-300   SMITH      Boiler check           T-5      T+7       open    finish time empty
//   WF-400   PAID       Water filter           T-20     T-1       open
//   OR-500   SMITH      Old registration       T-400    T-2       open
//   GN-600   GONE       Orphan action          T-3      T+1       open    (no such customer)
//   OT-700   SMITH      Other kind             T-1      T         open    kind "OTH"
//   C2-800   SMITH      Second company         T-1      T         open    company 2
//   LT-900   BROWN      Later on               T-1      T+8       open
//
// The centre's default range T-1 .. T+7 holds HW-100, hp-200, BC-300, WF-400 and GN-600.
//
// Contacts with reminders (BIRTHDAY) and notes: SMITH's AB-1 (T-1, notes), GS (T, notes);
// BROWN's RM (T-1, no notes), NX (T+1, notes); company 2's SMITH Z2 (T, notes).
//
// Stock items of company 1: PUMP1 "Heat pump 7kW" (active), OLD1 "Old cylinder" (discontinued).

#include "CustomerFixture.h"

#include "platform/report/Document.h"

#include <QDate>
#include <QStringList>

namespace tvtest {

class ActionsFixture : public CustomerFixture {
public:
    ActionsFixture();

    static QDate today() { return QDate::currentDate(); }
    static QDate day(int offset) { return today().addDays(offset); }

    void addAction(int coyCode, const QString &cliCode, const QString &keyCode, const QString &reason, int from,
                   int finishes, bool closed = false, const QString &kind = QStringLiteral("WAR"),
                   const QString &beginAct = {}, const QString &finAct = {});
    // Makes every insert into (or update of) a table fail with the engine's error.
    void failWritesTo(const QString &table, const QString &operation = QStringLiteral("INSERT"));
};

// The text pdftotext reads from a document written to PDF, each line's blanks made single.
QStringList pdfLines(const report::Document &doc);

}  // namespace tvtest
