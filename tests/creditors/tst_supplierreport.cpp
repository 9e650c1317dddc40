// The supplier charges report's rows: charges received in the range, grouped by supplier,
// chosen by supplier and by status, with lines in the detailed form.

#include "CreditorFixture.h"
#include "TestMain.h"

#include "ScreenScript.h"

#include "creditors/SuppRptDia.h"
#include "creditors/SupplierOps.h"
#include "creditors/SupplierReport.h"
#include "creditors/SupplierView.h"
#include "platform/report/Preview.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Grid.h"

#include <QTest>

using namespace creditors;
using tvtest::CreditorFixture;
using tvtest::ScreenScript;

namespace {

// Tests the supplier charges report at two levels: the computed groups, lines and totals, and the
// dialog that prints them in a preview window. Both use the same set of charges, laid out so that
// each falls under a different status or on an edge of June 2024. The first class calls
// computeSupplierReport directly; the second sets the dialog's pickers and radio groups, clicks,
// and reads the text of the preview's first page. Previews are found by their title, so each test
// closes the one it opened.
void addFixture(CreditorFixture &app)
{
    // ACME: one unpaid, one paid in full, one overpaid (due below 0); one outside the range.
    app.addChargeRow(QStringLiteral("ACME"), QStringLiteral("A1"), QDate(2024, 6, 20), 115.0,
                     {{"ENTRYDATE", QDate(2024, 6, 1)}, {"GSTAMOUNT", 15.0}, {"AMTPAID", 15.0}});
    app.insert(QStringLiteral("LQCRDET"), {{"INVSUPCOY", "A1-ACME-1"}, {"LINENO", 2}, {"ACCTNO", "410"},
                                           {"NARRATIVE", "Fuel"}, {"TOT_AMT", 15.0}});
    app.insert(QStringLiteral("LQCRDET"), {{"INVSUPCOY", "A1-ACME-1"}, {"LINENO", 1}, {"ACCTNO", "400"},
                                           {"NARRATIVE", "Paper"}, {"TOT_AMT", 100.0}, {"GSTAMT", 15.0}});
    // Nothing is left to pay: 50 - 40 paid - 10 credit = 0. The credit is needed for this to count
    // as paid.
    app.addChargeRow(QStringLiteral("ACME"), QStringLiteral("A2"), QDate(2024, 6, 30), 50.0,
                     {{"ENTRYDATE", QDate(2024, 6, 10)}, {"AMTPAID", 40.0}, {"TOTCREDIT", 10.0}});
    // Entered on the last day of the range, as A1 is on the first, so both ends must be included.
    // Its due is 20 - 25 = -5.
    app.addChargeRow(QStringLiteral("ACME"), QStringLiteral("A3"), QDate(2024, 6, 30), 20.0,
                     {{"ENTRYDATE", QDate(2024, 6, 30)}, {"AMTPAID", 25.0}});
    // Entered one day after the range ends. The report goes by ENTRYDATE, the day received, and
    // not by the date passed as the third argument, which is printed as the due date.
    app.addChargeRow(QStringLiteral("ACME"), QStringLiteral("A4"), QDate(2024, 7, 30), 999.0,
                     {{"ENTRYDATE", QDate(2024, 7, 1)}});
    // BOLT: one unpaid.
    app.addChargeRow(QStringLiteral("BOLT"), QStringLiteral("B1"), QDate(2024, 6, 30), 30.0,
                     {{"ENTRYDATE", QDate(2024, 6, 15)}, {"TOTDEBIT", 3.0}});
}

// Flattens the groups into supplier/invoice texts in report order, so one comparison covers the
// selection, the grouping and the sorting.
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
        // The status travels through the test table as an int and is cast back to ChargeStatus in
        // the test itself.
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<double>("due");
        // The dues are 100 for A1, 0 for A2, -5 for A3 and 30 + 3 = 33 for B1, which makes 128.
        // Unpaid takes A1 and B1, 133; paid takes A2 and A3, -5, so an overpayment lowers the
        // total instead of being cut off at 0.
        QTest::newRow("all suppliers, all charges")
            << "" << int(ChargeStatus::All) << QStringList{"ACME/A1", "ACME/A2", "ACME/A3", "BOLT/B1"} << 128.0;
        QTest::newRow("unpaid") << "" << int(ChargeStatus::Unpaid) << QStringList{"ACME/A1", "BOLT/B1"} << 133.0;
        QTest::newRow("paid, overpaid included") << "" << int(ChargeStatus::Paid) << QStringList{"ACME/A2", "ACME/A3"}
                                                 << -5.0;
        QTest::newRow("one supplier") << "BOLT" << int(ChargeStatus::All) << QStringList{"BOLT/B1"} << 33.0;
        // An empty result is still a success: the call returns true with no groups and a total of
        // 0.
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
        // The choices are given in order as supplier, status, detail flag, first day and last day.
        // An empty supplier code means every supplier.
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
        // The charge's due comes from its own amounts, 115 - 15 paid = 100, and the tax is already
        // inside the 115.
        QCOMPARE(a1.due, 100.0);
        QCOMPARE(a1.gst, 15.0);
        // ACME adds up to 115 + 50 + 20 = 185 charged and 15 + 40 + 25 = 80 paid. The due is 95
        // and not 105, because the credit of 10 on A2 counts as well.
        QCOMPARE(acme.totals.amount, 185.0);
        QCOMPARE(acme.totals.paid, 80.0);
        QCOMPARE(acme.totals.due, 95.0);
        // BOLT adds 30 to the amount and 33 to the due, its debit of 3 being in the due alone: 185
        // + 30 = 215 and 95 + 33 = 128.
        QCOMPARE(report.totals.amount, 215.0);
        QCOMPARE(report.totals.due, 128.0);
    }
};

// The report dialog drives the same rows into the printed report.
class TestSupplierReportWindow : public QObject {
    Q_OBJECT

private:
    // Opens the dialog for company 1 and sets the range to June 2024. The dates are set after
    // showing, so they replace whatever the pickers held on opening.
    static void openJune(TSuppRptDiaForm &form)
    {
        form.iCoyCode = 1;
        tvtest::showForm(form);
        form.FromDatePicker->setDate(QDate(2024, 6, 1));
        form.ToDatePicker->setDate(QDate(2024, 6, 30));
    }

private Q_SLOTS:
    void detailedReport()
    {
        CreditorFixture app;
        addFixture(app);
        ScreenScript script;
        TSuppRptDiaForm form;
        openJune(form);
        // The dialog starts with all suppliers chosen, and the code box stays disabled in that
        // state.
        QVERIFY(!form.SuppEdit->isEnabled());
        form.BitBtn2->click();
        report::PreviewWindow *preview = report::findPreview(QStringLiteral("Supplier invoices"));
        // Must come before the preview is used: the pointer is null when no preview has this
        // title.
        QVERIFY(preview);
        const QStringList lines = preview->document().page(1).lines();
        // Compares whole lines, so every expected text is a complete printed row with its columns
        // joined by single spaces.
        const auto says = [&](const QString &text) { return lines.contains(text); };
        QVERIFY2(says(QStringLiteral("Supplier charges report 01 Jun 2024 to 30 Jun 2024")), qPrintable(lines.join(QStringLiteral(" / "))));
        QVERIFY(says(QStringLiteral("All charges")));
        QVERIFY(says(QStringLiteral("Invoice Date Due date Description Amount G.S.T. Paid Due")));
        QVERIFY(says(QStringLiteral("ACME Acme Supplies")));
        QVERIFY(says(QStringLiteral("A1 01 Jun 2024 20 Jun 2024 115.00 15.00 15.00 100.00")));
        QVERIFY(says(QStringLiteral("400 Paper 100.00 15.00")));
        QVERIFY(says(QStringLiteral("410 Fuel 15.00 0.00")));
        QVERIFY(says(QStringLiteral("Total for supplier 185.00 15.00 80.00 95.00")));
        QVERIFY(says(QStringLiteral("BOLT Bolt Hardware")));
        QVERIFY(says(QStringLiteral("Totals 215.00 15.00 80.00 128.00")));
        QVERIFY(!says(QStringLiteral("A4")));

        // A second click while the preview is open gives a message and leaves the first preview in
        // place.
        form.BitBtn2->click();
        QCOMPARE(script.texts(), QStringList{QStringLiteral("The preview is already active.  Reselect it.")});
        preview->close();
        QVERIFY(form.close());
    }

    void summaryOfOneSuppliersUnpaidCharges()
    {
        CreditorFixture app;
        addFixture(app);
        ScreenScript script;
        script.onDialog<TSupplierViewForm>([](TSupplierViewForm &picker) {
            // Row 1 is BOLT, the second supplier in the picker.
            picker.DBGrid1->setCurrentRow(1);
            picker.BitBtn3->click();
        });
        TSuppRptDiaForm form;
        openJune(form);
        // Switches from all suppliers to one, which has to be done before a supplier is picked.
        form.SuppRadio->setItemIndex(1);
        form.SpeedButton1->click();
        QCOMPARE(form.SuppEdit->text(), QStringLiteral("BOLT"));
        QCOMPARE(form.SuppNameLabel->text(), QStringLiteral("Bolt Hardware"));
        // Item 1 of the status group is unpaid charges, and item 1 of the kind group is the
        // summary.
        form.StatusRadio->setItemIndex(1);
        form.KindRadio->setItemIndex(1);
        form.BitBtn2->click();
        report::PreviewWindow *preview = report::findPreview(QStringLiteral("Supplier invoices"));
        QVERIFY(preview);
        const QStringList lines = preview->document().page(1).lines();
        // In the summary a supplier takes a single row holding amount, tax, paid and due; the
        // 33.00 is 30 plus the debit of 3.
        QVERIFY2(lines.contains(QStringLiteral("BOLT Bolt Hardware 30.00 0.00 0.00 33.00")), qPrintable(lines.join(QStringLiteral(" / "))));
        QVERIFY(lines.contains(QStringLiteral("Unpaid charges")));
        QVERIFY(lines.contains(QStringLiteral("Totals 30.00 0.00 0.00 33.00")));
        // The lines are joined first so that ACME is looked for anywhere in the page, not just as
        // a line of its own.
        QVERIFY(!lines.join(QLatin1Char(' ')).contains(QStringLiteral("ACME")));
        preview->close();
        QVERIFY(form.close());
    }

    void refusals()
    {
        CreditorFixture app;
        ScreenScript script;
        TSuppRptDiaForm form;
        openJune(form);
        form.SuppRadio->setItemIndex(1);
        form.SuppEdit->setText(QStringLiteral("NOBODY"));
        // The label reports an unknown code as soon as the text changes, before the report is
        // asked for.
        QCOMPARE(form.SuppNameLabel->text(), QStringLiteral("Cannot find this supplier code."));
        form.BitBtn2->click();
        // Back to all suppliers, so that the unknown code no longer stops the report and the next
        // click gets as far as the date check.
        form.SuppRadio->setItemIndex(0);
        // One day after the to date of 30 June, the smallest step that makes the range invalid.
        form.FromDatePicker->setDate(QDate(2024, 7, 1));
        form.BitBtn2->click();
        QCOMPARE(script.texts(), (QStringList{"Cannot find this supplier code.", "The from date must not be after the to date."}));
        // Neither refused click may leave a preview behind.
        QVERIFY(!report::previewIsOpen(QStringLiteral("Supplier invoices")));
        QVERIFY(form.close());
    }

    void controlCentreOpensIt()
    {
        CreditorFixture app;
        ScreenScript script;
        script.onDialog<TSuppRptDiaForm>([](TSuppRptDiaForm &dialog) {
            QCOMPARE(dialog.iCoyCode, 1);
            dialog.BitBtn3->click();
        });
        TSupplierOpsForm centre;
        centre.iCoyCode = 1;
        tvtest::showForm(centre);
        centre.SuppReportBtn->click();
        QCOMPARE(script.dialogsRun(), QStringList{QStringLiteral("TSuppRptDiaForm")});
        QVERIFY(centre.close());
    }
};

TV_TEST_CLASS(TestSupplierReport)
TV_TEST_CLASS(TestSupplierReportWindow)
#include "tst_supplierreport.moc"
