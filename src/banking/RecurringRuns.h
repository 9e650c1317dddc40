#pragma once

// Recurring bank transactions (LQRECTR): entries that post a deposit or withdrawal with its
// cash-journal line each time they fall due.

#include "BankEntry.h"

#include "platform/db/Database.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

namespace db {
class Table;
}

namespace banking {

struct RecurringEntry {
    qint64 recNo = 0;
    int coyNo = 0;
    QString tranCode;
    QString bank;  // the bank account's BANKLINK
    QString bankCode;
    QString bankAcct;
    QString acctCode;
    QString desc;
    double amount = 0.0;  // positive
    QString tranType;     // "DEP" or "WD"
    QString suppCode;
    QString clientCode;
    QString frequency;    // "W", "F", "M", "Q", "Y"
    QDate nextDate;
    bool active = false;

    bool isDeposit() const { return tranType.trimmed() == QLatin1String("DEP"); }
};

// The frequencies an entry may have, with their names as the screens show them.
const QStringList &recurringFrequencies();
QString frequencyName(const QString &code);

// The due date after `date`: a week, a fortnight, a month, a quarter or a year on; an invalid
// date for an unknown frequency.
QDate nextDueDate(const QDate &date, const QString &frequency);

QList<RecurringEntry> companyRecurringEntries(const db::Database &db, int coyNo);
RecurringEntry readRecurringEntry(const db::Table &table);

// The reason an entry cannot be saved, or an empty text: a code unique within the company, a
// bank account and a ledger account of the company, the account's type matching the direction,
// an amount above 0, a known frequency and a due date.
QString recurringEntryProblem(const db::Database &db, const RecurringEntry &entry, qint64 recNo = 0);
// Saves a new entry (recNo 0) or changes the row of recNo. The keys are built from the entry:
// TRANLINK, the bank account's BANKLINK, bank code and number, and the ledger account's
// department and domestic counterpart.
bool saveRecurringEntry(const db::Database &db, const RecurringEntry &entry, qint64 *recNo, QString *message);
bool deleteRecurringEntry(const db::Database &db, qint64 recNo, QString *message);

// The dates on which an active entry is due up to `today`, oldest first.
QList<QDate> dueDates(const RecurringEntry &entry, const QDate &today);

// The overdraft question one run of the entry asks, or an empty text.
QString recurringRunQuestion(const db::Database &db, const RecurringEntry &entry);

// Posts one run of the entry dated `date`, whole or not at all: the account's next reference
// number n, the bank row, the balance, the cash-journal row, and NEXTDATE moved on.
PostResult postRecurringRun(const db::Database &db, const RecurringEntry &entry, const QDate &date);

struct RecurringRunSummary {
    int posted = 0;
    QStringList failures;  // what failed, one text per entry stopped
};

// Runs every due entry of the company once per due date. Before each run that takes the
// account past its overdraft rule `ask` is called with the question; No stops that entry's
// runs (nothing of that run is written), the others go on.
RecurringRunSummary runDueRecurring(const db::Database &db, int coyNo, const QDate &today,
                                    const std::function<bool(const QString &)> &ask);

}  // namespace banking
