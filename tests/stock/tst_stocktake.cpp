// The stocktake through its windows: loading all items or one line with the refusals, counting
// (0 kept as 0, an empty box keeping the count, a count surviving a message), the audit and
// stock value reports read back from PDF, the update as one unit, and clearing.

#include "Readers.h"
#include "ScreenScript.h"
#include "StockFixture.h"
#include "TestMain.h"
#include "RefusedWrites.h"

#include "ordering/ReOrderStock.h"
#include "ordering/ReplenishStock.h"
#include "ordering/RequisitionForm.h"
#include "stock/Materials.h"
#include "stock/StkTakeAudit.h"
#include "stock/StockTake.h"
#include "stock/StockTakeRecords.h"
#include "stock/StockTakeReport.h"
#include "stock/StockTakeSelection.h"
#include "stock/StockValue.h"

#include "platform/report/Output.h"
#include "platform/report/Preview.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Grid.h"

#include <QTemporaryDir>
#include <QTest>

using tvtest::ScreenScript;
using tvtest::StockFixture;

namespace {

// The company is set before the window is shown, because the title checked right after opening
// already carries the company's name.
void open(TStockTakeForm &form)
{
    form.iCoyCode = 1;
    tvtest::showForm(form);
}

// "Load from inventory" with a choice ("All", or a line code for "By line"), pressing "Create".
void load(TStockTakeForm &form, ScreenScript &script, const QString &line = {})
{
    // The handler has to be registered before "Load from inventory" is pressed, since the dialog
    // opens during that click. The default argument is a null QString and means "All". The test is
    // isNull, so an empty string that is not null would still switch to "By line".
    script.onDialog<TStockTakeSelectionForm>([line](TStockTakeSelectionForm &selection) {
        QCOMPARE(selection.windowTitle(), QStringLiteral("Selecting items for stock take.Harbour Hardware"));
        // Index 0 is "All" and is the choice on opening. The line box is hidden until index 1 is
        // chosen, which is why the code is typed only after the switch.
        QCOMPARE(selection.RadioGroup1->itemIndex(), 0);
        QVERIFY(!selection.LineGroup->isVisibleTo(&selection));
        if (!line.isNull()) {
            selection.RadioGroup1->setItemIndex(1);
            QVERIFY(selection.LineGroup->isVisibleTo(&selection));
            selection.LineCodeEdit->setText(line);
        }
        // A refused "Create" leaves the dialog open, so "Exit" is pressed as well and the dialog
        // ends whatever the load did.
        selection.CreateBtn->click();
        selection.ExitBtn->click();
    });
    form.LoadBtn->click();
}

// Types a count for the item a code search finds; `typed` empty saves an untouched box.
void count(TStockTakeForm &form, const QString &code, const QString &typed)
{
    // keyClicks adds to what the box already holds, so the last search is cleared first. Without
    // this a search for SAW01 after HAMMER would look for both codes run together.
    form.CodeSrchEdit->clear();
    QTest::keyClicks(form.CodeSrchEdit, code);
    // Proves that the search landed on the wanted item before anything is typed, so that a count
    // is not stored against another row.
    QCOMPARE(form.CodeLabel->text(), code);
    form.EditBtn->click();
    QVERIFY(form.editing());
    QVERIFY(form.CountEdit->isVisibleTo(&form));
    // The box opens empty even when a count is stored. That is what lets a save tell "nothing
    // typed", which keeps the count, from a typed 0, which replaces it.
    QVERIFY(form.CountEdit->text().isEmpty());
    QTest::keyClicks(form.CountEdit, typed);
    form.SaveBtn->click();
    QVERIFY(!form.editing());
}

// Reads the stored count from the table and not from the window. A missing or NULL value also
// converts to 0.0, so a comparison with 0 does not tell the two apart.
double counted(StockFixture &app, const QString &code)
{
    return app.value("STKTAKE", "STKAMOUNT", "COYCODE = 1 AND MATCODE = ?", {code}).toDouble();
}

// Takes a report through a real PDF file and back to plain text, so the checks see what would be
// printed. If the export fails, the error message is returned in place of the text: the next
// contains() check then fails, and a QVERIFY2 prints the reason.
QString reportText(const report::Report &rpt, const QString &path)
{
    QString error;
    if (!report::exportPdf(rpt.render(), path, &error))
        return error;
    return readers::pdfText(path);
}

}  // namespace

// Qt Test runs each private slot as a test of its own. Each one makes its own StockFixture as its
// first local, so the tests share no rows and the windows are destroyed before the database they
// work on.
class TestStockTake : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Follows one stocktake from an empty table to the update. The steps build on each other: the
    // counts typed here give the totals of both reports, and then the stock on hand after the
    // update.
    void aStocktakeIsLoadedCountedAuditedAndUpdated()
    {
        StockFixture app;
        ScreenScript script;
        TStockTakeForm form;
        open(form);
        QCOMPARE(form.windowTitle(), QStringLiteral("Carrying out stock take for:  Harbour Hardware"));
        // The hidden box holds "0" with no rows loaded, and "Edit" then gives a message instead of
        // showing it.
        QCOMPARE(form.CountEdit->text(), QStringLiteral("0"));
        QVERIFY(!form.CountEdit->isVisibleTo(&form));
        form.EditBtn->click();
        QCOMPARE(script.lastText(), QStringLiteral("There are no records to edit."));

        // Every item kept in stock, the package too; the non-stock item and company 2 stay out.
        load(form, script);
        QCOMPARE(script.lastText(), QStringLiteral("Stock take table was successfully created."));
        QCOMPARE(app.count("STKTAKE"), 5);
        QCOMPARE(form.DBGrid1->rowCount(), 5);
        QCOMPARE(form.DBGrid1->cellText(0, 0), QStringLiteral("HAMMER"));
        // The load copies the stock on hand into NOITEMS beside a count of 0. The audit report
        // compares these two columns, and an item that is never counted goes into the update as 0.
        QCOMPARE(app.value("STKTAKE", "NOITEMS", "MATCODE = 'TOOLKIT'").toDouble(), 4.0);
        QCOMPARE(app.count("STKTAKE", "STKAMOUNT <> 0"), 0);
        QCOMPARE(app.value("STKTAKE", "SRCHNAME", "MATCODE = 'SAW01'").toString(), QStringLiteral("PANEL"));

        // The three searches: the bar code first, the description, the alternate code.
        QTest::keyClicks(form.CodeSrchEdit, QStringLiteral("0024"));
        QCOMPARE(form.CodeLabel->text(), QStringLiteral("SAW01"));
        QCOMPARE(form.BarCodeLabel->text(), QStringLiteral("9400000000024"));
        // The description on file is "White paint 4L", so a search typed in capitals still finds
        // it.
        QTest::keyClicks(form.DescSrchEdit, QStringLiteral("WHITE"));
        QCOMPARE(form.CodeLabel->text(), QStringLiteral("PAINTW"));
        QTest::keyClicks(form.NameSrchEdit, QStringLiteral("claw"));
        QCOMPARE(form.CodeLabel->text(), QStringLiteral("HAMMER"));
        // A search without a match leaves the current item where it was and does not clear it.
        form.NameSrchEdit->setText(QStringLiteral("nothing like it"));
        QCOMPARE(form.CodeLabel->text(), QStringLiteral("HAMMER"));

        count(form, QStringLiteral("HAMMER"), QStringLiteral("7"));
        QCOMPARE(counted(app, QStringLiteral("HAMMER")), 7.0);
        QCOMPARE(form.CountEdit->text(), QStringLiteral("7"));
        count(form, QStringLiteral("SAW01"), QStringLiteral("4"));
        count(form, QStringLiteral("SAW01"), QString());  // nothing typed: the count stays
        QCOMPARE(counted(app, QStringLiteral("SAW01")), 4.0);
        count(form, QStringLiteral("OLDSAW"), QStringLiteral("4"));
        count(form, QStringLiteral("OLDSAW"), QStringLiteral("0"));  // recounted to none
        QCOMPARE(counted(app, QStringLiteral("OLDSAW")), 0.0);
        // The count equals the 3 in stock, which makes PAINTW the item that the first audit report
        // must leave out. TOOLKIT is left uncounted on purpose.
        count(form, QStringLiteral("PAINTW"), QStringLiteral("3"));

        // A second load keeps every count.
        load(form, script);
        QCOMPARE(script.lastText(), stock::takeNotEmptyAllText());
        QCOMPARE(script.messages().last().beeps, 1);
        QCOMPARE(counted(app, QStringLiteral("HAMMER")), 7.0);
        QCOMPARE(app.count("STKTAKE"), 5);

        // The audit report: the rows whose count differs, and their totals.
        QTemporaryDir dir;
        // The report is built straight from the form object without showing it. It needs only the
        // company and the choice of entries.
        TStockTakeReportForm audit;
        audit.iCoyCode = 1;
        QString text = reportText(*audit.report(app.database()), dir.filePath(QStringLiteral("audit.pdf")));
        QVERIFY2(text.contains(QStringLiteral("Stock take audit report where inventory does not equal stock.")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Harbour Hardware")));
        QVERIFY(text.contains(QStringLiteral("Page No. 1")) && text.contains(QStringLiteral("Printed on :")));
        QVERIFY(text.contains(QStringLiteral("Stock Code Description Inventory Total Stock Take Total")));
        QVERIFY2(text.contains(QStringLiteral("HAMMER Claw hammer 10.00 7.00")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("TOOLKIT Tool kit 4.00 0.00")));
        QVERIFY(!text.contains(QStringLiteral("PAINTW")));
        // Only differing rows are added up. The counts are HAMMER 7, SAW01 4, OLDSAW 0 and TOOLKIT
        // 0, which makes 11. The inventory side is 10 for HAMMER, 4 for TOOLKIT and 3 for the
        // saws, which makes 17.
        QVERIFY2(text.contains(QStringLiteral("Totals : 17.00 11.00")), qPrintable(text));
        audit.bAllEntries = true;
        text = reportText(*audit.report(app.database()), dir.filePath(QStringLiteral("all.pdf")));
        QVERIFY(text.contains(QStringLiteral("Stock take audit report - all entries.")));
        QVERIFY(text.contains(QStringLiteral("PAINTW White paint 4L 3.00 3.00")));
        // With all entries, PAINTW adds 3 to each side: 17 + 3 = 20 and 11 + 3 = 14.
        QVERIFY(text.contains(QStringLiteral("Totals : 20.00 14.00")));

        // Sold after the load: set to the count all the same.
        app.update("MATERIALS", "COYCODE = 1 AND MATCODE = 'HAMMER'", {}, {{"NOITEMS", 9.0}});
        form.UpdateBtn->click();
        QCOMPARE(app.onHand(QStringLiteral("HAMMER")), 7.0);
        QCOMPARE(app.onHand(QStringLiteral("SAW01")), 4.0);
        QCOMPARE(app.onHand(QStringLiteral("OLDSAW")), 0.0);
        QCOMPARE(app.onHand(QStringLiteral("TOOLKIT")), 0.0);  // never counted
        QCOMPARE(app.onHand(QStringLiteral("PAINTW")), 3.0);
        // DELIVERY was never loaded, and the other HAMMER belongs to company 2, so the update must
        // leave both at their old figures.
        QCOMPARE(app.onHand(QStringLiteral("DELIVERY")), 5.0);
        QCOMPARE(app.onHand(QStringLiteral("HAMMER"), 2), 4.0);
        // A finished update empties the take. The next press therefore finds no rows and says so,
        // and cannot set the stock a second time.
        QCOMPARE(app.count("STKTAKE"), 0);
        QCOMPARE(form.DBGrid1->rowCount(), 0);
        QCOMPARE(form.CodeLabel->text(), QString());
        form.UpdateBtn->click();
        QCOMPARE(script.lastText(), stock::nothingToUpdateText());
    }

    void aLoadByLineLeavesOutPackagesAndRefusesWhatItCannotLoad()
    {
        StockFixture app;
        // A line that exists but has no items. It is needed to reach the "no items" refusal, which
        // differs from the one for a missing line code.
        app.insert("STKLINE", {{"COYCODE", 1}, {"CNTRLCODE", "EMPTY"}, {"STKCOY", "EMPTY-1"}, {"STKDESC", "Nothing"}});
        ScreenScript script;
        TStockTakeForm form;
        open(form);
        // Captures by reference are sound here because the dialog runs inside the LoadBtn click
        // below, while the fixture and the script are still alive.
        script.onDialog<TStockTakeSelectionForm>([&](TStockTakeSelectionForm &selection) {
            selection.RadioGroup1->setItemIndex(1);
            QCOMPARE(selection.LineCodeEdit->text(), QStringLiteral("TOOLS"));  // the first line
            QCOMPARE(selection.LineDescLabel->text(), QStringLiteral("Hand tools"));
            selection.LineCodeEdit->setText(QStringLiteral("NOSUCH"));
            QCOMPARE(selection.LineDescLabel->text(), QStringLiteral("Stock line code not found."));
            selection.LineCodeEdit->clear();
            QCOMPARE(selection.LineDescLabel->text(), QString());
            // The code box is empty at this point, so "Create" is refused. The dialog stays open
            // after each refusal, which lets the same handler go on to the next case.
            selection.CreateBtn->click();
            QCOMPARE(script.lastText(), stock::takeNotCreatedText());
            selection.LineCodeEdit->setText(QStringLiteral("EMPTY"));
            selection.CreateBtn->click();
            QCOMPARE(script.lastText(), stock::noItemsInLineText());
            QCOMPARE(app.count("STKTAKE"), 0);
            selection.ExitBtn->click();
        });
        form.LoadBtn->click();
        // load() registers its own handler for this second opening, and the take it fills is the
        // first one in this test, as both earlier tries left the table empty.
        load(form, script, QStringLiteral("TOOLS"));
        QCOMPARE(script.lastText(), stock::takeCreatedText());
        QStringList codes;
        for (const QVariantMap &row : app.rows("STKTAKE"))
            codes << row.value("MATCODE").toString();
        // The lists are compared in order. TOOLKIT, which a load of all items takes in, is not
        // among the codes.
        QCOMPARE(codes, QStringList({"HAMMER", "OLDSAW", "SAW01"}));
        // A second line is not added to a take in progress: the table must be empty first, and the
        // three rows stay as they are.
        load(form, script, QStringLiteral("PAINT"));
        QCOMPARE(script.lastText(), stock::takeNotEmptyLineText());
        QCOMPARE(app.count("STKTAKE"), 3);

        // Clearing asks first.
        script.answer(stock::clearQuestionText(), ui::Answer::No);
        form.ClearBtn->click();
        QCOMPARE(app.count("STKTAKE"), 3);
        script.answer(stock::clearQuestionText(), ui::Answer::Yes);
        form.ClearBtn->click();
        QCOMPARE(app.count("STKTAKE"), 0);
        QCOMPARE(form.DBGrid1->rowCount(), 0);
    }

    void aCountBeingTypedSurvivesAMessageAndTheWindowStaysOpen()
    {
        StockFixture app;
        // Fills the take directly, without the dialog. An empty line code loads all items.
        QVERIFY(stock::loadStockTake(app.database(), 1, {}));
        ScreenScript script;
        TStockTakeForm form;
        open(form);
        // No search is made, so the edit falls on the first row, HAMMER, as the stored count shows
        // further down.
        form.EditBtn->click();
        QTest::keyClicks(form.CountEdit, QStringLiteral("12"));
        // While a count is being typed, the controls that could move to another item or start
        // other work are disabled. Otherwise the count could end up on a different row from the
        // one it was started on.
        for (QWidget *w : std::initializer_list<QWidget *>{form.EditBtn, form.LoadBtn, form.UpdateBtn, form.CodeSrchEdit,
                                                          form.DBGrid1})
            QVERIFY(!w->isEnabled());
        // Activation makes the window read its settings again. During an edit that must not end
        // the edit or overwrite the 12 in the box.
        form.raiseActivation();  // a message box closing
        QVERIFY(form.editing());
        QCOMPARE(form.CountEdit->text(), QStringLiteral("12"));
        // close() returns false while a count is unsaved, so closing the window cannot lose it.
        QVERIFY(!form.close());
        QVERIFY(form.isVisible());
        form.SaveBtn->click();
        QCOMPARE(counted(app, QStringLiteral("HAMMER")), 12.0);

        // Cancel keeps the stored count.
        form.EditBtn->click();
        QTest::keyClicks(form.CountEdit, QStringLiteral("30"));
        form.CancelBtn->click();
        // After "Cancel" the box goes back from the typed 30 to the stored 12.
        QCOMPARE(form.CountEdit->text(), QStringLiteral("12"));
        QCOMPARE(counted(app, QStringLiteral("HAMMER")), 12.0);

        // A count that cannot be saved is said, and stays to be saved.
        QVERIFY(tvtest::refuseWrites(app.database(), QStringLiteral("BEFORE UPDATE ON STKTAKE"), QStringLiteral("the disk is full")));
        form.EditBtn->click();
        QTest::keyClicks(form.CountEdit, QStringLiteral("5"));
        form.SaveBtn->click();
        // A refused save leaves the window in editing with the error shown, and the old count of
        // 12 stays in the table. "Cancel" then ends the edit.
        QVERIFY(form.editing());
        QVERIFY(script.lastText().startsWith(data::notSavedMessage()));
        QCOMPARE(counted(app, QStringLiteral("HAMMER")), 12.0);
        form.CancelBtn->click();
    }

    void theUpdateIsOneUnitAndPassesOverItemsNoLongerOnFile()
    {
        StockFixture app;
        QVERIFY(stock::loadStockTake(app.database(), 1, {}));
        // An empty condition selects all rows, so each item gets a count of 6, which differs from
        // HAMMER's stock of 10 and makes a write easy to see.
        app.update("STKTAKE", "", {}, {{"STKAMOUNT", 6.0}});
        // The item goes after the load, so its row in the take now points at nothing.
        app.database().exec(QStringLiteral("DELETE FROM MATERIALS WHERE COYCODE = 1 AND MATCODE = 'OLDSAW'"));
        // Only the write of SAW01 is refused. One failing item must be enough to undo the whole
        // update.
        QVERIFY(tvtest::refuseWrites(app.database(), QStringLiteral("BEFORE UPDATE ON MATERIALS WHEN NEW.MATCODE = 'SAW01'"), QStringLiteral("locked")));
        ScreenScript script;
        TStockTakeForm form;
        open(form);
        form.UpdateBtn->click();
        QVERIFY(script.lastText().startsWith(stock::updateIncompleteText()));
        // HAMMER's own write is not refused, yet it stays at 10 and not 6. The five counts also
        // remain, so the update can be tried again without a recount.
        QCOMPARE(app.onHand(QStringLiteral("HAMMER")), 10.0);  // nothing written
        QCOMPARE(app.count("STKTAKE"), 5);
        // With the refusal lifted, the same button finishes the job from the rows that were kept.
        QVERIFY(tvtest::allowWrites(app.database(), QStringLiteral("MATERIALS")));
        form.UpdateBtn->click();
        QCOMPARE(app.onHand(QStringLiteral("HAMMER")), 6.0);
        QCOMPARE(app.onHand(QStringLiteral("SAW01")), 6.0);
        QCOMPARE(app.count("MATERIALS", "MATCODE = 'OLDSAW' AND COYCODE = 1"), 0);  // not created
        QCOMPARE(app.count("STKTAKE"), 0);
    }

    void theStockValueSplitsGstAndEachReportHasOnePreview()
    {
        StockFixture app;
        // At a buying price of 11.50 the 10 hammers are worth 115.00, and 115 / 1.15 gives a round
        // 100.00 without G.S.T.
        app.update("MATERIALS", "COYCODE = 1 AND MATCODE = 'HAMMER'", {}, {{"MATBUY", 11.5}});
        app.update("MATERIALS", "COYCODE = 1 AND MATCODE = 'SAW01'", {}, {{"NOITEMS", 0.0}});
        // Zero and negative stock both have to stay off the report. If the -2 counted, it would
        // lower the total.
        app.update("MATERIALS", "COYCODE = 1 AND MATCODE = 'OLDSAW'", {}, {{"NOITEMS", -2.0}});
        QTemporaryDir dir;
        TStockValueForm value;
        value.iCoyCode = 1;
        const QString text = reportText(*value.report(app.database()), dir.filePath(QStringLiteral("value.pdf")));
        QVERIFY2(text.contains(QStringLiteral("Stock value report. For: Harbour Hardware")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Stock Code Description In Stock Value (incl G.S.T.) Value (excl G.S.T.)")));
        QVERIFY2(text.contains(QStringLiteral("HAMMER Claw hammer 10.00 115.00 100.00")), qPrintable(text));
        // 5 at 7.50 make 37.50, and 37.50 / 1.15 = 32.608..., printed as 32.61.
        QVERIFY(text.contains(QStringLiteral("DELIVERY Delivery charge 5.00 37.50 32.61")));  // non-stock too
        QVERIFY(!text.contains(QStringLiteral("SAW01")) && !text.contains(QStringLiteral("OLDSAW")));
        // 115 + 37.50 + tool kit 4 x 25 + paint 3 x 1.25.
        QVERIFY2(text.contains(QStringLiteral("Total value : 256.25 222.83")), qPrintable(text));

        ScreenScript script;
        TStockTakeForm form;
        open(form);
        // The preview does not block, so the click returns and the stocktake window can be used
        // while the report is open. A second press must not open another preview, and the window
        // must not close before it.
        form.ValueBtn->click();
        QVERIFY(report::previewIsOpen(TStockValueForm::caption()));
        form.ValueBtn->click();
        QCOMPARE(script.lastText(), QStringLiteral("The stock value report is already running.  Reselect it."));
        QCOMPARE(script.messages().last().beeps, 2);
        QVERIFY(!form.close());
        QCOMPARE(script.lastText(), QStringLiteral("The stock take review is stll running.  Close it."));
        // Found again by its caption and closed here, otherwise the close at the end of the test
        // would be refused too.
        report::findPreview(TStockValueForm::caption())->close();

        script.onDialog<TStkTakeAuditForm>([&](TStkTakeAuditForm &audit) {
            QCOMPARE(audit.windowTitle(), QStringLiteral("Stock take audit report."));
            // The same rule inside the audit dialog: with its preview open, both printing and
            // leaving are refused. Once the preview is closed, "Exit" ends the dialog.
            audit.PreviewBtn->click();
            QVERIFY(report::previewIsOpen(TStockTakeReportForm::caption()));
            audit.PrintBtn->click();
            QCOMPARE(script.lastText(), QStringLiteral("The report is already running.  Reselect it."));
            audit.ExitBtn->click();
            QCOMPARE(script.lastText(), QStringLiteral("The report is still running.  Reselect it."));
            report::findPreview(TStockTakeReportForm::caption())->close();
            audit.ExitBtn->click();
        });
        form.AuditBtn->click();
        // The window closes now because neither report has a preview left open.
        QVERIFY(form.close());
    }

    void theStockItemsWindowOpensTheStocktakeReplenishmentReorderAndRequisitions()
    {
        StockFixture app;
        ScreenScript script;
        TMaterialsForm items;
        items.iCoyCode = 1;
        tvtest::showForm(items);
        // A count updated in the stocktake shows in the list when it closes.
        script.onDialog<TStockTakeForm>([&](TStockTakeForm &form) {
            QCOMPARE(form.iCoyCode, 1);
            // The rows are put into the table after the window has opened, and "Update" still
            // takes them up.
            QVERIFY(stock::loadStockTake(app.database(), 1, {}));
            app.update("STKTAKE", "", {}, {{"STKAMOUNT", 1.0}});
            form.UpdateBtn->click();
            form.ExitBtn->click();
        });
        items.StockTakeBtn->click();
        // Rows are searched by code, so the test does not depend on the order of the list. If
        // HAMMER is not found, the list stays empty and value(3) gives an empty string, which
        // fails the comparison without reading out of range.
        QStringList hammer;
        for (int row = 0; row < items.DBGrid1->rowCount(); ++row)
            if (items.DBGrid1->cellText(row, 0) == QLatin1String("HAMMER"))
                hammer = items.DBGrid1->rowTexts(row);
        QCOMPARE(hammer.value(3), QStringLiteral("1"));
        script.onDialog<TReplenishStockForm>([](TReplenishStockForm &form) {
            QCOMPARE(form.iCoyCode, 1);
            form.ExitBtn->click();
        });
        items.ReplenishBtn->click();
        script.onDialog<TReOrderStockForm>([](TReOrderStockForm &form) {
            QCOMPARE(form.iCoyCode, 1);
            form.ExitBtn->click();
        });
        items.ReorderBtn->click();
        script.onDialog<TRequisitionForm>([](TRequisitionForm &form) {
            QCOMPARE(form.iCoyCode, 1);
            form.ExitBtn->click();
        });
        items.RequisitionBtn->click();
        // Checks the order as well as the names, so a button that opened the wrong window or none
        // would show here.
        QCOMPARE(script.dialogsRun(),
                 QStringList({"TStockTakeForm", "TReplenishStockForm", "TReOrderStockForm", "TRequisitionForm"}));
    }

    void aBookShopShowsTitlesAndAuthors()
    {
        StockFixture app;
        // BOOKLIST in the company's row turns on the book shop captions and the author.
        app.insert("STKCNTRL", {{"COYCODE", 1}, {"BOOKLIST", 1}});
        app.update("MATERIALS", "COYCODE = 1 AND MATCODE = 'HAMMER'", {}, {{"AUTHOR", "J. Smith"}});
        QVERIFY(stock::loadStockTake(app.database(), 1, {}));
        ScreenScript script;
        TStockTakeForm form;
        open(form);
        QCOMPARE(form.DescCaption->text(), QStringLiteral("Title :"));
        QCOMPARE(form.DescSrchCaption->text(), QStringLiteral("Search by title ;"));
        QCOMPARE(form.CodeLabel->text(), QStringLiteral("HAMMER"));
        QCOMPARE(form.AuthorLabel->text(), QStringLiteral("J. Smith"));
        app.update("STKCNTRL", "COYCODE = 1", {}, {{"BOOKLIST", 0}});
        form.raiseActivation();  // every activation reads the mode again
        QCOMPARE(form.DescCaption->text(), QStringLiteral("Description :"));
        // The author is still stored on the item. The label is blank because the mode is off.
        QCOMPARE(form.AuthorLabel->text(), QString());
    }
};

TV_TEST_CLASS(TestStockTake)
#include "tst_stocktake.moc"
