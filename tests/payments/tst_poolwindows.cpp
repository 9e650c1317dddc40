// The two dialogs over the pool of unbanked lines driven as a user drives them: the cash
// transactions (opening, a line typed and saved, the look-up texts, a supplier payment through
// the pickers, the refusals and the closing rules) and the ledger lines of a bank transaction
// (Select and Exit under the sign rule, the keys, what the opener reads back).

#include "PoolFixture.h"
#include "ScreenScript.h"
#include "TestMain.h"

#include "company/AcctsList.h"
#include "creditors/SelectSuppCharges.h"
#include "creditors/SupplierView.h"
#include "payments/LQCashTran.h"
#include "payments/LQCshTrn.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Grid.h"
#include "platform/ui/StatusBar.h"

#include <QRadioButton>
#include <QTest>

using pooltest::PoolFixture;
using tvtest::ScreenScript;

namespace {

// Sends real key events one character at a time, so a look-up tied to the box runs on the cleared
// text and on each partial entry as well as on the finished one: 610 passes through 6 and 61.
// Assertions after a call see the state left by the last key. A single setText would skip those
// intermediate states.
void typeInto(QLineEdit *box, const QString &text)
{
    box->clear();
    QTest::keyClicks(box, text);
}

// Takes the first row whose displayed text equals the argument exactly, so a test has to pass the
// text as the grid formats it. The row becomes current, which is what the picker's own button then
// acts on.
void pickRow(ui::Grid *grid, int column, const QString &text)
{
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->cellText(r, column) == text) {
            grid->setCurrentRow(r);
            return;
        }
    // QFAIL returns from this helper alone. The test is marked as failed, but the calling lambda
    // goes on to its next line and still presses the picker's button.
    QFAIL(qPrintable(QStringLiteral("no row shows ") + text));
}

void openCash(TLQCashTranForm &form)
{
    // The company has to be in place before the form is shown, because the title and the rows are
    // checked as soon as showForm returns.
    form.iCoyCode = 1;
    tvtest::showForm(form);
}

// The ledger-line dialog as the bank transaction window opens it for deposit 40 of ANZ.
void openLines(TLQCshTrnForm &form, const QString &type, double currTot)
{
    // These fields are the whole hand-over from the opener and are set before showing. currTot is
    // the transaction's total before any line is linked, and runningTotal() carries on from it:
    // opened at 0, an expense of 50 makes it -50. The two link strings come from the fixture's
    // helpers, so a test can later compare the stored links with the same call.
    form.sActCoy = QStringLiteral("1");
    form.sTranType = type;
    form.dCurrTot = currTot;
    form.iTranNum = 40;
    form.iRefNo = 40;
    form.sBankAcct = paytest::kAnzAcct;
    form.sBankLink = pooltest::depositBankLinkNo(40);
    form.sBnkTrnLnk = pooltest::depositJournalLink(40);
    form.bGSTEnabled = true;
    form.dGSTPercent = 15.0;
    tvtest::showForm(form);
}

}  // namespace

class TestPoolWindows : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Follows one line through its whole life, so the steps depend on each other: the empty pool
    // gives the refusal of F3, the line saved with F4 is the one edited and cancelled, and the
    // same line is deleted so that the form can close on an empty list.
    void cashTransactionEntered()
    {
        // Declared before the script and the form so that it is destroyed after them; the form
        // still has its data while it is being torn down. The other tests keep the same order.
        PoolFixture app;
        ScreenScript script;
        TLQCashTranForm form;
        openCash(form);
        QCOMPARE(form.windowTitle(), QStringLiteral("Cash transaction (non-bank) maintenance for: Kauri Joinery Ltd"));
        QCOMPARE(form.placementSection(), QStringLiteral("LQCashTranForm"));
        QCOMPARE(form.helpContext(), 420);
        QCOMPARE(form.statusBar()->text(0), QStringLiteral("Browsing transactions."));
        QCOMPARE(form.DBGrid1->titles(), (QStringList{"Ledger account", "Narrative", "Amount", "Entry Date"}));
        // With no lines, the line number reads 0 and the total is blank rather than 0.00.
        QCOMPARE(form.LineNoEdit->text(), QStringLiteral("0"));
        QCOMPARE(form.TotalLabel->text(), QString());
        QVERIFY(form.EditPanel->isHidden());
        QTest::keyClick(form.DBGrid1, Qt::Key_F3);
        QCOMPARE(script.lastText(), QStringLiteral("No record to edit... click Add."));
        QCOMPARE(script.messages().last().beeps, 1);

        QTest::keyClick(form.DBGrid1, Qt::Key_F2);
        QCOMPARE(form.mode(), ui::RecordMode::Adding);
        QCOMPARE(form.statusBar()->text(0), QStringLiteral("Creating new transaction."));
        QVERIFY(!form.EditPanel->isHidden());
        QCOMPARE(form.DetailsGroup->title(), QStringLiteral(" Transaction Details "));
        // The number of the coming line is shown as soon as adding starts, and the stored LINENO
        // is compared with it after the save.
        QCOMPARE(form.LineNoEdit->text(), QStringLiteral("1"));
        QCOMPARE(form.DateTimePicker1->date(), QDate::currentDate());
        QCOMPARE(form.AmountEdit->text(), QStringLiteral("00.00"));
        QCOMPARE(form.TaxEdit->text(), QStringLiteral("00.00"));
        QCOMPARE(form.TypeGroup->button(0)->text(), QStringLiteral("Misc "));
        QVERIFY(form.SupplierRow->isHidden());
        // Save stays off until an account has been found; picking 610 below turns it on, before
        // any amount is typed.
        QVERIFY(!form.SaveBtn->isEnabled());
        // The account picker offers every account, choosing allowed.
        script.onDialog<TAcctsListForm>([](TAcctsListForm &picker) {
            QVERIFY(picker.BitBtn1->isEnabled());
            pickRow(picker.DBGrid1, 0, QStringLiteral("610"));
            picker.BitBtn1->click();
        });
        // The handler above must be registered before this click. The picker is opened, used and
        // closed within click(), since the next line already reads the chosen account.
        form.AcctBtn->click();
        QCOMPARE(form.AcctEdit->text(), QStringLiteral("610"));
        QCOMPARE(form.AcctLabel->text(), QStringLiteral("Timber"));
        QCOMPARE(form.DeptLabel->text(), QStringLiteral("Company level account."));
        // The pick also puts the account's name into the narrative. It is overtyped with Offcuts
        // further down, and that text is what must reach the table.
        QCOMPARE(form.NarrativeEdit->text(), QStringLiteral("Timber"));
        QVERIFY(form.ZeroRatedCheck->isVisible());
        QVERIFY(form.SaveBtn->isEnabled());
        typeInto(form.AmountEdit, QStringLiteral("115"));
        // The amount includes its tax, and the box shows the part contained in it: 115 holds 15,
        // and 230 below holds 30, that is 15 in every 115.
        QCOMPARE(form.TaxEdit->text(), QStringLiteral("15.00"));
        form.ZeroRatedCheck->setChecked(true);
        QCOMPARE(form.TaxEdit->text(), QStringLiteral("00.00"));
        form.ZeroRatedCheck->setChecked(false);
        typeInto(form.AmountEdit, QStringLiteral("230"));
        QCOMPARE(form.TaxEdit->text(), QStringLiteral("30.00"));
        typeInto(form.NarrativeEdit, QStringLiteral("Offcuts"));
        // Closing while adding is refused.
        form.close();
        // The refusal leaves the form visible and still adding, so the F4 that follows saves the
        // entry typed before the attempt to close.
        QCOMPARE(script.messages().last().kind, ui::MsgKind::Error);
        QCOMPARE(script.lastText(), QStringLiteral("Must save or cancel before exiting!"));
        QVERIFY(form.isVisible());
        QTest::keyClick(form.NarrativeEdit, Qt::Key_F4);
        QCOMPARE(form.mode(), ui::RecordMode::Browsing);
        QCOMPARE(form.statusBar()->text(0), QStringLiteral("Browsing transactions."));
        QVERIFY(form.EditPanel->isHidden());
        QCOMPARE(form.DBGrid1->rowTexts(0), (QStringList{"610", "Offcuts", "230.00", ui::formatDate(QDate::currentDate(), "dd mmmm yyyy")}));
        // The row shows its amount without a sign, but the total counts an expense as negative, so
        // one line of 230 gives -230.00.
        QCOMPARE(form.TotalLabel->text(), QStringLiteral("-230.00"));
        QCOMPARE(form.GSTStateLabel->text(), QStringLiteral("Sales tax not calculated."));
        // Reads the table rather than the screen, to show that the tax and the overtyped narrative
        // were stored with the line and not just displayed.
        const QVariantMap row = app.rows(QStringLiteral("LQACTTR")).value(0);
        QCOMPARE(row.value("TRANNUM").toInt(), 1);
        QCOMPARE(row.value("LINENO").toInt(), 1);
        QCOMPARE(row.value("GSTAMT").toDouble(), 30.0);
        QCOMPARE(row.value("DESC").toString(), QStringLiteral("Offcuts"));

        // An edit starts at the narrative; Cancel leaves the line as stored.
        QTest::keyClick(form.DBGrid1, Qt::Key_F3);
        QCOMPARE(form.statusBar()->text(0), QStringLiteral("Editing transaction."));
        QVERIFY(form.NarrativeEdit->hasFocus());
        typeInto(form.AmountEdit, QStringLiteral("5"));
        // F5 cancels from inside a box. The typed 5 is replaced by the stored 230.00, and the
        // table is read as well, to show that nothing was written on the way.
        QTest::keyClick(form.AmountEdit, Qt::Key_F5);
        QCOMPARE(form.AmountEdit->text(), QStringLiteral("230.00"));
        QCOMPARE(app.value(QStringLiteral("LQACTTR"), QStringLiteral("AMOUNT")).toDouble(), 230.0);

        // Delete asks first.
        script.answer(QStringLiteral("Confirm deletion of this entry?"), ui::Answer::Yes);
        // The answer is given to the script before the key is pressed, because the question is put
        // and settled while the key is being handled.
        QTest::keyClick(form.DBGrid1, Qt::Key_F6);
        QCOMPARE(app.count(QStringLiteral("LQACTTR")), 0);
        QCOMPARE(form.LineNoEdit->text(), QStringLiteral("0"));
        QVERIFY(form.close());
    }

    // The look-up texts of the cash transactions, and where GST is worked.
    void cashLookUpTexts()
    {
        PoolFixture app;
        ScreenScript script;
        TLQCashTranForm form;
        openCash(form);
        form.AddBtn->click();
        // A partly domestic account states its percentage after the name, and the department line
        // shows code and name, unlike the company level account in the test above.
        typeInto(form.AcctEdit, QStringLiteral("630"));
        QCOMPARE(form.AcctLabel->text(), QStringLiteral("Vehicle 40 percent is domestic."));
        QCOMPARE(form.DeptLabel->text(), QStringLiteral("MAIN Main shop"));
        typeInto(form.AcctEdit, QStringLiteral("640"));
        QCOMPARE(form.AcctLabel->text(), QStringLiteral("Home phoneis a domestic account."));
        typeInto(form.AcctEdit, QStringLiteral("999"));
        QCOMPARE(form.AcctLabel->text(), QStringLiteral("Cannot find account!"));
        // An account that is not found turns Save off, so a half-typed or wrong code cannot be
        // saved with the button.
        QVERIFY(!form.SaveBtn->isEnabled());
        // A department without GST hides the tax; the next account of another department works it.
        typeInto(form.AcctEdit, QStringLiteral("700"));
        QVERIFY(!form.TaxEdit->isVisible());
        // Typed while the tax box is hidden. The same amount is typed again after the change to
        // 610, and the tax is checked after that: 46 x 15 / 115 = 6.00.
        typeInto(form.AmountEdit, QStringLiteral("46"));
        typeInto(form.AcctEdit, QStringLiteral("610"));
        QVERIFY(form.TaxEdit->isVisible());
        typeInto(form.AmountEdit, QStringLiteral("46"));
        QCOMPARE(form.TaxEdit->text(), QStringLiteral("6.00"));
        // A supplier not registered for GST keeps the tax as it is.
        form.TypeGroup->setItemIndex(payments::PoolLinesForm::SupplierPayment);
        QVERIFY(!form.SupplierRow->isHidden());
        typeInto(form.SupplierEdit, QStringLiteral("BOB"));
        QCOMPARE(form.SupplierLabel->text(), QStringLiteral("Bob's Cartage is not registered for sales tax."));
        typeInto(form.AmountEdit, QStringLiteral("23"));
        // At 15 in every 115 an amount of 23 would hold 3.00. The box still reads 6.00 from the
        // earlier entry, which shows that the tax was not worked again for this supplier.
        QCOMPARE(form.TaxEdit->text(), QStringLiteral("6.00"));
        typeInto(form.SupplierEdit, QStringLiteral("NOBODY"));
        QCOMPARE(form.SupplierLabel->text(), QStringLiteral("Could not find that supplier."));
        // supplierPayment() takes more than the type button: the test has changed nothing but the
        // code, and a supplier that cannot be found makes it false.
        QVERIFY(!form.supplierPayment());
        // A tax that is not a number is refused with a plain message and the entry kept.
        typeInto(form.SupplierEdit, QStringLiteral("ACME"));
        // The box accepts a lone point as typed text, so the check falls to the save. ACME goes in
        // first, so that the supplier look-up is not what stops it.
        typeInto(form.TaxEdit, QStringLiteral("."));
        form.SaveBtn->click();
        QCOMPARE(script.lastText(), QStringLiteral("'.' is not a valid tax amount."));
        QCOMPARE(form.mode(), ui::RecordMode::Adding);
        // A lone minus sign is not an amount either and gets the same answer as one that is not
        // above zero. The count of 0 below covers both refused saves.
        typeInto(form.AmountEdit, QStringLiteral("-"));
        form.SaveBtn->click();
        QCOMPARE(script.lastText(), QStringLiteral("You must enter a transaction amount greater than zero."));
        QCOMPARE(form.mode(), ui::RecordMode::Adding);
        QCOMPARE(app.count(QStringLiteral("LQACTTR")), 0);
        form.CancelBtn->click();
        QVERIFY(form.close());
    }

    // A supplier payment against a charge line, through the supplier and charge pickers.
    void supplierPaymentThroughThePickers()
    {
        PoolFixture app;
        ScreenScript script;
        TLQCshTrnForm form;
        openLines(form, QStringLiteral("WD"), 0.0);
        QCOMPARE(form.placementSection(), QStringLiteral("LQCshTrnForm"));
        QCOMPARE(form.helpContext(), 490);
        QCOMPARE(form.DBGrid1->titles(), (QStringList{"Purpose", "Narrative", "Amount", "Entry Date"}));
        QTest::keyClick(form.DBGrid1, Qt::Key_F2);
        QCOMPARE(form.TypeGroup->button(0)->text(), QStringLiteral("Miscellaneous"));
        form.TypeGroup->setItemIndex(payments::PoolLinesForm::SupplierPayment);
        script.onDialog<TSupplierViewForm>([](TSupplierViewForm &picker) {
            QCOMPARE(picker.windowTitle(), QStringLiteral("View/select Suppliers for : Kauri Joinery Ltd"));
            // The picker must receive the company from the dialog; its title and list are tied to
            // it.
            QCOMPARE(picker.iCoyNo, 1);
            pickRow(picker.DBGrid1, 0, QStringLiteral("ACME"));
            picker.BitBtn3->click();
        });
        form.SupplierBtn->click();
        QCOMPARE(form.SupplierEdit->text(), QStringLiteral("ACME"));
        QCOMPARE(form.SupplierLabel->text(), QStringLiteral("Acme Timber Ltd"));
        script.onDialog<TSelectSuppCharges>([](TSelectSuppCharges &picker) {
            QCOMPARE(picker.windowTitle(), QStringLiteral("Select Acme Timber Ltd charges for payment."));
            QCOMPARE(picker.sSuppCoy, QStringLiteral("1-ACME"));
            pickRow(picker.DBGrid1, 2, QStringLiteral("INV1 line 2"));
            picker.BitBtn1->click();
        });
        form.InvoiceBtn->click();
        // One pick fills the invoice, the account, the amount and the tax. pickedChargeLine()
        // keeps the key of the exact charge line, which the invoice number alone would not
        // identify.
        QCOMPARE(form.InvoiceEdit->text(), QStringLiteral("INV1"));
        QCOMPARE(form.AcctEdit->text(), QStringLiteral("610"));
        QCOMPARE(form.AmountEdit->text(), QStringLiteral("115"));
        QCOMPARE(form.TaxEdit->text(), QStringLiteral("15.00"));
        QCOMPARE(form.InvoiceLabel->text(), QStringLiteral("Timber order  Total due : 220"));
        QCOMPARE(form.pickedChargeLine(), QStringLiteral("INV1-ACME-2"));
        form.SaveBtn->click();
        QCOMPARE(form.mode(), ui::RecordMode::Browsing);
        // Saving the pool line also writes to the supplier's side: the charge gains 115 paid and
        // the picked line alone changes status. The total due drops from 220 to 105 to match.
        QCOMPARE(app.chargePaid(QStringLiteral("INV1")), 115.0);
        QCOMPARE(app.chargeLineStatus(QStringLiteral("INV1-ACME-2")), QStringLiteral("B"));
        QCOMPARE(app.chargeLineStatus(QStringLiteral("INV1-ACME-1")), QStringLiteral("U"));
        // Shown again as a supplier payment with its charge.
        QCOMPARE(form.TypeGroup->itemIndex(), int(payments::PoolLinesForm::SupplierPayment));
        QCOMPARE(form.InvoiceLabel->text(), QStringLiteral("Timber order  Total due : 105"));
        // The charge picker needs a supplier first.
        form.AddBtn->click();
        form.TypeGroup->setItemIndex(payments::PoolLinesForm::SupplierPayment);
        // No dialog handler is registered here. The new entry starts without the supplier of the
        // last one, so the button must answer with the message instead of opening the picker.
        form.InvoiceBtn->click();
        QCOMPARE(script.lastText(), QStringLiteral("Please select a supplier."));
        form.CancelBtn->click();
        QVERIFY(form.close());
    }

    // Select and Exit under the sign rule, and what the opener reads back.
    void selectIntoADeposit()
    {
        PoolFixture app;
        // This line alone is marked as income, so the pool's total of 40.00 is 100 - 50 - 10.
        const qint64 sale = app.addPoolLine(QStringLiteral("200"), 100.0, 1, {{"TRANTYPE", "I"}});
        const qint64 fee = app.addPoolLine(QStringLiteral("620"), 50.0, 2);
        app.addPoolLine(QStringLiteral("620"), 10.0, 3, {{"GSTCALC", 1}, {"GSTDATE", QDate(2024, 6, 30)}});
        ScreenScript script;
        TLQCshTrnForm form;
        openLines(form, QStringLiteral("DEP"), 0.0);
        QCOMPARE(form.DBGrid1->rowCount(), 3);
        QCOMPARE(form.TotalLabel->text(), QStringLiteral("40.00"));
        QCOMPARE(form.SelectedLabel->text(), QStringLiteral("0.00"));
        // The list's money rows and its amount column.
        QAbstractItemModel *model = form.DBGrid1->model();
        // The sale is the first row, so this checks that an income line gets the money background.
        QCOMPARE(model->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), ui::colours::moneyGreen());
        // The last line shows first: it is in a GST return, so it can be linked but not changed.
        QCOMPARE(form.GSTStateLabel->text(), QStringLiteral("G.S.T. calculated."));
        QVERIFY(!form.EditBtn->isEnabled());
        QVERIFY(!form.DeleteBtn->isEnabled());
        QVERIFY(form.SelectBtn->isEnabled());

        // At 0 the first line decides: an expense of 50 takes the deposit to -50.
        form.DBGrid1->setCurrentRow(1);
        // Alt+F2 is Select on this dialog, while plain F2 adds. The mode check that follows shows
        // that the key was not taken as an Add.
        QTest::keyClick(form.DBGrid1, Qt::Key_F2, Qt::AltModifier);
        QCOMPARE(form.mode(), ui::RecordMode::Browsing);
        QCOMPARE(form.runningTotal(), -50.0);
        QCOMPARE(form.SelectedLabel->text(), QStringLiteral("-50.00"));
        // A linked line leaves the list at once and the current row goes to the top, so row
        // numbers used after this point refer to the shortened list.
        QCOMPARE(form.DBGrid1->rowCount(), 2);
        QCOMPARE(form.DBGrid1->currentRow(), 0);
        // Read before Exit is pressed: the link and the transaction number are stored by Select
        // itself.
        const QVariantMap linked = app.row(QStringLiteral("LQACTTR"), fee);
        QCOMPARE(linked.value("BNKTRNLNK").toString(), pooltest::depositJournalLink(40));
        QCOMPARE(linked.value("REF").toString(), QStringLiteral("40"));
        // A further expense line is refused.
        form.DBGrid1->setCurrentRow(1);
        // Row 1 is now the line of 10, which would take the total from -50 to -60. Refusing it
        // must leave the running total alone.
        form.SelectBtn->click();
        QCOMPARE(script.lastText(), QStringLiteral("This transaction will result in a negative amount.  Select an income transaction."));
        QCOMPARE(form.runningTotal(), -50.0);
        // Exit is refused while the deposit is negative, and so are Escape and the close box.
        form.ExitBtn->click();
        QCOMPARE(script.lastText(), QStringLiteral("You cannot exit. The value of the transaction is negative. It is a deposit."));
        QVERIFY(form.isVisible());
        QTest::keyClick(form.DBGrid1, Qt::Key_Escape);
        QVERIFY(form.isVisible());
        // Plain F2 adds a line.
        QTest::keyClick(form.DBGrid1, Qt::Key_F2);
        QCOMPARE(form.mode(), ui::RecordMode::Adding);
        QVERIFY(!form.SelectBtn->isEnabled());
        // Cancels the entry, as Select is off while adding.
        QTest::keyClick(form.AcctEdit, Qt::Key_F5);
        // The income line takes it above 0.
        form.DBGrid1->setCurrentRow(0);
        form.SelectBtn->click();
        // -50 + 100 = 50, so the deposit is positive again and Exit is allowed.
        QCOMPARE(form.runningTotal(), 50.0);
        QCOMPARE(form.SelectedLabel->text(), QStringLiteral("50.00"));
        form.ExitBtn->click();
        QVERIFY(!form.isVisible());
        QVERIFY(form.bSelected);
        // Income and expense are handed back as two positive sums, not as one net figure.
        // linkedLines keeps the order of selection, so fee comes before sale although the sale
        // stood higher in the list.
        QCOMPARE(form.dIncAmt, 100.0);
        QCOMPARE(form.dExpAmt, 50.0);
        QCOMPARE(form.linkedLines, (QList<qint64>{fee, sale}));
        QCOMPARE(form.LineNoEdit->text(), QStringLiteral("3"));
    }

    // The same rule seen from the other side: a withdrawal that starts at -100 may be brought
    // nearer to zero by income but not up to it.
    void withdrawalStartingBelowZero()
    {
        PoolFixture app;
        app.addPoolLine(QStringLiteral("200"), 40.0, 1, {{"TRANTYPE", "I"}});
        app.addPoolLine(QStringLiteral("200"), 100.0, 2, {{"TRANTYPE", "I"}});
        ScreenScript script;
        TLQCshTrnForm form;
        openLines(form, QStringLiteral("WD"), -100.0);
        form.DBGrid1->setCurrentRow(1);
        // The line of 100 would bring the total to exactly 0, and that is refused too. Nothing is
        // linked, so bSelected stays false.
        form.SelectBtn->click();
        QCOMPARE(script.lastText(), QStringLiteral("This transaction will result in a positive amount.  Select an expense transaction."));
        QVERIFY(!form.bSelected);
        form.DBGrid1->setCurrentRow(0);
        form.SelectBtn->click();
        // -100 + 40 = -60. The selected label counts the linked lines alone, without the opening
        // total, and so reads 40.00.
        QCOMPARE(form.runningTotal(), -60.0);
        QCOMPARE(form.SelectedLabel->text(), QStringLiteral("40.00"));
        // A negative total does not hold the form open here as it does for a deposit.
        QVERIFY(form.close());
        QCOMPARE(form.dIncAmt, 40.0);
    }
};

TV_TEST_CLASS(TestPoolWindows)

#include "tst_poolwindows.moc"
