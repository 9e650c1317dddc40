#pragma once

// Recurring invoices: a schedule (LQINVRECTR) re-issues one customer's invoice on a fixed cycle.
// It names the customer (WHO, CLIENTCOY), the invoice whose lines the next run copies
// (LASTINVNO), the amount and GST every new invoice carries, the next run date (NEXTRUN) and the
// due date of the last invoice it produced (RUNDATE), its kind (TYPE) and frequency (WEEKLY,
// RUNDAY, RUNMTH). This module holds the date steps and end rules that move a schedule on after
// each run, what the schedule editor writes, and the run itself.
//
// The run takes the next invoice number from the company's counter (committed at once, never
// given back), then writes the invoice as one unit: the lines copied from the last invoice with
// their stock, the header with the schedule's amount and GST, its debtor row with the customer
// ledger's billed total (as every invoice of the invoice window, InvoicePosting.h), and the
// schedule moved on to its next run. Either all of that is stored or none of it: a failed run
// leaves only the used number behind, and the schedule stays due.
//
// Dates a month lacks (day 29 to 31 in a shorter month) fall on that month's last day.

#include "data/Outcome.h"

#include "platform/db/Database.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace db {
class Table;
}

namespace invoicing {

// ---- kinds and frequencies

inline const QString kNoSetEnd = QStringLiteral("CONT");      // runs until made inactive
inline const QString kUntilStopDate = QStringLiteral("SDATE"); // no run falls after FINDATE
inline const QString kFixedNumber = QStringLiteral("FXNUM");  // NUMTRANS invoices in all

// WEEKLY: 0 monthly on day RUNDAY every RUNMTH months; 1, 2, 3 every one, two, three weeks.
inline constexpr int kMonthly = 0;

struct RecurringSchedule {
    qint64 recNo = 0;
    QString tranCode;   // the invoice the schedule was made from
    int coyNo = 0;
    QString lastInvNo;  // the invoice whose lines the next run copies
    QString clientCoy;
    QString tranLink;   // the customer's purchase order: every new invoice's CLIJOBNO
    bool active = false;
    double amount = 0.0;  // including GST
    double gstAmt = 0.0;
    QString who;        // the customer code
    QString descr;
    QDate nextRun;
    QDate runDate;      // due date of the last invoice produced
    QDate finDate;      // stop date of an SDATE schedule
    QString type;
    int numTrans = 0;   // invoices of an FXNUM schedule
    int transNo = 0;    // runs counted since the count last restarted
    int runDay = 0;
    int runMth = 0;
    int weekly = 0;
};
RecurringSchedule scheduleOf(const db::Table &row);
std::optional<RecurringSchedule> scheduleAt(const db::Database &db, qint64 recNo, db::Error *error = nullptr);

// ---- date steps

// Day `day` of the month `months` after the month of `runDate` (the day of `runDate` plays no
// part), or that month's last day when it is shorter. Invalid when months or day is below 1 or
// the date is.
QDate GetNextRun(int months, int day, const QDate &runDate);
// The next run after `nextRun`: 7, 14 or 21 days on for the weekly frequencies, GetNextRun for a
// monthly schedule. Invalid when the frequency cannot form a date.
QDate nextRunDate(const QDate &nextRun, int weekly, int runDay, int runMth);
// The due date of the next invoice: one period of the schedule after `runDate` (the due date of
// the last invoice): 7, 14 or 21 days, or `runMth` months on the same day (the month's last day
// when it is shorter), so the gap between run and due date stays as it was set up.
QDate SetDueDate(const QDate &runDate, int weekly, int runMth);

// ---- end rules

struct ScheduleAdvance {
    int transNo = 0;
    bool active = true;
};
// After a run (`transNo` as before it): CONT counts on; SDATE counts on while the stop date is on
// or after the new next run date, else ends with its count at 0; FXNUM counts on and ends with
// the run that makes its count NUMTRANS, so it produces exactly NUMTRANS invoices.
ScheduleAdvance endRule(const QString &type, int transNo, int numTrans, const QDate &finDate, const QDate &newNextRun);

// Why a schedule cannot be run (no kind, no frequency, no dates to step from), or an empty text.
QString scheduleProblem(const RecurringSchedule &schedule);
QString incompleteScheduleText();

// ---- the schedule editor

struct ScheduleSettings {
    enum Kind { NoSetEnd = 0, StopDate = 1, FixedNumber = 2 };
    int kind = NoSetEnd;
    int frequency = kMonthly;  // 0 monthly, 1..3 weeks
    int day = 1;
    int months = 1;
    int number = 1;
    QDate stopDate;
    bool active = true;
};
// What the editor writes into a schedule row being edited: the kind with its number or stop
// date, the frequency with its day and months, Active. The count restarts for a new schedule and
// for one made active again (stored inactive, now Active), never for an active one saved again.
void writeScheduleSettings(db::Table &row, const ScheduleSettings &settings, bool newSchedule);

// ---- the run

// What the run dialog shows after a run, in order: each text with its beeps.
struct RunMessage {
    QString text;
    int beeps = 1;
};

struct RecurringRun {
    bool numberTaken = false;
    qint64 invoiceNo = 0;    // the number taken (used up even when the run failed)
    bool invoiceMade = false;  // the invoice and the schedule's advance are stored
    RecurringSchedule schedule;  // as it was run
    QList<RunMessage> messages;
};

// Texts of the run.
QString noLastInvoiceText();          // "Could not find the last invoice.  You need to set this invoice up again."
QString detailsNotCreatedText(const QString &lastInvNo);  // "Could not create new invoice details. Make sure  ..."
QString debtorNotCreatedText();       // the debtor row and the customer ledger were not written
QString invoiceNotCreatedText();      // "Could not create new invoice."
QString scheduleNotAdvancedText();    // the schedule could not be moved on
QString scheduleChangedText();        // another desktop ran or changed it meanwhile
QString noClientText();               // "Cannot find the client for this invoice."
QString numberNotTakenText();         // the company's counter could not be posted

// The lines a run copies: the company's (:sCoyCode) lines of invoice :sInvoiceNo, in stored order.
QString lastInvoiceLinesSql();

// Runs the schedule of `recNo` for company `coyCode` on `today`: checks it can run, takes the next
// invoice number, and writes the invoice with its lines, stock, debtor row and ledger total, and
// the schedule's advance, as one unit. The schedule is read again inside the unit; one that has
// been run or changed meanwhile, is no longer due, or whose customer is gone, is refused there.
RecurringRun runRecurringInvoice(const db::Database &db, int coyCode, qint64 recNo, const QDate &today);

}  // namespace invoicing
