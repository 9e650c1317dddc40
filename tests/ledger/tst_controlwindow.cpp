// The ledger control window driven offscreen: a company without a record (only New, the
// proposed values), saving it with the depreciation control row, the loan and prepaid tax
// warnings that still save the code, the years offered, and leaving refused while changing.

#include "LedgerFixture.h"
#include "RefusedWrites.h"
#include "ScreenScript.h"
#include "TestMain.h"

#include "company/AcctsList.h"
#include "ledger/JournalControl.h"
#include "ledger/LedgerControl.h"
#include "platform/ui/Edits.h"

#include <QTest>

using tvtest::LedgerFixture;
using tvtest::ScreenScript;
using tvtest::typeInto;

namespace {

// The company code is set before the window is shown, because the tests read its title and boxes
// straight after this call and expect company 1's record.
void open(TJournal_Control_Form &form)
{
    form.iCoyCode = 1;
    tvtest::showForm(form);
}

}  // namespace

// Each test declares its fixture first, then the script, then the form. Locals are destroyed in
// reverse order, so the window goes before the script that answers it and the database it reads.
// Keep that order in new tests.
class TestControlWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void companyWithoutARecordCreatesOne()
    {
        // Nothing puts a control row on file here, which is what makes the window offer New
        // instead of Edit.
        LedgerFixture app;
        ScreenScript script;
        TJournal_Control_Form form;
        open(form);
        const QDate today = QDate::currentDate();
        QCOMPARE(form.windowTitle(), QStringLiteral("No ledger control record created."));
        QVERIFY(!form.NewBtn->isHidden());
        QVERIFY(form.EditBtn->isHidden());
        QVERIFY(form.NewBtn->isEnabled());
        QVERIFY(!form.SaveBtn->isEnabled());
        QVERIFY(!form.CancelBtn->isEnabled());
        QVERIFY(!form.GroupBox1->isEnabled());
        QCOMPARE(form.DescEdit->text(), QString());
        QCOMPARE(form.BegDatePicker->date(), today);
        // The proposed end is 365 days on, not the same date next year. From 1 March 2027 it gives
        // 29 February 2028, so the test adds days as well.
        QCOMPARE(form.EndDatePicker->date(), today.addDays(365));
        QCOMPARE(form.YearCombo->currentText(), ledger::proposedYear(today));
        QCOMPARE(form.YearCombo->itemText(0), QStringLiteral("2000/2001"));
        QCOMPARE(form.YearCombo->itemText(form.YearCombo->count() - 1),
                 ledger::currentYearChoices(today).last());
        // With one choice a year from 2000/2001 at index 0, 2020/2021 sits at index 20 and makes
        // 21 items. More than 21 means the list goes on past it.
        QVERIFY(form.YearCombo->count() > 21);  // beyond 2020/2021

        form.NewBtn->click();
        QVERIFY(form.bNew);
        QCOMPARE(form.DescEdit->text(), QStringLiteral("Journal control for :  Kauri Traders"));
        QVERIFY(!form.NewBtn->isEnabled());
        QVERIFY(!form.ExitBtn->isEnabled());
        QVERIFY(form.SaveBtn->isEnabled());
        QVERIFY(form.GroupBox1->isEnabled());
        // close() returns false when the window refuses to go. The reason is then read from the
        // script, which records the message.
        QVERIFY(!form.close());
        QCOMPARE(script.lastText(), QStringLiteral("Save or cancel to exit."));

        // Fixed dates and a fixed year replace the proposals, so the stored values checked after
        // the save do not depend on the day the test runs.
        form.BegDatePicker->setDate(QDate(2025, 4, 1));
        form.EndDatePicker->setDate(QDate(2026, 3, 31));
        form.YearCombo->setCurrentText(QStringLiteral("2025/2026"));
        typeInto(form.LoanEdit, QStringLiteral("210"));
        QCOMPARE(form.LoanDescLabel->text(), QStringLiteral("Interest"));
        // An unknown code is reported in the label alone. No message box appears, which the
        // message count near the end of the test confirms.
        typeInto(form.TaxEdit, QStringLiteral("999"));
        QCOMPARE(form.TaxDescLabel->text(), QStringLiteral("Code not found."));
        // Emptying the box must also clear "Code not found.", since a blank prepaid tax account is
        // allowed and is saved that way below.
        form.TaxEdit->clear();
        QCOMPARE(form.TaxDescLabel->text(), QString());
        form.SaveBtn->click();

        QVERIFY(!form.bNew);
        QCOMPARE(form.windowTitle(), QStringLiteral("Maintaining ledger control for : Kauri Traders"));
        QVERIFY(form.NewBtn->isHidden());
        QVERIFY(!form.EditBtn->isHidden());
        const QVariantMap control = app.rows(QStringLiteral("LQJOUCNTR")).value(0);
        // A missing row would read as 0 too, because value(0) of an empty list gives an empty map.
        // The year and date checks that follow prove the row is there.
        QCOMPARE(control.value("LSTJOUNO").toLongLong(), 0);
        QCOMPARE(control.value("CURR_YEAR").toString(), QStringLiteral("2025/2026"));
        QCOMPARE(control.value("PER_BEG").toDate(), QDate(2025, 4, 1));
        const QVariantMap depreciation = app.rows(QStringLiteral("LQDEPCNTR")).value(0);
        QCOMPARE(depreciation.value("LINKCODE").toString(), QStringLiteral("0"));
        // The loan account is kept in CAPCODE3 of the depreciation control row; the prepaid tax
        // account goes to CAPCODE4, as the next test shows.
        QCOMPARE(depreciation.value("CAPCODE3").toString(), QStringLiteral("210"));
        // The one message is the refused close. The income account 210, the unknown 999 and the
        // save itself raised none.
        QVERIFY(script.texts().size() == 1);
        QVERIFY(form.close());
    }

    // An expense account as the loan account, an income account as the prepaid tax account:
    // each warns and leaves its line, and the code is saved as typed.
    void warningsStillSaveTheCode()
    {
        LedgerFixture app;
        // Setting the counter gives the company a control row, so the window opens on Edit. The
        // number is an arbitrary one that the save must leave alone.
        app.setLastJournalNo(100003);
        ScreenScript script;
        TJournal_Control_Form form;
        open(form);
        QCOMPARE(form.windowTitle(), QStringLiteral("Maintaining ledger control for : Kauri Traders"));
        QCOMPARE(form.DescEdit->text(), QStringLiteral("Journal control for :  Kauri Traders"));
        QCOMPARE(form.YearCombo->currentText(), QStringLiteral("2024/2025"));
        QCOMPARE(form.LoanEdit->text(), QString());  // no depreciation control row yet
        form.EditBtn->click();
        QVERIFY(form.bEditing);
        typeInto(form.LoanEdit, QStringLiteral("400"));
        QCOMPARE(script.lastText(), QStringLiteral("Ledger account for loans must be income. No G.S.T. and not taxable."));
        QCOMPARE(form.LoanDescLabel->text(), QStringLiteral("Code not found."));  // "4" and "40" were not found
        typeInto(form.TaxEdit, QStringLiteral("200"));
        QCOMPARE(script.lastText(),
                 QStringLiteral("Ledger account for prepaid tax must be expense. No G.S.T. and not taxable."));
        form.YearCombo->setCurrentText(QStringLiteral("2030/2031"));
        form.SaveBtn->click();
        QVERIFY(!form.bEditing);
        // The company had no depreciation row when the window opened, so saving an edit has to
        // insert one as well as update the control row.
        const QVariantMap depreciation = app.rows(QStringLiteral("LQDEPCNTR")).value(0);
        QCOMPARE(depreciation.value("CAPCODE3").toString(), QStringLiteral("400"));
        QCOMPARE(depreciation.value("CAPCODE4").toString(), QStringLiteral("200"));
        // The counter lives in the same row as the year just changed. If the save wrote it back as
        // 0, later journals would take numbers already used.
        QCOMPARE(app.lastJournalNo(), 100003);
        QCOMPARE(app.value(QStringLiteral("LQJOUCNTR"), QStringLiteral("CURR_YEAR")).toString(), QStringLiteral("2030/2031"));
        // Browsing, the stored codes show their accounts without a warning.
        script.clear();
        // A second window on the same database has to read the codes from file, so it shows what
        // was stored and not what the first window still holds.
        TJournal_Control_Form again;
        open(again);
        QCOMPARE(again.LoanEdit->text(), QStringLiteral("400"));
        QCOMPARE(again.LoanDescLabel->text(), QStringLiteral("Purchases"));
        QCOMPARE(again.TaxDescLabel->text(), QStringLiteral("Sales"));
        QVERIFY(script.texts().isEmpty());
        QVERIFY(again.close());
        QVERIFY(form.close());
    }

    void pickersAndCancel()
    {
        LedgerFixture app;
        app.setLastJournalNo(0);
        // The row has the shape the window saves itself: LINKCODE "0", the loan account in
        // CAPCODE3 and the prepaid tax account in CAPCODE4.
        app.insert(QStringLiteral("LQDEPCNTR"), {{"COYCODE", 1}, {"CAPCODE3", "210"}, {"CAPCODE4", "900"}, {"LINKCODE", "0"}});
        ScreenScript script;
        TJournal_Control_Form form;
        open(form);
        QCOMPARE(form.TaxDescLabel->text(), QStringLiteral("Suspense"));
        form.EditBtn->click();
        // Both handlers are queued before the clicks and are used in that order: loan first, then
        // tax. The INC and EXP checks would fail if they were swapped. A failed QCOMPARE in here
        // leaves just the lambda, and the test goes on with the failure recorded.
        script.onDialog<TAcctsListForm>([](TAcctsListForm &picker) {
            QCOMPARE(picker.sTranType, QStringLiteral("INC"));
            QVERIFY(picker.BitBtn1->isEnabled());
            tvtest::chooseAccount(picker, QStringLiteral("200"));
        });
        script.onDialog<TAcctsListForm>([](TAcctsListForm &picker) {
            QCOMPARE(picker.sTranType, QStringLiteral("EXP"));
            // This picker is left without a choice, so the tax box must keep its 900.
            picker.BitBtn2->click();
        });
        form.LoanSpeedButton->click();
        form.TaxSpeedButton->click();
        QCOMPARE(form.LoanEdit->text(), QStringLiteral("200"));
        QCOMPARE(form.TaxEdit->text(), QStringLiteral("900"));
        QVERIFY(form.bEditing);  // the pickers' returns keep the edit
        // Cancel now has two kinds of change to undo: a loan code that came from a picker and a
        // description that was typed.
        typeInto(form.DescEdit, QStringLiteral("Changed"));
        form.CancelBtn->click();
        QVERIFY(!form.bEditing);
        QCOMPARE(form.LoanEdit->text(), QStringLiteral("210"));
        QCOMPARE(form.DescEdit->text(), QStringLiteral("Journal control for :  Kauri Traders"));
        // The picked 200 lived in the box alone; the row on file was not touched before Cancel.
        QCOMPARE(app.value(QStringLiteral("LQDEPCNTR"), QStringLiteral("CAPCODE3")).toString(), QStringLiteral("210"));
        QVERIFY(form.ExitBtn->isEnabled());
        form.ExitBtn->click();
        QVERIFY(!form.isVisible());
    }

    // A failed save saves neither row and keeps the window in its state.
    void failedSaveKeepsTheState()
    {
        LedgerFixture app;
        // Refusing the depreciation insert alone is enough: the journal control row is not
        // refused, so finding none of it afterwards shows that the two are saved together or not
        // at all.
        QVERIFY(tvtest::refuseWrites(app.database(),
                                     QStringLiteral("INSERT"), QStringLiteral("LQDEPCNTR"),
                                     QStringLiteral("the disk is full")));
        ScreenScript script;
        TJournal_Control_Form form;
        open(form);
        form.NewBtn->click();
        form.SaveBtn->click();
        QVERIFY(script.lastText().startsWith(QStringLiteral("Could not save ledger control record.  Try again.")));
        // Staying in the new state with Save enabled lets the user try again without retyping.
        QVERIFY(form.bNew);
        QVERIFY(form.SaveBtn->isEnabled());
        QCOMPARE(form.windowTitle(), QStringLiteral("No ledger control record created."));
        QCOMPARE(app.count(QStringLiteral("LQJOUCNTR")), 0);
        QCOMPARE(app.count(QStringLiteral("LQDEPCNTR")), 0);
        // Leaving is refused during an entry, so Cancel has to work after a failed save or the
        // window could not be closed.
        form.CancelBtn->click();
        QVERIFY(form.close());
    }
};

// The class is declared in a .cpp file, so its moc output is included below. Without that include
// the Q_OBJECT members have no definitions and the program does not link.
TV_TEST_CLASS(TestControlWindow)

#include "tst_controlwindow.moc"
