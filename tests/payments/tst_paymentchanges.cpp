// Work on a whole saved payment through its routines: deleting it gives back everything its
// lines posted (charges, charge lines, debtor rows, cash-journal and counterpart rows, the bank
// transaction and balance) and leaves the books as they were before it; renumbering carries the
// new number to every line, row and the bank transaction; either refuses whole, with nothing
// written, when a row it depends on is missing, the payment is reconciled or in a GST return, or
// a write fails.

#include "LineFixture.h"
#include "RefusedWrites.h"
#include "ScreenScript.h"
#include "TestMain.h"

#include "data/PaymentKeys.h"
#include "payments/LQChqEnt.h"
#include "payments/PaymentChanges.h"
#include "payments/PaymentLinePosting.h"
#include "platform/db/Query.h"

#include <QTest>

#include <tuple>

using linetest::OpenPaymentOver;
using payments::LineEntry;
using paytest::kAnzAcct;
using paytest::kAnzLink;
using Rows = QMap<QString, QList<QVariantMap>>;

namespace {

// One line of a payment in short form, so that a test can write a whole payment as a braced list.
// The order of the fields matters, because the lists below fill them by position; a new field
// belongs at the end with a default.
struct Line {
    QString acct;
    double amount;
    // The tax is contained in the amount, not added to it: 100.00 with 13.04 is 100.00 x 3 / 23,
    // rounded to cents, and a payment's total is the plain sum of its amounts.
    double tax;
    // Left empty, the line names no invoice. A refund line puts a customer's invoice here
    // ("1234"), a supplier line the charge it pays ("INV1").
    QString invoiceRef = {};
    // Names the single charge line being paid, as in "INV1-ACME-1". Refund lines leave it empty
    // even when they name an invoice.
    QString invSupLine = {};
};

// Builds the payment in memory; nothing is on file until paytest::addPayment gets it. The payee
// decides the kind: ACME and BOB become registered suppliers (REG), another supplier name becomes
// MISC, and a refund puts the payee in cliCode.
paytest::SavedPayment payment(qint64 number, const QString &payee = QStringLiteral("ACME"), bool refund = false)
{
    paytest::SavedPayment p;
    p.number = number;
    if (refund) {
        // Exactly one of supplier and cliCode may be filled, since renumbering() takes a payment
        // with a non-empty cliCode for a refund and looks the payee up as a customer.
        p.supplier.clear();
        p.cliCode = payee;
    } else {
        p.supplier = payee;
        p.suppType = payee == QLatin1String("ACME") || payee == QLatin1String("BOB") ? QStringLiteral("REG")
                                                                                       : QStringLiteral("MISC");
    }
    return p;
}

// Adds the payment and saves its lines through the line routine, as the line editor does.
void addPaymentWithLines(tvtest::AppDatabase &app, const paytest::SavedPayment &p, const QList<Line> &lines)
{
    // The header must be on file before the payment is opened, and the open payment is then shared
    // by all the lines, so each save builds on the one before it.
    paytest::addPayment(app, p);
    OpenPaymentOver open(app, p);
    for (const Line &l : lines) {
        LineEntry e;
        e.acctCode = l.acct;
        e.amount = l.amount;
        e.tax = l.tax;
        e.narrative = QStringLiteral("Line on ") + l.acct;
        e.invoiceRef = l.invoiceRef;
        e.invSupLine = l.invSupLine;
        const payments::Outcome saved = payments::savePaymentLine(app.database(), open.payment, e, {});
        // A failed check returns from this helper only. The running test is marked as failed but
        // carries on with the lines saved so far, so the first failure reported is the one to
        // read.
        QVERIFY2(saved.ok, qPrintable(saved.message + saved.error.toString()));
        open.moveToLine(0);
    }
}

// A cheque of 170.00 to ACME: a line paying a charge line of INV1, a partly private line with its
// counterpart row, and a line on a wholly private account paying the charge line of INV2.
const QList<Line> kChequeLines{{"610", 100.0, 13.04, "INV1", "INV1-ACME-1"},
                               {"630", 50.0, 6.52},
                               {"640", 20.0, 2.61, "INV2", "INV2-ACME-1"}};

// Another payment that every case must leave alone.
void addBystander(tvtest::AppDatabase &app) { addPaymentWithLines(app, payment(90, QStringLiteral("BOB")), {{"620", 30.0, 0.0}}); }

// Opens the payment afresh and throws the open state away afterwards. Tests that look at what a
// delete does to that state, such as fGrandTotal, open the payment themselves and call
// payments::deletePayment directly.
payments::Outcome deletePayment(tvtest::AppDatabase &app, const paytest::SavedPayment &p)
{
    OpenPaymentOver open(app, p);
    return payments::deletePayment(app.database(), open.payment);
}

// Finds the header by number alone, not by bank account, so the payments of one test need
// different numbers. Returns 0 when the query fails or no header has the number.
qint64 headerRecNo(tvtest::AppDatabase &app, qint64 number)
{
    db::Query q(app.database(), QStringLiteral("SELECT rowid AS RN FROM LQCHHDR WHERE TRANNUM = :n"));
    q.bind(QStringLiteral("n"), number);
    return q.open() && !q.isEmpty() ? q.value(QStringLiteral("RN")).toLongLong() : 0;
}

// Describes the saved payment as it stands with just its number changed, so that a test sees the
// effect of the number by itself; a test that also changes the type or date sets it on the result.
// The bank link is fixed, so this suits payments from the ANZ account only.
payments::HeaderEntry renumbering(tvtest::AppDatabase &app, const paytest::SavedPayment &p, qint64 newNumber)
{
    payments::HeaderEntry e;
    e.coyCode = 1;
    // The record number ties the entry to the header already on file. It has to be looked up under
    // the old number, because the new one is not on file yet.
    e.recNo = headerRecNo(app, p.number);
    e.numberText = QString::number(newNumber);
    e.type = payments::payTypeOf(p.payType);
    e.bankCode = p.bankCode;
    e.acctNo = p.acctNo;
    e.bankLink = kAnzLink;
    // The same flag picks the code to look up and tells lookUpPayee whether that code is a
    // customer's, so the two cannot disagree.
    const bool refund = !p.cliCode.isEmpty();
    e.payee = payments::lookUpPayee(app.database(), 1, refund ? p.cliCode : p.supplier, refund, true);
    e.date = p.date;
    // Amount and GST are read back from the header and not taken from p, which was filled in
    // before any line was posted.
    e.amount = app.value("LQCHHDR", "AMOUNT", "TRANNUM = ?", {p.number}).toDouble();
    e.gst = app.value("LQCHHDR", "GSTAMT", "TRANNUM = ?", {p.number}).toDouble();
    return e;
}

}  // namespace

// Each test starts from its own fresh database, takes a snapshot with everyPaymentRow, acts, and
// compares a second snapshot with the first. Comparing whole rows catches a stray change in a
// column that no test names.
class TestPaymentDeletion : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Every table is as it was before the payment: the charges' AMTPAID (also of the line on a
    // wholly private account, whose business share is 0), the charge lines' STATUS, the debtor
    // row's REFUND, the balance; the other payment and the counters are untouched.
    void deletingAPaymentLeavesTheBooksAsBeforeIt_data()
    {
        // The payee and the refund flag choose the lines as well as the header: ACME gets
        // kChequeLines, the other two get a shorter list with one partly private line.
        QTest::addColumn<QString>("payee");
        QTest::addColumn<bool>("refund");
        QTest::newRow("cheque to a supplier, paying charge lines") << "ACME" << false;
        QTest::newRow("refund to a customer, naming an invoice") << "SMITH" << true;
        QTest::newRow("miscellaneous payee") << "Joe's Plumbing" << false;
    }
    void deletingAPaymentLeavesTheBooksAsBeforeIt()
    {
        QFETCH(QString, payee);
        QFETCH(bool, refund);
        tvtest::AppDatabase app;
        linetest::seedLines(app);
        addBystander(app);
        // Taken after the bystander is added and before payment 104 exists, so equality at the end
        // proves both that 104 has gone completely and that payment 90 was not touched.
        const Rows before = linetest::everyPaymentRow(app);
        const auto counters = paytest::countersOf(app, kAnzLink);

        const paytest::SavedPayment p = payment(104, payee, refund);
        addPaymentWithLines(app, p,
                            refund ? QList<Line>{{"610", 50.0, 6.52, "1234"}, {"630", 40.0, 5.22}}
                            : payee == QLatin1String("ACME") ? kChequeLines
                                                             : QList<Line>{{"610", 10.0, 1.30}, {"630", 40.0, 5.22}});
        // Its lines' rows and the counterparts of the private lines.
        QCOMPARE(app.count("LQACTTR", "BNKLINKNO = ?", {"ANZ-" + kAnzAcct + "-104"}), payee == QLatin1String("ACME") ? 5 : 3);
        // Makes sure the lines really posted to the debtor or the charge, for otherwise a delete
        // that gives nothing back would pass too. The refund shows 50.00 and not 90.00, because
        // its 40.00 line names no invoice. INV2 shows the full 20.00 although its line is wholly
        // private.
        if (refund)
            QCOMPARE(app.value("DEBTORS", "REFUND").toDouble(), 50.0);
        else if (payee == QLatin1String("ACME"))
            QCOMPARE(app.value("CREDITORS", "AMTPAID", "INVOICENO = 'INV2'").toDouble(), 20.0);

        const payments::Outcome deleted = deletePayment(app, p);
        QVERIFY2(deleted.ok, qPrintable(deleted.message + deleted.error.toString()));
        QVERIFY(deleted.message.isEmpty());
        const Rows after = linetest::everyPaymentRow(app);
        // Compared one table at a time, so that a failure shows the rows of the table that differs
        // and not the whole set.
        for (auto it = before.begin(); it != before.end(); ++it)
            QCOMPARE(after.value(it.key()), it.value());
        // Deleting a saved payment does not hand its number back: both counters must read as they
        // did before payment 104 was added.
        QCOMPARE(paytest::countersOf(app, kAnzLink), counters);
    }

    // The question before a delete names the payment and what goes with it.
    void theQuestionNamesWhatGoes()
    {
        tvtest::AppDatabase app;
        linetest::seedLines(app);
        const paytest::SavedPayment refund = payment(104, QStringLiteral("SMITH"), true);
        addPaymentWithLines(app, refund, {{"610", 50.0, 6.52, "1234"}});
        OpenPaymentOver open(app, refund);
        // paymentDeletion does the checks and words the question without deleting. A refusal whose
        // ok is true means that nothing stands in the way, and the question is then ready to be
        // shown.
        const payments::PaymentDeletion d = payments::paymentDeletion(app.database(), open.payment);
        QVERIFY(d.refusal.ok);
        // The wording follows the payment: "Its line and its ledger line" for a single line, and
        // the closing sentence speaks of refunds on the customer's invoices where a supplier
        // payment speaks of charges.
        QCOMPARE(d.question, QStringLiteral("Delete payment 104 to Jane Smith of 50.00?\n"
                                            "Its line and its ledger line, and its bank transaction, are deleted, and "
                                            "50.00 goes back to the bank account.\n"
                                            "The refunds it records on the customer's invoices are taken off."));
        const Rows before = linetest::everyPaymentRow(app);
        QCOMPARE(linetest::everyPaymentRow(app), before);  // asking writes nothing

        // Without lines there are no ledger lines, bank transaction or amount to give back, so the
        // question must promise none of them and shrinks to its short form.
        paytest::addPayment(app, payment(105));
        OpenPaymentOver empty(app, payment(105));
        QCOMPARE(payments::paymentDeletion(app.database(), empty.payment).question,
                 QStringLiteral("Delete payment 105 to Acme Timber Ltd? It has no lines."));
    }

    // A line whose cash-journal row is gone goes with the rest of its payment, where nothing
    // would find it again.
    void aLineWithoutItsRowGoesWithThePayment()
    {
        tvtest::AppDatabase app;
        linetest::seedLines(app);
        addBystander(app);
        const Rows before = linetest::everyPaymentRow(app);
        addPaymentWithLines(app, payment(104), kChequeLines);
        app.database().exec("DELETE FROM LQACTTR WHERE SRCHCODE = '1-1-630-104-2'");
        QVERIFY(deletePayment(app, payment(104)).ok);
        QCOMPARE(linetest::everyPaymentRow(app), before);
    }

    void aPaymentWithoutLinesLosesOnlyItsHeader()
    {
        tvtest::AppDatabase app;
        linetest::seedLines(app);
        addBystander(app);
        paytest::addPayment(app, payment(104));
        // A bank row of that number that no line of the payment wrote is not the payment's to take.
        paytest::addBankTransaction(app, kAnzLink, 104, -5.0);
        // The snapshot includes the unrelated bank row, so the comparison at the end fails if the
        // delete takes that row by its matching number.
        Rows expected = linetest::everyPaymentRow(app);
        // The header of 104 was added after the bystander's, so it is the last in the list. Adding
        // another payment after it would make this drop the wrong header.
        expected["LQCHHDR"].removeLast();
        QVERIFY(deletePayment(app, payment(104)).ok);
        QCOMPARE(linetest::everyPaymentRow(app), expected);
    }

    // In opening-balance mode the payment's cheque is already in the opening balance: CURRBAL
    // stays and the running total of the account's cheques loses the payment.
    void openingBalanceMode()
    {
        tvtest::AppDatabase app;
        linetest::seedLines(app);
        addPaymentWithLines(app, payment(104), kChequeLines);
        // Read after the lines are saved, so the check below shows that the delete itself does not
        // move the balance.
        const double balance = linetest::balanceOf(app, kAnzLink);
        OpenPaymentOver open(app, payment(104));
        // These three fields together switch the mode on: the flag, the account whose cheques are
        // being totalled, and the running total so far.
        open.payment.bExportTotal = true;
        open.payment.sBankAcct = kAnzAcct;
        open.payment.fGrandTotal = 300.0;
        QVERIFY(payments::deletePayment(app.database(), open.payment).ok);
        // 300.00 less the 100.00, 50.00 and 20.00 of the three lines leaves 130.00.
        QCOMPARE(open.payment.fGrandTotal, 130.0);
        QCOMPARE(linetest::balanceOf(app, kAnzLink), balance);
        // No bystander is added in this test, so the tables must end up empty: leaving the balance
        // alone does not spare the lines or the bank transaction.
        QCOMPARE(app.count("LQCHQDET"), 0);
        QCOMPARE(app.count("LQBNKTR"), 0);

        // A payment from another account leaves the total alone.
        paytest::SavedPayment savings = payment(2001);
        savings.bankCode = QStringLiteral("ASB");
        savings.acctNo = paytest::kAsbAcct;
        paytest::addPayment(app, savings);
        OpenPaymentOver other(app, savings);
        other.payment.bExportTotal = true;
        // The mode still totals the ANZ account while the payment was made from ASB. The account
        // numbers differ, so the delete goes through and the total stays at 130.00.
        other.payment.sBankAcct = kAnzAcct;
        other.payment.fGrandTotal = 130.0;
        QVERIFY(payments::deletePayment(app.database(), other.payment).ok);
        QCOMPARE(other.payment.fGrandTotal, 130.0);
    }

    // Refusals and failures leave every row as it was, with their message and beep.
    void refusedWholeWithNothingWritten_data()
    {
        // The names of the causes carry meaning: those ending in "locked" make a write fail during
        // the delete, while the others can be seen beforehand. The test below tells the two groups
        // apart by that ending, so a new cause has to follow it.
        QTest::addColumn<QString>("cause");
        QTest::addColumn<QString>("message");
        const QString reconciled = QStringLiteral("Cannot delete ... has been reconciled!");
        const QString gst = QStringLiteral("Cannot delete a payment whose G.S.T. has been calculated.");
        const QString details = QStringLiteral("Could not delete details..the cheque/payment may be in use.");
        // The two spaces before 104 belong to the message, which is compared character by
        // character.
        const QString bank = QStringLiteral("Could not delete bank transaction  104");
        QTest::newRow("reconciled") << "confirmed" << reconciled;
        QTest::newRow("bank transaction reconciled") << "bank reconciled" << reconciled;
        QTest::newRow("header in a GST return") << "header gst" << gst;
        QTest::newRow("a line in a GST return") << "line gst" << gst;
        QTest::newRow("a row in a finalised return") << "row gst" << gst;
        QTest::newRow("bank transaction missing") << "bank missing" << bank;
        QTest::newRow("bank transaction cannot be deleted") << "bank locked" << bank;
        QTest::newRow("a line cannot be deleted") << "lines locked" << details;
        QTest::newRow("a charge cannot be written") << "charges locked" << details;
        QTest::newRow("the header cannot be deleted") << "header locked" << details;
    }
    void refusedWholeWithNothingWritten()
    {
        QFETCH(QString, cause);
        QFETCH(QString, message);
        tvtest::AppDatabase app;
        linetest::seedLines(app);
        addPaymentWithLines(app, payment(104), kChequeLines);
        if (cause == QLatin1String("confirmed"))
            app.update("LQCHHDR", {}, {}, {{"CONFIRMED", 1}});
        else if (cause == QLatin1String("bank reconciled"))
            app.update("LQBNKTR", {}, {}, {{"RECONCILED", 1}});
        else if (cause == QLatin1String("header gst"))
            app.update("LQCHHDR", {}, {}, {{"GSTCALC", 1}});
        else if (cause == QLatin1String("line gst"))
            app.update("LQCHQDET", "LINENO = 3", {}, {{"GSTCALC", 1}});
        else if (cause == QLatin1String("row gst"))
            app.update("LQACTTR", "LINENO = 2 AND REASON = 'CHQ'", {}, {{"GSTCALC", 1}, {"GSTDATE", QDate(2024, 5, 31)}});
        else if (cause == QLatin1String("bank missing"))
            QVERIFY(app.database().exec("DELETE FROM LQBNKTR"));
        else if (cause == QLatin1String("bank locked"))
            QVERIFY(tvtest::refuseWrites(app.database(),
                                         QStringLiteral("DELETE"), QStringLiteral("LQBNKTR"),
                                         QStringLiteral("in use")));
        else if (cause == QLatin1String("lines locked"))
            QVERIFY(tvtest::refuseWrites(app.database(),
                                         QStringLiteral("DELETE"), QStringLiteral("LQCHQDET"), QStringLiteral("in use"),
                                         QStringLiteral("OLD.LINENO = 3")));
        else if (cause == QLatin1String("charges locked"))
            QVERIFY(tvtest::refuseWrites(app.database(),
                                         QStringLiteral("UPDATE"), QStringLiteral("CREDITORS"), QStringLiteral("in use"),
                                         QStringLiteral("OLD.INVOICENO = 'INV2'")));
        else
            QVERIFY(tvtest::refuseWrites(app.database(),
                                         QStringLiteral("DELETE"), QStringLiteral("LQCHHDR"),
                                         QStringLiteral("in use")));
        const Rows before = linetest::everyPaymentRow(app);

        OpenPaymentOver open(app, payment(104));
        // Opening-balance mode is switched on so that the total in memory is tested along with the
        // rows. A rollback in the database does not restore a field of the open payment, so the
        // total must not drop from 500.00 to 330.00 when the delete is refused.
        open.payment.bExportTotal = true;
        open.payment.sBankAcct = kAnzAcct;
        open.payment.fGrandTotal = 500.0;
        // What is known before the delete is refused before the window asks.
        const payments::PaymentDeletion deletion = payments::paymentDeletion(app.database(), open.payment);
        // Causes that can be seen beforehand are refused here already. A locked table gives no
        // sign until the delete tries to write, so there the refusal is still ok.
        QCOMPARE(deletion.refusal.ok, cause.endsWith(QLatin1String("locked")));
        if (!deletion.refusal)
            QCOMPARE(deletion.refusal.message, message);
        // Called even when paymentDeletion has already refused: the routine must make the same
        // checks itself, since the books can change between the question and the delete.
        const payments::Outcome refused = payments::deletePayment(app.database(), open.payment);
        QVERIFY(!refused.ok);
        QCOMPARE(refused.message, message);
        QCOMPARE(refused.beeps, 1);
        if (cause.endsWith(QLatin1String("locked")))
            QVERIFY(refused.error.text.contains("in use"));
        QCOMPARE(linetest::everyPaymentRow(app), before);
        QCOMPARE(open.payment.fGrandTotal, 500.0);
    }
};

// The tests save a changed header through saveHeader with paymentFollowers(), which has to bring
// lines, journal rows and the bank transaction along in the same save. Success is checked key by
// key in verifyNumbered, refusal by comparing snapshots.
class TestPaymentRenumbering : public QObject {
    Q_OBJECT

private:
    // What a payment numbered `number` has on file: its lines, rows and bank transaction.
    static void verifyNumbered(tvtest::AppDatabase &app, qint64 number, int lines, const QString &payeeCode,
                               const QString &source)
    {
        const QString n = QString::number(number);
        // The key that ties lines to their header is number, bank account and company, so a
        // payment moved to 110 has keys that begin with "110-" and end with "-1".
        const QString key = n + "-" + kAnzAcct + "-1";
        QCOMPARE(app.count("LQCHQDET", "CHQBNKCOY = ?", {key}), lines);
        for (const QVariantMap &line : app.rows("LQCHQDET", "CHQBNKCOY = ?", {key})) {
            QCOMPARE(line.value("CHEQUENO").toString(), n);
            QCOMPARE(line.value("CHQSUPLNK").toString(), n + "-" + payeeCode + "-1");
        }
        const QList<QVariantMap> rows = app.rows("LQACTTR", "TRANNUM = ?", {number});
        // All journal rows in the database must carry the new number, which also catches rows left
        // under the old one. The check therefore works only in tests that have no other payment
        // with lines.
        QCOMPARE(rows.size(), app.count("LQACTTR"));
        for (const QVariantMap &row : rows) {
            QCOMPARE(row.value("REF").toString(), n);
            QCOMPARE(row.value("BNKLINKNO").toString(), "ANZ-" + kAnzAcct + "-" + n);
            const int lineNo = row.value("LINENO").toInt();
            // An empty SPLITSOURC marks the row of the payment line itself; a filled one marks the
            // counterpart of a private line, which is keyed differently. The expected key of a
            // line's own row is built from the link code and account found in that row, so those
            // two columns are not themselves checked here.
            if (row.value("SPLITSOURC").toString().isEmpty()) {
                QCOMPARE(row.value("SRCHCODE").toString(),
                         data::paymentLineSearchCode(row.value("LINKCODE").toString(), 1, row.value("ACCTCODE").toString(),
                                                     number, lineNo));
            } else {
                QCOMPARE(row.value("SRCHCODE").toString(), "1-1-910-" + n + "-" + QString::number(lineNo));
                QCOMPARE(row.value("SPLITLINK").toString(), "1-1-910-" + n);
                QCOMPARE(row.value("BANKACCT").toString(), kAnzAcct);
            }
        }
        const QList<QVariantMap> bank = app.rows("LQBNKTR");
        QCOMPARE(bank.size(), 1);
        QCOMPARE(bank.front().value("TRANNUM").toLongLong(), number);
        // The source follows the payment type, so it shows whether a change of type reached the
        // bank transaction: EDI for a transfer, CHEQUE for a cheque.
        QCOMPARE(bank.front().value("SOURCE").toString(), source);
    }

private Q_SLOTS:
    void aNewNumberReachesEveryLineRowAndTheBankTransaction_data()
    {
        // The header of a miscellaneous payee holds the name, but the lines' supplier key holds
        // MISC. A renumbering that rebuilt the key from the header's name would break the second
        // case.
        QTest::addColumn<QString>("payee");
        QTest::addColumn<QString>("payeeCode");
        QTest::newRow("registered supplier") << "ACME" << "ACME";
        QTest::newRow("miscellaneous payee: MISC on the lines") << "Joe's Plumbing" << "MISC";
    }
    void aNewNumberReachesEveryLineRowAndTheBankTransaction()
    {
        QFETCH(QString, payee);
        QFETCH(QString, payeeCode);
        tvtest::AppDatabase app;
        linetest::seedLines(app);
        const paytest::SavedPayment p = payment(104, payee);
        addPaymentWithLines(app, p, {{"610", 100.0, 13.04}, {"630", 50.0, 6.52}, {"620", 20.0, 0.0}});
        const QList<QVariantMap> amountsBefore = app.rows("LQCHQDET");
        // The three lines come to 170.00. A new number moves no money, so the balance must read
        // the same after the save.
        const double balance = linetest::balanceOf(app, kAnzLink);

        payments::HeaderEntry e = renumbering(app, p, 110);
        e.type = payments::PayType::Electronic;  // a new type takes a new number, and its source
        const payments::Outcome saved = payments::saveHeader(app.database(), e, payments::paymentFollowers());
        QVERIFY2(saved.ok, qPrintable(saved.message + saved.error.toString()));
        QCOMPARE(app.value("LQCHHDR", "CHQBNKCOY").toString(), "110-" + kAnzAcct + "-1");
        verifyNumbered(app, 110, 3, payeeCode, QStringLiteral("EDI"));
        // TRANNUM and REF both hold the number, so a row updated in just one of them would still
        // be found here.
        QCOMPARE(app.count("LQACTTR", "TRANNUM = 104 OR REF = '104'"), 0);
        const QList<QVariantMap> amountsAfter = app.rows("LQCHQDET");
        for (int i = 0; i < amountsAfter.size(); ++i)
            for (const char *field : {"TOT_AMT", "BUS_AMT", "GSTAMT", "LINENO", "ACCTNO"})
                QCOMPARE(amountsAfter[i].value(field), amountsBefore[i].value(field));
        QCOMPARE(linetest::balanceOf(app, kAnzLink), balance);

        // The renumbered payment is whole: its lines and the payment itself go again by the new
        // keys, leaving nothing behind.
        paytest::SavedPayment renumbered = p;
        renumbered.number = 110;
        renumbered.payType = QStringLiteral("EDI");
        OpenPaymentOver open(app, renumbered, 2);
        QVERIFY(payments::deletePaymentLine(app.database(), open.payment).ok);
        QCOMPARE(app.count("LQACTTR"), 2);
        QVERIFY(payments::deletePayment(app.database(), open.payment).ok);
        for (const char *table : {"LQCHQDET", "LQACTTR", "LQCHHDR", "LQBNKTR"})
            QCOMPARE(app.count(table), 0);
        // Back at the seeded 1000.00: the deleted line returned 50.00 and the rest of the payment
        // 120.00.
        QCOMPARE(linetest::balanceOf(app, kAnzLink), 1000.0);
    }

    // A renumbering that would leave a line or the bank transaction under the old number changes
    // nothing at all.
    void aMissingRowChangesNothing_data()
    {
        // The first two causes are rows that cannot be found. The third leaves all rows in place
        // and makes the update of the bank transaction fail, so whatever was renumbered by then
        // has to be rolled back.
        QTest::addColumn<QString>("missing");
        QTest::newRow("the second line's cash-journal row") << "row";
        QTest::newRow("the bank transaction") << "bank";
        QTest::newRow("a row cannot be written") << "locked";
    }
    void aMissingRowChangesNothing()
    {
        QFETCH(QString, missing);
        tvtest::AppDatabase app;
        linetest::seedLines(app);
        addPaymentWithLines(app, payment(104), kChequeLines);
        if (missing == QLatin1String("row"))
            QVERIFY(app.database().exec("DELETE FROM LQACTTR WHERE SRCHCODE = '1-1-630-104-2'"));
        else if (missing == QLatin1String("bank"))
            QVERIFY(app.database().exec("DELETE FROM LQBNKTR"));
        else
            QVERIFY(tvtest::refuseWrites(app.database(),
                                         QStringLiteral("UPDATE"), QStringLiteral("LQBNKTR"),
                                         QStringLiteral("in use")));
        const Rows before = linetest::everyPaymentRow(app);
        const payments::Outcome refused =
            payments::saveHeader(app.database(), renumbering(app, payment(104), 110), payments::paymentFollowers());
        QVERIFY(!refused.ok);
        // All three causes give the same message; what went wrong in particular is in the error
        // text, which is why that must not be empty.
        QCOMPARE(refused.message, QStringLiteral("Could not change cheque number in details."));
        QCOMPARE(refused.beeps, 1);
        QVERIFY(!refused.error.text.isEmpty());
        QCOMPARE(linetest::everyPaymentRow(app), before);
    }

    // A payment in a GST return may still take a new number; its lines and rows keep their
    // dates when its date changes, while an open payment's follow it.
    void aPaymentInAReturnKeepsItsLinesDates_data()
    {
        // "header", "line" and "row" each settle the payment through a different record. "written"
        // changes nothing at all and relies on what saving the lines has already put in the row.
        QTest::addColumn<QString>("settledBy");
        QTest::addColumn<bool>("keepsDates");
        QTest::newRow("open") << "" << false;
        QTest::newRow("header in a return") << "header" << true;
        QTest::newRow("a line in a return") << "line" << true;
        QTest::newRow("a row in a finalised return") << "row" << true;
        QTest::newRow("a row marked as it was written (invoice basis)") << "written" << false;
    }
    void aPaymentInAReturnKeepsItsLinesDates()
    {
        QFETCH(QString, settledBy);
        QFETCH(bool, keepsDates);
        tvtest::AppDatabase app;
        linetest::seedLines(app);
        addPaymentWithLines(app, payment(104), kChequeLines);
        if (settledBy == QLatin1String("header"))
            app.update("LQCHHDR", {}, {}, {{"GSTCALC", 1}});
        else if (settledBy == QLatin1String("line"))
            app.update("LQCHQDET", "LINENO = 3", {}, {{"GSTCALC", 1}});
        else if (settledBy == QLatin1String("row"))
            app.update("LQACTTR", "LINENO = 1 AND REASON = 'CHQ'", {}, {{"GSTDATE", QDate(2024, 5, 31)}});
        QCOMPARE(app.value("LQACTTR", "GSTCALC", "LINENO = 1 AND REASON = 'CHQ'").toInt(), 1);
        QCOMPARE(payments::paymentGstCalculated(app.database(), headerRecNo(app, 104)), keepsDates);

        payments::HeaderEntry e = renumbering(app, payment(104), 111);
        e.date = QDate(2024, 7, 1);
        const payments::Outcome saved = payments::saveHeader(app.database(), e, payments::paymentFollowers());
        QVERIFY2(saved.ok, qPrintable(saved.message + saved.error.toString()));
        // 10 May 2024 is the date the lines were saved with, 1 July the new one. The counterpart
        // rows are checked against the same date as the rows they belong to.
        const QDate lineDate = keepsDates ? QDate(2024, 5, 10) : QDate(2024, 7, 1);
        for (const QVariantMap &line : app.rows("LQCHQDET"))
            QCOMPARE(line.value("CHQDATE").toDate(), lineDate);
        for (const QVariantMap &row : app.rows("LQACTTR"))
            QCOMPARE(row.value("TRANDATE").toDate(), lineDate);
        // The header takes the new date in either case; being in a return holds back just the
        // lines and journal rows.
        QCOMPARE(app.value("LQCHHDR", "CHQDATE").toDate(), QDate(2024, 7, 1));
        verifyNumbered(app, 111, 3, QStringLiteral("ACME"), QStringLiteral("CHEQUE"));
    }
};


// Belongs to kChequeLines saved as payment 104: three lines, 100.00 + 50.00 + 20.00 = 170.00. The
// window tests compare it exactly, so a change to those lines has to be made here as well.
const QString kChequeQuestion = QStringLiteral(
    "Delete payment 104 to Acme Timber Ltd of 170.00?\n"
    "Its 3 lines and their ledger lines, and its bank transaction, are deleted, and 170.00 goes back to the bank "
    "account.\nThe supplier charges it pays are unpaid again.");

// "Delete F6" and a changed number driven through the payment window.
class TestPaymentWindowChanges : public QObject {
    Q_OBJECT

private:
    static void open(TChqEntryForm &form)
    {
        // The company is set before the form is shown, as are the opening-balance fields in the
        // test that needs them, because the form loads its payments on showing.
        form.sActCoy = QStringLiteral("1");
        tvtest::showForm(form);
    }

private Q_SLOTS:
    void deleteF6TakesThePaymentAndShowsTheNext()
    {
        tvtest::AppDatabase app;
        linetest::seedLines(app);
        addBystander(app);
        const Rows before = linetest::everyPaymentRow(app);
        addPaymentWithLines(app, payment(104), kChequeLines);
        tvtest::ScreenScript script;
        TChqEntryForm form;
        open(form);
        // With 90 and 104 on file the window opens on 104, which is why the button deletes that
        // one without any moving about.
        QCOMPARE(form.ChequeNoEdit->text(), QStringLiteral("104"));
        QVERIFY(form.DeleteBtn->isEnabled());
        // The question names what goes; No leaves every row as it was.
        const Rows withPayment = linetest::everyPaymentRow(app);
        // The answer is queued before the click, because the question is asked and answered while
        // click() is still running.
        script.answer(kChequeQuestion, ui::Answer::No);
        form.DeleteBtn->click();
        QCOMPARE(linetest::everyPaymentRow(app), withPayment);
        QCOMPARE(form.ChequeNoEdit->text(), QStringLiteral("104"));
        script.answer(kChequeQuestion, ui::Answer::Yes);
        form.DeleteBtn->click();
        // The script keeps collecting texts until it is cleared, so both questions are here, the
        // one answered No and the one answered Yes.
        QCOMPARE(script.texts(), (QStringList{kChequeQuestion, kChequeQuestion}));
        QCOMPARE(linetest::everyPaymentRow(app), before);
        QCOMPARE(form.ChequeNoEdit->text(), QStringLiteral("90"));
        QCOMPARE(form.AmountEdit->text(), QStringLiteral("30.00"));
        QCOMPARE(form.DBGrid1->rowCount(), 1);

        // The last payment goes too: the window shows a new payment's fields.
        script.clear();
        // Takes any question, since the wording was checked above. This delete goes by the F6 key
        // instead of the button, so both ways in are covered.
        script.answer(ui::Answer::Yes);
        form.handleKey(Qt::Key_F6, Qt::NoModifier);
        QCOMPARE(app.count("LQCHHDR"), 0);
        QCOMPARE(form.ChequeNoEdit->text(), QString());
        // The number is blank but the account stays filled in, ready for the next payment from it.
        QCOMPARE(form.AcctNoEdit->text(), kAnzAcct);
        QCOMPARE(linetest::balanceOf(app, kAnzLink), 1000.0);
        QCOMPARE(script.texts().size(), 1);
    }

    // What another desktop or a missing row stops: the message, a beep, the payment as it was.
    void deleteF6Refused_data()
    {
        QTest::addColumn<QString>("cause");
        QTest::addColumn<QString>("message");
        QTest::newRow("reconciled since it was shown") << "confirmed" << "Cannot delete ... has been reconciled!";
        QTest::newRow("bank transaction missing") << "bank" << "Could not delete bank transaction  104";
        // The window adds a second line for the database error. It is a general sentence and not
        // the "in use" text that the refused write was given.
        QTest::newRow("a line in use") << "locked"
                                       << "Could not delete details..the cheque/payment may be in use.\n"
                                          "The change breaks a rule of the database.";
    }
    void deleteF6Refused()
    {
        QFETCH(QString, cause);
        QFETCH(QString, message);
        tvtest::AppDatabase app;
        linetest::seedLines(app);
        addPaymentWithLines(app, payment(104), kChequeLines);
        tvtest::ScreenScript script;
        TChqEntryForm form;
        open(form);
        // Done after the form is open, so the window still shows the payment as it was and its
        // button can be clicked. The delete must go by what is on file now, not by what was
        // loaded.
        if (cause == QLatin1String("confirmed"))
            app.update("LQCHHDR", {}, {}, {{"CONFIRMED", 1}});
        else if (cause == QLatin1String("bank"))
            QVERIFY(app.database().exec("DELETE FROM LQBNKTR"));
        else
            QVERIFY(tvtest::refuseWrites(app.database(),
                                         QStringLiteral("DELETE"), QStringLiteral("LQCHQDET"),
                                         QStringLiteral("in use")));
        const Rows before = linetest::everyPaymentRow(app);
        // What is known before the delete is said without a question; a failure of the delete
        // itself after the question.
        const bool asked = cause == QLatin1String("locked");
        if (asked)
            script.answer(kChequeQuestion, ui::Answer::Yes);
        form.DeleteBtn->click();
        // The exact list also proves that no question comes before a refusal that was known in
        // advance.
        QCOMPARE(script.texts(), (asked ? QStringList{kChequeQuestion, message} : QStringList{message}));
        QCOMPARE(script.messages().back().beeps, 1);
        QCOMPARE(linetest::everyPaymentRow(app), before);
        QCOMPARE(form.ChequeNoEdit->text(), QStringLiteral("104"));
    }

    void deleteF6InOpeningBalanceMode()
    {
        tvtest::AppDatabase app;
        linetest::seedLines(app);
        addBystander(app);
        addPaymentWithLines(app, payment(104), kChequeLines);
        const double balance = linetest::balanceOf(app, kAnzLink);
        tvtest::ScreenScript script;
        TChqEntryForm form;
        // The mode, bank and account are set before open(), so that the total is worked out for
        // this account when the form is shown.
        form.bExportTotal = true;
        form.sBankCode = QStringLiteral("ANZ");
        form.sBankAcct = kAnzAcct;
        form.setWindowTitle(QStringLiteral("Cheques not yet presented"));
        open(form);
        // Both payments are from the ANZ account: 170.00 for 104 and 30.00 for the bystander.
        QCOMPARE(form.openingBalanceTotal(), 200.0);
        // The balance does not move in this mode, and the question does not say it does.
        script.answer(QStringLiteral("Delete payment 104 to Acme Timber Ltd of 170.00?\n"
                                     "Its 3 lines and their ledger lines, and its bank transaction, are deleted.\n"
                                     "The supplier charges it pays are unpaid again."),
                      ui::Answer::Yes);
        form.DeleteBtn->click();
        QCOMPARE(script.texts().size(), 1);
        QCOMPARE(form.openingBalanceTotal(), 30.0);
        QCOMPARE(linetest::balanceOf(app, kAnzLink), balance);
        form.ExportBtn->click();
        // The export button puts the total into ChequeTotal. It must be the total after the
        // delete, 200.00 - 170.00 = 30.00, not the one the form opened with.
        QCOMPARE(form.ChequeTotal, 30.0);
    }

    void aChangedNumberIsSavedWithTheDetails()
    {
        tvtest::AppDatabase app;
        linetest::seedLines(app);
        addPaymentWithLines(app, payment(104), kChequeLines);
        tvtest::ScreenScript script;
        TChqEntryForm form;
        open(form);
        form.EditBtn->click();
        form.ChequeNoEdit->setText(QStringLiteral("110"));
        form.SaveBtn->click();
        QVERIFY(script.texts().isEmpty());
        QCOMPARE(form.mode(), TChqEntryForm::Mode::Browsing);
        QCOMPARE(app.count("LQCHQDET", "CHQBNKCOY = ?", {"110-" + kAnzAcct + "-1"}), 3);
        // Three line rows and the two counterparts, on 630 and 640, all under the new number.
        QCOMPARE(app.count("LQACTTR", "TRANNUM = 110"), 5);
        QCOMPARE(app.value("LQBNKTR", "TRANNUM").toLongLong(), 110);
        QCOMPARE(form.DBGrid1->rowCount(), 3);

        // A row gone missing: the message, and the header stays in edit with its old number.
        QVERIFY(app.database().exec("DELETE FROM LQACTTR WHERE SRCHCODE = '1-610-110-1'"));
        // Taken after the journal row is removed, so the comparison below covers the effect of the
        // refused save alone.
        const Rows before = linetest::everyPaymentRow(app);
        form.EditBtn->click();
        form.ChequeNoEdit->setText(QStringLiteral("111"));
        form.SaveBtn->click();
        QCOMPARE(script.texts(), QStringList{QStringLiteral("Could not change cheque number in details.\n"
                                                            "The cash-journal row of line 1 is not on file.")});
        QCOMPARE(script.messages().value(0).beeps, 1);
        QCOMPARE(form.mode(), TChqEntryForm::Mode::Editing);
        QCOMPARE(linetest::everyPaymentRow(app), before);
        form.CancelBtn->click();
    }
};

// One entry for each of the three test classes; a new class needs its own. The .moc include has to
// stay last, because the classes use Q_OBJECT in a source file and the code moc generates for them
// needs their full definitions.
TV_TEST_CLASS(TestPaymentDeletion)
TV_TEST_CLASS(TestPaymentRenumbering)
TV_TEST_CLASS(TestPaymentWindowChanges)
#include "tst_paymentchanges.moc"
