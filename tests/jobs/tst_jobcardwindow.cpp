// The job card window driven as a user drives it: opening on a customer and a job with the names
// beside the codes, adding a card with the proposed number and address and every field typed or
// picked, the contact link written with the save (and not at all when the card is cancelled),
// editing, the refusals of a save, deleting once asked, the state of the controls in each mode,
// and the windows its buttons open.

#include "JobsFixture.h"
#include "ScreenScript.h"
#include "TestMain.h"

#include "customers/ClientList.h"
#include "customers/ContactList.h"
#include "customers/CustomerRecords.h"
#include "customers/NewClient.h"
#include "jobs/EmpList.h"
#include "jobs/JobCards.h"
#include "jobs/JobChangePrinter.h"
#include "jobs/JobSheet.h"
#include "jobs/ListJobs.h"
#include "jobs/ListPOSServices.h"
#include "jobs/WOBJobs.h"
#include "jobs/WorkType.h"

#include "platform/db/PagedQuery.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Navigator.h"

#include <QTest>

using tvtest::JobsFixture;
using tvtest::ScreenScript;

namespace {

// Hands the window its company, customer and job before it is shown, because it looks them up
// while opening. Without a job it opens on the customer's first card, or on a blank card when
// there are none.
void open(TWOBJobsForm &form, const QString &cliCode = QStringLiteral("SMITH"), const QString &jobCard = {})
{
    form.iCoyCode = 1;
    form.sCliCode = cliCode;
    form.sJobCard = jobCard;
    tvtest::showForm(form);
}

// Selecting the old text first makes the keys replace it. Real key events are sent, and not
// setText, because a QLineEdit emits textEdited and applies its validator just for typed input, so
// the window reacts as it would to a user.
void type(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// The card SMITH-1 with its staff, work type and service, and SMITH-2, closed.
void addSmithsJobs(JobsFixture &app)
{
    // The tester ZZ is a code no employee has, which lets a test see how an unknown code is shown
    // beside the two good ones, E1 and E2.
    app.addJob(QStringLiteral("SMITH"), QStringLiteral("SMITH-1"),
               {{"DESC", "Timing belt"}, {"CLIJOBNO", "9300675024129"}, {"EMPCODE", "E1"}, {"WORKTYPE", "REPAIR"},
                {"REASON", "SERVICE"}, {"REGIOID", "ABC123"}, {"LOCATION1", "1 Main Road"}, {"BUDGET", 450.0},
                {"PRIORITY", 1}, {"BAYNO", 2}, {"CHECKBY", "E2"}, {"TESTBY", "ZZ"}, {"JOBNOTES", "Waits"}});
    app.addJob(QStringLiteral("SMITH"), QStringLiteral("SMITH-2"), {{"DESC", "Closed one"}, {"JOBOPEN", 0}});
    // Cards added straight to the table do not move the counter, so it is set to 2 by hand. The
    // next number proposed is then SMITH-3.
    app.update(QStringLiteral("CLIENTS"), "CLIENTCOY = ?", {"SMITH-1"}, {{"LASTJOBNO", "2"}});
}

// Describes the window at rest: the customer can be changed, the card cannot, and saving and
// cancelling are off. Tests use it after a save or a cancel to see that all of this came back
// together. isHidden is asked for the bar code button because it reports the button's own setting,
// whether or not its parent is on screen.
bool browsingState(const TWOBJobsForm &form)
{
    return form.CustomerGroup->isEnabled() && !form.JobGroup->isEnabled() && form.JobNavigator->isEnabled()
           && form.NewBtn->isEnabled() && form.EditBtn->isEnabled() && form.DeleteBtn->isEnabled()
           && form.ExitBtn->isEnabled() && !form.SaveBtn->isEnabled() && !form.CancelBtn->isEnabled()
           && form.BarCodeBtn->isHidden();
}

}  // namespace

// A test builds its own fixture, then a ScreenScript, then the window. The script collects message
// texts and beeps and stands in for the user in dialogs, so an answer or a dialog handler is
// registered before the click that needs it; the check after the click then sees the result of the
// finished dialog.
class TestJobCardWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void opening()
    {
        JobsFixture app;
        app.installWorkshop();
        addSmithsJobs(app);
        ScreenScript script;
        TWOBJobsForm form;
        open(form, QStringLiteral("SMITH"), QStringLiteral("SMITH-1"));
        QCOMPARE(form.windowTitle(), QStringLiteral("Maintaining customer job cards for :  Harbour Workshop"));
        QCOMPARE(form.placementSection(), QStringLiteral("WOBJobsForm"));
        QVERIFY(browsingState(form));
        QCOMPARE(form.CliNameLabel->text(), app.fullName("SMITH-1"));
        QCOMPARE(form.JobCodeEdit->text(), QStringLiteral("SMITH-1"));
        QCOMPARE(form.DescEdit->text(), QStringLiteral("Timing belt"));
        QCOMPARE(form.EmpNameLabel->text(), QStringLiteral("Eric JONES"));
        QCOMPARE(form.CheckByLabel->text(), QStringLiteral("Fay GRAY"));
        // A code that is not found is reported in the label beside it and not in a message box, so
        // a card with an outdated code can still be opened and read.
        QCOMPARE(form.TestByLabel->text(), QStringLiteral("Cannot find this employee code."));
        QCOMPARE(form.WorkTypeLabel->text(), QStringLiteral("Repairs"));
        QCOMPARE(form.ReasonLabel->text(), QStringLiteral("Full service"));
        QCOMPARE(form.BarCodeEdit->text(), QStringLiteral("9300675024129"));
        QCOMPARE(form.PriorityGroup->itemIndex(), 1);
        QCOMPARE(form.BayNoEdit->text(), QStringLiteral("2"));
        QVERIFY(!form.BudgetEdit->isHidden());
        QCOMPARE(form.BudgetEdit->text(), QStringLiteral("450.00"));
        QVERIFY(!form.ClosedCheck->isChecked());
        QVERIFY(form.CliPickBtn->isEnabled());

        // The job navigator steps through the customer's cards.
        form.JobNavigator->press(ui::Navigator::Next);
        QCOMPARE(form.JobCodeEdit->text(), QStringLiteral("SMITH-2"));
        QVERIFY(form.ClosedCheck->isChecked());
        // SMITH-2 has no employee code. A blank code leaves its label blank, unlike the unknown ZZ
        // above, and the name from the previous card must not linger.
        QVERIFY(form.EmpNameLabel->text().isEmpty());
        // A typed code finds its customer; a closed one says so; an unknown one too.
        type(form.CliCodeEdit, QStringLiteral("BROWN"));
        QCOMPARE(form.CliNameLabel->text(), app.fullName("BROWN-1") + QStringLiteral(" is closed."));
        QVERIFY(form.bCustClosed);
        QVERIFY(form.JobCodeEdit->text().isEmpty());
        type(form.CliCodeEdit, QStringLiteral("NOBODY"));
        QCOMPARE(form.CliNameLabel->text(), QStringLiteral("Cannot find this client."));
        // The customer navigator steps through the company's customers in code order.
        form.CliNavigator->press(ui::Navigator::Last);
        QCOMPARE(form.CliCodeEdit->text(), QStringLiteral("SMITH"));
        form.CliNavigator->press(ui::Navigator::First);
        QCOMPARE(form.CliCodeEdit->text(), QStringLiteral("BROWN"));
        form.CliNavigator->press(ui::Navigator::Next);
        QCOMPARE(form.CliCodeEdit->text(), QStringLiteral("SMITH"));
        QCOMPARE(form.JobCodeEdit->text(), QStringLiteral("SMITH-1"));
        // Everything so far, closed and unknown customers included, was told in labels; no message
        // box appeared.
        QVERIFY(script.texts().isEmpty());
        QVERIFY(form.close());

        // Opened from a customer's window, without fixed prices: no customer picker, no price.
        app.setCompany({{"BUDGETON", 0}});
        TWOBJobsForm fromClient;
        fromClient.bFromClient = true;
        open(fromClient, QStringLiteral("SMITH"), QStringLiteral("SMITH-2"));
        QVERIFY(!fromClient.CliPickBtn->isEnabled());
        QVERIFY(fromClient.BudgetEdit->isHidden());
        QCOMPARE(fromClient.JobCodeEdit->text(), QStringLiteral("SMITH-2"));
    }

    void addingWithEveryField()
    {
        JobsFixture app;
        app.installWorkshop();
        ScreenScript script;
        TWOBJobsForm form;
        open(form);
        QVERIFY(form.JobCodeEdit->text().isEmpty());  // no cards yet
        form.NewBtn->click();
        QCOMPARE(form.mode(), ui::RecordMode::Adding);
        // Adding turns the resting state round: the customer is locked so the card cannot change
        // owner halfway, and the job number is open to typing, which it is not while editing.
        QVERIFY(!form.CustomerGroup->isEnabled() && form.JobGroup->isEnabled() && form.JobCodeEdit->isEnabled());
        QVERIFY(!form.JobNavigator->isEnabled() && form.SaveBtn->isEnabled() && form.CancelBtn->isEnabled());
        QVERIFY(!form.ExitBtn->isEnabled() && !form.BarCodeBtn->isHidden());
        QCOMPARE(form.JobCodeEdit->text(), QStringLiteral("SMITH-1"));
        QVERIFY(form.JobCodeEdit->hasFocus());
        // The address is proposed from the customer's record, and the dates run from today to 30
        // days on. These are proposals in the fields; nothing is written before the save.
        QCOMPARE(form.Location1Edit->text(), QStringLiteral("1 Main Road"));
        QCOMPARE(form.Location3Edit->text(), QStringLiteral("Wellington"));
        QCOMPARE(form.StartDateEdit->date(), QDate::currentDate());
        QCOMPARE(form.EndDateEdit->date(), QDate::currentDate().addDays(30));
        QCOMPARE(form.PriorityGroup->itemIndex(), 0);
        QCOMPARE(form.BudgetEdit->text(), QStringLiteral("0.00"));

        type(form.DescEdit, QStringLiteral("Replace the clutch"));
        // Typed in small letters on purpose; the stored value checked below is XYZ789.
        type(form.RegoEdit, QStringLiteral("xyz789"));
        type(form.BayNoEdit, QStringLiteral("4"));
        type(form.BudgetEdit, QStringLiteral("1250.50"));
        form.PriorityGroup->setItemIndex(2);
        form.NotesMemo->setPlainText(QStringLiteral("Ring before starting"));
        // The pickers allow a choice while adding.
        script.onDialog<TEmpListForm>([](TEmpListForm &list) {
            QVERIFY(list.SelectButton->isEnabled());
            list.DBGrid1->setCurrentRow(1);
            list.SelectButton->click();
        });
        form.EmpPickBtn->click();
        QCOMPARE(form.EmpCodeEdit->text(), QStringLiteral("E2"));
        QCOMPARE(form.EmpNameLabel->text(), QStringLiteral("Fay GRAY"));
        script.onDialog<TEmpListForm>([](TEmpListForm &list) { list.SelectButton->click(); });
        form.CheckByPickBtn->click();
        script.onDialog<TEmpListForm>([](TEmpListForm &list) { list.ExitBtn->click(); });
        form.TestByPickBtn->click();
        QVERIFY(form.TestByEdit->text().isEmpty());
        script.onDialog<TWorkTypeForm>([](TWorkTypeForm &list) {
            QVERIFY(list.SelectButton->isEnabled());
            list.DBGrid1->setCurrentRow(1);
            list.SelectButton->click();
        });
        form.WorkTypePickBtn->click();
        QCOMPARE(form.WorkTypeEdit->text(), QStringLiteral("SERVICING"));
        QCOMPARE(form.WorkTypeLabel->text(), QStringLiteral("Servicing"));
        script.onDialog<TListPOSServicesForm>([](TListPOSServicesForm &list) {
            list.DBGrid1->setCurrentRow(1);
            list.SelectBtn->click();
        });
        form.ReasonPickBtn->click();
        QCOMPARE(form.ReasonEdit->text(), QStringLiteral("WOF"));
        QCOMPARE(form.ReasonLabel->text(), QStringLiteral("Warrant of fitness"));
        script.onDialog<TContactListForm>([&app](TContactListForm &list) {
            QCOMPARE(list.windowTitle(), QStringLiteral("Contacts of : ") + app.fullName("SMITH-1"));
            QCOMPARE(list.sClientCoy, QStringLiteral("SMITH-1"));
            QVERIFY(list.SelectButton->isEnabled());
            // The last row is taken without assuming how the contacts are sorted, so either of
            // SMITH's two contacts may come back. The name is kept and compared with the stored
            // card later.
            list.DBGrid1->setCurrentRow(list.DBGrid1->rowCount() - 1);
            list.SelectButton->click();
        });
        form.ContactPickBtn->click();
        const QString contact = form.ContactEdit->text();
        QVERIFY(contact == QStringLiteral("Gary Goldsmith") || contact == QStringLiteral("Alice Brown"));
        // Nothing is linked until the card is saved.
        QCOMPARE(app.count(QStringLiteral("LQINVCON")), 0);
        form.BarCodeBtn->click();
        // A made-up bar code has 13 digits, the last one a check digit over the first 12. For
        // 930067502412 the digits in odd places add up to 23 and those in even places to 16, which
        // counts three times: 23 + 48 = 71, and 9 is missing to 80, so the full code is
        // 9300675024129.
        const QString barCode = form.BarCodeEdit->text();
        QCOMPARE(barCode.size(), 13);
        QCOMPARE(barCode.right(1).toInt(), jobs::ean13CheckDigit(barCode.left(12)));

        form.SaveBtn->click();
        QVERIFY2(script.texts().isEmpty(), qPrintable(script.texts().join('|')));
        QVERIFY(browsingState(form));
        QCOMPARE(form.JobCodeEdit->text(), QStringLiteral("SMITH-1"));
        // Taking the row with value(0) gives an empty map if no card was saved, so the comparisons
        // below fail with a readable message instead of the test reading past the end of the list.
        const QVariantMap job = app.rows(QStringLiteral("CLIJOBS")).value(0);
        QCOMPARE(job.value("DESC").toString(), QStringLiteral("Replace the clutch"));
        QCOMPARE(job.value("REGIOID").toString(), QStringLiteral("XYZ789"));
        QCOMPARE(job.value("BAYNO").toInt(), 4);
        QCOMPARE(job.value("BUDGET").toDouble(), 1250.5);
        QCOMPARE(job.value("PRIORITY").toInt(), 2);
        QCOMPARE(job.value("EMPCODE").toString(), QStringLiteral("E2"));
        QCOMPARE(job.value("CHECKBY").toString(), QStringLiteral("E1"));
        QCOMPARE(job.value("TESTBY").toString(), QString());
        QCOMPARE(job.value("WORKTYPE").toString(), QStringLiteral("SERVICING"));
        QCOMPARE(job.value("REASON").toString(), QStringLiteral("WOF"));
        QCOMPARE(job.value("CONTACT").toString(), contact);
        QCOMPARE(job.value("CLIJOBNO").toString(), barCode);
        QCOMPARE(job.value("JOBNOTES").toString(), QStringLiteral("Ring before starting"));
        QCOMPARE(job.value("LOCATION2").toString(), QStringLiteral("Te Aro"));
        QCOMPARE(job.value("JOBOPEN").toInt(), 1);
        // The counter and the contact link appear only now, with the saved card. Before the save
        // there was no link row, although the contact had already been picked.
        QCOMPARE(app.value("CLIENTS", "LASTJOBNO", "CLIENTCOY = ?", {"SMITH-1"}).toString(), QStringLiteral("1"));
        QCOMPARE(app.count(QStringLiteral("LQINVCON"), QStringLiteral("INVNUM = ?"), {"SMITH-1"}), 1);
        // The shown card keeps its contact.
        QCOMPARE(form.ContactEdit->text(), contact);
    }

    // A card that is cancelled leaves nothing behind: no card, no counter, no contact link that a
    // later card of the same number would inherit.
    void cancelledCard()
    {
        JobsFixture app;
        ScreenScript script;
        TWOBJobsForm form;
        open(form);
        form.NewBtn->click();
        // A contact is picked and then the card is given up. Had the pick been written at once,
        // under the proposed number SMITH-1, its row would be waiting for the next card with that
        // number.
        script.onDialog<TContactListForm>([](TContactListForm &list) { list.SelectButton->click(); });
        form.ContactPickBtn->click();
        QVERIFY(!form.ContactEdit->text().isEmpty());
        form.CancelBtn->click();
        QVERIFY(browsingState(form));
        QCOMPARE(app.count(QStringLiteral("CLIJOBS")), 0);
        QCOMPARE(app.count(QStringLiteral("LQINVCON")), 0);
        QCOMPARE(app.value("CLIENTS", "LASTJOBNO", "CLIENTCOY = ?", {"SMITH-1"}).toString(), QString());
        form.NewBtn->click();
        // The same number is proposed again because the cancelled card did not move the counter.
        // This makes the second card the one that would inherit a leftover link, and it is saved
        // without a contact to show that there is none.
        QCOMPARE(form.JobCodeEdit->text(), QStringLiteral("SMITH-1"));
        QVERIFY(form.ContactEdit->text().isEmpty());
        form.SaveBtn->click();
        QCOMPARE(app.count(QStringLiteral("LQINVCON")), 0);
        QCOMPARE(app.value("CLIJOBS", "CONTACT").toString(), QString());
    }

    void saveRefusals()
    {
        JobsFixture app;
        addSmithsJobs(app);
        ScreenScript script;
        TWOBJobsForm form;
        open(form);
        form.NewBtn->click();
        QCOMPARE(form.JobCodeEdit->text(), QStringLiteral("SMITH-3"));
        type(form.JobCodeEdit, QStringLiteral("SMITH-2"));
        form.SaveBtn->click();
        // A duplicate number brings two messages and two beeps, first the reason and then the note
        // that the card was not saved. The number that is too long, tried next, brings its reason
        // alone. In both cases the window stays in adding mode, so the user can correct the
        // number.
        QCOMPARE(script.texts(), (QStringList{jobs::duplicatedMessage(), jobs::saveFailedMessage()}));
        QCOMPARE(script.beeps(), 2);
        QCOMPARE(form.mode(), ui::RecordMode::Adding);
        // The script gathers messages until it is cleared, so it is emptied here to let the next
        // check see just what the next save says.
        script.clear();
        type(form.JobCodeEdit, QStringLiteral("SMITH-123456789ABCDEF"));
        form.SaveBtn->click();
        QCOMPARE(script.texts(), QStringList{jobs::jobCodeTooLongMessage()});
        QCOMPARE(form.mode(), ui::RecordMode::Adding);
        // While adding the window is not left.
        QVERIFY(!form.close());
        QTest::keyClick(&form, Qt::Key_Escape);
        QVERIFY(form.isVisible());
        script.clear();

        // A write that fails after the card saves nothing at all: the card, its counter and its
        // contact link go together.
        app.failWritesTo(QStringLiteral("CLIENTS"), QStringLiteral("UPDATE"));
        type(form.JobCodeEdit, QStringLiteral("SMITH-3"));
        form.SaveBtn->click();
        QCOMPARE(script.texts().size(), 1);
        // After the usual first line comes a line break and further text. Only the beginning is
        // compared, so the rest may vary.
        QVERIFY(script.lastText().startsWith(jobs::saveFailedMessage() + QLatin1Char('\n')));
        QCOMPARE(form.mode(), ui::RecordMode::Adding);
        QCOMPARE(form.JobCodeEdit->text(), QStringLiteral("SMITH-3"));
        QCOMPARE(app.count(QStringLiteral("CLIJOBS")), 2);
        QCOMPARE(app.value("CLIENTS", "LASTJOBNO", "CLIENTCOY = ?", {"SMITH-1"}).toString(), QStringLiteral("2"));
    }

    void newCardRefused()
    {
        JobsFixture app;
        ScreenScript script;
        TWOBJobsForm form;
        // BROWN is a closed customer in the fixture. New is refused with a message before the
        // window leaves its resting state.
        open(form, QStringLiteral("BROWN"));
        form.NewBtn->click();
        QCOMPARE(script.texts(), QStringList{TWOBJobsForm::closedCustomerText()});
        QCOMPARE(script.beeps(), 2);
        QVERIFY(browsingState(form));
        // A closed customer's cards can still be changed and deleted.
        app.addJob(QStringLiteral("BROWN"), QStringLiteral("BROWN-19"));
        // The card was added behind the window's back, so the code is typed again to make the
        // window read BROWN's cards anew. Without this there would be nothing to edit or delete.
        type(form.CliCodeEdit, QStringLiteral("BROWN"));
        form.EditBtn->click();
        QCOMPARE(form.mode(), ui::RecordMode::Editing);
        form.CancelBtn->click();
        // The answer is tied to the text of the question and has to be in place before the click
        // that asks it.
        script.answer(jobs::confirmDeleteMessage(), ui::Answer::Yes);
        form.DeleteBtn->click();
        QCOMPARE(app.count(QStringLiteral("CLIJOBS")), 0);

        // A company without customers.
        script.clear();
        TWOBJobsForm empty;
        // The company is set directly because the open helper puts company 1 in. Company 3 has no
        // customers, so there is neither a customer to add a card for nor a card to change or
        // delete.
        empty.iCoyCode = 3;
        tvtest::showForm(empty);
        empty.NewBtn->click();
        QCOMPARE(script.texts(), QStringList{TWOBJobsForm::noCustomersText()});
        QCOMPARE(script.beeps(), 2);
        // A customer without cards: nothing to change or delete.
        script.clear();
        empty.EditBtn->click();
        empty.DeleteBtn->click();
        QCOMPARE(script.texts(), (QStringList{TWOBJobsForm::nothingToEditText(), TWOBJobsForm::nothingToDeleteText()}));
        // The two refusals sound different: having nothing to edit is said silently, having
        // nothing to delete with one beep.
        QCOMPARE(script.messages().at(0).beeps, 0);
        QCOMPARE(script.messages().at(1).beeps, 1);
    }

    void editing()
    {
        JobsFixture app;
        app.installWorkshop();
        addSmithsJobs(app);
        app.insert(QStringLiteral("LQINVCON"), {{"COYCODE", 1}, {"CLIENTCOY", "SMITH-1"}, {"CLICODE", "SMITH"},
                                                {"INVNUM", "SMITH-1"}, {"CONCODE", "AB-1"}});
        ScreenScript script;
        TWOBJobsForm form;
        open(form);
        QCOMPARE(form.ContactEdit->text(), QStringLiteral("Alice Brown"));
        form.EditBtn->click();
        QCOMPARE(form.mode(), ui::RecordMode::Editing);
        // The number is locked while editing, since the estimates, ledger entries and links of the
        // job are found by it. The cursor therefore starts in the description and not in the
        // number as it does for a new card.
        QVERIFY(!form.JobCodeEdit->isEnabled());
        QVERIFY(form.DescEdit->hasFocus());
        QVERIFY(!form.CustomerGroup->isEnabled());
        // The employee picker offers its choice while editing.
        script.onDialog<TEmpListForm>([](TEmpListForm &list) { QVERIFY(list.SelectButton->isEnabled()); list.ExitBtn->click(); });
        form.EmpPickBtn->click();
        type(form.RegoEdit, QStringLiteral("new999"));
        // The box means closed and the column means open, so ticking the box stores 0 in JOBOPEN.
        form.ClosedCheck->click();
        // Emptying the contact drops its link with the save.
        form.ContactEdit->clear();
        form.SaveBtn->click();
        QVERIFY(browsingState(form));
        QCOMPARE(app.value("CLIJOBS", "REGIOID", "JOBNO = ?", {"SMITH-1"}).toString(), QStringLiteral("NEW999"));
        QCOMPARE(app.value("CLIJOBS", "JOBOPEN", "JOBNO = ?", {"SMITH-1"}).toInt(), 0);
        // The price and the counter were not touched by the user and must come through the save
        // unchanged, 450 and 2.
        QCOMPARE(app.value("CLIJOBS", "BUDGET", "JOBNO = ?", {"SMITH-1"}).toDouble(), 450.0);
        QCOMPARE(app.count(QStringLiteral("LQINVCON")), 0);
        QCOMPARE(app.value("CLIENTS", "LASTJOBNO", "CLIENTCOY = ?", {"SMITH-1"}).toString(), QStringLiteral("2"));
        QVERIFY(script.texts().isEmpty());
        // A contact whose person is gone shows nothing, and its link goes.
        app.insert(QStringLiteral("LQINVCON"), {{"COYCODE", 1}, {"CLIENTCOY", "SMITH-1"}, {"INVNUM", "SMITH-2"},
                                                {"CONCODE", "GONE"}});
        // Showing a card can write to the database. SMITH-2 is linked to a contact that does not
        // exist, so stepping to it leaves the contact field blank and removes the link row,
        // without a save.
        form.JobNavigator->press(ui::Navigator::Next);
        QVERIFY(form.ContactEdit->text().isEmpty());
        QCOMPARE(app.count(QStringLiteral("LQINVCON")), 0);
    }

    void deleting()
    {
        JobsFixture app;
        addSmithsJobs(app);
        // One debtor row carrying the number is enough to keep SMITH-1. SMITH-2 has no such row
        // and can be deleted further down.
        app.insert(QStringLiteral("DEBTORS"), {{"COYCODE", "1"}, {"CLIENTCOY", "SMITH-1"}, {"CLIJOBNO", "SMITH-1"},
                                               {"INVOICENO", 1001}, {"AMOUNT", 115.0}});
        ScreenScript script;
        TWOBJobsForm form;
        open(form);
        form.DeleteBtn->click();
        // The refusal is the only message, so the check is made before the question: the user is
        // not asked to confirm a deletion that cannot happen.
        QCOMPARE(script.texts(), QStringList{jobs::inTheBooksMessage()});
        QCOMPARE(app.count(QStringLiteral("CLIJOBS")), 2);
        script.clear();
        form.JobNavigator->press(ui::Navigator::Next);
        // Answering No must leave both cards. The same card is then deleted with Yes, so the two
        // runs differ in nothing but the answer.
        script.answer(jobs::confirmDeleteMessage(), ui::Answer::No);
        form.DeleteBtn->click();
        QCOMPARE(app.count(QStringLiteral("CLIJOBS")), 2);
        script.answer(jobs::confirmDeleteMessage(), ui::Answer::Yes);
        form.DeleteBtn->click();
        QCOMPARE(app.count(QStringLiteral("CLIJOBS")), 1);
        // SMITH-2 was on show and is gone, so the window moves to the card that is left. The
        // counter stays at 2, and the number of the deleted card is not proposed again.
        QCOMPARE(form.JobCodeEdit->text(), QStringLiteral("SMITH-1"));
        QCOMPARE(app.value("CLIENTS", "LASTJOBNO", "CLIENTCOY = ?", {"SMITH-1"}).toString(), QStringLiteral("2"));
    }

    void windowsItOpens()
    {
        JobsFixture app;
        addSmithsJobs(app);
        // BROWN's card shares its bar code with SMITH-1, which is allowed between customers. It
        // makes a search by bar code find cards of two customers.
        app.addJob(QStringLiteral("BROWN"), QStringLiteral("BROWN-20"), {{"CLIJOBNO", "9300675024129"}});
        ScreenScript script;
        TWOBJobsForm form;
        open(form);
        // The job list of the customer: a job chosen there is shown.
        script.onDialog<TListJobsForm>([](TListJobsForm &list) {
            QCOMPARE(list.sClientCoy, QStringLiteral("SMITH-1"));
            list.DBNavigator1->press(ui::Navigator::Last);
            list.SelectBtn->click();
        });
        form.SearchJobsBtn->click();
        QCOMPARE(form.JobCodeEdit->text(), QStringLiteral("SMITH-2"));
        // A job of another customer found by a search is not this customer's to show.
        script.onDialog<TListJobsForm>([](TListJobsForm &list) {
            // The typed digits come from the middle of 9300675024129, so the search matches part
            // of a code. It also looks at all customers of the company, giving two cards, BROWN-20
            // first in customer order. That card cannot be selected, because the window is showing
            // SMITH, and SMITH-2 is still on show afterwards.
            QTest::keyClicks(list.BarCodeSrchEdit, QStringLiteral("675024"));
            QCOMPARE(list.JobsList.recordCount(), 2);
            list.DBNavigator1->press(ui::Navigator::First);
            QVERIFY(!list.SelectBtn->isEnabled());
            list.ExitBtn->click();
        });
        form.SearchJobsBtn->click();
        QCOMPARE(form.JobCodeEdit->text(), QStringLiteral("SMITH-2"));
        script.onDialog<TJobChangePrinterForm>([](TJobChangePrinterForm &labels) {
            // The label window is handed the company and the number of the card on show, so it
            // opens ready for that job.
            QCOMPARE(labels.iCoyCode, 1);
            QCOMPARE(labels.sJobNo, QStringLiteral("SMITH-2"));
            labels.ExitBtn->click();
        });
        form.JobLabelBtn->click();
        script.onDialog<TJobSheetForm>([](TJobSheetForm &sheet) {
            QCOMPARE(sheet.sCliCode, QStringLiteral("SMITH"));
            sheet.ExitBtn->click();
        });
        form.JobSheetBtn->click();
        // The customer picker and a new customer.
        script.onDialog<TClientListForm>([](TClientListForm &list) {
            QVERIFY(list.SelectButton->isEnabled());
            // The handler sets the members the job window reads after the dialog closes, instead
            // of choosing a row in the grid. What is tested is how the window takes over the
            // result: it changes to BROWN and shows that customer's card.
            list.bSelected = true;
            list.CodeHolder = QStringLiteral("BROWN");
            list.closeWith(ui::mrOk);
        });
        form.CliPickBtn->click();
        QCOMPARE(form.JobCodeEdit->text(), QStringLiteral("BROWN-20"));
        script.onDialog<TNewClientForm>([&app](TNewClientForm &entry) {
            QVERIFY(entry.bAdding);
            QVERIFY(entry.sCliCode.isEmpty());
            // The customer is really created before the dialog reports itself as saved, because
            // the job window looks the returned code up in the database. With the flag and code
            // alone there would be no name to show.
            customers::CustomerInput in;
            in.code = QStringLiteral("NEWCO");
            in.lname = QStringLiteral("NEWCO LTD");
            QVERIFY(customers::createCustomer(app.database(), 1, in).ok);
            entry.bSaved = true;
            entry.sCliCode = QStringLiteral("NEWCO");
            entry.close();
        });
        form.NewCliBtn->click();
        QCOMPARE(form.CliCodeEdit->text(), QStringLiteral("NEWCO"));
        QCOMPARE(form.CliNameLabel->text(), app.fullName("NEWCO-1"));
        QVERIFY(form.JobCodeEdit->text().isEmpty());
        // The list shows that every button opened its own window, once per click and in this
        // order. A handler that did not run would be missing from it.
        QCOMPARE(script.dialogsRun(), (QStringList{"TListJobsForm", "TListJobsForm", "TJobChangePrinterForm",
                                                   "TJobSheetForm", "TClientListForm", "TNewClientForm"}));
    }
};

TV_TEST_CLASS(TestJobCardWindow)

#include "tst_jobcardwindow.moc"
