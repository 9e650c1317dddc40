// Supplier charges and their lines: keys, the supplier's transaction counter, the header's
// totals from its lines, and the refusals that protect charges that are paid or in a GST return.

#include "CreditorFixture.h"
#include "Desktops.h"
#include "RefusedWrites.h"
#include "TestMain.h"

#include "creditors/ChargePosting.h"
#include "data/CreditorKeys.h"
#include "platform/db/Table.h"
#include "platform/money/Money.h"

#include <QTest>

using namespace creditors;
using tvtest::CreditorFixture;

namespace {

ChargeHeaderInput header(const QString &invoiceNo)
{
    return {invoiceNo, QDate(2024, 5, 2), QDate(2024, 6, 20), QStringLiteral("May supplies")};
}

qint64 lineRecNo(CreditorFixture &app, int lineNo)
{
    db::Table t(app.database(), QStringLiteral("LQCRDET"));
    t.open();
    return t.locate(QStringLiteral("LINENO"), lineNo) ? t.recNo() : 0;
}

}  // namespace

class TestSupplierCharges : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void keysJoinTrimmedParts_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("supplier, company first") << data::suppCoyKey(12, QStringLiteral(" ACME ")) << "12-ACME";
        QTest::newRow("charge") << data::invSupCoyKey(QStringLiteral("INV 7 "), QStringLiteral("ACME"), 3)
                                << "INV 7-ACME-3";
        QTest::newRow("charge line") << data::invSupLineKey(QStringLiteral("007"), QStringLiteral("acme"), 10)
                                     << "007-acme-10";
        QTest::newRow("refund reference")
            << data::supplierRefundRef(QStringLiteral("ACME"), QStringLiteral("200 "), QStringLiteral("INV9"), 42)
            << "ACME-200-INV9-42";
        QTest::newRow("refund payer link") << data::supplierPayerLink(QStringLiteral("ACME"), 1) << "ACME-1";
    }
    void keysJoinTrimmedParts()
    {
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QCOMPARE(key, expected);
    }

    void newChargeTakesTheNextTransactionNumber_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("taken");
        QTest::newRow("new supplier") << "0" << "1";
        QTest::newRow("one digit to two") << "9" << "10";
        QTest::newRow("forty-one") << "41" << "42";
        QTest::newRow("never numbered") << "" << "1";
    }
    void newChargeTakesTheNextTransactionNumber()
    {
        QFETCH(QString, stored);
        QFETCH(QString, taken);
        CreditorFixture app;
        app.setSupTrNo(QStringLiteral("ACME"), stored);
        QString key;
        const Outcome done = addCharge(app.database(), 1, QStringLiteral("ACME"), header(QStringLiteral(" A100 ")), &key);
        QVERIFY2(done.ok, qPrintable(done.message));
        QCOMPARE(key, QStringLiteral("A100-ACME-1"));
        const QVariantMap charge = app.rows(QStringLiteral("CREDITORS")).value(0);
        QCOMPARE(charge.value("SUPTRNO").toString(), taken);
        QCOMPARE(charge.value("INVOICENO").toString(), QStringLiteral("A100"));
        QCOMPARE(charge.value("SUPPCOY").toString(), QStringLiteral("1-ACME"));
        QCOMPARE(charge.value("COYCODE").toString(), QStringLiteral("1"));
        QCOMPARE(charge.value("GSTCALC").toLongLong(), 0);
        QCOMPARE(app.supTrNo(QStringLiteral("ACME")), taken);
    }

    void failedHeaderPostWritesNoNumberBack()
    {
        CreditorFixture app;
        app.setSupTrNo(QStringLiteral("ACME"), QStringLiteral("41"));
        QVERIFY(tvtest::refuseWrites(app.database(),
                                     QStringLiteral("INSERT"), QStringLiteral("CREDITORS"), QStringLiteral("locked")));
        const Outcome failed = addCharge(app.database(), 1, QStringLiteral("ACME"), header(QStringLiteral("A1")));
        QVERIFY(!failed.ok);
        QCOMPARE(failed.message, QStringLiteral("Something went wrong. The record was not saved."));
        QVERIFY(failed.error.text.contains(QStringLiteral("locked")));
        QCOMPARE(app.count(QStringLiteral("CREDITORS")), 0);
        QCOMPARE(app.supTrNo(QStringLiteral("ACME")), QStringLiteral("41"));
    }

    void newChargeRefusals_data()
    {
        QTest::addColumn<QString>("suppCode");
        QTest::addColumn<QString>("invoiceNo");
        QTest::addColumn<QString>("message");
        QTest::newRow("no invoice number") << "ACME" << "  " << "An invoice number is required.";
        QTest::newRow("invoice number too long") << "ACME" << "1234567890123456"
                                                 << "An invoice number has at most 15 characters.";
        QTest::newRow("unknown supplier") << "NOBODY" << "A1" << "Cannot find this supplier code.";
        QTest::newRow("code differs in case") << "acme" << "A1" << "Cannot find this supplier code.";
        QTest::newRow("invoice already charged") << "ACME" << "DUP" << "Cannot save, this is a duplicate invoice number.";
    }
    void newChargeRefusals()
    {
        QFETCH(QString, suppCode);
        QFETCH(QString, invoiceNo);
        QFETCH(QString, message);
        CreditorFixture app;
        app.addChargeRow(QStringLiteral("ACME"), QStringLiteral("DUP"), QDate(2024, 6, 1), 10.0);
        const Outcome refused = addCharge(app.database(), 1, suppCode, header(invoiceNo));
        QVERIFY(!refused.ok);
        QCOMPARE(refused.message, message);
        QCOMPARE(app.count(QStringLiteral("CREDITORS")), 1);
        QCOMPARE(app.supTrNo(QStringLiteral("ACME")), QStringLiteral("0"));
    }

    // The same invoice number may be charged by two suppliers: the key holds the supplier.
    void sameInvoiceNumberForAnotherSupplier()
    {
        CreditorFixture app;
        app.addChargeRow(QStringLiteral("ACME"), QStringLiteral("77"), QDate(2024, 6, 1), 10.0);
        QVERIFY(addCharge(app.database(), 1, QStringLiteral("BOLT"), header(QStringLiteral("77"))).ok);
        QCOMPARE(app.count(QStringLiteral("CREDITORS"), QStringLiteral("INVSUPCOY = ?"), {QStringLiteral("77-BOLT-1")}), 1);
    }

    void linesMakeTheHeaderTotals()
    {
        CreditorFixture app;
        QString key;
        QVERIFY(addCharge(app.database(), 1, QStringLiteral("ACME"), header(QStringLiteral("A7")), &key).ok);
        QVERIFY(addChargeLine(app.database(), key, {QStringLiteral("400"), QStringLiteral("Paper"), 115.0, 15.0}).ok);
        QVERIFY(addChargeLine(app.database(), key, {QStringLiteral("410"), QStringLiteral("Fuel"), 57.5, 7.5}).ok);

        const QList<QVariantMap> lines = app.rows(QStringLiteral("LQCRDET"));
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0].value("INVSUPLINE").toString(), QStringLiteral("A7-ACME-1"));
        QCOMPARE(lines[1].value("INVSUPLINE").toString(), QStringLiteral("A7-ACME-2"));
        QCOMPARE(lines[1].value("LINENO").toLongLong(), 2);
        QCOMPARE(lines[1].value("COYCODE").toLongLong(), 1);
        QCOMPARE(lines[1].value("SUPPCOY").toString(), QStringLiteral("1-ACME"));
        QCOMPARE(lines[1].value("STATUS").toString(), QStringLiteral("U"));
        QCOMPARE(lines[1].value("LINKCODE").toString(), QStringLiteral("1-1"));
        QCOMPARE(lines[0].value("BUS_AMT").toDouble(), 115.0);  // all business
        QCOMPARE(lines[0].value("DOM_AMT").toDouble(), 0.0);
        QCOMPARE(lines[1].value("BUS_AMT").toDouble(), 34.5);   // 60 % of 57.50
        QCOMPARE(lines[1].value("DOM_AMT").toDouble(), 23.0);
        QCOMPARE(lines[1].value("CHAR_AMT").toDouble(), 57.5);

        const QVariantMap charge = app.rows(QStringLiteral("CREDITORS")).value(0);
        QCOMPARE(charge.value("AMOUNT").toDouble(), 172.5);
        QCOMPARE(charge.value("GSTAMOUNT").toDouble(), 22.5);
        QCOMPARE(charge.value("BUSAMT").toDouble(), 149.5);
        QCOMPARE(charge.value("MINUSGST").toDouble(), 150.0);
        QCOMPARE(charge.value("HASGST").toLongLong(), 1);
        QCOMPARE(charge.value("LINKCODE").toString(), QStringLiteral("1-1"));

        // Deleting a line takes it out of the totals; the numbering goes on from the highest.
        QVERIFY(deleteChargeLine(app.database(), lineRecNo(app, 1)).ok);
        QVERIFY(addChargeLine(app.database(), key, {QStringLiteral("400"), QStringLiteral("No GST"), 10.0, 0.0}).ok);
        QCOMPARE(app.count(QStringLiteral("LQCRDET"), QStringLiteral("INVSUPLINE = ?"), {QStringLiteral("A7-ACME-3")}), 1);
        const QVariantMap after = app.rows(QStringLiteral("CREDITORS")).value(0);
        QCOMPARE(after.value("AMOUNT").toDouble(), 67.5);
        QCOMPARE(after.value("GSTAMOUNT").toDouble(), 7.5);
        QCOMPARE(after.value("MINUSGST").toDouble(), 60.0);
    }

    void proposedTaxNeedsGstOnEveryCount_data()
    {
        QTest::addColumn<bool>("companyGst");
        QTest::addColumn<bool>("supplierRegistered");
        QTest::addColumn<bool>("accountGst");
        QTest::addColumn<double>("tax");
        QTest::newRow("all three") << true << true << true << 15.0;
        QTest::newRow("company without GST") << false << true << true << 0.0;
        QTest::newRow("supplier not registered") << true << false << true << 0.0;
        QTest::newRow("account without GST") << true << true << false << 0.0;
    }
    void proposedTaxNeedsGstOnEveryCount()
    {
        QFETCH(bool, companyGst);
        QFETCH(bool, supplierRegistered);
        QFETCH(bool, accountGst);
        QFETCH(double, tax);
        data::CompanyGst gst;
        gst.enabled = companyGst;
        gst.percent = companyGst ? 15.0 : 0.0;
        data::LedgerAccount account;
        account.gstApplies = accountGst;
        QCOMPARE(proposedLineGst(115.0, gst, supplierRegistered, account), tax);
    }

    void chargeInGstReturnIsLocked()
    {
        CreditorFixture app;
        QString key;
        QVERIFY(addCharge(app.database(), 1, QStringLiteral("ACME"), header(QStringLiteral("G1")), &key).ok);
        QVERIFY(addChargeLine(app.database(), key, {QStringLiteral("400"), QStringLiteral("Paper"), 115.0, 15.0}).ok);
        app.update(QStringLiteral("CREDITORS"), {}, {}, {{"GSTCALC", 1}});

        const QString editText = QStringLiteral("Cannot edit... G.S.T. has been calculated.");
        const QString deleteText = QStringLiteral("Cannot delete, G.S.T. has been calculated.");
        QCOMPARE(editCharge(app.database(), key, header(QStringLiteral("G1"))).message, editText);
        QCOMPARE(addChargeLine(app.database(), key, {QStringLiteral("400"), QString(), 1.0, 0.0}).message, editText);
        QCOMPARE(editChargeLine(app.database(), lineRecNo(app, 1), {QStringLiteral("400"), QString(), 1.0, 0.0}).message,
                 editText);
        QCOMPARE(deleteChargeLine(app.database(), lineRecNo(app, 1)).message, deleteText);
        QCOMPARE(deleteCharge(app.database(), key).message, deleteText);
        QCOMPARE(app.count(QStringLiteral("LQCRDET")), 1);
        QCOMPARE(app.value(QStringLiteral("CREDITORS"), QStringLiteral("AMOUNT")).toDouble(), 115.0);
    }

    void paidChargesAreNotDeleted_data()
    {
        QTest::addColumn<double>("amtPaid");
        QTest::addColumn<QString>("status");
        QTest::newRow("amount paid") << 20.0 << "U";
        QTest::newRow("line paid by a payment") << 0.0 << "B";
    }
    void paidChargesAreNotDeleted()
    {
        QFETCH(double, amtPaid);
        QFETCH(QString, status);
        CreditorFixture app;
        QString key;
        QVERIFY(addCharge(app.database(), 1, QStringLiteral("ACME"), header(QStringLiteral("P1")), &key).ok);
        QVERIFY(addChargeLine(app.database(), key, {QStringLiteral("400"), QStringLiteral("Paper"), 115.0, 15.0}).ok);
        app.update(QStringLiteral("CREDITORS"), {}, {}, {{"AMTPAID", amtPaid}});
        app.update(QStringLiteral("LQCRDET"), {}, {}, {{"STATUS", status}});
        QCOMPARE(deleteCharge(app.database(), key).message, QStringLiteral("Cannot delete. This charge has been paid."));
        QCOMPARE(app.count(QStringLiteral("CREDITORS")), 1);
        QCOMPARE(app.count(QStringLiteral("LQCRDET")), 1);
    }

    // Two desktops and one supplier invoice: the other desktop adds it (or pays it) just
    // before this one begins its write. The test that refuses runs inside that write, so the
    // invoice is stored once and a paid charge is never deleted.
    void twoDesktopsNeverStoreOneInvoiceTwice()
    {
        CreditorFixture app;
        const db::Database other = tvtest::otherDesktop(app);
        tvtest::JustBeforeNextWrite race(app.database(), [&] {
            QVERIFY(addCharge(other, 1, QStringLiteral("ACME"), header(QStringLiteral("INV9"))).ok);
        });
        const Outcome here = addCharge(app.database(), 1, QStringLiteral("ACME"), header(QStringLiteral("INV9")));
        QVERIFY(race.ran());
        QCOMPARE(here.message, QStringLiteral("Cannot save, this is a duplicate invoice number."));
        QCOMPARE(app.count(QStringLiteral("CREDITORS")), 1);
        QCOMPARE(app.supTrNo(QStringLiteral("ACME")), QStringLiteral("1"));
    }

    void aChargePaidOnAnotherDesktopIsNotDeleted()
    {
        CreditorFixture app;
        QString key;
        QVERIFY(addCharge(app.database(), 1, QStringLiteral("ACME"), header(QStringLiteral("P3")), &key).ok);
        QVERIFY(addChargeLine(app.database(), key, {QStringLiteral("400"), QStringLiteral("Paper"), 115.0, 15.0}).ok);
        QVERIFY(canDeleteCharge(app.database(), key).ok);  // as the window sees it before asking
        const db::Database other = tvtest::otherDesktop(app);
        tvtest::JustBeforeNextWrite race(app.database(), [&] {
            QVERIFY(other.exec(QStringLiteral("UPDATE LQCRDET SET STATUS = 'B'")));
            QVERIFY(other.exec(QStringLiteral("UPDATE CREDITORS SET AMTPAID = 115")));
        });
        QCOMPARE(deleteCharge(app.database(), key).message, QStringLiteral("Cannot delete. This charge has been paid."));
        QVERIFY(race.ran());
        QCOMPARE(app.count(QStringLiteral("CREDITORS")), 1);
        QCOMPARE(app.count(QStringLiteral("LQCRDET")), 1);
    }

    void amountsBeyondTheBooksAreRefused()
    {
        CreditorFixture app;
        QString key;
        QVERIFY(addCharge(app.database(), 1, QStringLiteral("ACME"), header(QStringLiteral("B1")), &key).ok);
        QCOMPARE(addChargeLine(app.database(), key, {QStringLiteral("400"), QStringLiteral("Yacht"), 1e12, 0.0}).message,
                 money::tooLargeText());
        QCOMPARE(app.count(QStringLiteral("LQCRDET")), 0);
    }

    void paidLineKeepsItsAmount()
    {
        CreditorFixture app;
        QString key;
        QVERIFY(addCharge(app.database(), 1, QStringLiteral("ACME"), header(QStringLiteral("P2")), &key).ok);
        QVERIFY(addChargeLine(app.database(), key, {QStringLiteral("400"), QStringLiteral("Paper"), 115.0, 15.0}).ok);
        app.update(QStringLiteral("LQCRDET"), {}, {}, {{"STATUS", "B"}});
        const qint64 line = lineRecNo(app, 1);
        QCOMPARE(editChargeLine(app.database(), line, {QStringLiteral("400"), QStringLiteral("Paper"), 100.0, 13.04}).message,
                 QStringLiteral("Cannot change the amount. This line has been paid."));
        QCOMPARE(deleteChargeLine(app.database(), line).message, QStringLiteral("Cannot delete. This line has been paid."));
        // Its narrative may still be mended.
        QVERIFY(editChargeLine(app.database(), line, {QStringLiteral("400"), QStringLiteral("A4 paper"), 115.0, 15.0}).ok);
        QCOMPARE(app.value(QStringLiteral("LQCRDET"), QStringLiteral("NARRATIVE")).toString(), QStringLiteral("A4 paper"));
    }

    void deletingAChargeTakesItsLinesAndNotes()
    {
        CreditorFixture app;
        QString key;
        QVERIFY(addCharge(app.database(), 1, QStringLiteral("ACME"), header(QStringLiteral("D1")), &key).ok);
        QVERIFY(addChargeLine(app.database(), key, {QStringLiteral("400"), QStringLiteral("Paper"), 115.0, 15.0}).ok);
        QVERIFY(addChargeLine(app.database(), key, {QStringLiteral("410"), QStringLiteral("Fuel"), 20.0, 0.0}).ok);
        app.insert(QStringLiteral("LQNOTES"), {{"INVCODECOY", key}, {"SUPPCODE", "ACME"}, {"CRDR", "CR"}, {"CRDRAMOUNT", 5.0}});
        app.addChargeRow(QStringLiteral("ACME"), QStringLiteral("OTHER"), QDate(2024, 6, 1), 10.0);
        app.insert(QStringLiteral("LQCRDET"), {{"INVSUPCOY", "OTHER-ACME-1"}, {"LINENO", 1}});
        QVERIFY(deleteCharge(app.database(), key).ok);
        QCOMPARE(app.count(QStringLiteral("CREDITORS")), 1);
        QCOMPARE(app.count(QStringLiteral("LQCRDET")), 1);
        QCOMPARE(app.count(QStringLiteral("LQNOTES")), 0);
    }

    void lineNeedsAnAccountOfTheCompany()
    {
        CreditorFixture app;
        QString key;
        QVERIFY(addCharge(app.database(), 1, QStringLiteral("ACME"), header(QStringLiteral("X1")), &key).ok);
        QCOMPARE(addChargeLine(app.database(), key, {QStringLiteral("999"), QString(), 10.0, 0.0}).message,
                 QStringLiteral("Can not find this account!"));
        QCOMPARE(app.count(QStringLiteral("LQCRDET")), 0);
    }

    // A failure half way (the totals cannot be written) leaves no line behind.
    void lineAndTotalsCommitTogether()
    {
        CreditorFixture app;
        QString key;
        QVERIFY(addCharge(app.database(), 1, QStringLiteral("ACME"), header(QStringLiteral("T1")), &key).ok);
        QVERIFY(tvtest::refuseWrites(app.database(),
                                     QStringLiteral("UPDATE"), QStringLiteral("CREDITORS"), QStringLiteral("busy")));
        const Outcome failed = addChargeLine(app.database(), key, {QStringLiteral("400"), QString(), 10.0, 0.0});
        QVERIFY(!failed.ok);
        QCOMPARE(failed.message, QStringLiteral("Something went wrong. The record was not saved."));
        QCOMPARE(app.count(QStringLiteral("LQCRDET")), 0);
    }
};

TV_TEST_CLASS(TestSupplierCharges)
#include "tst_chargeposting.moc"
