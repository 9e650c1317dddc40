// The GST return window driven offscreen: opening on the next period, the captions, Recalc with
// its typed adjustments, a new start date moving the end date, the audit and printed-return
// previews one at a time with Exit held back meanwhile, the finalise with its question, and the
// main window's "G.S.T. returns".

#include "GstFixture.h"
#include "RefusedWrites.h"
#include "ScreenScript.h"
#include "TestMain.h"

#include "platform/report/Preview.h"
#include "platform/ui/Edits.h"
#include "reports/gst/GST101.h"
#include "reports/gst/GstReturnPage.h"
#include "reports/gst/GSTAuditRpt.h"
#include "reports/gst/GSTCalc.h"
#include "reports/gst/GSTHybridAuditRpt.h"
#include "reports/gst/GSTInvoices.h"
#include "reports/gst/GstPeriods.h"
#include "startup/LQCoyOps.h"

#include <QTest>

using gsttest::GstFixture;
using gsttest::kFrom;
using gsttest::kTo;
using tvtest::ScreenScript;

namespace {

// Lists boxes 5 to 15 in order. The manual adjustment and the recovered GST are not in the list,
// so tests that use them check those two edits separately.
QStringList boxTexts(const TGSTCalcForm &f)
{
    QStringList out;
    for (const ui::NumberEdit *e : {f.TotSalesEdit, f.ZeroRatedEdit, f.SubTot1Edit, f.SubTot2Edit, f.AdjustmentsEdit,
                                    f.TotGSTCollEdit, f.TotExpEdit, f.SubTot3Edit, f.CreditAdjEdit, f.SubTot4Edit,
                                    f.TotPaymentEdit})
        out << e->text();
    return out;
}

QString caption(const TGSTCalcForm &f, const char *name)
{
    // A label is named after its edit with "Label" added. A missing one yields a text that fails
    // the comparison readably, where a null pointer would crash the test.
    const auto *label = f.findChild<QLabel *>(QString::fromLatin1(name) + QStringLiteral("Label"));
    return label ? label->text() : QStringLiteral("(no label)");
}

// A stored return ending the day before the fixture's period.
void storeMarchApril(GstFixture &app)
{
    // Ending on 30 April makes 1 May the next start, which is the fixture's kFrom, and leaves May
    // to June free of any overlap when it is finalised.
    app.insert(QStringLiteral("LQGST"), {{"COYNO", 1}, {"GSTBEGDATE", QDate(2024, 3, 1)},
                                         {"GSTENDDATE", QDate(2024, 4, 30)}});
}

void openWindow(TGSTCalcForm &form)
{
    // The company has to be set before the window is shown, because opening reads the company's
    // name, period and figures. Showing the same form again repeats that reading.
    form.iCoyCode = 1;
    tvtest::showForm(form);
}

void closePreviews()
{
    for (report::PreviewWindow *p : report::openPreviews())
        p->close();
}

}  // namespace

// Drives the real form through its edits and buttons. ScreenScript stands in for the user: it
// records the messages shown and gives the answers queued beforehand, so an answer must be queued
// before the click that raises its question.
class TestGstWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this after every test, including a failed one. A preview left open would upset
    // the next test's count of open previews.
    void cleanup() { closePreviews(); }

    void opensOnTheNextPeriod()
    {
        GstFixture app(QStringLiteral("P"));
        app.book();
        storeMarchApril(app);
        ScreenScript script;
        TGSTCalcForm form;
        openWindow(form);
        QCOMPARE(form.windowTitle(), QStringLiteral("G.S.T. calculation for : Harbour Traders"));
        QCOMPARE(form.HeadingLabel->text(), QStringLiteral("Calculate Goods and Services tax return"));
        QCOMPARE(form.CoyNameLabel->text(), QStringLiteral("Harbour Traders"));
        QCOMPARE(form.GSTNoLabel->text(), QStringLiteral("123-456-789"));
        QCOMPARE(form.DateTimePicker1->date(), kFrom);
        QCOMPARE(form.DateTimePicker2->date(), kTo);
        // The due date is the 28th of the month after the period ends: 30 June gives 28 July.
        QCOMPARE(form.DateTimePicker3->date(), QDate(2024, 7, 28));
        QCOMPARE(form.DateTimePicker1->text(), QStringLiteral("Wednesday, 1 May 2024"));
        // Three twenty-thirds is the GST held in a price at 15%, since 15 / 115 = 3 / 23.
        QCOMPARE(caption(form, "SubTot2Edit"), QStringLiteral("Multiply Box 7 by three (3) and divide by twenty-three (23)."));
        QCOMPARE(caption(form, "SubTot3Edit"),
                 QStringLiteral("Multiply Box 11 by three (3) and divide by twenty-three (23)."));
        QCOMPARE(caption(form, "ManAdjEdit"), QStringLiteral("Manual adjustments (eg pre-paid tax) - added to Box 13"));
        // 2728 - 60 = 2668, and 2668 x 3 / 23 = 348. Expenses of 276 give 36, and with 9 of credit
        // adjustments 45, so 348 - 45 = 303 is payable.
        QCOMPARE(boxTexts(form), (QStringList{"2728.00", "60.00", "2668.00", "348.00", "0.00", "348.00", "276.00",
                                              "36.00", "9.00", "45.00", "303.00"}));
        QCOMPARE(form.ManAdjEdit->text(), QStringLiteral("0.00"));
        // Calculated boxes are locked, while the two adjustments stay open for typing because
        // Recalc reads them back.
        QVERIFY(form.TotSalesEdit->isReadOnly());
        QVERIFY(form.TotPaymentEdit->isReadOnly());
        QVERIFY(!form.AdjustmentsEdit->isReadOnly());
        QVERIFY(!form.ManAdjEdit->isReadOnly());
        QCOMPARE(form.TransAuditBtn->toolTip(),
                 QStringLiteral("List/print Journal entries between the selected dates.  Do this first."));
        QCOMPARE(form.helpContext(), 710);
        // Opening must not raise any message, so the script has recorded nothing.
        QVERIFY(script.texts().isEmpty());
        QVERIFY(form.close());
    }

    // Without a stored return the window opens on the company's first period: the first of its
    // financial year (April, or the month the ledger control's period starts in) that holds
    // today, for the company's period length.
    void aCompanyWithoutAReturnOpensOnItsFirstPeriod()
    {
        // Two months is the period length and 12.5 the GST rate; both show below, in the end date
        // and in the captions.
        GstFixture app(QStringLiteral("P"), 2, 12.5);
        ScreenScript script;
        TGSTCalcForm form;
        openWindow(form);
        const QDate today = QDate::currentDate();
        // Before April the financial year began in the previous calendar year: on 10 February 2026
        // this gives 1 April 2025. The test works it out from today's date because the window does
        // the same.
        const QDate april(today.month() >= 4 ? today.year() : today.year() - 1, 4, 1);
        QCOMPARE(form.DateTimePicker1->date(), april);
        QCOMPARE(form.DateTimePicker2->date(), QDate(april.year(), 5, 31));
        QCOMPARE(form.DateTimePicker3->date(), QDate(april.year(), 6, 28));
        QVERIFY(form.close());

        // A financial year from October, as the ledger control keeps it.
        app.insert(QStringLiteral("LQJOUCNTR"), {{"COYCODE", 1}, {"PER_BEG", QDate(2019, 10, 1)}, {"PER_END", QDate(2020, 9, 30)}});
        // Just the month of PER_BEG matters, not its year, 2019. December 2026 falls in the year
        // begun in October 2026; 30 September 2026 is the last day of the year before, and 1
        // October already starts the new one.
        QCOMPARE(gst::firstPeriodStart(app.database(), 1, QDate(2026, 12, 28)), QDate(2026, 10, 1));
        QCOMPARE(gst::firstPeriodStart(app.database(), 1, QDate(2026, 9, 30)), QDate(2025, 10, 1));
        QCOMPARE(gst::firstPeriodStart(app.database(), 1, QDate(2026, 10, 1)), QDate(2026, 10, 1));
        openWindow(form);
        // At 12.5% the GST in a price is 12.5 / 112.5, which is one ninth, so the caption gives a
        // divisor instead of the three twenty-thirds used at 15%.
        QCOMPARE(caption(form, "SubTot2Edit"), QStringLiteral("Divide Box 7 by 9.00"));
        QCOMPARE(caption(form, "SubTot3Edit"), QStringLiteral("Divide Box 11 by 9.00"));
        // Picking the start date sets the end by the period rule; the due date stays.
        const QDate due = form.DateTimePicker3->date();
        form.DateTimePicker1->setDate(QDate(2023, 12, 1));
        // Two months from 1 December 2023, less a day, is 31 January 2024, so the rule must carry
        // over the year end.
        QCOMPARE(form.DateTimePicker2->date(), QDate(2024, 1, 31));
        QCOMPARE(form.DateTimePicker3->date(), due);
        QVERIFY(form.close());
    }

    void startDateTypedMovesTheEnd()
    {
        // A period length of six months makes the end date differ clearly from the two-month
        // default.
        GstFixture app(QStringLiteral("P"), 6);
        ScreenScript script;
        TGSTCalcForm form;
        openWindow(form);
        form.DateTimePicker1->setFocus();
        form.DateTimePicker1->selectAll();
        // The date is typed in short form although the box displays the long one, and is read day
        // first: 1 August, not 8 January. Selecting all the text first makes the typing replace
        // it, and Tab commits the entry.
        QTest::keyClicks(form.DateTimePicker1, QStringLiteral("1/8/2024"));
        QTest::keyClick(form.DateTimePicker1, Qt::Key_Tab);
        QCOMPARE(form.DateTimePicker1->date(), QDate(2024, 8, 1));
        QCOMPARE(form.DateTimePicker2->date(), QDate(2025, 1, 31));
        QVERIFY(form.close());
    }

    // Goes through three kinds of input in turn on one open window: valid numbers, empty boxes,
    // and text that is no number.
    void recalcReadsTheTypedAdjustments()
    {
        GstFixture app(QStringLiteral("I"));
        app.book();
        storeMarchApril(app);
        ScreenScript script;
        TGSTCalcForm form;
        openWindow(form);
        form.AdjustmentsEdit->setText(QStringLiteral("12.5"));
        form.ManAdjEdit->setText(QStringLiteral("4"));
        form.RecalcBtn->click();
        // The same figures as the stored return in the finalise test, which uses this basis and
        // these adjustments. Box 13 is 37.00 because the 4 typed as manual adjustment is added to
        // 33 from the rows.
        QCOMPARE(boxTexts(form), (QStringList{"3289.00", "460.00", "2829.00", "369.00", "12.50", "381.50", "448.50",
                                              "58.50", "37.00", "95.50", "286.00"}));
        QCOMPARE(form.ManAdjEdit->text(), QStringLiteral("4.00"));

        // Empty boxes count 0 and show it.
        form.AdjustmentsEdit->clear();
        form.ManAdjEdit->clear();
        form.RecalcBtn->click();
        QCOMPARE(form.AdjustmentsEdit->text(), QStringLiteral("0.00"));
        QCOMPARE(form.ManAdjEdit->text(), QStringLiteral("0.00"));
        // Dropping the 12.5 lowers the payment and dropping the 4 raises it: 286 - 12.5 + 4 =
        // 277.50.
        QCOMPARE(form.TotPaymentEdit->text(), QStringLiteral("277.50"));

        // A lone minus sign stops with a message and leaves every box as it was.
        const QStringList before = boxTexts(form);
        // This sale would raise box 5 by 1150 if Recalc went ahead, so unchanged boxes prove that
        // it stopped before showing any new figure.
        app.line({"200", "I", 1150.0, 150.0});
        form.ManAdjEdit->setText(QStringLiteral("-"));
        form.RecalcBtn->click();
        QCOMPARE(script.texts(), QStringList{"'-' is not a valid number."});
        QCOMPARE(boxTexts(form), before);
        QVERIFY(form.close());
    }

    // The GST of a bad debt recovered is shown beneath the adjustment typed and added to it in
    // box 9: the window, the stored return and the audit report each show both.
    void badDebtRecoveredInBoxNine()
    {
        // The invoice is written off on 10 April, within the return already stored, and paid on 20
        // May, within the period now open. That makes the receipt a recovery, with its GST going
        // to box 9.
        GstFixture app(QStringLiteral("H"));
        storeMarchApril(app);
        app.invoice(QStringLiteral("4001"), 1600.0, 208.70, QDate(2024, 3, 1));
        app.insert(QStringLiteral("DEBTORS"), {{"COYCODE", "1"}, {"CLICODE", "SMITH"}, {"INVOICENO", 4001.0},
                                               {"INVCLILNK", "4001-SMITH-1"}, {"AMOUNT", 1600.0}});
        app.writeOff(QStringLiteral("4001"), 1600.0, QDate(2024, 4, 10), 1);
        app.receipt(QStringLiteral("4001"), QString(), 1600.0, 208.70, QDate(2024, 5, 20));
        // Gives the receipt the client code of the DEBTORS row, so both name SMITH.
        app.update(QStringLiteral("TRANJOU"), {}, {}, {{"CLICODE", "SMITH"}});
        ScreenScript script;
        TGSTCalcForm form;
        openWindow(form);
        QVERIFY(form.RecoveredGstEdit->isReadOnly());
        QCOMPARE(caption(form, "RecoveredGstEdit"), QStringLiteral("G.S.T. on bad debts recovered - added to Box 9"));
        form.AdjustmentsEdit->setText(QStringLiteral("10"));
        form.RecalcBtn->click();
        QCOMPARE(form.AdjustmentsEdit->text(), QStringLiteral("10.00"));
        QCOMPARE(form.RecoveredGstEdit->text(), QStringLiteral("208.70"));
        // The recovery adds no sales GST to box 8, so box 10 is the two parts of box 9 alone:
        // 10.00 + 208.70 = 218.70.
        QCOMPARE(form.TotGSTCollEdit->text(), QStringLiteral("218.70"));

        form.TransAuditBtn->click();
        report::PreviewWindow *preview = report::findPreview(TGSTHybridAuditRptForm::title());
        QVERIFY(preview);
        bool listed = false;
        // Pages are numbered from 1, and the line is looked for on each of them because its page
        // depends on the layout.
        for (int page = 1; page <= preview->document().pageCount(); ++page)
            listed = listed || preview->document().page(page).says(QStringLiteral("Total recovered 1600.00 208.70"));
        QVERIFY(listed);
        // While a preview is open the window refuses to close, so it has to go before the
        // form.close() at the end can succeed.
        preview->close();

        script.answer(ui::Answer::Yes);
        form.FinaliseBtn->click();
        // The table has one column for box 9, so it holds the sum and not the 10 typed. The start
        // date picks out the new return, as March to April is stored too.
        QCOMPARE(app.value(QStringLiteral("LQGST"), QStringLiteral("SALEADJGST"), QStringLiteral("GSTBEGDATE = ?"), {kFrom})
                     .toDouble(),
                 218.70);
        // The edit must keep the typed part alone. With 218.70 written back into it, the next
        // Recalc would add the 208.70 a second time.
        QCOMPARE(form.AdjustmentsEdit->text(), QStringLiteral("10.00"));
        QVERIFY(form.close());
    }

    // Each basis has its own audit report, and its title is how the test finds the preview that
    // the button opened.
    void auditOfTheBasis_data()
    {
        QTest::addColumn<QString>("basis");
        QTest::addColumn<QString>("title");
        QTest::newRow("payments") << "P" << TGSTAuditRptForm::title();
        QTest::newRow("invoice") << "I" << TGSTInvoicesForm::title();
        QTest::newRow("hybrid") << "H" << TGSTHybridAuditRptForm::title();
    }
    void auditOfTheBasis()
    {
        QFETCH(QString, basis);
        QFETCH(QString, title);
        GstFixture app(basis);
        app.book();
        storeMarchApril(app);
        ScreenScript script;
        TGSTCalcForm form;
        openWindow(form);
        const QString fiveBefore = form.TotSalesEdit->text();

        form.TransAuditBtn->click();
        report::PreviewWindow *preview = report::findPreview(title);
        QVERIFY(preview);
        QCOMPARE(report::openPreviews().size(), 1);
        QVERIFY(preview->isMaximized());
        QVERIFY(!preview->hasMinimiseButton());
        QVERIFY(!form.ExitBtn->isEnabled());
        // Disabling Exit is not enough, because a window can also be closed by other means;
        // close() itself must return false.
        QVERIFY(!form.close());  // held open while its preview is shown

        // A second click must neither open another preview nor replace the first. It gives two
        // beeps and a message, and the count of open previews stays at one.
        form.TransAuditBtn->click();
        QCOMPARE(script.texts(), QStringList{"The report is already running.  Reselect it."});
        QCOMPARE(script.messages().front().beeps, 2);
        QCOMPARE(report::openPreviews().size(), 1);

        // A sale posted while the audit is read: the boxes follow when it closes.
        app.line({"200", "I", 115.0, 15.0});
        // The figures stay still while the audit is being read, and are calculated again when its
        // preview closes. A cash sale of 115 raises box 5 by the full 115 on all three bases.
        QCOMPARE(form.TotSalesEdit->text(), fiveBefore);
        preview->close();
        QVERIFY(form.ExitBtn->isEnabled());
        QCOMPARE(form.TotSalesEdit->text(), QString::number(fiveBefore.toDouble() + 115.0, 'f', 2));
        QVERIFY(form.close());
    }

    void printReturnShowsWhatWasFinalised()
    {
        GstFixture app(QStringLiteral("P"));
        app.book();
        storeMarchApril(app);
        ScreenScript script;
        TGSTCalcForm form;
        openWindow(form);
        const QString five = form.TotSalesEdit->text();

        form.PrintReturnBtn->click();
        report::PreviewWindow *preview = report::findPreview(TGST101Form::title());
        QVERIFY(preview);
        QVERIFY(!preview->isMaximized());
        // Nothing finalised yet: the return as the window shows it, marked so, under a title a
        // user reads.
        QCOMPARE(preview->windowTitle(), QStringLiteral("GST return"));
        QCOMPARE(preview->document().pageCount(), 1);
        // With no return stored for the period, the print takes the window's current figures and
        // says on the page that they are not final.
        QVERIFY(preview->document().page(1).says(gst::notFinalisedText()));
        QVERIFY(preview->document().page(1).says(QStringLiteral("5 > $") + five));
        QVERIFY(!form.ExitBtn->isEnabled());
        form.PrintReturnBtn->click();
        QCOMPARE(script.lastText(), QStringLiteral("The report is already running.  Reselect it."));
        preview->close();
        QVERIFY(form.ExitBtn->isEnabled());

        script.answer(QStringLiteral("This will prevent any further changes to transactions.  Continue?"),
                      ui::Answer::No);
        form.FinaliseBtn->click();
        // Answering No must leave the database untouched, so the March to April return is still
        // the single row.
        QCOMPARE(app.count(QStringLiteral("LQGST")), 1);  // only the stored one before

        script.answer(QStringLiteral("This will prevent any further changes to transactions.  Continue?"),
                      ui::Answer::Yes);
        form.FinaliseBtn->click();
        QCOMPARE(app.count(QStringLiteral("LQGST")), 2);
        QCOMPARE(app.value(QStringLiteral("LQGST"), QStringLiteral("INCOME"), QStringLiteral("GSTBEGDATE = ?"),
                           {kFrom})
                     .toDouble(),
                 five.toDouble());
        // The window stays on the finalised period and shows the stored figures.
        QCOMPARE(form.DateTimePicker1->date(), kFrom);
        // Calculating again at this point would give 0, because the rows are now marked, so an
        // unchanged box 5 shows that the figure comes from the stored return.
        QCOMPARE(form.TotSalesEdit->text(), five);

        form.PrintReturnBtn->click();
        preview = report::findPreview(TGST101Form::title());
        QVERIFY(preview);
        QVERIFY(preview->document().page(1).says(QStringLiteral("$2728.00")));
        preview->close();

        // A second finalise of the period is refused.
        script.answer(ui::Answer::Yes);
        // The window is still on May to June, so the same button asks for the same period again.
        // The question comes first and the refusal follows the Yes.
        form.FinaliseBtn->click();
        QCOMPARE(script.lastText(),
                 QStringLiteral("This period overlaps the G.S.T. return already finalised for 1 May 2024 to 30 June 2024."));
        QCOMPARE(app.count(QStringLiteral("LQGST")), 2);
        QVERIFY(form.close());
    }

    void finaliseFailureShowsItsStep()
    {
        GstFixture app(QStringLiteral("I"));
        app.book();
        storeMarchApril(app);
        // Refuses the marking of supplier charges alone, so the finalise fails in one known step.
        QVERIFY(tvtest::refuseWrites(app.database(),
                                     QStringLiteral("UPDATE"), QStringLiteral("CREDITORS"), QStringLiteral("locked")));
        ScreenScript script;
        TGSTCalcForm form;
        openWindow(form);
        const QStringList before = boxTexts(form);
        script.answer(ui::Answer::Yes);
        form.FinaliseBtn->click();
        // The question is the first message and the failure the second. The check on its opening
        // words leaves room for the database error after them.
        QCOMPARE(script.messages().size(), 2);
        QVERIFY(script.messages()[1].text.startsWith(QStringLiteral("Unable to update supplier charges..try again.")));
        QCOMPARE(script.messages()[1].beeps, 1);
        QCOMPARE(boxTexts(form), before);
        QCOMPARE(app.count(QStringLiteral("LQGST")), 1);
        // A finalise that succeeds on this data marks four notes, so none marked means that step
        // was undone or never reached.
        QCOMPARE(app.count(QStringLiteral("LQNOTES"), QStringLiteral("GSTCALC = 1")), 0);
        QVERIFY(form.close());
    }

    void mainWindowOpensIt()
    {
        GstFixture app(QStringLiteral("P"));
        ScreenScript script;
        // The handler has to be registered before the click, since click() does not return until
        // the dialog has closed. Pressing Exit inside the handler is what ends the dialog.
        script.onDialog<TGSTCalcForm>([](TGSTCalcForm &gst) {
            QCOMPARE(gst.iCoyCode, 1);
            QCOMPARE(gst.windowTitle(), QStringLiteral("G.S.T. calculation for : Harbour Traders"));
            gst.ExitBtn->click();
        });
        TLQCoyOpsForm main;
        tvtest::showForm(main);
        QPushButton *button = main.findChild<QPushButton *>(QStringLiteral("GSTReturnsBtn"));
        QVERIFY(button);
        QVERIFY(button->isEnabled());
        button->click();
        // Proves that the dialog really ran; if it had never opened, the checks inside the handler
        // would have been skipped without a failure.
        QCOMPARE(script.dialogsRun(), QStringList{QStringLiteral("TGSTCalcForm")});
        main.close();
    }
};

TV_TEST_CLASS(TestGstWindow)
#include "tst_window.moc"
