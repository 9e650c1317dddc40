// The two cross-tab report dialogs driven offscreen: their titles and proposals at every
// activation, the end following the beginning, the department choice with its message, the
// company report when the ticked code is not found, the one preview per caption and the exit
// guard, Print closing the actual-against-budget dialog, and the work tables left without the
// run's rows after each report.

#include "CrossTabBook.h"
#include "PdfPrinter.h"
#include "Readers.h"
#include "ScreenScript.h"
#include "TestMain.h"

#include "reports/ActualIncomeExpenseDia.h"
#include "reports/IncomeExpenseDia.h"

#include "platform/report/Preview.h"
#include "platform/ui/Edits.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/Navigator.h"

#include <QTemporaryDir>
#include <QTest>

using crosstabtest::CrossTabBook;
using tvtest::ScreenScript;

namespace {

// Gives the text of the pages joined by line breaks, or an empty string when no preview has this
// title, so a missing preview shows up as a failed text check instead of a crash.
QString previewText(const QString &title)
{
    report::PreviewWindow *shown = report::findPreview(title);
    if (!shown)
        return {};
    QStringList lines;
    for (const report::Page &page : shown->document().pages)
        lines << page.lines();
    return lines.join(QLatin1Char('\n'));
}

// Events still pending are handled before returning, so that the checks that follow see how the
// dialog has reacted to the closing. Nothing happens to the preview if none is open.
void closePreview(const QString &title)
{
    if (report::PreviewWindow *shown = report::findPreview(title))
        shown->close();
    QCoreApplication::processEvents();
}

// Adds up the rows of the five work tables. As counts cannot be negative, a sum of 0 proves that
// every one of them is empty.
int workRows(CrossTabBook &book)
{
    int n = 0;
    for (const char *table : {"LQRPTHDR", "XTAB1MTH", "XTAB2MTH", "LQHDRACT", "XTABACT1"})
        n += book.count(QString::fromLatin1(table));
    return n;
}

// Replaces proposals that depend on today's date with March 2017, where the book has its rows.
// Setting the beginning also moves the end, 364 days on, to 31 March 2017. The number of months is
// left as it is.
void chooseMarch(TIncomeExpenseDiaForm &form)
{
    form.YearBeginPicker->setDate(QDate(2016, 4, 1));
    form.FirstMonthPicker->setDate(QDate(2017, 3, 1));
}

}  // namespace

class TestCrossTabDialogs : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void budgetDialogLayoutAndProposals()
    {
        CrossTabBook book;
        ScreenScript script;
        TIncomeExpenseDiaForm form;
        form.iCoyCode = 1;
        tvtest::showForm(form);
        QCOMPARE(form.windowTitle(), QStringLiteral("Income and expediture (actual/budget) report for : Kauri Traders"));
        // The expected dates come from the same function and today's date, so the test holds on
        // whatever day it runs.
        const crosstab::BudgetRunDefaults d = crosstab::budgetRunDefaults(QDate::currentDate());
        QCOMPARE(form.YearBeginPicker->date(), d.yearStart);
        QCOMPARE(form.EndDatePicker->date(), d.endDate);
        QCOMPARE(form.FirstMonthPicker->date(), d.firstMonth);
        QCOMPARE(form.MonthsSpin->value(), 1);
        QCOMPARE(form.MonthsSpin->minimum(), 1);
        // The upper limit matches the two report layouts that the tests below meet: LQYTDAVB1 for
        // one month and LQYTDAVB2 for two.
        QCOMPARE(form.MonthsSpin->maximum(), 2);
        QCOMPARE(form.MonthsSpin->toolTip(), QStringLiteral("Enter the number of months the report will cover"));
        QCOMPARE(form.YearBeginPicker->toolTip(), QStringLiteral("Enter the date the year began"));
        QVERIFY(!form.DeptCheckBox->isChecked());
        QVERIFY(!form.GSTCheckBox->isChecked());
        QCOMPARE(form.GSTCheckBox->text(), QStringLiteral("Exclude G.S.T."));
        QVERIFY(form.DeptPanel->isHidden());
        QCOMPARE(form.HelpLabel->text(), QStringLiteral("F1 - Help"));
        QCOMPARE(form.helpContext(), 850);
        QVERIFY(!(form.windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(!(form.windowFlags() & Qt::WindowMinMaxButtonsHint));
        // Equal minimum and maximum sizes fix the window's size, so the department panel must find
        // room in it when it appears.
        QCOMPARE(form.minimumSize(), form.maximumSize());
        // The end follows the beginning, 364 days on (this year holds 29 February).
        form.YearBeginPicker->setDate(QDate(2019, 4, 1));
        // 1 April 2020 is 366 days after the beginning, so 364 days lead to 30 March and not to 31
        // March.
        QCOMPARE(form.EndDatePicker->date(), QDate(2020, 3, 30));
        // The department panel fits in the fixed size.
        form.DeptCheckBox->setChecked(true);
        QVERIFY(form.DeptPanel->isVisible());
        // A label narrower than its size hint would cut off the department's name.
        QVERIFY(form.DeptNameLabel->width() >= form.DeptNameLabel->sizeHint().width());
        QVERIFY(form.close());
        QVERIFY(script.texts().isEmpty());
    }

    void departmentChoice()
    {
        CrossTabBook book;
        ScreenScript script;
        TIncomeExpenseDiaForm form;
        form.iCoyCode = 1;
        tvtest::showForm(form);
        form.DeptCheckBox->setChecked(true);
        // Ticking the box proposes the company's first department and looks it up at once, so
        // code, name, bValidDept and link code agree without any typing.
        QCOMPARE(form.DeptEdit->text(), QStringLiteral("100"));
        QCOMPARE(form.DeptNameLabel->text(), QStringLiteral("Retail"));
        QVERIFY(form.bValidDept);
        QCOMPARE(form.sLinkCode, QStringLiteral("1-100"));
        form.DeptNavigator->press(ui::Navigator::Next);
        QCOMPARE(form.DeptEdit->text(), QStringLiteral("200"));
        QCOMPARE(form.DeptNameLabel->text(), QStringLiteral("Workshop"));
        QCOMPARE(form.sLinkCode, QStringLiteral("1-200"));
        // Typing triggers the look-up as well. A code that is not found clears bValidDept and puts
        // the message in place of the name.
        form.DeptEdit->setText(QStringLiteral("999"));
        QVERIFY(!form.bValidDept);
        QCOMPARE(form.DeptNameLabel->text(), QStringLiteral("Cannot find this department."));
        form.DeptCheckBox->setChecked(false);
        // Unticking hides the panel but does not make the department valid again.
        QVERIFY(!form.bValidDept);
        QVERIFY(form.DeptPanel->isHidden());
        QVERIFY(form.close());
    }

    void previewOfADepartmentThenTheDefaultsReturn()
    {
        CrossTabBook book;
        ScreenScript script;
        TIncomeExpenseDiaForm form;
        form.iCoyCode = 1;
        tvtest::showForm(form);
        // The dates must be set before the preview, because the proposed ones follow today's date
        // and could miss the book's rows.
        chooseMarch(form);
        form.DeptCheckBox->setChecked(true);  // Retail
        form.GSTCheckBox->setChecked(true);
        form.PreviewBtn->click();
        const QString title = QStringLiteral("Actual vs budget");
        QVERIFY(report::previewIsOpen(title));
        const QString text = previewText(title);
        QVERIFY2(text.contains("Department - Business only Actuals vs Budget for:  Retail"), qPrintable(text));
        QVERIFY(text.contains("From  01/04/2016 to 31/03/2017"));
        QVERIFY(text.contains("Sales"));
        QVERIFY(text.contains("100.00"));  // 115.00 less its GST
        // Workshop sales belong to the other department and Rent to the company as a whole, so
        // neither may appear in Retail's report.
        QVERIFY(!text.contains("Workshop sales"));
        QVERIFY(!text.contains("Rent"));
        // The work tables are already empty while the preview is still open, so the preview does
        // not need their rows to show its pages.
        QCOMPARE(workRows(book), 0);
        QVERIFY(form.isVisible());

        // One preview at a time: a second one and Exit are refused.
        form.PreviewBtn->click();
        QCOMPARE(script.lastText(), QStringLiteral("The preview is already active.  Reselect it."));
        QCOMPARE(script.beeps(), 2);
        // Leaving is refused while the preview is open, and the refusal adds a second message to
        // the one from the button.
        QVERIFY(!form.close());
        QCOMPARE(script.texts().size(), 2);
        QCOMPARE(script.lastText(), QStringLiteral("The preview is already active.  Reselect it."));
        QCOMPARE(workRows(book), 0);

        // Closing the preview brings the proposals back.
        closePreview(title);
        // The proposals are worked out afresh, and both ticks are gone, so the next report starts
        // from the defaults and not from the last choices.
        const crosstab::BudgetRunDefaults d = crosstab::budgetRunDefaults(QDate::currentDate());
        QCOMPARE(form.FirstMonthPicker->date(), d.firstMonth);
        QCOMPARE(form.YearBeginPicker->date(), d.yearStart);
        QVERIFY(!form.DeptCheckBox->isChecked());
        QVERIFY(!form.GSTCheckBox->isChecked());
        QVERIFY(form.close());
    }

    // With the box ticked and the code not found, the report is the company's, as its title says.
    void aCodeNotFoundReportsTheCompany()
    {
        CrossTabBook book;
        ScreenScript script;
        TIncomeExpenseDiaForm form;
        form.iCoyCode = 1;
        tvtest::showForm(form);
        chooseMarch(form);
        form.DeptCheckBox->setChecked(true);
        form.DeptEdit->setText(QStringLiteral("999"));
        // Two months select the second layout, which the check for LQYTDAVB2 confirms.
        form.MonthsSpin->setValue(2);
        form.PreviewBtn->click();
        const QString text = previewText(QStringLiteral("Actual vs budget"));
        QVERIFY2(text.contains("Company - Business only Actuals vs Budget for:  Kauri Traders"), qPrintable(text));
        QVERIFY(text.contains("LQYTDAVB2"));
        // Workshop sales and Rent were missing from Retail's report; their presence shows that the
        // unknown code did not narrow the selection.
        QVERIFY(text.contains("Workshop sales"));
        QVERIFY(text.contains("Rent"));
        QCOMPARE(workRows(book), 0);
        closePreview(QStringLiteral("Actual vs budget"));
        QVERIFY(form.close());
    }

    void printClosesTheDialog()
    {
        CrossTabBook book;
        ScreenScript script;
        const QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("printed.pdf"));
        tvtest::PdfPrinter printer(pdf);
        // runModal() does not return until the dialog closes, so the steps inside it are
        // registered beforehand. No explicit close follows the click on Print: the result mrOk
        // shows that printing closed the dialog.
        script.onDialog<TIncomeExpenseDiaForm>([](TIncomeExpenseDiaForm &form) {
            chooseMarch(form);
            form.PrintBtn->click();
        });
        TIncomeExpenseDiaForm form;
        form.iCoyCode = 1;
        QCOMPARE(ui::runModal(&form), int(ui::mrOk));
        const QString text = readers::pdfText(pdf);
        QVERIFY2(text.contains("LQYTDAVB1"), qPrintable(text));
        // March: 115 + 57.50 = 172.50 against a budget of 500, a difference of -327.50. Year to
        // date: 115 + 230 + 57.50 + 1200 = 1602.50 against 12 x 500 + 1000 = 7000, a difference of
        // -5397.50. The sale of 5 April 2017 and that month's budget are left out, and G.S.T. is
        // included because its box is not ticked.
        QVERIFY(text.contains("Total Income : 172.50 500.00 -327.50 1602.50 7000.00 -5397.50"));
        QCOMPARE(workRows(book), 0);
    }

    void actualsDialog()
    {
        CrossTabBook book;
        ScreenScript script;
        TActualIncomeExpenseDiaForm form;
        form.iCoyCode = 1;
        tvtest::showForm(form);
        QCOMPARE(form.windowTitle(), QStringLiteral("Define summarised actual expediture report for : Kauri Traders"));
        const crosstab::ActualsRunDefaults d = crosstab::actualsRunDefaults(QDate::currentDate());
        QCOMPARE(form.BeginPicker->date(), d.begin);
        QCOMPARE(form.EndDatePicker->date(), d.end);
        QCOMPARE(form.BeginPicker->toolTip(), QStringLiteral("Enter the date the year began"));
        QCOMPARE(form.GSTCheckBox->toolTip(), QStringLiteral("Check this if you wish to exclude GST from the actuals"));
        QCOMPARE(form.HelpLabel->text(), QStringLiteral("F1 - Help"));
        QVERIFY(form.DeptPanel->isHidden());

        form.BeginPicker->setDate(QDate(2016, 4, 15));
        // 15 April 2017 is 365 days after the beginning, so the proposed end is the day before it.
        QCOMPARE(form.EndDatePicker->date(), QDate(2017, 4, 14));
        form.DeptCheckBox->setChecked(true);
        form.DeptNavigator->press(ui::Navigator::Last);
        QCOMPARE(form.DeptNameLabel->text(), QStringLiteral("Workshop"));
        form.PreviewBtn->click();
        const QString title = QStringLiteral("Actuals");
        const QString text = previewText(title);
        QVERIFY2(text.contains("Income/expenditure summary for:  Workshop"), qPrintable(text));
        QVERIFY(text.contains("From  15/04/2016 to 14/04/2017"));
        QVERIFY(text.contains("Workshop sales"));
        // Commission falls within these dates but belongs to Retail, so its absence shows that the
        // department was applied.
        QVERIFY(!text.contains("Commission"));
        QCOMPARE(workRows(book), 0);

        // An open preview blocks Print as well as a second preview. Exit is refused with a
        // different text in this dialog, so the two messages are checked separately.
        form.PrintBtn->click();
        QCOMPARE(script.lastText(), QStringLiteral("The preview is already active.  Reselect it."));
        QVERIFY(!form.close());
        QCOMPARE(script.lastText(), QStringLiteral("The preview is still active.  Close it."));
        closePreview(title);
        QCOMPARE(form.BeginPicker->date(), d.begin);
        QVERIFY(!form.DeptCheckBox->isChecked());

        // Print leaves this dialog open.
        const QTemporaryDir dir;
        tvtest::PdfPrinter printer(dir.filePath(QStringLiteral("actuals.pdf")));
        // Closing the preview put the proposed dates back, so the beginning has to be set again to
        // reach the book's year. The department tick is gone too, and the printed report is
        // therefore the company's.
        form.BeginPicker->setDate(QDate(2016, 4, 1));
        form.PrintBtn->click();
        QVERIFY(form.isVisible());
        const QString printed = readers::pdfText(dir.filePath(QStringLiteral("actuals.pdf")));
        QVERIFY2(printed.contains("LQActRpt") && printed.contains("Kauri Traders"), qPrintable(printed));
        QCOMPARE(workRows(book), 0);
        QVERIFY(form.close());
    }
};

// The generated code for the Q_OBJECT class above has to be included in this source file, after
// the class definition.
TV_TEST_CLASS(TestCrossTabDialogs)

#include "tst_dialogs.moc"
