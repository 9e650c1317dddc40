/*
 * Keeps an invoice's header, lines and debtor row and the running totals of its customer and job
 * in step when the invoice is saved, gets labour, loses a line or is deleted. Each operation opens
 * one transaction, makes its checks on the stored rows, changes lines and header, and then carries
 * the header's amount on through updateDebtors, or through followDebtorRow once the debtor row is
 * deleted. Refusals and failures return before the commit. Changes to settings files are queued
 * during a deletion and made after the commit. Amounts are compared in whole cents, so binary
 * remainders do not count as changes.
 */
#include "InvoicePosting.h"

#include "InvoiceLineSave.h"
#include "InvoiceLineTexts.h"
#include "RowLookup.h"
#include "TableWrites.h"

#include "data/CompanyKeys.h"
#include "data/CustomerKeys.h"

#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "platform/ini/IniFile.h"
#include "platform/money/Money.h"

#include <QDir>
#include <QList>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace invoicing {

QString duplicateNumberText() { return QStringLiteral("Cannot save, this is a duplicate invoice number."); }
QString debtorsNotUpdatedText() { return QStringLiteral("Could not update debtors. Click Save to try again."); }
QString gstSettledText()
{
    return QStringLiteral("This invoice is in a finalised G.S.T. return. It cannot be changed or deleted.");
}
QString invoiceMissingText()
{
    return QStringLiteral("This invoice is no longer on file. It may have been deleted on another computer.");
}
QString lineBilledText() { return QStringLiteral("Cannot delete this line... invoice has been billed. Enter a credit note."); }
QString noDetailsToDeleteText() { return QStringLiteral("There are no details to delete!"); }
QString inventoryNotUpdatedText() { return QStringLiteral("Could not update inventory."); }
QString creditNoteDeleteText() { return QStringLiteral("Credit note! May not be deleted."); }
QString invoiceHasPaymentsText() { return QStringLiteral("Invoice has payments.  Cannot delete!"); }
QString jobLedgerDeleteText()
{
    return QStringLiteral("This invoice was raised from job ledgers by the job management program and cannot be "
                          "deleted. Write it off instead.");
}
QString detailsNotDeletedText() { return QStringLiteral("Could not delete Invoice details!"); }
QString textsNotRemovedText()
{
    return QStringLiteral("A file of the data folder could not be written. Nothing was changed.");
}
QString noLabourText() { return QStringLiteral("There are no unbilled time entries for this job."); }
QString paymentsNoAddText() { return QStringLiteral("You cannot add to this invoice. Payments have already been made!"); }
QString paymentsNoLineChangeText()
{
    return QStringLiteral("Payments have already been made on this invoice. Only the description of a line can be changed.");
}
QString paymentsNoZeroRatingText()
{
    return QStringLiteral("Payments have already been made on this invoice. Its zero rating cannot be changed.");
}
QString textsLeftText(const QString &file)
{
    return QStringLiteral("Deleted, but %1 could not be written: it still holds texts of what was deleted.")
        .arg(QDir::toNativeSeparators(file));
}

namespace {

using money::roundCents;

// The whole number an invoice number holds, for DEBTORS.INVOICENO.
qint64 invoiceNumberValue(const QString &invoiceNo)
{
    return qint64(std::llround(invoiceNo.trimmed().toDouble()));
}

// The look-ups by row number and by key ask for these columns, and headerFrom reads each of them
// by name. A field added to headerFrom needs its column here as well.
const QStringList kHeaderColumns{
    QStringLiteral("INVOICENO"), QStringLiteral("CLICODE"),  QStringLiteral("CLIENTCOY"), QStringLiteral("INVCLICOY"),
    QStringLiteral("LINKCODE"),  QStringLiteral("STATUS"),   QStringLiteral("CLIJOBNO"),  QStringLiteral("CLIJOBCOY"),
    QStringLiteral("ACCTNO"),    QStringLiteral("DESC"),     QStringLiteral("INVDATE"),   QStringLiteral("DUEDATE"),
    QStringLiteral("INVAMOUNT"), QStringLiteral("INVGST"),   QStringLiteral("CRAMT"),     QStringLiteral("HASDETAILS"),
    QStringLiteral("ZERORATED"), QStringLiteral("GSTCALC"),  QStringLiteral("FORCURR"),   QStringLiteral("FCEXRATE")};

// A header from a cursor or a look-up standing on it.
template <typename Row>
InvoiceHeader headerFrom(const Row &t, qint64 recNo)
{
    // Codes and keys are trimmed because they are compared with other values and bound into
    // queries further on; the description keeps its spaces. HASDETAILS and ZERORATED count as yes
    // only when they hold exactly 1.
    InvoiceHeader h;
    h.recNo = recNo;
    h.invoiceNo = t.str(QStringLiteral("INVOICENO")).trimmed();
    h.cliCode = t.str(QStringLiteral("CLICODE")).trimmed();
    h.clientCoy = t.str(QStringLiteral("CLIENTCOY")).trimmed();
    h.invoiceKey = t.str(QStringLiteral("INVCLICOY")).trimmed();
    h.linkCode = t.str(QStringLiteral("LINKCODE")).trimmed();
    h.status = t.str(QStringLiteral("STATUS")).trimmed();
    h.orderNo = t.str(QStringLiteral("CLIJOBNO")).trimmed();
    h.jobKey = t.str(QStringLiteral("CLIJOBCOY")).trimmed();
    h.acctNo = t.str(QStringLiteral("ACCTNO")).trimmed();
    h.desc = t.str(QStringLiteral("DESC"));
    h.invDate = t.date(QStringLiteral("INVDATE"));
    h.dueDate = t.date(QStringLiteral("DUEDATE"));
    h.amount = t.num(QStringLiteral("INVAMOUNT"));
    h.gst = t.num(QStringLiteral("INVGST"));
    h.crAmt = t.num(QStringLiteral("CRAMT"));
    h.hasDetails = t.integer(QStringLiteral("HASDETAILS")) == 1;
    h.zeroRated = t.integer(QStringLiteral("ZERORATED")) == 1;
    h.gstCalc = t.integer(QStringLiteral("GSTCALC"));
    h.forCurr = t.str(QStringLiteral("FORCURR")).trimmed();
    h.fcExRate = t.num(QStringLiteral("FCEXRATE"));
    return h;
}

// Takes the values the cursor holds at the moment of the call. Called after a post it gives the
// header with its new totals, which is how the line operations hand the changed amount to
// updateDebtors.
InvoiceHeader headerOf(const db::Table &t) { return headerFrom(t, t.recNo()); }

// A cursor on the rows of one value of a tag.
bool openRange(db::Table &t, const QString &tag, const QVariant &value)
{
    // True means that the range could be opened, not that it holds a row. A caller that needs a
    // row has to test isEmpty() or locate() as well, as openHeader does.
    t.setIndexName(tag);
    t.setRange(value);
    return t.open();
}

// Positions a header cursor on the header with this key (the first, in stored order).
bool openHeader(db::Table &t, const QString &invoiceKey) { return openRange(t, QStringLiteral("INVCLICOY"), invoiceKey) && !t.isEmpty(); }

// Adds to the value the row holds now, so the cursor must stand on the right row. Each caller has
// put the row in edit first and posts it afterwards.
void add(db::Table &t, const QString &field, double amount) { t.setValue(field, t.num(field) + amount); }

// The job of a job invoice, by its number among the customer's jobs.
bool openJobs(db::Table &jobs, const QString &clientCoy, db::Error &error)
{
    // Opens all jobs of the customer; picking the one job is left to the caller's locate() on
    // JOBNO. Job numbers are looked for within the customer, so the same number under another
    // customer does not match.
    if (!openRange(jobs, QStringLiteral("CLIENTCOY"), clientCoy)) {
        error = jobs.lastError();
        return false;
    }
    return true;
}

// The customer's ledger row (by CLICODE within the company); created when an older or
// interrupted save left it missing, so that the invoice's total is never lost from it.
bool openLedger(db::Table &ledger, int coyCode, const QString &cliCode, db::Error &error)
{
    // By the customer key, which names the company too: a range on the code with the company
    // as a filter would let the planner walk the company's ledger rows.
    ledger.setIndexName(QStringLiteral("CLIENTCOY"));
    ledger.setRange(data::customerKey(cliCode, coyCode));
    if (!ledger.open()) {
        error = ledger.lastError();
        return false;
    }
    // Callers read and edit the ledger cursor straight after this function, so on success it has
    // to stand on the customer's row whether that row was found or has just been made.
    if (!ledger.isEmpty())
        return true;
    // The new row gets its code, company and key and no totals. The caller adds the invoice's
    // amount to it next, in the same transaction.
    ledger.insert();
    ledger.setValue(QStringLiteral("CLICODE"), cliCode);
    ledger.setValue(QStringLiteral("COYCODE"), data::companyText(coyCode));
    ledger.setValue(QStringLiteral("CLIENTCOY"), data::customerKey(cliCode, coyCode));
    return postOrCancel(ledger, error);
}

// The sums of one job ledger. billLedger adds to them, so each ledger needs an object of its own
// that starts at 0; they stay 0 for an invoice that is not built from job ledgers.
struct Billing {
    double charge = 0.0;
    double cost = 0.0;
};

// Marks the job ledger's unbilled entries up to the billing date billed and sums them.
bool billLedger(const db::Database &db, const QString &table, const QString &dateField, const QString &billedField,
                const QString &chargeField, const QString &costField, const QString &jobLink, const QDate &billDate,
                Billing &sums, db::Error &error)
{
    // Table and column names go in as text because SQL cannot bind them; the link and the date are
    // bound. The date test includes the billing date itself: with 30 June as the billing date an
    // entry of 30 June is billed, and one of 1 July stays unbilled.
    db::Query q(db, QStringLiteral("SELECT rowid AS RECNO, %2, %3 FROM %1 WHERE LNKCLIJOB = :sJobLink AND %4 = 0 "
                                   "AND %5 <= :dBillDate ORDER BY rowid")
                        .arg(table, chargeField, costField, billedField, dateField));
    q.bind(QStringLiteral("sJobLink"), jobLink);
    q.bind(QStringLiteral("dBillDate"), billDate);
    if (!q.open()) {
        error = q.lastError();
        return false;
    }
    // The row numbers are gathered first and the flags set once the reading is over, so the query
    // does not walk rows whose BILLED test is changing under it. Updating by row number also marks
    // exactly the entries that were summed; repeating the condition in one UPDATE could take in
    // others.
    QList<qint64> entries;
    for (; !q.eof(); q.next()) {
        entries << q.integer(QStringLiteral("RECNO"));
        sums.charge += q.num(chargeField);
        sums.cost += q.num(costField);
    }
    for (qint64 recNo : std::as_const(entries)) {
        if (!db.write(QStringLiteral("UPDATE %1 SET %2 = 1 WHERE rowid = ?").arg(table, billedField), {recNo})) {
            error = db.lastError();
            return false;
        }
    }
    return true;
}

// Positions `jobs` on the job of a job invoice, by its number among the customer's jobs; `found`
// is false when the number matches no job (whose totals are then left alone). False on an
// engine failure.
bool openInvoiceJob(db::Table &jobs, const InvoiceHeader &header, bool &found, db::Error &error)
{
    found = false;
    if (!openJobs(jobs, header.clientCoy, error))
        return false;
    // A number that matches nothing is reported through `found`, not as a failure, so the caller
    // must test it before it reads or edits the cursor.
    found = jobs.locate(QStringLiteral("JOBNO"), header.orderNo);
    return true;
}

// The amount of the newest debtor row a query finds (the most recently posted invoice); 0 when
// there is none.
bool newestDebtorAmount(const db::Database &db, const QString &condition, const QVariantList &params, double &amount,
                        db::Error &error)
{
    QVariantList row;
    bool found = false;
    // Newest goes by rowid, not by a date column, so editing an older debtor row does not make it
    // the newest. The condition is SQL text written by the callers; its values come in through
    // `params`, in the order of its question marks.
    if (!db.selectRow(QStringLiteral("SELECT AMOUNT FROM DEBTORS WHERE %1 ORDER BY rowid DESC LIMIT 1").arg(condition),
                      params, row, found)) {
        error = db.lastError();
        return false;
    }
    amount = found ? roundCents(row.value(0).toDouble()) : 0.0;
    return true;
}

// The running totals that follow a debtor row, moved after it is written: the customer
// ledger's billed to date and, on a job invoice, the job's billed totals move by `change`, the
// change of the invoice's amount; CURRDUE is the total of the most recently posted invoice (the
// customer's in its ledger row, the job's in the job record), set again from the newest debtor
// row, so that a change to an older invoice leaves it alone and deleting the newest gives the
// total of the one now newest (0 when none is left). Each row is written once.
bool followDebtorRow(const db::Database &db, const InvoiceHeader &header, int coyCode, double change,
                     db::Error &error)
{
    // Tested in cents so that a remainder such as 0.0000001 from subtracting two amounts does not
    // cause a write.
    const bool moved = money::cents(change) != 0;
    double latest = 0.0;
    // The debtor row must have been written or deleted before this read. With debtor rows of
    // 100.00 and then 250.00 it gives 250.00; once the second is deleted it gives 100.00.
    if (!newestDebtorAmount(db, QStringLiteral("CLIENTCOY = ?"), {header.clientCoy}, latest, error))
        return false;
    db::Table ledger(db, QStringLiteral("CLILEDG"));
    if (!openLedger(ledger, coyCode, header.cliCode, error))
        return false;
    // Tested apart from the amount: a save that leaves the amount as it was still puts CURRDUE
    // right when it differs from the newest debtor row. When neither differs, the ledger row is
    // not written at all.
    const bool dueMoves = money::cents(ledger.num(QStringLiteral("CURRDUE"))) != money::cents(latest);
    if (moved || dueMoves) {
        if (!ledger.edit()) {
            error = ledger.lastError();
            return false;
        }
        if (moved)
            add(ledger, QStringLiteral("YTDBILLED"), change);
        if (dueMoves)
            ledger.setValue(QStringLiteral("CURRDUE"), latest);
        if (!postOrCancel(ledger, error))
            return false;
    }
    if (!header.isJob())
        return true;
    db::Table jobs(db, QStringLiteral("CLIJOBS"));
    bool found = false;
    if (!openInvoiceJob(jobs, header, found, error))
        return false;
    // The customer's ledger has been posted by now, so an unknown job number ends the work with
    // success instead of undoing it.
    if (!found)
        return true;
    // The job's invoices: its number, or for rows written when the column held only ten
    // characters of it, its ledger link.
    const QString jobLink = jobs.str(QStringLiteral("CLIJOBLINK")).trimmed();
    // The test for an empty link is needed because jobLink may itself be empty. Without it '' = ''
    // would match all the customer's debtor rows that have no link, and the job would get the
    // amount of an invoice that is not its own.
    if (!newestDebtorAmount(db, QStringLiteral("CLIENTCOY = ? AND (CLIJOBNO = ? OR (CLIJOBLINK <> '' AND CLIJOBLINK = ?))"),
                            {header.clientCoy, header.orderNo, jobLink}, latest, error))
        return false;
    // From here on `latest` holds the job's newest amount; the query above has replaced the
    // customer's.
    const bool jobDueMoves = money::cents(jobs.num(QStringLiteral("CURRDUE"))) != money::cents(latest);
    if (!moved && !jobDueMoves)
        return true;
    if (!jobs.edit()) {
        error = jobs.lastError();
        return false;
    }
    // TOTALBILL follows any job invoice, YTDBILLED only one built from job ledgers. billClient
    // adds by the same rule, so a later change or deletion takes back from a field only what was
    // added to it.
    if (moved) {
        add(jobs, QStringLiteral("TOTALBILL"), change);
        if (header.fromJobLedgers())
            add(jobs, QStringLiteral("YTDBILLED"), change);
    }
    if (jobDueMoves)
        jobs.setValue(QStringLiteral("CURRDUE"), latest);
    return postOrCancel(jobs, error);
}

// Creates the debtor row of an invoice that has none, with the job ledgers billed for an
// invoice built from them, and the job and customer ledger totals.
bool billClient(const db::Database &db, const InvoiceHeader &header, int coyCode, const InvoiceCompany &company,
                db::Error &error)
{
    const double total = roundCents(header.amount);
    // With GST switched off for the company the debtor row gets 0, even if the header holds a GST
    // figure, and MINUSGST then equals AMOUNT. updateDebtors uses the same rule for a row that
    // exists.
    const double gst = company.gstEnabled ? roundCents(header.gst) : 0.0;

    // Stays empty for an invoice without a job and for a number that matches no job. The debtor
    // row is created in either case.
    QString jobLink;
    if (header.isJob()) {
        db::Table jobs(db, QStringLiteral("CLIJOBS"));
        if (!openJobs(jobs, header.clientCoy, error))
            return false;
        if (jobs.locate(QStringLiteral("JOBNO"), header.orderNo)) {
            jobLink = jobs.str(QStringLiteral("CLIJOBLINK")).trimmed();
            Billing time, material, plant;
            if (header.fromJobLedgers()) {
                // Each call marks its entries and fills its own sums; the first failure skips the
                // ledgers after it. Flags set before the failure are inside the caller's
                // transaction, which then returns without a commit.
                if (!billLedger(db, QStringLiteral("TSLEDGER"), QStringLiteral("ENTRYDATE"), QStringLiteral("BILLED"),
                                QStringLiteral("CHARAMT"), QStringLiteral("COSTAMT"), jobLink, header.invDate, time, error)
                    || !billLedger(db, QStringLiteral("MATLEDG"), QStringLiteral("MATDATE"), QStringLiteral("MATBILLED"),
                                   QStringLiteral("MATCHARGE"), QStringLiteral("MATCOST"), jobLink, header.invDate,
                                   material, error)
                    || !billLedger(db, QStringLiteral("PLTLEDGER"), QStringLiteral("ENTRYDATE"), QStringLiteral("BILLED"),
                                   QStringLiteral("CHARAMT"), QStringLiteral("COSTAMT"), jobLink, header.invDate, plant,
                                   error))
                    return false;
            }
            // Charges carry their GST on top when the company's prices exclude it.
            auto withGst = [&](double charge) {
                // If jobChargeGst gives 15.00 on a charge of 100.00, the job gets 115.00 when
                // prices exclude GST and 100.00 when they include it. Costs are stored without
                // this step.
                return company.pricesIncludeGst ? charge : charge + jobChargeGst(company, charge);
            };
            if (!jobs.edit()) {
                error = jobs.lastError();
                return false;
            }
            if (header.fromJobLedgers()) {
                // The YTD fields are added to and build up from invoice to invoice; the ACT and C_
                // fields are replaced and show this billing alone. Starting from 0 with prices
                // that include GST, time charges of 100.00 and then 40.00 leave YTDTSCHA at 140.00
                // and ACTTIMCHA at 40.00.
                add(jobs, QStringLiteral("YTDTSCHA"), withGst(time.charge));
                add(jobs, QStringLiteral("YTDTSCOST"), time.cost);
                add(jobs, QStringLiteral("YTDDICHA"), withGst(plant.charge));
                add(jobs, QStringLiteral("YTDMATCH"), withGst(material.charge));
                add(jobs, QStringLiteral("YTDBILLED"), total);
                jobs.setValue(QStringLiteral("ACTTIMCHA"), withGst(time.charge));
                jobs.setValue(QStringLiteral("ACTDISCHA"), withGst(plant.charge));
                jobs.setValue(QStringLiteral("ACTMATCHA"), withGst(material.charge));
                jobs.setValue(QStringLiteral("C_DISCOST"), plant.cost);
                jobs.setValue(QStringLiteral("C_MATCOST"), material.cost);
                jobs.setValue(QStringLiteral("C_TSCHARG"), withGst(time.charge));
                jobs.setValue(QStringLiteral("C_TSCOST"), time.cost);
            }
            jobs.setValue(QStringLiteral("C_WROFF"), 0.0);
            // Set outright and without a query, because the debtor row inserted below becomes the
            // newest one. followDebtorRow would find the same figure afterwards.
            jobs.setValue(QStringLiteral("CURRDUE"), total);
            add(jobs, QStringLiteral("TOTALBILL"), total);
            jobs.setValue(QStringLiteral("CHARDATE"), header.invDate);
            jobs.setValue(QStringLiteral("INVOICED"), 0);
            if (!postOrCancel(jobs, error))
                return false;
        }
    }

    db::Table debtors(db, QStringLiteral("DEBTORS"));
    if (!openRange(debtors, QStringLiteral("CLIENTCOY"), header.clientCoy)) {
        error = debtors.lastError();
        return false;
    }
    debtors.insert();
    // Stored as a number, the form in which updateDebtors and debtorRow look for it. Stored in
    // another form the row might not be found by the next save, which would then create a second
    // one and bill the whole total again.
    debtors.setValue(QStringLiteral("INVOICENO"), double(invoiceNumberValue(header.invoiceNo)));
    debtors.setValue(QStringLiteral("CLICODE"), header.cliCode);
    if (header.isJob()) {
        debtors.setValue(QStringLiteral("CLIJOBNO"), header.orderNo);
        debtors.setValue(QStringLiteral("CLIJOBLINK"), jobLink);
    }
    debtors.setValue(QStringLiteral("INVCLILNK"), header.invoiceKey);
    // This must be the same key as header.clientCoy, since updateDebtors searches the range of
    // that key for the row made here.
    debtors.setValue(QStringLiteral("CLIENTCOY"), data::customerKey(header.cliCode, coyCode));
    debtors.setValue(QStringLiteral("COYCODE"), data::companyText(coyCode));
    debtors.setValue(QStringLiteral("ENTRYDATE"), QDate::currentDate());
    debtors.setValue(QStringLiteral("DUEDATE"), header.dueDate);
    debtors.setValue(QStringLiteral("AMOUNT"), total);
    debtors.setValue(QStringLiteral("GSTAMOUNT"), gst);
    // Rounded again because subtracting two cent amounts can leave a binary remainder: 0.30 - 0.10
    // gives 0.19999999999999998.
    debtors.setValue(QStringLiteral("MINUSGST"), roundCents(total - gst));
    // With these at 0 the new row owes exactly its AMOUNT and owingDisplay finds no payments on
    // it.
    for (const char *zero : {"TOTCREDIT", "TOTDEBIT", "WROFF", "AMTPAID", "REFUND"})
        debtors.setValue(QString::fromLatin1(zero), 0.0);
    debtors.setValue(QStringLiteral("HASNOTES"), 0);
    if (!postOrCancel(debtors, error))
        return false;

    db::Table ledger(db, QStringLiteral("CLILEDG"));
    if (!openLedger(ledger, coyCode, header.cliCode, error))
        return false;
    if (!ledger.edit()) {
        error = ledger.lastError();
        return false;
    }
    // The whole total is added, not a difference, because no earlier debtor row has brought any of
    // this invoice into the ledger. For the same reason this function must run only when the
    // debtor row is missing.
    add(ledger, QStringLiteral("YTDBILLED"), total);
    ledger.setValue(QStringLiteral("CURRDUE"), total);
    ledger.setValue(QStringLiteral("CHARDATE"), header.dueDate);
    return postOrCancel(ledger, error);
}

// UpDateDebtors: the debtor row follows the header; created when missing.
// `company` is the company row as the save read it (once per save: on a server each read is a
// round trip).
bool updateDebtors(const db::Database &db, const InvoiceHeader &header, int coyCode, const InvoiceCompany &company,
                   db::Error &error)
{
    db::Table debtors(db, QStringLiteral("DEBTORS"));
    if (!openRange(debtors, QStringLiteral("CLIENTCOY"), header.clientCoy)) {
        error = debtors.lastError();
        return false;
    }
    // The number is looked for within the customer's own debtor rows. A missing row means that the
    // invoice has not been posted yet, so billClient posts it in full; the code below handles a
    // row that exists and moves the totals by the difference.
    if (!debtors.locate(QStringLiteral("INVOICENO"), double(invoiceNumberValue(header.invoiceNo))))
        return billClient(db, header, coyCode, company, error);

    const double total = roundCents(header.amount);
    const double gst = company.gstEnabled ? roundCents(header.gst) : 0.0;
    if (!debtors.edit()) {
        error = debtors.lastError();
        return false;
    }
    // Read before AMOUNT is overwritten, since total - before is all that the ledger and the job
    // may move by. A change from 100.00 to 130.00 adds 30.00; saving again with the same amount
    // adds 0.00.
    const double before = roundCents(debtors.num(QStringLiteral("AMOUNT")));
    if (header.isJob()) {
        debtors.setValue(QStringLiteral("CLIJOBNO"), header.orderNo);
        // Looked up again on each save because the order number may have changed. A number that
        // matches no job clears the link, so the row does not stay tied to the former job.
        const auto job = jobNumbered(db, coyCode, header.clientCoy, header.orderNo);
        debtors.setValue(QStringLiteral("CLIJOBLINK"), job ? job->jobLink : QString());
    }
    debtors.setValue(QStringLiteral("DUEDATE"), header.dueDate);
    debtors.setValue(QStringLiteral("AMOUNT"), total);
    debtors.setValue(QStringLiteral("GSTAMOUNT"), gst);
    debtors.setValue(QStringLiteral("MINUSGST"), roundCents(total - gst));
    if (!postOrCancel(debtors, error))
        return false;
    // Must come after the post: followDebtorRow reads the newest amount from DEBTORS and would
    // otherwise set CURRDUE from the old figure.
    return followDebtorRow(db, header, coyCode, total - before, error);
}

// The line numbers of an invoice, in stored order.
QList<int> lineNumbers(const db::Database &db, const QString &invoiceKey)
{
    // Repeated numbers are kept as they come. deleteInvoice relies on this when it takes out one
    // occurrence for each line it deletes.
    QList<int> numbers;
    db::Query q(db, QStringLiteral("SELECT INVLINENUM FROM INVDETAIL WHERE INVCLICOY = :sKey ORDER BY rowid"));
    q.bind(QStringLiteral("sKey"), invoiceKey);
    if (q.open())
        for (; !q.eof(); q.next())
            numbers << int(q.integer(QStringLiteral("INVLINENUM")));
    return numbers;
}

// The changes a unit of work makes to settings files of the data folder, written only after the
// unit has committed. A file written before the commit could not be put back by a process killed
// before it (the invoice would stay while its line texts and comment were gone); written after
// it, a crash in between leaves at worst texts of a deleted invoice or line, which no reader of
// the invoice's rows asks for.
class FilesAfterCommit {
public:
    FilesAfterCommit(const QString &dataFolder, int coyCode) : m_folder(dataFolder), m_coy(coyCode) {}

    void removeLineText(const QString &invoiceNo, int lineNo, const QList<int> &otherLines)
    {
        // The number and the list are copied into the change, so each keeps the other lines as
        // they were when it was queued. Folder and company are read through `this`, so the changes
        // must be applied from the object that queued them and not from a copy.
        m_changes.append([=, this](QString &file) {
            InvoiceLineTexts texts(m_folder, m_coy);
            file = texts.filePath();
            return texts.remove(invoiceNo, lineNo, otherLines);
        });
    }
    void eraseSection(const QString &path, const QString &section)
    {
        // A section that is not there counts as done. An invoice without a comment or a temporary
        // address therefore gives no message.
        m_changes.append([=](QString &file) {
            file = path;
            ini::IniFile ini(path);
            return !ini.sectionExists(section) || ini.eraseSection(section);
        });
    }

    // Makes the changes in their order, each file as it is now. Empty when all were written,
    // else what the user is told: the deletion stands, the file still holds its texts.
    QString apply() const
    {
        // Stops at the first change that fails: those after it are not tried, and the message
        // names that one file. An entry must set `file` before it reports failure, or the message
        // would have no name to show.
        for (const auto &change : m_changes) {
            QString file;
            if (!change(file))
                return textsLeftText(file);
        }
        return {};
    }

private:
    QString m_folder;
    int m_coy;
    // Kept in the order of queueing, which matters for line texts: each removal spares the keys of
    // lines whose turn comes later.
    QList<std::function<bool(QString &file)>> m_changes;
};

// The outcome of a deletion that committed, with the files' message when one could not be
// written.
Outcome deletedWith(qint64 recNo, const QString &filesMessage)
{
    // Still a success when the message is filled, because the rows are already committed. An empty
    // message means that the files were written too.
    Outcome done = Outcome::done(recNo);
    done.message = filesMessage;
    return done;
}

// Lowers the header's totals by what one line contributed: LINEAMT (prices including GST) or
// LINEAMT + LINEGST (excluding), and LINEGST.
void takeLineOff(db::Table &header, const InvoiceCompany &company, double lineAmt, double lineGst)
{
    // The header cursor must be in edit, and the caller posts it. With prices excluding GST a line
    // of 100.00 with 15.00 GST takes 115.00 off INVAMOUNT; with prices including GST a line of
    // 115.00 with 15.00 GST takes off the same 115.00. INVGST falls by 15.00 in both cases.
    const double contribution = lineContribution(company, lineAmt, lineGst);
    header.setValue(QStringLiteral("INVAMOUNT"), roundCents(header.num(QStringLiteral("INVAMOUNT")) - contribution));
    header.setValue(QStringLiteral("INVGST"), roundCents(header.num(QStringLiteral("INVGST")) - lineGst));
}

}  // namespace

// ---- reading

std::optional<InvoiceHeader> invoiceHeaderAt(const db::Database &db, qint64 recNo)
{
    const auto row = RowLookup::first(db, QStringLiteral("LQINVOICE"), kHeaderColumns, QStringLiteral("rowid = ?"), {recNo});
    if (!row)
        return std::nullopt;
    return headerFrom(*row, row->recNo());
}

std::optional<InvoiceHeader> invoiceHeader(const db::Database &db, const QString &invoiceKey)
{
    // Turned away before the query, since an empty key names no invoice but could match a header
    // whose key column is empty.
    if (invoiceKey.trimmed().isEmpty())
        return std::nullopt;
    const auto row = RowLookup::first(db, QStringLiteral("LQINVOICE"), kHeaderColumns, QStringLiteral("INVCLICOY = ?"),
                                      {invoiceKey.trimmed()});
    if (!row)
        return std::nullopt;
    return headerFrom(*row, row->recNo());
}

std::optional<DebtorRow> debtorRow(const db::Database &db, const QString &clientCoy, const QString &invoiceNo)
{
    // A blank number would become 0 in invoiceNumberValue and could match a debtor row that holds
    // 0.
    if (invoiceNo.trimmed().isEmpty())
        return std::nullopt;
    const auto row = RowLookup::first(db, QStringLiteral("DEBTORS"),
                                      {QStringLiteral("AMOUNT"), QStringLiteral("TOTDEBIT"), QStringLiteral("AMTPAID"),
                                       QStringLiteral("TOTCREDIT"), QStringLiteral("WROFF"), QStringLiteral("REFUND"),
                                       QStringLiteral("ENTRYDATE"), QStringLiteral("DUEDATE")},
                                      QStringLiteral("CLIENTCOY = ? AND INVOICENO = ?"),
                                      {clientCoy, double(invoiceNumberValue(invoiceNo))});
    if (!row)
        return std::nullopt;
    DebtorRow d;
    d.recNo = row->recNo();
    d.amounts.amount = row->num(QStringLiteral("AMOUNT"));
    d.amounts.totDebit = row->num(QStringLiteral("TOTDEBIT"));
    d.amounts.amtPaid = row->num(QStringLiteral("AMTPAID"));
    d.amounts.totCredit = row->num(QStringLiteral("TOTCREDIT"));
    d.amounts.wrOff = row->num(QStringLiteral("WROFF"));
    d.amounts.refund = row->num(QStringLiteral("REFUND"));
    d.entryDate = row->date(QStringLiteral("ENTRYDATE"));
    d.dueDate = row->date(QStringLiteral("DUEDATE"));
    return d;
}

OwingDisplay owingDisplay(const std::optional<data::DebtorAmounts> &debtor)
{
    OwingDisplay shown;
    // Without a debtor row there is nothing to add up. The text sends the user to a save, because
    // that is where updateDebtors creates the missing row; `payments` and `allPaid` keep their
    // defaults.
    if (!debtor) {
        shown.text = QStringLiteral("Click 'Edit' and 'Save' to update");
        return shown;
    }
    // Each side is added up and turned into cents before the subtraction, so the tests against 0
    // are exact. AMOUNT 100.00 with AMTPAID 40.00 gives due 10000, paid 4000 and owing 6000, shown
    // as "To pay:  60.00".
    const qint64 due = money::cents(debtor->amount + debtor->totDebit);
    const qint64 paid = money::cents(debtor->amtPaid + debtor->totCredit + debtor->wrOff + debtor->refund);
    const qint64 owing = due - paid;
    if (owing != 0) {
        // The checks before edits and deletions go by this flag. TOTCREDIT, WROFF and REFUND count
        // for it just as AMTPAID does, so an invoice partly written off is treated like one partly
        // paid.
        shown.payments = paid != 0;
        const QString figure = QString::number(double(owing) / 100.0, 'f', 2);
        shown.text = owing > 0 ? QStringLiteral("To pay:  ") + figure : QStringLiteral("Over paid by :  ") + figure;
    } else if (due == 0) {
        // Reached when both sides are 0, as on a new invoice without lines. It is kept apart from
        // "Paid" so that such an invoice can still be changed and deleted.
        shown.text = QStringLiteral("Nothing paid");
    } else {
        shown.text = QStringLiteral("Paid");
        shown.payments = true;
        shown.allPaid = true;
    }
    return shown;
}

bool hasStoredPayments(const db::Database &db, const QString &clientCoy, const QString &invoiceNo)
{
    // Reads the debtor row at the time of the call, so a payment entered on another computer since
    // the window was opened counts. An invoice without a debtor row has no payments.
    const auto debtor = debtorRow(db, clientCoy, invoiceNo);
    return debtor && owingDisplay(debtor->amounts).payments;
}

// ---- the header save

namespace {

// Works every line's GST out again for the zero rating the header now has: none on a
// zero-rated supply, else the company's rate on the line's amount (which stays as it is: the
// charge the customer was quoted). The header's totals move by what the lines' contributions
// moved; they are set on `headers`, which the caller posts.
bool reworkLineGst(const db::Database &db, const InvoiceCompany &company, db::Table &headers, const QString &invoiceKey,
                   bool zeroRated, db::Error &error)
{
    db::Query q(db, QStringLiteral("SELECT rowid AS RECNO, LINEAMT, LINEGST FROM INVDETAIL WHERE INVCLICOY = :sKey "
                                   "ORDER BY rowid"));
    q.bind(QStringLiteral("sKey"), invoiceKey);
    if (!q.open()) {
        error = q.lastError();
        return false;
    }
    struct Change {
        qint64 recNo;
        double gst;
    };
    QList<Change> changes;
    double amountMove = 0.0, gstMove = 0.0;
    for (; !q.eof(); q.next()) {
        // With prices excluding GST, a line of 100.00 with 15.00 GST that becomes zero-rated gets
        // newGst 0.00 and moves both sums by -15.00, so a header of 115.00 and 15.00 ends at
        // 100.00 and 0.00. With prices including GST the contribution is LINEAMT alone, so
        // INVAMOUNT stays.
        const double lineAmt = roundCents(q.num(QStringLiteral("LINEAMT")));
        const double oldGst = roundCents(q.num(QStringLiteral("LINEGST")));
        const double newGst = roundCents(lineGst(company, lineAmt, zeroRated));
        if (money::cents(newGst) == money::cents(oldGst))
            continue;
        changes.append({q.integer(QStringLiteral("RECNO")), newGst});
        amountMove += lineContribution(company, lineAmt, newGst) - lineContribution(company, lineAmt, oldGst);
        gstMove += newGst - oldGst;
    }
    // Written after the query has been read to its end, so that INVDETAIL is not changed while its
    // rows are being walked.
    for (const Change &c : std::as_const(changes)) {
        if (!db.write(QStringLiteral("UPDATE INVDETAIL SET LINEGST = ? WHERE rowid = ?"), {c.gst, c.recNo})) {
            error = db.lastError();
            return false;
        }
    }
    // The header must already be in edit. Its totals are moved, not added up afresh from the
    // lines, so any part of them that the lines do not account for stays.
    headers.setValue(QStringLiteral("INVAMOUNT"), roundCents(headers.num(QStringLiteral("INVAMOUNT")) + amountMove));
    headers.setValue(QStringLiteral("INVGST"), roundCents(headers.num(QStringLiteral("INVGST")) + gstMove));
    return true;
}

}  // namespace

Outcome saveInvoiceHeader(const db::Database &db, const HeaderEntry &entry)
{
    const int coy = entry.coyCode;
    const QString number = entry.invoiceNo.trimmed();
    const QString cliCode = entry.cliCode.trimmed();
    const QString clientCoy = data::customerKey(cliCode, coy);

    db::Transaction tx(db);
    if (!tx.isActive())
        return Outcome::failed(tx.lastError());

    // The company row, read once in the save, when first needed.
    std::optional<InvoiceCompany> company;
    // The reference points into `company` above, which is filled once and not replaced, so it
    // holds good until the save returns. An edit that changes the zero rating uses the row twice,
    // for the lines' GST and for the debtor row.
    const auto companyRow = [&]() -> const InvoiceCompany & {
        if (!company)
            company = readInvoiceCompany(db, coy);
        return *company;
    };

    db::Table headers(db, QStringLiteral("LQINVOICE"));
    if (entry.adding) {
        // The number is looked for in the whole company, not just under this customer: once 1042
        // is used for one customer it is refused for all others.
        db::Query dup(db, QStringLiteral("SELECT 1 FROM LQINVOICE WHERE COYCODE = :sCoyCode AND INVOICENO = :sInvoiceNo LIMIT 1"));
        dup.bind(QStringLiteral("sCoyCode"), data::companyText(coy));
        dup.bind(QStringLiteral("sInvoiceNo"), number);
        if (!dup.open())
            return Outcome::failed(dup.lastError());
        if (!dup.isEmpty())
            return Outcome::refused(duplicateNumberText(), 1);
        if (!openRange(headers, QStringLiteral("CLIENTCOY"), clientCoy))
            return Outcome::failed(headers.lastError());
        headers.insert();
        headers.setValue(QStringLiteral("INVOICENO"), number);
        headers.setValue(QStringLiteral("CLICODE"), cliCode);
        headers.setValue(QStringLiteral("INVCLICOY"), data::invoiceKey(number, cliCode, coy));
        headers.setValue(QStringLiteral("CLIENTCOY"), clientCoy);
        headers.setValue(QStringLiteral("STATUS"), data::kOpenInvoiceStatus);
        headers.setValue(QStringLiteral("HASDETAILS"), 0);
        headers.setValue(QStringLiteral("COYCODE"), data::companyText(coy));
        headers.setValue(QStringLiteral("LINKCODE"), QStringLiteral("0-0"));
        // A new header starts at 0.00 because it has no lines. If no debtor row exists for it,
        // updateDebtors below creates one of 0.00, and each line change then moves the totals by
        // its difference.
        headers.setValue(QStringLiteral("INVAMOUNT"), 0.0);
        headers.setValue(QStringLiteral("INVGST"), 0.0);
        headers.setValue(QStringLiteral("GSTCALC"), 0);
    } else {
        // Found by row number, so the save reaches the same row even if its order number or other
        // fields have changed. The checks below use that row as stored now, not the values the
        // window was opened with.
        headers.setFilter(QStringLiteral("rowid = ?"), {entry.recNo});
        if (!headers.open())
            return Outcome::failed(headers.lastError());
        if (headers.isEmpty())
            return Outcome::refused(invoiceMissingText(), 1);
        if (data::gstSettled(headers.integer(QStringLiteral("GSTCALC"))))
            return Outcome::refused(gstSettledText(), 1);
        const InvoiceHeader stored = headerOf(headers);
        const bool rerated = stored.zeroRated != entry.zeroRated;
        // A new zero rating changes the GST and with it what is owed, so it is refused once
        // payments stand against the invoice. The other header fields can still be saved on a paid
        // invoice.
        if (rerated && hasStoredPayments(db, stored.clientCoy, stored.invoiceNo))
            return Outcome::refused(paymentsNoZeroRatingText(), 1);
        if (!headers.edit())
            return Outcome::failed(headers.lastError());
        // The totals stay as stored: the line editors keep them, and a second desktop's line
        // must not be undone by the figures this window showed. A change of the zero rating
        // moves them with the lines' GST.
        db::Error reworkError;
        // edit() has to come first because the rework sets the new totals on this cursor. After a
        // failure no post will follow, so the edit is cancelled here.
        if (rerated && !reworkLineGst(db, companyRow(), headers, stored.invoiceKey, entry.zeroRated, reworkError)) {
            headers.cancel();
            return Outcome::failed(reworkError);
        }
    }
    headers.setValue(QStringLiteral("CLIJOBNO"), entry.orderNo.trimmed());
    const bool jobInvoice = entry.jobCosting && entry.isJob;
    // The key is cleared when the invoice is not a job invoice, so one that stops being a job
    // invoice does not keep its former job. CLIJOBNO keeps the typed number either way.
    headers.setValue(QStringLiteral("CLIJOBCOY"), jobInvoice ? data::jobKey(entry.orderNo, coy) : QString());
    // On a job invoice ACCTNO is taken from the job at each save and emptied when the number
    // matches no job. Otherwise the entry's item is stored only when the invoice is added under
    // job costing; a later edit leaves ACCTNO as it is.
    if (jobInvoice) {
        const auto job = jobNumbered(db, coy, clientCoy, entry.orderNo);
        headers.setValue(QStringLiteral("ACCTNO"), job ? job->itemId : QString());
    } else if (entry.jobCosting && entry.adding) {
        headers.setValue(QStringLiteral("ACCTNO"), entry.itemId.trimmed());
    }
    headers.setValue(QStringLiteral("INVDATE"), entry.invDate);
    headers.setValue(QStringLiteral("ZERORATED"), entry.zeroRated ? 1 : 0);
    headers.setValue(QStringLiteral("DESC"), entry.desc);
    headers.setValue(QStringLiteral("DUEDATE"), entry.dueDate);
    db::Error error;
    if (!postOrCancel(headers, error))
        return Outcome::failed(error);
    const qint64 recNo = headers.recNo();

    // Read back from the cursor and not from the entry, because the totals exist only in the
    // stored row and may have been moved by the rework.
    const InvoiceHeader header = headerOf(headers);
    // A failure returns before the commit, so the header is not kept without its debtor row and
    // the user can save the same entry again.
    if (!updateDebtors(db, header, coy, companyRow(), error))
        return Outcome::failed(error, debtorsNotUpdatedText(), 1);

    // There are three cases: an emptied contact text removes the stored contact, a contact chosen
    // in this entry is saved, and a text without a new choice leaves the stored contact alone.
    if (entry.contactText.trimmed().isEmpty()) {
        const Outcome removed = removeInvoiceContact(db, clientCoy, number);
        if (!removed)
            return removed;
    } else if (!entry.chosenContact.trimmed().isEmpty()) {
        const Outcome kept = saveInvoiceContact(db, coy, cliCode, number, entry.chosenContact);
        if (!kept)
            return kept;
    }
    if (!tx.commit())
        return Outcome::failed(tx.lastError());
    return Outcome::done(recNo);
}

Outcome refreshDebtorRow(const db::Database &db, int coyCode, const QString &invoiceKey)
{
    db::Transaction tx(db);
    if (!tx.isActive())
        return Outcome::failed(tx.lastError());
    const auto header = invoiceHeader(db, invoiceKey);
    if (!header)
        return Outcome::refused(invoiceMissingText(), 1);
    db::Error error;
    // The same step a save makes, without changing the header: it brings the debtor row and the
    // running totals to the header's stored amount and creates the row if it is missing. A second
    // run moves no billed totals, since total - before is then 0.
    if (!updateDebtors(db, *header, coyCode, readInvoiceCompany(db, coyCode), error))
        return Outcome::failed(error, debtorsNotUpdatedText(), 1);
    if (!tx.commit())
        return Outcome::failed(tx.lastError());
    return Outcome::done(header->recNo);
}

// ---- labour

Outcome collectLabour(const db::Database &db, int coyCode, const QString &invoiceKey, const QString &jobNo)
{
    db::Transaction tx(db);
    if (!tx.isActive())
        return Outcome::failed(tx.lastError());
    db::Table headers(db, QStringLiteral("LQINVOICE"));
    // openHeader returns false both for an engine failure and for a missing invoice. Only a set
    // lastError() tells them apart, and the user needs a different message for each. Both
    // deletions below test it in the same way.
    if (!openHeader(headers, invoiceKey))
        return headers.lastError().isSet() ? Outcome::failed(headers.lastError())
                                           : Outcome::refused(invoiceMissingText(), 1);
    const InvoiceHeader header = headerOf(headers);
    if (header.gstSettled())
        return Outcome::refused(gstSettledText(), 1);
    if (hasStoredPayments(db, header.clientCoy, header.invoiceNo))
        return Outcome::refused(paymentsNoAddText(), 1);

    // The plus before COYCODE keeps SQLite from using an index on that column, so the search can
    // go by the job number. Unlike billLedger this takes all unbilled entries of the job, whatever
    // their date.
    db::Query entries(db, QStringLiteral("SELECT rowid AS RECNO, CHARAMT, UNITS FROM TSLEDGER WHERE +COYCODE = :iCoyCode "
                                         "AND JOBNO = :sJobNo AND BILLED = :iBilled ORDER BY rowid"));
    entries.bind(QStringLiteral("iCoyCode"), coyCode);
    entries.bind(QStringLiteral("sJobNo"), jobNo.trimmed());
    entries.bind(QStringLiteral("iBilled"), 0);
    if (!entries.open())
        return Outcome::failed(entries.lastError());
    // The row numbers are kept so that the entries marked billed at the end are the very ones
    // summed here.
    QList<qint64> billed;
    double sum = 0.0, hours = 0.0;
    for (; !entries.eof(); entries.next()) {
        billed << entries.integer(QStringLiteral("RECNO"));
        sum += entries.num(QStringLiteral("CHARAMT"));
        hours += entries.num(QStringLiteral("UNITS"));
    }
    if (billed.isEmpty())
        return Outcome::refused(noLabourText(), 1);

    const InvoiceCompany company = readInvoiceCompany(db, coyCode);
    // The sum is rounded once, not entry by entry: 10.004 + 10.004 gives 20.01, while rounding
    // each first would give 20.00.
    const double lineAmt = roundCents(sum);
    const double gst = roundCents(lineGst(company, lineAmt, header.zeroRated));

    int lastLine = 0;
    for (int n : lineNumbers(db, header.invoiceKey))
        lastLine = std::max(lastLine, n);
    db::Table lines(db, QStringLiteral("INVDETAIL"));
    if (!openRange(lines, QStringLiteral("INVCLICOY"), header.invoiceKey))
        return Outcome::failed(lines.lastError());
    lines.insert();
    lines.setValue(QStringLiteral("CLICODE"), header.cliCode);
    lines.setValue(QStringLiteral("COYCODE"), double(coyCode));
    // The job comes from the caller and need not be the header's order number, so the line itself
    // records whose hours it bills.
    lines.setValue(QStringLiteral("CLIJOBNO"), jobNo.trimmed());
    lines.setValue(QStringLiteral("CLIJOBCOY"), data::jobKey(jobNo, coyCode));
    lines.setValue(QStringLiteral("INVCLICOY"), header.invoiceKey);
    lines.setValue(QStringLiteral("INVNUM"), header.invoiceNo);
    lines.setValue(QStringLiteral("INVLINENUM"), double(lastLine + 1));
    lines.setValue(QStringLiteral("LINEDESC"), QStringLiteral("Labour"));
    lines.setValue(QStringLiteral("LINEAMT"), lineAmt);
    lines.setValue(QStringLiteral("NETAMT"), lineAmt);
    lines.setValue(QStringLiteral("LINEDISC"), 0.0);
    lines.setValue(QStringLiteral("LINEGST"), gst);
    lines.setValue(QStringLiteral("LINEUNITS"), hours);
    // A filled DETTYPE marks this as something other than a stock line, so deleting it does not
    // move any stock.
    lines.setValue(QStringLiteral("DETTYPE"), QStringLiteral("J"));
    db::Error error;
    if (!postOrCancel(lines, error))
        return Outcome::failed(error);

    if (!headers.edit())
        return Outcome::failed(headers.lastError());
    // The same lineContribution is used when a line is taken off again. If the two differed,
    // adding and then deleting a line would not bring the header back to its former total.
    const double contribution = lineContribution(company, lineAmt, gst);
    headers.setValue(QStringLiteral("HASDETAILS"), 1);
    headers.setValue(QStringLiteral("INVAMOUNT"), roundCents(headers.num(QStringLiteral("INVAMOUNT")) + contribution));
    headers.setValue(QStringLiteral("INVGST"), roundCents(headers.num(QStringLiteral("INVGST")) + gst));
    if (!postOrCancel(headers, error))
        return Outcome::failed(error);
    // The header is read from the cursor again; `header` was filled before the line was added and
    // still holds the old total.
    if (!updateDebtors(db, headerOf(headers), coyCode, company, error))
        return Outcome::failed(error, debtorsNotUpdatedText(), 1);
    // Set in the same transaction as the line. Without the flag a second call would find the same
    // entries and bill them again; if the flag cannot be set, the line is not kept either.
    for (qint64 recNo : std::as_const(billed))
        if (!db.write(QStringLiteral("UPDATE TSLEDGER SET BILLED = 1 WHERE rowid = ?"), {recNo}))
            return Outcome::failed(db.lastError());
    if (!tx.commit())
        return Outcome::failed(tx.lastError());
    return Outcome::done(header.recNo);
}

// ---- deleting a line

LineDeletion deleteInvoiceLine(const db::Database &db, int coyCode, const QString &invoiceKey, qint64 lineRecNo)
{
    LineDeletion result;
    // Hands back what has been gathered so far along with the outcome. A failure after the stock
    // step can thus carry a returnedItem, so the outcome has to be tested before the item is used.
    auto finish = [&](const Outcome &o) {
        result.outcome = o;
        return result;
    };
    db::Transaction tx(db);
    if (!tx.isActive())
        return finish(Outcome::failed(tx.lastError()));
    db::Table headers(db, QStringLiteral("LQINVOICE"));
    if (!openHeader(headers, invoiceKey))
        return finish(headers.lastError().isSet() ? Outcome::failed(headers.lastError())
                                                  : Outcome::refused(invoiceMissingText(), 1));
    const InvoiceHeader header = headerOf(headers);
    // Lines can be deleted only while the header has the open status; with any other status the
    // user is asked for a credit note instead.
    if (header.status != data::kOpenInvoiceStatus)
        return finish(Outcome::refused(lineBilledText(), 1));
    db::Table lines(db, QStringLiteral("INVDETAIL"));
    if (!openRange(lines, QStringLiteral("INVCLICOY"), header.invoiceKey))
        return finish(Outcome::failed(lines.lastError()));
    // Row number 0 is refused without a look-up. A line that another computer has deleted in the
    // meantime fails gotoRecNo and gets the same message.
    if (lineRecNo == 0 || !lines.gotoRecNo(lineRecNo))
        return finish(Outcome::refused(noDetailsToDeleteText(), 1));
    // A line taken off a paid invoice would leave it over paid: the receipts stand against the
    // invoice as it was.
    if (hasStoredPayments(db, header.clientCoy, header.invoiceNo))
        return finish(Outcome::refused(invoiceHasPaymentsText(), 1));
    if (header.gstSettled())
        return finish(Outcome::refused(gstSettledText(), 1));

    // Read now because these values are needed after lines.remove(), when the cursor no longer
    // stands on this line.
    const int lineNo = int(lines.integer(QStringLiteral("INVLINENUM")));
    const double units = lines.num(QStringLiteral("LINEUNITS"));
    const QString stockNo = lines.str(QStringLiteral("STOCKNO")).trimmed();
    // Labour and plant lines keep an employee or plant code where a stock line keeps its item.
    const bool stockLine = !stockNo.isEmpty() && lines.str(QStringLiteral("DETTYPE")).trimmed().isEmpty();
    if (stockLine) {
        const StockMove move = moveLineStock(db, coyCode, stockNo, units, 0.0, UnitsSold::Keep);
        if (move.failed())
            return finish(Outcome::failed(move.error, inventoryNotUpdatedText(), 1));
        // Filled only when the stock did move and the item has hasItems set. Otherwise
        // returnedItem stays empty, which tells the caller that there is nothing of the kind to
        // deal with.
        if (move.result == StockMove::Moved && move.item && move.item->hasItems) {
            result.returnedItem = move.item;
            result.units = units;
        }
    }

    const InvoiceCompany company = readInvoiceCompany(db, coyCode);
    if (!headers.edit())
        return finish(Outcome::failed(headers.lastError()));
    // Must run before lines.remove(), since the amounts come from the line under the cursor.
    takeLineOff(headers, company, lines.num(QStringLiteral("LINEAMT")), lines.num(QStringLiteral("LINEGST")));
    db::Error error;
    if (!postOrCancel(headers, error))
        return finish(Outcome::failed(error));
    if (!lines.remove())
        return finish(Outcome::failed(lines.lastError()));
    // The debtor row still holds the amount from before the deletion, so the difference is the
    // line's share. Taking a line of 115.00 off an invoice of 300.00 posts a header of 185.00 and
    // moves the ledger by -115.00.
    if (!updateDebtors(db, headerOf(headers), coyCode, company, error))
        return finish(Outcome::failed(error, debtorsNotUpdatedText(), 1));

    FilesAfterCommit files(db.dataFolder(), coyCode);
    // The numbers are read after the line is gone, so the list holds just the lines that stay.
    // InvoiceLineTexts::remove() needs it to spare an older key that one of them may own.
    files.removeLineText(header.invoiceNo, lineNo, lineNumbers(db, header.invoiceKey));
    if (!tx.commit())
        return finish(Outcome::failed(tx.lastError()));
    // apply() runs only once the commit has succeeded; on any earlier return the queued change is
    // dropped and the text file stays as it was.
    return finish(deletedWith(header.recNo, files.apply()));
}

// ---- deleting an invoice

Outcome deleteInvoice(const db::Database &db, int coyCode, const QString &invoiceKey)
{
    db::Transaction tx(db);
    if (!tx.isActive())
        return Outcome::failed(tx.lastError());
    db::Table headers(db, QStringLiteral("LQINVOICE"));
    if (!openHeader(headers, invoiceKey))
        return headers.lastError().isSet() ? Outcome::failed(headers.lastError())
                                           : Outcome::refused(invoiceMissingText(), 1);
    const InvoiceHeader header = headerOf(headers);
    // Read once and used three times: for the payment check, for the row to delete, and for the
    // amount to take back from the running totals.
    const std::optional<DebtorRow> debtor = debtorRow(db, header.clientCoy, header.invoiceNo);
    // The order of these checks decides which reason the user sees when several apply: a credit
    // coupon that also has payments is reported as a credit note. All of them come before the
    // first change.
    if (header.isCreditCoupon())
        return Outcome::refused(creditNoteDeleteText(), 1);
    if (debtor && owingDisplay(debtor->amounts).payments)
        return Outcome::refused(invoiceHasPaymentsText(), 1);
    // The ledger entries behind such an invoice were marked billed by billLedger, and no step
    // below clears those marks.
    if (header.fromJobLedgers())
        return Outcome::refused(jobLedgerDeleteText(), 1);
    if (header.gstSettled())
        return Outcome::refused(gstSettledText(), 1);

    const QString folder = db.dataFolder();
    FilesAfterCommit files(folder, coyCode);
    db::Error error;

    // The lines, first to last, each with its stock and its texts.
    db::Table lines(db, QStringLiteral("INVDETAIL"));
    if (!openRange(lines, QStringLiteral("INVCLICOY"), header.invoiceKey))
        return Outcome::failed(lines.lastError(), detailsNotDeletedText(), 1);
    QList<int> remaining = lineNumbers(db, header.invoiceKey);
    // There is no call to next(): each pass removes the row under the cursor and counts on
    // standing on the following one, until the range is empty. Adding a next() here would skip
    // lines.
    for (lines.first(); !lines.isEmpty();) {
        const int lineNo = int(lines.integer(QStringLiteral("INVLINENUM")));
        const QString stockNo = lines.str(QStringLiteral("STOCKNO")).trimmed();
        if (!stockNo.isEmpty() && lines.str(QStringLiteral("DETTYPE")).trimmed().isEmpty()) {
            const StockMove move =
                moveLineStock(db, coyCode, stockNo, lines.num(QStringLiteral("LINEUNITS")), 0.0, UnitsSold::Keep);
            // One failed stock move ends the whole deletion before the commit, so the lines
            // already removed in this loop are not lost on their own.
            if (move.failed())
                return Outcome::failed(move.error, detailsNotDeletedText(), 1);
        }
        remaining.removeOne(lineNo);
        files.removeLineText(header.invoiceNo, lineNo, remaining);
        if (!lines.remove())
            return Outcome::failed(lines.lastError(), detailsNotDeletedText(), 1);
    }

    files.eraseSection(commentsFile(folder), header.invoiceNo);

    // Without a debtor row this invoice has brought nothing into the ledger or the job, so there
    // is nothing to take back.
    if (debtor) {
        if (!db.write(QStringLiteral("DELETE FROM DEBTORS WHERE rowid = ?"), {debtor->recNo}))
            return Outcome::failed(db.lastError());
        // Called after the row is deleted, so that CURRDUE is set from the debtor row that is now
        // the newest. An invoice of 115.00 passes -115.00. updateDebtors would not do here: it
        // would find no row and create it again.
        if (!followDebtorRow(db, header, coyCode, -roundCents(debtor->amounts.amount), error))
            return Outcome::failed(error);
    }
    const Outcome contact = removeInvoiceContact(db, header.clientCoy, header.invoiceNo);
    if (!contact)
        return contact;
    files.eraseSection(tempAddressFile(folder), tempAddressSection(header.invoiceNo, coyCode));
    if (!headers.remove())
        return Outcome::failed(headers.lastError());
    if (!tx.commit())
        return Outcome::failed(tx.lastError());
    // The row number is 0 because no header is left for the caller to return to.
    return deletedWith(0, files.apply());
}

}  // namespace invoicing
