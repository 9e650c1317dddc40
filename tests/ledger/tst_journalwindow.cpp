// The journal adjustment window driven offscreen: its set-up (when shown and after one of its
// windows closes, never after a picker or a message), the account and balance shown, New,
// Edit, Save, Cancel and Delete with their messages and states, the journal numbers, posting,
// and two windows starting journals at once.

#include "LedgerFixture.h"
#include "ScreenScript.h"
#include "TestMain.h"

#include "company/AcctsList.h"
#include "ledger/JournalControl.h"
#include "ledger/JournalList.h"
#include "ledger/JournalTrans.h"
#include "ledger/Journals.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Navigator.h"
#include "platform/ui/StatusBar.h"
#include "startup/LQCoyOps.h"

#include <QTest>

using namespace ledger;
using tvtest::LedgerFixture;
using tvtest::ScreenScript;
using tvtest::typeInto;

namespace {

// The company code goes in before the window is shown because showing it runs the set-up, which
// reads the journal accounts, the period and the title for that company. Set afterwards, the code
// would come too late for the values the tests compare.
void open(TJournalTransForm &form)
{
    form.iCoyCode = 1;
    tvtest::showForm(form);
}

// New, an account, an amount, Save.
void enter(TJournalTransForm &form, const QString &side, const QString &account, const QString &amount)
{
    form.NewBtn->click();
    // Item 1 is debit and item 0 is credit. Anything other than "DR" counts as credit here, so a
    // mistyped side enters a credit without complaint.
    form.TypeGroup->setItemIndex(side == QLatin1String("DR") ? 1 : 0);
    // The account goes in after the side because choosing a side writes that side's default
    // account into this box. In the other order, choosing debit after typing 900 would leave 400
    // in the box.
    form.AcctEdit->setText(account);
    typeInto(form.AmountEdit, amount);
    form.SaveBtn->click();
}

// Panel 0 of the status bar carries the text for the current mode: browsing, adding or editing.
QString status(TJournalTransForm &form) { return form.statusBar()->text(0); }

}  // namespace

// Each slot builds its own fixture, then the script, then the window, so nothing carries over
// between tests. Destruction runs the other way round: the window goes while the script and the
// database still exist. Dialog handlers and answers are queued before the click that needs them,
// because the dialog opens and closes inside that click.
class TestJournalWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // After the first display is checked, the journal account is chosen in three ways: navigator,
    // typing and picker. All of them end in the code box, and the description label and the New
    // button follow what it holds.
    void setUpShowsTheJournalAndThePeriod()
    {
        LedgerFixture app;
        app.setLastJournalNo(0);
        app.addJournalAccount(QStringLiteral("YEAREND"), QStringLiteral("900"), QStringLiteral("210"));
        ScreenScript script;
        TJournalTransForm form;
        open(form);
        QCOMPARE(form.windowTitle(), QStringLiteral("Journal end-of-period adjustments for:  Kauri Traders"));
        QCOMPARE(form.CodeEdit->text(), QStringLiteral("ACCRUALS"));
        QCOMPARE(form.JDescLabel->text(), QStringLiteral("ACCRUALS journal."));
        QCOMPARE(form.PeriodLabel->text(), QStringLiteral("From :  1 April 2024 to : 31 March 2025"));
        QCOMPARE(form.BalanceLabel->text(), QStringLiteral("No current journal entries."));
        QCOMPARE(status(form), QStringLiteral("Browsing journal adjustments."));
        // No entries means nothing to post, so a balance of zero alone does not enable Post.
        // Compare the "in balance" row of balanceAndPost, where two entries cancel out and the
        // button is enabled.
        QVERIFY(!form.PostBtn->isEnabled());
        QVERIFY(form.EntryPanel->isHidden());
        QCOMPARE(form.UnpostedLabel->text(),
                 QStringLiteral("Journal entries to post.  If balanced click  \"Post\" to post to the ledgers."));
        QCOMPARE(form.PostBtn->toolTip(), QStringLiteral("Post the journal entries to the ledger"));
        QCOMPARE(form.UnpostedGrid->titles(), (QStringList{"Ledger Account", "Description", "Credit/Debit", "Date", "Amount"}));
        QCOMPARE(form.PostedGrid->titles(), (QStringList{"Ledger Account", "Description", "Credit/Debit", "Date", "Amount"}));
        // Each of the five buttons opens its window.
        QVERIFY(form.CashTranBtn->isEnabled());
        QVERIFY(form.ReportsBtn->isEnabled());
        QVERIFY(form.AssetsBtn->isEnabled());
        QVERIFY(form.JournalsBtn->isEnabled());
        QVERIFY(form.ControlBtn->isEnabled());

        // The navigator and the code box choose the journal account.
        form.JournalNavigator->press(ui::Navigator::Next);
        QCOMPARE(form.CodeEdit->text(), QStringLiteral("YEAREND"));
        QCOMPARE(form.JDescLabel->text(), QStringLiteral("YEAREND journal."));
        // An unknown code disables New, so no entry can be started for a journal account that does
        // not exist. The later return to ACCRUALS checks that the button comes back.
        typeInto(form.CodeEdit, QStringLiteral("NOPE"));
        QCOMPARE(form.JDescLabel->text(), QStringLiteral("Could not find this journal account code"));
        QVERIFY(!form.NewBtn->isEnabled());
        // An empty box is not treated as a wrong code: the label goes blank instead of reporting
        // that the code was not found.
        form.CodeEdit->clear();
        QCOMPARE(form.JDescLabel->text(), QString());
        typeInto(form.CodeEdit, QStringLiteral("ACCRUALS"));
        QCOMPARE(form.JDescLabel->text(), QStringLiteral("ACCRUALS journal."));
        QVERIFY(form.NewBtn->isEnabled());

        // The journal picker puts its choice in the code box.
        script.onDialog<TJournalListForm>([](TJournalListForm &picker) {
            QCOMPARE(picker.iCoyCode, 1);
            // Rows count from 0, so this is the second account, YEAREND. The code box holds
            // ACCRUALS at this point, so the change seen after the click can only come from the
            // picker.
            picker.DBGrid1->setCurrentRow(1);
            picker.SelectBtn->click();
        });
        form.JournalSpeedButton->click();
        QCOMPARE(form.CodeEdit->text(), QStringLiteral("YEAREND"));
        // The script collects the text of each message shown. An empty list at the end proves that
        // neither the unknown code nor the picker raised a message box.
        QVERIFY(script.texts().isEmpty());
        QVERIFY(form.close());
    }

    void tableThatCannotOpen_data()
    {
        QTest::addColumn<QString>("table");
        // The rows come from the window's own list of tables, so a table added there is tested
        // without a change here. The table must also exist in the fixture's database, or the DROP
        // in the test fails.
        for (const QString &t : TJournalTransForm::tableNames())
            QTest::newRow(qPrintable(t)) << t;
    }
    void tableThatCannotOpen()
    {
        QFETCH(QString, table);
        LedgerFixture app;
        app.setLastJournalNo(0);
        // The table is dropped before the window is shown, since the set-up run by showing it is
        // what opens the tables. The name is joined to the statement as it stands, because a table
        // name cannot be a bound value.
        QVERIFY(app.database().exec(QStringLiteral("DROP TABLE ") + table));
        ScreenScript script;
        TJournalTransForm form;
        open(form);
        // The whole list is compared, so there must be exactly one message and it must name the
        // dropped table. A second message for a later table would fail the test.
        QCOMPARE(script.texts(), QStringList{QStringLiteral("Could not open all tables.  Failed on : ") + table});
        // The failed set-up leaves the window open but blank, with New disabled, and it can still
        // be closed in the normal way.
        QVERIFY(form.isVisible());
        QCOMPARE(form.CodeEdit->text(), QString());
        QCOMPARE(form.PeriodLabel->text(), QString());
        QVERIFY(!form.NewBtn->isEnabled());
        QVERIFY(form.close());
    }

    // The balance shown, compared to the cent, and Post only while balanced.
    void balanceAndPost_data()
    {
        QTest::addColumn<double>("debit");
        QTest::addColumn<double>("kept");  // JCURRBAL as stored
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("post");
        QTest::newRow("in balance") << 100.0 << 0.0 << "Account is in balance." << true;
        // The balance is credits less debits: 100.00 - 99.60 = 0.40, positive when credits are
        // over. The expected line comes from the window's own balanceText, so this row checks
        // which amount is shown, not the wording.
        QTest::newRow("forty cents out") << 99.60 << 0.40 << TJournalTransForm::balanceText(0.40) << false;
        // The entries cancel exactly, but the stored balance is 0.004. To the cent that is 0.00,
        // so the account counts as balanced and Post is enabled. An exact comparison with zero
        // would refuse it.
        QTest::newRow("a fraction of a cent") << 100.0 << 0.004 << "Account is in balance." << true;
        // 100.00 - 100.50 = -0.50: a debit excess is negative and blocks posting just as a credit
        // excess does.
        QTest::newRow("debit over") << 100.5 << -0.50 << TJournalTransForm::balanceText(-0.50) << false;
    }
    void balanceAndPost()
    {
        QFETCH(double, debit);
        QFETCH(double, kept);
        QFETCH(QString, line);
        QFETCH(bool, post);
        LedgerFixture app;
        app.addEntry(EntrySide::Credit, QStringLiteral("200"), 100.0);
        app.addEntry(EntrySide::Debit, QStringLiteral("400"), debit);
        // The stored balance is written after the entries and before the window is shown, so the
        // window starts from exactly the figure in the row, including the fraction of a cent.
        app.update(QStringLiteral("LQJOURNAL"), QStringLiteral("JCODE = 'ACCRUALS'"), {}, {{"JCURRBAL", kept}});
        ScreenScript script;
        TJournalTransForm form;
        open(form);
        QCOMPARE(form.BalanceLabel->text(), line);
        // The rule and the button are checked separately, so a button that no longer follows
        // balanced() is caught.
        QCOMPARE(form.balanced(), post);
        QCOMPARE(form.PostBtn->isEnabled(), post);
        QVERIFY(form.close());
    }

    // One entry is followed from New to Save. On the way come the side defaults, an unknown
    // account, the picker, two saves that do nothing and a refused exit, and none of them may end
    // the adding mode or lose what was typed.
    void newEntryWithTheTypeAndAccountRules()
    {
        LedgerFixture app;
        app.setLastJournalNo(0);
        ScreenScript script;
        TJournalTransForm form;
        open(form);
        form.NewBtn->click();
        QCOMPARE(form.mode(), TJournalTransForm::Mode::Adding);
        QCOMPARE(status(form), QStringLiteral("Adding journal adjustments."));
        QVERIFY(!form.EntryPanel->isHidden());
        // The element type is spelled out because the controls are of different classes and a
        // plain braced list would not deduce a common pointer type. The object name in the failure
        // text tells which control was left enabled.
        for (QWidget *w : std::initializer_list<QWidget *>{form.NewBtn, form.EditBtn, form.DeleteBtn, form.PostBtn,
                                                           form.ExitBtn, form.GroupBox1, form.UnpostedGrid,
                                                           form.JournalsBtn, form.ControlBtn, form.CashTranBtn})
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        QVERIFY(form.CancelBtn->isEnabled());
        // Save waits for a known account, and the box is still empty. Cancel is the way out, since
        // Exit is disabled while adding.
        QVERIFY(!form.SaveBtn->isEnabled());
        QCOMPARE(form.AcctEdit->text(), QString());
        QVERIFY(form.AcctEdit->hasFocus());
        QCOMPARE(form.DescEdit->text(), QString());
        QCOMPARE(form.DatePicker->date(), QDate::currentDate());
        QCOMPARE(form.AmountEdit->text(), QStringLiteral("0.00"));
        // Credit is already selected after New, yet the account box is empty. The default account
        // comes from choosing a side, not from New.
        QCOMPARE(form.TypeGroup->itemIndex(), 0);
        // With the last number at 0 the first journal gets 100000, not 1. At this stage it is only
        // a proposal; the stored last number moves when the entry is saved.
        QCOMPARE(form.iNewJourNo, 100000);

        // Debit and Credit put the journal's default accounts in the box, selected, so that a
        // click there and typing replace the default.
        form.TypeGroup->setItemIndex(1);
        QCOMPARE(form.AcctEdit->text(), QStringLiteral("400"));
        QCOMPARE(form.AcctEdit->selectedText(), QStringLiteral("400"));
        QCOMPARE(form.AcctDescLabel->text(), QStringLiteral("Purchases"));
        QCOMPARE(form.DescEdit->text(), QStringLiteral("Journal adjustment. Purchases"));
        // A known account is enough to enable Save although the amount is still 0.00. The amount
        // is checked only when Save is clicked.
        QVERIFY(form.SaveBtn->isEnabled());
        form.TypeGroup->setItemIndex(0);
        QCOMPARE(form.AcctEdit->text(), QStringLiteral("200"));
        QCOMPARE(form.DescEdit->text(), QStringLiteral("Journal adjustment. Sales"));
        // Focus is moved away first so that the click below is what brings it back. A plain click
        // in a line edit drops the selection, and typing 410 would then add to the default 200
        // instead of replacing it.
        form.DescEdit->setFocus();
        QTest::mouseClick(form.AcctEdit, Qt::LeftButton, {}, QPoint(4, form.AcctEdit->height() / 2));
        QVERIFY(form.AcctEdit->hasFocus());
        QTest::keyClicks(form.AcctEdit, QStringLiteral("410"));
        QCOMPARE(form.AcctEdit->text(), QStringLiteral("410"));
        QCOMPARE(form.DescEdit->text(), QStringLiteral("Journal adjustment. Vehicle"));
        // A description the user typed stays when the account is typed again.
        typeInto(form.DescEdit, QStringLiteral("Accrued wages"));
        typeInto(form.AcctEdit, QStringLiteral("200"));
        QCOMPARE(form.DescEdit->text(), QStringLiteral("Accrued wages"));
        typeInto(form.AcctEdit, QStringLiteral("999"));
        QCOMPARE(form.AcctDescLabel->text(), QStringLiteral("Account code not found."));
        QVERIFY(!form.SaveBtn->isEnabled());
        // As with the journal code, an empty account is not reported as an unknown one: the label
        // is simply blank.
        form.AcctEdit->clear();
        QCOMPARE(form.AcctDescLabel->text(), QString());

        // The account picker chooses while adding.
        script.onDialog<TAcctsListForm>([](TAcctsListForm &picker) {
            QCOMPARE(picker.sTranType, QStringLiteral("BOTH"));
            // The picker's choosing button is enabled because an entry is being added. The same
            // button is checked again after the save, when it must be disabled.
            QVERIFY(picker.BitBtn1->isEnabled());
            tvtest::chooseAccount(picker, QStringLiteral("410"));
        });
        form.AcctSpeedButton->click();
        QCOMPARE(form.AcctEdit->text(), QStringLiteral("410"));
        QCOMPARE(form.mode(), TJournalTransForm::Mode::Adding);  // the picker's return keeps the entry
        typeInto(form.DescEdit, QStringLiteral("Vehicle costs for March"));

        // An amount of 0 is refused; an empty amount does nothing; the mode stays.
        form.AmountEdit->setFocus();
        form.SaveBtn->click();
        QCOMPARE(script.lastText(), QStringLiteral("Please enter a journal amount."));
        form.AmountEdit->clear();
        form.SaveBtn->click();
        // The one message is the refusal of the zero amount above. The count has not grown, so
        // saving with an empty amount shows nothing and also writes no entry, as the mode check
        // that follows confirms.
        QCOMPARE(script.texts().size(), 1);
        QCOMPARE(form.mode(), TJournalTransForm::Mode::Adding);
        // Leaving is refused while adding, by Escape as by closing.
        QTest::keyClick(form.DescEdit, Qt::Key_Escape);
        QVERIFY(form.isVisible());
        QCOMPARE(script.lastText(), QStringLiteral("To exit complete the entry, or cancel."));
        QCOMPARE(form.DescEdit->text(), QStringLiteral("Vehicle costs for March"));

        typeInto(form.AmountEdit, QStringLiteral("57.50"));
        form.DatePicker->setDate(QDate(2025, 3, 31));
        form.SaveBtn->click();
        QCOMPARE(form.mode(), TJournalTransForm::Mode::Browsing);
        QCOMPARE(status(form), QStringLiteral("Browsing journal adjustments."));
        QVERIFY(form.EntryPanel->isHidden());
        QCOMPARE(form.UnpostedGrid->rowTexts(0), (QStringList{"410", "Vehicle costs for March", "CR", "31 March 2025", "57.50"}));
        QCOMPARE(form.BalanceLabel->text(), TJournalTransForm::balanceText(57.50));
        // A credit adds to the balance, so the first credit of 57.50 on an empty journal gives
        // +57.50.
        QCOMPARE(form.runningBalance(), 57.50);
        // Saving is what takes the number: the stored last number goes from 0 to the proposed
        // 100000.
        QCOMPARE(app.lastJournalNo(), 100000);
        QCOMPARE(app.value(QStringLiteral("LQJOUTRAN"), QStringLiteral("JTRANNO")).toString(), QStringLiteral("100000"));
        QCOMPARE(app.value(QStringLiteral("LQJOUTRAN"), QStringLiteral("JCRDR")).toString(), QStringLiteral("CR"));

        // Browsing, the picker is for looking only.
        script.onDialog<TAcctsListForm>([](TAcctsListForm &picker) {
            QVERIFY(!picker.BitBtn1->isEnabled());
            picker.BitBtn2->click();
        });
        form.AcctSpeedButton->click();
        QVERIFY(form.close());
    }

    // The balance moves through known steps: +50 after the credit, 0 after the debit, -30 when the
    // debit becomes 80, still -30 after Cancel, and +50 once the debit is deleted.
    void editCancelAndDelete()
    {
        LedgerFixture app;
        app.setLastJournalNo(0);
        ScreenScript script;
        TJournalTransForm form;
        open(form);
        form.EditBtn->click();
        form.DeleteBtn->click();
        // Both buttons can be clicked with an empty list and answer with a message; no
        // confirmation is asked when there is nothing to delete.
        QCOMPARE(script.texts(), (QStringList{"Nothing to edit.", "Nothing to delete."}));
        script.clear();

        enter(form, QStringLiteral("CR"), QStringLiteral("200"), QStringLiteral("50"));
        enter(form, QStringLiteral("DR"), QStringLiteral("400"), QStringLiteral("50"));
        QCOMPARE(form.BalanceLabel->text(), QStringLiteral("Account is in balance."));
        QVERIFY(form.PostBtn->isEnabled());
        QCOMPARE(form.iNewJourNo, 100000);  // the second entry shares the journal's number
        QCOMPARE(app.count(QStringLiteral("LQJOUTRAN"), QStringLiteral("JTRANNO = '100000'")), 2);

        // Moving in the list shows each entry; a debit shows its amount without a sign.
        form.UnpostedNavigator->press(ui::Navigator::First);
        QCOMPARE(form.AcctEdit->text(), QStringLiteral("200"));
        QCOMPARE(form.TypeGroup->itemIndex(), 0);
        form.UnpostedNavigator->press(ui::Navigator::Next);
        QCOMPARE(form.AcctEdit->text(), QStringLiteral("400"));
        QCOMPARE(form.TypeGroup->itemIndex(), 1);
        QCOMPARE(form.AmountEdit->text(), QStringLiteral("50.00"));

        // Edit: a debit of 50.00 made 80.00 lowers the balance by 30.00.
        form.EditBtn->click();
        QCOMPARE(form.mode(), TJournalTransForm::Mode::Editing);
        QCOMPARE(status(form), QStringLiteral("Editing journal adjustments."));
        QVERIFY(form.SaveBtn->isEnabled());
        QCOMPARE(form.DescEdit->text(), QStringLiteral("Journal adjustment. Purchases"));
        typeInto(form.AmountEdit, QStringLiteral("80"));
        form.SaveBtn->click();
        // 50.00 credit less 80.00 debit is -30.00. The old 50.00 must be taken out as the new
        // amount goes in; adding the 80.00 on top would give -80.00.
        QCOMPARE(form.BalanceLabel->text(), TJournalTransForm::balanceText(-30.00));
        QVERIFY(!form.PostBtn->isEnabled());
        // Positions count from 0, so 1 is the debit. Falling back to the first entry after a save
        // would make the next Edit change the wrong one.
        QCOMPARE(form.UnpostedList.position(), 1);  // still on the edited entry

        // Cancel writes nothing and shows the entry again.
        form.EditBtn->click();
        typeInto(form.AmountEdit, QStringLiteral("999"));
        form.TypeGroup->setItemIndex(0);
        form.CancelBtn->click();
        QCOMPARE(form.AmountEdit->text(), QStringLiteral("80.00"));
        QCOMPARE(form.AcctEdit->text(), QStringLiteral("400"));
        QCOMPARE(form.TypeGroup->itemIndex(), 1);
        // The balance is read from the database, not from the window, so this shows that the
        // abandoned 999 credit never reached the table.
        QCOMPARE(app.journalBalance(), -30.0);

        // Delete asks first; No keeps the entry.
        script.answer(QStringLiteral("Confirm you wish to delete this journal entry?"), ui::Answer::No);
        form.DeleteBtn->click();
        QCOMPARE(app.count(QStringLiteral("LQJOUTRAN")), 2);
        script.answer(QStringLiteral("Confirm you wish to delete this journal entry?"), ui::Answer::Yes);
        form.DeleteBtn->click();
        QCOMPARE(app.count(QStringLiteral("LQJOUTRAN")), 1);
        // Removing the 80.00 debit gives -30.00 + 80.00 = 50.00, which is the one credit left.
        QCOMPARE(form.BalanceLabel->text(), TJournalTransForm::balanceText(50.00));
        // The stored balance is kept up step by step, so it is compared with the sum of the
        // entries still unposted. The two must agree after any mix of adding, editing and
        // deleting.
        QCOMPARE(app.journalBalance(), app.unpostedSum());
        // The deleted entry was the last in the list, so the window must move to the remaining
        // credit and not go on showing the debit.
        QCOMPARE(form.AcctEdit->text(), QStringLiteral("200"));
        QVERIFY(form.close());
    }

    void postMovesTheEntriesToThePostedList()
    {
        LedgerFixture app;
        app.setLastJournalNo(0);
        ScreenScript script;
        TJournalTransForm form;
        open(form);
        enter(form, QStringLiteral("CR"), QStringLiteral("200"), QStringLiteral("115"));
        enter(form, QStringLiteral("DR"), QStringLiteral("400"), QStringLiteral("115"));
        script.answer(QStringLiteral("Confirm posting these adjustments?"), ui::Answer::No);
        form.PostBtn->click();
        // Answering No must leave the ledger table empty. The entries stay unposted, so the second
        // click can post the same pair.
        QCOMPARE(app.count(QStringLiteral("LQACTTR")), 0);
        script.answer(QStringLiteral("Confirm posting these adjustments?"), ui::Answer::Yes);
        form.PostBtn->click();
        QCOMPARE(script.lastText(), QStringLiteral("Journal adjustments posted."));
        QCOMPARE(form.UnpostedGrid->rowCount(), 0);
        QCOMPARE(form.PostedGrid->rowCount(), 2);
        // Row 1, column 2 is the side of the second entry, so posting keeps the order of entry.
        // value() gives an empty string when the column is absent, so a short row fails the
        // comparison instead of stopping the run.
        QCOMPARE(form.PostedGrid->rowTexts(1).value(2), QStringLiteral("DR"));
        QCOMPARE(form.BalanceLabel->text(), QStringLiteral("No current journal entries."));
        QVERIFY(!form.PostBtn->isEnabled());
        QCOMPARE(app.count(QStringLiteral("LQACTTR"), QStringLiteral("REF = 'JNL-100000' AND REASON = 'JNL'")), 2);
        // Debit to an expense raises it, credit to income raises it.
        QCOMPARE(app.value(QStringLiteral("LQACTTR"), QStringLiteral("AMOUNT"), QStringLiteral("ACCTCODE = '400'")).toDouble(), 115.0);
        // The 115.00 is taken as including GST: 100.00 plus 15.00 of tax. The ledger row keeps the
        // tax part in its own column.
        QCOMPARE(app.value(QStringLiteral("LQACTTR"), QStringLiteral("GSTAMT"), QStringLiteral("ACCTCODE = '200'")).toDouble(), 15.0);

        // The next entry starts the next journal.
        form.NewBtn->click();
        // Posting emptied the journal, so New proposes a fresh number, 100000 + 1. While unposted
        // entries remained, a further entry shared their number.
        QCOMPARE(form.iNewJourNo, 100001);
        form.CancelBtn->click();
        QCOMPARE(app.lastJournalNo(), 100000);  // cancelled before it was saved: no number taken
        QVERIFY(form.close());
    }

    // A stop in the posting shows its cause and says that nothing was posted.
    void postingThatStopsSaysNothingWasPosted()
    {
        LedgerFixture app;
        app.addEntry(EntrySide::Credit, QStringLiteral("200"), 10.0);
        app.addEntry(EntrySide::Debit, QStringLiteral("900"), 10.0);
        // The account is removed only after its entry exists. The entries still balance, 10.00
        // against 10.00, so Post is enabled and the fault appears during the posting itself.
        QVERIFY(app.database().exec(QStringLiteral("DELETE FROM LQACCDET WHERE ACCTCODE = '900'")));
        ScreenScript script;
        TJournalTransForm form;
        open(form);
        // This form of answer names no question, so the exact question is checked in the list of
        // texts below.
        script.answer(ui::Answer::Yes);
        form.PostBtn->click();
        QCOMPARE(script.texts(), (QStringList{"Confirm posting these adjustments?",
                                              "Could not find the ledger account for that adjustment.",
                                              "Ledger entries were not created. Nothing was posted."}));
        // The credit to 200 comes first and its account exists, so it could have been posted
        // before the debit failed. A count of 0 proves that posting is all or nothing.
        QCOMPARE(app.count(QStringLiteral("LQACTTR")), 0);
        QCOMPARE(form.UnpostedGrid->rowCount(), 2);
        QVERIFY(form.close());
    }

    // Set-up runs again when one of its windows closes (the journal accounts changed there),
    // never on the return from a picker or a message: an entry being added is kept.
    void setUpAgainAfterItsWindows()
    {
        LedgerFixture app;
        app.setLastJournalNo(0);
        ScreenScript script;
        TJournalTransForm form;
        open(form);
        script.onDialog<TJournalsForm>([&app](TJournalsForm &journals) {
            QCOMPARE(journals.iCoyCode, 1);
            // The table is changed while the accounts window is open over the journal window, so
            // the new description can appear only if the set-up reads it again on return. The
            // label adds the full stop: "Accruals" is shown as "Accruals."
            app.update(QStringLiteral("LQJOURNAL"), QStringLiteral("JCODE = 'ACCRUALS'"), {}, {{"JDESC", "Accruals"}});
            journals.ExitBtn->click();
        });
        form.JournalsBtn->click();
        QCOMPARE(form.JDescLabel->text(), QStringLiteral("Accruals."));
        script.onDialog<TJournal_Control_Form>([&app](TJournal_Control_Form &control) {
            QCOMPARE(control.iCoyCode, 1);
            app.update(QStringLiteral("LQJOUCNTR"), {}, {}, {{"PER_BEG", QDate(2025, 4, 1)}, {"PER_END", QDate(2026, 3, 31)}});
            control.ExitBtn->click();
        });
        form.ControlBtn->click();
        QCOMPARE(form.PeriodLabel->text(), QStringLiteral("From :  1 April 2025 to : 31 March 2026"));
        // The names are listed in the order the windows ran, which proves that both handlers were
        // really used and that no other window opened.
        QCOMPARE(script.dialogsRun(), (QStringList{"TJournalsForm", "TJournal_Control_Form"}));

        form.NewBtn->click();
        form.AcctEdit->setText(QStringLiteral("400"));
        typeInto(form.DescEdit, QStringLiteral("Kept"));
        form.SaveBtn->click();  // amount 0: a message
        script.onDialog<TAcctsListForm>([](TAcctsListForm &picker) { picker.BitBtn2->click(); });
        form.AcctSpeedButton->click();
        // A set-up run on the return from the message or the picker would put the window back to
        // browsing and lose the typed fields. All three values are checked because a partial reset
        // could spare one of them.
        QCOMPARE(form.mode(), TJournalTransForm::Mode::Adding);
        QCOMPARE(form.DescEdit->text(), QStringLiteral("Kept"));
        QCOMPARE(form.AcctEdit->text(), QStringLiteral("400"));
        form.CancelBtn->click();
        QVERIFY(form.close());
    }

    // Two windows (two desktops, or two windows of one) start journals on two journal accounts
    // at once: both propose 100000, and the second to save takes 100001.
    void twoWindowsStartingJournalsAtOnce()
    {
        LedgerFixture app;
        app.setLastJournalNo(0);
        app.addJournalAccount(QStringLiteral("TAX"), QStringLiteral("900"), QStringLiteral("210"));
        ScreenScript script;
        TJournalTransForm first;
        open(first);
        TJournalTransForm second;
        open(second);
        typeInto(second.CodeEdit, QStringLiteral("TAX"));
        first.NewBtn->click();
        second.NewBtn->click();
        // Neither window has saved yet, so both read the same last number and propose the same
        // next one. A proposal reserves nothing.
        QCOMPARE(first.iNewJourNo, 100000);
        QCOMPARE(second.iNewJourNo, 100000);
        for (TJournalTransForm *form : {&first, &second}) {
            // Choosing debit also fills in the journal's default account, which is enough to
            // enable Save, so no account has to be typed.
            form->TypeGroup->setItemIndex(1);
            typeInto(form->AmountEdit, QStringLiteral("12"));
        }
        first.SaveBtn->click();
        second.SaveBtn->click();
        QCOMPARE(first.iNewJourNo, 100000);
        // The second save finds 100000 already taken and moves on by one. The window's own field
        // must follow, or its next entry would be saved under the other journal's number.
        QCOMPARE(second.iNewJourNo, 100001);
        // Each journal account must hold its one entry under its own number. A shared number would
        // mix two journals, since the ledger reference is built from the number alone, as in
        // JNL-100000.
        QCOMPARE(app.count(QStringLiteral("LQJOUTRAN"), QStringLiteral("JCODE = 'ACCRUALS' AND JTRANNO = '100000'")), 1);
        QCOMPARE(app.count(QStringLiteral("LQJOUTRAN"), QStringLiteral("JCODE = 'TAX' AND JTRANNO = '100001'")), 1);
        QCOMPARE(app.lastJournalNo(), 100001);
        QVERIFY(first.close());
        QVERIFY(second.close());
    }

    // The main window's "Balance sheet" opens this window for its company.
    void mainWindowOpensIt()
    {
        LedgerFixture app;
        ScreenScript script;
        script.onDialog<TJournalTransForm>([](TJournalTransForm &journal) {
            QCOMPARE(journal.iCoyCode, 1);
            QCOMPARE(journal.windowTitle(), QStringLiteral("Journal end-of-period adjustments for:  Kauri Traders"));
            journal.ExitBtn->click();
        });
        TLQCoyOpsForm main;
        tvtest::showForm(main);
        QVERIFY(main.button(QStringLiteral("BalanceSheetBtn"))->isEnabled());
        main.button(QStringLiteral("BalanceSheetBtn"))->click();
        // Exactly one window must have run. The checks inside the handler count only if it was
        // called, and this comparison proves that it was.
        QCOMPARE(script.dialogsRun(), QStringList{QStringLiteral("TJournalTransForm")});
        main.close();
    }
};

TV_TEST_CLASS(TestJournalWindow)

#include "tst_journalwindow.moc"
