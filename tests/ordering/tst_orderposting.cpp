// The writers of supplier orders without their windows: the stock effects of saving, removing
// and receiving lines, the order value, the supplier invoice, and that each of them writes all
// of its tables or none.

#include "OrderFixture.h"
#include "RefusedWrites.h"
#include "TestMain.h"

#include "ordering/OrderPosting.h"

#include <QTest>

using tvtest::OrderFixture;

namespace {

// Returns 0 when no line matches, the same value requestFor uses for a new line. The stock number
// is compared as stored, so callers pass the code exactly as the line holds it, and a code that
// occurs once on the order.
qint64 lineRecNo(OrderFixture &app, const QString &orderNo, const QString &stockNo)
{
    QVariantList row;
    bool found = false;
    app.database().selectRow(QStringLiteral("SELECT rowid FROM ORDDETAIL WHERE ORDNUM = ? AND STOCKNO = ?"),
                             {orderNo, stockNo}, row, found);
    return found ? row.value(0).toLongLong() : 0;
}

// Makes the engine refuse every write of a kind to a table, as a full disk or a lock would.
void failWrites(OrderFixture &app, const QString &table, const QString &kind = QStringLiteral("INSERT"))
{
    // QVERIFY returns from this helper only: if the refusal cannot be set up the test is marked
    // failed, but the caller still runs on.
    QVERIFY(tvtest::refuseWrites(app.database(), kind, table, QStringLiteral("the disk is full")));
}

// A line record number of 0 asks for a new line; any other edits that line. GST is on for the
// supplier and the retail prices at 15 percent, so a test switches off only the part it is about.
ordering::LineSaveRequest requestFor(qint64 orderRecNo, qint64 lineRecNo = 0)
{
    ordering::LineSaveRequest r;
    r.coyCode = 1;
    r.orderRecNo = orderRecNo;
    r.lineRecNo = lineRecNo;
    r.suppCode = QStringLiteral("ACME");
    r.gstPercent = 15.0;
    r.supplierGst = true;
    r.pricesIncludeGst = true;
    return r;
}

// Builds an entry whose provided quantity is what arrives now, not the line's running total.
// Retail price, tax and the negative stock box are for the caller to set.
ordering::LineEntry entryFor(const QString &code, double ordered, double provided, double buy = 10.0)
{
    ordering::LineEntry e;
    e.code = code;
    e.desc = QStringLiteral("Typed description");
    e.ordered = ordered;
    e.providedNow = provided;
    e.buyPrice = buy;
    // A zero total is refused on saving, so quantities of zero or less get a token total of 1.0:
    // 10 ordered at 10.0 gives 100.0, while -2 ordered gives 1.0.
    e.total = ordered > 0 ? ordered * buy : 1.0;
    e.retail = 0.0;
    return e;
}

}  // namespace

// Each run starts from a fresh OrderFixture, so no stock, order or refused write carries over to
// the next. A test lays down orders through the fixture, calls one of the ordering functions,
// checks the Outcome it returns and then reads the tables back. Lines laid down by the fixture do
// not move the item's stock, so expected figures count from the item's starting values.
class TestOrderPosting : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // ---- saving a line

    void savingALineMovesTheItem_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("editing");
        QTest::addColumn<double>("oldOrdered");
        QTest::addColumn<double>("oldProvided");
        QTest::addColumn<double>("ordered");
        QTest::addColumn<double>("provided");
        QTest::addColumn<bool>("zeroNegative");
        QTest::addColumn<double>("onHand");
        QTest::addColumn<double>("onOrder");
        // HAMMER starts at 10 on hand and 5 on order; NEGNAIL at -3 and 0.
        QTest::newRow("new line, nothing provided") << "HAMMER" << false << 0.0 << 0.0 << 10.0 << 0.0 << false << 10.0 << 15.0;
        // On hand gains what is provided, 10 + 4 = 14, and on order gains only what is still to
        // come, 5 + 10 - 4 = 11.
        QTest::newRow("new line, part provided") << "HAMMER" << false << 0.0 << 0.0 << 10.0 << 4.0 << false << 14.0 << 11.0;
        QTest::newRow("new line by bar code") << "9400000000017" << false << 0.0 << 0.0 << 2.0 << 0.0 << false << 10.0 << 7.0;
        QTest::newRow("new line by the supplier's code") << "ac-ham" << false << 0.0 << 0.0 << 2.0 << 1.0 << false << 11.0 << 6.0;
        // On a new line a negative quantity lowers on order, 5 - 2 = 3, and leaves on hand alone.
        // Editing such a line behaves differently, as the last row shows.
        QTest::newRow("new line ordered below zero") << "HAMMER" << false << 0.0 << 0.0 << -2.0 << 0.0 << false << 10.0 << 3.0;
        // With the box ticked the delivery first makes up the shortage: -3 + 5 = 2.
        QTest::newRow("negative on hand, box ticked") << "NEGNAIL" << false << 0.0 << 0.0 << 6.0 << 5.0 << true << 2.0 << 1.0;
        // Unticked, the shortage is dropped and the 5 provided are counted from 0.
        QTest::newRow("negative on hand, box unticked") << "NEGNAIL" << false << 0.0 << 0.0 << 6.0 << 5.0 << false << 5.0 << 1.0;
        // -3 + 2 would still be below zero, so on hand stops at 0.
        QTest::newRow("negative on hand, too little to cover") << "NEGNAIL" << false << 0.0 << 0.0 << 6.0 << 2.0 << true << 0.0 << 4.0;
        // An edit moves on order by the change in the quantity, 5 + (12 - 10) = 7. The 4 provided
        // earlier are not counted again.
        QTest::newRow("edited line ordered more") << "HAMMER" << true << 10.0 << 4.0 << 12.0 << 0.0 << false << 10.0 << 7.0;
        // The quantity is unchanged and 6 more arrive, so on order would be 5 - 6 = -1 and is held
        // at 0.
        QTest::newRow("edited line provided more") << "HAMMER" << true << 10.0 << 4.0 << 10.0 << 6.0 << false << 16.0 << 0.0;
        QTest::newRow("edited line, on order kept at 0") << "HAMMER" << true << 20.0 << 0.0 << 10.0 << 0.0 << false << 10.0 << 0.0;
        // Going from -2 to -5 takes the 3 from on hand, 10 - 3 = 7, and on order keeps its 5.
        QTest::newRow("edited line ordered below zero") << "HAMMER" << true << -2.0 << 0.0 << -5.0 << 0.0 << false << 7.0 << 5.0;
    }
    void savingALineMovesTheItem()
    {
        QFETCH(QString, code);
        QFETCH(bool, editing);
        QFETCH(double, oldOrdered);
        QFETCH(double, oldProvided);
        QFETCH(double, ordered);
        QFETCH(double, provided);
        QFETCH(bool, zeroNegative);
        QFETCH(double, onHand);
        QFETCH(double, onOrder);
        OrderFixture app;
        QList<OrderFixture::Line> lines;
        // The line being edited already has a value of 50.0, so the order value checked below
        // shows that the new total replaces the old one instead of adding to it.
        if (editing)
            lines << OrderFixture::Line{code, oldOrdered, oldProvided, 50.0};
        const qint64 order = app.order(QStringLiteral("1240"), QStringLiteral("ACME"), lines);
        const qint64 line = editing ? lineRecNo(app, QStringLiteral("1240"), code) : 0;
        ordering::LineEntry entry = entryFor(code, ordered, provided);
        entry.zeroNegative = zeroNegative;
        const data::Outcome saved = ordering::saveOrderLine(app.database(), requestFor(order, line), entry);
        QVERIFY2(saved, qPrintable(saved.text()));
        // The bar code and the supplier's code both lead to HAMMER, so the stock has to be read
        // under that code.
        const QString matCode = code == QLatin1String("9400000000017") || code == QLatin1String("ac-ham") ? QStringLiteral("HAMMER") : code;
        QCOMPARE(app.onHand(matCode), onHand);
        QCOMPARE(app.onOrder(matCode), onOrder);
        // The order value follows the line.
        QCOMPARE(app.orderAmount(QStringLiteral("1240")), entry.total);
        // The quantity provided now is added to what the line had: 4 + 6 = 10 for the edited line
        // that gets more.
        QCOMPARE(app.value("ORDDETAIL", "ORDPROV", "rowid = ?", {saved.recNo}).toDouble(), oldProvided + provided);
        // The line keeps the code that was typed, in capitals, and not the item's own code:
        // "ac-ham" is stored as AC-HAM.
        QCOMPARE(app.value("ORDDETAIL", "STOCKNO", "rowid = ?", {saved.recNo}).toString(), code.toUpper());
    }

    // The buy price entered is 10.0, so with 15 percent added the line carries 11.5. When retail
    // prices exclude GST the line still gets 11.5, but the item keeps its buy price of 12.0 and
    // retail price of 25.0.
    void pricesAreTakenOverOnlyWhenRetailPricesIncludeGst_data()
    {
        QTest::addColumn<bool>("includeGst");
        QTest::addColumn<bool>("addTax");
        QTest::addColumn<double>("unitBuy");
        QTest::addColumn<double>("itemBuy");
        QTest::addColumn<double>("itemRetail");
        QTest::newRow("with GST, tax added") << true << true << 11.5 << 11.5 << 29.9;
        QTest::newRow("with GST, no tax added") << true << false << 10.0 << 10.0 << 29.9;
        QTest::newRow("without GST") << false << true << 11.5 << 12.0 << 25.0;
    }
    void pricesAreTakenOverOnlyWhenRetailPricesIncludeGst()
    {
        QFETCH(bool, includeGst);
        QFETCH(bool, addTax);
        QFETCH(double, unitBuy);
        QFETCH(double, itemBuy);
        QFETCH(double, itemRetail);
        OrderFixture app;
        const qint64 order = app.order(QStringLiteral("1240"), QStringLiteral("ACME"));
        ordering::LineSaveRequest request = requestFor(order);
        request.pricesIncludeGst = includeGst;
        ordering::LineEntry entry = entryFor(QStringLiteral("HAMMER"), 2, 0);
        entry.addTax = addTax;
        entry.retail = 29.9;
        // The total is made to agree with the unit price expected on the line, 2 x 11.5 = 23.0
        // when tax is added.
        entry.total = 2 * unitBuy;
        const data::Outcome saved = ordering::saveOrderLine(app.database(), request, entry);
        QVERIFY2(saved, qPrintable(saved.text()));
        QCOMPARE(app.value("ORDDETAIL", "UNITCHAR", "rowid = ?", {saved.recNo}).toDouble(), unitBuy);
        QCOMPARE(app.value("MATERIALS", "MATBUY", "MATCODECOY = 'HAMMER-1'").toDouble(), itemBuy);
        QCOMPARE(app.value("MATERIALS", "MATPRICE", "MATCODECOY = 'HAMMER-1'").toDouble(), itemRetail);
        // This GST goes on top of the amount, so 100.0 gives 15.0. The supplier invoice instead
        // takes the GST contained in its amount.
        QCOMPARE(ordering::addedGst(100.0, 15.0, true), 15.0);
        QCOMPARE(ordering::addedGst(100.0, 15.0, false), 0.0);
    }

    // A code that no item answers to makes saveOrderLine write a MATERIALS row along with the
    // line. The code is typed in small letters, and the supplier's code with a trailing space, to
    // show what is tidied and what is kept.
    void aNewCodeCreatesTheItem()
    {
        OrderFixture app;
        const qint64 order = app.order(QStringLiteral("1240"), QStringLiteral("ACME"));
        ordering::LineEntry entry = entryFor(QStringLiteral("drill9"), 10, 4, 30.0);
        entry.busCode = QStringLiteral("AC-DR9 ");
        entry.retail = 59.0;
        entry.addTax = true;
        // 10 x 30.0 plus 15 percent is 345.0, the value the order must end with.
        entry.total = 345.0;
        const data::Outcome saved = ordering::saveOrderLine(app.database(), requestFor(order), entry);
        QVERIFY2(saved, qPrintable(saved.text()));
        const auto items = app.rows("MATERIALS", "MATCODECOY = ?", {QStringLiteral("DRILL9-1")});
        QCOMPARE(items.size(), 1);
        const QVariantMap &item = items.first();
        QCOMPARE(item.value("MATCODE").toString(), QStringLiteral("DRILL9"));
        // The bar code keeps the text as typed, while MATCODE and the keys built from it are in
        // capitals.
        QCOMPARE(item.value("BARCODE").toString(), QStringLiteral("drill9"));
        QCOMPARE(item.value("BUSCODE").toString(), QStringLiteral("AC-DR9"));
        QCOMPARE(item.value("SUPPCODE").toString(), QStringLiteral("ACME"));
        QCOMPARE(item.value("STOCKCODE").toString(), QStringLiteral("DRILL9-ACME"));
        QCOMPARE(item.value("UNITS").toString(), QStringLiteral("EA"));
        QCOMPARE(item.value("AUTOLOAD").toInt(), 1);
        QCOMPARE(item.value("MATACTIVE").toInt(), 1);
        // A new item takes the price as entered even though tax is added on the line; an existing
        // item would take the price with GST.
        QCOMPARE(item.value("MATBUY").toDouble(), 30.0);  // no GST added
        QCOMPARE(item.value("MATPRICE").toDouble(), 59.0);
        QCOMPARE(item.value("NOITEMS").toDouble(), 4.0);
        // What is still to come of the line is what the item has on order.
        QCOMPARE(item.value("ITEMSTOCK").toDouble(), 6.0);
        QCOMPARE(app.orderAmount(QStringLiteral("1240")), 345.0);
    }

    // Covers the refusals that come before anything is written, so the line count and the item's
    // on order must be untouched at the end.
    void aLineIsRefusedOnAClosedOrPlacedOrderAndWithoutATotal()
    {
        OrderFixture app;
        // The last two arguments set SENT and STATUS, so the two orders are blocked for one reason
        // each: this one is placed but open, the next closed but not placed.
        const qint64 placed = app.order(QStringLiteral("1240"), QStringLiteral("ACME"), {}, 1, 0);
        const qint64 closed = app.order(QStringLiteral("1241"), QStringLiteral("ACME"), {}, 0, 1);
        data::Outcome o = ordering::saveOrderLine(app.database(), requestFor(placed), entryFor("HAMMER", 1, 0));
        QCOMPARE(o.message, ordering::addToPlacedText());
        o = ordering::saveOrderLine(app.database(), requestFor(closed), entryFor("HAMMER", 1, 0));
        QCOMPARE(o.message, ordering::addToClosedText());
        ordering::LineEntry zero = entryFor("HAMMER", 1, 0);
        zero.total = 0;
        // This order is placed as well, yet the answer is about the missing total, so the total is
        // checked before the state of the order.
        o = ordering::saveOrderLine(app.database(), requestFor(placed), zero);
        QCOMPARE(o.message, QStringLiteral("Please enter a buy price or number on order."));
        QCOMPARE(o.beeps, 2);
        QCOMPARE(app.count("ORDDETAIL"), 0);
        QCOMPARE(app.onOrder("HAMMER"), 5.0);
    }

    // The refused writes hit MATERIALS, not the line itself, so an empty ORDDETAIL afterwards
    // shows that the line and its item are saved as one unit.
    void aLineThatCannotBeSavedWithItsItemLeavesNothing()
    {
        OrderFixture app;
        const qint64 order = app.order(QStringLiteral("1240"), QStringLiteral("ACME"));
        failWrites(app, QStringLiteral("MATERIALS"), QStringLiteral("UPDATE"));
        const data::Outcome o = ordering::saveOrderLine(app.database(), requestFor(order), entryFor("HAMMER", 4, 1));
        QVERIFY(!o);
        QCOMPARE(o.message, ordering::lineNotSavedText());
        QCOMPARE(app.count("ORDDETAIL"), 0);
        // The order value has to fall back too, or the header would show an amount with no line
        // behind it.
        QCOMPARE(app.orderAmount(QStringLiteral("1240")), 0.0);
        QCOMPARE(app.onHand("HAMMER"), 10.0);
        // A new item that cannot be written takes its line back with it.
        failWrites(app, QStringLiteral("MATERIALS"));
        // NEWCODE names no item, so this save has to insert one and meets the refused INSERT.
        QVERIFY(!ordering::saveOrderLine(app.database(), requestFor(order), entryFor("NEWCODE", 4, 1)));
        QCOMPARE(app.count("ORDDETAIL"), 0);
    }

    // ---- removing lines and orders

    void removingALineTakesOnlyWhatIsOutstanding_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<double>("ordered");
        QTest::addColumn<double>("provided");
        QTest::addColumn<double>("onHand");
        QTest::addColumn<double>("onOrder");
        QTest::newRow("nothing received") << "HAMMER" << 3.0 << 0.0 << 10.0 << 2.0;
        // 4 ordered less 2 received leaves 2 outstanding, so on order goes from 5 to 3.
        QTest::newRow("part received") << "HAMMER" << 4.0 << 2.0 << 10.0 << 3.0;
        // 5 - 8 would be negative, so on order stops at 0.
        QTest::newRow("more than is on order") << "HAMMER" << 8.0 << 0.0 << 10.0 << 0.0;
        QTest::newRow("all received") << "HAMMER" << 4.0 << 4.0 << 10.0 << 5.0;
        // A line ordered below zero is undone on hand, 10 + 2 = 12, and does not touch on order.
        QTest::newRow("ordered below zero") << "HAMMER" << -2.0 << 0.0 << 12.0 << 5.0;
        // The same correction applies below zero, -3 + 2 = -1, and the result is not lifted to 0.
        QTest::newRow("ordered below zero, nothing on hand") << "NEGNAIL" << -2.0 << 0.0 << -1.0 << 0.0;
        QTest::newRow("a code no item has") << "NOSUCH" << 4.0 << 0.0 << 10.0 << 5.0;
    }
    void removingALineTakesOnlyWhatIsOutstanding()
    {
        QFETCH(QString, code);
        QFETCH(double, ordered);
        QFETCH(double, provided);
        QFETCH(double, onHand);
        QFETCH(double, onOrder);
        OrderFixture app;
        // The SAW01 line stays behind, so the order value must come down to exactly its 12.5 and
        // one line must remain.
        app.order(QStringLiteral("1240"), QStringLiteral("ACME"),
                  {{code, ordered, provided, 30.0}, {QStringLiteral("SAW01"), 1, 0, 12.5}});
        const data::Outcome removed = ordering::removeOrderLine(app.database(), 1, lineRecNo(app, "1240", code));
        QVERIFY2(removed, qPrintable(removed.text()));
        // NOSUCH has no stock to read, so HAMMER is checked instead, to show that no other item
        // was moved.
        const QString item = code == QLatin1String("NOSUCH") ? QStringLiteral("HAMMER") : code;
        QCOMPARE(app.onHand(item), onHand);
        QCOMPARE(app.onOrder(item), onOrder);
        QCOMPARE(app.orderAmount(QStringLiteral("1240")), 12.5);
        QCOMPARE(app.count("ORDDETAIL"), 1);
    }

    void removingIsRefusedOnAPlacedOrderAndWhole()
    {
        OrderFixture app;
        app.order(QStringLiteral("1240"), QStringLiteral("ACME"), {{"HAMMER", 3, 0, 30.0}}, 1);
        data::Outcome o = ordering::removeOrderLine(app.database(), 1, lineRecNo(app, "1240", "HAMMER"));
        QCOMPARE(o.message, ordering::deleteFromPlacedText());
        // With SENT cleared the order may be changed again, so the next failure can come only from
        // the refused DELETE.
        app.update("STKORDER", {}, {}, {{"SENT", 0}});
        failWrites(app, QStringLiteral("ORDDETAIL"), QStringLiteral("DELETE"));
        o = ordering::removeOrderLine(app.database(), 1, lineRecNo(app, "1240", "HAMMER"));
        QVERIFY(!o);
        // The order value and the item's stock must both still count the line that could not be
        // removed.
        QCOMPARE(app.orderAmount(QStringLiteral("1240")), 30.0);
        QCOMPARE(app.onOrder("HAMMER"), 5.0);
    }

    // The second order has a HAMMER line as well, so a deletion that reached past its own order
    // would show in the line count and in the item's on order.
    void deletingAnOrderTakesItsLinesAndTheirStock()
    {
        OrderFixture app;
        const qint64 order = app.order(QStringLiteral("1240"), QStringLiteral("ACME"),
                                       {{"HAMMER", 3, 1, 30.0}, {"NEGNAIL", -1, 0, 1.0}});
        app.order(QStringLiteral("1241"), QStringLiteral("ACME"), {{"HAMMER", 1, 0, 10.0}});
        // The header cannot go: nothing goes.
        failWrites(app, QStringLiteral("STKORDER"), QStringLiteral("DELETE"));
        // The header's DELETE is refused, so the lines and stock movements of the same call have
        // to be undone with it: all 3 lines and the 5 on order remain.
        data::Outcome o = ordering::deleteOrder(app.database(), 1, order);
        QVERIFY(!o);
        QCOMPARE(o.message, ordering::deleteFailedText());
        QCOMPARE(o.beeps, 2);
        QCOMPARE(app.count("ORDDETAIL"), 3);
        QCOMPARE(app.onOrder("HAMMER"), 5.0);
        QVERIFY(tvtest::allowWrites(app.database(), QStringLiteral("STKORDER")));
        o = ordering::deleteOrder(app.database(), 1, order);
        QVERIFY2(o, qPrintable(o.text()));
        QCOMPARE(app.count("STKORDER"), 1);
        QCOMPARE(app.count("ORDDETAIL", "ORDNUM = '1240'"), 0);
        QCOMPARE(app.count("ORDDETAIL"), 1);
        // Only the outstanding part of the line is released: 5 - (3 - 1) = 3.
        QCOMPARE(app.onOrder("HAMMER"), 3.0);
        // The line ordered at -1 is taken back from on hand: -3 + 1 = -2.
        QCOMPARE(app.onHand("NEGNAIL"), -2.0);
    }

    // Each picked sale becomes a line of one unit at its sale amount, and the order value is
    // brought up to date with them: 100.0 + 20.0 + 20.0 = 140.0.
    void salesCopiedOntoAnOrderSetItsValue()
    {
        OrderFixture app;
        const qint64 order = app.order(QStringLiteral("1240"), QStringLiteral("ACME"), {{"HAMMER", 4, 0, 100.0}});
        const QList<ordering::PickedSale> sales{{"HAMMER", "Claw hammer", 20.0}, {"NEGNAIL", "Nails 1kg", 20.0}};
        QVERIFY(ordering::addSalesLines(app.database(), 1, order, sales));
        QCOMPARE(app.orderAmount(QStringLiteral("1240")), 140.0);
        const auto copied = app.rows("ORDDETAIL", "STOCKNO = 'NEGNAIL'");
        QCOMPARE(copied.size(), 1);
        QCOMPARE(copied.first().value("LINEUNITS").toDouble(), 1.0);
        QCOMPARE(copied.first().value("UNITCHAR").toDouble(), 20.0);
        QCOMPARE(copied.first().value("NETAMT").toDouble(), 20.0);
        // The sale brings a description with it, but LINEITEM is left empty.
        QCOMPARE(copied.first().value("LINEITEM").toString(), QString());
        QCOMPARE(app.onOrder("HAMMER"), 5.0);  // no stock moves
        // Twice copies twice.
        QVERIFY(ordering::addSalesLines(app.database(), 1, order, sales));
        // Nothing is merged with lines of the same code: 1 line at first, plus 2 from each run,
        // makes 5.
        QCOMPARE(app.count("ORDDETAIL"), 5);
        QCOMPARE(app.orderAmount(QStringLiteral("1240")), 180.0);
    }

    // ---- receiving

    void theFullReceiptReceivesWhatIsOutstandingAndClosesTheOrder()
    {
        OrderFixture app;
        const qint64 order = app.order(QStringLiteral("1240"), QStringLiteral("ACME"),
                                       {{"HAMMER", 10, 4, 30.0}, {"9400000000017", 2, 0, 5.0}});
        const data::Outcome o = ordering::receiveOrderFully(app.database(), 1, order);
        QVERIFY2(o, qPrintable(o.text()));
        // The first line still has 10 - 4 = 6 to come and the second 2, so on hand becomes 10 + 8
        // = 18.
        QCOMPARE(app.onHand("HAMMER"), 18.0);
        // The full receipt does not stop on order at 0 as saving and removing a line do: 5 - 8 =
        // -3.
        QCOMPARE(app.onOrder("HAMMER"), -3.0);
        QCOMPARE(app.count("ORDDETAIL", "ORDPROV = LINEUNITS"), 2);
        QCOMPARE(app.value("STKORDER", "SENT", "rowid = ?", {order}).toInt(), 1);
        QCOMPARE(app.value("STKORDER", "STATUS", "rowid = ?", {order}).toInt(), 1);
        // A closed order is received no more.
        QCOMPARE(ordering::receiveOrderFully(app.database(), 1, order).message, ordering::orderClosedText());
        // An order without lines closes.
        const qint64 empty = app.order(QStringLiteral("1241"), QStringLiteral("ACME"));
        QVERIFY(ordering::receiveOrderFully(app.database(), 1, empty));
        QCOMPARE(app.value("STKORDER", "STATUS", "rowid = ?", {empty}).toInt(), 1);
    }

    // AC-HAM is a supplier's code, which the full receipt does not look up although saving a line
    // does. It stands between two good lines, so the run fails after the first line has had its
    // turn.
    void aFullReceiptWithAnUnknownItemReceivesNothing()
    {
        OrderFixture app;
        const qint64 order = app.order(QStringLiteral("1240"), QStringLiteral("ACME"),
                                       {{"HAMMER", 10, 4, 30.0}, {"AC-HAM", 1, 0, 5.0}, {"SAW01", 2, 0, 5.0}});
        const data::Outcome o = ordering::receiveOrderFully(app.database(), 1, order);
        QVERIFY(!o);
        QCOMPARE(o.message, ordering::fulfillmentFailedText());
        QCOMPARE(o.beeps, 1);
        // Nothing of the run stays: not the first line, not its item.
        QCOMPARE(app.onHand("HAMMER"), 10.0);
        QCOMPARE(app.onOrder("HAMMER"), 5.0);
        QCOMPARE(app.value("ORDDETAIL", "ORDPROV", "STOCKNO = 'HAMMER'").toDouble(), 4.0);
        QCOMPARE(app.value("STKORDER", "STATUS", "rowid = ?", {order}).toInt(), 0);
        // Once the code names an item (the full receipt looks by code and bar code), the run
        // receives each line once.
        app.update("ORDDETAIL", "STOCKNO = 'AC-HAM'", {}, {{"STOCKNO", "9400000000017"}});
        // The same order is received again, which works only if the failed run left it open.
        QVERIFY(ordering::receiveOrderFully(app.database(), 1, order));
        // 6 outstanding on the first line and 1 on the second give 10 + 7 = 17. Had the failed run
        // left its 6 behind, the figure would be higher.
        QCOMPARE(app.onHand("HAMMER"), 17.0);
        QCOMPARE(app.onHand("SAW01"), 4.0);
    }

    // The quantity given to receiveLine is the line's new total provided, not an addition, and the
    // item moves by the difference from the total before. The supplier's code finds the item here,
    // unlike in the full receipt.
    void aPartialReceiptMovesTheItemByEachChange()
    {
        OrderFixture app;
        // The fixture's lines leave stock alone, so on order is set by hand to the 10 this line is
        // waiting for.
        app.update("MATERIALS", "MATCODECOY = 'HAMMER-1'", {}, {{"ITEMSTOCK", 10.0}});
        app.order(QStringLiteral("1240"), QStringLiteral("ACME"), {{"AC-HAM", 10, 0, 30.0}});
        const qint64 line = lineRecNo(app, "1240", "AC-HAM");
        bool moved = false;
        QVERIFY(ordering::receiveLine(app.database(), 1, line, 4, &moved));
        QVERIFY(moved);
        QCOMPARE(app.onHand("HAMMER"), 14.0);
        QCOMPARE(app.onOrder("HAMMER"), 6.0);
        // Going from 4 to 10 brings in 6 more: on hand 14 + 6 = 20 and on order 6 - 6 = 0.
        QVERIFY(ordering::receiveLine(app.database(), 1, line, 10, &moved));
        QCOMPARE(app.onHand("HAMMER"), 20.0);
        QCOMPARE(app.onOrder("HAMMER"), 0.0);
        // Lowered: back out of stock; with nothing on order, on order stays.
        QVERIFY(ordering::receiveLine(app.database(), 1, line, 9, &moved));
        QCOMPARE(app.onHand("HAMMER"), 19.0);
        // Taking 1 back does not put it on order again.
        QCOMPARE(app.onOrder("HAMMER"), 0.0);
        QCOMPARE(app.value("ORDDETAIL", "ORDPROV", "rowid = ?", {line}).toDouble(), 9.0);
        // A line whose item cannot be found is saved alone.
        app.order(QStringLiteral("1241"), QStringLiteral("ACME"), {{"NOSUCH", 3, 0, 3.0}});
        QVERIFY(ordering::receiveLine(app.database(), 1, lineRecNo(app, "1241", "NOSUCH"), 3, &moved));
        // The call still succeeds without an item; this flag is how the caller learns that no
        // stock was moved.
        QVERIFY(!moved);
        QCOMPARE(app.value("ORDDETAIL", "ORDPROV", "STOCKNO = 'NOSUCH'").toDouble(), 3.0);
        // The line and its item go together.
        failWrites(app, QStringLiteral("MATERIALS"), QStringLiteral("UPDATE"));
        // Lowering the line to 1 needs the item's UPDATE, which is refused, so the line must stay
        // at 9.
        QVERIFY(!ordering::receiveLine(app.database(), 1, line, 1, &moved));
        QCOMPARE(app.value("ORDDETAIL", "ORDPROV", "rowid = ?", {line}).toDouble(), 9.0);
    }

    // An identifier made only of spaces counts as missing and is refused.
    void aBatchNeedsItsIdentifier()
    {
        OrderFixture app;
        app.order(QStringLiteral("1240"), QStringLiteral("ACME"), {{"HAMMER", 10, 0, 30.0}});
        const qint64 line = lineRecNo(app, "1240", "HAMMER");
        const data::Outcome o = ordering::saveLineBatch(app.database(), line, QStringLiteral("  "), QDate(2026, 1, 1), {});
        QCOMPARE(o.message, ordering::needBatchText());
        QCOMPARE(o.beeps, 2);
        QVERIFY(ordering::saveLineBatch(app.database(), line, QStringLiteral("B-77"), QDate(2026, 1, 1), QDate(2027, 1, 1)));
        QCOMPARE(app.value("ORDDETAIL", "BATCHID", "rowid = ?", {line}).toString(), QStringLiteral("B-77"));
        QCOMPARE(app.value("ORDDETAIL", "EXPDATE", "rowid = ?", {line}).toDate(), QDate(2027, 1, 1));
    }

    // ---- the supplier invoice

    void theSupplierInvoiceCarriesTheOrderAndTheGstContent_data()
    {
        QTest::addColumn<QString>("supplier");
        QTest::addColumn<bool>("supplierGst");
        QTest::addColumn<QString>("account");
        QTest::addColumn<double>("gst");
        QTest::addColumn<QString>("tranNo");
        QTest::addColumn<QString>("linkCode");
        QTest::newRow("both registered") << "ACME" << true << "420" << 15.0 << "42" << "1-0";
        QTest::newRow("supplier not registered") << "BOLTCO" << false << "420" << 0.0 << "8" << "1-0";
        // An invoice may go without an account. Its link code is then 1 instead of 1-0, and the
        // detail line's account is empty.
        QTest::newRow("no account") << "ACME" << true << "" << 15.0 << "42" << "1";
    }
    void theSupplierInvoiceCarriesTheOrderAndTheGstContent()
    {
        QFETCH(QString, supplier);
        QFETCH(bool, supplierGst);
        QFETCH(QString, account);
        QFETCH(double, gst);
        QFETCH(QString, tranNo);
        QFETCH(QString, linkCode);
        OrderFixture app;
        ordering::OrderInvoiceEntry e;
        e.coyCode = 1;
        e.suppCode = supplier;
        e.orderNo = QStringLiteral("1240");
        e.amount = 115.0;
        e.companyGst = true;
        e.supplierGst = supplierGst;
        e.gstPercent = 15.0;
        e.invoiceNo = QStringLiteral("INV-9");
        e.received = QDate(2026, 3, 9);
        e.due = QDate(2026, 3, 29);
        e.acctCode = account;
        const data::Outcome o = ordering::createOrderInvoice(app.database(), e);
        QVERIFY2(o, qPrintable(o.text()));
        const auto headers = app.rows("CREDITORS");
        QCOMPARE(headers.size(), 1);
        const QVariantMap &h = headers.first();
        // This key runs invoice number, supplier, company, as in INV-9-ACME-1, while the supplier
        // key below puts the company first, as in 1-ACME.
        QCOMPARE(h.value("INVSUPCOY").toString(), "INV-9-" + supplier + "-1");
        QCOMPARE(h.value("SUPPCOY").toString(), "1-" + supplier);
        QCOMPARE(h.value("INVSUPLNK").toString(), QStringLiteral("1240"));
        QCOMPARE(h.value("AMOUNT").toDouble(), 115.0);
        QCOMPARE(h.value("BUSAMT").toDouble(), 115.0);
        QCOMPARE(h.value("GSTAMOUNT").toDouble(), gst);
        QCOMPARE(h.value("MINUSGST").toDouble(), 115.0 - gst);
        QCOMPARE(h.value("HASGST").toInt(), gst != 0 ? 1 : 0);
        QCOMPARE(h.value("SUPTRNO").toString(), tranNo);
        QCOMPARE(h.value("LINKCODE").toString(), linkCode);
        QCOMPARE(h.value("DESC").toString(), QStringLiteral("Invoice for order:  1240"));
        QCOMPARE(h.value("ENTRYDATE").toDate(), QDate(2026, 3, 9));
        QCOMPARE(h.value("DUEDATE").toDate(), QDate(2026, 3, 29));
        const auto lines = app.rows("LQCRDET");
        QCOMPARE(lines.size(), 1);
        const QVariantMap &l = lines.first();
        QCOMPARE(l.value("INVSUPLINE").toString(), "INV-9-" + supplier + "-1");
        QCOMPARE(l.value("ACCTNO").toString(), account);
        QCOMPARE(l.value("NARRATIVE").toString(), QStringLiteral("Stock purchases."));
        QCOMPARE(l.value("TOT_AMT").toDouble(), 115.0);
        QCOMPARE(l.value("GSTAMT").toDouble(), gst);
        QCOMPARE(l.value("STATUS").toString(), QStringLiteral("U"));
        // The number given to the invoice is also stored on the supplier as the last one used, so
        // ACME goes from 41 to 42.
        QCOMPARE(app.value("LQSUPP", "SUPTRNO", "SUPPCOY = ?", {"1-" + supplier}).toString(), tranNo);
        // The order now counts as invoiced, which is what stops a second invoice for it.
        QVERIFY(ordering::orderInvoiced(app.database(), 1, QStringLiteral("1240")));
    }

    // The same number is already held by another supplier of company 1 and by the same supplier in
    // company 2. Neither may block this invoice, so the check has to match company and supplier
    // together.
    void anInvoiceNumberIsRefusedOnlyForThisSuppliersChargesOfTheCompany()
    {
        OrderFixture app;
        app.insert("CREDITORS", {{"COYCODE", "1"}, {"SUPPCODE", "BOLTCO"}, {"INVOICENO", "INV-9"},
                                 {"INVSUPCOY", "INV-9-BOLTCO-1"}});
        app.insert("CREDITORS", {{"COYCODE", "2"}, {"SUPPCODE", "ACME"}, {"INVOICENO", "INV-9"},
                                 {"INVSUPCOY", "INV-9-ACME-2"}, {"INVSUPLNK", "1240"}});
        // Company 2's charge for its own order 1240 does not mark company 1's.
        QVERIFY(!ordering::orderInvoiced(app.database(), 1, QStringLiteral("1240")));
        QVERIFY(!ordering::invoiceNumberUsed(app.database(), 1, QStringLiteral("ACME"), QStringLiteral("INV-9")));
        QVERIFY(ordering::invoiceNumberUsed(app.database(), 1, QStringLiteral("BOLTCO"), QStringLiteral("INV-9")));
        ordering::OrderInvoiceEntry e;
        e.coyCode = 1;
        e.suppCode = QStringLiteral("ACME");
        e.orderNo = QStringLiteral("1240");
        e.amount = 50.0;
        e.invoiceNo = QStringLiteral("INV-9");
        QVERIFY(ordering::createOrderInvoice(app.database(), e));
        // The entry is unchanged, so both the order and the number are taken. The answer is about
        // the order, which shows that it is checked first.
        QCOMPARE(ordering::createOrderInvoice(app.database(), e).message, ordering::invoiceExistsText());
        // With an order not yet invoiced, only the repeated number is left to object to.
        e.orderNo = QStringLiteral("1241");
        QCOMPARE(ordering::createOrderInvoice(app.database(), e).message, ordering::invoiceNumberUsedText());
        // A fresh number gets past that check too, so the unknown account is what is refused.
        e.invoiceNo = QStringLiteral("INV-10");
        e.acctCode = QStringLiteral("999");
        QCOMPARE(ordering::createOrderInvoice(app.database(), e).message, QStringLiteral("Cannot find this cash account!"));
        // The two charges put in at the start and the one successful invoice; the refused calls
        // added nothing.
        QCOMPARE(app.count("CREDITORS"), 3);
    }

    // The header, its detail line and the supplier's transaction number are written together. With
    // the detail line refused, neither of the others may remain.
    void anInvoiceWhoseLineCannotBeWrittenLeavesNoHeader()
    {
        OrderFixture app;
        failWrites(app, QStringLiteral("LQCRDET"));
        ordering::OrderInvoiceEntry e;
        e.coyCode = 1;
        e.suppCode = QStringLiteral("ACME");
        e.orderNo = QStringLiteral("1240");
        e.amount = 50.0;
        e.invoiceNo = QStringLiteral("INV-9");
        const data::Outcome o = ordering::createOrderInvoice(app.database(), e);
        QVERIFY(!o);
        QCOMPARE(o.message, ordering::noInvoiceCreatedText());
        QCOMPARE(app.count("CREDITORS"), 0);
        // The number goes back to 41, so a failed attempt leaves no gap in the supplier's
        // sequence.
        QCOMPARE(app.value("LQSUPP", "SUPTRNO", "SUPPCOY = '1-ACME'").toString(), QStringLiteral("41"));
    }
};

TV_TEST_CLASS(TestOrderPosting)
#include "tst_orderposting.moc"
