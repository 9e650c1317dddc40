// The stock items window's report, statistics and list buttons: each opens its window with the
// window's company, current item and shop mode, and a code a list hands back becomes the current
// row. "Set up price labels (A4)" queues the current item's labels and unticks itself.

#include "ScreenScript.h"
#include "StockFixture.h"
#include "TestMain.h"

#include "stock/BarCodes.h"
#include "stock/MatAuditRpt.h"
#include "stock/MatStats.h"
#include "stock/Materials.h"
#include "stock/StockHub.h"
#include "stock/StockItemLists.h"
#include "stock/StockRpts.h"
#include "stock/TCStockInvGraph.h"

#include "platform/ui/Grid.h"

#include <QTest>

using tvtest::ScreenScript;
using tvtest::StockFixture;

namespace {

// Company and shop mode are set before the window is shown, so whatever it loads on showing
// already sees company 1 outside cash mode.
void open(TMaterialsForm &form)
{
    form.iCoyCode = 1;
    form.bfrmCash = false;
    tvtest::showForm(form);
}

// Reads the code from hubContext() and not from the grid's text, so the row checks look at the
// same context the window keeps for its current item.
QString current(const TMaterialsForm &form) { return form.hubContext().item.matCode; }

}  // namespace

class TestHubLists : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each handler is registered before the click that opens its dialog, because the dialog runs
    // while click() is still under way.
    void reportsAndStatisticsOpenWithTheWindowsContext()
    {
        StockFixture app;
        app.createTable("HXGLOBAL");
        // bHasclothing in the reports window is expected to be true because of this CLOTHING
        // value.
        app.insert("HXGLOBAL", {{"COYCODE", 1}, {"CLOTHING", 1}});
        ScreenScript script;
        TMaterialsForm form;
        open(form);
        script.onDialog<TStockRptsForm>([](TStockRptsForm &d) {
            QCOMPARE(d.iCoyCode, 1);
            QVERIFY(d.bHasclothing);
            d.close();
        });
        form.FullListBtn->click();
        script.onDialog<TMatAuditRptForm>([](TMatAuditRptForm &d) {
            QCOMPARE(d.iCoyCode, 1);
            QVERIFY(!d.bIsBooks);
            d.close();
        });
        // No handler is registered for this click: it opens no dialog but brings up the supplier
        // detail button, which is clicked next.
        form.BySuppBtn->click();
        QVERIFY(form.SuppDetBtn->isVisibleTo(&form));
        script.onDialog<TDetAuditRptForm>([](TDetAuditRptForm &d) {
            QCOMPARE(d.iCoyCode, 1);
            d.close();
        });
        form.SuppDetBtn->click();
        // Rows count from 0, so 4 is the fifth row. The statistics window must take its code from
        // here.
        form.DBGrid1->setCurrentRow(4);  // SAW01
        script.onDialog<TMatStatsForm>([](TMatStatsForm &d) {
            QCOMPARE(d.sMatCode, QStringLiteral("SAW01"));
            QCOMPARE(d.CodeLabel->text(), QStringLiteral("SAW01"));
            d.close();
        });
        form.StatsBtn->click();
        script.onDialog<TTCStockInvGraph>([](TTCStockInvGraph &d) {
            QCOMPARE(d.iCoyCode, 1);
            d.close();
        });
        form.InvSalesBtn->click();
        // The checks inside a handler never run if its button opens nothing, so this list is what
        // proves that all five dialogs came up, and in this order.
        QCOMPARE(script.dialogsRun(), (QStringList{"TStockRptsForm", "TMatAuditRptForm", "TDetAuditRptForm",
                                                   "TMatStatsForm", "TTCStockInvGraph"}));
        QVERIFY(script.texts().isEmpty());
        form.close();
    }

    // The steps are arranged so that each selection has to move the row: DELIVERY, PAINTW, SAW01,
    // PAINTW, TOOLKIT. A list that handed nothing back would leave the previous code and fail the
    // next comparison.
    void listsHandBackTheCurrentRow()
    {
        StockFixture app;
        // A zero buy price puts PAINTW on the no-buy-price list, where it must be the starting row
        // because Select is clicked without choosing one.
        app.update("MATERIALS", "COYCODE = 1 AND MATCODE = 'PAINTW'", {}, {{"MATBUY", 0.0}, {"WARNPER", 1.0}});
        app.createTable("LQLAYBYDET");
        app.createTable("LQLAYBY");
        app.insert("LQLAYBY", {{"LAYBYCODE", "LB1"}, {"COYCODE", 1}});
        // The lay-by and its line are tied by COYCODE and LAYBYCODE LB1; the line names TOOLKIT,
        // the code expected back.
        app.insert("LQLAYBYDET", {{"COYCODE", 1}, {"LAYBYCODE", "LB1"}, {"MATCODE", "TOOLKIT"}, {"CONDESC", "Tool kit"}});
        ScreenScript script;
        TMaterialsForm form;
        open(form);
        QCOMPARE(current(form), QStringLiteral("DELIVERY"));
        script.onDialog<TNoBuyPriceForm>([](TNoBuyPriceForm &d) { d.SelectBtn->click(); });
        form.NoBuyBtn->click();
        QCOMPARE(current(form), QStringLiteral("PAINTW"));
        script.onDialog<TStockBelowZeroForm>([](TStockBelowZeroForm &d) { d.SelectBtn->click(); });  // SAW01 first
        form.BelowBtn->click();
        QCOMPARE(current(form), QStringLiteral("SAW01"));
        script.onDialog<TListSaleItemsForm>([](TListSaleItemsForm &d) {
            QVERIFY(d.SelectBtn->isEnabled());
            d.SelectBtn->click();
        });
        form.SpecialsBtn->click();
        QCOMPARE(current(form), QStringLiteral("PAINTW"));
        // click() fires on a hidden button too, so visibility needs its own check.
        QVERIFY(form.LayByBtn->isVisibleTo(&form));
        script.onDialog<TLayBysItemsListForm>([](TLayBysItemsListForm &d) { d.SelectBtn->click(); });
        form.LayByBtn->click();
        QCOMPARE(current(form), QStringLiteral("TOOLKIT"));
        // Exit hands back nothing: the row stays.
        script.onDialog<TNoBuyPriceForm>([](TNoBuyPriceForm &d) { d.ExitBtn->click(); });
        form.NoBuyBtn->click();
        // Had Exit handed back the list's row, this would be PAINTW again.
        QCOMPARE(current(form), QStringLiteral("TOOLKIT"));
        QVERIFY(script.texts().isEmpty());
        form.close();
    }

    void labelQueueOfTheCurrentItem()
    {
        StockFixture app;
        ScreenScript script;
        TMaterialsForm form;
        open(form);
        form.DBGrid1->setCurrentRow(1);  // HAMMER, with a bar code
        script.onDialog<TBarCodesForm>([](TBarCodesForm &d) {
            QCOMPARE(d.sBarCode, QStringLiteral("9400000000017"));
            d.SaveBtn->click();
            d.close();
        });
        form.A4SetupCheck->setChecked(true);
        // The box must untick itself: a check box signals only a change, so the second
        // setChecked(true) below would otherwise do nothing.
        QVERIFY(!form.A4SetupCheck->isChecked());
        form.DBGrid1->setCurrentRow(2);  // OLDSAW, without one: its code
        script.onDialog<TBarCodesForm>([](TBarCodesForm &d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Setting labels to print for : OLDSAW"));
            // Closed without saving, so OLDSAW must add nothing to the queue.
            d.close();
        });
        form.A4SetupCheck->setChecked(true);
        QCOMPARE(app.count("BARCODES", "COYCODE = 1 AND BARCODE = '9400000000017'"), 3);
        // The total equals the count for HAMMER's bar code, which shows that no other row was
        // queued.
        QCOMPARE(app.count("BARCODES"), 3);
        form.close();
    }
};

TV_TEST_CLASS(TestHubLists)
#include "tst_hublists.moc"
