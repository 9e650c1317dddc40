// The reports menu: its captions and buttons, each button opening its dialog with the menu's
// company, "Change company" only from the journal window with two or more companies and the
// reports then run for the chosen company, "Back", and the two windows that open the menu.

#include "JournalBook.h"
#include "ScreenScript.h"
#include "TestMain.h"

#include "banking/BankStatementDia.h"
#include "company/ActiveCoy.h"
#include "creditors/AgedCreditors.h"
#include "creditors/SuppRptDia.h"
#include "debtors/ClientAgedDebtors.h"
#include "debtors/DebtReportDia.h"
#include "debtors/PaymentsReportDia.h"
#include "debtors/SelClientStatement.h"
#include "debtors/WriteOffDia.h"
#include "ledger/BudgetsReportDialog.h"
#include "ledger/JournalTrans.h"
#include "reports/ActualIncomeExpenseDia.h"
#include "reports/BalanceDia.h"
#include "reports/IncomeExpenseDia.h"
#include "reports/LQRpts.h"
#include "reports/LQTaxAdjDia.h"
#include "reports/LQTranDia.h"
#include "reports/ProfitandLost.h"
#include "reports/TrialBalance.h"
#include "reports/gst/GSTRpt.h"
#include "startup/LQCoyOps.h"

#include <QTest>

using journaltest::JournalBook;
using tvtest::ScreenScript;

namespace {

// The captions come back in a fixed order, because captionsAndButtons compares the list position
// by position. A button added or moved here needs the same change in the expected list there.
QStringList captions(const TLQReportsForm &form)
{
    QStringList out;
    for (QPushButton *b : {form.JournalBtn, form.ActVsBudgetBtn, form.BudgetsBtn, form.ActToDateBtn,
                           form.BankStatementBtn, form.ProfitLossBtn, form.BalanceSheetBtn, form.GSTReturnsBtn,
                           form.TaxAdjBtn, form.TrialBalanceBtn, form.AgedCreditorsBtn, form.SuppInvoicesBtn,
                           form.ChangeCoyBtn, form.BackBtn, form.CustPaymentsBtn, form.CustBalancesBtn,
                           form.WriteOffsBtn, form.SelStatementsBtn, form.AgedDebtorsBtn})
        out << b->text();
    return out;
}

// A handler that checks the company a dialog was given and closes it.
template <typename D>
void expectDialog(ScreenScript &script, int coy)
{
    // The company is captured by value because the handler runs later, when a button opens the
    // dialog, and by then this function has returned. Each dialog type passed as D needs a public
    // iCoyCode that compares with an int.
    script.onDialog<D>([coy](D &d) {
        QCOMPARE(d.iCoyCode, coy);
        d.close();
    });
}

}  // namespace

// Each test builds its own database, script and forms as locals, so nothing carries over from one
// to the next. They are declared in that order, so the forms are destroyed before the script and
// the database they were used with.
class TestReportsMenu : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Shows the menu twice on one database. The first form has bFromEnt switched off, the second
    // leaves it as constructed, so the difference in "Change company" comes from that flag and not
    // from the companies.
    void captionsAndButtons()
    {
        JournalBook book;
        // Has to be inserted before the menu is shown, as the count below includes it: two
        // companies from JournalBook and this one make the 3 expected in iNoCoys.
        book.insert("LQCNTRL", {{"COYCODE", 3}, {"BUSNAME", "Rimu Co"}, {"BUSCODE", "RIMU"}});
        ScreenScript script;
        TLQReportsForm form;
        form.iCoyCode = 1;
        form.bFromEnt = false;
        tvtest::showForm(form);
        QCOMPARE(form.windowTitle(), QStringLiteral("Reports : Kauri Traders"));
        QCOMPARE(form.TitlePanel->text(), QStringLiteral("Financial reports"));
        QCOMPARE(form.CoyPanel->text(), QStringLiteral("Kauri Traders"));
        QCOMPARE(form.HelpLabel->text(), QStringLiteral("F1 - Help"));
        QCOMPARE(form.iNoCoys, 3);
        // The window frame offers no close button, so the user leaves through "Back". Calling
        // close() from code still works, as the second form below shows.
        QVERIFY(!(form.windowFlags() & Qt::WindowCloseButtonHint));
        // The texts are compared exactly, with no blanks made single, so the two blanks in "Aged
        // debtors" are part of the expected caption.
        QCOMPARE(captions(form),
                 (QStringList{"Transactions journal", "Actuals vs budget", "Budgets", "Actuals to date", "Bank statement",
                              "Profit and loss", "Balance sheet", "G.S.T. returns", "Tax adjustments", "Trial balance",
                              "Aged creditors", "Supplier invoices", "Change company", "Back", "Customer payments",
                              "Customer balances", "Invoice write offs", "Selected statements", "Aged  debtors"}));
        // From the main window there is no "Change company", whatever the number of companies.
        QVERIFY(form.ChangeCoyBtn->isHidden());
        form.BackBtn->click();
        QVERIFY(!form.isVisible());

        // From the journal window with three companies it shows.
        TLQReportsForm fromJournal;
        fromJournal.iCoyCode = 1;
        tvtest::showForm(fromJournal);
        // The flag was not set on this form, so this pins its default: a caller that is not the
        // journal window must switch it off itself.
        QVERIFY(fromJournal.bFromEnt);
        QVERIFY(fromJournal.ChangeCoyBtn->isVisible());
        QVERIFY(fromJournal.close());
        QVERIFY(script.texts().isEmpty());
    }

    // Uses the plain application database, since JournalBook would bring a second company.
    // bFromEnt stays at its default of true, so only the company count can be what hides the
    // button.
    void oneCompanyNeverChanges()
    {
        tvtest::AppDatabase app;
        app.setCompany({{"BUSNAME", "Solo Ltd"}});
        ScreenScript script;
        TLQReportsForm form;
        form.iCoyCode = 1;
        tvtest::showForm(form);
        QCOMPARE(form.iNoCoys, 1);
        QVERIFY(form.ChangeCoyBtn->isHidden());
        QVERIFY(form.close());
    }

    // All the handlers are registered before the first click. Their order need not follow the
    // buttons: the one for TActualIncomeExpenseDiaForm is registered next to last, yet its dialog
    // opens ninth, so a handler is found by the dialog's type.
    void eachButtonOpensItsDialogWithTheCompany()
    {
        JournalBook book;
        ScreenScript script;
        expectDialog<TAllJournalEntries>(script, 1);
        expectDialog<TTaxAdjJournalEntries>(script, 1);
        expectDialog<TGSTRptForm>(script, 1);
        expectDialog<TAgedCreditorsForm>(script, 1);
        expectDialog<TSuppRptDiaForm>(script, 1);
        expectDialog<TWriteOffDiaForm>(script, 1);
        expectDialog<TIncomeExpenseDiaForm>(script, 1);
        expectDialog<TBudgetsReportDialogForm>(script, 1);
        expectDialog<TProfitandLostForm>(script, 1);
        expectDialog<TBalanceDiaForm>(script, 1);
        expectDialog<TTrialBalanceForm>(script, 1);
        expectDialog<TPaymentsReportDiaForm>(script, 1);
        expectDialog<TDebtReportDiaForm>(script, 1);
        expectDialog<TSelClientStatementDia>(script, 1);
        expectDialog<TClientAgedDebtorsForm>(script, 1);
        expectDialog<TActualIncomeExpenseDiaForm>(script, 1);
        // This dialog holds its company code as a string, so expectDialog with its int comparison
        // does not fit and the handler is written out.
        script.onDialog<TBankStatementDiaForm>([](TBankStatementDiaForm &d) {
            QCOMPARE(d.iCoyCode, QStringLiteral("1"));  // the number as text
            d.close();
        });
        TLQReportsForm form;
        form.iCoyCode = 1;
        tvtest::showForm(form);
        // "Change company" and "Back" are left out, since the first picks a company and the second
        // closes the menu. The order of this list fixes the order of the names expected below.
        for (QPushButton *b : {form.JournalBtn, form.TaxAdjBtn, form.GSTReturnsBtn, form.AgedCreditorsBtn,
                               form.SuppInvoicesBtn, form.WriteOffsBtn, form.ActVsBudgetBtn, form.BudgetsBtn,
                               form.ActToDateBtn, form.BankStatementBtn, form.ProfitLossBtn, form.BalanceSheetBtn,
                               form.TrialBalanceBtn, form.CustPaymentsBtn, form.CustBalancesBtn, form.SelStatementsBtn,
                               form.AgedDebtorsBtn}) {
            // A click on a disabled button does nothing and would surface only as a name lacking
            // from the list at the end. Checking first gives the caption of the button at fault.
            QVERIFY2(b->isEnabled(), qPrintable(b->text()));
            b->click();
        }
        // Ties each button to its dialog: the seventeen names stand in click order, so two buttons
        // with their dialogs swapped would fail here even though every handler had passed.
        QCOMPARE(script.dialogsRun(), (QStringList{"TAllJournalEntries", "TTaxAdjJournalEntries", "TGSTRptForm",
                                                   "TAgedCreditorsForm", "TSuppRptDiaForm", "TWriteOffDiaForm",
                                                   "TIncomeExpenseDiaForm", "TBudgetsReportDialogForm",
                                                   "TActualIncomeExpenseDiaForm", "TBankStatementDiaForm",
                                                   "TProfitandLostForm", "TBalanceDiaForm", "TTrialBalanceForm",
                                                   "TPaymentsReportDiaForm", "TDebtReportDiaForm", "TSelClientStatementDia",
                                                   "TClientAgedDebtorsForm"}));
        QVERIFY(form.close());
    }

    // Two handlers are queued for the same dialog type and are used in the order they were
    // registered: the first click on "Change company" meets the one that cancels, the second the
    // one that sets the new company.
    void changeCompanyRunsTheReportsForTheChosenOne()
    {
        JournalBook book;
        ScreenScript script;
        script.onDialog<TActiveCoyForm>([](TActiveCoyForm &d) { d.CancelBtn->click(); });
        script.onDialog<TActiveCoyForm>([](TActiveCoyForm &d) {
            // Selecting the whole field first makes the typed code replace whatever the dialog put
            // there instead of being added to it.
            d.CoyCodeEdit->selectAll();
            QTest::keyClicks(d.CoyCodeEdit, QStringLiteral("TOTARA"));
            d.SetBtn->click();
        });
        // Proves that the choice reaches the reports: the menu started with company 1, so a 2 here
        // can only come from the change made through the dialog.
        script.onDialog<TAllJournalEntries>([](TAllJournalEntries &d) {
            QCOMPARE(d.iCoyCode, 2);
            QCOMPARE(d.windowTitle(), QStringLiteral("Transaction reports for : Totara Ltd"));
            d.close();
        });
        TLQReportsForm form;
        form.iCoyCode = 1;
        tvtest::showForm(form);
        form.ChangeCoyBtn->click();  // cancelled: nothing changes
        QCOMPARE(form.iCoyCode, 1);
        QCOMPARE(form.windowTitle(), QStringLiteral("Reports : Kauri Traders"));
        form.ChangeCoyBtn->click();
        // The same form object is updated in place. The number, the window title and the company
        // panel have to change together, or the menu would show one company and report on another.
        QCOMPARE(form.iCoyCode, 2);
        QCOMPARE(form.windowTitle(), QStringLiteral("Reports : Totara Ltd"));
        QCOMPARE(form.CoyPanel->text(), QStringLiteral("Totara Ltd"));
        form.JournalBtn->click();
        QVERIFY(form.close());
        QVERIFY(script.texts().isEmpty());
    }

    // Each opener gets its own handler, registered just before its click, because the two expect
    // opposite values of bFromEnt. One script serves both, so its list of dialogs spans the whole
    // test.
    void openedFromTheMainWindowAndTheJournalWindow()
    {
        JournalBook book;
        ScreenScript script;
        script.onDialog<TLQReportsForm>([](TLQReportsForm &menu) {
            QCOMPARE(menu.iCoyCode, 1);
            QVERIFY(!menu.bFromEnt);
            QVERIFY(menu.ChangeCoyBtn->isHidden());
            menu.BackBtn->click();
        });
        TLQCoyOpsForm main;
        tvtest::showForm(main);
        // The button is looked up by its object name. findChild gives null when there is no such
        // child, so the pointer is tested before isEnabled() is called on it.
        QPushButton *reports = main.findChild<QPushButton *>(QStringLiteral("ReportsBtn"));
        QVERIFY(reports && reports->isEnabled());
        reports->click();
        main.close();

        script.onDialog<TLQReportsForm>([](TLQReportsForm &menu) {
            QCOMPARE(menu.iCoyCode, 1);
            QVERIFY(menu.bFromEnt);
            QVERIFY(menu.ChangeCoyBtn->isVisible());
            menu.BackBtn->click();
        });
        TJournalTransForm journal;
        // The journal window is told its company before it is shown, whereas the main window above
        // is given none and must still pass on company 1.
        journal.iCoyCode = 1;
        tvtest::showForm(journal);
        journal.ReportsBtn->click();
        journal.close();
        // Without this check a button that opened nothing would go unnoticed, as the checks inside
        // the handlers run only when a menu appears.
        QCOMPARE(script.dialogsRun(), (QStringList{"TLQReportsForm", "TLQReportsForm"}));
    }
};

// The class with Q_OBJECT is defined in this .cpp file, so the moc output has to be included here,
// after the definition.
TV_TEST_CLASS(TestReportsMenu)
#include "tst_menu.moc"
