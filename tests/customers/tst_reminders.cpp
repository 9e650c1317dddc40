// The due contact reminders around today's date, "Contact" reading the list again, and the two
// e-mails of the actions area sent through a real mail server on loopback: the reminder with the
// contact's notes, and the actions centre's notice to the action's customer, whose address typed
// in the sender is kept.

#include "ActionsFixture.h"
#include "ScreenScript.h"
#include "SmtpTestServer.h"
#include "TestMain.h"

#include "customers/LQCLient1.h"
#include "customers/LQReminder.h"
#include "customers/LQWarQu.h"
#include "email/EmailOrder.h"
#include "email/EmailSending.h"

#include "platform/ui/Colours.h"
#include "platform/ui/Format.h"
#include "platform/ui/Grid.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

using tvtest::ActionsFixture;
using tvtest::ScreenScript;

namespace {

// Returns the shown text of one column from the top row down, so comparing it with a list checks
// the order of the rows as well as their contents. The tests also use a text's position in the
// result as the row number to select; a text that is not there gives -1.
QStringList column(const ui::Grid *grid, int col)
{
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r)
        out << grid->cellText(r, col);
    return out;
}

// Enters the password by key events, as a user would, and presses Send. It is called from inside a
// dialog handler while the sender is open, once the checks on the other boxes are done, since the
// press uses whatever the form holds by then.
void send(TEmailOrderForm &sender)
{
    QTest::keyClicks(sender.edPassword, tvtest::SmtpTestServer::password());
    sender.btnSend->click();
}

}  // namespace

// One mail server serves the whole class, while the books are made anew for each test and each
// data row. The tests open a form on those books, press its buttons, answer the dialogs through a
// script, and then look at the grid, the mails received and the stored rows.
class TestReminders : public QObject {
    Q_OBJECT

    tvtest::SmtpTestServer server;
    // Held by pointer so that init() can build a new fixture and cleanup() can end it between
    // tests; it is null outside a test.
    std::unique_ptr<ActionsFixture> app;

    // Stores the loopback server's settings for the sender form to use. It needs the fixture, so a
    // test calls it after init() and before it opens a sender; the tests that send no mail leave
    // it out.
    void useServer()
    {
        app->setCompany({{QStringLiteral("SIGNAME"), QStringLiteral("office@harbour.example")}});
        QString error;
        QVERIFY2(email::saveSmtpSettings(server.settings(mail::TlsMode::StartTls), &error), qPrintable(error));
    }

private Q_SLOTS:
    // Runs once before the tests. If the server does not start, Qt Test skips the class's tests
    // instead of running them without it.
    void initTestCase()
    {
        QString error;
        QVERIFY2(server.start(&error), qPrintable(error));
    }

    // Qt Test runs this before each test function and before each row of a data-driven one.
    // Clearing the messages first means that the counts a test waits for include only its own
    // mails.
    void init()
    {
        server.clearMessages();
        app = std::make_unique<ActionsFixture>();
    }

    // Runs after a failed check too. Ending the fixture here matters for the order: the assignment
    // in init() builds the new fixture before it lets go of an old one, so without this two would
    // exist at once.
    void cleanup() { app.reset(); }

    // The rows stand on both sides of each condition: a contact is listed when its date is today
    // or earlier and its notes are not empty. Yesterday with "Ring" is listed; tomorrow with
    // "Ring", or yesterday with no notes, is not.
    void dueRemindersAroundToday_data()
    {
        QTest::addColumn<int>("due");       // days from today; 99: no date
        QTest::addColumn<QString>("notes");
        QTest::addColumn<bool>("listed");
        QTest::newRow("long overdue, with notes") << -400 << "Renew" << true;
        QTest::newRow("yesterday, with notes") << -1 << "Ring" << true;
        QTest::newRow("today, with notes") << 0 << "Ring" << true;
        QTest::newRow("tomorrow, with notes") << 1 << "Ring" << false;
        QTest::newRow("yesterday, no notes") << -1 << "" << false;
        QTest::newRow("no reminder date") << 99 << "Ring" << false;
    }

    void dueRemindersAroundToday()
    {
        QFETCH(int, due);
        QFETCH(QString, notes);
        QFETCH(bool, listed);
        app->addContact(QStringLiteral("PAID-1"), QStringLiteral("CASE"), QStringLiteral("Casey"), QStringLiteral("Case"));
        // The reminder's date is kept in the BIRTHDAY field. The marker 99 is turned into an empty
        // value here, so that row tests a missing date and not one 99 days ahead.
        app->update(QStringLiteral("CONTACTS"), QStringLiteral("CONTCODE = ?"), {"CASE"},
                    {{"BIRTHDAY", due == 99 ? QVariant() : QVariant(ActionsFixture::day(due))}, {"NOTES", notes}});
        ScreenScript script;
        TReminderForm form;
        form.iCoyCode = 1;
        tvtest::showForm(form);
        QCOMPARE(form.windowTitle(), QStringLiteral("Contact's reminders to action."));
        QCOMPARE(form.placementSection(), QStringLiteral("ReminderForm"));
        QCOMPARE(form.helpContext(), 595);
        QVERIFY(!form.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        QCOMPARE(form.DBGrid1->titles(),
                 (QStringList{"Contact code", "First name", "Last name", "Notes", "Email", "Phone", "Due date"}));
        // The fixture's AB-1 (yesterday) and GS (today) with this company's contacts only, the
        // oldest first and by code within a day.
        QStringList expected{"AB-1", "GS"};
        // With -400 the new contact goes in at 0, giving CASE, AB-1, GS; with -1 or 0 it goes in
        // at 1, giving AB-1, CASE, GS. For -1 the code decides against AB-1, for 0 it decides
        // against GS.
        if (listed)
            expected.insert(due < -1 ? 0 : 1, QStringLiteral("CASE"));  // AB-1 (yesterday) < CASE < GS (today)
        QCOMPARE(column(form.DBGrid1, 0), expected);
        // Columns 1 and 2 of the top row are the first and last name. Only the -400 row puts Casey
        // Case on top; in the others Alice Brown stays there, whether or not CASE is listed.
        QCOMPARE(form.DBGrid1->rowTexts(0).mid(1, 2), (QStringList{due < -1 && listed ? "Casey" : "Alice",
                                                                   due < -1 && listed ? "Case" : "Brown"}));
        // The first, third, ... rows on sky blue.
        auto background = [&](int row) {
            // A row without a colour gives an empty variant, which converts to an invalid QColor;
            // the check on row 1 below relies on that.
            return form.DBGrid1->model()->data(form.DBGrid1->model()->index(row, 0), Qt::BackgroundRole).value<QColor>();
        };
        QCOMPARE(background(0), ui::colours::skyBlue());
        QVERIFY(!background(1).isValid());
        QVERIFY(script.texts().isEmpty());
    }

    void contactReadsTheListAgain()
    {
        ScreenScript script;
        TReminderForm form;
        form.iCoyCode = 1;
        tvtest::showForm(form);
        form.DBGrid1->setCurrentRow(1);  // GS
        // The handler has to be in place before the button is pressed, because the press runs the
        // customer form and comes back only when that has closed.
        script.onDialog<TCustomerForm>([&](TCustomerForm &customers) {
            QCOMPARE(customers.iCoyCode, 1);
            QVERIFY(!customers.bFromJob);
            QVERIFY(!customers.bFromClList);
            QCOMPARE(customers.currentKey(), QStringLiteral("SMITH-1"));
            // The notes dealt with in the register: no longer a reminder.
            app->update(QStringLiteral("CONTACTS"), QStringLiteral("CONTCODE = ?"), {"GS"}, {{"NOTES", ""}});
            customers.close();
        });
        form.ContactBtn->click();
        // GS had its notes emptied while the register was open, so it fails the listing condition
        // once the grid is read again; AB-1 was not touched.
        QCOMPARE(column(form.DBGrid1, 0), QStringList{"AB-1"});
        // Shows that the handler ran, and ran once: its checks would otherwise prove nothing.
        QCOMPARE(script.dialogsRun(), QStringList{"TCustomerForm"});
    }

    void reminderEmailCarriesTheNotes()
    {
        useServer();
        ScreenScript script;
        TReminderForm form;
        form.iCoyCode = 1;
        tvtest::showForm(form);
        form.DBGrid1->setCurrentRow(0);  // AB-1
        script.onDialog<TEmailOrderForm>([](TEmailOrderForm &sender) {
            QCOMPARE(sender.iCoyCode, 1);
            // The contact reminder takes its message from the contact's notes and not from the
            // standard text, so the flag below is off and no file is attached.
            QCOMPARE(sender.sType, QStringLiteral("CONREM"));
            QVERIFY(!sender.bUseStandText);
            QVERIFY(sender.sFileLoc.isEmpty());
            QCOMPARE(sender.edTo->text(), QStringLiteral("alice@example.com"));
            QCOMPARE(sender.edSubject->text(), QStringLiteral("Reminder notice."));
            QCOMPARE(sender.memMessage->toPlainText(), QStringLiteral("Ring about the cylinder"));
            send(sender);
        });
        form.EmailBtn->click();
        const QList<tvtest::ReceivedMail> mails = server.waitForMessages(1);
        QCOMPARE(mails.size(), 1);
        QCOMPARE(mails.first().header(QStringLiteral("To")), QStringLiteral("alice@example.com"));
        QCOMPARE(mails.first().header(QStringLiteral("Subject")), QStringLiteral("Reminder notice."));
        // Trimmed because the body may arrive with a line end that the message box did not hold.
        QCOMPARE(mails.first().text().trimmed(), QStringLiteral("Ring about the cylinder"));
        QVERIFY(script.texts().isEmpty());
        // Nothing is read back: the contact's row is as it was.
        QCOMPARE(app->value("CONTACTS", "EMAIL", "CONTCODE = ?", {"AB-1"}).toString(), QStringLiteral("alice@example.com"));
    }

    void centreEmailsTheActionsCustomerAndKeepsANewAddress()
    {
        useServer();
        // The sender's standard text is read from this file in the program folder. It is written
        // and closed before any sender opens, so that the whole text is on disk by then.
        QFile standard(QDir(app->programFolder()).filePath(QStringLiteral("Message.txt")));
        QVERIFY(standard.open(QIODevice::WriteOnly));
        standard.write("Your registration is due.\n");
        standard.close();

        ScreenScript script;
        TWarrQuForm form;
        form.iCoyCode = 1;
        form.sConCode = QStringLiteral("WAR");
        tvtest::showForm(form);

        // The action's customer has an address: it is offered, and nothing is kept.
        form.DBGrid1->setCurrentRow(int(column(form.DBGrid1, 2).indexOf(QStringLiteral("HW-100"))));
        script.onDialog<TEmailOrderForm>([](TEmailOrderForm &sender) {
            QCOMPARE(sender.iCoyCode, 1);
            QVERIFY(sender.bUseStandText);
            QVERIFY(sender.sFileLoc.isEmpty());
            QCOMPARE(sender.edTo->text(), QStringLiteral("john@smith.example"));
            QCOMPARE(sender.edSubject->text(), QStringLiteral("Reminder notice:HW-100"));
            send(sender);
        });
        form.EmailBtn->click();

        // A customer without one: the address typed becomes the customer's.
        form.DBGrid1->setCurrentRow(int(column(form.DBGrid1, 2).indexOf(QStringLiteral("WF-400"))));
        // Shows that the customer starts without an address, so the one found at the end can only
        // have come from the sender.
        QCOMPARE(form.currentEmail(), QString());
        script.onDialog<TEmailOrderForm>([](TEmailOrderForm &sender) {
            QCOMPARE(sender.edTo->text(), QString());
            QCOMPARE(sender.edSubject->text(), QStringLiteral("Reminder notice:WF-400"));
            // The box was just checked to be empty, so the keys typed make up the whole address.
            QTest::keyClicks(sender.edTo, QStringLiteral("pat@paid.example"));
            send(sender);
        });
        form.EmailBtn->click();

        // Both mails are collected together, in the order they were sent: the one for HW-100
        // first, then the one for WF-400.
        const QList<tvtest::ReceivedMail> mails = server.waitForMessages(2);
        QCOMPARE(mails.size(), 2);
        QCOMPARE(mails.at(0).header(QStringLiteral("To")), QStringLiteral("john@smith.example"));
        QCOMPARE(mails.at(0).header(QStringLiteral("Subject")), QStringLiteral("Reminder notice:HW-100"));
        QCOMPARE(mails.at(0).text(), QStringLiteral("Your registration is due.\n"));
        QCOMPARE(mails.at(1).header(QStringLiteral("To")), QStringLiteral("pat@paid.example"));
        // WF-400 belongs to PAID-1, whose row takes the typed address. SMITH-1 is checked as well,
        // to show that the second send did not write to the first customer.
        QCOMPARE(app->value("CLIWIP", "EMAILID", "CLIENTCOY = ?", {"PAID-1"}).toString(), QStringLiteral("pat@paid.example"));
        QCOMPARE(app->value("CLIWIP", "EMAILID", "CLIENTCOY = ?", {"SMITH-1"}).toString(),
                 QStringLiteral("john@smith.example"));
        QVERIFY(script.texts().isEmpty());
        // The list started again when the sender closed; the address now follows the customer.
        form.DBGrid1->setCurrentRow(int(column(form.DBGrid1, 2).indexOf(QStringLiteral("WF-400"))));
        QCOMPARE(form.currentEmail(), QStringLiteral("pat@paid.example"));
    }
};

TV_TEST_CLASS(TestReminders)

#include "tst_reminders.moc"
