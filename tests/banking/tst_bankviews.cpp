// The banking window of one account and bank reconciliation, driven through their lists.

#include "BankingFixture.h"
#include "ScreenScript.h"
#include "TestMain.h"

#include "banking/AcctSel.h"
#include "banking/LQBankRec.h"
#include "banking/LQBankTran.h"
#include "banking/LQBankTransView.h"
#include "customers/ClientList.h"
#include "payments/LQChqEnt.h"
#include "platform/ui/Edits.h"
#include "startup/LQCoyOps.h"
#include "platform/ui/Grid.h"

#include <QTest>

using namespace bankingtest;

namespace {

// A bank row with the account's balance moved by its amount, as every posting does.
void addRow(tvtest::AppDatabase &app, const QString &link, QDate date, qint64 num, const char *type, double amount,
            const char *reason)
{
    app.insert(QStringLiteral("LQBNKTR"), {{"COYCODE", 1}, {"BANKLINK", link}, {"BANKACCT", link == kAnzLink ? kAnzAcct : kAsbAcct},
                                            {"TRANDATE", date}, {"TRANNUM", num}, {"TRANTYPE", type},
                                            {"AMOUNT", amount}, {"REASON", reason}});
    app.update(QStringLiteral("LQBNKACT"), QStringLiteral("BANKLINK = ?"), {link},
               {{"CURRBAL", balanceOf(app, link) + amount}});
}

QStringList column(const ui::Grid *grid, int col)
{
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r)
        out << grid->cellText(r, col);
    return out;
}

}  // namespace

class TestBankViews : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void bankingWindowShowsRunningBalances()
    {
        tvtest::AppDatabase app;
        seedCompany(app);
        addRow(app, kAnzLink, QDate(2024, 5, 2), 12, "WD", -30.0, "Rent");
        addRow(app, kAnzLink, QDate(2024, 5, 1), 11, "DEP", 1250.5, "Sales");
        addRow(app, kAnzLink, QDate(2024, 5, 2), 13, "CHQ", -20.0, "Cheque No : 501");
        addRow(app, kAsbLink, QDate(2024, 5, 1), 1, "DEP", 999.0, "Other account");
        tvtest::ScreenScript script;
        TLQBankTransViewForm form;
        form.iCoyCode = 1;
        tvtest::showForm(form);
        QCOMPARE(form.windowTitle(), QStringLiteral("Banking for : Harbour Traders"));
        QCOMPARE(form.AcctNoEdit->text(), kAnzAcct);
        QCOMPARE(form.BankAcctLabel->text(), QStringLiteral("Cheque account   Balance : 1,300.50"));
        QCOMPARE(column(form.DBGrid1, 1), (QStringList{"11", "12", "13"}));
        // From the statement balance at the start (100.00), back from the current balance.
        QCOMPARE(column(form.DBGrid1, 5), (QStringList{"1,350.50", "1,320.50", "1,300.50"}));
        // The customer list, for looking only.
        script.onDialog<TClientListForm>([](TClientListForm &picker) {
            QCOMPARE(picker.iCoyCode, 1);
            QVERIFY(!picker.SelectButton->isEnabled());
            QVERIFY(picker.MaintainBtn->isEnabled());
            picker.CancelBtn->click();
        });
        form.CustomersBtn->click();
        // On a payment's row the payment window opens on that payment.
        QVERIFY(form.OpenPaymentBtn->isEnabled());
        script.onDialog<TChqEntryForm>([](TChqEntryForm &payment) {
            QCOMPARE(payment.sActCoy, QStringLiteral("1"));
            QCOMPARE(payment.sRefNo, QStringLiteral("13"));
            QVERIFY(!payment.bExportTotal);
        });
        Q_EMIT form.DBGrid1->rowDoubleClicked(2);
        form.DBGrid1->setCurrentRow(1);
        QVERIFY(!form.OpenPaymentBtn->isEnabled());
        script.onDialog<TChqEntryForm>([](TChqEntryForm &payment) {
            QCOMPARE(payment.sRefNo, QString());
            QVERIFY(!payment.bExportTotal);
        });
        form.PaySuppliersBtn->click();
        QCOMPARE(script.dialogsRun(), (QStringList{"TClientListForm", "TChqEntryForm", "TChqEntryForm"}));

        // The transaction window opens on this account; the list is read again when it closes.
        script.onDialog<TLQBankTranForm>([&](TLQBankTranForm &tran) {
            QCOMPARE(tran.AcctNoEdit->text(), kAnzAcct);
            addRow(app, kAnzLink, QDate(2024, 6, 1), 14, "DEP", 10.0, "Late deposit");
            tran.ExitBtn->click();
        });
        form.TransBtn->click();
        QCOMPARE(column(form.DBGrid1, 5).last(), QStringLiteral("1,310.50"));

        script.onDialog<TAcctSelForm>([](TAcctSelForm &picker) {
            QVERIFY(picker.BitBtn1->isEnabled());
            picker.DBGrid1->setCurrentRow(1);
            picker.BitBtn1->click();
        });
        form.AcctSelBtn->click();
        QCOMPARE(form.AcctNoEdit->text(), kAsbAcct);
        QCOMPARE(column(form.DBGrid1, 3), QStringList{QStringLiteral("Other account")});
    }

    void tickingFollowsTheStatement()
    {
        tvtest::AppDatabase app;
        seedCompany(app);
        addRow(app, kAnzLink, QDate(2024, 5, 1), 501, "CHQ", -40.0, "Cheque No : 501");
        addRow(app, kAnzLink, QDate(2024, 5, 3), 11, "DEP", 25.0, "Sales");
        addRow(app, kAnzLink, QDate(2024, 7, 1), 12, "DEP", 5.0, "After the statement");
        app.insert(QStringLiteral("LQCHHDR"), {{"COYCODE", "1"}, {"TRANNUM", 501}, {"ACCTCODE", kAnzAcct}});
        const double balance = balanceOf(app, kAnzLink);
        tvtest::ScreenScript script;
        TLQBankRecForm form;
        form.iCoyCode = 1;
        tvtest::showForm(form);
        form.StatementDateEdit->setDate(QDate(2024, 5, 31));
        form.StatementBalEdit->setText(QStringLiteral("85"));
        QCOMPARE(column(form.DBGrid1, 2), (QStringList{"501", "11"}));
        QCOMPARE(form.ReconciledLabel->text(), QStringLiteral("Reconciled balance : 100.00"));
        QCOMPARE(form.DifferenceLabel->text(), QStringLiteral("Difference : -15.00"));

        form.DBGrid1->setCurrentRow(0);
        form.TickBtn->click();
        QCOMPARE(form.DBGrid1->cellText(0, 0), QStringLiteral("Yes"));
        QCOMPARE(app.value("LQCHHDR", "CONFIRMED").toInt(), 1);
        form.DBGrid1->setCurrentRow(1);
        Q_EMIT form.DBGrid1->rowDoubleClicked(1);
        QCOMPARE(app.value("LQBNKTR", "RECONCILED", "TRANNUM = 11").toInt(), 1);
        QCOMPARE(form.ReconciledLabel->text(), QStringLiteral("Reconciled balance : 85.00"));
        QCOMPARE(form.DifferenceLabel->text(), QStringLiteral("Difference : 0.00"));

        form.DBGrid1->setCurrentRow(0);
        script.onDialog<TChqEntryForm>([](TChqEntryForm &payment) { QCOMPARE(payment.sRefNo, QStringLiteral("501")); });
        QVERIFY(form.OpenPaymentBtn->isEnabled());
        form.OpenPaymentBtn->click();
        form.DBGrid1->setCurrentRow(0);
        form.TickBtn->click();
        QCOMPARE(form.DBGrid1->cellText(0, 0), QString());
        QCOMPARE(app.value("LQCHHDR", "CONFIRMED").toInt(), 0);
        QCOMPARE(app.value("LQBNKTR", "RECONCILED", "TRANNUM = 11").toInt(), 1);
        QCOMPARE(balanceOf(app, kAnzLink), balance);  // ticks leave the account's balance alone
        QCOMPARE(script.dialogsRun(), QStringList{QStringLiteral("TChqEntryForm")});
    }

    void mainWindowOpensBanking()
    {
        tvtest::AppDatabase app;
        seedCompany(app);
        tvtest::ScreenScript script;
        script.onDialog<TLQBankTransViewForm>([](TLQBankTransViewForm &f) {
            QCOMPARE(f.iCoyCode, 1);
            QCOMPARE(f.AcctNoEdit->text(), kAnzAcct);
        });
        script.onDialog<TLQBankTranForm>([](TLQBankTranForm &f) {
            QCOMPARE(f.iCoyCode, 1);
            QCOMPARE(f.AcctNoEdit->text(), kAnzAcct);
        });
        TLQCoyOpsForm form;
        tvtest::showForm(form);
        form.button("BankingBtn")->click();
        form.button("BankTransBtn")->click();
        QCOMPARE(script.dialogsRun(), (QStringList{"TLQBankTransViewForm", "TLQBankTranForm"}));
        form.close();
    }
};

TV_TEST_CLASS(TestBankViews)
#include "tst_bankviews.moc"
