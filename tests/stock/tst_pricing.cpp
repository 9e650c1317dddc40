// Price breaks and multi-item discounts: the choice of window, creating one to three breaks with
// their labels and quantities, changing and deleting them; discounts with their linked items'
// rows, the link dialog's tests, removal of an item or a discount, everything within the
// company and every change one unit.

#include "ScreenScript.h"
#include "StockFixture.h"
#include "TestMain.h"
#include "RefusedWrites.h"

#include "stock/BucketPrices.h"
#include "stock/Materials.h"
#include "stock/PriceBreaks.h"

#include "platform/ui/Edits.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Navigator.h"

#include <QTest>

using tvtest::ScreenScript;
using tvtest::StockFixture;

namespace {

// Drives the windows for price breaks and multi-item discounts as a user would and compares what
// they show with the rows they write. Both kinds of pricing keep their item rows in PENROCKSPL,
// told apart by AUTOORDER: 0 for breaks, 1 for an item linked to a discount. A discount itself is
// a row in HXBUCKPR, with its items in HXBUCKCODE, so many checks look at two or three tables
// after one click. These helpers set the company before showing a window, and addDiscount writes a
// discount straight into the tables.
void open(TMaterialsForm &form)
{
    form.iCoyCode = 1;
    tvtest::showForm(form);
}

// The company is set first so that the window has it when it is shown; the tests expect that
// company's discounts as soon as this returns.
void openDiscounts(TBucketPricesForm &form)
{
    form.iCoyCode = 1;
    tvtest::showForm(form);
}

// A discount of a company with linked items (each with its AUTOORDER 1 row).
void addDiscount(StockFixture &app, int coy, int bucket, double units, double price, const QStringList &items)
{
    // The company goes into HXBUCKPR as text but into the two other tables as a number. The checks
    // further down keep to this, with COYCODE = '1' for HXBUCKPR and COYCODE = 1 elsewhere.
    app.insert("HXBUCKPR", {{"COYCODE", QString::number(coy)}, {"BUCKETCODE", bucket}, {"QUANTITY", units}, {"PRICE", price}});
    for (const QString &item : items) {
        app.insert("HXBUCKCODE", {{"COYCODE", coy}, {"BUCKETCODE", bucket}, {"MATCODE", item}});
        // The item's row repeats the discount: its price in PRICE1, its units in BREAK1 and its
        // code in MINSTOCK. A change to the discount therefore has to reach these rows as well.
        app.insert("PENROCKSPL", {{"COYCODE", coy}, {"PRODCODE", item}, {"PRICE1", price}, {"BREAK1", units},
                                  {"MINSTOCK", bucket}, {"AUTOORDER", 1}});
    }
}

}  // namespace

// Each test has its own StockFixture and adds the rows it needs, so none depends on what another
// left behind.
class TestPricing : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The same button is clicked three times, and the stored row decides which window it opens:
    // the one for new breaks while the item has none, the one for maintaining them afterwards.
    void creatingAndChangingTwoBreaks()
    {
        StockFixture app;
        // Gives the item a known price, which the window must take over as dRRP and the new row
        // must store in RRP.
        app.update("MATERIALS", "MATCODE = 'HAMMER'", {}, {{"MATPRICE", 12.0}});
        ScreenScript script;
        TMaterialsForm form;
        open(form);
        QVERIFY(form.locate(QStringLiteral("HAMMER")));
        // A check that fails in here returns from this handler only, and the test goes on after
        // the click.
        script.onDialog<TNewPriceBreaksForm>([](TNewPriceBreaksForm &w) {
            QCOMPARE(w.windowTitle(), QStringLiteral("Creating new price breaks/volume discounts for:  HAMMER : Claw hammer"));
            QCOMPARE(w.dRRP, 12.0);
            QCOMPARE(w.Break1Label->text(), QStringLiteral("1+"));
            QVERIFY(!w.Price2Edit->isVisibleTo(&w));
            QVERIFY(!w.Qty3Spin->isVisibleTo(&w));
            // Asking for two breaks shows the second price and proposes the quantity 2, the next
            // after the first break's 1+.
            w.CountSpin->setValue(2);
            QVERIFY(w.Price2Edit->isVisibleTo(&w));
            QCOMPARE(w.Qty2Spin->value(), 2);
            QCOMPARE(w.Break2Label->text(), QStringLiteral("2+ :"));
            w.Price1Edit->setText(QStringLiteral("10.00"));
            // The label follows the quantity at once, before anything is saved.
            w.Qty2Spin->setValue(5);
            QCOMPARE(w.Break2Label->text(), QStringLiteral("5+ :"));
            w.Price2Edit->setText(QStringLiteral("8.50"));
            w.SaveBtn->click();
        });
        form.VolumeBtn->click();
        const QList<QVariantMap> rows = app.rows("PENROCKSPL");
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].value("PRODCODE").toString(), QStringLiteral("HAMMER"));
        QCOMPARE(rows[0].value("COYCODE").toInt(), 1);
        QCOMPARE(rows[0].value("PRICE1").toDouble(), 10.0);
        // A BREAK column holds the quantity at which the next price begins: 10.00 for 1 to 4
        // items, 8.50 from 5. BREAK1 is therefore 5, and BREAK2 stays 0 because there is no third
        // price.
        QCOMPARE(rows[0].value("BREAK1").toDouble(), 5.0);
        QCOMPARE(rows[0].value("PRICE2").toDouble(), 8.5);
        QCOMPARE(rows[0].value("BREAK2").toDouble(), 0.0);
        QCOMPARE(rows[0].value("PRICE3").toDouble(), 0.0);
        QCOMPARE(rows[0].value("RRP").toDouble(), 12.0);
        QCOMPARE(rows[0].value("AUTOORDER").toInt(), 0);

        script.onDialog<TPriceBreaksForm>([](TPriceBreaksForm &w) {
            QCOMPARE(w.windowTitle(), QStringLiteral("Maintaining price breaks/volume discounts for:HAMMER : Claw hammer"));
            QCOMPARE(w.Break1Label->text(), QStringLiteral("1 + :"));
            QCOMPARE(w.Break2Label->text(), QStringLiteral("5 + :"));
            QCOMPARE(w.Price2Edit->text(), QStringLiteral("8.50"));
            QVERIFY(w.Break3Label->text().isEmpty());
            QVERIFY(!w.Price3Edit->isVisibleTo(&w));
            w.Price2Edit->setText(QStringLiteral("8.00"));
            w.Price3Edit->setText(QStringLiteral("1.00"));  // hidden: not written
            w.SaveBtn->click();
        });
        form.VolumeBtn->click();
        QCOMPARE(app.value("PENROCKSPL", "PRICE2").toDouble(), 8.0);
        QCOMPARE(app.value("PENROCKSPL", "PRICE3").toDouble(), 0.0);

        // Deleting asks nothing: the script holds no answer for it, and the check at the end finds
        // that no message came up in the whole test.
        script.onDialog<TPriceBreaksForm>([](TPriceBreaksForm &w) { w.DeleteBtn->click(); });
        form.VolumeBtn->click();
        QCOMPARE(app.count("PENROCKSPL"), 0);
        QVERIFY(script.texts().isEmpty());
    }

    // A product code is kept whole, as wide as the item's code and bar code.
    void aLongCodeKeepsItsBreaks()
    {
        StockFixture app;
        const QString code = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY");  // 25 characters
        stock::NewPriceBreaks breaks;
        breaks.prodCode = code;
        // Only the first price is given, which is enough for a row to be created.
        breaks.price1 = 5.0;
        QVERIFY(stock::createPriceBreaks(app.database(), 1, breaks).ok);
        // The code is checked twice, through the reader and as it stands in the column, so a code
        // cut short on writing does not pass because the reader cuts it too.
        QCOMPARE(stock::readPriceBreaks(app.database(), 1, code).price1, 5.0);
        QCOMPARE(app.value("PENROCKSPL", "PRODCODE").toString(), code);
        // One row per item: a second creation is refused.
        QVERIFY(!stock::createPriceBreaks(app.database(), 1, breaks).ok);
        // The refused call must not have left a second row either.
        QCOMPARE(app.count("PENROCKSPL"), 1);
    }

    void newBreaksRefusalsAndTheThirdQuantity()
    {
        StockFixture app;
        ScreenScript script;
        TNewPriceBreaksForm w;
        // No stock items window opens this one, so the test fills in what it needs: database,
        // company, item code and price.
        w.context.database = app.database();
        w.context.iCoyCode = 1;
        w.sMatCode = QStringLiteral("SAW01");
        w.dRRP = 40.0;
        tvtest::showForm(w);
        // The first price begins at zero. Zero and an empty box are refused with different
        // messages, and neither writes a row.
        w.SaveBtn->click();
        QCOMPARE(script.lastText(), QStringLiteral("First price must be greater than zero."));
        w.Price1Edit->clear();
        w.SaveBtn->click();
        QCOMPARE(script.lastText(), QStringLiteral("Please enter a value for the first price."));
        QCOMPARE(app.count("PENROCKSPL"), 0);
        w.CountSpin->setValue(2);
        w.Qty2Spin->setValue(4);
        // The third quantity is proposed from the second: 4 + 1 = 5.
        w.CountSpin->setValue(3);
        QCOMPARE(w.Qty3Spin->value(), 5);
        QCOMPARE(w.Break3Label->text(), QStringLiteral("5+ :"));
        w.Price1Edit->setText(QStringLiteral("39"));
        w.Price2Edit->setText(QStringLiteral("35"));
        w.Price3Edit->setText(QStringLiteral("30"));
        w.SaveBtn->click();
        // With three prices, BREAK2 holds the quantity of the third, 5.
        QCOMPARE(app.value("PENROCKSPL", "BREAK2").toDouble(), 5.0);
        QCOMPARE(app.value("PENROCKSPL", "PRICE3").toDouble(), 30.0);
        // A save that succeeds closes the window.
        QVERIFY(!w.isVisible());
    }

    // The rule is tested from both sides: an item in a discount cannot be given breaks, and an
    // item with breaks cannot join a discount.
    void breaksAndDiscountsExcludeEachOther()
    {
        StockFixture app;
        addDiscount(app, 1, 1, 3, 9.0, {"HAMMER"});
        // AUTOORDER 0 makes this a row of ordinary breaks, which is what bars SAW01 from a
        // discount.
        app.insert("PENROCKSPL", {{"COYCODE", 1}, {"PRODCODE", "SAW01"}, {"PRICE1", 39.0}, {"AUTOORDER", 0}});
        ScreenScript script;
        TMaterialsForm form;
        open(form);
        QVERIFY(form.locate(QStringLiteral("HAMMER")));
        form.VolumeBtn->click();
        QCOMPARE(script.lastText(), stock::bucketPricingSetText());
        // The refusal comes before any window opens.
        QVERIFY(script.dialogsRun().isEmpty());

        TBucketPricesForm discounts;
        openDiscounts(discounts);
        TBucketItemsLink link(&discounts);
        tvtest::showForm(link);
        // The message label answers as soon as the text changes, with no click.
        link.ItemEdit->setText(QStringLiteral("SAW01"));
        QCOMPARE(link.MessageLabel->text(),
                 QStringLiteral("This item has volume discounts set up. It cannot be used for multi-item discounts."));
        link.ItemEdit->setText(QStringLiteral("NOSUCH"));
        QCOMPARE(link.MessageLabel->text(), QStringLiteral("Could not find that stock item."));
        QVERIFY(!link.SaveBtn->isEnabled());
        link.ItemEdit->setText(QStringLiteral("SAW01"));
        // The button is switched on by hand so that the click reaches the save whatever the
        // label's test decided. The save has to refuse the item by itself, and does so with a
        // different text.
        link.SaveBtn->setEnabled(true);
        link.SaveBtn->click();
        QCOMPARE(script.lastText(), QStringLiteral(
            "The item has details assigned.  You cannot include it in a multi-item discount.  Clear the details first."));
        // An item already in a discount is found and named like any other; it is refused only on
        // saving, and the number of links stays at 1.
        link.ItemEdit->setText(QStringLiteral("HAMMER"));
        QCOMPARE(link.MessageLabel->text(), QStringLiteral("Claw hammer"));
        link.SaveBtn->click();
        QCOMPARE(script.lastText(), QStringLiteral("This stock item has already been assigned to a multi-item discount."));
        QCOMPARE(app.count("HXBUCKCODE"), 1);
    }

    void changingADiscountMovesItsItems()
    {
        StockFixture app;
        // HAMMER is linked in both companies, so a change that looks at the item code alone would
        // also alter company 2's row.
        addDiscount(app, 1, 1, 3, 9.0, {"HAMMER", "PAINTW"});
        addDiscount(app, 1, 2, 2, 5.0, {});
        addDiscount(app, 2, 3, 6, 1.0, {"HAMMER"});  // another company's
        ScreenScript script;
        TBucketPricesForm form;
        openDiscounts(form);
        // Company 1 has two of the three discounts; the third must not be listed.
        QCOMPARE(form.DiscountsQuery.recordCount(), 2);
        QCOMPARE(form.UnitsEdit->text(), QStringLiteral("3"));
        QCOMPARE(form.PriceEdit->text(), QStringLiteral("9.00"));
        QCOMPARE(form.ItemsGrid->rowCount(), 2);
        QCOMPARE(form.ItemsGrid->rowTexts(1), (QStringList{"PAINTW", "White paint 4L"}));
        QVERIFY(!form.SaveBtn->isEnabled());
        form.ChangeBtn->click();
        // While a discount is being changed, Save is on and Exit is off, so the window must be
        // left by saving or cancelling first.
        QVERIFY(form.SaveBtn->isEnabled() && !form.ExitBtn->isEnabled());
        form.UnitsEdit->setText(QStringLiteral("4"));
        form.PriceEdit->setText(QStringLiteral("8.00"));
        form.SaveBtn->click();
        QCOMPARE(form.mode(), TBucketPricesForm::Mode::Browsing);
        // Both linked items take the new price and units along with the discount, while company
        // 2's row, checked next, keeps 1.00 and 6.
        QCOMPARE(app.count("PENROCKSPL", "COYCODE = 1 AND PRICE1 = 8.0 AND BREAK1 = 4"), 2);
        QCOMPARE(app.count("PENROCKSPL", "COYCODE = 2 AND PRICE1 = 1.0 AND BREAK1 = 6"), 1);
        QCOMPARE(app.value("HXBUCKPR", "QUANTITY", "BUCKETCODE = 1").toDouble(), 4.0);
        // A discount without items writes no item row.
        form.DBNavigator1->press(ui::Navigator::Next);
        QCOMPARE(form.currentBucket(), 2);
        form.ChangeBtn->click();
        form.PriceEdit->setText(QStringLiteral("4.00"));
        form.SaveBtn->click();
        // Still the 2 rows of company 1 and the 1 of company 2: saving a discount that has no
        // items must not create one.
        QCOMPARE(app.count("PENROCKSPL"), 3);
        // A number of units that is not whole is refused before anything is written.
        form.ChangeBtn->click();
        form.UnitsEdit->setText(QStringLiteral("2.5"));
        form.SaveBtn->click();
        QCOMPARE(script.lastText(), stock::notWholeUnitsText());
        // The stored units are still 2, so the refusal came before the write.
        QCOMPARE(app.value("HXBUCKPR", "QUANTITY", "BUCKETCODE = 2").toDouble(), 2.0);
        // Cancelling brings the stored value back into the box in place of the 2.5.
        form.CancelBtn->click();
        QCOMPARE(form.UnitsEdit->text(), QStringLiteral("2"));
    }

    void aFailedItemUpdateLeavesTheDiscountAsItWas()
    {
        StockFixture app;
        addDiscount(app, 1, 1, 3, 9.0, {"HAMMER"});
        // Makes updates of PENROCKSPL fail while HXBUCKPR can still be written, so the save breaks
        // down part of the way through.
        QVERIFY(tvtest::refuseWrites(app.database(), QStringLiteral("BEFORE UPDATE ON PENROCKSPL"), QStringLiteral("locked")));
        ScreenScript script;
        TBucketPricesForm form;
        openDiscounts(form);
        form.ChangeBtn->click();
        form.UnitsEdit->setText(QStringLiteral("4"));
        form.SaveBtn->click();
        // Only the beginning is compared, so whatever follows it in the message is left open.
        QVERIFY(script.lastText().startsWith(
            QStringLiteral("Could not update item discount prices.  Make sure no one else is using stock management.")));
        // The window stays in editing, so the user's change is not lost and can be saved again.
        // The stored units are still 3: the discount and its items change together or not at all.
        QCOMPARE(form.mode(), TBucketPricesForm::Mode::Editing);
        QCOMPARE(app.value("HXBUCKPR", "QUANTITY").toDouble(), 3.0);
    }

    void newDiscountsAndLinksByBarCode()
    {
        StockFixture app;
        ScreenScript script;
        TBucketPricesForm form;
        openDiscounts(form);
        // Without any discount the window shows zero units.
        QCOMPARE(form.UnitsEdit->text(), QStringLiteral("0"));
        form.NewBtn->click();
        // A discount that is not saved yet has no items to show; the grid comes back once it is
        // stored.
        QVERIFY(!form.ItemsGrid->isVisibleTo(&form));
        form.UnitsEdit->setText(QStringLiteral("3"));
        form.PriceEdit->setText(QStringLiteral("7.50"));
        form.SaveBtn->click();
        QCOMPARE(app.value("HXBUCKPR", "COYCODE").toString(), QStringLiteral("1"));
        // The first discount in an empty table gets the code 1, which the item's row must carry in
        // MINSTOCK below.
        QCOMPARE(form.currentBucket(), 1);
        QVERIFY(form.ItemsGrid->isVisibleTo(&form));
        script.onDialog<TBucketItemsLink>([](TBucketItemsLink &link) {
            QCOMPARE(link.windowTitle(), QStringLiteral("Creating new discount links."));
            QVERIFY(!link.SaveBtn->isEnabled());
            // A bar code finds the item just as its own code would.
            link.ItemEdit->setText(QStringLiteral("9400000000024"));
            QCOMPARE(link.MessageLabel->text(), QStringLiteral("Panel saw"));
            link.SaveBtn->click();
        });
        form.SelectBtn->click();
        const QVariantMap row = app.rows("PENROCKSPL").value(0);
        // The code is stored as it was typed, so a link made by bar code has the bar code in both
        // PENROCKSPL and HXBUCKCODE. Anything that looks for an item's rows must allow for both.
        QCOMPARE(row.value("PRODCODE").toString(), QStringLiteral("9400000000024"));
        QCOMPARE(row.value("RRP").toDouble(), 40.0);
        QCOMPARE(row.value("PRICE1").toDouble(), 7.5);
        QCOMPARE(row.value("BREAK1").toDouble(), 3.0);
        QCOMPARE(row.value("MINSTOCK").toDouble(), 1.0);
        QCOMPARE(row.value("AUTOORDER").toInt(), 1);
        QCOMPARE(app.value("HXBUCKCODE", "MATCODE").toString(), QStringLiteral("9400000000024"));
        QCOMPARE(form.ItemsGrid->rowCount(), 1);
        // "Select stock item" needs units and a price.
        form.ChangeBtn->click();
        form.UnitsEdit->setText(QStringLiteral("0"));
        form.CancelBtn->click();
        // Cancelling put the stored units back, so the zero is typed again. The button tests what
        // stands in the boxes and not what is stored, which lets the refusals be tried outside
        // editing.
        form.UnitsEdit->setText(QStringLiteral("0"));
        form.SelectBtn->click();
        QCOMPARE(script.lastText(), QStringLiteral("Please enter a unit number the discount applies to.!"));
        // An empty box and a zero have different messages, here as for the first price.
        form.UnitsEdit->clear();
        form.SelectBtn->click();
        QCOMPARE(script.lastText(), QStringLiteral("Please enter a unit number the discount applies!"));
        form.UnitsEdit->setText(QStringLiteral("3"));
        form.PriceEdit->setText(QStringLiteral("0"));
        form.SelectBtn->click();
        QCOMPARE(script.lastText(), QStringLiteral("Please enter a discounted unit price!"));
        QCOMPARE(script.messages().last().beeps, 2);
    }

    void aLinkIsOneUnitWithItsRow()
    {
        StockFixture app;
        addDiscount(app, 1, 1, 3, 9.0, {});
        // Lets the item's row be written but refuses its link, so a row left behind without its
        // link would show.
        QVERIFY(tvtest::refuseWrites(app.database(), QStringLiteral("BEFORE INSERT ON HXBUCKCODE"), QStringLiteral("locked")));
        const data::Outcome out = stock::linkDiscountItem(app.database(), 1, 1, QStringLiteral("HAMMER"), 9.0, 3);
        QVERIFY(!out.ok);
        QCOMPARE(out.message, QStringLiteral("Could not create item link."));
        // The row has to go when its link fails; left alone, it would mark the item as part of a
        // discount that does not list it.
        QCOMPARE(app.count("PENROCKSPL"), 0);
    }

    void removingItemsAndDiscounts()
    {
        StockFixture app;
        addDiscount(app, 1, 1, 3, 9.0, {"HAMMER", "PAINTW"});
        addDiscount(app, 2, 2, 3, 9.0, {"HAMMER"});
        ScreenScript script;
        TBucketPricesForm form;
        openDiscounts(form);
        // Rows count from 0, so this is the second item, PAINTW.
        form.ItemsGrid->setCurrentRow(1);
        form.RemoveItemBtn->click();
        // Removing an item takes both its link and its price row; company 2's rows are checked at
        // the end.
        QCOMPARE(app.count("HXBUCKCODE", "COYCODE = 1"), 1);
        QCOMPARE(app.count("PENROCKSPL", "COYCODE = 1 AND PRODCODE = 'PAINTW'"), 0);
        // Added to the tables while the window is open, so the window can learn of it only by
        // reading them again.
        addDiscount(app, 1, 5, 1, 1.0, {"SAW01"});
        script.answer(QStringLiteral("Confirm you wish to clear these price settings?"), ui::Answer::No);
        form.RemoveBtn->click();
        // Answering No leaves all three discounts: 1 and 5 of company 1, and 2 of company 2.
        QCOMPARE(app.count("HXBUCKPR"), 3);
        script.answer(QStringLiteral("Confirm you wish to clear these price settings?"), ui::Answer::Yes);
        form.RemoveBtn->click();
        // Only discount 5 is left to company 1. Discount 1 has gone with its links and its items'
        // price rows, as the next two checks show.
        QCOMPARE(app.count("HXBUCKPR", "COYCODE = '1'"), 1);
        QCOMPARE(app.count("HXBUCKCODE", "COYCODE = 1 AND BUCKETCODE = 1"), 0);
        QCOMPARE(app.count("PENROCKSPL", "COYCODE = 1 AND PRODCODE = 'HAMMER'"), 0);
        // The other company's discount and its item's row stay.
        QCOMPARE(app.count("HXBUCKCODE", "COYCODE = 2"), 1);
        QCOMPARE(app.count("PENROCKSPL", "COYCODE = 2"), 1);
        // After the removal the window has read its list again and stands on the discount added
        // meanwhile.
        QCOMPARE(form.currentBucket(), 5);
        // The first click removes SAW01, the only item; the second finds nothing to remove and
        // says so.
        form.RemoveItemBtn->click();
        form.RemoveItemBtn->click();
        QCOMPARE(script.lastText(), QStringLiteral("No linked items to delete!"));
    }
};

TV_TEST_CLASS(TestPricing)
#include "tst_pricing.moc"
