// The line editor of the payment window, and lines added, changed and deleted through the
// payment window itself: what the editor shows for an account, the tax it proposes, the charge
// line and refund invoice pickers, the amount messages, and one payment driven end to end.

#include "LineFixture.h"
#include "ScreenScript.h"
#include "TestMain.h"

#include "creditors/SelectSuppCharges.h"
#include "invoicing/CliInvLst.h"
#include "payments/LQChqDetails.h"
#include "payments/LQChqEnt.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Navigator.h"

#include <QTest>

using linetest::OpenPaymentOver;
using paytest::kAnzLink;
using tvtest::AppDatabase;
using tvtest::ScreenScript;

namespace {

// Tests pass this to both addPayment and OpenPaymentOver, so the stored row and the opened payment
// describe the same cheque. Everything except the number keeps the SavedPayment defaults.
paytest::SavedPayment cheque104()
{
    paytest::SavedPayment p;
    p.number = 104;
    return p;
}

// Clearing the supplier and setting a client code turns the default payment into one made to a
// customer. That is why the invoice button then opens the client invoice picker instead of the
// supplier charge picker.
paytest::SavedPayment refund501()
{
    paytest::SavedPayment p;
    p.number = 501;
    p.payType = QStringLiteral("EDI");
    p.supplier.clear();
    p.cliCode = QStringLiteral("SMITH");
    return p;
}

// The editor shown on an open payment, as the window shows it.
void showEditor(TChqDetailsForm &editor, OpenPaymentOver &open, const QString &state = QStringLiteral("ADD"))
{
    // The editor keeps a pointer to the payment inside open, so open must outlive the editor.
    // Payment and state are both set before the form is shown, because showing is when the editor
    // fills its fields from them.
    editor.payment = &open.payment;
    editor.tEditState = state;
    tvtest::showForm(editor);
}

// Payment 104 of ACME without lines, with the editor shown for a new line.
struct NewLineEditor {
    // Member order matters: members are destroyed in reverse, so the editor goes before the open
    // payment it points into, and the database goes last.
    AppDatabase app;
    // Held by pointer because it can only be built after the constructor body has seeded the
    // tables and stored the payment.
    std::unique_ptr<OpenPaymentOver> open;
    ScreenScript script;
    TChqDetailsForm editor;

    NewLineEditor()
    {
        linetest::seedLines(app);
        paytest::addPayment(app, cheque104());
        open = std::make_unique<OpenPaymentOver>(app, cheque104());
    }
    void show() { showEditor(editor, *open); }
};

void openWindow(TChqEntryForm &form)
{
    // The company has to be set before showing: by the time showForm returns, the window already
    // stands on a payment of that company.
    form.sActCoy = QStringLiteral("1");
    tvtest::showForm(form);
}

}  // namespace

// Each test builds its own database, script and forms, so nothing carries over from one to the
// next and they can run in any order. A dialog handler or an answer has to be registered before
// the click or key that needs it, because the dialog runs inside that call.
class TestPaymentLineWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The columns taxed and addsTax are compared only for rows where valid is true; in the refused
    // rows their values are fillers.
    void theEditorDescribesTheAccount_data()
    {
        QTest::addColumn<QString>("bank");
        QTest::addColumn<QString>("acct");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("dept");
        QTest::addColumn<QString>("narrative");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<bool>("taxed");
        QTest::addColumn<bool>("addsTax");
        // The narrative expected is the account's own description, which the editor proposes as
        // soon as the account is recognised.
        QTest::newRow("company level, GST") << "ANZ" << "610" << "Timber" << "Company level account" << "Timber" << true
                                            << true << true;
        QTest::newRow("no GST") << "ANZ" << "620" << "Bank fees" << "Company level account" << "Bank fees" << true
                                << false << false;
        // "Add tax" is offered only where it adds the tax: not on an account that is partly or
        // wholly private.
        QTest::newRow("partly private") << "ANZ" << "630" << "Vehicle 40 percent is domestic."
                                        << "Account belongs to : MAIN Main shop" << "Vehicle" << true << true << false;
        // Private use changes the label and removes the "Add tax" box, but the tax field itself
        // stays open for entry.
        QTest::newRow("wholly private") << "ANZ" << "640" << "Home phone is a domestic account."
                                        << "Account belongs to : MAIN Main shop" << "Home phone" << true << true << false;
        QTest::newRow("department without GST") << "ANZ" << "700" << "Feed" << "Account belongs to : FARM Farm" << "Feed"
                                                << true << false << false;
        // A refused account leaves both the department label and the narrative empty, so no text
        // from a rejected code can reach a line.
        QTest::newRow("unknown") << "ANZ" << "999" << "Cannot find this cash account!" << "" << "" << false << false
                                 << false;
        // Account 610 is valid with the ANZ bank account above but refused here, because the ASB
        // bank account is tied to a department and 610 is a company level account.
        QTest::newRow("another department than the bank's") << "ASB" << "610"
            << "This ledger account does not use the same department as the bank account!" << "" << "" << false << false
            << false;
        QTest::newRow("the bank's department") << "ASB" << "700" << "Feed" << "Account belongs to : FARM Farm" << "Feed"
                                               << true << false << false;
        // A missing department is reported in the department label only. The account still counts
        // as valid, and its tax handling is unaffected.
        QTest::newRow("a department not on file") << "ANZ" << "710" << "Fencing" << "Department Code does not exist!"
                                                  << "Fencing" << true << true << true;
    }
    void theEditorDescribesTheAccount()
    {
        QFETCH(QString, bank);
        QFETCH(QString, acct);
        QFETCH(QString, label);
        QFETCH(QString, dept);
        QFETCH(QString, narrative);
        QFETCH(bool, valid);
        QFETCH(bool, taxed);
        QFETCH(bool, addsTax);
        AppDatabase app;
        linetest::seedLines(app);
        paytest::SavedPayment p = cheque104();
        // Bank code and account number have to change together, as they identify the bank account
        // whose department the ledger account is checked against.
        if (bank == QLatin1String("ASB")) {
            p.bankCode = bank;
            p.acctNo = paytest::kAsbAcct;
        }
        // Account 710 points at branch 9, for which there is no department row. It is inserted for
        // every row of the table but used only by the last one.
        app.insert("LQACCDET", {{"COYCODE", "1"}, {"ACCTCODE", "710"}, {"FULLCODE", "1-9-710"}, {"DESCR", "Fencing"},
                                {"LINKCODE", "1-9"}, {"BRANCH", 9}, {"TYPECODE", "EXP"}, {"GSTAPPLIES", 1}});
        paytest::addPayment(app, p);
        OpenPaymentOver open(app, p);
        ScreenScript script;
        TChqDetailsForm editor;
        showEditor(editor, open);
        // Setting the text is enough to run the account lookup; the labels, narrative and tax
        // controls are all expected to be up to date straight afterwards.
        editor.AcctEdit->setText(acct);
        QCOMPARE(editor.AcctLabel->text(), label);
        QCOMPARE(editor.DeptLabel->text(), dept);
        QCOMPARE(editor.accountValid(), valid);
        QCOMPARE(editor.NarrativeEdit->text(), narrative);
        if (valid) {
            // isVisibleTo asks whether the box would show inside the editor, so the result does
            // not depend on the state of the editor window itself.
            QCOMPARE(editor.AddTaxCheck->isVisibleTo(&editor), addsTax);
            QCOMPARE(editor.TaxEdit->isEnabled(), taxed);
        }
        editor.CancelBtn->click();
        QVERIFY(!editor.bSaved);
        QCOMPARE(app.count("LQCHQDET"), 0);
    }

    // A new line takes over the account and narrative of the current line, but neither its money
    // nor its tie to an invoice.
    void aNewLineStartsFromTheLineUnderTheCursor()
    {
        AppDatabase app;
        linetest::seedLines(app);
        paytest::addPayment(app, cheque104());
        OpenPaymentOver open(app, cheque104());
        // No narrative is given here, yet the editor later shows "Vehicle", the description of
        // account 630.
        payments::LineEntry first;
        first.acctCode = QStringLiteral("630");
        first.amount = 10.0;
        QVERIFY(payments::savePaymentLine(app.database(), open.payment, first, {}).ok);
        // The cursor must be on the stored line before the editor is shown, since that is when the
        // values are taken over.
        QVERIFY(open.moveToLine(1));
        ScreenScript script;
        TChqDetailsForm editor;
        showEditor(editor, open);
        QCOMPARE(editor.AcctEdit->text(), QStringLiteral("630"));
        QCOMPARE(editor.NarrativeEdit->text(), QStringLiteral("Vehicle"));
        // The account code is filled in but not looked up yet, so both labels stay blank until the
        // account is edited.
        QCOMPARE(editor.AcctLabel->text(), QString());
        QCOMPARE(editor.DeptLabel->text(), QString());
        QCOMPARE(editor.AmountEdit->text(), QStringLiteral("00.00"));
        QCOMPARE(editor.TaxEdit->text(), QStringLiteral("00.00"));
        QVERIFY(!editor.isTied());
        editor.close();
    }

    // The steps build on each other: each change of the amount recalculates the tax from the
    // account, the "Add tax" tick and the GST state left by the steps before it.
    void theTaxFollowsTheAmount()
    {
        NewLineEditor fixture;
        fixture.show();
        TChqDetailsForm &editor = fixture.editor;
        editor.AcctEdit->setText(QStringLiteral("610"));
        editor.AmountEdit->setText(QStringLiteral("100"));
        // Without the tick the amount is taken to include 15 percent tax: 100 x 15 / 115 = 13.04.
        QCOMPARE(editor.TaxEdit->text(), QStringLiteral("13.04"));
        editor.AddTaxCheck->setChecked(true);
        QCOMPARE(editor.TaxEdit->text(), QStringLiteral("13.04"));  // the tick alone changes nothing
        // The value is the same but the text differs, which is what sets off the recalculation.
        // With the tick on, tax is put on top: 100 x 0.15 = 15.00.
        editor.AmountEdit->setText(QStringLiteral("100.0"));
        QCOMPARE(editor.TaxEdit->text(), QStringLiteral("15.00"));
        // A lone minus sign is a number still being typed, so the last tax stays instead of
        // dropping to zero.
        editor.AmountEdit->setText(QStringLiteral("-"));
        QCOMPARE(editor.TaxEdit->text(), QStringLiteral("15.00"));
        // 1.50 x 0.15 = 0.225, which must come out as 0.23 and not 0.22.
        editor.AmountEdit->setText(QStringLiteral("1.50"));
        QCOMPARE(editor.TaxEdit->text(), QStringLiteral("0.23"));  // half a cent rounds up
        // On a partly private account "Add tax" adds nothing and goes: the tax is what the amount
        // holds.
        editor.AcctEdit->setText(QStringLiteral("630"));
        // The box must be cleared as well as hidden. A tick left on out of sight would give 15.00
        // for the amount below instead of 13.04.
        QVERIFY(!editor.AddTaxCheck->isVisibleTo(&editor));
        QVERIFY(!editor.AddTaxCheck->isChecked());
        editor.AmountEdit->setText(QStringLiteral("100.00"));
        QCOMPARE(editor.TaxEdit->text(), QStringLiteral("13.04"));
        // A department without GST switches GST off for the rest of the editor's life.
        editor.AcctEdit->setText(QStringLiteral("700"));
        QVERIFY(!editor.gstEnabled());
        editor.AcctEdit->setText(QStringLiteral("610"));
        // Account 610 offered this box at the start of the test; it stays away now because GST was
        // switched off by account 700, not by 610 itself.
        QVERIFY(!editor.AddTaxCheck->isVisibleTo(&editor));
        editor.AmountEdit->setText(QStringLiteral("100"));
        QCOMPARE(editor.TaxEdit->text(), QStringLiteral("00.00"));
        editor.close();
    }

    // Follows one charge line from the picker into the editor's fields and, on saving, into the
    // supplier's charge and its detail row.
    void aChargeLineFillsTheLineAndIsPaidBySaving()
    {
        AppDatabase app;
        linetest::seedLines(app);
        paytest::addPayment(app, cheque104());
        OpenPaymentOver open(app, cheque104());
        ScreenScript script;
        // The picker opens modally inside the button click further down, so its handler has to be
        // in place first.
        script.onDialog<TSelectSuppCharges>([](TSelectSuppCharges &picker) {
            QCOMPARE(picker.windowTitle(), QStringLiteral("Select charges by : Acme Timber Ltd for payment."));
            QCOMPARE(picker.sSuppCoy, QStringLiteral("1-ACME"));
            picker.DBGrid1->setCurrentRow(1);
            picker.BitBtn1->click();
        });
        TChqDetailsForm editor;
        showEditor(editor, open);
        editor.SpeedButton2->click();
        QVERIFY(editor.isTied());
        QCOMPARE(editor.AcctEdit->text(), QStringLiteral("610"));
        QCOMPARE(editor.InvoiceEdit->text(), QStringLiteral("INV1"));
        // The label gives what the whole charge owes, 220.00, while the amount proposed is that of
        // the picked line alone, 115.00.
        QCOMPARE(editor.InvoiceLabel->text(), QStringLiteral("Timber order  Total due : 220.00"));
        QCOMPARE(editor.AmountEdit->text(), QStringLiteral("115.00"));
        // The line amount includes its tax: 115 x 15 / 115 = 15.00.
        QCOMPARE(editor.TaxEdit->text(), QStringLiteral("15.00"));
        QCOMPARE(editor.NarrativeEdit->text(), QStringLiteral("INV1 line 2"));
        editor.SaveBtn->click();
        QVERIFY(editor.bSaved);
        // Saving has three effects that must agree: the payment line records the charge line it
        // pays, the charge's paid amount rises by 115.00, and the charge line's status becomes B.
        QCOMPARE(app.value("LQCHQDET", "INVSUPLINE").toString(), QStringLiteral("INV1-ACME-2"));
        QCOMPARE(app.value("CREDITORS", "AMTPAID", "INVSUPCOY = 'INV1-ACME-1'").toDouble(), 115.0);
        QCOMPARE(app.value("LQCRDET", "STATUS", "INVSUPLINE = 'INV1-ACME-2'").toString(), QStringLiteral("B"));
    }

    void aChargeLineWithoutItsChargeUntiesTheLine()
    {
        AppDatabase app;
        linetest::seedLines(app);
        // Only the charge's header row goes. Its detail line remains, so the picker still lists it
        // and a user can still choose it.
        QVERIFY(app.database().exec("DELETE FROM CREDITORS WHERE INVSUPCOY = 'INV2-ACME-1'"));
        paytest::addPayment(app, cheque104());
        OpenPaymentOver open(app, cheque104());
        ScreenScript script;
        script.onDialog<TSelectSuppCharges>([](TSelectSuppCharges &picker) {
            picker.DBGrid1->setCurrentRow(2);  // the line of INV2
            picker.BitBtn1->click();
        });
        TChqDetailsForm editor;
        showEditor(editor, open);
        editor.SpeedButton2->click();
        // The invoice number stays in the field as plain text although the tie is dropped, so the
        // text in this field does not prove that a line is tied.
        QCOMPARE(editor.InvoiceEdit->text(), QStringLiteral("INV2"));
        QCOMPARE(editor.InvoiceLabel->text(), QStringLiteral("No matching invoice."));
        QVERIFY(!editor.isTied());
        editor.close();
    }

    void leavingTheChargePickerUntiesTheLine()
    {
        AppDatabase app;
        linetest::seedLines(app);
        paytest::addPayment(app, cheque104());
        // The line is stored already tied to charge INV1, which gives the picker something to
        // undo.
        paytest::addLine(app, cheque104(), 1, "610", 115.0, "INV1-ACME-1");
        OpenPaymentOver open(app, cheque104());
        ScreenScript script;
        // Leaving through this button picks nothing, and the editor treats that as a wish for no
        // charge rather than as "keep the present one".
        script.onDialog<TSelectSuppCharges>([](TSelectSuppCharges &picker) { picker.BitBtn2->click(); });
        TChqDetailsForm editor;
        showEditor(editor, open, QStringLiteral("EDIT"));
        QVERIFY(editor.isTied());  // an edited line starts as it is stored
        editor.SpeedButton2->click();
        QVERIFY(!editor.isTied());
        editor.close();
    }

    void aRefundLinePicksTheCustomersInvoice()
    {
        AppDatabase app;
        linetest::seedLines(app);
        // Invoice 1300 gets no row in DEBTORS, unlike the seeded invoice 1234. That difference is
        // what the first pick below relies on.
        app.insert("LQINVOICE", {{"COYCODE", "1"}, {"CLICODE", "SMITH"}, {"CLIENTCOY", "SMITH-1"},
                                 {"INVCLICOY", "1300-SMITH-1"}, {"INVOICENO", "1300"}, {"INVAMOUNT", 80.0}});
        paytest::addPayment(app, refund501());
        OpenPaymentOver open(app, refund501());
        ScreenScript script;
        // Builds a handler for a given row. The row is captured by value because the handler runs
        // long after pick has returned.
        auto pick = [](int row) {
            return [row](TClientInvoiceSrchForm &picker) {
                QCOMPARE(picker.windowTitle(), QStringLiteral("Select invoice of  Jane Smith for refund."));
                QCOMPARE(picker.sClientCoy, QStringLiteral("SMITH-1"));
                picker.DBGrid1->setCurrentRow(row);
                picker.BitBtn1->click();
            };
        };
        // Handlers for the same dialog type are used up in the order they are registered: the
        // first opening takes row 1, invoice 1300, and the second takes row 0, invoice 1234.
        script.onDialog<TClientInvoiceSrchForm>(pick(1));
        script.onDialog<TClientInvoiceSrchForm>(pick(0));
        TChqDetailsForm editor;
        showEditor(editor, open);
        editor.AcctEdit->setText(QStringLiteral("610"));
        editor.SpeedButton2->click();  // an invoice without a debtor row
        QCOMPARE(editor.InvoiceLabel->text(), QStringLiteral("Has not been billed."));
        QVERIFY(!editor.SaveBtn->isEnabled());
        // The F2 key saves as the button does, so it must respect the disabled button too;
        // otherwise an unbilled invoice could be refunded from the keyboard.
        editor.handleKey(Qt::Key_F2, Qt::NoModifier);
        QVERIFY(editor.isVisible());
        editor.SpeedButton2->click();
        QCOMPARE(editor.InvoiceEdit->text(), QStringLiteral("1234"));
        QCOMPARE(editor.InvoiceLabel->text(), QStringLiteral("Total amount of invoice is  200.00"));
        // Picking a billed invoice lifts the block again; the editor does not have to be reopened.
        QVERIFY(editor.SaveBtn->isEnabled());
        editor.AmountEdit->setText(QStringLiteral("50"));
        editor.handleKey(Qt::Key_F2, Qt::NoModifier);
        QVERIFY(editor.bSaved);
        // The refund is booked on the debtor row of the invoice, and the line takes its client
        // code from the payment.
        QCOMPARE(app.value("DEBTORS", "REFUND").toDouble(), 50.0);
        QCOMPARE(app.value("LQCHQDET", "CLICODE").toString(), QStringLiteral("SMITH"));
    }

    // A negative amount fails two checks in turn and shows both messages. Zero and an empty field
    // pass the first check and are stopped by the second alone.
    void aMissingOrNegativeAmountClosesTheEditorWithItsMessages_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("negative") << "-5" << QStringList{"Amount must be greater than zero!", "Amount must be greater than 0!"};
        QTest::newRow("zero") << "0" << QStringList{"Amount must be greater than 0!"};
        QTest::newRow("empty") << "" << QStringList{"Amount must be greater than 0!"};
    }
    void aMissingOrNegativeAmountClosesTheEditorWithItsMessages()
    {
        QFETCH(QString, amount);
        QFETCH(QStringList, messages);
        NewLineEditor fixture;
        fixture.show();
        TChqDetailsForm &editor = fixture.editor;
        editor.AcctEdit->setText(QStringLiteral("610"));
        editor.AmountEdit->setText(amount);
        editor.SaveBtn->click();
        QCOMPARE(fixture.script.texts(), messages);
        // Only the first message's beep is checked, which works for all rows because each shows at
        // least one message.
        QCOMPARE(fixture.script.messages().front().beeps, 1);
        // Unlike an invalid account, which leaves the editor open for correction, a bad amount
        // closes it and discards the line.
        QVERIFY(!editor.isVisible());
        QVERIFY(!editor.bSaved);
        QCOMPARE(fixture.app.count("LQCHQDET"), 0);
    }

    void anInvalidAccountKeepsTheEditorOpen()
    {
        NewLineEditor fixture;
        fixture.show();
        TChqDetailsForm &editor = fixture.editor;
        editor.AcctEdit->setText(QStringLiteral("999"));
        editor.AmountEdit->setText(QStringLiteral("10"));
        editor.SaveBtn->click();
        // The expected text comes from the payments code itself, so a change of wording there does
        // not break this test. The list must hold this message and no other.
        QCOMPARE(fixture.script.texts(), QStringList{payments::accountNotFoundText()});
        QVERIFY(editor.isVisible());
        QCOMPARE(fixture.app.count("LQCHQDET"), 0);
        editor.close();
    }

    // ---- through the payment window

    void linesAddedChangedAndDeletedThroughThePaymentWindow()
    {
        AppDatabase app;
        linetest::seedLines(app);
        paytest::addPayment(app, cheque104());
        ScreenScript script;
        script.onDialog<TChqDetailsForm>([](TChqDetailsForm &editor) {
            QCOMPARE(editor.windowTitle(), QStringLiteral("Adding details to cheque/payment No.:  104"));
            editor.AcctEdit->setText(QStringLiteral("610"));
            // The tick is set before the amount because ticking alone does not recalculate the
            // tax.
            editor.AddTaxCheck->setChecked(true);
            editor.AmountEdit->setText(QStringLiteral("100"));
            QCOMPARE(editor.TaxEdit->text(), QStringLiteral("15.00"));
            editor.handleKey(Qt::Key_F2, Qt::NoModifier);
        });
        TChqEntryForm form;
        openWindow(form);
        form.handleKey(Qt::Key_F10, Qt::NoModifier);
        // With "Add tax" the line is stored with its tax included: 100.00 + 15.00 = 115.00.
        QCOMPARE(form.AmountEdit->text(), QStringLiteral("115.00"));
        QCOMPARE(form.TaxEdit->text(), QStringLiteral("15.00"));
        QCOMPARE(form.DBGrid1->rowTexts(0), (QStringList{"610", "Timber", "115.00", "15.00", ""}));
        QCOMPARE(app.value("LQCHHDR", "NUMLINES").toInt(), 1);
        // Payments are stored as negative bank transactions, and the running balance falls with
        // them: 1000.00 - 115.00 = 885.00.
        QCOMPARE(app.value("LQBNKTR", "AMOUNT").toDouble(), -115.0);
        QCOMPARE(linetest::balanceOf(app, kAnzLink), 885.0);

        // An edit the bank account cannot afford: the question comes before anything changes.
        app.update("LQBNKACT", "BANKLINK = ?", {kAnzLink}, {{"CURRBAL", 10.0}});
        script.onDialog<TChqDetailsForm>([](TChqDetailsForm &editor) {
            QCOMPARE(editor.windowTitle(), QStringLiteral("Editing details of cheque/payment No.:  104"));
            QCOMPARE(editor.AmountEdit->text(), QStringLiteral("115.00"));
            QCOMPARE(editor.NarrativeEdit->text(), QStringLiteral("Timber"));
            // Going from 115.00 to 230.00 takes another 115.00 from an account holding 10.00,
            // which raises the overdraft question.
            editor.AmountEdit->setText(QStringLiteral("230"));
            editor.SaveBtn->click();
            QVERIFY(editor.isVisible());  // answered No: nothing saved, the editor stays
            // Back at the stored amount the edit takes nothing more from the bank, so no second
            // question comes, and only one answer is scripted.
            editor.AmountEdit->setText(QStringLiteral("115"));
            editor.NarrativeEdit->setText(QStringLiteral("Rimu boards"));
            editor.SaveBtn->click();
        });
        script.answer(QStringLiteral("Overdraft not permitted in this account...proceed?"), ui::Answer::No);
        form.handleKey(Qt::Key_F11, Qt::NoModifier);
        QCOMPARE(form.DBGrid1->cellText(0, 1), QStringLiteral("Rimu boards"));
        QCOMPARE(form.AmountEdit->text(), QStringLiteral("115.00"));
        // Neither the refused save nor the change of narrative may move the balance.
        QCOMPARE(linetest::balanceOf(app, kAnzLink), 10.0);

        // Empties the recorded messages, so that the check after the deletion does not see the
        // overdraft question.
        script.clear();
        form.handleKey(Qt::Key_F12, Qt::NoModifier);
        QVERIFY(script.texts().isEmpty());  // no question before a line goes
        QCOMPARE(form.DBGrid1->rowCount(), 0);
        QCOMPARE(form.AmountEdit->text(), QStringLiteral("0.00"));
        QCOMPARE(app.count("LQBNKTR"), 0);
        QCOMPARE(app.count("LQACTTR"), 0);
        // Deleting the line gives its money back to the bank account: 10.00 + 115.00 = 125.00. The
        // bank and ledger transactions go along with it.
        QCOMPARE(linetest::balanceOf(app, kAnzLink), 125.0);
        QCOMPARE(app.value("LQCHHDR", "NUMLINES").toInt(), 0);

        // With no line left, the edit key warns and opens no editor.
        form.handleKey(Qt::Key_F11, Qt::NoModifier);
        QCOMPARE(script.texts(), QStringList{"No details to edit!"});
        QCOMPARE(script.messages().front().kind, ui::MsgKind::Warning);

        // Leaving the payment with no lines asks whether it goes; No keeps it.
        script.answer(QStringLiteral("Payment 104 has no lines and pays nothing. Delete it?"), ui::Answer::No);
        // Answering No keeps the payment but does not hold the window open; close still succeeds.
        QVERIFY(form.close());
        QCOMPARE(app.count("LQCHHDR"), 1);
    }

    // A line that pays its charge more than it owes asks, saying by how much; Yes saves it. An
    // empty payment deleted on leaving takes nothing else with it.
    void anOverpaymentAndAnEmptyPaymentAreAskedAbout()
    {
        AppDatabase app;
        linetest::seedLines(app);
        paytest::addPayment(app, cheque104());
        // A second payment, 105, that never gets a line. As the higher number it is the one the
        // window opens on.
        paytest::SavedPayment empty = cheque104();
        empty.number = 105;
        paytest::addPayment(app, empty);
        ScreenScript script;
        // This picker opens from within the line editor, so it is the inner of two nested dialogs.
        // Handlers are matched by dialog type, which is why it can be registered before the
        // editor's.
        script.onDialog<TSelectSuppCharges>([](TSelectSuppCharges &picker) {
            picker.DBGrid1->setCurrentRow(0);
            picker.BitBtn1->click();
        });
        script.onDialog<TChqDetailsForm>([](TChqDetailsForm &editor) {
            editor.SpeedButton2->click();
            QCOMPARE(editor.InvoiceLabel->text(), QStringLiteral("Timber order  Total due : 220.00"));
            // The charge owes 220.00, so 250.00 pays 30.00 too much, the figure the question has
            // to name.
            editor.AmountEdit->setText(QStringLiteral("250"));
            editor.SaveBtn->click();
            QVERIFY(editor.isVisible());  // answered No: the editor stays with what was typed
            QCOMPARE(editor.AmountEdit->text(), QStringLiteral("250"));
            editor.SaveBtn->click();
        });
        const QString over = QStringLiteral("Invoice INV1 has 220.00 owing; this line pays 250.00, an overpayment of "
                                            "30.00. Save anyway?");
        // The editor's handler presses Save twice without retyping: the first press gets No, the
        // second Yes.
        script.answer(over, ui::Answer::No);
        script.answer(over, ui::Answer::Yes);
        TChqEntryForm form;
        openWindow(form);
        QCOMPARE(form.ChequeNoEdit->text(), QStringLiteral("105"));
        form.DBNavigator1->press(ui::Navigator::Prior);
        QCOMPARE(form.ChequeNoEdit->text(), QStringLiteral("104"));
        form.handleKey(Qt::Key_F10, Qt::NoModifier);
        // Once confirmed, the whole 250.00 is booked on the charge; it is not cut back to the
        // 220.00 owed.
        QCOMPARE(app.value("CREDITORS", "AMTPAID", "INVSUPCOY = 'INV1-ACME-1'").toDouble(), 250.0);
        QCOMPARE(script.texts(), (QStringList{over, over}));

        // Leaving on the payment without lines: Yes deletes its header only.
        form.DBNavigator1->press(ui::Navigator::Next);
        QCOMPARE(form.ChequeNoEdit->text(), QStringLiteral("105"));
        // Taken after the line of payment 104 is saved, so any difference in the bank transactions
        // afterwards could come only from deleting payment 105.
        const auto before = linetest::everyPaymentRow(app);
        script.answer(QStringLiteral("Payment 105 has no lines and pays nothing. Delete it?"), ui::Answer::Yes);
        form.ExitBtn->click();
        QVERIFY(!form.isVisible());
        // The remaining header and line are those of payment 104.
        QCOMPARE(app.count("LQCHHDR"), 1);
        QCOMPARE(app.count("LQCHQDET"), 1);
        QCOMPARE(linetest::everyPaymentRow(app).value("LQBNKTR"), before.value("LQBNKTR"));
    }

    void aLineNeedsAPayment()
    {
        AppDatabase app;
        linetest::seedLines(app);
        ScreenScript script;
        TChqEntryForm form;
        openWindow(form);
        form.handleKey(Qt::Key_F10, Qt::NoModifier);
        QCOMPARE(script.texts(), QStringList{"Cheque header required!"});
        QCOMPARE(script.messages().front().kind, ui::MsgKind::Warning);
        // The warning must come instead of the editor, not before it: no dialog may have run at
        // all.
        QVERIFY(script.dialogsRun().isEmpty());
    }

    void aReconciledPaymentTakesNoNewLineAndLosesNone()
    {
        AppDatabase app;
        linetest::seedLines(app);
        paytest::SavedPayment p = cheque104();
        // This flag on the payment is what switches off adding and deleting. Editing stays
        // available, since parts of a settled line may still change.
        p.gstCalc = 1;
        paytest::addPayment(app, p);
        paytest::addLine(app, p, 1, "620", 10.0);
        ScreenScript script;
        TChqEntryForm form;
        openWindow(form);
        QVERIFY(!form.AddLineBtn->isEnabled());
        QVERIFY(!form.DeleteLineBtn->isEnabled());
        QVERIFY(form.EditLineBtn->isEnabled());
        form.close();
    }

    // A settled line shows its account and money read-only; what it says may still change.
    void aSettledLineShowsItsAccountAndMoneyReadOnly_data()
    {
        QTest::addColumn<QString>("settledBy");
        QTest::newRow("reconciled") << "reconciliation";
        QTest::newRow("in a finalised return") << "return";
    }
    void aSettledLineShowsItsAccountAndMoneyReadOnly()
    {
        QFETCH(QString, settledBy);
        AppDatabase app;
        linetest::seedLines(app, QStringLiteral("P"));
        paytest::addPayment(app, cheque104());
        {
            // The line is saved through the real save routine, so its ledger transaction exists
            // for the update and checks below. The block ends the open payment before the window
            // opens on the same data.
            OpenPaymentOver open(app, cheque104());
            payments::LineEntry line;
            line.acctCode = QStringLiteral("610");
            line.amount = 100.0;
            line.tax = 13.04;
            line.narrative = QStringLiteral("Timber");
            QVERIFY(payments::savePaymentLine(app.database(), open.payment, line, {}).ok);
        }
        // The two cases settle the line in different tables: one confirms the payment header, the
        // other marks the ledger transaction. Both have to lock the same fields.
        if (settledBy == QLatin1String("reconciliation"))
            app.update("LQCHHDR", {}, {}, {{"CONFIRMED", 1}});
        else
            app.update("LQACTTR", {}, {}, {{"GSTCALC", 1}});
        ScreenScript script;
        script.onDialog<TChqDetailsForm>([](TChqDetailsForm &editor) {
            QVERIFY(editor.isSettled());
            QCOMPARE(editor.AcctEdit->text(), QStringLiteral("610"));
            QCOMPARE(editor.AmountEdit->text(), QStringLiteral("100.00"));
            QCOMPARE(editor.TaxEdit->text(), QStringLiteral("13.04"));
            // Naming the widget in the failure message shows which field was left open, which a
            // plain check inside a loop would not.
            for (QWidget *fixed : std::initializer_list<QWidget *>{editor.AcctEdit, editor.SpeedButton1, editor.AmountEdit,
                                                                   editor.TaxEdit, editor.AddTaxCheck})
                QVERIFY2(!fixed->isEnabled(), qPrintable(fixed->objectName()));
            QVERIFY(editor.NarrativeEdit->isEnabled());
            QVERIFY(editor.InvoiceEdit->isEnabled());
            editor.NarrativeEdit->setText(QStringLiteral("Rimu boards"));
            editor.InvoiceEdit->setText(QStringLiteral("A-77"));
            editor.SaveBtn->click();
        });
        TChqEntryForm form;
        openWindow(form);
        form.handleKey(Qt::Key_F11, Qt::NoModifier);
        QVERIFY(script.texts().isEmpty());
        QCOMPARE(form.DBGrid1->rowTexts(0), (QStringList{"610", "Rimu boards", "100.00", "13.04", "A-77"}));
        QCOMPARE(app.value("LQACTTR", "DESC").toString(), QStringLiteral("Rimu boards"));
        // The edit must leave the settled mark as it was: still 1 for the line in a return, and 0
        // where only the header was confirmed.
        QCOMPARE(app.value("LQACTTR", "GSTCALC").toInt(), settledBy == QLatin1String("return") ? 1 : 0);
        QCOMPARE(app.value("LQACTTR", "GSTAMT").toDouble(), 13.04);
        // The button may already be disabled, depending on how the line was settled. Where it is
        // enabled, the key must be refused with a message, and the line stays either way.
        if (form.DeleteLineBtn->isEnabled()) {
            form.handleKey(Qt::Key_F12, Qt::NoModifier);
            QCOMPARE(script.texts(), QStringList{"Cannot delete details of a reconciled transaction."});
        }
        QCOMPARE(app.count("LQCHQDET"), 1);
        form.close();
    }

    void theRefundNoteNeedsAnInvoice()
    {
        AppDatabase app;
        linetest::seedLines(app);
        paytest::addPayment(app, refund501());
        paytest::SavedPayment p = refund501();
        // The line is stored without an invoice, which is exactly what the refund note has to
        // refuse.
        paytest::addLine(app, p, 1, "610", 20.0);
        ScreenScript script;
        TChqEntryForm form;
        openWindow(form);
        form.RefundClick();
        QCOMPARE(script.texts(), QStringList{"Please select a client invoice the refund is for."});
        QCOMPARE(script.messages().front().beeps, 2);

        // While a refund note is on the screen, another is not started and the window stays.
        script.clear();
        // A plain window carrying the title "Refund note" is enough to count as a running report;
        // no real report is needed.
        QWidget note;
        note.setWindowTitle(QStringLiteral("Refund note"));
        note.show();
        form.RefundClick();
        form.ExitBtn->click();
        // The first message answers the second refund request, the other the attempt to leave.
        QCOMPARE(script.texts(),
                 (QStringList{"The report is already running.  Reselect it.", "The refund note is still running.  Close it."}));
        QCOMPARE(script.beeps(), 4);
        QVERIFY(form.isVisible());
        // The note has to be closed first, because the payment window does not leave while it is
        // open.
        note.close();
        form.close();
    }
};

TV_TEST_CLASS(TestPaymentLineWindow)

#include "tst_linewindow.moc"
