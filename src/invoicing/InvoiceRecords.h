#pragma once

// The facts of the invoice records that the invoice window and its dialogs read: the company's
// invoicing settings, a customer as the window shows it, the customer's jobs and the invoice's
// addressee (LQINVCON), the comment file InvComments.ini, the delivery address file TempAddr.ini,
// the GST of a line and the default due date. Keys: data/InvoiceKeys.h.

#include "data/Outcome.h"
#include "platform/db/Database.h"

#include <QDate>
#include <QString>

#include <optional>

namespace invoicing {

using Outcome = data::Outcome;

// ---- the company

// The company control row (LQCNTRL) as invoicing reads it.
struct InvoiceCompany {
    qint64 recNo = 0;          // 0 when the company has no control row
    QString busCode;
    QString busName;
    bool gstEnabled = false;   // GSTENABLED 1
    bool pricesIncludeGst = true;  // GSTEXCL is not 1
    double gstPercent = 0.0;   // GSTPERCENT
    bool addTax = false;       // USETABLE1 1: tax is added to entered prices
    bool autoNo = false;       // USETABLE2 1: customer codes are numbered automatically
    qint64 noMinutes = 0;      // NOMINUTES: the minutes of one charged unit of time
};
InvoiceCompany readInvoiceCompany(const db::Database &db, int coyCode);

// The GST of an amount that the invoice window works out itself (a collected labour line): 0
// without GST or on a zero-rated invoice; the GST content when prices include GST; the GST on top
// when they exclude it. Not rounded.
double lineGst(const InvoiceCompany &company, double amount, bool zeroRated);
// The GST on top of a job's charges when the company's prices exclude GST: rate / 100 x amount
// with GST on and a rate, else 0. Not rounded.
double jobChargeGst(const InvoiceCompany &company, double amount);

// A new header's due date: the 20th of the month after `today` (January of the next year after
// December).
QDate defaultDueDate(const QDate &today);

// ---- customers

struct InvoiceCustomer {
    qint64 recNo = 0;          // of the CLIENTS row
    QString cliCode;
    QString clientCoy;
    QString fullName;
    bool closed = false;       // CANBILL 0
    // The postal address of the CLIWIP row, one line each (empty without the row).
    QString postAddr1, postAddr2, postAddr3, postZone;
    QString emailId;

    // "SMITH Ann Smith", with " and is closed." for a closed customer.
    QString label() const;
};
std::optional<InvoiceCustomer> customerAt(const db::Database &db, qint64 recNo);
// The company's customer with that code (exactly as stored, trimmed).
std::optional<InvoiceCustomer> findInvoiceCustomer(const db::Database &db, int coyCode, const QString &cliCode);

// Moves in the company's customers in the order they were added; nothing at either end.
enum class Move { First, Prior, Next, Last };
std::optional<qint64> customerNeighbour(const db::Database &db, int coyCode, qint64 fromRecNo, Move move);

// "Code :" and "Last name :" finders: the company's first customer (in the order they were added,
// respectively by last name) whose code, respectively last name, contains the typed text in any
// case. Nothing for empty text or no match.
std::optional<QString> customerCodeContaining(const db::Database &db, int coyCode, const QString &typed);
std::optional<QString> customerCodeByLastName(const db::Database &db, int coyCode, const QString &typed);

// ---- jobs

struct CustomerJob {
    QString jobNo;       // JOBNO
    QString barCode;     // CLIJOBNO, the job's bar-code number
    QString jobLink;     // CLIJOBLINK, the key of the job's ledgers
    QString desc;
    QString itemId;
};
// Whether the customer has any job card.
bool customerHasJobs(const db::Database &db, int coyCode, const QString &clientCoy);
// The customer's job whose JOBNO is `text`, else the one whose bar-code number is `text`.
std::optional<CustomerJob> findCustomerJob(const db::Database &db, int coyCode, const QString &clientCoy,
                                           const QString &text);
// The customer's job whose JOBNO is `jobNo`.
std::optional<CustomerJob> jobNumbered(const db::Database &db, int coyCode, const QString &clientCoy,
                                       const QString &jobNo);
// Whether the job has time-ledger entries not yet billed.
bool hasUnbilledTime(const db::Database &db, int coyCode, const QString &jobNo);

// ---- the invoice's addressee (LQINVCON and CONTACTS)

// The contact code kept for the invoice number among the customer's rows; nothing without one.
std::optional<QString> invoiceContactCode(const db::Database &db, const QString &clientCoy, const QString &invNum);
// "FIRSTNAME LASTNAME" of the customer's contact; nothing when it no longer exists.
std::optional<QString> contactName(const db::Database &db, const QString &clientCoy, const QString &contCode);
// Keeps `contact` as the addressee of the invoice: inserts the row, or replaces one that names
// another contact; nothing when it already names this one. One unit.
Outcome saveInvoiceContact(const db::Database &db, int coyCode, const QString &cliCode, const QString &invNum,
                           const QString &contact);
// Removes the invoice's addressee row, if any.
Outcome removeInvoiceContact(const db::Database &db, const QString &clientCoy, const QString &invNum);

// ---- the comment and the delivery address

// InvComments.ini of the data folder: section = the invoice number as shown, key Comment. A
// comment keeps its line breaks: they are written as "\n" (a backslash as "\\") and read back.
QString invoiceComment(const QString &dataFolder, const QString &invoiceNo);
bool writeInvoiceComment(const QString &dataFolder, const QString &invoiceNo, const QString &comment);
// Removes the key and the invoice's section.
bool deleteInvoiceComment(const QString &dataFolder, const QString &invoiceNo);
QString commentsFile(const QString &dataFolder);

// TempAddr.ini of the data folder: section = invoice number "-" company number, keys Street,
// Suburb, City and PostZone: the delivery address last accepted for the invoice's documents.
QString tempAddressFile(const QString &dataFolder);
QString tempAddressSection(const QString &invoiceNo, int coyCode);
struct DeliveryAddress {
    QString street, suburb, city, postZone;
};
// The stored address (missing keys empty).
DeliveryAddress readDeliveryAddress(const QString &dataFolder, const QString &invoiceNo, int coyCode);
// Writes the four keys of the invoice's section; false when the file could not be written.
bool writeDeliveryAddress(const QString &dataFolder, const QString &invoiceNo, int coyCode,
                          const DeliveryAddress &address);

}  // namespace invoicing
