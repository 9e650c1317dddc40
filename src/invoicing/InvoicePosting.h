#pragma once

// How an invoice of the invoice window reaches the tables once its header exists: the header
// save with its debtor row, the customer ledger, the job record and the addressee; the debtor
// row brought up to date after the lines change; labour collected from a job's time ledger; the
// deletion of a line and of a whole invoice. The invoice reaches the books only through its
// debtor row (DEBTORS): invoicing writes no cash-journal line.
//
// Each routine is one unit of work: it commits whole or leaves nothing written. The settings
// files of the data folder that a deletion changes (a line's texts, the comment, the delivery
// address) are written only after the unit commits, so that no file runs ahead of the database
// (a process killed before the commit leaves them as they were); a file that then cannot be
// written leaves the deletion done and says so in the outcome's message. The checks that guard a
// post run inside that unit, on the rows as they are stored, so a second desktop cannot slip a
// duplicate or a payment in between.
//
// The debtor row follows the invoice: it is created with the invoice's total at the first save
// of its header (0 for a new header), and each refresh copies the header's total, GST and due
// date into it while it keeps the date it was created (ENTRYDATE, which ageing reads). The
// customer ledger row (CLILEDG.YTDBILLED) and a job invoice's job record (TOTALBILL; YTDBILLED
// too for an invoice built from job ledgers) take the total when the debtor row is created and
// then every change of it, and give it back when the invoice is deleted. CURRDUE, of the ledger
// row and of the job, is the total of the most recently posted invoice (the customer's, the
// job's): it follows that invoice only, and when it is deleted it becomes the total of the one
// then newest (0 when none is left).

#include "InvoiceRecords.h"
#include "StockMovement.h"

#include "data/InvoiceKeys.h"

#include <QDate>
#include <QString>

#include <optional>

namespace invoicing {

// ---- texts

QString duplicateNumberText();     // "Cannot save, this is a duplicate invoice number."
QString debtorsNotUpdatedText();   // "Could not update debtors. Click Save to try again."
QString gstSettledText();          // an invoice in a finalised GST return is not changed
QString invoiceMissingText();      // the header was deleted on another desktop
QString lineBilledText();          // "Cannot delete this line... invoice has been billed. Enter a credit note."
QString noDetailsToDeleteText();   // "There are no details to delete!"
QString inventoryNotUpdatedText(); // "Could not update inventory."
QString creditNoteDeleteText();    // "Credit note! May not be deleted."
QString invoiceHasPaymentsText();  // "Invoice has payments.  Cannot delete!"
QString jobLedgerDeleteText();     // an invoice built from job ledgers is written off instead
QString detailsNotDeletedText();   // "Could not delete Invoice details!"
QString textsNotRemovedText();     // a settings file of the data folder could not be written
QString noLabourText();            // no unbilled time entries are left to collect
QString paymentsNoAddText();       // "You cannot add to this invoice. Payments have already been made!"
QString paymentsNoLineChangeText();  // a paid invoice's line keeps its amounts
QString paymentsNoZeroRatingText();  // a paid invoice keeps its zero rating
// A deletion done whose file of the data folder could not be written afterwards.
QString textsLeftText(const QString &file);

// ---- a header as stored

struct InvoiceHeader {
    qint64 recNo = 0;
    QString invoiceNo;
    QString cliCode;
    QString clientCoy;
    QString invoiceKey;    // INVCLICOY
    QString linkCode;      // "0-0", "JC" or empty
    QString status;        // "U", "C" or empty
    QString orderNo;       // CLIJOBNO
    QString jobKey;        // CLIJOBCOY: not empty on a job invoice
    QString acctNo;
    QString desc;
    QDate invDate, dueDate;
    double amount = 0.0;   // INVAMOUNT
    double gst = 0.0;      // INVGST
    double crAmt = 0.0;    // CRAMT: redeemed to date of a credit coupon
    bool hasDetails = false;
    bool zeroRated = false;
    qint64 gstCalc = 0;
    QString forCurr;
    double fcExRate = 0.0;

    bool isJob() const { return !jobKey.trimmed().isEmpty(); }
    bool isCreditCoupon() const { return data::isCreditCoupon(status); }
    bool fromJobLedgers() const { return linkCode.trimmed() == QLatin1String("JC"); }
    bool gstSettled() const { return data::gstSettled(gstCalc); }
};
std::optional<InvoiceHeader> invoiceHeaderAt(const db::Database &db, qint64 recNo);
// The company's header with this invoice key.
std::optional<InvoiceHeader> invoiceHeader(const db::Database &db, const QString &invoiceKey);

// The debtor row of an invoice: INVOICENO among the customer's rows.
struct DebtorRow {
    qint64 recNo = 0;
    data::DebtorAmounts amounts;
    QDate entryDate, dueDate;
};
std::optional<DebtorRow> debtorRow(const db::Database &db, const QString &clientCoy, const QString &invoiceNo);

// What the window shows beside the customer's address, and the flags it keeps.
struct OwingDisplay {
    QString text;
    bool payments = false;  // something is paid, credited, written off or refunded
    bool allPaid = false;   // billed and nothing owing
};
// For an invoice with or without its debtor row; every test compares cents.
OwingDisplay owingDisplay(const std::optional<data::DebtorAmounts> &debtor);

// Whether the invoice's debtor row, as stored, has something paid, credited, written off or
// refunded (a reversal larger than the receipts counts too). The routines that change a line or
// the GST of an invoice ask it inside their unit, so a receipt another desktop recorded since
// the invoice was shown is not undone.
bool hasStoredPayments(const db::Database &db, const QString &clientCoy, const QString &invoiceNo);

// ---- the header save

struct HeaderEntry {
    int coyCode = 0;
    QString cliCode;
    bool adding = true;
    qint64 recNo = 0;          // editing: the header row
    QString invoiceNo;         // the number shown
    QString orderNo;           // the order-number field; the job number of a job invoice
    bool jobCosting = false;   // the installation's job costing is on
    bool isJob = false;        // a job invoice
    QString itemId;            // a new header's ACCTNO with job costing when it is not a job invoice
    QDate invDate, dueDate;
    bool zeroRated = false;
    QString desc;
    // The addressee: the contact field as shown, and the contact chosen since the invoice was
    // shown (empty when none was). An empty field removes the invoice's contact row.
    QString contactText;
    QString chosenContact;
};

// Inserts (adding) or changes the header, refreshes or creates its debtor row with the customer
// ledger and job totals, and keeps or removes its addressee, as one unit. An edit that ticks or
// clears "Zero rated supplies" works out every line's GST again (none when zero rated, else the
// company's rate on the line's amount, which stays), and moves the header's totals and the
// debtor row with them. Refused with nothing written on a duplicate number (adding), an invoice
// in a finalised GST return or a header that is no longer there (editing), and a change of the
// zero rating of an invoice with payments; a debtor row that cannot be brought up to date fails
// with debtorsNotUpdatedText(). `recNo` of the result is the header's row.
Outcome saveInvoiceHeader(const db::Database &db, const HeaderEntry &entry);

// Brings the debtor row of the invoice up to date with its header (creating it when it is
// missing), after the lines changed. One unit.
Outcome refreshDebtorRow(const db::Database &db, int coyCode, const QString &invoiceKey);

// ---- labour collected from a job's time ledger

// Adds one labour line ("J", "Labour") charging the job's unbilled time entries, raises the
// header's totals by it, brings the debtor row up to date and marks the entries billed. The line
// keeps its amounts like every other line: LINEAMT (including GST when the company's prices do,
// else excluding it) = NETAMT, LINEGST, and LINEUNITS the hours collected; the header rises by
// what deleting the line takes back. Refused for an invoice with payments.
Outcome collectLabour(const db::Database &db, int coyCode, const QString &invoiceKey, const QString &jobNo);

// ---- deletions

struct LineDeletion {
    Outcome outcome;
    // The item the line's units went back to, when it has size or colour items (a clothing shop
    // asks which of them came back).
    std::optional<StockItem> returnedItem;
    double units = 0.0;
};
// Deletes one line of the invoice: returns its stock, lowers the header's totals by it, removes
// its texts, refreshes the debtor row. Refused while the header's STATUS is not "U", without the
// line, for an invoice with payments and for an invoice in a finalised GST return.
LineDeletion deleteInvoiceLine(const db::Database &db, int coyCode, const QString &invoiceKey, qint64 lineRecNo);

// Deletes the invoice: each line with its stock and texts, the comment, the debtor row (giving
// back its total to the customer ledger and the job), the addressee row, the delivery address
// and the header. Refused for a credit coupon, an invoice with payments, one built from job
// ledgers and one in a finalised GST return.
Outcome deleteInvoice(const db::Database &db, int coyCode, const QString &invoiceKey);

}  // namespace invoicing
