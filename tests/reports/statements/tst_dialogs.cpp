// The three statement dialogs driven offscreen: their defaults at every activation (also when a
// preview closes), the window's look, the preview guards, the loans account and carried-forward
// profit of the trial balance, the department choice of the profit and loss dialog, and each
// report previewed or printed to PDF.

#include "PdfPrinter.h"
#include "Readers.h"
#include "ScreenScript.h"
#include "StatementFixture.h"
#include "TestMain.h"

#include "data/CashSummary.h"
#include "reports/BalanceDia.h"
#include "reports/ProfitandLost.h"
#include "reports/TrialBalance.h"

#include "platform/report/Preview.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Navigator.h"

#include <QTemporaryDir>
#include <QTest>

using stmtest::kFrom;
using stmtest::kTo;

namespace {

// Worked out from today's date at each call, so the expected default moves with the day the test
// runs, as the dialogs' own default does.
QDate yearStart() { return data::financialYearStart(QDate::currentDate()); }

// Gathers the text of the open preview with this title, page after page into one list; pages count
// from 1. With no such preview the list is empty, so a caller's contains check fails instead of
// reading through a null pointer.
QStringList previewLines(const QString &title)
{
    report::PreviewWindow *preview = report::findPreview(title);
    if (!preview)
        return {};
    QStringList lines;
    for (int page = 1; page <= preview->document().pageCount(); ++page)
        lines << preview->document().page(page).lines();
    return lines;
}

// Closing makes the dialog active again, and the pending events have to run before a caller may
// check that its defaults are back. With no such preview open, only the events are processed.
void closePreview(const QString &title)
{
    if (report::PreviewWindow *preview = report::findPreview(title))
        preview->close();
    QCoreApplication::processEvents();
}

}  // namespace

// Each test builds its own book, then the script that records messages, then the form. The form is
// declared last, so it is destroyed first, while the book and the script still exist.
class TestStatementDialogs : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void trialBalanceDialog()
    {
        stmtest::StatementFixture app;
        app.smallBook();
        tvtest::ScreenScript script;
        TTrialBalanceForm form;
        // Set before the form is shown, because the title and the loans account checked below
        // belong to this company.
        form.iCoyCode = 1;
        tvtest::showForm(form);
        QCOMPARE(form.windowTitle(), QStringLiteral("Trial balance for : Kauri Traders"));
        QVERIFY(!(form.windowFlags() & Qt::WindowSystemMenuHint));
        QCOMPARE(form.helpContext(), 760);
        QCOMPARE(form.placementSection(), QStringLiteral("TrialBalanceForm"));
        QCOMPARE(form.HelpLabel->text(), QStringLiteral("F1 - help"));
        QCOMPARE(form.FromDatePicker->date(), yearStart());
        QCOMPARE(form.ToDatePicker->date(), QDate::currentDate());
        QCOMPARE(form.sLoanCode, QStringLiteral("800"));
        QCOMPARE(form.GetLoanCode(), QStringLiteral("800"));

        // The dates are set only after the form is shown: activation puts the defaults back, so
        // dates set earlier would be lost.
        form.FromDatePicker->setDate(kFrom);
        form.ToDatePicker->setDate(kTo);
        // The position at the start: the bank accounts as the trial balance takes them and the
        // cash before 1 April, less the balance-sheet income accounts then (the figures tests
        // take it apart).
        QCOMPARE(form.GetPandLCFwd(), 1520.0);
        form.PreviewBtn->click();
        // The same figure has to reach the form's field and the report's opening line. The figures
        // tests give its parts: banks 600.00 plus cash 4420.00 less balance-sheet income 3500.00
        // is 1520.00.
        QCOMPARE(form.dPLCFwd, 1520.0);
        const QStringList lines = previewLines(QStringLiteral("Trial balance"));
        QVERIFY2(lines.contains(QStringLiteral("Opening balance : 1520.00")), qPrintable(lines.join('\n')));
        // The two totals differ by 260.00 on this book, so the line pins each column and not their
        // agreement. The first-year book of the printed test is the one whose columns agree.
        QVERIFY2(lines.contains(QStringLiteral("Balances 13561.50 13301.50")), qPrintable(lines.join('\n')));

        // With the preview open, Print is refused first and then the close; the recorded texts are
        // compared in that order.
        form.PrintBtn->click();
        QVERIFY(!form.close());
        QCOMPARE(script.texts(), (QStringList{"The preview is already active.  Reselect it.",
                                              "The preview is still active.  Close it."}));
        QCOMPARE(script.messages().at(0).beeps, 2);
        QCOMPARE(script.messages().at(1).beeps, 2);

        // The preview closing makes the dialog active again: its defaults come back.
        closePreview(QStringLiteral("Trial balance"));
        QCOMPARE(form.FromDatePicker->date(), yearStart());
        QCOMPARE(form.ToDatePicker->date(), QDate::currentDate());
        QVERIFY(form.close());
    }

    void trialBalancePrinted()
    {
        // The printed text can only be read back with this outside tool, so its absence skips the
        // test before a book is built.
        if (!readers::have(QStringLiteral("pdftotext")))
            QSKIP("pdftotext is not installed");
        stmtest::StatementFixture app;
        app.firstYearBook();
        tvtest::ScreenScript script;
        QTemporaryDir dir;
        const QString printed = dir.filePath(QStringLiteral("printed.pdf"));
        // Has to exist before Print is clicked, so that the report goes to the file read back
        // below.
        tvtest::PdfPrinter printer(printed);
        TTrialBalanceForm form;
        form.iCoyCode = 1;
        tvtest::showForm(form);
        form.FromDatePicker->setDate(kFrom);
        form.ToDatePicker->setDate(kTo);
        form.PrintBtn->click();
        // Checked before the PDF is read, so that a refusal shows its own message and not just a
        // missing total.
        QVERIFY2(script.texts().isEmpty(), qPrintable(script.texts().join('\n')));
        const QString text = readers::pdfText(printed);
        QVERIFY2(text.contains(QStringLiteral("Balances 9370.00 9370.00")), qPrintable(text));
        QVERIFY(form.close());
    }

    void balanceSheetDialog()
    {
        stmtest::StatementFixture app;
        app.firstYearBook();
        tvtest::ScreenScript script;
        TBalanceDiaForm form;
        form.iCoyCode = 1;
        tvtest::showForm(form);
        QCOMPARE(form.windowTitle(), QStringLiteral("Balance sheet for : Kauri Traders"));
        QVERIFY(!(form.windowFlags() & Qt::WindowSystemMenuHint));
        QCOMPARE(form.helpContext(), 760);
        QCOMPARE(form.placementSection(), QStringLiteral("BalanceDiaForm"));
        QCOMPARE(form.FromDatePicker->date(), yearStart());
        form.FromDatePicker->setDate(kFrom);
        form.ToDatePicker->setDate(kTo);
        form.PreviewBtn->click();
        const QStringList lines = previewLines(QStringLiteral("Balance sheet"));
        QVERIFY2(lines.contains(QStringLiteral("Total Assets : 8180.00")), qPrintable(lines.join('\n')));
        QVERIFY(lines.contains(QStringLiteral("Total liabilities & equity 8180.00")));
        // Here a second Preview click meets the guard that the trial balance test reaches through
        // Print.
        form.PreviewBtn->click();
        QVERIFY(!form.close());
        QCOMPARE(script.texts(), (QStringList{"The preview is already active.  Reselect it.",
                                              "The preview is still active.  Close it."}));
        closePreview(QStringLiteral("Balance sheet"));
        QCOMPARE(form.ToDatePicker->date(), QDate::currentDate());
        QVERIFY(form.close());
    }

    void profitAndLossDepartments()
    {
        stmtest::StatementFixture app;
        app.smallBook();
        tvtest::ScreenScript script;
        TProfitandLostForm form;
        form.iCoyCode = 1;
        tvtest::showForm(form);
        QCOMPARE(form.windowTitle(), QStringLiteral("Revenue statement for : Kauri Traders"));
        QCOMPARE(form.helpContext(), 760);
        // isHidden tells the panel's own state, whether or not its parents are on screen.
        QVERIFY(form.DeptPanel->isHidden());
        QCOMPARE(form.FromDatePicker->date(), yearStart());

        // Ticking shows the navigator's department, the first by code.
        form.DeptCheck->setChecked(true);
        QVERIFY(!form.DeptPanel->isHidden());
        QCOMPARE(form.DeptCodeEdit->text(), QStringLiteral("EXPORT"));
        QCOMPARE(form.DeptNameLabel->text(), QStringLiteral("Exports"));
        QVERIFY(form.bValidDept);
        QCOMPARE(form.sLinkCode, QStringLiteral("1-2"));
        // The navigator goes by department code and not by link code: EXPORT (1-2) comes before
        // MAIN (1-1).
        form.DeptNavigator->press(ui::Navigator::Next);
        QCOMPARE(form.DeptCodeEdit->text(), QStringLiteral("MAIN"));
        QCOMPARE(form.sLinkCode, QStringLiteral("1-1"));
        // Setting the text is enough to look the department up. An unknown code puts the message
        // where the name stood and clears the valid flag; a known code sets it again.
        form.DeptCodeEdit->setText(QStringLiteral("NOPE"));
        QCOMPARE(form.DeptNameLabel->text(), QStringLiteral("Cannot find this department."));
        QVERIFY(!form.bValidDept);
        form.DeptCodeEdit->setText(QStringLiteral("EXPORT"));
        QVERIFY(form.bValidDept);

        form.FromDatePicker->setDate(kFrom);
        form.ToDatePicker->setDate(kTo);
        form.PreviewBtn->click();
        QStringList lines = previewLines(QStringLiteral("Profit and loss"));
        QVERIFY2(lines.contains(QStringLiteral("Revenue Statement for :  Kauri Traders and :  Exports")),
                 qPrintable(lines.join('\n')));
        // 230.00 is the amount with GST in it; less GST, the figures tests get 200.00 for this
        // account.
        QVERIFY(lines.contains(QStringLiteral("4000 Export sales 230.00")));
        // Both departments use code 4000, so only the account's name shows that the other one's
        // line stayed out. The lines are joined because an amount would follow the name.
        QVERIFY(!lines.join('\n').contains(QStringLiteral("4000 Sales")));
        QVERIFY(lines.join('\n').contains(QStringLiteral("LQBusRevRpt")));

        // Exit while the preview is open keeps the dialog with its message.
        QVERIFY(!form.close());
        // This dialog refuses to close with the "already active" text, where the other two say
        // "still active".
        QCOMPARE(script.texts(), QStringList{"The preview is already active.  Reselect it."});

        // Activation again: whole company, default dates; the three boxes keep their ticks.
        form.GstCheck->setChecked(true);
        form.TaxableCheck->setChecked(true);
        closePreview(QStringLiteral("Profit and loss"));
        QVERIFY(!form.DeptCheck->isChecked());
        QVERIFY(form.DeptPanel->isHidden());
        // An empty link code stands for the whole company.
        QVERIFY(form.sLinkCode.isEmpty() && !form.bValidDept);
        QVERIFY(form.GstCheck->isChecked() && form.TaxableCheck->isChecked());
        QCOMPARE(form.FromDatePicker->date(), yearStart());

        // The income statement clears a chosen department.
        form.DeptCheck->setChecked(true);
        form.IncomeCheck->setChecked(true);
        QVERIFY(!form.DeptCheck->isChecked());
        QVERIFY(form.DeptPanel->isHidden());
        // Closing the preview put the default dates back, so the period has to be set again.
        form.FromDatePicker->setDate(kFrom);
        form.ToDatePicker->setDate(kTo);
        form.PreviewBtn->click();
        lines = previewLines(QStringLiteral("Profit and loss"));
        QVERIFY2(lines.contains(QStringLiteral("Income Statement for :  Kauri Traders")), qPrintable(lines.join('\n')));
        // What customers owe less its GST, as in the figures tests: 1184.50 - 154.50 = 1030.00.
        QVERIFY(lines.contains(QStringLiteral("Credit sales - unpaid 1030.00")));
        QVERIFY(lines.contains(QStringLiteral("Net revenue :  400.00")));
        closePreview(QStringLiteral("Profit and loss"));
        QVERIFY(form.close());
    }

    void profitAndLossPrintCloses()
    {
        if (!readers::have(QStringLiteral("pdftotext")))
            QSKIP("pdftotext is not installed");
        stmtest::StatementFixture app;
        app.smallBook();
        tvtest::ScreenScript script;
        QTemporaryDir dir;
        const QString printed = dir.filePath(QStringLiteral("printed.pdf"));
        tvtest::PdfPrinter printer(printed);
        TProfitandLostForm form;
        form.iCoyCode = 1;
        tvtest::showForm(form);
        form.FromDatePicker->setDate(kFrom);
        form.ToDatePicker->setDate(kTo);
        form.PrintBtn->click();
        // A successful print ends this dialog by itself with an OK result; no close call is
        // needed.
        QVERIFY(!form.isVisible());
        QCOMPARE(form.result(), int(ui::mrOk));
        const QString text = readers::pdfText(printed);
        // The whole-company statement keeps a line for each department's 4000, 115.00 and 230.00,
        // and does not add them into one of 345.00.
        QVERIFY2(text.contains(QStringLiteral("4000 Sales 115.00")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("4000 Export sales 230.00")));
    }
};

TV_TEST_CLASS(TestStatementDialogs)

#include "tst_dialogs.moc"
