// The supplier charges report's rows: charges received in the range, grouped by supplier,
// chosen by supplier and by status, with lines in the detailed form.

#include "CreditorFixture.h"
#include "TestMain.h"

#include "creditors/SupplierReport.h"

#include <QTest>

using namespace creditors;
using tvtest::CreditorFixture;

namespace {

void addFixture(CreditorFixture &app)
{
    // ACME: one unpaid, one paid in full, one overpaid (due below 0); one outside the range.
    app.addChargeRow(QStringLiteral("ACME"), QStringLiteral("A1"), QDate(2024, 6, 20), 115.0,
                     {{"ENTRYDATE", QDate(2024, 6, 1)}, {"GSTAMOUNT", 15.0}, {"AMTPAID", 15.0}});
    app.insert(QStringLiteral("LQCRDET"), {{"INVSUPCOY", "A1-ACME-1"}, {"LINENO", 2}, {"ACCTNO", "410"},
                                           {"NARRATIVE", "Fuel"}, {"TOT_AMT", 15.0}});
    app.insert(QStringLiteral("LQCRDET"), {{"INVSUPCOY", "A1-ACME-1"}, {"LINENO", 1}, {"ACCTNO", "400"},
                                           {"NARRATIVE", "Paper"}, {"TOT_AMT", 100.0}, {"GSTAMT", 15.0}});
    app.addChargeRow(QStringLiteral("ACME"), QStringLiteral("A2"), QDate(2024, 6, 30), 50.0,
                     {{"ENTRYDATE", QDate(2024, 6, 10)}, {"AMTPAID", 40.0}, {"TOTCREDIT", 10.0}});
    app.addChargeRow(QStringLiteral("ACME"), QStringLiteral("A3"), QDate(2024, 6, 30), 20.0,
                     {{"ENTRYDATE", QDate(2024, 6, 30)}, {"AMTPAID", 25.0}});
    app.addChargeRow(QStringLiteral("ACME"), QStringLiteral("A4"), QDate(2024, 7, 30), 999.0,
                     {{"ENTRYDATE", QDate(2024, 7, 1)}});
    // BOLT: one unpaid.
    app.addChargeRow(QStringLiteral("BOLT"), QStringLiteral("B1"), QDate(2024, 6, 30), 30.0,
                     {{"ENTRYDATE", QDate(2024, 6, 15)}, {"TOTDEBIT", 3.0}});
}

QStringList invoices(const SupplierReportData &report)
{
    QStringList out;
    for (const SupplierReportGroup &group : report.groups)
        for (const SupplierReportCharge &charge : group.charges)
            out << group.suppCode + QLatin1Char('/') + charge.invoiceNo;
    return out;
}

}  // namespace

class TestSupplierReport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void choices_data()
    {
        QTest::addColumn<QString>("suppCode");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<double>("due");
        QTest::newRow("all suppliers, all charges")
            << "" << int(ChargeStatus::All) << QStringList{"ACME/A1", "ACME/A2", "ACME/A3", "BOLT/B1"} << 128.0;
        QTest::newRow("unpaid") << "" << int(ChargeStatus::Unpaid) << QStringList{"ACME/A1", "BOLT/B1"} << 133.0;
        QTest::newRow("paid, overpaid included") << "" << int(ChargeStatus::Paid) << QStringList{"ACME/A2", "ACME/A3"}
                                                 << -5.0;
        QTest::newRow("one supplier") << "BOLT" << int(ChargeStatus::All) << QStringList{"BOLT/B1"} << 33.0;
        QTest::newRow("one supplier, nothing paid") << "BOLT" << int(ChargeStatus::Paid) << QStringList{} << 0.0;
    }
    void choices()
    {
        QFETCH(QString, suppCode);
        QFETCH(int, status);
        QFETCH(QStringList, expected);
        QFETCH(double, due);
        CreditorFixture app;
        addFixture(app);
        SupplierReportData report;
        QVERIFY(computeSupplierReport(app.database(), 1,
                                      {suppCode, ChargeStatus(status), false, QDate(2024, 6, 1), QDate(2024, 6, 30)},
                                      report));
        QCOMPARE(invoices(report), expected);
        QCOMPARE(report.totals.due, due);
        for (const SupplierReportGroup &group : report.groups)
            for (const SupplierReportCharge &charge : group.charges)
                QVERIFY(charge.lines.isEmpty());  // summary: no lines read
    }

    void detailCarriesLinesAndTotals()
    {
        CreditorFixture app;
        addFixture(app);
        SupplierReportData report;
        QVERIFY(computeSupplierReport(app.database(), 1,
                                      {QString(), ChargeStatus::All, true, QDate(2024, 6, 1), QDate(2024, 6, 30)}, report));
        QCOMPARE(report.groups.size(), 2);
        const SupplierReportGroup &acme = report.groups[0];
        QCOMPARE(acme.name, QStringLiteral("Acme Supplies"));
        const SupplierReportCharge &a1 = acme.charges[0];
        QCOMPARE(a1.lines.size(), 2);
        QCOMPARE(a1.lines[0].acctNo, QStringLiteral("400"));  // in line order
        QCOMPARE(a1.lines[0].gst, 15.0);
        QCOMPARE(a1.lines[1].narrative, QStringLiteral("Fuel"));
        QCOMPARE(a1.due, 100.0);
        QCOMPARE(a1.gst, 15.0);
        QCOMPARE(acme.totals.amount, 185.0);
        QCOMPARE(acme.totals.paid, 80.0);
        QCOMPARE(acme.totals.due, 95.0);
        QCOMPARE(report.totals.amount, 215.0);
        QCOMPARE(report.totals.due, 128.0);
    }
};

TV_TEST_CLASS(TestSupplierReport)
#include "tst_supplierreport.moc"
