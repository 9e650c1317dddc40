// The supplier, supplier-charge and charge-line pickers driven as their openers drive them:
// fields set, run through the modal runner, a row chosen, Select (or Exit) pressed.

#include "CreditorFixture.h"
#include "ScreenScript.h"
#include "TestMain.h"

#include "creditors/SelectSuppCharges.h"
#include "creditors/SupplierCharges.h"
#include "creditors/SupplierView.h"
#include "platform/ui/Grid.h"

#include <QTest>

using tvtest::CreditorFixture;
using tvtest::ScreenScript;

namespace {

// Gathers one column's displayed text from top to bottom, so a single comparison checks the
// content, the order and the number of rows. An empty grid gives an empty list.
QStringList column(const ui::Grid *grid, int col)
{
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r)
        out << grid->cellText(r, col);
    return out;
}

void addLine(CreditorFixture &app, const QString &suppCode, const QString &invoiceNo, int lineNo, const QString &status,
             int coy = 1)
{
    app.insert(QStringLiteral("LQCRDET"),
               {{"COYCODE", coy}, {"SUPPCODE", suppCode}, {"SUPPCOY", QStringLiteral("%1-%2").arg(coy).arg(suppCode)},
                {"INVOICENO", invoiceNo}, {"LINENO", lineNo},
                {"INVSUPLINE", QStringLiteral("%1-%2-%3").arg(invoiceNo, suppCode).arg(lineNo)},
                {"ACCTNO", QStringLiteral("4%1").arg(lineNo, 2, 10, QLatin1Char('0'))},
                {"NARRATIVE", QStringLiteral("Line %1 of %2").arg(lineNo).arg(invoiceNo)},
                {"CHAR_AMT", 10.0 * lineNo}, {"STATUS", status}});
}

}  // namespace

// Each test registers a handler for the picker's type, sets the picker's public fields and then
// calls runModal. The handler acts as the user while the dialog is open, so it must be registered
// before that call. Once the dialog closes, the test checks the modal result and the fields in
// which the picker leaves its choice.
class TestCreditorPickers : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Select is expected on only when the opener allows a choice and there is a row to choose; the
    // last two cases each take away one of these.
    void supplierPicker_data()
    {
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<bool>("rows");
        QTest::addColumn<bool>("selectOn");
        QTest::newRow("choice allowed") << true << true << true;
        QTest::newRow("look only") << false << true << false;
        QTest::newRow("no suppliers") << true << false << false;
    }
    void supplierPicker()
    {
        QFETCH(bool, allowed);
        QFETCH(bool, rows);
        QFETCH(bool, selectOn);
        CreditorFixture app;
        // AARDVARK joins the fixture's own ACME and BOLT under company 1 and sorts ahead of them.
        // The supplier of company 2 must not appear in the list.
        app.insert(QStringLiteral("LQSUPP"), {{"COYNO", 1}, {"SUPPCODE", "AARDVARK"}, {"BUSNAME", "Aardvark Ltd"}});
        app.insert(QStringLiteral("LQSUPP"), {{"COYNO", 2}, {"SUPPCODE", "OTHER"}, {"BUSNAME", "Other company's"}});
        ScreenScript script;
        script.onDialog<TSupplierViewForm>([&](TSupplierViewForm &picker) {
            QCOMPARE(picker.windowTitle(), QStringLiteral("View/Select Suppliers for : Kauri Traders"));
            QCOMPARE(picker.sSelCode, QString());  // cleared when the picker opens
            if (rows) {
                QCOMPARE(column(picker.DBGrid1, 0), (QStringList{"AARDVARK", "ACME", "BOLT"}));
                QCOMPARE(column(picker.DBGrid1, 1), (QStringList{"Aardvark Ltd", "Acme Supplies", "Bolt Hardware"}));
            } else {
                QCOMPARE(picker.DBGrid1->rowCount(), 0);
            }
            // Select counts as on only if it is both shown and enabled, as the picker may take it
            // away in either manner. isHidden() looks at the button's own state, not at whether
            // its window is on screen.
            QCOMPARE(!picker.BitBtn3->isHidden() && picker.BitBtn3->isEnabled(), selectOn);
            // Row 1 is the second row, ACME. In the case without suppliers there is no such row,
            // and neither this call nor the signal after it may produce a selection.
            picker.DBGrid1->setCurrentRow(1);
            Q_EMIT picker.DBGrid1->rowDoubleClicked(1);  // selects only while Select is on
            // A double click that selected has already closed the picker. If it is still open, the
            // other button ends it, which gives mrCancel; without this the modal run would not
            // return.
            if (picker.isVisible())
                picker.BitBtn2->click();
        });
        TSupplierViewForm picker;
        // Company 3 has no suppliers, so it gives the empty list.
        picker.iCoyNo = rows ? 1 : 3;
        picker.setWindowTitle(QStringLiteral("View/Select Suppliers for : Kauri Traders"));
        picker.allowSelect(allowed);
        // A leftover value shows that the picker clears its result itself: after a cancelled run
        // the field must be empty, not "stale".
        picker.sSelCode = QStringLiteral("stale");
        QCOMPARE(ui::runModal(&picker), int(selectOn ? ui::mrOk : ui::mrCancel));
        QCOMPARE(picker.sSelCode, selectOn ? QStringLiteral("ACME") : QString());
        QVERIFY(script.texts().isEmpty());
    }

    // An unknown supplier leaves the grid empty, so nothing can be chosen even though Select is
    // shown.
    void supplierChargePicker_data()
    {
        QTest::addColumn<bool>("selectShown");
        QTest::addColumn<QString>("suppCoy");
        QTest::addColumn<bool>("ok");
        QTest::newRow("choice allowed") << true << "1-ACME" << true;
        QTest::newRow("look only") << false << "1-ACME" << false;
        QTest::newRow("unknown supplier") << true << "1-NOBODY" << false;
    }
    void supplierChargePicker()
    {
        QFETCH(bool, selectShown);
        QFETCH(QString, suppCoy);
        QFETCH(bool, ok);
        CreditorFixture app;
        // A2 is added before A1 but must be listed after it, so the expected order is not that of
        // insertion. Its last column is what is still owed: 115.00 - 15.00 paid - 10.00 credit +
        // 2.50 debit = 92.50.
        app.addChargeRow(QStringLiteral("ACME"), QStringLiteral("A2"), QDate(2024, 6, 20), 115.0,
                         {{"ENTRYDATE", QDate(2024, 6, 1)}, {"AMTPAID", 15.0}, {"TOTCREDIT", 10.0}, {"TOTDEBIT", 2.5}});
        app.addChargeRow(QStringLiteral("ACME"), QStringLiteral("A1"), QDate(2024, 5, 20), 50.0,
                         {{"ENTRYDATE", QDate(2024, 5, 1)}});
        // Belongs to another supplier of the same company and must stay out of the ACME list.
        app.addChargeRow(QStringLiteral("BOLT"), QStringLiteral("B1"), QDate(2024, 5, 20), 70.0);
        ScreenScript script;
        script.onDialog<TSupplierChargesForm>([&](TSupplierChargesForm &picker) {
            if (suppCoy == QLatin1String("1-ACME")) {
                QCOMPARE(column(picker.DBGrid1, 0), (QStringList{"A1", "A2"}));
                QCOMPARE(picker.DBGrid1->rowTexts(1),
                         (QStringList{"A2", "01 Jun 2024", "20 Jun 2024", "", "115.00", "92.50"}));
            } else {
                QCOMPARE(picker.DBGrid1->rowCount(), 0);
            }
            // Row 1 is A2, the charge that the returned fields are checked against.
            picker.DBGrid1->setCurrentRow(1);
            Q_EMIT picker.DBGrid1->rowDoubleClicked(1);
            if (picker.isVisible())
                picker.BitBtn2->click();
        });
        TSupplierChargesForm picker;
        picker.iCoyCode = 1;
        picker.sSuppCoy = suppCoy;
        // The opener forbids a choice by hiding Select. A double click must then do nothing, which
        // leaves the other button to close the picker.
        picker.BitBtn1->setVisible(selectShown);
        QCOMPARE(ui::runModal(&picker), int(ok ? ui::mrOk : ui::mrCancel));
        // The key puts invoice before supplier and company, while the sSuppCoy filter puts company
        // first. The three results are filled together on a selection and are all empty otherwise.
        QCOMPARE(picker.sInvSupCoy, ok ? QStringLiteral("A2-ACME-1") : QString());
        QCOMPARE(picker.sSuppCode, ok ? QStringLiteral("ACME") : QString());
        QCOMPARE(picker.sSuppInv, ok ? QStringLiteral("A2") : QString());
    }

    void unpaidLinesOfOneSupplierInInvoiceOrder()
    {
        CreditorFixture app;
        // Six lines go in out of order and three should come out: those with status U for ACME in
        // company 1. Z9 is added first yet must be listed last.
        addLine(app, QStringLiteral("ACME"), QStringLiteral("Z9"), 1, QStringLiteral("U"));
        addLine(app, QStringLiteral("ACME"), QStringLiteral("A1"), 2, QStringLiteral("U"));
        addLine(app, QStringLiteral("ACME"), QStringLiteral("A1"), 1, QStringLiteral("U"));
        addLine(app, QStringLiteral("ACME"), QStringLiteral("M5"), 1, QStringLiteral("B"));    // paid
        addLine(app, QStringLiteral("BOLT"), QStringLiteral("B1"), 1, QStringLiteral("U"));    // another supplier
        addLine(app, QStringLiteral("ACME"), QStringLiteral("X1"), 1, QStringLiteral("U"), 2); // another company
        ScreenScript script;
        script.onDialog<TSelectSuppCharges>([](TSelectSuppCharges &picker) {
            QCOMPARE(picker.windowTitle(), QStringLiteral("Select Acme Supplies charges for payment."));
            QCOMPARE(column(picker.DBGrid1, 0), (QStringList{"A1", "A1", "Z9"}));
            QCOMPARE(column(picker.DBGrid1, 2), (QStringList{"Line 1 of A1", "Line 2 of A1", "Line 1 of Z9"}));
            // Return on the row selects it, as a double click does.
            picker.DBGrid1->setFocus();
            picker.DBGrid1->setCurrentRow(1);
            QTest::keyClick(picker.DBGrid1, Qt::Key_Return);
        });
        TSelectSuppCharges picker;
        picker.iCoyNo = 1;
        picker.sSuppCoy = QStringLiteral("1-ACME");
        picker.setWindowTitle(QStringLiteral("Select Acme Supplies charges for payment."));
        QCOMPARE(ui::runModal(&picker), int(ui::mrOk));
        QCOMPARE(picker.sInvoiceNo, QStringLiteral("A1"));
        QCOMPARE(picker.sAcctNo, QStringLiteral("402"));
        QCOMPARE(picker.sInvSupLine, QStringLiteral("A1-ACME-2"));
        QCOMPARE(picker.sLineDesc, QStringLiteral("Line 2 of A1"));
    }

    void chargeLinePickerExitReturnsNothing()
    {
        CreditorFixture app;
        // One line is on offer, so the empty result below comes from pressing Exit and not from an
        // empty list.
        addLine(app, QStringLiteral("ACME"), QStringLiteral("A1"), 1, QStringLiteral("U"));
        ScreenScript script;
        script.onDialog<TSelectSuppCharges>([](TSelectSuppCharges &picker) { picker.BitBtn2->click(); });
        TSelectSuppCharges picker;
        picker.iCoyNo = 1;
        picker.sSuppCoy = QStringLiteral("1-ACME");
        // Exit must leave this field empty, so the old value has to be cleared and not just left
        // unchanged.
        picker.sInvSupLine = QStringLiteral("stale");
        QVERIFY(ui::runModal(&picker) != ui::mrOk);
        QCOMPARE(picker.sInvSupLine, QString());
        QCOMPARE(picker.sInvoiceNo, QString());
    }
};

TV_TEST_CLASS(TestCreditorPickers)
#include "tst_pickers.moc"
