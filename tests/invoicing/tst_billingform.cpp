// The invoice window driven as a user drives it: its openers, the tables and installation
// switches, the customer finders and navigators, how an invoice shows, adding, editing, saving
// and cancelling a header with the counter, the job invoice and "Update labour", the addressee and
// the comment, the refusals of the line buttons and the editor they choose, deleting a line and an
// invoice, the mode table and keys, the activation refresh and leaving.

#include "AppDatabase.h"
#include "InvoiceFixture.h"
#include "ScreenScript.h"
#include "TestMain.h"

#include "jobs/ListJobs.h"

#include "customers/ClientList.h"
#include "customers/ContactList.h"
#include "customers/LQCLient1.h"
#include "customers/LabelChngPrnt.h"
#include "customers/NewClient.h"
#include "debtors/AgedDebtorsList.h"
#include "debtors/ClientAgedDebtors.h"
#include "debtors/DebtorsMain.h"
#include "invoicing/InvMain.h"
#include "invoicing/InvNotes.h"
#include "invoicing/InvoiceLineTexts.h"
#include "invoicing/LQBillInv.h"
#include "invoicing/LQCInvLst.h"
#include "platform/ini/IniFile.h"
#include "platform/ini/Paths.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Navigator.h"
#include "startup/LQCoyOps.h"
#include "stock/DetailItemPrompt.h"

#include <QApplication>
#include <QFile>
#include <QTest>
#include <QToolButton>

using invtest::Invoice;
using invtest::Line;
using tvtest::AppDatabase;
using tvtest::ScreenScript;
using Editor = invoicing::LineEditorRequest::Editor;

namespace {

// The three fields are set before the form is shown, because opening is when it looks up its
// company, customer and invoice. Left empty, the customer and the invoice fall to the first ones
// the window finds.
void open(TBillingForm &form, const QString &cliCode = {}, const QString &invNum = {}, int coy = 1)
{
    form.iCoyCode = coy;
    form.sClientCode = cliCode;
    form.sInvNum = invNum;
    tvtest::showForm(form);
}

// SMITH's invoices 1001 (115.00, a line), 1002 (nothing billed) and a credit coupon 1003.
void addSmithInvoices(AppDatabase &app)
{
    Invoice first;
    first.amount = 115.0;
    first.gst = 15.0;
    first.hasDetails = true;
    first.orderNo = QStringLiteral("PO-17");
    invtest::addInvoice(app, first);
    // Three bolts for 115.00 including 15.00 GST, the same figures as the header. Tests that
    // delete this line expect the three back in stock: 10 + 3 = 13.
    invtest::addLine(app, first, {1, "Coach bolts", "BOLT", {}, 3.0, 115.0, 15.0});
    Invoice second;
    // Has neither an amount nor lines, which is what makes the window call it incomplete.
    second.number = QStringLiteral("1002");
    second.desc = QStringLiteral("Second");
    invtest::addInvoice(app, second);
    Invoice coupon;
    coupon.number = QStringLiteral("1003");
    // Status "C" is what turns the header into a credit coupon. Of its 50.00, crAmt says that
    // 20.00 has been redeemed.
    coupon.status = QStringLiteral("C");
    coupon.orderNo = QStringLiteral("CARD-9");
    coupon.amount = 50.0;
    coupon.crAmt = 20.0;
    coupon.desc = QStringLiteral("Coupon");
    invtest::addInvoice(app, coupon);
}

// Gives the names in the order of the list passed in, so callers can compare with a fixed list.
// isVisibleTo() the window asks whether a widget is hidden within it, by itself or through a
// parent, whatever the state of the window itself.
QStringList visibleAndEnabled(const QList<QWidget *> &widgets)
{
    QStringList out;
    for (QWidget *w : widgets)
        if (w->isVisibleTo(w->window()) && w->isEnabled())
            out << w->objectName();
    return out;
}

}  // namespace

// The tests share one pattern: make the AppDatabase and its rows, then the ScreenScript, then the
// form. Dialog handlers are registered before the click that opens the dialog, because that click
// returns only when the dialog has closed. An empty script.texts() afterwards means that no
// message came up, so a refusal nobody expected fails the test.
class TestBillingForm : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // ---- opening

    void theMainWindowOpensIt()
    {
        // Goes through the main window's button instead of making the form itself, to see what
        // that opener passes on: company 1, no customer and no invoice. The form must then choose
        // SMITH, the first customer, by itself.
        AppDatabase app;
        invtest::seedCompanies(app);
        ScreenScript script;
        // Checks inside a handler count for nothing if it does not run, so this flag is tested
        // after the click.
        bool opened = false;
        script.onDialog<TBillingForm>([&](TBillingForm &form) {
            opened = true;
            QCOMPARE(form.iCoyCode, 1);
            QVERIFY(form.sClientCode.isEmpty());
            QVERIFY(form.sInvNum.isEmpty());
            QCOMPARE(form.windowTitle(), QStringLiteral("Invoicing for: Kauri Joinery Ltd"));
            QCOMPARE(form.CustomerLabel->text(), QStringLiteral("SMITH Jane Smith"));
            // The handler has to close the window, or the click on InvoicesBtn would not come
            // back.
            form.ExitBtn->click();
        });
        TLQCoyOpsForm main;
        tvtest::showForm(main);
        main.button("InvoicesBtn")->click();
        QVERIFY(opened);
        main.close();
    }

    // Opens three windows on the same rows: on a customer and invoice that exist, on a closed
    // customer without invoices, and on an unknown code, which must fall back to the first
    // customer without a message.
    void openingOnACustomerAndAnInvoice()
    {
        AppDatabase app;
        invtest::seedCompanies(app);
        addSmithInvoices(app);
        ScreenScript script;
        TBillingForm form;
        // The blanks around the number must not stop the invoice from being found.
        open(form, QStringLiteral("SMITH"), QStringLiteral(" 1002 "));
        QCOMPARE(form.InvNoEdit->text(), QStringLiteral("1002"));
        QCOMPARE(form.placementSection(), QStringLiteral("BillingForm"));
        QCOMPARE(form.helpContext(), 610);
        TBillingForm closed;
        open(closed, QStringLiteral("JONES"));
        QCOMPARE(closed.CustomerLabel->text(), QStringLiteral("JONES Bob Jones and is closed."));
        QVERIFY(closed.bCustClosed);
        QCOMPARE(closed.OwingLabel->text(), QStringLiteral("No invoice."));
        TBillingForm unknown;
        open(unknown, QStringLiteral("NOBODY"));
        QCOMPARE(unknown.sCliCode, QStringLiteral("SMITH"));  // the company's first customer
        QCOMPARE(unknown.InvNoEdit->text(), QStringLiteral("1001"));
        QVERIFY(script.texts().isEmpty());
    }

    void tablesThatCannotBeOpenedLeaveTheWindowEmpty()
    {
        AppDatabase app;
        invtest::seedCompanies(app);
        // Dropped after seeding and before the window opens, so one table out of those it needs is
        // missing while the customers themselves are there to be read.
        QVERIFY(app.database().exec(QStringLiteral("DROP TABLE LQINVCON")));
        ScreenScript script;
        TBillingForm form;
        open(form);
        QCOMPARE(script.texts(), QStringList{"Could not open all tables."});
        QCOMPARE(script.messages().front().beeps, 1);
        QCOMPARE(form.windowTitle(), QStringLiteral("Invoicing for: "));
        QVERIFY(form.CustomerLabel->text().isEmpty());
        QVERIFY(!form.AddBtn->isEnabled());
        // An activation would normally read the company and invoice again. Here it must leave the
        // window empty, as the tables did not open.
        form.raiseActivation();
        QVERIFY(form.CustomerLabel->text().isEmpty());
    }

    // The switches are settled when a window opens, so each stage changes the database first and
    // then makes a new form. The stages build on each other: rows added for one are still there in
    // the next.
    void installationSwitches()
    {
        AppDatabase app;
        invtest::seedCompanies(app);
        ScreenScript script;
        {
            TBillingForm form;
            open(form);
            QVERIFY(!form.bJCinst && !form.bClSh && !form.bPOSInst && !form.bPenrocksInst);
            QVERIFY(form.JobPickBtn->isHidden());
            QVERIFY(form.JobInvoiceBtn->isHidden());
            QVERIFY(!form.IncNotesCheck->isChecked());
            QCOMPARE(form.iAccess, 0);
            form.close();
        }
        // From here to the next form the database gains the job costing rows, HXGLOBAL with
        // CLOTHING set, a PENROCKSPL row and a job note. The second form must then have its
        // switches on and offer the job picker.
        invtest::seedJob(app);
        app.createTable(QStringLiteral("HXGLOBAL"));
        app.insert("HXGLOBAL", {{"COYCODE", 1}, {"CLOTHING", 1}});
        app.insert("PENROCKSPL", {{"COYCODE", 1}, {"PRODCODE", "BOLT"}});
        // This note is filed under JOB. It must not tick IncNotesCheck, which stands for the notes
        // of ordinary invoices.
        app.insert("INVNOTES", {{"COYCODE", 1}, {"DEPTCODE", "JOB"}, {"NOTE", "Job note"}});
        {
            TBillingForm form;
            open(form);
            QVERIFY(form.bJCinst && form.bClSh && form.bPOSInst && form.bPenrocksInst && form.bRecurringInst);
            QVERIFY(!form.JobPickBtn->isHidden());
            QVERIFY(!form.RecurringBtn->isHidden());
            form.close();
        }
        // Without the recurring schedules the button is not offered.
        QVERIFY(app.database().exec(QStringLiteral("DROP TABLE LQINVRECTR")));
        {
            TBillingForm form;
            open(form);
            QVERIFY(!form.bRecurringInst);
            QVERIFY(form.RecurringBtn->isHidden());
            QVERIFY(!form.IncNotesCheck->isChecked());  // only job notes
            // The context handed to the line editors must carry the same switches as the form, or
            // an editor would work by other rules than the window that opened it.
            const invoicing::InvoiceContext c = form.invoiceContext();
            QVERIFY(c.bClSh && c.bJCinst && c.bPenrocksInst);
            QCOMPARE(c.iAccess, 0);
            form.close();
        }
        // Without a DEPTCODE this is a general invoice note, and so the next form starts with
        // IncNotesCheck ticked.
        app.insert("INVNOTES", {{"COYCODE", 1}, {"NOTE", "Goods remain ours until paid for."}});
        TBillingForm form;
        open(form);
        QVERIFY(form.IncNotesCheck->isChecked());
        QVERIFY(script.texts().isEmpty());
    }

    // ---- customers

    void findingCustomers()
    {
        // Four customers are on file for company 1, in the order added: SMITH, JONES, ZED and JO%.
        // The finders search codes and last names, while the navigator buttons follow the order
        // added.
        AppDatabase app;
        invtest::seedCompanies(app);
        invtest::addCustomer(app, QStringLiteral("ZED"), QStringLiteral("Blacksmith"), QStringLiteral("Zed Blacksmith"));
        invtest::addCustomer(app, QStringLiteral("JO%"), QStringLiteral("Percent"), QStringLiteral("Odd Code"));
        ScreenScript script;
        TBillingForm form;
        open(form);
        QCOMPARE(form.sCliCode, QStringLiteral("SMITH"));
        // "ne" sits inside JONES and is typed in lower case, so the search has to match in the
        // middle of a code and ignore case.
        QTest::keyClicks(form.CodeSrchEdit, QStringLiteral("ne"));
        QCOMPARE(form.sCliCode, QStringLiteral("JONES"));
        // A "%" typed is a "%" looked for.
        form.CodeSrchEdit->clear();
        // Taken as a wildcard, "o%" would also match JONES, which was added earlier. Only a
        // literal "%" leads to JO%.
        QTest::keyClicks(form.CodeSrchEdit, QStringLiteral("o%"));
        QCOMPARE(form.sCliCode, QStringLiteral("JO%"));
        // In last-name order, any case: Blacksmith before Smith, though added after it.
        QTest::keyClicks(form.NameSrchEdit, QStringLiteral("sm"));
        QCOMPARE(form.sCliCode, QStringLiteral("ZED"));
        QCOMPARE(form.CustomerLabel->text(), QStringLiteral("ZED Zed Blacksmith"));
        form.NameSrchEdit->clear();
        QTest::keyClicks(form.NameSrchEdit, QStringLiteral("xyz"));
        QCOMPARE(form.sCliCode, QStringLiteral("ZED"));  // nothing found: the customer stays

        // The name search left the form on ZED. First goes to SMITH, the first added and not the
        // first by name.
        form.CustFirstBtn->click();
        QCOMPARE(form.sCliCode, QStringLiteral("SMITH"));
        form.CustNextBtn->click();
        QCOMPARE(form.sCliCode, QStringLiteral("JONES"));
        form.CustLastBtn->click();
        QCOMPARE(form.sCliCode, QStringLiteral("JO%"));
        // Next on the last customer stays there, and Prior then goes to ZED, the one added before.
        form.CustNextBtn->click();
        QCOMPARE(form.sCliCode, QStringLiteral("JO%"));
        form.CustPriorBtn->click();
        QCOMPARE(form.sCliCode, QStringLiteral("ZED"));
        // ZED has no address row: four empty parts joined by line breaks leave three line feeds.
        QCOMPARE(form.AddressMemo->text(), QStringLiteral("\n\n\n"));
        // No dialog handler is registered at this point, and the list of dialogs checked later
        // holds a single label window, the one opened for SMITH.
        form.MailLabelBtn->click();  // no address: no label
        // Called directly to get back to the customer with an address, whose four parts fill the
        // memo and enable the label button.
        form.FindClient(QStringLiteral("SMITH"));
        QCOMPARE(form.AddressMemo->text(), QStringLiteral("PO Box 12\nTe Aro\nWellington\n6011"));
        // The mailing label of the customer on show.
        script.onDialog<TMailChangePrinterForm>([](TMailChangePrinterForm &labels) {
            QCOMPARE(labels.iCoyCode, 1);
            QCOMPARE(labels.sCliCode, QStringLiteral("SMITH"));
            QVERIFY(labels.windowTitle().startsWith(QStringLiteral("Select mailing labels for: ")));
            labels.ExitBtn->click();
        });
        QVERIFY(form.MailLabelBtn->isEnabled());
        form.MailLabelBtn->click();
        QCOMPARE(script.dialogsRun(), QStringList{"TMailChangePrinterForm"});
        // Company 2's customers are not company 1's.
        QCOMPARE(form.sClientCoy, QStringLiteral("SMITH-1"));
        QVERIFY(script.texts().isEmpty());
    }

    // "Debtors analysis", "Statements" and "Review unpaid invoices" open their windows with the
    // company.
    void theDebtorWindowsItOpens()
    {
        // Opens the form on company 2, because a debtor window that fell back on company 1 would
        // go unnoticed if that were also the company asked for.
        AppDatabase app;
        invtest::seedCompanies(app);
        ScreenScript script;
        TBillingForm form;
        open(form, QStringLiteral("SMITH"), {}, 2);
        script.onDialog<TClientAgedDebtorsForm>([](TClientAgedDebtorsForm &aged) {
            QCOMPARE(aged.iCoyCode, 2);
            aged.ExitBtn->click();
        });
        script.onDialog<TAgedDebtorsListForm>([](TAgedDebtorsListForm &list) {
            QCOMPARE(list.iCoyCode, 2);
            list.ExitBtn->click();
        });
        script.onDialog<TDebtorsMainForm>([](TDebtorsMainForm &main) {
            QCOMPARE(main.iCoyCode, 2);
            main.ExitBtn->click();
        });
        // The handlers above wait for the three windows by type. The list checked below gives the
        // order in which they ran, which proves that each button opened its own window.
        for (QPushButton *b : {form.DebtorsBtn, form.StatementsBtn, form.UnpaidBtn}) {
            QVERIFY2(b->isEnabled(), qPrintable(b->objectName()));
            b->click();
        }
        QCOMPARE(script.dialogsRun(), (QStringList{"TClientAgedDebtorsForm", "TAgedDebtorsListForm", "TDebtorsMainForm"}));
        QVERIFY(script.texts().isEmpty());
        form.close();
    }

    // Follows one window through the picker, a new customer, the contact picker, the register and
    // the notes. Later steps need the earlier ones: the contact belongs to WATENE, the customer
    // created on the way.
    void theCustomerWindowsItOpens()
    {
        AppDatabase app;
        invtest::seedCompanies(app);
        ScreenScript script;
        TBillingForm form;
        open(form, QStringLiteral("JONES"));
        // The picker: nothing is re-read while it is open, and its choice is shown.
        script.onDialog<TClientListForm>([&](TClientListForm &picker) {
            QCOMPARE(picker.iCoyCode, 1);
            QVERIFY(picker.SelectButton->isVisible() && picker.SelectButton->isEnabled());
            QCOMPARE(picker.DBGrid1->cellText(0, 0), QStringLiteral("SMITH"));
            // The rename is a probe. If the form read its company again while the picker was open
            // or just after, the title would change; it must still show the old name when the
            // choice has been taken.
            app.setCompany({{"BUSNAME", "Renamed Ltd"}});
            picker.SelectButton->click();
        });
        form.CustPickBtn->click();
        QCOMPARE(form.sCliCode, QStringLiteral("SMITH"));
        QCOMPARE(form.windowTitle(), QStringLiteral("Invoicing for: Kauri Joinery Ltd"));

        // "New": the customer saved is shown.
        script.onDialog<TNewClientForm>([](TNewClientForm &entry) {
            QCOMPARE(entry.iCoyCode, 1);
            QVERIFY(entry.bAdding);
            // Key clicks need the entry window active and the box focused. Tab then leaves the
            // box, so whatever the form does on leaving a field happens before Save is clicked.
            for (auto [box, text] : {std::pair{entry.CodeEdit, "WATENE"}, std::pair{entry.LastNameEdit, "Watene"}}) {
                QApplication::setActiveWindow(&entry);
                box->setFocus();
                QTest::keyClicks(box, QString::fromLatin1(text));
                QTest::keyClick(box, Qt::Key_Tab);
            }
            entry.SaveBtn->click();
        });
        form.NewCustBtn->click();
        QCOMPARE(form.sCliCode, QStringLiteral("WATENE"));
        // Coming back from "New" does refresh the form, so the name changed during the picker step
        // appears now.
        QCOMPARE(form.windowTitle(), QStringLiteral("Invoicing for: Renamed Ltd"));

        // The contact picker chooses the addressee while a header is added.
        app.insert("CONTACTS", {{"COYCODE", 1}, {"CLIENTCOY", "WATENE-1"}, {"CLICODE", "WATENE"}, {"CONTCODE", "MERE"},
                                {"FIRSTNAME", "Mere"}, {"LASTNAME", "Watene"}});
        // An addressee can be picked from here only while a header is added or edited; in browsing
        // the button is off.
        QVERIFY(!form.ContactPickBtn->isEnabled());
        form.AddBtn->click();
        script.onDialog<TContactListForm>([](TContactListForm &picker) {
            QCOMPARE(picker.windowTitle(), QStringLiteral("Contacts of : WATENE   Watene"));
            QCOMPARE(picker.sClientCoy, QStringLiteral("WATENE-1"));
            QVERIFY(picker.SelectButton->isEnabled());
            QCOMPARE(picker.DBGrid1->rowCount(), 1);
            picker.SelectButton->click();
            QCOMPARE(picker.CodeHolder, QStringLiteral("MERE"));
        });
        form.ContactPickBtn->click();
        QCOMPARE(form.ContactEdit->text(), QStringLiteral("Mere Watene"));
        form.SaveBtn->click();
        // The contact was chosen before the header was saved, and must be stored under the number
        // that Add took: 1000 on the counter gives 1001.
        QCOMPARE(app.count("LQINVCON", "CLIENTCOY = 'WATENE-1' AND CONCODE = 'MERE' AND INVNUM = '1001'"), 1);

        // The register and the invoice notes.
        script.onDialog<TCustomerForm>([](TCustomerForm &customers) {
            QCOMPARE(customers.iCoyCode, 1);
            customers.close();
        });
        form.MaintCustBtn->click();
        script.onDialog<TInvoiceNotesForm>([](TInvoiceNotesForm &notes) {
            QCOMPARE(notes.iCoyCode, 1);
            QVERIFY(notes.sType.isEmpty());
            notes.close();
        });
        form.InvNotesBtn->click();
        // The list shows the five windows in the order opened, so a click that opened nothing or
        // the wrong window is caught here.
        QCOMPARE(script.dialogsRun(), (QStringList{"TClientListForm", "TNewClientForm", "TContactListForm",
                                                   "TCustomerForm", "TInvoiceNotesForm"}));
    }

    // ---- showing an invoice

    void showingInvoices()
    {
        // Steps through SMITH's three invoices and back to the first. The way back matters as much
        // as the way there: captions and buttons changed for the coupon must return to those of an
        // ordinary invoice.
        AppDatabase app;
        invtest::seedCompanies(app);
        addSmithInvoices(app);
        // Marks the second invoice as foreign and zero rated, so that moving on to it has to bring
        // up the currency box and tick CheckBox1.
        app.update("LQINVOICE", "INVOICENO = ?", {"1002"}, {{"FORCURR", "USD"}, {"ZERORATED", 1}});
        ScreenScript script;
        TBillingForm form;
        open(form);
        QCOMPARE(form.InvNoEdit->text(), QStringLiteral("1001"));
        QCOMPARE(form.TotalEdit->text(), QStringLiteral("115.00"));
        QCOMPARE(form.GSTEdit->text(), QStringLiteral("15.00"));
        // Total less GST: 115.00 - 15.00 = 100.00.
        QCOMPARE(form.ExclEdit->text(), QStringLiteral("100.00"));
        QCOMPARE(form.Edit2->text(), QStringLiteral("PO-17"));
        QCOMPARE(form.DescEdit->text(), QStringLiteral("Kitchen joinery"));
        QCOMPARE(form.DueDatePicker->date(), QDate(2024, 6, 20));
        QCOMPARE(form.InvDatePicker->date(), QDate(2024, 5, 10));
        QCOMPARE(form.OrderNoLabel->text(), QStringLiteral("Order Number :"));
        QCOMPARE(form.InvDateLabel->text(), QStringLiteral("Entered date:"));
        // Nothing has been paid, so the whole 115.00 is still to pay.
        QCOMPARE(form.OwingLabel->text(), QStringLiteral("To pay:  115.00"));
        QVERIFY(form.ForCurrCheck->isHidden());
        QCOMPARE(form.DBGrid1->rowCount(), 1);
        QCOMPARE(form.DBGrid1->rowTexts(0), (QStringList{"Coach bolts", "", "0.00", "3.00", "115.00"}));
        QVERIFY(!form.DBGrid1->isHidden());

        form.InvNavigator->press(ui::Navigator::Next);
        QCOMPARE(form.InvNoEdit->text(), QStringLiteral("1002"));
        QVERIFY(!form.ForCurrCheck->isHidden());
        QVERIFY(form.ForCurrCheck->isChecked());
        QCOMPARE(form.ForCurrCheck->text(), QStringLiteral("Foreign currency set to USD"));
        QVERIFY(!form.ForeignInvoiceBtn->isHidden());
        QVERIFY(form.CheckBox1->isChecked());
        // The amount is zero, and so the label speaks of an incomplete invoice instead of an
        // amount to pay.
        QCOMPARE(form.OwingLabel->text(), QStringLiteral("Invoice is incomplete."));
        QVERIFY(form.DetailsGroup->isEnabled());

        form.InvNavigator->press(ui::Navigator::Next);
        // Status "C" switches the window over to a coupon: the group title and field captions
        // change, Pay goes away, and lines and deletion are off.
        QVERIFY(form.bCrNote);
        QCOMPARE(form.InvoiceGroup->title(), QStringLiteral("  Credit coupon  "));
        QCOMPARE(form.OrderNoLabel->text(), QStringLiteral("Card id.:"));
        QCOMPARE(form.Edit2->text(), QStringLiteral("CARD-9"));
        QCOMPARE(form.StatusLabel->text(), QStringLiteral("Credit coupon."));
        QCOMPARE(form.RedeemedLabel->text(), QStringLiteral("Redeemed to date : 20.00"));
        QCOMPARE(form.DueDateLabel->text(), QStringLiteral("Expires on:"));
        QCOMPARE(form.InvDateLabel->text(), QStringLiteral("Created on:"));
        QCOMPARE(form.InvNoLabel->text(), QStringLiteral("Coupon No.:"));
        QCOMPARE(form.TotalLabel->text(), QStringLiteral("Redemption :"));
        QCOMPARE(form.InvoiceBtn->text(), QStringLiteral("Print"));
        QVERIFY(form.PayBtn->isHidden());
        QVERIFY(!form.DetailsGroup->isEnabled());
        QVERIFY(!form.DeleteBtn->isEnabled());
        // Edit can still be clicked on a coupon, but must answer with a message and leave the form
        // browsing.
        form.EditBtn->click();
        QCOMPARE(script.lastText(), QStringLiteral("Credit coupon!  You may not modify this."));
        QVERIFY(form.bBrowsing);
        // The delete button is off here, so the method is called directly to see that it refuses
        // by itself.
        form.DeleteInvoice();
        QCOMPARE(script.lastText(), QStringLiteral("Credit note! May not be deleted."));

        form.InvNavigator->press(ui::Navigator::First);
        QCOMPARE(form.InvoiceGroup->title(), QStringLiteral(" Invoice  "));
        QCOMPARE(form.InvoiceBtn->text(), QStringLiteral("Invoice"));
        QVERIFY(!form.PayBtn->isHidden());
    }

    void aCustomerWithoutInvoicesShowsFreshFields()
    {
        // SMITH has no invoices yet, so there is no header to show. The fields must then hold
        // starting values instead of those of an earlier invoice: today's date, the due date
        // worked out from it, and zero amounts.
        AppDatabase app;
        invtest::seedCompanies(app);
        ScreenScript script;
        TBillingForm form;
        open(form);
        QVERIFY(form.InvNoEdit->text().isEmpty());
        QCOMPARE(form.InvDatePicker->date(), QDate::currentDate());
        QCOMPARE(form.DueDatePicker->date(), invoicing::defaultDueDate(QDate::currentDate()));
        QCOMPARE(form.TotalEdit->text(), QStringLiteral("0.00"));
        QCOMPARE(form.GSTEdit->text(), QStringLiteral("0.00"));
        QCOMPARE(form.ExclEdit->text(), QStringLiteral("0.00"));
        QCOMPARE(form.OwingLabel->text(), QStringLiteral("No invoice."));
        QVERIFY(form.DBGrid1->isHidden());
        QVERIFY(!form.DetailsGroup->isEnabled());
        QVERIFY(!form.RetainCheck->isChecked());
        // Edit and delete stay harmless without a header: each gives its message, and the one for
        // deleting comes without a beep.
        form.EditBtn->click();
        QCOMPARE(script.lastText(), QStringLiteral("No invoice to edit.  Click Add to create one."));
        form.DeleteInvoice();
        QCOMPARE(script.messages().last().text, QStringLiteral("Nothing to delete."));
        QCOMPARE(script.messages().last().beeps, 0);
    }

    void noCustomersAtAll()
    {
        // Uses setCompany() without seedCompanies(), so the company exists but has no customers.
        // Add must refuse before it takes a number, which the counter still at 0 proves.
        AppDatabase app;
        app.setCompany({{"BUSNAME", "Empty Ltd"}});
        ScreenScript script;
        TBillingForm form;
        open(form);
        QVERIFY(form.CustomerLabel->text().isEmpty());
        form.AddBtn->click();
        QCOMPARE(script.texts(), QStringList{"Create a customer before attempting to create an invoice."});
        QVERIFY(form.bBrowsing);
        QCOMPARE(app.value("LQCNTRL", "LASTINV").toDouble(), 0.0);
    }

    // ---- adding, saving and cancelling

    void addTakesANumberAtOnceAndCancelKeepsItUsed()
    {
        // Add raises the counter in LQCNTRL at once, from 1000 to 1001, before there is a header.
        // Two desktops adding at the same time thus do not share a number, and the price is a gap:
        // after a cancel the next Add gets 1002.
        AppDatabase app;
        invtest::seedCompanies(app);
        ScreenScript script;
        TBillingForm form;
        open(form);
        // F2 does what the Add button does and F5 what Cancel does; the test uses both ways.
        QTest::keyClick(&form, Qt::Key_F2);
        QVERIFY(form.bAdding);
        QCOMPARE(form.InvNoEdit->text(), QStringLiteral("1001"));
        QCOMPARE(app.value("LQCNTRL", "LASTINV", "COYCODE = ?", {1}).toDouble(), 1001.0);
        QCOMPARE(form.OrderNoLabel->text(), QStringLiteral("Order No.:"));
        QVERIFY(form.DBGrid1->isHidden());
        QVERIFY(!form.Edit2->isReadOnly());
        QVERIFY(form.Edit2->hasFocus());
        QTest::keyClick(&form, Qt::Key_F5);
        QVERIFY(form.bBrowsing);
        // The cancelled header left no row, although its number stays used.
        QCOMPARE(app.count("LQINVOICE"), 0);
        form.AddBtn->click();
        QCOMPARE(form.InvNoEdit->text(), QStringLiteral("1002"));
        // A description left in sJobDesc must fill the description of the next header that is
        // added.
        form.sJobDesc = QStringLiteral("From the job");
        form.CancelBtn->click();
        form.AddBtn->click();
        QCOMPARE(form.DescEdit->text(), QStringLiteral("From the job"));
        QVERIFY(script.texts().isEmpty());
    }

    void savingANewHeader()
    {
        // Checks the stored header and debtor row as well as what the window shows after saving,
        // then edits the same header to see that a second save updates it.
        AppDatabase app;
        invtest::seedCompanies(app);
        ScreenScript script;
        TBillingForm form;
        open(form);
        form.AddBtn->click();
        QTest::keyClicks(form.Edit2, QStringLiteral("PO-9"));
        QTest::keyClicks(form.DescEdit, QStringLiteral("Stairs"));
        // The due date is set before the invoice date, and both must be stored as chosen: changing
        // the invoice date may not move the due date already picked.
        form.DueDatePicker->setDate(QDate(2024, 9, 20));
        form.InvDatePicker->setDate(QDate(2024, 8, 2));
        form.CheckBox1->setChecked(true);
        QTest::keyClick(&form, Qt::Key_F4);
        QVERIFY(form.bBrowsing);
        QVERIFY(script.texts().isEmpty());
        // value(0) gives an empty map when there is no row, so a save that wrote nothing fails the
        // comparisons below instead of crashing the test.
        const QVariantMap h = app.rows("LQINVOICE").value(0);
        QCOMPARE(h["INVOICENO"].toString(), QStringLiteral("1001"));
        QCOMPARE(h["CLIJOBNO"].toString(), QStringLiteral("PO-9"));
        QCOMPARE(h["DESC"].toString(), QStringLiteral("Stairs"));
        QCOMPARE(h["DUEDATE"].toDate(), QDate(2024, 9, 20));
        QCOMPARE(h["INVDATE"].toDate(), QDate(2024, 8, 2));
        QCOMPARE(h["ZERORATED"].toInt(), 1);
        // A new header gets its debtor row at once, with amount 0, under the same key as the
        // invoice: number, customer and company.
        QCOMPARE(app.count("DEBTORS", "INVCLILNK = ? AND AMOUNT = 0", {"1001-SMITH-1"}), 1);
        QCOMPARE(form.InvNoEdit->text(), QStringLiteral("1001"));
        QCOMPARE(form.TotalEdit->text(), QStringLiteral("0.00"));
        QVERIFY(!form.DBGrid1->isHidden());
        QCOMPARE(form.DBGrid1->rowCount(), 0);
        QCOMPARE(form.OwingLabel->text(), QStringLiteral("Invoice is incomplete."));
        QVERIFY(form.Edit2->isReadOnly());

        // Edit and save again: the changes go to the same header.
        QTest::keyClick(&form, Qt::Key_F3);
        QVERIFY(form.bEditing);
        QCOMPARE(form.OrderNoLabel->text(), QStringLiteral("Order No.:"));
        // Selecting the text first makes the typed keys replace it instead of adding to it.
        form.DescEdit->selectAll();
        QTest::keyClicks(form.DescEdit, QStringLiteral("Stairs and rails"));
        form.SaveBtn->click();
        QCOMPARE(app.count("LQINVOICE"), 1);
        QCOMPARE(app.value("LQINVOICE", "DESC").toString(), QStringLiteral("Stairs and rails"));
        // The edit must reuse the debtor row too; a second one would make the customer owe the
        // invoice twice.
        QCOMPARE(app.count("DEBTORS"), 1);
    }

    void saveRefusalsKeepTheEntries()
    {
        // The counter still stands at 1000, so Add offers 1001, the number that JONES's header
        // already holds. The keys 1001-JONES-1 and 1001-SMITH-1 differ, which shows that the check
        // goes by the number within the company and not by the key.
        AppDatabase app;
        invtest::seedCompanies(app);
        Invoice taken;  // another desktop's header already holds 1001
        taken.cliCode = QStringLiteral("JONES");
        invtest::addInvoice(app, taken);
        ScreenScript script;
        TBillingForm form;
        open(form);
        form.AddBtn->click();
        QTest::keyClicks(form.DescEdit, QStringLiteral("Stairs"));
        form.SaveBtn->click();
        QCOMPARE(script.texts(), QStringList{"Cannot save, this is a duplicate invoice number."});
        QCOMPARE(script.messages().front().beeps, 1);
        // The form stays in adding mode with the text typed, so the user loses nothing by the
        // refusal.
        QVERIFY(form.bAdding);
        QCOMPARE(form.DescEdit->text(), QStringLiteral("Stairs"));
        QCOMPARE(form.InvNoEdit->text(), QStringLiteral("1001"));
        QCOMPARE(app.count("LQINVOICE", "CLICODE = 'SMITH'"), 0);
        // Leaving is refused until the header is saved or cancelled.
        form.close();
        QVERIFY(form.isVisible());
        QCOMPARE(script.lastText(), QStringLiteral("Cannot exit...cancel or save first!"));
        // The form cannot be closed while a header is being added, so the test ends that mode
        // first.
        form.CancelBtn->click();
    }

    void aClosedCustomerGetsNoNewInvoice()
    {
        // Tries the button and the F2 key, as both must be refused: the message comes twice. The
        // counter stays at 1000, so the refusal comes before a number is taken.
        AppDatabase app;
        invtest::seedCompanies(app);
        ScreenScript script;
        TBillingForm form;
        open(form, QStringLiteral("JONES"));
        form.AddBtn->click();
        QTest::keyClick(&form, Qt::Key_F2);
        QCOMPARE(script.texts(), (QStringList{"This customer is closed. No more invoices may be added.",
                                              "This customer is closed. No more invoices may be added."}));
        QCOMPARE(script.messages().front().beeps, 2);
        QVERIFY(form.bBrowsing);
        QCOMPARE(app.value("LQCNTRL", "LASTINV", "COYCODE = ?", {1}).toDouble(), 1000.0);
    }

    void anInvoiceInAFinalisedGstReturnIsNotEdited()
    {
        // gstCalc 1 marks the invoice as part of a finalised GST return. Editing, deleting and
        // adding a line must each be refused with the same text, since a change would put the
        // invoice at odds with the return.
        AppDatabase app;
        invtest::seedCompanies(app);
        Invoice inv;
        inv.gstCalc = 1;
        invtest::addInvoice(app, inv);
        ScreenScript script;
        TBillingForm form;
        open(form);
        form.EditBtn->click();
        QCOMPARE(script.lastText(), invoicing::gstSettledText());
        QVERIFY(form.bBrowsing);
        form.DeleteInvoice();
        QCOMPARE(script.lastText(), invoicing::gstSettledText());
        // This editor fails the test if it is called, so AddDetails() has to refuse before it asks
        // for an editor.
        form.setLineEditor([](const invoicing::LineEditorRequest &) { QFAIL("no editor on a settled invoice"); });
        form.AddDetails();
        QCOMPARE(script.lastText(), invoicing::gstSettledText());
    }

    // ---- the job invoice

    void aJobInvoiceFoundByItsBarCodeCollectsLabour()
    {
        // Follows a job invoice from typing the bar code to collecting the labour, then adds a
        // second header to try an order number that is no job and the job picker.
        AppDatabase app;
        invtest::seedCompanies(app);
        invtest::seedJob(app);
        ScreenScript script;
        TBillingForm form;
        open(form);
        QVERIFY(form.UpdateLabourBtn->isHidden());
        form.AddBtn->click();
        QVERIFY(form.JobPickBtn->isVisibleTo(&form));
        // The bar code is looked up as it is typed. Once JB77 is complete, the box must show the
        // job number SMITH-1 in its place, and the description comes from the job.
        QTest::keyClicks(form.Edit2, QStringLiteral("JB77"));
        QCOMPARE(form.Edit2->text(), invtest::kJobNo);
        QCOMPARE(form.DescEdit->text(), QStringLiteral("Deck repairs"));
        QCOMPARE(form.OrderNoLabel->text(), QStringLiteral("Job card :"));
        QVERIFY(form.bIsJob);
        QVERIFY(form.UpdateLabourBtn->isVisibleTo(&form));
        // Visible, since this is a job invoice, but off until the header is saved: the labour
        // lines need an invoice to go to.
        QVERIFY(!form.UpdateLabourBtn->isEnabled());
        form.SaveBtn->click();
        // The link to the job is its number followed by the company, SMITH-1 and 1. The job's
        // ITEMID goes to ACCTNO.
        QCOMPARE(app.value("LQINVOICE", "CLIJOBCOY").toString(), QStringLiteral("SMITH-1-1"));
        QCOMPARE(app.value("LQINVOICE", "ACCTNO").toString(), QStringLiteral("REG-ABC"));
        QVERIFY(form.UpdateLabourBtn->isEnabled());
        form.UpdateLabourBtn->click();
        QVERIFY2(script.texts().isEmpty(), qPrintable(script.texts().join('\n')));
        // The two unbilled entries make one line: 150.00 + 80.00 = 230.00 for 3 + 2 = 5 hours.
        // Prices in company 1 include GST, so the GST is 230 x 15 / 115 = 30.00. The entry already
        // billed for 45.00 is left out.
        QCOMPARE(form.TotalEdit->text(), QStringLiteral("230.00"));
        QCOMPARE(form.GSTEdit->text(), QStringLiteral("30.00"));
        QCOMPARE(form.DBGrid1->rowTexts(0), (QStringList{"Labour", "", "0.00", "5.00", "230.00"}));
        QCOMPARE(form.OwingLabel->text(), QStringLiteral("To pay:  230.00"));
        QVERIFY(form.UpdateLabourBtn->isHidden());

        // Editing a job invoice leaves its job card alone.
        form.EditBtn->click();
        // The job card cannot be changed once the invoice exists, because the job key and the
        // labour collected belong to it.
        QVERIFY(form.Edit2->isReadOnly());
        QCOMPARE(form.OrderNoLabel->text(), QStringLiteral("Job card :"));
        form.CancelBtn->click();

        // A typed order number that is no job is a plain order number.
        form.AddBtn->click();
        QTest::keyClicks(form.Edit2, QStringLiteral("PO-1"));
        QVERIFY(!form.bIsJob);
        QCOMPARE(form.OrderNoLabel->text(), QStringLiteral("Order No. :"));
        // The job picker lists the customer's jobs; the job chosen is found as a typed one is.
        QVERIFY(form.JobPickBtn->isEnabled());
        // The first visit to the picker leaves without a choice, and the typed PO-1 must stay. The
        // second selects the job, which must then be treated like a typed one.
        script.onDialog<TListJobsForm>([](TListJobsForm &jobs) {
            QCOMPARE(jobs.iCoyCode, 1);
            QCOMPARE(jobs.sClientCoy, QStringLiteral("SMITH-1"));
            jobs.ExitBtn->click();
        });
        form.JobPickBtn->click();
        QCOMPARE(form.Edit2->text(), QStringLiteral("PO-1"));
        script.onDialog<TListJobsForm>([](TListJobsForm &jobs) {
            QVERIFY(jobs.SelectBtn->isEnabled());
            jobs.SelectBtn->click();
        });
        form.JobPickBtn->click();
        QCOMPARE(form.Edit2->text(), invtest::kJobNo);
        QVERIFY(form.bIsJob);
        QCOMPARE(form.OrderNoLabel->text(), QStringLiteral("Job card :"));
        form.CancelBtn->click();
    }

    // ---- the addressee and the comment

    void theAddresseeOfAnInvoice()
    {
        // An invoice has at most one addressee, kept as a row in LQINVCON. The test chooses,
        // replaces, loses and clears it, and counts the rows after these steps, because a stale
        // row would not show in the window.
        AppDatabase app;
        invtest::seedCompanies(app);
        addSmithInvoices(app);
        app.insert("CONTACTS", {{"COYCODE", 1}, {"CLIENTCOY", "SMITH-1"}, {"CLICODE", "SMITH"}, {"CONTCODE", "ANN"},
                                {"FIRSTNAME", "Ann"}, {"LASTNAME", "Smith"}});
        app.insert("CONTACTS", {{"COYCODE", 1}, {"CLIENTCOY", "SMITH-1"}, {"CLICODE", "SMITH"}, {"CONTCODE", "TOM"},
                                {"FIRSTNAME", "Tom"}, {"LASTNAME", "Smith"}});
        ScreenScript script;
        TBillingForm form;
        open(form);
        // The choice is made while browsing and is stored straight away, without a save.
        form.chooseContact(QStringLiteral("ANN"));
        QCOMPARE(form.ContactEdit->text(), QStringLiteral("Ann Smith"));
        QCOMPARE(app.count("LQINVCON", "INVNUM = '1001' AND CONCODE = 'ANN' AND INVCLIENT = '1001-SMITH'"), 1);
        form.chooseContact(QStringLiteral("TOM"));
        // The second choice replaces the first: still one row, now for TOM.
        QCOMPARE(app.count("LQINVCON"), 1);
        QCOMPARE(app.value("LQINVCON", "CONCODE").toString(), QStringLiteral("TOM"));
        // Moving to the next invoice and back makes the form read the addressee from the database,
        // so what it shows is not just left over in the box.
        form.InvNavigator->press(ui::Navigator::Next);
        QVERIFY(form.ContactEdit->text().isEmpty());
        form.InvNavigator->press(ui::Navigator::First);
        QCOMPARE(form.ContactEdit->text(), QStringLiteral("Tom Smith"));
        QCOMPARE(form.previousContact(), QStringLiteral("TOM"));

        // A contact no longer on file: the invoice no longer names it.
        app.database().exec(QStringLiteral("DELETE FROM CONTACTS WHERE CONTCODE = 'TOM'"));
        // Showing the invoice again is what clears the link: the contact is not found, so the box
        // is emptied and the row in LQINVCON is removed.
        form.InvNavigator->press(ui::Navigator::Next);
        form.InvNavigator->press(ui::Navigator::First);
        QVERIFY(form.ContactEdit->text().isEmpty());
        QCOMPARE(app.count("LQINVCON"), 0);

        // Emptying the field while editing removes the addressee.
        form.chooseContact(QStringLiteral("ANN"));
        form.EditBtn->click();
        form.ContactEdit->selectAll();
        QTest::keyClick(form.ContactEdit, Qt::Key_Delete);
        // The row is gone as soon as the box is empty, before Save. The check after saving sees to
        // it that Save does not write it back.
        QCOMPARE(app.count("LQINVCON"), 0);
        form.SaveBtn->click();
        QCOMPARE(app.count("LQINVCON"), 0);
        QVERIFY(script.texts().isEmpty());
    }

    void theCommentIsRetainedInItsFile()
    {
        // The comment is kept in InvComments.ini, in a section named after the invoice number, and
        // not in the database. The tick box decides whether it is kept there.
        AppDatabase app;
        invtest::seedCompanies(app);
        addSmithInvoices(app);
        ScreenScript script;
        TBillingForm form;
        open(form);
        QTest::keyClicks(form.CommentEdit, QStringLiteral("Deliver after 3pm"));
        form.RetainCheck->click();
        const ini::IniFile comments(app.dataPath(QStringLiteral("InvComments.ini")));
        QCOMPARE(comments.readString(QStringLiteral("1001"), QStringLiteral("Comment")), QStringLiteral("Deliver after 3pm"));
        // The next invoice has no section of its own, so the comment and the tick of the first
        // must not be carried over to it.
        form.InvNavigator->press(ui::Navigator::Next);
        QVERIFY(form.CommentEdit->text().isEmpty());
        QVERIFY(!form.RetainCheck->isChecked());
        form.InvNavigator->press(ui::Navigator::First);
        QCOMPARE(form.CommentEdit->text(), QStringLiteral("Deliver after 3pm"));
        QVERIFY(form.RetainCheck->isChecked());
        // Taking the tick away removes the whole section and empties the box.
        form.RetainCheck->click();
        QVERIFY(form.CommentEdit->text().isEmpty());
        QVERIFY(!comments.sectionExists(QStringLiteral("1001")));
    }

    // ---- lines

    void addAndEditLineRefusalsAndTheEditorChosen()
    {
        // Uses an editor that records each request instead of opening a window. The number of
        // requests tells whether a click reached the editor or was refused before it.
        AppDatabase app;
        invtest::seedCompanies(app);
        addSmithInvoices(app);
        ScreenScript script;
        TBillingForm form;
        open(form);
        QVERIFY(form.AddLineBtn->isEnabled());
        QVERIFY(form.EditLineBtn->isEnabled());
        QVERIFY(form.TextBtn->isEnabled());

        QList<invoicing::LineEditorRequest> requests;
        form.setLineEditor([&](const invoicing::LineEditorRequest &r) {
            requests << r;
            // As the editor would: a line raises the header.
            app.update("LQINVOICE", "INVOICENO = '1001'", {}, {{"INVAMOUNT", 230.0}, {"INVGST", 30.0}});
        });
        QVERIFY(form.AddLineBtn->isEnabled());
        // F10 adds a line and F11 edits one, like the two buttons.
        QTest::keyClick(&form, Qt::Key_F10);
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0].editor, Editor::Invoice);
        QCOMPARE(requests[0].sActType, QStringLiteral("ADD"));
        QCOMPARE(requests[0].sCliCode, QStringLiteral("SMITH"));
        QVERIFY(!requests[0].bBilled);
        // The recorded editor changed the header alone. When it returns, the form must read the
        // header again, 230.00 - 30.00 = 200.00 without GST, and bring the debtor row up to the
        // same amount.
        QCOMPARE(form.TotalEdit->text(), QStringLiteral("230.00"));
        QCOMPARE(form.ExclEdit->text(), QStringLiteral("200.00"));
        QCOMPARE(app.value("DEBTORS", "AMOUNT", "INVOICENO = 1001").toDouble(), 230.0);

        QTest::keyClick(&form, Qt::Key_F11);
        QCOMPARE(requests.size(), 2);
        QCOMPARE(requests[1].sActType, QStringLiteral("ED"));
        QVERIFY(requests[1].sJobNo.isEmpty());

        // With payments the editor edits a billed line and adding is refused.
        app.update("DEBTORS", "INVOICENO = 1001", {}, {{"AMTPAID", 10.0}});
        // The payment was written behind the form's back, and the activation makes it read the
        // debtor row again before the next click.
        form.raiseActivation();
        form.EditLineBtn->click();
        QVERIFY(requests[2].bBilled);
        form.AddLineBtn->click();
        QCOMPARE(script.lastText(), QStringLiteral("You cannot add to this invoice. Payments have already been made!"));
        // Still three: the refused Add did not reach the editor.
        QCOMPARE(requests.size(), 3);

        // An invoice without lines, and one built from job ledgers.
        form.InvNavigator->press(ui::Navigator::Next);
        form.EditLineBtn->click();
        QCOMPARE(script.lastText(), QStringLiteral("Please click Add (F10) to create a new line."));
        // LINKCODE "JC" marks an invoice built from job ledgers, whose lines may be neither added
        // to nor edited.
        app.update("LQINVOICE", "INVOICENO = '1002'", {}, {{"LINKCODE", "JC"}});
        form.raiseActivation();
        form.AddLineBtn->click();
        QCOMPARE(script.lastText(), QStringLiteral("This invoice cannot be added to.  It was created from Job Costing ledger entries."));
        // Only the number is given; customer SMITH and company 1 come from the defaults, which
        // makes the key that of invoice 1002. The line is needed so that Edit gets past the
        // refusal for an invoice without lines.
        invtest::addLine(app, {QStringLiteral("1002")}, {1, "x", {}, {}, 1.0, 1.0, 0.0});
        form.raiseActivation();
        form.EditLineBtn->click();
        QCOMPARE(script.lastText(), QStringLiteral("This invoice was created from job ledgers.  Cannot edit!"));
        QCOMPARE(requests.size(), 3);
    }

    // "edited" is the type passed on when a line is edited: GEN for a line without a type, EMP for
    // E, PLT for P, and an empty text for J.
    void theJobCostingEditorForAJobInvoice_data()
    {
        QTest::addColumn<QString>("detType");
        QTest::addColumn<QString>("edited");
        QTest::newRow("a general line") << "" << "GEN";
        QTest::newRow("a labour line") << "E" << "EMP";
        QTest::newRow("a plant line") << "P" << "PLT";
        QTest::newRow("collected labour") << "J" << "";
    }
    void theJobCostingEditorForAJobInvoice()
    {
        // A job invoice must be handed to the job costing editor, for adding and for editing
        // alike. The line is stored with the row's type before the form opens, so it is the
        // current line when the buttons are clicked.
        QFETCH(QString, detType);
        AppDatabase app;
        invtest::seedCompanies(app);
        invtest::seedJob(app);
        Invoice job;
        job.orderNo = invtest::kJobNo;
        job.jobKey = QStringLiteral("SMITH-1-1");
        invtest::addInvoice(app, job);
        invtest::addLine(app, job, {1, "Line", {}, detType, 1.0, 10.0, 0.0});
        ScreenScript script;
        TBillingForm form;
        QList<invoicing::LineEditorRequest> requests;
        form.setLineEditor([&](const invoicing::LineEditorRequest &r) { requests << r; });
        open(form);
        form.AddLineBtn->click();
        form.EditLineBtn->click();
        QCOMPARE(requests.size(), 2);
        QCOMPARE(requests[0].editor, Editor::JobCosting);
        // Adding passes on the current line's stored code, while editing passes the translated
        // type: for a labour line the first request has E and the second EMP.
        QCOMPARE(requests[0].sDetType, detType);
        QCOMPARE(requests[1].editor, Editor::JobCosting);
        QTEST(requests[1].sDetType, "edited");
        QCOMPARE(requests[1].sJobNo, invtest::kJobNo);
        QVERIFY(!requests[1].bBilled);
        const invoicing::InvoiceContext c = form.invoiceContext();
        QVERIFY(c.bIsJob);
        QCOMPARE(c.orderNo, invtest::kJobNo);
        QCOMPARE(c.invoiceKey, job.key());
        QCOMPARE(c.totalDue, QStringLiteral("0.00"));
        QCOMPARE(c.dataFolder(), app.dataFolder());
        QVERIFY(c.lineRecNo != 0);
        // The context points to the form's own table, not to a copy, so it may be used only while
        // the form exists.
        QCOMPARE(c.InvDetTable, &form.InvDetTable);
    }

    void deletingALineInTheWindow()
    {
        AppDatabase app;
        invtest::seedCompanies(app);
        addSmithInvoices(app);
        invoicing::InvoiceLineTexts(app.dataFolder(), 1).write(QStringLiteral("1001"), 1, {QStringLiteral("Galvanised")});
        ScreenScript script;
        TBillingForm form;
        open(form);
        QTest::keyClick(&form, Qt::Key_F12);
        QVERIFY(script.texts().isEmpty());
        QCOMPARE(form.TotalEdit->text(), QStringLiteral("0.00"));
        QCOMPARE(form.DBGrid1->rowCount(), 0);
        // The three bolts return to the shelf: 10 + 3 = 13 on hand. The second figure, ITEMSOLD,
        // stays at 4.
        QCOMPARE(invtest::stockOf(app, "BOLT"), std::make_pair(13.0, 4.0));
        QCOMPARE(form.OwingLabel->text(), QStringLiteral("Invoice is incomplete."));
        QCOMPARE(invoicing::InvoiceLineTexts(app.dataFolder(), 1).read(QStringLiteral("1001"), 1), QStringList{});
        // A second deletion finds no line and must say so with one beep, leaving the invoice as it
        // is.
        form.DeleteLineBtn->click();
        QCOMPARE(script.texts(), QStringList{"There are no details to delete!"});
        QCOMPARE(script.messages().front().beeps, 1);
    }

    void aClothingShopSaysWhichPieceCameBack()
    {
        // With CLOTHING set and the item marked HASITEMS, returned stock has to be booked to a
        // single piece. Deleting the line therefore opens a prompt, and both the item and the
        // piece must be raised.
        AppDatabase app;
        invtest::seedCompanies(app);
        addSmithInvoices(app);
        app.createTable(QStringLiteral("HXGLOBAL"));
        app.insert("HXGLOBAL", {{"COYCODE", 1}, {"CLOTHING", 1}});
        app.update("MATERIALS", "MATCODE = 'BOLT' AND COYCODE = 1", {}, {{"HASITEMS", 1}});
        app.insert("STKITEMS", {{"COYCODE", 1}, {"STKCODE", "BOLT"}, {"ITEMCODE", "BOLT-1"}, {"EDITION", "CLSH"},
                                {"BARCODE", "B1"}, {"ITEMDESC", "Coach bolt, short"}, {"ITEMSTKD", 1.0}, {"SOLD", 1}});
        ScreenScript script;
        script.onDialog<TItemsPromptForm>([](TItemsPromptForm &prompt) {
            QCOMPARE(prompt.sAction, QStringLiteral("RETURN"));
            QCOMPARE(prompt.sMatCode, QStringLiteral("BOLT"));
            QCOMPARE(prompt.windowTitle(), QStringLiteral("Returning item BOLT Coach bolt to stock."));
            QCOMPARE(prompt.edQty->text(), QStringLiteral("3.00"));
            // Accepts the quantity offered, the 3.00 units of the deleted line.
            prompt.ActionBtn->click();
        });
        TBillingForm form;
        open(form);
        QTest::keyClick(&form, Qt::Key_F12);
        QCOMPARE(script.dialogsRun(), QStringList{"TItemsPromptForm"});
        QCOMPARE(invtest::stockOf(app, "BOLT"), std::make_pair(13.0, 4.0));
        // The piece goes from 1 to 1 + 3 = 4 in stock. Its SOLD was 1, and although three come
        // back it ends at 0 and not at -2.
        QCOMPARE(app.value("STKITEMS", "ITEMSTKD", "BARCODE = 'B1'").toDouble(), 4.0);
        QCOMPARE(app.value("STKITEMS", "SOLD", "BARCODE = 'B1'").toLongLong(), qint64(0));
    }

    // A receipt recorded on another desktop after the invoice was shown: the window still
    // shows nothing paid, and the routine refuses the line's deletion from what is stored.
    void aLineOfAPaidInvoiceStays()
    {
        AppDatabase app;
        invtest::seedCompanies(app);
        addSmithInvoices(app);
        ScreenScript script;
        TBillingForm form;
        open(form);
        QCOMPARE(form.OwingLabel->text(), QStringLiteral("To pay:  115.00"));
        // No activation follows, so the form still holds the old unpaid state when F12 is pressed.
        // The refusal can come only from a fresh look at the debtor row.
        app.update("DEBTORS", "INVOICENO = 1001", {}, {{"AMTPAID", 115.0}});
        QTest::keyClick(&form, Qt::Key_F12);
        QCOMPARE(script.texts(), QStringList{invoicing::invoiceHasPaymentsText()});
        QCOMPARE(app.count("INVDETAIL"), 1);
        // The refusal must come before the first change: the line is still there, the stock is
        // still 10, and the total is the same.
        QCOMPARE(invtest::stockOf(app, "BOLT"), std::make_pair(10.0, 4.0));
        QCOMPARE(form.TotalEdit->text(), QStringLiteral("115.00"));
    }

    // Ticking "Zero rated supplies" in a header edit takes the GST off the lines, the totals
    // shown and what is owing; the price including GST stays the charge.
    void zeroRatingAnInvoiceWithLines()
    {
        // Prices in company 1 include GST, so the charge of 115.00 stays while the GST goes from
        // 15.00 to 0.00, and the amount without GST rises from 100.00 to 115.00.
        AppDatabase app;
        invtest::seedCompanies(app);
        addSmithInvoices(app);
        ScreenScript script;
        TBillingForm form;
        open(form);
        QCOMPARE(form.GSTEdit->text(), QStringLiteral("15.00"));
        QTest::keyClick(&form, Qt::Key_F3);
        form.CheckBox1->setChecked(true);
        QTest::keyClick(&form, Qt::Key_F4);
        QVERIFY(script.texts().isEmpty());
        QVERIFY(form.bBrowsing);
        QCOMPARE(form.TotalEdit->text(), QStringLiteral("115.00"));
        QCOMPARE(form.GSTEdit->text(), QStringLiteral("0.00"));
        QCOMPARE(form.ExclEdit->text(), QStringLiteral("115.00"));
        // The line and the debtor row must change along with the header, or later totals taken
        // from them would bring the GST back.
        QCOMPARE(app.value("INVDETAIL", "LINEGST").toDouble(), 0.0);
        QCOMPARE(app.value("DEBTORS", "GSTAMOUNT", "INVOICENO = 1001").toDouble(), 0.0);
        QCOMPARE(form.OwingLabel->text(), QStringLiteral("To pay:  115.00"));
    }

    // ---- deleting an invoice

    void deletingAnInvoiceAsksFirst()
    {
        // The same question is answered first with No and then with Yes, so the test sees that
        // nothing goes before the answer and that everything belonging to the invoice goes after
        // it.
        AppDatabase app;
        invtest::seedCompanies(app);
        addSmithInvoices(app);
        ScreenScript script;
        TBillingForm form;
        open(form);
        // The answer is set before the key press, because the question is asked and answered while
        // the press is being handled.
        script.answer(QStringLiteral("Confirm you wish to delete this invoice."), ui::Answer::No);
        QTest::keyClick(&form, Qt::Key_F6);
        QCOMPARE(app.count("LQINVOICE"), 3);
        script.answer(QStringLiteral("Confirm you wish to delete this invoice."), ui::Answer::Yes);
        form.DeleteBtn->click();
        QCOMPARE(app.count("LQINVOICE"), 2);
        // The line goes with its header, and its three bolts are returned to stock, as when a line
        // is deleted by itself.
        QCOMPARE(app.count("INVDETAIL"), 0);
        QCOMPARE(form.InvNoEdit->text(), QStringLiteral("1002"));  // the next header of the customer
        QCOMPARE(invtest::stockOf(app, "BOLT"), std::make_pair(13.0, 4.0));

        // With payments the button is off and the deletion refused.
        app.update("DEBTORS", "INVOICENO = 1002", {}, {{"AMOUNT", 10.0}, {"AMTPAID", 10.0}});
        form.raiseActivation();
        QCOMPARE(form.OwingLabel->text(), QStringLiteral("Invoice is incomplete."));
        QVERIFY(form.bPayments && form.bAllPaid);
        QVERIFY(!form.DeleteBtn->isEnabled());
        // Called directly because the button is off: the refusal has to be in the method too,
        // where it does not depend on the button's state.
        form.DeleteInvoice();
        QCOMPARE(script.lastText(), QStringLiteral("Invoice has payments.  Cannot delete!"));
        QCOMPARE(app.count("LQINVOICE"), 2);
    }

    // ---- modes, keys, refresh and leaving

    void theModeTable()
    {
        // Compares the controls usable while browsing with those usable while editing. While a
        // header is open for editing, moving to another invoice or customer has to be impossible,
        // or the entries could end up on the wrong one.
        AppDatabase app;
        invtest::seedCompanies(app);
        addSmithInvoices(app);
        ScreenScript script;
        TBillingForm form;
        open(form);
        const QList<QWidget *> controls{form.AddBtn,      form.EditBtn,       form.SaveBtn,   form.CancelBtn,
                                        form.DeleteBtn,   form.ExitBtn,       form.InvPickBtn, form.InvNavigator,
                                        form.InvOpsBtn,   form.DeleteLineBtn, form.CustNextBtn, form.CodeSrchEdit,
                                        form.IncNotesCheck, form.InvoiceBtn};
        QCOMPARE(visibleAndEnabled(controls),
                 (QStringList{"AddBtn", "EditBtn", "DeleteBtn", "ExitBtn", "InvPickBtn", "InvNavigator", "InvOpsBtn",
                              "DeleteLineBtn", "CustNextBtn", "CodeSrchEdit", "IncNotesCheck", "InvoiceBtn"}));
        QVERIFY(form.DescEdit->isReadOnly());
        QVERIFY(!form.InvDatePicker->isEnabled());
        form.EditBtn->click();
        // Of the controls listed, just Save and Cancel remain, the two ways out of editing.
        QCOMPARE(visibleAndEnabled(controls), (QStringList{"SaveBtn", "CancelBtn"}));
        QVERIFY(!form.DescEdit->isReadOnly());
        QVERIFY(form.InvDatePicker->isEnabled());
        QVERIFY(!form.DBGrid1->isEnabled());
        // Keys of browsing do nothing now, and those of editing act.
        QTest::keyClick(&form, Qt::Key_F2);
        QTest::keyClick(&form, Qt::Key_F6);
        QVERIFY(form.bEditing);
        QTest::keyClick(&form, Qt::Key_F5);
        QVERIFY(form.bBrowsing);
        // The job picker is for a header being added or edited.
        QVERIFY(!form.JobPickBtn->isEnabled());
        QVERIFY(script.texts().isEmpty());
    }

    void theActivationRefreshAndWhenItWaits()
    {
        // Contrasts two ways back to the form. After the picker it shows the choice without
        // reading the company again; after the invoice list it reads both the company and the
        // invoice again.
        AppDatabase app;
        invtest::seedCompanies(app);
        addSmithInvoices(app);
        ScreenScript script;
        TBillingForm form;
        open(form);
        // Starts from 1002, so that the picker's choice is a real change.
        form.InvNavigator->press(ui::Navigator::Next);

        // The invoice picker: nothing is re-read while it is open, and its choice is shown.
        script.onDialog<TInvoiceSrchForm>([&](TInvoiceSrchForm &picker) {
            QCOMPARE(picker.windowTitle(), QStringLiteral("List/select invoices for: SMITH Jane Smith"));
            QVERIFY(picker.BitBtn1->isEnabled());
            app.setCompany({{"BUSNAME", "Renamed Ltd"}});
            // Rows count from 0, so this is the third invoice, 1003.
            picker.DBGrid1->setCurrentRow(2);
            picker.BitBtn1->click();
        });
        form.InvPickBtn->click();
        QCOMPARE(form.InvNoEdit->text(), QStringLiteral("1003"));
        QCOMPARE(form.windowTitle(), QStringLiteral("Invoicing for: Kauri Joinery Ltd"));

        // Back from the invoice list: the company and the invoice shown are read again.
        script.onDialog<TInvoicesMainForm>([&](TInvoicesMainForm &list) {
            QCOMPARE(list.iCoyCode, 1);
            // Changed while the list is open. The form can show the new description only if it
            // reads the header again on return, and it must stay on 1003 when it does.
            app.update("LQINVOICE", "INVOICENO = '1003'", {}, {{"DESC", "Changed elsewhere"}});
            list.ExitBtn->click();
        });
        form.InvOpsBtn->click();
        QCOMPARE(form.windowTitle(), QStringLiteral("Invoicing for: Renamed Ltd"));
        QCOMPARE(form.InvNoEdit->text(), QStringLiteral("1003"));
        QCOMPARE(form.DescEdit->text(), QStringLiteral("Changed elsewhere"));
        QCOMPARE(script.dialogsRun(), (QStringList{"TInvoiceSrchForm", "TInvoicesMainForm"}));
    }

    void leavingKeepsThePlacement()
    {
        AppDatabase app;
        invtest::seedCompanies(app);
        ScreenScript script;
        // Removes the old file, so the sizes and positions read at the end can come only from this
        // run.
        QFile::remove(paths::kdwCashIni());
        {
            // A plain widget plays the part of the invoice preview. It has to be shown under this
            // title for the form to refuse to close, and closed again before the form can go.
            QWidget preview;
            preview.setWindowTitle(QStringLiteral("Invoice"));
            preview.show();
            TBillingForm form;
            open(form);
            form.close();
            QVERIFY(form.isVisible());
            QCOMPARE(script.texts(), QStringList{"An invoice preview is still active.  Close it."});
            QCOMPARE(script.messages().front().beeps, 2);
            preview.close();
            // A chosen size, so the values found in the file can be told from a default one.
            form.resize(1200, 760);
            form.ExitBtn->click();
            QVERIFY(!form.isVisible());
        }
        // Read after the block has ended: the placement is written when the form is left, so by
        // then it must be in the file.
        const ini::IniFile settings(paths::kdwCashIni());
        QCOMPARE(settings.readInteger(QStringLiteral("BillingForm"), QStringLiteral("Width")), 1200);
        QCOMPARE(settings.readInteger(QStringLiteral("BillingForm"), QStringLiteral("Height")), 760);
        QVERIFY(settings.valueExists(QStringLiteral("BillingForm"), QStringLiteral("Left")));
        QVERIFY(settings.valueExists(QStringLiteral("BillingForm"), QStringLiteral("Top")));
    }
};

TV_TEST_CLASS(TestBillingForm)
#include "tst_billingform.moc"
