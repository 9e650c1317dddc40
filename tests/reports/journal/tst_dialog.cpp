// The journal-entry report dialog and its tax-adjustment twin, driven as a user drives them:
// the controls and their states at opening, the From box, the ledger-code and department
// look-ups with their messages, the pickers, the routing of Preview row by row, the guard on a
// second preview, Print ending the dialog and Exit waiting for an open preview.

#include "JournalBook.h"
#include "PdfPrinter.h"
#include "Readers.h"
#include "ScreenScript.h"
#include "TestMain.h"

#include "company/AcctsList.h"
#include "company/DeptAcctList.h"
#include "reports/LQTaxAdjDia.h"
#include "reports/LQTranDia.h"

#include "platform/report/Preview.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Format.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using journaltest::JournalBook;
using tvtest::ScreenScript;

namespace {

// Clicks instead of calling setChecked, so that handlers tied to a user's click run as well. A
// click toggles the box, hence the test first: a box already in the wanted state must be left
// alone.
void tick(QCheckBox *box, bool on)
{
    if (box->isChecked() != on)
        box->click();
}

// The preview open under a title, and the text of its pages.
QStringList previewLines(const QString &title)
{
    // Stays empty when no preview has that title. Pages count from 1, and simplified() shrinks the
    // gaps between columns to single blanks, which is why the tests can look for text such as
    // "Balances -208.50 -111.00 -28.50".
    QStringList out;
    if (report::PreviewWindow *p = report::findPreview(title))
        for (int i = 1; i <= p->document().pageCount(); ++i)
            for (const QString &line : p->document().page(i).lines())
                out << line.simplified();
    return out;
}

void closePreviews()
{
    for (report::PreviewWindow *p : report::openPreviews())
        p->close();
    // Lets queued events run, among them the close of a dialog whose Exit was waiting for the
    // preview.
    QCoreApplication::processEvents();
}

// The dialog of company 1 over the book's window.
template <typename D>
void openInWindow(D &form)
{
    // The company has to be set before the form is shown, since the title and the look-ups at
    // opening depend on it.
    form.iCoyCode = 1;
    tvtest::showForm(form);
    // The box must be ticked before the date is set: ticking it puts today less 30 days in the
    // picker and would overwrite kFrom.
    tick(form.FromCheckBox, true);
    form.FromDatePicker->setDate(journaltest::kFrom);
    form.ToDatePicker->setDate(journaltest::kTo);
}

}  // namespace

class TestJournalDialog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after each test function and each data row, even one that stopped at a
    // failed check. A preview left open would make the next test's Preview click be refused.
    void cleanup() { closePreviews(); }

    void opensWithItsControls()
    {
        JournalBook book;
        ScreenScript script;
        TAllJournalEntries form;
        form.iCoyCode = 1;
        tvtest::showForm(form);
        // The name comes from the company row the book stores for company 1, so this also shows
        // that iCoyCode was taken up.
        QCOMPARE(form.windowTitle(), QStringLiteral("Transaction reports for : Kauri Traders"));
        QCOMPARE(form.placementSection(), QStringLiteral("AllJournalEntries"));
        QCOMPARE(form.helpContext(), 730);
        QVERIFY(!form.FromCheckBox->isChecked());
        QVERIFY(form.FromDatePicker->isHidden() && !form.FromDatePicker->isEnabled() && form.FromLabel->isHidden());
        QCOMPARE(form.ToDatePicker->date(), QDate::currentDate());
        QVERIFY(!form.LedgerCheckBox->isChecked() && form.LedgerCheckBox->isVisible());
        // The ledger and department inputs start both hidden and disabled, as their own boxes are
        // clear; the later tests tick those boxes before they type.
        QVERIFY(form.LedgerEdit->isHidden() && !form.LedgerEdit->isEnabled() && !form.ListBtn->isEnabled());
        QCOMPARE(form.LedgerEdit->maxLength(), 11);
        QCOMPARE(form.ListBtn->toolTip(), QStringLiteral("List/select cash journal codes"));
        QVERIFY(form.DeptEdit->isHidden() && !form.DeptNavigator->isEnabled());
        QVERIFY(form.DetailsCheckBox->isChecked());
        QVERIFY(!form.AuditCheckBox->isChecked() && !form.TaxCheckBox->isChecked() && !form.CashCheckBox->isChecked());
        QVERIFY(!form.bValidTranCode && !form.bValidDept);
        QVERIFY(form.HelpLabel->isHidden());
        QCOMPARE(form.FromCheckBox->text(), QStringLiteral("Enter 'From' &date"));
        QCOMPARE(form.DeptLabel->text(), QStringLiteral("&Department Code :"));
        QCOMPARE(form.ExitBtn->text(), QStringLiteral("E&xit"));

        // The From box always proposes today less 30 days.
        tick(form.FromCheckBox, true);
        QVERIFY(form.FromDatePicker->isVisible() && form.FromDatePicker->isEnabled());
        QCOMPARE(form.FromDatePicker->date(), QDate::currentDate().addDays(-30));
        // A date set by hand is not kept: 1 January 2020 is gone once the box is cleared and
        // ticked again.
        form.FromDatePicker->setDate(QDate(2020, 1, 1));
        tick(form.FromCheckBox, false);
        QVERIFY(form.FromDatePicker->isHidden());
        tick(form.FromCheckBox, true);
        QCOMPARE(form.FromDatePicker->date(), QDate::currentDate().addDays(-30));
        QVERIFY(script.texts().isEmpty());
        QVERIFY(form.close());
    }

    void lookUpsAndTheirMessages()
    {
        JournalBook book;
        ScreenScript script;
        TAllJournalEntries form;
        form.iCoyCode = 1;
        tvtest::showForm(form);

        tick(form.LedgerCheckBox, true);
        QVERIFY(form.LedgerEdit->isVisible() && form.LedgerEdit->isEnabled() && form.ListBtn->isEnabled());
        // The look-up follows the text as it is typed, without Enter or a change of focus. A miss
        // is reported in the label and not in a message box, as the empty script at the end of the
        // test confirms.
        QTest::keyClicks(form.LedgerEdit, QStringLiteral("99"));
        QCOMPARE(form.LedgerDescLabel->text(), QStringLiteral("Cannot find this transaction code"));
        QVERIFY(!form.bValidTranCode);
        // Blanks around the code are dropped before the look-up, so " 510 " finds Materials and
        // sAcctCode holds "510".
        form.LedgerEdit->setText(QStringLiteral(" 510 "));
        QCOMPARE(form.LedgerDescLabel->text(), QStringLiteral("Materials"));
        QCOMPARE(form.sAcctCode, QStringLiteral("510"));
        QVERIFY(form.bValidTranCode);
        form.LedgerEdit->clear();  // an empty box leaves the last look-up in force
        QVERIFY(form.bValidTranCode);
        QCOMPARE(form.LedgerDescLabel->text(), QStringLiteral("Materials"));

        // "Audit report" hides the five ledger-code controls, and clearing it shows them again.
        tick(form.AuditCheckBox, true);
        for (QWidget *w : std::initializer_list<QWidget *>{form.LedgerCheckBox, form.LedgerLabel, form.LedgerEdit,
                                                          form.ListBtn, form.LedgerDescLabel})
            QVERIFY(w->isHidden());
        tick(form.AuditCheckBox, false);
        // The edit comes back as well because the ledger box was still ticked while "Audit report"
        // hid it.
        QVERIFY(form.LedgerCheckBox->isVisible() && form.LedgerEdit->isVisible());

        // The department box shows the current department; the navigator moves through them.
        tick(form.DeptCheckBox, true);
        QVERIFY(form.DeptEdit->isVisible() && form.DeptNavigator->isEnabled());
        // No code was typed, so this is the department the navigator stands on: the first one the
        // book stores for company 1.
        QCOMPARE(form.DeptEdit->text(), QStringLiteral("100"));
        QCOMPARE(form.DeptNameLabel->text(), QStringLiteral("Retail"));
        QCOMPARE(form.sLinkCode, QStringLiteral("1-100"));
        QVERIFY(form.bValidDept);
        // Moving the navigator has to refresh the edit, the name and sLinkCode together; a link
        // code left at 1-100 would pair the name Workshop with Retail's accounts.
        form.DeptNavigator->press(ui::Navigator::Next);
        QCOMPARE(form.DeptEdit->text(), QStringLiteral("200"));
        QCOMPARE(form.DeptNameLabel->text(), QStringLiteral("Workshop"));
        QCOMPARE(form.sLinkCode, QStringLiteral("1-200"));
        form.DeptEdit->setText(QStringLiteral("999"));
        QCOMPARE(form.DeptNameLabel->text(), QStringLiteral("Cannot find this department."));
        QVERIFY(!form.bValidDept);
        form.DeptEdit->setText(QStringLiteral("100"));  // company 2 has a department 100 too
        QCOMPARE(form.DeptNameLabel->text(), QStringLiteral("Retail"));
        tick(form.DeptCheckBox, false);
        QVERIFY(form.DeptEdit->isHidden() && !form.DeptEdit->isEnabled());
        QVERIFY(script.texts().isEmpty());
        QVERIFY(form.close());
    }

    void pickersFillTheLedgerCode()
    {
        JournalBook book;
        ScreenScript script;
        // Both handlers have to be registered before ListBtn is clicked, because they work the
        // picker while that click is still being handled. With no department ticked the button
        // opens this company-wide list.
        script.onDialog<TAcctsListForm>([](TAcctsListForm &picker) {
            QCOMPARE(picker.iCoyCode, 1);
            QCOMPARE(picker.sTranType, QStringLiteral("BOTH"));
            QVERIFY(picker.BitBtn1->isEnabled());
            // Rows count from 0, so row 3 of the five accounts is 510.
            picker.DBGrid1->setCurrentRow(3);  // 400, 400, 500, 510, 600
            picker.BitBtn1->click();
        });
        // Opened instead once a department is ticked. It receives the link code 1-100 of the
        // current department, and its first row is account 400.
        script.onDialog<TDeptAcctListForm>([](TDeptAcctListForm &picker) {
            QCOMPARE(picker.iCoycode, 1);
            QCOMPARE(picker.sTypeCode, QStringLiteral("BOTH"));
            QCOMPARE(picker.sLinkCode, QStringLiteral("1-100"));
            QCOMPARE(picker.windowTitle(), QStringLiteral("Select/View accounts of Retail"));
            picker.DBGrid1->setCurrentRow(0);
            picker.BitBtn1->click();
        });
        TAllJournalEntries form;
        openInWindow(form);
        tick(form.LedgerCheckBox, true);
        form.ListBtn->click();
        QCOMPARE(form.LedgerEdit->text(), QStringLiteral("510"));
        QVERIFY(form.bValidTranCode);
        // The code stays chosen after a preview.
        form.PreviewBtn->click();
        QVERIFY(previewLines(QStringLiteral("Audit report")).join('\n').contains(
            QStringLiteral("Journal Audit Report - Selected Account")));
        closePreviews();
        QCOMPARE(form.LedgerEdit->text(), QStringLiteral("510"));
        QVERIFY(form.bValidTranCode && form.LedgerCheckBox->isChecked());

        // The department is ticked after 510 was chosen, so the second pick also shows that a new
        // choice replaces the old code in both the edit and sAcctCode.
        tick(form.DeptCheckBox, true);
        form.ListBtn->click();
        QCOMPARE(form.LedgerEdit->text(), QStringLiteral("400"));
        QCOMPARE(form.sAcctCode, QStringLiteral("400"));
        // The checks inside the handlers count for something only if the pickers opened; this
        // proves that each ran once and in this order.
        QCOMPARE(script.dialogsRun(), (QStringList{"TAcctsListForm", "TDeptAcctListForm"}));
        QVERIFY(form.close());
    }

    void previewFollowsTheRoutingTable_data()
    {
        QTest::addColumn<QStringList>("ticks");  // the boxes ticked, besides "Enter 'From' date"
        QTest::addColumn<QString>("department");
        QTest::addColumn<QString>("ledger");
        QTest::addColumn<QString>("expected");  // a line of the report; empty: no report
        // Turns plain literals into the column types. The expected text is searched for within the
        // whole report, so part of a heading is enough.
        const auto row = [](const char *name, QStringList ticks, const char *dept, const char *ledger, const char *expected) {
            QTest::newRow(name) << ticks << QString::fromLatin1(dept) << QString::fromLatin1(ledger)
                                << QString::fromLatin1(expected);
        };
        // Audit wins over the cash and ledger boxes ticked with it; of the other boxes, the
        // department is the one that changes the audit report, as the next row shows.
        row("audit", {"Audit", "Cash", "Ledger"}, "", "510", "Cash Journal Audit Report");
        row("department audit", {"Audit", "Dept"}, "200", "", "For : Kauri Traders and department Workshop");
        row("audit, department not found", {"Audit", "Dept"}, "999", "", "");
        // Cash wins over both Details and the department: the heading names the company although
        // department 200 is chosen.
        row("cash only", {"Cash", "Dept", "Details"}, "200", "", "Nonbank cash transactions for : Kauri Traders");
        row("account", {"Ledger"}, "", "510", "Journal Audit Report - Selected Account");
        // An unknown ledger code falls back to the report of all entries, whereas an unknown
        // department gives no report at all.
        row("ledger code not found", {"Ledger", "Details"}, "", "99", "All journal transactions for : Kauri Traders");
        row("all entries", {"Details"}, "", "", "All journal transactions for : Kauri Traders");
        row("summary", {}, "", "", "All cash transactions for : Kauri Traders From :");
        row("account and department", {"Dept", "Details", "Ledger"}, "200", "510",
            "Journal entries for : Workshop and account 510");
        row("department", {"Dept", "Details"}, "200", "", "Journal transactions for : Kauri Traders Department: Workshop");
        // With a department, clearing Details leads to the summary and the ledger code is ignored.
        // Without one, the "account" row shows the code deciding the report although Details is
        // clear.
        row("department summary", {"Dept", "Ledger"}, "200", "510", "All cash transactions for : Kauri Traders and Workshop");
        row("department not found", {"Dept", "Details"}, "999", "", "");
    }

    void previewFollowsTheRoutingTable()
    {
        QFETCH(QStringList, ticks);
        QFETCH(QString, department);
        QFETCH(QString, ledger);
        QFETCH(QString, expected);
        JournalBook book;
        ScreenScript script;
        TAllJournalEntries form;
        openInWindow(form);
        // Details is the one box ticked at opening, so it has to be cleared for rows that do not
        // name it; the others merely need ticking.
        tick(form.DetailsCheckBox, ticks.contains(QStringLiteral("Details")));
        if (ticks.contains(QStringLiteral("Ledger"))) {
            tick(form.LedgerCheckBox, true);
            form.LedgerEdit->setText(ledger);
        }
        if (ticks.contains(QStringLiteral("Dept"))) {
            tick(form.DeptCheckBox, true);
            form.DeptEdit->setText(department);
        }
        tick(form.CashCheckBox, ticks.contains(QStringLiteral("Cash")));
        // Comes after the ledger code is entered, because ticking Audit hides the ledger controls,
        // and a user could no longer reach them.
        tick(form.AuditCheckBox, ticks.contains(QStringLiteral("Audit")));
        form.PreviewBtn->click();
        QVERIFY(script.texts().isEmpty());  // a route to no report does nothing, silently
        if (expected.isEmpty()) {
            QVERIFY(report::openPreviews().isEmpty());
        } else {
            const QStringList lines = previewLines(QStringLiteral("Audit report"));
            QVERIFY2(lines.join('\n').contains(expected), qPrintable(lines.join('\n')));
        }
        QVERIFY(form.isVisible());  // Preview keeps the dialog open
        // The preview goes first, since a dialog asked to close while its preview is open would
        // wait.
        closePreviews();
        QVERIFY(form.close());
    }

    void onePreviewAtATimeAndExitWaitsForIt()
    {
        JournalBook book;
        ScreenScript script;
        TAllJournalEntries form;
        openInWindow(form);
        form.PreviewBtn->click();
        QCOMPARE(report::openPreviews().size(), 1);
        QVERIFY(!report::findPreview(QStringLiteral("Audit report"))->hasMinimiseButton());
        // The second click is refused: the count stays at 1, and the user gets the message with
        // two beeps.
        form.PreviewBtn->click();
        QCOMPARE(report::openPreviews().size(), 1);
        QCOMPARE(script.texts(), QStringList{"The preview is already active.  Reselect it."});
        QCOMPARE(script.messages().last().beeps, 2);

        // The dialog still takes input while the preview is open.
        tick(form.TaxCheckBox, true);
        QVERIFY(form.TaxCheckBox->isChecked());

        // Exit is remembered, not dropped. The dialog stays up with its message, and closing the
        // preview then ends it without a second click.
        form.ExitBtn->click();
        QCOMPARE(script.lastText(), QStringLiteral("The preview is still active.  Close it."));
        QCOMPARE(script.messages().last().beeps, 2);
        QVERIFY(form.isVisible());
        closePreviews();
        // Retries while events are processed, because the dialog may close a little after the
        // preview instead of within the same call.
        QTRY_VERIFY(!form.isVisible());
    }

    void anotherDialogsPreview()
    {
        JournalBook book;
        ScreenScript script;
        // Two dialogs are open at once to show that the guard looks at the previews open in the
        // program and not at those a dialog opened itself.
        TAllJournalEntries first, second;
        openInWindow(first);
        openInWindow(second);
        first.PreviewBtn->click();
        // The second dialog refuses a preview of its own and waits for the first one's.
        second.PreviewBtn->click();
        QCOMPARE(report::openPreviews().size(), 1);
        second.ExitBtn->click();
        QCOMPARE(script.texts(), (QStringList{"The preview is already active.  Reselect it.",
                                              "The preview is still active.  Close it."}));
        QVERIFY(second.isVisible());
        closePreviews();
        QTRY_VERIFY(!second.isVisible());
        // The first dialog was not asked to exit, so it is still open when the preview closes and
        // has to be closed here.
        QVERIFY(first.close());

        // The tax-adjustment dialog refuses to close while another "Journal audit" is open.
        script.clear();
        TTaxAdjJournalEntries shown, other;
        openInWindow(shown);
        openInWindow(other);
        shown.PreviewBtn->click();
        other.ExitBtn->click();
        QCOMPARE(script.texts(), QStringList{"The preview is still active.  Close it."});
        QCOMPARE(script.messages().last().beeps, 2);
        closePreviews();
        QCoreApplication::processEvents();  // a waiting close would run now
        // Unlike the journal dialog above, this one forgets the Exit it refused: the preview has
        // gone and the events have run, yet the window stays until it is closed again.
        QVERIFY(other.isVisible());
        QVERIFY(other.close());
        QVERIFY(shown.close());
    }

    void printEndsTheDialog()
    {
        JournalBook book;
        ScreenScript script;
        QTemporaryDir dir;
        const QString printed = dir.filePath(QStringLiteral("printed.pdf"));
        {
            // Printed pages go to a PDF in the temporary folder. The block ends the printer's life
            // before the file is read and before the later parts of the test click Print again.
            tvtest::PdfPrinter printer(printed);
            TAllJournalEntries form;
            openInWindow(form);
            tick(form.AuditCheckBox, true);
            form.PrintBtn->click();
            // Needs no retry, as Print with no preview in the way has closed the dialog by the
            // time the click returns.
            QVERIFY(!form.isVisible());
            QVERIFY(report::openPreviews().isEmpty());
        }
        QVERIFY(readers::pdfText(printed).contains(QStringLiteral("Cash Journal Audit Report")));

        // Print with a preview open: the message, no print, and the dialog closes when the
        // preview does.
        TAllJournalEntries form;
        openInWindow(form);
        form.PreviewBtn->click();
        // Print counts as a request to leave even when it is refused, so the dialog goes as soon
        // as the preview is closed.
        form.PrintBtn->click();
        QCOMPARE(script.texts(), QStringList{"The preview is already active.  Reselect it."});
        QVERIFY(form.isVisible());
        closePreviews();
        QTRY_VERIFY(!form.isVisible());

        // A department that was not found: Print closes without printing.
        TAllJournalEntries third;
        openInWindow(third);
        tick(third.DeptCheckBox, true);
        third.DeptEdit->setText(QStringLiteral("999"));
        third.PrintBtn->click();
        QVERIFY(!third.isVisible());
        // The one message is still that of the refused print above; the unknown department added
        // none.
        QCOMPARE(script.texts().size(), 1);
    }

    void taxAdjustmentDialog()
    {
        JournalBook book;
        ScreenScript script;
        TTaxAdjJournalEntries form;
        openInWindow(form);
        QCOMPARE(form.windowTitle(), QStringLiteral("Transaction reports (tax adjustments) for : Kauri Traders"));
        QCOMPARE(form.placementSection(), QStringLiteral("TaxAdjJournalEntries"));
        // The journal dialog keeps this label hidden at opening; here it is shown.
        QVERIFY(form.HelpLabel->isVisible());
        QCOMPARE(form.HelpLabel->text(), QStringLiteral("F1 - Help"));

        // Every route opens the twin, previewed as "Journal audit".
        tick(form.AuditCheckBox, true);
        tick(form.TaxCheckBox, true);
        form.PreviewBtn->click();
        QVERIFY(!report::findPreview(QStringLiteral("Audit report")));
        const QStringList lines = previewLines(QStringLiteral("Journal audit"));
        QVERIFY2(lines.join('\n').contains(QStringLiteral("Date Amount Business Amount Tax")), qPrintable(lines.join('\n')));
        // Income less expenses in the window. Amounts are 422.50 - 631.00 = -208.50 and tax is
        // 52.50 - 81.00 = -28.50. Business amounts come to 422.50 - 562.00 = -139.50, and taking
        // out the tax of -28.50 leaves -111.00. The July line or company 2's 999 would upset these
        // figures.
        QVERIFY(lines.join('\n').contains(QStringLiteral("Balances -208.50 -111.00 -28.50")));
        form.PrintBtn->click();
        QCOMPARE(script.texts(), QStringList{"The preview is already active.  Reselect it."});

        // Exit waits for the preview without a word, then closes.
        form.ExitBtn->click();
        // The count is still 1 from the refused print, so waiting for its own preview is silent,
        // while another dialog's preview brings up a message.
        QCOMPARE(script.texts().size(), 1);
        QVERIFY(form.isVisible());
        closePreviews();
        QTRY_VERIFY(!form.isVisible());
    }
};

TV_TEST_CLASS(TestJournalDialog)
#include "tst_dialog.moc"
