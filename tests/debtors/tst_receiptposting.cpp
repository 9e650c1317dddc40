// Saving and deleting a receipt with everything it touches: the receipts row, its cash-journal
// line, the invoice's amount paid, the customer's and the job's year-to-date paid and the
// customer's receipt counter, each action whole or not at all; numbering by PAYREF taken inside
// the save; edits that move a payment between invoices, jobs and kinds; supplier refunds numbered
// by the supplier's counter.

#include "DebtorFixture.h"
#include "Desktops.h"
#include "RefusedWrites.h"
#include "TestMain.h"

#include "debtors/ReceiptPosting.h"
#include "platform/db/Schema.h"

#include <QTest>

using namespace debtors;
using tvtest::DebtorFixture;

namespace {

// Builds a customer payment by SMITH, by cheque, dated 14 July 2024. Tests override only the
// fields they are about, so a changed default here moves expected values elsewhere: the date is
// checked again after edits, and the double space in the narrative is part of the expected DESC of
// the cash-journal line.
ReceiptInput payment(const QString &invoiceNo, double amount, double gst, const QString &acct = QStringLiteral("200"))
{
    ReceiptInput in;
    in.payerCode = QStringLiteral("SMITH");
    in.invoiceNo = invoiceNo;
    in.acctCode = acct;
    in.date = QDate(2024, 7, 14);
    in.amount = amount;
    in.gst = gst;
    in.narrative = QStringLiteral("Payment for  Goods ") + invoiceNo;
    in.payMethod = QStringLiteral("CHQ");
    return in;
}

// Same payment, but against invoice 1009 and tied to a job, so that a save also has to move the
// job's paid total. The tax is zero, which leaves the tests built on it to look at amounts alone.
ReceiptInput jobPayment(double amount)
{
    ReceiptInput in = payment(QStringLiteral("1009"), amount, 0.0);
    in.jobNo = QStringLiteral("SMITH-1");
    in.jobLink = QStringLiteral("SMITH-1-1");
    return in;
}

// Saves for company 1 and gives back the record number, or 0 when the save is refused or fails, so
// a test can write save(...) > 0 to demand success. A recNo of 0 adds a receipt and any other
// edits that one. The reason for a failure goes to the test log; tests that check the reason call
// saveReceipt directly.
qint64 save(DebtorFixture &app, qint64 recNo, const ReceiptInput &in, EditNumbering numbering = EditNumbering::Renumber)
{
    qint64 saved = 0;
    const Outcome outcome = saveReceipt(app.database(), 1, recNo, in, numbering, &saved);
    if (!outcome.ok)
        qWarning() << outcome.text();
    return outcome.ok ? saved : 0;
}

// Both readers take the first row of their table, which is only meaningful while the test holds a
// single receipt. On an empty table, value(0) yields an empty map instead of failing, so the
// fields then read as empty strings and zeros.
QVariantMap receipt(DebtorFixture &app) { return app.rows(QStringLiteral("TRANJOU")).value(0); }
QVariantMap line(DebtorFixture &app) { return app.rows(QStringLiteral("LQACTTR")).value(0); }

}  // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot of the same name
// ending in _data, if there is one. Each test builds its own DebtorFixture, so numbers start
// afresh: SMITH's PAYREF stands at 41 and the first receipt saved for him gets 42.
class TestReceiptPosting : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void newPaymentWritesEveryTable()
    {
        DebtorFixture app;
        QVERIFY(save(app, 0, payment(QStringLiteral("1005"), 230.0, 30.0)) > 0);

        const QVariantMap r = receipt(app);
        // REF is payer, account, invoice and number joined by dashes. The number is PAYREF plus
        // one, 41 + 1 = 42, and PAYREF is left at 42 by the same save.
        QCOMPARE(r.value("REF").toString(), QStringLiteral("SMITH-200-1005-42"));
        QCOMPARE(r.value("PAYEE").toString(), QStringLiteral("C"));
        QCOMPARE(r.value("CLICODE").toString(), QStringLiteral("SMITH"));
        QCOMPARE(r.value("CLIENTCOY").toString(), QStringLiteral("SMITH-1"));
        QCOMPARE(r.value("COYCODE").toString(), QStringLiteral("1"));
        // A customer payment leaves the supplier key empty; a refund fills it, and an edit that
        // changes the kind has to set or clear it.
        QCOMPARE(r.value("SUPPCOY").toString(), QString());
        QCOMPARE(r.value("BANKLINK").toString(), QStringLiteral("0-0-0"));
        QCOMPARE(r.value("BNKTRNLNK").toString(), QStringLiteral("0-0-0"));
        QCOMPARE(r.value("DEPOSITED").toLongLong(), 0);
        QCOMPARE(r.value("GSTCALC").toLongLong(), 0);
        // A renumbering save of a customer payment leaves TRANNO at 0, so its number stands in REF
        // and on the cash-journal line. KeepNumber saves and supplier refunds do store it here.
        QCOMPARE(r.value("TRANNO").toLongLong(), 0);
        QCOMPARE(r.value("LINKCODE").toString(), QStringLiteral("1-1"));
        QCOMPARE(r.value("AMOUNT").toDouble(), 230.0);
        QCOMPARE(r.value("GSTAMT").toDouble(), 30.0);
        QCOMPARE(r.value("PAYMETHOD").toString(), QStringLiteral("CHQ"));
        QCOMPARE(r.value("PAY_DATE").toDate(), QDate(2024, 7, 14));

        const QVariantMap l = line(app);
        // The line finds its receipt by SRCHCODE, which equals the receipt's REF. The two must
        // change together on an edit, or the line would no longer match its receipt.
        QCOMPARE(l.value("SRCHCODE").toString(), QStringLiteral("SMITH-200-1005-42"));
        QCOMPARE(l.value("TRANNUM").toLongLong(), 42);
        QCOMPARE(l.value("REF").toString(), QStringLiteral("42"));
        QCOMPARE(l.value("CLIENTCODE").toString(), QStringLiteral("SMITH"));
        QCOMPARE(l.value("TRANTYPE").toString(), QStringLiteral("I"));
        QCOMPARE(l.value("GSTTYPE").toString(), QStringLiteral("N"));
        QCOMPARE(l.value("REASON").toString(), QStringLiteral("PAY"));
        QCOMPARE(l.value("FULLCODE").toString(), QStringLiteral("1-1-200"));
        QCOMPARE(l.value("BRANCH").toLongLong(), 1);
        // DESC is put together from the invoice number and the narrative as typed, with its double
        // space kept.
        QCOMPARE(l.value("DESC").toString(), QStringLiteral("Invoice No. 1005 Payment for  Goods 1005"));
        QCOMPARE(l.value("AMOUNT").toDouble(), 230.0);
        QCOMPARE(l.value("BUSAMT").toDouble(), 230.0);
        QCOMPARE(l.value("GSTAMT").toDouble(), 30.0);
        QCOMPARE(l.value("HASGST").toLongLong(), 1);
        QCOMPARE(l.value("GSTCALC").toLongLong(), 1);  // invoice basis: settled when invoiced
        QCOMPARE(l.value("HASBNKACCT").toLongLong(), 0);
        QCOMPARE(l.value("BNKLINKNO").toString(), QStringLiteral("0-0-0"));

        // The same 230.00 has to show in three places: on the receipt, in the invoice's amount
        // paid and in the customer's paid to date.
        QCOMPARE(app.amtPaid(1005), 230.0);
        QCOMPARE(app.ledgerPaid(QStringLiteral("SMITH")), 230.0);
        QCOMPARE(app.payRef(QStringLiteral("SMITH")), 42);
    }

    void settlementOfTheLineByBasis_data()
    {
        // The first three columns set up the company and the receipt; the last three are the
        // values expected in the tables, which QTEST looks up by column name.
        QTest::addColumn<QString>("basis");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("zeroRated");
        QTest::addColumn<int>("gstCalc");
        QTest::addColumn<int>("hasGst");
        QTest::addColumn<double>("gst");
        QTest::newRow("invoice") << "I" << true << false << 1 << 1 << 30.0;
        QTest::newRow("hybrid") << "H" << true << false << 1 << 1 << 30.0;
        QTest::newRow("payments") << "P" << true << false << 0 << 1 << 30.0;
        // Its zero-rated invoice counts in the return, so the line is settled as any receipt's.
        QTest::newRow("zero rated") << "I" << true << true << 1 << 0 << 0.0;
        // A company without GST stores none (a tax typed there is refused).
        QTest::newRow("no GST") << "I" << false << false << 0 << 0 << 0.0;
    }
    void settlementOfTheLineByBasis()
    {
        QFETCH(QString, basis);
        QFETCH(bool, enabled);
        QFETCH(bool, zeroRated);
        DebtorFixture app;
        app.setGstBasis(basis, enabled);
        // The zero-rated row also passes a tax of 30.00 here and expects 0.00 stored, so it shows
        // that the save drops the tax itself and does not rely on the caller to clear it. Only the
        // company without GST gets an input of 0.00, since any other tax is refused there.
        ReceiptInput in = payment(QStringLiteral("1005"), 230.0, enabled ? 30.0 : 0.0);
        in.zeroRated = zeroRated;
        QVERIFY(save(app, 0, in) > 0);
        QTEST(int(line(app).value("GSTCALC").toLongLong()), "gstCalc");
        QTEST(int(line(app).value("HASGST").toLongLong()), "hasGst");
        QTEST(line(app).value("GSTAMT").toDouble(), "gst");
        QTEST(receipt(app).value("GSTAMT").toDouble(), "gst");
        QCOMPARE(receipt(app).value("ZERORATED").toLongLong(), zeroRated ? 1 : 0);
    }

    void businessShareOfADomesticAccount()
    {
        DebtorFixture app;
        // 60% of 115.00 is a business part of 69.00, and at 15% the tax contained in it is 69.00 x
        // 15 / 115 = 9.00. The tax is taken out of an amount that includes it, not added on top.
        QCOMPARE(proposedReceiptTax(115.0, 60, 15.0, true, false), 9.0);
        QVERIFY(save(app, 0, payment(QStringLiteral("1005"), 115.0, 9.0, QStringLiteral("210"))) > 0);
        QCOMPARE(line(app).value("BUSAMT").toDouble(), 69.0);
        QCOMPARE(line(app).value("GSTAMT").toDouble(), 9.0);
        // Wholly private: no business part and no tax.
        QCOMPARE(proposedReceiptTax(115.0, 0, 15.0, true, false), 0.0);
        // A tax of 15.00 is typed on purpose: the save accepts it and stores 0.00 on the line,
        // because account 220 has no business part to carry it.
        QVERIFY(save(app, 0, payment(QStringLiteral("1005"), 115.0, 15.0, QStringLiteral("220"))) > 0);
        // Three receipts are stored by the end of this test, so the later lines are picked by
        // account; line() would still return the first row.
        const QVariantMap privateLine = app.rows(QStringLiteral("LQACTTR"), QStringLiteral("ACCTCODE = '220'")).value(0);
        QCOMPARE(privateLine.value("BUSAMT").toDouble(), 0.0);
        QCOMPARE(privateLine.value("GSTAMT").toDouble(), 0.0);
        // An account without GST carries none, and its line is not marked as carrying any.
        QVERIFY(save(app, 0, payment(QStringLiteral("1005"), 100.0, 13.04, QStringLiteral("300"))) > 0);
        const QVariantMap interest = app.rows(QStringLiteral("LQACTTR"), QStringLiteral("ACCTCODE = '300'")).value(0);
        QCOMPARE(interest.value("GSTAMT").toDouble(), 0.0);
        QCOMPARE(interest.value("HASGST").toLongLong(), 0);
    }

    // PAYREF 41: the receipt takes 42; an edit renumbers it to 43, its line keeping TRANNUM 42.
    void editRenumbersTheReceipt()
    {
        DebtorFixture app;
        const qint64 recNo = save(app, 0, payment(QStringLiteral("1005"), 100.0, 13.04));
        QVERIFY(recNo > 0);
        QCOMPARE(receipt(app).value("REF").toString(), QStringLiteral("SMITH-200-1005-42"));
        QCOMPARE(app.payRef(QStringLiteral("SMITH")), 42);

        // The edit must return the record number it was given: the receipt is changed in place,
        // not deleted and added again. The counts of 1 for both tables check the same from the
        // other side.
        QCOMPARE(save(app, recNo, payment(QStringLiteral("1005"), 80.0, 10.43)), recNo);
        QCOMPARE(app.count(QStringLiteral("TRANJOU")), 1);
        QCOMPARE(receipt(app).value("REF").toString(), QStringLiteral("SMITH-200-1005-43"));
        QCOMPARE(app.payRef(QStringLiteral("SMITH")), 43);
        QCOMPARE(app.count(QStringLiteral("LQACTTR")), 1);
        QCOMPARE(line(app).value("SRCHCODE").toString(), QStringLiteral("SMITH-200-1005-43"));
        // SRCHCODE follows the receipt to 43, while TRANNUM and REF on the line stay at the first
        // number. Code that joins the two tables must therefore use SRCHCODE and not the number.
        QCOMPARE(line(app).value("TRANNUM").toLongLong(), 42);
        QCOMPARE(line(app).value("REF").toString(), QStringLiteral("42"));
        QCOMPARE(line(app).value("AMOUNT").toDouble(), 80.0);
        QCOMPARE(app.amtPaid(1005), 80.0);
        QCOMPARE(app.ledgerPaid(QStringLiteral("SMITH")), 80.0);
    }

    void editMovesTheTotalsByTheDifference_data()
    {
        QTest::addColumn<double>("before");
        QTest::addColumn<double>("after");
        QTest::newRow("lowered") << 100.0 << 80.0;
        // With negative amounts the difference still has to be signed: going from -50.00 to -30.00
        // adds 20.00 to each total. Working with absolute amounts would pass the first row and
        // fail this one.
        QTest::newRow("reversal raised") << -50.0 << -30.0;
    }
    void editMovesTheTotalsByTheDifference()
    {
        QFETCH(double, before);
        QFETCH(double, after);
        DebtorFixture app;
        const qint64 recNo = save(app, 0, jobPayment(before));
        QVERIFY(recNo > 0);
        // The total is checked before the edit too, so that the later check shows a move from a
        // known value and not a total that was never written.
        QCOMPARE(app.jobPaid(QStringLiteral("SMITH-1")), before);
        QVERIFY(save(app, recNo, jobPayment(after)) > 0);
        QCOMPARE(app.amtPaid(1009), after);
        QCOMPARE(app.ledgerPaid(QStringLiteral("SMITH")), after);
        QCOMPARE(app.jobPaid(QStringLiteral("SMITH-1")), after);
        QCOMPARE(receipt(app).value("CLIJOBNO").toString(), QStringLiteral("SMITH-1"));
        QCOMPARE(receipt(app).value("CLIJOBLINK").toString(), QStringLiteral("SMITH-1-1"));
        // The receipt holds the job number alone, whereas the line holds it with the customer code
        // in front, here SMITH and SMITH-1 joined by a dash.
        QCOMPARE(line(app).value("CLIJOBNO").toString(), QStringLiteral("SMITH-SMITH-1"));
    }

    // The old amount leaves the old invoice and job; the new amount goes to the new invoice.
    void editToAnotherInvoiceMovesTheTotals()
    {
        DebtorFixture app;
        const qint64 recNo = save(app, 0, jobPayment(115.0));
        // The new input has no job, so the edit has to take 115.00 off the job named on the stored
        // receipt. The customer's total goes 115.00 - 115.00 + 90.00 = 90.00.
        QVERIFY(save(app, recNo, payment(QStringLiteral("1005"), 90.0, 0.0)) > 0);
        QCOMPARE(app.amtPaid(1009), 0.0);
        QCOMPARE(app.jobPaid(QStringLiteral("SMITH-1")), 0.0);
        QCOMPARE(app.amtPaid(1005), 90.0);
        QCOMPARE(app.ledgerPaid(QStringLiteral("SMITH")), 90.0);
        QCOMPARE(receipt(app).value("CLIJOBNO").toString(), QString());
        QCOMPARE(receipt(app).value("INVOICENO").toString(), QStringLiteral("1005"));
    }

    void keptNumbersEndTheReference()
    {
        DebtorFixture app;
        // On a new receipt KeepNumber has no earlier number to keep, so it takes the next one, 42,
        // as usual. The difference is that the number is also stored in TRANNO, where later edits
        // can find it.
        const qint64 recNo = save(app, 0, payment(QStringLiteral("1005"), 50.0, 0.0), EditNumbering::KeepNumber);
        QCOMPARE(receipt(app).value("TRANNO").toLongLong(), 42);
        QVERIFY(save(app, recNo, payment(QStringLiteral("1006"), 50.0, 0.0, QStringLiteral("300")),
                     EditNumbering::KeepNumber) > 0);
        // Only the end of the reference is kept. Account and invoice are rebuilt from the edited
        // input, so 200-1005-42 becomes 300-1006-42, and the counter does not move.
        QCOMPARE(receipt(app).value("REF").toString(), QStringLiteral("SMITH-300-1006-42"));
        QCOMPARE(receipt(app).value("TRANNO").toLongLong(), 42);
        QCOMPARE(app.payRef(QStringLiteral("SMITH")), 42);
        QCOMPARE(line(app).value("SRCHCODE").toString(), QStringLiteral("SMITH-300-1006-42"));
        // Renumbered afterwards, a receipt that carries a TRANNO keeps it equal to its number.
        QVERIFY(save(app, recNo, payment(QStringLiteral("1006"), 50.0, 0.0, QStringLiteral("300"))) > 0);
        QCOMPARE(receipt(app).value("REF").toString(), QStringLiteral("SMITH-300-1006-43"));
        QCOMPARE(receipt(app).value("TRANNO").toLongLong(), 43);
    }

    // Two desktops: the number comes from PAYREF as stored when the save runs.
    void numberTakenFromTheCounterAsStored()
    {
        DebtorFixture app;
        // A second connection to the same data folder stands for the other desktop. Its save goes
        // through saveReceipt directly because the save helper works on the fixture's own
        // connection.
        db::Database other = db::Database::open(app.dataFolder(), db::Schema::application(), false);
        QVERIFY(other.isOpen());
        QVERIFY(saveReceipt(other, 1, 0, payment(QStringLiteral("1005"), 10.0, 0.0), EditNumbering::Renumber).ok);
        QVERIFY(save(app, 0, payment(QStringLiteral("1005"), 20.0, 0.0)) > 0);
        const QList<QVariantMap> rows = app.rows(QStringLiteral("TRANJOU"));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).value("REF").toString(), QStringLiteral("SMITH-200-1005-42"));
        // The second save gets 43 although its own connection has not saved a receipt before. A
        // number worked out from a PAYREF read earlier would be 42 again and give two receipts the
        // same REF.
        QCOMPARE(rows.at(1).value("REF").toString(), QStringLiteral("SMITH-200-1005-43"));
        QCOMPARE(app.payRef(QStringLiteral("SMITH")), 43);
    }

    void refDifferenceOnlyInItsNumber()
    {
        DebtorFixture app;
        // Starting the counter at 0 gives the first number as 1, so a PAYREF of zero counts as a
        // valid start and not as a missing counter.
        app.update(QStringLiteral("CLIENTS"), QStringLiteral("CLICODE = 'SMART'"), {}, {{"PAYREF", 0}});
        ReceiptInput in = payment(QStringLiteral("1007"), 5.0, 0.0);
        in.payerCode = QStringLiteral("SMART");
        QVERIFY(save(app, 0, in) > 0);
        // The very same input is saved twice. Payer, account, invoice and amount may repeat, as
        // with two equal part payments, and both must be kept as separate receipts told apart by
        // their last part, 1 and 2.
        QVERIFY(save(app, 0, in) > 0);
        const QList<QVariantMap> rows = app.rows(QStringLiteral("TRANJOU"));
        QCOMPARE(rows.at(0).value("REF").toString(), QStringLiteral("SMART-200-1007-1"));
        QCOMPARE(rows.at(1).value("REF").toString(), QStringLiteral("SMART-200-1007-2"));
        QCOMPARE(app.payRef(QStringLiteral("SMART")), 2);
    }

    // A failure anywhere leaves nothing written, the counter included, and says why.
    void failedSaveWritesNothing_data()
    {
        // Each row makes one kind of write fail on one table, so that the save breaks down at
        // different steps. Text literals passed to a row are stored as QString by Qt Test, which
        // is why they fit these columns.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("event");
        QTest::newRow("line") << "LQACTTR" << "INSERT";
        QTest::newRow("debtor row") << "DEBTORS" << "UPDATE";
        QTest::newRow("counter") << "CLIENTS" << "UPDATE";
    }
    void failedSaveWritesNothing()
    {
        QFETCH(QString, table);
        QFETCH(QString, event);
        DebtorFixture app;
        QVERIFY(tvtest::refuseWrites(app.database(), event, table, QStringLiteral("the disk is full")));
        const Outcome outcome = saveReceipt(app.database(), 1, 0, payment(QStringLiteral("1005"), 230.0, 30.0),
                                            EditNumbering::Renumber);
        QVERIFY(!outcome.ok);
        // A failed write is reported in error, whereas a refusal by the rules comes as a message
        // with error unset. Callers can tell the two apart by this.
        QVERIFY(outcome.error.isSet());
        // All five places are checked whichever table failed, since a write made before the
        // failing one has to be rolled back and one after it must never run.
        QCOMPARE(app.count(QStringLiteral("TRANJOU")), 0);
        QCOMPARE(app.count(QStringLiteral("LQACTTR")), 0);
        QCOMPARE(app.amtPaid(1005), 0.0);
        QCOMPARE(app.ledgerPaid(QStringLiteral("SMITH")), 0.0);
        QCOMPARE(app.payRef(QStringLiteral("SMITH")), 41);
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("payer");
        QTest::addColumn<QString>("invoice");
        QTest::addColumn<QString>("acct");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("message");
        QTest::newRow("no customer") << "NOBODY" << "1005" << "200" << 5.0 << "CC" << "Must enter an existing client code!";
        QTest::newRow("another's invoice") << "SMART" << "1005" << "200" << 5.0 << "CC"
                                           << "Invoice does not belong to this client.";
        QTest::newRow("no account") << "SMITH" << "1005" << "999" << 5.0 << "CC" << "Can not find this account!";
        // 0.004 is not zero as a double but comes to 0.00 in cents. The check has to look at the
        // rounded amount, or a receipt for nothing would be stored.
        QTest::newRow("zero") << "SMITH" << "1005" << "200" << 0.004 << "CC" << "Payment amount cannot be 0!";
        QTest::newRow("redemption") << "SMITH" << "1005" << "200" << 5.0 << "CRDD"
                                    << "Redemption drawn down must be done in Hexdesk.";
    }
    void refusals()
    {
        QFETCH(QString, payer);
        QFETCH(QString, invoice);
        QFETCH(QString, acct);
        QFETCH(double, amount);
        QFETCH(QString, method);
        DebtorFixture app;
        ReceiptInput in = payment(invoice, amount, 0.0, acct);
        in.payerCode = payer;
        in.payMethod = method;
        const Outcome outcome = saveReceipt(app.database(), 1, 0, in, EditNumbering::Renumber);
        QVERIFY(!outcome.ok);
        // Compares the exact wording, so that a row cannot pass by being refused for a reason
        // other than the one it is about.
        QTEST(outcome.message, "message");
        QCOMPARE(app.count(QStringLiteral("TRANJOU")), 0);
        QCOMPARE(app.payRef(QStringLiteral("SMITH")), 41);
    }

    // A header another program wrote (a job invoice built from job ledgers) gets its debtor row
    // only at its next header save: a payment before then would raise the customer's paid to
    // date and be lost from the invoice.
    void aPaymentNeedsTheInvoicesDebtorRow()
    {
        DebtorFixture app;
        // Writes the invoice header alone, without the DEBTORS row that holds the amount paid. The
        // header makes the invoice findable, so the refusal has to come from a separate look for
        // the debtor row.
        app.insert(QStringLiteral("LQINVOICE"), {{"CLICODE", "SMITH"}, {"COYCODE", "1"}, {"CLIENTCOY", "SMITH-1"},
                                                  {"INVCLICOY", "1010-SMITH-1"}, {"INVOICENO", "1010"}, {"LINKCODE", "JC"},
                                                  {"INVAMOUNT", 100.0}, {"DESC", "Job ledgers"}});
        const Outcome refused = saveReceipt(app.database(), 1, 0, payment(QStringLiteral("1010"), 100.0, 0.0),
                                            EditNumbering::Renumber);
        QVERIFY(!refused.ok);
        QCOMPARE(refused.message,
                 QStringLiteral("Could not find a debtors record for this invoice. Edit it in Client Billing to create."));
        QCOMPARE(app.count(QStringLiteral("TRANJOU")), 0);
        QCOMPARE(app.count(QStringLiteral("LQACTTR")), 0);
        QCOMPARE(app.ledgerPaid(QStringLiteral("SMITH")), 0.0);
        QCOMPARE(app.payRef(QStringLiteral("SMITH")), 41);

        // Nor can a stored payment be moved onto it.
        const qint64 recNo = save(app, 0, payment(QStringLiteral("1005"), 50.0, 0.0));
        // An edit has to check the target invoice before taking the payment off the old one. The
        // checks below show that 1005 keeps its 50.00 and the receipt still names it.
        QVERIFY(!saveReceipt(app.database(), 1, recNo, payment(QStringLiteral("1010"), 50.0, 0.0), EditNumbering::Renumber).ok);
        QCOMPARE(receipt(app).value("INVOICENO").toString(), QStringLiteral("1005"));
        QCOMPARE(app.amtPaid(1005), 50.0);
        QCOMPARE(app.ledgerPaid(QStringLiteral("SMITH")), 50.0);
    }

    // A closed customer takes no new payment; one stored before it closed can still be put right.
    void aClosedCustomerTakesNoNewPayment()
    {
        DebtorFixture app;
        // OLD is a customer the fixture already holds as closed. He is given an invoice of his own
        // so that the refusal can only be about the customer and not about a missing or foreign
        // invoice.
        app.addInvoice(QStringLiteral("OLD"), 1011, 80.0);
        ReceiptInput in = payment(QStringLiteral("1011"), 80.0, 0.0);
        in.payerCode = QStringLiteral("OLD");
        const Outcome refused = saveReceipt(app.database(), 1, 0, in, EditNumbering::Renumber);
        QVERIFY(!refused.ok);
        QCOMPARE(refused.message, QStringLiteral("This customer is closed. No more payments may be entered."));
        QCOMPARE(app.count(QStringLiteral("TRANJOU")), 0);
        QCOMPARE(app.amtPaid(1011), 0.0);

        const qint64 recNo = save(app, 0, payment(QStringLiteral("1005"), 50.0, 0.0));
        // SMITH is closed only after his payment is stored. The edit from 50.00 to 40.00 must then
        // pass and move the total, while a new receipt for the same customer and invoice is
        // refused. What decides is whether the receipt exists, not the customer alone.
        app.update(QStringLiteral("CLIENTS"), QStringLiteral("CLICODE = ?"), {QStringLiteral("SMITH")}, {{"CANBILL", 0}});
        QVERIFY(save(app, recNo, payment(QStringLiteral("1005"), 40.0, 0.0)) > 0);
        QCOMPARE(app.amtPaid(1005), 40.0);
        QVERIFY(!saveReceipt(app.database(), 1, 0, payment(QStringLiteral("1005"), 10.0, 0.0), EditNumbering::Renumber).ok);
    }

    // The tax stored is at most the G.S.T. content of the business part of the amount, with the
    // amount's sign; where no tax is stored (zero rated, an account without GST) none is checked.
    void theTaxIsNoMoreThanTheGstContent_data()
    {
        QTest::addColumn<QString>("acct");
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("gst");
        QTest::addColumn<bool>("zeroRated");
        QTest::addColumn<QString>("message");
        const QString ok;
        // At 15% the tax contained in 115.00 is 115.00 x 15 / 115 = 15.00, so this row sits
        // exactly on the limit and must pass, while one cent more must not.
        QTest::newRow("whole content") << "200" << 115.0 << 15.0 << false << ok;
        QTest::newRow("less") << "200" << 115.0 << 10.0 << false << ok;
        QTest::newRow("none") << "200" << 115.0 << 0.0 << false << ok;
        QTest::newRow("a cent over") << "200" << 115.0 << 15.01 << false
                                     << "The tax must be between 0.00 and 15.00, the G.S.T. content of the amount.";
        QTest::newRow("negative on a payment") << "200" << 115.0 << -1.0 << false
                                               << "The tax must be between 0.00 and 15.00, the G.S.T. content of the amount.";
        QTest::newRow("a reversal's content") << "200" << -115.0 << -15.0 << false << ok;
        // For a reversal the range runs from 0.00 down to -15.00, so a check of tax against an
        // upper limit alone would judge both reversal rows wrongly.
        QTest::newRow("positive on a reversal") << "200" << -115.0 << 15.0 << false
                                                << "The tax must be between 0.00 and -15.00, the G.S.T. content of the amount.";
        // Account 210 is 60% business, yet the limit shown is 15.00, the content of the whole
        // 115.00. The 9.00 for the business part is what proposedReceiptTax offers, not the
        // ceiling in this message.
        QTest::newRow("part business") << "210" << 115.0 << 15.01 << false
                                       << "The tax must be between 0.00 and 15.00, the G.S.T. content of the amount.";
        QTest::newRow("company without GST") << "no GST" << 115.0 << 0.01 << false
                                             << "The company is not registered for G.S.T.: the tax must be 0.00.";
        // 40.00 is far over the content of 115.00 and still passes here and in the next row,
        // because in both cases the tax is dropped and 0.00 is stored.
        QTest::newRow("zero rated") << "200" << 115.0 << 40.0 << true << ok;
        QTest::newRow("account without GST") << "300" << 115.0 << 40.0 << false << ok;
    }
    void theTaxIsNoMoreThanTheGstContent()
    {
        QFETCH(QString, acct);
        QFETCH(double, amount);
        QFETCH(double, gst);
        QFETCH(bool, zeroRated);
        QFETCH(QString, message);
        DebtorFixture app;
        // This value in the account column is a marker, not an account code. It switches GST off
        // for the company and is then replaced by the ordinary account 200, which has to happen
        // before the input is built from acct.
        if (acct == QLatin1String("no GST")) {
            app.setGstBasis(QStringLiteral("I"), false);
            acct = QStringLiteral("200");
        }
        ReceiptInput in = payment(QStringLiteral("1005"), amount, gst, acct);
        in.zeroRated = zeroRated;
        const Outcome outcome = saveReceipt(app.database(), 1, 0, in, EditNumbering::Renumber);
        // A row without a message is one that must save; any row with a message must be refused
        // with exactly that text and leave no receipt behind.
        QCOMPARE(outcome.ok, message.isEmpty());
        QCOMPARE(outcome.message, message);
        QCOMPARE(app.count(QStringLiteral("TRANJOU")), message.isEmpty() ? 1 : 0);
        if (!message.isEmpty())
            return;
        const double stored = zeroRated || acct == QLatin1String("300") ? 0.0 : gst;
        QCOMPARE(receipt(app).value("GSTAMT").toDouble(), stored);
        QCOMPARE(line(app).value("GSTAMT").toDouble(), stored);
    }

    void deleteTakesEverythingOff()
    {
        DebtorFixture app;
        // A job payment is used so that the delete has every total to undo: invoice, customer and
        // job.
        const qint64 recNo = save(app, 0, jobPayment(115.0));
        QVERIFY(deleteReceipt(app.database(), 1, recNo).ok);
        QCOMPARE(app.count(QStringLiteral("TRANJOU")), 0);
        QCOMPARE(app.count(QStringLiteral("LQACTTR")), 0);
        QCOMPARE(app.amtPaid(1009), 0.0);
        QCOMPARE(app.ledgerPaid(QStringLiteral("SMITH")), 0.0);
        QCOMPARE(app.jobPaid(QStringLiteral("SMITH-1")), 0.0);
        QCOMPARE(app.payRef(QStringLiteral("SMITH")), 42);  // a number is never given back
    }

    void deleteWithoutALineTouchesNoOtherLine()
    {
        DebtorFixture app;
        // An unrelated line of the same company. A delete that matched lines too loosely, or fell
        // back on some line when the receipt has none, would remove it.
        app.insert(QStringLiteral("LQACTTR"), {{"COYCODE", "1"}, {"SRCHCODE", "OTHER"}, {"AMOUNT", 5.0}});
        const qint64 recNo = app.addReceiptRow(QStringLiteral("SMITH"), QStringLiteral("1005"), 40.0);
        // addReceiptRow has put in the receipt without its line, and the invoice's paid amount is
        // set by hand to match. Taking off 40.00 must then bring it to exactly 0.00, even though
        // no line was found.
        app.update(QStringLiteral("DEBTORS"), QStringLiteral("INVOICENO = 1005"), {}, {{"AMTPAID", 40.0}});
        QVERIFY(deleteReceipt(app.database(), 1, recNo).ok);
        QCOMPARE(app.count(QStringLiteral("LQACTTR")), 1);
        QCOMPARE(app.amtPaid(1005), 0.0);
    }

    void fixedReceiptsKeepTheirMoney_data()
    {
        QTest::addColumn<QString>("field");
        QTest::newRow("deposited") << "DEPOSITED";
        QTest::newRow("in a GST return") << "GSTCALC";
    }
    void fixedReceiptsKeepTheirMoney()
    {
        QFETCH(QString, field);
        DebtorFixture app;
        const qint64 recNo = save(app, 0, payment(QStringLiteral("1005"), 100.0, 13.04));
        // The empty condition updates every receipt, which here is the one just saved. The column
        // to set comes from the test row, so the same checks run for a deposited receipt and for
        // one in a GST return.
        app.update(QStringLiteral("TRANJOU"), {}, {},
                   {{field, 1}, {"BANKLINK", "1-KIWI-12-3456"}, {"BNKTRNLNK", "KIWI-12-3456-9-1"}});

        const Outcome refused = deleteReceipt(app.database(), 1, recNo);
        QVERIFY(!refused.ok);
        // The wording about a deposit is also expected for the receipt that is only marked
        // GSTCALC; the refusal to delete has one text for both.
        QCOMPARE(refused.message, QStringLiteral("Cannot delete this record. It has been deposited."));

        // Its money as stored, another account carrying the same GST, another narrative: saved.
        ReceiptInput changed = payment(QStringLiteral("1005"), 100.0, 13.04, QStringLiteral("210"));
        changed.narrative = QStringLiteral("Cheque 12");
        QVERIFY(save(app, recNo, changed) > 0);
        const QVariantMap r = receipt(app);
        QCOMPARE(r.value("AMOUNT").toDouble(), 100.0);
        QCOMPARE(r.value("GSTAMT").toDouble(), 13.04);
        QCOMPARE(r.value("PAY_DATE").toDate(), QDate(2024, 7, 14));
        QCOMPARE(r.value("ACCTCODE").toString(), QStringLiteral("210"));
        QCOMPARE(r.value("NARRATIVE").toString(), QStringLiteral("Cheque 12"));
        // A new receipt is stored with 0-0-0 in both bank links. An edit that wrote them afresh
        // would cut the receipt off from its bank entry, so the stored links must survive the
        // save.
        QCOMPARE(r.value("BANKLINK").toString(), QStringLiteral("1-KIWI-12-3456"));
        QCOMPARE(r.value("BNKTRNLNK").toString(), QStringLiteral("KIWI-12-3456-9-1"));
        QCOMPARE(r.value(field).toLongLong(), 1);
        QCOMPARE(app.amtPaid(1005), 100.0);
    }

    // A change of the money of a deposited or settled receipt is refused with its reason and
    // nothing written, never saved without it.
    void changesOfFixedMoneyAreRefused_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("reason");
        const QString deposited = QStringLiteral("Cannot change the amount, tax, zero rating or date of this record. "
                                                 "It has been deposited.");
        const QString inReturn = QStringLiteral("Cannot change the amount, tax, zero rating or date of this record. "
                                                "It has been included in a GST return.");
        // Five changes times two reasons gives ten rows. The last change leaves the typed money
        // alone: moving to an account without GST would turn the stored tax of 13.04 into 0.00, so
        // it counts as a change of tax.
        for (const char *change : {"amount", "tax", "date", "zero rating", "an account without GST"}) {
            QTest::addRow("deposited, %s", change) << "DEPOSITED" << change << deposited;
            QTest::addRow("in a GST return, %s", change) << "GSTCALC" << change << inReturn;
        }
    }
    void changesOfFixedMoneyAreRefused()
    {
        QFETCH(QString, field);
        QFETCH(QString, change);
        QFETCH(QString, reason);
        DebtorFixture app;
        const qint64 recNo = save(app, 0, payment(QStringLiteral("1005"), 100.0, 13.04));
        app.update(QStringLiteral("TRANJOU"), {}, {}, {{field, 1}});
        const QVariantMap before = receipt(app);
        ReceiptInput in = payment(QStringLiteral("1005"), 100.0, 13.04);
        // The narrative is changed in every row although it may be edited by itself. If the save
        // kept the money and wrote the rest, the comparison of the whole row below would show it.
        in.narrative = QStringLiteral("Changed");
        if (change == QLatin1String("amount"))
            in.amount = 70.0;
        else if (change == QLatin1String("tax"))
            in.gst = 9.13;
        else if (change == QLatin1String("date"))
            in.date = QDate(2024, 9, 1);
        else if (change == QLatin1String("zero rating"))
            in.zeroRated = true;
        else
            in.acctCode = QStringLiteral("300");
        const Outcome outcome = saveReceipt(app.database(), 1, recNo, in, EditNumbering::Renumber);
        QVERIFY(!outcome.ok);
        QVERIFY(!outcome.error.isSet());
        QCOMPARE(outcome.message, reason);
        QCOMPARE(receipt(app), before);
        QCOMPARE(app.amtPaid(1005), 100.0);
        // The refused edit must not use up a number: 42 was taken by the first save, and the next
        // receipt still gets 43.
        QCOMPARE(app.payRef(QStringLiteral("SMITH")), 42);
    }

    // Another desktop deposits the receipt while this one edits its amount: the edit is refused,
    // not reported saved with the amount dropped.
    void depositOnAnotherDesktopRefusesTheEdit()
    {
        DebtorFixture app;
        const qint64 recNo = save(app, 0, payment(QStringLiteral("1005"), 100.0, 13.04));
        const db::Database other = tvtest::otherDesktop(app);
        // Set up only after the receipt is saved, since it fires on the next write of this
        // connection and must hit the edit. The deposit thus lands after the edit was started, so
        // the rule has to be applied to the receipt as stored during the save. A failing QVERIFY
        // inside the lambda leaves only the lambda, not the test.
        tvtest::JustBeforeNextWrite race(app.database(), [&] {
            QVERIFY(other.write(QStringLiteral("UPDATE TRANJOU SET DEPOSITED = 1"), {}));
        });
        const Outcome outcome =
            saveReceipt(app.database(), 1, recNo, payment(QStringLiteral("1005"), 80.0, 10.43), EditNumbering::Renumber);
        // Makes sure the other desktop's write really took place; otherwise the checks below would
        // say nothing about two desktops.
        QVERIFY(race.ran());
        QVERIFY(!outcome.ok);
        QCOMPARE(outcome.message, QStringLiteral("Cannot change the amount, tax, zero rating or date of this record. "
                                                 "It has been deposited."));
        QCOMPARE(receipt(app).value("AMOUNT").toDouble(), 100.0);
        QCOMPARE(app.amtPaid(1005), 100.0);
    }

    // A receipt for an invoice deleted on another desktop since it was chosen says so; an
    // invoice of another customer is still "not this client's".
    void anInvoiceDeletedMeanwhileSaysSo()
    {
        DebtorFixture app;
        const db::Database other = tvtest::otherDesktop(app);
        tvtest::JustBeforeNextWrite race(app.database(), [&] {
            // Only the invoice header is removed. The message expected below names the invoice and
            // differs from the one for another customer's invoice, so the save has to tell "not
            // there" from "not his".
            QVERIFY(other.write(QStringLiteral("DELETE FROM LQINVOICE WHERE INVOICENO = '1005'"), {}));
        });
        const Outcome outcome =
            saveReceipt(app.database(), 1, 0, payment(QStringLiteral("1005"), 80.0, 10.43), EditNumbering::Renumber);
        QVERIFY(race.ran());
        QVERIFY(!outcome.ok);
        QCOMPARE(outcome.message, QStringLiteral("Invoice 1005 cannot be found: it may have been deleted on another desktop."));
        QCOMPARE(app.count(QStringLiteral("TRANJOU")), 0);
    }

    void redemptionsAreNotTouched()
    {
        DebtorFixture app;
        const qint64 recNo = app.addReceiptRow(QStringLiteral("SMITH"), QStringLiteral("CN4"), 25.0, {{"PAYMETHOD", "CRDD"}});
        // The new input is an ordinary cheque payment, so the refusal must come from the method on
        // the stored receipt. Looking at the input alone would let a redemption be turned into a
        // normal payment.
        QCOMPARE(saveReceipt(app.database(), 1, recNo, payment(QStringLiteral("1005"), 25.0, 0.0), EditNumbering::Renumber).message,
                 QStringLiteral("Redemption drawn down must be done in Hexdesk."));
        QVERIFY(!deleteReceipt(app.database(), 1, recNo).ok);
        QCOMPARE(app.count(QStringLiteral("TRANJOU")), 1);
    }

    // A supplier refund takes the supplier's next transaction number and leaves every customer
    // total, the customer counters and the charge's amount paid as they are.
    void supplierRefundIsNumberedBySupplier()
    {
        DebtorFixture app;
        // For a refund, invoiceNo carries the supplier's charge, R1, and payerCode the supplier.
        // The reference is built the same way as a payment's, ending in the supplier's own number
        // 8.
        ReceiptInput in = payment(QStringLiteral("R1"), 115.0, 15.0);
        in.kind = ReceiptKind::SupplierRefund;
        in.payerCode = QStringLiteral("ACME");
        const qint64 recNo = save(app, 0, in);
        QVERIFY(recNo > 0);
        const QVariantMap r = receipt(app);
        QCOMPARE(r.value("PAYEE").toString(), QStringLiteral("S"));
        QCOMPARE(r.value("REF").toString(), QStringLiteral("ACME-200-R1-8"));
        // Stored even though the save was a renumbering one, where a customer payment leaves
        // TRANNO at 0. The supplier key just below also has its parts the other way round from
        // CLIENTCOY: company first, then code.
        QCOMPARE(r.value("TRANNO").toLongLong(), 8);
        QCOMPARE(r.value("SUPPCOY").toString(), QStringLiteral("1-ACME"));
        QCOMPARE(app.value(QStringLiteral("LQSUPP"), QStringLiteral("SUPTRNO")).toString(), QStringLiteral("8"));
        QCOMPARE(app.payRef(QStringLiteral("SMITH")), 41);
        QCOMPARE(app.value(QStringLiteral("CREDITORS"), QStringLiteral("AMTPAID")).toDouble(), 500.0);
        QCOMPARE(line(app).value("SUPPCODE").toString(), QStringLiteral("ACME"));

        QVERIFY(deleteReceipt(app.database(), 1, recNo).ok);
        QCOMPARE(app.value(QStringLiteral("CREDITORS"), QStringLiteral("AMTPAID")).toDouble(), 500.0);
        QCOMPARE(app.count(QStringLiteral("LQACTTR")), 0);

        // The same refund as before with only the method changed, so the refusal is about the
        // method and nothing else.
        in.payMethod = QStringLiteral("Misc");
        const Outcome misc = saveReceipt(app.database(), 1, 0, in, EditNumbering::Renumber);
        QCOMPARE(misc.message, QStringLiteral("A supplier refund cannot be paid by Misc."));
    }

    // A payment turned into a refund leaves the customer's totals; turned back, it takes the
    // customer's next number and counts again.
    void switchingTheKind()
    {
        DebtorFixture app;
        // ACME now exists both as supplier and as customer, which lets one receipt change kind and
        // keep its payer. The customer counter starts at 5, so the first payment becomes 6 and is
        // easy to tell from the supplier's 8.
        app.addCustomer(QStringLiteral("ACME"), QStringLiteral("Acme as a customer"), QStringLiteral("Acme"), 5);
        app.addInvoice(QStringLiteral("ACME"), 1020, 300.0);
        ReceiptInput asPayment = payment(QStringLiteral("1020"), 60.0, 0.0);
        asPayment.payerCode = QStringLiteral("ACME");
        const qint64 recNo = save(app, 0, asPayment);
        QCOMPARE(app.amtPaid(1020), 60.0);
        QCOMPARE(app.payRef(QStringLiteral("ACME")), 6);

        // The helper leaves payerCode at SMITH and it is not overridden, yet the reference
        // expected below is ACME's and CLIENTCOY stays ACME-1. The payer code in the input does
        // not decide whose receipt this becomes.
        ReceiptInput asRefund = payment(QStringLiteral("R1"), 60.0, 0.0);
        asRefund.kind = ReceiptKind::SupplierRefund;
        QVERIFY(save(app, recNo, asRefund) > 0);
        QCOMPARE(app.amtPaid(1020), 0.0);
        QCOMPARE(app.ledgerPaid(QStringLiteral("ACME")), 0.0);
        QCOMPARE(receipt(app).value("PAYEE").toString(), QStringLiteral("S"));
        QCOMPARE(receipt(app).value("REF").toString(), QStringLiteral("ACME-200-R1-8"));
        QCOMPARE(receipt(app).value("CLIENTCOY").toString(), QStringLiteral("ACME-1"));
        QCOMPARE(line(app).value("SRCHCODE").toString(), QStringLiteral("ACME-200-R1-8"));
        // The line is kept and rewritten for the new kind: its customer code is emptied, or the
        // refund would still show among the customer's entries. A count of 1 at the end confirms
        // that no second line was added on the way.
        QCOMPARE(line(app).value("CLIENTCODE").toString(), QString());

        QVERIFY(save(app, recNo, asPayment) > 0);
        QCOMPARE(app.amtPaid(1020), 60.0);
        QCOMPARE(receipt(app).value("PAYEE").toString(), QStringLiteral("C"));
        QCOMPARE(receipt(app).value("SUPPCOY").toString(), QString());
        // Turned back, the receipt does not get its old number 6 again but the next one, 7. The
        // supplier key is cleared at the same time.
        QCOMPARE(receipt(app).value("REF").toString(), QStringLiteral("ACME-200-1020-7"));
        QCOMPARE(app.payRef(QStringLiteral("ACME")), 7);
        QCOMPARE(app.count(QStringLiteral("LQACTTR")), 1);
        QCOMPARE(app.value(QStringLiteral("CREDITORS"), QStringLiteral("AMTPAID")).toDouble(), 500.0);
    }

    void totalsAndLookUps()
    {
        DebtorFixture app;
        app.addReceiptRow(QStringLiteral("SMITH"), QStringLiteral("1005"), 10.10);
        app.addReceiptRow(QStringLiteral("SMART"), QStringLiteral("1007"), 20.20);
        app.addReceiptRow(QStringLiteral("SMART"), QStringLiteral("1007"), 5.0, {{"COYCODE", "2"}});
        // 10.10 + 20.20 = 30.30; the third receipt belongs to company 2 and stays out. QCOMPARE
        // compares doubles with a small tolerance, so the sum need not match to the last bit.
        QCOMPARE(receiptsTotal(app.database(), 1), 30.3);
        // The key of a debtor row is invoice, customer and company joined by dashes.
        const auto debtor = findDebtorRow(app.database(), QStringLiteral("1008-SMART-1"));
        QVERIFY(debtor);
        // The refund does not count in what the receipts window leaves due.
        QCOMPARE(receiptAmountDue(*debtor), 20.0);
        // A debit note adds to it; credit notes and write-offs take off.
        app.update(QStringLiteral("DEBTORS"), QStringLiteral("INVOICENO = ?"), {1005},
                   {{"AMTPAID", 100.0}, {"TOTDEBIT", 20.0}, {"TOTCREDIT", 5.0}, {"WROFF", 3.0}});
        // The result implies an invoice of 230.00: 230.00 + 20.00 - 5.00 - 3.00 - 100.00 = 142.00.
        QCOMPARE(receiptAmountDue(*findDebtorRow(app.database(), QStringLiteral("1005-SMITH-1"))), 142.0);
        QVERIFY(!findReceiptCustomer(app.database(), 2, QStringLiteral("SMITH")));
        // A closed customer is still found, with canBill false. Treating him as missing would give
        // the wrong message for a new payment and would block edits of payments he already has.
        QVERIFY(!findReceiptCustomer(app.database(), 1, QStringLiteral("OLD"))->canBill);
    }
};

TV_TEST_CLASS(TestReceiptPosting)
#include "tst_receiptposting.moc"
