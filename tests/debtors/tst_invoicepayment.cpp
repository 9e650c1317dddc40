// The payment of one invoice in both twins, driven as a user drives them: the fill, the account
// look-up and picker, the checks, the two rows written with every field over the GST bases and
// for a job, the paid totals and the receipt number, LastAcct.ini, the keys, the captions and the
// differences of the twins; and the faults mended: the fill runs once, the list's twin follows
// the amount with the tax, anything not a number is refused, and a failed save writes nothing.

#include "DebtorFixture.h"
#include "RefusedWrites.h"
#include "ScreenScript.h"
#include "TestMain.h"

#include "company/AcctsList.h"
#include "data/Outcome.h"
#include "debtors/BillInvPay.h"
#include "debtors/InvPay.h"
#include "invoicing/InvMain.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Grid.h"

#include <QDir>
#include <QTest>

using tvtest::DebtorFixture;
using tvtest::ScreenScript;

namespace {

// Must run before the window is shown, because the fill reads the account from this file. A
// failing QVERIFY leaves just this helper: the test is marked as failed but its next statement
// still runs.
void rememberAccount(DebtorFixture &app, const QString &code)
{
    QVERIFY(ini::IniFile(app.dataPath(QStringLiteral("LastAcct.ini"))).writeString(QStringLiteral("LQInvPay"),
                                                                                 QStringLiteral("Account"), code));
}

// Reads the same section and key that rememberAccount writes. After a save it shows which account
// was stored; after a refused or failed one, that the old account is still there.
QString rememberedAccount(DebtorFixture &app)
{
    return ini::IniFile(app.dataPath(QStringLiteral("LastAcct.ini"))).readString(QStringLiteral("LQInvPay"),
                                                                                QStringLiteral("Account"));
}

// Sets the four inputs before showing the form, since the fill on showing depends on them. The
// customer is fixed as SMITH, so a test for another customer has to set the fields itself.
void openBill(TBillInvoicePaymentForm &form, const QString &invoiceNo = QStringLiteral("1005"))
{
    form.iCoyCode = 1;
    form.sClientCode = QStringLiteral("SMITH");
    form.sInvoiceNo = invoiceNo;
    form.sClientName = QStringLiteral("John Smith");
    tvtest::showForm(form);
}

void typeInto(QLineEdit *box, const QString &text)
{
    // Empties the box and then sends real key presses, so that validators and change handlers run
    // as they do for a user. The handlers see each intermediate text: typing 46 passes through 4.
    box->selectAll();
    box->del();
    QTest::keyClicks(box, text);
}

// Selects the first row whose cell equals the text. If none does, QFAIL marks the test as failed
// but returns from this helper alone, and the caller goes on with the row selected before.
void pickRow(ui::Grid *grid, int column, const QString &text)
{
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->cellText(r, column) == text) {
            grid->setCurrentRow(r);
            return;
        }
    QFAIL(qPrintable(QStringLiteral("no row shows ") + text));
}

// Gives an empty map unless the table holds exactly one row. A payment posted twice therefore
// fails the field checks just as a missing one does.
QVariantMap onlyRow(DebtorFixture &app, const QString &table)
{
    const QList<QVariantMap> rows = app.rows(table);
    return rows.size() == 1 ? rows.first() : QVariantMap();
}

}  // namespace

// In the tests with SMITH the stored receipt counter starts at 41, so the first receipt saved is
// 42. Most tests drive the customer's window, TBillInvoicePaymentForm; the list's twin,
// TInvoicePaymentForm, is used where the two differ, for Quick Pay, and for two windows open at
// once.
class TestInvoicePayment : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // What is due after a credit note and a write-off, its GST, the remembered account, the
    // notes, today and "Credit Card"; the caption, help and no title-bar buttons.
    void fillsTheWindowOnce()
    {
        DebtorFixture app;
        // The amount due is the total less credit and write-off: 115.00 - 15.00 - 10.00 = 90.00.
        // The GST proposed for it is 90.00 x 3 / 23 = 11.74, not the 15.00 that belongs to the
        // whole invoice.
        app.addInvoice(QStringLiteral("SMITH"), 1010, 115.0, {{"TOTCREDIT", 15.0}, {"WROFF", 10.0}});
        rememberAccount(app, QStringLiteral("200"));
        ScreenScript script;
        TBillInvoicePaymentForm form;
        openBill(form, QStringLiteral("1010"));
        QCOMPARE(form.windowTitle(), QStringLiteral("Recording payment for customer  SMITH invoice :  1010"));
        QCOMPARE(form.helpContext(), 435);
        QVERIFY(!form.keepsPlacement());
        // Without a close button or system menu on the title bar, the window is left through its
        // own buttons and keys.
        QVERIFY(!(form.windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(!(form.windowFlags() & Qt::WindowSystemMenuHint));
        QCOMPARE(form.palette().color(QPalette::Window), ui::colours::darkSeaGreen());
        QCOMPARE(form.AmountDueEdit->text(), QStringLiteral("90.00"));
        QVERIFY(form.AmountDueEdit->isReadOnly());
        QCOMPARE(form.AmountEdit->text(), QStringLiteral("90.00"));
        QCOMPARE(form.TaxEdit->text(), QStringLiteral("11.74"));
        QCOMPARE(form.AcctEdit->text(), QStringLiteral("200"));
        QCOMPARE(form.AcctDescLabel->text(), QStringLiteral("Sales"));
        // Save is enabled at once because the remembered account 200 exists in the chart. Other
        // tests start without a valid account and find the button disabled.
        QVERIFY(form.SaveBtn->isEnabled());
        QCOMPARE(form.NotesEdit->text(), QStringLiteral("Payment for  Goods 1010"));
        // The label shows the name handed in by the caller. For an invoice that belongs to a job
        // the job takes its place.
        QCOMPARE(form.ClientLabel->text(), QStringLiteral("John Smith"));
        QCOMPARE(form.DateTimePicker1->date(), QDate::currentDate());
        QCOMPARE(form.PayMethodCombo->currentText(), QStringLiteral("Credit Card"));
        QCOMPARE(form.PayMethodCombo->count(), 8);
        QCOMPARE(form.AmountEdit->alignment(), Qt::AlignCenter);
        QVERIFY(qobject_cast<ui::NumberEdit *>(form.AmountEdit));
        QVERIFY(script.texts().isEmpty());
        QVERIFY(form.close());
    }

    // The receipts row and the cash-journal line of a save, every field, over the GST bases.
    void rowsWrittenOverTheGstBases_data()
    {
        // The last column is what GSTCALC of the cash-journal line must hold: 1 on the invoice and
        // hybrid bases, 0 on the payments basis. Without GST it is 0 even though the basis is "I",
        // so the switch outweighs the basis.
        QTest::addColumn<QString>("basis");
        QTest::addColumn<bool>("gst");
        QTest::addColumn<int>("lineSettled");
        QTest::newRow("invoice basis") << "I" << true << 1;
        QTest::newRow("payments basis") << "P" << true << 0;
        QTest::newRow("hybrid basis") << "H" << true << 1;
        QTest::newRow("no GST") << "I" << false << 0;
    }
    void rowsWrittenOverTheGstBases()
    {
        QFETCH(QString, basis);
        QFETCH(bool, gst);
        QFETCH(int, lineSettled);
        DebtorFixture app;
        // The basis is set before the window opens because the fill already proposes the tax:
        // 230.00 x 3 / 23 = 30.00 with GST, 0.00 without.
        app.setGstBasis(basis, gst);
        ScreenScript script;
        TBillInvoicePaymentForm form;
        openBill(form);
        QCOMPARE(form.TaxEdit->text(), gst ? QStringLiteral("30.00") : QStringLiteral("0.00"));
        typeInto(form.AcctEdit, QStringLiteral("200"));
        form.PayMethodCombo->setCurrentIndex(3);
        // F2 pressed inside a box saves and closes the window, the same as the Save button.
        QTest::keyClick(form.AmountEdit, Qt::Key_F2);
        QVERIFY(script.texts().isEmpty());
        QVERIFY(!form.isVisible());

        const QString today = QDate::currentDate().toString(Qt::ISODate);
        const QVariantMap r = onlyRow(app, QStringLiteral("TRANJOU"));
        // REF is built from customer, account, invoice and receipt number: SMITH-200-1005-42.
        // GSTCALC stays 0 on the receipt whatever the basis; the journal line below is where the
        // basis shows.
        const QList<std::pair<const char *, QVariant>> receipt{
            {"COYCODE", "1"}, {"BANKLINK", "0-0-0"}, {"BNKTRNLNK", "0-0-0"}, {"CLICODE", "SMITH"},
            {"CLIENTCOY", "SMITH-1"}, {"CLIJOBNO", ""}, {"CLIJOBLINK", ""}, {"PAYEE", "C"},
            {"REF", "SMITH-200-1005-42"}, {"INVOICENO", "1005"}, {"LINKCODE", "1-1"}, {"ACCTCODE", "200"},
            {"NARRATIVE", "Payment for  Goods 1005"}, {"PAY_DATE", today}, {"AMOUNT", 230.0}, {"DEPOSITED", 0},
            {"GSTCALC", 0}, {"ZERORATED", 0}, {"GSTAMT", gst ? 30.0 : 0.0}, {"PAYMETHOD", "CHQ"}, {"TRANNO", 42},
            {"SUPPCOY", ""}};
        // Both sides are compared as text, so it does not matter whether a column comes back as a
        // number or a string: 230.0 reads "230" either way. The message names the field and the
        // value found.
        for (const auto &[field, expected] : receipt)
            QVERIFY2(r.value(QLatin1String(field)).toString() == expected.toString(),
                     qPrintable(QStringLiteral("TRANJOU.%1 = %2").arg(QLatin1String(field), r.value(QLatin1String(field)).toString())));
        const QVariantMap l = onlyRow(app, QStringLiteral("LQACTTR"));
        // Here REF is the bare receipt number, and the long reference of the receipt goes into
        // SRCHCODE. FULLCODE is LINKCODE with the account added, "1-1" and "200" giving "1-1-200",
        // and DESC puts the invoice number in front of the notes.
        const QList<std::pair<const char *, QVariant>> line{
            {"TRANNUM", 42}, {"COYCODE", "1"}, {"REF", "42"}, {"HASBNKACCT", 0}, {"BNKTRNLNK", "0-0-0"},
            {"BNKLINKNO", "0-0-0"}, {"CLIJOBNO", ""}, {"CLIENTCODE", "SMITH"}, {"SUPPCODE", ""}, {"TRANTYPE", "I"},
            {"GSTTYPE", "N"}, {"SRCHCODE", "SMITH-200-1005-42"}, {"BRANCH", 1}, {"LINKCODE", "1-1"},
            {"FULLCODE", "1-1-200"}, {"ACCTCODE", "200"}, {"DESC", "Invoice No. 1005 Payment for  Goods 1005"},
            {"TRANDATE", today}, {"AMOUNT", 230.0}, {"BUSAMT", 230.0}, {"REASON", "PAY"}, {"ZERORATED", 0},
            {"GSTCALC", lineSettled}, {"HASGST", gst ? 1 : 0}, {"GSTAMT", gst ? 30.0 : 0.0}};
        for (const auto &[field, expected] : line)
            QVERIFY2(l.value(QLatin1String(field)).toString() == expected.toString(),
                     qPrintable(QStringLiteral("LQACTTR.%1 = %2").arg(QLatin1String(field), l.value(QLatin1String(field)).toString())));
        // Besides the two rows a save raises the paid amount of the invoice and of the customer's
        // ledger, moves the receipt counter from 41 to 42 and remembers the account for the next
        // window.
        QCOMPARE(app.amtPaid(1005), 230.0);
        QCOMPARE(app.ledgerPaid(QStringLiteral("SMITH")), 230.0);
        QCOMPARE(app.payRef(QStringLiteral("SMITH")), 42);
        QCOMPARE(rememberedAccount(app), QStringLiteral("200"));
    }

    // An invoice for a job: the job's label, the job on both rows and the job's paid total. More
    // than is due is saved as entered.
    void paymentOfAJobInvoice()
    {
        DebtorFixture app;
        ScreenScript script;
        TBillInvoicePaymentForm form;
        openBill(form, QStringLiteral("1009"));
        // No account is remembered in this test, so Save stays disabled until one is typed.
        QVERIFY(!form.SaveBtn->isEnabled());
        // The leading blank is deliberate: the account must still be found in the chart, while the
        // checks below show where the blank survives and where it does not.
        typeInto(form.AcctEdit, QStringLiteral(" 200"));
        QCOMPARE(form.ClientLabel->text(), QStringLiteral("Invoice is for job : SMITH-1 Fence repair"));
        QVERIFY(form.bForJob);
        // More than the 115.00 due. The tax goes on in proportion and is not capped at the
        // invoice's own GST: 200.00 x 3 / 23 = 26.09.
        typeInto(form.AmountEdit, QStringLiteral("200"));
        QCOMPARE(form.TaxEdit->text(), QStringLiteral("26.09"));
        form.SaveBtn->click();
        QVERIFY(script.texts().isEmpty());
        const QVariantMap r = onlyRow(app, QStringLiteral("TRANJOU"));
        QCOMPARE(r.value("CLIJOBNO").toString(), QStringLiteral("SMITH-1"));
        // The link joins the job number and "1-1" with a single backslash; the second one in the
        // source is the C++ escape.
        QCOMPARE(r.value("CLIJOBLINK").toString(), QStringLiteral("SMITH-1\\1-1"));
        // The account as typed, blank and all, in REF; its code as the chart holds it.
        QCOMPARE(r.value("REF").toString(), QStringLiteral("SMITH- 200-1009-42"));
        QCOMPARE(r.value("ACCTCODE").toString(), QStringLiteral("200"));
        // The journal line puts the customer code in front of the job number, so job SMITH-1 of
        // SMITH reads SMITH-SMITH-1 here but plain SMITH-1 on the receipt.
        QCOMPARE(app.value(QStringLiteral("LQACTTR"), QStringLiteral("CLIJOBNO")).toString(), QStringLiteral("SMITH-SMITH-1"));
        QCOMPARE(app.amtPaid(1009), 200.0);
        QCOMPARE(app.jobPaid(QStringLiteral("SMITH-1")), 200.0);
        // The customer's other job must stay at zero, which a job total updated by customer alone
        // would not give.
        QCOMPARE(app.jobPaid(QStringLiteral("SMITH-2")), 0.0);
        QCOMPARE(rememberedAccount(app), QStringLiteral("200"));
    }

    // An older debtor row holds only the first ten characters of a long job number: the payment
    // finds its job by the row's job link, and the receipt carries the whole number.
    void paymentOfAnOlderRowWithACutJobNumber()
    {
        DebtorFixture app;
        app.addCustomer(QStringLiteral("WELLINGTON"), QStringLiteral("Wellington Motors"), QStringLiteral("Motors"));
        app.insert(QStringLiteral("CLIJOBS"), {{"COYCODE", "1"}, {"CLICODE", "WELLINGTON"}, {"CLIENTCOY", "WELLINGTON-1"},
                                                {"JOBNO", "WELLINGTON-12"}, {"CLIJOBLINK", "WELLINGTON-12-1-0"},
                                                {"DESC", "Workshop roof"}});
        // The first ten characters of WELLINGTON-12 are WELLINGTON, which is also the customer's
        // code, so the cut number identifies no job. The link WELLINGTON-12-1-0 is whole and leads
        // to the row in CLIJOBS.
        app.addInvoice(QStringLiteral("WELLINGTON"), 1021, 40.0, {{"CLIJOBNO", "WELLINGTON"}, {"CLIJOBLINK", "WELLINGTON-12-1-0"}},
                       {{"CLIJOBNO", "WELLINGTON-12"}, {"CLIJOBCOY", "WELLINGTON-12-1"}});
        rememberAccount(app, QStringLiteral("200"));
        ScreenScript script;
        TBillInvoicePaymentForm form;
        // The fields are set by hand because openBill always opens for SMITH.
        form.iCoyCode = 1;
        form.sClientCode = QStringLiteral("WELLINGTON");
        form.sInvoiceNo = QStringLiteral("1021");
        form.sClientName = QStringLiteral("Wellington Motors");
        tvtest::showForm(form);
        QCOMPARE(form.ClientLabel->text(), QStringLiteral("Invoice is for job : WELLINGTON-12 Workshop roof"));
        form.SaveBtn->click();
        QVERIFY(script.texts().isEmpty());
        QCOMPARE(onlyRow(app, QStringLiteral("TRANJOU")).value("CLIJOBNO").toString(), QStringLiteral("WELLINGTON-12"));
        QCOMPARE(app.jobPaid(QStringLiteral("WELLINGTON-12")), 40.0);
        QCOMPARE(app.amtPaid(1021), 40.0);
    }

    // The checks, each with its warning, all of them said at once; F2 saves whatever the state
    // of the button, so that a missing account is said.
    void checksAndTheirWarnings()
    {
        DebtorFixture app;
        // Account 999 is not in the chart. The window opens with the remembered code all the same,
        // shows that it cannot be found and keeps Save disabled.
        rememberAccount(app, QStringLiteral("999"));
        ScreenScript script;
        TBillInvoicePaymentForm form;
        openBill(form);
        QCOMPARE(form.AcctDescLabel->text(), QStringLiteral("Can not find this account!"));
        QVERIFY(!form.SaveBtn->isEnabled());
        QVERIFY(form.CancelBtn->isEnabled());
        // A zero and an empty amount have separate warnings. Zero is tried here, and the box is
        // emptied for the second round.
        typeInto(form.AmountEdit, QStringLiteral("0"));
        QTest::keyClick(form.AmountEdit, Qt::Key_F2);
        QCOMPARE(script.texts(), (QStringList{"Must enter an valid ledger account code!", "Payment amount cannot be 0!"}));
        QCOMPARE(script.messages().at(0).kind, ui::MsgKind::Warning);
        QCOMPARE(script.messages().at(0).buttons, QList<ui::Answer>{ui::Answer::Ok});
        // Drops the messages already checked, so that the next comparison sees just those of the
        // second attempt.
        script.clear();
        form.AcctEdit->clear();
        // An empty account box clears the description. "Can not find this account!" is kept for a
        // code that was entered and is not in the chart.
        QCOMPARE(form.AcctDescLabel->text(), QString());
        QVERIFY(!form.SaveBtn->isEnabled());
        form.AmountEdit->clear();
        QTest::keyClick(form.AmountEdit, Qt::Key_F2);
        QCOMPARE(script.texts(), (QStringList{"Must enter an valid ledger account code!", "Must enter a payment amount!"}));
        QVERIFY(form.isVisible());
        QCOMPARE(app.count(QStringLiteral("TRANJOU")), 0);
        // A refused save must not replace the remembered account, even though the box was emptied
        // in the meantime.
        QCOMPARE(rememberedAccount(app), QStringLiteral("999"));
        // A negative amount is a reversal, saved as entered.
        script.clear();
        typeInto(form.AcctEdit, QStringLiteral("200"));
        QVERIFY(form.SaveBtn->isEnabled());
        typeInto(form.AmountEdit, QStringLiteral("-20"));
        // The tax keeps the sign of the amount: -20.00 x 3 / 23 = -2.61. The paid total of the
        // invoice then falls below zero to -20.00.
        QCOMPARE(form.TaxEdit->text(), QStringLiteral("-2.61"));
        QTest::keyClick(form.AmountEdit, Qt::Key_F2);
        QVERIFY(script.texts().isEmpty());
        QCOMPARE(app.amtPaid(1005), -20.0);
    }

    void cancelKeysAndEscapeSaveNothing_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("Cancel F5") << 0;
        QTest::newRow("F5") << 1;
        QTest::newRow("Escape") << 2;
    }
    void cancelKeysAndEscapeSaveNothing()
    {
        QFETCH(int, how);
        DebtorFixture app;
        rememberAccount(app, QStringLiteral("200"));
        ScreenScript script;
        TBillInvoicePaymentForm form;
        openBill(form);
        // The keys are sent to the notes box and not to the form, so the test also shows that they
        // work while the cursor is in a field.
        if (how == 0)
            form.CancelBtn->click();
        else
            QTest::keyClick(form.NotesEdit, how == 1 ? Qt::Key_F5 : Qt::Key_Escape);
        QVERIFY(!form.isVisible());
        QCOMPARE(app.count(QStringLiteral("TRANJOU")), 0);
        // Leaving the window uses up no receipt number; the counter is still 41.
        QCOMPARE(app.payRef(QStringLiteral("SMITH")), 41);
    }

    // The fill runs once: what was typed, and the account picked, stay when the window becomes
    // active again after the picker and after a message.
    void typedValuesSurviveThePickerAndMessages()
    {
        DebtorFixture app;
        rememberAccount(app, QStringLiteral("200"));
        ScreenScript script;
        // The picker opens during the click on the account button, so its answer is registered
        // beforehand. It must be asked for company 1 and the type "INC" and have its button
        // enabled before row 300 is taken.
        script.onDialog<TAcctsListForm>([](TAcctsListForm &picker) {
            QCOMPARE(picker.iCoyCode, 1);
            QCOMPARE(picker.sTranType, QStringLiteral("INC"));
            QVERIFY(picker.BitBtn1->isEnabled());
            pickRow(picker.DBGrid1, 0, QStringLiteral("300"));
            picker.BitBtn1->click();
        });
        TBillInvoicePaymentForm form;
        openBill(form);
        // Amount, notes, date and payment method are changed from what the fill put there. If the
        // fill ran again when the picker closes, at least one of the checks after it would find
        // the old value.
        typeInto(form.AmountEdit, QStringLiteral("50"));
        typeInto(form.NotesEdit, QStringLiteral("Part payment"));
        form.DateTimePicker1->setDate(QDate(2024, 7, 14));
        form.PayMethodCombo->setCurrentIndex(2);
        form.AcctBtn->click();
        QCOMPARE(form.AcctEdit->text(), QStringLiteral("300"));
        QCOMPARE(form.AcctDescLabel->text(), QStringLiteral("Interest"));
        QCOMPARE(form.AmountEdit->text(), QStringLiteral("50"));
        // 50.00 x 3 / 23 = 6.52. Changing to account 300 leaves the proposed tax in the box; that
        // this account carries no GST shows later, in the saved row.
        QCOMPARE(form.TaxEdit->text(), QStringLiteral("6.52"));
        QCOMPARE(form.NotesEdit->text(), QStringLiteral("Part payment"));
        QCOMPARE(form.DateTimePicker1->date(), QDate(2024, 7, 14));
        QCOMPARE(form.PayMethodCombo->currentIndex(), 2);
        form.TaxEdit->clear();
        // A lone minus sign can be typed as the start of a negative number, but it is not an
        // amount. The save has to refuse it and leave the other boxes as they were.
        QTest::keyClicks(form.TaxEdit, QStringLiteral("-"));
        QTest::keyClick(form.NotesEdit, Qt::Key_F2);
        QCOMPARE(script.texts(), QStringList{"'-' is not a valid amount."});
        QCOMPARE(form.AmountEdit->text(), QStringLiteral("50"));
        QCOMPARE(form.AcctEdit->text(), QStringLiteral("300"));
        QCOMPARE(form.NotesEdit->text(), QStringLiteral("Part payment"));
        QCOMPARE(app.count(QStringLiteral("TRANJOU")), 0);
        // The tax as typed is saved; an account without GST carries none in the books.
        typeInto(form.TaxEdit, QStringLiteral("5"));
        form.SaveBtn->click();
        const QVariantMap r = onlyRow(app, QStringLiteral("TRANJOU"));
        QCOMPARE(r.value("AMOUNT").toDouble(), 50.0);
        QCOMPARE(r.value("GSTAMT").toDouble(), 0.0);
        // Entry 2 of the payment list is stored as "CSH"; entry 3, used in the test of the GST
        // bases, as "CHQ".
        QCOMPARE(r.value("PAYMETHOD").toString(), QStringLiteral("CSH"));
        QCOMPARE(r.value("PAY_DATE").toDate(), QDate(2024, 7, 14));
        QCOMPARE(r.value("NARRATIVE").toString(), QStringLiteral("Part payment"));
        QCOMPARE(rememberedAccount(app), QStringLiteral("300"));
    }

    // The list's twin: plain boxes that follow the amount with the tax, and text that is no
    // number refused; its caption, no customer label, the row's description and job.
    void theListTwin()
    {
        DebtorFixture app;
        rememberAccount(app, QStringLiteral("200"));
        ScreenScript script;
        TInvoicePaymentForm form;
        form.iCoyCode = 1;
        form.sClientCode = QStringLiteral("SMITH");
        form.sInvoiceNo = QStringLiteral("1009");
        tvtest::showForm(form);
        QCOMPARE(form.windowTitle(), QStringLiteral("Recording payment for client  SMITH invoice :  1009"));
        // The amount box of this twin is a plain one that lets letters through. That is why "46x"
        // can be typed at all and has to be caught when saving.
        QVERIFY(!qobject_cast<ui::NumberEdit *>(form.AmountEdit));
        QCOMPARE(form.NotesEdit->text(), QStringLiteral("Payment for  Goods 1009"));
        QCOMPARE(form.ClientLabel->text(), QStringLiteral("Invoice is for job : SMITH-1 Fence repair"));
        typeInto(form.AmountEdit, QStringLiteral("46"));
        QCOMPARE(form.TaxEdit->text(), QStringLiteral("6.00"));
        typeInto(form.AmountEdit, QStringLiteral("46x"));
        // The text passes through 4 and 46 before it becomes 46x. Once it is no number the tax is
        // not worked out again and keeps the value for 46: 46.00 x 3 / 23 = 6.00.
        QCOMPARE(form.TaxEdit->text(), QStringLiteral("6.00"));
        form.SaveBtn->click();
        QCOMPARE(script.texts(), QStringList{"'46x' is not a valid amount."});
        QCOMPARE(script.messages().at(0).kind, ui::MsgKind::Plain);
        typeInto(form.AmountEdit, QStringLiteral("46"));
        // The amount is typed first and the tax second. The other way round the change of the
        // amount would overwrite the tax with its own proposal.
        typeInto(form.TaxEdit, QStringLiteral("six"));
        script.clear();
        form.SaveBtn->click();
        QCOMPARE(script.texts(), QStringList{"'six' is not a valid amount."});
        QCOMPARE(app.count(QStringLiteral("TRANJOU")), 0);
        typeInto(form.TaxEdit, QStringLiteral("6"));
        form.SaveBtn->click();
        QVERIFY(!form.isVisible());
        const QVariantMap r = onlyRow(app, QStringLiteral("TRANJOU"));
        QCOMPARE(r.value("CLIJOBNO").toString(), QStringLiteral("SMITH-1"));
        QCOMPARE(r.value("GSTAMT").toDouble(), 6.0);
        QCOMPARE(app.jobPaid(QStringLiteral("SMITH-1")), 46.0);
    }

    // "Quick Pay" of the invoice list opens the list's twin on the highlighted row and lists the
    // unpaid invoices again afterwards.
    void quickPayFromTheInvoiceList()
    {
        DebtorFixture app;
        rememberAccount(app, QStringLiteral("200"));
        ScreenScript script;
        TInvoicesMainForm list;
        list.iCoyCode = 1;
        tvtest::showForm(list);
        // The filter is set before the row is picked and before the rows are counted. Under
        // "Unpaid" a fully paid invoice has to drop out of the list, and the last check relies on
        // that.
        list.RadioGroup1->setItemIndex(TInvoicesMainForm::Unpaid);
        pickRow(list.DBGrid1, 0, QStringLiteral("1009"));
        script.onDialog<TInvoicePaymentForm>([&](TInvoicePaymentForm &payment) {
            QCOMPARE(payment.iCoyCode, 1);
            QCOMPARE(payment.sInvoiceNo, QStringLiteral("1009"));
            QCOMPARE(payment.sClientCode, QStringLiteral("SMITH"));
            // The twin is given the address of the list's own query, not a copy, so it works on
            // the row highlighted there.
            QCOMPARE(payment.InvoiceList, &list.InvoiceQuery);
            QCOMPARE(payment.ClientLabel->text(), QStringLiteral("Invoice is for job : SMITH-1 Fence repair"));
            QCOMPARE(payment.AmountEdit->text(), QStringLiteral("115.00"));
            payment.SaveBtn->click();
        });
        const int before = list.DBGrid1->rowCount();
        list.QuickPayBtn->click();
        QVERIFY(script.texts().isEmpty());
        QCOMPARE(app.amtPaid(1009), 115.0);
        // 1009 was due 115.00 and is paid in full, so the list has exactly one row less.
        QCOMPARE(list.DBGrid1->rowCount(), before - 1);
        list.close();
    }

    // A save that fails anywhere writes nothing, says so, and leaves the window open with the
    // counter where it was: the next receipt does not repeat a number.
    void aFailedSaveWritesNothing_data()
    {
        // Each row makes a different write of the same save fail: the insert of the journal line,
        // the update of the invoice and the update of the counter. Whatever was written before
        // that point has to be undone with it.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("event");
        QTest::newRow("cash-journal line") << "LQACTTR" << "INSERT";
        QTest::newRow("debtor row") << "DEBTORS" << "UPDATE";
        QTest::newRow("receipt counter") << "CLIENTS" << "UPDATE";
    }
    void aFailedSaveWritesNothing()
    {
        QFETCH(QString, table);
        QFETCH(QString, event);
        DebtorFixture app;
        rememberAccount(app, QStringLiteral("200"));
        QVERIFY(tvtest::refuseWrites(app.database(), event, table, QStringLiteral("the disk is full")));
        ScreenScript script;
        TBillInvoicePaymentForm form;
        openBill(form);
        // Account 210 differs from the remembered 200. The check of the file below can therefore
        // tell whether the failed save stored its account.
        typeInto(form.AcctEdit, QStringLiteral("210"));
        form.SaveBtn->click();
        QCOMPARE(script.messages().size(), 1);
        QCOMPARE(script.messages().at(0).kind, ui::MsgKind::Error);
        // The message begins with the program's general "not saved" text, followed on a new line
        // by further detail, so the test compares just the beginning.
        QVERIFY2(script.lastText().startsWith(data::notSavedMessage() + QLatin1Char('\n')), qPrintable(script.lastText()));
        QVERIFY(form.isVisible());
        QCOMPARE(app.count(QStringLiteral("TRANJOU")), 0);
        QCOMPARE(app.count(QStringLiteral("LQACTTR")), 0);
        QCOMPARE(app.amtPaid(1005), 0.0);
        QCOMPARE(app.ledgerPaid(QStringLiteral("SMITH")), 0.0);
        QCOMPARE(app.payRef(QStringLiteral("SMITH")), 41);
        QCOMPARE(rememberedAccount(app), QStringLiteral("200"));
        // With the refusal lifted, the same window saves at the second click without being filled
        // in again. The receipt takes number 42, which shows that the failed attempt did not use
        // it up.
        QVERIFY(tvtest::allowWrites(app.database(), table));
        form.SaveBtn->click();
        QCOMPARE(app.value(QStringLiteral("TRANJOU"), QStringLiteral("REF")).toString(), QStringLiteral("SMITH-210-1005-42"));
        QCOMPARE(app.payRef(QStringLiteral("SMITH")), 42);
    }

    // The receipt number is PAYREF + 1 as stored when the save runs, not when the window filled.
    void theNumberIsTakenInsideTheSave()
    {
        DebtorFixture app;
        rememberAccount(app, QStringLiteral("200"));
        ScreenScript script;
        TBillInvoicePaymentForm first;
        // Both windows are filled while the counter stands at 41. Had they taken their number
        // then, both receipts would be 42.
        openBill(first);
        TInvoicePaymentForm second;
        second.iCoyCode = 1;
        second.sClientCode = QStringLiteral("SMITH");
        second.sInvoiceNo = QStringLiteral("1005");
        tvtest::showForm(second);
        // The window opened last saves first and gets 42, the other one gets 43. The number
        // follows the order of saving and not that of opening.
        second.SaveBtn->click();
        first.SaveBtn->click();
        QStringList refs;
        // REF and TRANNO are put side by side because both carry the receipt number and must agree
        // within a row.
        for (const QVariantMap &r : app.rows(QStringLiteral("TRANJOU")))
            refs << r.value("REF").toString() + QLatin1Char('/') + r.value("TRANNO").toString();
        QCOMPARE(refs, (QStringList{"SMITH-200-1005-42/42", "SMITH-200-1005-43/43"}));
        QCOMPARE(app.payRef(QStringLiteral("SMITH")), 43);
        // Each window still proposes the full 230.00, and the second save adds to what is stored:
        // 230.00 + 230.00 = 460.00. Writing a total worked out at the fill would leave 230.00 and
        // lose a payment.
        QCOMPARE(app.amtPaid(1005), 460.0);
    }
};

TV_TEST_CLASS(TestInvoicePayment)
#include "tst_invoicepayment.moc"
