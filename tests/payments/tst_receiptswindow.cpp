// The receipts-to-deposit dialog driven as a user drives it: the list of undeposited receipts,
// customer receipts entered on every kind of account and GST basis and read back from every
// table, an edit that keeps the receipt's number, supplier refunds, depositing with the running
// totals and the results, credit redemptions, the keys, the search and the refusals.

#include "PoolFixture.h"
#include "ScreenScript.h"
#include "TestMain.h"

#include "company/AcctsList.h"
#include "customers/ClientList.h"
#include "invoicing/LQInvLst.h"
#include "payments/LQClPay.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Grid.h"
#include "platform/ui/StatusBar.h"

#include <QTest>

using pooltest::PoolFixture;
using tvtest::ScreenScript;

// Reads a column of the current data row as an expression, so it can stand inside QCOMPARE, where
// QFETCH would first declare a local variable. The name is turned into a string and must match the
// column's name, and Type must be the type given to addColumn, because qData checks it and the
// pointer is cast without conversion.
#define FETCHED(Type, name) (*static_cast<Type *>(QTest::qData(#name, ::qMetaTypeId<Type>())))

namespace {

// Types key by key, so look-ups run on partial codes as well: 1005 is seen as 1, 10 and 100 first.
// A test that expects a message from a finished code relies on the partial ones staying silent.
void typeInto(QLineEdit *box, const QString &text)
{
    box->clear();
    QTest::keyClicks(box, text);
}

// The dialog as the bank transaction window opens it for deposit 40 of ANZ.
void openDeposit(TLQClientPaytoDepositForm &form)
{
    // All of this is set before the form is shown. The last two links are what depositing writes
    // into the receipts, and depositingAndFinishing reads them back from the table.
    form.iCoyCode = 1;
    form.setWindowTitle(QStringLiteral("Adding payments to deposit for : ANZ-") + paytest::kAnzAcct);
    form.sTranNum = QStringLiteral("40");
    form.sAcctNo = paytest::kAnzAcct;
    form.sBnkLinkNo = paytest::kAnzLink;
    form.sBnkTrnLnk = pooltest::depositJournalLink(40);
    tvtest::showForm(form);
}

// SMITH's payment of an invoice on an account, typed into the boxes.
void enterPayment(TLQClientPaytoDepositForm &form, const QString &invoice, const QString &acct, const QString &amount)
{
    // The order of the boxes matters. A found invoice can put its own amount into the amount box,
    // so the amount is typed after it, and the account comes before the amount so that the tax is
    // worked for the right account. The form is left adding; the caller checks the boxes and
    // saves.
    form.AddBtn->click();
    typeInto(form.PayerEdit, QStringLiteral("SMITH"));
    typeInto(form.InvoiceEdit, invoice);
    typeInto(form.AcctEdit, acct);
    typeInto(form.AmountEdit, amount);
    // A fixed date keeps the stored receipt independent of the day on which the test runs.
    form.DateTimePicker1->setDate(QDate(2024, 6, 14));
}

}  // namespace

// Every test makes its own fixture and opens its own form, so receipt numbers start from the same
// place each time: the first customer receipt entered gets 8, the first refund from ACME gets 21.
class TestReceiptsWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void opensOnTheUndepositedReceipts()
    {
        PoolFixture app;
        app.addReceipt(QStringLiteral("1005"), 50.0, 6.52, 5);
        const qint64 banked = app.addReceipt(QStringLiteral("1006"), 20.0, 0.0, 6);
        // Makes this receipt look deposited by giving it a bank link and the flag. It must then
        // drop out of both the list and the total: two rows remain, and 50 + 30 = 80 leaves out
        // its 20.
        app.update(QStringLiteral("TRANJOU"), QStringLiteral("rowid = ?"), {banked}, {{"BANKLINK", paytest::kAnzLink}, {"DEPOSITED", 1}});
        app.addReceipt(QStringLiteral("1009"), 30.0, 0.0, 7);
        ScreenScript script;
        TLQClientPaytoDepositForm form;
        openDeposit(form);
        QVERIFY(form.tablesOpen());
        QCOMPARE(form.placementSection(), QStringLiteral("LQClientPaytoDepositForm"));
        QCOMPARE(form.helpContext(), 690);
        QCOMPARE(form.DBGrid1->titles(),
                 (QStringList{"Invoice no.", "Payment Date", "Amount paid", "Due amount", "Narrative", "Pay Method"}));
        QCOMPARE(form.DBGrid1->rowCount(), 2);
        QCOMPARE(form.DBGrid1->rowTexts(0), (QStringList{"1005", "01 Jun 2024", "50.00", "230.00", "Paid 1005", "CHQ"}));
        QCOMPARE(form.TotalLabel->text(), QStringLiteral("80"));
        QCOMPARE(form.TotalDepositLabel->text(), QStringLiteral("0.00"));
        QCOMPARE(form.statusBar()->text(0), QStringLiteral("Browsing"));
        QCOMPARE(form.statusBar()->text(1), ui::formatDate(QDate::currentDate(), QStringLiteral("d mmmm yyyy")));
        QVERIFY(form.DetailsPanel->isHidden());
        // The last receipt is shown, with its look-ups.
        QCOMPARE(form.DBGrid1->currentRow(), 1);
        QCOMPARE(form.PayerNameLabel->text(), QStringLiteral("Jane Smith"));
        QCOMPARE(form.InvDescLabel->text(), QStringLiteral("Goods 1009"));
        QCOMPARE(form.AmountDueEdit->text(), QStringLiteral("115.00"));
        QCOMPARE(form.AmountEdit->text(), QStringLiteral("30"));
        QCOMPARE(form.AcctDescLabel->text(), QStringLiteral("Sales"));
        QCOMPARE(form.DeptLabel->text(), QStringLiteral("MAIN Main shop"));
        QCOMPARE(form.GSTStateLabel->text(), QStringLiteral("G.S.T. not calculated."));
        QCOMPARE(form.PayMethodCombo->currentText(), QStringLiteral("Cheque"));
        // Pins the position of this entry in the list; creditRedemptions selects it by the index
        // 8.
        QCOMPARE(form.PayMethodCombo->itemText(8), QStringLiteral("Credit draw down"));
        // Opening must not raise a message, even though it runs all the look-ups for the receipt
        // shown.
        QVERIFY(script.texts().isEmpty());
        // Finished with nothing deposited: Cancel.
        form.FinishedBtn->click();
        // The result tells the opener whether anything was deposited. depositingAndFinishing
        // covers the other outcome, mrOk.
        QCOMPARE(form.result(), int(ui::mrCancel));
    }

    // A customer receipt on each kind of account, on the invoice and the payments basis.
    void customerReceipt_data()
    {
        // The columns must be added in the order in which the rows below stream their values.
        // taxShown is the text in the box and gst the number stored; they are kept apart because a
        // hidden box still goes with a stored 0.
        QTest::addColumn<QString>("basis");
        QTest::addColumn<QString>("acct");
        QTest::addColumn<bool>("zeroRated");
        QTest::addColumn<QString>("taxShown");  // empty: the tax box is hidden
        QTest::addColumn<double>("gst");
        QTest::addColumn<int>("hasGst");
        QTest::addColumn<double>("busAmt");
        QTest::addColumn<int>("lineGstCalc");
        // Four kinds of account on two bases give eight rows. The basis changes one expectation,
        // lineGstCalc: 1 on the invoice basis and 0 on the payments basis.
        for (const QString &basis : {QStringLiteral("I"), QStringLiteral("P")}) {
            const bool invoiceBasis = basis == QLatin1String("I");
            const QByteArray b = basis.toLatin1();
            // The tax contained in 100 is 100 x 15 / 115 = 13.04, and the whole 100 is business.
            // Plain literals such as "200" are stored as QString by Qt's stream operator, which
            // matches the column type.
            QTest::addRow("%s, GST account", b.constData()) << basis << "200" << false << "13.04" << 13.04 << 1 << 100.0 << (invoiceBasis ? 1 : 0);
            // With 40 percent domestic, 60 of the 100 is business, and the tax is worked on that
            // part: 60 x 15 / 115 = 7.83. The row name is a printf format, hence the doubled
            // percent sign.
            QTest::addRow("%s, 40 %% domestic", b.constData()) << basis << "210" << false << "7.83" << 7.83 << 1 << 60.0 << (invoiceBasis ? 1 : 0);
            // Nothing is business here, so the tax box is hidden and the tax is 0, but hasGst
            // stays 1. The zero-rated row is the reverse: the full 100 is business and hasGst is
            // 0.
            QTest::addRow("%s, wholly domestic", b.constData()) << basis << "220" << false << "" << 0.0 << 1 << 0.0 << (invoiceBasis ? 1 : 0);
            // The invoice counts in the return zero-rated or not, so its receipt's line is settled too.
            QTest::addRow("%s, zero rated", b.constData()) << basis << "200" << true << "00.00" << 0.0 << 0 << 100.0 << (invoiceBasis ? 1 : 0);
        }
    }

    // Runs once for each row above. Columns needed while typing are fetched here; the rest are
    // read through FETCHED where they are compared.
    void customerReceipt()
    {
        QFETCH(QString, basis);
        QFETCH(QString, acct);
        QFETCH(bool, zeroRated);
        QFETCH(QString, taxShown);
        QFETCH(double, gst);
        // The basis goes into the fixture before the form is opened, so that the whole entry is
        // made under it.
        PoolFixture app(basis);
        ScreenScript script;
        TLQClientPaytoDepositForm form;
        openDeposit(form);
        enterPayment(form, QStringLiteral("1005"), acct, QStringLiteral("100"));
        QCOMPARE(form.statusBar()->text(0), QStringLiteral("Adding data"));
        QCOMPARE(form.NotesEdit->text(), QStringLiteral("Payment for  Goods 1005"));
        QCOMPARE(form.AmountDueEdit->text(), QStringLiteral("230.00"));
        if (zeroRated)
            form.ZeroRatedCheck->setChecked(true);
        // An empty taxShown stands for a hidden box, so one column drives both the visibility
        // check and the text check.
        QCOMPARE(form.TaxEdit->isVisible(), !taxShown.isEmpty());
        if (!taxShown.isEmpty())
            QCOMPARE(form.TaxEdit->text(), taxShown);
        QVERIFY(form.SaveBtn->isEnabled());
        QTest::keyClick(form.AmountEdit, Qt::Key_F4);
        QCOMPARE(form.mode(), ui::RecordMode::Browsing);
        // A good entry saves without any question or warning.
        QVERIFY(script.texts().isEmpty());

        const QVariantMap receipt = app.rows(QStringLiteral("TRANJOU")).value(0);
        // The key is customer, account, invoice and number joined by hyphens, for example
        // SMITH-200-1005-8. The ledger line carries the same text in SRCHCODE, which ties the two
        // rows together.
        const QString ref = QStringLiteral("SMITH-") + acct + QStringLiteral("-1005-8");
        QCOMPARE(receipt.value("REF").toString(), ref);
        QCOMPARE(receipt.value("TRANNO").toInt(), 8);
        QCOMPARE(receipt.value("CLIENTCOY").toString(), QStringLiteral("SMITH-1"));
        QCOMPARE(receipt.value("PAYEE").toString(), QStringLiteral("C"));
        // 0-0-0 is the bank link of a receipt that is not yet deposited. The ledger line must
        // carry it too.
        QCOMPARE(receipt.value("BANKLINK").toString(), QStringLiteral("0-0-0"));
        QCOMPARE(receipt.value("AMOUNT").toDouble(), 100.0);
        QCOMPARE(receipt.value("GSTAMT").toDouble(), gst);
        QCOMPARE(receipt.value("ZERORATED").toInt(), zeroRated ? 1 : 0);
        // The receipt's own flag stays 0 on both bases. The difference between them shows in the
        // ledger line's GSTCALC, compared further down.
        QCOMPARE(receipt.value("GSTCALC").toInt(), 0);
        QCOMPARE(receipt.value("PAYMETHOD").toString(), QStringLiteral("CC"));
        const QVariantMap line = app.rows(QStringLiteral("LQACTTR")).value(0);
        QCOMPARE(line.value("SRCHCODE").toString(), ref);
        QCOMPARE(line.value("TRANNUM").toInt(), 8);
        // Until it is deposited the line refers to the receipt's number; depositing replaces this
        // with the number of the bank transaction.
        QCOMPARE(line.value("REF").toString(), QStringLiteral("8"));
        QCOMPARE(line.value("REASON").toString(), QStringLiteral("PAY"));
        QCOMPARE(line.value("TRANTYPE").toString(), QStringLiteral("I"));
        QCOMPARE(line.value("CLIENTCODE").toString(), QStringLiteral("SMITH"));
        QCOMPARE(line.value("BNKLINKNO").toString(), QStringLiteral("0-0-0"));
        QCOMPARE(line.value("DESC").toString(), QStringLiteral("Invoice No. 1005 Payment for  Goods 1005"));
        QCOMPARE(line.value("GSTAMT").toDouble(), gst);
        QCOMPARE(line.value("HASGST").toInt(), FETCHED(int, hasGst));
        QCOMPARE(line.value("BUSAMT").toDouble(), FETCHED(double, busAmt));
        QCOMPARE(line.value("GSTCALC").toInt(), FETCHED(int, lineGstCalc));
        // The number used is also stored as the last one given out, so the next customer receipt
        // goes on from 8.
        QCOMPARE(app.payRef(), 8);
        // One save raises the paid total of the invoice and that of the customer's ledger by the
        // same 100. An edit has to move both together.
        QCOMPARE(app.debtorPaid(1005), 100.0);
        QCOMPARE(app.ledgerPaid(), 100.0);
        QCOMPARE(form.TotalLabel->text(), QStringLiteral("100"));
        // A line settled by its invoice at writing is in no return yet: the receipt can go.
        QVERIFY(form.DeleteBtn->isEnabled());
    }

    // An edit keeps the receipt's number; a changed invoice moves the paid totals.
    void editKeepsTheNumber()
    {
        PoolFixture app;
        ScreenScript script;
        TLQClientPaytoDepositForm form;
        openDeposit(form);
        enterPayment(form, QStringLiteral("1005"), QStringLiteral("200"), QStringLiteral("100"));
        form.SaveBtn->click();
        QTest::keyClick(form.DBGrid1, Qt::Key_F3);
        QCOMPARE(form.mode(), ui::RecordMode::Editing);
        QCOMPARE(form.statusBar()->text(0), QStringLiteral("Editing"));
        // The payer is locked once a receipt is stored.
        QVERIFY(!form.PayerEdit->isEnabled());
        typeInto(form.AmountEdit, QStringLiteral("80"));
        QTest::keyClick(form.AmountEdit, Qt::Key_F4);
        // The edited amount is written under the same key and number, and the stored counter stays
        // at 8, so an edit uses up no number.
        QCOMPARE(app.value(QStringLiteral("TRANJOU"), QStringLiteral("REF")).toString(), QStringLiteral("SMITH-200-1005-8"));
        QCOMPARE(app.value(QStringLiteral("TRANJOU"), QStringLiteral("TRANNO")).toInt(), 8);
        QCOMPARE(app.value(QStringLiteral("LQACTTR"), QStringLiteral("SRCHCODE")).toString(), QStringLiteral("SMITH-200-1005-8"));
        QCOMPARE(app.value(QStringLiteral("LQACTTR"), QStringLiteral("AMOUNT")).toDouble(), 80.0);
        QCOMPARE(app.payRef(), 8);
        // The paid totals read 80, not 180: the old 100 is taken back before the new amount
        // counts.
        QCOMPARE(app.debtorPaid(1005), 80.0);
        QCOMPARE(app.ledgerPaid(), 80.0);

        // Another invoice, for a job: the old invoice gives the amount back, the new one and
        // its job take it; the key follows the invoice and keeps the number.
        form.EditBtn->click();
        typeInto(form.InvoiceEdit, QStringLiteral("1009"));
        QVERIFY(!form.JobGroup->isHidden());
        QCOMPARE(form.JobEdit->text(), QStringLiteral("J1"));
        QCOMPARE(form.JobDescLabel->text(), QStringLiteral("Deck"));
        // Changing the invoice overwrites the 80 with the amount due on the new one, so 60 has to
        // be typed after the invoice.
        QCOMPARE(form.AmountEdit->text(), QStringLiteral("115.00"));
        typeInto(form.AmountEdit, QStringLiteral("60"));
        form.SaveBtn->click();
        QCOMPARE(app.value(QStringLiteral("TRANJOU"), QStringLiteral("REF")).toString(), QStringLiteral("SMITH-200-1009-8"));
        // The doubled backslash is C++ escaping; the stored link is J1\1-1 with a single one.
        QCOMPARE(app.value(QStringLiteral("TRANJOU"), QStringLiteral("CLIJOBLINK")).toString(), QStringLiteral("J1\\1-1"));
        // The old invoice returns to 0, while the new invoice, the job and the ledger all read 60.
        // If the old amount were not taken off, the ledger would read 140.
        QCOMPARE(app.debtorPaid(1005), 0.0);
        QCOMPARE(app.debtorPaid(1009), 60.0);
        QCOMPARE(app.jobPaid(), 60.0);
        QCOMPARE(app.ledgerPaid(), 60.0);
        QCOMPARE(app.payRef(), 8);

        // The payer of a stored receipt stays.
        form.EditBtn->click();
        // Sets the picker's results directly instead of choosing a row, because what matters here
        // is how the dialog treats a different customer coming back.
        script.onDialog<TClientListForm>([](TClientListForm &picker) {
            QVERIFY(picker.SelectButton->isEnabled());
            picker.CodeHolder = QStringLiteral("OTHER");
            picker.bSelected = true;
            picker.closeWith(ui::mrOk);
        });
        // The button still opens the picker during an edit although the payer box is disabled, so
        // the refusal has to come after the choice, and the box must still show SMITH.
        form.PayerBtn->click();
        QCOMPARE(script.lastText(), QStringLiteral("You cannot change a client.  Delete this entry and enter a new one."));
        QCOMPARE(form.PayerEdit->text(), QStringLiteral("SMITH"));
        form.CancelBtn->click();
        QVERIFY(form.close());
    }

    void supplierRefund()
    {
        // On the payments basis: on the others a refund's line is settled when written, and
        // cannot be deleted.
        PoolFixture app(QStringLiteral("P"));
        ScreenScript script;
        TLQClientPaytoDepositForm form;
        openDeposit(form);
        form.AddBtn->click();
        // Index 1 switches the payer and invoice boxes to suppliers and their charges, so it is
        // set before anything is typed into them.
        form.TypeGroup->setItemIndex(1);
        typeInto(form.PayerEdit, QStringLiteral("ACME"));
        QCOMPARE(form.PayerNameLabel->text(), QStringLiteral("Acme Timber Ltd"));
        typeInto(form.InvoiceEdit, QStringLiteral("R9"));
        // R9 is found but belongs to another supplier, which gives a message of its own, different
        // from that for a missing invoice.
        QCOMPARE(form.InvDescLabel->text(), QStringLiteral("Charge does not belong to this supplier."));
        typeInto(form.InvoiceEdit, QStringLiteral("R1"));
        QCOMPARE(form.InvDescLabel->text(), QStringLiteral("Overcharge"));
        QCOMPARE(form.AmountDueEdit->text(), QStringLiteral("0"));
        typeInto(form.AcctEdit, QStringLiteral("300"));
        QCOMPARE(form.DeptLabel->text(), QString());
        typeInto(form.AmountEdit, QStringLiteral("0"));
        QTest::keyClick(form.AmountEdit, Qt::Key_F4);
        // The whole list is compared, so the typing before it must have raised nothing, and the
        // two refusals must come in this order.
        QCOMPARE(script.texts(), (QStringList{"Must enter an existing client code!", "Payment amount cannot be 0!"}));
        typeInto(form.AmountEdit, QStringLiteral("20"));
        form.PayMethodCombo->setCurrentIndex(3);  // Cheque
        QTest::keyClick(form.AmountEdit, Qt::Key_F4);
        QCOMPARE(form.mode(), ui::RecordMode::Browsing);
        const QVariantMap refund = app.rows(QStringLiteral("TRANJOU")).value(0);
        QCOMPARE(refund.value("PAYEE").toString(), QStringLiteral("S"));
        // A refund takes its number from the supplier's own counter, SUPTRNO, here 21. The
        // customer counter checked below stays at 7.
        QCOMPARE(refund.value("TRANNO").toInt(), 21);
        QCOMPARE(refund.value("REF").toString(), QStringLiteral("ACME-300-R1-21"));
        QCOMPARE(app.value(QStringLiteral("LQSUPP"), QStringLiteral("SUPTRNO"), QStringLiteral("SUPPCODE = 'ACME'")).toString(),
                 QStringLiteral("21"));
        QCOMPARE(app.payRef(), 7);
        // Read before the deletion as well as after it, so that the same 80 both times shows that
        // deleting leaves the charge alone.
        QCOMPARE(app.chargePaid(QStringLiteral("R1")), 80.0);
        const QVariantMap line = app.rows(QStringLiteral("LQACTTR")).value(0);
        // The line names either the supplier or the customer: for a refund the supplier code is
        // filled and the client code is empty.
        QCOMPARE(line.value("SUPPCODE").toString(), QStringLiteral("ACME"));
        QCOMPARE(line.value("CLIENTCODE").toString(), QString());
        // Deleted: the charge stays as it is.
        script.answer(QStringLiteral("Delete this payment?"), ui::Answer::Yes);
        QTest::keyClick(form.DBGrid1, Qt::Key_F6);
        QCOMPARE(app.count(QStringLiteral("TRANJOU")), 0);
        // The ledger line goes together with its receipt; one left behind would have no receipt to
        // match its SRCHCODE.
        QCOMPARE(app.count(QStringLiteral("LQACTTR")), 0);
        QCOMPARE(app.chargePaid(QStringLiteral("R1")), 80.0);
        QVERIFY(form.close());
    }

    void depositingAndFinishing()
    {
        PoolFixture app;
        const qint64 first = app.addReceipt(QStringLiteral("1005"), 50.0, 6.52, 5);
        const qint64 second = app.addReceipt(QStringLiteral("1009"), 30.0, 0.0, 6);
        ScreenScript script;
        TLQClientPaytoDepositForm form;
        openDeposit(form);
        form.DBGrid1->setCurrentRow(0);
        // Alt+F2 on the list does the work of the deposit button for the current row.
        QTest::keyClick(form.DBGrid1, Qt::Key_F2, Qt::AltModifier);
        QCOMPARE(form.TotalDepositLabel->text(), QStringLiteral("50"));
        QCOMPARE(form.dTotalGST, 6.52);
        // The same row a second time: nothing happens; it cannot be edited or deleted either.
        form.DepositBtn->click();
        // A deposited row stays in the list, so the same receipt can be chosen twice. It must not
        // be added again, or the total would read 100.
        QCOMPARE(form.TotalDepositLabel->text(), QStringLiteral("50"));
        QTest::keyClick(form.DBGrid1, Qt::Key_F3);
        QCOMPARE(form.mode(), ui::RecordMode::Browsing);
        QTest::keyClick(form.DBGrid1, Qt::Key_F6);
        // Edit is ignored without a word on a deposited receipt, while delete explains itself.
        QCOMPARE(script.lastText(), QStringLiteral("Cannot delete...has been deposited!"));
        // Plain F2 adds nothing here.
        QTest::keyClick(form.DBGrid1, Qt::Key_F2);
        QCOMPARE(form.mode(), ui::RecordMode::Browsing);
        form.DBGrid1->setCurrentRow(1);
        form.DepositBtn->click();
        QCOMPARE(form.TotalDepositLabel->text(), QStringLiteral("80"));
        // The second receipt has no tax, so the tax total stays at 6.52 while the amount goes from
        // 50 to 80.
        QCOMPARE(form.dTotalGST, 6.52);
        // Receipts are handed back in the order of depositing. depositedLines holds the record
        // numbers of their ledger lines, one for each receipt, and the loops below look both up in
        // their tables.
        QCOMPARE(form.depositedReceipts, (QList<qint64>{first, second}));
        QCOMPARE(form.depositedLines.size(), 2);
        for (const qint64 recNo : {first, second}) {
            const QVariantMap r = app.row(QStringLiteral("TRANJOU"), recNo);
            // The stored links are those the opener set in openDeposit. They are already written
            // here, before the form is closed.
            QCOMPARE(r.value("BANKLINK").toString(), paytest::kAnzLink);
            QCOMPARE(r.value("BNKTRNLNK").toString(), pooltest::depositJournalLink(40));
            QCOMPARE(r.value("DEPOSITED").toInt(), 1);
        }
        for (const qint64 recNo : form.depositedLines) {
            const QVariantMap l = app.row(QStringLiteral("LQACTTR"), recNo);
            QCOMPARE(l.value("HASBNKACCT").toInt(), 1);
            // The line's reference is now the deposit, 40, in place of the receipt's own number.
            QCOMPARE(l.value("REF").toString(), QStringLiteral("40"));
        }
        // The close box ends as Finished does once something is deposited.
        QVERIFY(form.close());
        QCOMPARE(form.result(), int(ui::mrOk));
    }

    void creditRedemptions()
    {
        PoolFixture app;
        app.addReceipt(QStringLiteral("1005"), 50.0, 0.0, 5);
        // The update names no row, and there is just one receipt, so that receipt becomes a
        // redemption. It is done before the form opens, because the form reads the pay method when
        // it shows the row.
        app.update(QStringLiteral("TRANJOU"), {}, {}, {{"PAYMETHOD", "CRDD"}});
        ScreenScript script;
        TLQClientPaytoDepositForm form;
        openDeposit(form);
        // The flag follows the receipt being shown, and the captions below change with it.
        QVERIFY(form.bCrRed);
        QCOMPARE(form.PayMethodCombo->currentText(), QStringLiteral("Credit draw down"));
        QCOMPARE(form.InvoiceCaption->text(), QStringLiteral("Credit note:"));
        QCOMPARE(form.PayerCaption->text(), QStringLiteral("Customer:"));
        QCOMPARE(form.AmountCaption->text(), QStringLiteral("Redemption value :"));
        QCOMPARE(form.AmountDueCaption->text(), QStringLiteral("Balance to redeem:"));
        QVERIFY(form.TotalDepositCaption->isHidden());
        // The buttons are checked in a loop, and the object name is passed along so that a failure
        // says which one was enabled.
        for (QPushButton *b : {form.EditBtn, form.DeleteBtn, form.FinishedBtn, form.DepositBtn})
            QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
        // The keys must be as dead as the buttons they stand for. An unwanted question would show
        // in the script's texts, and a deposit would change the total label.
        QTest::keyClick(form.DBGrid1, Qt::Key_F3);
        QTest::keyClick(form.DBGrid1, Qt::Key_F6);
        QTest::keyClick(form.DBGrid1, Qt::Key_F2, Qt::AltModifier);
        QCOMPARE(form.mode(), ui::RecordMode::Browsing);
        QVERIFY(script.texts().isEmpty());
        QCOMPARE(form.TotalDepositLabel->text(), QStringLiteral("0.00"));
        // A new receipt cannot take the redemption's pay method.
        form.AddBtn->click();
        // Starting a new entry puts the ordinary captions back, even though the row shown before
        // was a redemption.
        QCOMPARE(form.InvoiceCaption->text(), QStringLiteral("Invoice : "));
        form.PayMethodCombo->setCurrentIndex(8);
        QCOMPARE(script.lastText(), QStringLiteral("Redemption drawn down must be done in Hexdesk."));
        // The refused choice is also undone: the box goes back to its first entry, so the method
        // cannot be saved by ignoring the message.
        QCOMPARE(form.PayMethodCombo->currentIndex(), 0);
        form.CancelBtn->click();
        QVERIFY(form.close());
    }

    // The F6 key obeys the same test as "Delete F6": a receipt whose line is in a GST return.
    void settledReceiptIsNotDeleted()
    {
        PoolFixture app;
        app.addReceipt(QStringLiteral("1005"), 50.0, 6.52, 5);
        // The return date is set along with the flag because the flag alone does not block
        // deletion: on the invoice basis a freshly saved line has GSTCALC 1, and customerReceipt
        // expects Delete to be enabled for it.
        app.update(QStringLiteral("LQACTTR"), {}, {}, {{"GSTCALC", 1}, {"GSTDATE", QDate(2024, 6, 30)}});
        ScreenScript script;
        TLQClientPaytoDepositForm form;
        openDeposit(form);
        QVERIFY(!form.DeleteBtn->isEnabled());
        QTest::keyClick(form.DBGrid1, Qt::Key_F6);
        // Not even the question may be asked; F6 has to stop before it.
        QVERIFY(script.texts().isEmpty());
        QCOMPARE(app.count(QStringLiteral("TRANJOU")), 1);
        QVERIFY(form.close());
    }

    void searchAndRefusals()
    {
        PoolFixture app;
        app.addReceipt(QStringLiteral("1005"), 50.0, 6.52, 5);
        app.addReceipt(QStringLiteral("1009"), 30.0, 0.0, 6);
        ScreenScript script;
        TLQClientPaytoDepositForm form;
        openDeposit(form);
        // The search matches part of an invoice number: 05 finds 1005 and moves the cursor up from
        // the last row, where opening had left it.
        typeInto(form.SrchInvEdit, QStringLiteral("05"));
        QCOMPARE(form.DBGrid1->currentRow(), 0);
        QCOMPARE(form.SrchLabel->text(), QString());
        typeInto(form.SrchInvEdit, QStringLiteral("77"));
        QCOMPARE(form.SrchLabel->text(), QStringLiteral("No payment for an invoice matching the entry."));
        // A search without a match leaves the cursor on the row found before.
        QCOMPARE(form.DBGrid1->currentRow(), 0);
        form.SrchInvEdit->clear();
        QCOMPARE(form.SrchLabel->text(), QString());

        form.AddBtn->click();
        QTest::keyClick(form.AmountEdit, Qt::Key_F4);
        // Saving by key still runs its own checks on an empty entry. The missing invoice is the
        // last thing reported.
        QCOMPARE(script.lastText(), QStringLiteral("An invoice number is required."));
        typeInto(form.PayerEdit, QStringLiteral("NOBODY"));
        QCOMPARE(form.PayerNameLabel->text(), QStringLiteral("Not found!"));
        // A customer no longer billed shows as closed (every customer row is "open").
        app.update(QStringLiteral("CLIENTS"), QStringLiteral("CLICODE = ?"), {QStringLiteral("SMITH")}, {{"CANBILL", 0}});
        // The code is typed again after each change to the table, because it is the typing that
        // makes the form look the customer up.
        typeInto(form.PayerEdit, QStringLiteral("SMITH"));
        QCOMPARE(form.PayerNameLabel->text(), QStringLiteral("Jane Smith is closed."));
        app.update(QStringLiteral("CLIENTS"), QStringLiteral("CLICODE = ?"), {QStringLiteral("SMITH")}, {{"CANBILL", 1}});
        typeInto(form.PayerEdit, QStringLiteral("SMITH"));
        QCOMPARE(form.PayerNameLabel->text(), QStringLiteral("Jane Smith"));
        typeInto(form.InvoiceEdit, QStringLiteral("4444"));
        QCOMPARE(form.InvDescLabel->text(), QStringLiteral("Cannot find this invoice!"));
        // An unknown invoice turns Save off, as an unknown account does in the pool dialog.
        QVERIFY(!form.SaveBtn->isEnabled());
        // A fully paid invoice asks; No starts the entry again.
        script.answer(QStringLiteral("Invoice 1006 is fully paid. Continue?"), ui::Answer::No);
        // The question comes up as the last digit completes 1006, so the answer has to be waiting
        // before the typing starts.
        typeInto(form.InvoiceEdit, QStringLiteral("1006"));
        // No clears the payer along with the invoice, but the form is still adding, which is why
        // the close below is refused.
        QCOMPARE(form.PayerEdit->text(), QString());
        QCOMPARE(form.InvoiceEdit->text(), QString());
        // Closing while adding is refused.
        form.close();
        QCOMPARE(script.lastText(), QStringLiteral("Complete edits, or Cancel!"));
        QVERIFY(form.isVisible());
        QTest::keyClick(form.AmountEdit, Qt::Key_F5);
        QCOMPARE(form.mode(), ui::RecordMode::Browsing);
        // The two receipts are the ones the fixture put in at the start; none of the refused
        // entries was written.
        QCOMPARE(app.count(QStringLiteral("TRANJOU")), 2);
        QVERIFY(form.close());
    }
};

TV_TEST_CLASS(TestReceiptsWindow)

#include "tst_receiptswindow.moc"
