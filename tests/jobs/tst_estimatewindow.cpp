// The job estimates window and its dialogs driven as a user drives them: opening on the customer
// of the first estimate, the refusals of a new estimate in their order, the header dialog, the
// navigator and the budget, the line buttons' refusals, the three line editors with their
// look-ups, amounts and save checks, posting to the ledgers, building stock orders, the copy
// dialog, and the workshop tables window set up from nothing.

#include "EstimatesFixture.h"
#include "ScreenScript.h"
#include "TestMain.h"

#include "jobs/AEQuote.h"
#include "jobs/DbQuote.h"
#include "jobs/JobList.h"
#include "jobs/PltList.h"
#include "jobs/PltQuote.h"
#include "jobs/TSQuote.h"
#include "jobs/TrQuote.h"
#include "jobs/WorkshopTables.h"
#include "jobs/WorkshopTablesForm.h"
#include "jobs/ZEMQuot.h"

#include "platform/ui/Edits.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Navigator.h"

#include <QTest>

using tvtest::EstimatesFixture;
using tvtest::ScreenScript;

namespace {

// The company code goes in before the window is shown, so that whatever the window loads on
// opening is loaded for company 1. A test that needs an estimate on screen from the start must add
// it before calling this.
void open(TClientQuoteForm &form)
{
    form.iCoyCode = 1;
    tvtest::showForm(form);
}

// Replaces the field's text key by key. The old text is selected first, so the first key
// overwrites it, and whatever reacts to a text change also runs on each partial code on the way to
// the full one. An empty text sends no key and leaves the old entry standing, which is why the
// tests call clear() on the field to empty it.
void type(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// Answers the header dialog with a description.
void saveHeader(ScreenScript &script, const QString &desc)
{
    // The description is captured by value because the handler runs after this function has
    // returned, when the caller's temporary string is already gone.
    script.onDialog<TAddEditQuotesForm>([desc](TAddEditQuotesForm &header) {
        header.Memo1->setPlainText(desc);
        header.SaveBtn->click();
    });
}

// Expected amounts go through the ui library's own formatter, so the label checks compare amounts
// and do not fix how a currency is written.
QString money(double amount) { return ui::currencyText(amount); }

}  // namespace

// Each slot builds its own fixture, script and window, in that order, so the window is destroyed
// first and the database fixture last. Dialog handlers and answers have to be queued before the
// click that needs them. A failing QCOMPARE or QVERIFY inside a handler returns from that handler
// alone, so the dialog may be left without the click that closes it and the slot itself carries
// on.
class TestEstimateWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // One window is taken through four customer codes after its opening state, and each step
    // starts from what the last one left. The estimate on BROWN-1 has to exist before the window
    // opens, since it decides which customer is shown first.
    void openingAndNewEstimates()
    {
        EstimatesFixture app;
        const QString first = app.addEstimate(QStringLiteral("BROWN-1"), QStringLiteral("Mast repair"));
        ScreenScript script;
        TClientQuoteForm form;
        open(form);
        QVERIFY(form.windowTitle().endsWith(QStringLiteral("Harbour Workshop")));
        // The customer of the first estimate, its first job card and that estimate.
        QCOMPARE(form.Edit1->text(), QStringLiteral("BROWN"));
        // The name label doubles as the status line: the full name with the closed notice
        // appended, which is the state the refusal below depends on.
        QCOMPARE(form.CliNameLabel->text(), app.fullName(QStringLiteral("BROWN-1")) + QStringLiteral(" is closed"));
        QCOMPARE(form.Edit5->text(), QStringLiteral("Quote :") + first);
        QCOMPARE(form.QuoteDescLabel->text(), QStringLiteral("Mast repair"));
        // A closed customer gets no new estimate.
        form.NewQuoteBtn->click();
        // No handler for the header dialog is queued here, because the refusal has to come before
        // that dialog would open.
        QCOMPARE(script.lastText(), TClientQuoteForm::closedCustomerText());

        // An unknown code keeps the job cards listed.
        type(form.Edit1, QStringLiteral("NOBODY"));
        QCOMPARE(form.CliNameLabel->text(), QStringLiteral("Not Found!"));
        QCOMPARE(form.JobGrid->cellText(0, 0), QStringLiteral("BROWN-1"));

        // SMITH: SMITH-1 open, SMITH-2 closed.
        type(form.Edit1, QStringLiteral("SMITH"));
        // Both job cards are listed but neither has an estimate yet, so the number is blank, the
        // total is zero and the labour grid is hidden. The grid is checked again once estimates
        // exist.
        QCOMPARE(form.JobGrid->rowCount(), 2);
        QVERIFY(form.Edit5->text().isEmpty());
        QCOMPARE(form.TotalLabel->text(), money(0.0));
        QVERIFY(form.LabourGrid->isHidden());
        // The header dialog refuses an empty description and stays open.
        script.onDialog<TAddEditQuotesForm>([](TAddEditQuotesForm &header) {
            QCOMPARE(header.windowTitle(), QStringLiteral("Adding quote/estimate for... SMITH"));
            QCOMPARE(header.Memo1->toPlainText(), QStringLiteral("Hull repaint"));
            QCOMPARE(header.DateTimePicker1->date(), QDate::currentDate());
            // The dialog opens with a description already filled in, so it has to be overwritten
            // to reach the refusal. Two spaces show that blank text counts as empty.
            header.Memo1->setPlainText(QStringLiteral("  "));
            header.SaveBtn->click();
            QVERIFY(header.isVisible());
            header.Memo1->setPlainText(QStringLiteral("Paint the hull"));
            header.SaveBtn->click();
        });
        form.NewQuoteBtn->click();
        // Can be read after the dialog has closed, because the successful save that followed the
        // refusal showed no message of its own.
        QCOMPARE(script.lastText(), jobs::descriptionNeededText());
        const QString link = EstimatesFixture::link(QStringLiteral("SMITH-1"));
        // An estimate number is the job card's link, a slash and a counter within that card: the
        // first one here ends in /1 and the next in /2.
        QCOMPARE(form.Edit5->text(), QStringLiteral("Quote :") + link + QStringLiteral("/1"));
        QCOMPARE(form.QuoteDescLabel->text(), QStringLiteral("Paint the hull"));
        saveHeader(script, QStringLiteral("Paint the deck"));
        form.NewQuoteBtn->click();
        QCOMPARE(form.Edit5->text(), QStringLiteral("Quote :") + link + QStringLiteral("/2"));
        QVERIFY(!form.LabourGrid->isHidden());

        // The closed job card blocks new estimates only.
        form.JobsTable.last();
        QCOMPARE(form.sLnkCliJob, EstimatesFixture::link(QStringLiteral("SMITH-2")));
        form.NewQuoteBtn->click();
        QCOMPARE(script.lastText(), TClientQuoteForm::closedCardText());

        // A customer without job cards.
        app.insert(QStringLiteral("CLIENTS"), {{"COYCODE", "1"}, {"CLICODE", "NEW"}, {"CLIENTCOY", "NEW-1"}, {"CANBILL", 1},
                                               {"FULLNAME", "New One"}});
        type(form.Edit1, QStringLiteral("NEW"));
        form.NewQuoteBtn->click();
        QCOMPARE(script.lastText(), TClientQuoteForm::noJobCardText());
        form.ExitBtn->click();
        QVERIFY(!form.isVisible());
    }

    // Two estimates on one job card with different totals, so that each figure on screen tells
    // which estimate it came from. The later steps rely on the earlier ones: the labour line
    // deleted from the second estimate is part of why no labour lines remain at the end.
    void navigatorBudgetAndDelete()
    {
        EstimatesFixture app;
        const QString one = app.addEstimate(QStringLiteral("SMITH-1"), QStringLiteral("First"));
        const QString two = app.addEstimate(QStringLiteral("SMITH-1"), QStringLiteral("Second"));
        // The amounts are labour, materials and plant in that order: 100 + 40 + 50 gives the total
        // of 190 checked below, and the second estimate's 10 + 0 + 0 gives 10.
        app.addLines(one, 100.0, 40.0, 50.0);
        app.addLines(two, 10.0, 0.0, 0.0);
        ScreenScript script;
        TClientQuoteForm form;
        open(form);
        QCOMPARE(form.Edit1->text(), QStringLiteral("SMITH"));
        QCOMPARE(form.LabourLabel->text(), money(100.0));
        QCOMPARE(form.MaterialsLabel->text(), money(40.0));
        QCOMPARE(form.PlantLabel->text(), money(50.0));
        QCOMPARE(form.TotalLabel->text(), money(190.0));
        QCOMPARE(form.LabourGrid->cellText(0, 1), QStringLiteral("Eric JONES"));
        QCOMPARE(form.LabourGrid->cellText(0, 3), QStringLiteral("Painting"));
        QCOMPARE(form.MaterialsGrid->cellText(0, 1), QStringLiteral("Paint tin"));
        form.QuoteNavigator->press(ui::Navigator::Next);
        QCOMPARE(form.QuoteDescLabel->text(), QStringLiteral("Second"));
        QCOMPARE(form.TotalLabel->text(), money(10.0));
        // The budget belongs to the job card, not to an estimate, and takes the total of the
        // estimate on screen: 10 for the second one, not the 200 of both together.
        form.UpdateBtn->click();
        const QString link = EstimatesFixture::link(QStringLiteral("SMITH-1"));
        QCOMPARE(app.value(QStringLiteral("CLIJOBS"), QStringLiteral("BUDGET"), QStringLiteral("CLIJOBLINK = ?"), {link}).toDouble(),
                 10.0);

        // Deleting the labour line leaves nothing to budget.
        form.DeleteTSBtn->click();
        QCOMPARE(form.TotalLabel->text(), money(0.0));
        // With a total of zero the update is refused and the card keeps its budget of 10, where
        // writing the total through would have wiped it.
        form.UpdateBtn->click();
        QCOMPARE(script.lastText(), jobs::notCompleteText());
        QCOMPARE(app.value(QStringLiteral("CLIJOBS"), QStringLiteral("BUDGET"), QStringLiteral("CLIJOBLINK = ?"), {link}).toDouble(),
                 10.0);

        // Deleting an estimate takes its lines.
        form.QuoteNavigator->press(ui::Navigator::First);
        // Only the first estimate is deleted here. The labour count reaches zero because the
        // second estimate lost its line earlier, and the plant count because addLines gave the
        // second estimate no plant line for its zero amount.
        form.DeleteQuoteBtn->click();
        QCOMPARE(app.count(QStringLiteral("VYQUOTES")), 1);
        QCOMPARE(app.count(QStringLiteral("TSQUOTE")), 0);
        QCOMPARE(app.count(QStringLiteral("PLTQOTE")), 0);
        QCOMPARE(form.QuoteDescLabel->text(), QStringLiteral("Second"));
    }

    // Takes the line buttons through three states: a job card with no estimate, an estimate with
    // no lines, and an estimate of a closed customer.
    void lineButtonRefusals()
    {
        EstimatesFixture app;
        ScreenScript script;
        TClientQuoteForm form;
        open(form);
        type(form.Edit1, QStringLiteral("SMITH"));
        form.NewTSBtn->click();
        form.NewDisBtn->click();
        form.EditPltBtn->click();
        form.EditTSBtn->click();  // nothing without an estimate
        // Four clicks give three messages and three beeps in all. The plant button has its own
        // wording for the missing estimate.
        QCOMPARE(script.texts(), (QStringList{TClientQuoteForm::createQuoteFirstText(), TClientQuoteForm::createQuoteFirstText(),
                                              TClientQuoteForm::plantQuoteFirstText()}));
        QCOMPARE(script.beeps(), 0 + 2 + 1);
        app.addEstimate(QStringLiteral("SMITH-1"));
        app.addEstimate(QStringLiteral("BROWN-1"));
        // The estimates were written straight to the database behind the open window, so the job
        // cards are read again and their estimates linked again before the buttons can see them.
        form.JobsTable.refresh();
        form.LinkJobQuotes();
        script.clear();
        form.EditPltBtn->click();
        // There is an estimate now, so the refusal changes from asking for one to saying that it
        // has no plant line to edit.
        QCOMPARE(script.lastText(), TClientQuoteForm::noPlantToEditText());
        // A closed customer's estimate takes materials and plant lines but no labour.
        type(form.Edit1, QStringLiteral("BROWN"));
        script.clear();
        form.NewTSBtn->click();
        QCOMPARE(script.lastText(), TClientQuoteForm::closedForLabourText());
        // Cancelling is all the handlers need to do: the list of dialogs run proves that the
        // materials and plant editors opened, in that order, and that the labour click before them
        // opened none.
        script.onDialog<TDisQuoteForm>([](TDisQuoteForm &editor) { editor.CancelBtn->click(); });
        form.NewDisBtn->click();
        script.onDialog<TPltQuoteForm>([](TPltQuoteForm &editor) { editor.CancelBtn->click(); });
        form.NewPltBtn->click();
        QCOMPARE(script.dialogsRun(), (QStringList{QStringLiteral("TDisQuoteForm"), QStringLiteral("TPltQuoteForm")}));
    }

    // Adds a labour line through the editor, reads the stored row, then edits the same row. The
    // checks inside the first handler build on each other, as units and codes typed earlier stay
    // in the fields and feed the later amounts.
    void labourEditor()
    {
        EstimatesFixture app;
        const QString quote = app.addEstimate(QStringLiteral("SMITH-1"));
        ScreenScript script;
        TClientQuoteForm form;
        open(form);
        // Eric's rates differ between the halves of the year, so the expected amounts depend on
        // the day of the run. For 8 units the cost is 8 x 30 = 240 up to June and 8 x 35 = 280
        // from July; the charge is 8 x 50 = 400 or 8 x 60 = 480.
        const bool secondHalf = QDate::currentDate().month() >= 7;
        script.onDialog<TTSQuoteForm>([&](TTSQuoteForm &editor) {
            QCOMPARE(editor.sQuoteNum, quote);
            QCOMPARE(editor.sJobNo, QStringLiteral("SMITH-1"));
            QVERIFY(editor.windowTitle().startsWith(QStringLiteral("Adding labour to quote: Quote :")));
            QVERIFY(!editor.SaveBtn->isEnabled());
            QVERIFY(!editor.ExitBtn->isEnabled());
            // The save checks run in order; the last that fails speaks.
            editor.UnitsEdit->clear();
            // An empty entry leaves the save button disabled, so the flags and the button are set
            // by hand to reach the save checks. With employee and job marked valid, the missing
            // amount is what gets reported.
            editor.bValidEntry = editor.bValidJob = true;
            editor.SaveBtn->setEnabled(true);
            editor.SaveBtn->click();
            QCOMPARE(script.lastText(), QStringLiteral("Must enter an amount!"));
            type(editor.EmpCodeEdit, QStringLiteral("NOBODY"));
            QCOMPARE(editor.EmpNameLabel->text(), QStringLiteral("Not found!"));
            type(editor.EmpCodeEdit, QStringLiteral("E2"));
            QCOMPARE(editor.EmpNameLabel->text(), QStringLiteral("Fay GRAY is inactive."));
            type(editor.JobCodeEdit, QStringLiteral("PAINT"));
            QCOMPARE(editor.DescEdit->text(), QStringLiteral("Painting"));
            // The employee is still the inactive E2, so being inactive is shown beside the code
            // but does not block saving.
            QVERIFY(editor.SaveBtn->isEnabled());
            script.clear();
            type(editor.UnitsEdit, QStringLiteral("8"));
            QCOMPARE(script.lastText(), jobs::noRatesText());
            // Eric's rate in force today, whatever order his rows were entered in.
            type(editor.EmpCodeEdit, QStringLiteral("E1"));
            QCOMPARE(editor.CostEdit->value(), secondHalf ? 280.0 : 240.0);
            QCOMPARE(editor.ChargeEdit->value(), secondHalf ? 480.0 : 400.0);
            editor.ComboBox1->setCurrentIndex(1);  // overtime: the time type alone does not recompute
            QCOMPARE(editor.CostEdit->value(), secondHalf ? 280.0 : 240.0);
            script.clear();
            // Typing the units is what applies the overtime type: 4 units at 45 cost 180 in the
            // first half of the year. From July there is no overtime rate, which gives a message
            // and one beep; a single digit is typed, so the recompute runs once.
            type(editor.UnitsEdit, QStringLiteral("4"));
            if (secondHalf) {
                QCOMPARE(script.lastText(), jobs::noRateText(invoicing::RateKind::Overtime));
                QCOMPARE(script.beeps(), 1);
            } else {
                QCOMPARE(editor.CostEdit->value(), 180.0);
            }
            // A missing overtime rate warns but does not stop the save: the same row of 4 overtime
            // units is expected below in either half of the year.
            editor.SaveBtn->click();
            QVERIFY(editor.AnotherBtn->isEnabled());
            QVERIFY(editor.EmpCodeEdit->text().isEmpty());
            editor.ExitBtn->click();
        });
        form.PageControl1->setCurrentWidget(form.LabourSheet);
        form.NewTSBtn->click();
        // Read from the database once the editor has closed. The second entry of the time type
        // list is stored as OT.
        const QVariantMap line = app.rows(QStringLiteral("TSQUOTE")).value(0);
        QCOMPARE(line.value("EMPCODE").toString(), QStringLiteral("E1"));
        QCOMPARE(line.value("JOBCODE").toString(), QStringLiteral("PAINT"));
        QCOMPARE(line.value("TTYPE").toString(), QStringLiteral("OT"));
        QCOMPARE(line.value("UNITS").toDouble(), 4.0);
        QCOMPARE(line.value("CLIENTCOY").toString(), QStringLiteral("SMITH-1"));
        QCOMPARE(line.value("QUOTENO").toString(), quote);
        QCOMPARE(form.LabourGrid->rowCount(), 1);

        // Edited, the stored amounts show after the look-ups.
        app.update(QStringLiteral("TSQUOTE"), {}, {}, {{"COSTAMT", 11.0}, {"CHARAMT", 22.0}});
        form.LabourTable.refresh();
        script.onDialog<TTSQuoteForm>([&](TTSQuoteForm &editor) {
            QVERIFY(editor.bEditing);
            QCOMPARE(editor.EmpCodeEdit->text(), QStringLiteral("E1"));
            QCOMPARE(editor.ComboBox1->currentIndex(), 1);
            QCOMPARE(editor.CostEdit->value(), 11.0);
            editor.ChargeEdit->setText(QStringLiteral("25"));
            editor.SaveBtn->click();
            editor.ExitBtn->click();
        });
        form.EditTSBtn->click();
        // Still one row, so saving an edited line updates it and does not add a second one. The
        // labour label then follows the changed charge.
        QCOMPARE(app.count(QStringLiteral("TSQUOTE")), 1);
        QCOMPARE(app.value(QStringLiteral("TSQUOTE"), QStringLiteral("CHARAMT")).toDouble(), 25.0);
        QCOMPARE(form.LabourLabel->text(), money(25.0));
    }

    // Writes to the labour table are made to fail before the window opens, so the entry itself is
    // valid and only storing it goes wrong. The handler leaves by Cancel, which must still be
    // enabled after the failed save.
    void labourLineNotSavedIsReported()
    {
        EstimatesFixture app;
        app.addEstimate(QStringLiteral("SMITH-1"));
        app.failWritesTo(QStringLiteral("TSQUOTE"));
        ScreenScript script;
        TClientQuoteForm form;
        open(form);
        script.onDialog<TTSQuoteForm>([&](TTSQuoteForm &editor) {
            type(editor.EmpCodeEdit, QStringLiteral("E1"));
            type(editor.JobCodeEdit, QStringLiteral("PAINT"));
            type(editor.UnitsEdit, QStringLiteral("2"));
            editor.SaveBtn->click();
            // Only the presence of a message is checked, not its wording.
            QVERIFY(!script.lastText().isEmpty());
            // The entry stays for another try.
            QCOMPARE(editor.EmpCodeEdit->text(), QStringLiteral("E1"));
            QVERIFY(editor.CancelBtn->isEnabled());
            editor.CancelBtn->click();
        });
        form.NewTSBtn->click();
        QCOMPARE(app.count(QStringLiteral("TSQUOTE")), 0);
    }

    // Prices one item twice, first by its retail price and then by a typed one, and saves the
    // second. The discount typed for the first calculation stays in force for the second.
    void materialsEditor()
    {
        EstimatesFixture app;
        app.addEstimate(QStringLiteral("SMITH-1"));
        ScreenScript script;
        TClientQuoteForm form;
        open(form);
        script.onDialog<TDisQuoteForm>([&](TDisQuoteForm &editor) {
            QVERIFY(editor.bGSTEnabled);
            QCOMPARE(editor.dGSTPercent, 15.0);
            // The save checks, each in its own box, then the common one.
            editor.bValidCode = false;
            editor.UnitsEdit->clear();
            editor.SaveBtn->setEnabled(true);
            editor.SaveBtn->click();
            QCOMPARE(script.texts(), (QStringList{QStringLiteral("Must enter a valid item Code!"),
                                                  QStringLiteral("Must enter a cost amount!"), TDisQuoteForm::saveFailedText()}));
            script.clear();
            type(editor.MatCodeEdit, QStringLiteral("OLD"));
            QCOMPARE(script.lastText(), TDisQuoteForm::discontinuedText());
            // A discontinued item only warns; its code still counts as valid.
            QVERIFY(editor.bValidCode);
            type(editor.MatCodeEdit, QStringLiteral("PAINT"));
            QCOMPARE(editor.RetailEdit->text(), QStringLiteral("23.00"));
            QCOMPARE(editor.UnitPriceEdit->value(), 23.0);
            type(editor.DiscountEdit, QStringLiteral("10"));  // typing the discount does not recompute
            type(editor.UnitsEdit, QStringLiteral("2"));
            // The retail price includes 15% GST: 23.00 / 1.15 = 20.00, less 10% is 18.00, times 2
            // units is 36.00. The discount is typed before the units because the units trigger the
            // calculation.
            QCOMPARE(editor.ChargeEdit->text(), QStringLiteral("36.00"));
            editor.CalcGroup->setItemIndex(3);  // manual: the price is typed
            // Switching to manual drops the retail price to zero, so a price has to be typed
            // before the charge means anything.
            QCOMPARE(editor.UnitPriceEdit->value(), 0.0);
            type(editor.UnitPriceEdit, QStringLiteral("11.50"));
            type(editor.MarkupEdit, QStringLiteral("50"));
            // 11.50 / 1.15 = 10.00, times 2 units is 20.00, plus 50% markup is 30.00, less the 10%
            // discount still in the field is 27.00.
            QCOMPARE(editor.ChargeEdit->text(), QStringLiteral("27.00"));
            editor.SaveBtn->click();
            QVERIFY(!editor.EntryPanel->isEnabled());
            editor.ExitBtn->click();
        });
        form.NewDisBtn->click();
        const QVariantMap line = app.rows(QStringLiteral("MATQUOTE")).value(0);
        QCOMPARE(line.value("MATCODE").toString(), QStringLiteral("PAINT"));
        // The supplier was never typed; it comes with the item code.
        QCOMPARE(line.value("SUPPCODE").toString(), QStringLiteral("ACME"));
        QCOMPARE(line.value("MATCHAR").toDouble(), 27.0);
        QCOMPARE(line.value("UNITPRICE").toDouble(), 11.5);
        QCOMPARE(line.value("MARKUP").toDouble(), 50.0);
        QCOMPARE(line.value("CALCTYPE").toString(), QStringLiteral("M"));
        // The cost: two at the buy price, less its GST.
        QVERIFY(std::abs(line.value("MATCOST").toDouble() - 2 * 23.0 / 3 * 100 / 115) < 1e-9);
        QCOMPARE(form.MaterialsLabel->text(), money(27.0));
    }

    // Fills a plant line from the two pick lists instead of typing the codes, then checks the
    // amounts and the two different messages for missing units.
    void plantEditorAndPickers()
    {
        EstimatesFixture app;
        app.addEstimate(QStringLiteral("SMITH-1"));
        ScreenScript script;
        TClientQuoteForm form;
        open(form);
        script.onDialog<TPltQuoteForm>([&](TPltQuoteForm &editor) {
            // Queued from inside the running editor's handler, because the list opens on top of
            // the editor and closes before the click on the search button returns.
            script.onDialog<TPlantListForm>([](TPlantListForm &list) {
                QVERIFY(list.windowTitle().endsWith(QStringLiteral("Harbour Workshop")));
                QCOMPARE(list.DBGrid1->cellText(0, 1), QStringLiteral("Boat hoist"));
                list.SelectButton->click();
            });
            editor.PltSrchBtn->click();
            QCOMPARE(editor.PltCodeEdit->text(), QStringLiteral("HOIST"));
            script.onDialog<TJobListForm>([](TJobListForm &list) {
                QCOMPARE(list.DBGrid1->rowCount(), 2);
                // Rows count from zero, so this picks the second job, PREP. Selecting it fills in
                // the description as well as the code.
                list.DBGrid1->setCurrentRow(1);
                list.SelectButton->click();
            });
            editor.JobSrchBtn->click();
            QCOMPARE(editor.JobCodeEdit->text(), QStringLiteral("PREP"));
            QCOMPARE(editor.DescEdit->text(), QStringLiteral("Preparation"));
            type(editor.UnitsEdit, QStringLiteral("3"));
            // 3 units at a cost of 10 and a charge of 25 each give 30.00 and 75.00.
            QCOMPARE(editor.CostEdit->text(), QStringLiteral("30.00"));
            QCOMPARE(editor.ChargeEdit->text(), QStringLiteral("75.00"));
            script.clear();
            editor.UnitsEdit->clear();
            // Emptying the units speaks at once, and saving without them speaks again with another
            // text, so the units are typed anew before the save that has to succeed.
            QCOMPARE(script.lastText(), TPltQuoteForm::unitsNeededText());
            editor.SaveBtn->click();
            QCOMPARE(script.lastText(), QStringLiteral("Must enter an unit amount!"));
            type(editor.UnitsEdit, QStringLiteral("3"));
            editor.SaveBtn->click();
            editor.ExitBtn->click();
        });
        form.NewPltBtn->click();
        const QVariantMap line = app.rows(QStringLiteral("PLTQOTE")).value(0);
        QCOMPARE(line.value("PLTCODE").toString(), QStringLiteral("HOIST"));
        QCOMPARE(line.value("JOBCODE").toString(), QStringLiteral("PREP"));
        QCOMPARE(line.value("CHARAMT").toDouble(), 75.0);
        QCOMPARE(form.PlantLabel->text(), money(75.0));
    }

    // Takes one estimate with a line of each kind through posting, ordering and moving. The move
    // comes last because it leaves SMITH-1 without an estimate, which the final refusal needs.
    void ledgersOrdersAndCopies()
    {
        EstimatesFixture app;
        const QString quote = app.addEstimate(QStringLiteral("SMITH-1"));
        app.addLines(quote, 100.0, 40.0, 50.0);
        ScreenScript script;
        TClientQuoteForm form;
        open(form);
        script.answer(TClientQuoteForm::confirmLedgersText(), ui::Answer::Yes);
        form.LedgerBtn->click();
        QCOMPARE(script.lastText(), jobs::ledgersPostedText());
        QCOMPARE(form.LedgerBtn->text(), QStringLiteral("Copy to Ledgers"));
        QCOMPARE(app.count(QStringLiteral("TSLEDGER")), 1);
        // The lines posted by the first click are now in the ledgers, so a second posting for the
        // same job is refused.
        form.LedgerBtn->click();
        QCOMPARE(script.lastText(), jobs::ledgersHoldJobText());

        script.answer(TClientQuoteForm::confirmOrdersText(), ui::Answer::Yes);
        form.OrderBtn->click();
        QCOMPARE(app.count(QStringLiteral("STKORDER")), 1);
        // The pages must be usable again once the order has been built.
        QVERIFY(form.PageControl1->isEnabled());

        // Moved to BROWN's job card.
        script.onDialog<TTransQuoteForm>([&](TTransQuoteForm &copy) {
            QVERIFY(copy.bTransfer);
            QVERIFY(copy.windowTitle().startsWith(QStringLiteral("Transfering from:  Quote :")));
            copy.CodeEdit->clear();
            copy.TransferBtn->click();
            QCOMPARE(script.lastText(), TTransQuoteForm::noDestinationText());
            type(copy.CodeEdit, QStringLiteral("BROWN"));
            QCOMPARE(copy.JobGrid->cellText(0, 0), QStringLiteral("BROWN-1"));
            script.answer(TTransQuoteForm::confirmText(), ui::Answer::Yes);
            copy.TransferBtn->click();
            QCOMPARE(copy.NameLabel->text(), QStringLiteral("Finished!"));
            QVERIFY(copy.bTran);
            QVERIFY(!copy.TransferBtn->isEnabled());
            copy.ExitBtn->click();
        });
        form.TransferBtn->click();
        // The estimate sits under BROWN-1 and its old number is gone, so a move also renumbers.
        // BROWN being closed, which stops a new estimate, does not stop one being moved there.
        QCOMPARE(app.count(QStringLiteral("VYQUOTES"), QStringLiteral("CLIJOBLINK = ?"),
                           {EstimatesFixture::link(QStringLiteral("BROWN-1"))}),
                 1);
        QCOMPARE(app.count(QStringLiteral("VYQUOTES"), QStringLiteral("QUOTENO = ?"), {quote}), 0);
        QVERIFY(form.Edit5->text().isEmpty());
        // SMITH-1 has no estimate left after the move, so there is nothing for a copy to start
        // from.
        form.CopyBtn->click();
        QCOMPARE(script.lastText(), TClientQuoteForm::nothingToCopyText());
    }

    // Uses the plain jobs fixture, which starts without the workshop tables, so that the window
    // has to offer to set them up. The first window lives in its own block and is gone before the
    // second one asks again.
    void workshopTablesWindow()
    {
        tvtest::JobsFixture app;
        ScreenScript script;
        {
            // Declined, nothing is set up.
            script.answer(TWorkshopTablesForm::setUpQuestion(), ui::Answer::No);
            TWorkshopTablesForm form;
            form.iCoyCode = 1;
            tvtest::showForm(form);
            // Declining also keeps the window from staying open, as it has no tables to show.
            QVERIFY(!form.isVisible());
            QVERIFY(!jobs::hasWorkshopTables(app.database()));
        }
        script.answer(TWorkshopTablesForm::setUpQuestion(), ui::Answer::Yes);
        TWorkshopTablesForm form;
        form.iCoyCode = 1;
        tvtest::showForm(form);
        for (const QString &table : jobs::workshopTableNames())
            QVERIFY(app.database().tableExists(table));
        form.NewEmpBtn->click();
        type(form.EmpCodeEdit, QStringLiteral("E5"));
        type(form.FirstNameEdit, QStringLiteral("Ana"));
        type(form.LastNameEdit, QStringLiteral("RIKI"));
        form.SaveEmpBtn->click();
        QCOMPARE(form.EmpGrid->cellText(0, 1), QStringLiteral("Ana RIKI"));
        form.NewRateBtn->click();
        type(form.CostEdit[0], QStringLiteral("30"));
        type(form.ChargeEdit[0], QStringLiteral("55"));
        form.SaveRateBtn->click();
        // The rate goes to the employee just saved, with no selection in between. Its key is the
        // employee code and the company, E5 and 1 giving E5-1.
        QCOMPARE(app.value(QStringLiteral("EMPRATES"), QStringLiteral("EMPCOY")).toString(), QStringLiteral("E5-1"));
        QCOMPARE(app.value(QStringLiteral("EMPRATES"), QStringLiteral("CHRATE")).toDouble(), 55.0);
        // The same code again is refused.
        form.NewEmpBtn->click();
        type(form.EmpCodeEdit, QStringLiteral("E5"));
        form.SaveEmpBtn->click();
        QCOMPARE(script.lastText(), jobs::codeTakenText());
        form.PageControl1->setCurrentIndex(3);
        form.NewPltBtn->click();
        type(form.PltCodeEdit, QStringLiteral("CRANE"));
        type(form.PltChargeEdit, QStringLiteral("90"));
        form.SavePltBtn->click();
        // No status was entered: a new plant item is stored as A by default.
        QCOMPARE(app.value(QStringLiteral("ZEMPLANT"), QStringLiteral("STATUS")).toString(), QStringLiteral("A"));
        QCOMPARE(app.value(QStringLiteral("ZEMPLANT"), QStringLiteral("CHARGERATE")).toDouble(), 90.0);
        // Deleting asks first, so the Yes is queued before the click; the count below proves the
        // row is really gone from the table.
        script.answer(TWorkshopTablesForm::confirmDeleteText(), ui::Answer::Yes);
        form.DeletePltBtn->click();
        QCOMPARE(app.count(QStringLiteral("ZEMPLANT")), 0);
    }
};

TV_TEST_CLASS(TestEstimateWindow)

#include "tst_estimatewindow.moc"
