// The writers of client orders without their windows: orders and lines with their stock
// effects, the invoice generated from an order (its amounts as a table of GST settings), and the
// consolidation of open client-order lines into supplier orders, with failures leaving nothing
// behind.

#include "ClientOrderFixture.h"
#include "StatementLog.h"
#include "TestMain.h"
#include "RefusedWrites.h"

#include "data/InvoiceKeys.h"
#include "ordering/ClientOrderPosting.h"
#include "platform/db/RowAccess.h"

#include <QTest>

using tvtest::ClientOrderFixture;

namespace {

// Builds the entry a user would have typed. The total is derived, so 3 at 20.0 gives 60.0, while
// `provided` is the quantity handed over by this save and not a running total.
ordering::ClientLineEntry line(const QString &code, double ordered, double price, double provided = 0.0,
                               const QString &desc = QStringLiteral("A line"))
{
    ordering::ClientLineEntry e;
    e.code = code;
    e.desc = desc;
    e.retail = price;
    e.ordered = ordered;
    e.total = ordered * price;
    e.providedNow = provided;
    return e;
}

// Finds a line by order number and item code, and gives 0 when there is none. Since 0 is also what
// the tests pass for a new line, a missed lookup would turn an intended edit into an addition.
qint64 lineRec(ClientOrderFixture &app, const QString &orderNo, const QString &stockNo)
{
    const auto row = db::selectRow(app.database(),
                                   QStringLiteral("SELECT ROWID AS RECNO FROM ORDDETAIL WHERE ORDNUM = :n AND STOCKNO = :s"),
                                   {{QStringLiteral("n"), orderNo}, {QStringLiteral("s"), stockNo}});
    return row ? row->value(QStringLiteral("RECNO")).toLongLong() : 0;
}

// Reads one column as a number, for figures that have no reader of their own in the fixture.
double field(ClientOrderFixture &app, const QString &table, const QString &name, const QString &condition,
             const QVariantList &params)
{
    return app.value(table, name, condition, params).toDouble();
}

}  // namespace

// Slots that need the database build their own ClientOrderFixture, and their expected counts and
// counters are absolute. They therefore depend on the starting figures set by the two fixture
// constructors: changing a quantity, price or counter there changes the results expected here.
class TestClientOrderPosting : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Walks one entry through the refusals, then a first save, an edit and a refused second edit.
    // The record number 0 asks for a new order; the number returned by the first save asks for an
    // edit.
    void anOrderIsSavedOnlyForACustomerOfTheCompany()
    {
        ClientOrderFixture app;
        ordering::ClientOrderEntry entry{QStringLiteral("1235"), QStringLiteral("Garden tools"), QString(),
                                         QDate(2026, 3, 2), QDate(2026, 4, 1)};
        // The entry still has an empty customer code here, so this is the missing-customer case
        // and not the unknown-code case that follows.
        QCOMPARE(ordering::saveClientOrder(app.database(), 1, 0, entry).message, QStringLiteral("Please select a customer."));
        entry.cliCode = QStringLiteral("NOBODY");
        QCOMPARE(ordering::saveClientOrder(app.database(), 1, 0, entry).message,
                 QStringLiteral("Client code could not be found."));
        entry.cliCode = QStringLiteral("SHUT");
        QCOMPARE(ordering::saveClientOrder(app.database(), 1, 0, entry).message,
                 QStringLiteral("This customer is closed. No orders can be added."));
        // Checked after all three refusals, so a row written by one of them would show here.
        QCOMPARE(app.count("STKORDER"), 0);

        entry.cliCode = QStringLiteral("SMITH");
        // Both ticks stay set in the entry for the rest of the test. The new row must ignore them,
        // and the later edit with the same entry must store them.
        entry.placed = entry.closed = true;  // a new order is neither
        const data::Outcome added = ordering::saveClientOrder(app.database(), 1, 0, entry);
        QVERIFY2(added, qPrintable(added.text()));
        const QVariantMap row = app.rows("STKORDER").value(0);
        QCOMPARE(row.value("ORDERNO").toString(), QStringLiteral("1235"));
        QCOMPARE(row.value("SUPPCODE").toString(), QString());
        QCOMPARE(row.value("CLICODE").toString(), QStringLiteral("SMITH"));
        QCOMPARE(row.value("CLIENTCOY").toString(), QStringLiteral("SMITH-1"));
        QCOMPARE(row.value("COYCODE").toString(), QStringLiteral("1"));
        QCOMPARE(row.value("ORDCOYNO").toString(), QStringLiteral("1235-1"));
        QCOMPARE(row.value("ORDSUPNO").toString(), QStringLiteral("1235-SMITH"));
        QCOMPARE(row.value("DUEDATE").toDate(), QDate(2026, 4, 1));
        QCOMPARE(row.value("SENT").toInt(), 0);
        QCOMPARE(row.value("STATUS").toInt(), 0);
        QCOMPARE(row.value("ORDAMOUNT").toDouble(), 0.0);

        // An edit writes the ticks and keeps the value; a closed order is not edited again.
        app.update("STKORDER", "ORDERNO = '1235'", {}, {{"ORDAMOUNT", 40.0}});
        // ORDAMOUNT was just set to 40.0 directly in the table, so an edit that reset it to the
        // 0.0 of a new order would be noticed below.
        entry.desc = QStringLiteral("Garden tools, spring");
        QVERIFY(ordering::saveClientOrder(app.database(), 1, added.recNo, entry));
        const QVariantMap edited = app.rows("STKORDER").value(0);
        QCOMPARE(edited.value("SENT").toInt(), 1);
        QCOMPARE(edited.value("STATUS").toInt(), 1);
        QCOMPARE(edited.value("ORDAMOUNT").toDouble(), 40.0);
        // The edit above stored the closed tick, so the very same entry is now refused.
        QCOMPARE(ordering::saveClientOrder(app.database(), 1, added.recNo, entry).message,
                 QStringLiteral("Cannot edit.  Order is Closed."));
    }

    // Follows one order through a new line, an edit of that line and a second line, checking after
    // each save that the line, the order value and the item agree. The fixture's order starts with
    // no lines and a value of 0.
    void aSavedLineMovesTheOrderValueAndTheItem()
    {
        ClientOrderFixture app;
        const qint64 order = app.clientOrder(QStringLiteral("1240"), {});
        // HAMMER: 10 on hand, 5 on order, buy 12.00. Three at 20.00, two provided now.
        data::Outcome saved = ordering::saveClientOrderLine(app.database(), 1, order, 0, line("hammer", 3, 20.0, 2));
        QVERIFY2(saved, qPrintable(saved.text()));
        QVariantMap row = app.rows("ORDDETAIL").value(0);
        // The code was typed as "hammer"; the line stores it in capitals.
        QCOMPARE(row.value("STOCKNO").toString(), QStringLiteral("HAMMER"));
        // The entry names no supplier. It comes from the item, and consolidation later selects
        // lines by it.
        QCOMPARE(row.value("SUPPCODE").toString(), QStringLiteral("ACME"));
        QCOMPARE(row.value("ORDNOCOY").toString(), QStringLiteral("1240-1"));
        QCOMPARE(row.value("ORDNUM").toString(), QStringLiteral("1240"));
        QCOMPARE(row.value("LINEUNITS").toDouble(), 3.0);
        QCOMPARE(row.value("LINEAMT").toDouble(), 60.0);
        // NETAMT holds the price of one unit, while LINEAMT holds 3 x 20.0 = 60.0. UNITCHAR is the
        // item's buying price, not the selling price.
        QCOMPARE(row.value("NETAMT").toDouble(), 20.0);
        QCOMPARE(row.value("UNITCHAR").toDouble(), 12.0);
        QCOMPARE(row.value("ORDPROV").toDouble(), 2.0);
        QCOMPARE(row.value("LINEITEM").toString(), QString());
        QCOMPARE(app.orderAmount("1240"), 60.0);
        // 10 on hand plus the 2 provided gives 12, and 5 on order less the same 2 gives 3. The
        // third unit, ordered but not provided, changes neither figure.
        QCOMPARE(app.onHand("HAMMER"), 12.0);
        QCOMPARE(app.onOrder("HAMMER"), 3.0);  // on order moves only by what was provided
        // Saving a line also writes its price back to the item, which started at 25.0.
        QCOMPARE(field(app, "MATERIALS", "MATPRICE", "MATCODE = ?", {"HAMMER"}), 20.0);

        // An edit with nothing provided now moves no quantity and keeps what was provided.
        saved = ordering::saveClientOrderLine(app.database(), 1, order, saved.recNo, line("HAMMER", 3, 24.0, 0));
        QVERIFY(saved);
        // The edit replaces the line's old amount instead of adding to it: 60.0 - 60.0 + 3 x 24.0
        // = 72.0.
        QCOMPARE(app.orderAmount("1240"), 72.0);
        QCOMPARE(app.onHand("HAMMER"), 12.0);
        QCOMPARE(app.onOrder("HAMMER"), 3.0);
        QCOMPARE(field(app, "ORDDETAIL", "ORDPROV", "STOCKNO = ?", {"HAMMER"}), 2.0);

        // Negative on hand is replaced by what was provided.
        QVERIFY(ordering::saveClientOrderLine(app.database(), 1, order, 0, line("NEGNAIL", 5, 2.0, 5)));
        // The item starts at -3. Plain addition would give 2, but the negative figure is dropped
        // first, leaving the 5 provided.
        QCOMPARE(app.onHand("NEGNAIL"), 5.0);
        // The new line adds 5 x 2.0 = 10.0 to the 72.0 already there.
        QCOMPARE(app.orderAmount("1240"), 82.0);
    }

    // Covers the item that a line creates when its code is unknown. The two refusals come first
    // and must leave both tables as they were, which is why the number of items is counted
    // beforehand.
    void aCodeThatNamesNoItemMakesOneAndAnEmptyCodeNone()
    {
        ClientOrderFixture app;
        const qint64 order = app.clientOrder(QStringLiteral("1240"), {});
        const int items = app.count("MATERIALS");
        // Two spaces count as an empty code, so the code is trimmed before it is tested.
        data::Outcome refused = ordering::saveClientOrderLine(app.database(), 1, order, 0, line("  ", 2, 5.0));
        QCOMPARE(refused.message, QStringLiteral("Please enter an item code."));
        // A code with no item behind it needs a price, because the new item takes its retail price
        // from the line.
        refused = ordering::saveClientOrderLine(app.database(), 1, order, 0, line("WIDGET", 2, 0.0));
        QCOMPARE(refused.message, QStringLiteral("Please enter a retail price."));
        QCOMPARE(app.count("MATERIALS"), items);
        QCOMPARE(app.count("ORDDETAIL"), 0);

        // The trailing space and small letters are deliberate: the item must be stored as "WIDGET"
        // in its code, its company key and its bar code.
        QVERIFY(ordering::saveClientOrderLine(app.database(), 1, order, 0, line("widget ", 4, 7.5, 1, "Blue widget")));
        const QVariantMap item = app.rows("MATERIALS", "MATCODE = ?", {"WIDGET"}).value(0);
        QCOMPARE(item.value("MATDESC").toString(), QStringLiteral("Blue widget"));
        QCOMPARE(item.value("MATCODECOY").toString(), QStringLiteral("WIDGET-1"));
        QCOMPARE(item.value("STOCKCODE").toString(), QStringLiteral("WIDGET-"));
        QCOMPARE(item.value("BARCODE").toString(), QStringLiteral("WIDGET"));
        QCOMPARE(item.value("UNITS").toString(), QStringLiteral("EA"));
        QCOMPARE(item.value("AUTOLOAD").toInt(), 1);
        QCOMPARE(item.value("LINENO").toDouble(), 4.0);
        QCOMPARE(item.value("MATACTIVE").toInt(), 1);
        QCOMPARE(item.value("MATPRICE").toDouble(), 7.5);
        // A new item starts with the whole ordered quantity on order, here 4, and the 1 provided
        // on hand. Unlike a line for an existing item, the provided unit is not taken off the
        // quantity on order.
        QCOMPARE(item.value("ITEMSTOCK").toDouble(), 4.0);
        QCOMPARE(item.value("NOITEMS").toDouble(), 1.0);
        QCOMPARE(item.value("SUPPCODE").toString(), QString());
        const QVariantMap row = app.rows("ORDDETAIL").value(0);
        // The created item has no supplier and no buying price, so the line gets an empty SUPPCODE
        // and a UNITCHAR of 0.
        QCOMPARE(row.value("SUPPCODE").toString(), QString());
        QCOMPARE(row.value("UNITCHAR").toDouble(), 0.0);
        // The same code in another case names that item: no second one is made.
        QVERIFY(ordering::saveClientOrderLine(app.database(), 1, order, 0, line("Widget", 1, 7.5, 2)));
        QCOMPARE(app.count("MATERIALS", "MATCODE = ?", {"WIDGET"}), 1);
        // Now the item exists, so the ordinary rule applies: 1 + 2 = 3 on hand and 4 - 2 = 2 on
        // order, with the newly ordered unit left out.
        QCOMPARE(app.onHand("WIDGET"), 3.0);
        QCOMPARE(app.onOrder("WIDGET"), 2.0);
    }

    // Checks that the order value stays the sum of the lines through adding, editing and removing,
    // and that removing a line or a whole order takes its units off the quantity on order. The
    // on-order figures are set by hand between steps to reach the limit at 0.
    void theOrderValueFollowsTheLinesAndARemovedLineLeavesOnOrder()
    {
        ClientOrderFixture app;
        const qint64 order = app.clientOrder(QStringLiteral("1240"), {});
        const data::Outcome first = ordering::saveClientOrderLine(app.database(), 1, order, 0, line("HAMMER", 1, 10.0));
        const data::Outcome second = ordering::saveClientOrderLine(app.database(), 1, order, 0, line("SAW01", 1, 5.0));
        QVERIFY(first && second);
        QCOMPARE(app.orderAmount("1240"), 15.0);
        QVERIFY(ordering::saveClientOrderLine(app.database(), 1, order, first.recNo, line("HAMMER", 1, 12.0)));
        // Only the edited line's difference counts: 15.0 - 10.0 + 12.0 = 17.0.
        QCOMPARE(app.orderAmount("1240"), 17.0);
        // With 0.5 on order, taking off the line's 1 unit would give -0.5, so this reaches the
        // lower limit.
        app.update("MATERIALS", "MATCODE = 'SAW01'", {}, {{"ITEMSTOCK", 0.5}});
        QVERIFY(ordering::removeClientOrderLine(app.database(), 1, second.recNo));
        // Removing the SAW01 line takes its 5.0 off the 17.0.
        QCOMPARE(app.orderAmount("1240"), 12.0);
        QCOMPARE(app.onOrder("SAW01"), 0.0);  // never below 0
        // Removal touches only the quantity on order; the stock on hand stays at the fixture's 2.
        QCOMPARE(app.onHand("SAW01"), 2.0);
        // An item below 0 on order is set to 0; one with more keeps the rest.
        app.update("MATERIALS", "MATCODE = 'HAMMER'", {}, {{"ITEMSTOCK", -2.0}});
        const data::Outcome third = ordering::saveClientOrderLine(app.database(), 1, order, 0, line("NEGNAIL", 2, 1.0));
        app.update("MATERIALS", "MATCODE = 'NEGNAIL'", {}, {{"ITEMSTOCK", 7.0}});
        // Deleting the order has to treat each line's item as a single removal would: NEGNAIL goes
        // from 7 to 7 - 2 = 5, while HAMMER, already at -2, ends at 0 and not at -3.
        QVERIFY(ordering::deleteClientOrder(app.database(), 1, order));
        QCOMPARE(app.onOrder("HAMMER"), 0.0);
        QCOMPARE(app.onOrder("NEGNAIL"), 5.0);
        QCOMPARE(app.count("ORDDETAIL"), 0);
        QCOMPARE(app.count("STKORDER"), 0);
        Q_UNUSED(third)
    }

    // Tries a new line and an edit for a closed customer, then a new line on a placed order. Each
    // has its own message, so the test also shows which check answered.
    void aClosedCustomerOrAPlacedOrderRefusesLines()
    {
        ClientOrderFixture app;
        // The fixture writes this order directly, because saving one for a closed customer is
        // refused.
        const qint64 shut = app.clientOrder(QStringLiteral("1240"), {{"HAMMER", 1, 10.0, "ACME"}}, 0, QStringLiteral("SHUT"));
        data::Outcome refused = ordering::saveClientOrderLine(app.database(), 1, shut, 0, line("HAMMER", 1, 10.0));
        QCOMPARE(refused.message, QStringLiteral("This customer is closed.  Reopen them to add anything to the order."));
        QCOMPARE(refused.beeps, 2);
        // Passing the record of the existing line selects the edit case, which has a different
        // message from adding.
        refused = ordering::saveClientOrderLine(app.database(), 1, shut, lineRec(app, "1240", "HAMMER"), line("HAMMER", 2, 10.0));
        QCOMPARE(refused.message, QStringLiteral("This customer is closed. Existing items cannot be changed."));
        const qint64 placed = app.clientOrder(QStringLiteral("1241"), {}, 1);
        refused = ordering::saveClientOrderLine(app.database(), 1, placed, 0, line("HAMMER", 1, 10.0));
        QCOMPARE(refused.message, QStringLiteral("Cannot add to order.  Order has been placed."));
        // The one line is the fixture's own. On order is still 5, since neither the fixture nor
        // the refused saves moved stock.
        QCOMPARE(app.count("ORDDETAIL"), 1);
        QCOMPARE(app.onOrder("HAMMER"), 5.0);
    }

    // Refuses the insert of the new item, which the unknown code WIDGET requires. The line and the
    // order value belong to the same save, so neither may remain when the item cannot be made.
    void aFailedLineLeavesNothingBehind()
    {
        ClientOrderFixture app;
        const qint64 order = app.clientOrder(QStringLiteral("1240"), {});
        QVERIFY(tvtest::refuseWrites(app.database(), QStringLiteral("BEFORE INSERT ON MATERIALS"), QStringLiteral("no new items")));
        const data::Outcome failed = ordering::saveClientOrderLine(app.database(), 1, order, 0, line("WIDGET", 2, 5.0));
        QVERIFY(!failed);
        QCOMPARE(failed.message, QStringLiteral("Save did not succeed.  Try again."));
        QCOMPARE(app.count("ORDDETAIL"), 0);
        QCOMPARE(app.orderAmount("1240"), 0.0);
    }

    // Refuses only the deletion of the header. Removing the lines and reducing the stock are part
    // of the same operation and have to be undone with it.
    void aFailedDeleteLeavesTheOrderWithItsLinesAndStock()
    {
        ClientOrderFixture app;
        const qint64 order = app.clientOrder(QStringLiteral("1240"), {{"HAMMER", 3, 10.0, "ACME"}});
        QVERIFY(tvtest::refuseWrites(app.database(), QStringLiteral("BEFORE DELETE ON STKORDER"), QStringLiteral("in use")));
        const data::Outcome failed = ordering::deleteClientOrder(app.database(), 1, order);
        QVERIFY(!failed);
        QCOMPARE(failed.message, QStringLiteral("Delete failed..is someone else accessing the order?"));
        QCOMPARE(app.count("STKORDER"), 1);
        QCOMPARE(app.count("ORDDETAIL"), 1);
        // A delete that went through would have left 5 - 3 = 2 on order.
        QCOMPARE(app.onOrder("HAMMER"), 5.0);
    }

    // ---- the invoice

    void invoiceLineAmounts_data()
    {
        // The first four columns are settings and the last three are expected results. Every row
        // uses the same order line, so differences between rows come from the settings alone. At
        // 15 per cent, 23.00 including GST is 20.00 plus 3.00.
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("inclusive");
        QTest::addColumn<bool>("addTax");
        QTest::addColumn<bool>("exempt");
        QTest::addColumn<double>("unitChar");
        QTest::addColumn<double>("lineAmt");
        QTest::addColumn<double>("gst");
        // Two at 11.50 (23.00) at 15 per cent.
        QTest::newRow("inclusive") << true << true << false << false << 11.50 << 23.00 << 3.00;
        // With inclusive prices the add-tax setting makes no difference: this row expects the same
        // figures as the one above.
        QTest::newRow("inclusive, add tax") << true << true << true << false << 11.50 << 23.00 << 3.00;
        // Here the line amount loses its 3.00 GST but the unit price stays at 11.50, so units
        // times unit price no longer equals the line amount.
        QTest::newRow("exclusive, add tax") << true << false << true << false << 11.50 << 20.00 << 3.00;
        // The unit price loses its own GST (1.50), not the line's (3.00).
        QTest::newRow("exclusive, no add tax") << true << false << false << false << 10.00 << 20.00 << 3.00;
        // Exemption leaves the prices as they are and sets the GST to 0, under both exclusive and
        // inclusive pricing.
        QTest::newRow("tax exempt, exclusive") << true << false << false << true << 11.50 << 23.00 << 0.0;
        QTest::newRow("tax exempt, inclusive") << true << true << false << true << 11.50 << 23.00 << 0.0;
        QTest::newRow("GST not enabled") << false << false << false << false << 11.50 << 23.00 << 0.0;
    }
    // Calls the calculation directly, without a database, once for each row of the table.
    void invoiceLineAmounts()
    {
        QFETCH(bool, enabled);
        QFETCH(bool, inclusive);
        QFETCH(bool, addTax);
        QFETCH(bool, exempt);
        ordering::OrderLine orderLine;
        orderLine.lineUnits = 2;
        orderLine.netAmt = 11.50;
        orderLine.lineAmt = 23.00;
        // The rate is 0 when GST is disabled, so the settings passed in do not contradict each
        // other.
        ordering::OrderGst gst{enabled, enabled ? 15.0 : 0.0, inclusive, addTax};
        const ordering::InvoiceLineAmounts a = ordering::invoiceLineAmounts(orderLine, gst, exempt);
        QTEST(a.unitChar, "unitChar");
        QTEST(a.lineAmt, "lineAmt");
        // NETAMT has no column in the table because it has to equal the line amount in every row.
        QCOMPARE(a.netAmt, a.lineAmt);
        QTEST(a.gst, "gst");
    }

    // Generates one invoice and follows it into its three tables: header, lines and debtor row.
    // They are tied together by the key "501-SMITH-1", made of invoice number, customer and
    // company. A second attempt with the same request must then be refused.
    void theInvoiceHeaderLinesAndDebtorRowCarryTheOrder()
    {
        ClientOrderFixture app;
        // The next invoice takes the counter plus one, hence the 501 expected below.
        app.update("LQCNTRL", "COYCODE = 1", {}, {{"LASTINV", 500.0}});
        // One line names its item by bar code and the other names no item at all. Together they
        // come to 2 x 11.50 + 4.60 = 27.60.
        app.clientOrder(QStringLiteral("1240"),
                        {{"9400000000017", 2, 11.50, "ACME"}, {"NOSUCH", 1, 4.60, ""}});
        // The unit is changed from the fixture's "EA" so that a unit read from the item can be
        // told from the "EA" given to the line without an item.
        app.update("MATERIALS", "MATCODE = 'HAMMER'", {}, {{"UNITS", "BOX"}});
        ordering::OrderInvoiceRequest r;
        r.coyCode = 1;
        r.cliCode = QStringLiteral("SMITH");
        r.orderNo = QStringLiteral("1240");
        r.billDate = QDate(2026, 3, 10);
        r.dueDate = QDate(2026, 4, 9);
        r.desc = QStringLiteral("Invoice for order number : 1240");
        r.purchaseOrder = QStringLiteral("PO-77");
        r.gst = ordering::readOrderGst(app.database(), 1);
        // The amounts below hold only for these settings, so they are confirmed before the invoice
        // is made.
        QVERIFY(r.gst.enabled && r.gst.inclusive && !r.gst.addTax);
        const ordering::OrderInvoiceResult made = ordering::generateOrderInvoice(app.database(), r);
        QVERIFY2(made.outcome, qPrintable(made.outcome.text()));
        QCOMPARE(made.invoiceNo, QStringLiteral("501"));
        QCOMPARE(app.value("LQCNTRL", "LASTINV", "COYCODE = 1").toDouble(), 501.0);

        const QVariantMap h = app.rows("LQINVOICE").value(0);
        QCOMPARE(h.value("INVOICENO").toString(), QStringLiteral("501"));
        QCOMPARE(h.value("CLICODE").toString(), QStringLiteral("SMITH"));
        QCOMPARE(h.value("INVCLICOY").toString(), QStringLiteral("501-SMITH-1"));
        QCOMPARE(h.value("CLIENTCOY").toString(), QStringLiteral("SMITH-1"));
        // The invoice keeps the order number in ACCTNO, which links it back to the order.
        QCOMPARE(h.value("ACCTNO").toString(), QStringLiteral("1240"));
        QCOMPARE(h.value("HASDETAILS").toInt(), 1);
        QCOMPARE(h.value("CLIJOBNO").toString(), QStringLiteral("PO-77"));
        QCOMPARE(h.value("COYCODE").toString(), QStringLiteral("1"));
        QCOMPARE(h.value("DESC").toString(), QStringLiteral("Invoice for order number : 1240"));
        QCOMPARE(h.value("INVDATE").toDate(), QDate(2026, 3, 10));
        QCOMPARE(h.value("DUEDATE").toDate(), QDate(2026, 4, 9));
        QCOMPARE(h.value("GSTCALC").toInt(), 0);
        QCOMPARE(h.value("ZERORATED").toInt(), 0);
        QCOMPARE(h.value("INVAMOUNT").toDouble(), 27.60);
        // The header's GST is the sum of the lines': 3.00 on 23.00 and 0.60 on 4.60.
        QCOMPARE(h.value("INVGST").toDouble(), 3.60);
        QCOMPARE(h.value("STATUS").toString(), QString());

        const QList<QVariantMap> lines = app.rows("INVDETAIL", "INVCLICOY = ?", {"501-SMITH-1"});
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0].value("INVLINENUM").toInt(), 1);
        QCOMPARE(lines[0].value("INVNUM").toString(), QStringLiteral("501"));
        QCOMPARE(lines[0].value("CLICODE").toString(), QStringLiteral("SMITH"));
        QCOMPARE(lines[0].value("COYCODE").toDouble(), 1.0);
        QCOMPARE(lines[0].value("LINEDESC").toString(), QStringLiteral("Claw hammer"));  // found by its bar code
        QCOMPARE(lines[0].value("STOCKNO").toString(), QStringLiteral("9400000000017"));
        QCOMPARE(lines[0].value("LINEITEM").toString(), QStringLiteral("BOX"));
        QCOMPARE(lines[0].value("LINEUNITS").toDouble(), 2.0);
        QCOMPARE(lines[0].value("UNITCHAR").toDouble(), 11.50);
        QCOMPARE(lines[0].value("LINEAMT").toDouble(), 23.00);
        QCOMPARE(lines[0].value("LINEGST").toDouble(), 3.00);
        QCOMPARE(lines[0].value("LINEDISC").toDouble(), 0.0);
        QCOMPARE(lines[1].value("INVLINENUM").toInt(), 2);
        // A code no item has: the order line's own description, each.
        QCOMPARE(lines[1].value("LINEDESC").toString(), QStringLiteral("Line of NOSUCH"));
        QCOMPARE(lines[1].value("LINEITEM").toString(), QStringLiteral("EA"));
        QCOMPARE(lines[1].value("LINEGST").toDouble(), 0.60);

        const QVariantMap d = app.rows("DEBTORS").value(0);
        QCOMPARE(d.value("INVOICENO").toDouble(), 501.0);
        QCOMPARE(d.value("CLICODE").toString(), QStringLiteral("SMITH"));
        QCOMPARE(d.value("ACCTNO").toString(), QStringLiteral("1240"));
        QCOMPARE(d.value("INVCLILNK").toString(), QStringLiteral("501-SMITH-1"));
        QCOMPARE(d.value("CLIENTCOY").toString(), QStringLiteral("SMITH-1"));
        QCOMPARE(d.value("COYCODE").toString(), QStringLiteral("1"));
        QCOMPARE(d.value("ENTRYDATE").toDate(), QDate(2026, 3, 10));
        QCOMPARE(d.value("DUEDATE").toDate(), QDate(2026, 4, 9));
        QCOMPARE(d.value("AMOUNT").toDouble(), 27.60);
        QCOMPARE(d.value("GSTAMOUNT").toDouble(), 3.60);
        // The amount without GST: 27.60 - 3.60.
        QCOMPARE(d.value("MINUSGST").toDouble(), 24.00);
        QCOMPARE(d.value("HASNOTES").toInt(), 0);
        data::DebtorAmounts owed;
        // Only the amount is filled in, with nothing paid or credited, so the whole invoice is
        // still owing.
        owed.amount = d.value("AMOUNT").toDouble();
        QCOMPARE(data::amountOwing(owed), 27.60);
        // The generator moves no stock.
        QCOMPARE(app.onHand("HAMMER"), 10.0);

        QVERIFY(ordering::clientOrderInvoiced(app.database(), 1, QStringLiteral("1240")));
        // The same order number in company 2 must not count as invoiced.
        QVERIFY(!ordering::clientOrderInvoiced(app.database(), 2, QStringLiteral("1240")));
        // The refusal comes before a number is taken, so the counter stays at 501.
        const ordering::OrderInvoiceResult again = ordering::generateOrderInvoice(app.database(), r);
        QCOMPARE(again.outcome.message, QStringLiteral("An invoice has already been generated!"));
        QCOMPARE(app.count("LQINVOICE"), 1);
        QCOMPARE(app.value("LQCNTRL", "LASTINV", "COYCODE = 1").toDouble(), 501.0);
    }

    // The fixed line of 2 at 11.50 is invoiced under each setting, always with exclusive pricing.
    // ZERORATED is expected only for an exempt invoice; switching GST off also gives no GST but
    // leaves that mark at 0.
    void theHeaderTotalsFollowTaxExemptAndGstSettings_data()
    {
        QTest::addColumn<int>("gstEnabled");
        QTest::addColumn<bool>("exempt");
        QTest::addColumn<int>("zeroRated");
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("gst");
        QTest::newRow("tax exempt") << 1 << true << 1 << 23.00 << 0.0;
        QTest::newRow("GST not enabled") << 0 << false << 0 << 23.00 << 0.0;
        // The line is stored as 20.00 with 3.00 GST, and the invoice total puts them together
        // again as 23.00.
        QTest::newRow("exclusive") << 1 << false << 0 << 23.00 << 3.00;
    }
    void theHeaderTotalsFollowTaxExemptAndGstSettings()
    {
        QFETCH(int, gstEnabled);
        QFETCH(bool, exempt);
        ClientOrderFixture app;
        // Settings must be stored before the request is built, because readOrderGst() fills the
        // request from the company's row.
        app.update("LQCNTRL", "COYCODE = 1", {}, {{"GSTENABLED", gstEnabled}, {"GSTEXCL", 1}});
        app.clientOrder(QStringLiteral("1240"), {{"HAMMER", 2, 11.50, "ACME"}});
        ordering::OrderInvoiceRequest r{1, QStringLiteral("SMITH"), QStringLiteral("1240"), QDate(2026, 3, 10),
                                        QDate(2026, 4, 9), QStringLiteral("Invoice"), QString(), exempt,
                                        ordering::readOrderGst(app.database(), 1)};
        QVERIFY(ordering::generateOrderInvoice(app.database(), r).outcome);
        const QVariantMap h = app.rows("LQINVOICE").value(0);
        QTEST(h.value("ZERORATED").toInt(), "zeroRated");
        QTEST(h.value("INVAMOUNT").toDouble(), "amount");
        QTEST(h.value("INVGST").toDouble(), "gst");
        QTEST(app.value("DEBTORS", "AMOUNT").toDouble(), "amount");
        QTEST(app.value("DEBTORS", "GSTAMOUNT").toDouble(), "gst");
        // There is a single line, so its GST must equal the GST of the header and of the debtor
        // row.
        QTEST(app.value("INVDETAIL", "LINEGST").toDouble(), "gst");
    }

    // Separates two kinds of failure. A request refused at the start takes no invoice number,
    // while one that fails during writing uses its number up, although the header, lines and
    // debtor row are all withdrawn.
    void aFailedGenerationUsesItsNumberAndLeavesNoPartOfTheInvoice()
    {
        ClientOrderFixture app;
        app.clientOrder(QStringLiteral("1240"), {{"HAMMER", 2, 11.50, "ACME"}, {"SAW01", 1, 30.0, "BOLTCO"}});
        app.clientOrder(QStringLiteral("1241"), {});
        ordering::OrderInvoiceRequest r{1, QStringLiteral("SMITH"), QStringLiteral("1241"), QDate(2026, 3, 10),
                                        QDate(2026, 4, 9), QStringLiteral("Invoice"), QString(), false,
                                        ordering::readOrderGst(app.database(), 1)};
        // An order without lines is not invoiced, and takes no number.
        QCOMPARE(ordering::generateOrderInvoice(app.database(), r).outcome.message,
                 QStringLiteral("This order has no lines to invoice."));
        QCOMPARE(app.value("LQCNTRL", "LASTINV", "COYCODE = 1").toDouble(), 0.0);

        r.orderNo = QStringLiteral("1240");
        // Only the debtor row is refused. The header and line counts below therefore show whether
        // the rest of the invoice was withdrawn with it.
        QVERIFY(tvtest::refuseWrites(app.database(), QStringLiteral("BEFORE INSERT ON DEBTORS"), QStringLiteral("debtors locked")));
        // The same request is tried twice to show that each failure uses a new number, first 1 and
        // then 2.
        for (const char *expected : {"1", "2"}) {
            const ordering::OrderInvoiceResult failed = ordering::generateOrderInvoice(app.database(), r);
            QVERIFY(!failed.outcome);
            QCOMPARE(failed.outcome.message, QStringLiteral("Whoops, something went wrong. Try again."));
            QCOMPARE(failed.invoiceNo, QString::fromLatin1(expected));
        }
        QCOMPARE(app.value("LQCNTRL", "LASTINV", "COYCODE = 1").toDouble(), 2.0);
        QCOMPARE(app.count("LQINVOICE"), 0);
        QCOMPARE(app.count("INVDETAIL"), 0);
        // The failed attempts must not mark the order as invoiced, or the retry below would be
        // refused.
        QVERIFY(!ordering::clientOrderInvoiced(app.database(), 1, QStringLiteral("1240")));

        QVERIFY(tvtest::allowWrites(app.database(), QStringLiteral("DEBTORS")));
        const ordering::OrderInvoiceResult made = ordering::generateOrderInvoice(app.database(), r);
        QVERIFY(made.outcome);
        // The numbers 1 and 2 stay unused, so the first invoice that succeeds is 3.
        QCOMPARE(made.invoiceNo, QStringLiteral("3"));
        QCOMPARE(app.count("LQINVOICE"), 1);
        QCOMPARE(app.count("INVDETAIL"), 2);
        QCOMPARE(app.count("DEBTORS"), 1);
    }

    // ---- consolidation

    void twoClientOrdersOfOneItemBecomeOneLine()
    {
        ClientOrderFixture app;
        app.clientOrder(QStringLiteral("1240"), {{"HAMMER", 3, 10.0, "ACME"}});
        app.clientOrder(QStringLiteral("1241"), {{"HAMMER", 2, 10.0, "ACME"}});
        QVERIFY(ordering::hasOpenClientLines(app.database(), 1, QStringLiteral("ACME")));
        QVERIFY(!ordering::hasOpenClientLines(app.database(), 1, QStringLiteral("BOLTCO")));
        const ordering::ConsolidationResult run =
            ordering::consolidateClientOrders(app.database(), 1, QStringLiteral("ACME"), QDate(2026, 3, 10));
        QVERIFY2(run.outcome, qPrintable(run.outcome.text()));
        // The number follows the stock counter, which the fixture sets to 1234, and the counter
        // moves on with it.
        QCOMPARE(run.orderNo, QStringLiteral("1235"));
        // 3 x 10.0 from the first order and 2 x 10.0 from the second.
        QCOMPARE(run.total, 50.0);
        QCOMPARE(app.lastStockOrder(), 1235.0);
        const QVariantMap o = app.rows("STKORDER", "ORDERNO = '1235'").value(0);
        QCOMPARE(o.value("DESC").toString(), QStringLiteral("Consolidated supplier order."));
        QCOMPARE(o.value("SUPPCODE").toString(), QStringLiteral("ACME"));
        QCOMPARE(o.value("ORDSUPNO").toString(), QStringLiteral("1235-ACME"));
        QCOMPARE(o.value("ORDCOYNO").toString(), QStringLiteral("1235-1"));
        QCOMPARE(o.value("COYCODE").toString(), QStringLiteral("1"));
        QCOMPARE(o.value("CLICODE").toString(), QString());
        QCOMPARE(o.value("ORDDATE").toDate(), QDate(2026, 3, 10));
        // The due date is 30 days after the run's date.
        QCOMPARE(o.value("DUEDATE").toDate(), QDate(2026, 4, 9));
        QCOMPARE(o.value("ORDAMOUNT").toDouble(), 50.0);
        QCOMPARE(o.value("SENT").toInt(), 0);
        QCOMPARE(o.value("STATUS").toInt(), 0);
        const QList<QVariantMap> lines = app.rows("ORDDETAIL", "ORDNOCOY = '1235-1'");
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines[0].value("STOCKNO").toString(), QStringLiteral("HAMMER"));
        // The units are added up, 3 + 2, while the unit price stays 10.0.
        QCOMPARE(lines[0].value("LINEUNITS").toDouble(), 5.0);
        QCOMPARE(lines[0].value("LINEAMT").toDouble(), 50.0);
        QCOMPARE(lines[0].value("NETAMT").toDouble(), 10.0);
        QCOMPARE(lines[0].value("UNITCHAR").toDouble(), 12.0);
        QCOMPARE(lines[0].value("LINEITEM").toString(), QStringLiteral("S"));
        QCOMPARE(lines[0].value("ORDNUM").toString(), QStringLiteral("1235"));
        // The source lines are kept and marked "P", which stops a later run from ordering them
        // again.
        QCOMPARE(app.count("ORDDETAIL", "ORDNUM IN ('1240', '1241') AND LINEITEM = 'P'"), 2);
        // Each order had just this one line, so nothing is open in it and it becomes placed.
        QCOMPARE(app.count("STKORDER", "ORDERNO IN ('1240', '1241') AND SENT = 1"), 2);
        QVERIFY(!ordering::hasOpenClientLines(app.database(), 1, QStringLiteral("ACME")));
    }

    // Sets up three orders with HAMMER lines, of which only one may be picked up, then runs one
    // supplier after the other. A client order with lines of two suppliers must stay unplaced
    // until the second run.
    void anOrderOfTwoSuppliersIsPlacedWhenBothAreConsolidated()
    {
        ClientOrderFixture app;
        app.clientOrder(QStringLiteral("1240"), {{"HAMMER", 1, 25.0, "ACME"}, {"SAW01", 2, 40.0, "BOLTCO"}});
        app.clientOrder(QStringLiteral("1241"), {{"HAMMER", 4, 25.0, "ACME"}}, 1);  // ticked "Placed" by the user
        app.order(QStringLiteral("1230"), QStringLiteral("ACME"), {{"HAMMER", 9, 0, 90.0}});
        // order() marks its lines "S". Emptying the mark leaves the header's supplier code as the
        // thing that tells this line from an open client line.
        app.update("ORDDETAIL", "ORDNUM = '1230'", {}, {{"LINEITEM", ""}});  // a supplier order's line is never copied
        const ordering::ConsolidationResult acme =
            ordering::consolidateClientOrders(app.database(), 1, QStringLiteral("ACME"), QDate(2026, 3, 10));
        QVERIFY(acme.outcome);
        // Only order 1240 counts: 1 x 25.0. Including 1241 would add 100.0, and including supplier
        // order 1230 would add its 90.0.
        QCOMPARE(acme.total, 25.0);
        QCOMPARE(app.count("ORDDETAIL", "ORDNOCOY = ?", {acme.orderNo + "-1"}), 1);
        // The SAW01 line for BOLTCO is still open, so the order is not yet placed.
        QCOMPARE(app.value("STKORDER", "SENT", "ORDERNO = '1240'").toInt(), 0);
        QCOMPARE(app.value("ORDDETAIL", "LINEITEM", "ORDNUM = '1241'").toString(), QString());
        // Lines with an empty mark remain in 1241 and 1230, but neither order qualifies, so
        // nothing is open for ACME.
        QVERIFY(!ordering::hasOpenClientLines(app.database(), 1, QStringLiteral("ACME")));

        const ordering::ConsolidationResult bolt =
            ordering::consolidateClientOrders(app.database(), 1, QStringLiteral("BOLTCO"), QDate(2026, 3, 10));
        QVERIFY(bolt.outcome);
        QCOMPARE(bolt.total, 80.0);  // this run's lines only
        QCOMPARE(app.value("STKORDER", "ORDAMOUNT", "ORDERNO = ?", {bolt.orderNo}).toDouble(), 80.0);
        // This run took the last open line of 1240, so the order is now placed.
        QCOMPARE(app.value("STKORDER", "SENT", "ORDERNO = '1240'").toInt(), 1);
        // Nothing left: a run refuses and takes no number.
        const double counter = app.lastStockOrder();
        QVERIFY(!ordering::consolidateClientOrders(app.database(), 1, QStringLiteral("BOLTCO"), QDate(2026, 3, 10)).outcome);
        QCOMPARE(app.lastStockOrder(), counter);
    }

    // Refuses the write of the order value, so the run fails at a point where it needs to update a
    // header and not merely insert one. New rows, line marks and the counter must all be as
    // before.
    void aFailedRunLeavesNothingBehind()
    {
        ClientOrderFixture app;
        app.clientOrder(QStringLiteral("1240"), {{"HAMMER", 3, 10.0, "ACME"}});
        QVERIFY(tvtest::refuseWrites(app.database(), QStringLiteral("BEFORE UPDATE OF ORDAMOUNT ON STKORDER"), QStringLiteral("locked")));
        const ordering::ConsolidationResult run =
            ordering::consolidateClientOrders(app.database(), 1, QStringLiteral("ACME"), QDate(2026, 3, 10));
        QVERIFY(!run.outcome);
        // The outcome carries a database error here, which shows that the run failed on the
        // refused write.
        QVERIFY(run.outcome.error.isSet());
        // The one order and the one line left are the client's own.
        QCOMPARE(app.count("STKORDER"), 1);
        QCOMPARE(app.count("ORDDETAIL"), 1);
        QCOMPARE(app.value("ORDDETAIL", "LINEITEM").toString(), QString());
        // The stock counter goes back as well, unlike the invoice counter, which keeps the number
        // of a failed attempt.
        QCOMPARE(app.lastStockOrder(), 1234.0);
        QVERIFY(ordering::hasOpenClientLines(app.database(), 1, QStringLiteral("ACME")));
    }

    // Pairs each query with the index its plan must name. The SQL is written out with literal
    // values, so it has to be kept in step by hand with the reads it stands for.
    void theFrequentReadsGoThroughTheirTags_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("index");
        QTest::newRow("whether an order is invoiced")
            << "SELECT 1 AS FOUND FROM LQINVOICE WHERE COYCODE = '1' AND ACCTNO = '1240' LIMIT 1" << "LQINVOICE_COYACCTNO";
        // This query also sorts. The index must supply the rows in date order within company and
        // customer, otherwise a separate sorting step appears in the plan.
        QTest::newRow("a customer's client orders")
            << "SELECT * FROM STKORDER WHERE COYCODE = '1' AND CLICODE = 'SMITH' AND SUPPCODE = '' "
               "ORDER BY COYCODE, CLICODE, ORDDATE LIMIT 50"
            << "STKORDER_COYCLIDATE";
        // The named index serves the join from an order to its lines. The read of the order
        // headers is covered by the check that the plan contains no scan.
        QTest::newRow("a supplier's open client-order lines")
            << "SELECT 1 AS FOUND FROM STKORDER O JOIN ORDDETAIL D ON D.ORDNOCOY = O.ORDCOYNO WHERE O.COYCODE = '1' "
               "AND O.SENT = 0 AND O.SUPPCODE = '' AND D.SUPPCODE = 'ACME' AND D.LINEITEM = '' LIMIT 1"
            << "ORDDETAIL_ORDNOCOY";
    }
    // Checks the database's query plan as text, so it measures no time and needs no large tables.
    void theFrequentReadsGoThroughTheirTags()
    {
        QFETCH(QString, sql);
        QFETCH(QString, index);
        ClientOrderFixture app;
        const QString plan = tvtest::queryPlan(app.database(), sql).join(QLatin1Char(' '));
        QVERIFY2(plan.contains(index), qPrintable(plan));
        // TEMP B-TREE in a SQLite plan means rows are collected and sorted separately; SCAN means
        // a whole table or index is read instead of being searched by key. Finding the index name
        // alone would not rule out either.
        QVERIFY2(!plan.contains(QLatin1String("TEMP B-TREE")), qPrintable(plan));
        QVERIFY2(!plan.contains(QLatin1String("SCAN")), qPrintable(plan));
    }
};

TV_TEST_CLASS(TestClientOrderPosting)
#include "tst_clientorderposting.moc"
