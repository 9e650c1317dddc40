// Saving an invoice line, read back from every table it writes: the row by the amount rules of
// each GST mode, the stock of its item and of a package's components on add and on edit, the
// header's totals for every sign of the amounts, a billed line, the line number, what another
// desktop posted meanwhile, an item that is gone, refusals, and nothing written when the engine
// fails anywhere in the unit.

#include "AppDatabase.h"
#include "Desktops.h"
#include "InvoiceFixture.h"
#include "RefusedWrites.h"
#include "StatementLog.h"
#include "TestMain.h"

#include "invoicing/InvoiceLineSave.h"
#include "invoicing/InvoicePosting.h"
#include "invoicing/InvoiceRecords.h"

#include <QTest>

#include <limits>

using invtest::Invoice;
using invtest::Line;
using invtest::stockOf;
using tvtest::AppDatabase;

namespace {

// Invoice 1001 of SMITH showing 200.00 with 26.09 GST.
Invoice startingInvoice(int coy = 1)
{
    // Header expectations in the tests start from these two totals: a 23.00 line with 3.00 GST
    // gives 223.00 and 29.09, a -115.00 line with -15.00 GST gives 85.00 and 11.09. Changing
    // either figure here means reworking those sums.
    Invoice inv;
    inv.coy = coy;
    inv.amount = 200.0;
    inv.gst = 26.09;
    inv.hasDetails = true;
    return inv;
}

// A row as an editor makes it from what its boxes show.
invoicing::InvoiceLineRow shownRow(const invoicing::LineTax &tax, const QString &matCode, double price, double units,
                                   double charge, double gst)
{
    // Members not set here keep their defaults, which make the row a new line. A test that edits
    // has to set adding to false and lineRecNo to the stored row itself, and do so again whenever
    // it builds the row afresh.
    invoicing::InvoiceLineRow row;
    row.desc = QStringLiteral("A line");
    row.stockNo = matCode;
    // Whether there is a stock code also decides how the amounts are worked out below, so this
    // must be set before lineRowAmounts is called.
    row.stockLine = !matCode.isEmpty();
    row.units = units;
    row.unitOfMeasure = QStringLiteral("each");
    // Turns what the boxes show into what the row stores. In a company whose prices exclude GST, a
    // stock line shown as 11.50 each, 23.00 with 3.00 tax, becomes 10.00 each and 20.00, still
    // with 3.00 tax.
    const invoicing::RowAmounts a = invoicing::lineRowAmounts(tax, row.stockLine, price, charge, gst);
    row.unitChar = a.unitChar;
    row.lineAmt = a.lineAmt;
    row.lineGst = a.lineGst;
    return row;
}

// Saves under the invoice's own company and key. The window's idea of the invoice is not passed
// on, so whatever else the save needs to know about it has to come from the database.
invoicing::LineSave save(AppDatabase &app, const Invoice &inv, const invoicing::InvoiceLineRow &row)
{
    return invoicing::saveInvoiceLine(app.database(), inv.coy, inv.key(), row);
}

double num(const QVariant &v) { return v.toDouble(); }

// Called once the companies and the invoice are in place, so that the refusal meets the save under
// test and not the set-up.
void failOn(AppDatabase &app, const QString &when, const QString &table)
{
    QVERIFY(tvtest::refuseWrites(app.database(), when, table, QStringLiteral("the disk is full")));
}

}  // namespace

class TestInvoiceLineSave : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // ---- the amount rules, row by row

    void aNewLineByTheCompanysGstMode_data()
    {
        // The first nine columns are input and the last six are expected results. Values are
        // streamed into a row in the order the columns are added, so a new column needs a value at
        // the same place in every row below.
        QTest::addColumn<int>("coy");           // 1 prices include GST, 2 they exclude it
        QTest::addColumn<bool>("gstOff");
        QTest::addColumn<bool>("addTax");
        QTest::addColumn<bool>("zeroRated");
        QTest::addColumn<QString>("code");      // empty: a free line
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("units");
        QTest::addColumn<double>("charge");
        QTest::addColumn<double>("tax");
        // From here on the columns are read by name through QTEST in the test body, which is why
        // they have no QFETCH there.
        QTest::addColumn<double>("unitChar");
        QTest::addColumn<double>("lineAmt");
        QTest::addColumn<double>("lineGst");
        QTest::addColumn<double>("invAmount");
        QTest::addColumn<double>("invGst");
        QTest::addColumn<double>("boltOnHand");

        // The charge of 23.00 already holds its 3.00 GST, so it is stored as shown. The header
        // goes from 200.00 to 223.00 and from 26.09 to 29.09, and two bolts leave the ten on hand.
        QTest::newRow("inclusive, stock") << 1 << false << false << false << "BOLT" << 11.50 << 2.0 << 23.00 << 3.00
                                          << 11.50 << 23.00 << 3.00 << 223.00 << 29.09 << 8.0;
        // With tax added, the price box holds the figure before GST: 2 at 10.00 is 20.00, and 3.00
        // tax makes the 23.00 charged. The unit price stays at 10.00 while the line amount
        // includes the tax.
        QTest::newRow("inclusive, stock, tax added") << 1 << false << true << false << "BOLT" << 10.00 << 2.0 << 23.00
                                                     << 3.00 << 10.00 << 23.00 << 3.00 << 223.00 << 29.09 << 8.0;
        // A free line has no item to move, so the bolts stay at 10 even though it has 2 units.
        QTest::newRow("inclusive, free") << 1 << false << false << false << "" << 57.50 << 2.0 << 115.00 << 15.00
                                         << 57.50 << 115.00 << 15.00 << 315.00 << 41.09 << 10.0;
        // The row is stored without GST, 23.00 less 3.00 being 20.00 and 11.50 becoming 10.00 a
        // unit, yet the header still rises by the full 23.00 because the tax is added back for the
        // total.
        QTest::newRow("exclusive, stock") << 2 << false << false << false << "BOLT" << 11.50 << 2.0 << 23.00 << 3.00
                                          << 10.00 << 20.00 << 3.00 << 223.00 << 29.09 << 8.0;
        // The price is already without GST here, so it is stored as 10.00 unchanged; just the
        // charge has its 3.00 taken off.
        QTest::newRow("exclusive, stock, tax added") << 2 << false << true << false << "BOLT" << 10.00 << 2.0 << 23.00
                                                     << 3.00 << 10.00 << 20.00 << 3.00 << 223.00 << 29.09 << 8.0;
        // Unlike a stock line, a free line in an exclusive company shows its charge before GST.
        // The 100.00 is stored as it is, and the header rises by 100.00 plus 15.00 to 315.00.
        QTest::newRow("exclusive, free") << 2 << false << false << false << "" << 50.00 << 2.0 << 100.00 << 15.00
                                         << 50.00 << 100.00 << 15.00 << 315.00 << 41.09 << 10.0;
        QTest::newRow("GST off, stock") << 1 << true << false << false << "BOLT" << 11.50 << 2.0 << 23.00 << 0.0
                                        << 11.50 << 23.00 << 0.0 << 223.00 << 26.09 << 8.0;
        // The 1.30 left in the tax box must not reach the books: the line stores 0.00 tax, the
        // header's GST stays at 26.09 and its amount rises by 10.00, not 11.30.
        QTest::newRow("GST off, a tax box left with a figure") << 2 << true << false << false << "" << 10.00 << 1.0
                                                               << 10.00 << 1.30 << 10.00 << 10.00 << 0.0 << 210.00
                                                               << 26.09 << 10.0;
        QTest::newRow("zero-rated, inclusive") << 1 << false << false << true << "BOLT" << 11.50 << 2.0 << 23.00 << 0.0
                                               << 11.50 << 23.00 << 0.0 << 223.00 << 26.09 << 8.0;
        // With no tax in the price there is nothing to take off, so 11.50 and 23.00 are stored
        // whole, where the taxed row of the same company stores 10.00 and 20.00.
        QTest::newRow("zero-rated, exclusive") << 2 << false << false << true << "BOLT" << 11.50 << 2.0 << 23.00
                                               << 0.0 << 11.50 << 23.00 << 0.0 << 223.00 << 26.09 << 8.0;
        // The sign of a credit sits on the units, the amount and the tax, while the unit price
        // stays positive. Taking -2 units off the stock puts two bolts back: 10 becomes 12.
        QTest::newRow("inclusive, credit line") << 1 << false << false << false << "BOLT" << 57.50 << -2.0 << -115.00
                                                << -15.00 << 57.50 << -115.00 << -15.00 << 85.00 << 11.09 << 12.0;
        // Taking the tax off keeps the sign: -23.00 less -3.00 is -20.00. The header then falls by
        // the whole 23.00 to 177.00, and its GST by 3.00 to 23.09.
        QTest::newRow("exclusive, credit stock line") << 2 << false << false << false << "BOLT" << 11.50 << -2.0
                                                      << -23.00 << -3.00 << 10.00 << -20.00 << -3.00 << 177.00
                                                      << 23.09 << 12.0;
        QTest::newRow("a code that names no item") << 1 << false << false << false << "" << 5.00 << 1.0 << 5.00
                                                   << 0.65 << 5.00 << 5.00 << 0.65 << 205.00 << 26.74 << 10.0;
    }
    void aNewLineByTheCompanysGstMode()
    {
        QFETCH(int, coy);
        QFETCH(bool, gstOff);
        QFETCH(bool, addTax);
        QFETCH(bool, zeroRated);
        QFETCH(QString, code);
        QFETCH(double, price);
        QFETCH(double, units);
        QFETCH(double, charge);
        QFETCH(double, tax);
        AppDatabase app;
        invtest::seedCompanies(app);
        // The company must be changed before readInvoiceCompany reads it below, since the tax
        // terms are built from that reading and would otherwise still charge GST.
        if (gstOff)
            app.setCompany({{"GSTENABLED", 0}}, coy);
        const Invoice inv = startingInvoice(coy);
        invtest::addInvoice(app, inv);
        const invoicing::LineTax lineTax =
            invoicing::LineTax::of(invoicing::readInvoiceCompany(app.database(), coy), addTax, zeroRated);
        invoicing::InvoiceLineRow row = shownRow(lineTax, code, price, units, charge, tax);
        row.discount = 0.0;

        const invoicing::LineSave saved = save(app, inv, row);
        QVERIFY2(saved.outcome.ok, qPrintable(saved.outcome.text()));
        // A free line must not raise this flag either: having no item is different from having an
        // item that could not be found.
        QVERIFY(!saved.stockNotUpdated);

        const auto lines = app.rows("INVDETAIL");
        QCOMPARE(lines.size(), 1);
        const QVariantMap l = lines.front();
        // The invoice has no lines yet, so numbering starts at 1.
        QCOMPARE(l["INVLINENUM"].toDouble(), 1.0);
        QCOMPARE(l["INVNUM"].toString(), QStringLiteral("1001"));
        QCOMPARE(l["CLICODE"].toString(), QStringLiteral("SMITH"));
        QCOMPARE(l["INVCLICOY"].toString(), inv.key());
        QCOMPARE(l["COYCODE"].toDouble(), double(coy));
        QCOMPARE(l["DETTYPE"].toString(), QString());
        QCOMPARE(l["STOCKNO"].toString(), code);
        QCOMPARE(l["LINEDESC"].toString(), QStringLiteral("A line"));
        QCOMPARE(l["LINEITEM"].toString(), QStringLiteral("each"));
        QCOMPARE(l["LINEUNITS"].toDouble(), units);
        // QTEST compares with the named column of the current data row, here the unit price after
        // conversion and not the price that was typed.
        QTEST(l["UNITCHAR"].toDouble(), "unitChar");
        QTEST(l["LINEAMT"].toDouble(), "lineAmt");
        // The net amount follows the line amount for these rows. A labour line, which turns
        // writesNetAmt off, is the case where the two differ.
        QTEST(l["NETAMT"].toDouble(), "lineAmt");
        QTEST(l["LINEGST"].toDouble(), "lineGst");
        QCOMPARE(l["LINEDISC"].toDouble(), 0.0);
        QCOMPARE(l["CLIJOBNO"].toString(), QString());
        QCOMPARE(l["CLIJOBCOY"].toString(), QString());
        // The save hands back the record number of the row it wrote. The editing tests depend on
        // this, as they put it into lineRecNo to reach the same line again.
        QCOMPARE(saved.outcome.recNo, invtest::recNoOf(app, "INVDETAIL"));

        QTEST(num(invtest::header(app, inv, "INVAMOUNT")), "invAmount");
        QTEST(num(invtest::header(app, inv, "INVGST")), "invGst");
        QCOMPARE(invtest::header(app, inv, "HASDETAILS").toInt(), 1);
        // The first figure of stockOf is the quantity on hand, read for the company under test
        // because both companies have a BOLT of their own.
        QTEST(stockOf(app, "BOLT", coy).first, "boltOnHand");
        // The debtor row is the invoice window's to refresh afterwards.
        QCOMPARE(num(invtest::debtor(app, inv, "AMOUNT")), 200.0);
    }

    // ---- stock on add and on edit

    void editingALineMovesTheDifference()
    {
        AppDatabase app;
        invtest::seedCompanies(app);
        const Invoice inv = startingInvoice();
        invtest::addInvoice(app, inv);
        const invoicing::LineTax tax = invoicing::LineTax::of(invoicing::readInvoiceCompany(app.database(), 1), false, false);
        // Three at 38.33 come to 114.99, but the charge is 115.00. The header is expected to reach
        // 315.00, so the total must come from the line's charge and not from units times price.
        invoicing::InvoiceLineRow row = shownRow(tax, "BOLT", 38.33, 3.0, 115.00, 15.00);
        const invoicing::LineSave added = save(app, inv, row);
        QVERIFY(added.outcome.ok);
        // BOLT starts at 10 and 4. Whatever leaves the first figure is added to the second, so 3
        // units give 7 and 7.
        QCOMPARE(stockOf(app, "BOLT"), std::make_pair(7.0, 7.0));
        QCOMPARE(num(invtest::header(app, inv, "INVAMOUNT")), 315.0);
        QCOMPARE(num(invtest::header(app, inv, "INVGST")), 41.09);

        // The same row is now an edit: without adding set to false it would be stored as a second
        // line, and lineRecNo says which stored line it replaces.
        row.adding = false;
        row.lineRecNo = added.outcome.recNo;
        row.units = 5.0;
        QVERIFY(save(app, inv, row).outcome.ok);
        // Going from 3 units to 5 moves just the 2 extra, from 7 to 5. Taking the full 5 again
        // would leave 2. The next edit, from 5 to 2, gives 3 back and ends at 8.
        QCOMPARE(stockOf(app, "BOLT"), std::make_pair(5.0, 9.0));
        row.units = 2.0;
        QVERIFY(save(app, inv, row).outcome.ok);
        QCOMPARE(stockOf(app, "BOLT"), std::make_pair(8.0, 6.0));

        // Edited into a credit: the header takes the old line off and the new one on.
        row.lineAmt = -115.0;
        // The units stay at 2, so the stock does not move here. The header goes from 315.00 to
        // 200.00 when the old 115.00 comes off, then to 85.00 with the credit; its GST goes from
        // 41.09 to 26.09 to 11.09.
        row.lineGst = -15.0;
        QVERIFY(save(app, inv, row).outcome.ok);
        QCOMPARE(num(invtest::header(app, inv, "INVAMOUNT")), 85.0);
        QCOMPARE(num(invtest::header(app, inv, "INVGST")), 11.09);
        // Three edits later there is still one row, and it has kept its line number.
        QCOMPARE(app.count("INVDETAIL"), 1);
        QCOMPARE(app.value("INVDETAIL", "INVLINENUM").toDouble(), 1.0);
    }

    void aPackageMovesItsComponentsAndAnItemNotKeptInStockStays()
    {
        AppDatabase app;
        invtest::seedCompanies(app);
        const Invoice inv = startingInvoice();
        invtest::addInvoice(app, inv);
        const invoicing::LineTax tax = invoicing::LineTax::of(invoicing::readInvoiceCompany(app.database(), 1), false, false);
        invoicing::InvoiceLineRow kit = shownRow(tax, "KIT", 23.0, 3.0, 69.0, 9.0);
        const invoicing::LineSave saved = save(app, inv, kit);
        QVERIFY(saved.outcome.ok);
        // The package's own stock moves as well as its components'. One kit holds one nut and two
        // washers, so 3 kits take 3 from the 100 nuts and 6 from the 100 washers.
        QCOMPARE(stockOf(app, "KIT"), std::make_pair(17.0, 3.0));
        QCOMPARE(stockOf(app, "NUT"), std::make_pair(97.0, 3.0));
        QCOMPARE(stockOf(app, "WASHER"), std::make_pair(94.0, 6.0));

        // An edit moves the components too.
        kit.adding = false;
        kit.lineRecNo = saved.outcome.recNo;
        // From 3 kits to 1 gives two kits back: two nuts, 97 to 99, and four washers, 94 to 98.
        kit.units = 1.0;
        QVERIFY(save(app, inv, kit).outcome.ok);
        QCOMPARE(stockOf(app, "NUT"), std::make_pair(99.0, 1.0));
        QCOMPARE(stockOf(app, "WASHER"), std::make_pair(98.0, 2.0));

        const invoicing::LineSave paint = save(app, inv, shownRow(tax, "PAINT", 20.0, 2.0, 40.0, 5.22));
        QVERIFY(paint.outcome.ok);
        // An item not kept in stock is still on file, so leaving its quantity alone is a normal
        // result and must not be reported as stock that could not be updated.
        QVERIFY(!paint.stockNotUpdated);
        QCOMPARE(stockOf(app, "PAINT"), std::make_pair(5.0, 0.0));
        // The kit's line is in the table too, so the row is picked by the record number the save
        // returned.
        QCOMPARE(app.value("INVDETAIL", "STOCKNO", "rowid = ?", {paint.outcome.recNo}).toString(), QStringLiteral("PAINT"));
    }

    void anEditThatChangesTheItemGivesTheOldItemItsUnitsBack()
    {
        AppDatabase app;
        invtest::seedCompanies(app);
        const Invoice inv = startingInvoice();
        invtest::addInvoice(app, inv);
        const invoicing::LineTax tax = invoicing::LineTax::of(invoicing::readInvoiceCompany(app.database(), 1), false, false);
        invoicing::InvoiceLineRow row = shownRow(tax, "BOLT", 11.5, 2.0, 23.0, 3.0);
        const invoicing::LineSave saved = save(app, inv, row);
        QCOMPARE(stockOf(app, "BOLT"), std::make_pair(8.0, 6.0));
        // Building the row anew resets it to a new line, hence the two assignments that follow.
        // Without them this would add a KIT line and leave the bolts taken.
        row = shownRow(tax, "KIT", 23.0, 2.0, 46.0, 6.0);
        row.adding = false;
        row.lineRecNo = saved.outcome.recNo;
        QVERIFY(save(app, inv, row).outcome.ok);
        // The item stored on the line gets its 2 units back, 8 to 10, and the new item then gives
        // up its own 2, with four washers for the two kits.
        QCOMPARE(stockOf(app, "BOLT"), std::make_pair(10.0, 4.0));
        QCOMPARE(stockOf(app, "KIT"), std::make_pair(18.0, 2.0));
        QCOMPARE(stockOf(app, "WASHER"), std::make_pair(96.0, 4.0));

        // Made a free line: the item gets its units back and the line keeps no code.
        row = shownRow(tax, QString(), 23.0, 2.0, 46.0, 6.0);
        row.adding = false;
        row.lineRecNo = saved.outcome.recNo;
        QVERIFY(save(app, inv, row).outcome.ok);
        // The components come back along with the package itself, so the kit, its nuts and its
        // washers are all where they started.
        QCOMPARE(stockOf(app, "KIT"), std::make_pair(20.0, 0.0));
        QCOMPARE(stockOf(app, "NUT"), std::make_pair(100.0, 0.0));
        QCOMPARE(app.value("INVDETAIL", "STOCKNO").toString(), QString());
    }

    void anItemNoLongerOnFileLeavesTheLineSavedAndSaysSo()
    {
        AppDatabase app;
        invtest::seedCompanies(app);
        const Invoice inv = startingInvoice();
        invtest::addInvoice(app, inv);
        const invoicing::LineTax tax = invoicing::LineTax::of(invoicing::readInvoiceCompany(app.database(), 1), false, false);
        // The item goes after the invoice is set up and before the save, as when someone deletes
        // it while the editor still shows its code.
        app.database().exec(QStringLiteral("DELETE FROM MATERIALS WHERE MATCODE = 'BOLT'"));
        const invoicing::LineSave saved = save(app, inv, shownRow(tax, "BOLT", 11.5, 2.0, 23.0, 3.0));
        QVERIFY(saved.outcome.ok);
        // The outcome is a success and this flag stands beside it. A caller that looks at
        // outcome.ok alone would never tell the user that the stock was left as it was.
        QVERIFY(saved.stockNotUpdated);
        QCOMPARE(invoicing::stockNotUpdatedText(), QStringLiteral("Inventory not updated with new stock level for this item."));
        QCOMPARE(app.count("INVDETAIL"), 1);
        QCOMPARE(num(invtest::header(app, inv, "INVAMOUNT")), 223.0);
    }

    // ---- a billed line

    void aBilledLineChangesOnlyItsDescription()
    {
        AppDatabase app;
        invtest::seedCompanies(app);
        const Invoice inv = startingInvoice();
        invtest::addInvoice(app, inv);
        // addLine puts in the row alone: the header still shows 200.00 and BOLT still has 10 and 4
        // afterwards, as the checks at the end confirm. No earlier save has to be allowed for in
        // the sums.
        const qint64 line = invtest::addLine(app, inv, {1, "Coach bolts", "BOLT", {}, 3.0, 34.50, 4.50});
        const invoicing::LineTax tax = invoicing::LineTax::of(invoicing::readInvoiceCompany(app.database(), 1), false, false);
        // Units, price, charge and tax all differ from the stored line, so any of them slipping
        // through would show in the row, the header or the stock.
        invoicing::InvoiceLineRow row = shownRow(tax, "BOLT", 99.0, 9.0, 891.0, 116.22);
        row.adding = false;
        row.lineRecNo = line;
        row.billed = true;
        row.desc = QStringLiteral("Galvanised coach bolts");
        QVERIFY(save(app, inv, row).outcome.ok);
        const QVariantMap l = app.rows("INVDETAIL").front();
        QCOMPARE(l["LINEDESC"].toString(), QStringLiteral("Galvanised coach bolts"));
        QCOMPARE(l["LINEUNITS"].toDouble(), 3.0);
        QCOMPARE(l["LINEAMT"].toDouble(), 34.50);
        QCOMPARE(l["LINEGST"].toDouble(), 4.50);
        QCOMPARE(num(invtest::header(app, inv, "INVAMOUNT")), 200.0);
        QCOMPARE(num(invtest::header(app, inv, "INVGST")), 26.09);
        QCOMPARE(stockOf(app, "BOLT"), std::make_pair(10.0, 4.0));
    }

    // Payments recorded on another desktop after the window showed the invoice: no line is
    // added, and a line keeps what it charges (only its description changes), as the stored
    // debtor row says, not the window.
    void anInvoiceWithPaymentsKeepsWhatItsLinesCharge_data()
    {
        // Anything paid that is not zero counts, whatever its sign. A test for more than zero
        // would let the -20.00 row through.
        QTest::addColumn<double>("paid");
        QTest::newRow("paid") << 50.0;
        QTest::newRow("a reversal larger than the receipts") << -20.0;
    }
    void anInvoiceWithPaymentsKeepsWhatItsLinesCharge()
    {
        QFETCH(double, paid);
        AppDatabase app;
        invtest::seedCompanies(app);
        const Invoice inv = startingInvoice();
        invtest::addInvoice(app, inv);
        const qint64 line = invtest::addLine(app, inv, {1, "Coach bolts", "BOLT", {}, 3.0, 34.50, 4.50});
        // Only the stored debtor row learns of the payment. The inv object still describes an
        // unpaid invoice, so a refusal below can come from nowhere but the database.
        app.update("DEBTORS", "INVCLILNK = ?", {inv.key()}, {{"AMTPAID", paid}});
        const invoicing::LineTax tax = invoicing::LineTax::of(invoicing::readInvoiceCompany(app.database(), 1), false, false);

        invoicing::LineSave saved = save(app, inv, shownRow(tax, "BOLT", 11.5, 2.0, 23.0, 3.0));
        QVERIFY(!saved.outcome.ok);
        QCOMPARE(saved.outcome.text(), QStringLiteral("You cannot add to this invoice. Payments have already been made!"));
        QCOMPARE(saved.outcome.beeps, 1);
        QCOMPARE(app.count("INVDETAIL"), 1);

        // This edit would change 3 units at 34.50 to 2 at 23.00. It is refused with a text of its
        // own, different from the one for adding a line.
        invoicing::InvoiceLineRow edit = shownRow(tax, "BOLT", 11.5, 2.0, 23.0, 3.0);
        edit.adding = false;
        edit.lineRecNo = line;
        saved = save(app, inv, edit);
        QCOMPARE(saved.outcome.text(), invoicing::paymentsNoLineChangeText());
        QCOMPARE(app.value("INVDETAIL", "LINEUNITS").toDouble(), 3.0);
        QCOMPARE(num(invtest::header(app, inv, "INVAMOUNT")), 200.0);
        QCOMPARE(stockOf(app, "BOLT"), std::make_pair(10.0, 4.0));

        // What it charges as it stands, with a new description, is saved.
        edit.units = 3.0;
        edit.lineAmt = 34.50;
        edit.lineGst = 4.50;
        edit.desc = QStringLiteral("Galvanised coach bolts");
        QVERIFY(save(app, inv, edit).outcome.ok);
        QCOMPARE(app.value("INVDETAIL", "LINEDESC").toString(), QStringLiteral("Galvanised coach bolts"));
        QCOMPARE(num(invtest::header(app, inv, "INVAMOUNT")), 200.0);
    }

    // ---- line numbers, job lines

    void aNewLineTakesOneAboveTheHighestNumber()
    {
        AppDatabase app;
        invtest::seedCompanies(app);
        const Invoice inv = startingInvoice();
        invtest::addInvoice(app, inv);
        // The numbers are out of order on purpose: one above the last row added would be 4, and so
        // would one above the count of three. One above the highest is 6.
        for (int n : {1, 5, 3})
            invtest::addLine(app, inv, {n, "x", {}, {}, 1.0, 0.0, 0.0});
        Invoice other = inv;
        other.number = QStringLiteral("1002");
        invtest::addInvoice(app, other);
        invtest::addLine(app, other, {40, "x", {}, {}, 1.0, 0.0, 0.0});
        const invoicing::LineTax tax = invoicing::LineTax::of(invoicing::readInvoiceCompany(app.database(), 1), false, false);
        const invoicing::LineSave saved = save(app, inv, shownRow(tax, {}, 1.0, 1.0, 1.0, 0.13));
        QCOMPARE(app.value("INVDETAIL", "INVLINENUM", "rowid = ?", {saved.outcome.recNo}).toDouble(), 6.0);
    }

    void jobLinesCarryTheJobCardAndLabourLeavesNetAmountAlone()
    {
        AppDatabase app;
        invtest::seedCompanies(app);
        Invoice inv = startingInvoice(2);
        inv.orderNo = invtest::kJobNo;
        inv.jobKey = QStringLiteral("SMITH-1-2");
        invtest::addInvoice(app, inv);
        // Filled in by hand because shownRow makes stock and free lines; a labour line needs a
        // detail type, an employee code in stockNo and no net amount.
        invoicing::InvoiceLineRow row;
        row.detType = QStringLiteral("E");
        row.stockNo = QStringLiteral("SAM");
        row.desc = QStringLiteral("Labour");
        row.units = 3.0;
        row.unitOfMeasure = QStringLiteral("Hr");
        row.unitChar = 80.0;
        row.lineAmt = 240.0;
        // With this off the charge goes to LINEAMT and NETAMT reads back as 0, though the line
        // charges 240.00.
        row.writesNetAmt = false;
        // The discount is stored for the record and not taken off again: 3 hours at 80.00 stay
        // 240.00, and the header rises by 240.00 plus 36.00 to 476.00.
        row.discount = 10.0;
        row.lineGst = 36.0;
        row.onJob = true;
        row.jobNo = invtest::kJobNo;
        QVERIFY(save(app, inv, row).outcome.ok);
        const QVariantMap l = app.rows("INVDETAIL").front();
        QCOMPARE(l["DETTYPE"].toString(), QStringLiteral("E"));
        QCOMPARE(l["CLIJOBNO"].toString(), invtest::kJobNo);
        // The row was given the job number but no job key, so the save supplies this one itself;
        // it matches the invoice's jobKey.
        QCOMPARE(l["CLIJOBCOY"].toString(), QStringLiteral("SMITH-1-2"));
        QCOMPARE(l["STOCKNO"].toString(), QStringLiteral("SAM"));
        QCOMPARE(l["LINEITEM"].toString(), QStringLiteral("Hr"));
        QCOMPARE(l["UNITCHAR"].toDouble(), 80.0);
        QCOMPARE(l["LINEAMT"].toDouble(), 240.0);
        QCOMPARE(l["NETAMT"].toDouble(), 0.0);
        QCOMPARE(l["LINEDISC"].toDouble(), 10.0);
        // An exclusive company: the labour line adds its charge and its GST.
        QCOMPARE(num(invtest::header(app, inv, "INVAMOUNT")), 476.0);
        QCOMPARE(num(invtest::header(app, inv, "INVGST")), 62.09);
        // A labour line's employee code is no stock code.
        QCOMPARE(stockOf(app, "BOLT", 2), std::make_pair(10.0, 4.0));
    }

    // ---- two desktops

    void theTotalsMoveFromTheHeaderAsStored()
    {
        AppDatabase app;
        invtest::seedCompanies(app);
        const Invoice inv = startingInvoice();
        invtest::addInvoice(app, inv);
        const qint64 line = invtest::addLine(app, inv, {1, "Coach bolts", "BOLT", {}, 3.0, 34.50, 4.50});
        const invoicing::LineTax tax = invoicing::LineTax::of(invoicing::readInvoiceCompany(app.database(), 1), false, false);
        // A second connection to the same database. The hook below waits for a write on this
        // desktop's connection, so the other desktop has to write through its own.
        const db::Database other = tvtest::otherDesktop(app);
        // While this desktop edits line 1, the other adds a line of 100.00 and changes line 1's
        // units to 4: the edit starts from what the other desktop stored.
        tvtest::JustBeforeNextWrite race(app.database(), [&] {
            invoicing::InvoiceLineRow added = shownRow(tax, {}, 100.0, 1.0, 100.0, 13.04);
            QVERIFY(invoicing::saveInvoiceLine(other, 1, inv.key(), added).outcome.ok);
            // Changes the units alone, without moving stock or amounts. BOLT is therefore still at
            // 10 and 4 when the edit runs, and the old charge to take off is still 34.50.
            QVERIFY(other.exec(QStringLiteral("UPDATE INVDETAIL SET LINEUNITS = 4 WHERE rowid = :r"), {{"r", line}}));
        });
        invoicing::InvoiceLineRow edit = shownRow(tax, "BOLT", 11.5, 2.0, 23.0, 3.0);
        edit.adding = false;
        edit.lineRecNo = line;
        QVERIFY(save(app, inv, edit).outcome.ok);
        // Shows that the other desktop really wrote in between; otherwise the figures below would
        // be about an edit with no competition.
        QVERIFY(race.ran());
        // The total starts from the 300.00 the other desktop left, less the old 34.50, plus 23.00,
        // which is 288.50. Starting from the 200.00 first shown would lose the other line and give
        // 188.50.
        QCOMPARE(num(invtest::header(app, inv, "INVAMOUNT")), 200.0 + 100.0 - 34.50 + 23.0);
        QCOMPARE(num(invtest::header(app, inv, "INVGST")), 26.09 + 13.04 - 4.50 + 3.0);
        // Two units come back because the stored line now has 4. Working from the 3 units it had
        // when editing began would give 11 and 3.
        QCOMPARE(stockOf(app, "BOLT"), std::make_pair(12.0, 2.0));  // from 4 units to 2
        QCOMPARE(app.count("INVDETAIL"), 2);
    }

    // ---- refusals and failures

    void refusedWithNothingWritten()
    {
        AppDatabase app;
        invtest::seedCompanies(app);
        Invoice inv = startingInvoice();
        // Marks the GST of this invoice as settled, which is enough to refuse a line that is
        // otherwise in order.
        inv.gstCalc = 1;
        invtest::addInvoice(app, inv);
        const invoicing::LineTax tax = invoicing::LineTax::of(invoicing::readInvoiceCompany(app.database(), 1), false, false);
        const invoicing::InvoiceLineRow row = shownRow(tax, "BOLT", 11.5, 1.0, 11.5, 1.5);
        invoicing::LineSave saved = save(app, inv, row);
        QVERIFY(!saved.outcome.ok);
        QCOMPARE(saved.outcome.text(), invoicing::gstSettledText());

        // A copy that is never added to the database, so no header is found under its number.
        Invoice missing = inv;
        missing.number = QStringLiteral("4444");
        saved = save(app, missing, row);
        QCOMPARE(saved.outcome.text(), invoicing::invoiceMissingText());

        // The empty condition covers all the invoices. The settled mark has to be cleared first,
        // or the edit below would be refused for that reason and the missing line would not be
        // reached.
        app.update("LQINVOICE", {}, {}, {{"GSTCALC", 0}});
        invoicing::InvoiceLineRow edit = row;
        edit.adding = false;
        // No line has been stored at all, so this record number cannot match one.
        edit.lineRecNo = 99;
        saved = save(app, inv, edit);
        QCOMPARE(saved.outcome.text(), invoicing::lineMissingText());
        QCOMPARE(saved.outcome.beeps, 1);

        // Checked once at the end for all three refusals, as a trace left by any of them would
        // still be there.
        QCOMPARE(app.count("INVDETAIL"), 0);
        QCOMPARE(stockOf(app, "BOLT"), std::make_pair(10.0, 4.0));
        QCOMPARE(num(invtest::header(app, inv, "INVAMOUNT")), 200.0);
    }

    // Amounts beyond what the books hold, or no numbers at all, are refused as every other writer
    // refuses them, before the line, the stock or the totals are touched.
    void amountsBeyondTheBooksAreRefused_data()
    {
        // The field says which member of a good row the test overwrites. "total" is not a member:
        // it puts the value in the charge and is aimed at the invoice's sum.
        QTest::addColumn<QString>("field");
        QTest::addColumn<double>("value");
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("a charge of 1e12") << "lineAmt" << 1e12;
        QTest::newRow("a charge of -1e20") << "lineAmt" << -1e20;
        QTest::newRow("an infinite charge") << "lineAmt" << inf;
        // A NaN is neither above nor below a limit, since every ordering comparison with it is
        // false. A check written as "refuse if greater" would let it pass, so it needs rows of its
        // own.
        QTest::newRow("a charge that is no number") << "lineAmt" << std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("a unit price of 1e13") << "unitChar" << 1e13;
        QTest::newRow("units beyond the bound") << "units" << 2e12;
        QTest::newRow("infinite units") << "units" << -inf;
        QTest::newRow("an infinite tax") << "lineGst" << inf;
        QTest::newRow("a discount that is no number") << "discount" << std::numeric_limits<double>::quiet_NaN();
        // Each line within the bound, the invoice's total beyond it.
        QTest::newRow("a total beyond the bound") << "total" << 999999999999.99;
    }
    void amountsBeyondTheBooksAreRefused()
    {
        QFETCH(QString, field);
        QFETCH(double, value);
        AppDatabase app;
        invtest::seedCompanies(app);
        const Invoice inv = startingInvoice();
        invtest::addInvoice(app, inv);
        const invoicing::LineTax tax = invoicing::LineTax::of(invoicing::readInvoiceCompany(app.database(), 1), false, false);
        // Starts from a row that would be accepted and spoils one field, so the refusal can be put
        // down to that field.
        invoicing::InvoiceLineRow row = shownRow(tax, "BOLT", 11.5, 1.0, 11.5, 1.5);
        if (field == QLatin1String("lineAmt") || field == QLatin1String("total"))
            row.lineAmt = value;
        else if (field == QLatin1String("unitChar"))
            row.unitChar = value;
        else if (field == QLatin1String("units"))
            row.units = value;
        else if (field == QLatin1String("lineGst"))
            row.lineGst = value;
        else
            row.discount = value;
        // With no tax on the line, the charge alone takes the total over: 999,999,999,999.99 is
        // just within the bound for a line, and the 200.00 already on the invoice pushes the sum
        // past it.
        if (field == QLatin1String("total"))
            row.lineGst = 0.0;
        const invoicing::LineSave saved = save(app, inv, row);
        QVERIFY(!saved.outcome.ok);
        // A refusal by rule carries no engine error. This keeps it apart from the failures tested
        // below, where the database itself refused a write.
        QVERIFY(!saved.outcome.error.isSet());
        QCOMPARE(saved.outcome.text(), QStringLiteral("An amount cannot be more than 999,999,999,999.99."));
        QCOMPARE(app.count("INVDETAIL"), 0);
        QCOMPARE(stockOf(app, "BOLT"), std::make_pair(10.0, 4.0));
        QCOMPARE(num(invtest::header(app, inv, "INVAMOUNT")), 200.0);
        QCOMPARE(num(invtest::header(app, inv, "INVGST")), 26.09);
    }

    void anEngineFailureAnywhereLeavesNothingWritten_data()
    {
        // The kind of statement and the table together pick the write that fails, so the rows
        // cover the three places where a save of a stock line can break.
        QTest::addColumn<QString>("when");
        QTest::addColumn<QString>("table");
        QTest::newRow("the line row") << "INSERT" << "INVDETAIL";
        QTest::newRow("the item's stock") << "UPDATE" << "MATERIALS";
        QTest::newRow("the header's totals") << "UPDATE" << "LQINVOICE";
    }
    void anEngineFailureAnywhereLeavesNothingWritten()
    {
        QFETCH(QString, when);
        QFETCH(QString, table);
        AppDatabase app;
        invtest::seedCompanies(app);
        const Invoice inv = startingInvoice();
        invtest::addInvoice(app, inv);
        const invoicing::LineTax tax = invoicing::LineTax::of(invoicing::readInvoiceCompany(app.database(), 1), false, false);
        failOn(app, when, table);
        // A package is used because its save writes the most: the line, the kit, its components
        // and the header. If the parts were not undone together, a late failure could leave 17
        // kits or 97 nuts behind.
        const invoicing::LineSave saved = save(app, inv, shownRow(tax, "KIT", 23.0, 3.0, 69.0, 9.0));
        QVERIFY(!saved.outcome.ok);
        // Only the fixed opening is compared, because the text of the failure follows on the next
        // line.
        QVERIFY(saved.outcome.text().startsWith(QStringLiteral("Save not successful, try again.\n")));
        QCOMPARE(saved.outcome.beeps, 1);
        QCOMPARE(app.count("INVDETAIL"), 0);
        QCOMPARE(stockOf(app, "KIT"), std::make_pair(20.0, 0.0));
        QCOMPARE(stockOf(app, "NUT"), std::make_pair(100.0, 0.0));
        QCOMPARE(num(invtest::header(app, inv, "INVAMOUNT")), 200.0);
        QCOMPARE(invtest::header(app, inv, "HASDETAILS").toInt(), 1);
    }

    // ---- the GST terms

    void gstTerms()
    {
        invoicing::InvoiceCompany company;
        company.gstEnabled = true;
        company.gstPercent = 15.0;
        // The company's price setting is left at its default, and the results show that it means
        // inclusive: 115.00 holds 15.00 of GST, whereas 15 percent on top of 115.00 would be
        // 17.25.
        invoicing::LineTax inclusive = invoicing::LineTax::of(company, false, false);
        QCOMPARE(inclusive.gstOn(100.0), 15.0);
        QCOMPARE(inclusive.gstContent(115.0), 15.0);
        QCOMPARE(inclusive.invoiceGst(115.0), 15.0);
        // Asking for tax to be added overrides the inclusive prices, so the GST is reckoned on
        // top: 15 percent of 100.00 rather than the 13.04 contained in it.
        QCOMPARE(invoicing::LineTax::of(company, true, false).invoiceGst(100.0), 15.0);
        company.pricesIncludeGst = false;
        QCOMPARE(invoicing::LineTax::of(company, false, false).invoiceGst(100.0), 15.0);
        // Zero-rating wins over the company's rate, although GST is still switched on.
        QCOMPARE(invoicing::LineTax::of(company, false, true).invoiceGst(100.0), 0.0);
        company.gstEnabled = false;
        const invoicing::LineTax off = invoicing::LineTax::of(company, false, false);
        // The 15 percent is still set on the company, so the zero comes from the switch and not
        // from the rate.
        QCOMPARE(off.gstOn(100.0), 0.0);
        QCOMPARE(off.gstContent(115.0), 0.0);
        QVERIFY(!off.inclusive);
    }

    // ---- indexes of the editors' look-ups

    void theEditorsLookUpsUseAnIndex_data()
    {
        // The statements are written out here rather than taken from the editors. When a look-up
        // changes, its row has to change too, or the test goes on checking the old wording.
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("index");
        QTest::newRow("an item by its code") << "SELECT rowid FROM MATERIALS WHERE COYCODE = :c AND MATCODE = :n"
                                             << "MATERIALS_";
        QTest::newRow("the last line number") << "SELECT MAX(INVLINENUM) FROM INVDETAIL WHERE INVCLICOY = :c"
                                              << "INVDETAIL_INVCLICOY";
        QTest::newRow("an item's price breaks") << "SELECT PRICE1 FROM PENROCKSPL WHERE COYCODE = :c AND PRODCODE = :n"
                                                << "PENROCKSPL_";
        QTest::newRow("an employee") << "SELECT EMPCOY FROM TIMCODE WHERE COYCODE = :c AND EMPCODE = :n"
                                     << "TIMCODE_";
        QTest::newRow("an employee's rates") << "SELECT CHRATE FROM EMPRATES WHERE EMPCOY = :c ORDER BY STARTDATE, rowid"
                                             << "EMPRATES_EMPCOY";
        // The payments of an invoice as stored, asked by every line change.
        QTest::newRow("the invoice's debtor row") << "SELECT AMTPAID FROM DEBTORS WHERE CLIENTCOY = :c AND INVOICENO = :n"
                                                  << "DEBTORS_";
        // The current due: the newest debtor row of the customer and of a job.
        QTest::newRow("the customer's newest invoice")
            << "SELECT AMOUNT FROM DEBTORS WHERE CLIENTCOY = :c ORDER BY rowid DESC LIMIT 1" << "DEBTORS_CLIENTCOY";
        QTest::newRow("the job's newest invoice")
            << "SELECT AMOUNT FROM DEBTORS WHERE CLIENTCOY = :c AND (CLIJOBNO = :n OR (CLIJOBLINK <> '' AND "
               "CLIJOBLINK = :n)) ORDER BY rowid DESC LIMIT 1"
            << "DEBTORS_";
    }
    void theEditorsLookUpsUseAnIndex()
    {
        QFETCH(QString, sql);
        QFETCH(QString, index);
        AppDatabase app;
        // These tables may not be in a new AppDatabase, and a statement naming a table that does
        // not exist cannot be prepared, so there would be no plan to look at.
        for (const char *table : {"PENROCKSPL", "TIMCODE", "EMPRATES"})
            if (!app.database().tableExists(QString::fromLatin1(table)))
                app.createTable(QString::fromLatin1(table));
        // No company or invoice is seeded: the plan depends on the statement and the indexes, not
        // on the rows a look-up would return.
        const QStringList steps = tvtest::queryPlan(app.database(), sql);
        // One string serves both as the message when a check fails and as the text searched for
        // SQLite's mark of a temporary sort.
        const QString plan = steps.join(QStringLiteral(" | "));
        QVERIFY2(tvtest::usesTag(app.database(), steps, index), qPrintable(plan));
        // The newest debtor row is read backwards on the tag, without a sort.
        if (sql.contains(QStringLiteral("DESC LIMIT 1")))
            QVERIFY2(!plan.contains(QStringLiteral("TEMP B-TREE")), qPrintable(plan));
    }
};

TV_TEST_CLASS(TestInvoiceLineSave)
#include "tst_invoicelinesave.moc"
