// The three customer dialogs side by side: the register's TViewClients, the quick customer
// entry TNewClientForm and the customer operations window's TOpsViewClientForm, driven through
// their boxes: captions and labels, field limits, the code rules (typed and automatic codes, the
// scope of the duplicate test), the open or closed box, the save steps and their messages.

#include "CustomerFixture.h"
#include "FailureLog.h"
#include "RefusedWrites.h"
#include "ScreenScript.h"
#include "TestMain.h"

#include "customers/NewClient.h"
#include "customers/OpsViewClient.h"
#include "customers/ViewClient.h"

#include <QFormLayout>
#include <QApplication>
#include <QTest>

#include <memory>

using tvtest::CustomerFixture;
using tvtest::ScreenScript;

namespace {

// Passed through the test tables as int and cast back with Dialog(dialog), because a QTest column
// of the enum's own type would need it declared as a metatype.
enum Dialog { Register, Quick, Operations };

// Builds a dialog ready to be shown but does not show it. Key, company and mode are set first
// because the dialogs act on them as they open: they load the customer, or take an automatic code.
// The result is held through the common base, so one test body can drive the three of them.
std::unique_ptr<customers::CustomerEntryForm> makeDialog(Dialog which, int coy, const QString &mode,
                                                         const QString &key = {})
{
    std::unique_ptr<customers::CustomerEntryForm> form;
    if (which == Register) {
        auto *d = new TViewClients;
        d->sClientCoy = key;
        form.reset(d);
    } else if (which == Quick) {
        auto *d = new TNewClientForm;
        // Quick entry is given the code without the company: "SMITH-1" becomes "SMITH", and the
        // company comes from iCoyCode below. The other two dialogs take the whole key.
        d->sCliCode = key.section(QLatin1Char('-'), 0, 0);
        form.reset(d);
    } else {
        auto *d = new TOpsViewClientForm;
        d->sClientCoy = key;
        form.reset(d);
    }
    form->iCoyCode = coy;
    // One of the three flags is set for "add", "edit" or "view"; another word would leave them all
    // false.
    form->bAdding = mode == QLatin1String("add");
    form->bEditing = mode == QLatin1String("edit");
    form->bBrowsing = mode == QLatin1String("view");
    return form;
}

QString labelOf(QWidget *field)
{
    // Finds the label by name, the box's object name followed by "Label", so renaming a box in a
    // dialog breaks the link. A missing label gives an empty string, and the comparison in the
    // test fails instead of the test crashing.
    auto *label = qobject_cast<QLabel *>(field->window()->findChild<QLabel *>(field->objectName() + QStringLiteral("Label")));
    return label ? label->text() : QString();
}

bool codeRowShown(customers::CustomerEntryForm &form)
{
    // Two conditions, since the row can be missing in two ways: the parent of the box is not on
    // screen, or the box itself was hidden inside a visible parent, as happens with automatic
    // codes.
    return form.CodeEdit->parentWidget()->isVisible() && !form.CodeEdit->isHidden();
}

// Types into a box and leaves it with Tab, as a user does.
void typeAndLeave(QLineEdit *edit, const QString &text)
{
    // Focus takes effect only in the active window, and without it the Tab would not count as
    // leaving the box. Leaving matters: that is when the code is trimmed and put in capitals, and
    // when a first name can enable "Save". Selecting the old text first makes the typed text
    // replace it.
    QApplication::setActiveWindow(edit->window());
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Tab);
}

// The number passed is the last one used, not the next: after 1024 the next dialog that adds a
// customer gets 1025.
void useAutomaticCodes(CustomerFixture &app, int last, int coy = 1)
{
    app.setCompany({{"USETABLE2", 1}, {"SCHEDTABNO", last}}, coy);
}

qint64 schedTabNo(CustomerFixture &app, int coy = 1)
{
    return app.value(QStringLiteral("LQCNTRL"), QStringLiteral("SCHEDTABNO"), QStringLiteral("COYCODE = ?"), {coy}).toLongLong();
}

}  // namespace

// Each test function has its own fixture, and where messages matter a ScreenScript is created
// before the dialog is shown, because opening a dialog can already raise one. Texts are compared
// exactly, so a changed caption or message in a dialog has to be changed here too.
class TestCustomerDialogs : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void eachDialogSetsItsDifferences_data()
    {
        QTest::addColumn<int>("dialog");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("boxTicked");
        QTest::addColumn<QStringList>("labels");  // initials, alt. phone, mobile
        QTest::addColumn<bool>("compulsory");
        QTest::addColumn<bool>("codeShown");
        QTest::addColumn<bool>("codeEnabled");
        QTest::addColumn<QStringList>("buttons");  // shown
        // The lists differ in small ways that the exact comparison keeps apart: "Middle" against
        // "Initials", and a blank before the colon in two of the three.
        const QStringList registerLabels{"Middle", "Alt. phone:", "Mobile:"};
        const QStringList quickLabels{"Initials", "Alt. phone :", "Mobile :"};
        const QStringList opsLabels{"Middle", "Alt. phone :", "Mobile :"};
        const QStringList saveCancel{"Save", "Cancel"};
        // The box has opposite meanings. The register's says "Open" and is ticked for an open
        // customer, the other two say "Closed" and are clear for the same one, so SMITH gives true
        // in the register rows and false in the rest.
        QTest::newRow("register, add") << int(Register) << "add" << "Adding new customer." << "Open" << true
                                       << registerLabels << true << true << true << saveCancel;
        QTest::newRow("register, edit (open customer)") << int(Register) << "edit" << "Maintaining customer" << "Open"
                                                         << true << registerLabels << true << false << false << saveCancel;
        QTest::newRow("register, view") << int(Register) << "view" << "Viewing customer record." << "Open" << true
                                        << registerLabels << true << true << false << QStringList{"Close"};
        QTest::newRow("quick entry, add") << int(Quick) << "add" << "Adding new customer." << "Closed" << false
                                          << quickLabels << false << true << true << saveCancel;
        QTest::newRow("quick entry, edit") << int(Quick) << "edit" << "Maintaining customer" << "Closed" << false
                                           << quickLabels << false << true << false << saveCancel;
        // The customer operations dialog has no adding row. It hides the code while editing, as
        // the register does, whereas quick entry shows it but locks it.
        QTest::newRow("customer view, edit") << int(Operations) << "edit" << "Maintaining customer" << "Closed" << false
                                             << opsLabels << false << false << false << saveCancel;
        QTest::newRow("customer view, view") << int(Operations) << "view" << "Viewing customer record." << "Closed"
                                             << false << opsLabels << false << true << false << QStringList{"Close"};
    }
    void eachDialogSetsItsDifferences()
    {
        QFETCH(int, dialog);
        QFETCH(QString, mode);
        QFETCH(QString, caption);
        QFETCH(QString, box);
        QFETCH(bool, boxTicked);
        QFETCH(QStringList, labels);
        QFETCH(bool, compulsory);
        QFETCH(bool, codeShown);
        QFETCH(bool, codeEnabled);
        QFETCH(QStringList, buttons);
        CustomerFixture app;
        ScreenScript script;
        // The key is passed in the adding cases as well, where no customer is to be loaded; the
        // first branch at the end checks the start of a new entry and the second one SMITH's data.
        auto form = makeDialog(Dialog(dialog), 1, mode, QStringLiteral("SMITH-1"));
        tvtest::showForm(*form);
        QCOMPARE(form->windowTitle(), caption);
        QCOMPARE(form->OpenCheck->text(), box);
        QCOMPARE(form->OpenCheck->isChecked(), boxTicked);
        QCOMPARE((QStringList{labelOf(form->MiddleEdit), labelOf(form->AltPhoneEdit), labelOf(form->MobileEdit)}), labels);
        QCOMPARE(labelOf(form->LastNameEdit), QStringLiteral("Last, or company,name [*]"));
        QCOMPARE(form->CompulsoryLabel->isVisible(), compulsory);
        QCOMPARE(codeRowShown(*form), codeShown);
        // The code can be closed to typing in two ways, by its own state or by the panel's, so
        // both must be enabled. When viewing, the whole panel is disabled.
        QCOMPARE(form->CodeEdit->isEnabled() && form->EntryPanel->isEnabled(), codeEnabled);
        QStringList shown;
        // The loop order fixes the order of the list, which is why the expected values read
        // "Save", "Cancel" and not the reverse.
        for (QPushButton *b : {form->SaveBtn, form->CancelBtn, form->CloseBtn})
            if (b->isVisible())
                shown << b->text();
        QCOMPARE(shown, buttons);
        if (mode == QLatin1String("add")) {
            QVERIFY(!form->SaveBtn->isEnabled());
            QCOMPARE(form->LastJobEdit->text(), QStringLiteral("0"));
            QVERIFY(form->CodeEdit->hasFocus());
        } else {
            QCOMPARE(form->CodeEdit->text(), QStringLiteral("SMITH"));
            QCOMPARE(form->FirstNameEdit->text(), QStringLiteral("John"));
            QCOMPARE(form->Address1Edit->text(), QStringLiteral("1 Main Road"));
            QCOMPARE(form->Postal1Edit->text(), QStringLiteral("PO Box 9"));
            // Editing and viewing load the same data; what separates them here is whether the
            // panel accepts changes.
            QCOMPARE(form->EntryPanel->isEnabled(), mode == QLatin1String("edit"));
            QCOMPARE(form->DuplicateLabel->isVisible(), false);
        }
        // Opening a dialog on an existing customer, or for a new one, must not raise a message.
        QVERIFY(script.texts().isEmpty());
    }

    void boxesTakeNoMoreThanTheirColumns()
    {
        CustomerFixture app;
        // The form is never shown, so the limits have to be in place once it is constructed and
        // cannot wait until it opens.
        TViewClients form;
        const QList<QPair<QLineEdit *, int>> limits{
            {form.CodeEdit, 10},     {form.FirstNameEdit, 15}, {form.MiddleEdit, 5},    {form.LastNameEdit, 25},
            {form.Address1Edit, 25}, {form.Address3Edit, 25},  {form.Postal1Edit, 26},  {form.Postal3Edit, 26},
            {form.PhoneEdit, 18},    {form.AltPhoneEdit, 18},  {form.EmailEdit, 41},    {form.MobileEdit, 100},
            {form.PostCodeEdit, 10}, {form.LastJobEdit, 10}};
        // The object name in the failure text tells which box is wrong, since one loop covers all
        // fourteen.
        for (const auto &[edit, width] : limits)
            QVERIFY2(edit->maxLength() == width, qPrintable(edit->objectName()));
    }

    // The code's status as it is typed, where each dialog looks for a duplicate, and the save.
    void codeRulesSideBySide_data()
    {
        QTest::addColumn<int>("dialog");
        QTest::addColumn<int>("coy");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("status");     // after typing
        QTest::addColumn<QString>("leftAs");     // the box after leaving it
        QTest::addColumn<QString>("refusal");    // on save; empty: saved
        // Leaving the box trims and capitalises: "ab-1 " becomes "AB-1". The code may hold a
        // hyphen itself, so the saved key is "AB-1-1", with the company after the last one.
        QTest::newRow("register, a new code") << int(Register) << 1 << "ab-1 " << "Unique code - okay" << "AB-1" << "";
        QTest::newRow("register, the company's code") << int(Register) << 1 << "BROWN" << "Duplicate - not acceptable."
                                                      << "BROWN" << "Duplicate Client Code!";
        // While typing, the code is compared as it stands, so "brown" passes as unique. Leaving
        // the box turns it into "BROWN", and the test repeated on save then finds the customer.
        QTest::newRow("register, as typed until left") << int(Register) << 1 << "brown" << "Unique code - okay"
                                                       << "BROWN" << "Duplicate Client Code!";
        // The register looks for duplicates within the company, so BROWN of company 1 does not
        // stop a BROWN-2. The next case types the same code in quick entry, which refuses it
        // across companies.
        QTest::newRow("register, another company's code") << int(Register) << 2 << "BROWN" << "Unique code - okay"
                                                          << "BROWN" << "";
        QTest::newRow("quick entry, another company's code") << int(Quick) << 2 << "BROWN" << "Duplicate - not acceptable."
                                                             << "BROWN" << "Duplicate Client Code!";
        QTest::newRow("quick entry, a new code") << int(Quick) << 2 << "zed" << "Unique code - okay" << "ZED" << "";
        // Blanks are left in the box as typed, not trimmed away, and the save itself has to refuse
        // them.
        QTest::newRow("blanks") << int(Register) << 1 << "   " << "Cannot be blank" << "   " << "Client code required!";
    }
    void codeRulesSideBySide()
    {
        QFETCH(int, dialog);
        QFETCH(int, coy);
        QFETCH(QString, typed);
        QFETCH(QString, status);
        QFETCH(QString, leftAs);
        QFETCH(QString, refusal);
        CustomerFixture app;
        ScreenScript script;
        auto form = makeDialog(Dialog(dialog), coy, QStringLiteral("add"));
        tvtest::showForm(*form);
        QVERIFY(!form->LastNameEdit->isEnabled());
        form->CodeEdit->setFocus();
        // Typed without leaving the box, unlike typeAndLeave, because the status has to be read
        // before the Tab changes the text.
        QTest::keyClicks(form->CodeEdit, typed);
        QCOMPARE(form->DuplicateLabel->text(), status);
        // What "Save" was before depends on the shorter codes passed on the way: BROW stood in the
        // box before BROWN did. That is no rule worth fixing, so the button is not compared for a
        // duplicate.
        if (status != QLatin1String("Duplicate - not acceptable."))  // a duplicate leaves "Save" as it was
            QCOMPARE(form->SaveBtn->isEnabled(), status == QLatin1String("Unique code - okay"));
        QTest::keyClick(form->CodeEdit, Qt::Key_Tab);
        QCOMPARE(form->CodeEdit->text(), leftAs);
        const bool left = !typed.trimmed().isEmpty();
        QCOMPARE(form->LastNameEdit->isEnabled(), left);
        // A click on a disabled button does nothing, so without this the blank code would never
        // reach the check made on saving.
        if (!left)
            form->SaveBtn->setEnabled(true);  // as after a code that was then blanked
        // After a blank code the last name is still locked, and a disabled box takes neither focus
        // nor keys. It is filled in so that the code is the one thing left to refuse.
        form->LastNameEdit->setEnabled(true);
        typeAndLeave(form->LastNameEdit, QStringLiteral("NEWMAN"));
        const int before = app.count(QStringLiteral("CLIENTS"));
        form->SaveBtn->click();
        if (refusal.isEmpty()) {
            QVERIFY(script.texts().isEmpty());
            QVERIFY(form->bSaved);
            QVERIFY(!form->isVisible());
            // The key is rebuilt from the code as left, not as typed: "zed" in company 2 is looked
            // up as "ZED-2". A saved customer has one row under it in each of three tables.
            const QString key = leftAs + QLatin1Char('-') + QString::number(coy);
            QCOMPARE(app.rowsOf(QStringLiteral("CLIENTS"), key), 1);
            QCOMPARE(app.rowsOf(QStringLiteral("CLIWIP"), key), 1);
            QCOMPARE(app.rowsOf(QStringLiteral("CLILEDG"), key), 1);
            // Quick entry hands the saved code back in sCliCode. The cast holds because makeDialog
            // created a TNewClientForm for this value.
            if (dialog == Quick)
                QCOMPARE(static_cast<TNewClientForm &>(*form).sCliCode, leftAs);
        } else {
            QCOMPARE(script.texts(), QStringList{refusal});
            QCOMPARE(script.messages().value(0).kind, ui::MsgKind::Warning);
            QVERIFY(!form->bSaved);
            QVERIFY(form->isVisible());
            // A refused save adds no customer under any key, and the dialog stays open with the
            // typed name still in it.
            QCOMPARE(app.count(QStringLiteral("CLIENTS")), before);
            QCOMPARE(form->LastNameEdit->text(), QStringLiteral("NEWMAN"));
        }
    }

    void lastNameIsRequired()
    {
        CustomerFixture app;
        ScreenScript script;
        TViewClients form;
        form.iCoyCode = 1;
        form.bAdding = true;
        tvtest::showForm(form);
        // The code is entered properly first, so that the missing last name is the only reason
        // left for the refusal.
        typeAndLeave(form.CodeEdit, QStringLiteral("NEW"));
        typeAndLeave(form.FirstNameEdit, QStringLiteral("Nora"));
        form.SaveBtn->click();
        QCOMPARE(script.texts(), QStringList{"Please enter a company or last name."});
        QCOMPARE(script.messages().value(0).beeps, 1);
        QVERIFY(form.isVisible());
        QCOMPARE(form.FirstNameEdit->text(), QStringLiteral("Nora"));
    }

    // With automatic codes the number is taken as the dialog opens, used up by a cancel, and a
    // number a customer already has is refused like a typed one.
    void automaticCodes_data()
    {
        QTest::addColumn<int>("dialog");
        QTest::newRow("register") << int(Register);
        QTest::newRow("quick entry") << int(Quick);
    }
    void automaticCodes()
    {
        QFETCH(int, dialog);
        CustomerFixture app;
        // The numbers run through the test in order: 1025 goes to the first dialog, 1026 to the
        // second, where TAKEN already has it, and 1027 to the third, which is saved.
        useAutomaticCodes(app, 1024);
        app.addCustomer(1, QStringLiteral("1026"), QString(), QStringLiteral("TAKEN"));
        ScreenScript script;
        auto first = makeDialog(Dialog(dialog), 1, QStringLiteral("add"));
        tvtest::showForm(*first);
        // The counter has moved although nothing is saved yet: the number is reserved on opening.
        QCOMPARE(schedTabNo(app), 1025);
        QCOMPARE(first->CodeEdit->text(), QStringLiteral("1025"));
        QVERIFY(first->CodeEdit->isHidden());
        QVERIFY(first->FirstNameEdit->hasFocus());
        // The code box is hidden in both dialogs, but quick entry still shows the status of the
        // number, while the register shows none.
        QCOMPARE(first->DuplicateLabel->isVisible(), dialog == Quick);
        if (dialog == Quick)
            QCOMPARE(first->DuplicateLabel->text(), QStringLiteral("Unique code - okay"));
        first->CancelBtn->click();
        // Cancelling does not put the number back, so the next dialog must get 1026 and a gap
        // stays at 1025.
        QCOMPARE(schedTabNo(app), 1025);

        auto second = makeDialog(Dialog(dialog), 1, QStringLiteral("add"));
        tvtest::showForm(*second);
        QCOMPARE(second->CodeEdit->text(), QStringLiteral("1026"));
        if (dialog == Quick)
            QCOMPARE(second->DuplicateLabel->text(), QStringLiteral("Duplicate - not acceptable."));
        QVERIFY(!second->SaveBtn->isEnabled());
        typeAndLeave(second->FirstNameEdit, QStringLiteral("Ann"));
        // "Save" becomes available even though 1026 is a duplicate: with automatic codes the
        // refusal comes from the check on saving, not from the button.
        QVERIFY(second->SaveBtn->isEnabled());  // leaving the first name
        second->LastNameEdit->setText(QStringLiteral("OTHER"));
        second->SaveBtn->click();
        QCOMPARE(script.texts(), QStringList{"Duplicate Client Code!"});
        second->CancelBtn->click();

        // The way out of a taken number is to cancel and open again. Trying to save 1026 a second
        // time would meet the same customer.
        auto third = makeDialog(Dialog(dialog), 1, QStringLiteral("add"));
        tvtest::showForm(*third);
        typeAndLeave(third->FirstNameEdit, QStringLiteral("Ann"));
        third->LastNameEdit->setText(QStringLiteral("NUMBERED"));
        third->SaveBtn->click();
        QVERIFY(third->bSaved);
        QCOMPARE(app.value(QStringLiteral("CLIENTS"), QStringLiteral("LNAME"), QStringLiteral("CLIENTCOY = '1027-1'")).toString(),
                 QStringLiteral("NUMBERED"));
        QCOMPARE(schedTabNo(app), 1027);
    }

    void automaticCodeThatCannotBeTakenIsReported()
    {
        CustomerFixture app;
        // Has to come before the refusal below, because it writes to LQCNTRL itself and would be
        // refused along with the dialog's update.
        useAutomaticCodes(app, 7);
        QVERIFY(tvtest::refuseWrites(app.database(),
                                     QStringLiteral("UPDATE"), QStringLiteral("LQCNTRL"),
                                     QStringLiteral("locked by another desktop")));
        ScreenScript script;
        TNewClientForm form;
        form.iCoyCode = 1;
        form.bAdding = true;
        tvtest::showForm(form);
        // The message has the dialog's sentence on its first line and the engine's reason after
        // it, so the two are checked apart.
        QCOMPARE(script.texts().value(0).section(QLatin1Char('\n'), 0, 0),
                 QStringLiteral("Could not update company control's last client code! Cancel and try again."));
        QVERIFY(script.texts().value(0).contains(QStringLiteral("locked by another desktop")));
        QVERIFY(form.CodeEdit->text().isEmpty());
        // With a number in the box, leaving the first name enables "Save", as in automaticCodes.
        // Here the code is empty and the button must stay disabled.
        form.FirstNameEdit->setText(QStringLiteral("A"));
        QTest::keyClick(form.FirstNameEdit, Qt::Key_Tab);
        QVERIFY(!form.SaveBtn->isEnabled());
        // The counter stays at 7, so the number that could not be taken is not lost.
        QCOMPARE(schedTabNo(app), 7);
    }

    // A new customer is always saved open; changing one follows the box.
    void openOrClosed_data()
    {
        QTest::addColumn<int>("dialog");
        QTest::addColumn<QString>("mode");
        // This is the state of the box, not whether the customer is open. Clearing "Open" and
        // ticking "Closed" mean the same, so both edits give canBill 0, while clearing "Closed"
        // gives 1.
        QTest::addColumn<bool>("tick");
        QTest::addColumn<int>("canBill");
        QTest::newRow("register, add with Open cleared") << int(Register) << "add" << false << 1;
        QTest::newRow("quick entry, add with Closed ticked") << int(Quick) << "add" << true << 1;
        QTest::newRow("register, edit with Open cleared") << int(Register) << "edit" << false << 0;
        QTest::newRow("quick entry, edit with Closed ticked") << int(Quick) << "edit" << true << 0;
        QTest::newRow("customer view, edit with Closed ticked") << int(Operations) << "edit" << true << 0;
        QTest::newRow("customer view, edit with Closed cleared") << int(Operations) << "edit" << false << 1;
    }
    void openOrClosed()
    {
        QFETCH(int, dialog);
        QFETCH(QString, mode);
        QFETCH(bool, tick);
        QFETCH(int, canBill);
        CustomerFixture app;
        ScreenScript script;
        const bool adding = mode == QLatin1String("add");
        // For a new customer this is the key the row will have after saving, made from the code
        // NEW typed below and company 1.
        const QString key = adding ? QStringLiteral("NEW-1") : QStringLiteral("SMITH-1");
        auto form = makeDialog(Dialog(dialog), 1, mode, key);
        tvtest::showForm(*form);
        if (adding)
            typeAndLeave(form->CodeEdit, QStringLiteral("NEW"));
        form->LastNameEdit->setText(QStringLiteral("CHANGED"));
        // Set after the dialog is shown, because opening sets the box from the customer or to its
        // starting state.
        form->OpenCheck->setChecked(tick);
        form->SaveBtn->click();
        // If the save is refused, the failure text shows the messages the dialog raised, joined by
        // a bar.
        QVERIFY2(form->bSaved, qPrintable(script.texts().join(QLatin1Char('|'))));
        const QVariantMap row = app.rows(QStringLiteral("CLIENTS"), QStringLiteral("CLIENTCOY = ?"), {key}).value(0);
        QCOMPARE(row.value(QStringLiteral("CANBILL")).toInt(), canBill);
        QCOMPARE(row.value(QStringLiteral("LNAME")).toString(), QStringLiteral("CHANGED"));
        // The box is stored in CANBILL. The OPEN column stays 1 in every case, even for a customer
        // saved as closed, so it cannot be used to tell the two apart.
        QCOMPARE(row.value(QStringLiteral("OPEN")).toInt(), 1);
    }

    // The customer without an address row shows empty addresses and gets its own row; no other
    // customer's row is shown or changed.
    void customerWithoutItsAddressRow()
    {
        CustomerFixture app;
        ScreenScript script;
        // The whole row is kept, not just the address, so a change to any column of SMITH's row
        // shows in the comparison at the end.
        const QVariantMap smithBefore = app.rows(QStringLiteral("CLIWIP"), QStringLiteral("CLIENTCOY = 'SMITH-1'")).value(0);
        TViewClients form;
        form.iCoyCode = 1;
        form.bEditing = true;
        form.sClientCoy = QStringLiteral("NOADDR-1");
        tvtest::showForm(form);
        // The name comes from CLIENTS and is shown although CLIWIP has no row for this customer;
        // the address and phone boxes have to be blank and not hold values from another row.
        QCOMPARE(form.LastNameEdit->text(), QStringLiteral("ADDRESS"));
        QCOMPARE(form.Address1Edit->text(), QString());
        QCOMPARE(form.PhoneEdit->text(), QString());
        form.Address1Edit->setText(QStringLiteral("5 New Road"));
        form.SaveBtn->click();
        QVERIFY(form.bSaved);
        // The save was an edit, yet it has to add a CLIWIP row, since there was none to update.
        QCOMPARE(app.value(QStringLiteral("CLIWIP"), QStringLiteral("ADDRESS1"), QStringLiteral("CLIENTCOY = 'NOADDR-1'")).toString(),
                 QStringLiteral("5 New Road"));
        QCOMPARE(app.rows(QStringLiteral("CLIWIP"), QStringLiteral("CLIENTCOY = 'SMITH-1'")).value(0), smithBefore);
    }

    void quickEntryOnACodeNoCustomerHas()
    {
        CustomerFixture app;
        ScreenScript script;
        TNewClientForm form;
        form.iCoyCode = 2;
        form.bEditing = true;
        form.sCliCode = QStringLiteral("BROWN");  // a customer of company 1 only
        tvtest::showForm(form);
        // Code and company are looked up together: BROWN exists, but as BROWN-1, so asking for it
        // in company 2 finds nobody.
        QCOMPARE(script.texts(), QStringList{"Cannot find this client."});
        QCOMPARE(form.LastNameEdit->text(), QString());
        QCOMPARE(form.CodeEdit->text(), QString());
        QVERIFY(!form.SaveBtn->isEnabled());
        // The click has no effect on the disabled button. The count below confirms that the failed
        // lookup did not turn into a new BROWN in company 2.
        form.SaveBtn->click();
        QVERIFY(!form.bSaved);
        QCOMPARE(app.count(QStringLiteral("CLIENTS"), QStringLiteral("CLICODE = 'BROWN'")), 1);
    }

    void quickEntryChangesTheCustomerOfItsCompany()
    {
        CustomerFixture app;
        ScreenScript script;
        TNewClientForm form;
        form.iCoyCode = 2;
        form.bEditing = true;
        form.sCliCode = QStringLiteral("SMITH");
        tvtest::showForm(form);
        // SMITH exists in both companies, and the first name tells them apart: Mary is company
        // 2's, John company 1's.
        QCOMPARE(form.FirstNameEdit->text(), QStringLiteral("Mary"));
        QCOMPARE(form.CodeEdit->text(), QStringLiteral("SMITH"));
        QVERIFY(!form.CodeEdit->isEnabled());
        form.PhoneEdit->setText(QStringLiteral("09 555 0000"));
        form.SaveBtn->click();
        QVERIFY(form.bSaved);
        QCOMPARE(form.sCliCode, QStringLiteral("SMITH"));
        QCOMPARE(app.value(QStringLiteral("CLIWIP"), QStringLiteral("PHONENUM"), QStringLiteral("CLIENTCOY = 'SMITH-2'")).toString(),
                 QStringLiteral("09 555 0000"));
        // Had the save matched on the code alone, this customer's number would have been
        // overwritten too.
        QCOMPARE(app.value(QStringLiteral("CLIWIP"), QStringLiteral("PHONENUM"), QStringLiteral("CLIENTCOY = 'SMITH-1'")).toString(),
                 QStringLiteral("06 304 1234"));
    }

    // A post the engine refuses is reported with its reason; the dialog keeps what was typed.
    void failedPostIsReported()
    {
        CustomerFixture app;
        // Only the address row is refused. The other inserts of the save would go through, which
        // makes the last check of this test meaningful.
        QVERIFY(tvtest::refuseWrites(app.database(),
                                     QStringLiteral("INSERT"), QStringLiteral("CLIWIP"),
                                     QStringLiteral("the disk is full")));
        ScreenScript script;
        TViewClients form;
        form.iCoyCode = 1;
        form.bAdding = true;
        tvtest::showForm(form);
        typeAndLeave(form.CodeEdit, QStringLiteral("NEW"));
        form.LastNameEdit->setText(QStringLiteral("NEWMAN"));
        form.SaveBtn->click();
        // An error, not the warning used for a missing name or a duplicate code: here the entry
        // was accepted and the database refused it.
        QCOMPARE(script.messages().value(0).kind, ui::MsgKind::Error);
        QCOMPARE(script.texts().value(0).section(QLatin1Char('\n'), 0, 0),
                 QStringLiteral("Something went wrong. The record was not saved."));
        // The user reads the cause in words; the engine's own text goes to the log.
        QVERIFY(script.texts().value(0).contains(QStringLiteral("The change breaks a rule of the database.")));
        QVERIFY(tvtest::loggedFailures().contains("the disk is full"));
        QVERIFY(form.isVisible());
        QCOMPARE(form.LastNameEdit->text(), QStringLiteral("NEWMAN"));
        // No CLIENTS row is left without its address row: the rows of a new customer are saved
        // together or not at all.
        QCOMPARE(app.rowsOf(QStringLiteral("CLIENTS"), QStringLiteral("NEW-1")), 0);
    }
};

TV_TEST_CLASS(TestCustomerDialogs)

#include "tst_dialogs.moc"
