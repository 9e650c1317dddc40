// The shared pickers of accounts and departments and the ledger-account editor, driven as their
// openers drive them: fields set, run through the modal runner, a row chosen, Select pressed.

#include "AppDatabase.h"
#include "ScreenScript.h"
#include "TestMain.h"

#include "company/AcctsList.h"
#include "company/DeptAcctList.h"
#include "company/DeptView.h"
#include "company/LQCashAccount.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Grid.h"

#include <QTest>

using tvtest::AppDatabase;
using tvtest::ScreenScript;

namespace {

// Seeds two companies. Company 1 gets departments Shop and Cafe and accounts 610, 400 and 500,
// inserted out of code order so that a sorted list can be told from one in insertion order.
// Company 2's department and account must stay out of company 1's lists.
void addAccounts(AppDatabase &app)
{
    app.insert("LQCOY", {{"COYCODE", 1}, {"BRANCH", 1}, {"LINKCODE", "1-1"}, {"DEPTCODE", "SHOP"}, {"BUSNAME", "Shop"}});
    app.insert("LQCOY", {{"COYCODE", 1}, {"BRANCH", 2}, {"LINKCODE", "1-2"}, {"DEPTCODE", "CAFE"}, {"BUSNAME", "Cafe"}});
    app.insert("LQCOY", {{"COYCODE", 2}, {"BRANCH", 1}, {"LINKCODE", "2-1"}, {"DEPTCODE", "OTHER"}});
    // FULLCODE is the link code, a dash and the account code. Link code "0" stands for an account
    // of no department, giving "0-610", while Cafe's link "1-2" gives "1-2-500".
    app.insert("LQACCDET", {{"COYCODE", "1"}, {"ACCTCODE", "610"}, {"DESCR", "Rent"}, {"TYPECODE", "EXP"},
                            {"LINKCODE", "0"}, {"FULLCODE", "0-610"}});
    app.insert("LQACCDET", {{"COYCODE", "1"}, {"ACCTCODE", "400"}, {"DESCR", "Sales"}, {"TYPECODE", "INC"},
                            {"LINKCODE", "1-1"}, {"FULLCODE", "1-1-400"}});
    app.insert("LQACCDET", {{"COYCODE", "1"}, {"ACCTCODE", "500"}, {"DESCR", "Purchases"}, {"TYPECODE", "EXP"},
                            {"LINKCODE", "1-2"}, {"FULLCODE", "1-2-500"}});
    app.insert("LQACCDET", {{"COYCODE", "2"}, {"ACCTCODE", "100"}, {"DESCR", "Other company"}, {"TYPECODE", "INC"},
                            {"LINKCODE", "0"}, {"FULLCODE", "0-100"}});
}

// Reads the cells as shown, from the top row down, so one comparison checks both which rows are
// listed and their order. A grid without rows gives an empty list.
QStringList column(const ui::Grid *grid, int col)
{
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r)
        out << grid->cellText(r, col);
    return out;
}

}  // namespace

// Each test builds its own AppDatabase, so rows added in one do not reach another. A slot ending
// in _data supplies the rows for the slot of the same name. The class is declared in a .cpp file,
// which is why the moc output is included at the end.
class TestPickers : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void accountsListEveryAccountWhateverTheType_data()
    {
        QTest::addColumn<QString>("tranType");
        QTest::newRow("EXP") << "EXP";
        QTest::newRow("INC") << "INC";
        QTest::newRow("BOTH") << "BOTH";
    }

    // The handler is registered before runModal, which does not return until the picker closes.
    // The handler works the open picker, and the results are then read from the picker's fields.
    // All three types expect the same codes, so sTranType does not filter this list.
    void accountsListEveryAccountWhateverTheType()
    {
        QFETCH(QString, tranType);
        AppDatabase app;
        addAccounts(app);
        ScreenScript script;
        script.onDialog<TAcctsListForm>([](TAcctsListForm &picker) {
            QCOMPARE(picker.windowTitle(), QStringLiteral("View/Select Ledger Accounts"));
            QCOMPARE(column(picker.DBGrid1, 0), (QStringList{"400", "500", "610"}));
            // A click on the title of column 1 reorders the rows from 400, 500, 610 to 610, 500,
            // 400.
            picker.DBGrid1->clickTitle(1);
            QCOMPARE(column(picker.DBGrid1, 0), (QStringList{"610", "500", "400"}));
            // Rows count from zero, so row 1 is account 500, the code expected in CodeHolder after
            // the run.
            picker.DBGrid1->setCurrentRow(1);
            picker.BitBtn1->click();
        });
        TAcctsListForm picker;
        picker.iCoyCode = 1;
        picker.sTranType = tranType;
        QCOMPARE(ui::runModal(&picker), int(ui::mrOk));
        QVERIFY(picker.bSelected);
        QCOMPARE(picker.CodeHolder, QStringLiteral("500"));
        QVERIFY(script.texts().isEmpty());
    }

    void accountsSelectOffAndClose()
    {
        AppDatabase app;
        addAccounts(app);
        ScreenScript script;
        script.onDialog<TAcctsListForm>([](TAcctsListForm &picker) {
            QVERIFY(!picker.BitBtn1->isEnabled());  // the opener only lets the user look
            // A disabled button ignores click(), so the picker has to be still open on the next
            // line. Only BitBtn2 then ends the run.
            picker.BitBtn1->click();
            QVERIFY(picker.isVisible());
            picker.BitBtn2->click();
        });
        TAcctsListForm picker;
        picker.iCoyCode = 1;
        // Switched off before the run. The picker fills its list on opening and must not enable
        // the button again just because there are rows to choose.
        picker.BitBtn1->setEnabled(false);
        QCOMPARE(ui::runModal(&picker), int(ui::mrCancel));
        QVERIFY(!picker.bSelected);
        QCOMPARE(picker.CodeHolder, QString());
    }

    // Runs three pickers that each find nothing to list. Each must explain why, keep Select
    // disabled and end as cancelled. The handlers only look and press nothing.
    void emptyListsSayWhyAndOfferNoSelect()
    {
        AppDatabase app;
        addAccounts(app);
        ScreenScript script;
        // Handlers are matched by form type, so all three can be registered before the first
        // picker runs.
        script.onDialog<TAcctsListForm>([](TAcctsListForm &p) { QVERIFY(!p.BitBtn1->isEnabled()); });
        script.onDialog<TDeptAcctListForm>([](TDeptAcctListForm &p) { QVERIFY(!p.BitBtn1->isEnabled()); });
        script.onDialog<TDeptViewForm>([](TDeptViewForm &p) { QVERIFY(!p.BitBtn1->isEnabled()); });
        TAcctsListForm accounts;
        // The seeded rows belong to companies 1 and 2, so company 3 has neither accounts nor
        // departments.
        accounts.iCoyCode = 3;
        QCOMPARE(ui::runModal(&accounts), int(ui::mrCancel));
        TDeptAcctListForm typed;
        typed.iCoycode = 2;
        typed.sTypeCode = QStringLiteral("EXP");  // company 2 has only an income account
        QCOMPARE(ui::runModal(&typed), int(ui::mrCancel));
        TDeptViewForm departments;
        departments.iCoyCode = 3;
        QCOMPARE(ui::runModal(&departments), int(ui::mrCancel));

        // The texts follow the order of the three runs. The two account pickers word their message
        // differently, so they cannot be swapped.
        QCOMPARE(script.texts(), (QStringList{"No ledger accounts set up.", "No accounts set up for this company",
                                              "No departments set up for this company"}));
        for (const tvtest::ShownMessage &m : script.messages()) {
            QCOMPARE(m.kind, ui::MsgKind::Error);
            QCOMPARE(m.beeps, 1);
        }
    }

    void accountsOfOneType_data()
    {
        QTest::addColumn<QString>("typeCode");
        QTest::addColumn<QStringList>("codes");
        // BOTH lifts the type filter. INC leaves 400 alone, and EXP leaves 500 and 610, in code
        // order.
        QTest::newRow("BOTH") << "BOTH" << QStringList{"400", "500", "610"};
        QTest::newRow("INC") << "INC" << QStringList{"400"};
        QTest::newRow("EXP") << "EXP" << QStringList{"500", "610"};
    }

    // The link code is set to Cafe's, yet accounts of Shop and of the company itself are still
    // expected, so sLinkCode does not narrow the list. The title set by the opener must survive
    // the run.
    void accountsOfOneType()
    {
        QFETCH(QString, typeCode);
        QFETCH(QStringList, codes);
        AppDatabase app;
        addAccounts(app);
        ScreenScript script;
        script.onDialog<TDeptAcctListForm>([&](TDeptAcctListForm &picker) {
            QCOMPARE(picker.windowTitle(), QStringLiteral("Select/View accounts of Cafe"));
            QCOMPARE(column(picker.DBGrid1, 0), codes);
            // Picks the last row whatever the length of the list: three codes give row 2 and
            // account 610, one code gives row 0 and account 400.
            picker.DBGrid1->setCurrentRow(int(codes.size()) - 1);
            picker.BitBtn1->click();
        });
        TDeptAcctListForm picker;
        picker.iCoycode = 1;
        picker.sTypeCode = typeCode;
        picker.sLinkCode = QStringLiteral("1-2");
        picker.setWindowTitle(QStringLiteral("Select/View accounts of Cafe"));
        QCOMPARE(ui::runModal(&picker), int(ui::mrOk));
        QCOMPARE(picker.CodeHolder, codes.last());
    }

    // The type is checked again when Select is pressed, against the value sTypeCode has at that
    // moment and not the one the list was read with.
    void accountOfTheWrongTypeIsRefused()
    {
        AppDatabase app;
        addAccounts(app);
        ScreenScript script;
        script.onDialog<TDeptAcctListForm>([&](TDeptAcctListForm &picker) {
            // The opener's type changes after the list was read: the row on show is an expense.
            picker.sTypeCode = QStringLiteral("INC");
            picker.BitBtn1->click();
            QVERIFY(picker.isVisible());
            QVERIFY(!picker.bSelected);
            QCOMPARE(script.lastText(),
                     QStringLiteral("Account type does not match the required type. Eg Client invoice = income"));
            // The refused Select left the picker open, so it has to be closed here for runModal to
            // return.
            picker.BitBtn2->click();
        });
        TDeptAcctListForm picker;
        picker.iCoycode = 1;
        picker.sTypeCode = QStringLiteral("EXP");
        QCOMPARE(ui::runModal(&picker), int(ui::mrCancel));
        QCOMPARE(picker.CodeHolder, QString());
    }

    // Starts without any accounts, adds one through the editor opened from the picker, and selects
    // it in the same run.
    void newAccountFromTheTypedList()
    {
        AppDatabase app;
        ScreenScript script;
        script.onDialog<TDeptAcctListForm>([&](TDeptAcctListForm &picker) {
            QCOMPARE(picker.DBGrid1->rowCount(), 0);
            // Registered before BitBtn3 is pressed, because that click opens the editor and comes
            // back only once the editor has closed.
            script.onDialog<TLQCashAccountForm>([](TLQCashAccountForm &editor) {
                QCOMPARE(editor.iCoyCode, 1);
                QTest::keyClicks(editor.AcctCodeEdit, QStringLiteral("720"));
                QTest::keyClicks(editor.DescrEdit, QStringLiteral("Power"));
                // Index 1 has to be the expense type, as the picker lists only EXP accounts and
                // must show 720 afterwards.
                editor.TypeCombo->setCurrentIndex(1);
                editor.BitBtn1->click();
            });
            picker.BitBtn3->click();
            // The picker reads its list again after the editor closes and enables Select now that
            // there is a row.
            QCOMPARE(column(picker.DBGrid1, 0), QStringList{"720"});
            QVERIFY(picker.BitBtn1->isEnabled());
            picker.BitBtn1->click();
        });
        TDeptAcctListForm picker;
        picker.iCoycode = 1;
        picker.sTypeCode = QStringLiteral("EXP");
        QCOMPARE(ui::runModal(&picker), int(ui::mrOk));
        QCOMPARE(picker.CodeHolder, QStringLiteral("720"));
        // The message comes once, when the picker opens on an empty list, and is not repeated
        // after the account is added.
        QCOMPARE(script.texts(), QStringList{"No accounts set up for this company"});
        // No department was chosen in the editor, so the account is stored at company level with
        // link code "0".
        QCOMPARE(app.value("LQACCDET", "FULLCODE", "ACCTCODE = '720'").toString(), QStringLiteral("0-720"));
    }

    // Departments are listed by code, so CAFE comes before SHOP although Shop was inserted first,
    // and company 2's OTHER is left out. The picker hands back the link code as well as the
    // department code.
    void departmentPicker()
    {
        AppDatabase app;
        addAccounts(app);
        ScreenScript script;
        script.onDialog<TDeptViewForm>([](TDeptViewForm &picker) {
            QCOMPARE(column(picker.DBGrid1, 0), (QStringList{"CAFE", "SHOP"}));
            picker.DBGrid1->setCurrentRow(1);
            picker.BitBtn1->click();
        });
        TDeptViewForm picker;
        picker.iCoyCode = 1;
        QCOMPARE(ui::runModal(&picker), int(ui::mrOk));
        QVERIFY(picker.bSelected);
        QCOMPARE(picker.CodeHolder, QStringLiteral("SHOP"));
        QCOMPARE(picker.sLinkCode, QStringLiteral("1-1"));
    }

    // Takes a new account through a department pick, a duplicate code, a refused close and a save,
    // all in one editor run. The handler for the department picker is in place before the editor
    // opens it.
    void accountEditorAddsWithPickedDepartment()
    {
        AppDatabase app;
        addAccounts(app);
        ScreenScript script;
        script.onDialog<TDeptViewForm>([](TDeptViewForm &picker) {
            picker.DBGrid1->setCurrentRow(0);  // CAFE
            picker.BitBtn1->click();
        });
        script.onDialog<TLQCashAccountForm>([&](TLQCashAccountForm &editor) {
            QCOMPARE(editor.windowTitle(), QStringLiteral("New ledger account"));
            QCOMPARE(editor.DeptNameLabel->text(), TLQCashAccountForm::companyLevelText());
            // The allocation percentage can be entered only once the domestic box is ticked, as
            // checked further down.
            QVERIFY(!editor.AllocPerEdit->isEnabled());
            editor.SpeedButton1->click();
            QCOMPARE(editor.DeptEdit->text(), QStringLiteral("CAFE"));
            QCOMPARE(editor.DeptNameLabel->text(), QStringLiteral("Cafe"));
            // The code is taken by the company's rent account: refused, the editor stays open.
            QTest::keyClicks(editor.AcctCodeEdit, QStringLiteral("610"));
            // With Cafe picked the full code would be 1-2-610, which differs from the rent
            // account's 0-610. The refusal shows that the account code must be unique within the
            // company and not just within a department.
            editor.BitBtn1->click();
            QVERIFY(editor.isVisible());
            QCOMPARE(script.lastText(), company::duplicateAccountText());
            // The close box is refused while the account is unsaved.
            editor.close();
            QVERIFY(editor.isVisible());
            QCOMPARE(script.lastText(), QStringLiteral("Must save or cancel before exiting!"));
            // setText replaces the refused 610, whereas typed keys would be added to it.
            editor.AcctCodeEdit->setText(QStringLiteral("615"));
            editor.DomesticCheck->setChecked(true);
            QVERIFY(editor.AllocPerEdit->isEnabled());
            QTest::keyClicks(editor.AllocPerEdit, QStringLiteral("25"));
            // Only the short code is entered. The editor finds the account and stores its full
            // code, 0-610, in DOMFULLCOD.
            editor.DomAcctEdit->setText(QStringLiteral("610"));
            // F4 saves and closes the editor just as the save button would, and the mrOk result
            // below depends on it.
            QTest::keyClick(editor.AcctCodeEdit, Qt::Key_F4);
        });
        TLQCashAccountForm editor;
        editor.iCoyCode = 1;
        QCOMPARE(ui::runModal(&editor), int(ui::mrOk));
        QVERIFY(editor.bNewAcct);
        // value(0) gives an empty map when no row matches, so a failed save shows up as a failed
        // comparison and not as a read past the end.
        const QVariantMap row = app.rows("LQACCDET", "ACCTCODE = '615'").value(0);
        // Cafe's link code 1-2 joined to 615.
        QCOMPARE(row.value("FULLCODE").toString(), QStringLiteral("1-2-615"));
        QCOMPARE(row.value("ALLOCPER").toLongLong(), 25);
        QCOMPARE(row.value("DOMFULLCOD").toString(), QStringLiteral("0-610"));
        QCOMPARE(row.value("TYPECODE").toString(), QStringLiteral("EXP"));  // a new account is an expense unless chosen
    }

    // Setting sFullCode before the run makes the editor load that account, where an empty one
    // makes it start a new account.
    void accountEditorChangesAnAccount()
    {
        AppDatabase app;
        addAccounts(app);
        ScreenScript script;
        script.onDialog<TLQCashAccountForm>([](TLQCashAccountForm &editor) {
            QCOMPARE(editor.windowTitle(), QStringLiteral("Edit ledger account"));
            QCOMPARE(editor.AcctCodeEdit->text(), QStringLiteral("500"));
            QCOMPARE(editor.DeptEdit->text(), QStringLiteral("CAFE"));
            QCOMPARE(editor.TypeCombo->currentText(), QStringLiteral("Expense"));
            editor.DescrEdit->setText(QStringLiteral("Cafe purchases"));
            editor.BitBtn1->click();
        });
        TLQCashAccountForm editor;
        editor.iCoyCode = 1;
        editor.sFullCode = QStringLiteral("1-2-500");
        QCOMPARE(ui::runModal(&editor), int(ui::mrOk));
        QVERIFY(!editor.bNewAcct);
        QCOMPARE(app.value("LQACCDET", "DESCR", "FULLCODE = '1-2-500'").toString(), QStringLiteral("Cafe purchases"));
        // Still the four seeded accounts: the save changed the row in place and added none.
        QCOMPARE(app.count("LQACCDET"), 4);

        // Cancel leaves the account as it was.
        script.onDialog<TLQCashAccountForm>([](TLQCashAccountForm &e) {
            e.DescrEdit->setText(QStringLiteral("Changed"));
            e.BitBtn2->click();
        });
        // A fresh form loads the description saved by the first run, and that text must still be
        // stored after the cancel.
        TLQCashAccountForm again;
        again.iCoyCode = 1;
        again.sFullCode = QStringLiteral("1-2-500");
        QCOMPARE(ui::runModal(&again), int(ui::mrCancel));
        QCOMPARE(app.value("LQACCDET", "DESCR", "FULLCODE = '1-2-500'").toString(), QStringLiteral("Cafe purchases"));
    }
};

TV_TEST_CLASS(TestPickers)
#include "tst_pickers.moc"
