// Requisitions through their window: the number taken at once from the stock order counter, the
// three modes with their F-keys, stock drawn down as lines are saved, edited and deleted and as
// "Draw down stock" is switched, deletions as one unit, the list's search, the printed
// requisition and the report with its dialog, read back from PDF.

#include "OrderFixture.h"
#include "Readers.h"
#include "ScreenScript.h"
#include "TestMain.h"
#include "RefusedWrites.h"

#include "ordering/Requisition.h"
#include "ordering/RequisitionForm.h"
#include "ordering/RequisitionList.h"
#include "ordering/RequisitionRecords.h"
#include "ordering/RequisitionReport.h"
#include "ordering/RequisitionsDia.h"

#include "platform/report/Output.h"
#include "platform/report/Preview.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Grid.h"

#include <QTemporaryDir>
#include <QTest>

using tvtest::OrderFixture;
using tvtest::ScreenScript;
using Mode = TRequisitionForm::Mode;

namespace {

// The company code is set before the window is shown, because showing it already reads that
// company's name into the title and its first requisition into the fields.
void open(TRequisitionForm &form)
{
    form.iCoyCode = 1;
    tvtest::showForm(form);
}

// Adds a requisition through the window.
void addRequisition(TRequisitionForm &form, const QString &who, bool drawDown)
{
    // The keys go to the form itself, so the shortcuts are tested and not the buttons. A failed
    // QCOMPARE returns from this helper only and the calling test runs on, so the first failure in
    // the log is the one to read.
    QTest::keyClick(&form, Qt::Key_F2);
    QCOMPARE(form.mode(), Mode::AddingRequisition);
    QTest::keyClicks(form.WhoEdit, who);
    form.ReasonEdit->setText(QStringLiteral("Workshop use"));
    form.DrawDownCheck->setChecked(drawDown);
    QTest::keyClick(&form, Qt::Key_F4);
    QCOMPARE(form.mode(), Mode::Browsing);
}

// Adds (lineRow < 0) or edits a line through the panel.
void saveLine(TRequisitionForm &form, const QString &code, const QString &quantity, bool editing = false)
{
    // The flag, not a row number, picks the key: F10 starts a new line and F11 edits the line the
    // grid stands on. The mode is not checked after the save, so callers prove the result through
    // stock, row counts or messages.
    QTest::keyClick(&form, editing ? Qt::Key_F11 : Qt::Key_F10);
    QCOMPARE(form.mode(), editing ? Mode::EditingLine : Mode::AddingLine);
    form.StockCodeEdit->setText(code);
    form.QuantityEdit->setText(quantity);
    form.LineSaveBtn->click();
}

// Renders the report to a PDF at the path and returns the text read back from it. When the export
// fails the error text is returned instead, so a later contains() check fails and QVERIFY2 prints
// the reason.
QString reportText(const report::Report &rpt, const QString &path)
{
    QString error;
    if (!report::exportPdf(rpt.render(), path, &error))
        return error;
    return readers::pdfText(path);
}

}  // namespace

// Qt Test runs each private slot as a test of its own. Each one builds a new OrderFixture, and the
// expected stock figures count from its opening quantities: HAMMER 10, SAW01 2 and NEGNAIL -3.
class TestRequisitions : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aNumberIsTakenAtOnceAndTheModesFollowTheFKeys()
    {
        // Locals are destroyed in reverse order, so the window goes first, then the script that
        // answers its messages, and last the fixture with the database the window works on.
        OrderFixture app;
        ScreenScript script;
        TRequisitionForm form;
        open(form);
        QCOMPARE(form.windowTitle(), QStringLiteral("Maintaining requisitions for :  Harbour Hardware"));
        QCOMPARE(form.DatePicker->date(), QDate::currentDate());
        // isVisibleTo asks whether the grid would show if the form did, so the check holds even
        // where the form itself is not really on screen.
        QVERIFY(!form.LinesGrid->isVisibleTo(&form));
        // No requisition: nothing to edit, and no line can be started.
        QTest::keyClick(&form, Qt::Key_F3);
        QCOMPARE(script.lastText(), QStringLiteral("Nothing to edit."));
        QVERIFY(!form.AddLineBtn->isEnabled());
        QTest::keyClick(&form, Qt::Key_F10);
        QCOMPARE(form.mode(), Mode::Browsing);

        QTest::keyClick(&form, Qt::Key_F2);
        QCOMPARE(form.ReqNoEdit->text(), QStringLiteral("REQ-1235"));
        // The counter has already moved to 1235 on F2, before anything is saved. This is what
        // keeps two windows from being given the same number.
        QCOMPARE(app.lastStockOrder(), 1235.0);
        // While a requisition is being added, the buttons that would leave it for another record
        // are off, but Exit and Report stay on.
        QVERIFY(!form.AddBtn->isEnabled() && !form.DeleteBtn->isEnabled() && !form.SearchBtn->isEnabled());
        QVERIFY(form.ExitBtn->isEnabled() && form.ReportBtn->isEnabled());
        // Cancelling writes no row and does not hand the number back: 1235 is spent, and the next
        // F2 takes 1236.
        QTest::keyClick(&form, Qt::Key_F5);
        QCOMPARE(app.count("LQREQUISITION"), 0);
        QTest::keyClick(&form, Qt::Key_F2);
        QCOMPARE(form.ReqNoEdit->text(), QStringLiteral("REQ-1236"));
        QTest::keyClick(&form, Qt::Key_F4);  // empty texts are saved as they are
        const QList<QVariantMap> rows = app.rows("LQREQUISITION");
        QCOMPARE(rows.size(), 1);
        // The key joins the number and the company code: REQ-1236 for company 1 becomes
        // REQ-1236-1. Rows inserted by hand in the later tests have to follow the same pattern.
        QCOMPARE(rows.front().value("REQNOCOY").toString(), QStringLiteral("REQ-1236-1"));
        QCOMPARE(rows.front().value("WHOFOR").toString(), QString());
        QCOMPARE(rows.front().value("REQDATE").toDate(), QDate::currentDate());
        QCOMPARE(rows.front().value("DRAWDOWN").toInt(), 0);
        // With a requisition on file, lines can be started; before the first save this button was
        // off.
        QVERIFY(form.AddLineBtn->isEnabled());

        // F4 and F5 do nothing while a line is being added; the window cannot be closed then.
        QTest::keyClick(&form, Qt::Key_F10);
        QCOMPARE(form.mode(), Mode::AddingLine);
        QCOMPARE(form.CaptionPanel->text(), QStringLiteral("Adding to requisition."));
        QTest::keyClick(&form, Qt::Key_F5);
        QCOMPARE(form.mode(), Mode::AddingLine);
        // close() returns false when the window refuses it. The same call succeeds at the end of
        // the test, once the line has been cancelled and the mode is Browsing again.
        QVERIFY(!form.close());
        // Setting the text is enough to start the lookup, without leaving the field. An unknown
        // code puts the message where the description goes and turns the save button off.
        form.StockCodeEdit->setText(QStringLiteral("NOSUCH"));
        QCOMPARE(form.ItemDescLabel->text(), QStringLiteral("Could not find that stock item."));
        QVERIFY(!form.LineSaveBtn->isEnabled());
        form.StockCodeEdit->setText(QStringLiteral("HAMMER"));
        QCOMPARE(form.ItemDescLabel->text(), QStringLiteral("Claw hammer"));
        // The stock code is valid here, so the button is on and the bad quantity is caught only by
        // the save. No row is written and the panel stays in AddingLine, so the entry can be
        // corrected.
        form.QuantityEdit->setText(QStringLiteral("lots"));
        form.LineSaveBtn->click();
        QCOMPARE(script.lastText(), QStringLiteral("Save did not succeed.  Try again."));
        QCOMPARE(form.mode(), Mode::AddingLine);
        QCOMPARE(app.count("LQREQDET"), 0);
        form.LineCancelBtn->click();
        QCOMPARE(form.mode(), Mode::Browsing);
        QVERIFY(form.close());
    }

    void stockFollowsTheLinesOfARequisitionThatDrawsDown()
    {
        OrderFixture app;
        // Makes SAW01 inactive before the window opens, which is what brings up the discontinued
        // warning further down.
        app.update("MATERIALS", "COYCODE = 1 AND MATCODE = 'SAW01'", {}, {{"MATACTIVE", 0}});
        ScreenScript script;
        TRequisitionForm form;
        open(form);
        addRequisition(form, QStringLiteral("Joanna"), true);

        saveLine(form, QStringLiteral("HAMMER"), QStringLiteral("3"));
        // 10 on hand less 3 leaves 7.
        QCOMPARE(app.onHand(QStringLiteral("HAMMER")), 7.0);
        QCOMPARE(form.LinesGrid->rowTexts(0), QStringList({"HAMMER", "Claw hammer", "3.00"}));
        saveLine(form, QStringLiteral("HAMMER"), QStringLiteral("5"), true);
        // An edit first undoes the old quantity and then takes the new one: 7 + 3 - 5 = 5. Taking
        // 5 without the undo would leave 2.
        QCOMPARE(app.onHand(QStringLiteral("HAMMER")), 5.0);
        // Another item on edit: the first gets its quantity back, the second gives the new one,
        // even below zero. A discontinued item is warned of and still saved.
        saveLine(form, QStringLiteral("SAW01"), QStringLiteral("6"), true);
        // Searches all the messages so far, so it does not matter whether another one followed the
        // warning.
        QVERIFY(script.texts().contains(QStringLiteral("This item has been discontinued!")));
        // HAMMER gets its 5 back, 5 + 5 = 10, and SAW01 gives 6 from its 2, ending at -4.
        QCOMPARE(app.onHand(QStringLiteral("HAMMER")), 10.0);
        QCOMPARE(app.onHand(QStringLiteral("SAW01")), -4.0);
        saveLine(form, QStringLiteral("NEGNAIL"), QStringLiteral("2"));
        // An item already below zero can still be drawn on: -3 - 2 = -5.
        QCOMPARE(app.onHand(QStringLiteral("NEGNAIL")), -5.0);
        QCOMPARE(form.LinesGrid->rowCount(), 2);

        // Switching the box off gives every line's stock back with the header's save, on takes it.
        QTest::keyClick(&form, Qt::Key_F3);
        form.DrawDownCheck->setChecked(false);
        QTest::keyClick(&form, Qt::Key_F4);
        // Both lines are returned in full: -4 + 6 = 2 for SAW01 and -5 + 2 = -3 for NEGNAIL.
        QCOMPARE(app.onHand(QStringLiteral("SAW01")), 2.0);
        QCOMPARE(app.onHand(QStringLiteral("NEGNAIL")), -3.0);
        saveLine(form, QStringLiteral("HAMMER"), QStringLiteral("1"));  // no draw-down: nothing moves
        QCOMPARE(app.onHand(QStringLiteral("HAMMER")), 10.0);
        QTest::keyClick(&form, Qt::Key_F3);
        form.DrawDownCheck->setChecked(true);
        QTest::keyClick(&form, Qt::Key_F4);
        // The HAMMER line was saved while the box was off, yet it is drawn as well now: 10 - 1 =
        // 9. The switch works on the lines as they stand, not on what was drawn earlier.
        QCOMPARE(app.onHand(QStringLiteral("HAMMER")), 9.0);
        QCOMPARE(app.onHand(QStringLiteral("SAW01")), -4.0);

        // Deleting a line gives its quantity back.
        form.LinesGrid->setCurrentRow(0);
        // The code and quantity are read from the panel after the row is chosen, so the check does
        // not depend on which of the three lines the grid puts first.
        const QString code = form.StockCodeEdit->text();
        const double before = app.onHand(code);
        const double quantity = form.QuantityEdit->text().toDouble();
        QTest::keyClick(&form, Qt::Key_F12);
        QCOMPARE(app.onHand(code), before + quantity);
        QCOMPARE(app.count("LQREQDET"), 2);

        // A requisition deleted with its lines is one unit: a failure keeps it all.
        QVERIFY(tvtest::refuseWrites(app.database(), QStringLiteral("BEFORE DELETE ON LQREQUISITION"), QStringLiteral("locked")));
        // An answer is queued before each F6, since the question comes up during the key press. No
        // leaves the requisition on file.
        script.answer(ordering::deleteRequisitionQuestion(), ui::Answer::No);
        QTest::keyClick(&form, Qt::Key_F6);
        QCOMPARE(app.count("LQREQUISITION"), 1);
        script.answer(ordering::deleteRequisitionQuestion(), ui::Answer::Yes);
        QTest::keyClick(&form, Qt::Key_F6);
        QVERIFY(script.lastText().startsWith(ordering::requisitionNotDeletedText()));
        QCOMPARE(app.count("LQREQDET"), 2);
        QCOMPARE(app.onHand(code), before + quantity);
        // Lifts the refusal by table name, so the same deletion can now go through.
        QVERIFY(tvtest::allowWrites(app.database(), QStringLiteral("LQREQUISITION")));
        script.answer(ordering::deleteRequisitionQuestion(), ui::Answer::Yes);
        QTest::keyClick(&form, Qt::Key_F6);
        QCOMPARE(app.count("LQREQUISITION"), 0);
        QCOMPARE(app.count("LQREQDET"), 0);
        // All three items are back at their opening quantities. The line removed earlier with F12
        // had already returned its stock, and it is not returned a second time.
        QCOMPARE(app.onHand(QStringLiteral("SAW01")), 2.0);
        QCOMPARE(app.onHand(QStringLiteral("NEGNAIL")), -3.0);
        QCOMPARE(app.onHand(QStringLiteral("HAMMER")), 10.0);
        QVERIFY(!form.LinesGrid->isVisibleTo(&form));
        // With the last requisition gone, F12 has no line to delete and the mode stays as it was.
        QTest::keyClick(&form, Qt::Key_F12);
        QCOMPARE(form.mode(), Mode::Browsing);
    }

    // Takes the same steps as the test above with the box off: adding, changing the item, deleting
    // a line and deleting the requisition with a line still on it. Each would show up as a wrong
    // quantity if it moved stock without looking at the flag.
    void aRequisitionWithoutDrawDownMovesNoStock()
    {
        OrderFixture app;
        ScreenScript script;
        TRequisitionForm form;
        open(form);
        addRequisition(form, QStringLiteral("Anne"), false);
        saveLine(form, QStringLiteral("HAMMER"), QStringLiteral("3"));
        saveLine(form, QStringLiteral("SAW01"), QStringLiteral("4"), true);
        QTest::keyClick(&form, Qt::Key_F12);
        saveLine(form, QStringLiteral("HAMMER"), QStringLiteral("2"));
        script.answer(ordering::deleteRequisitionQuestion(), ui::Answer::Yes);
        QTest::keyClick(&form, Qt::Key_F6);
        QCOMPARE(app.onHand(QStringLiteral("HAMMER")), 10.0);
        QCOMPARE(app.onHand(QStringLiteral("SAW01")), 2.0);
        QCOMPARE(app.count("LQREQDET"), 0);
        // A line for a requisition no longer on file is refused.
        QVERIFY(!ordering::saveRequisitionLine(app.database(), 1, 999, 0, QStringLiteral("HAMMER"), QStringLiteral("1")));
        QCOMPARE(app.count("LQREQDET"), 0);
    }

    void theListSearchesWhoItIsForAndShowsTheChoice()
    {
        OrderFixture app;
        // The dates run against the numbers: by date the order is REQ-2, REQ-3, REQ-1. A list
        // sorted by number would fail the first-row check.
        for (const auto &[no, who, date] : {std::tuple{"REQ-1", "Joanna", QDate(2026, 3, 3)},
                                            std::tuple{"REQ-2", "ANNE", QDate(2026, 3, 1)},
                                            std::tuple{"REQ-3", "Bob", QDate(2026, 3, 2)}})
            app.insert("LQREQUISITION", {{"COYCODE", 1}, {"REQNO", no}, {"REQNOCOY", QString(no) + "-1"},
                                         {"WHOFOR", who}, {"REQDATE", date}});
        // Annette would match the search for "ann", but she belongs to company 2, so she must
        // appear neither in the full list of three nor among those found.
        app.insert("LQREQUISITION", {{"COYCODE", 2}, {"REQNO", "REQ-9"}, {"REQNOCOY", "REQ-9-2"}, {"WHOFOR", "Annette"}});
        ScreenScript script;
        TRequisitionForm form;
        open(form);
        QCOMPARE(form.ReqNoEdit->text(), QStringLiteral("REQ-1"));
        // The handler is registered before the click that opens the list, as it has to run while
        // the dialog is up. The checks after the click then see the requisition it chose.
        script.onDialog<TRequisitionListForm>([](TRequisitionListForm &list) {
            QCOMPARE(list.windowTitle(), QStringLiteral("View/select stock order for : Harbour Hardware"));
            QCOMPARE(list.DBGrid1->rowCount(), 3);
            QCOMPARE(list.DBGrid1->cellText(0, 0), QStringLiteral("REQ-2"));  // in date order
            // The search ignores case and matches inside the name: "ann" finds ANNE and Joanna but
            // not Bob.
            QTest::keyClicks(list.EmpSrchEdit, QStringLiteral("ann"));
            QStringList found{list.DBGrid1->cellText(0, 3), list.DBGrid1->cellText(1, 3)};
            // Sorted so that only the names found are checked here, not their order.
            found.sort();
            QCOMPARE(list.DBGrid1->rowCount(), 2);
            QCOMPARE(found, QStringList({"ANNE", "Joanna"}));
            list.EmpSrchEdit->clear();
            QCOMPARE(list.DBGrid1->rowCount(), 3);
            // Row 1 in date order is REQ-3, dated 2 March, so the window must move from REQ-1 to
            // Bob's requisition.
            list.DBGrid1->setCurrentRow(1);
            list.SelectBtn->click();
        });
        form.SearchBtn->click();
        QCOMPARE(form.ReqNoEdit->text(), QStringLiteral("REQ-3"));
        QCOMPARE(form.WhoEdit->text(), QStringLiteral("Bob"));
    }

    void thePrintedRequisitionAndTheReport()
    {
        OrderFixture app;
        // Dates are counted from today because the report dialog opens with a range relative to
        // today. REQ-7 is 2 days old, REQ-8 is 1 day old and REQ-5 is 60.
        const QDate today = QDate::currentDate();
        app.insert("LQREQUISITION", {{"COYCODE", 1}, {"REQNO", "REQ-7"}, {"REQNOCOY", "REQ-7-1"}, {"WHOFOR", "Joanna"},
                                     {"REASON", "Shop fit-out"}, {"REQDATE", today.addDays(-2)}, {"DRAWDOWN", 1}});
        app.insert("LQREQDET", {{"COYCODE", 1}, {"REQNO", "REQ-7"}, {"REQNOCOY", "REQ-7-1"}, {"MATCODE", "HAMMER"},
                                {"QUANTITY", 2.0}});
        // GONE has no stock item to describe it. The line must still print, with the code followed
        // directly by the quantity: "GONE 1.50".
        app.insert("LQREQDET", {{"COYCODE", 1}, {"REQNO", "REQ-7"}, {"REQNOCOY", "REQ-7-1"}, {"MATCODE", "GONE"},
                                {"QUANTITY", 1.5}});
        app.insert("LQREQUISITION", {{"COYCODE", 1}, {"REQNO", "REQ-8"}, {"REQNOCOY", "REQ-8-1"}, {"WHOFOR", "Bob"},
                                     {"REASON", "Nothing yet"}, {"REQDATE", today.addDays(-1)}});
        app.insert("LQREQUISITION", {{"COYCODE", 1}, {"REQNO", "REQ-5"}, {"REQNOCOY", "REQ-5-1"}, {"WHOFOR", "Old"},
                                     {"REQDATE", today.addDays(-60)}});
        QTemporaryDir dir;
        TRequisition printed;
        printed.iCoyCode = 1;
        printed.sReqNum = QStringLiteral("REQ-7");
        QString text = reportText(*printed.report(app.database()), dir.filePath(QStringLiteral("req.pdf")));
        QVERIFY2(text.contains(QStringLiteral("Stock Requisitions")) && text.contains(QStringLiteral("Harbour Hardware")),
                 qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Requisition No. : REQ-7")));
        QVERIFY(text.contains(QStringLiteral("Who by : Joanna")) && text.contains(QStringLiteral("Shop fit-out")));
        QVERIFY(text.contains(QStringLiteral("Signature :")));
        QVERIFY2(text.contains(QStringLiteral("HAMMER Claw hammer 2.00")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("GONE 1.50")));

        TRequisitionReport rpt;
        rpt.iCoyCode = 1;
        // Thirty days back takes in REQ-7 and REQ-8 and leaves out REQ-5.
        rpt.dBegDate = today.addDays(-30);
        rpt.dEndDate = today;
        text = reportText(*rpt.report(app.database()), dir.filePath(QStringLiteral("report.pdf")));
        QVERIFY2(text.contains(QStringLiteral("Stock Requisition")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Requisitions between")));
        QVERIFY(text.contains(QStringLiteral("REQ-7")) && text.contains(QStringLiteral("REQ-8")));  // lines or not
        QVERIFY(!text.contains(QStringLiteral("REQ-5")));
        QVERIFY(text.contains(QStringLiteral("HAMMER Claw hammer 2.00")));
        // Compares positions in the text: REQ-7, the older of the two, has to be printed first.
        QVERIFY(text.indexOf(QStringLiteral("REQ-7")) < text.indexOf(QStringLiteral("REQ-8")));

        ScreenScript script;
        TRequisitionForm form;
        open(form);
        form.PrintBtn->click();
        QVERIFY(report::previewIsOpen(TRequisition::caption()));
        // Previews are found by their caption. A second click while one is open only brings up the
        // message.
        form.PrintBtn->click();
        QCOMPARE(script.lastText(), QStringLiteral("The preview is already active.  Reselect it."));
        report::findPreview(TRequisition::caption())->close();
        // Captures by reference, which works because the handler runs during the click on
        // ReportBtn below, while today and script are still in scope.
        script.onDialog<TRequisitionsDiaForm>([&](TRequisitionsDiaForm &dialog) {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Requisitions report for : Harbour Hardware"));
            QCOMPARE(dialog.BegDatePicker->date(), today.addDays(-30));
            dialog.BegDatePicker->setDate(today.addDays(-1));  // only REQ-8, which has no line
            dialog.PreviewBtn->click();
            // The report itself lists a requisition without lines, as checked above, but the
            // dialog refuses a range in which none has a line.
            QCOMPARE(script.lastText(), QStringLiteral("No requisitions between those dates."));
            // One day earlier brings in REQ-7 with its two lines, so the preview opens.
            dialog.BegDatePicker->setDate(today.addDays(-2));
            dialog.PreviewBtn->click();
            QVERIFY(report::previewIsOpen(TRequisitionReport::caption()));
            dialog.PrintBtn->click();
            QCOMPARE(script.lastText(), QStringLiteral("The preview is already active.  Reselect it."));
            // Exit is tried twice. With the preview open it only brings up the message, so the
            // preview is closed before the second click.
            dialog.ExitBtn->click();
            QCOMPARE(script.lastText(), QStringLiteral("The preview is still active.  Close it."));
            report::findPreview(TRequisitionReport::caption())->close();
            dialog.ExitBtn->click();
        });
        form.ReportBtn->click();
    }
};

TV_TEST_CLASS(TestRequisitions)
#include "tst_requisitions.moc"
