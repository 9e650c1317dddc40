// Supplier refunds: the receipts-journal row and the cash-journal row written, rewritten and
// deleted together, numbered by the supplier's counter, settled at once on an invoice-basis
// company, fixed once deposited; the charge is never changed.

#include "CreditorFixture.h"
#include "RefusedWrites.h"
#include "TestMain.h"

#include "creditors/SupplierRefunds.h"

#include <QTest>

using namespace creditors;
using tvtest::CreditorFixture;

namespace {

// Gives a refund that is accepted as it stands once the ACME charge R1 exists; tests then change
// the field they are about. The tax of 15 is the GST content of the default 115 at 15%, and it
// does not follow the amount argument, so a test with another amount sets gst itself if the tax
// matters.
RefundInput refund(double amount = 115.0)
{
    RefundInput in;
    in.suppCode = QStringLiteral("ACME");
    in.invoiceNo = QStringLiteral("R1");
    in.acctCode = QStringLiteral("200");
    in.date = QDate(2024, 8, 14);
    in.amount = amount;
    in.gst = 15.0;
    in.narrative = QStringLiteral("Overcharge returned");
    in.payMethod = QStringLiteral("DC");
    return in;
}

// Takes the first receipts-journal row, which is the refund's own as long as the test adds just
// one.
QVariantMap receiptRow(CreditorFixture &app) { return app.rows(QStringLiteral("TRANJOU")).value(0); }
// Takes the first cash-journal row. The delete test puts an unrelated row in this table first, so
// it counts rows and does not use this helper.
QVariantMap journalRow(CreditorFixture &app) { return app.rows(QStringLiteral("LQACTTR")).value(0); }

}  // namespace

// Each test sets up a fresh database with the charge to be refunded, calls the add, edit or delete
// function, and compares both journal rows, the supplier's counter or the charge afterwards. The
// two rows are tied by one reference, held as REF in TRANJOU and as SRCHCODE in LQACTTR, so many
// of the checks look at them in pairs.
class TestSupplierRefunds : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Only the cash-journal mark depends on the basis: 1 means the tax is already settled, 0
    // leaves the row for the next return to take.
    void refundWritesBothRows_data()
    {
        QTest::addColumn<QString>("basis");
        QTest::addColumn<qint64>("journalGstCalc");
        QTest::newRow("invoice basis: settled at once") << "I" << qint64(1);
        QTest::newRow("hybrid basis: the next return takes it as money received") << "H" << qint64(0);
        QTest::newRow("payments basis: the next return takes it") << "P" << qint64(0);
    }
    void refundWritesBothRows()
    {
        QFETCH(QString, basis);
        QFETCH(qint64, journalGstCalc);
        CreditorFixture app;
        app.setGstBasis(basis);
        // The counter holds the last number used, as text, so a refund added after 41 gets 42 and
        // the counter then reads 42.
        app.setSupTrNo(QStringLiteral("ACME"), QStringLiteral("41"));
        // The charge is fully paid. A refund must not lower AMTPAID, which is checked to be 500
        // still at the end.
        app.addChargeRow(QStringLiteral("ACME"), QStringLiteral("R1"), QDate(2024, 8, 1), 500.0, {{"AMTPAID", 500.0}});

        const Outcome done = addSupplierRefund(app.database(), 1, refund());
        QVERIFY2(done.ok, qPrintable(done.message));

        const QVariantMap r = receiptRow(app);
        QCOMPARE(r.value("PAYEE").toString(), QStringLiteral("S"));
        QCOMPARE(r.value("COYCODE").toString(), QStringLiteral("1"));
        QCOMPARE(r.value("CLICODE").toString(), QStringLiteral("ACME"));
        // CLIENTCOY puts the supplier before the company and SUPPCOY the company before the
        // supplier. Swapping them would break any match on these columns.
        QCOMPARE(r.value("CLIENTCOY").toString(), QStringLiteral("ACME-1"));
        QCOMPARE(r.value("SUPPCOY").toString(), QStringLiteral("1-ACME"));
        QCOMPARE(r.value("TRANNO").toLongLong(), 42);
        // The reference is built from supplier, account, invoice and refund number: ACME, 200, R1
        // and 42. Changing any of these parts changes the reference.
        QCOMPARE(r.value("REF").toString(), QStringLiteral("ACME-200-R1-42"));
        QCOMPARE(r.value("INVOICENO").toString(), QStringLiteral("R1"));
        QCOMPARE(r.value("ACCTCODE").toString(), QStringLiteral("200"));
        QCOMPARE(r.value("LINKCODE").toString(), QStringLiteral("1-1"));
        // Until the refund is banked, the bank links hold 0-0-0 and are not left empty.
        QCOMPARE(r.value("BANKLINK").toString(), QStringLiteral("0-0-0"));
        QCOMPARE(r.value("BNKTRNLNK").toString(), QStringLiteral("0-0-0"));
        QCOMPARE(r.value("DEPOSITED").toLongLong(), 0);
        // The receipt row stays unsettled on every basis, unlike the cash-journal row checked
        // further down.
        QCOMPARE(r.value("GSTCALC").toLongLong(), 0);
        QCOMPARE(r.value("AMOUNT").toDouble(), 115.0);
        QCOMPARE(r.value("GSTAMT").toDouble(), 15.0);
        QCOMPARE(r.value("PAYMETHOD").toString(), QStringLiteral("DC"));
        QCOMPARE(r.value("PAY_DATE").toDate(), QDate(2024, 8, 14));

        const QVariantMap j = journalRow(app);
        QCOMPARE(j.value("REASON").toString(), QStringLiteral("PAY"));
        QCOMPARE(j.value("TRANTYPE").toString(), QStringLiteral("I"));
        // SRCHCODE repeats the receipt's REF, while this row's own REF holds just the invoice
        // number. A lookup of the matching row must therefore go by SRCHCODE.
        QCOMPARE(j.value("SRCHCODE").toString(), QStringLiteral("ACME-200-R1-42"));
        QCOMPARE(j.value("REF").toString(), QStringLiteral("R1"));
        QCOMPARE(j.value("TRANNUM").toLongLong(), 42);
        QCOMPARE(j.value("LINENO").toLongLong(), 0);
        QCOMPARE(j.value("SUPPCODE").toString(), QStringLiteral("ACME"));
        // The receipt keeps the supplier code in CLICODE, but here it goes in SUPPCODE and the
        // client code stays empty.
        QCOMPARE(j.value("CLIENTCODE").toString(), QString());
        QCOMPARE(j.value("BNKLINKNO").toString(), QStringLiteral("0-0-0"));
        QCOMPARE(j.value("BNKTRNLNK").toString(), QStringLiteral("0-0-0"));
        QCOMPARE(j.value("HASBNKACCT").toLongLong(), 0);
        // This is the receipt's LINKCODE, 1-1, with the account code 200 added.
        QCOMPARE(j.value("FULLCODE").toString(), QStringLiteral("1-1-200"));
        QCOMPARE(j.value("BRANCH").toLongLong(), 1);
        QCOMPARE(j.value("COYCODE").toString(), QStringLiteral("1"));
        QCOMPARE(j.value("AMOUNT").toDouble(), 115.0);
        // The whole refund counts as business, tax included.
        QCOMPARE(j.value("BUSAMT").toDouble(), 115.0);
        QCOMPARE(j.value("GSTAMT").toDouble(), 15.0);
        QCOMPARE(j.value("HASGST").toLongLong(), 1);
        QCOMPARE(j.value("GSTTYPE").toString(), QStringLiteral("N"));
        QCOMPARE(j.value("GSTCALC").toLongLong(), journalGstCalc);
        QCOMPARE(j.value("DESC").toString(), QStringLiteral("Invoice No. R1 Overcharge returned"));

        QCOMPARE(app.supTrNo(QStringLiteral("ACME")), QStringLiteral("42"));
        QCOMPARE(app.value(QStringLiteral("CREDITORS"), QStringLiteral("AMTPAID")).toDouble(), 500.0);
    }

    void companyWithoutGstSettlesNothing()
    {
        CreditorFixture app;
        // The basis is the one that settles at once, but GST is switched off for the company, so
        // there is nothing to settle and the mark must stay 0.
        app.setGstBasis(QStringLiteral("I"), false);
        app.addChargeRow(QStringLiteral("ACME"), QStringLiteral("R1"), QDate(2024, 8, 1), 500.0);
        RefundInput in = refund();
        in.gst = 0.0;
        QVERIFY(addSupplierRefund(app.database(), 1, in).ok);
        QCOMPARE(journalRow(app).value("GSTCALC").toLongLong(), 0);
        QCOMPARE(journalRow(app).value("HASGST").toLongLong(), 0);
    }

    void zeroRatedRefundCarriesNoGst()
    {
        CreditorFixture app;
        app.addChargeRow(QStringLiteral("ACME"), QStringLiteral("R1"), QDate(2024, 8, 1), 500.0);
        RefundInput in = refund();
        // The input still carries 15.00 of tax, so addSupplierRefund itself has to drop it when
        // the refund is zero rated, in both rows.
        in.zeroRated = true;
        QVERIFY(addSupplierRefund(app.database(), 1, in).ok);
        QCOMPARE(receiptRow(app).value("ZERORATED").toLongLong(), 1);
        QCOMPARE(receiptRow(app).value("GSTAMT").toDouble(), 0.0);
        QCOMPARE(journalRow(app).value("GSTAMT").toDouble(), 0.0);
        QCOMPARE(journalRow(app).value("HASGST").toLongLong(), 0);
        QCOMPARE(journalRow(app).value("ZERORATED").toLongLong(), 1);
    }

    void departmentWithoutGstCarriesNone()
    {
        CreditorFixture app;
        // Switches GST off for the department while the refund still asks for 15.00. The function
        // must check the department's setting and not rely on the caller's tax.
        app.update(QStringLiteral("LQCOY"), {}, {}, {{"GSTENABLED", 0}});
        app.addChargeRow(QStringLiteral("ACME"), QStringLiteral("R1"), QDate(2024, 8, 1), 500.0);
        QVERIFY(addSupplierRefund(app.database(), 1, refund()).ok);
        QCOMPARE(receiptRow(app).value("GSTAMT").toDouble(), 0.0);
        QCOMPARE(journalRow(app).value("GSTAMT").toDouble(), 0.0);
        QCOMPARE(journalRow(app).value("HASGST").toLongLong(), 0);
    }

    // Checks the calculation without a database. The tax is taken out of an inclusive amount, 115
    // * 15 / 115 = 15.00, and each later case turns off one of the conditions it needs, after
    // which the result is 0.
    void proposedTax()
    {
        data::CompanyGst gst;
        gst.enabled = true;
        gst.percent = 15.0;
        data::LedgerAccount account;
        account.gstApplies = true;
        QCOMPARE(proposedRefundGst(115.0, gst, account, true, false), 15.0);
        QCOMPARE(proposedRefundGst(115.0, gst, account, true, true), 0.0);    // zero rated
        QCOMPARE(proposedRefundGst(115.0, gst, account, false, false), 0.0);  // department without GST
        account.gstApplies = false;
        QCOMPARE(proposedRefundGst(115.0, gst, account, true, false), 0.0);
    }

    // Each case spoils one input of a valid refund, so each message can be traced to a single
    // check. An amount of 0.001 is less than a cent and counts as nothing refunded, with a message
    // of its own, while a negative amount gets another.
    void refusals_data()
    {
        QTest::addColumn<QString>("suppCode");
        QTest::addColumn<QString>("invoiceNo");
        QTest::addColumn<QString>("acctCode");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown supplier") << "NOBODY" << "R1" << "200" << 10.0 << "Cannot find this supplier code.";
        // R1 exists but belongs to ACME, so finding the invoice number is not enough: the charge
        // must be the named supplier's.
        QTest::newRow("another supplier's charge") << "BOLT" << "R1" << "200" << 10.0
                                                   << "Charge does not belong to this supplier.";
        QTest::newRow("no charge") << "ACME" << "" << "200" << 10.0 << "Charge does not belong to this supplier.";
        QTest::newRow("unknown account") << "ACME" << "R1" << "999" << 10.0 << "Can not find this account!";
        QTest::newRow("nothing refunded") << "ACME" << "R1" << "200" << 0.001 << "Payment amount cannot be 0!";
        QTest::newRow("negative") << "ACME" << "R1" << "200" << -5.0 << "The amount must be greater than zero!";
    }
    void refusals()
    {
        QFETCH(QString, suppCode);
        QFETCH(QString, invoiceNo);
        QFETCH(QString, acctCode);
        QFETCH(double, amount);
        QFETCH(QString, message);
        CreditorFixture app;
        app.addChargeRow(QStringLiteral("ACME"), QStringLiteral("R1"), QDate(2024, 8, 1), 500.0);
        RefundInput in = refund(amount);
        in.suppCode = suppCode;
        in.invoiceNo = invoiceNo;
        in.acctCode = acctCode;
        QCOMPARE(addSupplierRefund(app.database(), 1, in).message, message);
        // A refusal must leave neither row behind, and it must not use up a number: the counter
        // still reads 0.
        QCOMPARE(app.count(QStringLiteral("TRANJOU")), 0);
        QCOMPARE(app.count(QStringLiteral("LQACTTR")), 0);
        QCOMPARE(app.supTrNo(QStringLiteral("ACME")), QStringLiteral("0"));
    }

    void failedJournalPostLeavesNothing()
    {
        CreditorFixture app;
        app.addChargeRow(QStringLiteral("ACME"), QStringLiteral("R1"), QDate(2024, 8, 1), 500.0);
        // Makes inserts into the cash journal fail, so the add breaks off when it posts that row.
        QVERIFY(tvtest::refuseWrites(app.database(),
                                     QStringLiteral("INSERT"), QStringLiteral("LQACTTR"), QStringLiteral("busy")));
        QVERIFY(!addSupplierRefund(app.database(), 1, refund()).ok);
        // The receipt row and the counter have to be undone with the failed post. Otherwise a
        // receipt would stand without its cash-journal row, or a number would be lost.
        QCOMPARE(app.count(QStringLiteral("TRANJOU")), 0);
        QCOMPARE(app.supTrNo(QStringLiteral("ACME")), QStringLiteral("0"));
    }

    // An edit keeps the refund's number and rewrites both rows; the journal row is found by the
    // old reference and keeps its settled mark.
    void editRewritesBothRows()
    {
        CreditorFixture app;
        app.addChargeRow(QStringLiteral("ACME"), QStringLiteral("R1"), QDate(2024, 8, 1), 500.0);
        // The edit moves the refund from R1 to this second charge of the same supplier, so both
        // must exist.
        app.addChargeRow(QStringLiteral("ACME"), QStringLiteral("R2"), QDate(2024, 8, 1), 300.0);
        // Account 210 carries no GST. The edit asks for 30.00 of tax, and the zero checked below
        // shows that the new account's setting wins over the input.
        app.insert(QStringLiteral("LQACCDET"), {{"COYCODE", "1"}, {"ACCTCODE", "210"}, {"LINKCODE", "1-1"},
                                                {"TYPECODE", "INC"}, {"GSTAPPLIES", 0}});
        qint64 recNo = 0;
        QVERIFY(addSupplierRefund(app.database(), 1, refund(), &recNo).ok);
        RefundInput in = refund(230.0);
        in.invoiceNo = QStringLiteral("R2");
        in.acctCode = QStringLiteral("210");
        in.gst = 30.0;
        in.payMethod = QStringLiteral("CHQ");
        const Outcome done = editSupplierRefund(app.database(), 1, recNo, in);
        QVERIFY2(done.ok, qPrintable(done.message));
        // The counts show that the edit replaced the rows: one left over from before, or a second
        // one added, would make them 2.
        QCOMPARE(app.count(QStringLiteral("TRANJOU")), 1);
        QCOMPARE(app.count(QStringLiteral("LQACTTR")), 1);
        // The reference is rebuilt from the new account and invoice but ends in the same number:
        // ACME-200-R1-1 becomes ACME-210-R2-1. The journal row must be looked up before its old
        // reference is lost.
        QCOMPARE(receiptRow(app).value("REF").toString(), QStringLiteral("ACME-210-R2-1"));
        QCOMPARE(receiptRow(app).value("TRANNO").toLongLong(), 1);
        QCOMPARE(receiptRow(app).value("AMOUNT").toDouble(), 230.0);
        QCOMPARE(receiptRow(app).value("PAYMETHOD").toString(), QStringLiteral("CHQ"));
        QCOMPARE(journalRow(app).value("SRCHCODE").toString(), QStringLiteral("ACME-210-R2-1"));
        QCOMPARE(journalRow(app).value("AMOUNT").toDouble(), 230.0);
        QCOMPARE(journalRow(app).value("GSTAMT").toDouble(), 0.0);  // the account carries no GST
        QCOMPARE(journalRow(app).value("TRANNUM").toLongLong(), 1);
        // The mark was set when the refund was added, and rewriting the row must not reset it, or
        // the refund would be open to a return again.
        QCOMPARE(journalRow(app).value("GSTCALC").toLongLong(), 1);
        // An edit takes no new number, so the counter stays at 1.
        QCOMPARE(app.supTrNo(QStringLiteral("ACME")), QStringLiteral("1"));
    }

    void depositedRefundKeepsItsMoneyAndStays()
    {
        CreditorFixture app;
        app.addChargeRow(QStringLiteral("ACME"), QStringLiteral("R1"), QDate(2024, 8, 1), 500.0);
        qint64 recNo = 0;
        QVERIFY(addSupplierRefund(app.database(), 1, refund(), &recNo).ok);
        // A deposit banks both rows.
        app.update(QStringLiteral("TRANJOU"), {}, {}, {{"DEPOSITED", 1}, {"BANKLINK", "1-BNZ-0101"}});
        // The deposit also replaces the journal row's REF, which held the invoice number. A later
        // edit must leave the new value alone, as checked at the end.
        app.update(QStringLiteral("LQACTTR"), {}, {}, {{"HASBNKACCT", 1}, {"BNKLINKNO", "1-BNZ-0101"}, {"REF", "77"}});

        // Deletion is refused as a whole, so both rows must still be there.
        QCOMPARE(deleteSupplierRefund(app.database(), 1, recNo).message,
                 QStringLiteral("Cannot delete this record. It has been deposited."));
        QCOMPARE(app.count(QStringLiteral("TRANJOU")), 1);
        QCOMPARE(app.count(QStringLiteral("LQACTTR")), 1);

        // Its money cannot change: refused with the reason, nothing written.
        RefundInput in = refund(999.0);
        // Amount, date and narrative change together here. The narrative alone would be allowed,
        // so finding it unchanged afterwards shows that the refusal covers the entire edit and not
        // just the money fields.
        in.date = QDate(2025, 1, 1);
        in.narrative = QStringLiteral("Returned goods");
        const Outcome refused = editSupplierRefund(app.database(), 1, recNo, in);
        QVERIFY(!refused.ok);
        QCOMPARE(refused.message, QStringLiteral("Cannot change the amount, tax, zero rating or date of this record. "
                                                 "It has been deposited."));
        QCOMPARE(receiptRow(app).value("NARRATIVE").toString(), QStringLiteral("Overcharge returned"));
        // Amount and date go back to their stored values, which leaves zero rating as the one
        // locked field that differs. That alone must be enough for a refusal.
        in.zeroRated = true;
        in.amount = 115.0;
        in.date = QDate(2024, 8, 14);
        QVERIFY(!editSupplierRefund(app.database(), 1, recNo, in).ok);

        // Everything else still changes.
        in = refund();
        // The fresh input matches the stored amount, tax, zero rating and date, so the lock has
        // nothing to object to and the narrative can change.
        in.narrative = QStringLiteral("Returned goods");
        QVERIFY(editSupplierRefund(app.database(), 1, recNo, in).ok);
        QCOMPARE(receiptRow(app).value("AMOUNT").toDouble(), 115.0);
        QCOMPARE(receiptRow(app).value("PAY_DATE").toDate(), QDate(2024, 8, 14));
        QCOMPARE(receiptRow(app).value("NARRATIVE").toString(), QStringLiteral("Returned goods"));
        // The accepted edit must not put the bank fields back to what a new refund has, such as
        // 0-0-0, or the rows would lose their link to the deposit.
        QCOMPARE(receiptRow(app).value("BANKLINK").toString(), QStringLiteral("1-BNZ-0101"));
        QCOMPARE(journalRow(app).value("AMOUNT").toDouble(), 115.0);
        QCOMPARE(journalRow(app).value("BNKLINKNO").toString(), QStringLiteral("1-BNZ-0101"));
        QCOMPARE(journalRow(app).value("REF").toString(), QStringLiteral("77"));
        QCOMPARE(journalRow(app).value("HASBNKACCT").toLongLong(), 1);
    }

    void deleteTakesBothRowsAndLeavesTheCharge()
    {
        CreditorFixture app;
        app.addChargeRow(QStringLiteral("ACME"), QStringLiteral("R1"), QDate(2024, 8, 1), 500.0, {{"AMTPAID", 200.0}});
        // An unrelated cash-journal row with another SRCHCODE. The delete must match on the
        // refund's reference, so this row is the one still counted afterwards.
        app.insert(QStringLiteral("LQACTTR"), {{"COYCODE", "1"}, {"SRCHCODE", "OTHER"}, {"REASON", "CSH"}});
        qint64 recNo = 0;
        QVERIFY(addSupplierRefund(app.database(), 1, refund(), &recNo).ok);
        QVERIFY(deleteSupplierRefund(app.database(), 1, recNo).ok);
        QCOMPARE(app.count(QStringLiteral("TRANJOU")), 0);
        QCOMPARE(app.count(QStringLiteral("LQACTTR")), 1);
        // The payment recorded on the charge was 200 before the refund and stays 200 after the add
        // and the delete.
        QCOMPARE(app.value(QStringLiteral("CREDITORS"), QStringLiteral("AMTPAID")).toDouble(), 200.0);
        // A cancelled number is not given back.
        QCOMPARE(app.supTrNo(QStringLiteral("ACME")), QStringLiteral("1"));
    }
};

TV_TEST_CLASS(TestSupplierRefunds)
#include "tst_refunds.moc"
