// The charges window and the notes window driven by their keys and buttons: a charge entered
// with two lines (one account picked through the ledger-account picker), its tax proposed and
// totals shown, refusals on a charge in a GST return, and notes that move the charge's totals.

#include "CreditorFixture.h"
#include "ScreenScript.h"
#include "TestMain.h"

#include "company/AcctsList.h"
#include "creditors/SuppCharges.h"
#include "creditors/SuppCrDr.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Navigator.h"

#include <QTest>

using tvtest::CreditorFixture;
using tvtest::ScreenScript;

namespace {

QVariantMap charge(CreditorFixture &app) { return app.rows(QStringLiteral("CREDITORS")).value(0); }

void openCharges(TSuppChargesForm &form, const QString &suppCode = QStringLiteral("ACME"))
{
    form.iCoyCode = 1;
    form.sSuppCode = suppCode;
    tvtest::showForm(form);
}

}  // namespace

class TestChargeWindows : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void chargeWithTwoLines()
    {
        CreditorFixture app;
        app.setSupTrNo(QStringLiteral("ACME"), QStringLiteral("9"));
        ScreenScript script;
        TSuppChargesForm form;
        openCharges(form);
        QCOMPARE(form.windowTitle(), QStringLiteral("Supplier charges for : ACME Acme Supplies"));
        QVERIFY(!form.BitBtn7->isEnabled());  // no charge yet to take a line

        QTest::keyClick(form.DBNavigator1, Qt::Key_F2);
        QCOMPARE(form.mode(), TSuppChargesForm::Mode::AddingCharge);
        QVERIFY(!form.close());
        QCOMPARE(script.lastText(), QStringLiteral("Must save or cancel before exiting!"));
        QTest::keyClicks(form.InvoiceEdit, QStringLiteral("INV-88"));
        form.EntryDatePicker->setDate(QDate(2024, 5, 2));
        form.DueDatePicker->setDate(QDate(2024, 6, 20));
        QTest::keyClicks(form.DescEdit, QStringLiteral("May supplies"));
        QTest::keyClick(form.DescEdit, Qt::Key_F4);
        QCOMPARE(form.mode(), TSuppChargesForm::Mode::Browsing);
        QCOMPARE(charge(app).value("INVSUPCOY").toString(), QStringLiteral("INV-88-ACME-1"));
        QCOMPARE(charge(app).value("SUPTRNO").toString(), QStringLiteral("10"));
        QCOMPARE(charge(app).value("DUEDATE").toDate(), QDate(2024, 6, 20));
        QCOMPARE(app.supTrNo(QStringLiteral("ACME")), QStringLiteral("10"));

        // A line on the 40 % domestic account, its tax proposed from the amount.
        QTest::keyClick(form.DBGrid1, Qt::Key_F10);
        QCOMPARE(form.mode(), TSuppChargesForm::Mode::AddingLine);
        QTest::keyClicks(form.AcctEdit, QStringLiteral("410"));
        QCOMPARE(form.AcctLabel->text(), QStringLiteral("Vehicle 40 percent is domestic."));
        QTest::keyClicks(form.NarrEdit, QStringLiteral("Fuel"));
        form.AmountEdit->clear();
        QTest::keyClicks(form.AmountEdit, QStringLiteral("57.50"));
        QCOMPARE(form.TaxEdit->text(), QStringLiteral("7.50"));
        QTest::keyClick(form.AmountEdit, Qt::Key_F4);
        QCOMPARE(form.mode(), TSuppChargesForm::Mode::Browsing);

        // A second line whose account comes from the picker.
        script.onDialog<TAcctsListForm>([](TAcctsListForm &picker) {
            QCOMPARE(picker.sTranType, QStringLiteral("EXP"));
            QVERIFY(picker.BitBtn1->isEnabled());
            for (int r = 0; r < picker.DBGrid1->rowCount(); ++r)
                if (picker.DBGrid1->cellText(r, 0) == QLatin1String("400"))
                    picker.DBGrid1->setCurrentRow(r);
            picker.BitBtn1->click();
        });
        QTest::keyClick(form.DBGrid1, Qt::Key_F10);
        form.SpeedButton1->click();
        QCOMPARE(form.AcctEdit->text(), QStringLiteral("400"));
        QCOMPARE(form.AcctLabel->text(), QStringLiteral("Purchases"));
        form.AmountEdit->clear();
        QTest::keyClicks(form.AmountEdit, QStringLiteral("115"));
        QCOMPARE(form.TaxEdit->text(), QStringLiteral("15.00"));
        QTest::keyClick(form.AmountEdit, Qt::Key_F4);

        QCOMPARE(form.DBGrid1->rowCount(), 2);
        QCOMPARE(form.TotalLabel->text(), QStringLiteral("172.50"));
        QCOMPARE(form.GSTAmtLabel->text(), QStringLiteral("22.50"));
        QCOMPARE(form.BusAmtLabel->text(), QStringLiteral("149.50"));
        QCOMPARE(form.DueLabel->text(), QStringLiteral("172.50"));
        QCOMPARE(charge(app).value("MINUSGST").toDouble(), 150.0);
        QCOMPARE(charge(app).value("HASGST").toLongLong(), 1);
        QCOMPARE(app.count(QStringLiteral("LQCRDET"), QStringLiteral("INVSUPLINE = ?"), {QStringLiteral("INV-88-ACME-2")}), 1);

        // An unknown account is named beside the box and refused on save.
        QTest::keyClick(form.DBGrid1, Qt::Key_F10);
        QTest::keyClicks(form.AcctEdit, QStringLiteral("999"));
        QCOMPARE(form.AcctLabel->text(), QStringLiteral("Can not find this account!"));
        QTest::keyClick(form.AcctEdit, Qt::Key_F4);
        QCOMPARE(script.lastText(), QStringLiteral("Can not find this account!"));
        QCOMPARE(form.mode(), TSuppChargesForm::Mode::AddingLine);
        QTest::keyClick(form.AcctEdit, Qt::Key_F5);
        QVERIFY(form.close());
    }

    void unregisteredSupplierProposesNoTax()
    {
        CreditorFixture app;
        app.addChargeRow(QStringLiteral("BOLT"), QStringLiteral("B1"), QDate(2024, 6, 1), 0.0);
        ScreenScript script;
        TSuppChargesForm form;
        openCharges(form, QStringLiteral("BOLT"));
        QTest::keyClick(form.DBGrid1, Qt::Key_F10);
        QTest::keyClicks(form.AcctEdit, QStringLiteral("400"));
        form.AmountEdit->clear();
        QTest::keyClicks(form.AmountEdit, QStringLiteral("115"));
        QCOMPARE(form.TaxEdit->text(), QStringLiteral("0.00"));
        QTest::keyClick(form.AmountEdit, Qt::Key_F5);
        QVERIFY(form.close());
    }

    void chargeInGstReturnRefusesChanges()
    {
        CreditorFixture app;
        app.addChargeRow(QStringLiteral("ACME"), QStringLiteral("G1"), QDate(2024, 6, 1), 115.0, {{"GSTCALC", 1}});
        app.insert(QStringLiteral("LQCRDET"), {{"INVSUPCOY", "G1-ACME-1"}, {"LINENO", 1}, {"ACCTNO", "400"},
                                               {"TOT_AMT", 115.0}, {"STATUS", "U"}});
        ScreenScript script;
        TSuppChargesForm form;
        openCharges(form);
        QCOMPARE(form.GSTStateLabel->text(), QStringLiteral("G.S.T. calculated."));
        QCOMPARE(form.DBGrid1->cellText(0, 6), QStringLiteral("Unpaid"));  // the status in words
        QTest::keyClick(form.DBGrid1, Qt::Key_F3);
        QTest::keyClick(form.DBGrid1, Qt::Key_F10);
        QTest::keyClick(form.DBGrid1, Qt::Key_F11);
        QTest::keyClick(form.DBGrid1, Qt::Key_F6);
        QCOMPARE(script.texts(), (QStringList{"Cannot edit... G.S.T. has been calculated.",
                                              "Cannot edit... G.S.T. has been calculated.",
                                              "Cannot edit... G.S.T. has been calculated.",
                                              "Cannot delete, G.S.T. has been calculated."}));
        QCOMPARE(form.mode(), TSuppChargesForm::Mode::Browsing);
        QCOMPARE(app.count(QStringLiteral("CREDITORS")), 1);
        QVERIFY(form.close());
    }

    void deletingAChargeAsksFirst()
    {
        CreditorFixture app;
        app.addChargeRow(QStringLiteral("ACME"), QStringLiteral("D1"), QDate(2024, 6, 1), 0.0);
        app.addChargeRow(QStringLiteral("ACME"), QStringLiteral("D2"), QDate(2024, 6, 1), 0.0);
        ScreenScript script;
        TSuppChargesForm form;
        openCharges(form);
        script.answer(QStringLiteral("Delete this charge and its lines?"), ui::Answer::Yes);
        QTest::keyClick(form.DBGrid1, Qt::Key_F6);
        QCOMPARE(app.count(QStringLiteral("CREDITORS")), 1);
        QCOMPARE(form.InvoiceEdit->text(), QStringLiteral("D2"));
        QVERIFY(form.close());
    }

    void notesMoveTheChargeTotals()
    {
        CreditorFixture app;
        app.addChargeRow(QStringLiteral("ACME"), QStringLiteral("N1"), QDate(2024, 6, 1), 230.0);
        ScreenScript script;
        script.onDialog<TSuppCrDrForm>([&](TSuppCrDrForm &notes) {
            QCOMPARE(notes.windowTitle(), QStringLiteral("Credit and Debit notes for invoice : N1 from Acme Supplies"));
            QCOMPARE(notes.sInvSupCoy, QStringLiteral("N1-ACME-1"));
            QVERIFY(notes.bGSTEnabled);
            QTest::keyClick(notes.DBNavigator1, Qt::Key_F2);
            QCOMPARE(notes.RadioGroup1->itemIndex(), 0);
            QVERIFY(!notes.close());
            QCOMPARE(script.lastText(), QStringLiteral("Cannot exit, save or cancel first!"));
            notes.AmountEdit->clear();
            QTest::keyClicks(notes.AmountEdit, QStringLiteral("23"));
            QCOMPARE(notes.TaxEdit->text(), QStringLiteral("3.00"));
            QTest::keyClicks(notes.DescEdit, QStringLiteral("Short delivery"));
            QTest::keyClick(notes.DescEdit, Qt::Key_F4);
            QCOMPARE(notes.mode(), TSuppCrDrForm::Mode::Browsing);
            QCOMPARE(notes.GSTLabel->text(), QStringLiteral("G.S.T. not calculated."));
            // A debit note as well.
            QTest::keyClick(notes.DBNavigator1, Qt::Key_F2);
            notes.RadioGroup1->setItemIndex(1);
            notes.AmountEdit->setText(QStringLiteral("10"));
            QTest::keyClick(notes.AmountEdit, Qt::Key_F4);
            notes.BitBtn6->click();
        });
        TSuppChargesForm form;
        openCharges(form);
        form.NotesBtn->click();
        QCOMPARE(form.CreditLabel->text(), QStringLiteral("23.00"));
        QCOMPARE(form.DebitLabel->text(), QStringLiteral("10.00"));
        QCOMPARE(form.DueLabel->text(), QStringLiteral("217.00"));
        QCOMPARE(charge(app).value("HASNOTES").toLongLong(), 1);
        QVERIFY(form.close());
    }

    void notesWindowRefusals()
    {
        CreditorFixture app;
        app.addChargeRow(QStringLiteral("ACME"), QStringLiteral("N1"), QDate(2024, 6, 1), 230.0, {{"TOTCREDIT", 5.0}});
        app.insert(QStringLiteral("LQNOTES"), {{"INVCODECOY", "N1-ACME-1"}, {"SUPPCODE", "ACME"}, {"CRDR", "CR"},
                                               {"CRDRAMOUNT", 5.0}, {"CRDR_DATE", QDate(2024, 6, 2)}, {"GSTCALC", 1}});
        ScreenScript script;
        TSuppCrDrForm notes;
        notes.iCoyCode = 1;
        notes.sInvSupCoy = QStringLiteral("N1-ACME-1");
        notes.sSuppCode = QStringLiteral("ACME");
        notes.sInvoiceNo = QStringLiteral("N1");
        tvtest::showForm(notes);
        QCOMPARE(notes.AmountEdit->text(), QStringLiteral("5.00"));
        QCOMPARE(notes.GSTLabel->text(), QStringLiteral("G.S.T. calculated."));
        QTest::keyClick(notes.DBNavigator1, Qt::Key_F3);
        QTest::keyClick(notes.DBNavigator1, Qt::Key_F6);
        QTest::keyClick(notes.DBNavigator1, Qt::Key_F2);
        notes.AmountEdit->setText(QStringLiteral("0"));
        QTest::keyClick(notes.AmountEdit, Qt::Key_F4);
        notes.AmountEdit->clear();
        QTest::keyClick(notes.AmountEdit, Qt::Key_F4);
        QCOMPARE(script.texts(), (QStringList{"Cannot edit. G.S.T. has been run.",
                                              "Cannot delete note...has been included in G.S.T. imputation!",
                                              "The amount must be greater than zero!",
                                              "Save was not successful....try again!", "You must enter an amount!",
                                              "Save was not successful....try again!"}));
        QCOMPARE(notes.mode(), TSuppCrDrForm::Mode::Adding);
        QTest::keyClick(notes.AmountEdit, Qt::Key_F5);
        QCOMPARE(app.count(QStringLiteral("LQNOTES")), 1);
        QVERIFY(notes.close());
    }
};

TV_TEST_CLASS(TestChargeWindows)
#include "tst_chargewindows.moc"
