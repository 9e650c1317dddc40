// The bank transaction window around the dialogs of this folder: a deposit made of ledger lines
// through "Misc trans", taken apart again through "Details" (Remove and the line editor), a
// deposit of two receipts through "Receipts" round-tripped and taken out with Remove, a
// withdrawal whose save is refused giving its lines back, and the windows that open the cash
// transactions.

#include "PoolFixture.h"
#include "ScreenScript.h"
#include "TestMain.h"

#include "banking/LQBankTran.h"
#include "ledger/JournalTrans.h"
#include "payments/DepositDetails.h"
#include "payments/LQCashTran.h"
#include "payments/LQClPay.h"
#include "payments/LQCshEdit.h"
#include "payments/LQCshTrn.h"
#include "startup/LQCoyOps.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Grid.h"

#include <QTest>

using pooltest::PoolFixture;
using tvtest::ScreenScript;

namespace {

// The company is set before the form is shown, so it is in place for whatever the form reads while
// opening.
void openBank(TLQBankTranForm &form)
{
    form.iCoyCode = 1;
    tvtest::showForm(form);
}

// Gives an empty map unless there is exactly one bank transaction. A check such as AMOUNT being
// 70.0 then also fails when the row is missing or was written twice.
QVariantMap onlyBankRow(PoolFixture &app)
{
    const QList<QVariantMap> rows = app.rows(QStringLiteral("LQBNKTR"));
    return rows.size() == 1 ? rows.first() : QVariantMap{};
}

}  // namespace

// Every test builds its own PoolFixture, so no rows carry over. What a dialog should do is handed
// to the ScreenScript before the click that opens it, because the click returns only once the
// dialog has closed.
class TestBankDeposits : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Follows one deposit through its whole life, with each stage building on the one before: made
    // of two lines, one line changed and the other removed, then the last removed. The ANZ balance
    // goes 1000, 1070, 960 and back to 1000.
    void depositMadeOfLines()
    {
        PoolFixture app;
        const qint64 sale = app.addPoolLine(QStringLiteral("200"), 100.0, 1, {{"TRANTYPE", "I"}});
        // Left as an expense by the default TRANTYPE, so it counts against the sale: 100.00 -
        // 30.00 makes a deposit of 70.00.
        const qint64 fee = app.addPoolLine(QStringLiteral("620"), 30.0, 2);
        ScreenScript script;
        TLQBankTranForm form;
        openBank(form);
        QVERIFY(!form.MiscTransBtn->isEnabled());
        QTest::keyClick(form.DBGrid1, Qt::Key_F2);
        // F2 starts a new transaction, which takes the number after the seeded LASTREFNO of 500.
        QCOMPARE(form.RefNoEdit->text(), QStringLiteral("501"));
        QVERIFY(form.MiscTransBtn->isEnabled());
        QVERIFY(form.ReceiptsBtn->isEnabled());
        script.onDialog<TLQCshTrnForm>([&](TLQCshTrnForm &lines) {
            QCOMPARE(lines.windowTitle(), QStringLiteral("Miscellaneous transaction details (deposit) for: Kauri Joinery Ltd "
                                                         "Bank a/c : ANZ-01-0123-0123456-00"));
            QCOMPARE(lines.sActCoy, QStringLiteral("1"));
            QCOMPARE(lines.sTranType, QStringLiteral("DEP"));
            QCOMPARE(lines.dCurrTot, 0.0);
            QCOMPARE(lines.iTranNum, 501);
            QCOMPARE(lines.sBankAcct, paytest::kAnzAcct);
            // The dialog gets two different keys: this one for BNKLINKNO, and the journal link,
            // with the company in it, for BNKTRNLNK.
            QCOMPARE(lines.sBankLink, pooltest::depositBankLinkNo(501));
            QCOMPARE(lines.sBnkTrnLnk, pooltest::depositJournalLink(501));
            QCOMPARE(lines.sLinkCode, QStringLiteral("1"));
            QVERIFY(lines.bGSTEnabled);
            QCOMPARE(lines.dGSTPercent, 15.0);
            lines.DBGrid1->setCurrentRow(0);
            lines.SelectBtn->click();
            // The row is not set again: the second click takes the line that is current once the
            // sale has been selected, which is the fee.
            lines.SelectBtn->click();
            lines.ExitBtn->click();
        });
        form.MiscTransBtn->click();
        // No save key is pressed in this test. Leaving the lines dialog with lines selected is
        // enough for the window to save the deposit.
        QCOMPARE(form.mode(), TLQBankTranForm::Mode::Browsing);
        QVERIFY(script.texts().isEmpty());
        const QVariantMap bank = onlyBankRow(app);
        QCOMPARE(bank.value("AMOUNT").toDouble(), 70.0);
        QCOMPARE(bank.value("TRANTYPE").toString(), QStringLiteral("DEP"));
        QCOMPARE(bank.value("TRANNUM").toInt(), 501);
        QCOMPARE(bank.value("CSHACCDET").toInt(), 1);
        QCOMPARE(bank.value("BNKTRNLNK").toString(), pooltest::depositTranLink(501));
        QCOMPARE(app.balance(), 1070.0);
        // Its lines are its only cash-journal lines: it has none of its own.
        QCOMPARE(app.count(QStringLiteral("LQACTTR")), 2);
        for (const qint64 recNo : {sale, fee}) {
            const QVariantMap line = app.row(QStringLiteral("LQACTTR"), recNo);
            QCOMPARE(line.value("BNKTRNLNK").toString(), pooltest::depositJournalLink(501));
            QCOMPARE(line.value("TRANNUM").toInt(), 501);
        }

        // Details: the line editor changes the fee to 40, then Remove takes the sale out.
        QVERIFY(form.DetailsBtn->isEnabled());
        script.onDialog<TDepositDetailsForm>([&](TDepositDetailsForm &details) {
            QVERIFY(details.windowTitle().startsWith(QStringLiteral("Details for : ")));
            QVERIFY(details.windowTitle().endsWith(QStringLiteral(" Transaction no : 501")));
            // Details is opened with the bank transaction's own key, which has no company in it,
            // although its lines are stored under the journal link.
            QCOMPARE(details.sBnkTrnLnk, pooltest::depositTranLink(501));
            QCOMPARE(details.sBnkLinkNo, paytest::kAnzLink);
            QVERIFY(!details.bReconciled);
            QCOMPARE(details.DBGrid1->rowTexts(0).value(4), QStringLiteral("Income"));
            QCOMPARE(details.DBGrid1->rowTexts(1).value(4), QStringLiteral("Expense"));
            QCOMPARE(details.TotalLabel->text(), QStringLiteral("70.00"));
            QCOMPARE(details.dTranAmt, 70.0);
            details.DBGrid1->setCurrentRow(1);
            // Registered from inside the outer handler, since the editor opens while the details
            // dialog is still running. It has to be in place before EditBtn is clicked.
            script.onDialog<TLQCshEditForm>([](TLQCshEditForm &editor) {
                QCOMPARE(editor.AcctEdit->text(), QStringLiteral("620"));
                QCOMPARE(editor.LineNoEdit->text(), QStringLiteral("2"));
                // The editor opens for viewing only. F2 unlocks the fields and F4 saves.
                QVERIFY(!editor.AmountEdit->isEnabled());
                QTest::keyClick(editor.AcctEdit, Qt::Key_F2);
                QVERIFY(editor.editing());
                QVERIFY(editor.AmountEdit->isEnabled());
                editor.AmountEdit->clear();
                QTest::keyClicks(editor.AmountEdit, QStringLiteral("40"));
                editor.close();  // refused while editing
                QVERIFY(editor.isVisible());
                QTest::keyClick(editor.AmountEdit, Qt::Key_F4);
                QVERIFY(!editor.editing());
                QVERIFY(editor.bAmtChanged);
                editor.ExitBtn->click();
            });
            details.EditBtn->click();
            QVERIFY(details.bNewAmt);
            // The sale of 100.00 less the fee, now 40.00.
            QCOMPARE(details.TotalLabel->text(), QStringLiteral("60.00"));
            details.DBGrid1->setCurrentRow(0);
            details.DeleteBitBtn->click();
            QVERIFY(details.bRemoved);
            // Taking out the sale leaves the fee alone, 60.00 - 100.00 = -40.00, so the deposit
            // has turned negative.
            QCOMPARE(details.dTranAmt, -40.0);
            QCOMPARE(details.DBGrid1->rowCount(), 1);
            details.ExitBtn->click();
        });
        form.DetailsBtn->click();
        // The one message comes from the attempt to close the line editor before F4.
        QCOMPARE(script.texts(), QStringList{"Must save or cancel before exiting!"});
        QCOMPARE(onlyBankRow(app).value("AMOUNT").toDouble(), -40.0);
        // The balance follows the new amount: 1000.00 - 40.00, not 1070.00 - 40.00, so the old
        // 70.00 must be taken back first.
        QCOMPARE(app.balance(), 960.0);
        // The removed sale can be read as a pool line again, ready for another deposit.
        QVERIFY(payments::readPoolLine(app.database(), 1, sale).has_value());

        // The last line out: the transaction goes with it, and the balance comes back.
        script.onDialog<TDepositDetailsForm>([](TDepositDetailsForm &details) {
            details.DeleteBitBtn->click();
            QCOMPARE(details.dTranAmt, 0.0);
            details.ExitBtn->click();
        });
        form.DetailsBtn->click();
        QCOMPARE(app.count(QStringLiteral("LQBNKTR")), 0);
        QCOMPARE(app.balance(), 1000.0);
        // Both lines are back in the pool, and the fee keeps its edited amount: 100.00 - 40.00 =
        // 60.00. Remove undoes the banking of a line, not the changes made to it.
        QCOMPARE(payments::poolTotal(app.database(), 1), 60.0);
        QVERIFY(form.close());
    }

    // Two receipts deposited through the bank transaction window, and taken out again.
    void depositOfTwoReceiptsRoundTrip()
    {
        PoolFixture app;
        // 6.52 is the GST inside 50.00 at 15 % (50 x 3 / 23). The second receipt has none, so the
        // deposit's GSTAMT must come to 6.52 as well.
        const qint64 first = app.addReceipt(QStringLiteral("1005"), 50.0, 6.52, 5);
        const qint64 second = app.addReceipt(QStringLiteral("1009"), 30.0, 0.0, 6);
        // Taken after the receipts are written and before the deposit, as this is the state that
        // Remove has to bring back.
        const auto before = app.rows(QStringLiteral("LQACTTR"));
        const auto receiptsBefore = app.rows(QStringLiteral("TRANJOU"));
        ScreenScript script;
        TLQBankTranForm form;
        openBank(form);
        QTest::keyClick(form.DBGrid1, Qt::Key_F2);
        script.onDialog<TLQClientPaytoDepositForm>([](TLQClientPaytoDepositForm &receipts) {
            QCOMPARE(receipts.windowTitle(), QStringLiteral("Adding payments to deposit for : ANZ-01-0123-0123456-00"));
            QCOMPARE(receipts.sTranNum, QStringLiteral("501"));
            QCOMPARE(receipts.sAcctNo, paytest::kAnzAcct);
            QCOMPARE(receipts.sBnkLinkNo, paytest::kAnzLink);
            QCOMPARE(receipts.sBnkTrnLnk, pooltest::depositJournalLink(501));
            receipts.DBGrid1->setCurrentRow(0);
            receipts.DepositBtn->click();
            receipts.DBGrid1->setCurrentRow(1);
            receipts.DepositBtn->click();
            receipts.FinishedBtn->click();
        });
        form.ReceiptsBtn->click();
        QVERIFY(script.texts().isEmpty());
        QCOMPARE(form.mode(), TLQBankTranForm::Mode::Browsing);
        const QVariantMap bank = onlyBankRow(app);
        QCOMPARE(bank.value("TRANTYPE").toString(), QStringLiteral("DEP"));
        // 50.00 and 30.00 are added up, which lifts the balance from 1000.00 to 1080.00.
        QCOMPARE(bank.value("AMOUNT").toDouble(), 80.0);
        QCOMPARE(bank.value("GSTAMT").toDouble(), 6.52);
        QCOMPARE(bank.value("CSHACCDET").toInt(), 1);
        QCOMPARE(app.balance(), 1080.0);
        for (const qint64 recNo : {first, second}) {
            const QVariantMap r = app.row(QStringLiteral("TRANJOU"), recNo);
            QCOMPARE(r.value("DEPOSITED").toInt(), 1);
            QCOMPARE(r.value("BANKLINK").toString(), paytest::kAnzLink);
            QCOMPARE(r.value("BNKTRNLNK").toString(), pooltest::depositJournalLink(501));
        }
        // The table holds only the two lines written by addReceipt, so every row in it must have
        // been banked.
        for (const QVariantMap &line : app.rows(QStringLiteral("LQACTTR"))) {
            QCOMPARE(line.value("HASBNKACCT").toInt(), 1);
            // For receipts BNKLINKNO is the link of the account, not the depositBankLinkNo key
            // handed to the "Misc trans" dialog above.
            QCOMPARE(line.value("BNKLINKNO").toString(), paytest::kAnzLink);
            QCOMPARE(line.value("BNKTRNLNK").toString(), pooltest::depositJournalLink(501));
            // The deposit number replaces the receipt's own number, 5 or 6, in REF. Remove has to
            // put that number back for the comparison at the end to hold.
            QCOMPARE(line.value("REF").toString(), QStringLiteral("501"));
            QCOMPARE(line.value("BANKACCT").toString(), paytest::kAnzAcct);
        }

        // Both out again with Remove: every row is as it was before the deposit.
        script.onDialog<TDepositDetailsForm>([](TDepositDetailsForm &details) {
            QCOMPARE(details.DBGrid1->rowCount(), 2);
            QCOMPARE(details.TotalLabel->text(), QStringLiteral("80.00"));
            details.DeleteBitBtn->click();
            // No row is chosen between the clicks: the remaining receipt must become current by
            // itself.
            details.DeleteBitBtn->click();
            QCOMPARE(details.DBGrid1->rowCount(), 0);
            QCOMPARE(details.TotalLabel->text(), QStringLiteral("0.00"));
            details.ExitBtn->click();
        });
        form.DetailsBtn->click();
        QCOMPARE(app.count(QStringLiteral("LQBNKTR")), 0);
        QCOMPARE(app.balance(), 1000.0);
        // Whole rows are compared, so a field left changed by the round trip is caught even if no
        // check names it.
        QCOMPARE(app.rows(QStringLiteral("TRANJOU")), receiptsBefore);
        QCOMPARE(app.rows(QStringLiteral("LQACTTR")), before);
        QVERIFY(form.close());
    }

    // The opener cannot save the withdrawal its lines make (No to the overdraft question): the
    // lines go back to the pool.
    void refusedSaveGivesTheLinesBack()
    {
        PoolFixture app;
        // More than the 1000.00 in the account: the withdrawal would leave -200.00 and so brings
        // up the overdraft question.
        const qint64 big = app.addPoolLine(QStringLiteral("620"), 1200.0, 1);
        // Taken before F2, so the reference number used up by the new entry shows as a difference
        // in the bank account row.
        const auto before = linetest::everyPaymentRow(app);
        ScreenScript script;
        TLQBankTranForm form;
        openBank(form);
        QTest::keyClick(form.DBGrid1, Qt::Key_F2);
        form.RadioGroup1->setItemIndex(1);  // Withdrawal
        QVERIFY(form.MiscTransBtn->isEnabled());
        // Receipts can only go into a deposit, while "Misc trans" serves both kinds.
        QVERIFY(!form.ReceiptsBtn->isEnabled());
        script.onDialog<TLQCshTrnForm>([](TLQCshTrnForm &lines) {
            QCOMPARE(lines.sTranType, QStringLiteral("WD"));
            QVERIFY(lines.windowTitle().startsWith(QStringLiteral("Miscellaneous transaction details (withdrawal) for: ")));
            lines.SelectBtn->click();
            lines.ExitBtn->click();
        });
        script.answer(QStringLiteral("Overdraft not permitted in this account...proceed?"), ui::Answer::No);
        form.MiscTransBtn->click();
        // The refused save leaves the entry open, not dropped, even though its lines have already
        // gone back.
        QCOMPARE(form.mode(), TLQBankTranForm::Mode::Adding);
        QCOMPARE(app.count(QStringLiteral("LQBNKTR")), 0);
        QVERIFY(payments::readPoolLine(app.database(), 1, big).has_value());
        // The bank account is taken out of both sides, as its counter has moved on. All other
        // payment tables must match exactly.
        auto after = linetest::everyPaymentRow(app);
        after.remove(QStringLiteral("LQBNKACT"));  // the reference number taken stays taken
        auto expected = before;
        expected.remove(QStringLiteral("LQBNKACT"));
        QCOMPARE(after, expected);
        // The window is still adding, so the entry is cancelled before close() is expected to
        // succeed.
        form.CancelBtn->click();
        QVERIFY(form.close());
    }

    // Opens the cash transactions from the journals window and from the main window, and checks
    // that both hand over company 1. One handler serves both openings, and the running count shows
    // that each click opened the dialog once.
    void cashTransactionsOpeners()
    {
        PoolFixture app;
        ScreenScript script;
        int opened = 0;
        script.onEveryDialog<TLQCashTranForm>([&](TLQCashTranForm &cash) {
            QCOMPARE(cash.iCoyCode, 1);
            ++opened;
            cash.ExitBtn->click();
        });
        TJournalTransForm journals;
        journals.iCoyCode = 1;
        tvtest::showForm(journals);
        QVERIFY(journals.CashTranBtn->isEnabled());
        journals.CashTranBtn->click();
        QCOMPARE(opened, 1);
        QVERIFY(journals.close());

        // Unlike the journals window, the main window is given no company here, so the 1 that the
        // handler checks has to come from the window itself.
        TLQCoyOpsForm main;
        tvtest::showForm(main);
        QVERIFY(main.button(QStringLiteral("CashTransBtn"))->isEnabled());
        main.button(QStringLiteral("CashTransBtn"))->click();
        QCOMPARE(opened, 2);
        main.close();
    }
};

TV_TEST_CLASS(TestBankDeposits)

#include "tst_bankdeposits.moc"
