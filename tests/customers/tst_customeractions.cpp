// The customer actions window and the action editor driven as a user drives them: the customer
// chosen by code, by name, with the picker and with the navigator (and a code that no customer
// has), the two lists and their widening columns, the dialogs of its buttons, and the editor's
// states, a new action's defaults, the item code look-up, Save with its refusals and its failed
// post, Cancel and Delete.

#include "ActionsFixture.h"
#include "ScreenScript.h"
#include "TestMain.h"

#include "customers/ClientList.h"
#include "customers/LQCLient1.h"
#include "customers/LQWarMain.h"
#include "customers/LQWarRptD.h"
#include "customers/LQWarrant.h"
#include "customers/NewClient.h"
#include "stock/ItemList.h"

#include "platform/ui/Edits.h"
#include "platform/ui/Format.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Navigator.h"

#include <QApplication>
#include <QTest>

using tvtest::ActionsFixture;
using tvtest::ScreenScript;

namespace {

QStringList column(const ui::Grid *grid, int col)
{
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r)
        out << grid->cellText(r, col);
    return out;
}

// Plays the opener: company and customer have to be in the form before it is shown, since it looks
// the customer up on opening. An empty code is allowed and brings up the company's first customer.
void open(TWarrantyForm &form, const QString &cliCode)
{
    form.iCoyCode = 1;
    form.sCliCode = cliCode;
    tvtest::showForm(form);
}

// Replaces a box's text by key presses, so the form's look-ups run for each part of the text on
// the way: "BILLED" passes through "B", "BI" and so on. An empty text would send no key and leave
// the old one, hence the Backspace on the selection. The box is not left, so nothing that waits
// for leaving has run.
void retype(QLineEdit *box, const QString &text)
{
    box->setFocus();
    box->selectAll();
    if (text.isEmpty())
        QTest::keyClick(box, Qt::Key_Backspace);
    else
        QTest::keyClicks(box, text);
}

// A date in the long form of the actions list, for a day counted from today: 0 is today, -30 is
// thirty days back.
QString longDate(int offset) { return ui::formatDate(ActionsFixture::day(offset), QStringLiteral("dddd mmmm yyyy")); }

// The editor's boxes as the user reads them.
QStringList boxes(const TWarrMainForm &e)
{
    // The order matters: the expected lists, newActionBoxes() among them, are compared position by
    // position. Dates are given in ISO form so that they do not depend on how the pickers display
    // them.
    return {e.ItemCodeEdit->text(), e.DescEdit->text(), e.SerialEdit->text(), e.ActCodeEdit->text(),
            e.RegIDEdit->text(), e.StartDatePicker->date().toString(Qt::ISODate),
            e.FinishDatePicker->date().toString(Qt::ISODate), e.edStartHr->text(), e.FinHrEdit->text(),
            e.DepositEdit->text(), e.ClosedCheck->isChecked() ? "closed" : "open"};
}

// What the editor fills in for a new action: start today, finish 30 days later, both times
// 12:00:00, no payment, open. It shows the same for a customer without actions, as
// editingAnEmptyList checks.
QStringList newActionBoxes()
{
    return {"", "", "", "", "", ActionsFixture::today().toString(Qt::ISODate),
            ActionsFixture::day(30).toString(Qt::ISODate), "12:00:00", "12:00:00", "0.00", "open"};
}

// The editor's buttons that can be pressed, in their order on the screen.
QStringList enabledButtons(const TWarrMainForm &e)
{
    QStringList out;
    for (QPushButton *b : {e.NewBtn, e.EditBtn, e.SaveBtn, e.CancelBtn, e.DeleteBtn, e.BackBtn})
        if (b->isEnabled())
            out << b->text();
    return out;
}

// The two sets have no button in common. Back is off while an action is added or edited, so Save
// or Cancel has to come before leaving.
const QStringList kBrowsingButtons{"New F2", "Edit F3", "Delete F6", "Back"};
const QStringList kEditingButtons{"Save F4", "Cancel F5"};

// Opens the editor from the window on its customer and lets `user` work in it.
void inEditor(ScreenScript &script, TWarrantyForm &form, const std::function<void(TWarrMainForm &)> &user)
{
    // The checks live inside the handler, so a dialog that does not open would let the test pass
    // unnoticed; `ran` turns that into a failure.
    bool ran = false;
    script.onDialog<TWarrMainForm>([&](TWarrMainForm &editor) {
        ran = true;
        user(editor);
        // Leaves the editor by Back so that the click on MaintainBtn can return. Back is off while
        // adding or editing, so `user` has to save or cancel before it ends. A failed check in
        // `user` returns only from `user`, and this step still runs.
        if (editor.isVisible() && editor.BackBtn->isEnabled())
            editor.BackBtn->click();
    });
    form.MaintainBtn->click();
    QVERIFY(ran);
}

}  // namespace

// Each test declares the fixture first, then the script, then the window; C++ destroys them in
// reverse, so the window goes before the data it shows. The expected values rest on the sample
// data: SMITH has three actions and no invoices, BROWN two actions, BILLED one invoice.
class TestCustomerActions : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // One window goes through the ways of choosing a customer, and each step starts from the
    // customer the last one left, so the order of the steps matters.
    void opensOnTheOpenersCustomer()
    {
        ActionsFixture app;
        ScreenScript script;
        TWarrantyForm form;
        open(form, QStringLiteral("SMITH"));
        QCOMPARE(form.windowTitle(), QStringLiteral("Registrations for: Harbour Traders"));
        QCOMPARE(form.placementSection(), QStringLiteral("WarrantyForm"));
        QCOMPARE(form.helpContext(), 1740);
        QVERIFY(!form.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        QCOMPARE(form.ClientCodeEdit->text(), QStringLiteral("SMITH"));
        // Two blanks stand before the last name, and also before ACME LTD, which shows no first
        // name. The name search below has to type both: "n  bro".
        QCOMPARE(form.NameLabel->text(), QStringLiteral("John  SMITH"));
        QCOMPARE(form.ActionsGrid->titles(),
                 (QStringList{"Description", "Start date", "Time", "Finish date", "Time", "Payment"}));
        QCOMPARE(form.InvoicesGrid->titles(), (QStringList{"Invoice", "Description", "Date created", "Amount", "Due Date"}));
        // The customer's actions of kind "WAR" in this company, whatever their dates.
        QCOMPARE(column(form.ActionsGrid, 0), (QStringList{"Hot water cylinder", "Boiler check", "Old registration"}));
        QCOMPARE(form.ActionsGrid->rowTexts(0),
                 (QStringList{"Hot water cylinder", longDate(-30), "09:00:00", longDate(0), "10:30:00", "25.00"}));
        QCOMPARE(form.InvoicesGrid->rowCount(), 0);

        retype(form.ClientCodeEdit, QStringLiteral("BILLED"));
        QCOMPARE(form.NameLabel->text(), QStringLiteral("Bill  INVOICED"));
        QCOMPARE(form.ActionsGrid->rowCount(), 0);
        QCOMPARE(form.InvoicesGrid->rowTexts(0).mid(0, 1), QStringList{"1001"});
        QCOMPARE(form.InvoicesGrid->cellText(0, 3), QStringLiteral("115.00"));

        // A code no customer has: the lists stay on the customer shown before.
        retype(form.ClientCodeEdit, QStringLiteral("BILLEDX"));
        QCOMPARE(form.NameLabel->text(), QStringLiteral("Client code not found."));
        QCOMPARE(form.currentCode(), QStringLiteral("BILLED"));
        QCOMPARE(form.InvoicesGrid->rowCount(), 1);
        // An empty box does not count as a failed look-up: the label is emptied instead of saying
        // "not found", and the lists again stay.
        retype(form.ClientCodeEdit, QString());
        QCOMPARE(form.NameLabel->text(), QString());
        QCOMPARE(form.InvoicesGrid->rowCount(), 1);

        // By name: the first customer whose full name holds the text, ignoring case.
        retype(form.NameSrchEdit, QStringLiteral("n  bro"));
        QCOMPARE(form.ClientCodeEdit->text(), QStringLiteral("BROWN"));
        QCOMPARE(column(form.ActionsGrid, 0), (QStringList{"Heat pump service", "Later on"}));
        QCOMPARE(form.ActionsGrid->cellText(0, 4), QString());  // an empty finish time shows empty here
        // The search runs at each key, so a text whose first letter matched would already have
        // moved the window. With "qq" no key finds anyone and BROWN stays.
        retype(form.NameSrchEdit, QStringLiteral("qq"));  // no name holds even its first letter
        QCOMPARE(form.ClientCodeEdit->text(), QStringLiteral("BROWN"));

        // The navigator walks the customers in code order.
        form.ClientNavigator->press(ui::Navigator::Next);
        QCOMPARE(form.ClientCodeEdit->text(), QStringLiteral("JOBS"));
        form.ClientNavigator->press(ui::Navigator::First);
        QCOMPARE(form.ClientCodeEdit->text(), QStringLiteral("ACME"));

        // Becoming active again returns to the opener's customer.
        form.raiseActivation();
        QCOMPARE(form.ClientCodeEdit->text(), QStringLiteral("SMITH"));
        QCOMPARE(form.ActionsGrid->rowCount(), 3);
        QVERIFY(script.texts().isEmpty());

        // Without a customer from the opener: the company's first customer by code.
        TWarrantyForm first;
        open(first, QString());
        QCOMPARE(first.ClientCodeEdit->text(), QStringLiteral("ACME"));
        QCOMPARE(first.NameLabel->text(), QStringLiteral("  ACME LTD"));
    }

    void listsShareTheSpareWidth()
    {
        ActionsFixture app;
        ScreenScript script;
        TWarrantyForm form;
        open(form, QStringLiteral("SMITH"));
        // The new size reaches the columns through events, hence processEvents() before the widths
        // are read.
        form.resize(1500, 700);
        QApplication::processEvents();
        QVERIFY(form.ActionsGrid->columnWidth(0) > 350);
        const int invoice = form.InvoicesGrid->columnWidth(0), description = form.InvoicesGrid->columnWidth(1);
        QVERIFY(invoice > 100 && description > 300);
        // The base widths are 100 and 300 and the spare is split evenly, so both columns must have
        // gained the same. One pixel of difference is allowed because an odd spare cannot be
        // halved: 51 gives 25 and 26.
        QVERIFY(qAbs((invoice - 100) - (description - 300)) <= 1);
        form.resize(500, 700);
        QApplication::processEvents();
        QCOMPARE(form.ActionsGrid->columnWidth(0), 350);
        QVERIFY(form.InvoicesGrid->columnWidth(0) >= 100);
        QVERIFY(form.InvoicesGrid->columnWidth(1) >= 300);
    }

    // Each handler is registered before the click that opens its dialog, because the click runs
    // the dialog to its end. Where the window stands afterwards differs: choosing or adding a
    // customer keeps that customer, while closing the customers window or cancelling an entry
    // brings back SMITH, the opener's.
    void buttonsOpenTheirDialogs()
    {
        ActionsFixture app;
        ScreenScript script;
        TWarrantyForm form;
        open(form, QStringLiteral("SMITH"));

        script.onDialog<TWarrantyDiagForm>([](TWarrantyDiagForm &dialog) {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Report on actions."));
            QCOMPARE(dialog.iCoyCode, 1);
            dialog.ExitBtn->click();
        });
        form.ReportBtn->click();

        // The window is moved off SMITH first, so that two things can be seen: the customers
        // window opens on the customer shown, PAID, and the return to SMITH afterwards is a real
        // change.
        retype(form.ClientCodeEdit, QStringLiteral("PAID"));
        script.onDialog<TCustomerForm>([](TCustomerForm &customers) {
            QCOMPARE(customers.iCoyCode, 1);
            QCOMPARE(customers.currentKey(), QStringLiteral("PAID-1"));
            customers.close();
        });
        form.CustomersBtn->click();
        QCOMPARE(form.ClientCodeEdit->text(), QStringLiteral("SMITH"));  // back on the opener's customer

        // The picker chooses, with its Select button shown.
        script.onDialog<TClientListForm>([](TClientListForm &picker) {
            QCOMPARE(picker.iCoyCode, 1);
            QVERIFY(picker.SelectButton->isVisible());
            // The row is looked up by code so that the test does not depend on the picker's order.
            // indexOf gives -1 for a missing code, which the next check stops.
            const int row = int(column(picker.DBGrid1, 0).indexOf(QStringLiteral("BROWN")));
            QVERIFY(row >= 0);
            picker.DBGrid1->setCurrentRow(row);
            picker.SelectButton->click();
        });
        form.ClientListBtn->click();
        QCOMPARE(form.ClientCodeEdit->text(), QStringLiteral("BROWN"));
        QCOMPARE(form.ActionsGrid->rowCount(), 2);

        // A new customer through the quick customer entry becomes the customer shown.
        script.onDialog<TNewClientForm>([](TNewClientForm &entry) {
            QCOMPARE(entry.iCoyCode, 1);
            QVERIFY(entry.bAdding);
            entry.CodeEdit->setFocus();
            QTest::keyClicks(entry.CodeEdit, QStringLiteral("newbie"));
            QTest::keyClick(entry.CodeEdit, Qt::Key_Tab);
            entry.LastNameEdit->setFocus();
            QTest::keyClicks(entry.LastNameEdit, QStringLiteral("NEWBIE"));
            QTest::keyClick(entry.LastNameEdit, Qt::Key_Tab);
            entry.SaveBtn->click();
        });
        form.NewClientBtn->click();
        QCOMPARE(app.rowsOf(QStringLiteral("CLIENTS"), QStringLiteral("NEWBIE-1")), 1);
        QCOMPARE(form.ClientCodeEdit->text(), QStringLiteral("NEWBIE"));
        QCOMPARE(form.currentCode(), QStringLiteral("NEWBIE"));
        QCOMPARE(form.ActionsGrid->rowCount(), 0);

        // Cancelled, it leaves the window on the opener's customer.
        script.onDialog<TNewClientForm>([](TNewClientForm &entry) { entry.close(); });
        form.NewClientBtn->click();
        QCOMPARE(form.ClientCodeEdit->text(), QStringLiteral("SMITH"));
        QCOMPARE(script.dialogsRun(),
                 (QStringList{"TWarrantyDiagForm", "TCustomerForm", "TClientListForm", "TNewClientForm", "TNewClientForm"}));
        QVERIFY(script.texts().isEmpty());
    }

    void editorBrowsesTheCustomersActions()
    {
        ActionsFixture app;
        ScreenScript script;
        TWarrantyForm form;
        open(form, QStringLiteral("SMITH"));
        inEditor(script, form, [&](TWarrMainForm &e) {
            // The editor takes its customer from the window and starts on the action in the list's
            // first row, for browsing only: the boxes are locked and Save and Cancel are off.
            QCOMPARE(e.windowTitle(), QStringLiteral("Maintaining actions for : John  SMITH"));
            QCOMPARE(e.iCoycode, 1);
            QCOMPARE(e.helpContext(), 1740);
            QVERIFY(!e.windowFlags().testFlag(Qt::WindowCloseButtonHint));
            QCOMPARE(e.mode(), ui::RecordMode::Browsing);
            QVERIFY(!e.MaintainGroup->isEnabled());
            QCOMPARE(enabledButtons(e), kBrowsingButtons);
            QCOMPARE(boxes(e), (QStringList{"PUMP1", "Hot water cylinder", "HW-100", "ALT-1", "ALT-2",
                                            ActionsFixture::day(-30).toString(Qt::ISODate),
                                            ActionsFixture::today().toString(Qt::ISODate), "09:00:00", "10:30:00",
                                            "25.00", "open"}));
            // Browsing shows the stored item code without looking it up.
            QVERIFY(script.texts().isEmpty());
            // An action stored without a finish time shows 12:00:00.
            e.DBNavigator1->press(ui::Navigator::Next);
            QCOMPARE(e.DescEdit->text(), QStringLiteral("Boiler check"));
            QCOMPARE(e.edStartHr->text(), QStringLiteral("08:15:00"));
            QCOMPARE(e.FinHrEdit->text(), QStringLiteral("12:00:00"));
            e.DBNavigator1->press(ui::Navigator::Last);
            QCOMPARE(e.DescEdit->text(), QStringLiteral("Old registration"));
        });
        QVERIFY(script.texts().isEmpty());
    }

    void newActionFromItsDefaults()
    {
        ActionsFixture app;
        ScreenScript script;
        TWarrantyForm form;
        open(form, QStringLiteral("SMITH"));
        inEditor(script, form, [&](TWarrMainForm &e) {
            QTest::keyClick(e.DescEdit, Qt::Key_F2);
            QCOMPARE(e.mode(), ui::RecordMode::Adding);
            QVERIFY(e.MaintainGroup->isEnabled());
            QCOMPARE(enabledButtons(e), kEditingButtons);
            QVERIFY(!e.DBNavigator1->isEnabled());
            QCOMPARE(QApplication::focusWidget(), e.ItemCodeEdit);
            // The boxes held the PUMP1 action a moment ago, so this also shows that nothing is
            // carried over from it into the new one.
            QCOMPARE(boxes(e), newActionBoxes());
            // The stock item picker (flat: the company has no stock lines) fills the code.
            script.onDialog<TListMatCodesForm>([](TListMatCodesForm &picker) {
                QCOMPARE(picker.iCoyCode, 1);
                QVERIFY(picker.SelectButton->isEnabled());
                // Column 2 is searched for the item code. If PUMP1 were not in the list, the loop
                // would select nothing, and the check of ItemCodeEdit below is there to notice.
                for (int r = 0; r < picker.DBGrid1->rowCount(); ++r)
                    if (picker.DBGrid1->cellText(r, 2) == QLatin1String("PUMP1"))
                        picker.DBGrid1->setCurrentRow(r);
                picker.SelectButton->click();
            });
            e.ItemListBtn->click();
            QCOMPARE(e.ItemCodeEdit->text(), QStringLiteral("PUMP1"));
            QCOMPARE(e.DescEdit->text(), QStringLiteral("Heat pump 7kW"));
            e.ItemCodeEdit->clear();
            // The editor is not left while an action is added.
            e.close();
            QVERIFY(e.isVisible());

            // An item found gives the reason its description; a discontinued one is reported.
            QTest::keyClicks(e.ItemCodeEdit, QStringLiteral("PUMP1"));
            QCOMPARE(e.DescEdit->text(), QStringLiteral("Heat pump 7kW"));
            QVERIFY(script.texts().isEmpty());
            // The shorter texts on the way, "O", "OL" and "OLD", raise no message, so exactly one
            // comes, with OLD1. It does not refuse the item: the description is taken over and
            // OLD1 is saved in MATCODE below.
            retype(e.ItemCodeEdit, QStringLiteral("OLD1"));
            QCOMPARE(e.DescEdit->text(), QStringLiteral("Old cylinder"));
            QCOMPARE(script.texts(), QStringList{"This item has been discontinued!"});
            QCOMPARE(script.messages().last().beeps, 1);
            retype(e.SerialEdit, QStringLiteral("SN-42"));
            retype(e.DepositEdit, QStringLiteral("12.5"));
            QTest::keyClick(e.DescEdit, Qt::Key_F4);
            QCOMPARE(e.mode(), ui::RecordMode::Browsing);
            QCOMPARE(enabledButtons(e), kBrowsingButtons);
            QCOMPARE(e.DescEdit->text(), QStringLiteral("Old cylinder"));
            QCOMPARE(e.DepositEdit->text(), QStringLiteral("12.50"));
        });
        const QList<QVariantMap> saved = app.rows(QStringLiteral("CLICONTACT"), QStringLiteral("KEYCODE = ?"), {"SN-42"});
        QCOMPARE(saved.size(), 1);
        const QVariantMap expected{{"COYCODE", 1}, {"CLICODE", "SMITH"}, {"CLIENTCOY", "SMITH-1"}, {"MATCODE", "OLD1"},
                                   {"CONCODE", "WAR"}, {"CONDESC", "Old cylinder"}, {"OPENDATE", ActionsFixture::today()},
                                   {"CONDATE", ActionsFixture::day(30)}, {"CLOSED", 0}, {"PAID", 12.5},
                                   {"ACTCODE", ""}, {"REGIDCOY", ""}, {"BEGINACT", "12:00:00"}, {"FINACT", "12:00:00"}};
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QVERIFY2(saved.first().value(it.key()) == it.value(),
                     qPrintable(it.key() + QStringLiteral(": ") + saved.first().value(it.key()).toString()));
        // The window's list holds it when the editor is left.
        QCOMPARE(form.ActionsGrid->rowCount(), 4);
        QVERIFY(column(form.ActionsGrid, 0).contains(QStringLiteral("Old cylinder")));
    }

    void editCancelAndDelete()
    {
        ActionsFixture app;
        ScreenScript script;
        TWarrantyForm form;
        open(form, QStringLiteral("SMITH"));
        inEditor(script, form, [&](TWarrMainForm &e) {
            e.DBNavigator1->press(ui::Navigator::Next);  // "Boiler check"
            QTest::keyClick(e.DescEdit, Qt::Key_F3);
            QCOMPARE(e.mode(), ui::RecordMode::Editing);
            QCOMPARE(enabledButtons(e), kEditingButtons);
            retype(e.DescEdit, QStringLiteral("Boiler check and flue"));
            e.ClosedCheck->setChecked(true);
            // Six digits without colons, stored as 16:30:00. The start time is not touched and
            // must come back as 08:15:00.
            retype(e.FinHrEdit, QStringLiteral("163000"));
            e.SaveBtn->click();
            QCOMPARE(e.mode(), ui::RecordMode::Browsing);

            // Cancel writes nothing and shows the action as stored.
            e.EditBtn->click();
            // Cancel has to fall back to the description saved just before, not to the "Boiler
            // check" that was there when the editor opened.
            retype(e.DescEdit, QStringLiteral("Not kept"));
            QTest::keyClick(e.DescEdit, Qt::Key_F5);
            QCOMPARE(e.mode(), ui::RecordMode::Browsing);
            QCOMPARE(e.DescEdit->text(), QStringLiteral("Boiler check and flue"));

            // Delete at once, without a question, and show the next action.
            e.DBNavigator1->press(ui::Navigator::First);
            // The first action is the one with serial HW-100. Once it is gone the editor stands on
            // its follower, the action edited above.
            QTest::keyClick(e.DescEdit, Qt::Key_F6);
            QCOMPARE(e.DescEdit->text(), QStringLiteral("Boiler check and flue"));
        });
        QVERIFY(script.texts().isEmpty());
        QCOMPARE(app.count(QStringLiteral("CLICONTACT"), QStringLiteral("KEYCODE = ?"), {"HW-100"}), 0);
        const QList<QVariantMap> changed = app.rows(QStringLiteral("CLICONTACT"), QStringLiteral("KEYCODE = ?"), {"BC-300"});
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().value("CONDESC").toString(), QStringLiteral("Boiler check and flue"));
        QCOMPARE(changed.first().value("CLOSED").toInt(), 1);
        QCOMPARE(changed.first().value("FINACT").toString(), QStringLiteral("16:30:00"));
        QCOMPARE(changed.first().value("BEGINACT").toString(), QStringLiteral("08:15:00"));
        QCOMPARE(changed.first().value("CONCODE").toString(), QStringLiteral("WAR"));
        QCOMPARE(app.count(QStringLiteral("CLICONTACT"), QStringLiteral("CONDESC = ?"), {"Not kept"}), 0);
        QCOMPARE(column(form.ActionsGrid, 0), (QStringList{"Boiler check and flue", "Old registration"}));
    }

    void editingAnEmptyList()
    {
        ActionsFixture app;
        ScreenScript script;
        TWarrantyForm form;
        open(form, QStringLiteral("PAID"));
        // PAID is only the opener's customer. The window is moved to NOADDR, which has no actions,
        // and the editor is opened from there.
        retype(form.ClientCodeEdit, QStringLiteral("NOADDR"));
        inEditor(script, form, [&](TWarrMainForm &e) {
            // No stored action stands behind these values: the mode is Browsing, and Edit is
            // refused although the boxes look filled.
            QCOMPARE(boxes(e), newActionBoxes());
            e.EditBtn->click();
            QCOMPARE(script.texts(), QStringList{"No actions to edit."});
            QCOMPARE(script.messages().last().beeps, 1);
            QCOMPARE(e.mode(), ui::RecordMode::Browsing);
            e.DeleteBtn->click();  // nothing to delete, nothing said
            QCOMPARE(script.texts().size(), 1);
        });
    }

    // Times are typed as plain digits. Each row has just one thing wrong, so the message can be
    // traced to it; in the last row the input is good and the write fails. The missing description
    // beeps twice, the others not at all.
    void saveRefusalsKeepTheEditor_data()
    {
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("finish");
        QTest::addColumn<bool>("failPost");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("beeps");
        QTest::newRow("no reason") << "  " << "120000" << "120000" << false
                                   << "Please enter a description so the action can be identified." << 2;
        QTest::newRow("start time past the day") << "Service" << "250000" << "120000" << false
                                                 << customers::startTimeMessage() << 0;
        // "12" fills the hours and leaves minutes and seconds open; a time typed in part is
        // refused, not completed with zeros.
        QTest::newRow("finish time half typed") << "Service" << "120000" << "12" << false
                                                << customers::finishTimeMessage() << 0;
        QTest::newRow("the post fails") << "Service" << "120000" << "120000" << true << "Error occurred while updating."
                                        << 0;
    }

    void saveRefusalsKeepTheEditor()
    {
        QFETCH(QString, reason);
        QFETCH(QString, start);
        QFETCH(QString, finish);
        QFETCH(bool, failPost);
        QFETCH(QString, message);
        QFETCH(int, beeps);
        ActionsFixture app;
        // Set before the editor opens, so that the write made by Save fails. The other rows run
        // with writes allowed, and the unchanged row count at the end shows that their refusal
        // kept the action out.
        if (failPost)
            app.failWritesTo(QStringLiteral("CLICONTACT"));
        const int before = app.count(QStringLiteral("CLICONTACT"));
        ScreenScript script;
        TWarrantyForm form;
        open(form, QStringLiteral("SMITH"));
        inEditor(script, form, [&](TWarrMainForm &e) {
            e.NewBtn->click();
            retype(e.DescEdit, reason);
            retype(e.edStartHr, start);
            retype(e.FinHrEdit, finish);
            e.SaveBtn->click();
            QCOMPARE(script.texts().size(), 1);
            // Only the first line is compared, so a message may go on with details after it. This
            // works as long as the expected texts are single lines.
            QCOMPARE(script.lastText().section(QLatin1Char('\n'), 0, 0), message);
            QCOMPARE(script.messages().last().beeps, beeps);
            QCOMPARE(e.mode(), ui::RecordMode::Adding);
            // A refusal leaves the entry as typed, even the two blanks of the first row, and the
            // editor stays in Adding.
            QCOMPARE(e.DescEdit->text(), reason);
            QVERIFY(!e.BackBtn->isEnabled());
            // Back is still off here, so the action is cancelled first; otherwise inEditor could
            // not leave the editor.
            e.CancelBtn->click();
        });
        QCOMPARE(app.count(QStringLiteral("CLICONTACT")), before);
        QCOMPARE(form.ActionsGrid->rowCount(), 3);
    }
};

TV_TEST_CLASS(TestCustomerActions)

#include "tst_customeractions.moc"
