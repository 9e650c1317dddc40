// Replenishment and the reorder reports: the selection rules as a table, runs through the window
// onto a new order and onto the last open order, a failed run leaving nothing written, the rules
// dialog for one item and for all, and the replenishment and reorder reports read back from PDF.

#include "OrderFixture.h"
#include "Readers.h"
#include "ScreenScript.h"
#include "RefusedWrites.h"
#include "TestMain.h"

#include "ordering/ReOrderStock.h"
#include "ordering/ReplenishStock.h"
#include "ordering/Replenishment.h"
#include "ordering/StkReplenishReport.h"
#include "ordering/StockOrder.h"
#include "ordering/StockReorderReceiptRpt.h"
#include "ordering/StockReorderReport.h"
#include "ordering/SupplierReplenish.h"

#include "platform/report/Output.h"
#include "platform/report/Preview.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Grid.h"

#include <QTemporaryDir>
#include <QTest>

using tvtest::OrderFixture;
using tvtest::ScreenScript;

namespace {

// HAMMER of ACME due for replenishing: 10 on hand at a minimum of 10, 12 to order at 2.50.
void hammerDue(OrderFixture &app)
{
    // The 10 on hand is not written here but comes from the fixture's own data, so a change of
    // stock there decides whether HAMMER is still due. With 10 <= 10 it is, and one run is worth
    // 12 x 2.50 = 30.00.
    app.update("MATERIALS", "COYCODE = 1 AND MATCODE = 'HAMMER'", {},
               {{"AUTOLOAD", 1}, {"ITEMWARN", 10.0}, {"TOTAL_ORD", 12.0}, {"MATBUY", 2.5}});
}

// The company code has to be in place before the window is shown, because the tests read the
// title, the supplier and the grid straight after this call.
void open(TReplenishStockForm &form)
{
    form.iCoyCode = 1;
    tvtest::showForm(form);
}

// Exports the report to a PDF at path and reads its text back. When the export fails, the error
// message is returned instead, so a check for expected text fails, and QVERIFY2 prints the cause.
// A check that some text is absent would pass on such a message, so it needs a check for present
// text beside it.
QString reportText(const report::Report &rpt, const QString &path)
{
    QString error;
    if (!report::exportPdf(rpt.render(), path, &error))
        return error;
    return readers::pdfText(path);
}

// Makes writes of one kind, INSERT or UPDATE, to one table fail until allowWrites is called for
// that table. QVERIFY returns from this helper only, so after a failure here the calling test is
// marked as failed but may still run on.
void failWrites(OrderFixture &app, const QString &table, const QString &kind)
{
    QVERIFY(tvtest::refuseWrites(app.database(), kind, table, QStringLiteral("the disk is full")));
}

}  // namespace

// Qt Test runs the private slots by name and pairs theSelectionRules with its _data slot. Each
// test builds its own OrderFixture and counts on its starting figures, such as last order number
// 1234 and 5 HAMMER on order, so no test depends on what another has written.
class TestReplenishment : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theSelectionRules_data()
    {
        // The names and types given here must match the QFETCH lines of theSelectionRules, and
        // each row must give its values in this column order. From the second to the last, the
        // rows vary the first one, so that a failure points to a single rule.
        QTest::addColumn<int>("autoLoad");
        QTest::addColumn<double>("warn");
        QTest::addColumn<double>("onHand");
        QTest::addColumn<double>("toOrder");
        QTest::addColumn<int>("active");
        QTest::addColumn<QString>("supplier");
        QTest::addColumn<bool>("selected");
        QTest::newRow("at its minimum") << 1 << 5.0 << 5.0 << 12.0 << 1 << "ACME" << true;
        // Stock can be below zero, and -3 <= 5 counts as due like any other low level.
        QTest::newRow("below it, negative") << 1 << 5.0 << -3.0 << 12.0 << 1 << "ACME" << true;
        QTest::newRow("above it") << 1 << 5.0 << 6.0 << 12.0 << 1 << "ACME" << false;
        QTest::newRow("not automatic") << 0 << 5.0 << 5.0 << 12.0 << 1 << "ACME" << false;
        QTest::newRow("nothing to order") << 1 << 5.0 << 5.0 << 0.0 << 1 << "ACME" << false;
        QTest::newRow("discontinued") << 1 << 5.0 << 5.0 << 12.0 << 0 << "ACME" << false;
        // A minimum of 0 does not switch an item off here: 0 <= 0 selects it. The replenishment
        // report differs and leaves out items with a minimum of 0.
        QTest::newRow("no minimum, none on hand") << 1 << 0.0 << 0.0 << 12.0 << 1 << "ACME" << true;
        QTest::newRow("another supplier") << 1 << 5.0 << 5.0 << 12.0 << 1 << "BOLTCO" << false;
    }
    void theSelectionRules()
    {
        QFETCH(int, autoLoad);
        QFETCH(double, warn);
        QFETCH(double, onHand);
        QFETCH(double, toOrder);
        QFETCH(int, active);
        QFETCH(QString, supplier);
        QFETCH(bool, selected);
        OrderFixture app;
        // BOLT is added to the items the fixture already has. Those are not due as they stand, so
        // the result holds BOLT alone or nothing.
        app.insert("MATERIALS", {{"COYCODE", 1}, {"MATCODE", "BOLT"}, {"MATCODECOY", "BOLT-1"}, {"MATDESC", "Bolts"},
                                 {"SUPPCODE", supplier}, {"AUTOLOAD", autoLoad}, {"ITEMWARN", warn}, {"NOITEMS", onHand},
                                 {"TOTAL_ORD", toOrder}, {"MATACTIVE", active}, {"MATBUY", 2.5}});
        QList<ordering::ReplenishItem> items;
        QVERIFY(ordering::itemsToReplenish(app.database(), 1, QStringLiteral("ACME"), items));
        QCOMPARE(items.size(), selected ? 1 : 0);
        if (selected) {
            QCOMPARE(items.front().matCode, QStringLiteral("BOLT"));
            // The quantity is the item's TOTAL_ORD as it stands, not the gap up to the minimum.
            // The selected rows all have 12 there, which is why a constant will do.
            QCOMPARE(items.front().orderQty, 12.0);
        }
    }

    void aRunWritesANewOrderThenAddsToTheLastOpenOne()
    {
        // Declared before the form, so it is destroyed after it and outlives the window that works
        // on its database.
        OrderFixture app;
        hammerDue(app);
        ScreenScript script;
        TReplenishStockForm form;
        open(form);
        QCOMPARE(form.windowTitle(), QStringLiteral("Replenishing stock for :  Harbour Hardware"));
        QCOMPARE(form.SuppEdit->text(), QStringLiteral("ACME"));
        QCOMPARE(form.SuppNameLabel->text(), QStringLiteral("Acme Supplies"));
        QCOMPARE(form.OrdersGrid->rowCount(), 0);

        // ACME has no open order yet, as the empty grid shows, so the run asks nothing and takes
        // the next number, 1234 + 1 = 1235.
        form.ReplenishBtn->click();
        QCOMPARE(script.lastText(), QStringLiteral("Stock order created successfully. The new order is 1235"));
        QCOMPARE(app.lastStockOrder(), 1235.0);
        const QList<QVariantMap> orders = app.rows("STKORDER");
        QCOMPARE(orders.size(), 1);
        QCOMPARE(orders.front().value("DESC").toString(), QStringLiteral("Stock replenishment order"));
        QCOMPARE(orders.front().value("SUPPCODE").toString(), QStringLiteral("ACME"));
        QCOMPARE(orders.front().value("ORDSUPNO").toString(), QStringLiteral("1235-ACME"));
        QCOMPARE(orders.front().value("ORDDATE").toDate(), QDate::currentDate());
        QCOMPARE(orders.front().value("SENT").toInt(), 0);
        QCOMPARE(app.orderAmount(QStringLiteral("1235")), 30.0);
        const QList<QVariantMap> lines = app.rows("ORDDETAIL");
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines.front().value("ORDNOCOY").toString(), QStringLiteral("1235-1"));
        QCOMPARE(lines.front().value("STOCKNO").toString(), QStringLiteral("HAMMER"));
        QCOMPARE(lines.front().value("LINEUNITS").toDouble(), 12.0);
        QCOMPARE(lines.front().value("UNITCHAR").toDouble(), 2.5);
        QCOMPARE(lines.front().value("LINEAMT").toDouble(), 30.0);
        // The buying price includes tax: the line of 30.00 gives a net amount of 30.00 / 1.2 =
        // 25.00.
        QCOMPARE(lines.front().value("NETAMT").toDouble(), 25.0);
        // The fixture starts with 5 on order, and the run adds its 12 units: 5 + 12 = 17.
        QCOMPARE(app.onOrder(QStringLiteral("HAMMER")), 17.0);
        QCOMPARE(form.OrdersGrid->rowCount(), 1);
        QCOMPARE(form.runTotal(), 30.0);

        // A second supplier order: the question names the last of the two.
        app.order(QStringLiteral("1240"), QStringLiteral("ACME"), {{"NEGNAIL", 5, 0, 45.0}});
        // The trailing space makes the text differ from what the box already holds, and the
        // supplier is still recognised: the grid now shows 1235 and 1240.
        form.SuppEdit->setText(QStringLiteral("ACME "));
        QCOMPARE(form.OrdersGrid->rowCount(), 2);
        // The answer is queued before the click, because the question comes up while click() is
        // still running.
        script.answer(QStringLiteral("Order to be used is  1240. Confirm?"), ui::Answer::No);
        form.ReplenishBtn->click();
        // The two lines are the HAMMER line of 1235 and the NEGNAIL line that came with 1240.
        // Answering No has added none.
        QCOMPARE(app.count("ORDDETAIL"), 2);
        // Leaving the run by way of No must give the buttons back just as a finished run does, or
        // the window could be neither used nor left.
        for (QPushButton *b : {form.ExitBtn, form.ReplenishBtn, form.ReviewBtn})
            QVERIFY(b->isEnabled());
        script.answer(QStringLiteral("Order to be used is  1240. Confirm?"), ui::Answer::Yes);
        form.ReplenishBtn->click();
        QCOMPARE(script.lastText(), QStringLiteral("Stock order created successfully. The new order is 1240"));
        // Order 1240 stood at 45.00, and the HAMMER line adds 30.00 to make 75.00.
        QCOMPARE(app.orderAmount(QStringLiteral("1240")), 75.0);
        QCOMPARE(app.lastStockOrder(), 1235.0);  // no number taken
        // Selection looks at stock on hand and not at what is on order. HAMMER still has 10 on
        // hand after the first run, so it is ordered again: 17 + 12 = 29.
        QCOMPARE(app.onOrder(QStringLiteral("HAMMER")), 29.0);  // the same item again
        QCOMPARE(form.StatusLabel->text(), QStringLiteral("Current open orders."));
        QVERIFY(!form.busy());

        // "Review order" opens the supplier order window on the order selected.
        form.OrdersGrid->setCurrentRow(0);
        // Registered before the click that opens the window. The callback closes the window itself
        // once it has checked that the supplier and order number of row 0 were handed over.
        script.onDialog<TStockOrderForm>([](TStockOrderForm &orders) {
            QCOMPARE(orders.sSuppCode, QStringLiteral("ACME"));
            QCOMPARE(orders.sStkOrder, QStringLiteral("1235"));
            orders.close();
        });
        form.ReviewBtn->click();
    }

    void aRunThatCannotBeWrittenOrHasNoSupplierLeavesNothing()
    {
        OrderFixture app;
        hammerDue(app);
        ScreenScript script;
        TReplenishStockForm form;
        open(form);
        // The two refusals stop the run at different steps: at the order line, and at the item's
        // on-order figure. Both passes expect number 1235, which holds only because the first
        // failure leaves the last number at 1234.
        for (const QString &table : {QStringLiteral("ORDDETAIL"), QStringLiteral("MATERIALS")}) {
            failWrites(app, table, table == QLatin1String("MATERIALS") ? QStringLiteral("UPDATE") : QStringLiteral("INSERT"));
            form.ReplenishBtn->click();
            QVERIFY2(script.lastText().startsWith(QStringLiteral("Order creation was aborted.  Please review 1235")),
                     qPrintable(script.lastText()));
            // The order header goes as well, although its own table accepts writes, so the run is
            // undone as a whole.
            QCOMPARE(app.count("STKORDER"), 0);
            QCOMPARE(app.count("ORDDETAIL"), 0);
            QCOMPARE(app.lastStockOrder(), 1234.0);
            QCOMPARE(app.onOrder(QStringLiteral("HAMMER")), 5.0);
            QVERIFY(!form.busy());
            for (QPushButton *b : {form.ExitBtn, form.ReplenishBtn, form.ReviewBtn})
                QVERIFY(b->isEnabled());
            // The refusal has to be lifted before the next pass, so that only one table fails at a
            // time, and before the update of MATERIALS after the loop.
            QVERIFY(tvtest::allowWrites(app.database(), table));
        }

        // Items without a supplier are never ordered for an empty code.
        app.update("MATERIALS", "COYCODE = 1 AND MATCODE = 'SAW01'", {},
                   {{"SUPPCODE", ""}, {"AUTOLOAD", 1}, {"ITEMWARN", 5.0}, {"TOTAL_ORD", 3.0}});
        form.SuppEdit->clear();
        QCOMPARE(form.SuppNameLabel->text(), QString());
        form.ReplenishBtn->click();
        QCOMPARE(script.lastText(), QStringLiteral("Please select a supplier."));
        QCOMPARE(app.count("STKORDER"), 0);
        // The same refusal without the window: replenish itself turns down an empty supplier, so
        // it does not rely on the form having checked.
        QVERIFY(!ordering::replenish(app.database(), {1, QString(), QString()}).outcome);

        form.SuppEdit->setText(QStringLiteral("NOSUCH"));
        QCOMPARE(form.SuppNameLabel->text(), QStringLiteral("Cannot find this supplier code."));
        // BOLTCO is a known supplier with nothing due, since SAW01 was moved away from it above.
        // This gives a different message from a missing supplier and creates no empty order.
        form.SuppEdit->setText(QStringLiteral("BOLTCO"));
        form.ReplenishBtn->click();
        QCOMPARE(script.lastText(), QStringLiteral("No stock at level to require replenishing."));
        QCOMPARE(app.count("STKORDER"), 0);
        QVERIFY(form.close());
    }

    void theRulesDialogSavesOneItemOrEveryItemOfTheSupplier()
    {
        OrderFixture app;
        ScreenScript script;
        TReplenishStockForm form;
        open(form);
        // The callback runs inside the click on RulesBtn further down. Its steps build on one
        // another: each Save starts from the boxes and ticks that the steps before it left.
        script.onDialog<TSupplierReplenishForm>([&](TSupplierReplenishForm &rules) {
            QCOMPARE(rules.windowTitle(), QStringLiteral("Selected supplier replenishment rules"));
            QCOMPARE(rules.HeadingLabel->text(), QStringLiteral("Setting replenishment rules for: Acme Supplies"));
            QCOMPARE(rules.DBGrid1->rowCount(), 2);  // HAMMER and NEGNAIL of company 1
            QCOMPARE(rules.MinEdit->text(), QStringLiteral("0.00"));
            rules.AutoCheck->setChecked(true);
            rules.MinEdit->clear();
            rules.SaveBtn->click();
            QCOMPARE(script.lastText(), QStringLiteral("Please enter a minimum level level."));
            // An empty box and a zero are refused separately, each with its own message. With the
            // automatic tick set, a minimum of 0 is not accepted.
            rules.MinEdit->setText(QStringLiteral("0"));
            rules.SaveBtn->click();
            QCOMPARE(script.lastText(), QStringLiteral("Please enter a minimum stock level."));
            rules.MinEdit->setText(QStringLiteral("3"));
            rules.MaxEdit->clear();
            rules.SaveBtn->click();
            QCOMPARE(script.lastText(), QStringLiteral("Please enter a maximum order level amount."));
            rules.MaxEdit->setText(QStringLiteral("6"));
            rules.SaveBtn->click();
            // Saving a single item leaves the dialog open for the next one. Saving all items
            // closes it, as the last check of this callback shows.
            QVERIFY(rules.isVisible());
            QCOMPARE(app.value("MATERIALS", "ITEMWARN", "COYCODE = 1 AND MATCODE = 'HAMMER'").toDouble(), 3.0);
            QCOMPARE(app.value("MATERIALS", "AUTOLOAD", "COYCODE = 1 AND MATCODE = 'HAMMER'").toInt(), 1);
            // Without the tick for all items only the current row, HAMMER, is written. NEGNAIL has
            // the same supplier and stays as it was.
            QCOMPARE(app.value("MATERIALS", "AUTOLOAD", "COYCODE = 1 AND MATCODE = 'NEGNAIL'").toInt(), 0);
            QCOMPARE(rules.DBGrid1->cellText(0, 1), QStringLiteral("3"));

            // Unticked, the levels are not tested, but empty ones cannot be saved.
            rules.AutoCheck->setChecked(false);
            rules.MinEdit->clear();
            rules.SaveBtn->click();
            QCOMPARE(script.lastText(), QStringLiteral("Could not save the rules. Please try again."));

            // All items, all or none.
            rules.AllCheck->setChecked(true);
            rules.AutoCheck->setChecked(true);
            rules.MinEdit->setText(QStringLiteral("4"));
            rules.MaxEdit->setText(QStringLiteral("10"));
            // The refused save must change no item and keep the dialog open with its entries, so
            // that the second Save succeeds without typing them again. HAMMER keeps the 3 from the
            // single save until then.
            failWrites(app, QStringLiteral("MATERIALS"), QStringLiteral("UPDATE"));
            rules.SaveBtn->click();
            QVERIFY(script.lastText().startsWith(
                QStringLiteral("Save did not succeed.  Try again.  Make sure you have entered values.")));
            QCOMPARE(app.value("MATERIALS", "ITEMWARN", "COYCODE = 1 AND MATCODE = 'HAMMER'").toDouble(), 3.0);
            QVERIFY(tvtest::allowWrites(app.database(), QStringLiteral("MATERIALS")));
            rules.SaveBtn->click();
            QVERIFY(!rules.isVisible());
        });
        form.RulesBtn->click();
        QCOMPARE(app.count("MATERIALS", "COYCODE = 1 AND SUPPCODE = 'ACME' AND AUTOLOAD = 1 AND ITEMWARN = 4 "
                                        "AND TOTAL_ORD = 10"),
                 2);
        // Saving for all items stops at the company and the supplier: HAMMER of company 2 and
        // SAW01 of BOLTCO are not touched.
        QCOMPARE(app.value("MATERIALS", "AUTOLOAD", "COYCODE = 2 AND MATCODE = 'HAMMER'").toInt(), 0);
        QCOMPARE(app.value("MATERIALS", "AUTOLOAD", "MATCODE = 'SAW01'").toInt(), 0);
    }

    void theReplenishmentReportGroupsBySupplierWithTotals()
    {
        OrderFixture app;
        hammerDue(app);  // 12 x 2.50 = 30.00
        // The report lists a due item even with nothing to order, whereas a replenishment run
        // skips it. Its cost is 12.00 x 0 = 0.00, so the supplier total stays at 30.00.
        app.update("MATERIALS", "COYCODE = 1 AND MATCODE = 'NEGNAIL'", {},
                   {{"AUTOLOAD", 1}, {"ITEMWARN", 1.0}, {"TOTAL_ORD", 0.0}});  // listed at 0.00
        // The second supplier, with 4 x 10.00 = 40.00, shows that the totals start afresh for each
        // group: 30.00 for ACME, 40.00 for BOLTCO and 70.00 overall.
        app.update("MATERIALS", "COYCODE = 1 AND MATCODE = 'SAW01'", {},
                   {{"AUTOLOAD", 1}, {"ITEMWARN", 2.0}, {"TOTAL_ORD", 4.0}, {"MATBUY", 10.0}});
        app.insert("MATERIALS", {{"COYCODE", 1}, {"MATCODE", "ZERO"}, {"MATDESC", "No minimum"}, {"SUPPCODE", "ACME"},
                                 {"AUTOLOAD", 1}, {"MATACTIVE", 1}, {"TOTAL_ORD", 5.0}});  // ITEMWARN 0: not listed
        QTemporaryDir dir;
        TStkReplenishReport rpt;
        rpt.iCoyCode = 1;
        const QString text = reportText(*rpt.report(app.database()), dir.filePath(QStringLiteral("replenish.pdf")));
        QVERIFY2(text.contains(QStringLiteral("Stock replenishment report : Where stock level is less than, or equal to, "
                                              "defined minimum stocking level.")),
                 qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Supplier : ACME Acme Supplies")));
        QVERIFY(text.contains(QStringLiteral("Stock code Description Buy price Default order no. Default cost")));
        QVERIFY2(text.contains(QStringLiteral("HAMMER Claw hammer 2.50 12.00 30.00")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("NEGNAIL Nails 1kg 12.00 0.00 0.00")));
        QVERIFY(!text.contains(QStringLiteral("ZERO")));
        QVERIFY(text.contains(QStringLiteral("Default total order value for this supplier: 30.00")));
        QVERIFY(text.contains(QStringLiteral("Supplier : BOLTCO Bolt Company")));
        QVERIFY(text.contains(QStringLiteral("Default total order value for this supplier: 40.00")));
        QVERIFY2(text.contains(QStringLiteral("Total default order value to replenish all items : 70.00")), qPrintable(text));

        ScreenScript script;
        TReplenishStockForm form;
        open(form);
        form.ReportBtn->click();
        QVERIFY(report::previewIsOpen(TStkReplenishReport::caption()));
        // Previews are told apart by their caption. While one with this caption is open, a second
        // click only gives the message.
        form.ReportBtn->click();
        QCOMPARE(script.lastText(), QStringLiteral("The preview is already active.  Reselect it."));
        report::findPreview(TStkReplenishReport::caption())->close();
    }

    void theReorderReportsOnA4AndOnTheReceiptPrinter()
    {
        OrderFixture app;
        // AUTOLOAD is left alone on purpose of the check: these reports go by stock level against
        // the minimum and list items that are not ordered automatically.
        app.update("MATERIALS", "COYCODE = 1 AND MATCODE = 'HAMMER'", {}, {{"ITEMWARN", 10.0}, {"TOTAL_ORD", 6.0}});
        app.update("MATERIALS", "COYCODE = 1 AND MATCODE = 'SAW01'", {},
                   {{"ITEMWARN", 3.0}, {"TOTAL_ORD", 2.0}, {"MATACTIVE", 0}});
        QTemporaryDir dir;
        TStockReorderReportForm a4;
        a4.iCoyCode = 1;
        QString text = reportText(*a4.report(app.database()), dir.filePath(QStringLiteral("a4.pdf")));
        QVERIFY2(text.contains(QStringLiteral("Stock report for : Harbour Hardware")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Code Description Items in Stock Order price To Order")));
        // The figures are 10 in stock, the price of 12.00 for one item, and 6 to order. The price
        // is not multiplied by the quantity.
        QVERIFY2(text.contains(QStringLiteral("HAMMER Claw hammer 10 12.00 6.00")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("SAW01 Panel saw 2 12.00 2.00")));  // discontinued, not automatic
        QVERIFY(!text.contains(QStringLiteral("NEGNAIL")));  // no minimum
        // The setting is read when report() is called, so the same object can give both versions.
        // Finding HAMMER in the text shows that SAW01 is missing from a real report and not from
        // an error message.
        a4.bNoDiscontinued = true;
        text = reportText(*a4.report(app.database()), dir.filePath(QStringLiteral("active.pdf")));
        QVERIFY(!text.contains(QStringLiteral("SAW01")) && text.contains(QStringLiteral("HAMMER")));

        TStockReorderReceiptRptForm receipt;
        receipt.iCoyCode = 1;
        const auto rpt = receipt.report(app.database());
        QCOMPARE(rpt->page().width, 80.0);
        QCOMPARE(rpt->page().height, 297.0);
        text = reportText(*rpt, dir.filePath(QStringLiteral("receipt.pdf")));
        QVERIFY2(text.contains(QStringLiteral("Description Order price To Order")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Claw hammer 12.00 6.00")), qPrintable(text));
        // The receipt leaves out the code column. The comparison is case-sensitive, so the
        // description "Claw hammer" does not count as the code.
        QVERIFY(!text.contains(QStringLiteral("HAMMER")));

        ScreenScript script;
        TReOrderStockForm dialog;
        dialog.iCoyCode = 1;
        tvtest::showForm(dialog);
        QCOMPARE(dialog.FormatGroup->itemIndex(), 0);
        QVERIFY(dialog.NoDiscontinuedCheck->isChecked());
        // With the first format chosen, the preview opens under the caption of the A4 report. The
        // ticked box is passed on, so the discontinued panel saw is not on the page.
        dialog.PreviewBtn->click();
        report::PreviewWindow *preview = report::findPreview(TStockReorderReportForm::caption());
        QVERIFY(preview);
        QVERIFY(!preview->document().pages.front().says(QStringLiteral("Panel saw")));
        // Print is refused as well while the preview is open, with the same message that the
        // replenishment window gives.
        dialog.PrintBtn->click();
        QCOMPARE(script.lastText(), QStringLiteral("The preview is already active.  Reselect it."));
        // close() returns false here because the dialog refuses to go before its preview does. The
        // preview must be closed first, and then the same call succeeds.
        QVERIFY(!dialog.close());
        QCOMPARE(script.lastText(), QStringLiteral("The preview is still active.  Close it."));
        preview->close();
        QVERIFY(dialog.close());
    }
};

TV_TEST_CLASS(TestReplenishment)
#include "tst_replenish.moc"
