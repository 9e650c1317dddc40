// Contacts: the routines that keep them, both contact dialogs driven through their boxes, and
// the contact picker with its searches and "New contact".

#include "CustomerFixture.h"
#include "FailureLog.h"
#include "RefusedWrites.h"
#include "ScreenScript.h"
#include "TestMain.h"

#include "customers/ContactList.h"
#include "customers/ContactRecords.h"
#include "customers/LQCliContact.h"
#include "customers/NewContact.h"

#include "platform/db/Query.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Format.h"
#include "platform/ui/Grid.h"
#include "platform/ui/StatusBar.h"

#include <QApplication>
#include <QTest>

using namespace customers;
using tvtest::CustomerFixture;
using tvtest::ScreenScript;

namespace {

// A contact with the parts the tests need. The first postal line has a blank at each end on
// purpose: codesPerCustomer expects "4 Quay Street" in POSTADDR1 and so fails if the trimming is
// lost. The reminder is a fixed day that can be compared without reading the clock.
ContactInput person(const QString &code, const QString &lastName)
{
    ContactInput in;
    in.code = code;
    in.firstName = QStringLiteral("Sam");
    in.lastName = lastName;
    in.post1 = QStringLiteral(" 4 Quay Street ");
    in.reminder = QDate(2026, 7, 1);
    return in;
}

// The texts of one grid column as shown, top to bottom. Comparing the whole list checks the number
// of rows and their order too, so an extra or misplaced contact fails as well as a missing one.
QStringList column(const ui::Grid *grid, int col)
{
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r)
        out << grid->cellText(r, col);
    return out;
}

// Types into a box and leaves it with Tab, so that what the form does on leaving, such as putting
// a code in capitals, has run before the next step. Keyboard focus needs an active window, hence
// the first call. The text goes in at the cursor and replaces nothing, so use it on an empty box.
void typeAndLeave(QLineEdit *edit, const QString &text)
{
    QApplication::setActiveWindow(edit->window());
    edit->setFocus();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Tab);
}

}  // namespace

// Each test builds its own CustomerFixture and relies on the contacts it comes with: SMITH-1 has
// AB-1 (Brown) and GS (Goldsmith), BROWN-1 has none. A change to that sample data breaks the
// expected lists and counts below.
class TestContacts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row is one addContact call. An empty refusal means that the contact is to be saved;
    // otherwise the text is the message and nothing may be written.
    void codesPerCustomer_data()
    {
        QTest::addColumn<QString>("cliCode");
        QTest::addColumn<int>("coy");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("lastName");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<int>("beeps");
        QTest::newRow("small letters and a blank") << "SMITH" << 1 << "sm-9 " << "Smith" << "" << 0;
        // Trimmed and in capitals, "ab-1 " becomes "AB-1", which SMITH already has in company 1.
        // The row fails if the duplicate check runs on the text as typed.
        QTest::newRow("the customer's own code again") << "SMITH" << 1 << "ab-1 " << "Smith" << "Duplicate Contact Code!" << 1;
        QTest::newRow("that code for another customer") << "BROWN" << 1 << "AB-1" << "Smith" << "" << 0;
        // Codes are unique within customer and company together: the key here is "SMITH-2", so the
        // AB-1 under "SMITH-1" does not count.
        QTest::newRow("that code in another company") << "SMITH" << 2 << "AB-1" << "Smith" << "" << 0;
        QTest::newRow("blank code") << "SMITH" << 1 << "   " << "Smith" << "Contact code required!" << 0;
        // A last name of one blank counts as missing. The code is free, so the refusal can come
        // only from the name.
        QTest::newRow("no last name") << "SMITH" << 1 << "NEW" << " " << "Please enter a last name." << 0;
    }
    void codesPerCustomer()
    {
        QFETCH(QString, cliCode);
        QFETCH(int, coy);
        QFETCH(QString, typed);
        QFETCH(QString, lastName);
        QFETCH(QString, refusal);
        QFETCH(int, beeps);
        CustomerFixture app;
        const int before = app.count(QStringLiteral("CONTACTS"));
        const Outcome outcome = addContact(app.database(), coy, cliCode, person(typed, lastName));
        QCOMPARE(outcome.message, refusal);
        QCOMPARE(outcome.beeps, beeps);
        if (!refusal.isEmpty()) {
            QCOMPARE(app.count(QStringLiteral("CONTACTS")), before);
            return;
        }
        const QString key = cliCode + QLatin1Char('-') + QString::number(coy);
        // recNo is the rowid of the new row. value(0) gives an empty map when no row is found, so
        // the comparisons below fail instead of reading past the end of the list.
        const QVariantMap row = app.rows(QStringLiteral("CONTACTS"), QStringLiteral("rowid = ?"), {outcome.recNo}).value(0);
        QCOMPARE(row.value("CONTCODE").toString(), typed.trimmed().toUpper());
        QCOMPARE(row.value("CLIENTCOY").toString(), key);
        QCOMPARE(row.value("CLICODE").toString(), cliCode);
        QCOMPARE(row.value("COYCODE").toInt(), coy);
        QCOMPARE(row.value("POSTADDR1").toString(), QStringLiteral("4 Quay Street"));
        QCOMPARE(row.value("BIRTHDAY").toDate(), QDate(2026, 7, 1));
        QCOMPARE(row.value("PREFERENCE").toInt(), 0);
    }

    // checkContactCode compares the text exactly as given, while addContact trims it and puts it
    // in capitals first. So "ab-1" is Unique here although addContact refuses it for the same
    // customer: a Unique answer does not promise that the save will succeed.
    void codeStatusAsTyped()
    {
        CustomerFixture app;
        const QString key = QStringLiteral("SMITH-1");
        QCOMPARE(checkContactCode(app.database(), key, QStringLiteral("AB-1")), ContactCodeStatus::Duplicate);
        QCOMPARE(checkContactCode(app.database(), key, QStringLiteral("ab-1")), ContactCodeStatus::Unique);  // case counts
        QCOMPARE(checkContactCode(app.database(), key, QStringLiteral("  ")), ContactCodeStatus::Invalid);
        QCOMPARE(checkContactCode(app.database(), QStringLiteral("BROWN-1"), QStringLiteral("AB-1")), ContactCodeStatus::Unique);
        QCOMPARE(contactCodeStatusText(ContactCodeStatus::Duplicate), QStringLiteral("Duplicate contact code"));
        QCOMPARE(contactCodeStatusText(ContactCodeStatus::Unique), QStringLiteral("Unique code"));
        QCOMPARE(contactCodeStatusText(ContactCodeStatus::Invalid), QStringLiteral("Invalid"));
    }

    // changeContact takes the same ContactInput as addContact but does not use the code in it:
    // "OTHER" goes in and the row keeps "X1" and its key "SMITH-1". Notes of 300 characters are
    // cut to 254 and the call still reports ok.
    void changingKeepsCodeAndKeysAndCutsNotes()
    {
        CustomerFixture app;
        const qint64 recNo = addContact(app.database(), 1, QStringLiteral("SMITH"), person(QStringLiteral("X1"), "Smith")).recNo;
        ContactInput changed = person(QStringLiteral("OTHER"), QStringLiteral("Smythe"));
        changed.notes = QString(300, QLatin1Char('n'));
        QVERIFY(changeContact(app.database(), recNo, changed).ok);
        const auto contact = findContact(app.database(), recNo);
        QCOMPARE(contact->contCode, QStringLiteral("X1"));
        QCOMPARE(contact->clientCoy, QStringLiteral("SMITH-1"));
        QCOMPARE(contact->fields.lastName, QStringLiteral("Smythe"));
        QCOMPARE(contact->fields.notes.size(), 254);
    }

    // The opener hands over company, customer and mode through public fields, set before the form
    // is shown because the title already names the customer. The test then takes one form through
    // typing, leaving the box, a refused save and a good one.
    void registersContactDialogAdds()
    {
        CustomerFixture app;
        ScreenScript script;
        TClientContactForm form;
        form.iCoyCode = 1;
        form.sCliCode = QStringLiteral("SMITH");
        form.bAppending = true;
        tvtest::showForm(form);
        QCOMPARE(form.windowTitle(), QStringLiteral("Contacts maintenance for : John  SMITH"));
        QCOMPARE(form.placementSection(), QStringLiteral("ContactForm"));
        QVERIFY(!(form.windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(form.DateTimePicker1->date(), QDate::currentDate());
        QVERIFY(form.ContactCodeEdit->hasFocus());
        // Save waits for a code. Below it is enabled with "KB" entered and the last name still
        // empty; the name is checked when saving.
        QVERIFY(!form.SaveBtn->isEnabled());
        QCOMPARE(form.ContactCodeEdit->maxLength(), 10);

        QTest::keyClicks(form.ContactCodeEdit, QStringLiteral("AB-1"));
        QCOMPARE(form.DuplicateLabel->text(), QStringLiteral("Duplicate contact code"));
        form.ContactCodeEdit->clear();
        QTest::keyClicks(form.ContactCodeEdit, QStringLiteral(" "));
        QCOMPARE(form.DuplicateLabel->text(), QStringLiteral("Invalid"));
        // The blank from the step before is still there, so the box now holds " kb ". Leaving it
        // trims both ends and gives "KB".
        QTest::keyClicks(form.ContactCodeEdit, QStringLiteral("kb "));
        QCOMPARE(form.DuplicateLabel->text(), QStringLiteral("Unique code"));
        QTest::keyClick(form.ContactCodeEdit, Qt::Key_Tab);
        QCOMPARE(form.ContactCodeEdit->text(), QStringLiteral("KB"));
        QVERIFY(form.SaveBtn->isEnabled());

        // Saved by the key from the code box, typed small again: stored in capitals.
        form.ContactCodeEdit->setFocus();
        // setText does not leave the box, so "kb-2 " reaches the save with its small letters and
        // its blank. The save has to put the code in order itself and cannot count on the Tab
        // handling.
        form.ContactCodeEdit->setText(QStringLiteral("kb-2 "));
        QTest::keyClick(form.ContactCodeEdit, Qt::Key_F2);
        QCOMPARE(script.texts(), QStringList{"Please enter a last name."});
        form.LastNameEdit->setText(QStringLiteral("Kauri"));
        form.Memo1->setPlainText(QStringLiteral("Call about the renewal"));
        QTest::keyClick(form.ContactCodeEdit, Qt::Key_F2);
        QVERIFY(!form.isVisible());
        const QVariantMap row = app.rows(QStringLiteral("CONTACTS"), QStringLiteral("rowid = ?"), {form.iContactRecNo}).value(0);
        QCOMPARE(row.value("CONTCODE").toString(), QStringLiteral("KB-2"));
        QCOMPARE(row.value("LASTNAME").toString(), QStringLiteral("Kauri"));
        // Untouched, the reminder date is today: with its notes a due reminder at once.
        QCOMPARE(row.value("BIRTHDAY").toDate(), QDate::currentDate());
    }

    // The refusal comes up as a Warning with one beep, and the form stays open for another try.
    // click() does nothing on a disabled button, so the message also shows that a duplicate code
    // leaves Save enabled.
    void duplicateIsRefusedWithABeep()
    {
        CustomerFixture app;
        ScreenScript script;
        TClientContactForm form;
        form.iCoyCode = 1;
        form.sCliCode = QStringLiteral("SMITH");
        form.bAppending = true;
        tvtest::showForm(form);
        typeAndLeave(form.ContactCodeEdit, QStringLiteral("ab-1"));
        form.LastNameEdit->setText(QStringLiteral("Again"));
        form.SaveBtn->click();
        QCOMPARE(script.texts(), QStringList{"Duplicate Contact Code!"});
        QCOMPARE(script.messages().value(0).kind, ui::MsgKind::Warning);
        QCOMPARE(script.messages().value(0).beeps, 1);
        QVERIFY(form.isVisible());
        form.CancelBtn->click();
        QVERIFY(!form.isVisible());
        QCOMPARE(app.rowsOf(QStringLiteral("CONTACTS"), QStringLiteral("SMITH-1")), 2);
    }

    void editingShowsTheContactAndKeepsItsCode()
    {
        CustomerFixture app;
        ScreenScript script;
        // The form finds its contact by rowid, so that is looked up first. The query names no
        // customer and relies on GS being used once in the sample data.
        db::Query find(app.database(), QStringLiteral("SELECT rowid AS R FROM CONTACTS WHERE CONTCODE = 'GS'"));
        QVERIFY(find.open());
        const qint64 recNo = find.integer(QStringLiteral("R"));
        TClientContactForm form;
        form.iCoyCode = 1;
        form.sCliCode = QStringLiteral("SMITH");
        form.bEditing = true;
        form.iContactRecNo = recNo;
        tvtest::showForm(form);
        QCOMPARE(form.ContactCodeEdit->text(), QStringLiteral("GS"));
        // The code box is locked when editing, in keeping with changeContact, which keeps the
        // stored code. Save is enabled at once, since a code is already there.
        QVERIFY(!form.ContactCodeEdit->isEnabled());
        QCOMPARE(form.LastNameEdit->text(), QStringLiteral("Goldsmith"));
        QCOMPARE(form.Postal1Edit->text(), QStringLiteral("Smithfield Road"));
        QVERIFY(form.SaveBtn->isEnabled());
        form.RoleEdit->setText(QStringLiteral("Accounts"));
        form.SaveBtn->click();
        QVERIFY(!form.isVisible());
        const QVariantMap row = app.rows(QStringLiteral("CONTACTS"), QStringLiteral("rowid = ?"), {recNo}).value(0);
        QCOMPARE(row.value("POSITION").toString(), QStringLiteral("Accounts"));
        QCOMPARE(row.value("CONTCODE").toString(), QStringLiteral("GS"));
        QCOMPARE(row.value("CLIENTCOY").toString(), QStringLiteral("SMITH-1"));
    }

    void failedPostIsReported()
    {
        CustomerFixture app;
        // Inserts are blocked before the form opens, and the code and last name typed below are
        // valid, so the write itself is the step that fails.
        QVERIFY(tvtest::refuseWrites(app.database(),
                                     QStringLiteral("INSERT"), QStringLiteral("CONTACTS"),
                                     QStringLiteral("the disk is full")));
        ScreenScript script;
        TNewContactForm form;
        form.iCoyCode = 1;
        form.sCliCode = QStringLiteral("SMITH");
        tvtest::showForm(form);
        typeAndLeave(form.ContactCodeEdit, QStringLiteral("NEW"));
        form.LastNameEdit->setText(QStringLiteral("Newman"));
        form.SaveBtn->click();
        QCOMPARE(script.messages().value(0).kind, ui::MsgKind::Error);
        QVERIFY(script.texts().value(0).startsWith(QStringLiteral("Something went wrong. The record was not saved.")));
        // The user reads the cause in words; the engine's own text goes to the log.
        QVERIFY(script.texts().value(0).contains(QStringLiteral("The change breaks a rule of the database.")));
        QVERIFY(tvtest::loggedFailures().contains("the disk is full"));
        QVERIFY(form.isVisible());
        QCOMPARE(form.LastNameEdit->text(), QStringLiteral("Newman"));
    }

    void newContactDialog()
    {
        CustomerFixture app;
        ScreenScript script;
        TNewContactForm form;
        form.iCoyCode = 1;
        form.sCliCode = QStringLiteral("BROWN");
        tvtest::showForm(form);
        QCOMPARE(form.windowTitle(), QStringLiteral("New contact."));
        QCOMPARE(form.statusBar()->text(0), QStringLiteral("Adding contact"));
        QCOMPARE(form.statusBar()->text(1), ui::formatDate(QDate::currentDate(), QStringLiteral("d mmmm yyyy")));
        QVERIFY(form.ContactCodeEdit->hasFocus());
        QVERIFY(!form.SaveBtn->isEnabled());
        typeAndLeave(form.ContactCodeEdit, QStringLiteral("ab-1"));
        form.LastNameEdit->setText(QStringLiteral("Brown"));
        QTest::keyClick(&form, Qt::Key_F2);
        QVERIFY(!form.isVisible());
        QCOMPARE(app.count(QStringLiteral("CONTACTS"), QStringLiteral("CLIENTCOY = 'BROWN-1' AND CONTCODE = 'AB-1'")), 1);
    }

    void pickerListsSearchesAndAdds()
    {
        CustomerFixture app;
        // Both contacts are chosen for the searches: Smith has "smith" in the name and in the
        // address, and Smithers matches by name but belongs to BROWN, so it may not appear in any
        // list below.
        app.addContact(QStringLiteral("SMITH-1"), QStringLiteral("SS"), QStringLiteral("Sam"), QStringLiteral("Smith"),
                       QStringLiteral("Goldsmith Lane"));
        app.addContact(QStringLiteral("BROWN-1"), QStringLiteral("OTHER"), QStringLiteral("Ona"), QStringLiteral("Smithers"));
        ScreenScript script;
        // Set up before the click that opens the dialog. Aardvark with code ZZ comes first by last
        // name and last by code, so the final list shows that the order is by last name.
        script.onDialog<TNewContactForm>([](TNewContactForm &contact) {
            QCOMPARE(contact.sCliCode, QStringLiteral("SMITH"));
            QCOMPARE(contact.iCoyCode, 1);
            typeAndLeave(contact.ContactCodeEdit, QStringLiteral("zz"));
            contact.LastNameEdit->setText(QStringLiteral("Aardvark"));
            contact.SaveBtn->click();
        });
        TContactListForm picker;
        picker.iCoyCode = 1;
        picker.sCliCode = QStringLiteral("SMITH");
        picker.sClientCoy = QStringLiteral("SMITH-1");
        tvtest::showForm(picker);
        QCOMPARE(column(picker.DBGrid1, 1), (QStringList{"Brown", "Goldsmith", "Smith"}));
        QCOMPARE(picker.DBGrid1->titles(),
                 (QStringList{"First Name", "Last Name", "Role", "EMail", "Direct Dial", "Reminder Date"}));
        QCOMPARE(picker.DBGrid1->model()->data(picker.DBGrid1->model()->index(0, 0), Qt::BackgroundRole).value<QColor>(),
                 ui::colours::skyBlue());

        picker.NameSrchEdit->setFocus();
        // The text is found anywhere in the name and in either case: "smi" matches Goldsmith as
        // well as Smith.
        QTest::keyClicks(picker.NameSrchEdit, QStringLiteral("smi"));
        QCOMPARE(column(picker.DBGrid1, 1), (QStringList{"Goldsmith", "Smith"}));
        // Entering the address box empties the name box; the address search reads the first
        // postal line only.
        picker.AddressSrchEdit->setFocus();
        QCOMPARE(picker.NameSrchEdit->text(), QString());
        QTest::keyClicks(picker.AddressSrchEdit, QStringLiteral("smith"));
        QCOMPARE(column(picker.DBGrid1, 1), (QStringList{"Goldsmith", "Smith"}));
        // "smithf" is in "Smithfield Road" but not in "Goldsmith Lane", so one contact is left.
        QTest::keyClicks(picker.AddressSrchEdit, QStringLiteral("f"));
        QCOMPARE(column(picker.DBGrid1, 1), QStringList{"Goldsmith"});

        // After "New contact" every contact of the customer shows, whatever the boxes hold.
        picker.NewContactBtn->click();
        QCOMPARE(picker.AddressSrchEdit->text(), QStringLiteral("smithf"));
        QCOMPARE(column(picker.DBGrid1, 1), (QStringList{"Aardvark", "Brown", "Goldsmith", "Smith"}));

        // Rows count from 0: Aardvark, Brown, then Goldsmith at 2, whose code GS goes into
        // CodeHolder.
        picker.DBGrid1->setCurrentRow(2);
        picker.SelectButton->click();
        QVERIFY(picker.bSelected);
        QCOMPARE(picker.CodeHolder, QStringLiteral("GS"));
        QVERIFY(!picker.isVisible());
    }

    // With no row to choose, the Select button still sets bSelected and leaves CodeHolder empty.
    // An opener must therefore look at CodeHolder too before it uses the choice.
    void pickerOfACustomerWithoutContacts()
    {
        CustomerFixture app;
        ScreenScript script;
        TContactListForm picker;
        picker.iCoyCode = 1;
        picker.sCliCode = QStringLiteral("BROWN");
        picker.sClientCoy = QStringLiteral("BROWN-1");
        tvtest::showForm(picker);
        QCOMPARE(picker.DBGrid1->rowCount(), 0);
        picker.SelectButton->click();
        QVERIFY(picker.bSelected);
        QCOMPARE(picker.CodeHolder, QString());
    }
};

TV_TEST_CLASS(TestContacts)

#include "tst_contacts.moc"
