// What a customer owes as the statements read it (the rows and sums of a date selection, with
// and without the itemised payments), and the aged debtors run (the bucket rule, receipts
// matched to the invoices they pay, the company's own rows only, one unit).

#include "DebtorFixture.h"
#include "RefusedWrites.h"
#include "TestMain.h"

#include "data/DebtorKeys.h"
#include "debtors/CustomerDebt.h"
#include "debtors/DebtorAgeing.h"

#include <QTest>

using tvtest::DebtorFixture;

namespace {

const QDate kStatementDate(2025, 3, 31);

}  // namespace

class TestCustomerDebt : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The sums of the four selections: payments itemised or not, up to or after the date.
    void statementSums_data()
    {
        QTest::addColumn<bool>("inclPayment");
        QTest::addColumn<bool>("from");
        QTest::addColumn<QStringList>("invoices");
        QTest::addColumn<double>("paid");
        QTest::addColumn<double>("notes");
        QTest::addColumn<double>("due");
        QTest::addColumn<double>("gst");
        // Without payments itemised: the invoices less the receipts only.
        QTest::newRow("to the date") << false << false << QStringList{"2001"} << 50.0 << 0.0 << 150.0 << 19.57;
        // With them: the write-off and both notes count (the notes net to 0.00).
        QTest::newRow("to the date, itemised") << true << false << QStringList{"2001"} << 50.0 << 0.0 << 144.5 << 18.85;
        QTest::newRow("after the date") << false << true << QStringList{"2002"} << 10.0 << 0.0 << 105.0 << 13.70;
        QTest::newRow("after the date, itemised") << true << true << QStringList{"2002"} << 10.0 << 0.0 << 105.0 << 13.70;
    }
    void statementSums()
    {
        QFETCH(bool, inclPayment);
        QFETCH(bool, from);
        QFETCH(QStringList, invoices);
        QFETCH(double, paid);
        QFETCH(double, notes);
        QFETCH(double, due);
        QFETCH(double, gst);
        DebtorFixture app;
        app.addJones();
        debtors::CustomerDebt debt;
        db::Error error;
        QVERIFY2(debtors::readCustomerDebt(app.database(), {1, QStringLiteral("JONES"), kStatementDate, from}, inclPayment,
                                           debt, &error),
                 qPrintable(error.toString()));
        QStringList listed;
        for (const debtors::StatementInvoice &inv : debt.invoices)
            listed << inv.invoiceNo;
        QCOMPARE(listed, invoices);
        QCOMPARE(debt.invoices.first().desc, QStringLiteral("Goods ") + invoices.first());
        QCOMPARE(debt.paid, paid);
        QCOMPARE(debt.notesTotal(), notes);
        QCOMPARE(debt.totalDue(), due);
        QCOMPARE(debt.totalGst(), gst);
        QCOMPARE(debt.payments.size(), inclPayment ? 1 : 0);
        QCOMPARE(debt.notes.size(), inclPayment && !from ? 2 : 0);
        QCOMPARE(debt.writeOffs.size(), inclPayment && !from ? 1 : 0);
    }

    // A statement of "Payments due to" a date before the invoices fall due: the receipt, the
    // write-off and the credit note of those invoices wait for them, so the customer is not told
    // they are in credit; on a later date all of them count. A receipt of no invoice of the
    // customer keeps its own date.
    void itemsFollowTheirInvoice()
    {
        DebtorFixture app;
        app.addCustomer(QStringLiteral("BAKER"), QStringLiteral("Baker Bros"), QStringLiteral("Bros"));
        app.addInvoice(QStringLiteral("BAKER"), 6001, 1643.0, {{"GSTAMOUNT", 209.74}, {"DUEDATE", QDate(2025, 4, 20)}});
        app.addInvoice(QStringLiteral("BAKER"), 6002, 277.0, {{"GSTAMOUNT", 0.0}, {"DUEDATE", QDate(2025, 4, 20)}});
        app.addReceiptRow(QStringLiteral("BAKER"), QStringLiteral("6001"), 100.0,
                          {{"PAY_DATE", QDate(2025, 3, 28)}, {"GSTAMT", 12.77}});
        app.addReceiptRow(QStringLiteral("BAKER"), QStringLiteral("ON ACCOUNT"), 10.0,
                          {{"PAY_DATE", QDate(2025, 3, 29)}, {"GSTAMT", 1.30}});
        app.addWriteOff(QStringLiteral("BAKER"), QStringLiteral("6001"), QDate(2025, 3, 28), 3.0, 0.38);
        app.addNote(QStringLiteral("BAKER"), QStringLiteral("CR"), QDate(2025, 3, 25), 64.0, 0.0);
        app.update(QStringLiteral("LQNOTES"), QStringLiteral("CLICODE = 'BAKER'"), {}, {{"INVCODECOY", "6002-BAKER-1"}});

        const auto read = [&](const QDate &date, bool after) {
            debtors::CustomerDebt debt;
            db::Error error;
            if (!debtors::readCustomerDebt(app.database(), {1, QStringLiteral("BAKER"), date, after}, true, debt, &error))
                qWarning() << error.toString();
            return debt;
        };
        debtors::CustomerDebt due = read(kStatementDate, false);
        QVERIFY(due.invoices.isEmpty());
        QCOMPARE(due.payments.size(), 1);  // the receipt of no invoice
        QVERIFY(due.writeOffs.isEmpty());
        QVERIFY(due.notes.isEmpty());
        QCOMPARE(due.totalDue(), -10.0);

        due = read(QDate(2025, 4, 30), false);
        QCOMPARE(due.invoices.size(), 2);
        QCOMPARE(due.payments.size(), 2);
        QCOMPARE(due.writeOffs.size(), 1);
        QCOMPARE(due.notes.size(), 1);
        QCOMPARE(due.totalDue(), 1743.0);  // 1,920.00 - 100.00 - 10.00 - 3.00 - 64.00
        QCOMPARE(due.totalGst(), 195.29);  // 209.74 - 12.77 - 1.30 - 0.38

        // After the date: the invoices and what follows them; the receipt on account stays before.
        due = read(kStatementDate, true);
        QCOMPARE(due.invoices.size(), 2);
        QCOMPARE(due.payments.size(), 1);
        QCOMPARE(due.notes.size(), 1);
        QCOMPARE(due.totalDue(), 1753.0);
    }

    // The amount excluding GST, the GST and the total due of a statement add up.
    void printedGstAddsUp_data()
    {
        QTest::addColumn<double>("due");
        QTest::addColumn<double>("gst");
        QTest::addColumn<double>("printed");
        QTest::newRow("as worked out") << 1856.0 << 201.39 << 201.39;
        QTest::newRow("GST below nothing") << 1856.0 << -8.35 << 0.0;
        QTest::newRow("in credit") << -64.0 << -8.35 << 0.0;
        QTest::newRow("nothing due") << 0.0 << 2.61 << 0.0;
        QTest::newRow("more GST than due") << 5.0 << 6.52 << 5.0;
    }
    void printedGstAddsUp()
    {
        QFETCH(double, due);
        QFETCH(double, gst);
        QFETCH(double, printed);
        QCOMPARE(debtors::printedGst(due, gst), printed);
    }

    // A note prints signed: the credit as entered, the debit negated; a write-off keeps its cents.
    void itemisedRows()
    {
        DebtorFixture app;
        app.addJones();
        debtors::CustomerDebt debt;
        QVERIFY(debtors::readCustomerDebt(app.database(), {1, QStringLiteral("JONES"), kStatementDate}, true, debt));
        QCOMPARE(debt.notes.size(), 2);
        QCOMPARE(debt.notes[0].crDr, QStringLiteral("CR"));
        QCOMPARE(debt.notes[0].amount, 20.0);
        QCOMPARE(debt.notes[1].amount, -20.0);
        QCOMPARE(debt.notes[1].gst, -2.61);
        QCOMPARE(debt.credit, 20.0);
        QCOMPARE(debt.debit, 20.0);
        QCOMPARE(debt.writeOffs.first().amount, 5.5);
        QCOMPARE(debt.payments.first().narrative, QStringLiteral("Part payment"));
        QCOMPARE(debt.payments.first().date, QDate(2025, 3, 15));
        // Several customers in one pass give what each gives alone.
        QList<debtors::CustomerDebt> all;
        QVERIFY(debtors::readCustomerDebts(app.database(), 1, {QStringLiteral("SMITH"), QStringLiteral("JONES")}, kStatementDate,
                                           true, all));
        QCOMPARE(all.size(), 2);
        QCOMPARE(all[1].totalDue(), debt.totalDue());
        QCOMPARE(all[1].notes.size(), 2);
        QCOMPARE(all[0].debt, 230.0 + 100.0 + 115.0);
    }

    // Both examples of the month buckets and a January reference.
    void bucketRule_data()
    {
        QTest::addColumn<QDate>("reference");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("bucket");
        QTest::newRow("20 Nov 2016 on 15 Feb 2017") << QDate(2017, 2, 15) << QDate(2016, 11, 20) << 3;
        QTest::newRow("5 Dec 2016 on 15 Feb 2017") << QDate(2017, 2, 15) << QDate(2016, 12, 5) << 2;
        QTest::newRow("31 Jan 2017 on 15 Feb 2017") << QDate(2017, 2, 15) << QDate(2017, 1, 31) << 1;
        QTest::newRow("10 Feb 2017 on 15 Feb 2017") << QDate(2017, 2, 15) << QDate(2017, 2, 10) << 0;
        QTest::newRow("20 Feb 2017 on 15 Feb 2017") << QDate(2017, 2, 15) << QDate(2017, 2, 20) << 0;
        QTest::newRow("March 2017 on 15 Feb 2017") << QDate(2017, 2, 15) << QDate(2017, 3, 1) << -1;
        QTest::newRow("10 Oct on 15 Jan") << QDate(2017, 1, 15) << QDate(2016, 10, 10) << 3;
        QTest::newRow("2 Nov on 15 Jan") << QDate(2017, 1, 15) << QDate(2016, 11, 2) << 2;
        QTest::newRow("30 Dec on 15 Jan") << QDate(2017, 1, 15) << QDate(2016, 12, 30) << 1;
        QTest::newRow("two years back") << QDate(2017, 1, 15) << QDate(2015, 1, 15) << 3;
    }
    void bucketRule()
    {
        QFETCH(QDate, reference);
        QFETCH(QDate, date);
        QFETCH(int, bucket);
        QCOMPARE(debtors::debtorBucket(reference, date), bucket);
    }

    // The run of 15 February 2017: billed by due date, receipts lowering their invoice's bucket.
    void ageingRun()
    {
        DebtorFixture app;
        const QDate ref(2017, 2, 15);
        app.addCustomer(QStringLiteral("AGED"), QStringLiteral("Aged Care"), QStringLiteral("Care"));
        app.addInvoice(QStringLiteral("AGED"), 3001, 10.0, {{"DUEDATE", QDate(2016, 11, 20)}});
        app.addInvoice(QStringLiteral("AGED"), 3002, 20.25, {{"DUEDATE", QDate(2016, 12, 5)}, {"TOTDEBIT", 1.0}});
        app.addInvoice(QStringLiteral("AGED"), 3003, 40.0, {{"DUEDATE", QDate(2017, 1, 31)}, {"TOTCREDIT", 4.0}});
        app.addInvoice(QStringLiteral("AGED"), 3004, 80.0, {{"DUEDATE", QDate(2017, 2, 10)}, {"WROFF", 8.0}});
        app.addInvoice(QStringLiteral("AGED"), 3005, 1000.0, {{"DUEDATE", QDate(2017, 2, 20)}});  // not read
        // A receipt this month of the December invoice lowers the 60 days; one of no invoice
        // stays in its payment month.
        app.addReceiptRow(QStringLiteral("AGED"), QStringLiteral("3002"), 5.0, {{"PAY_DATE", QDate(2017, 2, 1)}});
        app.addReceiptRow(QStringLiteral("AGED"), QStringLiteral("X"), 2.0, {{"PAY_DATE", QDate(2017, 1, 3)}});
        app.addReceiptRow(QStringLiteral("AGED"), QStringLiteral("3001"), 99.0, {{"PAY_DATE", QDate(2017, 2, 16)}});  // after
        // Paid in full this month for an invoice three months back: no row.
        app.addCustomer(QStringLiteral("PAID"), QStringLiteral("Paid Up"), QStringLiteral("Up"));
        app.addInvoice(QStringLiteral("PAID"), 3010, 100.0, {{"DUEDATE", QDate(2016, 11, 1)}});
        app.addReceiptRow(QStringLiteral("PAID"), QStringLiteral("3010"), 100.0, {{"PAY_DATE", QDate(2017, 2, 2)}});
        // More paid than billed: a negative row.
        app.addCustomer(QStringLiteral("OVER"), QStringLiteral("Over Payer"), QStringLiteral("Payer"));
        app.addInvoice(QStringLiteral("OVER"), 3020, 10.0, {{"DUEDATE", QDate(2017, 2, 1)}});
        app.addReceiptRow(QStringLiteral("OVER"), QStringLiteral("3020"), 15.0, {{"PAY_DATE", QDate(2017, 2, 3)}});
        // Neither company 2's AGED nor a supplier refund under the code counts.
        app.insert(QStringLiteral("CLIENTS"), {{"CLICODE", "AGED"}, {"COYCODE", "2"}, {"CLIENTCOY", "AGED-2"}});
        app.insert(QStringLiteral("DEBTORS"), {{"COYCODE", "2"}, {"CLICODE", "AGED"}, {"INVOICENO", 1},
                                               {"DUEDATE", QDate(2017, 2, 1)}, {"AMOUNT", 500.0}});
        app.addReceiptRow(QStringLiteral("AGED"), QStringLiteral("Z"), 70.0, {{"PAYEE", "S"}, {"PAY_DATE", QDate(2017, 2, 1)}});

        QString key;
        const data::Outcome built =
            debtors::buildAgedDebtorsRun(app.database(), 1, ref, debtors::AgeingDate::DueDate, &key);
        QVERIFY2(built, qPrintable(built.text()));
        QVERIFY(key.startsWith(QStringLiteral("1-")));
        const QList<QVariantMap> rows = app.rows(QStringLiteral("WOBDEBT"), QStringLiteral("KEYCODE = ?"), {key});
        QStringList got;
        for (const QVariantMap &r : rows)
            got << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                       .arg(r["CLIENTDESC"].toString(), r["CLICODE"].toString())
                       .arg(r["CURRENT"].toDouble(), 0, 'f', 2)
                       .arg(r["MTHONE"].toDouble(), 0, 'f', 2)
                       .arg(r["MTHTWO"].toDouble(), 0, 'f', 2)
                       .arg(r["MTHTHREE"].toDouble(), 0, 'f', 2)
                       .arg(r["AMOUNTDUE"].toDouble(), 0, 'f', 2);
        // The fixture's invoices of 2024 fall due after the date and are not read.
        QCOMPARE(got, (QStringList{"AGED Aged Care|AGED|72.00|34.00|16.25|10.00|132.25",
                                   "OVER Over Payer|OVER|-5.00|0.00|0.00|0.00|-5.00"}));
        QCOMPARE(app.count(QStringLiteral("WOBDEBT")), 2);
        // A year on they are 90 days and over: SMITH 445.00 (1006 is paid on its debtor row
        // only, with no receipt), SMART 150.00 less its refund of 20.00.
        QVERIFY(debtors::buildAgedDebtorsRun(app.database(), 1, QDate(2025, 2, 1), debtors::AgeingDate::DueDate, &key));
        QCOMPARE(app.value(QStringLiteral("WOBDEBT"), QStringLiteral("MTHTHREE"), QStringLiteral("KEYCODE = ? AND CLICODE = 'SMITH'"), {key})
                     .toDouble(),
                 445.0);
        QCOMPARE(app.value(QStringLiteral("WOBDEBT"), QStringLiteral("AMOUNTDUE"), QStringLiteral("KEYCODE = ? AND CLICODE = 'SMART'"), {key})
                     .toDouble(),
                 130.0);
    }

    // The list dates by entry date: entered in March, due in April, aged on 25 April.
    void entryDateAgeing()
    {
        DebtorFixture app;
        app.addCustomer(QStringLiteral("LATE"), QStringLiteral("Late Payer"), QStringLiteral("Payer"));
        app.addInvoice(QStringLiteral("LATE"), 4001, 60.0, {{"ENTRYDATE", QDate(2025, 3, 28)}, {"DUEDATE", QDate(2025, 4, 20)}});
        const QDate ref(2025, 4, 25);
        QString byDue, byEntry;
        QVERIFY(debtors::buildAgedDebtorsRun(app.database(), 1, ref, debtors::AgeingDate::DueDate, &byDue));
        QVERIFY(debtors::buildAgedDebtorsRun(app.database(), 1, ref, debtors::AgeingDate::EntryDate, &byEntry));
        QVERIFY(byDue != byEntry);
        const auto field = [&](const QString &key, const char *name) {
            return app.value(QStringLiteral("WOBDEBT"), QLatin1String(name), QStringLiteral("KEYCODE = ? AND CLICODE = 'LATE'"), {key})
                .toDouble();
        };
        QCOMPARE(field(byDue, "CURRENT"), 60.0);
        QCOMPARE(field(byEntry, "CURRENT"), 0.0);
        QCOMPARE(field(byEntry, "MTHONE"), 60.0);
        QVERIFY(data::emptyAgeingRun(app.database(), byDue));
        QCOMPARE(app.count(QStringLiteral("WOBDEBT"), QStringLiteral("KEYCODE = ?"), {byDue}), 0);
    }

    // A run whose write fails leaves no row of it.
    void runIsOneUnit()
    {
        DebtorFixture app;
        QVERIFY(tvtest::refuseWrites(app.database(),
                                     QStringLiteral("INSERT"), QStringLiteral("WOBDEBT"), QStringLiteral("disk full"),
                                     QStringLiteral("(SELECT COUNT(*) FROM WOBDEBT) >= 1")));
        QString key;
        const data::Outcome built =
            debtors::buildAgedDebtorsRun(app.database(), 1, QDate(2025, 1, 1), debtors::AgeingDate::DueDate, &key);
        QVERIFY(!built);
        QVERIFY(key.isEmpty());
        QCOMPARE(app.count(QStringLiteral("WOBDEBT")), 0);
    }
};

TV_TEST_CLASS(TestCustomerDebt)
#include "tst_customerdebt.moc"
