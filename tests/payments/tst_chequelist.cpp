// The payment list picker as its openers run it: the company's payments in date order, one bank
// account's or one supplier's, "Go to" a number, Select and Exit.

#include "PaymentFixture.h"
#include "ScreenScript.h"
#include "TestMain.h"

#include "payments/LQCheqLst.h"
#include "platform/ui/Grid.h"

#include <QTest>

using tvtest::AppDatabase;
using tvtest::ScreenScript;

namespace {

// The three payments are saved out of date order: 30 on 2 June, 9001 on 20 May, 31 on 1 July. A
// list sorted by date reads 9001, 30, 31, which is neither the order of saving nor the order of
// the numbers.
void addPayments(AppDatabase &app)
{
    // One record is reused for all three payments, so a field that is not set again keeps its last
    // value. The first payment leaves its type, bank and supplier to the fixture's defaults.
    paytest::SavedPayment p;
    p.number = 30;
    p.date = QDate(2024, 6, 2);
    p.amount = 115.0;
    p.gst = 15.0;
    paytest::addPayment(app, p);
    p.number = 9001;
    p.payType = QStringLiteral("EDI");
    p.bankCode = QStringLiteral("ASB");
    p.acctNo = paytest::kAsbAcct;
    p.supplier = QStringLiteral("BOB");
    p.date = QDate(2024, 5, 20);
    p.amount = 20.5;
    p.gst = 0.0;
    paytest::addPayment(app, p);
    // Type, bank, account and supplier must be put back after the EDI payment, or 31 would be
    // listed under BOB and the ASB account. The GST stays at 0.0.
    p.number = 31;
    p.payType = QStringLiteral("CHQ");
    p.bankCode = QStringLiteral("ANZ");
    p.acctNo = paytest::kAnzAcct;
    p.supplier = QStringLiteral("ACME");
    p.date = QDate(2024, 7, 1);
    p.amount = 46.0;
    paytest::addPayment(app, p);
    // Dated before the others, so it would head the list if the picker did not keep to its
    // company.
    app.insert("LQCHHDR", {{"COYCODE", "2"}, {"TRANNUM", 5}, {"CHQDATE", QDate(2024, 1, 1)}});  // another company
}

QStringList numbers(const ui::Grid *grid)
{
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r)
        out << grid->cellText(r, 0);
    return out;
}

}  // namespace

class TestChequeList : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void listsTheCompanysPaymentsInDateOrder_data()
    {
        QTest::addColumn<QString>("acctNo");
        QTest::addColumn<QString>("suppCode");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("every payment") << "" << "" << QStringList{"9001", "30", "31"};
        // With an account given, the supplier does not narrow the list: BOB is asked for, yet both
        // rows expected are ACME's.
        QTest::newRow("one bank account") << paytest::kAnzAcct << "BOB" << QStringList{"30", "31"};
        QTest::newRow("one supplier") << "" << "BOB" << QStringList{"9001"};
    }
    void listsTheCompanysPaymentsInDateOrder()
    {
        QFETCH(QString, acctNo);
        QFETCH(QString, suppCode);
        AppDatabase app;
        paytest::seedCompany(app);
        addPayments(app);
        ScreenScript script;
        // Registered before runModal, because the handler runs while the dialog is open and its
        // click is what ends the modal call.
        script.onDialog<TCoyChequeListForm>([](TCoyChequeListForm &picker) {
            QCOMPARE(picker.windowTitle(), QStringLiteral("Cheques issued by : Kauri Joinery Ltd"));
            QFETCH(QStringList, shown);
            QCOMPARE(numbers(picker.DBGrid1), shown);
            picker.BitBtn2->click();
        });
        TCoyChequeListForm picker;
        picker.iCoyCode = 1;
        picker.sAcctNo = acctNo;
        picker.sSuppCode = suppCode;
        QCOMPARE(ui::runModal(&picker), int(ui::mrCancel));
    }

    void gridGoToAndSelect()
    {
        AppDatabase app;
        paytest::seedCompany(app);
        addPayments(app);
        ScreenScript script;
        script.onDialog<TCoyChequeListForm>([&script](TCoyChequeListForm &picker) {
            QCOMPARE(picker.DBGrid1->titles(),
                     (QStringList{"Cheque No/Payment", "Bank Account", "Supplier", "Date", "Cheque Amount", "Tax"}));
            QCOMPARE(picker.DBGrid1->rowTexts(1),
                     (QStringList{"30", "ANZ-" + paytest::kAnzAcct, "ACME", "02 June 2024", "115.00", "15.00"}));
            // No payment is numbered 0, yet the search lands on the first row without a beep. The
            // single beep counted after all three searches belongs to 404.
            picker.PayNoEdit->setText(QStringLiteral("0"));
            picker.GoToBtn->click();
            QCOMPARE(picker.DBGrid1->currentRow(), 0);
            picker.PayNoEdit->setText(QStringLiteral("31"));
            picker.GoToBtn->click();
            QCOMPARE(picker.DBGrid1->currentRow(), 2);
            picker.PayNoEdit->setText(QStringLiteral("404"));
            picker.GoToBtn->click();
            QCOMPARE(picker.DBGrid1->currentRow(), 2);  // no such payment: it stays, with a beep
            QCOMPARE(script.beeps(), 1);
            picker.BitBtn1->click();
        });
        TCoyChequeListForm picker;
        picker.iCoyCode = 1;
        QCOMPARE(ui::runModal(&picker), int(ui::mrOk));
        // The chosen number outlives the dialog in sNoHolder, where the opener reads it after
        // mrOk.
        QCOMPARE(picker.sNoHolder, QStringLiteral("31"));
        QCOMPARE(picker.placementSection(), QStringLiteral("CoyChequeListForm"));
    }
};

TV_TEST_CLASS(TestChequeList)
#include "tst_chequelist.moc"
