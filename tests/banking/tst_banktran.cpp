// The bank transaction window driven as a user drives it: numbers taken at once, questions
// answered, rows written, refused edits told.

#include "BankingFixture.h"
#include "ScreenScript.h"
#include "TestMain.h"

#include "banking/AcctSel.h"
#include "banking/LQBankTran.h"
#include "company/AcctsList.h"
#include "payments/LQChqEnt.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Grid.h"

#include <QTest>

using namespace bankingtest;

namespace {

// Plays a user at the bank transaction window and compares what the window shows with what the
// database holds. A test seeds its own database, sets the company before showing the form, then
// goes from F2 or F3 through the fields to F4 to save or F5 to cancel; F6 deletes. Dialog handlers
// and answers to questions are registered before the key or click that brings them up. pickAccount
// registers such a handler: it selects the row whose first column equals the code and accepts it.
void pickAccount(tvtest::ScreenScript &script, const QString &code)
{
    // The code is captured by value because the handler runs after pickAccount has returned.
    script.onDialog<TAcctsListForm>([code](TAcctsListForm &picker) {
        QVERIFY(picker.BitBtn1->isEnabled());
        // If no row matches, the selection stays where it was and the click accepts that row, so
        // the caller has to check which code came back.
        for (int r = 0; r < picker.DBGrid1->rowCount(); ++r)
            if (picker.DBGrid1->cellText(r, 0) == code)
                picker.DBGrid1->setCurrentRow(r);
        picker.BitBtn1->click();
    });
}

}  // namespace

class TestBankTranForm : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Follows one withdrawal from its reserved number through a cancelled entry and an overdraft
    // question to the stored rows.
    void withdrawalEnteredByKeys()
    {
        tvtest::AppDatabase app;
        seedCompany(app);
        tvtest::ScreenScript script;
        TLQBankTranForm form;
        form.iCoyCode = 1;
        tvtest::showForm(form);
        QCOMPARE(form.windowTitle(), QStringLiteral("Bank transactions for : Harbour Traders"));
        QCOMPARE(form.AcctNoEdit->text(), kAnzAcct);  // the default account first
        // Only the end is compared, as the balance is the last thing in the label.
        QVERIFY(form.BankAcctLabel->text().endsWith(QStringLiteral("100.00")));
        for (QPushButton *waiting : {form.MiscTransBtn, form.DetailsBtn, form.ReceiptsBtn})
            QVERIFY(!waiting->isEnabled());

        // A new entry takes its number at once; cancelling does not give it back.
        QTest::keyClick(form.DBGrid1, Qt::Key_F2);
        QCOMPARE(form.RefNoEdit->text(), QStringLiteral("11"));
        // The number is already stored on the account although nothing has been saved, so another
        // entry cannot receive it.
        QCOMPARE(lastRefNoOf(app, kAnzLink), 11);
        form.close();
        QCOMPARE(script.lastText(), QStringLiteral("Must save or cancel before exiting!"));
        QVERIFY(form.isVisible());
        QTest::keyClick(form.AmountEdit, Qt::Key_F5);
        // Cancelling leaves the counter at 11, which is why the next entry gets 12 and the
        // account's numbers can have gaps.
        QCOMPARE(lastRefNoOf(app, kAnzLink), 11);

        QTest::keyClick(form.DBGrid1, Qt::Key_F2);
        QCOMPARE(form.RefNoEdit->text(), QStringLiteral("12"));
        form.RadioGroup1->setItemIndex(1);  // Withdrawal
        QCOMPARE(form.SourceCombo->currentText(), QStringLiteral("Misc"));
        // Typed keys add to the field's text, so it is emptied first.
        form.AmountEdit->clear();
        QTest::keyClicks(form.AmountEdit, QStringLiteral("115"));
        // Must come before the button click, which opens the picker.
        pickAccount(script, QStringLiteral("400"));
        form.PurposeBtn->click();
        QCOMPARE(form.PurposeEdit->text(), QStringLiteral("400"));
        QCOMPARE(form.PurposeLabel->text(), QStringLiteral("Office expenses"));
        QCOMPARE(form.DeptLabel->text(), QStringLiteral("Company level account"));
        // The amount is taken as including tax: 115.00 is 100.00 plus 15.00. Adding 15% on top
        // would give 17.25.
        QCOMPARE(form.GSTLabel->text(), QStringLiteral("G.S.T. : 15.00"));
        QTest::keyClicks(form.NarrativeEdit, QStringLiteral("Printer"));

        // 115.00 takes 100.00 below 0 on an account without overdraft: No keeps the entry open.
        script.answer(QStringLiteral("Overdraft not permitted in this account...proceed?"), ui::Answer::No);
        QTest::keyClick(form.NarrativeEdit, Qt::Key_F4);
        // After No the entry keeps its fields and its number, and no row has been written.
        QCOMPARE(form.mode(), TLQBankTranForm::Mode::Adding);
        QCOMPARE(app.count(QStringLiteral("LQBNKTR")), 0);
        // The second F4 asks the question afresh, so it needs an answer of its own.
        script.answer(QStringLiteral("Overdraft not permitted in this account...proceed?"), ui::Answer::Yes);
        QTest::keyClick(form.NarrativeEdit, Qt::Key_F4);
        QCOMPARE(form.mode(), TLQBankTranForm::Mode::Browsing);
        QCOMPARE(script.messages().last().beeps, 1);

        QCOMPARE(app.count(QStringLiteral("LQBNKTR")), 1);
        // The user types 115 without a sign; the withdrawal type makes it negative when it is
        // stored.
        QCOMPARE(app.value("LQBNKTR", "AMOUNT").toDouble(), -115.0);
        QCOMPARE(app.value("LQBNKTR", "TRANNUM").toLongLong(), 12);
        QCOMPARE(app.value("LQBNKTR", "REASON").toString(), QStringLiteral("Printer"));
        // The source shown in the combo and the narrative, joined by a hyphen.
        QCOMPARE(app.value("LQACTTR", "DESC").toString(), QStringLiteral("Misc-Printer"));
        QCOMPARE(app.value("LQACTTR", "GSTAMT").toDouble(), 15.0);
        // 100.00 - 115.00 = -15.00, the overdrawn balance that was agreed to above.
        QCOMPARE(balanceOf(app, kAnzLink), -15.0);
        QVERIFY(form.BankAcctLabel->text().endsWith(QStringLiteral("-15.00")));
        QCOMPARE(form.DBGrid1->rowCount(), 1);
        QCOMPARE(form.DBGrid1->cellText(0, 3), QStringLiteral("Printer"));
    }

    // Goes through the refusals in turn: a purpose account of the wrong type, an unknown one, and
    // an edit of a row that belongs to a payment.
    void refusalsAreTold()
    {
        tvtest::AppDatabase app;
        seedCompany(app);
        tvtest::ScreenScript script;
        TLQBankTranForm form;
        form.iCoyCode = 1;
        tvtest::showForm(form);
        // The type is left alone here, so the entry is a deposit.
        QTest::keyClick(form.DBGrid1, Qt::Key_F2);
        form.AmountEdit->setText(QStringLiteral("20"));
        form.PurposeEdit->setText(QStringLiteral("400"));  // an expense account on a deposit
        QTest::keyClick(form.AmountEdit, Qt::Key_F4);
        QCOMPARE(script.lastText(), QStringLiteral("The purpose account's type does not match the transaction type."));
        QCOMPARE(form.mode(), TLQBankTranForm::Mode::Adding);
        form.PurposeEdit->setText(QStringLiteral("999"));
        // The label reports the unknown account as soon as the text changes, before any save.
        QCOMPARE(form.PurposeLabel->text(), QStringLiteral("Cannot find this cash account!"));
        // This account fits a deposit, so the entry that was refused can now be saved without
        // starting again.
        form.PurposeEdit->setText(QStringLiteral("300"));
        QCOMPARE(form.DeptLabel->text(), QStringLiteral("Account belongs to : EXPORT Export sales"));
        QCOMPARE(form.GSTLabel->text(), QStringLiteral("G.S.T. : 0.00"));
        QTest::keyClick(form.AmountEdit, Qt::Key_F4);
        QCOMPARE(form.mode(), TLQBankTranForm::Mode::Browsing);
        // 100.00 + 20.00: the refused attempt did not move the balance.
        QCOMPARE(balanceOf(app, kAnzLink), 120.0);

        // A payment's row is changed in the payment window.
        app.insert(QStringLiteral("LQBNKTR"), {{"COYCODE", 1}, {"BANKLINK", kAnzLink}, {"TRANTYPE", "CHQ"},
                                                {"TRANDATE", QDate(2030, 1, 1)}, {"AMOUNT", -5.0}, {"TRANNUM", 600}});
        // The row was inserted behind the window's back, so the table has to be read again. Its
        // 2030 date puts it after the deposit just saved, where last() finds it.
        form.BankTranTable.refresh();
        form.BankTranTable.last();
        QCOMPARE(form.PaymentLabel->text(), QStringLiteral("Payment"));
        QTest::keyClick(form.DBGrid1, Qt::Key_F3);
        QCOMPARE(script.lastText(), QStringLiteral("This transaction belongs to a payment: change it in the payment window."));
        QCOMPARE(form.mode(), TLQBankTranForm::Mode::Browsing);
        QVERIFY(form.OpenPaymentBtn->isEnabled());
        script.onDialog<TChqEntryForm>([](TChqEntryForm &payment) {
            QCOMPARE(payment.sActCoy, QStringLiteral("1"));
            // The payment window is given the row's TRANNUM as text.
            QCOMPARE(payment.sRefNo, QStringLiteral("600"));
        });
        form.OpenPaymentBtn->click();
        QCOMPARE(script.dialogsRun().last(), QStringLiteral("TChqEntryForm"));
        // The first row is the deposit, which has no payment to open.
        form.BankTranTable.first();
        QVERIFY(!form.OpenPaymentBtn->isEnabled());
    }

    // A reconciled row lets its narrative change but not its amount, and it cannot be deleted
    // until the mark is taken off.
    void reconciledRowKeepsItsAmountAndDeleteAsks()
    {
        tvtest::AppDatabase app;
        seedCompany(app);
        tvtest::ScreenScript script;
        TLQBankTranForm form;
        form.iCoyCode = 1;
        // Has to be set before the window is shown, or it would open on the default account.
        form.sAcctNo = kAsbAcct;  // opened on another account than the default
        tvtest::showForm(form);
        QCOMPARE(form.BankCodeEdit->text(), QStringLiteral("ASB"));
        QTest::keyClick(form.DBGrid1, Qt::Key_F2);
        form.AmountEdit->setText(QStringLiteral("40"));
        form.PurposeEdit->setText(QStringLiteral("200"));
        form.NarrativeEdit->setText(QStringLiteral("Sales"));
        QTest::keyClick(form.AmountEdit, Qt::Key_F4);
        QCOMPARE(balanceOf(app, kAsbLink), 40.0);

        // With no condition this updates the whole table, which holds just the deposit saved
        // above.
        app.update(QStringLiteral("LQBNKTR"), {}, {}, {{"RECONCILED", 1}});
        form.BankTranTable.refresh();
        QVERIFY(form.ReconciledCheck->isChecked());
        QTest::keyClick(form.DBGrid1, Qt::Key_F3);
        QCOMPARE(form.mode(), TLQBankTranForm::Mode::Editing);
        // The edit itself is allowed; only the amount is locked, so the balance the statement
        // agreed with cannot shift.
        QVERIFY(!form.AmountEdit->isEnabled());
        form.NarrativeEdit->setText(QStringLiteral("Counter sales"));
        QTest::keyClick(form.NarrativeEdit, Qt::Key_F4);
        QCOMPARE(app.value("LQBNKTR", "REASON").toString(), QStringLiteral("Counter sales"));
        QCOMPARE(app.value("LQBNKTR", "AMOUNT").toDouble(), 40.0);

        QTest::keyClick(form.DBGrid1, Qt::Key_F6);
        QCOMPARE(script.lastText(), QStringLiteral("A reconciled transaction cannot be deleted."));
        // Taking the mark off opens the way to the delete, which now asks first.
        app.update(QStringLiteral("LQBNKTR"), {}, {}, {{"RECONCILED", 0}});
        form.BankTranTable.refresh();
        script.answer(QStringLiteral("Delete record?"), ui::Answer::Yes);
        QTest::keyClick(form.DBGrid1, Qt::Key_F6);
        // The delete undoes all that the save wrote: the bank row, the LQACTTR row and the
        // balance, 40.00 - 40.00 = 0.00.
        QCOMPARE(app.count(QStringLiteral("LQBNKTR")), 0);
        QCOMPARE(app.count(QStringLiteral("LQACTTR")), 0);
        QCOMPARE(balanceOf(app, kAsbLink), 0.0);
        // The list is now empty, so there is nothing to edit.
        QVERIFY(!form.EditBtn->isEnabled());
    }

    // One save has to write both sides of a transfer.
    void transferToAnotherAccount()
    {
        tvtest::AppDatabase app;
        seedCompany(app);
        tvtest::ScreenScript script;
        script.onDialog<TAcctSelForm>([](TAcctSelForm &picker) {
            QVERIFY(picker.BitBtn1->isEnabled());
            // Rows count from zero: the second row is the ASB account, the one that is not already
            // open.
            picker.DBGrid1->setCurrentRow(1);
            picker.BitBtn1->click();
        });
        TLQBankTranForm form;
        form.iCoyCode = 1;
        tvtest::showForm(form);
        QTest::keyClick(form.DBGrid1, Qt::Key_F2);
        QVERIFY(!form.TransferGroup->isEnabled());
        form.RadioGroup1->setItemIndex(2);  // Transfer
        QVERIFY(form.TransferGroup->isEnabled());
        // A transfer's source is not the user's choice: its rows are stored with SOURCE set to
        // TRNFR.
        QVERIFY(!form.SourceCombo->isEnabled());
        form.DestAcctBtn->click();
        QCOMPARE(form.DestAcctNoEdit->text(), kAsbAcct);
        QCOMPARE(form.DestBankEdit->text(), QStringLiteral("ASB"));
        form.AmountEdit->setText(QStringLiteral("25"));
        form.NarrativeEdit->setText(QStringLiteral("To savings"));
        QTest::keyClick(form.AmountEdit, Qt::Key_F4);
        QCOMPARE(form.mode(), TLQBankTranForm::Mode::Browsing);
        // The 25.00 leaves one account and reaches the other: 100.00 - 25.00 = 75.00 and 0.00 +
        // 25.00 = 25.00, with one row for each side.
        QCOMPARE(balanceOf(app, kAnzLink), 75.0);
        QCOMPARE(balanceOf(app, kAsbLink), 25.0);
        QCOMPARE(app.count(QStringLiteral("LQBNKTR"), QStringLiteral("SOURCE = 'TRNFR'")), 2);
    }
};

TV_TEST_CLASS(TestBankTranForm)
#include "tst_banktran.moc"
