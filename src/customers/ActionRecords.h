#pragma once

// Customer actions (CLICONTACT rows): dated arrangements recorded against a customer - a product
// registration with its serial number and expiry, an appointment with its start and finish, a
// payment and an open or closed state. The system writes and lists actions of one kind, "WAR".
// Rows have no key of their own: they are read by company and kind (the actions centre, the
// action report) or by customer key and kind (the customer actions window), and written through
// the row a window shows.
//
// What the windows of the actions area share without widgets:
// - the actions centre's list: one statement from the filters of a run (actionListSql);
// - the look-ups beside it: a customer's full name and e-mail address by code;
// - the checks and the fields of a saved action (checkAction, writeAction);
// - a job card made from an action, with the customer's last job number, as one unit.

#include "data/Outcome.h"
#include "platform/db/Database.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace db {
class Query;
class Table;
}  // namespace db

namespace customers {

using data::Outcome;

// The one kind of action the windows write and list.
inline const QString kActionKind = QStringLiteral("WAR");

// ---- the actions centre's list

enum class ActionStatus { All, OpenOnly, ClosedOnly };
// The text filter of a run: none, the id code (KEYCODE) or the description (CONDESC).
enum class ActionTextFilter { None, IdCode, Description };

struct ActionListRun {
    int coyCode = 0;
    QString conCode = kActionKind;
    ActionTextFilter filter = ActionTextFilter::None;
    QString text;  // matched anywhere in the filtered column, ignoring case; blank: no filter
    ActionStatus status = ActionStatus::All;
    QDate from, to;  // CONDATE range, both ends included
    QString orderField = QStringLiteral("OPENDATE");
    bool descending = false;
};

// The statement of a run, with its values, the rows in the run's order (ties in the order the
// actions were recorded).
struct ActionListStatement {
    QString sql;
    QVariantMap params;
};
ActionListStatement actionListStatement(const ActionListRun &run);
// Runs it on `query` (closed and opened again).
bool readActionList(db::Query &query, const ActionListRun &run);

// ---- look-ups by customer code

// The full names of a company's customers by code, each read once by its key and kept until
// forget(): the actions centre shows one beside every action, and reads them again after the
// customer register has been open. A code no customer has gives an empty name.
class CustomerNames {
public:
    CustomerNames(const db::Database &db, int coyCode) : m_db(db), m_coyCode(coyCode) {}
    void setCompany(int coyCode);
    QString name(const QString &cliCode);
    void forget() { m_names.clear(); }

private:
    db::Database m_db;
    int m_coyCode;
    QHash<QString, QString> m_names;
};

// The statements of the two look-ups, each by the customer's key (:sClientCoy).
QString customerNameSql();
QString customerEmailSql();

// The customer's e-mail address (CLIWIP.EMAILID); empty when it has no address row.
QString customerEmail(const db::Database &db, int coyCode, const QString &cliCode);
// Keeps an address typed in the e-mail sender as the customer's (CLIWIP.EMAILID).
Outcome keepCustomerEmail(const db::Database &db, int coyCode, const QString &cliCode, const QString &address);

// ---- one action

struct ActionInput {
    QString matCode;   // MATCODE, stock item code, optional
    QString reason;    // CONDESC
    QString keyCode;   // KEYCODE, main id or serial number
    QString actCode;   // ACTCODE, first alternate id
    QString regIdCoy;  // REGIDCOY, second alternate id
    QDate starts;      // OPENDATE
    QDate finishes;    // CONDATE
    QString startTime;   // BEGINACT, "hh:mm:ss"
    QString finishTime;  // FINACT
    double payment = 0.0;  // PAID
    bool closed = false;
};

// A time as the editor keeps it: 24-hour "hh:mm:ss", each part two digits within the day.
bool isTimeOfDay(const QString &text);
// A time box that holds nothing typed (its mask's separators only).
bool isEmptyTime(const QString &text);

// Refuses an action without a reason (two beeps) and a start or finish time that is typed but
// is no time of day; done otherwise.
Outcome checkAction(const ActionInput &input);
// Writes the fields of a saved action into the row being inserted or edited: the customer's
// company, code and key, the kind "WAR" and the input (the item code trimmed, an empty time
// box as an empty text).
void writeAction(db::Table &row, int coyCode, const QString &cliCode, const QString &clientCoy,
                 const ActionInput &input);

QString reasonRequiredMessage();   // "Please enter a description so the action can be identified."
QString startTimeMessage();
QString finishTimeMessage();
QString actionNotSavedMessage();   // "Error occurred while updating."

// ---- a job card from an action

struct ActionForJob {
    QString cliCode;   // CLICODE
    QString reason;    // CONDESC
    QString keyCode;   // KEYCODE
    QDate finishes;    // CONDATE
};

// Creates the customer's next job card from an action and advances the customer's LASTJOBNO to
// it, in one unit: both are written or neither. The last number is read inside the unit, so two
// desktops never take the same number; a number a card of the customer already carries is
// passed over. Refused (two beeps) when the company has no customer of that code; failed (two
// beeps, "Could not create a new job card.") when a post fails or the number no longer fits its
// columns. Done: `jobNo` gets the new card's JOBNO and the outcome's message is the success text
// (one beep).
Outcome createJobCardFromAction(const db::Database &db, int coyCode, const ActionForJob &action,
                                QString *jobNo = nullptr);

QString clientRecordNotFoundMessage(const QString &cliCode);
QString jobCardNotCreatedMessage();  // "Could not create a new job card."
QString jobCardCreatedMessage(const QString &jobNo);

}  // namespace customers
