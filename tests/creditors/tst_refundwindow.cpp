// The supplier refund window: a refund entered through the pickers with its tax proposed, both
// journal rows written; a deposited refund keeps its money and stays; deleting asks first.

#include "CreditorFixture.h"
#include "ScreenScript.h"
#include "TestMain.h"

#include "company/AcctsList.h"
#include "creditors/SuppRefund.h"
#include "creditors/SupplierCharges.h"
#include "creditors/SupplierOps.h"
#include "creditors/SupplierRefunds.h"
#include "creditors/SupplierView.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Grid.h"

#include <QTest>

using tvtest::CreditorFixture;
using tvtest::ScreenScript;

namespace {

// Drives the supplier refund window with keys, buttons and picker dialogs, then checks both what
// the screen shows and what is left in TRANJOU and LQACTTR. Each test builds its own
// CreditorFixture and sets the form's company number before showing it. Replies to dialogs and
// questions are put into a ScreenScript before the click or key that calls for them. The two
// helpers keep the tests short: one selects a picker's row by its text, the other writes a
// finished refund straight through the creditors code, for tests that start from an existing one.
void pickRow(ui::Grid *grid, int column, const QString &text)
{
    // The scan does not stop at a match, so with duplicates the last matching row ends up current;
    // with no match the current row is left as it was.
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->cellText(r, column) == text)
            grid->setCurrentRow(r);
}

// Stores one refund for company 1 without the window. The amount includes the tax: 115.00 is
// 100.00 plus 15.00. A failed check in here marks the test as failed but returns from this helper
// alone, so the caller's next lines still run.
void addRefund(CreditorFixture &app)
{
    creditors::RefundInput in;
    in.suppCode = QStringLiteral("ACME");
    in.invoiceNo = QStringLiteral("R1");
    in.acctCode = QStringLiteral("200");
    in.date = QDate(2024, 8, 14);
    in.amount = 115.0;
    in.gst = 15.0;
    QVERIFY(creditors::addSupplierRefund(app.database(), 1, in).ok);
}

}  // namespace

class TestRefundWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void refundThroughThePickers()
    {
        CreditorFixture app;
        // The charge is paid in full, 500 of 500, which is why the charge label is expected to
        // show 0.00 due once R1 is picked.
        app.addChargeRow(QStringLiteral("ACME"), QStringLiteral("R1"), QDate(2024, 8, 1), 500.0, {{"AMTPAID", 500.0}});
        ScreenScript script;
        // The three handlers are registered before any picker button is clicked. The checks that
        // follow each click read the chosen value at once, so the picker must have been answered
        // by the time the click returns.
        script.onDialog<TSupplierViewForm>([](TSupplierViewForm &picker) {
            QCOMPARE(picker.windowTitle(), QStringLiteral("View/Select Suppliers for : Kauri Traders"));
            QVERIFY(!picker.BitBtn3->isHidden());
            pickRow(picker.DBGrid1, 0, QStringLiteral("ACME"));
            picker.BitBtn3->click();
        });
        script.onDialog<TSupplierChargesForm>([](TSupplierChargesForm &picker) {
            // The charge picker is handed the company and supplier joined as one key, so the
            // supplier has to be picked before the charge.
            QCOMPARE(picker.sSuppCoy, QStringLiteral("1-ACME"));
            QVERIFY(!picker.BitBtn1->isHidden());
            picker.BitBtn1->click();
        });
        script.onDialog<TAcctsListForm>([](TAcctsListForm &picker) {
            QCOMPARE(picker.sTranType, QStringLiteral("INC"));
            pickRow(picker.DBGrid1, 0, QStringLiteral("200"));
            picker.BitBtn1->click();
        });
        TSuppRefundForm form;
        form.iCoyCode = 1;
        tvtest::showForm(form);
        QCOMPARE(form.windowTitle(), QStringLiteral("Supplier refunds for : Kauri Traders"));
        QTest::keyClick(form.DBGrid1, Qt::Key_F2);
        QCOMPARE(form.mode(), TSuppRefundForm::Mode::Adding);
        // Closing is refused while a refund is being added, and the form stays usable: the same
        // entry is carried on below.
        QVERIFY(!form.close());
        QCOMPARE(script.lastText(), QStringLiteral("Complete edits, or Cancel!"));
        form.SpeedButton1->click();
        QCOMPARE(form.SuppEdit->text(), QStringLiteral("ACME"));
        QCOMPARE(form.SuppNameLabel->text(), QStringLiteral("Acme Supplies"));
        form.SpeedButton2->click();
        QCOMPARE(form.InvoiceEdit->text(), QStringLiteral("R1"));
        QCOMPARE(form.ChargeLabel->text(), QStringLiteral("  Amount due : 0.00"));
        form.SpeedButton3->click();
        QCOMPARE(form.AcctEdit->text(), QStringLiteral("200"));
        // Cleared first so that the typed digits make up the whole amount instead of joining text
        // already there.
        form.AmountEdit->clear();
        QTest::keyClicks(form.AmountEdit, QStringLiteral("115"));
        // The proposed tax is the part contained in the amount, not added on top: 115 = 100 + 15%
        // of 100, giving 15.00.
        QCOMPARE(form.TaxEdit->text(), QStringLiteral("15.00"));
        form.ZeroRatedCheck->setChecked(true);
        QCOMPARE(form.TaxEdit->text(), QStringLiteral("0.00"));
        // Unticking has to propose the tax again from the amount, since the saved row is expected
        // to carry 15.0 and nothing else restores it after the zero.
        form.ZeroRatedCheck->setChecked(false);
        QTest::keyClicks(form.NarrEdit, QStringLiteral("Overcharge"));
        form.DateTimePicker1->setDate(QDate(2024, 8, 14));
        form.PayMethodCombo->setCurrentIndex(3);  // "Cheque"
        // F4 saves from within an edit field; the return to Browsing is the sign that the save was
        // accepted.
        QTest::keyClick(form.NarrEdit, Qt::Key_F4);
        QCOMPARE(form.mode(), TSuppRefundForm::Mode::Browsing);

        const QVariantMap receipt = app.rows(QStringLiteral("TRANJOU")).value(0);
        // The reference joins supplier, account and invoice with a closing 1. The same string is
        // looked up as SRCHCODE in LQACTTR, which ties the two journal rows together.
        QCOMPARE(receipt.value("REF").toString(), QStringLiteral("ACME-200-R1-1"));
        // The table holds the short code CHQ while the grid shows the word Cheque, so the stored
        // value and the shown one are checked apart.
        QCOMPARE(receipt.value("PAYMETHOD").toString(), QStringLiteral("CHQ"));
        QCOMPARE(receipt.value("GSTAMT").toDouble(), 15.0);
        QCOMPARE(app.count(QStringLiteral("LQACTTR"), QStringLiteral("SRCHCODE = ?"), {QStringLiteral("ACME-200-R1-1")}), 1);
        QCOMPARE(form.DBGrid1->rowTexts(0), (QStringList{"ACME", "R1", "14 Aug 2024", "115.00", "Overcharge", "Cheque"}));
        QCOMPARE(form.DepositLabel->text(), QStringLiteral("Not deposited"));
        QVERIFY(form.close());
    }

    void chargePickerNeedsASupplier()
    {
        CreditorFixture app;
        ScreenScript script;
        TSuppRefundForm form;
        form.iCoyCode = 1;
        tvtest::showForm(form);
        form.BitBtn1->click();
        form.SpeedButton2->click();
        // No picker handler is scripted, and the whole list of texts is compared: the button must
        // give this one message and nothing more.
        QCOMPARE(script.texts(), QStringList{QStringLiteral("Please select a supplier.")});
        form.BitBtn4->click();
        QVERIFY(form.close());
    }

    void depositedRefundKeepsItsMoney()
    {
        CreditorFixture app;
        app.addChargeRow(QStringLiteral("ACME"), QStringLiteral("R1"), QDate(2024, 8, 1), 500.0);
        addRefund(app);
        // Set directly in the table before the form is shown, so that the form reads the refund as
        // already deposited.
        app.update(QStringLiteral("TRANJOU"), {}, {}, {{"DEPOSITED", 1}});
        ScreenScript script;
        TSuppRefundForm form;
        form.iCoyCode = 1;
        tvtest::showForm(form);
        QCOMPARE(form.DepositLabel->text(), QStringLiteral("Deposited"));
        QTest::keyClick(form.DBGrid1, Qt::Key_F6);
        // The refusal is the only text shown, so the delete question is not asked for a deposited
        // refund.
        QCOMPARE(script.texts(), QStringList{QStringLiteral("Cannot delete this record. It has been deposited.")});
        QTest::keyClick(form.DBGrid1, Qt::Key_F3);
        QCOMPARE(form.mode(), TSuppRefundForm::Mode::Editing);
        // Editing is still allowed, but the amount, tax, date and supplier are locked; the
        // narrative stays open.
        QVERIFY(!form.AmountEdit->isEnabled());
        QVERIFY(!form.TaxEdit->isEnabled());
        QVERIFY(!form.DateTimePicker1->isEnabled());
        QVERIFY(!form.SuppEdit->isEnabled());
        QVERIFY(form.NarrEdit->isEnabled());
        form.NarrEdit->setText(QStringLiteral("Banked"));
        QTest::keyClick(form.NarrEdit, Qt::Key_F4);
        QCOMPARE(app.value(QStringLiteral("TRANJOU"), QStringLiteral("NARRATIVE")).toString(), QStringLiteral("Banked"));
        // Saving the narrative must not disturb the amount, although the whole record goes through
        // the same save.
        QCOMPARE(app.value(QStringLiteral("TRANJOU"), QStringLiteral("AMOUNT")).toDouble(), 115.0);
        QVERIFY(form.close());
    }

    void deleteAsksFirst()
    {
        CreditorFixture app;
        app.addChargeRow(QStringLiteral("ACME"), QStringLiteral("R1"), QDate(2024, 8, 1), 500.0);
        addRefund(app);
        ScreenScript script;
        // The same question is scripted twice and answered in this order: the first F6 gets No and
        // keeps the row, the second gets Yes.
        script.answer(QStringLiteral("Delete this entry?"), ui::Answer::No);
        script.answer(QStringLiteral("Delete this entry?"), ui::Answer::Yes);
        TSuppRefundForm form;
        form.iCoyCode = 1;
        tvtest::showForm(form);
        QTest::keyClick(form.DBGrid1, Qt::Key_F6);
        QCOMPARE(app.count(QStringLiteral("TRANJOU")), 1);
        QTest::keyClick(form.DBGrid1, Qt::Key_F6);
        QCOMPARE(app.count(QStringLiteral("TRANJOU")), 0);
        // Deleting the refund must take its LQACTTR row along with the TRANJOU row, or half of the
        // entry would remain.
        QCOMPARE(app.count(QStringLiteral("LQACTTR")), 0);
        QVERIFY(!form.BitBtn5->isEnabled());  // nothing left to delete
        QVERIFY(form.close());
    }

    void controlCentreOpensRefunds()
    {
        CreditorFixture app;
        ScreenScript script;
        // Runs while the button's click is still in progress. It checks that the company number
        // was passed on, then closes the window so that the click can return.
        script.onDialog<TSuppRefundForm>([](TSuppRefundForm &refunds) {
            QCOMPARE(refunds.iCoyCode, 1);
            refunds.BitBtn6->click();
        });
        TSupplierOpsForm centre;
        centre.iCoyCode = 1;
        tvtest::showForm(centre);
        QVERIFY(centre.RefundsBtn->isEnabled());
        centre.RefundsBtn->click();
        QCOMPARE(script.dialogsRun(), QStringList{QStringLiteral("TSuppRefundForm")});
        QVERIFY(centre.close());
    }
};

TV_TEST_CLASS(TestRefundWindow)
#include "tst_refundwindow.moc"
