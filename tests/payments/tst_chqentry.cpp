// The payment window driven as a user drives it: the ways of opening, how a payment shows, the
// bank account and payee look-ups, the numbers a new or changed payment takes from its bank
// account, the number checks, saving and cancelling, which controls each state enables, the
// function keys, the pickers it opens, the open payment it hands the line editor, and how the
// lines follow an edited header.

#include "LineFixture.h"
#include "PaymentFixture.h"
#include "ScreenScript.h"
#include "TestMain.h"

#include "banking/AcctSel.h"
#include "creditors/SupplierCharges.h"
#include "creditors/SupplierOps.h"
#include "creditors/SupplierView.h"
#include "customers/ClientList.h"
#include "payments/LQCheqLst.h"
#include "payments/LQChqEnt.h"
#include "payments/PaymentLinePosting.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Navigator.h"
#include "platform/ui/StatusBar.h"
#include "startup/LQCoyOps.h"

#include <QApplication>
#include <QTest>

#include <tuple>

using payments::PayType;
using paytest::countersOf;
using paytest::kAnzAcct;
using paytest::kAnzLink;
using paytest::kAsbAcct;
using paytest::kAsbLink;
using tvtest::AppDatabase;
using tvtest::ScreenScript;
using Mode = TChqEntryForm::Mode;

namespace {

using Counters = std::pair<qint64, qint64>;

// The pair holds the last cheque number first and the last reference number second, the order
// every counter check in these tests relies on. The qint64 parameters let a test write plain int
// literals and still get the Counters type.
Counters counters(qint64 chq, qint64 ref) { return {chq, ref}; }

// Company and payment number are set before the window is shown, because the tests look straight
// afterwards at what opening made of them. Other inputs, such as bExportTotal or the bank of the
// opening balance, must likewise be set by the test before it calls this. An empty refNo leaves
// the choice of payment to the window.
void open(TChqEntryForm &form, const QString &refNo = {})
{
    form.sActCoy = QStringLiteral("1");
    form.sRefNo = refNo;
    tvtest::showForm(form);
}

// Three saved payments, added in this order.
void addThreePayments(AppDatabase &app)
{
    paytest::SavedPayment cheque;
    cheque.number = 90;
    cheque.amount = 115.0;
    cheque.gst = 15.0;
    paytest::addPayment(app, cheque);
    paytest::SavedPayment transfer;
    transfer.number = 480;
    transfer.payType = QStringLiteral("EDI");
    transfer.supplier = QStringLiteral("BOB");
    transfer.date = QDate(2024, 5, 12);
    paytest::addPayment(app, transfer);
    // The payment added last has number 91, below 480. A window that opened on the highest number
    // instead of the latest addition would therefore show 480 and fail waysOfOpening. By date the
    // three run 90, 480, 91, which existingPaymentChosenFromTheList depends on when it picks the
    // second row.
    paytest::SavedPayment refund;
    refund.number = 91;
    refund.cliCode = QStringLiteral("SMITH");
    refund.date = QDate(2024, 5, 14);
    refund.amount = 20.0;
    paytest::addPayment(app, refund);
}

// Gives an empty map when no header has the number, so a following value() yields an invalid
// variant and the comparison fails instead of crashing. Only the first match is returned; tests
// that care about a second header count the rows of LQCHHDR as well.
QVariantMap header(AppDatabase &app, qint64 number)
{
    const auto rows = app.rows("LQCHHDR", "TRANNUM = ?", {number});
    return rows.isEmpty() ? QVariantMap() : rows.front();
}

}  // namespace

// Qt Test runs each private slot, once per row where a _data slot of the same name exists. The
// tests build their own database first, then the script that receives messages and dialogs, then
// the form. Locals are destroyed in reverse order, so the form goes while the script and the
// database it uses still exist. Keep that order in new tests.
class TestChqEntry : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // ---- opening and showing

    void waysOfOpening_data()
    {
        QTest::addColumn<QString>("refNo");
        QTest::addColumn<QString>("shown");
        QTest::newRow("enter payments: the most recently added") << "" << "91";
        QTest::newRow("open a payment by its number") << "480" << "480";
        // An unknown number falls back quietly: payment 90 is shown, and the test's last check
        // makes sure no message came up.
        QTest::newRow("a number no payment has: the first") << "999" << "90";
    }
    void waysOfOpening()
    {
        QFETCH(QString, refNo);
        AppDatabase app;
        paytest::seedCompany(app);
        addThreePayments(app);
        ScreenScript script;
        TChqEntryForm form;
        // Set to true beforehand so that the later check proves opening resets the flag; the
        // form's own starting value would prove nothing.
        form.bHdrSaved = true;
        open(form, refNo);
        QTEST(form.ChequeNoEdit->text(), "shown");
        QCOMPARE(form.windowTitle(), QStringLiteral("Cheque/Payment entry for : Kauri Joinery Ltd"));
        QCOMPARE(form.statusBar()->text(0), QStringLiteral("Browsing cheques."));
        QCOMPARE(form.placementSection(), QStringLiteral("ChqEntryForm"));
        QVERIFY(!form.bHdrSaved);
        // In ordinary use the window is left through ExitBtn and the two export buttons are
        // hidden. openingBalanceCheques checks the reverse.
        QVERIFY(!form.ExitBtn->isHidden());
        QVERIFY(form.ExportBtn->isHidden());
        QVERIFY(form.ExportCancelBtn->isHidden());
        QVERIFY(script.texts().isEmpty());
    }

    void displayOfAPayment_data()
    {
        QTest::addColumn<QString>("payType");
        QTest::addColumn<QString>("supplier");
        QTest::addColumn<QString>("suppType");
        QTest::addColumn<QString>("cliCode");
        QTest::addColumn<int>("confirmed");
        QTest::addColumn<int>("gstCalc");
        QTest::addColumn<int>("typeIndex");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("reconciled");
        // The type index follows the stored code: CHQ gives 0, EDI 1 and CSH 2. The row expects
        // the plain supplier name because ACME is registered; an unregistered supplier gets a
        // sentence instead.
        QTest::newRow("cheque to a registered supplier") << "CHQ" << "ACME" << "REG" << "" << 0 << 0 << 0 << "77"
            << "Supplier :" << "Acme Timber Ltd" << "Not reconciled." << false;
        QTest::newRow("transfer to an unregistered supplier, reconciled") << "EDI" << "BOB" << "REG" << "" << 1 << 0 << 1
            << "77" << "Supplier :" << "Bob's Cartage is not G.S.T. registered." << "Reconciled or presented." << true;
        // Confirmed is 0 here, yet isReconciled() must be true: a payment whose GST has been
        // calculated counts as reconciled too, and only the text of Label18 tells the two cases
        // apart.
        QTest::newRow("cash to a miscellaneous payee, GST calculated") << "CSH" << "Joe" << "MISC" << "" << 0 << 1 << 2
            << "77" << "Supplier :" << "Miscellaneous supplier." << "G.S.T. calculated." << true;
        QTest::newRow("refund to a customer") << "CHQ" << "" << "" << "SMITH" << 0 << 0 << 0 << "77" << "Client : "
            << "Client is -  Jane Smith" << "Not reconciled." << false;
        // Both flags are set, so this row fixes which text wins: the reconciled one, not the GST
        // one. The missing customer is reported in the label alone, without a message box.
        QTest::newRow("refund to a customer gone") << "EDI" << "" << "" << "GONE" << 1 << 1 << 1 << "77" << "Client : "
            << "Cannot find this client." << "Reconciled or presented." << true;
    }
    void displayOfAPayment()
    {
        AppDatabase app;
        paytest::seedCompany(app);
        paytest::SavedPayment p;
        p.number = 77;
        QFETCH(QString, payType);
        QFETCH(QString, supplier);
        QFETCH(QString, suppType);
        QFETCH(QString, cliCode);
        QFETCH(int, confirmed);
        QFETCH(int, gstCalc);
        p.payType = payType;
        p.supplier = supplier;
        p.suppType = suppType;
        p.cliCode = cliCode;
        p.confirmed = confirmed;
        p.gstCalc = gstCalc;
        p.amount = 57.5;
        p.gst = 7.5;
        paytest::addPayment(app, p);
        ScreenScript script;
        TChqEntryForm form;
        // No number is passed, and payment 77 is the only one on file, so it is the one shown.
        open(form);
        QTEST(form.RadioGroup1->itemIndex(), "typeIndex");
        QTEST(form.ChequeNoEdit->text(), "number");
        QTEST(form.PayeeTitleLabel->text(), "title");
        QTEST(form.SupplierLabel->text(), "label");
        QTEST(form.Label18->text(), "state");
        QTEST(form.isReconciled(), "reconciled");
        // The refund box and RefundBtn depend on whether the payment has a customer code. With
        // SMITH the box is ticked and the button visible; with an empty code the reverse holds.
        QCOMPARE(form.CheckBox2->isChecked(), !cliCode.isEmpty());
        QCOMPARE(form.RefundBtn->isHidden(), cliCode.isEmpty());
        // One edit field serves both kinds of payee, so for a refund it must show the customer
        // code and not the empty supplier.
        QCOMPARE(form.SupplierEdit->text(), cliCode.isEmpty() ? supplier : cliCode);
        QCOMPARE(form.BankCodeEdit->text(), QStringLiteral("ANZ"));
        QCOMPARE(form.AcctNoEdit->text(), kAnzAcct);
        QCOMPARE(form.BankAcctLabel->text(), QStringLiteral("Cheque account"));
        QCOMPARE(form.DateTimePicker1->date(), QDate(2024, 5, 10));
        QCOMPARE(form.AmountEdit->text(), QStringLiteral("57.50"));
        QCOMPARE(form.TaxEdit->text(), QStringLiteral("7.50"));
        QVERIFY(script.texts().isEmpty());
    }

    void theLinesOfTheShownPayment()
    {
        AppDatabase app;
        paytest::seedCompany(app);
        paytest::SavedPayment first;
        first.number = 70;
        paytest::addPayment(app, first);
        // This line carries a supplier charge, INV9-ACME-1, while the lines of payment 71 carry
        // none. That difference is what the bSuppChar check at the end of the test builds on.
        paytest::addLine(app, first, 1, "610", 40.0, "INV9-ACME-1");
        paytest::SavedPayment second;
        second.number = 71;
        paytest::addPayment(app, second);
        paytest::addLine(app, second, 1, "610", 12.5);
        paytest::addLine(app, second, 2, "610", 7.25);
        ScreenScript script;
        TChqEntryForm form;
        // The window opens on 71, the later addition, so the first grid checks see its two lines
        // and the navigator then has an earlier payment to move to.
        open(form);
        QCOMPARE(form.DBGrid1->titles(), (QStringList{"Account", "Narrative", "Amount", "Tax", "Invoice"}));
        QCOMPARE(form.DBGrid1->rowCount(), 2);
        // Rows count from zero, so this is the second line. Amounts show two decimals even when
        // zero, and a line without a charge has an empty invoice cell.
        QCOMPARE(form.DBGrid1->rowTexts(1), (QStringList{"610", "Line 2", "7.25", "0.00", ""}));
        form.DBNavigator1->press(ui::Navigator::First);
        QCOMPARE(form.ChequeNoEdit->text(), QStringLiteral("70"));
        // Moving to another payment must reload the grid: two rows for 71 become one for 70. Lines
        // left over from the payment shown before would make the count wrong.
        QCOMPARE(form.DBGrid1->rowCount(), 1);
        QCOMPARE(form.openPayment().bSuppChar, true);
    }

    // ---- the bank account

    void bankCodeAndAccountLookUps()
    {
        AppDatabase app;
        paytest::seedCompany(app);
        ScreenScript script;
        TChqEntryForm form;
        open(form);
        form.AddBtn->click();
        QVERIFY(form.SaveBtn->isEnabled());

        // setText is enough to start the look-up, without leaving the field. An unknown bank costs
        // one message and one beep and blocks saving until the code is valid again.
        form.BankCodeEdit->setText(QStringLiteral("XYZ"));
        QCOMPARE(script.texts(), QStringList{"Cannot find this bank!"});
        QCOMPARE(script.beeps(), 1);
        QVERIFY(!form.SaveBtn->isEnabled());

        form.BankCodeEdit->setText(QStringLiteral("ANZ"));
        QVERIFY(form.SaveBtn->isEnabled());
        form.AcctNoEdit->setText(QStringLiteral("99-9999"));
        // An unknown account is reported in the label, not in a message box. That is why the count
        // of messages further down is still one, the one caused by the bank code.
        QCOMPARE(form.BankAcctLabel->text(), QStringLiteral("Cannot find this bank account!"));
        QVERIFY(!form.SaveBtn->isEnabled());
        // An account of another bank does not belong to the bank typed.
        form.AcctNoEdit->setText(kAsbAcct);
        QCOMPARE(form.BankAcctLabel->text(), QStringLiteral("Cannot find this bank account!"));
        QVERIFY(!form.SaveBtn->isEnabled());
        form.AcctNoEdit->clear();
        // An empty account number is treated as not yet filled in: the label goes blank instead of
        // claiming the account cannot be found.
        QCOMPARE(form.BankAcctLabel->text(), QString());
        QCOMPARE(script.texts().size(), 1);

        // Choosing the other account reserves its numbers too; the first keeps its own.
        form.BankCodeEdit->setText(QStringLiteral("ASB"));
        form.AcctNoEdit->setText(kAsbAcct);
        QCOMPARE(form.BankAcctLabel->text(), QStringLiteral("Savings"));
        QVERIFY(form.SaveBtn->isEnabled());
        QCOMPARE(form.ChequeNoEdit->text(), QStringLiteral("9001"));
        // The ASB counters started at 2000 and 9000, so one number of each series was taken. The
        // ANZ counters stay at 101 and 501, as AddBtn left them; changing account returns nothing
        // at that moment.
        QCOMPARE(countersOf(app, kAsbLink), counters(2001, 9001));
        QCOMPARE(countersOf(app, kAnzLink), counters(101, 501));
        QCOMPARE(form.openPayment().iBranch, 2);
        QVERIFY(form.openPayment().bBankAlloc);

        // Coming back to the first account keeps what it reserved.
        form.BankCodeEdit->setText(QStringLiteral("ANZ"));
        form.AcctNoEdit->setText(kAnzAcct);
        // The number is 501 again and not 502. A payment reserves at most once per account,
        // however often the user switches back and forth; otherwise each switch would leave a gap
        // in the numbering.
        QCOMPARE(form.ChequeNoEdit->text(), QStringLiteral("501"));
        QCOMPARE(countersOf(app, kAnzLink), counters(101, 501));
        form.CancelBtn->click();
        // Cancelling steps back only the cheque counter of the account the payment ends on: ANZ
        // goes from 101 to 100. Reference number 501 stays used, and so do both numbers taken from
        // ASB.
        QCOMPARE(countersOf(app, kAnzLink), counters(100, 501));
        QCOMPARE(countersOf(app, kAsbLink), counters(2001, 9001));
    }

    void defaultAccountOfANewPayment_data()
    {
        QTest::addColumn<QString>("defaultLink");
        QTest::addColumn<QString>("bank");
        QTest::addColumn<QString>("acct");
        QTest::newRow("the account marked default") << kAsbLink << "ASB" << kAsbAcct;
        QTest::newRow("none marked: the first") << "" << "ANZ" << kAnzAcct;
    }
    void defaultAccountOfANewPayment()
    {
        QFETCH(QString, defaultLink);
        AppDatabase app;
        paytest::seedCompany(app);
        // With no condition the update clears the mark on all accounts, so that the second row
        // really has no default and the first has exactly the one set next.
        app.update("LQBNKACT", {}, {}, {{"DEFAULT", 0}});
        if (!defaultLink.isEmpty())
            app.update("LQBNKACT", "BANKLINK = ?", {defaultLink}, {{"DEFAULT", 1}});
        // This payment is here for its date: the new payment must take 9 March 2024 from it, a day
        // that cannot be mistaken for today's date.
        paytest::SavedPayment p;
        p.number = 5;
        p.date = QDate(2024, 3, 9);
        paytest::addPayment(app, p);
        ScreenScript script;
        TChqEntryForm form;
        open(form);
        // The key is sent to the grid and not to the window itself, so the test passes only if the
        // window also acts on function keys pressed in a child control.
        QTest::keyClick(form.DBGrid1, Qt::Key_F2);
        QCOMPARE(form.mode(), Mode::Adding);
        QTEST(form.BankCodeEdit->text(), "bank");
        QTEST(form.AcctNoEdit->text(), "acct");
        // A new payment starts as an electronic transfer dated as the payment shown before.
        QCOMPARE(form.RadioGroup1->itemIndex(), int(PayType::Electronic));
        QCOMPARE(form.DateTimePicker1->date(), QDate(2024, 3, 9));
        QCOMPARE(form.SupplierEdit->text(), QString());
        QCOMPARE(form.SupplierLabel->text(), QString());
        QCOMPARE(form.AmountEdit->text(), QStringLiteral("0.00"));
        QCOMPARE(form.TaxEdit->text(), QStringLiteral("0.00"));
        QCOMPARE(form.Label18->text(), QString());
        QVERIFY(!form.CheckBox2->isChecked());
        // The bank code is already filled in from the default account, and typing starts at the
        // account number.
        QCOMPARE(QApplication::focusWidget(), form.AcctNoEdit);
        QCOMPARE(form.statusBar()->text(0), QStringLiteral("Creating new cheque."));
    }

    // ---- numbering

    void savingANewPaymentSettlesTheCounters_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("typed");  // empty: the number proposed
        QTest::addColumn<QString>("proposed");
        QTest::addColumn<qint64>("tranNum");
        QTest::addColumn<qint64>("lastChq");
        QTest::addColumn<qint64>("lastRefNo");
        // Add raises the counters from 100 and 500 to 101 and 501 before the type is known. A
        // transfer uses 501, so saving returns the unused cheque number and leaves 100 and 501.
        QTest::newRow("transfer") << int(PayType::Electronic) << "" << "501" << qint64(501) << qint64(100) << qint64(501);
        QTest::newRow("cash") << int(PayType::Cash) << "" << "501" << qint64(501) << qint64(100) << qint64(501);
        // The mirror case: the cheque keeps 101, and the reference counter goes back from 501 to
        // 500.
        QTest::newRow("cheque") << int(PayType::Cheque) << "" << "101" << qint64(101) << qint64(101) << qint64(500);
        // A typed number above the reserved one pulls the cheque counter up with it, to 150, so
        // the next proposal will be 151 and not a number already passed.
        QTest::newRow("cheque numbered higher") << int(PayType::Cheque) << "150" << "101" << qint64(150) << qint64(150) << qint64(500);
        // A typed number below the reserved one leaves the cheque counter at 101. Lowering it to
        // 95 would propose again numbers that may already be in use.
        QTest::newRow("cheque numbered lower") << int(PayType::Cheque) << "95" << "101" << qint64(95) << qint64(101) << qint64(500);
    }
    void savingANewPaymentSettlesTheCounters()
    {
        QFETCH(int, type);
        QFETCH(QString, typed);
        AppDatabase app;
        paytest::seedCompany(app);
        ScreenScript script;
        TChqEntryForm form;
        open(form);
        QVERIFY(form.ChqHdrTable.isEmpty());
        form.AddBtn->click();
        // Both series are reserved at once on Add, which is why choosing another type below can
        // show its number without touching the counters again.
        QCOMPARE(countersOf(app, kAnzLink), counters(101, 501));
        form.RadioGroup1->setItemIndex(type);
        // Cheque proposes 101, while transfer and cash share the reference series and both propose
        // 501.
        QTEST(form.ChequeNoEdit->text(), "proposed");
        QCOMPARE(countersOf(app, kAnzLink), counters(101, 501));  // switching the type takes nothing more
        if (!typed.isEmpty())
            form.ChequeNoEdit->setText(typed);
        form.SupplierEdit->setText(QStringLiteral("ACME"));
        QTest::keyClick(form.SupplierEdit, Qt::Key_F4);

        QCOMPARE(form.mode(), Mode::Browsing);
        QVERIFY(form.bHdrSaved);
        QFETCH(qint64, tranNum);
        QCOMPARE(app.count("LQCHHDR"), 1);
        QCOMPARE(header(app, tranNum).value("SUPPCOY").toString(), QStringLiteral("1-ACME"));
        // After the save the window must stay on the new payment, under the number it was stored
        // with, which for a typed number is not the one proposed.
        QCOMPARE(form.ChequeNoEdit->text(), QString::number(tranNum));
        QCOMPARE(form.Label18->text(), QStringLiteral("Not reconciled."));
        QVERIFY(form.LinesGroup->isVisible());
        QFETCH(qint64, lastChq);
        QFETCH(qint64, lastRefNo);
        // Checked after saving, because that is when the number the payment did not use goes back.
        // For the cheque row the expected pair is 101 and 500.
        QCOMPARE(countersOf(app, kAnzLink), counters(lastChq, lastRefNo));
        QVERIFY(script.texts().isEmpty());
    }

    void cancellingANewPayment_data()
    {
        QTest::addColumn<bool>("reservedElsewhere");
        QTest::addColumn<qint64>("lastChq");
        QTest::newRow("the cheque number is given back") << false << qint64(100);
        // Add takes 101 and 501, then the other desktop takes 102 and 502. Stepping the cheque
        // counter back to 101 would hand out 102 a second time, so cancelling must leave it at
        // 102.
        QTest::newRow("not once another desktop took the next") << true << qint64(102);
    }
    void cancellingANewPayment()
    {
        QFETCH(bool, reservedElsewhere);
        QFETCH(qint64, lastChq);
        AppDatabase app;
        paytest::seedCompany(app);
        paytest::SavedPayment p;
        p.number = 60;
        paytest::addPayment(app, p);
        ScreenScript script;
        TChqEntryForm form;
        open(form);
        QTest::keyClick(form.DBGrid1, Qt::Key_F2);
        form.SupplierEdit->setText(QStringLiteral("BOB"));
        // Calling reserveNumbers straight on the database plays the other desktop: the window
        // under test does not hear of it and has to notice at cancel time that the counter has
        // moved on.
        if (reservedElsewhere)
            QVERIFY(payments::reserveNumbers(app.database(), kAnzLink));
        QTest::keyClick(form.SupplierEdit, Qt::Key_F5);
        QCOMPARE(form.mode(), Mode::Browsing);
        // One header, the one saved before the window opened: a cancelled payment leaves no row
        // behind.
        QCOMPARE(app.count("LQCHHDR"), 1);
        QCOMPARE(countersOf(app, kAnzLink), counters(lastChq, reservedElsewhere ? 502 : 501));
        // The window returns to the payment it showed before Add, with that payment's payee ACME
        // and not the BOB typed into the cancelled one.
        QCOMPARE(form.ChequeNoEdit->text(), QStringLiteral("60"));
        QCOMPARE(form.SupplierEdit->text(), QStringLiteral("ACME"));
        QVERIFY(form.LinesGroup->isVisible());
    }

    void changingTheTypeOfASavedPayment()
    {
        AppDatabase app;
        paytest::seedCompany(app);
        paytest::SavedPayment p;
        p.number = 600;
        // The payment starts as a transfer numbered 600, away from both counters at 100 and 500,
        // so a number taken from either series is easy to recognise.
        p.payType = QStringLiteral("EDI");
        paytest::addPayment(app, p);
        ScreenScript script;
        TChqEntryForm form;
        open(form);
        QTest::keyClick(form.DBGrid1, Qt::Key_F3);
        QCOMPARE(form.mode(), Mode::Editing);
        QCOMPARE(form.statusBar()->text(0), QStringLiteral("Editing cheque."));
        form.RadioGroup1->setItemIndex(int(PayType::Cheque));
        QCOMPARE(form.ChequeNoEdit->text(), QStringLiteral("101"));
        // Editing reserves by series and only when the type asks for it: the move to cheque takes
        // 101 and leaves the reference counter at 500. Add, in contrast, takes both at once.
        QCOMPARE(countersOf(app, kAnzLink), counters(101, 500));
        form.RadioGroup1->setItemIndex(int(PayType::Cash));
        QCOMPARE(form.ChequeNoEdit->text(), QStringLiteral("501"));
        QCOMPARE(countersOf(app, kAnzLink), counters(101, 501));  // nothing is given back
        form.SaveBtn->click();
        QCOMPARE(form.mode(), Mode::Browsing);
        // The header is found under 501, so the save changes the number of the existing row
        // together with its type. The count that follows shows that no second header was made.
        QCOMPARE(header(app, 501).value("PAYTYPE").toString(), QStringLiteral("CSH"));
        QCOMPARE(app.count("LQCHHDR"), 1);
        // Cheque number 101, taken on the way through the cheque type, stays used after the save.
        // The return of an unused number seen with new payments does not happen here.
        QCOMPARE(countersOf(app, kAnzLink), counters(101, 501));
    }

    // An edited header takes its lines along in its own save: a new date and payee reach every
    // line, its cash-journal row and counterpart, and the bank transaction.
    void savingAnEditedHeaderTakesItsLinesAlong()
    {
        AppDatabase app;
        linetest::seedLines(app);
        paytest::SavedPayment p;
        p.number = 40;
        paytest::addPayment(app, p);
        {
            linetest::OpenPaymentOver lines(app, p);
            // The taxes are the GST held in each amount at 15 percent: 100 x 15 / 115 = 13.04, 50
            // x 15 / 115 = 6.52 and 20 x 15 / 115 = 2.61. The recalculation at the end of the test
            // must arrive at the same figures.
            for (const auto &[acct, amount, tax] : {std::tuple{"610", 100.0, 13.04}, std::tuple{"630", 50.0, 6.52},
                                                    std::tuple{"410", 20.0, 2.61}}) {
                payments::LineEntry e;
                e.acctCode = QString::fromLatin1(acct);
                e.amount = amount;
                e.tax = tax;
                QVERIFY(payments::savePaymentLine(app.database(), lines.payment, e, {}).ok);
                lines.moveToLine(0);
            }
        }
        // Not the plain sum of the three line taxes, which would be 13.04 + 6.52 + 2.61 = 22.17.
        // Anyone changing the line amounts has to work this figure out afresh.
        QCOMPARE(header(app, 40).value("GSTAMT").toDouble(), 16.95);
        QCOMPARE(app.count("LQACTTR"), 4);  // three lines and the private counterpart of 630
        ScreenScript script;
        TChqEntryForm form;
        open(form);
        form.EditBtn->click();
        form.SupplierEdit->setText(QStringLiteral("BOB"));  // not GST registered
        form.DateTimePicker1->setDate(QDate(2024, 6, 30));
        form.SaveBtn->click();
        QVERIFY(script.texts().isEmpty());
        QCOMPARE(form.mode(), Mode::Browsing);
        QVERIFY(form.bHdrSaved);

        const QVariantMap h = header(app, 40);
        QCOMPARE(h.value("SUPPLIER").toString(), QStringLiteral("BOB"));
        QCOMPARE(h.value("SUPPCOY").toString(), QStringLiteral("1-BOB"));
        QCOMPARE(h.value("CHQDATE").toDate(), QDate(2024, 6, 30));
        QCOMPARE(h.value("AMOUNT").toDouble(), 130.0);
        // Moving to a supplier that is not registered takes the GST out of the header while the
        // amount stays at 130. The lines below must agree, with no tax and HASGST at 0.
        QCOMPARE(h.value("GSTAMT").toDouble(), 0.0);
        QCOMPARE(form.TaxEdit->text(), QStringLiteral("0.00"));
        const QList<QVariantMap> lines = app.rows("LQCHQDET");
        QCOMPARE(lines.size(), 3);
        for (const QVariantMap &line : lines) {
            QCOMPARE(line.value("CHQDATE").toDate(), QDate(2024, 6, 30));
            QCOMPARE(line.value("SUPPCODE").toString(), QStringLiteral("BOB"));
            QCOMPARE(line.value("SUPPCOY").toString(), QStringLiteral("1-BOB"));
            // All three lines share this key, so its last part cannot be the line number. It holds
            // the payee code and therefore has to be rewritten when the payee changes.
            QCOMPARE(line.value("CHQSUPLNK").toString(), QStringLiteral("40-BOB-1"));
            QCOMPARE(line.value("GSTAMT").toDouble(), 0.0);
            QCOMPARE(line.value("HASGST").toInt(), 0);
        }
        // The second line keeps its split of 50 in total and 30 for business. The change of payee
        // may alter the tax but not the amounts.
        QCOMPARE(lines.value(1).value("TOT_AMT").toDouble(), 50.0);
        QCOMPARE(lines.value(1).value("BUS_AMT").toDouble(), 30.0);
        const QList<QVariantMap> rows = app.rows("LQACTTR");
        QCOMPARE(rows.size(), 4);
        for (const QVariantMap &row : rows) {
            QCOMPARE(row.value("TRANDATE").toDate(), QDate(2024, 6, 30));
            // The new date must reach all four rows, the private counterpart included. Payee and
            // GST are checked only on the rows whose reason is CHQ.
            if (row.value("REASON").toString() == QLatin1String("CHQ")) {
                QCOMPARE(row.value("SUPPCODE").toString(), QStringLiteral("BOB"));
                QCOMPARE(row.value("GSTAMT").toDouble(), 0.0);
                QCOMPARE(row.value("HASGST").toInt(), 0);
            }
        }
        const QVariantMap bank = app.rows("LQBNKTR").value(0);
        // The text of the bank transaction contains the supplier's name, so it must be built again
        // when the payee changes. The two spaces after the name belong to the expected text.
        QCOMPARE(bank.value("REASON").toString(), QStringLiteral("Bob's Cartage  Cheque No : 40"));
        QCOMPARE(bank.value("TRANDATE").toDate(), QDate(2024, 6, 30));
        QCOMPARE(bank.value("AMOUNT").toDouble(), -130.0);
        // The balance fits a single posting of 130. Had saving the header posted the payment a
        // second time instead of changing it, the balance would be lower by another 130, at 740.
        QCOMPARE(linetest::balanceOf(app, kAnzLink), 870.0);

        // Back to a registered supplier: the lines on GST accounts take the GST their amounts
        // hold, the cash journal books its business share, the header their total.
        form.EditBtn->click();
        form.SupplierEdit->setText(QStringLiteral("ACME"));
        form.SaveBtn->click();
        QVERIFY(script.texts().isEmpty());
        // The lines hold zero tax at this point, so 13.04 cannot be a leftover; it has to be
        // worked out again from the amount of 100.
        QCOMPARE(app.value("LQCHQDET", "GSTAMT", "ACCTNO = '610'").toDouble(), 13.04);
        QCOMPARE(app.value("LQCHQDET", "GSTAMT", "ACCTNO = '630'").toDouble(), 6.52);
        // The cash journal takes the business share of the tax, 30 out of 50: 6.52 x 30 / 50 =
        // 3.91, while the payment line itself keeps the full 6.52.
        QCOMPARE(app.value("LQACTTR", "GSTAMT", "ACCTCODE = '630'").toDouble(), 3.91);
        QCOMPARE(app.value("LQACTTR", "HASGST", "ACCTCODE = '630'").toInt(), 1);
        QCOMPARE(app.value("LQCHQDET", "GSTAMT", "ACCTNO = '410'").toDouble(), 2.61);
        QCOMPARE(header(app, 40).value("GSTAMT").toDouble(), 16.95);
        QCOMPARE(form.TaxEdit->text(), QStringLiteral("16.95"));
        QCOMPARE(app.value("LQCHQDET", "SUPPCODE", "ACCTNO = '410'").toString(), QStringLiteral("ACME"));
    }

    // A line that pays a charge of the payee, or refunds an invoice of the customer, cannot go
    // with the payment to another payee: the save is refused as a changed number is.
    void aPayeeTheLinesCannotFollowIsRefused_data()
    {
        QTest::addColumn<bool>("refund");
        QTest::addColumn<QString>("change");
        QTest::newRow("another supplier") << false << "BOB";
        QTest::newRow("a miscellaneous payee") << false << "Joe's";
        // Ticking the box turns the payee from a supplier into a customer even though the text in
        // the field stays the same, so it must count as a change of payee.
        QTest::newRow("the refund box ticked") << false << "box";
        QTest::newRow("the refund box cleared") << true << "box";
    }
    void aPayeeTheLinesCannotFollowIsRefused()
    {
        QFETCH(bool, refund);
        QFETCH(QString, change);
        AppDatabase app;
        linetest::seedLines(app);
        paytest::SavedPayment p;
        p.number = 40;
        // A refund is told by its customer code, so the supplier the fixture fills in has to be
        // cleared.
        if (refund) {
            p.supplier.clear();
            p.cliCode = QStringLiteral("SMITH");
        }
        paytest::addPayment(app, p);
        {
            linetest::OpenPaymentOver lines(app, p);
            payments::LineEntry e;
            e.acctCode = QStringLiteral("610");
            e.amount = 115.0;
            e.tax = 15.0;
            // A supplier line names the invoice and also the charge it pays, INV1-ACME-1. A refund
            // line has the invoice number alone, so the refusal has to recognise both forms.
            e.invoiceRef = refund ? QStringLiteral("1234") : QStringLiteral("INV1");
            e.invSupLine = refund ? QString() : QStringLiteral("INV1-ACME-1");
            QVERIFY(payments::savePaymentLine(app.database(), lines.payment, e, {}).ok);
        }
        // The complete rows are kept for comparison, so that even one field changed by the refused
        // save would show up.
        const QList<QVariantMap> before = app.rows("LQCHQDET");
        ScreenScript script;
        TChqEntryForm form;
        open(form);
        form.EditBtn->click();
        if (change == QLatin1String("box"))
            form.CheckBox2->click();
        else
            form.SupplierEdit->setText(change);
        // A harmless change goes along with the forbidden one. The stored date must still be 10
        // May afterwards, which shows that the save is refused as a whole and not field by field.
        form.DateTimePicker1->setDate(QDate(2024, 6, 30));
        form.SaveBtn->click();
        QCOMPARE(script.texts(),
                 QStringList{"The payee cannot change while a line pays one of its charges or refunds one of its invoices."});
        QCOMPARE(script.beeps(), 1);
        // The user stays in edit and can correct the payee or cancel; nothing typed is thrown away
        // by the refusal itself.
        QCOMPARE(form.mode(), Mode::Editing);
        QCOMPARE(header(app, 40).value("CHQDATE").toDate(), QDate(2024, 5, 10));
        QCOMPARE(app.rows("LQCHQDET"), before);

        // The date alone the lines follow.
        form.CancelBtn->click();
        // The form is still in edit after the refusal, where EditBtn is disabled. Cancel has to
        // come first, and it also puts back the original payee.
        form.EditBtn->click();
        form.DateTimePicker1->setDate(QDate(2024, 6, 30));
        form.SaveBtn->click();
        QCOMPARE(form.mode(), Mode::Browsing);
        QCOMPARE(app.value("LQCHQDET", "CHQDATE").toDate(), QDate(2024, 6, 30));
        QCOMPARE(app.value("LQACTTR", "TRANDATE").toDate(), QDate(2024, 6, 30));
    }

    // A refund to a customer claims GST as the company does, whoever was typed before.
    void aRefundsGstFollowsTheCompanyAlone_data()
    {
        QTest::addColumn<int>("gstEnabled");
        QTest::newRow("GST on") << 1;
        QTest::newRow("GST off") << 0;
    }
    void aRefundsGstFollowsTheCompanyAlone()
    {
        QFETCH(int, gstEnabled);
        AppDatabase app;
        paytest::seedCompany(app);
        app.setCompany({{"GSTENABLED", gstEnabled}});
        ScreenScript script;
        TChqEntryForm form;
        open(form);
        form.AddBtn->click();
        // The supplier typed first has the opposite GST standing of the expected result:
        // unregistered BOB when the company claims GST, registered ACME when it does not. A value
        // left over from that look-up would therefore fail the test in both rows.
        form.SupplierEdit->setText(gstEnabled ? QStringLiteral("BOB") : QStringLiteral("ACME"));
        form.CheckBox2->click();
        form.SupplierEdit->setText(QStringLiteral("SMITH"));
        QVERIFY(form.payee().found);
        QCOMPARE(form.payee().hasGst, gstEnabled == 1);
        // The look-up function is asked directly as well, with no earlier payee in play, and must
        // give the same answer as the window.
        QCOMPARE(payments::lookUpPayee(app.database(), 1, QStringLiteral("SMITH"), true, gstEnabled == 1).hasGst,
                 gstEnabled == 1);
        form.CancelBtn->click();
    }

    // A changed number the lines cannot follow (the line's cash-journal row is not on file) is
    // refused, and the header stays in edit.
    void aChangedNumberTheLinesCannotFollowIsRefused()
    {
        AppDatabase app;
        paytest::seedCompany(app);
        paytest::SavedPayment p;
        p.number = 600;
        p.amount = 10.0;
        paytest::addPayment(app, p);
        // addLine is used here instead of savePaymentLine because the line must exist without its
        // cash-journal row; savePaymentLine would post that row and the renumbering would have
        // nothing to stop it.
        paytest::addLine(app, p, 1, "610", 10.0);
        ScreenScript script;
        TChqEntryForm form;
        open(form);
        form.EditBtn->click();
        // No payment has number 601, so the duplicate check does not step in and the refusal comes
        // from the lines.
        form.ChequeNoEdit->setText(QStringLiteral("601"));
        form.SaveBtn->click();
        // The message has two parts: what could not be done, then the reason with the line
        // concerned.
        QCOMPARE(script.texts(), QStringList{"Could not change cheque number in details.\n"
                                             "The cash-journal row of line 1 is not on file."});
        QCOMPARE(script.beeps(), 1);
        QCOMPARE(form.mode(), Mode::Editing);
        QVERIFY(!form.bHdrSaved);
        // The header must still be stored as 600. A header renumbered without its lines would
        // leave them tied to a payment number that no longer exists.
        QCOMPARE(header(app, 600).value("CHEQUENO").toString(), QStringLiteral("600"));
        form.CancelBtn->click();
        QCOMPARE(form.ChequeNoEdit->text(), QStringLiteral("600"));
    }

    // ---- number checks

    void numberInUseByABankTransaction()
    {
        AppDatabase app;
        paytest::seedCompany(app);
        paytest::addBankTransaction(app, kAsbLink, 501, -10.0);  // any account of the company counts
        ScreenScript script;
        TChqEntryForm form;
        open(form);
        form.AddBtn->click();
        // The counter proposes 501 although the bank transaction on the other account already has
        // it. The clash is found by the check on the field, not avoided when the number is
        // reserved.
        QCOMPARE(form.ChequeNoEdit->text(), QStringLiteral("501"));
        QCOMPARE(form.ChkTransLabel->text(), QStringLiteral("This transaction number is in use.. enter another."));
        // At least one beep, because the number may be checked more than once while Add fills in
        // the fields.
        QVERIFY(script.beeps() >= 1);
        QVERIFY(!form.SaveBtn->isEnabled());
        // Save is disabled at this point, and the key must not get past that: the mode stays
        // Adding.
        QTest::keyClick(form.ChequeNoEdit, Qt::Key_F4);
        QCOMPARE(form.mode(), Mode::Adding);
        form.ChequeNoEdit->setText(QStringLiteral("502"));
        QCOMPARE(form.ChkTransLabel->text(), QString());
        QVERIFY(form.SaveBtn->isEnabled());
        form.ChequeNoEdit->clear();
        // An empty number blocks saving too, but quietly: no message box appears anywhere in this
        // test.
        QVERIFY(!form.SaveBtn->isEnabled());
        QVERIFY(script.texts().isEmpty());
    }

    void numberOfAnotherPayment()
    {
        AppDatabase app;
        paytest::seedCompany(app);
        paytest::SavedPayment p;
        p.number = 700;
        paytest::addPayment(app, p);
        ScreenScript script;
        TChqEntryForm form;
        open(form);
        form.AddBtn->click();
        // Switching to cheque makes 101 the proposed number, the one expected back after the
        // duplicate is refused.
        form.RadioGroup1->setItemIndex(int(PayType::Cheque));

        // Leaving the field: the number proposed comes back.
        form.ChequeNoEdit->setFocus();
        form.ChequeNoEdit->setText(QStringLiteral("700"));
        form.SupplierEdit->setFocus();
        QCOMPARE(script.texts(), QStringList{"This is a duplicate transaction number."});
        QCOMPARE(form.ChequeNoEdit->text(), QStringLiteral("101"));
        // The focus is pulled back from SupplierEdit, so the user cannot carry on without having
        // seen the restored number.
        QCOMPARE(QApplication::focusWidget(), form.ChequeNoEdit);

        // Saving without leaving it.
        script.clear();
        form.ChequeNoEdit->setText(QStringLiteral("700"));
        // The key is pressed while the field still has the focus, so the check on leaving it has
        // not run. Saving needs a check of its own, and its different wording shows which of the
        // two answered.
        QTest::keyClick(form.ChequeNoEdit, Qt::Key_F4);
        QCOMPARE(script.texts(), QStringList{"700 is a duplicate transaction number!"});
        QCOMPARE(script.beeps(), 1);
        QCOMPARE(form.mode(), Mode::Adding);
        QCOMPARE(app.count("LQCHHDR"), 1);
    }

    void aNumberThatIsNotAWholeNumberIsRefused()
    {
        AppDatabase app;
        paytest::seedCompany(app);
        ScreenScript script;
        TChqEntryForm form;
        open(form);
        form.AddBtn->click();
        form.ChequeNoEdit->setText(QStringLiteral("12a"));
        // A badly formed number does not disable Save while typing; it is judged when the user
        // saves. Only an empty number or one in use blocks the button beforehand.
        QVERIFY(form.SaveBtn->isEnabled());
        form.SaveBtn->click();
        QCOMPARE(script.texts(), QStringList{"'12a' is not a valid payment number."});
        QCOMPARE(script.messages().front().kind, ui::MsgKind::Plain);
        QCOMPARE(form.mode(), Mode::Adding);
        // The text is left as typed for the user to correct, unlike the duplicate found on leaving
        // the field, where the proposed number comes back.
        QCOMPARE(form.ChequeNoEdit->text(), QStringLiteral("12a"));
        QCOMPARE(app.count("LQCHHDR"), 0);
        QVERIFY(!form.bHdrSaved);
    }

    // ---- the payee

    void payeeLookUps_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refund");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("hasGst");
        QTest::newRow("registered supplier") << "ACME" << false << "Acme Timber Ltd" << true << "ACME" << true;
        QTest::newRow("unregistered supplier") << "BOB" << false << "Bob's Cartage is not G.S.T. registered." << true << "BOB" << false;
        // A name that matches no supplier is accepted as a miscellaneous payee: found is false,
        // the code becomes MISC and GST may be claimed.
        QTest::newRow("miscellaneous payee") << "Joe Bloggs" << false << "Miscellaneous supplier." << false << "MISC" << true;
        QTest::newRow("customer refund") << "SMITH" << true << "Client is -  Jane Smith" << true << "SMITH" << true;
        // An unknown customer gives the same result as a miscellaneous payee in found, code and
        // GST. The label is what sets the two apart.
        QTest::newRow("customer not on file") << "NOBODY" << true << "Cannot find this client." << false << "MISC" << true;
    }
    void payeeLookUps()
    {
        QFETCH(QString, typed);
        QFETCH(bool, refund);
        AppDatabase app;
        paytest::seedCompany(app);
        ScreenScript script;
        TChqEntryForm form;
        open(form);
        form.AddBtn->click();
        // The box is ticked before typing so that the code is looked up among the customers from
        // its first letter.
        if (refund)
            form.CheckBox2->click();
        // Real key presses run the look-up after every letter, for instance on "A", "AC" and "ACM"
        // before "ACME". None of these half-typed codes may bring up a message box, which the last
        // check makes sure of.
        QTest::keyClicks(form.SupplierEdit, typed);
        QTEST(form.SupplierLabel->text(), "label");
        QTEST(form.payee().found, "found");
        QTEST(form.payee().code, "code");
        QTEST(form.payee().hasGst, "hasGst");
        QCOMPARE(form.PayeeTitleLabel->text(), refund ? QStringLiteral("Client : ") : QStringLiteral("Supplier :"));
        QVERIFY(script.texts().isEmpty());
    }

    void tickingTheRefundBoxLooksThePayeeUpAgain()
    {
        AppDatabase app;
        paytest::seedCompany(app);
        ScreenScript script;
        TChqEntryForm form;
        open(form);
        form.AddBtn->click();
        form.SupplierEdit->setText(QStringLiteral("ACME"));
        QVERIFY(form.SpeedButton2->isEnabled());
        // The text ACME stays in the field while the box changes. The same code is now sought
        // among the customers, where it does not exist, and the second click must find the
        // supplier again without any typing.
        form.CheckBox2->click();
        QCOMPARE(form.PayeeTitleLabel->text(), QStringLiteral("Client : "));
        QCOMPARE(form.SupplierLabel->text(), QStringLiteral("Cannot find this client."));
        QVERIFY(!form.payee().found);
        QVERIFY(!form.RefundBtn->isHidden());
        QVERIFY(form.SpeedButton2->isEnabled());  // now the customer list
        form.CheckBox2->click();
        QCOMPARE(form.PayeeTitleLabel->text(), QStringLiteral("Supplier :"));
        QCOMPARE(form.SupplierLabel->text(), QStringLiteral("Acme Timber Ltd"));
        QVERIFY(form.payee().found);
        QVERIFY(form.RefundBtn->isHidden());
    }

    // ---- states and keys

    void stateTable_data()
    {
        QTest::addColumn<int>("state");  // 0 browse, 1 add, 2 edit
        QTest::addColumn<int>("confirmed");
        QTest::addColumn<QString>("chargeLine");
        QTest::addColumn<QStringList>("enabled");
        // The names must equal the objectName of each control, since that is what the test
        // collects. EditLineBtn belongs to the common list and so stays enabled for a reconciled
        // payment as well.
        const QStringList browse{"AddBtn", "EditBtn", "ExitBtn", "DBNavigator1", "LinesGroup", "SpeedButton3",
                                 "SpeedButton1", "SpeedButton2", "ListInvoicesBtn", "EditLineBtn",
                                 "ChequesReportBtn", "RefundBtn"};
        // Only an unreconciled payment allows adding or deleting lines and deleting the payment
        // itself.
        QTest::newRow("browsing") << 0 << 0 << "" << browse + QStringList{"AddLineBtn", "DeleteLineBtn", "DeleteBtn"};
        QTest::newRow("browsing a reconciled payment") << 0 << 1 << "INV1-ACME-1" << browse;
        // Bank code and account number can be changed in this state alone; once a payment is saved
        // its account is fixed. LinesGroup is missing because a header that is not saved yet
        // cannot take lines.
        QTest::newRow("adding") << 1 << 0 << "" << QStringList{"ChequeNoEdit", "BankCodeEdit", "AcctNoEdit",
            "SupplierEdit", "RadioGroup1", "CheckBox2", "DateTimePicker1", "SaveBtn", "CancelBtn", "SpeedButton3",
            "SpeedButton1", "SpeedButton2", "ListInvoicesBtn", "ChequesReportBtn"};
        const QStringList edit{"ChequeNoEdit", "RadioGroup1", "DateTimePicker1", "SaveBtn", "CancelBtn",
                               "SpeedButton3", "SpeedButton1", "SpeedButton2", "ListInvoicesBtn", "ChequesReportBtn"};
        // A line that pays a charge does not lock the payee fields by itself. The change is
        // refused at save time, as aPayeeTheLinesCannotFollowIsRefused shows.
        QTest::newRow("editing") << 2 << 0 << "INV1-ACME-1" << edit + QStringList{"SupplierEdit", "CheckBox2"};
        // Once reconciled, a payment can no longer turn from a supplier payment into a refund or
        // back, but another supplier may still be entered.
        QTest::newRow("editing a reconciled payment") << 2 << 1 << "" << edit + QStringList{"SupplierEdit"};
        // Reconciled and paying a charge together lock the payee completely: neither SupplierEdit
        // nor the refund box is enabled.
        QTest::newRow("editing a reconciled payment of a charge") << 2 << 1 << "INV1-ACME-1" << edit;
    }
    void stateTable()
    {
        QFETCH(int, state);
        QFETCH(int, confirmed);
        QFETCH(QString, chargeLine);
        QFETCH(QStringList, enabled);
        AppDatabase app;
        paytest::seedCompany(app);
        paytest::SavedPayment p;
        p.number = 40;
        p.confirmed = confirmed;
        paytest::addPayment(app, p);
        paytest::addLine(app, p, 1, "610", 10.0, chargeLine);
        ScreenScript script;
        TChqEntryForm form;
        open(form);
        if (state == 1)
            form.AddBtn->click();
        else if (state == 2)
            form.EditBtn->click();

        // A control left out of this list is not tested at all, so a new one has to be added here
        // and to the expected rows. isEnabled is also false when a parent is disabled, so what the
        // user can really reach is what counts.
        const QList<QWidget *> controls{
            form.ChequeNoEdit, form.BankCodeEdit, form.AcctNoEdit, form.SupplierEdit, form.RadioGroup1,
            form.CheckBox2, form.DateTimePicker1, form.AddBtn, form.EditBtn, form.SaveBtn, form.CancelBtn,
            form.DeleteBtn, form.AddLineBtn, form.EditLineBtn, form.DeleteLineBtn, form.ExitBtn, form.DBNavigator1,
            form.LinesGroup, form.SpeedButton1, form.SpeedButton2, form.SpeedButton3, form.ListInvoicesBtn,
            form.ChequesReportBtn, form.RefundBtn};
        QStringList actual;
        for (QWidget *w : controls)
            if (w->isEnabled())
                actual << w->objectName();
        // Both lists are sorted because the expected ones are put together by state and not in the
        // order of the controls.
        std::sort(actual.begin(), actual.end());
        std::sort(enabled.begin(), enabled.end());
        QCOMPARE(actual, enabled);
        // The lines stay in their place in every state (the window keeps its layout); a payment
        // being added has none.
        QVERIFY(!form.LinesGroup->isHidden());
        QCOMPARE(form.DBGrid1->rowCount(), state == 1 ? 0 : 1);
    }

    void keysActOnlyThroughEnabledButtons()
    {
        AppDatabase app;
        paytest::seedCompany(app);
        paytest::SavedPayment p;
        p.number = 40;
        paytest::addPayment(app, p);
        ScreenScript script;
        TChqEntryForm form;
        open(form);
        // Save and Cancel are disabled while browsing, so their keys must do nothing, not even
        // show a message.
        for (int key : {Qt::Key_F4, Qt::Key_F5})
            form.handleKey(key, Qt::NoModifier);
        QCOMPARE(form.mode(), Mode::Browsing);
        QVERIFY(script.texts().isEmpty());

        form.handleKey(Qt::Key_F2, Qt::NoModifier);
        QCOMPARE(form.mode(), Mode::Adding);
        form.handleKey(Qt::Key_F3, Qt::NoModifier);
        form.handleKey(Qt::Key_F2, Qt::NoModifier);
        // F6 is the dangerous one here: during Add it must not delete payment 40, which is still
        // on file behind the new one. The count that follows confirms this.
        form.handleKey(Qt::Key_F6, Qt::NoModifier);
        QCOMPARE(form.mode(), Mode::Adding);
        QCOMPARE(app.count("LQCHHDR"), 1);
        form.handleKey(Qt::Key_F5, Qt::NoModifier);
        QCOMPARE(form.mode(), Mode::Browsing);
        form.handleKey(Qt::Key_F3, Qt::NoModifier);
        QCOMPARE(form.mode(), Mode::Editing);
        form.DateTimePicker1->setDate(QDate(2024, 9, 1));
        form.handleKey(Qt::Key_F4, Qt::NoModifier);
        QCOMPARE(form.mode(), Mode::Browsing);
        QCOMPARE(header(app, 40).value("CHQDATE").toDate(), QDate(2024, 9, 1));
        QVERIFY(form.bHdrSaved);

        // F6 deletes the payment while browsing, once asked.
        script.answer(QStringLiteral("Delete payment 40 to Acme Timber Ltd? It has no lines."), ui::Answer::Yes);
        form.handleKey(Qt::Key_F6, Qt::NoModifier);
        QCOMPARE(app.count("LQCHHDR"), 0);
        QCOMPARE(script.texts().size(), 1);
    }

    void closingIsRefusedWhileAHeaderIsAddedOrEdited()
    {
        AppDatabase app;
        paytest::seedCompany(app);
        ScreenScript script;
        TChqEntryForm form;
        open(form);
        // With no payment on file EditBtn can still be clicked, and the answer is a warning. The
        // form must not enter edit without a row to edit.
        form.EditBtn->click();
        QCOMPARE(script.texts(), QStringList{"Nothing to edit!"});
        QCOMPARE(script.messages().front().kind, ui::MsgKind::Warning);
        QCOMPARE(form.mode(), Mode::Browsing);

        script.clear();
        form.AddBtn->click();
        QVERIFY(!form.ExitBtn->isEnabled());
        // ExitBtn is disabled during Add, so the window is closed directly, as its title bar would
        // do. The refusal has to work on that path as well.
        form.close();
        QVERIFY(form.isVisible());
        QCOMPARE(script.texts(), QStringList{"Must save or cancel before exiting!"});
        QCOMPARE(script.messages().front().kind, ui::MsgKind::Error);
        form.CancelBtn->click();
        form.ExitBtn->click();
        QVERIFY(!form.isVisible());
    }

    // ---- opening-balance mode

    void openingBalanceCheques()
    {
        AppDatabase app;
        paytest::seedCompany(app);
        paytest::SavedPayment asb;
        asb.bankCode = QStringLiteral("ASB");
        asb.acctNo = kAsbAcct;
        asb.number = 2000;
        asb.amount = 100.0;
        paytest::addPayment(app, asb);
        asb.number = 2001;
        asb.amount = 50.25;
        paytest::addPayment(app, asb);
        paytest::SavedPayment anz;
        // The ANZ payment is there to be left out. If the total ignored the bank account it would
        // come to 190.25 instead of 100 + 50.25 = 150.25.
        anz.number = 50;
        anz.amount = 40.0;
        paytest::addPayment(app, anz);

        ScreenScript script;
        TChqEntryForm form;
        form.bExportTotal = true;
        form.sBankCode = QStringLiteral("ASB");
        form.sBankAcct = kAsbAcct;
        // A title given by the caller is kept in this mode. In ordinary use the window sets its
        // own title with the company name.
        form.setWindowTitle(QStringLiteral("Cheques not yet presented"));
        open(form);
        QCOMPARE(form.windowTitle(), QStringLiteral("Cheques not yet presented"));
        QVERIFY(form.ExitBtn->isHidden());
        QVERIFY(form.ExportBtn->isEnabled());
        QVERIFY(form.ExportCancelBtn->isEnabled());
        // Known from the start: "Update Balance" never hands back 0 before a new payment.
        QCOMPARE(form.openingBalanceTotal(), 150.25);

        form.AddBtn->click();
        // The new payment takes the bank account the window was opened for, not the company's
        // default one, because only that account counts towards the total.
        QCOMPARE(form.BankCodeEdit->text(), QStringLiteral("ASB"));
        QCOMPARE(form.AcctNoEdit->text(), kAsbAcct);
        QCOMPARE(form.ChequeNoEdit->text(), QStringLiteral("9001"));
        // The total cannot be handed back with a payment half entered; Save or Cancel must come
        // first.
        QVERIFY(!form.ExportBtn->isEnabled());
        QVERIFY(!form.ExportCancelBtn->isEnabled());
        form.CancelBtn->click();

        form.ExportBtn->click();
        QVERIFY(!form.isVisible());
        QCOMPARE(form.result(), int(ui::mrOk));
        // The caller reads the total from ChequeTotal after the window has closed with mrOk, so it
        // has to be set by ExportBtn before closing.
        QCOMPARE(form.ChequeTotal, 150.25);
    }

    void openingBalanceCancel()
    {
        AppDatabase app;
        paytest::seedCompany(app);
        ScreenScript script;
        TChqEntryForm form;
        form.bExportTotal = true;
        form.sBankCode = QStringLiteral("ASB");
        form.sBankAcct = kAsbAcct;
        open(form);
        QCOMPARE(form.AcctNoEdit->text(), kAsbAcct);  // a company without payments starts a new one's fields
        QCOMPARE(form.openingBalanceTotal(), 0.0);
        form.ExportCancelBtn->click();
        QCOMPARE(form.result(), int(ui::mrCancel));
        // The account's fields are filled in on opening, but its numbers are reserved only by Add.
        // Merely looking must leave the counters at 2000 and 9000.
        QCOMPARE(countersOf(app, kAsbLink), counters(2000, 9000));  // nothing was reserved while browsing
    }

    // ---- the pickers it opens

    void existingPaymentChosenFromTheList()
    {
        AppDatabase app;
        paytest::seedCompany(app);
        addThreePayments(app);
        ScreenScript script;
        // The handlers are registered before the click that opens the picker, because the click
        // does not return until the dialog has closed. Two handlers for one form type serve its
        // two openings in the order given.
        script.onDialog<TCoyChequeListForm>([](TCoyChequeListForm &picker) {
            QVERIFY(picker.BitBtn1->isEnabled());
            picker.DBGrid1->setCurrentRow(1);  // in date order: 90, 480, 91
            picker.BitBtn1->click();
        });
        script.onDialog<TCoyChequeListForm>([](TCoyChequeListForm &picker) {
            QVERIFY(!picker.BitBtn1->isEnabled());  // no choosing while a payment is added
            picker.BitBtn2->click();
        });
        TChqEntryForm form;
        open(form);
        form.SpeedButton3->click();
        QCOMPARE(form.ChequeNoEdit->text(), QStringLiteral("480"));
        QCOMPARE(form.SupplierLabel->text(), QStringLiteral("Bob's Cartage is not G.S.T. registered."));
        form.AddBtn->click();
        form.SpeedButton3->click();
        // Closing the list without a choice must leave the payment being added as it is, and not
        // move the window to another payment.
        QCOMPARE(form.mode(), Mode::Adding);
    }

    void bankAccountChosenFromTheList()
    {
        AppDatabase app;
        paytest::seedCompany(app);
        ScreenScript script;
        script.onDialog<TAcctSelForm>([](TAcctSelForm &picker) {
            QVERIFY(!picker.BitBtn1->isEnabled());  // browsing: look only
            picker.BitBtn2->click();
        });
        script.onDialog<TAcctSelForm>([](TAcctSelForm &picker) {
            QCOMPARE(picker.sCoyCode, QStringLiteral("1"));
            QVERIFY(!picker.bUseBankLink);
            QVERIFY(picker.BitBtn1->isEnabled());
            picker.DBGrid1->setCurrentRow(1);
            picker.BitBtn1->click();
        });
        TChqEntryForm form;
        open(form);
        form.SpeedButton1->click();
        form.AddBtn->click();
        form.SpeedButton1->click();
        QCOMPARE(form.BankCodeEdit->text(), QStringLiteral("ASB"));
        QCOMPARE(form.AcctNoEdit->text(), kAsbAcct);
        QCOMPARE(form.BankAcctLabel->text(), QStringLiteral("Savings"));
        // An account chosen from the list goes the same way as a typed one: its label is looked up
        // and a number reserved, so 9001 replaces the ANZ proposal.
        QCOMPARE(form.ChequeNoEdit->text(), QStringLiteral("9001"));
        QVERIFY(form.SaveBtn->isEnabled());
        QVERIFY(script.texts().isEmpty());
    }

    void supplierChosenFromTheList()
    {
        AppDatabase app;
        paytest::seedCompany(app);
        ScreenScript script;
        script.onDialog<TSupplierViewForm>([](TSupplierViewForm &picker) {
            QCOMPARE(picker.windowTitle(), QStringLiteral("View Suppliers for : Kauri Joinery Ltd"));
            // Outside Add and Edit the supplier list offers no button for choosing, and its title
            // says View and not View/Select.
            QVERIFY(picker.BitBtn3->isHidden());
            picker.BitBtn2->click();
        });
        script.onDialog<TSupplierViewForm>([](TSupplierViewForm &picker) {
            QCOMPARE(picker.windowTitle(), QStringLiteral("View/Select Suppliers for : Kauri Joinery Ltd"));
            QCOMPARE(picker.iCoyNo, 1);
            picker.DBGrid1->setCurrentRow(1);
            picker.BitBtn3->click();
        });
        script.onDialog<TSupplierChargesForm>([](TSupplierChargesForm &picker) {
            // The charges list is opened for the supplier just chosen, while the payment is still
            // being added. Its key is made of company and supplier code.
            QCOMPARE(picker.sSuppCoy, QStringLiteral("1-BOB"));
            QVERIFY(picker.BitBtn1->isHidden());
            picker.BitBtn2->click();
        });
        TChqEntryForm form;
        open(form);
        form.SpeedButton2->click();
        form.AddBtn->click();
        form.SpeedButton2->click();
        QCOMPARE(form.SupplierEdit->text(), QStringLiteral("BOB"));
        QCOMPARE(form.SupplierLabel->text(), QStringLiteral("Bob's Cartage is not G.S.T. registered."));
        form.ListInvoicesBtn->click();
    }

    void customerChosenForARefund()
    {
        AppDatabase app;
        paytest::seedCompany(app);
        app.insert(QStringLiteral("CLIWIP"), {{"COYCODE", "1"}, {"CLICODE", "SMITH"}, {"CLIENTCOY", "SMITH-1"}});
        ScreenScript script;
        // Browsing, the list is for looking; while adding, the chosen customer is the payee.
        script.onDialog<TClientListForm>([](TClientListForm &picker) {
            QCOMPARE(picker.iCoyCode, 1);
            QVERIFY(!picker.SelectButton->isEnabled());
            picker.CancelBtn->click();
        });
        script.onDialog<TClientListForm>([](TClientListForm &picker) {
            QVERIFY(picker.SelectButton->isEnabled());
            QCOMPARE(picker.DBGrid1->cellText(0, 0), QStringLiteral("SMITH"));
            picker.SelectButton->click();
        });
        TChqEntryForm form;
        open(form);
        form.AddBtn->click();
        form.CancelBtn->click();
        // The box is disabled while browsing and click() does nothing on a disabled button, so the
        // state is set directly.
        form.CheckBox2->setChecked(true);
        form.SpeedButton2->click();
        form.AddBtn->click();
        // Add starts a payment with the box cleared, whatever it showed while browsing, so it has
        // to be ticked again.
        form.CheckBox2->click();
        form.SpeedButton2->click();
        QCOMPARE(form.SupplierEdit->text(), QStringLiteral("SMITH"));
        QCOMPARE(form.SupplierLabel->text(), QStringLiteral("Client is -  Jane Smith"));
        QVERIFY(form.payee().found);
        // The supplier list must not have opened at any point: with the box ticked SpeedButton2
        // leads to the customers in both states.
        QCOMPARE(script.dialogsRun(), (QStringList{"TClientListForm", "TClientListForm"}));
    }

    void openedByTheMainWindowAndTheSupplierCentre()
    {
        AppDatabase app;
        paytest::seedCompany(app);
        ScreenScript script;
        script.onDialog<TChqEntryForm>([](TChqEntryForm &payments) {
            QCOMPARE(payments.sActCoy, QStringLiteral("1"));
            QVERIFY(!payments.bExportTotal);
            QCOMPARE(payments.windowTitle(), QStringLiteral("Cheque/Payment entry for : Kauri Joinery Ltd"));
            payments.ExitBtn->click();
        });
        // This handler serves the second opening, from the supplier centre. It saves a header
        // without lines on purpose, so that leaving the window has something to ask about.
        script.onDialog<TChqEntryForm>([](TChqEntryForm &payments) {
            QCOMPARE(payments.sActCoy, QStringLiteral("1"));
            payments.AddBtn->click();
            payments.SupplierEdit->setText(QStringLiteral("ACME"));
            payments.SaveBtn->click();
            QVERIFY(payments.bHdrSaved);
            payments.ExitBtn->click();
        });
        // Leaving the header without lines asks; No keeps it.
        script.answer(QStringLiteral("Payment 501 has no lines and pays nothing. Delete it?"), ui::Answer::No);
        TLQCoyOpsForm main;
        tvtest::showForm(main);
        QVERIFY(main.button(QStringLiteral("PaySuppliersBtn"))->isEnabled());
        main.button(QStringLiteral("PaySuppliersBtn"))->click();
        main.close();

        TSupplierOpsForm centre;
        centre.iCoyCode = 1;
        tvtest::showForm(centre);
        centre.PayBtn->click();
        QCOMPARE(script.dialogsRun(), (QStringList{"TChqEntryForm", "TChqEntryForm"}));
        QCOMPARE(app.count("LQCHHDR", "SUPPCOY = ?", {"1-ACME"}), 1);
        centre.close();
    }

    // ---- the open payment for the line editor

    void theOpenPaymentAndWhatTheLineEditorHandsBack()
    {
        AppDatabase app;
        paytest::seedCompany(app);
        paytest::SavedPayment p;
        p.number = 104;
        p.amount = 0.0;
        paytest::addPayment(app, p);
        ScreenScript script;
        TChqEntryForm form;
        open(form);
        // The struct is taken once and used for the whole edit. Its header and lines are pointers
        // to the cursors of the window, so what is written through them below is written where the
        // window reads.
        payments::OpenPayment payment = form.openPayment();
        QCOMPARE(payment.iCoyCode, 1);
        QCOMPARE(payment.sActCoy, QStringLiteral("1"));
        QCOMPARE(payment.paymentNo, QStringLiteral("104"));
        QCOMPARE(payment.tranNum(), qint64(104));
        // The key that ties lines to their payment is made of payment number, account number and
        // company, here joined as 104, the ANZ account and 1.
        QCOMPARE(payment.chqBnkCoy(), "104-" + kAnzAcct + "-1");
        QCOMPARE(payment.bankCode, QStringLiteral("ANZ"));
        QCOMPARE(payment.acctNo, kAnzAcct);
        QCOMPARE(payment.account.bankLink, kAnzLink);
        QCOMPARE(payment.type, PayType::Cheque);
        QVERIFY(payment.payee.found);
        QCOMPARE(payment.payee.code, QStringLiteral("ACME"));
        QCOMPARE(payment.payee.name, QStringLiteral("Acme Timber Ltd"));
        QVERIFY(payment.payee.hasGst);
        QVERIFY(payment.bGSTEnabled);
        QCOMPARE(payment.dGSTPercent, 15.0);
        QCOMPARE(payment.sGSTType, QStringLiteral("I"));
        QVERIFY(!payment.bReconciled);
        QCOMPARE(payment.nextLineNo(app.database()), 1);

        // As an editor does: a line through the window's cursor, the header's totals.
        payment.lines->insert();
        // Without this key the line would not belong to payment 104, and neither the grid nor
        // nextLineNo would count it.
        payment.lines->setValue("CHQBNKCOY", payment.chqBnkCoy());
        payment.lines->setValue("LINENO", payment.nextLineNo(app.database()));
        payment.lines->setValue("ACCTNO", "610");
        payment.lines->setValue("TOT_AMT", 115.0);
        payment.lines->setValue("GSTAMT", 15.0);
        QVERIFY(payment.lines->post());
        QVERIFY(payment.header->edit());
        payment.header->setValue("AMOUNT", 115.0);
        payment.header->setValue("GSTAMT", 15.0);
        QVERIFY(payment.header->post());
        form.lineEditorClosed(payment, true);

        // The line's own save counts it (with its other postings); the window only shows it.
        QCOMPARE(header(app, 104).value("NUMLINES").toInt(), 0);
        QCOMPARE(form.AmountEdit->text(), QStringLiteral("115.00"));
        QCOMPARE(form.TaxEdit->text(), QStringLiteral("15.00"));
        QCOMPARE(form.DBGrid1->rowCount(), 1);
        // The next number is 2 although NUMLINES in the header is still 0, so it is worked out
        // from the lines on file and not from that count.
        QCOMPARE(form.openPayment().nextLineNo(app.database()), 2);
        // Closing the editor with false, nothing saved, must leave the header as it is.
        form.lineEditorClosed(form.openPayment(), false);
        QCOMPARE(header(app, 104).value("NUMLINES").toInt(), 0);
    }
};

// The .moc file included next is needed because the class with Q_OBJECT is defined in a source
// file and not in a header.
TV_TEST_CLASS(TestChqEntry)
#include "tst_chqentry.moc"
