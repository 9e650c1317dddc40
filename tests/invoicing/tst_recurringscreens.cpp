// The recurring invoice screens driven as a user drives them: the set-up of the schedules with
// its look-ups, pickers and refusals, the schedule editor, the run dialog with its due list,
// status, print controls and messages, and the invoice window's "Recurring invoices".

#include "AppDatabase.h"
#include "InvoiceFixture.h"
#include "PdfPrinter.h"
#include "Readers.h"
#include "RefusedWrites.h"
#include "ScreenScript.h"
#include "StatementLog.h"
#include "TestMain.h"

#include "customers/ClientList.h"
#include "invoicing/LQBillInv.h"
#include "invoicing/LQCInvLst.h"
#include "invoicing/LQRecInvoice.h"
#include "invoicing/RecInvDet.h"
#include "invoicing/RecInvoice.h"
#include "platform/report/Preview.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Format.h"
#include "platform/ui/Grid.h"

#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using invtest::Invoice;
using tvtest::AppDatabase;
using tvtest::ScreenScript;

namespace {

// Read afresh at each call, so the fixtures and the expected dates move together with the real
// date that the screens work from.
QDate today() { return QDate::currentDate(); }

// Company 1 with SMITH's invoice 990 (two lines, order number PO-88) and job invoice 991.
void seed(AppDatabase &app)
{
    invtest::seedCompanies(app);
    Invoice source;
    source.number = QStringLiteral("990");
    source.amount = 345.0;
    source.gst = 45.0;
    source.orderNo = QStringLiteral("PO-88");
    source.desc = QStringLiteral("Monthly maintenance");
    // The invoice has to have lines: a run copies them from the last invoice, and
    // runPrintsTheInvoice counts two on the new one.
    source.hasDetails = true;
    invtest::addInvoice(app, source);
    // The two lines add up to the header: 115.00 + 230.00 = 345.00, and 15.00 + 30.00 = 45.00 tax.
    // Keep them in step when an amount changes, since the screens and the printed invoice are
    // checked against 345.00 and 45.00.
    invtest::addLine(app, source, {1, QStringLiteral("Coach bolts"), QStringLiteral("BOLT"), {}, 3.0, 115.0, 15.0});
    invtest::addLine(app, source, {2, QStringLiteral("Monthly service"), {}, {}, 1.0, 230.0, 30.0});
    Invoice job;
    job.number = QStringLiteral("991");
    // A job invoice carries the job's number where an ordinary one has the customer's order
    // number. addingFromAnInvoice relies on this when it checks that picking 991 does not
    // overwrite the order number already entered.
    job.orderNo = invtest::kJobNo;
    job.jobKey = QStringLiteral("SMITH-1-1");
    job.desc = QStringLiteral("Deck repairs");
    invtest::addInvoice(app, job);
}

// A due schedule of SMITH copying invoice 990.
qint64 addSchedule(AppDatabase &app, const tvtest::FieldValues &changes = {})
{
    // The dates hang together. If today is 10 May, NEXTRUN is 7 May and so already due, RUNDAY is
    // 7 to agree with it, and RUNDATE, which the set-up shows as the due date, is 27 May. With
    // WEEKLY 0 and RUNMTH 1 the schedule runs monthly on that day, so one run takes it past today
    // and off the due list.
    tvtest::FieldValues values{{"TRANCODE", "990"},   {"COYNO", 1},          {"LASTINVNO", "990"},
                               {"CLIENTCOY", "SMITH-1"}, {"TRANLINK", "PO-88"}, {"TRACTIVE", 1},
                               {"AMOUNT", 345.0},     {"GSTAMT", 45.0},      {"WHO", "SMITH"},
                               {"DESCR", "Monthly maintenance"}, {"NEXTRUN", today().addDays(-3)},
                               {"RUNDATE", today().addDays(17)}, {"TYPE", "CONT"}, {"RUNDAY", today().addDays(-3).day()},
                               {"RUNMTH", 1},         {"WEEKLY", 0}};
    // A column named in changes replaces the default above, so a test spells out just what matters
    // to it.
    return app.insert(QStringLiteral("LQINVRECTR"), invtest::merged(values, changes));
}

// Cuts each message at its first line break, so that a test can compare the opening line of a
// message without repeating the detail under it. An expected text passed against this has to be a
// single line itself.
QStringList shownTexts(const ScreenScript &script)
{
    QStringList out;
    for (const tvtest::ShownMessage &m : script.messages())
        out << m.text.section(QLatin1Char('\n'), 0, 0);
    return out;
}

}  // namespace

// Qt Test runs the private slots as separate tests. Each builds and seeds its own AppDatabase, so
// no test leans on rows left by another. A ScreenScript records the messages shown and holds the
// answers and dialog handlers, which have to be registered before the click that needs them,
// because that click does not return until the dialog has closed. The tests then check both what
// the form shows and what reached the tables.
class TestRecurringScreens : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // ---- the set-up

    // The company's schedules in the order added, the current one in the detail fields; an
    // empty list shows a fresh schedule's dates.
    void setupShowsTheSchedules()
    {
        AppDatabase app;
        seed(app);
        addSchedule(app);
        addSchedule(app, {{"LASTINVNO", "1005"}, {"DESCR", "Second"}, {"AMOUNT", 10.0}, {"GSTAMT", 1.3}});
        // Belongs to company 2 and must stay out of the list: three schedules are stored, and two
        // rows are expected below.
        addSchedule(app, {{"COYNO", 2}, {"DESCR", "Another company's"}});
        // Declared after the database and before the form. Locals are destroyed in reverse order,
        // so the form goes first, while the script and the database it uses still exist.
        ScreenScript script;
        TLQRecInvoiceForm form;
        // The company has to be set before the form is shown, as the caption and the list are
        // already expected to be the company's right after showForm.
        form.iCoyCode = 1;
        tvtest::showForm(form);
        QCOMPARE(form.windowTitle(), QStringLiteral("Setting up recurring invoices for:  Kauri Joinery Ltd"));
        QCOMPARE(form.placementSection(), QStringLiteral("LQRecInvoiceForm"));
        QCOMPARE(form.helpContext(), 1770);
        QCOMPARE(form.DBGrid1->titles(), (QStringList{"Last invoice", "Description (included on each invoice)", "Amount",
                                                      "Next run date"}));
        QCOMPARE(form.DBGrid1->rowCount(), 2);
        QCOMPARE(form.DBGrid1->rowTexts(1)[2], QStringLiteral("10.00"));
        QCOMPARE(form.ClientCodeEdit->text(), QStringLiteral("SMITH"));
        QCOMPARE(form.ClientNameLabel->text(), QStringLiteral("Jane Smith"));
        QCOMPARE(form.InvoiceNoEdit->text(), QStringLiteral("990"));
        QCOMPARE(form.OrderNoEdit->text(), QStringLiteral("PO-88"));
        QCOMPARE(form.DescEdit->text(), QStringLiteral("Monthly maintenance"));
        QCOMPARE(form.AmountEdit->text(), QStringLiteral("345.00"));
        QCOMPARE(form.TaxEdit->text(), QStringLiteral("45.00"));
        QVERIFY(form.AmountEdit->isReadOnly() && form.TaxEdit->isReadOnly());
        QCOMPARE(form.NextRunEdit->date(), today().addDays(-3));
        // The due date comes from RUNDATE, 17 days ahead in the fixture. Comparing the text rather
        // than the date also pins the long date format in which the box shows it.
        QCOMPARE(form.DueDateEdit->text(), ui::formatDate(today().addDays(17), ui::longDateMask()));
        QVERIFY(form.bBrowsing && !form.DetailGroup->isEnabled());
        // The list's type is spelled out because the buttons and the grid have different pointer
        // types, from which the loop could not deduce a common one. The object name in the failure
        // message tells which control was disabled.
        for (QWidget *w : std::initializer_list<QWidget *>{form.AddBtn, form.EditBtn, form.DeleteBtn, form.ScheduleBtn,
                                                           form.ExitBtn, form.DBGrid1})
            QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
        QVERIFY(!form.SaveBtn->isEnabled() && !form.CancelBtn->isEnabled());

        // Moving the grid's current row is enough to refill the detail fields; no button is
        // pressed. The stored 1.3 has to come out with two decimals.
        form.DBGrid1->setCurrentRow(1);
        QCOMPARE(form.DescEdit->text(), QStringLiteral("Second"));
        QCOMPARE(form.TaxEdit->text(), QStringLiteral("1.30"));
        form.close();

        TLQRecInvoiceForm empty;
        // No schedule in this fixture belongs to company 3, so the form has no current record and
        // falls back on its starting dates: tomorrow for the next run and 20 days from today for
        // the due date.
        empty.iCoyCode = 3;
        tvtest::showForm(empty);
        QVERIFY(empty.ClientCodeEdit->text().isEmpty() && empty.DescEdit->text().isEmpty());
        QCOMPARE(empty.NextRunEdit->date(), today().addDays(1));
        QCOMPARE(empty.DueDateEdit->date(), today().addDays(20));
        QCOMPARE(empty.AmountEdit->text(), QStringLiteral("0.00"));
        empty.close();
        // Covers both forms: opening on an empty list must not raise a message by itself.
        QVERIFY(script.texts().isEmpty());
    }

    // Adding: the customer and the invoice are looked up as they are typed or picked; Save
    // refuses what was not found; a saved schedule opens its editor at once.
    void addingFromAnInvoice()
    {
        AppDatabase app;
        seed(app);
        ScreenScript script;
        TLQRecInvoiceForm form;
        form.iCoyCode = 1;
        tvtest::showForm(form);
        form.AddBtn->click();
        // Both look-ups start out as failed, so Save refuses until a customer and an invoice have
        // really been found.
        QVERIFY(form.bAdding && !form.bValidClient && !form.bValidInvoice);
        QVERIFY(form.DetailGroup->isEnabled() && form.ClientCodeEdit->isEnabled());
        QVERIFY(!form.ClientBtn->isHidden() && !form.InvoiceBtn->isHidden());
        QVERIFY(form.ClientCodeEdit->hasFocus());
        QVERIFY(!form.ExitBtn->isEnabled() && !form.DBGrid1->isEnabled() && form.SaveBtn->isEnabled());

        // Typed key by key rather than set in one go, so the look-up runs as it does for a user.
        // The label is checked for the finished code.
        QTest::keyClicks(form.ClientCodeEdit, QStringLiteral("NOBODY"));
        QCOMPARE(form.ClientNameLabel->text(), QStringLiteral("Customer code not found"));
        form.SaveBtn->click();
        // Save does not stop at the first problem. With neither look-up good it reports the
        // customer and then the invoice, with one beep for each, and stays in adding mode.
        QCOMPARE(script.texts(), (QStringList{TLQRecInvoiceForm::invalidClientText(), TLQRecInvoiceForm::invalidInvoiceText()}));
        QCOMPARE(script.beeps(), 2);
        QCOMPARE(TLQRecInvoiceForm::invalidClientText(), QStringLiteral("Customer code selected is not valid.  Please reselect."));
        QVERIFY(form.bAdding);

        // Registered before the button is clicked, because the picker opens and closes within that
        // click. The checks after the click therefore already see the customer picked.
        script.onDialog<TClientListForm>([](TClientListForm &picker) {
            QCOMPARE(picker.iCoyCode, 1);
            QVERIFY(picker.SelectButton->isEnabled());
            QCOMPARE(picker.DBGrid1->cellText(0, 0), QStringLiteral("SMITH"));
            picker.SelectButton->click();
        });
        form.ClientBtn->click();
        QCOMPARE(form.ClientCodeEdit->text(), QStringLiteral("SMITH"));
        QCOMPARE(form.ClientNameLabel->text(), QStringLiteral("Jane Smith"));
        QVERIFY(form.bValidClient);

        QTest::keyClicks(form.InvoiceNoEdit, QStringLiteral("12345"));
        // A failed invoice look-up is reported in the description box itself. The customer is
        // valid by now, so the Save that follows gives the invoice message alone.
        QCOMPARE(form.DescEdit->text(), QStringLiteral("Invoice could not be found."));
        script.clear();
        form.SaveBtn->click();
        QCOMPARE(script.texts(), QStringList{TLQRecInvoiceForm::invalidInvoiceText()});

        // Emptied first, as typed keys would otherwise be added to the 12345 still in the box.
        form.InvoiceNoEdit->clear();
        QTest::keyClicks(form.InvoiceNoEdit, QStringLiteral("990"));
        QVERIFY(form.bValidInvoice);
        QCOMPARE(form.DescEdit->text(), QStringLiteral("Monthly maintenance"));
        QCOMPARE(form.AmountEdit->text(), QStringLiteral("345.00"));
        QCOMPARE(form.TaxEdit->text(), QStringLiteral("45.00"));
        QCOMPARE(form.OrderNoEdit->text(), QStringLiteral("PO-88"));
        // Another customer's invoice of that number is not this one.
        form.ClientCodeEdit->setText(QStringLiteral("JONES"));
        QVERIFY(!form.bValidInvoice);
        QCOMPARE(form.DescEdit->text(), QStringLiteral("Invoice could not be found."));
        // The number box is not touched here. Changing the customer looks the invoice up again for
        // the new customer, which is why 990 fails under JONES and is valid once more under SMITH.
        form.ClientCodeEdit->setText(QStringLiteral("SMITH"));
        QVERIFY(form.bValidInvoice);

        // The invoice picker lists the customer found; a job invoice leaves the order number.
        form.OrderNoEdit->setText(QStringLiteral("PO-1"));
        script.onDialog<TInvoiceSrchForm>([](TInvoiceSrchForm &picker) {
            QCOMPARE(picker.iCoyCode, 1);
            QCOMPARE(picker.sCliCode, QStringLiteral("SMITH"));
            QCOMPARE(picker.windowTitle(), QStringLiteral("List/select invoices for: Jane Smith"));
            QVERIFY(picker.BitBtn1->isEnabled());
            QCOMPARE(picker.DBGrid1->cellText(1, 0), QStringLiteral("991"));
            // Rows count from 0, so row 1 is the second invoice listed, 991, after 990.
            picker.DBGrid1->setCurrentRow(1);
            picker.BitBtn1->click();
        });
        form.InvoiceBtn->click();
        QCOMPARE(form.DescEdit->text(), QStringLiteral("Deck repairs"));
        QCOMPARE(form.OrderNoEdit->text(), QStringLiteral("PO-1"));
        // The number has to go in before the description, because finding the invoice fills the
        // description and the order number. That is how the saved TRANLINK comes to be PO-88 and
        // not the PO-1 entered above, while the description set on the next line survives and is
        // saved.
        form.InvoiceNoEdit->setText(QStringLiteral("990"));
        form.DescEdit->setText(QStringLiteral("Monthly maintenance of the kitchen"));
        // Fixed dates, so that the stored row can be compared with plain values that do not depend
        // on the day the test is run.
        form.NextRunEdit->setDate(QDate(2024, 7, 1));
        form.DueDateEdit->setDate(QDate(2024, 7, 20));

        // Set by the handler. Without it, a Save that failed to open the editor would skip the
        // handler's checks without anyone noticing.
        bool edited = false;
        script.onDialog<TRecInvDetForm>([&](TRecInvDetForm &editor) {
            edited = true;
            // A failed check inside a handler returns from the handler alone. The test function
            // goes on after the click, although Qt Test still records the failure.
            QVERIFY(editor.bNewSched && editor.bEditing);
            QCOMPARE(editor.windowTitle(),
                     QStringLiteral("Create schedule for recurring invoice : Monthly maintenance of the kitchen"));
            QCOMPARE(editor.TypeRadio->itemIndex(), 0);
            QCOMPARE(editor.FreqRadio->itemIndex(), 0);
            QCOMPARE(editor.DaySpin->value(), 1);
            QCOMPARE(editor.MonthSpin->value(), 1);
            QCOMPARE(editor.NumberSpin->value(), 1);
            QVERIFY(editor.ActiveCheck->isChecked());
            // The position of the frequency button is what WEEKLY stores: the second button, index
            // 1, gives WEEKLY 1 in the row checked below. That frequency does not use the day box,
            // so RUNDAY is saved as 0 even though the box showed 1.
            editor.FreqRadio->button(1)->click();
            editor.SaveBtn->click();
            QVERIFY(editor.bSchedChanged);
            editor.ExitBtn->click();
        });
        // Drops the messages recorded so far, so that the emptiness check below speaks for this
        // Save alone. The editor's handler, registered just above, has to outlast the call, since
        // the Save depends on it.
        script.clear();
        form.SaveBtn->click();
        QVERIFY(edited);
        QVERIFY(script.texts().isEmpty());
        QVERIFY(form.bBrowsing);
        QCOMPARE(form.DBGrid1->rowCount(), 1);
        const QVariantMap row = app.rows(QStringLiteral("LQINVRECTR")).front();
        // Columns left out of this map are not compared. TRANCODE and LASTINVNO both start as 990,
        // but they part later: a run or an edit changes LASTINVNO, while TRANCODE keeps the
        // invoice the schedule was made from.
        const QVariantMap expected{{"WHO", "SMITH"},         {"COYNO", 1},
                                   {"TRANCODE", "990"},      {"TRACTIVE", 1},
                                   {"CLIENTCOY", "SMITH-1"}, {"TRANLINK", "PO-88"},
                                   {"LASTINVNO", "990"},     {"DESCR", "Monthly maintenance of the kitchen"},
                                   {"AMOUNT", 345.0},        {"GSTAMT", 45.0},
                                   {"NEXTRUN", QDate(2024, 7, 1)}, {"RUNDATE", QDate(2024, 7, 20)},
                                   {"TYPE", "CONT"},         {"WEEKLY", 1},
                                   {"RUNDAY", 0},            {"TRANSNO", 0}};
        // Goes through the expected values rather than the row, and names the column and the value
        // found when one differs.
        for (auto it = expected.begin(); it != expected.end(); ++it)
            QVERIFY2(row.value(it.key()) == it.value(), qPrintable(it.key() + ": " + row.value(it.key()).toString()));
        QCOMPARE(form.DescEdit->text(), QStringLiteral("Monthly maintenance of the kitchen"));
        form.close();
    }

    // Editing keeps the customer, the company and the invoice the schedule was made from; a
    // changed invoice number is saved as typed. Leaving in the middle is refused.
    void editingKeepsTheCustomer()
    {
        AppDatabase app;
        seed(app);
        addSchedule(app);
        ScreenScript script;
        TLQRecInvoiceForm form;
        form.iCoyCode = 1;
        tvtest::showForm(form);
        form.EditBtn->click();
        // Both flags are set as soon as editing starts, with no look-up made. This lets a schedule
        // be saved under an invoice number that is not on file, as 5555 is below.
        QVERIFY(form.bEditing && form.bValidClient && form.bValidInvoice);
        QVERIFY(form.ClientBtn->isHidden() && form.InvoiceBtn->isHidden());
        QVERIFY(!form.ClientCodeEdit->isEnabled());
        QVERIFY(form.InvoiceNoEdit->hasFocus());
        // With the old number selected, the first key typed replaces it.
        form.InvoiceNoEdit->selectAll();
        QTest::keyClicks(form.InvoiceNoEdit, QStringLiteral("5555"));
        QCOMPARE(form.DescEdit->text(), QStringLiteral("Monthly maintenance"));  // no look-up
        form.OrderNoEdit->setText(QStringLiteral("PO-99"));

        // Escape has to meet the same refusal as leaving the form some other way. The form is
        // expected to be still visible, with the edit in progress and ready for the Save below.
        QTest::keyClick(&form, Qt::Key_Escape);
        QCOMPARE(script.messages().size(), 1);
        QCOMPARE(script.messages()[0].kind, ui::MsgKind::Error);
        QCOMPARE(script.messages()[0].text, QStringLiteral("Save or cancel before exiting!"));
        QCOMPARE(script.messages()[0].beeps, 1);
        QVERIFY(form.isVisible());

        form.SaveBtn->click();
        QVERIFY(form.bBrowsing);
        const QVariantMap row = app.rows(QStringLiteral("LQINVRECTR")).front();
        QCOMPARE(row.value("LASTINVNO").toString(), QStringLiteral("5555"));
        QCOMPARE(row.value("TRANLINK").toString(), QStringLiteral("PO-99"));
        QCOMPARE(row.value("WHO").toString(), QStringLiteral("SMITH"));
        QCOMPARE(row.value("CLIENTCOY").toString(), QStringLiteral("SMITH-1"));
        QCOMPARE(row.value("TRANCODE").toString(), QStringLiteral("990"));
        QCOMPARE(row.value("TYPE").toString(), QStringLiteral("CONT"));  // the editor did not open
        // The real proof that the editor stayed shut. TYPE was CONT from the fixture, so the
        // column by itself could not show it.
        QCOMPARE(script.dialogsRun(), QStringList{});

        // Cancel puts back what is stored.
        form.EditBtn->click();
        form.DescEdit->setText(QStringLiteral("Not kept"));
        form.CancelBtn->click();
        QCOMPARE(form.DescEdit->text(), QStringLiteral("Monthly maintenance"));
        form.ExitBtn->click();
        QVERIFY(!form.isVisible());
    }

    // A save that does not go through keeps the dialog adding, with its entries.
    void failedSaveKeepsTheEntries()
    {
        AppDatabase app;
        seed(app);
        // Comes after the seeding and covers inserts into the schedule table. The test cannot use
        // addSchedule from here on, because that writes to the same table.
        QVERIFY(tvtest::refuseWrites(app.database(),
                                     QStringLiteral("INSERT"), QStringLiteral("LQINVRECTR"), QStringLiteral("no")));
        ScreenScript script;
        TLQRecInvoiceForm form;
        form.iCoyCode = 1;
        tvtest::showForm(form);
        form.AddBtn->click();
        QTest::keyClicks(form.ClientCodeEdit, QStringLiteral("SMITH"));
        QTest::keyClicks(form.InvoiceNoEdit, QStringLiteral("990"));
        // No handler is registered for the schedule editor, because it must not open when the
        // insert has failed. The one message and the adding mode that remains show that Save
        // stopped there.
        form.SaveBtn->click();
        QCOMPARE(script.texts(), QStringList{QStringLiteral("Recurring invoice could not be saved.  Try again.")});
        QCOMPARE(script.beeps(), 1);
        QVERIFY(form.bAdding);
        QCOMPARE(form.InvoiceNoEdit->text(), QStringLiteral("990"));
        QCOMPARE(app.count(QStringLiteral("LQINVRECTR")), 0);
        form.CancelBtn->click();
        form.close();
    }

    // Delete asks first; Schedule opens the editor on the current schedule; on an empty list
    // both say there is nothing.
    void deleteAndSchedule()
    {
        AppDatabase app;
        seed(app);
        // Both radio groups are expected at index 2 in the editor: FXNUM is the third kind, and
        // WEEKLY 2 is the third frequency. NUMTRANS 4 goes to the number box.
        addSchedule(app, {{"TYPE", "FXNUM"}, {"NUMTRANS", 4}, {"WEEKLY", 2}, {"RUNDAY", 0}, {"RUNMTH", 0}});
        ScreenScript script;
        TLQRecInvoiceForm form;
        form.iCoyCode = 1;
        tvtest::showForm(form);

        // Opened with the Schedule button, the editor starts in browsing mode and its Exit works
        // at once. After an Add it starts in editing mode instead.
        script.onDialog<TRecInvDetForm>([](TRecInvDetForm &editor) {
            QVERIFY(!editor.bNewSched && editor.bBrowsing);
            QCOMPARE(editor.windowTitle(), QStringLiteral("Edit recurring invoice schedule : Monthly maintenance"));
            QCOMPARE(editor.TypeRadio->itemIndex(), 2);
            QCOMPARE(editor.FreqRadio->itemIndex(), 2);
            QCOMPARE(editor.NumberSpin->value(), 4);
            editor.ExitBtn->click();
        });
        form.ScheduleBtn->click();
        QVERIFY(form.bBrowsing);

        // The answer is tied to the text of the question. With No the row must remain; the second
        // round, with Yes, removes it.
        script.answer(TLQRecInvoiceForm::confirmDeleteText(), ui::Answer::No);
        form.DeleteBtn->click();
        QCOMPARE(app.count(QStringLiteral("LQINVRECTR")), 1);
        QCOMPARE(script.messages().front().beeps, 0);
        QCOMPARE(script.messages().front().kind, ui::MsgKind::Confirmation);
        script.answer(TLQRecInvoiceForm::confirmDeleteText(), ui::Answer::Yes);
        form.DeleteBtn->click();
        QCOMPARE(app.count(QStringLiteral("LQINVRECTR")), 0);
        QCOMPARE(app.count(QStringLiteral("LQINVOICE")), 2);  // the invoices stay
        QVERIFY(form.ClientCodeEdit->text().isEmpty());

        // The list is now empty. Schedule gives its notice, whereas Delete still puts its question
        // and reports the failure after the Yes. That makes three messages but two beeps, since
        // the question itself is silent.
        script.clear();
        form.ScheduleBtn->click();
        script.answer(TLQRecInvoiceForm::confirmDeleteText(), ui::Answer::Yes);
        form.DeleteBtn->click();
        QCOMPARE(shownTexts(script), (QStringList{QStringLiteral("No recurring invoices set up.  Click Add to create."),
                                                 TLQRecInvoiceForm::confirmDeleteText(),
                                                 QStringLiteral("Could not delete the current record. Check it is not "
                                                                "being used.")}));
        QCOMPARE(script.beeps(), 2);
        form.close();
    }

    // ---- the schedule editor

    // An existing schedule opens to look at; Edit, the kinds and frequencies show their boxes,
    // and Save writes what they say.
    void editorShowsAndWrites()
    {
        AppDatabase app;
        seed(app);
        addSchedule(app, {{"TYPE", "FXNUM"}, {"NUMTRANS", 6}, {"TRANSNO", 2}, {"WEEKLY", 2}, {"RUNDAY", 0},
                          {"RUNMTH", 0}, {"FINDATE", QDate(2023, 1, 1)}});
        ScreenScript script;
        // The editor works through a table opened by its caller and takes the schedule on which
        // that table stands. The table is declared before the editor so that it outlives the
        // editor, which holds a pointer to it.
        db::Table schedules(app.database(), QStringLiteral("LQINVRECTR"));
        QVERIFY(schedules.open());
        TRecInvDetForm editor;
        editor.ScheduleTable = &schedules;
        tvtest::showForm(editor);
        QCOMPARE(editor.placementSection(), QStringLiteral("RecInvDetForm"));
        QVERIFY(editor.bBrowsing && editor.EditBtn->isEnabled() && editor.ExitBtn->isEnabled());
        QVERIFY(!editor.SaveBtn->isEnabled() && !editor.TypeRadio->isEnabled() && !editor.ActiveCheck->isEnabled());
        QCOMPARE(editor.TypeRadio->itemIndex(), 2);
        QCOMPARE(editor.FreqRadio->itemIndex(), 2);
        // Remembers that the schedule was active. While it is set, saving leaves the run count in
        // TRANSNO alone; once the schedule has been made inactive it is cleared, and the next save
        // as active puts the count back to 0.
        QVERIFY(editor.bResetActiveFlag);
        // The kind decides which box is offered: the number for FXNUM, the stop date for SDATE.
        // The day and month group belongs to the first frequency and is hidden for WEEKLY 2.
        QVERIFY(editor.NumberSpin->isVisibleTo(&editor) && !editor.StopDateEdit->isVisibleTo(&editor));
        QVERIFY(!editor.DayMonthGroup->isVisibleTo(&editor));
        // RUNDAY is stored as 0 when the frequency does not use it, yet the box shows 1.
        QCOMPARE(editor.DaySpin->value(), 1);

        editor.EditBtn->click();
        QVERIFY(editor.bEditing && editor.TypeRadio->isEnabled() && editor.SaveBtn->isEnabled());
        QVERIFY(!editor.ExitBtn->isEnabled() && !editor.EditBtn->isEnabled());
        editor.TypeRadio->button(1)->click();
        QVERIFY(editor.StopDateEdit->isVisibleTo(&editor) && !editor.NumberSpin->isVisibleTo(&editor));
        // The stored FINDATE is 1 January 2023, but on changing to this kind the box offers today.
        QCOMPARE(editor.StopDateEdit->date(), today());
        editor.StopDateEdit->setDate(QDate(2025, 3, 31));
        editor.FreqRadio->button(0)->click();
        QVERIFY(editor.DayMonthGroup->isVisibleTo(&editor));
        editor.DaySpin->setValue(31);
        editor.MonthSpin->setValue(3);

        // An emptied box holds no value.
        editor.DaySpin->clear();
        // A refused save is refused whole. The kind was already switched on the screen, but the
        // row must still say FXNUM, and the editor must stay in editing mode so that the entry can
        // be corrected.
        editor.SaveBtn->click();
        QCOMPARE(script.messages().size(), 1);
        QCOMPARE(script.messages()[0].kind, ui::MsgKind::Error);
        QCOMPARE(script.messages()[0].text, QStringLiteral("Must enter valid values to save!"));
        QCOMPARE(script.messages()[0].beeps, 1);
        QVERIFY(editor.bEditing);
        QCOMPARE(app.value(QStringLiteral("LQINVRECTR"), QStringLiteral("TYPE")).toString(), QStringLiteral("FXNUM"));
        editor.DaySpin->setValue(31);

        // Leaving while editing is refused.
        script.clear();
        // Closes the window directly, because the Exit button is disabled during editing and so
        // could not test the refusal.
        editor.close();
        QCOMPARE(script.texts(), QStringList{QStringLiteral("Save or cancel before exiting!")});
        QVERIFY(editor.isVisible());

        editor.SaveBtn->click();
        QVERIFY(editor.bSchedChanged && editor.bBrowsing);
        const QVariantMap row = app.rows(QStringLiteral("LQINVRECTR")).front();
        QCOMPARE(row.value("TYPE").toString(), QStringLiteral("SDATE"));
        QCOMPARE(row.value("FINDATE").toDate(), QDate(2025, 3, 31));
        // Saving as SDATE clears the number of invoices, which was 6. The reverse does not hold:
        // the later save as FXNUM leaves FINDATE at 31 March 2025, as the end of this test checks.
        QCOMPARE(row.value("NUMTRANS").toInt(), 0);
        QCOMPARE(row.value("WEEKLY").toInt(), 0);
        QCOMPARE(row.value("RUNDAY").toInt(), 31);
        QCOMPARE(row.value("RUNMTH").toInt(), 3);
        QCOMPARE(row.value("TRANSNO").toInt(), 2);  // saved again while active: the count stays

        // Made inactive and active again: the count starts over.
        editor.EditBtn->click();
        // Clearing the tick drops the flag at once, before anything is saved. Its effect shows two
        // saves later, when the schedule is made active again.
        editor.ActiveCheck->setChecked(false);
        QVERIFY(!editor.bResetActiveFlag);
        editor.SaveBtn->click();
        QCOMPARE(app.value(QStringLiteral("LQINVRECTR"), QStringLiteral("TRACTIVE")).toInt(), 0);
        editor.EditBtn->click();
        editor.TypeRadio->button(2)->click();
        // The number box is checked in the same way as the day box, but under the kind that uses
        // it. Save must refuse until it holds a value again.
        editor.NumberSpin->clear();
        script.clear();
        editor.SaveBtn->click();
        QCOMPARE(script.texts(), QStringList{QStringLiteral("Must enter valid values to save!")});
        editor.NumberSpin->setValue(3);
        editor.ActiveCheck->setChecked(true);
        editor.SaveBtn->click();
        // The count was 2 and starts over at 0, so the new limit of 3 applies from the beginning.
        QCOMPARE(app.value(QStringLiteral("LQINVRECTR"), QStringLiteral("TRANSNO")).toInt(), 0);
        QCOMPARE(app.value(QStringLiteral("LQINVRECTR"), QStringLiteral("NUMTRANS")).toInt(), 3);
        QCOMPARE(app.value(QStringLiteral("LQINVRECTR"), QStringLiteral("FINDATE")).toDate(), QDate(2025, 3, 31));
        editor.ExitBtn->click();
    }

    // A new schedule opens for editing; Cancel says it must be completed and leaves it as the
    // set-up saved it.
    void cancellingANewSchedule()
    {
        AppDatabase app;
        seed(app);
        addSchedule(app, {{"TYPE", ""}, {"RUNDAY", 0}, {"RUNMTH", 0}});
        ScreenScript script;
        db::Table schedules(app.database(), QStringLiteral("LQINVRECTR"));
        QVERIFY(schedules.open());
        TRecInvDetForm editor;
        // Has to be set before the editor is shown, as it decides whether the editor opens for
        // editing or for browsing.
        editor.bNewSched = true;
        editor.ScheduleTable = &schedules;
        tvtest::showForm(editor);
        QVERIFY(editor.bEditing && editor.TypeRadio->isEnabled());
        QCOMPARE(editor.TypeRadio->itemIndex(), 0);
        QCOMPARE(editor.DaySpin->value(), 1);
        // Cancel warns but does not hold the user: the editor goes to browsing mode, which is why
        // its Exit can close it at the end. bSchedChanged stays false because nothing was written.
        editor.CancelBtn->click();
        QCOMPARE(script.texts(), QStringList{QStringLiteral("Must complete the schedule, or delete entry!")});
        QCOMPARE(script.beeps(), 1);
        QVERIFY(editor.bBrowsing && !editor.bSchedChanged);
        QCOMPARE(app.value(QStringLiteral("LQINVRECTR"), QStringLiteral("TYPE")).toString(), QString());
        editor.ExitBtn->click();
    }

    // ---- the run

    // The due list: the company's active schedules due today, with the customer's name; the
    // status follows the current one, and a schedule whose customer is gone cannot be run.
    void runDialogListsTheDueSchedules()
    {
        AppDatabase app;
        seed(app);
        addSchedule(app);
        // One day ahead is not yet due. Of the five schedules here, two are listed: the one from
        // three days ago and the one dated today, so the due date itself counts as due.
        addSchedule(app, {{"NEXTRUN", today().addDays(1)}, {"DESCR", "Not yet"}});
        addSchedule(app, {{"TRACTIVE", 0}, {"DESCR", "Inactive"}});
        addSchedule(app, {{"COYNO", 2}, {"DESCR", "Another company"}});
        // Has no matching customer record, yet must stay in the list. The name look-up may not
        // drop schedules that find no customer, or the user would not learn why this one does not
        // run.
        addSchedule(app, {{"CLIENTCOY", "GONE-1"}, {"WHO", "GONE"}, {"DESCR", "Customer gone"}, {"NEXTRUN", today()}});
        ScreenScript script;
        TRecInvoiceForm form;
        // The run dialog takes the company as text, where the set-up takes it as a number.
        form.sCoyCode = QStringLiteral("1");
        tvtest::showForm(form);
        QCOMPARE(form.windowTitle(), QStringLiteral("Recurring invoices processing for :  Kauri Joinery Ltd"));
        QCOMPARE(form.placementSection(), QStringLiteral("RecInvoiceForm"));
        QCOMPARE(form.HeadingLabel->text(), QStringLiteral("The following recurring invoices are ready to run. "));
        QCOMPARE(form.DBGrid1->titles(), (QStringList{"Customer ", "Description", "Amount", "Next run date", "Last invoice"}));
        QCOMPARE(form.DBGrid1->rowCount(), 2);
        QCOMPARE(form.DBGrid1->rowTexts(0)[0], QStringLiteral("Jane Smith"));
        QCOMPARE(form.DBGrid1->rowTexts(0)[2], QStringLiteral("345.00"));
        QCOMPARE(form.DBGrid1->rowTexts(1)[1], QStringLiteral("Customer gone"));
        QCOMPARE(form.StatusLabel->text(), QStringLiteral("Recurring invoice for:  Jane Smith"));
        QVERIFY(form.RunBtn->isEnabled());
        for (QCheckBox *box : {form.IncNotesCheck, form.LetterheadCheck, form.SlipCheck, form.PreviewCheck})
            QVERIFY(!box->isChecked());
        QCOMPARE(form.SlipCheck->text(), QStringLiteral("Include payment slip"));
        // Run is switched off for this row alone; it was enabled on the first. The button
        // therefore has to follow the current row and not merely whether the list has entries.
        form.DBGrid1->setCurrentRow(1);
        QCOMPARE(form.StatusLabel->text(), QStringLiteral("Cannot find the client for this invoice."));
        QVERIFY(!form.RunBtn->isEnabled());

        // The list is read through the company's tag, the names through the customer key's.
        const QStringList plan = tvtest::queryPlan(app.database(), form.DueQuery.sql());
        QVERIFY2(tvtest::usesTag(app.database(), plan.filter(QStringLiteral("LQINVRECTR")), QStringLiteral("LQINVRECTR_COYNO")),
                 qPrintable(plan.join('\n')));
        QVERIFY2(tvtest::usesTag(app.database(), plan.filter(QStringLiteral("CLIENTS")), QStringLiteral("CLIENTS_CLIENTCOY")),
                 qPrintable(plan.join('\n')));
        // A plan step starting with SCAN reads through a table from end to end instead of
        // searching it by key. None may appear for either table.
        QVERIFY2(plan.filter(QRegularExpression(QStringLiteral("^SCAN"))).isEmpty(), qPrintable(plan.join('\n')));
        form.close();
        QVERIFY(script.texts().isEmpty());
    }

    // Run makes the invoice, prints it straight as a tax invoice (or with its payment slip),
    // moves the schedule on and reads the list again.
    void runPrintsTheInvoice()
    {
        AppDatabase app;
        seed(app);
        app.insert(QStringLiteral("INVNOTES"), {{"COYCODE", 1}, {"NOTE", "Goods remain ours until paid for."}});
        addSchedule(app);
        addSchedule(app, {{"DESCR", "Window cleaning"}, {"AMOUNT", 57.5}, {"GSTAMT", 7.5}});
        ScreenScript script;
        QTemporaryDir dir;
        // Both runs print to this one file. The first invoice has to be read before the second
        // run, which replaces it.
        const QString printed = dir.filePath(QStringLiteral("printed.pdf"));
        tvtest::PdfPrinter printer(printed);
        TRecInvoiceForm form;
        form.sCoyCode = QStringLiteral("1");
        tvtest::showForm(form);
        form.IncNotesCheck->setChecked(true);
        form.RunBtn->click();
        QVERIFY2(script.texts().isEmpty(), qPrintable(script.texts().join('\n')));
        QVERIFY(form.bTranRun);
        // Holds the number the run has just given, not the one after it: 1001 here and 1002 after
        // the second run.
        QCOMPARE(form.iNextInvNo, 1001);
        QVERIFY(form.RunBtn->isEnabled() && form.ExitBtn->isEnabled());
        // The key joins the invoice number, the customer and the company. Two rows under it mean
        // that both lines of invoice 990 were copied to 1001.
        QCOMPARE(app.count(QStringLiteral("INVDETAIL"), QStringLiteral("INVCLICOY = '1001-SMITH-1'")), 2);
        // The schedule now points to the invoice just made, so its next run copies from 1001
        // instead of 990.
        QCOMPARE(app.value(QStringLiteral("LQINVRECTR"), QStringLiteral("LASTINVNO"), QStringLiteral("DESCR = ?"),
                           {"Monthly maintenance"})
                     .toString(),
                 QStringLiteral("1001"));
        QCOMPARE(form.DBGrid1->rowCount(), 1);  // the schedule run is due next month
        QCOMPARE(form.StatusLabel->text(), QStringLiteral("Recurring invoice for:  Jane Smith"));
        const QString first = readers::pdfText(printed);
        for (const char *part : {"Kauri Joinery Ltd", "Tax Invoice.", "1001", "Monthly maintenance", "Coach bolts",
                                 "Total Amount Due :", "345.00", "Goods remain ours until paid for."})
            QVERIFY2(first.contains(QLatin1String(part)), qPrintable(QLatin1String(part) + QStringLiteral(" in ") + first));
        QVERIFY(!first.contains(QStringLiteral("PAYMENT SLIP")));

        // The options are the reverse of the first run's, so the second printout shows that they
        // are read afresh for each run.
        form.SlipCheck->setChecked(true);
        form.IncNotesCheck->setChecked(false);
        form.LetterheadCheck->setChecked(true);
        form.RunBtn->click();
        QVERIFY(form.bTranRun);
        QCOMPARE(form.iNextInvNo, 1002);
        QCOMPARE(form.DBGrid1->rowCount(), 0);
        const QString second = readers::pdfText(printed);
        // The total is the schedule's own 57.50, although the invoice it copies, 990, is for
        // 345.00. The amount comes from the schedule and not from the source invoice.
        for (const char *part : {"PAYMENT SLIP", "Invoice No : 1002", "Total due : 57.50", "Window cleaning"})
            QVERIFY2(second.contains(QLatin1String(part)), qPrintable(QLatin1String(part) + QStringLiteral(" in ") + second));
        QVERIFY(!second.contains(QStringLiteral("Goods remain ours")));
        // The pre-printed letterhead leaves the company's name to the slip alone.
        QCOMPARE(second.count(QStringLiteral("Kauri Joinery Ltd")), 1);

        // Nothing left to run.
        form.RunBtn->click();
        QCOMPARE(script.texts(), QStringList{QStringLiteral("No invoices due today.")});
        QCOMPARE(script.beeps(), 1);
        QVERIFY(form.bTranRun);  // no run was attempted
        form.ExitBtn->click();
        QVERIFY(!form.isVisible());
    }

    // "Preview invoice" shows the new invoice in a preview captioned "Invoice"; while it is open
    // a run waits for it to be closed, and makes nothing.
    void runPreviewsTheInvoice()
    {
        AppDatabase app;
        seed(app);
        addSchedule(app);
        addSchedule(app, {{"DESCR", "Window cleaning"}});
        ScreenScript script;
        TRecInvoiceForm form;
        form.sCoyCode = QStringLiteral("1");
        tvtest::showForm(form);
        form.PreviewCheck->setChecked(true);
        form.SlipCheck->setChecked(true);
        // The click returns with the preview still open, so the dialog stays usable and a second
        // run can be tried underneath it.
        form.RunBtn->click();
        report::PreviewWindow *preview = report::findPreview(QStringLiteral("Invoice"));
        QVERIFY(preview);
        QVERIFY(preview->document().page(1).says(QStringLiteral("PAYMENT SLIP")));
        QVERIFY(preview->document().page(1).says(QStringLiteral("Invoice No : 1001")));
        QCOMPARE(preview->document().exports.size(), 6);

        form.RunBtn->click();
        // One message here comes with two beeps, unlike the other notices of this dialog, which
        // give one.
        QCOMPARE(script.texts(), QStringList{QStringLiteral("The preview is already active.  Reselect it.")});
        QCOMPARE(script.beeps(), 2);
        // The company's last invoice number is still 1001, which shows that the refused run did
        // not use up a number.
        QCOMPARE(app.value(QStringLiteral("LQCNTRL"), QStringLiteral("LASTINV"), QStringLiteral("COYCODE = 1")).toDouble(),
                 1001.0);
        preview->close();
        // Keeps the event loop turning until the preview has gone. The next run would be refused
        // if it started while the window was still known as open.
        QTRY_VERIFY(!report::previewIsOpen(QStringLiteral("Invoice")));
        script.clear();
        form.RunBtn->click();
        QVERIFY(script.texts().isEmpty());
        QCOMPARE(form.iNextInvNo, 1002);
        // Previews are found by their caption, whichever form opened them, so one left open could
        // be mistaken for the preview of a later run.
        if (auto *second = report::findPreview(QStringLiteral("Invoice")))
            second->close();
        form.close();
    }

    // A run that fails shows why and leaves the schedule due; bTranRun tells the opener so.
    void failedRunIsReported()
    {
        AppDatabase app;
        seed(app);
        // No invoice 777 exists. The schedule is due and its customer is known, so Run is offered,
        // and the trouble comes to light during the run.
        addSchedule(app, {{"LASTINVNO", "777"}});
        ScreenScript script;
        TRecInvoiceForm form;
        form.sCoyCode = QStringLiteral("1");
        tvtest::showForm(form);
        form.RunBtn->click();
        // The run does not stop at the first problem. It reports the missing invoice, then the
        // details it could not copy, then the failure as a whole, with one beep each. The number
        // in the second text is the schedule's LASTINVNO.
        QCOMPARE(script.texts(), (QStringList{QStringLiteral("Could not find the last invoice.  You need to set this "
                                                             "invoice up again."),
                                              QStringLiteral("Could not create new invoice details. Make sure  777 has "
                                                             "details."),
                                              QStringLiteral("Could not create new invoice.")}));
        QCOMPARE(script.beeps(), 3);
        QVERIFY(!form.bTranRun);
        // The number had already been worked out when the run failed, so this field alone does not
        // tell that an invoice exists. bTranRun does.
        QCOMPARE(form.iNextInvNo, 1001);
        QCOMPARE(form.DBGrid1->rowCount(), 1);
        // The buttons must come back after a failure too, or the user could neither try again nor
        // leave.
        QVERIFY(form.ExitBtn->isEnabled() && form.RunBtn->isEnabled());
        form.close();
    }

    // "Set up invoice" opens the set-up for the company; the due list is read again after it.
    void setUpInvoiceOpensTheSetup()
    {
        AppDatabase app;
        seed(app);
        ScreenScript script;
        TRecInvoiceForm form;
        form.sCoyCode = QStringLiteral("1");
        tvtest::showForm(form);
        QCOMPARE(form.DBGrid1->rowCount(), 0);
        script.onDialog<TLQRecInvoiceForm>([&](TLQRecInvoiceForm &setup) {
            QCOMPARE(setup.iCoyCode, 1);
            // Written straight to the table while the set-up is open, behind the back of both
            // forms. The row can appear in the run dialog's list only if that list is read again
            // once the set-up closes.
            addSchedule(app);
            setup.ExitBtn->click();
        });
        form.SetupBtn->click();
        QCOMPARE(form.DBGrid1->rowCount(), 1);
        form.close();
    }

    // The invoice window offers "Recurring invoices" with the schedules' table and opens the run
    // for its company; after a run it reads its invoices again.
    void theInvoiceWindowOpensTheRun()
    {
        AppDatabase app;
        seed(app);
        addSchedule(app);
        ScreenScript script;
        QTemporaryDir dir;
        // The preview box is left clear, so the run prints at once. This printer takes the output
        // into a file in the temporary folder.
        tvtest::PdfPrinter printer(dir.filePath(QStringLiteral("printed.pdf")));
        TBillingForm billing;
        billing.iCoyCode = 1;
        billing.sClientCode = QStringLiteral("SMITH");
        tvtest::showForm(billing);
        QVERIFY(!billing.RecurringBtn->isHidden() && billing.RecurringBtn->isEnabled());
        // Taken before the run, so that the check afterwards does not depend on how many invoices
        // the fixture holds.
        const int before = billing.LQInvoiceTable.recordCount();
        // The run is made and its dialog closed within the click on the window's button, so the
        // table can be checked directly after it. The row count and the new number 1001 both have
        // to be there without the window being reopened.
        script.onDialog<TRecInvoiceForm>([](TRecInvoiceForm &run) {
            QCOMPARE(run.sCoyCode, QStringLiteral("1"));
            run.RunBtn->click();
            run.ExitBtn->click();
        });
        billing.RecurringBtn->click();
        QCOMPARE(billing.LQInvoiceTable.recordCount(), before + 1);
        QVERIFY(billing.LQInvoiceTable.locate(QStringLiteral("INVOICENO"), QStringLiteral("1001")));
        billing.close();
        QVERIFY(script.texts().isEmpty());
    }
};

// The class is declared in a .cpp file, so the moc output for its Q_OBJECT has to be included
// after it, as below. Without that the program would lack the meta-object through which Qt Test
// finds the slots.
TV_TEST_CLASS(TestRecurringScreens)
#include "tst_recurringscreens.moc"
