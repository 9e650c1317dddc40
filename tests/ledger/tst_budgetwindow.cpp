// The budget maintenance window driven offscreen: its set-up (also after its report dialogs
// close, never after the picker or a message), a company without accounts, the account shown
// with its kind and statistics, the navigators and the picker, the modes; a new budget with its
// defaults and follow-ups, the code test, the history test, the one active budget, "Use current
// year transactions" and every message of both save paths; editing a header, one period, and
// deleting.

#include "LedgerFixture.h"
#include "RefusedWrites.h"
#include "ScreenScript.h"
#include "TestMain.h"

#include "company/AcctsList.h"
#include "company/DeptAccts.h"
#include "ledger/BudgetsCalc.h"
#include "ledger/BudgetsReportDialog.h"
#include "ledger/BusinessPlan.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Navigator.h"
#include "platform/ui/StatusBar.h"

#include <QTest>

using namespace ledger;
using tvtest::LedgerFixture;
using tvtest::ScreenScript;
using tvtest::typeInto;

namespace {

// Drives the budget window offscreen through its real controls and checks three things: what the
// window shows, which messages it gives and which rows it leaves behind. A test first fills a
// database, then shows the form, then clicks and types; ScreenScript supplies the answers and
// dialog handlers and records the texts shown. Answers and handlers are registered before the
// click that needs them, because the question or dialog runs inside that click. The expected dates
// count from the start of the current financial year, so they move with the day of the run.
// LQBUDCNTR holds one header row per budget, LQACCBUD its periods, and LQACCDET the account's link
// to its active budget.
const QDate kYear = financialYearStart(QDate::currentDate());

// The company code goes in before the form is shown, because the tests read the company's title,
// account and dates straight after this call.
void open(TBudgetsCalcForm &form)
{
    form.iCoyCode = 1;
    tvtest::showForm(form);
}

// Panel 0 carries the text of the current mode; panel 1 holds the date and is read directly where
// it is needed.
QString status(TBudgetsCalcForm &form) { return form.statusBar()->text(0); }

// FULLCODE is built from the link and the account, so the default link and account 200 give
// "1-1-200". BUSAMT gets the whole amount, so the row itself carries no private share.
void addLine(LedgerFixture &app, const QString &acct, const QDate &date, double amount, const QString &link = "1-1")
{
    app.insert(QStringLiteral("LQACTTR"), {{"COYCODE", "1"}, {"ACCTCODE", acct}, {"LINKCODE", link},
                                           {"FULLCODE", link + "-" + acct}, {"TRANDATE", date}, {"AMOUNT", amount},
                                           {"BUSAMT", amount}});
}

// Accounts 200 (first) and 400 with 1200.00 in the previous financial year: a monthly average
// of 100.00.
void addHistory(LedgerFixture &app)
{
    // Six and three months before the year start both fall in the previous year, so neither
    // account gets current year figures from here. Tests that expect the "no current year" message
    // depend on that.
    addLine(app, "200", kYear.addMonths(-6), 1200.0);
    addLine(app, "400", kYear.addMonths(-3), 1200.0);
}

// Counts headers of all accounts and companies together; period rows have to be counted separately
// in LQACCBUD.
int budgets(LedgerFixture &app) { return app.count("LQBUDCNTR"); }

}  // namespace

// Qt Test runs each private slot as a test of its own. They share no members: each builds its own
// database, script and window, in that order, so the window is destroyed before the two it works
// with. A failed check leaves the slot at once, and later steps in a slot build on the state left
// by earlier ones. Q_OBJECT in a .cpp file needs the .moc include at the end.
class TestBudgetWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void noAccounts()
    {
        // The plain database is used instead of LedgerFixture, whose accounts would defeat this
        // test.
        tvtest::AppDatabase app;
        app.setCompany({{"BUSNAME", "Empty Ltd"}});
        ScreenScript script;
        TBudgetsCalcForm form;
        open(form);
        QCOMPARE(form.windowTitle(), QStringLiteral("Maintaining Budgets for : Empty Ltd"));
        QCOMPARE(form.AcctStatusLabel->text(), QStringLiteral("No accounts set up!"));
        QCOMPARE(form.AcctCodeLabel->text(), QStringLiteral("Account Code : "));
        QCOMPARE(form.CurrToPicker->date(), QDate::currentDate());
        // With no accounts the ranges count back from today instead of from the financial year:
        // the current one begins 365 days ago and the previous one ends the day before that.
        QCOMPARE(form.CurrFromPicker->date(), QDate::currentDate().addDays(-365));
        QCOMPARE(form.PrevToPicker->date(), QDate::currentDate().addDays(-366));
        QCOMPARE(form.AvgToDateLabel->text(), QStringLiteral("0.00"));
        QCOMPARE(form.PrevAvgLabel->text(), QStringLiteral("0.00"));
        QCOMPARE(status(form), QStringLiteral("Browsing budgets."));
        QCOMPARE(form.statusBar()->text(1), ui::formatDate(QDate::currentDate(), QStringLiteral("dd mmm yyyy")));
        form.EditBtn->click();
        QCOMPARE(script.lastText(), TBudgetsCalcForm::cannotEditText());
        // Exactly one text means that opening the window without accounts gave no message; the
        // only one came from Edit.
        QVERIFY(script.texts().size() == 1);
    }

    void accountShownAndNavigated()
    {
        LedgerFixture app;
        addHistory(app);
        addLine(app, "410", kYear.addMonths(1), 30.0);  // this year, in a partly private account
        // Account 210 follows 200, so one press of Next shows whether the status is read afresh
        // for the account moved to.
        app.update("LQACCDET", "ACCTCODE = ?", {"210"}, {{"ACTACTIVE", 0}});
        ScreenScript script;
        TBudgetsCalcForm form;
        open(form);
        QCOMPARE(form.AcctCodeLabel->text(), QStringLiteral("Account Code : 200"));
        QCOMPARE(form.AcctTypeLabel->text(), QStringLiteral("Type : Income"));
        QCOMPARE(form.AcctStatusLabel->text(), QStringLiteral("Status : Active"));
        QCOMPARE(form.DeptLabel->text(), QStringLiteral("Account belongs to : MAIN Main"));
        QCOMPARE(form.CurrFromPicker->date(), kYear);
        // Both ranges are 365 days long counting both ends: day 0 to day 364, and day -365 to day
        // -1. They are counted in days, so a range containing 29 February ends one day short of
        // the full year.
        QCOMPARE(form.CurrToPicker->date(), kYear.addDays(364));
        QCOMPARE(form.PrevFromPicker->date(), kYear.addDays(-365));
        QCOMPARE(form.PrevToPicker->date(), kYear.addDays(-1));
        // An account without a private share has its statistics too.
        QVERIFY(form.PrevTotalLabel->isVisibleTo(&form));
        QCOMPARE(form.PrevTotalLabel->text(), QStringLiteral("1200.00"));
        // 1200.00 over the twelve months of the previous year gives 100.00.
        QCOMPARE(form.PrevAvgLabel->text(), QStringLiteral("100.00"));
        QCOMPARE(form.BudgetsGroup->title(), QStringLiteral(" No Budgets Set "));
        QVERIFY(!form.DetailsGroup->isEnabled());

        form.AcctNavigator->press(ui::Navigator::Next);
        QCOMPARE(form.AcctCodeLabel->text(), QStringLiteral("Account Code : 210"));
        QCOMPARE(form.AcctStatusLabel->text(), QStringLiteral("Status : Inactive"));
        form.AcctNavigator->press(ui::Navigator::Last);
        QCOMPARE(form.AcctCodeLabel->text(), QStringLiteral("Account Code : 900"));
        QCOMPARE(form.AcctTypeLabel->text(), QStringLiteral("Type : Expense"));
        QCOMPARE(form.DeptLabel->text(), QStringLiteral("Account belongs to : Kauri Traders"));

        // The handler runs while the click on AcctSpeedButton is still in progress. A failed check
        // in it returns from the lambda only, so the account would then not be chosen and the
        // checks after the click would fail too.
        script.onDialog<TAcctsListForm>([](TAcctsListForm &picker) {
            QVERIFY(picker.BitBtn1->isEnabled());
            QCOMPARE(picker.sTranType, QStringLiteral("BOTH"));
            tvtest::chooseAccount(picker, "410");
        });
        form.AcctSpeedButton->click();
        QCOMPARE(form.AcctCodeLabel->text(), QStringLiteral("Account Code : 410"));
        QVERIFY(form.bHasDomestic);
        QCOMPARE(form.dBusPercent, 60.0);
        // The 60 percent business share does not reduce this total: the single line of 30.00 is
        // shown in full.
        QCOMPARE(form.TranTotalLabel->text(), QStringLiteral("30.00"));
        // 30.00 over the twelve months of the range is 2.50.
        QCOMPARE(form.AvgToDateLabel->text(), QStringLiteral("02.50"));  // the "00.00" mask

        // Renew takes the dates as set.
        form.CurrToPicker->setDate(kYear.addMonths(3).addDays(-1));
        // The range now covers three months, so the same 30.00 averages 10.00. Had Renew put the
        // year's own dates back, the result would have stayed at 2.50.
        form.RenewBtn->click();
        QCOMPARE(form.AvgToDateLabel->text(), QStringLiteral("10.00"));
        QVERIFY(script.texts().isEmpty());
    }

    void newBudgetDefaultsAndFollowUps()
    {
        LedgerFixture app;
        addHistory(app);
        app.update("LQACCDET", "ACCTCODE = ?", {"200"}, {{"ACTACTIVE", 0}});
        ScreenScript script;
        TBudgetsCalcForm form;
        open(form);
        // The inactive account makes New ask first. No has to leave the window browsing, and the
        // question comes without a beep, unlike a refusal.
        script.answer(TBudgetsCalcForm::inactiveQuestion(), ui::Answer::No);
        form.NewBtn->click();
        QCOMPARE(form.mode(), TBudgetsCalcForm::Mode::Browsing);
        QCOMPARE(script.messages().last().beeps, 0);

        script.answer(TBudgetsCalcForm::inactiveQuestion(), ui::Answer::Yes);
        form.NewBtn->click();
        QCOMPARE(form.mode(), TBudgetsCalcForm::Mode::Adding);
        QCOMPARE(status(form), QStringLiteral("Creating new budget."));
        // Code and description start from the account's own code and name.
        QCOMPARE(form.CodeEdit->text(), QStringLiteral("200"));
        QCOMPARE(form.DescEdit->text(), QStringLiteral("Sales"));
        QCOMPARE(form.StartPicker->date(), kYear);
        QCOMPARE(form.FinishPicker->date(), kYear.addDays(364));
        QCOMPARE(form.Split1FromPicker->date(), kYear);
        // The 365 days are split into 183 and 182: days 0 to 182 and days 183 to 364. The second
        // part starts the day after the first ends, so the two neither overlap nor leave a gap.
        QCOMPARE(form.Split1ToPicker->date(), kYear.addDays(182));
        QCOMPARE(form.Split2FromPicker->date(), kYear.addDays(183));
        QCOMPARE(form.Split2ToPicker->date(), kYear.addDays(364));
        QCOMPARE(form.StatusGroup->itemIndex(), int(TBudgetsCalcForm::Trial));
        QCOMPARE(form.CriteriaGroup->itemIndex(), int(TBudgetsCalcForm::FlatRate));
        QCOMPARE(form.PeriodsGroup->itemIndex(), int(TBudgetsCalcForm::Monthly));
        QVERIFY(form.BasisGroup->isVisibleTo(&form));
        // Previous year figures exist, so the new budget starts on Actuals with a flat rate;
        // without them it starts as a set amount.
        QCOMPARE(form.BasisGroup->itemIndex(), int(TBudgetsCalcForm::Actuals));
        QVERIFY(form.CurrentYearCheck->isVisibleTo(&form));
        QVERIFY(!form.SplitPanel->isVisibleTo(&form));
        QCOMPARE(form.AmountLabel->text(), QStringLiteral("Percent :"));
        QVERIFY(form.SaveBtn->isEnabled());
        // While a budget is being added, New, Exit and the statistics are locked, so the entry can
        // only be left through Save or Cancel.
        QVERIFY(!form.NewBtn->isEnabled());
        QVERIFY(!form.ExitBtn->isEnabled());
        QVERIFY(!form.StatsGroup->isEnabled());

        // The finish follows the start: 15 May 2030 plus 364 days is 14 May 2031.
        form.StartPicker->setDate(QDate(2030, 5, 15));
        QCOMPARE(form.FinishPicker->date(), QDate(2031, 5, 14));
        form.Split1FromPicker->setDate(QDate(2030, 5, 15));
        // 15 May plus 182 days is 13 November, and the second part moves along to begin on the
        // 14th.
        QCOMPARE(form.Split1ToPicker->date(), QDate(2030, 11, 13));
        QCOMPARE(form.Split2FromPicker->date(), QDate(2030, 11, 14));

        form.CriteriaGroup->setItemIndex(TBudgetsCalcForm::SplitPercent);
        // The same edit takes a percent or an amount, depending on the criteria; the label is what
        // tells the user which one is meant.
        QCOMPARE(form.AmountLabel->text(), QStringLiteral("First percent :"));
        QVERIFY(form.SplitPanel->isVisibleTo(&form));
        form.CriteriaGroup->setItemIndex(TBudgetsCalcForm::SetAmount);
        QCOMPARE(form.AmountLabel->text(), QStringLiteral("Set amount :"));
        QVERIFY(!form.SplitPanel->isVisibleTo(&form));
        QVERIFY(!form.CurrentYearCheck->isVisibleTo(&form));
        QVERIFY(!form.BasisGroup->isVisibleTo(&form));
        // The basis is hidden for a set amount, but its value still changes to Average. Code that
        // reads the hidden group must expect that value, not the Actuals it held before.
        QCOMPARE(form.BasisGroup->itemIndex(), int(TBudgetsCalcForm::Average));
        form.CriteriaGroup->setItemIndex(TBudgetsCalcForm::ManualEntry);
        QVERIFY(!form.AmountEdit->isVisibleTo(&form));

        // No current year figures to use.
        form.CriteriaGroup->setItemIndex(TBudgetsCalcForm::FlatRate);
        // The history of account 200 lies wholly in the previous year, so the tick is taken back
        // with a message. Flat rate has to be chosen first, because the box is hidden under a set
        // amount.
        form.CurrentYearCheck->setChecked(true);
        QCOMPARE(script.lastText(), TBudgetsCalcForm::noCurrentYearText());
        QCOMPARE(script.messages().last().beeps, 0);
        QVERIFY(!form.CurrentYearCheck->isChecked());

        // Cancel returns to browsing and saves nothing.
        form.CancelBtn->click();
        QCOMPARE(form.mode(), TBudgetsCalcForm::Mode::Browsing);
        QCOMPARE(budgets(app), 0);
    }

    void noHistoryAndTheCodeTest()
    {
        LedgerFixture app;
        // This header belongs to account 200 and its link has the form code, account link, number:
        // "X" + "1-1" + "1". It has no periods, as the code test needs only the header.
        app.insert("LQBUDCNTR", {{"FULLCODE", "1-1-200"}, {"BUDGLINK", "X-1-1-1"}, {"BUDGCODE", "X"}, {"COYCODE", "1"},
                                 {"STATUS", "T"}});
        ScreenScript script;
        TBudgetsCalcForm form;
        open(form);
        form.NewBtn->click();
        // Without history a new budget starts as Set Amount, and Flat rate is refused.
        QCOMPARE(form.CriteriaGroup->itemIndex(), int(TBudgetsCalcForm::SetAmount));
        QVERIFY(!form.CurrentYearCheck->isVisibleTo(&form));
        form.CriteriaGroup->setItemIndex(TBudgetsCalcForm::FlatRate);
        QCOMPARE(script.lastText(), TBudgetsCalcForm::noHistoryText());
        QCOMPARE(script.messages().last().beeps, 1);
        // The refused choice is undone, so the group never stays on a criteria that has no figures
        // to work from.
        QCOMPARE(form.CriteriaGroup->itemIndex(), int(TBudgetsCalcForm::SetAmount));

        // The next link under code "X" (LASTBNO is empty) is taken.
        typeInto(form.CodeEdit, "X");
        // The code is tested as it is typed, not at Save. The account's next number is 1, so "X"
        // would give "X-1-1-1", which the inserted header already holds.
        QCOMPARE(script.lastText(), codeInUseMessage());
        QCOMPARE(script.messages().last().beeps, 0);
        QVERIFY(!form.SaveBtn->isEnabled());
        QVERIFY(!form.bValidEntry);
        typeInto(form.CodeEdit, "   ");  // a blank code passes
        QVERIFY(form.SaveBtn->isEnabled());
        typeInto(form.CodeEdit, "Y");
        QVERIFY(form.SaveBtn->isEnabled());

        // A set amount of 0 stops the save silently; 250 gives twelve periods of 250.
        const int shown = script.texts().size();
        typeInto(form.AmountEdit, "0");
        form.SaveBtn->click();
        // The number of texts is compared because the last text would still be the earlier code
        // message, which could not show that nothing new appeared.
        QCOMPARE(script.texts().size(), shown);
        QCOMPARE(form.mode(), TBudgetsCalcForm::Mode::Adding);
        typeInto(form.AmountEdit, "250");
        form.SaveBtn->click();
        QCOMPARE(form.mode(), TBudgetsCalcForm::Mode::Browsing);
        // Code "Y" with the same number 1 gives a free link, "Y-1-1-1", and a monthly budget
        // writes twelve period rows under it.
        QCOMPARE(app.count("LQACCBUD", "BUDGLINK = ?", {"Y-1-1-1"}), 12);
        QCOMPARE(form.BudgetsGroup->title(), QStringLiteral(" Existing Budgets "));
        // The inserted "X" header and the saved "Y" are both listed, and the new one becomes
        // current. Its total is 12 x 250.00 = 3000.00.
        QCOMPARE(form.BudgetGrid->rowCount(), 2);
        QCOMPARE(form.CodeEdit->text(), QStringLiteral("Y"));
        QCOMPARE(form.TotalLabel->text(), QStringLiteral("3000.00"));
        QVERIFY(form.TotalLabel->isVisibleTo(&form));
        QCOMPARE(form.PeriodGrid->rowCount(), 12);
        QCOMPARE(form.PerAmountEdit->text(), QStringLiteral("250.00"));
        QVERIFY(form.DetailsGroup->isEnabled());
    }

    void savePathsAndTheirMessages()
    {
        LedgerFixture app;
        addHistory(app);
        ScreenScript script;
        TBudgetsCalcForm form;
        open(form);
        form.NewBtn->click();
        QCOMPARE(form.BasisGroup->itemIndex(), int(TBudgetsCalcForm::Actuals));

        // Actuals: monthly only; a percent of 0 asks.
        form.PeriodsGroup->setItemIndex(TBudgetsCalcForm::Quarterly);
        // Only the period choice is wrong here. The percent is still 0 as well, yet the monthly
        // rule is the message shown, so it is tested before the percent question.
        form.SaveBtn->click();
        QCOMPARE(script.lastText(), TBudgetsCalcForm::monthlyOnlyText());
        QCOMPARE(script.messages().last().beeps, 1);
        form.PeriodsGroup->setItemIndex(TBudgetsCalcForm::Monthly);
        script.answer(TBudgetsCalcForm::confirmActualsText(), ui::Answer::No);
        form.SaveBtn->click();
        // Answering No must write nothing and leave the entry open for changes.
        QCOMPARE(budgets(app), 0);
        QCOMPARE(form.mode(), TBudgetsCalcForm::Mode::Adding);

        // Split Percent on Actuals needs a second percent.
        form.CriteriaGroup->setItemIndex(TBudgetsCalcForm::SplitPercent);
        typeInto(form.AmountEdit, "10");
        // The first percent is filled in, so the message can only be about the second one.
        form.SaveBtn->click();
        QCOMPARE(script.lastText(), TBudgetsCalcForm::noSecondPercentText());

        // Average: a percent of 0 is refused; a quarterly budget is fine there.
        form.CriteriaGroup->setItemIndex(TBudgetsCalcForm::FlatRate);
        form.BasisGroup->setItemIndex(TBudgetsCalcForm::Average);
        form.PeriodsGroup->setItemIndex(TBudgetsCalcForm::Quarterly);
        typeInto(form.AmountEdit, "0");
        form.SaveBtn->click();
        // On Average a percent of 0 is refused with a beep, while on Actuals it is a question that
        // can be answered Yes.
        QCOMPARE(script.lastText(), TBudgetsCalcForm::noPercentText());
        QCOMPARE(script.messages().last().beeps, 1);
        typeInto(form.AmountEdit, "10");
        form.SaveBtn->click();
        QCOMPARE(form.mode(), TBudgetsCalcForm::Mode::Browsing);
        QCOMPARE(app.rows("LQACCBUD", "FULLCODE = ?", {"1-1-200"}).size(), 4);
        // 1200.00 raised by 10 percent is 1320.00, and a quarter of that is 330.00, or three
        // months at 110.00.
        QCOMPARE(app.value("LQBUDCNTR", "TOTAMOUNT").toDouble(), 1320.0);
        QCOMPARE(app.value("LQACCBUD", "TAMOUNT").toDouble(), 330.0);
        QVERIFY(!form.BasisGroup->isVisibleTo(&form));

        // Actuals with "Confirm ..." answered Yes: the previous year's figures.
        form.NewBtn->click();
        // A code of its own lets the checks below pick out this header among the account's two.
        typeInto(form.CodeEdit, "ACT");
        script.answer(TBudgetsCalcForm::confirmActualsText(), ui::Answer::Yes);
        form.SaveBtn->click();
        QCOMPARE(form.mode(), TBudgetsCalcForm::Mode::Browsing);
        // With a percent of 0 the previous year's 1200.00 is carried over unchanged. Twelve
        // periods also show that New did not keep the Quarterly choice of the budget before.
        QCOMPARE(app.value("LQBUDCNTR", "TOTAMOUNT", "BUDGCODE = ?", {"ACT"}).toDouble(), 1200.0);
        QCOMPARE(form.CodeEdit->text(), QStringLiteral("ACT"));
        QCOMPARE(form.PeriodGrid->rowCount(), 12);
    }

    void oneActiveEditPeriodAndDelete()
    {
        LedgerFixture app;
        addHistory(app);
        ScreenScript script;
        TBudgetsCalcForm form;
        open(form);
        form.NewBtn->click();
        form.StatusGroup->setItemIndex(TBudgetsCalcForm::Active);
        form.BasisGroup->setItemIndex(TBudgetsCalcForm::Average);
        typeInto(form.AmountEdit, "10");
        form.SaveBtn->click();
        // Saving an active budget writes its link into the account's row; this is the field that
        // the later steps watch.
        QCOMPARE(app.value("LQACCDET", "BUDGLINK", "ACCTCODE = ?", {"200"}).toString(), QStringLiteral("200-1-1-1"));

        // A second active budget of the account, with any code, is refused.
        form.NewBtn->click();
        typeInto(form.CodeEdit, "OTHER");
        form.StatusGroup->setItemIndex(TBudgetsCalcForm::Active);
        // The refusal comes when the status is chosen, not at Save, and a different code does not
        // help because the rule is per account. Save stays disabled until another status is
        // picked.
        QCOMPARE(script.lastText(), oneActiveMessage());
        QCOMPARE(script.messages().last().beeps, 1);
        QVERIFY(!form.SaveBtn->isEnabled());
        form.StatusGroup->setItemIndex(TBudgetsCalcForm::Trial);
        QVERIFY(form.SaveBtn->isEnabled());
        form.BasisGroup->setItemIndex(TBudgetsCalcForm::Average);
        // 20 percent on the monthly average of 100.00 gives twelve periods of 120.00, the figures
        // behind the total checked further down.
        typeInto(form.AmountEdit, "20");
        form.SaveBtn->click();
        QCOMPARE(budgets(app), 2);
        QCOMPARE(form.CodeEdit->text(), QStringLiteral("OTHER"));

        // Editing the trial budget: Active is refused while the first one is active.
        form.EditBtn->click();
        QCOMPARE(status(form), QStringLiteral("Editing budget."));
        // The code is part of the budget's link, so it cannot be changed once saved. Either way of
        // locking the edit is accepted.
        QVERIFY(!form.CodeEdit->isEnabled() || form.CodeEdit->isReadOnly());
        QVERIFY(!form.CriteriaGroup->isEnabled());
        form.StatusGroup->setItemIndex(TBudgetsCalcForm::Active);
        QCOMPARE(script.lastText(), oneActiveMessage());
        QVERIFY(!form.SaveBtn->isEnabled());
        // Inactive does not claim the account's single active place, so it saves while the first
        // budget stays active.
        form.StatusGroup->setItemIndex(TBudgetsCalcForm::Inactive);
        typeInto(form.DescEdit, "Second try");
        form.SaveBtn->click();
        QCOMPARE(app.value("LQBUDCNTR", "STATUS", "BUDGCODE = ?", {"OTHER"}).toString(), QStringLiteral("I"));
        QCOMPARE(app.value("LQBUDCNTR", "DESCR", "BUDGCODE = ?", {"OTHER"}).toString(), QStringLiteral("Second try"));

        // One period: Edit, a new amount, Save; the totals follow.
        form.PeriodNavigator->press(ui::Navigator::Next);
        // The second period starts one month after the year does, which confirms that the edit
        // below hits that period and not the first.
        QCOMPARE(form.PerFromPicker->date(), kYear.addMonths(1));
        form.PerEditBtn->click();
        QCOMPARE(status(form), QStringLiteral("Editing budget details."));
        typeInto(form.PerAmountEdit, "500");
        form.PerSaveBtn->click();
        QCOMPARE(form.mode(), TBudgetsCalcForm::Mode::Browsing);
        // Eleven periods stay at 120.00 and one becomes 500.00: 1320.00 + 500.00 = 1820.00. The
        // header keeps a stored total, so saving a period has to update it as well.
        QCOMPARE(app.value("LQBUDCNTR", "TOTAMOUNT", "BUDGCODE = ?", {"OTHER"}).toDouble(), 11 * 120.0 + 500.0);
        QCOMPARE(form.TotalLabel->text(), QStringLiteral("1820.00"));
        QCOMPARE(form.PerAmountEdit->text(), QStringLiteral("500.00"));
        // The window stays on the edited period after the save; the edit and cancel that follow
        // rely on it.
        QCOMPARE(form.PerFromPicker->date(), kYear.addMonths(1));
        form.PerEditBtn->click();
        typeInto(form.PerAmountEdit, "1");
        form.PerCancelBtn->click();
        QCOMPARE(form.PerAmountEdit->text(), QStringLiteral("500.00"));

        // Deleting is immediate; the account's link stays on the active budget.
        form.DeleteBtn->click();
        // "OTHER" is the current budget, so it goes together with its periods, and the window
        // moves to the remaining one.
        QCOMPARE(budgets(app), 1);
        QCOMPARE(app.count("LQACCBUD", "BUDGCODE = ?", {"OTHER"}), 0);
        QCOMPARE(app.value("LQACCDET", "BUDGLINK", "ACCTCODE = ?", {"200"}).toString(), QStringLiteral("200-1-1-1"));
        QCOMPARE(form.CodeEdit->text(), QStringLiteral("200"));
        // The active budget made trial clears the link.
        form.EditBtn->click();
        // Leaving Active must empty the account's link, or it would still name a budget that is no
        // longer active.
        form.StatusGroup->setItemIndex(TBudgetsCalcForm::Trial);
        form.SaveBtn->click();
        QVERIFY(app.value("LQACCDET", "BUDGLINK", "ACCTCODE = ?", {"200"}).toString().isEmpty());
        form.DeleteBtn->click();
        QCOMPARE(budgets(app), 0);
        QCOMPARE(form.BudgetsGroup->title(), QStringLiteral(" No Budgets Set "));
        form.DeleteBtn->click();  // nothing to delete: nothing happens
        // The counter stays at 2 although both budgets are gone, so deleting does not give their
        // numbers back.
        QCOMPARE(app.value("LQACCDET", "LASTBNO", "ACCTCODE = ?", {"200"}).toInt(), 2);
    }

    // Posts the engine refuses: the header, a period of a new budget, one period's amount, the
    // deletion. Each shows its message with a beep, keeps the mode and leaves the rows as they were.
    void refusedPostsKeepTheMode()
    {
        LedgerFixture app;
        ScreenScript script;
        TBudgetsCalcForm form;
        open(form);
        // The text names the event and table to block, so each step refuses just one kind of
        // write. The result is verified by the caller: a block that was not set up would make the
        // following check meaningless.
        auto refuse = [&](const QString &when) {
            return tvtest::refuseWrites(app.database(), when, QStringLiteral("locked"));
        };
        // Lifts the block again; without this the next save would fail for the previous step's
        // reason.
        auto allow = [&]() { return tvtest::allowWrites(app.database()); };

        form.NewBtn->click();
        // Without history the new budget starts as a set amount, so 50 means twelve periods of
        // 50.00.
        typeInto(form.AmountEdit, "50");
        QVERIFY(refuse("BEFORE INSERT ON LQBUDCNTR"));
        form.SaveBtn->click();
        // Only the start is compared, which leaves room for further text after the fixed message.
        QVERIFY(script.lastText().startsWith(headerNotSavedMessage()));
        QCOMPARE(script.messages().last().beeps, 1);
        QCOMPARE(form.mode(), TBudgetsCalcForm::Mode::Adding);
        QVERIFY(allow());

        // The blocked period is the last of the twelve, so the header, and earlier periods if
        // written in date order, can already be in the database when the refusal comes. The checks
        // below show that none of it remains and that the account's counter has not moved.
        QVERIFY(refuse(QStringLiteral("BEFORE INSERT ON LQACCBUD WHEN NEW.PERIOD_BEG = '%1'")
                                             .arg(kYear.addMonths(11).toString(Qt::ISODate))));
        form.SaveBtn->click();
        QVERIFY(script.lastText().startsWith(periodsNotSavedMessage()));
        QCOMPARE(form.mode(), TBudgetsCalcForm::Mode::Adding);
        QCOMPARE(budgets(app), 0);
        QCOMPARE(app.count("LQACCBUD"), 0);
        QCOMPARE(app.value("LQACCDET", "LASTBNO", "ACCTCODE = ?", {"200"}).toInt(), 0);
        QVERIFY(allow());

        // Nothing is typed again: the entry survived both refusals and saves as it stands.
        form.SaveBtn->click();
        QCOMPARE(form.mode(), TBudgetsCalcForm::Mode::Browsing);
        QCOMPARE(app.count("LQACCBUD"), 12);

        QVERIFY(refuse("BEFORE UPDATE ON LQACCBUD"));
        form.PerEditBtn->click();
        typeInto(form.PerAmountEdit, "75");
        form.PerSaveBtn->click();
        QVERIFY(script.lastText().startsWith(periodNotSavedMessage()));
        QCOMPARE(script.messages().last().beeps, 1);
        QCOMPARE(form.mode(), TBudgetsCalcForm::Mode::EditingPeriod);
        // The header total is still 12 x 50.00 = 600.00, not 625.00, so it does not run ahead of
        // the period that failed.
        QCOMPARE(app.value("LQBUDCNTR", "TOTAMOUNT").toDouble(), 600.0);
        // The refused edit is still open and has to be cancelled before the budget can be deleted.
        form.PerCancelBtn->click();
        QVERIFY(allow());

        QVERIFY(refuse("BEFORE DELETE ON LQBUDCNTR"));
        form.DeleteBtn->click();
        QVERIFY(script.lastText().startsWith(notDeletedMessage()));
        QCOMPARE(budgets(app), 1);
        // The periods are still there too: a deletion refused at the header must not leave a
        // budget without them.
        QCOMPARE(app.count("LQACCBUD"), 12);
        QCOMPARE(form.mode(), TBudgetsCalcForm::Mode::Browsing);
    }

    // The set-up runs again when a report dialog closes, not after the picker or a message.
    void setUpAfterItsDialogs()
    {
        LedgerFixture app;
        addHistory(app);
        ScreenScript script;
        TBudgetsCalcForm form;
        open(form);
        // The moved date serves as a marker: the set-up puts day 364 back, so day 10 would remain
        // if it did not run.
        form.CurrToPicker->setDate(kYear.addDays(10));
        script.onDialog<TBudgetsReportDialogForm>([](TBudgetsReportDialogForm &dialog) {
            QCOMPARE(dialog.iCoyCode, 1);
            dialog.ExitBtn->click();
        });
        form.PrintBtn->click();
        QCOMPARE(form.CurrToPicker->date(), kYear.addDays(364));
        // Moved once more, so that the second dialog is proved on its own and not by the first
        // one's set-up.
        form.CurrToPicker->setDate(kYear.addDays(10));
        script.onDialog<TBusinessPlanForm>([](TBusinessPlanForm &dialog) { dialog.ExitBtn->click(); });
        form.PlanBtn->click();
        QCOMPARE(form.CurrToPicker->date(), kYear.addDays(364));

        form.NewBtn->click();
        typeInto(form.DescEdit, "Kept");
        form.CriteriaGroup->setItemIndex(TBudgetsCalcForm::SplitPercent);
        // The history has no current year lines, so ticking the box brings up the message. A
        // set-up afterwards would show by losing the Adding mode or the typed description.
        form.CurrentYearCheck->setChecked(true);  // a message: the set-up does not run
        QCOMPARE(form.mode(), TBudgetsCalcForm::Mode::Adding);
        QCOMPARE(form.DescEdit->text(), QStringLiteral("Kept"));
        // Closing is refused during an entry: close() returns false and the entry stays open.
        QVERIFY(!form.close());
        QCOMPARE(script.lastText(), TBudgetsCalcForm::exitRefusedText());
        QCOMPARE(form.mode(), TBudgetsCalcForm::Mode::Adding);
        // The list holds just the two dialogs in the order they ran; messages are not counted as
        // dialogs.
        QCOMPARE(script.dialogsRun(), (QStringList{"TBudgetsReportDialogForm", "TBusinessPlanForm"}));
    }

    void openedFromTheAccountsWindow()
    {
        LedgerFixture app;
        ScreenScript script;
        TDeptAcctsForm accounts;
        accounts.iCoyCode = 1;
        tvtest::showForm(accounts);
        // The company is set only on the accounts window, so the check on iCoyCode shows that it
        // is handed on to the budget window. Exit has to be clicked in the handler to let the
        // outer click return.
        script.onDialog<TBudgetsCalcForm>([](TBudgetsCalcForm &form) {
            QCOMPARE(form.iCoyCode, 1);
            QCOMPARE(form.AcctCodeLabel->text(), QStringLiteral("Account Code : 200"));
            form.ExitBtn->click();
        });
        accounts.BudgetsBtn->click();
        // The checks in the handler would be skipped unnoticed if the window never opened; this
        // line makes that a failure.
        QCOMPARE(script.dialogsRun(), QStringList{"TBudgetsCalcForm"});
    }
};

TV_TEST_CLASS(TestBudgetWindow)

#include "tst_budgetwindow.moc"
