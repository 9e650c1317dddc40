// The customer register driven as a user drives it: its list, orders and searches, the picker
// behind "Customer List", adding, viewing, changing and deleting customers, and the current
// customer's contacts, with the keys pressed anywhere in the window.

#include "CustomerFixture.h"
#include "FailureLog.h"
#include "RefusedWrites.h"
#include "ScreenScript.h"
#include "TestMain.h"

#include "jobs/WOBJobs.h"

#include "customers/ClientList.h"
#include "customers/LQCLient1.h"
#include "customers/LQCliContact.h"
#include "customers/ViewClient.h"

#include "platform/ui/Colours.h"
#include "platform/ui/Grid.h"

#include <QApplication>
#include <QTest>

using tvtest::CustomerFixture;
using tvtest::ScreenScript;

namespace {

// Drives the register window with clicks and keys, then checks what its grids show, which messages
// appeared and which rows are left in the tables. ScreenScript stands in for the user wherever a
// dialog or question comes up: its handlers and answers are set before the click or key that needs
// them, and it collects the texts and beeps for checking afterwards. The small helpers read the
// grids and the current customer, open the window and send it input. Many expected rows rest on
// the window opening in descending code order.
QStringList column(const ui::Grid *grid, int col)
{
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r)
        out << grid->cellText(r, col);
    return out;
}

// Asks the model for the colour of the row's first cell, so nothing depends on what has been
// painted.
QColor background(const ui::Grid *grid, int row)
{
    return grid->model()->data(grid->model()->index(row, 0), Qt::BackgroundRole).value<QColor>();
}

// Read from the form's own query at its cursor, not from the grid, so a test can tell that the
// cursor really moved.
QString current(const TCustomerForm &form) { return form.ClientsList.str(QStringLiteral("CLICODE")); }

// The company is set before the window is shown, because the tests expect the list to be filled as
// soon as this returns. Fields such as sCliCode and bFromClList are likewise set before the call.
void open(TCustomerForm &form, int coy = 1)
{
    form.iCoyCode = coy;
    tvtest::showForm(form);
}

// A key pressed with the focus in a search box: the window's keys work anywhere.
void press(TCustomerForm &form, Qt::Key key)
{
    form.NameSrchEdit->setFocus();
    QTest::keyClick(form.NameSrchEdit, key);
}

// Aims at the middle of the current row's first cell, or of row 0 when no row is current. It is
// also used on grids without rows, where there is no cell to hit but the form is still expected to
// answer with a message.
void doubleClick(ui::Grid *grid)
{
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(grid->currentRow() < 0 ? 0 : grid->currentRow(), 0)).center());
}

// The customers of company 1 as the window first lists them. Row numbers in the tests count from
// here: SMITH is row 0, JOBS row 3 and BROWN, who is closed, row 4.
const QStringList kCodeDescending{"SMITH", "PAID", "NOADDR", "JOBS", "BROWN", "BILLED", "ACME"};

}  // namespace

// The class has no fields: each test builds its own fixture, script and form, so a customer
// deleted or changed in one is not carried to the next through them.
class TestCustomerRegister : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void opensOnTheCompanysCustomers()
    {
        CustomerFixture app;
        ScreenScript script;
        TCustomerForm form;
        form.sCliCode = QStringLiteral("BROWN");
        open(form);
        QCOMPARE(form.windowTitle(), QStringLiteral("Customer maintenance."));
        QCOMPARE(form.placementSection(), QStringLiteral("CustomerForm"));
        // The last title ends in a blank, which is part of the comparison.
        QCOMPARE(form.DBGrid1->titles(), (QStringList{"Code", "Name", "Phone #", "Email "}));
        QCOMPARE(column(form.DBGrid1, 0), kCodeDescending);
        QCOMPARE(form.DBGrid1->cellText(0, 2), QStringLiteral("06 304 1234"));
        QCOMPARE(form.DBGrid1->cellText(0, 3), QStringLiteral("john@smith.example"));
        QCOMPARE(current(form), QStringLiteral("BROWN"));
        // The starting code is used up: the form has moved to BROWN and emptied the field.
        QCOMPARE(form.sCliCode, QString());
        // Closed customers yellow, open ones money green.
        QCOMPARE(background(form.DBGrid1, 4), QColor(Qt::yellow));
        QCOMPARE(background(form.DBGrid1, 0), ui::colours::moneyGreen());
        // The label speaks of the current customer, still BROWN at this point, not of the list as
        // a whole.
        QCOMPARE(form.ClosedLabel->text(), QStringLiteral("Customer is closed"));
        // The job features are not installed; the loyalty table is.
        QVERIFY(form.JobsBtn->isHidden());
        QVERIFY(!form.LoyaltyBtn->isHidden());
        QVERIFY(form.LoyaltyBtn->isEnabled());
        QVERIFY(form.ClientListBtn->isEnabled());
        QVERIFY(form.DeleteBtn->isVisible());

        // The contacts follow the current customer.
        QCOMPARE(form.DBGrid2->rowCount(), 0);
        // Moves from BROWN, who has no contacts, to SMITH, who has two, so the second grid has to
        // be read again for the lines below to hold.
        form.DBGrid1->setCurrentRow(0);
        QCOMPARE(column(form.DBGrid2, 1), (QStringList{"Brown", "Goldsmith"}));
        QCOMPARE(form.DBGrid2->titles(), (QStringList{"First Name", "Last Name", "Direct dial", "Email address", "Role",
                                                      "Postal address", "Suburb", "City"}));
        // Opening the window and moving in it brought up no message.
        QVERIFY(script.texts().isEmpty());
    }

    // Follows the hidden direction through four clicks. The list opens descending; the e-mail
    // title turns that to ascending without reading again, the code title turns it back to
    // descending and reads, and the name title turns it to ascending and reads by name. So a
    // title's result depends on the clicks before it.
    void titleClicksFlipTheDirection()
    {
        CustomerFixture app;
        ScreenScript script;
        TCustomerForm form;
        open(form);
        // The e-mail title only flips the direction: the code title then flips it back.
        form.DBGrid1->clickTitle(3);
        QCOMPARE(column(form.DBGrid1, 0), kCodeDescending);
        form.DBGrid1->clickTitle(0);
        QCOMPARE(column(form.DBGrid1, 0), kCodeDescending);
        QVERIFY(form.DBGrid1->column(0).isTitleBold());
        form.DBGrid1->clickTitle(1);
        // Name order goes by the full name, first name in front: Ann BROWN comes before John
        // SMITH, and he before No ADDRESS.
        QCOMPARE(column(form.DBGrid1, 0), (QStringList{"ACME", "BROWN", "BILLED", "JOBS", "SMITH", "NOADDR", "PAID"}));
        QVERIFY(form.DBGrid1->column(1).isTitleBold());
        QVERIFY(!form.DBGrid1->column(0).isTitleBold());
        form.DBGrid1->clickTitle(2);
        QVERIFY(!form.DBGrid1->column(1).isTitleBold());
        QCOMPARE(column(form.DBGrid1, 0).first(), QStringLiteral("ACME"));  // the list is not read again
    }

    void searchesMoveTheCursor()
    {
        CustomerFixture app;
        ScreenScript script;
        TCustomerForm form;
        open(form);
        // Lower-case letters from the middle of the name are enough to find SMITH, and the
        // contacts grid follows with his two contacts.
        QTest::keyClicks(form.NameSrchEdit, QStringLiteral("mit"));
        QCOMPARE(current(form), QStringLiteral("SMITH"));
        QCOMPARE(form.DBGrid1->currentRow(), 0);
        QCOMPARE(form.DBGrid2->rowCount(), 2);
        form.NameSrchEdit->clear();
        QTest::keyClicks(form.CodeSrchEdit, QStringLiteral("ro"));
        QCOMPARE(current(form), QStringLiteral("BROWN"));
        QCOMPARE(form.DBGrid2->rowCount(), 0);
        // The box still holds "ro", so it now reads "rozz". No code holds that, and a search that
        // finds nothing leaves the cursor where it was.
        QTest::keyClicks(form.CodeSrchEdit, QStringLiteral("zz"));
        QCOMPARE(current(form), QStringLiteral("BROWN"));
    }

    void customerListMovesToTheChosenCustomer()
    {
        CustomerFixture app;
        ScreenScript script;
        // The handler runs while the picker is open, inside the click on ClientListBtn below, so
        // it has to be registered first.
        script.onDialog<TClientListForm>([](TClientListForm &picker) {
            QCOMPARE(picker.iCoyCode, 1);
            QVERIFY(!picker.MaintainBtn->isEnabled());
            QVERIFY(picker.SelectButton->isEnabled());
            picker.DBGrid1->setCurrentRow(2);  // JOBS, by last name from Z to A
            picker.SelectButton->click();
        });
        TCustomerForm form;
        open(form);
        form.ClientListBtn->click();
        // JOBS is row 2 in the picker but row 3 in the register, so the choice has to be carried
        // over by customer and not by row number.
        QCOMPARE(current(form), QStringLiteral("JOBS"));

        // The opposite direction: with bFromClList set, the register does not offer the picker
        // again, just as the picker opened from the register has its maintain button disabled.
        TCustomerForm fromPicker;
        fromPicker.bFromClList = true;
        open(fromPicker);
        QVERIFY(!fromPicker.ClientListBtn->isEnabled());
    }

    // "Add F2" reads the list again in code order, descending; the F2 key keeps its order.
    void addingByButtonAndByKey()
    {
        CustomerFixture app;
        ScreenScript script;
        TCustomerForm form;
        open(form);
        form.DBGrid1->clickTitle(1);  // name, ascending
        // Each opening of the dialog gets a handler of its own, registered just before the key or
        // click that opens it.
        script.onDialog<TViewClients>([](TViewClients &dialog) {
            QVERIFY(dialog.bAdding);
            QCOMPARE(dialog.iCoyCode, 1);
            dialog.CancelBtn->click();
        });
        press(form, Qt::Key_F2);
        QCOMPARE(column(form.DBGrid1, 0).first(), QStringLiteral("ACME"));
        script.onDialog<TViewClients>([](TViewClients &dialog) { dialog.CancelBtn->click(); });
        form.AddBtn->click();
        // The dialog was cancelled, yet the button still put the list back from ascending names to
        // descending codes. That is also why the next click on the code title gives ascending
        // order.
        QCOMPARE(column(form.DBGrid1, 0), kCodeDescending);

        // Saved through the key: the list, in its order, has the new customer; the last row
        // becomes current.
        form.DBGrid1->clickTitle(0);  // code, ascending
        script.onDialog<TViewClients>([](TViewClients &dialog) {
            // "ZED" sorts after all the other codes, so in ascending order the new customer is
            // also the last row, the one that becomes current.
            dialog.CodeEdit->setText(QStringLiteral("ZED"));
            // The fields are filled directly instead of being typed into, so the test enables the
            // name box and the save button itself.
            dialog.LastNameEdit->setEnabled(true);
            dialog.LastNameEdit->setText(QStringLiteral("ZEDDY"));
            dialog.SaveBtn->setEnabled(true);
            dialog.SaveBtn->click();
        });
        press(form, Qt::Key_F2);
        QCOMPARE(column(form.DBGrid1, 0).last(), QStringLiteral("ZED"));
        QCOMPARE(current(form), QStringLiteral("ZED"));
        QVERIFY(script.texts().isEmpty());
    }

    void viewingAndChanging()
    {
        CustomerFixture app;
        ScreenScript script;
        TCustomerForm empty;
        // Company 3 has no customers, so viewing and editing each answer with their own message
        // and a beep.
        open(empty, 3);
        empty.ViewBtn->click();
        doubleClick(empty.DBGrid1);
        QCOMPARE(script.texts(),
                 (QStringList{"No customer to view.", "Please add a customer before attempting to edit any."}));
        QCOMPARE(script.beeps(), 2);
        // Drops the two messages above, so that the check at the end covers just the second form.
        script.clear();

        TCustomerForm form;
        open(form);
        form.DBGrid1->clickTitle(3);  // the next re-read is ascending
        // The double-click further down lands on the current row, so this search decides which
        // customer is viewed and then changed.
        QTest::keyClicks(form.CodeSrchEdit, QStringLiteral("PAID"));
        script.onDialog<TViewClients>([](TViewClients &dialog) {
            QVERIFY(dialog.bBrowsing);
            // The key joins the customer's code and the company number: "PAID" in company 1 is
            // "PAID-1".
            QCOMPARE(dialog.sClientCoy, QStringLiteral("PAID-1"));
            dialog.CloseBtn->click();
        });
        form.ViewBtn->click();
        script.onDialog<TViewClients>([](TViewClients &dialog) {
            QVERIFY(dialog.bEditing);
            QCOMPARE(dialog.sClientCoy, QStringLiteral("PAID-1"));
            QCOMPARE(dialog.LastNameEdit->text(), QStringLiteral("PAID"));
            // Clearing this box closes the customer, which the yellow row checked below shows.
            dialog.OpenCheck->setChecked(false);
            dialog.SaveBtn->click();
        });
        doubleClick(form.DBGrid1);
        // Read again in code order in the current direction, back on the customer changed.
        QCOMPARE(column(form.DBGrid1, 0), (QStringList{"ACME", "BILLED", "BROWN", "JOBS", "NOADDR", "PAID", "SMITH"}));
        // PAID was row 1 in descending order and is row 5 in ascending order. The cursor has to
        // find the customer again after the list is read, not return to the old row.
        QCOMPARE(current(form), QStringLiteral("PAID"));
        QCOMPARE(background(form.DBGrid1, 5), QColor(Qt::yellow));
        QVERIFY(script.texts().isEmpty());
    }

    void deletingACustomer()
    {
        CustomerFixture app;
        ScreenScript script;
        TCustomerForm form;
        open(form);
        QTest::keyClicks(form.CodeSrchEdit, QStringLiteral("PAID"));
        form.DeleteBtn->click();
        // The refusal is the one text shown: a customer with invoices or payments is turned down
        // before any question is asked.
        QCOMPARE(script.texts(), QStringList{"Cannot delete the customer. They have invoices, or deposited payments."});
        QCOMPARE(script.messages().value(0).beeps, 1);
        script.clear();

        // Without this the next keys would be added to "PAID", and "PAIDNOADDR" finds nobody.
        form.CodeSrchEdit->clear();
        QTest::keyClicks(form.CodeSrchEdit, QStringLiteral("NOADDR"));
        // The question has two blanks between the first and last names. Answering No must leave
        // the row in the table, as the next check shows; the same question is then raised by F6
        // and answered Yes.
        script.answer(QStringLiteral("Confirm deletion of client No  ADDRESS"), ui::Answer::No);
        form.DeleteBtn->click();
        QCOMPARE(app.rowsOf(QStringLiteral("CLIENTS"), QStringLiteral("NOADDR-1")), 1);
        script.answer(QStringLiteral("Confirm deletion of client No  ADDRESS"), ui::Answer::Yes);
        press(form, Qt::Key_F6);
        QCOMPARE(script.texts().last(), QStringLiteral("Customer deleted."));
        QCOMPARE(script.messages().last().kind, ui::MsgKind::Information);
        QCOMPARE(app.rowsOf(QStringLiteral("CLIENTS"), QStringLiteral("NOADDR-1")), 0);
        // The list keeps its descending order and merely loses NOADDR.
        QCOMPARE(column(form.DBGrid1, 0), (QStringList{"SMITH", "PAID", "JOBS", "BROWN", "BILLED", "ACME"}));
        QCOMPARE(current(form), QStringLiteral("JOBS"));  // the customer that followed
    }

    // With the job features a customer with job-cost entries is not offered for deletion, by
    // the button or by its key.
    void jobCostEntriesHideDelete()
    {
        CustomerFixture app;
        // The job features are installed before the form is made. Without them JobsBtn is hidden,
        // as the first test checks.
        app.installJobs();
        ScreenScript script;
        TCustomerForm form;
        open(form);
        QVERIFY(!form.JobsBtn->isHidden());
        QVERIFY(form.JobsBtn->isEnabled());
        QTest::keyClicks(form.CodeSrchEdit, QStringLiteral("JOBS"));
        QVERIFY(form.DeleteBtn->isHidden());
        // Neither key acts: F6 has no button to press and no key opens the jobs.
        press(form, Qt::Key_F6);
        press(form, Qt::Key_F7);
        QVERIFY(script.texts().isEmpty());
        QVERIFY(script.dialogsRun().isEmpty());
        // "Jobs F7" opens the current customer's job cards.
        script.onDialog<TWOBJobsForm>([](TWOBJobsForm &jobs) {
            // The jobs window is handed the company, the customer's code and whether that customer
            // is closed: false for JOBS here, true for BROWN further down.
            QCOMPARE(jobs.iCoyCode, 1);
            QVERIFY(jobs.bFromClient);
            QCOMPARE(jobs.sCliCode, QStringLiteral("JOBS"));
            QVERIFY(!jobs.bCustClosed);
            QCOMPARE(jobs.JobCodeEdit->text(), QStringLiteral("JOBS-1"));
            jobs.ExitBtn->click();
        });
        form.JobsBtn->click();
        QCOMPARE(script.dialogsRun(), QStringList{"TWOBJobsForm"});
        form.CodeSrchEdit->clear();
        QTest::keyClicks(form.CodeSrchEdit, QStringLiteral("BROWN"));
        script.onDialog<TWOBJobsForm>([](TWOBJobsForm &jobs) {
            QCOMPARE(jobs.sCliCode, QStringLiteral("BROWN"));
            QVERIFY(jobs.bCustClosed);
            jobs.ExitBtn->click();
        });
        form.JobsBtn->click();
        // JOBS is still in the table, so neither F6 nor the visits to the jobs window removed the
        // customer.
        QCOMPARE(app.rowsOf(QStringLiteral("CLIENTS"), QStringLiteral("JOBS-1")), 1);
        form.CodeSrchEdit->clear();
        QTest::keyClicks(form.CodeSrchEdit, QStringLiteral("SMITH"));
        // The button is hidden for one customer at a time: it is back as soon as the current one
        // has no job-cost entries.
        QVERIFY(form.DeleteBtn->isVisible());
    }

    // Makes one step of the deletion fail and checks that the others leave no trace. The refusal
    // is set on a single table, CLILEDG, before the form is opened; had the contacts been deleted
    // on their own, their count at the end would have dropped from 2.
    void failedDeletionDeletesNothing()
    {
        CustomerFixture app;
        QVERIFY(tvtest::refuseWrites(app.database(),
                                     QStringLiteral("DELETE"), QStringLiteral("CLILEDG"),
                                     QStringLiteral("the file is locked")));
        ScreenScript script;
        TCustomerForm form;
        open(form);
        // No customer was searched for: SMITH is current because the window opens on its first
        // row.
        script.answer(QStringLiteral("Confirm deletion of client John  SMITH"), ui::Answer::Yes);
        form.DeleteBtn->click();
        QCOMPARE(script.messages().last().kind, ui::MsgKind::Error);
        QVERIFY(script.texts().last().startsWith(QStringLiteral("Could not delete all customer records!")));
        // The user reads the cause in words; the engine's own text goes to the log.
        QVERIFY(script.texts().last().contains(QStringLiteral("The change breaks a rule of the database.")));
        QVERIFY(tvtest::loggedFailures().contains("the file is locked"));
        QCOMPARE(app.rowsOf(QStringLiteral("CONTACTS"), QStringLiteral("SMITH-1")), 2);
        QCOMPARE(form.DBGrid2->rowCount(), 2);
    }

    void contactsOfTheCurrentCustomer()
    {
        CustomerFixture app;
        ScreenScript script;
        TCustomerForm form;
        open(form);
        QTest::keyClicks(form.CodeSrchEdit, QStringLiteral("BROWN"));
        // BROWN has no contacts, so these three actions can do no more than complain. The key and
        // the button give the same text for a deletion but differ in beeps, one for F12 and none
        // for the button, and the checks below hold them to that.
        doubleClick(form.DBGrid2);
        press(form, Qt::Key_F12);
        form.DeleteContactBtn->click();
        QCOMPARE(script.texts(), (QStringList{"No contacts to edit.  Click Add.", "No contact to delete.", "No contact to delete."}));
        QCOMPARE(script.messages().value(0).beeps, 2);
        QCOMPARE(script.messages().value(1).beeps, 1);
        QCOMPARE(script.messages().value(2).beeps, 0);
        // Cleared so that the last check of the test proves that adding, changing and deleting a
        // contact show no message or question.
        script.clear();

        script.onDialog<TClientContactForm>([](TClientContactForm &contact) {
            QVERIFY(contact.bAppending);
            QCOMPARE(contact.sCliCode, QStringLiteral("BROWN"));
            QCOMPARE(contact.windowTitle(), QStringLiteral("Contacts maintenance for : Ann  BROWN"));
            contact.ContactCodeEdit->setText(QStringLiteral("PA"));
            contact.LastNameEdit->setText(QStringLiteral("Assistant"));
            contact.SaveBtn->setEnabled(true);
            contact.SaveBtn->click();
        });
        press(form, Qt::Key_F10);
        // Column 1 of the contacts grid is the last name; the new contact appears there without
        // the customer being chosen again.
        QCOMPARE(column(form.DBGrid2, 1), QStringList{"Assistant"});

        script.onDialog<TClientContactForm>([](TClientContactForm &contact) {
            QVERIFY(contact.bEditing);
            QCOMPARE(contact.ContactCodeEdit->text(), QStringLiteral("PA"));
            contact.LastNameEdit->setText(QStringLiteral("Personal Assistant"));
            contact.SaveBtn->click();
        });
        doubleClick(form.DBGrid2);
        QCOMPARE(column(form.DBGrid2, 1), QStringList{"Personal Assistant"});

        press(form, Qt::Key_F12);  // at once, without a question
        QCOMPARE(form.DBGrid2->rowCount(), 0);
        // Checked in the table as well as in the grid, under the customer's joined key.
        QCOMPARE(app.rowsOf(QStringLiteral("CONTACTS"), QStringLiteral("BROWN-1")), 0);
        QVERIFY(script.texts().isEmpty());
    }
};

TV_TEST_CLASS(TestCustomerRegister)

#include "tst_register.moc"
