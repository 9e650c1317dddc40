// Recurring bank transactions: the rules an entry is saved by, and the window that keeps them
// and runs what is due.

#include "BankingFixture.h"
#include "ScreenScript.h"
#include "TestMain.h"

#include "banking/LQRecTran.h"
#include "banking/RecurringRuns.h"
#include "company/AcctsList.h"
#include "creditors/SupplierView.h"
#include "customers/ClientList.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Grid.h"

#include <QTest>

using namespace bankingtest;

namespace {

// Checks what saveRecurringEntry accepts and writes, then drives the recurring window through
// adding, running and deleting an entry. The entry built here is a valid withdrawal; the
// table-driven test spoils one field of it at a time, so a refusal has a single cause. The window
// tests work by keys and button clicks, and ScreenScript handlers play the user in the pickers
// that open. Each test makes and seeds its own database before it calls a routine or shows the
// window, which is handed just a company number.
banking::RecurringEntry rent()
{
    banking::RecurringEntry e;
    e.coyNo = 1;
    e.tranCode = QStringLiteral("RENT");
    e.bank = kAnzLink;
    e.acctCode = QStringLiteral("410");
    e.desc = QStringLiteral("Office rent");
    e.amount = 115.0;
    e.tranType = QStringLiteral("WD");
    e.suppCode = QStringLiteral("LANDLORD");
    // Filled in although the entry is a withdrawal: the save has to drop it, and the good case
    // looks for an empty CLIENTCODE in the saved row.
    e.clientCode = QStringLiteral("IGNORED");
    e.frequency = QStringLiteral("M");
    e.nextDate = QDate(2024, 5, 1);
    e.active = true;
    return e;
}

}  // namespace

class TestRecurring : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A row names the field to replace, its new text and the message expected; an empty message
    // means that the save must succeed.
    void entryProblems_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("problem");
        // An empty field name matches no branch of the test, so the entry is saved just as rent()
        // built it.
        QTest::newRow("good") << "" << "" << "";
        QTest::newRow("no code") << "code" << "" << "Enter the code of the recurring transaction.";
        QTest::newRow("code in use") << "code" << "LOAN" << "This code is already used by another recurring transaction.";
        QTest::newRow("no bank account") << "bank" << "1-XX-1" << "Cannot find this bank account!";
        QTest::newRow("no ledger account") << "acct" << "999" << "Cannot find this cash account!";
        // 410 in the unspoiled entry passes for the same withdrawal, so it is the account's type
        // that is refused here, not a missing account.
        QTest::newRow("income account on a withdrawal") << "acct" << "200"
                                                        << "The purpose account's type does not match the transaction type.";
        QTest::newRow("no amount") << "amount" << "0" << "Amount must be greater than 0!";
        // The codes that nextDueDate is tested with are W, F, M, Q and Y; a code outside them
        // gives no next date, so it must not be saved.
        QTest::newRow("unknown frequency") << "frequency" << "D" << "Choose how often the transaction recurs.";
    }

    void entryProblems()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, problem);
        tvtest::AppDatabase app;
        seedCompany(app);
        // This row is what makes LOAN a code in use; the other cases are not affected by it.
        app.insert(QStringLiteral("LQRECTR"), {{"COYNO", 1}, {"TRANCODE", "LOAN"}, {"TRANLINK", "1-LOAN"}});
        banking::RecurringEntry e = rent();
        if (field == "code")
            e.tranCode = value;
        else if (field == "bank")
            e.bank = value;
        else if (field == "acct")
            e.acctCode = value;
        else if (field == "amount")
            e.amount = value.toDouble();
        else if (field == "frequency")
            e.frequency = value;
        qint64 recNo = 0;
        QString message;
        // The return value and the message must agree: true goes with an empty message, false with
        // the reason.
        QCOMPARE(banking::saveRecurringEntry(app.database(), e, &recNo, &message), problem.isEmpty());
        QCOMPARE(message, problem);
        if (problem.isEmpty()) {
            // The filter on the code is needed because the table also holds the LOAN row.
            const QVariantMap row = app.rows(QStringLiteral("LQRECTR"), QStringLiteral("TRANCODE = 'RENT'"))[0];
            QCOMPARE(row["TRANLINK"].toString(), QStringLiteral("1-RENT"));
            QCOMPARE(row["BANK"].toString(), kAnzLink);
            // The entry carries only the bank link. The bank code and account number in the row
            // are filled in by the save.
            QCOMPARE(row["BANKCODE"].toString(), QStringLiteral("ANZ"));
            QCOMPARE(row["BANKACCT"].toString(), kAnzAcct);
            QCOMPARE(row["LINKCODE"].toString(), QStringLiteral("1"));
            QCOMPARE(row["SUPPCODE"].toString(), QStringLiteral("LANDLORD"));
            QCOMPARE(row["CLIENTCODE"].toString(), QString());  // a withdrawal has no customer
        }
    }

    // Takes one entry through its life: F2 starts it, F4 saves it, the run posts it twice and F6
    // deletes it. The steps build on each other, so their order matters.
    void windowKeepsAndRunsEntries()
    {
        tvtest::AppDatabase app;
        seedCompany(app);
        app.insert(QStringLiteral("LQSUPP"), {{"COYNO", 1}, {"SUPPCODE", "LANDLORD"}, {"SUPPCOY", "1-LANDLORD"},
                                               {"BUSNAME", "Harbour Properties"}});
        tvtest::ScreenScript script;
        // The handlers are registered before the buttons are clicked, because a picker opens and
        // has to be answered while the click is still being handled.
        script.onDialog<TAcctsListForm>([](TAcctsListForm &picker) {
            // The picker is told to offer expense accounts because the entry is a withdrawal.
            QCOMPARE(picker.sTranType, QStringLiteral("EXP"));
            // The row is found by its code, so the test does not depend on the order of the list.
            for (int r = 0; r < picker.DBGrid1->rowCount(); ++r)
                if (picker.DBGrid1->cellText(r, 0) == QStringLiteral("400"))
                    picker.DBGrid1->setCurrentRow(r);
            picker.BitBtn1->click();
        });
        script.onDialog<TSupplierViewForm>([](TSupplierViewForm &picker) {
            QCOMPARE(picker.windowTitle(), QStringLiteral("View/Select Suppliers for : Harbour Traders"));
            // Takes the supplier on which the picker opened, without moving the row.
            picker.BitBtn3->click();
        });

        TLQRecTranForm form;
        form.iCoyCode = 1;
        tvtest::showForm(form);
        QCOMPARE(form.windowTitle(), QStringLiteral("Recurring transactions for : Harbour Traders"));
        QTest::keyClick(form.DBGrid1, Qt::Key_F2);
        QVERIFY(!form.ClientBtn->isEnabled());  // a withdrawal has no customer
        QCOMPARE(form.AcctNoEdit->text(), kAnzAcct);  // the default account
        QTest::keyClicks(form.TranCodeEdit, QStringLiteral("RENT"));
        QTest::keyClicks(form.DescEdit, QStringLiteral("Office rent"));
        form.AcctBtn->click();
        QCOMPARE(form.AcctLabel->text(), QStringLiteral("Office expenses"));
        form.AmountEdit->setText(QStringLiteral("40"));
        form.SuppBtn->click();
        QCOMPARE(form.SuppCodeEdit->text(), QStringLiteral("LANDLORD"));
        form.FrequencyCombo->setCurrentText(QStringLiteral("Weekly"));
        form.NextDateEdit->setDate(QDate::currentDate().addDays(-8));  // due twice up to today
        // Closing in the middle of an edit is refused with a message, and the window stays in use:
        // the next key saves the entry.
        form.close();
        QCOMPARE(script.lastText(), QStringLiteral("Must save or cancel before exiting!"));
        QTest::keyClick(form.DescEdit, Qt::Key_F4);
        QCOMPARE(form.mode(), TLQRecTranForm::Mode::Browsing);
        // WD was not chosen in this test; it is the type a new entry starts with. The code 400
        // came from the picker.
        QCOMPARE(form.DBGrid1->rowTexts(0).mid(0, 6),
                 (QStringList{"RENT", "Office rent", "400", "WD", "40.00", "Weekly"}));

        // 100.00 pays two runs of 40.00.
        form.RunDueBtn->click();
        QCOMPARE(script.lastText(), QStringLiteral("2 recurring transactions posted."));
        // SOURCE AP marks the bank rows that a recurring run wrote.
        QCOMPARE(app.count(QStringLiteral("LQBNKTR"), QStringLiteral("SOURCE = 'AP'")), 2);
        QCOMPARE(balanceOf(app, kAnzLink), 20.0);
        // The runs fell 8 days ago and 1 day ago, and each moved the date on by 7 days: -8 + 7 + 7
        // = 6.
        QCOMPARE(form.NextDateEdit->date(), QDate::currentDate().addDays(6));

        // The answer is set first because the question comes up while F6 is being handled.
        script.answer(QStringLiteral("Delete record?"), ui::Answer::Yes);
        QTest::keyClick(form.DBGrid1, Qt::Key_F6);
        QCOMPARE(app.count(QStringLiteral("LQRECTR")), 0);
        // The deleted entry was the last one, so there is nothing left to edit.
        QVERIFY(!form.EditBtn->isEnabled());
    }

    // Follows the customer button through three states: open for looking while browsing, disabled
    // on a withdrawal, and open for choosing on a deposit.
    void customerPickerOfADeposit()
    {
        tvtest::AppDatabase app;
        seedCompany(app);
        for (const char *code : {"BROWN", "GREEN"}) {
            // The customer key puts the code before the company, as in BROWN-1, the reverse of a
            // supplier's 1-LANDLORD. Both tables get the same key.
            const QString key = QLatin1String(code) + QStringLiteral("-1");
            app.insert(QStringLiteral("CLIENTS"),
                       {{"CLICODE", code}, {"COYCODE", "1"}, {"CLIENTCOY", key}, {"LNAME", code}, {"OPEN", 1}});
            app.insert(QStringLiteral("CLIWIP"), {{"CLICODE", code}, {"COYCODE", "1"}, {"CLIENTCOY", key}});
        }
        tvtest::ScreenScript script;
        TLQRecTranForm form;
        form.iCoyCode = 1;
        tvtest::showForm(form);

        // Browsing, the list is for looking only.
        QVERIFY(form.ClientBtn->isEnabled());
        script.onDialog<TClientListForm>([](TClientListForm &picker) {
            QCOMPARE(picker.iCoyCode, 1);
            QVERIFY(!picker.SelectButton->isEnabled());
            picker.CancelBtn->click();
        });
        form.ClientBtn->click();
        QCOMPARE(form.ClientCodeEdit->text(), QString());

        // A new entry is a withdrawal: the supplier's picker, not the customer's.
        QTest::keyClick(form.DBGrid1, Qt::Key_F2);
        QVERIFY(!form.ClientBtn->isEnabled());
        QVERIFY(form.SuppBtn->isEnabled());
        // Item 0 is the deposit; choosing it swaps which of the two picker buttons is enabled.
        form.TypeRadio->setItemIndex(0);
        QVERIFY(form.ClientBtn->isEnabled());
        QVERIFY(!form.SuppBtn->isEnabled());
        // A new handler is given for this opening because the expectations differ: Select is now
        // enabled and a row is taken.
        script.onDialog<TClientListForm>([](TClientListForm &picker) {
            QVERIFY(picker.SelectButton->isEnabled());
            for (int r = 0; r < picker.DBGrid1->rowCount(); ++r)
                if (picker.DBGrid1->cellText(r, 0) == QStringLiteral("GREEN"))
                    picker.DBGrid1->setCurrentRow(r);
            picker.SelectButton->click();
        });
        form.ClientBtn->click();
        QCOMPARE(form.ClientCodeEdit->text(), QStringLiteral("GREEN"));
        // Closed without choosing, the code stays.
        script.onDialog<TClientListForm>([](TClientListForm &picker) { picker.CancelBtn->click(); });
        form.ClientBtn->click();
        QCOMPARE(form.ClientCodeEdit->text(), QStringLiteral("GREEN"));
        // Three clicks gave three customer lists and no other dialog.
        QCOMPARE(script.dialogsRun(), (QStringList{"TClientListForm", "TClientListForm", "TClientListForm"}));
    }
};

TV_TEST_CLASS(TestRecurring)
#include "tst_recurring.moc"
