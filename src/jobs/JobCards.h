#pragma once

// Job cards (CLIJOBS rows) without widgets: what the job card window saves and deletes, and the
// look-ups beside its codes.
//
// A customer's cards are numbered in sequence: a new card proposes the customer's code, "-" and
// the successor of the customer's LASTJOBNO (data::nextJobSequence), and the card, the counter
// and the card's contact link are written in one unit. The counter takes the proposed sequence
// only once the card is saved (not on an edit, not when the new card is cancelled), and only
// while it still holds the value the proposal was made from, so it never moves back past a
// number another desktop took meanwhile. A job number is unique among the company's cards:
// estimates and ledger rows hang on the job link, which repeats the number. Every check runs
// again inside the unit that writes.
//
// A job carries its number into the books: invoices, their lines and debtor rows, receipts,
// write-offs and credit and debit notes keep it in CLIJOBNO. A job that any of them names is not
// deleted (closing it retires it), nor one with a time, materials or plant entry not yet
// invoiced; otherwise the job goes with its ledger rows, its contact link and its estimates
// with their lines, all in one unit.

#include "data/Outcome.h"
#include "platform/db/Database.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace jobs {

using data::Outcome;

// The longest job number (CLIJOBS.JOBNO).
constexpr int kJobNumberWidth = 20;

// ---- the entries of a card

enum class Priority { Low = 0, Medium = 1, High = 2 };

struct JobCardEntry {
    QString jobNo;      // JOBNO: only a new card's is written
    QString barCode;    // CLIJOBNO
    QString desc;       // DESC
    QString empCode;    // EMPCODE, staff member responsible
    QString checkBy;    // CHECKBY
    QString testBy;     // TESTBY
    QString contact;    // CONTACT, the name shown
    QString workType;   // WORKTYPE
    QString location1, location2, location3;  // LOCATION1..3, the delivery address
    // BUDGET, the fixed price; nothing leaves the stored one as it is (the window of a company
    // that keeps no fixed prices, where the estimates window's total may stand), a new card 0.
    std::optional<double> budget;
    QDate starts;       // STARTDATE
    QDate finishes;     // ENDDATE
    int bayNo = 0;      // BAYNO
    QString regoId;     // REGIOID, saved in upper case
    QString reason;     // REASON, the standard service
    QString notes;      // JOBNOTES
    Priority priority = Priority::Low;
    bool closed = false;  // JOBOPEN 0
};

// What a save does to the card's contact link (LQINVCON, one row per job of the customer with
// INVNUM = the job number): nothing, link this contact (a row inserted, or its CONCODE
// changed), or drop the link.
struct ContactLink {
    enum class Change { Keep, Link, Unlink } change = Change::Keep;
    QString conCode;

    static ContactLink keep() { return {}; }
    static ContactLink link(const QString &conCode) { return {Change::Link, conCode}; }
    static ContactLink unlink() { return {Change::Unlink, {}}; }
};

// ---- numbering

// What "New" proposes for a customer of the company: the sequence taken from its LASTJOBNO
// (passing over numbers cards of the company already carry) and the job number made of it.
// Nothing when the company has no such customer.
struct ProposedJob {
    QString lastJobNo;  // LASTJOBNO as read
    QString sequence;   // its successor
    QString jobNo;      // CLICODE "-" sequence
};
std::optional<ProposedJob> proposeJob(const db::Database &db, int coyCode, const QString &cliCode);

// The EAN-13 check digit of twelve digits: the digits in the even places from the left (the
// twelfth, tenth, ... second) count three times, the others once, and the check digit brings the
// sum to a multiple of ten. A character that is no digit counts as 0.
int ean13CheckDigit(const QString &twelveDigits);
// A job bar code made from a drawn number of at most twelve digits: its decimal digits, padded
// on the right with "0" to twelve, and the check digit.
QString barcodeFromNumber(quint64 drawn);
// A new bar code from a number drawn at random.
QString generateBarcode();

// ---- saving

// Adds a card for the customer under `entry.jobNo`: refused (one beep) when the number is longer
// than its column, with jobCodeTooLongMessage(); when it is empty, another card of the company
// has it, or another card of the customer has the bar code, with duplicatedMessage(). Writes
// the card with its 29 zero totals, advances the customer's LASTJOBNO to `proposal.sequence`
// while it still holds `proposal.lastJobNo`, and applies the contact link, in one unit. Done:
// the outcome's recNo is the new card's.
Outcome addJobCard(const db::Database &db, int coyCode, const QString &cliCode, const ProposedJob &proposal,
                   const JobCardEntry &entry, const ContactLink &link);
// Writes the descriptive fields of the card of that record number and applies the contact link,
// in one unit; the number, the link codes and the customer stay. Refused when the card is gone.
Outcome changeJobCard(const db::Database &db, int coyCode, qint64 recNo, const JobCardEntry &entry,
                      const ContactLink &link);

// ---- deleting

// Refused (one beep) while the job has unbilled ledger entries (unbilledEntriesMessage()) or
// while the books carry its number (inTheBooksMessage()); done otherwise.
Outcome checkJobDeletable(const db::Database &db, int coyCode, const QString &jobNo);
// Checks again and deletes the card of that record number with its ledger rows, contact link
// and estimates with their lines, in one unit. A failure deletes nothing.
Outcome deleteJobCard(const db::Database &db, int coyCode, qint64 recNo);

// The tables whose CLIJOBNO carries a job's number into the books, and the statements that
// look for one row of the job in each, and for an unbilled ledger entry (the job number, then the company, as "?" values); a
// test checks each one's plan.
QStringList bookTables();
QString bookCheckSql(const QString &table);
QStringList ledgerTables();
QString unbilledCheckSql(const QString &table);

// ---- look-ups beside the codes of a card (each empty for an empty code)

// EMPFULLNA of the company's employee (TIMCODE), or nothing when the table or the row is missing.
std::optional<QString> employeeName(const db::Database &db, int coyCode, const QString &empCode);
// TYPEDESC of the company's work type (JOBTYPE).
std::optional<QString> workTypeName(const db::Database &db, int coyCode, const QString &typeCode);
// SERVDESCR of the company's standard service (HXSERVICE), any type.
std::optional<QString> serviceName(const db::Database &db, int coyCode, const QString &servCode);
// Whether the company has any standard service.
bool hasServices(const db::Database &db, int coyCode);
// The name a contact of the customer shows: FIRSTNAME, a blank, LASTNAME.
std::optional<QString> contactName(const db::Database &db, const QString &clientCoy, const QString &conCode);
// The CONCODE linked to a job of the customer; empty without a link.
QString linkedContact(const db::Database &db, const QString &clientCoy, const QString &jobNo);
// Drops a job's contact link (its contact is gone from the customer's contacts).
Outcome dropContactLink(const db::Database &db, const QString &clientCoy, const QString &jobNo);
// The delivery address a new card proposes: the street lines of the customer's address row when
// its first is not empty, else its postal lines; three blanks without the row.
QStringList proposedDeliveryAddress(const db::Database &db, const QString &clientCoy);

// ---- messages
QString jobCodeTooLongMessage();   // "Job code is longer than 20 characters.  ..."
QString duplicatedMessage();       // "You have duplicated either a job number or bar code.  ..."
QString saveFailedMessage();       // "Save did not succeed. Try again."
QString unbilledEntriesMessage();  // "Cannot delete job.  There are unbilled ledger entries!"
QString inTheBooksMessage();
QString confirmDeleteMessage();    // "Confirm you want to delete this entry?"
QString deleteFailedMessage();
QString jobGoneMessage();

}  // namespace jobs
