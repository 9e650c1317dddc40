/*
 * Finds, adds, changes and deletes rows of CONTACTS, and words the messages and code statuses the
 * dialogs show. The writing functions answer with an Outcome: refused for input or a state the
 * user can understand, failed with the engine's error, or done. Adding and changing run in a
 * transaction that is committed as the last step, so an earlier return leaves it uncommitted. Both
 * write their ordinary fields through writeFields, while the code and the keys are set by
 * addContact alone.
 */
#include "ContactRecords.h"

#include "CustomerRecords.h"

#include "data/CustomerKeys.h"

#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"

namespace customers {

namespace {

const QString kContacts = QStringLiteral("CONTACTS");

// One contact, found by its record number, through a query whose row can be written back.
bool openContact(db::Query &row, qint64 recNo)
{
    row.setSql(QStringLiteral("SELECT * FROM CONTACTS C WHERE C.rowid = :iRecNo"));
    // The alias given here must be the one used in the statement above, so the two change
    // together.
    row.setLive(kContacts, QStringLiteral("C"));
    row.bind(QStringLiteral("iRecNo"), recNo);
    // True means only that the statement ran. A record number that no longer exists also gives
    // true with no row, so callers test isEmpty() as well.
    return row.open();
}

// A template so that the same list of fields serves a db::Table when adding and a db::Query when
// changing. The code and the customer's keys are left out on purpose of the rule that a change
// never touches them. A field added here also needs its line in findContact, or it would be saved
// but come back blank.
template <typename Row>
void writeFields(Row &row, const ContactInput &in)
{
    // The names, the role and the notes are stored exactly as typed, outer blanks included; the
    // addresses, numbers and e-mail below are trimmed.
    row.setValue(QStringLiteral("FIRSTNAME"), in.firstName);
    row.setValue(QStringLiteral("LASTNAME"), in.lastName);
    row.setValue(QStringLiteral("POSITION"), in.role);
    row.setValue(QStringLiteral("NOTES"), in.notes);
    row.setValue(QStringLiteral("HOMEADDR1"), in.home1.trimmed());
    row.setValue(QStringLiteral("HOMEADDR2"), in.home2.trimmed());
    row.setValue(QStringLiteral("HOMEADDR3"), in.home3.trimmed());
    row.setValue(QStringLiteral("POSTADDR1"), in.post1.trimmed());
    row.setValue(QStringLiteral("POSTADDR2"), in.post2.trimmed());
    row.setValue(QStringLiteral("POSTADDR3"), in.post3.trimmed());
    row.setValue(QStringLiteral("POSTZONE"), in.postZone.trimmed());
    row.setValue(QStringLiteral("MOBILE"), in.mobile.trimmed());
    row.setValue(QStringLiteral("DDI"), in.phone.trimmed());
    row.setValue(QStringLiteral("EMAIL"), in.email.trimmed());
    row.setValue(QStringLiteral("BIRTHDAY"), in.reminder);
}

// The return value says whether the lookup worked, and `taken` holds the answer. On failure
// `taken` is left as it was and `error` is filled, so `taken` counts only after a true return.
bool codeTaken(const db::Database &db, const QString &clientCoy, const QString &code, bool &taken, db::Error &error)
{
    db::Query q(db, QStringLiteral("SELECT 1 FROM CONTACTS WHERE CLIENTCOY = :sClientCoy AND CONTCODE = :sContCode LIMIT 1"));
    q.bind(QStringLiteral("sClientCoy"), clientCoy);
    q.bind(QStringLiteral("sContCode"), code);
    if (!q.open()) {
        error = q.lastError();
        return false;
    }
    taken = !q.isEmpty();
    return true;
}

// Expects the code already normalised, so that a code of blanks arrives here empty. The code is
// tested first: with both code and last name missing, the message is about the code.
Outcome refusedInput(const QString &code, const ContactInput &input)
{
    if (code.isEmpty())
        return Outcome::refused(contactCodeRequiredMessage());
    if (input.lastName.trimmed().isEmpty())
        return Outcome::refused(contactLastNameMessage());
    return Outcome::done();
}

}  // namespace

QString contactCodeRequiredMessage() { return QStringLiteral("Contact code required!"); }
QString contactLastNameMessage() { return QStringLiteral("Please enter a last name."); }
QString duplicateContactMessage() { return QStringLiteral("Duplicate Contact Code!"); }

QString normaliseContactCode(const QString &typed) { return normaliseCode(typed); }

// This status is only a hint while typing. addContact looks again with the normalised code inside
// its transaction, and that check decides.
ContactCodeStatus checkContactCode(const db::Database &db, const QString &clientCoy, const QString &typed)
{
    bool taken = false;
    db::Error error;
    if (!typed.isEmpty() && codeTaken(db, clientCoy.trimmed(), typed, taken, error) && taken)
        return ContactCodeStatus::Duplicate;
    // Text of blanks alone is Invalid unless the lookup above found it as a stored code.
    return typed.trimmed().isEmpty() ? ContactCodeStatus::Invalid : ContactCodeStatus::Unique;
}

QString contactCodeStatusText(ContactCodeStatus status)
{
    switch (status) {
    case ContactCodeStatus::Invalid:
        return QStringLiteral("Invalid");
    case ContactCodeStatus::Duplicate:
        return QStringLiteral("Duplicate contact code");
    case ContactCodeStatus::Unique:
        return QStringLiteral("Unique code");
    }
    // Reached only for a value outside the enum; the switch covers all three statuses.
    return {};
}

std::optional<Contact> findContact(const db::Database &db, qint64 recNo)
{
    db::Query row(db);
    // The tests run left to right, so the row is asked about only once the query has opened. A bad
    // number, a failed query and a missing row all give nullopt, and the caller cannot tell them
    // apart.
    if (recNo <= 0 || !openContact(row, recNo) || row.isEmpty())
        return std::nullopt;
    Contact c;
    c.recNo = recNo;
    c.coyCode = int(row.integer(QStringLiteral("COYCODE")));
    c.clientCoy = row.str(QStringLiteral("CLIENTCOY"));
    c.cliCode = row.str(QStringLiteral("CLICODE"));
    c.contCode = row.str(QStringLiteral("CONTCODE"));
    ContactInput &f = c.fields;
    // The code is also put among the fields so that a dialog can fill its boxes from `fields`
    // alone; changeContact ignores it.
    f.code = c.contCode;
    f.firstName = row.str(QStringLiteral("FIRSTNAME"));
    f.lastName = row.str(QStringLiteral("LASTNAME"));
    f.role = row.str(QStringLiteral("POSITION"));
    f.home1 = row.str(QStringLiteral("HOMEADDR1"));
    f.home2 = row.str(QStringLiteral("HOMEADDR2"));
    f.home3 = row.str(QStringLiteral("HOMEADDR3"));
    f.post1 = row.str(QStringLiteral("POSTADDR1"));
    f.post2 = row.str(QStringLiteral("POSTADDR2"));
    f.post3 = row.str(QStringLiteral("POSTADDR3"));
    f.postZone = row.str(QStringLiteral("POSTZONE"));
    f.phone = row.str(QStringLiteral("DDI"));
    f.mobile = row.str(QStringLiteral("MOBILE"));
    f.email = row.str(QStringLiteral("EMAIL"));
    f.notes = row.str(QStringLiteral("NOTES"));
    f.reminder = row.date(QStringLiteral("BIRTHDAY"));
    return c;
}

Outcome addContact(const db::Database &db, int coyCode, const QString &cliCode, const ContactInput &input)
{
    const QString code = normaliseContactCode(input.code);
    // An Outcome tests true when done, so `!refused` means there is something to refuse. This
    // comes before the transaction, so bad input never starts one.
    if (Outcome refused = refusedInput(code, input); !refused)
        return refused;
    // The same key serves the duplicate check, the range and the stored row, which keeps the new
    // contact among the contacts it was checked against.
    const QString key = data::customerKey(cliCode, coyCode);

    db::Transaction tx(db);
    if (!tx.isActive())
        return Outcome::failed(tx.lastError());
    bool taken = false;
    db::Error error;
    if (!codeTaken(db, key, code, taken, error))
        return Outcome::failed(error);
    if (taken)
        return Outcome::refused(duplicateContactMessage(), 1);

    db::Table contacts(db, kContacts);
    contacts.setIndexName(QStringLiteral("CLIENTCOY"));
    contacts.setRange(key);
    if (!contacts.open())
        return Outcome::failed(contacts.lastError());
    contacts.insert();
    contacts.setValue(QStringLiteral("CONTCODE"), code);
    contacts.setValue(QStringLiteral("CLICODE"), cliCode.trimmed());
    contacts.setValue(QStringLiteral("COYCODE"), coyCode);
    contacts.setValue(QStringLiteral("CLIENTCOY"), key);
    writeFields(contacts, input);
    if (!contacts.post()) {
        // The error is copied before cancel(), so what is reported is the failure of the post
        // whatever cancel() does to the table's state.
        const db::Error e = contacts.lastError();
        contacts.cancel();
        return Outcome::failed(e);
    }
    // Taken while the table still stands on the inserted row; the caller gets it through the
    // Outcome.
    const qint64 recNo = contacts.recNo();
    if (!tx.commit())
        return Outcome::failed(tx.lastError());
    return Outcome::done(recNo);
}

Outcome changeContact(const db::Database &db, qint64 recNo, const ContactInput &input)
{
    // Only the last name is checked, because the code is not written by a change.
    if (input.lastName.trimmed().isEmpty())
        return Outcome::refused(contactLastNameMessage());
    db::Transaction tx(db);
    if (!tx.isActive())
        return Outcome::failed(tx.lastError());
    db::Query row(db);
    if (!openContact(row, recNo))
        return Outcome::failed(row.lastError());
    // The contact may have been deleted while the dialog was open. The query then succeeds without
    // a row, which is a refusal and not an engine error.
    if (row.isEmpty())
        return Outcome::refused(QStringLiteral("This contact is no longer on file."));
    row.edit();
    writeFields(row, input);
    if (!row.post()) {
        const db::Error e = row.lastError();
        row.cancel();
        return Outcome::failed(e);
    }
    if (!tx.commit())
        return Outcome::failed(tx.lastError());
    return Outcome::done(recNo);
}

Outcome deleteContact(const db::Database &db, qint64 recNo)
{
    db::Query row(db);
    if (!openContact(row, recNo))
        return Outcome::failed(row.lastError());
    // A contact already gone counts as deleted, and remove() runs only when there is a row.
    if (row.isEmpty() || row.remove())
        return Outcome::done();
    return Outcome::failed(row.lastError(), QStringLiteral("The contact was not deleted."));
}

}  // namespace customers
