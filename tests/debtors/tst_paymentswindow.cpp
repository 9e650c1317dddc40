// The customer receipts window driven as a user drives it: opening, a receipt added through the
// boxes and pickers and read back from every table, the renumbering edit, the fully-paid
// question, the save checks, deleting, redemptions, supplier refunds, depositing, the receipt
// preview and the closing rules, the keys and the enabled controls of each state.

#include "DebtorFixture.h"
#include "ScreenScript.h"
#include "TestMain.h"

#include "banking/BankPayment.h"
#include "company/AcctsList.h"
#include "creditors/SupplierCharges.h"
#include "creditors/SupplierView.h"
#include "customers/ClientList.h"
#include "debtors/CoyUnpaidInvList.h"
#include "debtors/Payments.h"
#include "debtors/PaymentsList.h"
#include "debtors/ReceiptPosting.h"
#include "invoicing/LQInvLst.h"
#include "platform/report/Preview.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Grid.h"
#include "platform/ui/StatusBar.h"

#include <QTest>

using tvtest::DebtorFixture;
using tvtest::ScreenScript;

namespace {

// Matches the cell text exactly and stops at the first row that fits, so a text found in several
// rows selects the topmost. It only moves the current row. The caller still has to click the
// picker's select button, which then acts on that row.
void pickRow(ui::Grid *grid, int column, const QString &text)
{
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->cellText(r, column) == text) {
            grid->setCurrentRow(r);
            return;
        }
    // QFAIL marks the test as failed and returns from this helper only. The caller carries on and
    // clicks its button with whatever row was current before, so later failures in the same test
    // may just follow from this one.
    QFAIL(qPrintable(QStringLiteral("no row shows ") + text));
}

// Shows the window for company 1. The code is set before the form is shown because the tests read
// the title, the list and the total straight after this call and expect them to belong to that
// company already.
void openForm(TPaymentsForm &form)
{
    form.iCoyCode = 1;
    tvtest::showForm(form);
}

// Replaces a box's text as a user would. clear() passes through the empty text and keyClicks sends
// one key at a time, so a handler on text changes also sees each prefix: typing 1005 goes through
// 1, 10 and 100 first. Key filtering takes part as well, which setText would bypass.
void typeInto(QLineEdit *box, const QString &text)
{
    box->clear();
    QTest::keyClicks(box, text);
}

// Adds SMITH's payment of invoice 1005 on account 200 through the boxes.
void addPayment(TPaymentsForm &form, const QString &amount = {})
{
    QTest::keyClick(form.DBGrid1, Qt::Key_F2);
    typeInto(form.PayerEdit, QStringLiteral("SMITH"));
    typeInto(form.InvoiceEdit, QStringLiteral("1005"));
    typeInto(form.AcctEdit, QStringLiteral("200"));
    // The amount comes after the invoice because the invoice look-up writes the amount due into
    // this box and would overwrite an earlier entry. With no amount given, the looked-up figure
    // stays, which is 230.00 for invoice 1005 in a fresh fixture.
    if (!amount.isEmpty())
        typeInto(form.AmountEdit, amount);
    form.DateTimePicker1->setDate(QDate(2024, 7, 14));
}

}  // namespace

// Each test builds the fixture, then the script, then the form. Rows needed at opening are
// therefore in place before the form reads them, and the locals are destroyed in reverse, the form
// first. Script answers and dialog handlers are queued before the click or key that calls for
// them. The tests finish by closing the window, which is refused during an add or edit, so an
// unfinished entry is cancelled first.
class TestPaymentsWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void opensOnTheLastReceipt()
    {
        DebtorFixture app;
        app.addReceiptRow(QStringLiteral("SMITH"), QStringLiteral("1005"), 40.0, {{"DEPOSITED", 1}});
        app.addReceiptRow(QStringLiteral("SMART"), QStringLiteral("1007"), 60.25, {{"NARRATIVE", "Cash"}});
        ScreenScript script;
        TPaymentsForm form;
        openForm(form);
        QCOMPARE(form.windowTitle(), QStringLiteral("Customer payments for :  KT Kauri Traders"));
        QCOMPARE(form.placementSection(), QStringLiteral("PaymentsForm"));
        QCOMPARE(form.helpContext(), 690);
        QVERIFY(form.tablesOpen());
        QVERIFY(form.bBrowsing);
        // Rows count from 0, so 1 is the second of the two receipts: the window opens on the last
        // one.
        QCOMPARE(form.DBGrid1->currentRow(), 1);
        QCOMPARE(form.DBGrid1->titles(), (QStringList{"Name", "Invoice no.", "Payment Date", "Amount paid", "Due amount",
                                                      "Narrative", "Pay Method"}));
        // The cells are compared as formatted text. The due column shows 230.00 beside a receipt
        // of 40.00, so the seeded receipt is not taken off it.
        QCOMPARE(form.DBGrid1->rowTexts(0), (QStringList{"John Smith", "1005", "01 Jul 2024", "40.00", "230.00", "", "CC"}));
        QCOMPARE(form.DBGrid1->rowTexts(1), (QStringList{"Ann Smart", "1007", "01 Jul 2024", "60.25", "50.00", "Cash", "CC"}));
        // 40.00 + 60.25 = 100.25. Deposited and undeposited receipts both count towards the total.
        QCOMPARE(form.TotalLabel->text(), QStringLiteral("100.25"));
        QCOMPARE(form.statusBar()->text(0), QStringLiteral("Browsing"));
        QCOMPARE(form.statusBar()->text(1), ui::formatDate(QDate::currentDate(), QStringLiteral("d mmmm yyyy")));
        QVERIFY(form.DetailsPanel->isHidden());
        // The receipt shown is the current one.
        QCOMPARE(form.PayerEdit->text(), QStringLiteral("SMART"));
        QCOMPARE(form.PayerNameLabel->text(), QStringLiteral("Ann Smart"));
        QCOMPARE(form.InvDescLabel->text(), QStringLiteral("Goods 1007"));
        // The box and the list column differ for the same receipt: the column shows 50.00, the box
        // -10.00. The seeded 60.25 plays no part in the box, because invoiceLookUps gets the same
        // -10.00 for invoice 1007 with no receipt on file.
        QCOMPARE(form.AmountDueEdit->text(), QStringLiteral("-10.00"));
        QCOMPARE(form.DepositStateLabel->text(), QStringLiteral("Not deposited"));
        QCOMPARE(form.GSTStateLabel->text(), QStringLiteral("G.S.T. not calculated."));
        QVERIFY(form.DepositBtn->isEnabled());
        // Moving the current row is enough to refresh the details and the buttons; no reload is
        // needed. The first receipt was seeded with DEPOSITED 1, so its deposit button must go
        // dead.
        form.DBGrid1->setCurrentRow(0);
        QCOMPARE(form.DepositStateLabel->text(), QStringLiteral("Deposited"));
        QVERIFY(!form.DepositBtn->isEnabled());
        // A false bCanEditRec does not shut out F3 altogether. The test deleting() opens a
        // deposited receipt for editing and finds the amount, tax and date closed but the
        // narrative open.
        QVERIFY(!form.bCanEditRec);
        QVERIFY(script.texts().isEmpty());
        QVERIFY(form.close());
    }

    void listColours()
    {
        DebtorFixture app;
        app.addReceiptRow(QStringLiteral("SMITH"), QStringLiteral("1005"), 40.0, {{"DEPOSITED", 1}});
        app.addReceiptRow(QStringLiteral("SMART"), QStringLiteral("1007"), 60.0);
        ScreenScript script;
        TPaymentsForm form;
        openForm(form);
        QAbstractItemModel *model = form.DBGrid1->model();
        // The colour is read from the model's background role, not from painted pixels. A
        // deposited receipt is yellow and one still to be deposited is money green.
        QCOMPARE(model->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
        QCOMPARE(model->index(1, 0).data(Qt::BackgroundRole).value<QColor>(), ui::colours::moneyGreen());
        // The spare width goes to the invoice, date and narrative columns.
        form.resize(1400, 700);
        // Called directly so that the widths read below belong to the new size of 1400. Columns 1
        // and 5 must have grown past 120 and 300, while the name column takes no share and stays
        // at 170.
        form.DBGrid1->applyColumnWidths();
        QVERIFY(form.DBGrid1->columnWidth(5) > 300);
        QVERIFY(form.DBGrid1->columnWidth(1) > 120);
        QCOMPARE(form.DBGrid1->columnWidth(0), 170);
        QVERIFY(form.close());
    }

    void tablesThatDoNotOpen()
    {
        DebtorFixture app;
        // One missing table is enough for the whole opening to count as failed. It must be dropped
        // before the form is shown, since that is when the tables are opened.
        QVERIFY(app.database().exec(QStringLiteral("DROP TABLE CLIJOBS")));
        ScreenScript script;
        TPaymentsForm form;
        openForm(form);
        QCOMPARE(script.texts(), QStringList{QStringLiteral("Unable to open all tables!  Something wrong with connection?")});
        QCOMPARE(script.messages().at(0).beeps, 1);
        // A failed opening leaves the window on screen but inert. The Add button is off, and the
        // F2 key has to be blocked separately, so the test presses it and checks that the form is
        // still browsing.
        QVERIFY(form.isVisible());
        QVERIFY(!form.AddBtn->isEnabled());
        QTest::keyClick(form.DBGrid1, Qt::Key_F2);
        QVERIFY(form.bBrowsing);
        QVERIFY(form.close());
    }

    // A new receipt typed in: the look-ups fill the name, the invoice, the narrative, the amount
    // due and the tax; Save writes the receipt and its line and moves every total.
    void addingAReceipt()
    {
        DebtorFixture app;
        ScreenScript script;
        TPaymentsForm form;
        openForm(form);
        QTest::keyClick(form.DBGrid1, Qt::Key_F2);
        QVERIFY(form.bAppending);
        QCOMPARE(form.statusBar()->text(0), QStringLiteral("Adding data"));
        QVERIFY(!form.DetailsPanel->isHidden());
        // Zero has more than one spelling here and the comparisons are exact. A new receipt starts
        // its amount and tax boxes at 00.00, while the amount due, a worked-out figure, reads
        // 0.00. Changing a format string breaks these checks even where the value is the same.
        QCOMPARE(form.AmountEdit->text(), QStringLiteral("00.00"));
        QCOMPARE(form.TaxEdit->text(), QStringLiteral("00.00"));
        QCOMPARE(form.AmountDueEdit->text(), QStringLiteral("0.00"));
        QCOMPARE(form.PayMethodCombo->currentText(), QStringLiteral("Credit Card"));
        QCOMPARE(form.DateTimePicker1->date(), QDate::currentDate());
        QCOMPARE(form.TypeGroup->itemIndex(), 0);
        QVERIFY(!form.SaveBtn->isEnabled());
        QVERIFY(form.PayerEdit->hasFocus());

        typeInto(form.PayerEdit, QStringLiteral("SMITH"));
        QCOMPARE(form.PayerNameLabel->text(), QStringLiteral("John Smith"));
        // iPayRef holds the customer's last used number, not the next one. Saving adds one, which
        // is why the reference below ends in 42 and the customer's record is then at 42.
        QCOMPARE(form.iPayRef, 41);
        typeInto(form.InvoiceEdit, QStringLiteral("1005"));
        QCOMPARE(form.InvDescLabel->text(), QStringLiteral("Goods 1005"));
        QCOMPARE(form.NarrEdit->text(), QStringLiteral("Payment for  Goods 1005"));
        QCOMPARE(form.AmountDueEdit->text(), QStringLiteral("230.00"));
        // The amount due is copied into the amount as a proposal. It can be typed over, as happens
        // further down with 115.
        QCOMPARE(form.AmountEdit->text(), QStringLiteral("230.00"));
        typeInto(form.AcctEdit, QStringLiteral("200"));
        QCOMPARE(form.AcctDescLabel->text(), QStringLiteral("Sales"));
        // The tax is the part contained in the amount, not added on top. At 15 percent that is
        // 3/23 of the total: 230.00 x 3 / 23 = 30.00. It appears once the account is known, since
        // the account decides whether tax applies and how much of it.
        QCOMPARE(form.TaxEdit->text(), QStringLiteral("30.00"));
        QVERIFY(!form.TaxEdit->isHidden());
        // Retyping the amount after the account works the tax out again: 115 x 3 / 23 = 15.00. No
        // other box has to be touched.
        typeInto(form.AmountEdit, QStringLiteral("115"));
        QCOMPARE(form.TaxEdit->text(), QStringLiteral("15.00"));
        // Position 3 in the list is stored as CHQ, checked below. The position and the stored code
        // are tied together, so reordering the list would change what gets saved.
        form.PayMethodCombo->setCurrentIndex(3);
        QVERIFY(form.SaveBtn->isEnabled());
        QTest::keyClick(form.NarrEdit, Qt::Key_F4);

        QVERIFY(form.bBrowsing);
        QVERIFY(script.texts().isEmpty());
        // value(0) gives an empty map when no row was written, so a failed save shows up as a
        // mismatch in the first comparison instead of an out-of-range access.
        const QVariantMap r = app.rows(QStringLiteral("TRANJOU")).value(0);
        // The reference is built from payer, account, invoice and number, joined by hyphens. The
        // number is the 41 read earlier plus one.
        QCOMPARE(r.value("REF").toString(), QStringLiteral("SMITH-200-1005-42"));
        QCOMPARE(r.value("PAYEE").toString(), QStringLiteral("C"));
        QCOMPARE(r.value("CLICODE").toString(), QStringLiteral("SMITH"));
        QCOMPARE(r.value("CLIENTCOY").toString(), QStringLiteral("SMITH-1"));
        QCOMPARE(r.value("INVOICENO").toString(), QStringLiteral("1005"));
        QCOMPARE(r.value("LINKCODE").toString(), QStringLiteral("1-1"));
        QCOMPARE(r.value("ACCTCODE").toString(), QStringLiteral("200"));
        QCOMPARE(r.value("NARRATIVE").toString(), QStringLiteral("Payment for  Goods 1005"));
        QCOMPARE(r.value("AMOUNT").toDouble(), 115.0);
        QCOMPARE(r.value("GSTAMT").toDouble(), 15.0);
        QCOMPARE(r.value("ZERORATED").toLongLong(), 0);
        QCOMPARE(r.value("PAYMETHOD").toString(), QStringLiteral("CHQ"));
        QCOMPARE(r.value("PAY_DATE").toDate(), QDate::currentDate());
        QCOMPARE(r.value("BANKLINK").toString(), QStringLiteral("0-0-0"));
        QCOMPARE(r.value("DEPOSITED").toLongLong(), 0);
        // GSTCALC is 0 on the receipt but 1 on its cash-journal line below. The two marks are
        // separate: the receipt's own mark is the one that blocks deletion, as
        // deleteButtonFollowsWhatF6Allows shows.
        QCOMPARE(r.value("GSTCALC").toLongLong(), 0);
        // Every field of the cash-journal line the window wrote.
        const QVariantMap l = app.rows(QStringLiteral("LQACTTR")).value(0);
        // SRCHCODE repeats the receipt's REF and ties the line to its receipt. The line's own REF
        // holds just the number, so the two columns named REF are not interchangeable between the
        // tables.
        QCOMPARE(l.value("SRCHCODE").toString(), QStringLiteral("SMITH-200-1005-42"));
        QCOMPARE(l.value("TRANNUM").toLongLong(), 42);
        QCOMPARE(l.value("REF").toString(), QStringLiteral("42"));
        QCOMPARE(l.value("COYCODE").toString(), QStringLiteral("1"));
        QCOMPARE(l.value("CLIENTCODE").toString(), QStringLiteral("SMITH"));
        // QString() compares equal to both a null and an empty text, so these two checks accept
        // either in the table.
        QCOMPARE(l.value("SUPPCODE").toString(), QString());
        QCOMPARE(l.value("CLIJOBNO").toString(), QString());
        QCOMPARE(l.value("TRANTYPE").toString(), QStringLiteral("I"));
        QCOMPARE(l.value("GSTTYPE").toString(), QStringLiteral("N"));
        QCOMPARE(l.value("TRANDATE").toDate(), QDate::currentDate());
        QCOMPARE(l.value("BRANCH").toLongLong(), 1);
        QCOMPARE(l.value("LINKCODE").toString(), QStringLiteral("1-1"));
        QCOMPARE(l.value("FULLCODE").toString(), QStringLiteral("1-1-200"));
        QCOMPARE(l.value("ACCTCODE").toString(), QStringLiteral("200"));
        // The description is the invoice number put in front of the narrative. The two spaces
        // after "for" come from the narrative and are kept as they are.
        QCOMPARE(l.value("DESC").toString(), QStringLiteral("Invoice No. 1005 Payment for  Goods 1005"));
        QCOMPARE(l.value("AMOUNT").toDouble(), 115.0);
        QCOMPARE(l.value("BUSAMT").toDouble(), 115.0);
        QCOMPARE(l.value("GSTAMT").toDouble(), 15.0);
        QCOMPARE(l.value("REASON").toString(), QStringLiteral("PAY"));
        QCOMPARE(l.value("ZERORATED").toLongLong(), 0);
        QCOMPARE(l.value("HASGST").toLongLong(), 1);
        QCOMPARE(l.value("GSTCALC").toLongLong(), 1);
        QCOMPARE(l.value("HASBNKACCT").toLongLong(), 0);
        QCOMPARE(l.value("BNKTRNLNK").toString(), QStringLiteral("0-0-0"));
        QCOMPARE(l.value("BNKLINKNO").toString(), QStringLiteral("0-0-0"));
        // One save moves three stored figures: the amount paid on the invoice, the customer's
        // ledger and the customer's last number. Together with the two rows checked above they
        // have to agree, so a change to saving must keep all of them in step.
        QCOMPARE(app.amtPaid(1005), 115.0);
        QCOMPARE(app.ledgerPaid(QStringLiteral("SMITH")), 115.0);
        QCOMPARE(app.payRef(QStringLiteral("SMITH")), 42);
        QCOMPARE(form.DBGrid1->rowCount(), 1);
        // The total drops trailing zeros: 115 here, but 100.25 in opensOnTheLastReceipt. The
        // boxes, by contrast, show two decimals.
        QCOMPARE(form.TotalLabel->text(), QStringLiteral("115"));
        QVERIFY(form.DetailsPanel->isHidden());
        QVERIFY(form.close());
    }

    // PAYREF 41: 42 on adding, 43 after an edit that lowers the amount by 20.00.
    void editRenumbersAndMovesTheTotals()
    {
        DebtorFixture app;
        ScreenScript script;
        TPaymentsForm form;
        openForm(form);
        QTest::keyClick(form.DBGrid1, Qt::Key_F2);
        typeInto(form.PayerEdit, QStringLiteral("SMITH"));
        typeInto(form.InvoiceEdit, QStringLiteral("1009"));
        // Invoice 1009 belongs to a job, so choosing it brings up the job group and fills it in. A
        // receipt for such an invoice also moves the paid total of the job, checked after the
        // save.
        QVERIFY(!form.JobGroup->isHidden());
        QCOMPARE(form.JobEdit->text(), QStringLiteral("SMITH-1"));
        QCOMPARE(form.JobDescLabel->text(), QStringLiteral("Fence repair"));
        typeInto(form.AcctEdit, QStringLiteral("200"));
        typeInto(form.AmountEdit, QStringLiteral("100"));
        form.SaveBtn->click();
        QCOMPARE(app.jobPaid(QStringLiteral("SMITH-1")), 100.0);

        QTest::keyClick(form.DBGrid1, Qt::Key_F3);
        QVERIFY(form.bEditing);
        // The amount before the edit is kept so that the totals can be moved by the difference.
        // Going from 100 to 80 changes each total by -20; adding the new amount outright would
        // leave 180.
        QCOMPARE(form.fCurrentAmount, 100.0);
        // Saving an edit gives the receipt a new reference, so the old one has to be remembered
        // until then. It is emptied again once the save is done, which is checked below.
        QCOMPARE(form.sOldSrchCode, QStringLiteral("SMITH-200-1009-42"));
        // The payer is fixed during an edit while the amount stays open. The unpaid invoice picker
        // is shut as well, since it would bring in a payer of its own.
        QVERIFY(!form.PayerEdit->isEnabled());
        QVERIFY(form.AmountEdit->isEnabled());
        QVERIFY(!form.UnpaidBtn->isEnabled());
        typeInto(form.AmountEdit, QStringLiteral("80"));
        QTest::keyClick(form.AmountEdit, Qt::Key_F4);
        QVERIFY(form.bBrowsing);
        QCOMPARE(form.sOldSrchCode, QString());
        const QVariantMap r = app.rows(QStringLiteral("TRANJOU")).value(0);
        QCOMPARE(r.value("REF").toString(), QStringLiteral("SMITH-200-1009-43"));
        QCOMPARE(app.payRef(QStringLiteral("SMITH")), 43);
        const QVariantMap l = app.rows(QStringLiteral("LQACTTR")).value(0);
        // TRANNUM keeps the 42 it was given on adding, while SRCHCODE follows the receipt to 43.
        // After an edit the two differ, so a receipt's line has to be found by SRCHCODE and not by
        // TRANNUM.
        QCOMPARE(l.value("TRANNUM").toLongLong(), 42);
        QCOMPARE(l.value("SRCHCODE").toString(), QStringLiteral("SMITH-200-1009-43"));
        QCOMPARE(app.amtPaid(1009), 80.0);
        QCOMPARE(app.ledgerPaid(QStringLiteral("SMITH")), 80.0);
        QCOMPARE(app.jobPaid(QStringLiteral("SMITH-1")), 80.0);
        QVERIFY(script.texts().isEmpty());
        QVERIFY(form.close());
    }

    void fullyPaidInvoice_data()
    {
        QTest::addColumn<bool>("carryOn");
        QTest::newRow("No clears the receipt") << false;
        QTest::newRow("Yes keeps 0.00") << true;
    }
    void fullyPaidInvoice()
    {
        QFETCH(bool, carryOn);
        DebtorFixture app;
        ScreenScript script;
        // The question comes up while the invoice number is being typed, so the answer must be
        // waiting before the first key is sent.
        script.answer(QStringLiteral("Invoice 1006 is fully paid. Continue?"), carryOn ? ui::Answer::Yes : ui::Answer::No);
        TPaymentsForm form;
        openForm(form);
        QTest::keyClick(form.DBGrid1, Qt::Key_F2);
        typeInto(form.PayerEdit, QStringLiteral("SMITH"));
        typeInto(form.InvoiceEdit, QStringLiteral("1006"));
        QCOMPARE(script.messages().at(0).beeps, 1);
        if (carryOn) {
            QCOMPARE(form.InvoiceEdit->text(), QStringLiteral("1006"));
            // Nothing is left to pay, so the proposal is 0.00 and Save stays off. Typing 5 turns
            // it on: a fully paid invoice can still take a further receipt once the user has said
            // yes.
            QCOMPARE(form.AmountEdit->text(), QStringLiteral("0.00"));
            QVERIFY(!form.SaveBtn->isEnabled());
            typeInto(form.AmountEdit, QStringLiteral("5"));
            QVERIFY(form.SaveBtn->isEnabled());
        } else {
            // Answering No resets the whole entry, payer included, and the amount goes back to its
            // starting 00.00. The window is still adding, hence the Cancel below before it can
            // close.
            QCOMPARE(form.PayerEdit->text(), QString());
            QCOMPARE(form.InvoiceEdit->text(), QString());
            QCOMPARE(form.AmountEdit->text(), QStringLiteral("00.00"));
        }
        form.CancelBtn->click();
        QVERIFY(form.close());
    }

    // An overpaid invoice asks nothing; an amount above what is due is taken as typed; an
    // invoice without a debtor row says so.
    void invoiceLookUps()
    {
        DebtorFixture app;
        // Puts in an invoice without its debtor row, the case the message further down is about.
        // INVCLICOY joins invoice, customer and company, here 1010-SMITH-1, and has to match the
        // separate columns.
        app.insert(QStringLiteral("LQINVOICE"), {{"CLICODE", "SMITH"}, {"COYCODE", "1"}, {"INVCLICOY", "1010-SMITH-1"},
                                                 {"INVOICENO", "1010"}, {"DESC", "No debtor row"}});
        ScreenScript script;
        TPaymentsForm form;
        openForm(form);
        QTest::keyClick(form.DBGrid1, Qt::Key_F2);
        // The invoice is typed before a payer exists, which gives a hint and not a warning. An
        // invoice is looked up together with its customer, so the number alone is not enough.
        typeInto(form.InvoiceEdit, QStringLiteral("1007"));
        QCOMPARE(script.messages().at(0).kind, ui::MsgKind::Hint);
        QCOMPARE(script.lastText(), QStringLiteral("Enter a client/supplier code."));
        script.clear();
        // Changing the payer runs the look-up for the invoice already in its box. That is how
        // -10.00 appears without retyping 1007, and why switching to SMITH next reports that the
        // invoice is not this customer's.
        typeInto(form.PayerEdit, QStringLiteral("SMART"));
        QCOMPARE(form.AmountDueEdit->text(), QStringLiteral("-10.00"));
        QCOMPARE(form.AmountEdit->text(), QStringLiteral("-10.00"));
        typeInto(form.PayerEdit, QStringLiteral("SMITH"));
        QCOMPARE(form.InvDescLabel->text(), QStringLiteral("Invoice does not belong to this client."));
        // Cleared so that the list compared below holds just what typing 1010 causes. It must
        // contain exactly one message, so the prefixes 1, 10 and 101 have to stay silent.
        script.clear();
        typeInto(form.InvoiceEdit, QStringLiteral("1010"));
        QCOMPARE(script.texts(),
                 QStringList{QStringLiteral("Could not find a debtors record for this invoice. Edit it in Client Billing to create.")});
        typeInto(form.InvoiceEdit, QStringLiteral("1005"));
        // The amount due is 230.00, yet 500 is neither cut down nor questioned. The stored amount
        // is read back at the end to show it.
        typeInto(form.AmountEdit, QStringLiteral("500"));
        typeInto(form.AcctEdit, QStringLiteral("999"));
        QCOMPARE(form.AcctDescLabel->text(), QStringLiteral("Can not find this account!"));
        typeInto(form.AcctEdit, QStringLiteral("200"));
        form.SaveBtn->click();
        QCOMPARE(app.value(QStringLiteral("TRANJOU"), QStringLiteral("AMOUNT")).toDouble(), 500.0);
        QVERIFY(form.close());
    }

    void accountTexts_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("taxShown");
        QTest::addColumn<QString>("tax");
        // With 115 entered the full tax is 115 x 3 / 23 = 15.00. An account that is 40 percent
        // domestic keeps 60 percent of it, 9.00, and a wholly domestic one keeps none.
        QTest::newRow("business") << "200" << "Sales" << true << "15.00";
        QTest::newRow("40 % domestic") << "210" << "Rent 40 percent is domestic." << true << "9.00";
        QTest::newRow("wholly domestic") << "220" << "Private useis wholly domestic." << false << "0.00";
        // An account without GST leaves the box at 00.00, whereas the wholly domestic account
        // gives 0.00. Both hide the tax box, so only the text tells the two cases apart.
        QTest::newRow("no GST") << "300" << "Interest" << false << "00.00";
    }
    void accountTexts()
    {
        QFETCH(QString, account);
        QFETCH(bool, taxShown);
        DebtorFixture app;
        ScreenScript script;
        TPaymentsForm form;
        openForm(form);
        addPayment(form);
        // addPayment has already entered account 200 with its tax. Each case therefore also checks
        // that switching accounts undoes what the earlier account had shown, both the text and the
        // visibility of the tax box.
        typeInto(form.AcctEdit, account);
        QTEST(form.AcctDescLabel->text(), "text");
        QCOMPARE(!form.TaxEdit->isHidden(), taxShown);
        QCOMPARE(!form.TaxCaption->isHidden(), taxShown);
        typeInto(form.AmountEdit, QStringLiteral("115"));
        QTEST(form.TaxEdit->text(), "tax");
        // Zero-rating overrides the account: whichever tax the case had before, ticking the box
        // puts 00.00 back.
        form.ZeroRatedCheck->setChecked(true);
        QCOMPARE(form.TaxEdit->text(), QStringLiteral("00.00"));
        form.CancelBtn->click();
        QVERIFY(form.close());
    }

    void saveChecks()
    {
        DebtorFixture app;
        ScreenScript script;
        TPaymentsForm form;
        openForm(form);
        QTest::keyClick(form.DBGrid1, Qt::Key_F2);
        typeInto(form.PayerEdit, QStringLiteral("NOBODY"));
        QCOMPARE(form.PayerNameLabel->text(), QStringLiteral("Not found!"));
        // A new receipt starts at 00.00, which would count as zero and not as missing. The box is
        // emptied to reach the "must enter" message, then set to 0 for the other one.
        form.AmountEdit->clear();
        QTest::keyClick(form.PayerEdit, Qt::Key_F4);
        // Both problems are reported in one go, the customer first. The checks do not stop at the
        // first failure.
        QCOMPARE(script.texts(), (QStringList{"Must enter an existing client code!", "Must enter a payment amount!"}));
        script.clear();
        form.AmountEdit->setText(QStringLiteral("0"));
        QTest::keyClick(form.PayerEdit, Qt::Key_F4);
        QCOMPARE(script.texts(), (QStringList{"Must enter an existing client code!", "Payment amount cannot be 0!"}));
        QCOMPARE(script.messages().at(0).kind, ui::MsgKind::Warning);
        QVERIFY(form.bAppending);
        QCOMPARE(app.count(QStringLiteral("TRANJOU")), 0);
        // The routine refuses what the boxes let through, inside its save.
        script.clear();
        typeInto(form.PayerEdit, QStringLiteral("SMITH"));
        typeInto(form.InvoiceEdit, QStringLiteral("1005"));
        // The window does not treat an unknown account as a reason to disable Save, so the refusal
        // comes from the saving routine. The entry stays open for correction and no receipt row is
        // left behind.
        typeInto(form.AcctEdit, QStringLiteral("999"));
        typeInto(form.AmountEdit, QStringLiteral("10"));
        QVERIFY(form.SaveBtn->isEnabled());
        form.SaveBtn->click();
        QCOMPARE(script.texts(), QStringList{QStringLiteral("Can not find this account!")});
        QVERIFY(form.bAppending);
        QCOMPARE(app.count(QStringLiteral("TRANJOU")), 0);
        form.CancelBtn->click();
        QVERIFY(form.close());
    }

    void numericBoxes()
    {
        DebtorFixture app;
        ScreenScript script;
        TPaymentsForm form;
        openForm(form);
        QTest::keyClick(form.DBGrid1, Qt::Key_F2);
        form.AmountEdit->clear();
        // The letter is refused as part of a number and the minus because it is not at the start.
        // Refused keys leave the text alone, so 12 remains after both. This filter sees key
        // presses, which is why the keys are sent one by one.
        QTest::keyClicks(form.AmountEdit, QStringLiteral("12a"));
        QTest::keyClicks(form.AmountEdit, QStringLiteral("-"));
        QCOMPARE(script.texts(), (QStringList{"Not a valid part of a number.", "'-' is only allowed at beginning of number."}));
        QCOMPARE(form.AmountEdit->text(), QStringLiteral("12"));
        form.CancelBtn->click();
        QVERIFY(form.close());
    }

    void deleting()
    {
        DebtorFixture app;
        ScreenScript script;
        TPaymentsForm form;
        openForm(form);
        // Delete and edit on an empty list each answer with a message of their own and start
        // nothing.
        QTest::keyClick(form.DBGrid1, Qt::Key_F6);
        QCOMPARE(script.texts(), QStringList{QStringLiteral("Nothing to delete.")});
        QCOMPARE(script.messages().at(0).buttons, QList<ui::Answer>{ui::Answer::Ok});
        QTest::keyClick(form.DBGrid1, Qt::Key_F3);
        QCOMPARE(script.lastText(), QStringLiteral("No payments to edit!"));

        addPayment(form, QStringLiteral("50"));
        form.SaveBtn->click();
        script.clear();
        // The line is settled when written on the invoice basis; the button follows what F6
        // allows all the same.
        QVERIFY(form.DeleteBtn->isEnabled());
        // A No must leave the receipt where it is. The second F6 is then answered Yes and removes
        // it.
        script.answer(QStringLiteral("Delete this entry?"), ui::Answer::No);
        QTest::keyClick(form.DBGrid1, Qt::Key_F6);
        QCOMPARE(app.count(QStringLiteral("TRANJOU")), 1);
        script.answer(QStringLiteral("Delete this entry?"), ui::Answer::Yes);
        QTest::keyClick(form.DBGrid1, Qt::Key_F6);
        QCOMPARE(app.count(QStringLiteral("TRANJOU")), 0);
        // Deleting takes the cash-journal line along with the receipt and gives the 50 back to the
        // invoice, whose paid amount returns to 0. Leaving any of these out would put the tables
        // at odds.
        QCOMPARE(app.count(QStringLiteral("LQACTTR")), 0);
        QCOMPARE(app.amtPaid(1005), 0.0);
        QCOMPARE(form.TotalLabel->text(), QStringLiteral("0"));

        app.addReceiptRow(QStringLiteral("SMITH"), QStringLiteral("1005"), 40.0, {{"DEPOSITED", 1}});
        // The row was written straight to the table, so the open list does not know of it until
        // refreshed. Moving to the first record then makes it current, and the details and buttons
        // follow.
        form.PaymentsList.refresh();
        form.PaymentsList.first();
        script.clear();
        QTest::keyClick(form.DBGrid1, Qt::Key_F6);
        QCOMPARE(script.texts(), QStringList{QStringLiteral("Cannot delete this record. It has been deposited.")});
        QCOMPARE(app.count(QStringLiteral("TRANJOU")), 1);
        QVERIFY(!form.DeleteBtn->isEnabled());
        // A deposited receipt can be edited, its money and date staying shut.
        QTest::keyClick(form.DBGrid1, Qt::Key_F3);
        QVERIFY(form.bEditing);
        QVERIFY(!form.AmountEdit->isEnabled());
        QVERIFY(!form.TaxEdit->isEnabled());
        QVERIFY(!form.DateTimePicker1->isEnabled());
        QVERIFY(form.NarrEdit->isEnabled());
        // F5 cancels the edit. Without it the window would still be editing and the close below
        // would be refused.
        QTest::keyClick(form.NarrEdit, Qt::Key_F5);
        QVERIFY(form.bBrowsing);
        QVERIFY(form.close());
    }

    // On every basis the button is enabled exactly when F6 deletes: the receipt is neither
    // deposited nor in a finalised return, whatever settled mark its cash-journal line carries.
    void deleteButtonFollowsWhatF6Allows_data()
    {
        QTest::addColumn<QString>("basis");
        QTest::newRow("invoice") << "I";
        QTest::newRow("hybrid") << "H";
        QTest::newRow("payments") << "P";
    }
    void deleteButtonFollowsWhatF6Allows()
    {
        QFETCH(QString, basis);
        DebtorFixture app;
        app.setGstBasis(basis);
        debtors::ReceiptInput in;
        in.payerCode = QStringLiteral("SMITH");
        in.invoiceNo = QStringLiteral("1005");
        in.acctCode = QStringLiteral("200");
        in.date = QDate(2024, 7, 14);
        in.amount = 115.0;
        in.gst = 15.0;
        // The receipt is saved by the routine itself before the window exists, so its line carries
        // whatever mark the chosen basis gives it and the window simply reads the result.
        QVERIFY(debtors::saveReceipt(app.database(), 1, 0, in, debtors::EditNumbering::Renumber).ok);
        ScreenScript script;
        TPaymentsForm form;
        openForm(form);
        QVERIFY(form.DeleteBtn->isEnabled());
        // The marks are set one at a time and put back at the end of each round, so each is shown
        // to block deletion by itself. The message speaks of a deposit in both cases, even when
        // only GSTCALC is set.
        for (const char *fixed : {"DEPOSITED", "GSTCALC"}) {
            app.update(QStringLiteral("TRANJOU"), QString(), {}, {{fixed, 1}});
            form.PaymentsList.refresh();
            form.PaymentsList.first();
            QVERIFY2(!form.DeleteBtn->isEnabled(), fixed);
            QTest::keyClick(form.DBGrid1, Qt::Key_F6);
            QCOMPARE(script.lastText(), QStringLiteral("Cannot delete this record. It has been deposited."));
            app.update(QStringLiteral("TRANJOU"), QString(), {}, {{fixed, 0}});
        }
        // With both marks back at 0 the button has to come on again, which shows that it follows
        // the current row data and does not stay off after a refusal.
        form.PaymentsList.refresh();
        form.PaymentsList.first();
        QVERIFY(form.DeleteBtn->isEnabled());
        QVERIFY(form.close());
    }

    void redemptionsAreShownOnly()
    {
        DebtorFixture app;
        // The code CRDD is what turns a receipt into a redemption. The invoice column then holds a
        // credit note number, here CN4, and the captions change to match.
        app.addReceiptRow(QStringLiteral("SMITH"), QStringLiteral("CN4"), 25.0, {{"PAYMETHOD", "CRDD"}});
        ScreenScript script;
        TPaymentsForm form;
        openForm(form);
        QVERIFY(form.bCrRed);
        QCOMPARE(form.PayMethodCombo->currentText(), QStringLiteral("Credit redemption"));
        QCOMPARE(form.InvoiceCaption->text(), QStringLiteral("Credit note:"));
        QCOMPARE(form.PayerCaption->text(), QStringLiteral("Customer:"));
        QCOMPARE(form.AmountCaption->text(), QStringLiteral("Redemption value :"));
        QCOMPARE(form.AmountDueCaption->text(), QStringLiteral("Balance to redeem:"));
        for (QWidget *w : std::initializer_list<QWidget *>{form.AcctBtn, form.AcctDescLabel, form.GSTStateLabel,
                                                           form.TaxCaption, form.TaxEdit, form.DepositStateLabel,
                                                           form.TypeGroup, form.ZeroRatedCheck})
            QVERIFY2(w->isHidden(), qPrintable(w->objectName()));
        QVERIFY(!form.EditBtn->isEnabled());
        QVERIFY(!form.DeleteBtn->isEnabled());
        QVERIFY(!form.DepositBtn->isEnabled());
        QVERIFY(form.AddBtn->isEnabled());
        // The buttons being off does not prove that the keys are. F3, F6 and Alt+F2 must each do
        // nothing, without a message or a dialog.
        QTest::keyClick(form.DBGrid1, Qt::Key_F3);
        QTest::keyClick(form.DBGrid1, Qt::Key_F6);
        QTest::keyClick(form.DBGrid1, Qt::Key_F2, Qt::AltModifier);
        QVERIFY(form.bBrowsing);
        QVERIFY(script.texts().isEmpty());
        QVERIFY(script.dialogsRun().isEmpty());

        // A new receipt cannot be a redemption.
        QTest::keyClick(form.DBGrid1, Qt::Key_F2);
        // Starting a new receipt brings the ordinary captions back, although the row left behind
        // was a redemption.
        QCOMPARE(form.InvoiceCaption->text(), QStringLiteral("Invoice :"));
        // Position 8 is the redemption entry. Choosing it is refused with a message and the list
        // falls back to Credit Card, the starting choice of a new receipt.
        form.PayMethodCombo->setCurrentIndex(8);
        QCOMPARE(script.texts(), QStringList{QStringLiteral("Redemption drawn down must be done in Hexdesk.")});
        QCOMPARE(script.messages().at(0).beeps, 1);
        QCOMPARE(form.PayMethodCombo->currentText(), QStringLiteral("Credit Card"));
        form.CancelBtn->click();
        QVERIFY(form.close());
    }

    // Codes the list does not hold (the statement import's) leave it where it was; an
    // imported row without PAYEE shows as a supplier refund.
    void payMethodsOutsideTheList()
    {
        DebtorFixture app;
        app.addReceiptRow(QStringLiteral("SMITH"), QStringLiteral("1005"), 10.0, {{"PAYMETHOD", "DD"}});
        app.addReceiptRow(QStringLiteral("SMITH"), QStringLiteral("1005"), 20.0, {{"PAYMETHOD", "EFTPOS"}, {"PAYEE", ""}});
        ScreenScript script;
        TPaymentsForm form;
        openForm(form);
        // The order of the two selections matters. DD sets the list to Direct Debit, and the
        // unknown code of the next row leaves it there, so visiting row 1 first would test
        // something else.
        form.DBGrid1->setCurrentRow(0);
        QCOMPARE(form.PayMethodCombo->currentText(), QStringLiteral("Direct Debit"));
        form.DBGrid1->setCurrentRow(1);
        QCOMPARE(form.PayMethodCombo->currentText(), QStringLiteral("Direct Debit"));
        // With PAYEE empty the row is read as a supplier refund. SMITH is then looked up among the
        // suppliers and 1005 among their charges, so both come back as not found although the
        // customer and the invoice exist.
        QCOMPARE(form.TypeGroup->itemIndex(), 1);
        QCOMPARE(form.PayerNameLabel->text(), QStringLiteral("Not found!"));
        QCOMPARE(form.InvDescLabel->text(), QStringLiteral("Cannot find this charge!"));
        // A receipt whose invoice is no longer on file.
        app.addReceiptRow(QStringLiteral("SMITH"), QStringLiteral("9999"), 5.0);
        form.PaymentsList.refresh();
        form.PaymentsList.last();
        QCOMPARE(form.PayerNameLabel->text(), QStringLiteral("John Smith"));
        QCOMPARE(form.InvDescLabel->text(), QStringLiteral("Cannot find this invoice!"));
        QVERIFY(script.texts().isEmpty());
        QVERIFY(form.close());
    }

    void supplierRefundThroughThePickers()
    {
        DebtorFixture app;
        ScreenScript script;
        // The pickers run inside the click that opens them, so each handler has to be registered
        // beforehand. It stands in for the user: check the dialog, choose a row, press its select
        // button.
        script.onDialog<TSupplierViewForm>([](TSupplierViewForm &picker) {
            QCOMPARE(picker.windowTitle(), QStringLiteral("View/Select Suppliers for : Kauri Traders"));
            QVERIFY(!picker.BitBtn3->isHidden());
            pickRow(picker.DBGrid1, 0, QStringLiteral("ACME"));
            picker.BitBtn3->click();
        });
        script.onDialog<TSupplierChargesForm>([](TSupplierChargesForm &picker) {
            QCOMPARE(picker.sSuppCoy, QStringLiteral("1-ACME"));
            QVERIFY(!picker.BitBtn1->isHidden());
            picker.BitBtn1->click();
        });
        script.onDialog<TAcctsListForm>([](TAcctsListForm &picker) {
            QCOMPARE(picker.sTranType, QStringLiteral("INC"));
            QVERIFY(picker.BitBtn1->isEnabled());
            pickRow(picker.DBGrid1, 0, QStringLiteral("200"));
            picker.BitBtn1->click();
        });
        TPaymentsForm form;
        openForm(form);
        QTest::keyClick(form.DBGrid1, Qt::Key_F2);
        // The type must be switched first, because it decides which pickers the payer and invoice
        // buttons open and where typed codes are looked up.
        form.TypeGroup->setItemIndex(1);
        form.PayerBtn->click();
        QCOMPARE(form.PayerEdit->text(), QStringLiteral("ACME"));
        QCOMPARE(form.PayerNameLabel->text(), QStringLiteral("Acme Supplies"));
        form.InvoiceBtn->click();
        QCOMPARE(form.InvoiceEdit->text(), QStringLiteral("R1"));
        QCOMPARE(form.InvDescLabel->text(), QStringLiteral("Overcharge"));
        QCOMPARE(form.AmountDueEdit->text(), QStringLiteral("0"));
        form.AcctBtn->click();
        QCOMPARE(form.AcctEdit->text(), QStringLiteral("200"));
        // A refund carries tax by the same rule as a customer's payment: 46 x 3 / 23 = 6.00.
        typeInto(form.AmountEdit, QStringLiteral("46"));
        QCOMPARE(form.TaxEdit->text(), QStringLiteral("6.00"));
        form.SaveBtn->click();
        QVERIFY(form.bBrowsing);
        const QVariantMap r = app.rows(QStringLiteral("TRANJOU")).value(0);
        QCOMPARE(r.value("PAYEE").toString(), QStringLiteral("S"));
        // The supplier has a numbering of its own, so the reference ends in 8 and the customer
        // SMITH stays at 41. PAYEE S marks the row as a refund.
        QCOMPARE(r.value("REF").toString(), QStringLiteral("ACME-200-R1-8"));
        QCOMPARE(app.payRef(QStringLiteral("SMITH")), 41);
        QCOMPARE(form.DBGrid1->rowTexts(0).value(0), QStringLiteral("Acme Supplies"));
        // A refund has no debtor's invoice behind it, so its due column stays empty instead of
        // showing a zero.
        QCOMPARE(form.DBGrid1->rowTexts(0).value(4), QString());
        QVERIFY(script.texts().isEmpty());
        QVERIFY(form.close());
    }

    void customerPickers()
    {
        DebtorFixture app;
        app.addReceiptRow(QStringLiteral("SMART"), QStringLiteral("1007"), 60.0);
        ScreenScript script;
        // The customer list is opened twice in this test and has two handlers, used in the order
        // they were registered. This first one expects a Select button; the last one, for plain
        // viewing, expects it hidden.
        script.onDialog<TClientListForm>([](TClientListForm &picker) {
            QVERIFY(!picker.SelectButton->isHidden());
            pickRow(picker.DBGrid1, 0, QStringLiteral("SMITH"));
            picker.SelectButton->click();
        });
        script.onDialog<TClientInvoiceListForm>([](TClientInvoiceListForm &picker) {
            QCOMPARE(picker.windowTitle(), QStringLiteral("Invoice list for :  SMITH John Smith"));
            QCOMPARE(picker.iCoyCode, QStringLiteral("1"));
            QVERIFY(picker.BitBtn1->isEnabled());
            pickRow(picker.DBGrid1, 1, QStringLiteral("1009"));
            picker.BitBtn1->click();
        });
        script.onDialog<TCoyUnpaidInvoiceListForm>([](TCoyUnpaidInvoiceListForm &picker) {
            QCOMPARE(picker.windowTitle(), QStringLiteral("Unpaid Invoices for :  Kauri Traders"));
            QVERIFY(picker.SelectBtn->isEnabled());
            pickRow(picker.DBGrid1, 1, QStringLiteral("1005"));
            picker.SelectBtn->click();
        });
        script.onDialog<TPaymentsListForm>([](TPaymentsListForm &picker) {
            QCOMPARE(picker.windowTitle(), QStringLiteral("Payments by client for :  Kauri Traders"));
            QVERIFY(picker.SelectBtn->isEnabled());
            picker.SelectBtn->click();
        });
        script.onDialog<TClientListForm>([](TClientListForm &picker) {
            QVERIFY(picker.SelectButton->isHidden());
            picker.CancelBtn->click();
        });
        TPaymentsForm form;
        openForm(form);
        QTest::keyClick(form.DBGrid1, Qt::Key_F2);
        form.PayerBtn->click();
        QCOMPARE(form.PayerEdit->text(), QStringLiteral("SMITH"));
        form.InvoiceBtn->click();
        QCOMPARE(form.InvoiceEdit->text(), QStringLiteral("1009"));
        // The payer is emptied to show that the unpaid list fills both boxes. It covers the whole
        // company, so the chosen row has to bring its customer along with the invoice.
        form.PayerEdit->clear();
        form.UnpaidBtn->click();
        QCOMPARE(form.PayerEdit->text(), QStringLiteral("SMITH"));
        QCOMPARE(form.InvoiceEdit->text(), QStringLiteral("1005"));
        // This list hands back the invoice number and leaves the payer box as it was.
        form.PayListBtn->click();
        QCOMPARE(form.InvoiceEdit->text(), QStringLiteral("1007"));
        QCOMPARE(form.PayerEdit->text(), QStringLiteral("SMITH"));
        form.CustListBtn->click();
        form.CancelBtn->click();
        // Five handlers were queued and five dialogs ran, so no button opened nothing and none
        // opened a second one.
        QCOMPARE(script.dialogsRun().size(), 5);
        QVERIFY(form.close());
    }

    void invoicePickerNeedsAPayer()
    {
        DebtorFixture app;
        ScreenScript script;
        TPaymentsForm form;
        openForm(form);
        QTest::keyClick(form.DBGrid1, Qt::Key_F2);
        // A missing payer is reported and no picker opens, since the invoice list is drawn up for
        // one customer or supplier.
        form.InvoiceBtn->click();
        QCOMPARE(script.texts(), QStringList{QStringLiteral("Please select a valid client or supplier code.")});
        QCOMPARE(script.messages().at(0).beeps, 1);
        form.CancelBtn->click();
        QVERIFY(form.close());
    }

    void closedCustomer()
    {
        DebtorFixture app;
        app.addInvoice(QStringLiteral("OLD"), 1030, 10.0);
        app.addReceiptRow(QStringLiteral("OLD"), QStringLiteral("1030"), 10.0);
        ScreenScript script;
        TPaymentsForm form;
        openForm(form);
        QCOMPARE(form.PayerNameLabel->text(), QStringLiteral("Old Timer is closed."));
        // A closed customer shuts adding as well as editing while one of that customer's receipts
        // is the current row.
        QVERIFY(!form.bCanEdit);
        QVERIFY(!form.AddBtn->isEnabled());
        QVERIFY(!form.EditBtn->isEnabled());
        QVERIFY(form.close());
    }

    void depositThroughTheDepositDialog()
    {
        DebtorFixture app;
        // The deposit needs a bank account to go to. BANKLINK joins company, bank and account
        // number, 1-KIWI-12-3456, and must agree with the separate columns.
        app.insert(QStringLiteral("LQBNKACT"), {{"COYCODE", "1"}, {"BANKCODE", "KIWI"}, {"ACCTNO", "12-3456"},
                                                {"BANKLINK", "1-KIWI-12-3456"}, {"DESC", "Cheque account"}, {"LASTREFNO", 8}});
        ScreenScript script;
        script.onDialog<TBankPaymentForm>([](TBankPaymentForm &deposit) {
            QCOMPARE(deposit.windowTitle(), QStringLiteral("Banking payment : "));
            // The dialog is handed the receipt by its reference. SMITH was at 41 in the fixture,
            // so the receipt saved below becomes number 42.
            QCOMPARE(deposit.sSrchCode, QStringLiteral("SMITH-200-1005-42"));
            deposit.DepositBtn->click();
        });
        TPaymentsForm form;
        openForm(form);
        // Alt+F2 with no receipt does nothing, and never starts one.
        QTest::keyClick(form.DBGrid1, Qt::Key_F2, Qt::AltModifier);
        QVERIFY(form.bBrowsing);
        addPayment(form, QStringLiteral("50"));
        form.SaveBtn->click();
        QTest::keyClick(form.DBGrid1, Qt::Key_F2, Qt::AltModifier);
        QCOMPARE(script.dialogsRun(), QStringList{QStringLiteral("TBankPaymentForm")});
        QCOMPARE(app.value(QStringLiteral("TRANJOU"), QStringLiteral("DEPOSITED")).toLongLong(), 1);
        QCOMPARE(form.DepositStateLabel->text(), QStringLiteral("Deposited"));
        QVERIFY(!form.DepositBtn->isEnabled());
        // A second Alt+F2 on the same receipt must not open the dialog again. The count of dialogs
        // stays at 1, so a receipt cannot be deposited twice from here.
        QTest::keyClick(form.DBGrid1, Qt::Key_F2, Qt::AltModifier);
        QCOMPARE(script.dialogsRun().size(), 1);
        QVERIFY(form.close());
    }

    void receiptPreviewAndClosing()
    {
        DebtorFixture app;
        ScreenScript script;
        TPaymentsForm form;
        openForm(form);
        addPayment(form, QStringLiteral("50"));
        form.SaveBtn->click();
        form.ReceiptBtn->click();
        // The preview is a window of its own, found by its title. The pointer is checked first
        // because the lines below use it directly.
        report::PreviewWindow *preview = report::findPreview(QStringLiteral("Payments"));
        QVERIFY(preview);
        QVERIFY(preview->document().page(1).says(QStringLiteral("Paid by : John Smith")));
        // The line ends with the amount and the tax in it: 50 x 3 / 23 = 6.5217, rounded to 6.52.
        QVERIFY(preview->document().page(1).says(QStringLiteral("1005 Payment for Goods 1005 50.00 6.52")));
        form.ReceiptBtn->click();
        QCOMPARE(script.lastText(), QStringLiteral("The preview is already active.  Reselect it."));
        QCOMPARE(script.messages().last().beeps, 2);
        // An open preview keeps the receipts window from closing. It has to be closed before the
        // Exit further down can succeed.
        form.ExitBtn->click();
        QCOMPARE(script.lastText(), QStringLiteral("The preview is still active.  Close it."));
        QVERIFY(form.isVisible());
        preview->close();

        // While adding, Exit does nothing and any other close is refused.
        QTest::keyClick(form.DBGrid1, Qt::Key_F2);
        script.clear();
        form.ExitBtn->click();
        QVERIFY(form.isVisible());
        QVERIFY(script.texts().isEmpty());
        // close() returns false when the window refuses. Unlike the Exit button, which stays
        // silent during an entry, this way of closing gives a warning.
        QVERIFY(!form.close());
        QCOMPARE(script.texts(), QStringList{QStringLiteral("Complete edits, or Cancel!")});
        QCOMPARE(script.messages().at(0).kind, ui::MsgKind::Warning);
        QTest::keyClick(form.PayerEdit, Qt::Key_F5);
        form.ExitBtn->click();
        QVERIFY(!form.isVisible());
        // Closing stores the window's size under the section name checked in
        // opensOnTheLastReceipt. The test looks for the key and not for a particular width.
        QVERIFY(ui::Form::settings().valueExists(QStringLiteral("PaymentsForm"), QStringLiteral("Width")));
    }

    void searchForAnInvoice()
    {
        DebtorFixture app;
        app.addReceiptRow(QStringLiteral("SMITH"), QStringLiteral("1005"), 10.0);
        app.addReceiptRow(QStringLiteral("SMART"), QStringLiteral("1007"), 20.0);
        app.addReceiptRow(QStringLiteral("SMART"), QStringLiteral("1008"), 30.0);
        ScreenScript script;
        TPaymentsForm form;
        openForm(form);
        QCOMPARE(form.DBGrid1->currentRow(), 2);
        // The entry matches anywhere in the invoice number and not just at its start: 07 finds
        // 1007 in the middle row and moves the list there from the last one.
        QTest::keyClicks(form.SrchInvEdit, QStringLiteral("07"));
        QCOMPARE(form.DBGrid1->currentRow(), 1);
        QCOMPARE(form.SrchLabel->text(), QString());
        // This key is added to what is already in the box, making 079. Nothing matches, so the
        // label says so and the list stays on the row it last found.
        QTest::keyClicks(form.SrchInvEdit, QStringLiteral("9"));
        QCOMPARE(form.SrchLabel->text(), QStringLiteral("No payment for an invoice matching the entry."));
        QCOMPARE(form.DBGrid1->currentRow(), 1);
        form.SrchInvEdit->clear();
        QCOMPARE(form.SrchLabel->text(), QString());
        QVERIFY(form.close());
    }

    void enabledControlsByState()
    {
        DebtorFixture app;
        app.addReceiptRow(QStringLiteral("SMITH"), QStringLiteral("1005"), 10.0);
        ScreenScript script;
        TPaymentsForm form;
        openForm(form);
        // Gives one digit per control in the order listed: Add, Edit, Delete, Deposit, Receipt,
        // Save, Cancel, Unpaid and the list, with 1 for enabled. A new control belongs at a fixed
        // place and shifts the digits in all three expected texts.
        const auto states = [&] {
            QString s;
            for (QWidget *w : std::initializer_list<QWidget *>{form.AddBtn, form.EditBtn, form.DeleteBtn, form.DepositBtn,
                                                               form.ReceiptBtn, form.SaveBtn, form.CancelBtn, form.UnpaidBtn,
                                                               form.DBGrid1})
                s += w->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
            return s;
        };
        // Browsing an undeposited receipt: everything is on except Save and Cancel, the sixth and
        // seventh digits.
        QCOMPARE(states(), QStringLiteral("111110011"));
        QTest::keyClick(form.DBGrid1, Qt::Key_F2);
        // A new, still empty entry leaves just Cancel and Unpaid on. Save waits for the boxes to
        // be filled, and the list is locked so that the current row cannot move under the entry.
        QCOMPARE(states(), QStringLiteral("000000110"));
        QVERIFY(form.PayerEdit->isEnabled());
        QTest::keyClick(form.PayerEdit, Qt::Key_F5);
        QTest::keyClick(form.DBGrid1, Qt::Key_F3);
        // An edit starts from a complete receipt, so Save is on at once. Unpaid is off, because
        // the payer is fixed.
        QCOMPARE(states(), QStringLiteral("000001100"));
        QVERIFY(!form.PayerEdit->isEnabled());
        // F5 is sent to a box this time and has to cancel from there too, after which the entry
        // boxes are shut again.
        QTest::keyClick(form.InvoiceEdit, Qt::Key_F5);
        QVERIFY(form.bBrowsing);
        for (QWidget *w : std::initializer_list<QWidget *>{form.PayerEdit, form.InvoiceEdit, form.AmountEdit})
            QVERIFY(!w->isEnabled());
        QVERIFY(form.close());
    }
};

// The class is declared in a .cpp file, so the moc output included below has to stay: without it
// the class would have no meta-object code to link, and Qt Test finds the test slots through that.
TV_TEST_CLASS(TestPaymentsWindow)
#include "tst_paymentswindow.moc"
