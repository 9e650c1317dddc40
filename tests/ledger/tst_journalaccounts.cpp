// The journal accounts window and the journal account picker driven offscreen: showing an
// account, New and Edit with the two type questions, duplicate codes per company, the deletion
// refused while an account has entries, the columns sharing spare width, and the picker's
// colours, Select and Exit.

#include "LedgerFixture.h"
#include "RefusedWrites.h"
#include "ScreenScript.h"
#include "TestMain.h"

#include "company/AcctsList.h"
#include "ledger/JournalList.h"
#include "ledger/JournalPosting.h"
#include "ledger/Journals.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Navigator.h"

#include <QTest>

using namespace ledger;
using tvtest::LedgerFixture;
using tvtest::ScreenScript;
using tvtest::typeInto;

namespace {

// The caller passes the window's own iCoyCode by reference, so one helper serves both window
// types. It is filled before the window is shown, because the list is read for that company.
void open(ui::Form &form, int &coyCode)
{
    coyCode = 1;
    tvtest::showForm(form);
}

}  // namespace

// The tests press the windows' own buttons and then look at both sides: what the window shows and
// what the LQJOURNAL row holds. Messages and questions go to the ScreenScript, so it has to exist
// before a window can raise one.
class TestJournalAccountsWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void showsTheAccountAndItsBalance()
    {
        LedgerFixture app;
        // The fixture already holds ACCRUALS with 400 and 200. This second account uses other
        // defaults, so moving to it must change both descriptions.
        app.addJournalAccount(QStringLiteral("YEAREND"), QStringLiteral("410"), QStringLiteral("210"));
        // A lone credit leaves the journal out of balance by 12.50, which is the figure expected
        // in the grid and in the balance line.
        app.addEntry(EntrySide::Credit, QStringLiteral("200"), 12.5);
        ScreenScript script;
        TJournalsForm form;
        open(form, form.iCoyCode);
        QCOMPARE(form.windowTitle(), QStringLiteral("Journal accounts maintenance for:  Kauri Traders"));
        QCOMPARE(form.DBGrid1->titles(), (QStringList{"Code", "Description", "Default Dr Acct", "Default Cr Acct", "Current Bal."}));
        QCOMPARE(form.DBGrid1->rowTexts(0), (QStringList{"ACCRUALS", "ACCRUALS journal", "400", "200", "12.50"}));
        QCOMPARE(form.CodeEdit->text(), QStringLiteral("ACCRUALS"));
        QCOMPARE(form.DrDescLabel->text(), QStringLiteral("Purchases"));
        QCOMPARE(form.CrDescLabel->text(), QStringLiteral("Sales"));
        QCOMPARE(form.BalanceLabel->text(), QStringLiteral("Current balance is: 12.50.There are entries to post."));
        QVERIFY(!form.GroupBox1->isEnabled());
        QVERIFY(!form.SaveBtn->isEnabled());
        QVERIFY(!form.CancelBtn->isEnabled());
        // Moving the grid's row must refill the boxes, both account labels and the balance line.
        // YEAREND has no entries, so its balance text is the zero one.
        form.DBNavigator1->press(ui::Navigator::Next);
        QCOMPARE(form.CodeEdit->text(), QStringLiteral("YEAREND"));
        QCOMPARE(form.DrDescLabel->text(), QStringLiteral("Vehicle"));
        QCOMPARE(form.BalanceLabel->text(),
                 QStringLiteral("Current balance is zero.  All journal adjustments have been posted."));
        // Both accounts pair an expense debit with an income credit, yet browsing asks nothing.
        // The type question belongs to editing.
        QVERIFY(script.texts().isEmpty());
        QVERIFY(form.close());
    }

    void newAccountAndDuplicates()
    {
        LedgerFixture app;
        // The same code is put on file for company 2, to show later that codes need to be unique
        // within one company, not across the table.
        app.addJournalAccount(QStringLiteral("OTHERCOY"), QStringLiteral("400"), QStringLiteral("200"), 2);
        ScreenScript script;
        TJournalsForm form;
        open(form, form.iCoyCode);
        QCOMPARE(form.DBGrid1->rowCount(), 1);  // the company's own only
        form.NewBtn->click();
        QCOMPARE(form.mode(), TJournalsForm::Mode::Adding);
        QVERIFY(form.CodeEdit->isEnabled());
        QVERIFY(form.CodeEdit->hasFocus());
        QCOMPARE(form.CodeEdit->text(), QString());
        QCOMPARE(form.DrDescLabel->text(), QString());
        // The element type is spelled out because the pointers are of different widget classes and
        // could not be deduced as one. The object name in the failure text tells which control
        // stayed enabled.
        for (QWidget *w : std::initializer_list<QWidget *>{form.NewBtn, form.EditBtn, form.DeleteBtn, form.ExitBtn,
                                                           form.DBGrid1, form.DBNavigator1})
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        QVERIFY(form.SaveBtn->isEnabled());  // the accounts are acceptable until a question is declined
        QVERIFY(form.CancelBtn->isEnabled());
        QVERIFY(!form.close());
        QCOMPARE(script.lastText(), QStringLiteral("To exit complete the entry, or cancel."));

        // The code box is still blank, so Save must stop at the missing code before it looks for
        // duplicates.
        form.SaveBtn->click();
        QCOMPARE(script.lastText(), QStringLiteral("Please enter a unique journal code."));
        typeInto(form.CodeEdit, QStringLiteral("ACCRUALS"));
        form.SaveBtn->click();
        QCOMPARE(script.lastText(), QStringLiteral("This code is a duplicate of an existing one."));
        // A refused save must not drop the entry: the next steps type over the code and save from
        // the same state.
        QCOMPARE(form.mode(), TJournalsForm::Mode::Adding);
        // A code of another company is free here.
        typeInto(form.CodeEdit, QStringLiteral("OTHERCOY"));
        typeInto(form.DescEdit, QStringLiteral("Closing entries"));
        // The handler is queued before the button is pressed, because the picker opens during the
        // click. BOTH asks for accounts of either type, where the control window's pickers ask for
        // INC or EXP.
        script.onDialog<TAcctsListForm>([](TAcctsListForm &picker) {
            QCOMPARE(picker.sTranType, QStringLiteral("BOTH"));
            QVERIFY(picker.BitBtn1->isEnabled());
            tvtest::chooseAccount(picker, QStringLiteral("900"));
        });
        // The credit box is still empty, so taking 900 as the debit account raises no type
        // question.
        form.DrSpeedButton->click();
        QCOMPARE(form.DrAcctEdit->text(), QStringLiteral("900"));
        QCOMPARE(form.DrDescLabel->text(), QStringLiteral("Suspense"));
        form.SaveBtn->click();
        QCOMPARE(form.mode(), TJournalsForm::Mode::Browsing);
        // The list is read again after the save and the window stands on the new row, not on the
        // ACCRUALS row it showed before New.
        QCOMPARE(form.DBGrid1->rowCount(), 2);
        QCOMPARE(form.CodeEdit->text(), QStringLiteral("OTHERCOY"));
        // Both columns are needed in the filter, as the code now exists for companies 1 and 2.
        const QVariantMap row = app.rows(QStringLiteral("LQJOURNAL"), QStringLiteral("COYCODE = 1 AND JCODE = 'OTHERCOY'")).value(0);
        // JCODECOY joins the code and the company, so the two OTHERCOY accounts differ here:
        // OTHERCOY-1 and OTHERCOY-2.
        QCOMPARE(row.value("JCODECOY").toString(), QStringLiteral("OTHERCOY-1"));
        QCOMPARE(row.value("JCURRBAL").toDouble(), 0.0);
        QCOMPARE(row.value("JDEFDRLNK").toString(), QStringLiteral("900"));
        QCOMPARE(row.value("JDESC").toString(), QStringLiteral("Closing entries"));

        // Edit: the code stays.
        form.EditBtn->click();
        // Entries carry the journal's code in their own rows, so changing it on the account would
        // part the account from its entries.
        QVERIFY(!form.CodeEdit->isEnabled());
        typeInto(form.DescEdit, QStringLiteral("Year-end closing"));
        form.SaveBtn->click();
        QCOMPARE(app.value(QStringLiteral("LQJOURNAL"), QStringLiteral("JDESC"), QStringLiteral("JCODE = 'OTHERCOY' AND COYCODE = 1"))
                     .toString(),
                 QStringLiteral("Year-end closing"));
        QVERIFY(form.close());
    }

    // A debit account of type EXP and then a credit account of type INC asks the credit box's
    // question; No keeps Save unavailable until a box changes to acceptable accounts. The debit
    // box asks its own question.
    void accountsOfDifferentTypes()
    {
        LedgerFixture app;
        ScreenScript script;
        TJournalsForm form;
        open(form, form.iCoyCode);
        form.NewBtn->click();
        typeInto(form.CodeEdit, QStringLiteral("MIXED"));
        typeInto(form.DrAcctEdit, QStringLiteral("400"));
        QVERIFY(script.texts().isEmpty());  // no credit account yet
        // The answer is queued before the typing, since the question comes up while the code is
        // being typed. 400 is an expense account and 200 an income account, so the types differ.
        script.answer(QStringLiteral("Credit account is different type to debit account.  Proceed?"), ui::Answer::No);
        typeInto(form.CrAcctEdit, QStringLiteral("200"));
        QVERIFY(!form.accountsAcceptable());
        QVERIFY(!form.SaveBtn->isEnabled());
        // One beep goes with the question; the script keeps the count with the recorded message.
        QCOMPARE(script.messages().last().beeps, 1);
        // An unknown code changes nothing; an expense account of the same type is acceptable.
        typeInto(form.CrAcctEdit, QStringLiteral("999"));
        // An unknown code neither asks a question nor lifts the earlier No, so Save stays
        // unavailable.
        QVERIFY(!form.SaveBtn->isEnabled());
        typeInto(form.CrAcctEdit, QStringLiteral("410"));
        // 410 is of type EXP like the debit account 400. The pair is acceptable without a question
        // and the refusal is forgotten.
        QVERIFY(form.SaveBtn->isEnabled());
        // The debit box asks its question when the types differ again; Yes goes on.
        script.answer(QStringLiteral("Credit account is a different type to debit account. Proceed?"), ui::Answer::Yes);
        // Now the debit is income (210) against an expense credit (410). The two boxes word their
        // questions differently, so the queued text also proves which box asked.
        typeInto(form.DrAcctEdit, QStringLiteral("210"));
        QVERIFY(form.SaveBtn->isEnabled());
        form.SaveBtn->click();
        // The stored pair is still of mixed types: Yes lets the accounts through as typed and
        // changes neither of them.
        QCOMPARE(app.value(QStringLiteral("LQJOURNAL"), QStringLiteral("JDEFDRLNK"), QStringLiteral("JCODE = 'MIXED'")).toString(),
                 QStringLiteral("210"));
        QCOMPARE(app.value(QStringLiteral("LQJOURNAL"), QStringLiteral("JDEFCRLNK"), QStringLiteral("JCODE = 'MIXED'")).toString(),
                 QStringLiteral("410"));
        // Browsing, the account group is closed to changes.
        QVERIFY(!form.GroupBox1->isEnabled());
        QVERIFY(form.close());
    }

    void accountWithEntriesIsNotDeleted()
    {
        LedgerFixture app;
        // Equal credit and debit bring the journal to zero before it is posted, so the account is
        // left with posted entries alone. Those must stop the deletion too.
        app.addEntry(EntrySide::Credit, QStringLiteral("200"), 10.0);
        app.addEntry(EntrySide::Debit, QStringLiteral("400"), 10.0);
        QVERIFY(postJournal(app.database(), 1, QStringLiteral("ACCRUALS")).ok);
        app.addJournalAccount(QStringLiteral("SPARE"));
        ScreenScript script;
        TJournalsForm form;
        open(form, form.iCoyCode);
        script.answer(QStringLiteral("Confirm you wish to delete this journal account."), ui::Answer::Yes);
        form.DeleteBtn->click();
        // The user is asked first and the refusal comes after Yes, so the queued answer is used up
        // even though nothing is deleted.
        QCOMPARE(script.lastText(), QStringLiteral("Could not delete.  This account has transactions."));
        QCOMPARE(app.count(QStringLiteral("LQJOURNAL")), 2);
        // SPARE was added after ACCRUALS and has no entries, so from here the answer alone decides
        // what happens.
        form.DBNavigator1->press(ui::Navigator::Last);
        script.answer(QStringLiteral("Confirm you wish to delete this journal account."), ui::Answer::No);
        form.DeleteBtn->click();
        QCOMPARE(app.count(QStringLiteral("LQJOURNAL")), 2);
        script.answer(QStringLiteral("Confirm you wish to delete this journal account."), ui::Answer::Yes);
        form.DeleteBtn->click();
        QCOMPARE(app.count(QStringLiteral("LQJOURNAL")), 1);
        // With SPARE gone the window must show the remaining account, not the boxes of the deleted
        // one.
        QCOMPARE(form.CodeEdit->text(), QStringLiteral("ACCRUALS"));
        QVERIFY(form.close());
    }

    void failedSaveKeepsTheEntry()
    {
        LedgerFixture app;
        // The refusal is set on inserts into LQJOURNAL after the fixture has made its own ACCRUALS
        // row, so the window's save is the one that fails.
        QVERIFY(tvtest::refuseWrites(app.database(),
                                     QStringLiteral("INSERT"), QStringLiteral("LQJOURNAL"), QStringLiteral("locked")));
        ScreenScript script;
        TJournalsForm form;
        open(form, form.iCoyCode);
        form.NewBtn->click();
        typeInto(form.CodeEdit, QStringLiteral("NEW"));
        form.SaveBtn->click();
        // The beginning of the message is compared, since the window may show more after it.
        QVERIFY(script.lastText().startsWith(QStringLiteral("Journal account not saved. Try again.")));
        QCOMPARE(form.mode(), TJournalsForm::Mode::Adding);
        QCOMPARE(form.CodeEdit->text(), QStringLiteral("NEW"));
        form.CancelBtn->click();
        // Cancel throws away the typed code and shows the account that was selected before New.
        QCOMPARE(form.CodeEdit->text(), QStringLiteral("ACCRUALS"));
        QVERIFY(form.close());
    }

    // The spare width goes equally to Code, Description and the two default accounts, none
    // narrower than 70, 350, 50 and 50.
    void columnsShareTheSpareWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QList<int>>("widths");
        // The balance column keeps 90, leaving 720 of 810. The four minimums take 70 + 350 + 50 +
        // 50 = 520, and the spare 200 gives 50 to each: 120, 400, 100 and 100.
        QTest::newRow("wide") << 810 << QList<int>{120, 400, 100, 100, 90};
        // At 500 the 410 left beside the balance column is less than the 520 needed, so the
        // minimums hold and the columns total 610, wider than the view.
        QTest::newRow("narrow") << 500 << QList<int>{70, 350, 50, 50, 90};
    }
    void columnsShareTheSpareWidth()
    {
        // QFETCH finds a column by the variable's name, so these names must match the strings
        // given to addColumn.
        QFETCH(int, width);
        QFETCH(QList<int>, widths);
        LedgerFixture app;
        ScreenScript script;
        TJournalsForm form;
        open(form, form.iCoyCode);
        ui::Grid &grid = *form.DBGrid1;
        // A vertical scroll bar would take width from the viewport and change the sums, and the
        // narrow case is bound to overflow sideways. Both are switched off.
        grid.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        grid.setMinimumWidth(0);
        // The frame is drawn on both sides inside the widget's width, so it is added twice to
        // leave the viewport exactly the width under test. The next line confirms this before the
        // columns are measured.
        grid.setFixedWidth(width + 2 * grid.frameWidth());
        QCOMPARE(grid.viewport()->width(), width);
        QList<int> got;
        for (int c = 0; c < grid.columnCount(); ++c)
            got << grid.columnWidth(c);
        QCOMPARE(got, widths);
        QVERIFY(form.close());
    }

    void pickerListsSelectsAndExits()
    {
        LedgerFixture app;
        app.addJournalAccount(QStringLiteral("YEAREND"));
        app.addJournalAccount(QStringLiteral("TAX"));
        // This account belongs to company 2, so the picker for company 1 must list three rows and
        // not four.
        app.addJournalAccount(QStringLiteral("OTHER"), QStringLiteral("400"), QStringLiteral("200"), 2);
        ScreenScript script;
        {
            // Each picker has its own block, so it is destroyed before the next one opens and no
            // result or code carries over.
            TJournalListForm picker;
            open(picker, picker.iCoyCode);
            QCOMPARE(picker.windowTitle(), QStringLiteral("Journal accounts listing for :  Kauri Traders"));
            QCOMPARE(picker.DBGrid1->titles(), (QStringList{"Code", "Description", "Current Bal."}));
            QCOMPARE(picker.DBGrid1->rowCount(), 3);
            // An invalid variant means the model gives no background and the view paints its usual
            // one. That is how the plain rows between the coloured ones are recognised.
            const auto background = [&picker](int row) {
                return picker.DBGrid1->model()->data(picker.DBGrid1->model()->index(row, 0), Qt::BackgroundRole);
            };
            QCOMPARE(background(0).value<QColor>(), ui::colours::skyBlue());
            QVERIFY(!background(1).isValid());
            QCOMPARE(background(2).value<QColor>(), ui::colours::skyBlue());
            QCOMPARE(picker.DBGrid1->palette().color(QPalette::Highlight), ui::colours::selectedRow());
            picker.DBNavigator1->press(ui::Navigator::Last);
            picker.SelectBtn->click();
            QCOMPARE(picker.result(), int(ui::mrOk));
            // TAX comes last although YEAREND follows it in the alphabet, so the rows are not
            // sorted by code.
            QCOMPARE(picker.sCode, QStringLiteral("TAX"));
        }
        {
            TJournalListForm picker;
            open(picker, picker.iCoyCode);
            picker.ExitBtn->click();
            QVERIFY(!picker.isVisible());
            // A row is selected when the picker opens, but Exit must not hand it over: the result
            // is mrCancel and sCode stays empty.
            QCOMPARE(picker.result(), int(ui::mrCancel));
            QCOMPARE(picker.sCode, QString());
        }
        {
            TJournalListForm picker;
            // The company is set directly because open() would set 1.
            picker.iCoyCode = 3;  // no journal accounts
            tvtest::showForm(picker);
            QCOMPARE(picker.DBGrid1->rowCount(), 0);
            picker.SelectBtn->click();
            // Select on an empty list still ends with mrOk, so that result alone does not prove a
            // journal was chosen. A caller has to look at sCode as well.
            QCOMPARE(picker.result(), int(ui::mrOk));
            QCOMPARE(picker.sCode, QString());
        }
        QVERIFY(script.texts().isEmpty());
    }
};

// The macro stands outside the class, and the moc output for the class has to follow in the same
// file for the Q_OBJECT members to be defined.
TV_TEST_CLASS(TestJournalAccountsWindow)

#include "tst_journalaccounts.moc"
