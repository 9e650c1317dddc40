// The bank-account picker, driven as its openers drive it.

#include "BankingFixture.h"
#include "ScreenScript.h"
#include "TestMain.h"

#include "banking/AcctSel.h"
#include "platform/ui/Grid.h"

#include <QTest>

using namespace bankingtest;

// Each test registers its dialog handler before runModal, because runModal does not return until
// the picker has closed; what the picker chose is read from its fields afterwards.
class TestAcctSel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Both rows choose the same account; useBankLink decides which of its two identifiers
    // CodeHolder returns.
    void picksTheAccountNumberOrItsLink_data()
    {
        QTest::addColumn<bool>("useBankLink");
        QTest::addColumn<QString>("code");
        QTest::newRow("account number") << false << kAsbAcct;
        QTest::newRow("bank link") << true << kAsbLink;
    }

    void picksTheAccountNumberOrItsLink()
    {
        QFETCH(bool, useBankLink);
        QFETCH(QString, code);
        tvtest::AppDatabase app;
        seedCompany(app);
        // A third account under company 2, which the row count of 2 in the picker proves is
        // filtered out.
        app.insert(QStringLiteral("LQBNKACT"), {{"COYCODE", "2"}, {"ACCTNO", "99-other"}, {"BANKCODE", "BNZ"}});
        tvtest::ScreenScript script;
        script.onDialog<TAcctSelForm>([](TAcctSelForm &picker) {
            QCOMPARE(picker.windowTitle(), QStringLiteral("View/Select Bank Accounts"));
            QCOMPARE(picker.DBGrid1->rowCount(), 2);  // this company's accounts only
            QCOMPARE(picker.DBGrid1->rowTexts(0), (QStringList{"ANZ", kAnzAcct, "Cheque account"}));
            QCOMPARE(picker.DBGrid1->rowTexts(1), (QStringList{"ASB", kAsbAcct, "Savings"}));
            // Moves off the first row, so that the result cannot be right merely because row 0 was
            // current.
            picker.DBGrid1->setCurrentRow(1);
            picker.BitBtn1->click();
        });
        TAcctSelForm picker;
        // The company and the kind of code are set before the dialog is shown, since the list
        // depends on them.
        picker.sCoyCode = QStringLiteral("1");
        picker.bUseBankLink = useBankLink;
        QCOMPARE(ui::runModal(&picker), int(ui::mrOk));
        QVERIFY(picker.bSelected);
        QCOMPARE(picker.CodeHolder, code);
        QCOMPARE(picker.sBankCode, QStringLiteral("ASB"));
    }

    void lookingOnlyReturnsNothing()
    {
        tvtest::AppDatabase app;
        seedCompany(app);
        tvtest::ScreenScript script;
        script.onDialog<TAcctSelForm>([](TAcctSelForm &picker) {
            // The signal is emitted directly; if the double click still selected, the picker would
            // close and the visibility check would fail.
            Q_EMIT picker.DBGrid1->rowDoubleClicked(0);  // Select is off: a double click does nothing
            QVERIFY(picker.isVisible());
            picker.BitBtn2->click();
        });
        TAcctSelForm picker;
        picker.sCoyCode = QStringLiteral("1");
        // An opener that only wants to show the accounts switches Select off before running the
        // dialog.
        picker.BitBtn1->setEnabled(false);
        QCOMPARE(ui::runModal(&picker), int(ui::mrCancel));
        QVERIFY(!picker.bSelected);
        QVERIFY(picker.CodeHolder.isEmpty());
    }

    void aCompanyWithoutAccountsIsTold()
    {
        // No seedCompany here: the bank account table stays empty, which is what brings up the
        // message.
        tvtest::AppDatabase app;
        tvtest::ScreenScript script;
        script.onDialog<TAcctSelForm>([](TAcctSelForm &picker) { QVERIFY(!picker.BitBtn1->isEnabled()); });
        TAcctSelForm picker;
        picker.sCoyCode = QStringLiteral("1");
        QCOMPARE(ui::runModal(&picker), int(ui::mrCancel));
        QCOMPARE(script.texts(), QStringList{QStringLiteral("No bank accounts set up for this company")});
        QCOMPARE(script.messages().at(0).beeps, 1);
    }
};

TV_TEST_CLASS(TestAcctSel)
#include "tst_acctsel.moc"
