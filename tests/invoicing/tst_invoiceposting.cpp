// Posting an invoice, routine by routine, read back from every table it touches: the header
// save with its debtor row, customer ledger, job and addressee as one unit; the debtor row and
// the totals that follow the invoice; an invoice built from job ledgers; collected labour; the
// deletion of a line and of an invoice with their refusals; and every unit left unwritten when
// one of its posts fails.

#include "AppDatabase.h"
#include "BooksFiles.h"
#include "Desktops.h"
#include "InvoiceFixture.h"
#include "RefusedWrites.h"
#include "StatementLog.h"
#include "TestMain.h"

#include "invoicing/InvoiceLineTexts.h"
#include "invoicing/InvoicePosting.h"
#include "invoicing/InvoiceRecords.h"
#include "platform/ini/IniFile.h"

#include <QDir>
#include <QTest>

using invtest::Invoice;
using invtest::Line;
using invtest::ledger;
using invtest::stockOf;
using tvtest::AppDatabase;

namespace {

// Builds the entry for adding an invoice, with fixed dates of 10 May and 20 June 2024 that later
// checks rely on. Job, contact and zero rating are left at their defaults, and a test sets the
// ones it needs before saving.
invoicing::HeaderEntry newHeader(const QString &number, const QString &cliCode = QStringLiteral("SMITH"), int coy = 1)
{
    invoicing::HeaderEntry e;
    e.coyCode = coy;
    e.cliCode = cliCode;
    e.adding = true;
    e.invoiceNo = number;
    e.orderNo = QStringLiteral("PO-17");
    e.invDate = QDate(2024, 5, 10);
    e.dueDate = QDate(2024, 6, 20);
    e.desc = QStringLiteral("Kitchen joinery");
    return e;
}

// Builds the entry for changing an invoice that is already stored; the row must exist, since its
// record number is looked up by key. The description "Changed" lets a test see whether the save
// went through. No totals are put in the entry, so they have to come from the stored rows.
invoicing::HeaderEntry editOf(AppDatabase &app, const Invoice &inv)
{
    invoicing::HeaderEntry e = newHeader(inv.number, inv.cliCode, inv.coy);
    e.adding = false;
    e.recNo = invtest::recNoOf(app, QStringLiteral("LQINVOICE"), QStringLiteral("INVCLICOY = :p0"), {inv.key()});
    e.orderNo = inv.orderNo;
    e.desc = QStringLiteral("Changed");
    e.contactText = QStringLiteral("kept");
    return e;
}

// From this call on, one kind of statement (INSERT, UPDATE or DELETE) on one table fails with the
// given reason, so seed that table first. QVERIFY returns from this helper, not from the calling
// test, which runs on after being marked as failed.
void failOn(AppDatabase &app, const QString &when, const QString &table)
{
    QVERIFY(tvtest::refuseWrites(app.database(), when, table, QStringLiteral("the disk is full")));
}

// Lifts the refusal by table name alone, so a test can repeat the same action and see it succeed.
void dropFailure(AppDatabase &app, const QString &table)
{
    QVERIFY(tvtest::allowWrites(app.database(), table));
}

// A NULL value converts to 0.0 here, so a comparison with 0.0 accepts a NULL field as well as a
// stored zero.
double num(const QVariant &v) { return v.toDouble(); }

}  // namespace

class TestInvoicePosting : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // ---- the header save

    void aNewHeaderGetsItsDebtorRowWithZeroAmounts()
    {
        AppDatabase app;
        invtest::seedCompanies(app);
        invoicing::HeaderEntry e = newHeader(QStringLiteral("1234"), QStringLiteral("SMITH"), 2);
        e.contactText = QStringLiteral("Ann Smith");
        e.chosenContact = QStringLiteral("ANN");
        const invoicing::Outcome saved = invoicing::saveInvoiceHeader(app.database(), e);
        QVERIFY2(saved.ok, qPrintable(saved.text()));

        const auto headers = app.rows("LQINVOICE", "COYCODE = '2'");
        QCOMPARE(headers.size(), 1);
        const QVariantMap h = headers.front();
        // The invoice key joins number, customer code and company with hyphens. The debtor row
        // carries the same value in INVCLILNK, which is how the two rows are matched.
        QCOMPARE(h["INVCLICOY"].toString(), QStringLiteral("1234-SMITH-2"));
        QCOMPARE(h["CLIENTCOY"].toString(), QStringLiteral("SMITH-2"));
        QCOMPARE(h["INVOICENO"].toString(), QStringLiteral("1234"));
        QCOMPARE(h["STATUS"].toString(), QStringLiteral("U"));
        QCOMPARE(h["LINKCODE"].toString(), QStringLiteral("0-0"));
        QCOMPARE(h["HASDETAILS"].toInt(), 0);
        QCOMPARE(num(h["INVAMOUNT"]), 0.0);
        QCOMPARE(num(h["INVGST"]), 0.0);
        QCOMPARE(h["GSTCALC"].toInt(), 0);
        QCOMPARE(h["CLIJOBNO"].toString(), QStringLiteral("PO-17"));
        // The order number is stored in CLIJOBNO even when the invoice is not for a job; the link
        // to a job stays empty because the entry does not set isJob.
        QCOMPARE(h["CLIJOBCOY"].toString(), QString());
        QCOMPARE(h["DUEDATE"].toDate(), QDate(2024, 6, 20));
        QCOMPARE(h["FORCURR"].toString(), QString());
        QCOMPARE(num(h["FCEXRATE"]), 0.0);

        const auto debtors = app.rows("DEBTORS");
        QCOMPARE(debtors.size(), 1);
        const QVariantMap d = debtors.front();
        QCOMPARE(d["INVCLILNK"].toString(), QStringLiteral("1234-SMITH-2"));
        QCOMPARE(num(d["INVOICENO"]), 1234.0);
        QCOMPARE(d["CLIENTCOY"].toString(), QStringLiteral("SMITH-2"));
        QCOMPARE(d["COYCODE"].toString(), QStringLiteral("2"));
        // The entry date is the day of posting, not the invoice date of 10 May given in the entry.
        QCOMPARE(d["ENTRYDATE"].toDate(), QDate::currentDate());
        QCOMPARE(d["DUEDATE"].toDate(), QDate(2024, 6, 20));
        for (const char *field : {"AMOUNT", "GSTAMOUNT", "MINUSGST", "TOTCREDIT", "TOTDEBIT", "WROFF", "AMTPAID", "REFUND"})
            QCOMPARE(num(d[QString::fromLatin1(field)]), 0.0);
        QCOMPARE(d["HASNOTES"].toInt(), 0);

        // A new invoice has no lines yet, so it adds nothing to the 500.00 billed. The amount due
        // drops from 50.00 to 0.00 because it takes the total of the newest invoice, which is now
        // this one.
        QCOMPARE(ledger(app, "YTDBILLED", "SMITH", 2), 500.0);
        QCOMPARE(ledger(app, "CURRDUE", "SMITH", 2), 0.0);
        QCOMPARE(app.value("CLILEDG", "CHARDATE", "CLIENTCOY = ?", {"SMITH-2"}).toDate(), QDate(2024, 6, 20));

        const auto contacts = app.rows("LQINVCON");
        QCOMPARE(contacts.size(), 1);
        // The addressee's key has number and customer but no company; the company is held in its
        // own column.
        QCOMPARE(contacts.front()["INVCLIENT"].toString(), QStringLiteral("1234-SMITH"));
        QCOMPARE(contacts.front()["CONCODE"].toString(), QStringLiteral("ANN"));
        QCOMPARE(contacts.front()["COYCODE"].toInt(), 2);
    }

    void aDuplicateNumberWritesNothing()
    {
        AppDatabase app;
        invtest::seedCompanies(app);
        // The stored invoice 1001 belongs to JONES and the new one to SMITH. The number is refused
        // all the same, so it has to be unique within a company and not just within a customer.
        Invoice other;
        other.cliCode = QStringLiteral("JONES");
        invtest::addInvoice(app, other);
        const invoicing::Outcome refused = invoicing::saveInvoiceHeader(app.database(), newHeader(QStringLiteral("1001")));
        QVERIFY(!refused.ok);
        QCOMPARE(refused.text(), QStringLiteral("Cannot save, this is a duplicate invoice number."));
        QCOMPARE(refused.beeps, 1);
        QCOMPARE(app.count("LQINVOICE"), 1);
        QCOMPARE(app.count("DEBTORS"), 1);
        // The same number in another company is another invoice.
        QVERIFY(invoicing::saveInvoiceHeader(app.database(), newHeader(QStringLiteral("1001"), QStringLiteral("SMITH"), 2)).ok);
    }

    void aFailedDebtorRowLeavesNoHeaderBehind()
    {
        AppDatabase app;
        invtest::seedCompanies(app);
        // The header must be written in the same transaction as its debtor row, so refusing the
        // second has to undo the first.
        failOn(app, QStringLiteral("INSERT"), QStringLiteral("DEBTORS"));
        invoicing::HeaderEntry e = newHeader(QStringLiteral("1001"));
        e.contactText = QStringLiteral("Ann Smith");
        e.chosenContact = QStringLiteral("ANN");
        const invoicing::Outcome failed = invoicing::saveInvoiceHeader(app.database(), e);
        QVERIFY(!failed.ok);
        QVERIFY(failed.text().startsWith(QStringLiteral("Could not update debtors. Click Save to try again.\n")));
        QVERIFY(failed.error.text.contains(QStringLiteral("the disk is full")));
        QCOMPARE(app.count("LQINVOICE"), 0);
        QCOMPARE(app.count("LQINVCON"), 0);
        // Still the seeded 50.00. Posting a new, empty invoice would have set it to 0.00, so the
        // ledger change was undone or not reached.
        QCOMPARE(ledger(app, "CURRDUE"), 50.0);
        // Saving again goes through: no header was left for the duplicate check to refuse.
        dropFailure(app, QStringLiteral("DEBTORS"));
        QVERIFY(invoicing::saveInvoiceHeader(app.database(), e).ok);
        QCOMPARE(app.count("LQINVOICE"), 1);
        QCOMPARE(app.count("DEBTORS"), 1);
    }

    void anEditKeepsTheStoredTotalsAndTheEntryDate()
    {
        AppDatabase app;
        invtest::seedCompanies(app);
        Invoice inv;
        inv.amount = 115.0;
        inv.gst = 15.0;
        invtest::addInvoice(app, inv);
        // Another desktop's line raised the header after this window showed it.
        app.update("LQINVOICE", "INVCLICOY = ?", {inv.key()}, {{"INVAMOUNT", 230.0}, {"INVGST", 30.0}});
        // The entry is built after the other desktop's change but holds no amounts, so the 230.00
        // checked below can only be the stored total.
        invoicing::HeaderEntry e = editOf(app, inv);
        e.dueDate = QDate(2024, 7, 1);
        QVERIFY(invoicing::saveInvoiceHeader(app.database(), e).ok);
        QCOMPARE(num(invtest::header(app, inv, "INVAMOUNT")), 230.0);
        QCOMPARE(invtest::header(app, inv, "DESC").toString(), QStringLiteral("Changed"));
        // The debtor row held 115.00 and now follows the header to 230.00 with 30.00 GST, leaving
        // 200.00 without it. The rise of 115.00 is what takes the billed to date from 500.00 to
        // 615.00.
        QCOMPARE(num(invtest::debtor(app, inv, "AMOUNT")), 230.0);
        QCOMPARE(num(invtest::debtor(app, inv, "GSTAMOUNT")), 30.0);
        QCOMPARE(num(invtest::debtor(app, inv, "MINUSGST")), 200.0);
        // An edit keeps the date of the first posting, while the due date follows the entry.
        QCOMPARE(invtest::debtor(app, inv, "ENTRYDATE").toDate(), QDate(2024, 5, 10));
        QCOMPARE(invtest::debtor(app, inv, "DUEDATE").toDate(), QDate(2024, 7, 1));
        // The billed to date takes the difference the refresh made; the current due is the
        // total of the customer's newest invoice, this one.
        QCOMPARE(ledger(app, "YTDBILLED"), 615.0);
        QCOMPARE(ledger(app, "CURRDUE"), 230.0);
    }

    void theLedgerAndTheJobFollowTheInvoiceTotal()
    {
        AppDatabase app;
        invtest::seedCompanies(app);
        invtest::seedJob(app);
        invoicing::HeaderEntry e = newHeader(QStringLiteral("1001"));
        // For a job invoice the order number is the job number, and the two flags make the save
        // look up the job and post to it.
        e.orderNo = invtest::kJobNo;
        e.isJob = true;
        e.jobCosting = true;
        QVERIFY(invoicing::saveInvoiceHeader(app.database(), e).ok);
        Invoice inv;
        // The header's job key ends in the company number, here 1. The debtor row holds a separate
        // link to the job's ledger entries, checked below.
        QCOMPARE(invtest::header(app, inv, "CLIJOBCOY").toString(), QStringLiteral("SMITH-1-1"));
        // The entry built here gives no account number, so the save has to find this value itself.
        QCOMPARE(invtest::header(app, inv, "ACCTNO").toString(), QStringLiteral("REG-ABC"));
        QCOMPARE(invtest::debtor(app, inv, "CLIJOBNO").toString(), invtest::kJobNo);
        QCOMPARE(invtest::debtor(app, inv, "CLIJOBLINK").toString(), invtest::kJobLink);
        auto job = [&](const char *field) { return num(app.value("CLIJOBS", QString::fromLatin1(field), "JOBNO = ?", {invtest::kJobNo})); };
        // The seeded job starts with 100.00 in TOTALBILL, and an invoice without lines leaves it
        // there.
        QCOMPARE(job("CURRDUE"), 0.0);
        QCOMPARE(job("TOTALBILL"), 100.0);

        // Lines raise the header (as the line editors do) and each refresh moves what follows,
        // and writes the job's number and ledger link again.
        const QList<std::pair<double, double>> totals{{115.0, 15.0}, {345.0, 45.0}, {80.5, 10.5}};
        // The total goes up twice and then down. A refresh posts the difference from the debtor
        // row's old amount: 500 + 115 = 615, then + 230 = 845, then - 264.50 = 580.50, which is
        // 500 + 80.50. Adding the whole amount each time would give 1040.50 at the end.
        for (const auto &[amount, gst] : totals) {
            app.update("LQINVOICE", "INVCLICOY = ?", {inv.key()}, {{"INVAMOUNT", amount}, {"INVGST", gst}, {"HASDETAILS", 1}});
            // Both job fields are blanked first, so finding them filled afterwards shows that the
            // refresh wrote them.
            app.update("DEBTORS", "INVCLILNK = ?", {inv.key()}, {{"CLIJOBNO", ""}, {"CLIJOBLINK", ""}});
            QVERIFY(invoicing::refreshDebtorRow(app.database(), 1, inv.key()).ok);
            QCOMPARE(invtest::debtor(app, inv, "CLIJOBNO").toString(), invtest::kJobNo);
            QCOMPARE(invtest::debtor(app, inv, "CLIJOBLINK").toString(), invtest::kJobLink);
            QCOMPARE(num(invtest::debtor(app, inv, "AMOUNT")), amount);
            QCOMPARE(ledger(app, "YTDBILLED"), 500.0 + amount);
            QCOMPARE(ledger(app, "CURRDUE"), amount);
            QCOMPARE(job("TOTALBILL"), 100.0 + amount);
            QCOMPARE(job("CURRDUE"), amount);
            // An ordinary job invoice moves the job's TOTALBILL and CURRDUE but leaves its
            // YTDBILLED alone. An invoice built from job ledgers does move it, as a later test
            // shows.
            QCOMPARE(job("YTDBILLED"), 100.0);
        }
        QCOMPARE(invtest::debtor(app, inv, "ENTRYDATE").toDate(), QDate::currentDate());

        // Deleting the invoice gives its total back.
        QVERIFY(invoicing::deleteInvoice(app.database(), 1, inv.key()).ok);
        QCOMPARE(ledger(app, "YTDBILLED"), 500.0);
        // No invoice is left, so the amount due is 0.00 and not the 50.00 that was seeded.
        QCOMPARE(ledger(app, "CURRDUE"), 0.0);
        QCOMPARE(job("TOTALBILL"), 100.0);
    }

    // Saving, refreshing and deleting an invoice find the customer's ledger row, the job and
    // the invoice's rows by their keys on a book without planner statistics: none of them walks
    // the company's customers, invoices or ledger rows.
    void postingReadsOnlyTheInvoicesOwnRows()
    {
        AppDatabase app;
        invtest::seedCompanies(app);
        invtest::seedJob(app);
        // The log starts after the seeding, so the seeding statements are not among those
        // examined.
        tvtest::StatementLog log(app.database());
        invoicing::HeaderEntry e = newHeader(QStringLiteral("1001"));
        e.orderNo = invtest::kJobNo;
        e.isJob = true;
        e.jobCosting = true;
        QVERIFY(invoicing::saveInvoiceHeader(app.database(), e).ok);
        Invoice inv;
        app.update("LQINVOICE", "INVCLICOY = ?", {inv.key()}, {{"INVAMOUNT", 115.0}, {"INVGST", 15.0}, {"HASDETAILS", 1}});
        QVERIFY(invoicing::refreshDebtorRow(app.database(), 1, inv.key()).ok);
        QVERIFY(invoicing::deleteInvoice(app.database(), 1, inv.key()).ok);
        // Takes the logged statements and returns those that walk through a company's rows. The
        // list must be empty; if it is not, the failure prints one statement per line.
        const QStringList walks = tvtest::companyWalks(app.database(), log.take());
        QVERIFY2(walks.isEmpty(), qPrintable(walks.join(QLatin1Char('\n'))));
    }

    void aHeaderWithoutDebtorRowGetsOneWithItsTotal()
    {
        AppDatabase app;
        invtest::seedCompanies(app);
        Invoice clone;
        clone.amount = 115.0;
        clone.gst = 15.0;
        // Leaves the invoice with a header and no debtor row, so the save has to insert that row
        // although the entry is an edit.
        clone.debtor = false;
        invtest::addInvoice(app, clone);
        QVERIFY(invoicing::saveInvoiceHeader(app.database(), editOf(app, clone)).ok);
        QCOMPARE(num(invtest::debtor(app, clone, "AMOUNT")), 115.0);
        QCOMPARE(num(invtest::debtor(app, clone, "MINUSGST")), 100.0);
        // Without a debtor row nothing counts as posted yet, so the whole 115.00 is added to the
        // 500.00. On the second save the row already holds 115.00 and the difference is 0.
        QCOMPARE(ledger(app, "YTDBILLED"), 615.0);
        QCOMPARE(ledger(app, "CURRDUE"), 115.0);
        // A second save moves nothing more.
        QVERIFY(invoicing::saveInvoiceHeader(app.database(), editOf(app, clone)).ok);
        QCOMPARE(ledger(app, "YTDBILLED"), 615.0);
        QCOMPARE(app.count("DEBTORS"), 1);
    }

    void anInvoiceInAFinalisedGstReturnIsNotChanged()
    {
        AppDatabase app;
        invtest::seedCompanies(app);
        invtest::seedJob(app);
        Invoice inv;
        inv.amount = 115.0;
        inv.gst = 15.0;
        // GSTCALC 1 marks the invoice as part of a finalised return. All four routines called
        // below must refuse it with the same text and write nothing.
        inv.gstCalc = 1;
        inv.hasDetails = true;
        invtest::addInvoice(app, inv);
        // A line's fields are, in order, line number, description, stock number, detail type,
        // units, amount and GST. Here that is 3 bolts for 115.00 with 15.00 GST.
        const qint64 line = invtest::addLine(app, inv, {1, "Bolts", "BOLT", {}, 3.0, 115.0, 15.0});
        const QString text = invoicing::gstSettledText();
        QCOMPARE(invoicing::saveInvoiceHeader(app.database(), editOf(app, inv)).text(), text);
        QCOMPARE(invoicing::deleteInvoiceLine(app.database(), 1, inv.key(), line).outcome.text(), text);
        QCOMPARE(invoicing::collectLabour(app.database(), 1, inv.key(), invtest::kJobNo).text(), text);
        QCOMPARE(invoicing::deleteInvoice(app.database(), 1, inv.key()).text(), text);
        QCOMPARE(invtest::header(app, inv, "DESC").toString(), QStringLiteral("Kitchen joinery"));
        QCOMPARE(invtest::header(app, inv, "GSTCALC").toInt(), 1);
        QCOMPARE(app.count("INVDETAIL"), 1);
        // The pair is units on hand and units sold. Returning the 3 bolts would have made the
        // first 13.
        QCOMPARE(stockOf(app, "BOLT"), std::make_pair(10.0, 4.0));
        // Both seeded time entries are still unbilled, so the refused labour collection did not
        // mark them.
        QCOMPARE(app.count("TSLEDGER", "BILLED = 0"), 2);
    }

    // CURRDUE is the total of the most recently posted invoice. A change to an older invoice
    // leaves it; deleting the newest gives the total of the one now newest, 0 when none is left.
    void currentDueIsTheNewestInvoicesTotal()
    {
        AppDatabase app;
        invtest::seedCompanies(app);
        // Stands in for a line editor: it raises the header's total, then lets the refresh carry
        // the change to the debtor row and the ledger. The key is built from the number with the
        // fixture's default customer and company.
        auto raise = [&](const QString &number, double amount) {
            Invoice inv;
            inv.number = number;
            app.update("LQINVOICE", "INVCLICOY = ?", {inv.key()}, {{"INVAMOUNT", amount}, {"HASDETAILS", 1}});
            QVERIFY(invoicing::refreshDebtorRow(app.database(), 1, inv.key()).ok);
        };
        // Posts in two steps, as the program does: the header is saved with a zero total and then
        // raised. The order of these calls decides which invoice is the newest.
        auto post = [&](const QString &number, double amount) {
            QVERIFY(invoicing::saveInvoiceHeader(app.database(), newHeader(number)).ok);
            raise(number, amount);
        };
        auto remove = [&](const QString &number) {
            Invoice inv;
            inv.number = number;
            const invoicing::Outcome deleted = invoicing::deleteInvoice(app.database(), 1, inv.key());
            QVERIFY2(deleted.ok, qPrintable(deleted.text()));
        };
        post(QStringLiteral("1001"), 115.0);
        QCOMPARE(ledger(app, "CURRDUE"), 115.0);
        post(QStringLiteral("1002"), 50.0);
        QCOMPARE(ledger(app, "CURRDUE"), 50.0);
        // Two invoices: deleting the older leaves the newer's total.
        remove(QStringLiteral("1001"));
        QCOMPARE(ledger(app, "CURRDUE"), 50.0);
        // 500 + 115 + 50, less the 115 of the deleted invoice. The billed to date gives back an
        // older invoice's total even though the amount due does not move.
        QCOMPARE(ledger(app, "YTDBILLED"), 550.0);

        // Three invoices: a change to an older one moves nothing; deleting the newest gives
        // the total of the one before it, deleting the last gives 0.
        post(QStringLiteral("1003"), 30.0);
        post(QStringLiteral("1004"), 20.0);
        QCOMPARE(ledger(app, "CURRDUE"), 20.0);
        // Invoice 1002 goes from 50.00 to 60.00 while 1004 is the newest, so the amount due stays
        // at 20.00. The same change made to 1004 just below does show.
        raise(QStringLiteral("1002"), 60.0);
        QCOMPARE(ledger(app, "CURRDUE"), 20.0);
        raise(QStringLiteral("1004"), 25.0);
        QCOMPARE(ledger(app, "CURRDUE"), 25.0);
        remove(QStringLiteral("1004"));
        QCOMPARE(ledger(app, "CURRDUE"), 30.0);
        remove(QStringLiteral("1003"));
        // The fallback reads the total as it stands now: 1002 gives its raised 60.00, not the
        // 50.00 it was first posted with.
        QCOMPARE(ledger(app, "CURRDUE"), 60.0);
        remove(QStringLiteral("1002"));
        QCOMPARE(ledger(app, "CURRDUE"), 0.0);
        // All the additions and the later increases have been taken back, which leaves the seeded
        // amount.
        QCOMPARE(ledger(app, "YTDBILLED"), 500.0);
        // The other company's ledger row of the customer is its own.
        QCOMPARE(ledger(app, "CURRDUE", "SMITH", 2), 50.0);
    }

    // The job's CURRDUE follows the job's own newest invoice, whatever the customer's other
    // invoices do.
    void aJobsCurrentDueIsItsNewestInvoicesTotal()
    {
        AppDatabase app;
        invtest::seedCompanies(app);
        invtest::seedJob(app);
        auto job = [&] { return num(app.value("CLIJOBS", "CURRDUE", "JOBNO = ?", {invtest::kJobNo})); };
        // With forJob false the invoice keeps the order number PO-17 and belongs to the customer
        // alone, so it must not touch the job.
        auto post = [&](const QString &number, double amount, bool forJob) {
            invoicing::HeaderEntry e = newHeader(number);
            if (forJob) {
                e.orderNo = invtest::kJobNo;
                e.isJob = true;
                e.jobCosting = true;
            }
            QVERIFY(invoicing::saveInvoiceHeader(app.database(), e).ok);
            Invoice inv;
            inv.number = number;
            app.update("LQINVOICE", "INVCLICOY = ?", {inv.key()}, {{"INVAMOUNT", amount}, {"HASDETAILS", 1}});
            QVERIFY(invoicing::refreshDebtorRow(app.database(), 1, inv.key()).ok);
        };
        post(QStringLiteral("1001"), 115.0, true);
        post(QStringLiteral("1002"), 40.0, true);
        post(QStringLiteral("1003"), 75.0, false);
        // The newest invoice differs by point of view: 1002 with 40.00 for the job, 1003 with
        // 75.00 for the customer.
        QCOMPARE(job(), 40.0);
        QCOMPARE(ledger(app, "CURRDUE"), 75.0);
        Invoice second;
        second.number = QStringLiteral("1002");
        QVERIFY(invoicing::deleteInvoice(app.database(), 1, second.key()).ok);
        // Deleting 1002 makes 1001 the job's newest again, with 115.00. For the customer 1003 is
        // still the newest, so that amount stays at 75.00.
        QCOMPARE(job(), 115.0);
        QCOMPARE(ledger(app, "CURRDUE"), 75.0);
        // A row written when the column held ten characters of the job number is still the
        // job's, by its ledger link.
        Invoice first;
        // The job number is cut down but the ledger link in CLIJOBLINK is left whole, so the row
        // can be matched to the job by the link alone.
        app.update("DEBTORS", "INVCLILNK = ?", {first.key()}, {{"CLIJOBNO", "SMITH"}});
        post(QStringLiteral("1004"), 10.0, true);
        Invoice fourth;
        fourth.number = QStringLiteral("1004");
        QCOMPARE(job(), 10.0);
        QVERIFY(invoicing::deleteInvoice(app.database(), 1, fourth.key()).ok);
        // With 1004 gone the job falls back to 1001, whose job number no longer matches. Getting
        // 115.00 and not 0.00 shows that the link was used.
        QCOMPARE(job(), 115.0);
        QVERIFY(invoicing::deleteInvoice(app.database(), 1, first.key()).ok);
        // Invoice 1003 still exists but is not the job's, so nothing is left for the job to owe.
        QCOMPARE(job(), 0.0);
    }

    // Ticking "Zero rated supplies" after the lines were saved takes their GST off and the
    // header and debtor row with it; clearing it puts the company's rate back. The lines keep
    // their amounts: a company whose prices include GST charges the same, one whose prices
    // exclude it charges its prices without the GST.
    void theZeroRatingReworksTheLinesGst_data()
    {
        QTest::addColumn<int>("coy");
        QTest::addColumn<double>("zeroTotal");
        // The lines add up to 161.00 with 21.00 GST in both companies. Where prices include GST
        // the customer still pays 161.00; where they exclude it the total falls to 161 - 21 =
        // 140.00.
        QTest::newRow("prices include GST") << 1 << 161.0;
        QTest::newRow("prices exclude GST") << 2 << 140.0;
    }
    void theZeroRatingReworksTheLinesGst()
    {
        QFETCH(int, coy);
        QFETCH(double, zeroTotal);
        AppDatabase app;
        invtest::seedCompanies(app);
        const bool inclusive = coy == 1;
        // Both companies start from the same header totals. Only the line amounts differ, since
        // LINEAMT holds the price with or without GST depending on the company.
        Invoice inv;
        inv.coy = coy;
        inv.hasDetails = true;
        inv.gst = 21.0;
        inv.amount = 161.0;
        invtest::addInvoice(app, inv);
        // Prices including GST: 115.00 with 15.00 and 46.00 with 6.00; excluding: 100.00 + 15.00
        // and 40.00 + 6.00.
        invtest::addLine(app, inv, {1, "Bolts", "BOLT", {}, 10.0, inclusive ? 115.0 : 100.0, 15.0});
        invtest::addLine(app, inv, {2, "Fitting", {}, {}, 1.0, inclusive ? 46.0 : 40.0, 6.0});
        // Reads the GST of the stored lines afresh at each call, so the same helper serves before
        // and after the box is cleared.
        auto lineGst = [&] {
            QList<double> out;
            for (const QVariantMap &l : app.rows("INVDETAIL"))
                out << num(l["LINEGST"]);
            return out;
        };

        invoicing::HeaderEntry e = editOf(app, inv);
        e.zeroRated = true;
        QVERIFY(invoicing::saveInvoiceHeader(app.database(), e).ok);
        QCOMPARE(invtest::header(app, inv, "ZERORATED").toInt(), 1);
        // The GST is taken off the lines themselves, not just off the header, so that a later sum
        // over the lines agrees with the header.
        QCOMPARE(lineGst(), (QList<double>{0.0, 0.0}));
        QCOMPARE(num(invtest::header(app, inv, "INVGST")), 0.0);
        QCOMPARE(num(invtest::header(app, inv, "INVAMOUNT")), zeroTotal);
        QCOMPARE(num(invtest::debtor(app, inv, "AMOUNT")), zeroTotal);
        QCOMPARE(num(invtest::debtor(app, inv, "GSTAMOUNT")), 0.0);
        QCOMPARE(num(invtest::debtor(app, inv, "MINUSGST")), zeroTotal);
        QCOMPARE(app.value("INVDETAIL", "LINEAMT", "INVLINENUM = 1").toDouble(), inclusive ? 115.0 : 100.0);
        // The fixture's invoice did not touch the ledger, so it still stood at 500.00 and receives
        // just the difference: 0.00 for company 1, and 140 - 161 = -21.00 for company 2, giving
        // 479.00.
        QCOMPARE(ledger(app, "YTDBILLED", "SMITH", coy), 500.0 + zeroTotal - 161.0);

        // Saving again with the box as it is moves nothing.
        QVERIFY(invoicing::saveInvoiceHeader(app.database(), e).ok);
        QCOMPARE(num(invtest::header(app, inv, "INVAMOUNT")), zeroTotal);

        // The GST was stored as 0, so it has to be worked out again from the rate. Inclusive
        // prices give 115 x 15/115 = 15.00 and 46 x 15/115 = 6.00; exclusive ones give 100 x 0.15
        // = 15.00 and 40 x 0.15 = 6.00.
        e.zeroRated = false;
        QVERIFY(invoicing::saveInvoiceHeader(app.database(), e).ok);
        QCOMPARE(lineGst(), (QList<double>{15.0, 6.0}));
        QCOMPARE(num(invtest::header(app, inv, "INVGST")), 21.0);
        QCOMPARE(num(invtest::header(app, inv, "INVAMOUNT")), 161.0);
        QCOMPARE(num(invtest::debtor(app, inv, "GSTAMOUNT")), 21.0);
        QCOMPARE(num(invtest::debtor(app, inv, "AMOUNT")), 161.0);
        QCOMPARE(ledger(app, "YTDBILLED", "SMITH", coy), 500.0);
    }

    // The zero rating of an invoice with payments stays: its receipts were taken at its GST.
    void aPaidInvoiceKeepsItsZeroRating()
    {
        AppDatabase app;
        invtest::seedCompanies(app);
        Invoice inv;
        inv.hasDetails = true;
        inv.amount = 115.0;
        inv.gst = 15.0;
        // A part payment is enough to fix the zero rating; the invoice need not be paid in full.
        inv.paid = 50.0;
        invtest::addInvoice(app, inv);
        invtest::addLine(app, inv, {1, "Bolts", "BOLT", {}, 10.0, 115.0, 15.0});
        invoicing::HeaderEntry e = editOf(app, inv);
        e.zeroRated = true;
        const invoicing::Outcome refused = invoicing::saveInvoiceHeader(app.database(), e);
        QCOMPARE(refused.text(), invoicing::paymentsNoZeroRatingText());
        QCOMPARE(refused.beeps, 1);
        QCOMPARE(invtest::header(app, inv, "ZERORATED").toInt(), 0);
        // The whole save is refused, not just the ticked box: the new description was not stored
        // either.
        QCOMPARE(invtest::header(app, inv, "DESC").toString(), QStringLiteral("Kitchen joinery"));
        QCOMPARE(app.value("INVDETAIL", "LINEGST").toDouble(), 15.0);
        QCOMPARE(num(invtest::debtor(app, inv, "GSTAMOUNT")), 15.0);
        // Other changes of the header go through.
        e.zeroRated = false;
        // The box now agrees with the stored value, so there is no change of rating to refuse and
        // the payment does not matter.
        QVERIFY(invoicing::saveInvoiceHeader(app.database(), e).ok);
        QCOMPARE(invtest::header(app, inv, "DESC").toString(), QStringLiteral("Changed"));
    }

    // ---- an invoice built from job ledgers

    void anInvoiceFromJobLedgersBillsTheLedgersOnce()
    {
        AppDatabase app;
        invtest::seedCompanies(app);
        invtest::seedJob(app, 2);
        // Up to the billing date: the two time entries, one material and one plant entry.
        app.insert("TSLEDGER", {{"COYCODE", 2}, {"JOBNO", invtest::kJobNo}, {"LNKCLIJOB", invtest::kJobLink},
                                {"CHARAMT", 99.0}, {"COSTAMT", 9.0}, {"BILLED", 0}, {"ENTRYDATE", QDate(2024, 6, 1)}});
        // A material entry of 40.00 with a cost of 25.00, dated before the billing date of 10 May.
        // The time entry inserted above is dated 1 June and must stay out of every total below.
        app.insert("MATLEDG", {{"COYCODE", 2}, {"LNKCLIJOB", invtest::kJobLink}, {"MATCHARGE", 40.0}, {"MATCOST", 25.0},
                               {"MATBILLED", 0}, {"MATDATE", QDate(2024, 5, 2)}});
        // The plant entry is dated on the billing day itself: it is billed.
        app.insert("PLTLEDGER", {{"COYCODE", 2}, {"LNKCLIJOB", invtest::kJobLink}, {"CHARAMT", 60.0}, {"COSTAMT", 20.0},
                                 {"BILLED", 0}, {"ENTRYDATE", QDate(2024, 5, 10)}});
        Invoice inv;
        inv.coy = 2;
        // LINKCODE JC marks an invoice built from job ledgers. It makes the save bill the ledger
        // entries, and makes the deletion at the end of the test refuse.
        inv.linkCode = QStringLiteral("JC");
        inv.status = QString();
        inv.orderNo = invtest::kJobNo;
        inv.jobKey = QStringLiteral("SMITH-1-2");
        // The charges up to the billing date are 150 + 80 + 40 + 60 = 330.00. With 15 % GST that
        // is 379.50, of which 49.50 is GST.
        inv.amount = 379.5;
        inv.gst = 49.5;
        // With no debtor row yet, this save is the first posting of the invoice and puts its whole
        // total on the job.
        inv.debtor = false;
        invtest::addInvoice(app, inv);
        invoicing::HeaderEntry e = editOf(app, inv);
        e.isJob = true;
        e.jobCosting = true;
        QVERIFY(invoicing::saveInvoiceHeader(app.database(), e).ok);

        auto job = [&](const char *field) { return num(app.value("CLIJOBS", QString::fromLatin1(field), "JOBNO = ?", {invtest::kJobNo})); };
        // The company's prices exclude GST: each charge gets its 15 %.
        QCOMPARE(job("YTDTSCHA"), 264.5);   // (150 + 80) x 1.15
        // Costs are posted as they stand in the ledgers; the 15 % is added to the charges alone.
        QCOMPARE(job("YTDTSCOST"), 140.0);
        QCOMPARE(job("YTDMATCH"), 46.0);
        QCOMPARE(job("YTDDICHA"), 69.0);
        QCOMPARE(job("ACTTIMCHA"), 264.5);
        QCOMPARE(job("C_TSCHARG"), 264.5);
        QCOMPARE(job("C_TSCOST"), 140.0);
        QCOMPARE(job("C_MATCOST"), 25.0);
        QCOMPARE(job("C_DISCOST"), 20.0);
        // The job started at 100.00, and 100 + 379.50 = 479.50. Here YTDBILLED moves together with
        // TOTALBILL, unlike with an ordinary job invoice.
        QCOMPARE(job("YTDBILLED"), 479.5);
        QCOMPARE(job("TOTALBILL"), 479.5);
        QCOMPARE(job("CURRDUE"), 379.5);
        QCOMPARE(job("C_WROFF"), 0.0);
        QCOMPARE(job("INVOICED"), 0.0);
        // The job's charge date takes the invoice date of the entry, not its due date of 20 June.
        QCOMPARE(app.value("CLIJOBS", "CHARDATE", "JOBNO = ?", {invtest::kJobNo}).toDate(), QDate(2024, 5, 10));
        QCOMPARE(app.count("TSLEDGER", "BILLED = 0"), 1);  // the entry after the billing date
        QCOMPARE(app.count("MATLEDG", "MATBILLED = 1"), 1);
        QCOMPARE(app.count("PLTLEDGER", "BILLED = 1"), 1);
        QCOMPARE(invtest::debtor(app, inv, "CLIJOBLINK").toString(), invtest::kJobLink);

        // It is never deleted: it is written off.
        QCOMPARE(invoicing::deleteInvoice(app.database(), 2, inv.key()).text(), invoicing::jobLedgerDeleteText());
    }

    // ---- collected labour

    void collectedLabourStoresItsAmountsLikeEveryLine_data()
    {
        QTest::addColumn<int>("coy");
        QTest::addColumn<bool>("zeroRated");
        QTest::addColumn<double>("lineGst");
        QTest::addColumn<double>("total");
        // The two seeded time entries charge 150 + 80 = 230.00. Inclusive prices hold 230 x 15/115
        // = 30.00 GST within that; exclusive ones add 230 x 0.15 = 34.50 and reach 264.50; a zero
        // rated invoice stays at 230.00.
        QTest::newRow("prices include GST") << 1 << false << 30.0 << 230.0;
        QTest::newRow("prices exclude GST") << 2 << false << 34.5 << 264.5;
        QTest::newRow("zero rated") << 2 << true << 0.0 << 230.0;
    }
    void collectedLabourStoresItsAmountsLikeEveryLine()
    {
        QFETCH(int, coy);
        QFETCH(bool, zeroRated);
        QFETCH(double, lineGst);
        QFETCH(double, total);
        AppDatabase app;
        invtest::seedCompanies(app);
        invtest::seedJob(app, coy);
        invoicing::HeaderEntry e = newHeader(QStringLiteral("1001"), QStringLiteral("SMITH"), coy);
        e.orderNo = invtest::kJobNo;
        e.isJob = true;
        e.jobCosting = true;
        // The rating is set on the header before the labour is collected, so the collection has to
        // read it from the stored invoice.
        e.zeroRated = zeroRated;
        QVERIFY(invoicing::saveInvoiceHeader(app.database(), e).ok);
        Invoice inv;
        inv.coy = coy;
        const invoicing::Outcome collected = invoicing::collectLabour(app.database(), coy, inv.key(), invtest::kJobNo);
        QVERIFY2(collected.ok, qPrintable(collected.text()));

        const auto lines = app.rows("INVDETAIL");
        // Both time entries are gathered into one line, with their units added up to 5.
        QCOMPARE(lines.size(), 1);
        const QVariantMap l = lines.front();
        QCOMPARE(l["DETTYPE"].toString(), QStringLiteral("J"));
        QCOMPARE(l["LINEDESC"].toString(), QStringLiteral("Labour"));
        // LINEAMT holds the price as the company keeps it, so it is 230.00 in all three cases. GST
        // and total are where the cases differ.
        QCOMPARE(num(l["LINEAMT"]), 230.0);
        QCOMPARE(num(l["NETAMT"]), 230.0);
        QCOMPARE(num(l["LINEGST"]), lineGst);
        QCOMPARE(num(l["LINEUNITS"]), 5.0);
        QCOMPARE(num(l["INVLINENUM"]), 1.0);
        QCOMPARE(l["INVCLICOY"].toString(), inv.key());
        QCOMPARE(l["INVNUM"].toString(), QStringLiteral("1001"));
        QCOMPARE(l["CLIJOBNO"].toString(), invtest::kJobNo);
        QCOMPARE(l["CLIJOBCOY"].toString(), QStringLiteral("SMITH-1-%1").arg(coy));
        QCOMPARE(num(invtest::header(app, inv, "INVAMOUNT")), total);
        QCOMPARE(num(invtest::header(app, inv, "INVGST")), lineGst);
        QCOMPARE(invtest::header(app, inv, "HASDETAILS").toInt(), 1);
        QCOMPARE(num(invtest::debtor(app, inv, "AMOUNT")), total);
        // The amount without GST is 200.00 for the first row of data and 230.00 for the other two.
        QCOMPARE(num(invtest::debtor(app, inv, "MINUSGST")), total - lineGst);
        QCOMPARE(ledger(app, "YTDBILLED", "SMITH", coy), 500.0 + total);
        QCOMPARE(app.count("TSLEDGER", "BILLED = 0"), 0);
        // Nothing is left to collect.
        QCOMPARE(invoicing::collectLabour(app.database(), coy, inv.key(), invtest::kJobNo).text(), invoicing::noLabourText());

        // Deleting the line takes back exactly what it added.
        const qint64 line = invtest::recNoOf(app, QStringLiteral("INVDETAIL"));
        // The line is found by record number, the only row in INVDETAIL. Its deletion must
        // subtract by the same rule that added it: 264.50, not 230.00, where prices exclude GST.
        QVERIFY(invoicing::deleteInvoiceLine(app.database(), coy, inv.key(), line).outcome.ok);
        QCOMPARE(num(invtest::header(app, inv, "INVAMOUNT")), 0.0);
        QCOMPARE(num(invtest::header(app, inv, "INVGST")), 0.0);
        // The flag stays set although the invoice now has no lines, so it cannot be used to tell
        // whether any exist.
        QCOMPARE(invtest::header(app, inv, "HASDETAILS").toInt(), 1);
        QCOMPARE(num(invtest::debtor(app, inv, "AMOUNT")), 0.0);
        QCOMPARE(ledger(app, "YTDBILLED", "SMITH", coy), 500.0);
        // Job-ledger entries stay billed.
        QCOMPARE(app.count("TSLEDGER", "BILLED = 0"), 0);
    }

    void labourThatFailsToBillWritesNothing()
    {
        AppDatabase app;
        invtest::seedCompanies(app);
        invtest::seedJob(app);
        invoicing::HeaderEntry e = newHeader(QStringLiteral("1001"));
        // The header is saved as an ordinary invoice. The job whose labour is wanted is passed to
        // collectLabour separately.
        QVERIFY(invoicing::saveInvoiceHeader(app.database(), e).ok);
        // Marking the time entries as billed is the step made to fail. The line and the raised
        // totals belong to the same unit, so none of them may remain; otherwise the same labour
        // could be charged again later.
        failOn(app, QStringLiteral("UPDATE"), QStringLiteral("TSLEDGER"));
        Invoice inv;
        QVERIFY(!invoicing::collectLabour(app.database(), 1, inv.key(), invtest::kJobNo).ok);
        QCOMPARE(app.count("INVDETAIL"), 0);
        QCOMPARE(num(invtest::header(app, inv, "INVAMOUNT")), 0.0);
        QCOMPARE(num(invtest::debtor(app, inv, "AMOUNT")), 0.0);
        QCOMPARE(ledger(app, "YTDBILLED"), 500.0);
    }

    // ---- deleting a line

    void deletingALine_data()
    {
        QTest::addColumn<int>("coy");
        QTest::addColumn<QString>("stockNo");
        QTest::addColumn<QString>("detType");
        QTest::addColumn<double>("total");   // after the line of 3 units, 69.00 with GST 9.00, goes
        QTest::addColumn<double>("bolts");   // BOLT on hand afterwards
        QTest::addColumn<double>("washers");
        // The invoice starts at 200.00. Inclusive prices take off the line's 69.00 and leave
        // 131.00; in the next row the GST comes off on top, 200 - 69 - 9 = 122.00. The 3 bolts go
        // back, from 10 to 13.
        QTest::newRow("a stock line, prices including GST") << 1 << "BOLT" << "" << 131.0 << 13.0 << 100.0;
        QTest::newRow("a stock line, prices excluding GST") << 2 << "BOLT" << "" << 122.0 << 13.0 << 100.0;
        // The stock number on the line is a bar code, and the units still go back to BOLT.
        QTest::newRow("found by its bar code") << 1 << "9400000000017" << "" << 131.0 << 13.0 << 100.0;
        // A kit holds 2 washers, so 3 kits return 6 and 100 becomes 106. The bolts are not part of
        // it.
        QTest::newRow("a package returns its components") << 1 << "KIT" << "" << 131.0 << 10.0 << 106.0;
        QTest::newRow("an item not kept in stock") << 1 << "PAINT" << "" << 131.0 << 10.0 << 100.0;
        QTest::newRow("an item not on file") << 1 << "GONE" << "" << 131.0 << 10.0 << 100.0;
        // With detail type E the code on the line is an employee's. It happens to equal a stock
        // number here, and no stock may move.
        QTest::newRow("a labour line's employee code") << 1 << "BOLT" << "E" << 131.0 << 10.0 << 100.0;
    }
    void deletingALine()
    {
        QFETCH(int, coy);
        QFETCH(QString, stockNo);
        QFETCH(QString, detType);
        AppDatabase app;
        invtest::seedCompanies(app);
        Invoice inv;
        inv.coy = coy;
        inv.amount = 200.0;
        inv.gst = 26.0;
        inv.hasDetails = true;
        invtest::addInvoice(app, inv);
        // A second line makes up the rest of the invoice: 131 + 69 = 200.00 and 17 + 9 = 26.00
        // GST.
        invtest::addLine(app, inv, {1, "Other", {}, {}, 1.0, 131.0, 17.0});
        const qint64 line = invtest::addLine(app, inv, {2, "Deleted", stockNo, detType, 3.0, 69.0, 9.0});
        // The long texts of lines are kept in a file outside the database, found by invoice number
        // and line number.
        invoicing::InvoiceLineTexts texts(app.dataFolder(), coy);
        QVERIFY(texts.write(inv.number, 2, {QStringLiteral("Text of line 2")}));
        QVERIFY(texts.write(inv.number, 1, {QStringLiteral("Text of line 1")}));

        const invoicing::LineDeletion deleted = invoicing::deleteInvoiceLine(app.database(), coy, inv.key(), line);
        QVERIFY2(deleted.outcome.ok, qPrintable(deleted.outcome.text()));
        QCOMPARE(app.count("INVDETAIL"), 1);
        QTEST(num(invtest::header(app, inv, "INVAMOUNT")), "total");
        // The GST is 26 - 9 = 17.00 under either pricing rule, so it needs no column of its own.
        QCOMPARE(num(invtest::header(app, inv, "INVGST")), 17.0);
        QTEST(num(invtest::debtor(app, inv, "AMOUNT")), "total");
        QTEST(stockOf(app, "BOLT", coy).first, "bolts");
        QCOMPARE(stockOf(app, "BOLT", coy).second, 4.0);  // what was sold stays sold
        QTEST(stockOf(app, "WASHER", coy).first, "washers");
        QCOMPARE(stockOf(app, "PAINT", coy).first, 5.0);
        QCOMPARE(texts.read(inv.number, 2), QStringList{});
        QCOMPARE(texts.read(inv.number, 1), QStringList{"Text of line 1"});
    }

    void deletingTheLastLineLeavesZeroTotals()
    {
        AppDatabase app;
        invtest::seedCompanies(app);
        Invoice inv;
        inv.amount = 69.0;
        inv.gst = 9.0;
        inv.hasDetails = true;
        invtest::addInvoice(app, inv);
        const qint64 line = invtest::addLine(app, inv, {1, "Only", {}, {}, 1.0, 69.0, 9.0});
        QVERIFY(invoicing::deleteInvoiceLine(app.database(), 1, inv.key(), line).outcome.ok);
        QCOMPARE(num(invtest::header(app, inv, "INVAMOUNT")), 0.0);
        QCOMPARE(num(invtest::header(app, inv, "INVGST")), 0.0);
        // Taking off the last line sets the totals to zero but does not clear the flag.
        QCOMPARE(invtest::header(app, inv, "HASDETAILS").toInt(), 1);
    }

    // A line taken off an invoice with payments would leave it over paid: the receipts stand
    // against the invoice as stored, whatever the window showed when it was opened.
    void lineDeletionRefusals_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("withLine");
        QTest::addColumn<double>("paid");
        QTest::addColumn<QString>("text");
        // An empty status and B are both refused as billed, while the rows with status U get past
        // this check and are refused for another reason.
        QTest::newRow("raised by the recurring run") << "" << true << 0.0 << invoicing::lineBilledText();
        QTest::newRow("billed") << "B" << true << 0.0 << invoicing::lineBilledText();
        QTest::newRow("no line") << "U" << false << 0.0 << invoicing::noDetailsToDeleteText();
        QTest::newRow("paid in full") << "U" << true << 69.0 << invoicing::invoiceHasPaymentsText();
        // One cent is enough to refuse. Together with the next row, where the payments come to
        // -20.00, it shows that the test is for any amount other than zero, not for a positive
        // one.
        QTest::newRow("part paid") << "U" << true << 0.01 << invoicing::invoiceHasPaymentsText();
        QTest::newRow("a reversal larger than the receipts") << "U" << true << -20.0
                                                              << invoicing::invoiceHasPaymentsText();
    }
    void lineDeletionRefusals()
    {
        QFETCH(QString, status);
        QFETCH(bool, withLine);
        QFETCH(double, paid);
        AppDatabase app;
        invtest::seedCompanies(app);
        Invoice inv;
        inv.status = status;
        inv.amount = 69.0;
        inv.paid = paid;
        invtest::addInvoice(app, inv);
        // Without a line the record number passed is 0, which stands for no line selected.
        const qint64 line = withLine ? invtest::addLine(app, inv, {1, "Bolts", "BOLT", {}, 3.0, 69.0, 9.0}) : 0;
        const invoicing::LineDeletion refused = invoicing::deleteInvoiceLine(app.database(), 1, inv.key(), line);
        QVERIFY(!refused.outcome.ok);
        QTEST(refused.outcome.text(), "text");
        QCOMPARE(refused.outcome.beeps, 1);
        QCOMPARE(app.count("INVDETAIL"), withLine ? 1 : 0);
        // The refusal has to come before any stock is returned or total changed, so the stock and
        // the amounts are still as they were set up.
        QCOMPARE(stockOf(app, "BOLT"), std::make_pair(10.0, 4.0));
        QCOMPARE(num(invtest::header(app, inv, "INVAMOUNT")), 69.0);
        QCOMPARE(num(invtest::debtor(app, inv, "AMOUNT")), 69.0);
        QCOMPARE(ledger(app, "YTDBILLED"), 500.0);
    }

    // Labour is a line too: none is collected onto an invoice with payments.
    void noLabourIsCollectedOntoAPaidInvoice()
    {
        AppDatabase app;
        invtest::seedCompanies(app);
        invtest::seedJob(app);
        Invoice inv;
        inv.amount = 115.0;
        inv.orderNo = invtest::kJobNo;
        inv.jobKey = QStringLiteral("SMITH-1-1");
        invtest::addInvoice(app, inv);
        // Recorded on another desktop after the invoice was shown.
        app.update("DEBTORS", "INVCLILNK = ?", {inv.key()}, {{"AMTPAID", 115.0}});
        // The payment was written to the debtor row after the invoice was set up, so the refusal
        // depends on reading that row at the time of the call.
        const invoicing::Outcome refused = invoicing::collectLabour(app.database(), 1, inv.key(), invtest::kJobNo);
        QCOMPARE(refused.text(), invoicing::paymentsNoAddText());
        QCOMPARE(app.count("INVDETAIL"), 0);
        // Both time entries stay unbilled and can still be collected onto another invoice.
        QCOMPARE(app.count("TSLEDGER", "BILLED = 0"), 2);
        QCOMPARE(num(invtest::header(app, inv, "INVAMOUNT")), 115.0);
    }

    void aLineDeletionThatFailsChangesNothing()
    {
        AppDatabase app;
        invtest::seedCompanies(app);
        Invoice inv;
        inv.amount = 69.0;
        inv.gst = 9.0;
        invtest::addInvoice(app, inv);
        // The line holds a kit, so returning it touches two stock items, the kit itself and its
        // washers, and both must be undone.
        const qint64 line = invtest::addLine(app, inv, {1, "Bolts", "KIT", {}, 3.0, 69.0, 9.0});
        invoicing::InvoiceLineTexts texts(app.dataFolder(), 1);
        QVERIFY(texts.write(inv.number, 1, {QStringLiteral("Kept")}));
        // The debtor row is among the things a deletion changes. If its update fails, the line,
        // the header total, the stock and the line's text must all stay.
        failOn(app, QStringLiteral("UPDATE"), QStringLiteral("DEBTORS"));
        const invoicing::LineDeletion failed = invoicing::deleteInvoiceLine(app.database(), 1, inv.key(), line);
        QVERIFY(!failed.outcome.ok);
        QCOMPARE(app.count("INVDETAIL"), 1);
        QCOMPARE(num(invtest::header(app, inv, "INVAMOUNT")), 69.0);
        QCOMPARE(stockOf(app, "KIT"), std::make_pair(20.0, 0.0));
        QCOMPARE(stockOf(app, "WASHER"), std::make_pair(100.0, 0.0));
        QCOMPARE(texts.read(inv.number, 1), QStringList{"Kept"});
        // Stock that cannot be returned stops it too, with the window's message.
        dropFailure(app, QStringLiteral("DEBTORS"));
        // The first refusal was lifted just before this, so the stock update is the one step left
        // to fail and the message can be tied to it.
        failOn(app, QStringLiteral("UPDATE"), QStringLiteral("MATERIALS"));
        const invoicing::LineDeletion noStock = invoicing::deleteInvoiceLine(app.database(), 1, inv.key(), line);
        QVERIFY(noStock.outcome.text().startsWith(QStringLiteral("Could not update inventory.")));
        QCOMPARE(app.count("INVDETAIL"), 1);
    }

    // ---- deleting an invoice

    void deletingAnInvoiceRemovesAndReversesEverything()
    {
        AppDatabase app;
        invtest::seedCompanies(app);
        Invoice inv;
        // The total matches the two lines added below, 69 + 115 = 184.00 with 9 + 15 = 24.00 GST.
        inv.amount = 184.0;
        inv.gst = 24.0;
        inv.hasDetails = true;
        invtest::addInvoice(app, inv);
        // A second invoice in the same tables and files, so that a deletion which removes too much
        // would be noticed.
        Invoice kept;
        kept.number = QStringLiteral("1002");
        invtest::addInvoice(app, kept);
        invtest::addLine(app, inv, {1, "Bolts", "BOLT", {}, 3.0, 69.0, 9.0});
        invtest::addLine(app, inv, {2, "Kit", "KIT", {}, 1.0, 115.0, 15.0});
        // The fixture adds an invoice without posting it to the ledger. These values are what
        // posting would have left, 500 + 184 billed and 184 due, so the deletion has something to
        // take back.
        app.update("CLILEDG", "CLIENTCOY = ?", {"SMITH-1"}, {{"YTDBILLED", 684.0}, {"CURRDUE", 184.0}});
        const QString folder = app.dataFolder();
        invoicing::InvoiceLineTexts texts(folder, 1);
        QVERIFY(texts.write(inv.number, 1, {QStringLiteral("one")}));
        QVERIFY(texts.write(inv.number, 2, {QStringLiteral("two")}));
        QVERIFY(texts.write(kept.number, 1, {QStringLiteral("kept")}));
        QVERIFY(invoicing::writeInvoiceComment(folder, inv.number, QStringLiteral("Deliver Monday")));
        QVERIFY(invoicing::writeInvoiceComment(folder, kept.number, QStringLiteral("Kept comment")));
        QVERIFY(invoicing::saveInvoiceContact(app.database(), 1, QStringLiteral("SMITH"), inv.number, QStringLiteral("ANN")).ok);
        ini::IniFile addresses(invoicing::tempAddressFile(folder));
        // A section is named after the invoice number and the company. The next line writes the
        // same number for company 2, and that section must survive.
        QVERIFY(addresses.writeString(QStringLiteral("1001-1"), QStringLiteral("Street"), QStringLiteral("1 Quay St")));
        QVERIFY(addresses.writeString(QStringLiteral("1001-2"), QStringLiteral("Street"), QStringLiteral("Other company")));

        const invoicing::Outcome deleted = invoicing::deleteInvoice(app.database(), 1, inv.key());
        QVERIFY2(deleted.ok, qPrintable(deleted.text()));
        QCOMPARE(app.count("LQINVOICE"), 1);
        QCOMPARE(app.count("INVDETAIL"), 0);
        QCOMPARE(app.count("DEBTORS"), 1);
        QCOMPARE(app.count("LQINVCON"), 0);
        // Both lines are returned: 10 + 3 bolts, 20 + 1 kits, and 100 + 2 washers for the one kit.
        // The units sold stay at 4.
        QCOMPARE(stockOf(app, "BOLT"), std::make_pair(13.0, 4.0));
        QCOMPARE(stockOf(app, "KIT").first, 21.0);
        QCOMPARE(stockOf(app, "WASHER").first, 102.0);
        QCOMPARE(ledger(app, "YTDBILLED"), 500.0);
        // The newest invoice left is 1002, which was given no amount.
        QCOMPARE(ledger(app, "CURRDUE"), 0.0);
        QCOMPARE(texts.read(inv.number, 1), QStringList{});
        QCOMPARE(texts.read(inv.number, 2), QStringList{});
        QCOMPARE(texts.read(kept.number, 1), QStringList{"kept"});
        QCOMPARE(invoicing::invoiceComment(folder, inv.number), QString());
        // The whole section is removed from the file, not just the comment's text blanked.
        QVERIFY(!ini::IniFile(invoicing::commentsFile(folder)).sectionExists(inv.number));
        QCOMPARE(invoicing::invoiceComment(folder, kept.number), QStringLiteral("Kept comment"));
        QVERIFY(!addresses.sectionExists(QStringLiteral("1001-1")));
        QVERIFY(addresses.sectionExists(QStringLiteral("1001-2")));
    }

    void anInvoiceWhoseDebtorRowIsMissingIsStillDeleted()
    {
        AppDatabase app;
        invtest::seedCompanies(app);
        Invoice inv;
        // A header without its debtor row must not block the deletion; the lines and the comment
        // are removed as usual.
        inv.debtor = false;
        invtest::addInvoice(app, inv);
        invtest::addLine(app, inv, {1, "Free", {}, {}, 1.0, 10.0, 0.0});
        QVERIFY(invoicing::writeInvoiceComment(app.dataFolder(), inv.number, QStringLiteral("x")));
        QVERIFY(invoicing::deleteInvoice(app.database(), 1, inv.key()).ok);
        QCOMPARE(app.count("LQINVOICE"), 0);
        QCOMPARE(app.count("INVDETAIL"), 0);
        QCOMPARE(invoicing::invoiceComment(app.dataFolder(), inv.number), QString());
        // Without a debtor row nothing had been posted, so nothing is taken back from the billed
        // to date.
        QCOMPARE(ledger(app, "YTDBILLED"), 500.0);
    }

    void invoiceDeletionRefusals_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("linkCode");
        QTest::addColumn<double>("paid");
        QTest::addColumn<QString>("text");
        // Status C is refused by its own rule, with no payment on the invoice.
        QTest::newRow("credit coupon") << "C" << "0-0" << 0.0 << invoicing::creditNoteDeleteText();
        QTest::newRow("payments") << "U" << "0-0" << 10.0 << invoicing::invoiceHasPaymentsText();
        // The payments come to less than zero and still count as payments, as they do when a line
        // is deleted.
        QTest::newRow("a reversal larger than the receipts") << "U" << "0-0" << -20.0
                                                              << invoicing::invoiceHasPaymentsText();
        // The link code decides here. The status is empty, which would refuse the deletion of a
        // line but is not the reason given for the invoice.
        QTest::newRow("built from job ledgers") << "" << "JC" << 0.0 << invoicing::jobLedgerDeleteText();
    }
    void invoiceDeletionRefusals()
    {
        QFETCH(QString, status);
        QFETCH(QString, linkCode);
        QFETCH(double, paid);
        AppDatabase app;
        invtest::seedCompanies(app);
        Invoice inv;
        inv.status = status;
        inv.linkCode = linkCode;
        inv.amount = 50.0;
        inv.paid = paid;
        invtest::addInvoice(app, inv);
        const invoicing::Outcome refused = invoicing::deleteInvoice(app.database(), 1, inv.key());
        QTEST(refused.text(), "text");
        QCOMPARE(refused.beeps, 1);
        // Header and debtor row both remain, so a refusal leaves the pair intact.
        QCOMPARE(app.count("LQINVOICE"), 1);
        QCOMPARE(app.count("DEBTORS"), 1);
    }

    void anInvoiceDeletionThatFailsChangesNothing()
    {
        AppDatabase app;
        invtest::seedCompanies(app);
        Invoice inv;
        inv.amount = 69.0;
        invtest::addInvoice(app, inv);
        invtest::addLine(app, inv, {1, "Bolts", "BOLT", {}, 3.0, 69.0, 9.0});
        const QString folder = app.dataFolder();
        QVERIFY(invoicing::InvoiceLineTexts(folder, 1).write(inv.number, 1, {QStringLiteral("one")}));
        QVERIFY(invoicing::writeInvoiceComment(folder, inv.number, QStringLiteral("Deliver Monday")));
        ini::IniFile addresses(invoicing::tempAddressFile(folder));
        QVERIFY(addresses.writeString(QStringLiteral("1001-1"), QStringLiteral("Street"), QStringLiteral("1 Quay St")));
        // The lines, the debtor row and the stock are not refused themselves, so if they are
        // unchanged afterwards it is because the transaction was rolled back or had not reached
        // them.
        failOn(app, QStringLiteral("DELETE"), QStringLiteral("LQINVOICE"));
        QVERIFY(!invoicing::deleteInvoice(app.database(), 1, inv.key()).ok);
        QCOMPARE(app.count("INVDETAIL"), 1);
        QCOMPARE(app.count("DEBTORS"), 1);
        QCOMPARE(stockOf(app, "BOLT"), std::make_pair(10.0, 4.0));
        // The texts, the comment and the address are in files that a rollback cannot restore, so
        // they must not be touched before the database has accepted the deletion.
        QCOMPARE(invoicing::InvoiceLineTexts(folder, 1).read(inv.number, 1), QStringList{"one"});
        QCOMPARE(invoicing::invoiceComment(folder, inv.number), QStringLiteral("Deliver Monday"));
        QCOMPARE(addresses.readString(QStringLiteral("1001-1"), QStringLiteral("Street")), QStringLiteral("1 Quay St"));
    }

    // A desktop killed at the moment a deletion commits: the files beside the database are
    // still as they were, so the invoice and its line, which the engine keeps, keep their texts,
    // comment and delivery address.
    void aKillBeforeTheCommitLeavesTheFilesAsTheyWere()
    {
        AppDatabase app;
        invtest::seedCompanies(app);
        Invoice inv;
        inv.amount = 184.0;
        inv.gst = 24.0;
        invtest::addInvoice(app, inv);
        const qint64 first = invtest::addLine(app, inv, {1, "Bolts", "BOLT", {}, 3.0, 69.0, 9.0});
        invtest::addLine(app, inv, {2, "Kit", "KIT", {}, 1.0, 115.0, 15.0});
        const QString folder = app.dataFolder();
        invoicing::InvoiceLineTexts texts(folder, 1);
        QVERIFY(texts.write(inv.number, 1, {QStringLiteral("one")}));
        QVERIFY(texts.write(inv.number, 2, {QStringLiteral("two"), QStringLiteral("lines")}));
        QVERIFY(invoicing::writeInvoiceComment(folder, inv.number, QStringLiteral("Deliver Monday")));
        ini::IniFile addresses(invoicing::tempAddressFile(folder));
        QVERIFY(addresses.writeString(QStringLiteral("1001-1"), QStringLiteral("Street"), QStringLiteral("1 Quay St")));
        // Joins the bytes of the three files in a fixed order, so one comparison covers them all.
        // A missing file adds a marker instead of nothing, so a file that disappears or appears
        // changes the result.
        const auto filesNow = [&] {
            QByteArray all;
            for (const QString &name : {invoicing::InvoiceLineTexts::fileName(1), QStringLiteral("InvComments.ini"),
                                        QStringLiteral("TempAddr.ini")}) {
                const QString path = QDir(folder).filePath(name);
                all += tvtest::booksFileExists(path) ? tvtest::readBooksFile(path) : QByteArray("<none>");
            }
            return all;
        };
        const QByteArray before = filesNow();

        QByteArray atCommit;
        {
            // The callback records the files at the moment of the commit, before the deletion
            // returns. The braces end the simulated kill, so it does not affect the calls that
            // follow.
            tvtest::KilledAtCommit kill(app.database(), [&] { atCommit = filesNow(); });
            QVERIFY(!invoicing::deleteInvoiceLine(app.database(), 1, inv.key(), first).outcome.ok);
            // Makes sure the commit was reached; a deletion that failed earlier would also return
            // not ok.
            QVERIFY(kill.ran());
        }
        QCOMPARE(atCommit, before);
        QCOMPARE(app.count("INVDETAIL"), 2);
        {
            tvtest::KilledAtCommit kill(app.database(), [&] { atCommit = filesNow(); });
            QVERIFY(!invoicing::deleteInvoice(app.database(), 1, inv.key()).ok);
            // Needed here above all: atCommit still holds the bytes from the first block, so the
            // comparison below would pass even if the callback had not run again.
            QVERIFY(kill.ran());
        }
        QCOMPARE(atCommit, before);
        QCOMPARE(app.count("LQINVOICE"), 1);
        // Checked once more after both attempts, since a file could also have been changed after
        // the failed commit.
        QCOMPARE(filesNow(), before);

        // Once committed, the files follow.
        QVERIFY(invoicing::deleteInvoiceLine(app.database(), 1, inv.key(), first).outcome.ok);
        QCOMPARE(texts.read(inv.number, 1), QStringList{});
        QCOMPARE(texts.read(inv.number, 2), (QStringList{"two", "lines"}));
        const invoicing::Outcome deleted = invoicing::deleteInvoice(app.database(), 1, inv.key());
        QVERIFY(deleted.ok);
        // A successful deletion with its files cleared has nothing to report, so the message is
        // empty.
        QCOMPARE(deleted.message, QString());
        QCOMPARE(texts.read(inv.number, 2), QStringList{});
        QCOMPARE(invoicing::invoiceComment(folder, inv.number), QString());
        QVERIFY(!addresses.sectionExists(QStringLiteral("1001-1")));
    }
};

// As the class is defined in this source file, its moc output is included below; without it the
// meta-object code for Q_OBJECT would be missing at link time.
TV_TEST_CLASS(TestInvoicePosting)
#include "tst_invoiceposting.moc"
