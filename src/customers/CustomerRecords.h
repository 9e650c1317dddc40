#pragma once

// A customer of a company: three rows under one key CLIENTCOY (customer code "-" company
// number) - the header CLIENTS (code, names, open or closed, counters), the address row CLIWIP
// (addresses, phones, e-mail, notes) and the ledger row CLILEDG (billed and paid totals).
// Every dialog that creates or changes a customer (the register, the quick customer entry and
// the customer view, the change-customer dialog of the invoice window, the CSV import) goes
// through these routines, so the code rules and the rows written are the same everywhere.
//
// Creating writes the three rows in one transaction: all of them or none, with the failure
// reported. Changing a customer rewrites its header and address row and also creates an address
// or ledger row that an older or interrupted save left missing, so that every customer ends up
// with its three rows.

#include "data/Outcome.h"
#include "platform/db/Database.h"

#include <QDate>
#include <QString>

#include <optional>

namespace customers {

// What a routine hands back: done, or refused with the text the dialog shows word for word (a
// failure of the engine also carries the driver's text and the statement).
using Outcome = data::Outcome;

// ---- customer codes

// A typed code as it is kept: trimmed, letters a to z in upper case, other characters as typed.
QString normaliseCode(const QString &typed);

// Where a new code must be unique: among the company's customers (the register) or among the
// customers of every company (the quick customer entry).
enum class CodeScope { Company, AllCompanies };

enum class CodeStatus { Blank, Duplicate, Unique };
// The status shown beside the code while it is typed: the text exactly as typed is looked up.
CodeStatus checkTypedCode(const db::Database &db, int coyCode, const QString &typed, CodeScope scope);
// "Cannot be blank", "Duplicate - not acceptable.", "Unique code - okay".
QString codeStatusText(CodeStatus status);

// Whether the company numbers its customers itself (USETABLE2 = 1 on its control record).
bool usesAutomaticCodes(const db::Database &db, int coyCode);
// The next automatic code: the company's SCHEDTABNO + 1, written back and committed at once,
// before the customer is saved, so that a number once proposed is never proposed again (an
// add that is cancelled or refused uses it up). Call it outside any transaction. Nothing, with
// `message` set to the dialog's text, when the control record cannot be read or posted.
std::optional<QString> takeAutomaticCode(const db::Database &db, int coyCode, QString *message = nullptr,
                                         db::Error *error = nullptr);

// ---- the rows

// FULLNAME: first name, a blank, initials, a blank, last name, each exactly as typed, cut to the
// column's 45 characters.
QString fullName(const QString &fname, const QString &initials, const QString &lname);

// What a dialog gathers for one customer.
struct CustomerInput {
    QString code;       // ignored when changing a customer: a code never changes
    QString fname;
    QString initials;
    QString lname;      // last name, or the company name of a business; required
    QString lastJobNo = QStringLiteral("0");
    QString address1, address2, address3;
    QString postAddr1, postAddr2, postAddr3;
    QString postZone;
    QString phoneNum;
    QString faxNum;     // "Alt. phone"
    QString emailId;
    QString mobile;     // CLIWIP.DESCR
    QString notes;
    bool open = true;   // CANBILL; a new customer is always open
};

// The header and address of a customer as the dialogs show them.
struct Customer {
    qint64 recNo = 0;   // of the CLIENTS row
    QString cliCode;
    QString coyCode;
    QString clientCoy;
    QString fname, initials, lname, fullName;
    QDate openDate;
    bool canBill = true;
    double payRef = 0.0;
    QString lastJobNo;
    QString photoLoc;
    bool hasAddressRow = false;
    bool hasLedgerRow = false;
    // Empty unless the customer has its own address row.
    QString address1, address2, address3, postAddr1, postAddr2, postAddr3, postZone, phoneNum, faxNum, emailId,
        mobile, notes;

    bool isClosed() const { return !canBill; }
    // The name as windows that show one customer write it: a closed one gets "is closed.".
    QString shownName() const;
};

std::optional<Customer> findCustomer(const db::Database &db, const QString &clientCoy);
std::optional<Customer> findCustomer(const db::Database &db, const QString &cliCode, int coyCode);

// Where a new customer's values come from: a dialog, whose entries are trimmed and must name a
// last name, or an import file, whose values are kept as they stand (each cut to its column's
// width, but for the code, which is refused when it is longer than a code may be) and may leave
// the last name empty.
enum class InputSource { Dialog, File };

// Creates the customer's three rows. Refused, with nothing written, for an empty code
// ("Client code required!"), a typed code longer than the address row holds, an empty typed
// last name ("Please enter a company or last name.") and a code already used in the scope
// ("Duplicate Client Code!"). The code is kept normalised; `clientCoy` gets the new key. Called
// inside a transaction of the caller's, it checks and writes in that one, and a refusal leaves the
// caller's work as it is.
Outcome createCustomer(const db::Database &db, int coyCode, const CustomerInput &input,
                       CodeScope scope = CodeScope::Company, QString *clientCoy = nullptr,
                       InputSource source = InputSource::Dialog);

// Changes the names, last job number, open state and address of an existing customer; the key
// columns, OPENDATE and PAYREF stay, the ledger row's totals are not touched.
Outcome changeCustomer(const db::Database &db, const QString &clientCoy, const CustomerInput &input);

// Closes (CANBILL 0) or reopens (CANBILL 1) a customer; nothing else changes.
Outcome setCustomerOpen(const db::Database &db, const QString &clientCoy, bool open);

// Records where the customer's photo lies (PHOTOLOC; empty for no photo).
Outcome setPhotoLocation(const db::Database &db, const QString &clientCoy, const QString &location);

// Texts.
QString codeRequiredMessage();
QString lastNameRequiredMessage();
QString duplicateCodeMessage();
QString codeTooLongMessage();
QString controlNotUpdatedMessage();
using data::notSavedMessage;
QString notFoundMessage();

}  // namespace customers
