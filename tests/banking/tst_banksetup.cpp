// Bank names and bank accounts: the save and delete rules, and their maintenance windows
// driven as a user drives them.

#include "BankingFixture.h"
#include "ScreenScript.h"
#include "TestMain.h"

#include "banking/BankSetup.h"
#include "banking/LQBankAcct.h"
#include "banking/LQBankNames.h"
#include "company/DeptView.h"
#include "payments/LQChqEnt.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Navigator.h"

#include <QDir>
#include <QTest>

using namespace bankingtest;

namespace {

// Checks the rules for bank accounts and bank names at two levels: the earlier tests call the save
// and delete functions directly, and the last two work the account window with keys and clicks.
// Each test creates its own database and seeds it first, so none relies on rows left by another.
// The direct tests look at the returned message as well as at the stored rows. In the window tests
// a dialog's handler is registered before the click that opens the dialog, because it has to be in
// place while that click is handled.
banking::BankAccountDetails details()
{
    banking::BankAccountDetails a;
    a.coyCode = 1;
    a.bankCode = QStringLiteral("ASB");
    a.acctNo = QStringLiteral("12-3001-0000001-00");
    a.desc = QStringLiteral("Business online");
    a.startDate = QDate(2024, 4, 1);
    a.openBal = 250.0;
    return a;
}

}  // namespace

class TestBankSetup : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Rows start from a good account and change one thing at a time, so a refusal can only come
    // from that change. An empty problem means that the save must succeed.
    void accountProblems_data()
    {
        QTest::addColumn<QString>("bankCode");
        QTest::addColumn<QString>("acctNo");
        QTest::addColumn<QString>("deptCode");  // non-empty: a department account
        QTest::addColumn<double>("odAmount");
        QTest::addColumn<QString>("problem");
        QTest::newRow("good") << "ASB" << "12-3001" << "" << 0.0 << "";
        QTest::newRow("bank not on file") << "KIWI" << "12-3001" << "" << 0.0 << "Cannot find this bank!";
        // Two spaces, not an empty string: a number made of blanks counts as no number.
        QTest::newRow("no number") << "ASB" << "  " << "" << 0.0 << "Enter the account number.";
        // The number belongs to the seeded ANZ account but is tried under ASB: it must be unique
        // within the company, whatever the bank.
        QTest::newRow("number in use") << "ASB" << kAnzAcct << "" << 0.0
                                       << "This account number is already set up for this company.";
        QTest::newRow("department on file") << "ASB" << "12-3001" << "EXPORT" << 0.0 << "";
        QTest::newRow("department missing") << "ASB" << "12-3001" << "RETAIL" << 0.0 << "Department Code does not exist!";
        // A limit of zero passes in the rows above, so the refusal starts below it.
        QTest::newRow("negative limit") << "ASB" << "12-3001" << "" << -1.0 << "The overdraft limit cannot be negative.";
    }

    // Overlays the row on details() and saves it as a new account, then checks the result, the
    // message and the row count together.
    void accountProblems()
    {
        QFETCH(QString, bankCode);
        QFETCH(QString, acctNo);
        QFETCH(QString, deptCode);
        QFETCH(double, odAmount);
        QFETCH(QString, problem);
        tvtest::AppDatabase app;
        seedCompany(app);
        banking::BankAccountDetails a = details();
        a.bankCode = bankCode;
        a.acctNo = acctNo;
        // A department code in the row is what makes this a department account: EXPORT gives true,
        // an empty code gives false.
        a.brAlloc = !deptCode.isEmpty();
        a.deptCode = deptCode;
        // Overdraft is allowed for all the rows, so the limit is tested as one that is in force.
        a.allowOd = true;
        a.odAmount = odAmount;
        // Zero asks for a new record; a successful save writes the new record number back through
        // the pointer.
        qint64 recNo = 0;
        QString message;
        // The expected result is derived from the text: an empty problem expects true, any other
        // expects false. On success the message must be empty too.
        QCOMPARE(banking::saveBankAccount(app.database(), a, &recNo, &message), problem.isEmpty());
        QCOMPARE(message, problem);
        // The seed holds two accounts: a save makes three, a refusal leaves two.
        QCOMPARE(app.count(QStringLiteral("LQBNKACT")), problem.isEmpty() ? 3 : 2);
    }

    // Saves a department account, then saves the same record again as a company account, and
    // checks the columns that the save works out for itself both times.
    void savedAccountCarriesItsKeys()
    {
        tvtest::AppDatabase app;
        seedCompany(app);
        banking::BankAccountDetails a = details();
        a.isDefault = true;
        a.brAlloc = true;
        a.deptCode = QStringLiteral("EXPORT");
        qint64 recNo = 0;
        QString message;
        QVERIFY2(banking::saveBankAccount(app.database(), a, &recNo, &message), qPrintable(message));
        // Taking element 0 needs a row to be there, which the successful save above ensures.
        const QVariantMap row = app.rows(QStringLiteral("LQBNKACT"), QStringLiteral("rowid = ?"), {recNo})[0];
        QCOMPARE(row["COYCODE"].toString(), QStringLiteral("1"));
        // Company, bank code and account number joined by hyphens: 1, ASB and 12-3001-0000001-00.
        QCOMPARE(row["BANKLINK"].toString(), QStringLiteral("1-ASB-12-3001-0000001-00"));
        // Company 1 and department number 2; the same 2 is stored on its own in BRANCH.
        QCOMPARE(row["LINKCODE"].toString(), QStringLiteral("1-2"));
        QCOMPARE(row["BRANCH"].toInt(), 2);
        // Not among the details set above, so the save has to supply it.
        QCOMPARE(row["BUSCODE"].toString(), QStringLiteral("HARB"));
        QCOMPARE(row["CURRBAL"].toDouble(), 250.0);  // a new account starts at its statement balance
        QCOMPARE(row["DEFAULT"].toInt(), 1);
        // One default per company.
        QCOMPARE(app.value("LQBNKACT", "DEFAULT", "BANKLINK = ?", {kAnzLink}).toInt(), 0);

        // A company account carries the company number as its link; a new statement balance
        // moves the current balance by the difference.
        app.update(QStringLiteral("LQBNKACT"), QStringLiteral("rowid = ?"), {recNo}, {{"CURRBAL", 300.0}});
        // deptCode still holds EXPORT: the flag alone decides that this is now a company account.
        a.brAlloc = false;
        a.openBal = 200.0;
        // recNo still holds the saved record, so this is an edit and the count at the end stays at
        // three.
        QVERIFY(banking::saveBankAccount(app.database(), a, &recNo, &message));
        QCOMPARE(app.value("LQBNKACT", "LINKCODE", "rowid = ?", {recNo}).toString(), QStringLiteral("1"));
        QCOMPARE(app.value("LQBNKACT", "BRANCH", "rowid = ?", {recNo}).toInt(), 0);
        // The statement balance went from 250 to 200, a change of -50, and the current balance had
        // been set to 300: 300 - 50 = 250. Overwriting it with the statement balance would give
        // 200 and lose the 50 moved in between.
        QCOMPARE(app.value("LQBNKACT", "CURRBAL", "rowid = ?", {recNo}).toDouble(), 250.0);
        QCOMPARE(app.count(QStringLiteral("LQBNKACT")), 3);
    }

    // One cheque header is enough to block the delete, with no row added to LQBNKTR.
    void accountWithTransactionsKeepsItsNumber()
    {
        tvtest::AppDatabase app;
        seedCompany(app);
        const qint64 anz = recNoOf(app, "LQBNKACT", "BANKLINK = ?", {kAnzLink});
        // The header names the account by company and account number and is given no BANKLINK, so
        // the delete has to find it by those two.
        app.insert(QStringLiteral("LQCHHDR"), {{"COYCODE", "1"}, {"ACCTCODE", kAnzAcct}, {"TRANNUM", 7}});
        QString message;
        QVERIFY(!banking::deleteBankAccount(app.database(), anz, &message));
        QCOMPARE(message, QStringLiteral("This bank account has transactions and cannot be deleted."));
    }

    // The counterpart with a row in LQBNKTR instead of a cheque header: the account's number is
    // then fixed, while its description may still change.
    void accountWithBankRowsKeepsItsBankAndNumber()
    {
        tvtest::AppDatabase fresh;
        seedCompany(fresh);
        QString message;
        const qint64 asb = recNoOf(fresh, "LQBNKACT", "BANKLINK = ?", {kAsbLink});
        fresh.insert(QStringLiteral("LQBNKTR"), {{"COYCODE", 1}, {"BANKLINK", kAsbLink}, {"AMOUNT", 5.0}});
        banking::BankAccountDetails a = banking::BankAccountDetails{};
        a.coyCode = 1;
        a.bankCode = QStringLiteral("ASB");
        // The bank stays ASB and only the number differs, which is enough for a refusal.
        a.acctNo = QStringLiteral("12-9999");
        qint64 recNo = asb;
        QVERIFY(!banking::saveBankAccount(fresh.database(), a, &recNo, &message));
        QCOMPARE(message, QStringLiteral("This account has transactions: its bank and number cannot be changed."));
        // With the stored number back in place the same details are accepted, as neither bank nor
        // number changes.
        a.acctNo = kAsbAcct;
        a.desc = QStringLiteral("Renamed");
        QVERIFY(banking::saveBankAccount(fresh.database(), a, &recNo, &message));
        QCOMPARE(fresh.value("LQBNKACT", "DESC", "rowid = ?", {asb}).toString(), QStringLiteral("Renamed"));
        // Without rows of its own an account goes.
        fresh.update(QStringLiteral("LQBNKTR"), {}, {}, {{"BANKLINK", "elsewhere"}});
        // The row was moved to another link, not removed, so the delete goes through because no
        // row matches this account's BANKLINK, not because the table is empty.
        QVERIFY(banking::deleteBankAccount(fresh.database(), asb, &message));
    }

    // Takes a bank in use through the duplicate, delete and rename cases, then adds an unused bank
    // and deletes it. recNo tells the saves apart: zero adds, a record number edits.
    void bankNamesStayWhileAccountsUseThem()
    {
        tvtest::AppDatabase app;
        seedCompany(app);
        QString message;
        qint64 recNo = 0;
        QVERIFY(!banking::saveBankName(app.database(), QStringLiteral("ANZ"), QStringLiteral("Again"), &recNo, &message));
        QCOMPARE(message, QStringLiteral("This bank code is already on file."));
        QVERIFY(!banking::saveBankName(app.database(), QString(), QStringLiteral("Nameless"), &recNo, &message));
        QCOMPARE(message, QStringLiteral("Enter the bank code."));
        const qint64 anz = recNoOf(app, "LQBKHDR", "BANKCODE = 'ANZ'");
        QVERIFY(!banking::deleteBankName(app.database(), anz, &message));
        QCOMPARE(message, QStringLiteral("Bank accounts use this bank: it cannot be deleted."));
        recNo = anz;
        // Changing the code of a bank that accounts use is refused. Its name may change, and the
        // bank's own row does not count as a duplicate of its code.
        QVERIFY(!banking::saveBankName(app.database(), QStringLiteral("ANZNZ"), QStringLiteral("ANZ"), &recNo, &message));
        QVERIFY(banking::saveBankName(app.database(), QStringLiteral("ANZ"), QStringLiteral("ANZ New Zealand"), &recNo,
                                      &message));
        QCOMPARE(app.value("LQBKHDR", "BANKNAME", "rowid = ?", {anz}).toString(), QStringLiteral("ANZ New Zealand"));
        // Back to zero, or the next save would edit the ANZ record. That save returns the new
        // record's number, which the delete then uses.
        recNo = 0;
        QVERIFY(banking::saveBankName(app.database(), QStringLiteral("KIWI"), QStringLiteral("Kiwibank"), &recNo, &message));
        QVERIFY(banking::deleteBankName(app.database(), recNo, &message));
        QCOMPARE(app.count(QStringLiteral("LQBKHDR")), 2);
    }

    // Adds a bank from within the account window, uses it for a new department account, then tries
    // to give that account an unknown bank. F2 adds, F3 edits, F4 saves and F5 cancels.
    void maintenanceWindowAddsAnAccount()
    {
        tvtest::AppDatabase app;
        seedCompany(app);
        tvtest::ScreenScript script;
        // Handlers are found by dialog type, not by order: this one is registered first although
        // the bank window opens before it.
        script.onDialog<TDeptViewForm>([](TDeptViewForm &picker) {
            QVERIFY(picker.BitBtn1->isEnabled());
            picker.BitBtn1->click();
        });
        script.onDialog<TLQBankNamesForm>([](TLQBankNamesForm &banks) {
            QCOMPARE(banks.windowTitle(), QStringLiteral("Banks"));
            QTest::keyClick(banks.DBGrid1, Qt::Key_F2);
            QTest::keyClicks(banks.BankCodeEdit, QStringLiteral("KIWI"));
            QTest::keyClicks(banks.BankNameEdit, QStringLiteral("Kiwibank"));
            QTest::keyClick(banks.BankNameEdit, Qt::Key_F4);
            // Browsing shows that F4 saved the entry and did not leave it open.
            QCOMPARE(banks.mode(), TLQBankNamesForm::Mode::Browsing);
            banks.ExitBtn->click();
        });

        TLQBankAcctForm form;
        // Set before the window is shown, as its title and its list depend on the company.
        form.iCoyCode = 1;
        tvtest::showForm(form);
        QCOMPARE(form.windowTitle(), QStringLiteral("Bank accounts for : Harbour Traders"));
        QCOMPARE(form.AcctNoEdit->text(), kAnzAcct);
        QVERIFY(form.CurrBalLabel->text().endsWith(QStringLiteral("100.00")));
        form.DBNavigator1->press(ui::Navigator::Next);
        QCOMPARE(form.AcctNoEdit->text(), kAsbAcct);

        // The bank has to be on file before the account entry below can look up its name.
        form.BanksBtn->click();
        QTest::keyClick(form.AcctNoEdit, Qt::Key_F2);
        QCOMPARE(form.mode(), TLQBankAcctForm::Mode::Adding);
        QTest::keyClicks(form.BankCodeEdit, QStringLiteral("KIWI"));
        QCOMPARE(form.BankNameLabel->text(), QStringLiteral("Kiwibank"));
        QTest::keyClicks(form.AcctNoEdit, QStringLiteral("38-9000-0000001-00"));
        QTest::keyClicks(form.DescEdit, QStringLiteral("Export receipts"));
        form.BrAllocCheck->setChecked(true);
        form.DeptBtn->click();
        QCOMPARE(form.DeptCodeEdit->text(), QStringLiteral("EXPORT"));
        QCOMPARE(form.DeptLabel->text(), QStringLiteral("Export sales"));
        // setText replaces the whole field, where typed keys would add to the text already in it.
        form.OpenBalEdit->setText(QStringLiteral("1234.5"));

        form.close();  // refused while adding
        QVERIFY(form.isVisible());
        QCOMPARE(script.lastText(), QStringLiteral("Must save or cancel before exiting!"));

        QTest::keyClick(form.DescEdit, Qt::Key_F4);
        QCOMPARE(form.mode(), TLQBankAcctForm::Mode::Browsing);
        QCOMPARE(app.count(QStringLiteral("LQBNKACT")), 3);
        const QVariantMap row = app.rows(QStringLiteral("LQBNKACT"), QStringLiteral("BANKCODE = 'KIWI'"))[0];
        QCOMPARE(row["BANKLINK"].toString(), QStringLiteral("1-KIWI-38-9000-0000001-00"));
        QCOMPARE(row["LINKCODE"].toString(), QStringLiteral("1-2"));
        QCOMPARE(row["CURRBAL"].toDouble(), 1234.5);
        // After the save the window stands on the new account, so F3 below edits that one.
        QCOMPARE(form.AcctNoEdit->text(), QStringLiteral("38-9000-0000001-00"));

        // A bank that is not on file is refused with the payment window's words.
        QTest::keyClick(form.AcctNoEdit, Qt::Key_F3);
        // Cleared first, or the typed letters would be added to KIWI.
        form.BankCodeEdit->clear();
        QTest::keyClicks(form.BankCodeEdit, QStringLiteral("XYZ"));
        QCOMPARE(form.BankNameLabel->text(), QStringLiteral("Cannot find this bank!"));
        QTest::keyClick(form.DescEdit, Qt::Key_F4);
        QCOMPARE(script.lastText(), QStringLiteral("Cannot find this bank!"));
        // A refused save leaves the edit open, and F5 then puts the stored bank code back.
        QCOMPARE(form.mode(), TLQBankAcctForm::Mode::Editing);
        QTest::keyClick(form.DescEdit, Qt::Key_F5);
        QCOMPARE(form.BankCodeEdit->text(), QStringLiteral("KIWI"));

        form.close();
        QVERIFY(!form.isVisible());
        // Closing the window writes its size; the presence of Width is checked, not its value.
        const ini::IniFile ini(QDir(app.programFolder()).filePath(QStringLiteral("KDWCash.ini")));
        QVERIFY(ini.valueExists(QStringLiteral("LQBankAcctForm"), QStringLiteral("Width")));
    }

    // Opens the payment window from the account window to total the old cheques, and checks that
    // the account's current balance is settled from that total.
    void openingBalanceChequesSettleTheBalance()
    {
        tvtest::AppDatabase app;
        seedCompany(app);
        // Two cheques written before the statement balance, entered in the payment window with
        // their bank transactions; one deposit since.
        for (int n : {501, 502}) {
            // The header holds the amount as positive and the bank row holds it as negative, under
            // the same number. These inserts leave CURRBAL at 100.00.
            app.insert(QStringLiteral("LQCHHDR"), {{"COYCODE", "1"}, {"ACCTCODE", kAnzAcct}, {"BANKCODE", "ANZ"},
                                                    {"TRANNUM", n}, {"CHEQUENO", QString::number(n)}, {"AMOUNT", 30.0},
                                                    {"PAYTYPE", "CHQ"}, {"TRANTYPE", "CHQ"}, {"CHQDATE", QDate(2024, 3, 30)}});
            app.insert(QStringLiteral("LQBNKTR"), {{"COYCODE", 1}, {"BANKLINK", kAnzLink}, {"TRANTYPE", "CHQ"},
                                                    {"TRANNUM", n}, {"AMOUNT", -30.0}});
        }
        app.insert(QStringLiteral("LQBNKTR"), {{"COYCODE", 1}, {"BANKLINK", kAnzLink}, {"TRANTYPE", "DEP"},
                                                {"TRANNUM", 11}, {"AMOUNT", 15.0}});
        tvtest::ScreenScript script;
        script.onDialog<TChqEntryForm>([](TChqEntryForm &payments) {
            QCOMPARE(payments.sActCoy, QStringLiteral("1"));
            QVERIFY(payments.bExportTotal);
            QCOMPARE(payments.sBankCode, QStringLiteral("ANZ"));
            QCOMPARE(payments.sBankAcct, kAnzAcct);
            QCOMPARE(payments.windowTitle(), QStringLiteral("Cheques not yet on the statement for : ") + kAnzAcct);
            payments.ExportBtn->click();
        });
        TLQBankAcctForm form;
        form.iCoyCode = 1;
        tvtest::showForm(form);
        QVERIFY(form.ChequesBtn->isEnabled());
        form.ChequesBtn->click();
        // The checks inside the handler run only if the dialog opened, so its name is verified
        // here.
        QCOMPARE(script.dialogsRun(), QStringList{QStringLiteral("TChqEntryForm")});
        // 100.00 at the start, less 60.00 of cheques, plus 15.00 deposited since.
        QCOMPARE(balanceOf(app, kAnzLink), 55.0);
        // The label follows without the window being opened again.
        QVERIFY(form.CurrBalLabel->text().endsWith(QStringLiteral("55.00")));
        form.close();
    }
};

TV_TEST_CLASS(TestBankSetup)
#include "tst_banksetup.moc"
