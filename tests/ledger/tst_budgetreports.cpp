// The budget reports and the business plan: which budgets each selection prints, the actual
// figures by the account-lines rule (a company-level account's lines written with the company
// number), the variation's sign by account type, the totals, two budgets to a page (read back
// from the PDF with pdftotext); the budget report dialog with its report types, single budget,
// department panel, messages and the guards of the one preview; the business plan's range,
// status, private accounts, summary and totals, and its dialog.

#include "LedgerFixture.h"
#include "PdfPrinter.h"
#include "Readers.h"
#include "ScreenScript.h"
#include "TestMain.h"

#include "company/AcctsList.h"
#include "ledger/BudgetRecords.h"
#include "ledger/BudgetReports.h"
#include "ledger/BudgetsReportDialog.h"
#include "ledger/BusinessPlan.h"
#include "ledger/BusinessPlanReport.h"
#include "ledger/LQBudgetRpt.h"
#include "platform/report/Output.h"
#include "platform/report/Preview.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Navigator.h"

#include <QTemporaryDir>
#include <QTest>

using namespace ledger;
using tvtest::LedgerFixture;
using tvtest::ScreenScript;
using tvtest::typeInto;

namespace {

// The link need not be a department's: "1", the company number alone, gives the full code "1-900",
// the form used for a company-level account.
void addLine(LedgerFixture &app, const QString &acct, const QString &link, const QDate &date, double amount)
{
    app.insert(QStringLiteral("LQACTTR"), {{"COYCODE", "1"}, {"ACCTCODE", acct}, {"LINKCODE", link},
                                           {"FULLCODE", link + "-" + acct}, {"TRANDATE", date}, {"AMOUNT", amount},
                                           {"BUSAMT", amount}});
}

// A set amount of `amount` a month from `start`, coded as the account.
void budget(LedgerFixture &app, const QString &acct, const QString &status, double amount = 100,
            const QDate &start = QDate(2025, 4, 1), const QString &code = QString())
{
    NewBudget in;
    // The code defaults to the account's own, so the reports' lists can be compared by account
    // code.
    in.typedCode = code.isEmpty() ? acct : code;
    in.descr = QStringLiteral("Plan ") + acct;
    in.status = status;
    in.start = start;
    // 364 days on gives a year of 365 days with both ends counted: 1 April 2025 to 31 March 2026.
    // A start whose year contains 29 February would end a day short, for example 30 March 2024
    // from 1 April 2023.
    in.finish = start.addDays(364);
    in.criterion = Criterion::SetAmount;
    // With a set amount this field holds the amount of a period. The period break keeps its
    // default, and the tests expect twelve periods from it.
    in.percent1 = amount;
    const Outcome made = createBudget(app.database(), 1, findBudgetAccount(app.database(), 1, acct)->recNo, in);
    if (!made.ok)
        QTest::qFail(qPrintable(made.text()), __FILE__, __LINE__);
}

// 200 income and 400 expense, each 150 actual in April against 100 budgeted; 900 at company
// level with a line written with the company number; 410 "A" but not named by its account;
// 430 in the Exports department, trial.
void addBudgets(LedgerFixture &app)
{
    budget(app, "200", "A");
    budget(app, "400", "A");
    budget(app, "900", "A");
    budget(app, "410", "A");
    // Creating an active budget points the account at it, so the link has to be cleared afterwards
    // to get a budget with status "A" that its account does not name.
    app.update("LQACCDET", "ACCTCODE = ?", {"410"}, {{"BUDGLINK", ""}, {"HASBUDGET", 0}});
    budget(app, "430", "T");
    addLine(app, "200", "1-1", QDate(2025, 4, 10), 150);
    addLine(app, "400", "1-1", QDate(2025, 4, 10), 150);
    addLine(app, "400", "1-2", QDate(2025, 4, 10), 999);  // the same code in another department
    // The line's full code is "1-900", while the account itself carries the link "0". It is there
    // to show that the report finds lines written in this form.
    addLine(app, "900", "1", QDate(2025, 5, 3), 30);
}

// The date is fixed so that the printed "30 June 2026" does not depend on the day the test runs.
BudgetReportSelection selection(BudgetReportType type, const QString &dept = QString(), const QString &fullCode = QString())
{
    BudgetReportSelection sel;
    sel.coyCode = 1;
    sel.type = type;
    sel.deptLinkCode = dept;
    sel.fullCode = fullCode;
    sel.today = QDate(2026, 6, 30);
    return sel;
}

// The order is kept, so comparing the result checks the printing order as well as the choice of
// budgets.
QStringList codes(const QList<BudgetReportBudget> &budgets)
{
    QStringList out;
    for (const BudgetReportBudget &b : budgets)
        out << b.acctCode;
    return out;
}

// A failed export gives an empty text, on which a check that something is absent would pass.
// Callers therefore look for a text that must be there before they look for one that must not. The
// same file is written again by each call, so a text has to be read before the next export.
QString pdfOf(const report::Report &rpt, const QTemporaryDir &dir, int page = 0)
{
    const QString file = dir.filePath(QStringLiteral("budgets.pdf"));
    if (!report::exportPdf(rpt.render(), file))
        return {};
    return readers::pdfText(file, page);
}

// The preview is found by its title. The business plan's test uses this helper too, so both
// reports are shown under that one title. An empty result means that no such preview is open.
QString previewText()
{
    report::PreviewWindow *shown = report::findPreview(budgetReportTitle());
    if (!shown)
        return {};
    QStringList lines;
    // The text comes from the pages' own lines and not from a PDF, so pieces that the PDF text
    // joins into one row can stand on separate lines here.
    for (const report::Page &page : shown->document().pages)
        lines << page.lines();
    return lines.join(QLatin1Char('\n'));
}

void closePreview()
{
    if (report::PreviewWindow *shown = report::findPreview(budgetReportTitle()))
        shown->close();
}

}  // namespace

// Each test fills its own database, and the tables of expected figures rest on addBudgets or on
// the budget calls at the top of the test. A change to those amounts moves the totals in the
// report, the dialog and the page texts together.
class TestBudgetReports : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void selections_data()
    {
        // The type travels as an int and is cast back in the test, which spares the enum a
        // registration with Qt's meta-type system.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("dept");
        QTest::addColumn<QString>("fullCode");
        QTest::addColumn<QStringList>("printed");
        // 410 has status "A" but is missing here, because this selection follows the link in the
        // account and not the status alone. It appears again under "all".
        QTest::newRow("active only: the budgets the accounts name")
            << int(BudgetReportType::ActiveOnly) << "" << "" << QStringList{"200", "400", "900"};
        QTest::newRow("trial only") << int(BudgetReportType::TrialOnly) << "" << "" << QStringList{"430"};
        QTest::newRow("inactive only") << int(BudgetReportType::InactiveOnly) << "" << "" << QStringList{};
        QTest::newRow("all") << int(BudgetReportType::All) << "" << "" << QStringList{"200", "400", "410", "430", "900"};
        // A single account's full code overrides the report type: 410 is printed although its
        // budget is active and the type asks for trial ones.
        QTest::newRow("one account, whatever the type") << int(BudgetReportType::TrialOnly) << "" << "1-1-410"
                                                        << QStringList{"410"};
        QTest::newRow("department, all") << int(BudgetReportType::All) << "1-2" << "" << QStringList{"430"};
        QTest::newRow("department, active") << int(BudgetReportType::ActiveOnly) << "1-2" << "" << QStringList{};
        // 900 belongs to the company and to no department, so it drops out here although it is
        // among the active budgets above.
        QTest::newRow("department Main, active") << int(BudgetReportType::ActiveOnly) << "1-1" << ""
                                                 << QStringList{"200", "400"};
    }
    void selections()
    {
        QFETCH(int, type);
        QFETCH(QString, dept);
        QFETCH(QString, fullCode);
        QFETCH(QStringList, printed);
        LedgerFixture app;
        addBudgets(app);
        QList<BudgetReportBudget> budgets;
        QVERIFY(budgetReportData(app.database(), selection(BudgetReportType(type), dept, fullCode), budgets));
        QCOMPARE(codes(budgets), printed);
    }

    void figuresAndPages()
    {
        LedgerFixture app;
        addBudgets(app);
        QList<BudgetReportBudget> budgets;
        QVERIFY(budgetReportData(app.database(), selection(BudgetReportType::All), budgets));
        // The references point into the list and hold only until it is filled again for the
        // department report, so the figures are all checked before that. The list is in code
        // order: 200, 400, 410, 430, 900.
        const BudgetReportBudget &sales = budgets[0];
        QCOMPARE(sales.periods.size(), 12);
        QCOMPARE(sales.periods[0].actual, 150.0);
        QCOMPARE(sales.periods[0].variation, 50.0);  // income over budget: favourable
        // May has no lines: 0 - 100 = -100 for an income account.
        QCOMPARE(sales.periods[1].variation, -100.0);
        QCOMPARE(sales.totalBudget, 1200.0);
        QCOMPARE(sales.totalActual, 150.0);
        // 150 - 1200 = -1050. Income counts actual less budget, while the remaining budget is
        // always budget less actual, hence the positive 1050 below.
        QCOMPARE(sales.totalVariation, -1050.0);
        QCOMPARE(sales.ytdActual, 150.0);
        QCOMPARE(sales.remaining, 1050.0);
        const BudgetReportBudget &purchases = budgets[1];
        QCOMPARE(purchases.periods[0].actual, 150.0);    // not the other department's line
        // An expense turns the sign round: budget less actual, 100 - 150 = -50. With the line of
        // 999 from the other department the actual would have been 1149.
        QCOMPARE(purchases.periods[0].variation, -50.0);  // expense over budget: unfavourable
        QCOMPARE(purchases.totalVariation, 1050.0);
        const BudgetReportBudget &suspense = budgets[4];
        QCOMPARE(suspense.acctCode, QStringLiteral("900"));
        // The second period is May 2025, where the line dated the 3rd falls. It was written with
        // the company number, and it is still found.
        QCOMPARE(suspense.periods[1].actual, 30.0);
        QCOMPARE(suspense.ytdActual, 30.0);

        const QTemporaryDir dir;
        const auto rpt = budgetReport("Kauri Traders", {}, selection(BudgetReportType::All), budgets);
        // Two budgets go on a page, so five budgets take three: 200 and 400, then 410 and 430,
        // then 900 alone.
        const QString first = pdfOf(*rpt, dir, 1);
        QVERIFY2(first.contains("Budgets for : Kauri Traders"), qPrintable(first));
        QVERIFY(first.contains("All budgets, and all accounts."));
        QVERIFY(first.contains("Print Date : 30 June 2026"));
        QVERIFY(first.contains("Account Code 200"));
        QVERIFY(first.contains("Account Code 400"));
        QVERIFY(!first.contains("Account Code 410"));
        QVERIFY(first.contains("Period Begins Period Ends Budget Amount Actual Amount Variation"));
        QVERIFY(first.contains("1 April 2025 30 April 2025 100.00 150.00 50.00"));
        QVERIFY(first.contains("1 April 2025 30 April 2025 100.00 150.00 -50.00"));
        QVERIFY(first.contains("Totals 1200.00 150.00 -1050.00"));
        QVERIFY(first.contains("Total budget : 1200.00 Y.T.D. Actuals : 150.00 Remaining Budget : 1050.00"));
        QVERIFY(first.contains("Budget is from : 1 April 2025 to : 31 March 2026"));
        const QString second = pdfOf(*rpt, dir, 2);
        QVERIFY2(second.contains("Account Code 410") && second.contains("Account Code 430"), qPrintable(second));
        QVERIFY(second.contains("Page : 2"));
        const QString third = pdfOf(*rpt, dir, 3);
        QVERIFY(third.contains("Account Code 900"));
        QVERIFY(!third.contains("Account Code 430"));

        // The department report: its name in the title, short dates.
        QVERIFY(budgetReportData(app.database(), selection(BudgetReportType::All, "1-2"), budgets));
        const auto dept = budgetReport("Kauri Traders", "Exports", selection(BudgetReportType::All, "1-2"), budgets);
        const QString text = pdfOf(*dept, dir);
        QVERIFY2(text.contains("Budgets for : Kauri Traders and for Exports"), qPrintable(text));
        // 430 is an expense without any lines, so the whole 100 is left as a favourable variation.
        QVERIFY(text.contains("01/04/2025 30/04/2025 100.00 0.00 100.00"));
    }

    void reportDialog()
    {
        LedgerFixture app;
        addBudgets(app);
        ScreenScript script;
        const QTemporaryDir dir;
        TBudgetsReportDialogForm form;
        form.iCoyCode = 1;
        tvtest::showForm(form);
        QCOMPARE(form.windowTitle(), QStringLiteral("Budget and Actuals report for : Kauri Traders"));
        QCOMPARE(form.ReportTypeGroup->itemIndex(), 0);
        QVERIFY(form.SinglePanel->isHidden());
        QVERIFY(form.DeptPanel->isHidden());

        // Ticking the single budget hides the report types, as they do not apply to one chosen
        // account, and starts at the first budget, 200.
        form.SingleCheck->setChecked(true);
        QVERIFY(form.ReportTypeGroup->isHidden());
        QCOMPARE(form.CodeEdit->text(), QStringLiteral("200"));
        QCOMPARE(form.BudDescLabel->text(), QStringLiteral("Plan 200"));
        QCOMPARE(form.BudStatusLabel->text(), QStringLiteral("Budget is Active."));
        form.BudgetNavigator->press(ui::Navigator::Last);
        QCOMPARE(form.CodeEdit->text(), QStringLiteral("430"));
        QCOMPARE(form.BudStatusLabel->text(), QStringLiteral("Budget is Trial."));
        // An unknown code is not an error message but a text in the description label, with
        // bValidCode turned off.
        typeInto(form.CodeEdit, "ZZZ");
        QCOMPARE(form.BudDescLabel->text(), TBudgetsReportDialogForm::noSuchBudgetText());
        QVERIFY(!form.bValidCode);
        // The answer to the picker has to be set before the click, because the click opens the
        // dialog and waits for it.
        script.onDialog<TAcctsListForm>([](TAcctsListForm &picker) { tvtest::chooseAccount(picker, "410"); });
        form.AcctSpeedButton->click();
        QCOMPARE(form.CodeEdit->text(), QStringLiteral("410"));
        QCOMPARE(form.sFullCode, QStringLiteral("1-1-410"));
        QVERIFY(form.SingleCheck->isChecked());  // the picker's return keeps the choice

        form.PreviewBtn->click();
        QVERIFY(previewText().contains("All budgets for a selected account."));
        QVERIFY(previewText().contains("Account Code 410") || previewText().contains("410"));
        // One preview at a time: while it is open, a second preview, a print and leaving the form
        // are each refused with a message. Exit has a text of its own, and the form stays visible.
        form.PreviewBtn->click();
        QCOMPARE(script.lastText(), TBudgetsReportDialogForm::alreadyActiveText());
        QCOMPARE(script.messages().last().beeps, 2);
        form.PrintBtn->click();
        QCOMPARE(script.lastText(), TBudgetsReportDialogForm::alreadyActiveText());
        form.ExitBtn->click();
        QCOMPARE(script.lastText(), TBudgetsReportDialogForm::stillActiveText());
        QVERIFY(form.isVisible());
        closePreview();
        // The set-up ran again when the preview closed.
        QVERIFY(!form.SingleCheck->isChecked());
        QVERIFY(form.sFullCode.isEmpty());

        // Unticking the single budget prints by report type again.
        form.SingleCheck->setChecked(true);
        // Ticking fills in the first budget's code, so this also checks that unticking drops it
        // again; otherwise the next preview would be for account 200 and not for the trial
        // budgets.
        form.SingleCheck->setChecked(false);
        form.ReportTypeGroup->setItemIndex(1);
        form.PreviewBtn->click();
        QVERIFY(previewText().contains("Trial budgets only."));
        closePreview();

        // Department panel.
        form.DeptCheck->setChecked(true);
        QVERIFY(form.DeptPanel->isVisibleTo(&form));
        QCOMPARE(form.DeptEdit->text(), QStringLiteral("MAIN"));
        QCOMPARE(form.DeptNameLabel->text(), QStringLiteral("Main"));
        typeInto(form.DeptEdit, "NOPE");
        QCOMPARE(form.DeptNameLabel->text(), TBudgetsReportDialogForm::noSuchDeptText());
        // With an unknown department the preview is refused with a single beep, unlike the two
        // beeps for a preview that is already open, and no preview appears.
        form.PreviewBtn->click();
        QCOMPARE(script.lastText(), TBudgetsReportDialogForm::invalidDeptText());
        QCOMPARE(script.messages().last().beeps, 1);
        QVERIFY(!report::previewIsOpen(budgetReportTitle()));
        {
            // Print without a valid department prints the company report.
            tvtest::PdfPrinter printer(dir.filePath("printed.pdf"));
            form.PrintBtn->click();
            const QString printed = readers::pdfText(dir.filePath("printed.pdf"));
            // "Active budgets only." shows that closing the preview also put the report type back,
            // since it was last set to trial.
            QVERIFY2(printed.contains("Budgets for : Kauri Traders Active budgets only."), qPrintable(printed));
            QVERIFY(printed.contains("Account Code 900"));
        }
        typeInto(form.DeptEdit, "EXPORT");
        QCOMPARE(form.DeptNameLabel->text(), QStringLiteral("Exports"));
        // The only budget of Exports is a trial one, so the first report type would print nothing;
        // the fourth prints all.
        form.ReportTypeGroup->setItemIndex(3);
        form.PreviewBtn->click();
        const QString dept = previewText();
        // The preview keeps two spaces where the text read from the PDF has one, so the same
        // heading is written differently in the two kinds of check.
        QVERIFY2(dept.contains("Budgets for :  Kauri Traders and for  Exports"), qPrintable(dept));
        QVERIFY(dept.contains("430"));
        QVERIFY(!dept.contains("Account Code 200"));
        closePreview();
        form.ExitBtn->click();
        QVERIFY(!form.isVisible());
    }

    // Budgets that cannot be read: each report says so with the cause, opens no preview and
    // prints nothing.
    void unreadableBudgets()
    {
        LedgerFixture app;
        budget(app, "200", "A");
        // Dropping the table makes the read itself fail, which is a different case from a company
        // that has no budgets.
        QVERIFY(app.database().exec(QStringLiteral("DROP TABLE LQBUDCNTR")));
        const QString failure = QStringLiteral("The budgets could not be read.\n");
        ScreenScript script;
        TLQBudgetRptForm budgets(nullptr, app.database());
        budgets.sCoyCode = QStringLiteral("1");
        TBusinessPlanReportForm plan(nullptr, app.database());
        plan.sCoyCode = QStringLiteral("1");
        plan.dBegin = QDate(2025, 4, 1);
        plan.dEnd = QDate(2026, 3, 31);
        // Each entry gives true when something was shown or printed. The lambdas hold the two
        // forms by reference, so the forms are created before the list and outlive it.
        const QList<std::function<bool()>> shows{[&] { return budgets.preview() != nullptr; }, [&] { return budgets.print(); },
                                                 [&] { return plan.preview() != nullptr; }, [&] { return plan.print(); }};
        QTemporaryDir dir;
        for (const auto &show : shows) {
            tvtest::PdfPrinter printer(dir.filePath(QStringLiteral("printed.pdf")));
            QVERIFY(!show());
            // The text must be longer than its fixed first line, which proves that the cause of
            // the failure follows it.
            QVERIFY2(script.lastText().startsWith(failure) && script.lastText().size() > failure.size(),
                     qPrintable(script.lastText()));
            QCOMPARE(script.messages().last().beeps, 1);
            QVERIFY(!report::previewIsOpen(budgetReportTitle()));
            QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("printed.pdf"))));
        }
        // One message from each of the four attempts, so none of them reports the same failure
        // twice.
        QCOMPARE(script.messages().size(), 4);
    }

    void businessPlan_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("allAccounts");
        QTest::addColumn<QStringList>("income");
        QTest::addColumn<QStringList>("expenses");
        // 210 is missing because its dates do not fit the plan, and 420 because it is wholly
        // private; the third row lets 420 in through allAccounts.
        QTest::newRow("active") << "A" << false << QStringList{"200"} << QStringList{"400"};
        QTest::newRow("trial") << "T" << false << QStringList{} << QStringList{"430"};
        QTest::newRow("active with private accounts") << "A" << true << QStringList{"200"} << QStringList{"400", "420"};
    }
    void businessPlan()
    {
        QFETCH(QString, status);
        QFETCH(bool, allAccounts);
        QFETCH(QStringList, income);
        QFETCH(QStringList, expenses);
        LedgerFixture app;
        budget(app, "200", "A", 300);
        // It runs to 31 December 2025, so nine of its periods, April to December, lie inside the
        // plan's dates and three lie before them.
        budget(app, "210", "A", 50, QDate(2025, 1, 1));  // January to December: outside the plan
        budget(app, "400", "A", 100);
        budget(app, "420", "A", 40);                      // wholly private
        budget(app, "430", "T", 10);
        BusinessPlanSelection sel;
        sel.coyCode = 1;
        sel.from = QDate(2025, 4, 1);
        sel.to = QDate(2026, 3, 31);
        sel.status = status;
        sel.allAccounts = allAccounts;
        BusinessPlanData data;
        QVERIFY(businessPlanData(app.database(), sel, data));
        QStringList got;
        for (const PlanBudget &b : data.income)
            got << b.budgCode;
        QCOMPARE(got, income);
        got.clear();
        for (const PlanBudget &b : data.expenses)
            got << b.budgCode;
        QCOMPARE(got, expenses);
        // The figures are worked out for one row of the table only; the other rows check just
        // which budgets are listed.
        if (status == QLatin1String("A") && !allAccounts) {
            QCOMPARE(data.income[0].narrative, QStringLiteral("Sales"));          // the account's description
            QCOMPARE(data.expenses[0].narrative, QStringLiteral("Plan 400"));     // the budget's own
            QCOMPARE(data.income[0].periods.size(), 12);
            QCOMPARE(data.income[0].total, 3600.0);
            // The periods of 210 from April to December are within the dates: they count in the
            // budgeted income, though the budget itself is not listed.
            QCOMPARE(data.incomeTotal, 3600.0 + 9 * 50.0);
            QCOMPARE(data.expenseTotal, 1200.0);
            // The revenue is taken from the listed budgets, 3600 - 1200 = 2400. The 450 from the
            // periods of 210 counts in the income total but not here.
            QCOMPARE(data.revenueTotal, 3600.0 - 1200.0);
            QCOMPARE(data.revenueBusiness, 3600.0 - 1200.0);

            const QTemporaryDir dir;
            sel.summary = true;
            const auto rpt = businessPlanReport("Kauri Traders", {}, sel, data);
            const QString text = pdfOf(*rpt, dir);
            QVERIFY2(text.contains("Business Plan - Income & Expense Budgets"), qPrintable(text));
            QVERIFY(text.contains("Business plan between : 01/04/2025 and 31/03/2026"));
            QVERIFY(text.contains("Business Plan for : Kauri Traders"));
            QVERIFY(text.contains("Account Code Narrative Period Beginning Date Period Ending Date Total Budget Business Budget"));
            QVERIFY(text.contains("Income :"));
            QVERIFY(text.contains("200 Sales From : 01/04/2025 To : 31/03/2026"));
            QVERIFY(text.contains("Total this account : 3600.00 3600.00"));
            QVERIFY(text.contains("Total Budgeted Income : 4050.00 4050.00"));
            QVERIFY(text.contains("Total Budgeted Expenses 1200.00 1200.00"));
            QVERIFY(text.contains("Budgeted revenue : 2400.00 2400.00"));
            QVERIFY(!text.contains("01/05/2025 31/05/2025"));  // summary: no period rows
            sel.summary = false;
            // The same data is printed again with only the switch changed, so the summary is a
            // matter of the report and not of what was read. The period of May now has its own
            // row.
            const QString detailed = pdfOf(*businessPlanReport("Kauri Traders", {}, sel, data), dir);
            QVERIFY(detailed.contains("01/05/2025 31/05/2025 300.00 300.00"));
        }
    }

    void businessPlanDialog()
    {
        LedgerFixture app;
        budget(app, "200", "A", 300);
        // Active this time, because the dialog starts on its first type and the preview below is
        // expected to show 430.
        budget(app, "430", "A", 10);
        ScreenScript script;
        TBusinessPlanForm form;
        form.iCoyCode = 1;
        tvtest::showForm(form);
        QCOMPARE(form.windowTitle(), QStringLiteral("Business Plan report for : Kauri Traders"));
        QCOMPARE(form.TypeGroup->itemIndex(), 0);
        // The expected date comes from the same function and today's date, so the test does not
        // depend on the year in which it runs.
        QCOMPARE(form.BegDatePicker->date(), financialYearStart(QDate::currentDate()));
        QCOMPARE(form.EndDatePicker->date(), form.BegDatePicker->date().addDays(364));
        QVERIFY(form.DeptPanel->isHidden());
        form.BegDatePicker->setDate(QDate(2025, 4, 1));
        // Changing the start moves the end along, 364 days later.
        QCOMPARE(form.EndDatePicker->date(), QDate(2026, 3, 31));
        form.DeptCheck->setChecked(true);
        QCOMPARE(form.DeptEdit->text(), QStringLiteral("MAIN"));
        typeInto(form.DeptEdit, "EXPORT");
        QCOMPARE(form.DeptNameLabel->text(), QStringLiteral("Exports"));
        typeInto(form.DeptEdit, "NOPE");  // changes nothing
        // While an unknown code stands in the field, the last valid department stays in force, so
        // the preview below is still for Exports. The budget report's dialog refuses in the same
        // case.
        QCOMPARE(form.sLinkCode, QStringLiteral("1-2"));
        form.PreviewBtn->click();
        const QString text = previewText();
        QVERIFY2(text.contains("Business Plan for :  Kauri Traders and for :  Exports"), qPrintable(text));
        QVERIFY(text.contains("430"));
        // "Sales" is the description of account 200, which lies in the other department.
        QVERIFY(!text.contains("Sales"));
        form.PrintBtn->click();
        QCOMPARE(script.lastText(), TBusinessPlanForm::alreadyActiveText());
        QCOMPARE(script.messages().last().beeps, 2);
        form.ExitBtn->click();
        // Leaving with the preview open gives the same text as printing here, where the budget
        // report's dialog has a separate one.
        QCOMPARE(script.lastText(), TBusinessPlanForm::alreadyActiveText());
        closePreview();
        // Closing the preview sets the form up again, so the department and the dates typed above
        // are gone, and the form can now be left.
        QVERIFY(!form.DeptCheck->isChecked());  // the defaults are back
        QCOMPARE(form.BegDatePicker->date(), financialYearStart(QDate::currentDate()));
        form.ExitBtn->click();
        QVERIFY(!form.isVisible());
    }
};

TV_TEST_CLASS(TestBudgetReports)

#include "tst_budgetreports.moc"
