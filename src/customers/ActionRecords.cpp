/*
 * Holds the database side of customer actions (CLICONTACT rows): builds and runs the list
 * statement, looks up customer names and e-mail addresses, checks and writes an action, and opens
 * a job card from one. Customer rows in CLIENTS and CLIWIP are reached by one key made from code
 * and company. Saving an action takes checkAction first and writeAction after it, on a row the
 * caller has made writable and posts itself. Only createJobCardFromAction opens a transaction,
 * because it changes two tables that must agree.
 */
#include "ActionRecords.h"

#include "data/BankingKeys.h"
#include "data/CustomerKeys.h"
#include "data/InvoiceKeys.h"

#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Search.h"

#include <QRegularExpression>
#include <QStringList>

#include <stdexcept>

namespace customers {

namespace {

// A number a job card of the customer already carries (typed over the proposed one in the job
// card window) is passed over; this many in a row means something else is wrong.
constexpr int kMostNumbersPassedOver = 1000;

// A column name cannot be bound as a parameter, so the order field is pasted into the SQL text;
// only these exact, upper-case names may get there. A new sort column of the list has to be added
// here too.
bool isListOrder(const QString &field)
{
    static const QStringList orders{QStringLiteral("OPENDATE"), QStringLiteral("CONDATE"), QStringLiteral("CLICODE"),
                                    QStringLiteral("CONDESC"), QStringLiteral("KEYCODE")};
    return orders.contains(field);
}

int widthOf(const db::Database &db, const QString &table, const QString &field)
{
    return db.schema().table(table).fieldDef(field).width;
}

// True says only that the read worked. A key without a row also gives true, with an empty table,
// so callers test isEmpty() as a separate case.
bool openOnKey(db::Table &table, const QString &tag, const QString &key)
{
    table.setIndexName(tag);
    table.setRange(key);
    return table.open();
}

}  // namespace

// ---- the actions centre's list

ActionListStatement actionListStatement(const ActionListRun &run)
{
    // An unknown order is a mistake in the calling code, not in the user's input, so it throws
    // instead of giving a message.
    if (!isListOrder(run.orderField))
        throw std::invalid_argument("the actions centre lists by a start date, finish date, code, action or id");
    ActionListStatement s;
    s.sql = QStringLiteral("SELECT * FROM CLICONTACT WHERE COYCODE = :iCoyCode AND CONCODE = :sConCode");
    s.params.insert(QStringLiteral("iCoyCode"), run.coyCode);
    s.params.insert(QStringLiteral("sConCode"), run.conCode);
    // A filter chosen with a blank text adds no condition, so the list stays whole instead of
    // searching for nothing.
    if (run.filter != ActionTextFilter::None && !run.text.trimmed().isEmpty()) {
        const QString column = run.filter == ActionTextFilter::IdCode ? QStringLiteral("KEYCODE") : QStringLiteral("CONDESC");
        s.sql += QStringLiteral(" AND ") + ui::search::condition(column, QStringLiteral(":sSerialNo"));
        s.params.insert(QStringLiteral("sSerialNo"), ui::search::pattern(run.text));
    }
    if (run.status != ActionStatus::All) {
        s.sql += QStringLiteral(" AND CLOSED = :iStatus");
        s.params.insert(QStringLiteral("iStatus"), run.status == ActionStatus::ClosedOnly ? 1 : 0);
    }
    // The range tests the finish date, whichever column sorts the list. An action that starts on 1
    // March and finishes on 20 April is not listed for 1 to 31 March. Both ends are included.
    s.sql += QStringLiteral(" AND (CONDATE BETWEEN :StartDate AND :StopDate)");
    s.params.insert(QStringLiteral("StartDate"), run.from);
    s.params.insert(QStringLiteral("StopDate"), run.to);
    const QString direction = run.descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
    // The rowid settles ties and follows the same direction, so descending is the exact reverse of
    // ascending: rows 4 and 9 with equal dates come as 4, 9 and then as 9, 4.
    s.sql += QStringLiteral(" ORDER BY ") + run.orderField + direction + QStringLiteral(", rowid") + direction;
    return s;
}

bool readActionList(db::Query &query, const ActionListRun &run)
{
    const ActionListStatement s = actionListStatement(run);
    // The query is reused from run to run and the statement's parameters vary. Without the
    // clearing, sSerialNo or iStatus of an earlier run would stay bound to a statement that no
    // longer has it.
    query.close();
    query.clearBindings();
    query.setSql(s.sql);
    for (auto it = s.params.cbegin(); it != s.params.cend(); ++it)
        query.bind(it.key(), it.value());
    return query.open();
}

// ---- look-ups by customer code

QString customerNameSql() { return QStringLiteral("SELECT FULLNAME FROM CLIENTS WHERE CLIENTCOY = :sClientCoy LIMIT 1"); }
QString customerEmailSql() { return QStringLiteral("SELECT EMAILID FROM CLIWIP WHERE CLIENTCOY = :sClientCoy LIMIT 1"); }

// Names are kept by customer code alone, so they must be dropped when the company changes;
// otherwise the same code would show the other company's customer. Setting the same company again
// keeps them.
void CustomerNames::setCompany(int coyCode)
{
    if (coyCode != m_coyCode)
        forget();
    m_coyCode = coyCode;
}

QString CustomerNames::name(const QString &cliCode)
{
    const QString code = cliCode.trimmed();
    if (code.isEmpty())
        return {};
    const auto known = m_names.constFind(code);
    if (known != m_names.constEnd())
        return *known;
    // By the customer's key: the company and the code alone lead SQLite through the company's
    // names.
    db::Query q(m_db, customerNameSql());
    q.bind(QStringLiteral("sClientCoy"), data::customerKey(code, m_coyCode));
    // A failed read shows no name and is tried again at the next look-up.
    if (!q.open())
        return {};
    // A customer that does not exist is kept as an empty name, so a list that repeats a wrong code
    // asks the database once, not for each row.
    const QString name = q.isEmpty() ? QString() : q.str(QStringLiteral("FULLNAME"));
    m_names.insert(code, name);
    return name;
}

// A blank code, a failed read and a customer without a CLIWIP row all give an empty text; the
// caller cannot tell them apart. Nothing is kept between calls.
QString customerEmail(const db::Database &db, int coyCode, const QString &cliCode)
{
    if (cliCode.trimmed().isEmpty())
        return {};
    db::Query q(db, customerEmailSql());
    q.bind(QStringLiteral("sClientCoy"), data::customerKey(cliCode.trimmed(), coyCode));
    if (!q.open() || q.isEmpty())
        return {};
    return q.str(QStringLiteral("EMAILID"));
}

Outcome keepCustomerEmail(const db::Database &db, int coyCode, const QString &cliCode, const QString &address)
{
    // A blank address means nothing to keep, not a wish to erase: the stored EMAILID stays and the
    // outcome is still done.
    if (cliCode.trimmed().isEmpty() || address.trimmed().isEmpty())
        return Outcome::done();
    db::Table row(db, QStringLiteral("CLIWIP"));
    if (!openOnKey(row, QStringLiteral("CLIENTCOY"), data::customerKey(cliCode, coyCode)))
        return Outcome::failed(row.lastError());
    if (row.isEmpty())
        return Outcome::done();  // the customer has no address row to keep it in
    if (!row.edit())
        return Outcome::failed(row.lastError());
    row.setValue(QStringLiteral("EMAILID"), address.trimmed());
    if (!row.post()) {
        // The error is copied before cancel(), so that what is reported is the failure of post().
        const db::Error error = row.lastError();
        row.cancel();
        return Outcome::failed(error);
    }
    return Outcome::done(row.recNo());
}

// ---- one action

bool isTimeOfDay(const QString &text)
{
    // Each part needs two digits: "09:30:00" matches, "9:30:00" and "24:00:00" do not.
    static const QRegularExpression time(QStringLiteral("^([01][0-9]|2[0-3]):[0-5][0-9]:[0-5][0-9]$"));
    return time.match(text).hasMatch();
}

// A box left blank still holds its mask, so colons and spaces alone count as empty, as does an
// empty text. One digit is enough to make it a time that isTimeOfDay must then accept.
bool isEmptyTime(const QString &text)
{
    for (const QChar c : text)
        if (c != QLatin1Char(':') && !c.isSpace())
            return false;
    return true;
}

QString reasonRequiredMessage() { return QStringLiteral("Please enter a description so the action can be identified."); }
QString startTimeMessage() { return QStringLiteral("The start time must be a time of day, from 00:00:00 to 23:59:59."); }
QString finishTimeMessage() { return QStringLiteral("The finish time must be a time of day, from 00:00:00 to 23:59:59."); }
QString actionNotSavedMessage() { return QStringLiteral("Error occurred while updating."); }

// Stops at the first fault found, in the order reason, start, finish. Both times are optional, so
// an empty one passes.
Outcome checkAction(const ActionInput &input)
{
    if (input.reason.trimmed().isEmpty())
        return Outcome::refused(reasonRequiredMessage(), 2);
    // The boxes' mask takes any two digits in each place ("25:61:99"): such a text is no time.
    if (!isEmptyTime(input.startTime) && !isTimeOfDay(input.startTime))
        return Outcome::refused(startTimeMessage());
    if (!isEmptyTime(input.finishTime) && !isTimeOfDay(input.finishTime))
        return Outcome::refused(finishTimeMessage());
    return Outcome::done();
}

// Fills the fields only. The texts are not checked again here: a start time of "25:61:99" would be
// stored as it stands, which is why checkAction has to come first.
void writeAction(db::Table &row, int coyCode, const QString &cliCode, const QString &clientCoy, const ActionInput &input)
{
    // A blank mask is stored as an empty text, not as its colons.
    auto time = [](const QString &text) { return isEmptyTime(text) ? QString() : text; };
    row.setValue(QStringLiteral("COYCODE"), coyCode);
    row.setValue(QStringLiteral("CLICODE"), cliCode);
    row.setValue(QStringLiteral("CLIENTCOY"), clientCoy);
    row.setValue(QStringLiteral("MATCODE"), input.matCode.trimmed());
    // The kind is fixed here; the list finds actions by this same column, through run.conCode.
    row.setValue(QStringLiteral("CONCODE"), kActionKind);
    row.setValue(QStringLiteral("CONDESC"), input.reason);
    row.setValue(QStringLiteral("OPENDATE"), input.starts);
    // CONDATE takes the finish date and OPENDATE the start; the list's date range relies on this.
    row.setValue(QStringLiteral("CONDATE"), input.finishes);
    row.setValue(QStringLiteral("CLOSED"), input.closed ? 1 : 0);
    row.setValue(QStringLiteral("PAID"), input.payment);
    row.setValue(QStringLiteral("ACTCODE"), input.actCode);
    row.setValue(QStringLiteral("KEYCODE"), input.keyCode);
    row.setValue(QStringLiteral("REGIDCOY"), input.regIdCoy);
    row.setValue(QStringLiteral("BEGINACT"), time(input.startTime));
    row.setValue(QStringLiteral("FINACT"), time(input.finishTime));
}

// ---- a job card from an action

QString clientRecordNotFoundMessage(const QString &cliCode)
{
    return QStringLiteral("Could not find the client record. Please check that") + cliCode
           + QStringLiteral(" is a valid client code.");
}

QString jobCardNotCreatedMessage() { return QStringLiteral("Could not create a new job card."); }

QString jobCardCreatedMessage(const QString &jobNo)
{
    return QStringLiteral("Job card # ") + jobNo + QStringLiteral(" ") + QStringLiteral("has been created with low priority.");
}

// Finds the customer, looks for a free job number, inserts the card and stores the number's
// sequence with the customer, all in one transaction. Each return before commit() leaves the work
// uncommitted, so a card and its number are saved together or not at all.
Outcome createJobCardFromAction(const db::Database &db, int coyCode, const ActionForJob &action, QString *jobNo)
{
    const QString code = action.cliCode.trimmed();
    const Outcome notFound = Outcome::refused(clientRecordNotFoundMessage(code), 2);
    if (code.isEmpty())
        return notFound;
    auto failed = [](const db::Error &error) { return Outcome::failed(error, jobCardNotCreatedMessage(), 2); };
    const QString key = data::customerKey(code, coyCode);

    db::Transaction tx(db);
    if (!tx.isActive())
        return failed(tx.lastError());

    // The customer's last number is read under the write lock, so a second desktop waits for
    // this card and then reads the number it took.
    db::Table customer(db, QStringLiteral("CLIENTS"));
    if (!openOnKey(customer, QStringLiteral("CLIENTCOY"), key))
        return failed(customer.lastError());
    if (customer.isEmpty())
        return notFound;
    // The address is optional: a customer without a CLIWIP row still gets a card, with empty
    // location lines. Only a failed read ends the work.
    db::Table address(db, QStringLiteral("CLIWIP"));
    if (!openOnKey(address, QStringLiteral("CLIENTCOY"), key))
        return failed(address.lastError());

    QString sequence = data::nextJobSequence(customer.str(QStringLiteral("LASTJOBNO")));
    QString number, link;
    db::Table jobs(db, QStringLiteral("CLIJOBS"));
    jobs.setIndexName(QStringLiteral("CLIJOBLINK"));
    // Tries the proposed number first and moves on while a card with the same link exists. The
    // link includes the company, so another company's card does not block a number. With passed
    // counting from 0, 1000 numbers are looked up at most; the next turn refuses before reading.
    for (int passed = 0;; ++passed) {
        number = data::jobNumber(code, sequence);
        link = data::jobLink(number, coyCode);
        // A number cut to its column would name two cards.
        if (passed == kMostNumbersPassedOver || sequence.size() > widthOf(db, QStringLiteral("CLIENTS"), QStringLiteral("LASTJOBNO"))
            || number.size() > widthOf(db, QStringLiteral("CLIJOBS"), QStringLiteral("JOBNO"))
            || link.size() > widthOf(db, QStringLiteral("CLIJOBS"), QStringLiteral("CLIJOBLINK")))
            return Outcome::refused(jobCardNotCreatedMessage(), 2);
        // An empty range means the number is free, and the loop ends with sequence, number and
        // link all belonging to that one number.
        jobs.setRange(link);
        if (!jobs.open())
            return failed(jobs.lastError());
        if (jobs.isEmpty())
            break;
        sequence = data::nextJobSequence(sequence);
    }

    // Every total of a new card is 0, as every number of a new row is.
    jobs.insert();
    jobs.setValue(QStringLiteral("JOBNO"), number);
    jobs.setValue(QStringLiteral("COYCODE"), data::keyNumber(coyCode));
    jobs.setValue(QStringLiteral("INVOICED"), 0);
    jobs.setValue(QStringLiteral("LINKCODE"), data::joinKey({data::keyNumber(coyCode), QStringLiteral("0")}));
    jobs.setValue(QStringLiteral("CLIJOBLINK"), link);
    jobs.setValue(QStringLiteral("CLIENTCOY"), key);
    jobs.setValue(QStringLiteral("CLICODE"), code);
    jobs.setValue(QStringLiteral("CLIJOBNO"), QString());
    jobs.setValue(QStringLiteral("DESC"), action.reason);
    jobs.setValue(QStringLiteral("JOBOPEN"), 1);
    jobs.setValue(QStringLiteral("ENABLED"), 1);
    jobs.setValue(QStringLiteral("EMPCODE"), QString());
    jobs.setValue(QStringLiteral("PRIORITY"), 0);  // low
    jobs.setValue(QStringLiteral("REGIOID"), action.keyCode.toUpper());
    jobs.setValue(QStringLiteral("BAYNO"), 0);
    jobs.setValue(QStringLiteral("OPEN"), 1);
    jobs.setValue(QStringLiteral("CONTACT"), QString());
    jobs.setValue(QStringLiteral("WORKTYPE"), QString());
    // Tested once, since the table has no current row to read when it is empty.
    const bool hasAddress = !address.isEmpty();
    jobs.setValue(QStringLiteral("LOCATION1"), hasAddress ? address.str(QStringLiteral("POSTADDR1")) : QString());
    jobs.setValue(QStringLiteral("LOCATION2"), hasAddress ? address.str(QStringLiteral("POSTADDR2")) : QString());
    jobs.setValue(QStringLiteral("LOCATION3"), hasAddress ? address.str(QStringLiteral("POSTADDR3")) : QString());
    jobs.setValue(QStringLiteral("BUDGET"), 0.0);
    // The card starts on the day it is made; only its end comes from the action.
    jobs.setValue(QStringLiteral("STARTDATE"), QDate::currentDate());
    jobs.setValue(QStringLiteral("ENDDATE"), action.finishes);
    if (!jobs.post()) {
        const db::Error error = jobs.lastError();
        jobs.cancel();
        return failed(error);
    }
    if (!customer.edit())
        return failed(customer.lastError());
    // Stores the sequence the card really took, not the one first proposed. If two numbers were
    // passed over, this is the third, and the next card goes on from there.
    customer.setValue(QStringLiteral("LASTJOBNO"), sequence);
    if (!customer.post()) {
        const db::Error error = customer.lastError();
        customer.cancel();
        return failed(error);
    }
    if (!tx.commit())
        return failed(tx.lastError());

    // Set only after the commit, so on refusal or failure the caller's text is unchanged. The
    // pointer may be null.
    if (jobNo)
        *jobNo = number;
    Outcome done = Outcome::done(jobs.recNo());
    done.message = jobCardCreatedMessage(number);
    done.beeps = 1;
    return done;
}

}  // namespace customers
