// The customer operations window driven as a user drives it: its activation, finding a customer
// in every way it offers, the customer on show with its six lists and its billing summary, the
// refusals of its buttons, the dialogs it opens and what it reads again afterwards, and the
// windows that open it.

#include "CustomerFixture.h"
#include "ScreenScript.h"
#include "SmtpTestServer.h"
#include "TestMain.h"

#include "jobs/WOBJobs.h"

#include "customers/ClientList.h"
#include "customers/LQCLient1.h"
#include "customers/LQCustImport.h"
#include "customers/LQExpCust.h"
#include "customers/LQInv.h"
#include "jobs/LQClQuote.h"
#include "jobs/ZEMQuot.h"
#include "customers/LabelChngPrnt.h"
#include "customers/OpsViewClient.h"
#include "debtors/BillInvPay.h"
#include "debtors/ClientCrDr.h"
#include "debtors/WriteOffLedger.h"
#include "email/EmailOrder.h"
#include "email/EmailSending.h"
#include "invoicing/InvNotes.h"
#include "invoicing/LQBillInv.h"
#include "ordering/ClientOrders.h"
#include "ordering/StockOrder.h"
#include "startup/LQCoyOps.h"

#include "platform/db/Query.h"
#include "platform/report/Preview.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Navigator.h"

#include <QTest>

using tvtest::CustomerFixture;
using tvtest::ScreenScript;

namespace {

// SMITH of company 1: two invoices with lines and debtor rows, receipts (one a credit
// redemption), a write-off, a credit and a debit note and a stock order; beside them a supplier
// refund under the same key and company 2's SMITH with money of its own.
void addSmithsBooks(CustomerFixture &app)
{
    // INVCLICOY joins the invoice number and the customer key, so 2001 becomes "2001-SMITH-1". The
    // INVDETAIL rows carry the same value in INVCLICOY and the DEBTORS rows carry it in INVCLILNK.
    // If one of the three spellings changes, the invoice loses its lines or its debtor row in
    // these tests.
    const auto header = [&](const char *no, const char *desc, double amount, QDate date, QDate due) {
        app.insert(QStringLiteral("LQINVOICE"),
                   {{"CLICODE", "SMITH"}, {"COYCODE", "1"}, {"CLIENTCOY", "SMITH-1"},
                    {"INVCLICOY", QString::fromLatin1(no) + "-SMITH-1"}, {"INVOICENO", no}, {"DESC", desc},
                    {"INVAMOUNT", amount}, {"INVDATE", date}, {"DUEDATE", due}, {"STATUS", "U"}});
    };
    header("2001", "Plumbing", 230.0, QDate(2024, 6, 1), QDate(2024, 7, 20));
    header("2002", "Parts", 57.5, QDate(2024, 6, 5), QDate(2024, 7, 20));
    // NETAMT and LINEAMT are given the same figure. The lines of an invoice add up to its header:
    // 150.00 + 80.00 = 230.00 for 2001 and 57.50 for 2002.
    const auto line = [&](const char *no, int n, const char *desc, const char *item, double net, double disc) {
        app.insert(QStringLiteral("INVDETAIL"),
                   {{"COYCODE", 1}, {"CLICODE", "SMITH"}, {"INVCLICOY", QString::fromLatin1(no) + "-SMITH-1"},
                    {"INVNUM", no}, {"INVLINENUM", n}, {"LINEDESC", desc}, {"LINEITEM", item}, {"NETAMT", net},
                    {"LINEAMT", net}, {"LINEDISC", disc}});
    };
    line("2001", 1, "Labour", "", 150.0, 0.0);
    line("2001", 2, "Valve", "VALVE", 80.0, 5.0);
    line("2002", 1, "Washers", "WASH", 57.5, 0.0);
    // The number is an int here but a string in the header rows. TOTCREDIT, TOTDEBIT and WROFF are
    // not set, so the notes and the write-off entered further down exist only in their own tables.
    const auto debtor = [&](int no, double amount, double paid, double refund) {
        app.insert(QStringLiteral("DEBTORS"),
                   {{"COYCODE", "1"}, {"CLICODE", "SMITH"}, {"CLIENTCOY", "SMITH-1"}, {"INVOICENO", no},
                    {"INVCLILNK", QString::number(no) + "-SMITH-1"}, {"AMOUNT", amount}, {"AMTPAID", paid},
                    {"REFUND", refund}, {"DUEDATE", QDate(2024, 7, 20)}});
    };
    // Invoice 2001 still owes 130.00, while 2002 is paid to the cent and also carries a refund of
    // 7.50. The tests of the invoice buttons depend on having one open and one settled invoice.
    debtor(2001, 230.0, 100.0, 0.0);
    debtor(2002, 57.5, 57.5, 7.5);
    // The company is cut from the end of the key, so "SMITH-2" yields "2". The tax is the 15%
    // contained in a tax-inclusive amount, 15/115 = 3/23: 100.00 gives 13.04, 57.50 gives 7.50 and
    // 20.00 gives 2.61.
    const auto receipt = [&](const char *key, const char *payee, const char *invoice, double amount,
                             const char *method) {
        app.insert(QStringLiteral("TRANJOU"),
                   {{"COYCODE", QString::fromLatin1(key).section('-', -1)}, {"CLICODE", "SMITH"}, {"CLIENTCOY", key},
                    {"PAYEE", payee}, {"INVOICENO", invoice}, {"AMOUNT", amount}, {"GSTAMT", amount * 3 / 23},
                    {"PAY_DATE", QDate(2024, 6, 10)}, {"PAYMETHOD", method}});
    };
    // These first two receipts make up the paid figure, 100.00 + 57.50 = 157.50. The CRDD row of
    // 20.00 that follows is listed among the payments but stays out of that figure.
    receipt("SMITH-1", "C", "2001", 100.0, "CHQ");
    receipt("SMITH-1", "C", "2002", 57.5, "EFT");
    receipt("SMITH-1", "C", "2002", 20.0, "CRDD");
    receipt("SMITH-1", "S", "", 999.0, "CHQ");   // a refund from a supplier whose code is SMITH
    receipt("SMITH-2", "C", "1", 555.0, "CHQ");  // company 2's SMITH
    // This is the only source of 10.00 in SMITH's books, so the written-off figure shows that the
    // summary reads this table.
    app.insert(QStringLiteral("WRITEOFF"), {{"COYCODE", "1"}, {"CLICODE", "SMITH"}, {"CLIENTCOY", "SMITH-1"},
                                            {"INVOICENO", "2001"}, {"NARRATIVE", "Bad debt"}, {"AMOUNT", 10.0},
                                            {"ENT_DATE", QDate(2024, 6, 30)}});
    for (const auto &[crdr, amount] : {std::pair{"CR", 20.0}, std::pair{"DR", 5.0}})
        app.insert(QStringLiteral("LQNOTES"), {{"CLICODE", "SMITH"}, {"COYCODE", "1"}, {"CLIENTCOY", "SMITH-1"},
                                               {"CRDR", crdr}, {"CRDRAMOUNT", amount}});
    // This note names a supplier instead of a customer and has no CLIENTCOY. If the summary took
    // it in by the code SMITH alone, credits would read 90.00 instead of 20.00 and the balance
    // 27.50 instead of 97.50.
    app.insert(QStringLiteral("LQNOTES"), {{"SUPPCODE", "SMITH"}, {"COYCODE", "1"}, {"CRDR", "CR"}, {"CRDRAMOUNT", 70.0}});
    app.insert(QStringLiteral("STKORDER"), {{"COYCODE", "1"}, {"CLIENTCOY", "SMITH-1"}, {"CLICODE", "SMITH"},
                                            {"ORDERNO", "PO-7"}, {"DESC", "Hot water cylinder"},
                                            {"ORDDATE", QDate(2024, 6, 3)}, {"SUPPCODE", "ACME"}});
}

// The company has to be set before the window is shown, because the window loads its customers as
// it appears. Whatever it reports while opening has been shown by the time this returns.
void open(TBillClientForm &form, int coy = 1)
{
    form.iCoyCode = coy;
    tvtest::showForm(form);
}

// Collects the displayed text of each cell rather than the stored value, so a comparison also
// fixes the date format, the decimals and the order of the rows.
QList<QStringList> rowsOf(const ui::Grid *grid)
{
    QList<QStringList> out;
    for (int r = 0; r < grid->rowCount(); ++r)
        out << grid->rowTexts(r);
    return out;
}

// The order is invoiced, paid, written off, balance, credits, debits, refunds. The expected lists
// in the tests are written in this order, so a change here must be made in all of them.
QStringList figures(const TBillClientForm &form)
{
    return {form.InvoicedLabel->text(), form.PaidLabel->text(),    form.WrittenOffLabel->text(),
            form.BalanceLabel->text(),  form.CreditsLabel->text(), form.DebitsLabel->text(),
            form.RefundsLabel->text()};
}

// Moves the window's own debtor table to the invoice, which is the row the payment, write-off and
// note buttons act on. A QVERIFY that fails here marks the test as failed but returns only from
// this helper, so the test itself runs on.
void selectDebtorOf(TBillClientForm &form, int invoiceNo)
{
    QVERIFY(form.DebtorsTable.locate(QStringLiteral("INVOICENO"), invoiceNo));
}

}  // namespace

// Each test builds its own fixture, then the script, then the window. C++ destroys them in
// reverse, so a window is gone before the script and the database it uses. Handlers for dialogs
// are queued before the click that opens them, because the click does not return until the dialog
// has closed.
class TestCustomerOperations : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Checks everything the window shows on opening without any input: captions, flags, the titles
    // and rows of the six lists, and the summary. SMITH comes first although BROWN sorts before it
    // by code, so the list is not in code order.
    void opensOnTheCompanysFirstCustomer()
    {
        CustomerFixture app;
        addSmithsBooks(app);
        ScreenScript script;
        TBillClientForm form;
        open(form);
        QCOMPARE(form.windowTitle(), QStringLiteral("Customer operations for: Harbour Traders"));
        QCOMPARE(form.placementSection(), QStringLiteral("BillClientForm"));
        QCOMPARE(form.helpContext(), 600);
        QCOMPARE(form.sBusName, QStringLiteral("Harbour Traders"));
        // The code box, the validity flag, the key and the labels are separate pieces of state.
        // They agree here, but they part when a code is not found, as findsCustomersInEveryWay
        // shows.
        QCOMPARE(form.ClientCodeEdit->text(), QStringLiteral("SMITH"));
        QCOMPARE(form.ClientCodeEdit->maxLength(), 11);
        QVERIFY(form.bValidClient);
        QVERIFY(form.bTablesOpen);
        QCOMPARE(form.shownKey(), QStringLiteral("SMITH-1"));
        QCOMPARE(form.ClientFullNameLabel->text(), QStringLiteral("John  SMITH"));
        QCOMPARE(form.StatusLabel->text(), QStringLiteral("Phone No.: 06 304 1234"));
        // The job panel stays hidden until the job features are installed, and
        // everyActivationKeepsTheCustomerOnShow sees it appear. The invoice button is hidden only
        // when the invoice window is the opener, as theWindowsThatOpenIt shows.
        QVERIFY(!form.JobsPanel->isVisible());
        QVERIFY(form.MaintInvBtn->isVisible());

        QCOMPARE(form.DebtorsGrid->titles(), (QStringList{"Invoice No.", "Due Date", "Amount", "Paid", "Refund", "Credit"}));
        // The last column is 0.00 on both rows although SMITH has a credit note of 20.00 in
        // LQNOTES, so this list takes its credit from the debtor row and not from the notes.
        QCOMPARE(rowsOf(form.DebtorsGrid), (QList<QStringList>{{"2001", "20/07/2024", "230.00", "100.00", "0.00", "0.00"},
                                                                {"2002", "20/07/2024", "57.50", "57.50", "7.50", "0.00"}}));
        QCOMPARE(form.InvoiceHeaderGrid->titles(), (QStringList{"Invoice No.", "Description", "Due Date", "Amount", "Date"}));
        QCOMPARE(rowsOf(form.InvoiceHeaderGrid),
                 (QList<QStringList>{{"2001", "Plumbing", "20/07/2024", "230.00", "1/06/2024"},
                                     {"2002", "Parts", "20/07/2024", "57.50", "5/06/2024"}}));
        QCOMPARE(form.InvoiceDetGrid->titles(), (QStringList{"Item description", "Item Code", "Amount", "Discount"}));
        // Only the two lines of 2001 are expected, because the header list stands on its first
        // invoice after opening. The key checked next, sInvCliCoy, is what ties the line list to
        // that header.
        QCOMPARE(rowsOf(form.InvoiceDetGrid),
                 (QList<QStringList>{{"Labour", "", "150.00", "0.00"}, {"Valve", "VALVE", "80.00", "5.00"}}));
        QCOMPARE(form.sInvCliCoy, QStringLiteral("2001-SMITH-1"));
        // The customer's own receipts, the credit redemption among them; not the supplier refund
        // under the same key, nor the other company's SMITH.
        QCOMPARE(form.PaymentsGrid->titles(), (QStringList{"Invoice No.", "Payment Date", "Paid", "Tax"}));
        QCOMPARE(rowsOf(form.PaymentsGrid), (QList<QStringList>{{"2001", "10/06/2024", "100.00", "13.04"},
                                                                 {"2002", "10/06/2024", "57.50", "7.50"},
                                                                 {"2002", "10/06/2024", "20.00", "2.61"}}));
        QCOMPARE(form.WriteOffsGrid->titles(), (QStringList{"Invoice No.", "Description", "Entry Date", "Written Off"}));
        QCOMPARE(rowsOf(form.WriteOffsGrid), (QList<QStringList>{{"2001", "Bad debt", "30/06/2024", "10.00"}}));
        QCOMPARE(form.DBGrid1->titles(), (QStringList{"Order", "Description", "Date", "Supplier Code"}));
        // This list writes its date out in words, while the invoice lists use the short form with
        // no leading zero on the day, as in 1/06/2024.
        QCOMPARE(rowsOf(form.DBGrid1), (QList<QStringList>{{"PO-7", "Hot water cylinder", "3 June 2024", "ACME"}}));
        // A double click opens the supplier order window on the order.
        script.onDialog<TStockOrderForm>([](TStockOrderForm &orders) {
            QCOMPARE(orders.iCoyCode, 1);
            QCOMPARE(orders.sStkOrder, QStringLiteral("PO-7"));
            QCOMPARE(orders.OrdNoEdit->text(), QStringLiteral("PO-7"));
            orders.ExitBtn->click();
        });
        // The signal is emitted directly instead of simulating the mouse. The handler opens the
        // dialog inside this call, so the dialog has already run and closed when its name is
        // checked on the next line.
        Q_EMIT form.DBGrid1->rowDoubleClicked(0);
        QCOMPARE(script.dialogsRun(), QStringList{QStringLiteral("TStockOrderForm")});

        // Invoiced 287.50 - written off 10 - credits 20 + debits 5 - (paid 157.50 + refunds 7.50).
        QCOMPARE(figures(form), (QStringList{"$287.50", "$157.50", "$10.00", "$97.50", "$20.00", "$5.00", "$7.50"}));

        // The lines follow the invoice selected in the header list.
        form.InvoiceNavigator->press(ui::Navigator::Next);
        QCOMPARE(form.sInvCliCoy, QStringLiteral("2002-SMITH-1"));
        QCOMPARE(rowsOf(form.InvoiceDetGrid), (QList<QStringList>{{"Washers", "WASH", "57.50", "0.00"}}));
        // Nothing in the whole run may have raised a message. A message that slipped in while
        // loading or moving between invoices would show up here.
        QVERIFY(script.texts().isEmpty());
        QVERIFY(form.close());
    }

    // Takes the summary to its edges: a customer with an invoice but no receipts, and one with a
    // receipt but no invoice. SMITH's books are not added, so only the fixture's own rows count.
    void theSummaryOfACustomerWithoutMoney()
    {
        CustomerFixture app;
        ScreenScript script;
        TBillClientForm form;
        open(form);
        // The keys arrive one at a time and the search follows the typing. Lower-case "bill" finds
        // BILLED, so case does not matter in this box.
        QTest::keyClicks(form.CodeSrchEdit, QStringLiteral("bill"));
        QCOMPARE(form.ClientCodeEdit->text(), QStringLiteral("BILLED"));
        // An invoice of 115, written off 5: the balance is what is invoiced less what went.
        QCOMPARE(figures(form), (QStringList{"$115.00", "$0.00", "$5.00", "$110.00", "$0.00", "$0.00", "$0.00"}));
        // A receipt of another customer of the company's is not this one's.
        QTest::keyClicks(form.CodeSrchEdit, QStringLiteral("x"));
        // The box now holds "billx", which matches nobody, and BILLED stays on show. Emptying the
        // box afterwards goes back to the first customer of the company, SMITH.
        QCOMPARE(form.ClientCodeEdit->text(), QStringLiteral("BILLED"));
        form.CodeSrchEdit->clear();
        QCOMPARE(form.ClientCodeEdit->text(), QStringLiteral("SMITH"));
        form.ClientCodeEdit->setText(QStringLiteral("PAID"));
        // With no debtor rows the invoiced figure is 0.00, and the one receipt of 50.00 takes the
        // balance to 0.00 - 50.00. The minus sign stands before the dollar sign. The paid figure
        // must come from the receipts, since there is no debtor row to hold it.
        QCOMPARE(figures(form), (QStringList{"$0.00", "$50.00", "$0.00", "-$50.00", "$0.00", "$0.00", "$0.00"}));
        QCOMPARE(form.DebtorsGrid->rowCount(), 0);
        QCOMPARE(form.PaymentsGrid->rowCount(), 1);
        // Moving from a customer with an invoice to one without must empty the line list and the
        // invoice key. If the key were left standing, the lines of another customer's invoice
        // would appear under PAID.
        QCOMPARE(form.InvoiceDetGrid->rowCount(), 0);
        QVERIFY(form.sInvCliCoy.isEmpty());
        QVERIFY(form.close());
    }

    // Goes through each way of reaching a customer in one window: the code box, the navigator, the
    // two search boxes and the picker. Each step starts from the customer the last one left, so
    // the order of the steps matters.
    void findsCustomersInEveryWay()
    {
        CustomerFixture app;
        ScreenScript script;
        TBillClientForm form;
        open(form);

        // By code, exactly: a closed customer is shown as closed and can still be browsed.
        form.ClientCodeEdit->clear();
        // An empty code box makes the customer invalid for the buttons, but the name of the
        // customer last shown stays in place.
        QVERIFY(!form.bValidClient);
        QCOMPARE(form.ClientFullNameLabel->text(), QStringLiteral("John  SMITH"));
        QTest::keyClicks(form.ClientCodeEdit, QStringLiteral("BROWN"));
        QCOMPARE(form.ClientFullNameLabel->text(), QStringLiteral("Ann  BROWN is closed."));
        QCOMPARE(form.StatusLabel->text(), QStringLiteral("Phone No.: 07 111 2222"));
        QCOMPARE(form.shownKey(), QStringLiteral("BROWN-1"));
        // Being closed shows only in the label. The customer still counts as valid, so the buttons
        // that ask for a valid customer go on working for BROWN.
        QVERIFY(form.bValidClient);
        // The navigator stands on the customer shown and steps on from it.
        form.ClientNavigator->press(ui::Navigator::Next);
        QCOMPARE(form.ClientCodeEdit->text(), QStringLiteral("PAID"));
        // BROWN's telephone number must be cleared when the navigator moves on to PAID, or it
        // would read as belonging to the wrong customer.
        QCOMPARE(form.StatusLabel->text(), QString());
        form.ClientNavigator->press(ui::Navigator::Last);
        QCOMPARE(form.ClientCodeEdit->text(), QStringLiteral("NOADDR"));
        QCOMPARE(form.ClientFullNameLabel->text(), QStringLiteral("No  ADDRESS"));

        // A code the company does not have: the lists keep the customer shown before.
        form.ClientCodeEdit->setText(QStringLiteral("BILLED"));
        // setText leaves the cursor at the end, so the typed key makes the code "BILLEDX".
        QTest::keyClicks(form.ClientCodeEdit, QStringLiteral("X"));
        QCOMPARE(form.ClientFullNameLabel->text(), QStringLiteral("Not found."));
        QVERIFY(!form.bValidClient);
        // The shown key and the lists still belong to BILLED while bValidClient is false. A button
        // that went by the lists alone would act on a customer whose code is no longer in the box.
        QCOMPARE(form.shownKey(), QStringLiteral("BILLED-1"));
        QCOMPARE(form.DebtorsGrid->rowCount(), 1);
        // BILLED does have a debtor row on show, so only the validity of the code can cause this
        // refusal. It comes as one message with one beep and opens no dialog.
        form.CrDrBtnClick();
        QCOMPARE(script.lastText(), TBillClientForm::invalidClientText());
        QCOMPARE(script.messages().last().beeps, 1);
        // Another company's code is not one of this company's.
        form.ClientCodeEdit->setText(QStringLiteral("smith"));
        // The code box matches letter for letter: SMITH is a code of this company, yet "smith" is
        // not found. The search boxes tested next ignore case.
        QCOMPARE(form.ClientFullNameLabel->text(), QStringLiteral("Not found."));

        // By part of the code and of the last name, in any case; a search that finds nothing
        // changes nothing.
        QTest::keyClicks(form.CodeSrchEdit, QStringLiteral("ob"));
        // "ob" sits in the middle of JOBS, so the search looks inside the code and not only at its
        // start. The next key makes it "obq", which finds nothing and leaves JOBS on show.
        QCOMPARE(form.ClientCodeEdit->text(), QStringLiteral("JOBS"));
        QTest::keyClicks(form.CodeSrchEdit, QStringLiteral("q"));
        QCOMPARE(form.ClientCodeEdit->text(), QStringLiteral("JOBS"));
        QTest::keyClicks(form.edNameSearch, QStringLiteral("acme"));
        QCOMPARE(form.ClientCodeEdit->text(), QStringLiteral("ACME"));
        QCOMPARE(form.SearchResultLabel->text(), QString());

        // With the picker.
        script.onDialog<TClientListForm>([](TClientListForm &picker) {
            QCOMPARE(picker.iCoyCode, 1);
            QVERIFY(picker.SelectButton->isVisible());
            // The row is looked up by its code, so the test does not depend on how the picker
            // sorts its customers.
            for (int r = 0; r < picker.DBGrid1->rowCount(); ++r)
                if (picker.DBGrid1->cellText(r, 0) == QLatin1String("PAID"))
                    picker.DBGrid1->setCurrentRow(r);
            picker.SelectButton->click();
        });
        form.ClientSrchBtn->click();
        QCOMPARE(form.ClientCodeEdit->text(), QStringLiteral("PAID"));
        QCOMPARE(form.shownKey(), QStringLiteral("PAID-1"));
        // Cancelling the picker must leave both the code and the customer as they were.
        script.onDialog<TClientListForm>([](TClientListForm &picker) { picker.CancelBtn->click(); });
        form.ClientSrchBtn->click();
        QCOMPARE(form.ClientCodeEdit->text(), QStringLiteral("PAID"));
        QVERIFY(form.close());
    }

    // The window reads the company, the installed features and the customers again each time a
    // dialog closes over it. This test changes all three behind its back and checks that the new
    // values appear while JOBS stays on show.
    void everyActivationKeepsTheCustomerOnShow()
    {
        CustomerFixture app;
        ScreenScript script;
        TBillClientForm form;
        open(form);
        form.ClientCodeEdit->setText(QStringLiteral("JOBS"));
        // While a dialog is open the company is renamed, the job features are installed and a
        // customer is added before the one on show.
        script.onDialog<TInvoiceNotesForm>([&](TInvoiceNotesForm &notes) {
            QCOMPARE(notes.iCoyCode, 1);
            QVERIFY(notes.sType.isEmpty());
            // GSTEXCL of 1 must arrive in the window as bGSTInclusive false. The two have opposite
            // meanings, so the value is turned round on the way.
            app.setCompany({{"BUSNAME", "Harbour Traders (2024)"}, {"GSTENABLED", 1}, {"GSTPERCENT", 15.0}, {"GSTEXCL", 1}});
            app.installJobs();
            // SMITH stands ahead of JOBS in the list, so removing it shifts the rows. A window
            // that remembered a row number would come back on another customer, and only finding
            // JOBS again by its key passes.
            app.database().exec(QStringLiteral("DELETE FROM CLIENTS WHERE CLIENTCOY = 'SMITH-1'"));
            notes.ExitBtn->click();
        });
        form.InvNotesBtn->click();
        QCOMPARE(form.windowTitle(), QStringLiteral("Customer operations for: Harbour Traders (2024)"));
        QVERIFY(form.bGSTEnabled);
        QVERIFY(!form.bGSTInclusive);
        QCOMPARE(form.dGSTPercent, 15.0);
        QVERIFY(form.JobsPanel->isVisible());
        // The code box must survive the reload. Falling back to the first customer, as on opening,
        // would show BROWN here.
        QCOMPARE(form.ClientCodeEdit->text(), QStringLiteral("JOBS"));
        // "Maintain jobs" opens the job cards of the customer on show.
        script.onDialog<TWOBJobsForm>([](TWOBJobsForm &jobs) {
            QCOMPARE(jobs.iCoyCode, 1);
            // The window hands over its customer together with a flag saying where the call came
            // from. With these set, the job window opens on that customer's card and its customer
            // picker is disabled, so the user cannot wander off to another customer.
            QVERIFY(jobs.bFromClient);
            QCOMPARE(jobs.sCliCode, QStringLiteral("JOBS"));
            QCOMPARE(jobs.JobCodeEdit->text(), QStringLiteral("JOBS-1"));
            QVERIFY(!jobs.CliPickBtn->isEnabled());
            jobs.ExitBtn->click();
        });
        QVERIFY(form.JobsBtn->isEnabled());
        form.JobsBtn->click();
        QCOMPARE(script.dialogsRun().last(), QStringLiteral("TWOBJobsForm"));
        QCOMPARE(form.ClientCodeEdit->text(), QStringLiteral("JOBS"));
        // Looks at the list behind the window and not only at the text in the box. If the two
        // stood on different customers, the navigator would step from the wrong place.
        QCOMPARE(form.ClientsList.str(QStringLiteral("CLICODE")), QStringLiteral("JOBS"));
        form.ClientNavigator->press(ui::Navigator::First);
        // With SMITH deleted, BROWN is now the first customer, which shows that the list itself
        // was read again.
        QCOMPARE(form.ClientCodeEdit->text(), QStringLiteral("BROWN"));
        QVERIFY(form.close());
    }

    // Company 3 gets a company record and nothing else. Each button must then answer with a
    // message instead of acting on an empty table, and the window must recover once a customer
    // exists.
    void aCompanyWithoutCustomers()
    {
        CustomerFixture app;
        app.insert(QStringLiteral("LQCNTRL"), {{"COYCODE", 3}, {"BUSNAME", "Empty Ltd"}});
        ScreenScript script;
        TBillClientForm form;
        open(form, 3);
        QCOMPARE(form.ClientCodeEdit->text(), QString());
        QCOMPARE(form.ClientFullNameLabel->text(), QString());
        // There is no summary at all when there is no customer, which is different from a summary
        // of zeros.
        QVERIFY(!form.summary());
        QVERIFY(!form.bValidClient);
        form.ViewBtn->click();
        form.ChangeBtn->click();
        form.WriteOffBtnClick();
        form.CrDrBtnClick();
        form.PayInvoiceBtnClick();
        form.PrintInvoiceBtn->click();
        // The wording shows what each button checks first. The credit and debit button complains
        // about the customer, while payment and printing complain about the invoice, although
        // there is no customer either.
        QCOMPARE(script.texts(), (QStringList{TBillClientForm::noCustomerToViewText(),
                                              TBillClientForm::noCustomerToEditText(),
                                              TBillClientForm::noCustomersToWriteOffText(),
                                              TBillClientForm::invalidClientText(),
                                              TBillClientForm::noInvoiceToPayText(),
                                              TBillClientForm::noInvoicesText()}));
        for (const tvtest::ShownMessage &m : script.messages())
            QCOMPARE(m.beeps, 1);
        // Empties the recorded messages so that the check for no messages at the end of the test
        // covers only the steps after this one.
        script.clear();

        // The register closes with still no customer; the window says so.
        script.onDialog<TCustomerForm>([](TCustomerForm &customers) {
            QCOMPARE(customers.iCoyCode, 3);
            QVERIFY(customers.sCliCode.isEmpty());
            customers.ExitBtn->click();
        });
        form.MaintCustBtn->click();
        QCOMPARE(form.StatusLabel->text(), TBillClientForm::noClientsText());

        // A customer added in the register is shown when it closes.
        script.onDialog<TCustomerForm>([&](TCustomerForm &customers) {
            // The row is written while the register is open, and the window can learn of it only
            // by reading the customers again when the register closes.
            app.addCustomer(3, QStringLiteral("FIRST"), QStringLiteral("Fay"), QStringLiteral("FIRST"));
            customers.ExitBtn->click();
        });
        form.MaintCustBtn->click();
        QCOMPARE(form.ClientCodeEdit->text(), QStringLiteral("FIRST"));
        QCOMPARE(form.ClientFullNameLabel->text(), QStringLiteral("Fay  FIRST"));
        // The summary has to be calculated for the new customer. Zero money shows as $0.00 and not
        // as an empty label.
        QCOMPARE(figures(form).first(), QStringLiteral("$0.00"));
        QVERIFY(script.texts().isEmpty());
        QVERIFY(form.close());
    }

    // Each row is worked on invoice 1001 of BILLED, for 115.00. What is owed is 115.00 + debits -
    // credits - paid - written off, and less than half a cent counts as paid. A payment of 114.996
    // leaves 0.004 and is paid, 114.99 leaves 0.01 and is not, and a debit note of 12.50 on a paid
    // invoice leaves 12.50.
    void fullyPaidByTheOwingRule_data()
    {
        QTest::addColumn<double>("amtPaid");
        QTest::addColumn<double>("totCredit");
        QTest::addColumn<double>("totDebit");
        QTest::addColumn<double>("wrOff");
        QTest::addColumn<bool>("paid");
        QTest::newRow("nothing paid") << 0.0 << 0.0 << 0.0 << 0.0 << false;
        QTest::newRow("paid in full") << 115.0 << 0.0 << 0.0 << 0.0 << true;
        QTest::newRow("paid to within half a cent") << 114.996 << 0.0 << 0.0 << 0.0 << true;
        QTest::newRow("settled by a credit note") << 100.0 << 15.0 << 0.0 << 0.0 << true;
        QTest::newRow("its debit note still owing") << 115.0 << 0.0 << 12.5 << 0.0 << false;
        QTest::newRow("written off") << 0.0 << 0.0 << 0.0 << 115.0 << true;
        QTest::newRow("one cent owing") << 114.99 << 0.0 << 0.0 << 0.0 << false;
    }

    void fullyPaidByTheOwingRule()
    {
        QFETCH(double, amtPaid);
        QFETCH(double, totCredit);
        QFETCH(double, totDebit);
        QFETCH(double, wrOff);
        QFETCH(bool, paid);
        CustomerFixture app;
        // All four figures are overwritten, so nothing the fixture put in the row affects the
        // result. This comes before the window opens so that its first read already sees them.
        app.update(QStringLiteral("DEBTORS"), QStringLiteral("CLIENTCOY = ?"), {"BILLED-1"},
                   {{"AMTPAID", amtPaid}, {"TOTCREDIT", totCredit}, {"TOTDEBIT", totDebit}, {"WROFF", wrOff}});
        ScreenScript script;
        // Handlers are queued only when dialogs are due. For a paid invoice none may open, and the
        // empty list of dialogs at the end confirms it.
        if (!paid) {
            script.onDialog<TClientCrDrForm>([](TClientCrDrForm &notes) { notes.CancelBtn->click(); });
            script.onDialog<TBillInvoicePaymentForm>([](TBillInvoicePaymentForm &payment) { payment.CancelBtn->click(); });
            // The window starts a write-off of the invoice it was given: cancelled before leaving.
            script.onDialog<TWriteOffLedgerForm>([](TWriteOffLedgerForm &writeOffs) {
                writeOffs.CancelBtn->click();
                writeOffs.ExitBtn->click();
            });
        }
        TBillClientForm form;
        open(form);
        form.ClientCodeEdit->setText(QStringLiteral("BILLED"));
        selectDebtorOf(form, 1001);
        // One rule must govern all three buttons: either each refuses with its own text, or each
        // opens its dialog. The calls are made in the order in which the expected lists name them.
        form.CrDrBtnClick();
        form.PayInvoiceBtnClick();
        form.WriteOffBtnClick();
        // A paid invoice gets no credit or debit note, and the window says why.
        QCOMPARE(script.texts(), paid ? (QStringList{TBillClientForm::crDrPaidText(), TBillClientForm::fullyPaidText(),
                                                     TBillClientForm::writeOffPaidText()})
                                      : QStringList());
        QCOMPARE(script.dialogsRun(), paid ? QStringList()
                                           : (QStringList{QStringLiteral("TClientCrDrForm"), QStringLiteral("TBillInvoicePaymentForm"),
                                                          QStringLiteral("TWriteOffLedgerForm")}));
        QVERIFY(form.close());
    }

    // Checks the refusals for a settled invoice and for a customer without invoices, and what each
    // dialog is handed when it does open. Every dialog is cancelled or left without entering
    // anything, so the books stay the same throughout.
    void refusalsOfTheInvoiceButtons()
    {
        CustomerFixture app;
        addSmithsBooks(app);
        ScreenScript script;
        TBillClientForm form;
        open(form);
        // The debtor row selected in the window decides, not the first of the customer's.
        selectDebtorOf(form, 2002);
        // 2002 has 57.50 paid of 57.50, so it counts as settled. Its refund of 7.50 does not open
        // it again.
        form.PayInvoiceBtnClick();
        form.WriteOffBtnClick();
        form.CrDrBtnClick();
        QVERIFY(script.dialogsRun().isEmpty());
        // An unpaid one opens each dialog on that row.
        script.onDialog<TBillInvoicePaymentForm>([](TBillInvoicePaymentForm &payment) {
            QCOMPARE(payment.iCoyCode, 1);
            QCOMPARE(payment.sClientCode, QStringLiteral("SMITH"));
            QCOMPARE(payment.sClientName, QStringLiteral("John  SMITH"));
            QCOMPARE(payment.sInvoiceNo, QStringLiteral("2001"));
            payment.CancelBtn->click();
        });
        script.onDialog<TWriteOffLedgerForm>([](TWriteOffLedgerForm &writeOffs) {
            QCOMPARE(writeOffs.iCoyCode, 1);
            QCOMPARE(writeOffs.sClientCode, QStringLiteral("SMITH"));
            QCOMPARE(writeOffs.sInvoiceNo, QStringLiteral("2001"));
            writeOffs.CancelBtn->click();
            writeOffs.ExitBtn->click();
        });
        script.onDialog<TClientCrDrForm>([](TClientCrDrForm &notes) {
            QCOMPARE(notes.windowTitle(), QStringLiteral("Credit and Debit notes for invoice : 2001 to John  SMITH"));
            QCOMPARE(notes.iCoyCode, 1);
            // This is the same joined key that links the invoice header, its lines and its debtor
            // row in addSmithsBooks.
            QCOMPARE(notes.sInvCliCoy, QStringLiteral("2001-SMITH-1"));
            QCOMPARE(notes.sCliCode, QStringLiteral("SMITH"));
            QCOMPARE(notes.sInvoiceNo, QStringLiteral("2001"));
            QVERIFY(notes.sCliJobLnk.isEmpty());
            notes.CancelBtn->click();
        });
        selectDebtorOf(form, 2001);
        // The window reads its tables again as each dialog closes, so the second and third click
        // also rely on 2001 still being the selected row.
        form.PayInvoiceBtnClick();
        form.WriteOffBtnClick();
        form.CrDrBtnClick();
        // The three messages all come from the clicks on 2002. The clicks on 2001 opened dialogs
        // and added none.
        QCOMPARE(script.texts(), (QStringList{TBillClientForm::fullyPaidText(), TBillClientForm::writeOffPaidText(),
                                              TBillClientForm::crDrPaidText()}));
        for (const tvtest::ShownMessage &m : script.messages())
            QCOMPARE(m.beeps, 1);
        script.clear();
        // A customer without invoices.
        form.ClientCodeEdit->setText(QStringLiteral("PAID"));
        form.CrDrBtnClick();
        form.PayInvoiceBtnClick();
        form.WriteOffBtnClick();
        form.PrintInvoiceBtn->click();
        // PAID is a valid customer, so the credit and debit button now speaks of the invoice that
        // is lacking and not of an invalid customer, as it does for a company without customers.
        QCOMPARE(script.texts(), (QStringList{TBillClientForm::noCrDrInvoiceText(), TBillClientForm::noInvoiceToPayText(),
                                              TBillClientForm::noInvoiceToWriteOffText(),
                                              TBillClientForm::noInvoicesText()}));
        // The job estimates of the company.
        script.onDialog<TClientQuoteForm>([](TClientQuoteForm &estimates) {
            QCOMPARE(estimates.iCoyCode, 1);
            estimates.ExitBtn->click();
        });
        QVERIFY(form.JobQuotesBtn->isEnabled());
        // The estimates window is given only the company, whereas the orders, quotes and labels
        // opened after it also get the code of the customer on show.
        form.JobQuotesBtn->click();
        // The client orders of the customer on show.
        script.onDialog<TClientOrderForm>([](TClientOrderForm &orders) {
            QCOMPARE(orders.iCoyCode, 1);
            QCOMPARE(orders.sCliCode, QStringLiteral("PAID"));
            QVERIFY(orders.bInventory);
            orders.ExitBtn->click();
        });
        QVERIFY(form.ClientOrdersBtn->isEnabled());
        form.ClientOrdersBtn->click();
        // The quick quotes of the customer on show.
        script.onDialog<TQuickQuoteForm>([](TQuickQuoteForm &quotes) {
            QCOMPARE(quotes.iCoyCode, 1);
            QCOMPARE(quotes.sClientCode, QStringLiteral("PAID"));
            QCOMPARE(quotes.sCliCode, QStringLiteral("PAID"));
            quotes.ExitBtn->click();
        });
        QVERIFY(form.QuotesBtn->isEnabled());
        form.QuotesBtn->click();
        // The mailing label of the customer on show.
        script.onDialog<TMailChangePrinterForm>([&form](TMailChangePrinterForm &labels) {
            // The label window is given a company and a code, and its title repeats the full name
            // from this window's label. The handler captures the form to compare the two.
            QCOMPARE(labels.iCoyCode, 1);
            QCOMPARE(labels.sCliCode, QStringLiteral("PAID"));
            QCOMPARE(labels.windowTitle(), QStringLiteral("Select mailing labels for: ") + form.ClientFullNameLabel->text());
            labels.ExitBtn->click();
        });
        form.MailLabelsBtn->click();
        QCOMPARE(script.dialogsRun().last(), QStringLiteral("TMailChangePrinterForm"));
        QVERIFY(form.close());
    }

    // The preview stays open beside the window instead of blocking it, so the window has to guard
    // itself: while the preview is up it refuses both a second print and its own closing.
    void printsTheSelectedInvoiceAndWaitsForItsPreview()
    {
        CustomerFixture app;
        addSmithsBooks(app);
        ScreenScript script;
        TBillClientForm form;
        open(form);
        form.InvoiceNavigator->press(ui::Navigator::Last);
        form.PrintInvoiceBtn->click();
        // The preview is found by its title, the same one the window uses to tell whether a print
        // is still on show.
        report::PreviewWindow *preview = report::findPreview(TBillClientForm::invoiceTitle());
        QVERIFY(preview);
        QVERIFY(preview->document().pageCount() >= 1);
        const QString page = preview->document().page(1).lines().join(QLatin1Char('\n'));
        // The number and the line text both belong to 2002, the last invoice. Printing the first
        // invoice regardless of the selection would give 2001 and Labour.
        QVERIFY2(page.contains(QStringLiteral("2002")), qPrintable(page));
        QVERIFY2(page.contains(QStringLiteral("Washers")), qPrintable(page));
        QVERIFY(script.texts().isEmpty());

        form.PrintInvoiceBtn->click();
        // close() returns false because the window refuses the request. The two refusals have
        // different texts, and both beep twice where the other refusals beep once.
        QVERIFY(!form.close());
        QCOMPARE(script.texts(), (QStringList{TBillClientForm::reportRunningText(), TBillClientForm::invoiceRunningText()}));
        QCOMPARE(script.messages().at(0).beeps, 2);
        QCOMPARE(script.messages().at(1).beeps, 2);
        QVERIFY(form.isVisible());
        // Once the preview is closed, its title is free again and the window can close. The
        // pointer is not used after this line.
        preview->close();
        QVERIFY(!report::previewIsOpen(TBillClientForm::invoiceTitle()));
        QVERIFY(form.close());
    }

    // Changes the tables while a dialog is open and checks that the window shows the new values
    // once it closes. The dialogs themselves save nothing.
    void maintainsInvoicesAndCustomersAndReadsAgain()
    {
        CustomerFixture app;
        ScreenScript script;
        TBillClientForm form;
        open(form);
        form.ClientCodeEdit->setText(QStringLiteral("BILLED"));
        script.onDialog<TBillingForm>([&](TBillingForm &invoices) {
            QCOMPARE(invoices.iCoyCode, 1);
            QCOMPARE(invoices.sClientCode, QStringLiteral("BILLED"));
            QVERIFY(invoices.sInvNum.isEmpty());
            // This is the button that opens customer operations from the invoice window. It is
            // hidden when the invoice window was opened from here, which keeps the two from
            // opening each other in a chain.
            QVERIFY(!invoices.AdvSmoothButton7->isVisible());
            // Only a debtor row is added, with no invoice header. The invoiced figure still rises
            // from 115.00 to 135.00, so it is added up from the debtor rows.
            app.insert(QStringLiteral("DEBTORS"), {{"COYCODE", "1"}, {"CLICODE", "BILLED"}, {"CLIENTCOY", "BILLED-1"},
                                                   {"INVOICENO", 1002}, {"INVCLILNK", "1002-BILLED-1"}, {"AMOUNT", 20.0}});
            invoices.ExitBtn->click();
        });
        form.MaintInvBtn->click();
        QCOMPARE(form.DebtorsGrid->rowCount(), 2);
        QCOMPARE(form.InvoicedLabel->text(), QStringLiteral("$135.00"));

        script.onDialog<TCustomerForm>([&](TCustomerForm &customers) {
            QCOMPARE(customers.windowTitle(), QStringLiteral("Customer maintenance."));
            QCOMPARE(customers.iCoyCode, 1);
            QCOMPARE(customers.currentKey(), QStringLiteral("BILLED-1"));
            // The name changes in the table alone. The key stays the same, so the window can find
            // the customer again and must show the new name.
            app.update(QStringLiteral("CLIENTS"), QStringLiteral("CLIENTCOY = ?"), {"BILLED-1"},
                       {{"FULLNAME", "Bill  INVOICED-RENAMED"}});
            customers.ExitBtn->click();
        });
        form.MaintCustBtn->click();
        QCOMPARE(form.ClientFullNameLabel->text(), QStringLiteral("Bill  INVOICED-RENAMED"));
        QVERIFY(script.texts().isEmpty());
        QVERIFY(form.close());
    }

    // Both buttons open the same window on the same customer. Only the flags bBrowsing and
    // bEditing decide whether it can save.
    void viewsAndChangesTheCurrentCustomer()
    {
        CustomerFixture app;
        ScreenScript script;
        TBillClientForm form;
        open(form);
        form.ClientCodeEdit->setText(QStringLiteral("BROWN"));
        script.onDialog<TOpsViewClientForm>([](TOpsViewClientForm &view) {
            QVERIFY(view.bBrowsing);
            QVERIFY(!view.bEditing);
            QVERIFY(!view.bAdding);
            QCOMPARE(view.sClientCoy, QStringLiteral("BROWN-1"));
            QCOMPARE(view.LastNameEdit->text(), QStringLiteral("BROWN"));
            QVERIFY(view.OpenCheck->isChecked());  // "Closed"
            QVERIFY(!view.SaveBtn->isVisible());
            view.CloseBtn->click();
        });
        form.ViewBtn->click();
        script.onDialog<TOpsViewClientForm>([](TOpsViewClientForm &view) {
            QVERIFY(view.bEditing);
            QCOMPARE(view.sClientCoy, QStringLiteral("BROWN-1"));
            view.LastNameEdit->setText(QStringLiteral("BROWNE"));
            // Unticking the box reopens the customer, so the suffix " is closed." must be gone
            // from the name when the window comes back.
            view.OpenCheck->setChecked(false);
            view.SaveBtn->click();
        });
        form.ChangeBtn->click();
        // The full name follows the edited last name, while the customer's code remains BROWN.
        // Code and last name are separate, so renaming does not break the key.
        QCOMPARE(form.ClientFullNameLabel->text(), QStringLiteral("Ann  BROWNE"));
        QCOMPARE(form.ClientCodeEdit->text(), QStringLiteral("BROWN"));
        QVERIFY(form.bValidClient);
        QVERIFY(script.texts().isEmpty());
        QVERIFY(form.close());
    }

    void opensTheImportAndTheExport()
    {
        CustomerFixture app;
        ScreenScript script;
        TBillClientForm form;
        open(form);
        // The answer is queued ahead of the click, because nobody is there to answer the question
        // once the import dialog is running.
        script.answer(TImportCustomerForm::existQuestion(), ui::Answer::No);
        script.onDialog<TImportCustomerForm>([](TImportCustomerForm &import) {
            QCOMPARE(import.iCoyCode, 1);
            import.ExitBtn->click();
        });
        form.ImportBtn->click();
        script.onDialog<TExportCustomers>([](TExportCustomers &exporter) {
            QCOMPARE(exporter.iCoyCode, 1);
            QCOMPARE(exporter.windowTitle(), QStringLiteral("Exporting customers of Harbour Traders"));
            exporter.ExitBtn->click();
        });
        form.ExportBtn->click();
        QCOMPARE(script.dialogsRun(), (QStringList{"TImportCustomerForm", "TExportCustomers"}));
        QVERIFY(form.close());
    }

    // The window needs all its tables. With one of them gone it shows a single error and closes by
    // itself, so it is no longer visible when open() returns.
    void aTableMissingClosesTheWindow()
    {
        CustomerFixture app;
        QVERIFY(app.database().exec(QStringLiteral("DROP TABLE STKORDER")));
        ScreenScript script;
        TBillClientForm form;
        open(form);
        QCOMPARE(script.texts(), QStringList{TBillClientForm::tablesFailedText()});
        QCOMPARE(script.messages().first().kind, ui::MsgKind::Error);
        QCOMPARE(script.messages().first().beeps, 1);
        QVERIFY(!form.isVisible());
    }

    // The window behaves differently by its opener: from the main window it offers invoice
    // maintenance, while from the invoice window that button is hidden and disabled.
    void theWindowsThatOpenIt()
    {
        CustomerFixture app;
        ScreenScript script;
        {
            // The main window lives in its own block, so it is destroyed before the invoice window
            // is created.
            TLQCoyOpsForm main;
            tvtest::showForm(main);
            script.onDialog<TBillClientForm>([](TBillClientForm &operations) {
                QCOMPARE(operations.iCoyCode, 1);
                QCOMPARE(operations.windowTitle(), QStringLiteral("Customer operations for: Harbour Traders"));
                QVERIFY(operations.MaintInvBtn->isVisible());
                operations.ExitBtn->click();
            });
            QVERIFY(main.button("CustomerOpsBtn")->isEnabled());
            main.button("CustomerOpsBtn")->click();
            main.close();
        }
        TBillingForm invoices;
        invoices.iCoyCode = 1;
        tvtest::showForm(invoices);
        script.onDialog<TBillClientForm>([](TBillClientForm &operations) {
            QCOMPARE(operations.iCoyCode, 1);
            QVERIFY(!operations.MaintInvBtn->isVisible());
            QVERIFY(!operations.MaintInvBtn->isEnabled());
            QCOMPARE(operations.windowTitle(), QStringLiteral("Customer operations for: Harbour Traders"));
            operations.ExitBtn->click();
        });
        QVERIFY(invoices.AdvSmoothButton7->isEnabled());
        invoices.AdvSmoothButton7->click();
        // Dialog names add up over the life of the script, so the count takes in one opening from
        // each of the two windows.
        QCOMPARE(script.dialogsRun().count(QStringLiteral("TBillClientForm")), 2);
        invoices.close();
    }
};

// "Email customer" against a real mail server on loopback.
class TestCustomerOperationsEmail : public QObject {
    Q_OBJECT

    tvtest::SmtpTestServer server;

private Q_SLOTS:
    // Runs once before the tests of this class, so they share one server. If it cannot start, Qt
    // Test skips the tests.
    void initTestCase()
    {
        QString error;
        QVERIFY2(server.start(&error), qPrintable(error));
    }

    // Runs before each test, so the message counts a test waits for start from zero.
    void init() { server.clearMessages(); }

    // Sends twice from one window: first to a changed address, which must be stored for this
    // customer alone, and then to the stored one. The dialogs are never closed by the handlers, so
    // a successful send has to end them.
    void mailsTheCustomerOnShowAndKeepsANewAddress()
    {
        CustomerFixture app;
        // The SIGNAME of the company turns up as the From address of the mail received, and
        // BUSNAME becomes part of the subject.
        app.setCompany({{"BUSNAME", "Second Ltd"}, {"SIGNAME", "office@second.example"}}, 2);
        app.update(QStringLiteral("CLIWIP"), QStringLiteral("CLIENTCOY = ?"), {"SMITH-2"}, {{"EMAILID", "mary@second.example"}});
        QString error;
        QVERIFY2(email::saveSmtpSettings(server.settings(mail::TlsMode::StartTls), &error), qPrintable(error));
        QVERIFY(email::saveStandardText(QString(), QStringLiteral("Kia ora,\nA note from us.\n"), &error));

        ScreenScript script;
        TBillClientForm form;
        // Company 2 is opened because the code SMITH exists in both companies, so an address
        // looked up by code alone could be the wrong one.
        open(form, 2);
        QCOMPARE(form.ClientCodeEdit->text(), QStringLiteral("SMITH"));
        // Company 2's SMITH: its own address, though company 1's SMITH has one under the same code.
        script.onDialog<TEmailOrderForm>([](TEmailOrderForm &sender) {
            QCOMPARE(sender.iCoyCode, 2);
            QCOMPARE(sender.sEmailAddress, QStringLiteral("mary@second.example"));
            QVERIFY(sender.sType.isEmpty());
            QVERIFY(sender.sFileLoc.isEmpty());
            QVERIFY(sender.bUseStandText);
            QCOMPARE(sender.edSubject->text(), QStringLiteral("From - Second Ltd"));
            QCOMPARE(sender.edTo->text(), QStringLiteral("mary@second.example"));
            // The address differs from the stored one, which is what makes the window keep it
            // after sending. The password has to be typed for each mail.
            sender.edTo->setText(QStringLiteral("mary.smith@new.example"));
            QTest::keyClicks(sender.edPassword, tvtest::SmtpTestServer::password());
            sender.btnSend->click();
        });
        form.EmailBtn->click();
        // Delivery goes over a real connection, so the test waits until the server has the message
        // before it looks at the headers and the text.
        const QList<tvtest::ReceivedMail> mails = server.waitForMessages(1);
        QCOMPARE(mails.size(), 1);
        QCOMPARE(mails.first().header(QStringLiteral("To")), QStringLiteral("mary.smith@new.example"));
        QCOMPARE(mails.first().header(QStringLiteral("From")), QStringLiteral("office@second.example"));
        QCOMPARE(mails.first().header(QStringLiteral("Subject")), QStringLiteral("From - Second Ltd"));
        QCOMPARE(mails.first().text(), QStringLiteral("Kia ora,\nA note from us.\n"));
        // The pair of checks shows that the address is stored under the full key: SMITH-2 gets the
        // new one and SMITH-1 keeps its own.
        QCOMPARE(app.value(QStringLiteral("CLIWIP"), QStringLiteral("EMAILID"), QStringLiteral("CLIENTCOY = ?"), {"SMITH-2"}),
                 QVariant("mary.smith@new.example"));
        QCOMPARE(app.value(QStringLiteral("CLIWIP"), QStringLiteral("EMAILID"), QStringLiteral("CLIENTCOY = ?"), {"SMITH-1"}),
                 QVariant("john@smith.example"));
        QVERIFY(script.texts().isEmpty());

        // Sent to the address given: nothing to keep. An empty code box opens nothing.
        script.onDialog<TEmailOrderForm>([](TEmailOrderForm &sender) {
            // The second dialog already offers the new address, so the window reads it from the
            // table again and does not reuse the one it had on opening.
            QCOMPARE(sender.sEmailAddress, QStringLiteral("mary.smith@new.example"));
            QTest::keyClicks(sender.edPassword, tvtest::SmtpTestServer::password());
            sender.btnSend->click();
        });
        form.EmailBtn->click();
        // The server keeps counting across both mails, so the second one is awaited as a total of
        // two.
        QCOMPARE(server.waitForMessages(2).size(), 2);
        // With the code box empty the click has no effect. The list checked below still holds just
        // the two earlier dialogs.
        form.ClientCodeEdit->clear();
        form.EmailBtn->click();
        QCOMPARE(script.dialogsRun(), (QStringList{"TEmailOrderForm", "TEmailOrderForm"}));
        QVERIFY(form.close());
    }
};

// Both classes use Q_OBJECT inside a .cpp file, so the moc output has to be included in this same
// file, after the classes it refers to.
TV_TEST_CLASS(TestCustomerOperations)
TV_TEST_CLASS(TestCustomerOperationsEmail)

#include "tst_operations.moc"
