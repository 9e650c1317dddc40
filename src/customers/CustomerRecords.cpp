/*
 * Reads and writes the three rows of a customer and hands out customer codes. The writing routines
 * run their work through inOneTransaction, which commits only when that work reports success, and
 * the small row helpers pass the engine's error back up through an Outcome. A new customer goes
 * through the entry checks, the duplicate check, the header row, then the address and ledger rows;
 * a change edits the header and then shares that last step. Automatic codes are taken in a
 * separate transaction of their own, before any customer row exists.
 */
#include "CustomerRecords.h"

#include "data/CompanyKeys.h"
#include "data/CustomerKeys.h"

#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"

#include <functional>

namespace customers {

namespace {

const QString kClients = QStringLiteral("CLIENTS");
const QString kAddresses = QStringLiteral("CLIWIP");
const QString kLedger = QStringLiteral("CLILEDG");
const QString kKey = QStringLiteral("CLIENTCOY");

constexpr int kFullNameWidth = 45;

// Opens a cursor on the rows of one customer key; false with the engine's error.
bool openOnKey(db::Table &table, const QString &clientCoy)
{
    // Index and range are set before the table is opened. A key without rows still opens, so
    // callers test isEmpty() separately from a failure.
    table.setIndexName(kKey);
    table.setRange(clientCoy);
    return table.open();
}

bool codeInUse(const db::Database &db, int coyCode, const QString &code, CodeScope scope, bool &inUse)
{
    db::Query q(db, scope == CodeScope::Company
                        ? QStringLiteral("SELECT 1 FROM CLIENTS WHERE COYCODE = :sCoyCode AND CLICODE = :sCliCode LIMIT 1")
                        : QStringLiteral("SELECT 1 FROM CLIENTS WHERE CLICODE = :sCliCode LIMIT 1"));
    // The statement for all companies has no :sCoyCode, so the value is bound only for the company
    // scope.
    if (scope == CodeScope::Company)
        q.bind(QStringLiteral("sCoyCode"), data::companyText(coyCode));
    q.bind(QStringLiteral("sCliCode"), code);
    if (!q.open())
        return false;
    // The return value says whether the look-up ran, and inUse is the answer. On failure inUse
    // keeps the caller's value and must not be relied on.
    inUse = !q.isEmpty();
    return true;
}

// A value as it is kept: a dialog's entry trimmed, a file's value as it stands (the record
// format still drops its trailing blanks and cuts it to the column's width).
QString kept(const QString &value, InputSource source)
{
    return source == InputSource::Dialog ? value.trimmed() : value;
}

void writeNames(db::Table &header, const CustomerInput &in, InputSource source = InputSource::Dialog)
{
    header.setValue(QStringLiteral("FNAME"), kept(in.fname, source));
    header.setValue(QStringLiteral("INITIALS"), kept(in.initials, source));
    header.setValue(QStringLiteral("LNAME"), kept(in.lname, source));
    // Built from the entries before trimming, unlike the three columns above: a first name typed
    // as "Ann " is passed to FNAME as "Ann", but FULLNAME gets "Ann " plus the separating blank.
    header.setValue(QStringLiteral("FULLNAME"), fullName(in.fname, in.initials, in.lname));
    header.setValue(QStringLiteral("LASTJOBNO"), in.lastJobNo);
    // Written as 1 on each save of the names, even one that closes the customer. The state this
    // code reads back is CANBILL.
    header.setValue(QStringLiteral("OPEN"), 1);
}

// Used on newly inserted rows only. Rows that already exist keep their key columns, which is what
// ties the three rows together.
void writeKeys(db::Table &row, const QString &cliCode, int coyCode, const QString &clientCoy)
{
    row.setValue(QStringLiteral("CLICODE"), cliCode);
    row.setValue(QStringLiteral("COYCODE"), data::companyText(coyCode));
    row.setValue(kKey, clientCoy);
}

void writeAddress(db::Table &address, const CustomerInput &in, InputSource source = InputSource::Dialog)
{
    address.setValue(QStringLiteral("ADDRESS1"), kept(in.address1, source));
    address.setValue(QStringLiteral("ADDRESS2"), kept(in.address2, source));
    address.setValue(QStringLiteral("ADDRESS3"), kept(in.address3, source));
    address.setValue(QStringLiteral("POSTADDR1"), kept(in.postAddr1, source));
    address.setValue(QStringLiteral("POSTADDR2"), kept(in.postAddr2, source));
    address.setValue(QStringLiteral("POSTADDR3"), kept(in.postAddr3, source));
    address.setValue(QStringLiteral("POSTZONE"), kept(in.postZone, source));
    address.setValue(QStringLiteral("FAXNUM"), kept(in.faxNum, source));
    address.setValue(QStringLiteral("PHONENUM"), kept(in.phoneNum, source));
    address.setValue(QStringLiteral("EMAILID"), kept(in.emailId, source));
    // Mobile and notes do not pass through kept(), so even a dialog's entries are handed over
    // untrimmed.
    address.setValue(QStringLiteral("DESCR"), in.mobile);
    address.setValue(QStringLiteral("NOTES"), in.notes);
}

// Posts the row being written; a failure cancels it and names the engine's reason.
bool postRow(db::Table &row, Outcome &outcome)
{
    if (row.post())
        return true;
    // The error is taken before cancel(), so that cancelling cannot disturb the reason reported.
    outcome = Outcome::failed(row.lastError());
    row.cancel();
    return false;
}

// Writes the customer's address row: its own when it has one, else a new one under its key.
bool writeAddressRow(db::Table &address, const QString &cliCode, int coyCode, const QString &clientCoy,
                     const CustomerInput &input, Outcome &outcome, InputSource source = InputSource::Dialog)
{
    // The caller must have opened the table on the customer's key: an empty range is what selects
    // an insert instead of an edit.
    if (address.isEmpty()) {
        address.insert();
        writeKeys(address, cliCode, coyCode, clientCoy);
    } else if (!address.edit()) {
        outcome = Outcome::failed(address.lastError());
        return false;
    }
    writeAddress(address, input, source);
    return postRow(address, outcome);
}

// Inserts the ledger row of a customer that lacks one: only its key columns, its totals start
// at 0.
bool addMissingLedgerRow(db::Table &ledger, const QString &cliCode, int coyCode, const QString &clientCoy,
                         Outcome &outcome)
{
    // An existing ledger row is left alone, so its totals survive each save of the customer.
    if (!ledger.isEmpty())
        return true;
    ledger.insert();
    writeKeys(ledger, cliCode, coyCode, clientCoy);
    return postRow(ledger, outcome);
}

// Runs the work under a transaction guard. A failed start or a failed commit is returned as a
// failure, so a good outcome means that the commit succeeded as well. The work must report its
// errors through its Outcome, because that alone decides between commit and rollback.
Outcome inOneTransaction(const db::Database &db, const std::function<Outcome()> &work)
{
    db::Transaction tx(db);
    if (!tx.isActive())
        return Outcome::failed(tx.lastError());
    Outcome outcome = work();
    if (!outcome)
        return outcome;  // rolled back with the guard
    if (!tx.commit())
        return Outcome::failed(tx.lastError());
    return outcome;
}

}  // namespace


QString codeRequiredMessage() { return QStringLiteral("Client code required!"); }
QString lastNameRequiredMessage() { return QStringLiteral("Please enter a company or last name."); }
QString duplicateCodeMessage() { return QStringLiteral("Duplicate Client Code!"); }
QString codeTooLongMessage() { return QStringLiteral("A client code may have at most 10 characters."); }
QString controlNotUpdatedMessage()
{
    return QStringLiteral("Could not update company control's last client code! Cancel and try again.");
}
QString notFoundMessage() { return QStringLiteral("Cannot find this client."); }

QString normaliseCode(const QString &typed)
{
    QString code = typed.trimmed();
    // Only the 26 plain letters change: " ab-é1 " becomes "AB-é1". QString::toUpper would also
    // alter accented letters and can lengthen a text ("ß" becomes "SS"), which matters for a code
    // of limited width.
    for (QChar &c : code)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return code;
}

CodeStatus checkTypedCode(const db::Database &db, int coyCode, const QString &typed, CodeScope scope)
{
    // This is a hint for the person typing and reserves nothing; createCustomer repeats the check
    // when it saves. An empty text skips the look-up, while a text of blanks only is looked up and
    // then reported as Blank.
    bool inUse = false;
    if (!typed.isEmpty() && codeInUse(db, coyCode, typed, scope, inUse) && inUse)
        return CodeStatus::Duplicate;
    return typed.trimmed().isEmpty() ? CodeStatus::Blank : CodeStatus::Unique;
}

QString codeStatusText(CodeStatus status)
{
    switch (status) {
    case CodeStatus::Blank:
        return QStringLiteral("Cannot be blank");
    case CodeStatus::Duplicate:
        return QStringLiteral("Duplicate - not acceptable.");
    case CodeStatus::Unique:
        return QStringLiteral("Unique code - okay");
    }
    // Reached only by a value outside the enumeration, as each named status returns above.
    return {};
}

bool usesAutomaticCodes(const db::Database &db, int coyCode)
{
    // The ordering settles which record counts if a company has several: the one with the lowest
    // rowid.
    db::Query q(db, QStringLiteral("SELECT USETABLE2 FROM LQCNTRL WHERE COYCODE = :iCoyCode ORDER BY rowid"));
    q.bind(QStringLiteral("iCoyCode"), coyCode);
    // A failed query and a company without a control record both give false, so codes are then
    // typed by hand.
    return q.open() && !q.isEmpty() && q.integer(QStringLiteral("USETABLE2")) == 1;
}

std::optional<QString> takeAutomaticCode(const db::Database &db, int coyCode, QString *message, db::Error *error)
{
    // Each failure leaves through here, so the message and the error are filled in alike. Both
    // pointers may be null.
    auto fail = [&](const db::Error &e) -> std::optional<QString> {
        if (message)
            *message = controlNotUpdatedMessage();
        if (error)
            *error = e;
        return std::nullopt;
    };
    db::Transaction tx(db);
    if (!tx.isActive())
        return fail(tx.lastError());
    db::Table control(db, QStringLiteral("LQCNTRL"));
    control.setIndexName(QStringLiteral("COYCODE"));
    // The range limits the cursor to this company's control record, so another company's counter
    // is not advanced.
    control.setRange(coyCode);
    if (!control.open())
        return fail(control.lastError());
    if (control.isEmpty())
        return fail({QStringLiteral("The company has no control record."), {}});
    if (!control.edit())
        return fail(control.lastError());
    // The counter holds the last number given out: 41 in the record means that 42 is written back
    // and "42" is returned. The read and the write belong to the same transaction.
    const qint64 next = control.integer(QStringLiteral("SCHEDTABNO")) + 1;
    control.setValue(QStringLiteral("SCHEDTABNO"), next);
    if (!control.post()) {
        // Copied before cancel(), for the same reason as in postRow.
        const db::Error e = control.lastError();
        control.cancel();
        return fail(e);
    }
    // The number is handed out only after the commit. Returning it earlier could propose a code
    // whose counter was never stored.
    if (!tx.commit())
        return fail(tx.lastError());
    return QString::number(next);
}

QString fullName(const QString &fname, const QString &initials, const QString &lname)
{
    // Both blanks are written even when a part is empty: "Ann", "" and "Lee" give "Ann  Lee" with
    // two blanks, and a business with only the last name "Acme" gives "  Acme". The cut comes
    // last, so a long name loses its end.
    return (fname + QLatin1Char(' ') + initials + QLatin1Char(' ') + lname).left(kFullNameWidth);
}

QString Customer::shownName() const
{
    // Trimming removes the leading blanks that fullName() leaves when there is no first name or
    // initials.
    const QString name = fullName.trimmed();
    return canBill ? name : name + QStringLiteral(" is closed.");
}

// Nothing is returned alike for a blank key, a header that cannot be opened and a key without a
// row, so a caller cannot tell these apart. The header decides whether the customer exists; the
// other two rows are optional.
std::optional<Customer> findCustomer(const db::Database &db, const QString &clientCoy)
{
    const QString key = clientCoy.trimmed();
    if (key.isEmpty())
        return std::nullopt;
    db::Table header(db, kClients);
    if (!openOnKey(header, key) || header.isEmpty())
        return std::nullopt;
    Customer c;
    c.recNo = header.recNo();
    c.cliCode = header.str(QStringLiteral("CLICODE"));
    c.coyCode = header.str(QStringLiteral("COYCODE"));
    c.clientCoy = header.str(kKey);
    c.fname = header.str(QStringLiteral("FNAME"));
    c.initials = header.str(QStringLiteral("INITIALS"));
    c.lname = header.str(QStringLiteral("LNAME"));
    c.fullName = header.str(QStringLiteral("FULLNAME"));
    c.openDate = header.date(QStringLiteral("OPENDATE"));
    // Any value other than 0 counts as open, though this code writes only 0 and 1.
    c.canBill = header.integer(QStringLiteral("CANBILL")) != 0;
    c.payRef = header.num(QStringLiteral("PAYREF"));
    c.lastJobNo = header.str(QStringLiteral("LASTJOBNO"));
    c.photoLoc = header.str(QStringLiteral("PHOTOLOC"));

    db::Table address(db, kAddresses);
    // A missing or unreadable address row does not fail the search: the fields stay empty and
    // hasAddressRow stays false.
    if (openOnKey(address, key) && !address.isEmpty()) {
        c.hasAddressRow = true;
        c.address1 = address.str(QStringLiteral("ADDRESS1"));
        c.address2 = address.str(QStringLiteral("ADDRESS2"));
        c.address3 = address.str(QStringLiteral("ADDRESS3"));
        c.postAddr1 = address.str(QStringLiteral("POSTADDR1"));
        c.postAddr2 = address.str(QStringLiteral("POSTADDR2"));
        c.postAddr3 = address.str(QStringLiteral("POSTADDR3"));
        c.postZone = address.str(QStringLiteral("POSTZONE"));
        c.phoneNum = address.str(QStringLiteral("PHONENUM"));
        c.faxNum = address.str(QStringLiteral("FAXNUM"));
        c.emailId = address.str(QStringLiteral("EMAILID"));
        c.mobile = address.str(QStringLiteral("DESCR"));
        c.notes = address.str(QStringLiteral("NOTES"));
    }
    db::Table ledger(db, kLedger);
    // Only the presence of the ledger row is recorded; its totals are not loaded.
    c.hasLedgerRow = openOnKey(ledger, key) && !ledger.isEmpty();
    return c;
}

std::optional<Customer> findCustomer(const db::Database &db, const QString &cliCode, int coyCode)
{
    return findCustomer(db, data::customerKey(cliCode, coyCode));
}

namespace {

// The address row (written) and the ledger row (added when missing) of a customer whose header
// is posted.
Outcome writeAddressAndLedger(const db::Database &db, const QString &code, int coyCode, const QString &key,
                              const CustomerInput &input, InputSource source = InputSource::Dialog)
{
    // Shared by creating and changing a customer. It must run inside the caller's transaction:
    // when the ledger step fails, the address row is already posted, and only the rollback takes
    // it back.
    Outcome failure;
    db::Table address(db, kAddresses);
    if (!openOnKey(address, key))
        return Outcome::failed(address.lastError());
    if (!writeAddressRow(address, code, coyCode, key, input, failure, source))
        return failure;

    db::Table ledger(db, kLedger);
    if (!openOnKey(ledger, key))
        return Outcome::failed(ledger.lastError());
    if (!addMissingLedgerRow(ledger, code, coyCode, key, failure))
        return failure;
    return Outcome::done();
}

// Edits the header of an existing customer with `change` and posts it; `header` stays on the
// row, so the caller reads its code and company.
Outcome editHeader(db::Table &header, const QString &key, const std::function<void(db::Table &)> &change)
{
    // Needs an open transaction, which each caller supplies through inOneTransaction. A missing
    // customer is a refusal with a text for the user, while engine trouble is a failure with its
    // error.
    if (!openOnKey(header, key))
        return Outcome::failed(header.lastError());
    if (header.isEmpty())
        return Outcome::refused(notFoundMessage());
    if (!header.edit())
        return Outcome::failed(header.lastError());
    // The callback runs between edit() and the post, so it should only set values; posting is done
    // here.
    change(header);
    Outcome failure;
    if (!postRow(header, failure))
        return failure;
    return Outcome::done();
}

}  // namespace

namespace {

// The code a new customer gets: normalised, and a file's cut to the width the address row holds.
// A code is never cut to fit, from a file either: two long codes that begin alike would
// become one customer's.
QString newCustomerCode(const CustomerInput &input, InputSource) { return normaliseCode(input.code); }

// The refusals that need no look-up.
Outcome entryRefusal(const CustomerInput &input, InputSource source)
{
    // The checks run on the normalised code, the same form that is stored, so blanks around it do
    // not count: "  smith-1  " is measured as 7 characters. The first problem found is the one
    // reported.
    const QString code = newCustomerCode(input, source);
    if (code.isEmpty())
        return Outcome::refused(codeRequiredMessage());
    if (code.size() > data::kCustomerCodeWidth)
        return Outcome::refused(codeTooLongMessage());
    if (source == InputSource::Dialog && input.lname.trimmed().isEmpty())
        return Outcome::refused(lastNameRequiredMessage());
    return Outcome::done();
}

// The refusals of a new customer; its duplicate check only holds inside the write transaction
// that creates it.
Outcome checkNewCustomer(const db::Database &db, int coyCode, const CustomerInput &input, CodeScope scope,
                         InputSource source)
{
    if (const Outcome entry = entryRefusal(input, source); !entry)
        return entry;
    const QString code = newCustomerCode(input, source);
    bool inUse = false;
    // The query object is gone by the time codeInUse returns, so the reason is taken from the
    // database.
    if (!codeInUse(db, coyCode, code, scope, inUse))
        return Outcome::failed(db.lastError());
    if (inUse)
        return Outcome::refused(duplicateCodeMessage());
    return Outcome::done();
}

}  // namespace

Outcome createCustomer(const db::Database &db, int coyCode, const CustomerInput &input, CodeScope scope,
                       QString *clientCoy, InputSource source)
{
    // Tested before any transaction is begun, so a plain entry mistake never touches the database.
    if (const Outcome entry = entryRefusal(input, source); !entry)
        return entry;
    const QString code = newCustomerCode(input, source);
    // The key is built from the normalised code, so the key and CLICODE agree.
    const QString key = data::customerKey(code, coyCode);
    // Checked inside the write transaction, so that two desktops adding the same code at once
    // cannot both pass: the caller's (an import's batch of lines), where a refusal leaves the
    // caller's work as it is, or else this customer's own.
    const bool inCallersTransaction = db.inTransaction();
    // The check runs before the inner guard is created, so a refusal returns without that guard
    // ever starting or rolling back.
    if (inCallersTransaction) {
        const Outcome checked = checkNewCustomer(db, coyCode, input, scope, source);
        if (!checked)
            return checked;
    }
    const Outcome outcome = inOneTransaction(db, [&]() -> Outcome {
        // Without a caller's transaction the check has to wait until this point, where the guard
        // has begun one. Moving it ahead of the guard would let another desktop add the code
        // between the check and the insert.
        if (!inCallersTransaction) {
            const Outcome checked = checkNewCustomer(db, coyCode, input, scope, source);
            if (!checked)
                return checked;
        }

        db::Table header(db, kClients);
        if (!openOnKey(header, key))
            return Outcome::failed(header.lastError());
        header.insert();
        writeKeys(header, code, coyCode, key);
        // OPENDATE and PAYREF are set only here, at creation; writeNames leaves them alone, so
        // later changes keep them.
        header.setValue(QStringLiteral("OPENDATE"), QDate::currentDate());
        header.setValue(QStringLiteral("PAYREF"), 0);
        // The input's open flag is not consulted for a new customer.
        header.setValue(QStringLiteral("CANBILL"), 1);
        writeNames(header, input, source);
        Outcome failure;
        if (!postRow(header, failure))
            return failure;
        // Comes after the header is posted. A failure here travels out as the outcome, and the
        // commit is skipped.
        return writeAddressAndLedger(db, code, coyCode, key, input, source);
    });
    // The key is handed out only on success; after a refusal or failure the caller's string is
    // unchanged.
    if (outcome && clientCoy)
        *clientCoy = key;
    return outcome;
}

Outcome changeCustomer(const db::Database &db, const QString &clientCoy, const CustomerInput &input)
{
    // Refused before the transaction starts. The code in the input is not looked at.
    if (input.lname.trimmed().isEmpty())
        return Outcome::refused(lastNameRequiredMessage());
    const QString key = clientCoy.trimmed();
    return inOneTransaction(db, [&]() -> Outcome {
        db::Table header(db, kClients);
        // The names and the open state go into one edit, so the header is posted once.
        const Outcome edited = editHeader(header, key, [&](db::Table &row) {
            writeNames(row, input);
            row.setValue(QStringLiteral("CANBILL"), input.open ? 1 : 0);
        });
        if (!edited)
            return edited;
        // The code and company come from the header row, which the cursor still stands on. They
        // are needed only if an address or ledger row is missing and has to be inserted with its
        // key columns.
        return writeAddressAndLedger(db, header.str(QStringLiteral("CLICODE")),
                                     header.str(QStringLiteral("COYCODE")).toInt(), key, input);
    });
}

Outcome setCustomerOpen(const db::Database &db, const QString &clientCoy, bool open)
{
    return inOneTransaction(db, [&]() -> Outcome {
        db::Table header(db, kClients);
        // Only CANBILL is set, so the names, the address and the ledger are not rewritten.
        return editHeader(header, clientCoy.trimmed(),
                          [open](db::Table &row) { row.setValue(QStringLiteral("CANBILL"), open ? 1 : 0); });
    });
}

Outcome setPhotoLocation(const db::Database &db, const QString &clientCoy, const QString &location)
{
    return inOneTransaction(db, [&]() -> Outcome {
        db::Table header(db, kClients);
        // The location is stored as given, without trimming or a check that a file lies there.
        return editHeader(header, clientCoy.trimmed(),
                          [&location](db::Table &row) { row.setValue(QStringLiteral("PHOTOLOC"), location); });
    });
}

}  // namespace customers
