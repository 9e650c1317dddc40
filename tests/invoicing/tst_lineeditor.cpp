// The invoice line editor driven as a user drives it: the item look-up by code and by bar code,
// the price labels, the proposed price and unit, the charge and GST of each GST mode, price
// breaks and "Over ride" with the bar-code dialog, the discount limit, packages, discontinued
// items, the back-order text, the clothing shop's item prompt, billed lines, editing a stored
// line, every message, and the editor opened from the invoice window's F10 and F11.

#include "AppDatabase.h"
#include "InvoiceFixture.h"
#include "RefusedWrites.h"
#include "ScreenScript.h"
#include "TestMain.h"

#include "invoicing/InvoiceLineSave.h"
#include "invoicing/LQBillInv.h"
#include "invoicing/LQInvDetails.h"
#include "invoicing/LQJCInvDetails.h"
#include "invoicing/LQPKBarCode.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Grid.h"
#include "stock/ItemList.h"
#include "stock/ItemListByLine.h"

#include <QTest>

using invtest::Invoice;
using invtest::Line;
using invtest::stockOf;
using tvtest::AppDatabase;
using tvtest::ScreenScript;

namespace {

// Invoice 1001 of SMITH showing 200.00 with 26.09 GST, in company `coy`.
Invoice addStartingInvoice(AppDatabase &app, int coy = 1)
{
    // The figures are GST inclusive at 15 per cent: 200.00 * 3 / 23 = 26.09. Tests work out the
    // expected header from here, so a line charged at 23.00 must leave INVAMOUNT at 223.00.
    Invoice inv;
    inv.coy = coy;
    inv.amount = 200.0;
    inv.gst = 26.09;
    invtest::addInvoice(app, inv);
    return inv;
}

// Builds by hand the context an editor needs to run without the invoice window. A lineRecNo of 0
// goes with a new line; the editing tests pass the record number that addLine returned. The two
// totals travel as formatted text, not as numbers.
invoicing::InvoiceContext contextOf(AppDatabase &app, const Invoice &inv, qint64 lineRecNo = 0)
{
    invoicing::InvoiceContext c;
    c.database = app.database();
    c.iCoyCode = inv.coy;
    c.sCliCode = inv.cliCode;
    c.invoiceNo = inv.number;
    c.invoiceKey = inv.key();
    c.lineRecNo = lineRecNo;
    c.totalDue = ui::amountText(inv.amount);
    c.totalTax = ui::amountText(inv.gst);
    return c;
}

// The fields must be set before the form is shown: by the time showForm returns, the title, the
// group caption and, for "ED", the stored line have been filled in from them. Setting them
// afterwards would test an editor that opened on nothing.
void open(TLQInvoiceDetailsForm &editor, const invoicing::InvoiceContext &context, const QString &action = "ADD",
          bool billed = false)
{
    editor.context = context;
    editor.sCliCode = context.sCliCode;
    editor.sActType = action;
    editor.bBilled = billed;
    tvtest::showForm(editor);
}

// Typing into a box whose text is selected, as a user tabbing into it does.
void type(QLineEdit *box, const QString &text)
{
    // The first key replaces the selected text, so "2" typed over "1.00" gives "2" and not a
    // mixture. The keys arrive one at a time and the editor reacts to each: "10" passes through
    // "1" on its way. Tests that need a single change call setText instead.
    box->selectAll();
    QTest::keyClicks(box, text);
}

// Asks whether the widget would be seen if its window were, so the answer depends on the hiding
// done inside the form and not on whether the window itself is on screen.
bool shown(QWidget *w) { return w->isVisibleTo(w->window()); }

// Returns the stored line only when there is exactly one. With none or several the map is empty,
// and its fields then read as "" and 0, so a comparison with a real value fails instead of picking
// some row.
QVariantMap onlyLine(AppDatabase &app)
{
    const auto rows = app.rows("INVDETAIL");
    return rows.size() == 1 ? rows.front() : QVariantMap{};
}

}  // namespace

// Each test builds its own database, script and editors, and the class has no fields, so the tests
// can run in any order or alone. The script is created before the first editor so that it can
// answer and record the messages and dialogs raised from then on. A Q_OBJECT class declared in a
// source file needs the moc include at the end of that file.
class TestLineEditor : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // ---- the item

    void anItemIsFoundByItsCodeInAnyCaseOrItsBarCode()
    {
        AppDatabase app;
        invtest::seedCompanies(app);
        // The business code has to be stored before the editor opens, because the window title
        // checked below is made of this code and the company name.
        app.setCompany({{"BUSCODE", "KAURI"}});
        const Invoice inv = addStartingInvoice(app);
        ScreenScript script;
        TLQInvoiceDetailsForm editor;
        open(editor, contextOf(app, inv));
        QCOMPARE(editor.windowTitle(), QStringLiteral("Invoice details maintenance for : KAURI Kauri Joinery Ltd"));
        QCOMPARE(editor.DetailsGroup->title(), QStringLiteral(" Adding "));
        QCOMPARE(editor.UnitPriceEdit->text(), QStringLiteral("0.00"));

        // Each key looks the code up: a prefix that names nothing is a free line.
        QTest::keyClicks(editor.MatCodeEdit, QStringLiteral("bo"));
        // After "bo" the line counts as a free one and the retail label shows 0.00. Two more keys
        // turn the same line into a stock line and clear the status, so the look-up has to undo
        // its earlier result in both directions.
        QCOMPARE(editor.StatusLabel->text(), QStringLiteral("Non-stock item!"));
        QVERIFY(!editor.bFrmStock);
        QCOMPARE(editor.RetailLabel->text(), QStringLiteral("0.00"));
        QTest::keyClicks(editor.MatCodeEdit, QStringLiteral("lt"));
        QVERIFY(editor.bFrmStock);
        QVERIFY(editor.StatusLabel->text().isEmpty());
        QCOMPARE(editor.DetDescEdit->text(), QStringLiteral("Coach bolt"));
        QCOMPARE(editor.UnitsEdit->text(), QStringLiteral("each"));
        QCOMPARE(editor.UnitPriceEdit->text(), QStringLiteral("11.50"));
        // Finding an item also proposes one unit, which is what gives a charge straight away: 1 *
        // 11.50 = 11.50, of which 11.50 * 3 / 23 = 1.50 is GST.
        QCOMPARE(editor.NoUnitsEdit->text(), QStringLiteral("1.00"));
        QCOMPARE(editor.ChargeEdit->text(), QStringLiteral("11.50"));
        QCOMPARE(editor.MatGSTEdit->text(), QStringLiteral("1.50"));
        QCOMPARE(editor.RetailLabel->text(), QStringLiteral("11.50"));
        QCOMPARE(editor.BuyLabel->text(), QStringLiteral("4.00"));
        QCOMPARE(editor.TradeLabel->text(), QStringLiteral("8.00"));
        QCOMPARE(editor.DistLabel->text(), QStringLiteral("7.00"));
        QVERIFY(!shown(editor.CheckBox1));
        QVERIFY(!shown(editor.VolumeGroup));
        // The charge and the GST follow the units without leaving the box: 2 * 11.50 = 23.00 and
        // 23.00 * 3 / 23 = 3.00.
        type(editor.NoUnitsEdit, QStringLiteral("2"));
        QCOMPARE(editor.ChargeEdit->text(), QStringLiteral("23.00"));
        QCOMPARE(editor.MatGSTEdit->text(), QStringLiteral("3.00"));
        // F2 saves as the Save button does. The closed window and the empty message list together
        // show that the save went through without a question.
        QTest::keyClick(&editor, Qt::Key_F2);
        QVERIFY(!editor.isVisible());
        QVERIFY2(script.texts().isEmpty(), qPrintable(script.texts().join('\n')));
        // The line names the item as it is stored, so its stock follows it.
        QCOMPARE(onlyLine(app)["STOCKNO"].toString(), QStringLiteral("BOLT"));
        // The first figure of the pair falls by the quantity sold and the second rises by it: 10
        // and 4 become 8 and 6 after two bolts. The other tests read stockOf the same way.
        QCOMPARE(stockOf(app, "BOLT"), std::make_pair(8.0, 6.0));
        // The header goes up by the charge of the line: 200.00 + 23.00 = 223.00.
        QCOMPARE(invtest::header(app, inv, "INVAMOUNT").toDouble(), 223.0);

        // A second editor on the same invoice, so its line is stored as number 2. The bar code is
        // looked up key by key like a code, and only the full number names the item.
        TLQInvoiceDetailsForm scanned;
        open(scanned, contextOf(app, inv));
        QTest::keyClicks(scanned.MatCodeEdit, QStringLiteral("9400000000017"));
        QCOMPARE(scanned.DetDescEdit->text(), QStringLiteral("Coach bolt"));
        scanned.SaveBtn->click();
        // The stored line holds the item code, not the bar code that was typed, and one more bolt
        // moves the stock from 8 and 6 to 7 and 7.
        QCOMPARE(app.value("INVDETAIL", "STOCKNO", "INVLINENUM = 2").toString(), QStringLiteral("BOLT"));
        QCOMPARE(stockOf(app, "BOLT"), std::make_pair(7.0, 7.0));
    }

    void aFreeLineStoresNoStockCode()
    {
        AppDatabase app;
        invtest::seedCompanies(app);
        const Invoice inv = addStartingInvoice(app);
        ScreenScript script;
        TLQInvoiceDetailsForm editor;
        open(editor, contextOf(app, inv));
        // No item is called CARTAGE, so the code only makes this a free line. It is not stored:
        // STOCKNO is checked to be empty below.
        QTest::keyClicks(editor.MatCodeEdit, QStringLiteral("CARTAGE"));
        QTest::keyClicks(editor.DetDescEdit, QStringLiteral("Cartage to site"));
        // Units before a price: the price is asked for.
        type(editor.NoUnitsEdit, QStringLiteral("1"));
        QCOMPARE(script.texts(), QStringList{"Please make sure you enter a unit price."});
        QCOMPARE(script.messages().front().beeps, 1);
        // Once a price is there the charge is worked out from the unit already typed: 1 * 80.00 =
        // 80.00, with 80.00 * 3 / 23 = 10.43 GST inside it.
        type(editor.UnitPriceEdit, QStringLiteral("80"));
        QCOMPARE(editor.ChargeEdit->text(), QStringLiteral("80.00"));
        QCOMPARE(editor.MatGSTEdit->text(), QStringLiteral("10.43"));
        editor.SaveBtn->click();
        const QVariantMap l = onlyLine(app);
        // An empty code is also what onlyLine gives when no single line exists. The description
        // and amounts compared next prove that the line was really stored.
        QCOMPARE(l["STOCKNO"].toString(), QString());
        QCOMPARE(l["LINEDESC"].toString(), QStringLiteral("Cartage to site"));
        QCOMPARE(l["LINEAMT"].toDouble(), 80.0);
        QCOMPARE(l["LINEGST"].toDouble(), 10.43);
    }

    // Only the buying price depends on the access level: it shows at 0 and 1 and is hidden at 2.
    // The retail, trade and distributor labels are expected at all three levels.
    void thePriceLabelsByAccessLevel_data()
    {
        QTest::addColumn<int>("access");
        QTest::addColumn<bool>("buyShown");
        QTest::newRow("access 0") << 0 << true;
        QTest::newRow("access 1") << 1 << true;
        QTest::newRow("access 2") << 2 << false;
    }
    void thePriceLabelsByAccessLevel()
    {
        QFETCH(int, access);
        AppDatabase app;
        invtest::seedCompanies(app);
        const Invoice inv = addStartingInvoice(app);
        ScreenScript script;
        TLQInvoiceDetailsForm editor;
        invoicing::InvoiceContext c = contextOf(app, inv);
        // The access level is part of the context, so it must be changed before open hands the
        // context to the editor.
        c.iAccess = access;
        open(editor, c);
        QTest::keyClicks(editor.MatCodeEdit, QStringLiteral("BOLT"));
        QTEST(shown(editor.BuyLabel), "buyShown");
        QVERIFY(shown(editor.RetailLabel));
        QVERIFY(shown(editor.TradeLabel));
        QVERIFY(shown(editor.DistLabel));
    }

    // ---- charge and GST

    void theChargeAndItsGstByTheCompanysMode_data()
    {
        QTest::addColumn<int>("coy");
        QTest::addColumn<bool>("gstOff");
        QTest::addColumn<bool>("addTax");
        QTest::addColumn<bool>("zeroRated");
        QTest::addColumn<QString>("code");   // a code that names no item makes a free line
        QTest::addColumn<QString>("price");  // typed after the look-up ("" keeps the retail price)
        QTest::addColumn<QString>("charge");
        QTest::addColumn<QString>("tax");
        QTest::addColumn<double>("unitChar");
        QTest::addColumn<double>("lineAmt");
        QTest::addColumn<double>("invAmount");

        QTest::newRow("inclusive, stock") << 1 << false << false << false << "BOLT" << "" << "23.00" << "3.00"
                                          << 11.50 << 23.00 << 223.00;
        // The user sees the same figures as in company 1, but the line is stored net: 11.50 / 1.15
        // = 10.00 a unit and 20.00 for two. The header still takes the full charge: 200.00 + 20.00
        // + 3.00 = 223.00.
        QTest::newRow("exclusive, stock") << 2 << false << false << false << "BOLT" << "" << "23.00" << "3.00"
                                          << 10.00 << 20.00 << 223.00;
        // Here the retail price is taken as net and the tax goes on top: 23.00 * 1.15 = 26.45, of
        // which 3.45 is GST. Company 1 stores the 26.45 as the line amount while the unit price
        // stays at 11.50.
        QTest::newRow("tax added to the price") << 1 << false << true << false << "BOLT" << "" << "26.45" << "3.45"
                                                << 11.50 << 26.45 << 226.45;
        // The same charge of 26.45 splits differently in company 2: the line holds the net 23.00
        // and the 3.45 stays apart, and the header adds both to reach 226.45.
        QTest::newRow("exclusive, tax added") << 2 << false << true << false << "BOLT" << "" << "26.45" << "3.45"
                                              << 11.50 << 23.00 << 226.45;
        // Zero rating leaves the price alone and takes no GST out of it, so the charge remains
        // 23.00 with a tax of 0.00.
        QTest::newRow("zero-rated invoice") << 1 << false << false << true << "BOLT" << "" << "23.00" << "0.00"
                                            << 11.50 << 23.00 << 223.00;
        // With GST off the tax box is hidden and reads "0", not the "0.00" that a zero-rated
        // invoice shows, hence the different text in this row.
        QTest::newRow("GST off") << 1 << true << false << false << "BOLT" << "" << "23.00" << "0" << 11.50 << 23.00
                                 << 223.00;
        QTest::newRow("inclusive, free") << 1 << false << false << false << "HIRE" << "50" << "100.00" << "13.04"
                                         << 50.00 << 100.00 << 300.00;
        // A price typed on a free line in company 2 is net, unlike the retail price of a stock
        // item: 2 * 50.00 = 100.00 is the charge, 15.00 comes on top, and the header grows by
        // 115.00.
        QTest::newRow("exclusive, free") << 2 << false << false << false << "HIRE" << "50" << "100.00" << "15.00"
                                         << 50.00 << 100.00 << 315.00;
        QTest::newRow("free, tax added") << 1 << false << true << false << "HIRE" << "50" << "100.00" << "15.00"
                                         << 50.00 << 100.00 << 300.00;
        // A credit is made by a negative price. The sign runs through the charge, the tax, the
        // stored line and the header: 200.00 - 23.00 = 177.00.
        QTest::newRow("a credit") << 1 << false << false << false << "BOLT" << "-11.50" << "-23.00" << "-3.00"
                                  << -11.50 << -23.00 << 177.00;
    }
    void theChargeAndItsGstByTheCompanysMode()
    {
        QFETCH(int, coy);
        QFETCH(bool, gstOff);
        QFETCH(bool, addTax);
        QFETCH(bool, zeroRated);
        QFETCH(QString, code);
        QFETCH(QString, price);
        AppDatabase app;
        invtest::seedCompanies(app);
        // The switch belongs to one company, so it is set for the company of this row, and before
        // the editor opens, since the tax box is already hidden when showing is done.
        if (gstOff)
            app.setCompany({{"GSTENABLED", 0}}, coy);
        const Invoice inv = addStartingInvoice(app, coy);
        ScreenScript script;
        TLQInvoiceDetailsForm editor;
        invoicing::InvoiceContext c = contextOf(app, inv);
        c.bAddTax = addTax;
        c.zeroRated = zeroRated;
        open(editor, c);
        QCOMPARE(shown(editor.MatGSTEdit), !gstOff);
        QTest::keyClicks(editor.MatCodeEdit, code);
        QTest::keyClicks(editor.DetDescEdit, QStringLiteral("x"));
        // The price has to come before the units: on a free line, units without a price bring up
        // the message asking for one.
        if (!price.isEmpty())
            type(editor.UnitPriceEdit, price);
        // A single key, so the charge is worked out once for exactly two units and no halfway
        // quantity is involved.
        type(editor.NoUnitsEdit, QStringLiteral("2"));
        QTEST(editor.ChargeEdit->text(), "charge");
        QTEST(editor.MatGSTEdit->text(), "tax");
        editor.SaveBtn->click();
        // A save that is refused leaves the editor open. The messages are printed then, because
        // they tell why this row failed.
        QVERIFY2(!editor.isVisible(), qPrintable(script.texts().join('\n')));
        const QVariantMap l = onlyLine(app);
        QTEST(l["UNITCHAR"].toDouble(), "unitChar");
        QTEST(l["LINEAMT"].toDouble(), "lineAmt");
        QTEST(invtest::header(app, inv, "INVAMOUNT").toDouble(), "invAmount");
    }

    void aTypedChargeOrTaxStandsUntilAnotherBoxChanges()
    {
        AppDatabase app;
        invtest::seedCompanies(app);
        const Invoice inv = addStartingInvoice(app, 2);
        ScreenScript script;
        TLQInvoiceDetailsForm editor;
        open(editor, contextOf(app, inv));
        QTest::keyClicks(editor.MatCodeEdit, QStringLiteral("BOLT"));
        // A typed charge is taken as GST inclusive, although company 2 stores net amounts: 20.00 *
        // 3 / 23 = 2.61.
        type(editor.ChargeEdit, QStringLiteral("20"));
        QCOMPARE(editor.MatGSTEdit->text(), QStringLiteral("2.61"));
        type(editor.MatGSTEdit, QStringLiteral("2.50"));
        // The discount works out both boxes afresh from units and price, so the typed 20 and 2.50
        // are lost: 11.50 less 10 per cent is 10.35, holding 10.35 * 3 / 23 = 1.35 GST.
        type(editor.MatDiscEdit, QStringLiteral("10"));
        QCOMPARE(editor.ChargeEdit->text(), QStringLiteral("10.35"));
        QCOMPARE(editor.MatGSTEdit->text(), QStringLiteral("1.35"));
        // Typed as 1, 10, 101: only the last key goes over 100. The editor reports it, puts the
        // discount back to 0 and recalculates, so the charge returns to the full 11.50 and not to
        // that of the 10 per cent before.
        type(editor.MatDiscEdit, QStringLiteral("101"));
        QCOMPARE(script.lastText(), QStringLiteral("Discount cannot exceed 100 percent!"));
        QCOMPARE(script.messages().last().beeps, 1);
        QCOMPARE(editor.MatDiscEdit->text(), QStringLiteral("0"));
        QCOMPARE(editor.ChargeEdit->text(), QStringLiteral("11.50"));
        type(editor.MatDiscEdit, QStringLiteral("1"));
        editor.SaveBtn->click();
        QCOMPARE(onlyLine(app)["LINEDISC"].toDouble(), 1.0);
        QCOMPARE(onlyLine(app)["LINEAMT"].toDouble(), 9.90);  // the charge 11.39 less its GST 1.49
    }

    void aChargeOfZeroIsRefused()
    {
        AppDatabase app;
        invtest::seedCompanies(app);
        const Invoice inv = addStartingInvoice(app);
        ScreenScript script;
        TLQInvoiceDetailsForm editor;
        open(editor, contextOf(app, inv));
        // A new editor has a charge of zero, so F2 is refused before anything is written: the
        // window stays and no line exists. F5 below then closes the same window.
        QTest::keyClick(&editor, Qt::Key_F2);
        QCOMPARE(script.texts(), QStringList{"Charge amount must not be zero."});
        QCOMPARE(script.messages().front().beeps, 1);
        QVERIFY(editor.isVisible());
        QCOMPARE(app.count("INVDETAIL"), 0);
        QTest::keyClick(&editor, Qt::Key_F5);
        QVERIFY(!editor.isVisible());
    }

    // ---- price breaks

    void priceBreaksOfAPriceListItem_data()
    {
        QTest::addColumn<QString>("units");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("charge");
        // At one unit the retail price of 11.50 holds, although the first break label reads 12.00.
        // The rates of the price list show from the 5-unit row on.
        QTest::newRow("1 unit at retail") << "1" << "11.50" << "11.50";
        QTest::newRow("5 units") << "5" << "12.00" << "60.00";
        QTest::newRow("10 units") << "10" << "11.00" << "110.00";
        // 49 and 50 units lie on either side of the second break. 49 * 11.00 = 539.00 is dearer
        // than 50 * 10.00 = 500.00, because the lower rate applies to the whole quantity and not
        // just to the units above the break.
        QTest::newRow("49 units") << "49" << "11.00" << "539.00";
        QTest::newRow("50 units") << "50" << "10.00" << "500.00";
        // Below one unit there is no rate; the charge of the unit before stays until a price is typed.
        QTest::newRow("half a unit") << "0.5" << "0.00" << "11.50";
    }
    void priceBreaksOfAPriceListItem()
    {
        QFETCH(QString, units);
        AppDatabase app;
        invtest::seedCompanies(app);
        // A break is the quantity at which the next price starts: PRICE1 is used below BREAK1,
        // PRICE2 from 10 units and PRICE3 from 50. The row is inserted before the editor opens, as
        // bPenrocksInst is expected to be set before any code is typed.
        app.insert("PENROCKSPL", {{"COYCODE", 1}, {"PRODCODE", "BOLT"}, {"PRICE1", 12.0}, {"BREAK1", 10.0},
                                  {"PRICE2", 11.0}, {"BREAK2", 50.0}, {"PRICE3", 10.0}});
        const Invoice inv = addStartingInvoice(app);
        ScreenScript script;
        TLQInvoiceDetailsForm editor;
        open(editor, contextOf(app, inv));
        QVERIFY(editor.bPenrocksInst);
        // By bar code: the breaks are those of the item the bar code names.
        QTest::keyClicks(editor.MatCodeEdit, QStringLiteral("9400000000017"));
        QVERIFY(editor.bPenrocks);
        QVERIFY(shown(editor.VolumeGroup));
        // For such an item the break labels take the place of the four price labels, so exactly
        // one of the two sets is seen.
        for (QLabel *l : {editor.RetailLabel, editor.BuyLabel, editor.TradeLabel, editor.DistLabel})
            QVERIFY(!shown(l));
        QCOMPARE(editor.Break1Label->text(), QStringLiteral("1 + : 12.00"));
        QCOMPARE(editor.Break2Label->text(), QStringLiteral("10 + : 11.00"));
        QCOMPARE(editor.Break3Label->text(), QStringLiteral("50 + : 10.00"));
        // The quantity is set in one change. Typed, "50" would pass through 5 and "0.5" through 0,
        // and the half-unit row depends on the charge left by the one unit proposed at the
        // look-up.
        editor.NoUnitsEdit->setText(units);
        QTEST(editor.UnitPriceEdit->text(), "price");
        QTEST(editor.ChargeEdit->text(), "charge");
        QCOMPARE(editor.dPKRRP, editor.UnitPriceEdit->value());
    }

    void overRideKeepsTheTypedPriceAndADiscountApplies()
    {
        AppDatabase app;
        invtest::seedCompanies(app);
        app.insert("PENROCKSPL", {{"COYCODE", 1}, {"PRODCODE", "BOLT"}, {"PRICE1", 12.0}, {"BREAK1", 10.0},
                                  {"PRICE2", 11.0}, {"BREAK2", 50.0}, {"PRICE3", 10.0}});
        const Invoice inv = addStartingInvoice(app);
        ScreenScript script;
        TLQInvoiceDetailsForm editor;
        open(editor, contextOf(app, inv));
        QTest::keyClicks(editor.MatCodeEdit, QStringLiteral("BOLT"));
        // Ten units reach the second price, 11.00, which makes the 110.00 that the discount below
        // is taken from: 110.00 less 1 per cent is 108.90.
        editor.NoUnitsEdit->setText(QStringLiteral("10"));
        QCOMPARE(editor.ChargeEdit->text(), QStringLiteral("110.00"));
        // A discount of 1 per cent is taken like any other.
        type(editor.MatDiscEdit, QStringLiteral("1"));
        QCOMPARE(editor.ChargeEdit->text(), QStringLiteral("108.90"));
        type(editor.MatDiscEdit, QStringLiteral("0"));
        // "Over ride" must be ticked before the price is typed. From then on the quantity no
        // longer picks the price: 60 units would fall under the 10.00 rate, but the typed 9 stays
        // and 60 * 9 = 540.00 is charged.
        editor.OverRideCheck->click();
        type(editor.UnitPriceEdit, QStringLiteral("9"));
        QCOMPARE(editor.ChargeEdit->text(), QStringLiteral("90.00"));
        editor.NoUnitsEdit->setText(QStringLiteral("60"));
        QCOMPARE(editor.UnitPriceEdit->text(), QStringLiteral("9"));
        QCOMPARE(editor.ChargeEdit->text(), QStringLiteral("540.00"));
        QVERIFY(script.texts().isEmpty());
    }

    void aPriceListItemWithoutABarCodeIsGivenOne()
    {
        AppDatabase app;
        invtest::seedCompanies(app);
        // The item is stored without a bar code and has a price-list row, the two conditions under
        // which the look-up opens the bar-code dialog.
        app.insert("MATERIALS", {{"COYCODE", 1}, {"MATCODE", "PL7"}, {"MATCODECOY", "PL7-1"}, {"MATDESC", "Hinge"},
                                 {"MATACTIVE", 1}, {"MATPRICE", 4.0}, {"NOITEMS", 50.0}});
        app.insert("PENROCKSPL", {{"COYCODE", 1}, {"PRODCODE", "PL7"}, {"PRICE1", 3.5}});
        const Invoice inv = addStartingInvoice(app);
        ScreenScript script;
        // Handlers are queued before the typing, because the dialog opens and closes inside the
        // look-up. They are used in order: this one answers the first dialog, the one below
        // cancels the second.
        script.onDialog<TPenrocksBarCodeForm>([](TPenrocksBarCodeForm &d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Creating barcode"));
            QVERIFY(!d.SaveBtn->isEnabled());
            QTest::keyClicks(d.Edit1, QStringLiteral("941"));
            QVERIFY(!d.SaveBtn->isEnabled());  // three characters are not a code
            QTest::keyClicks(d.Edit1, QStringLiteral("2"));
            QVERIFY(d.SaveBtn->isEnabled());
            QCOMPARE(d.sBarCode, QStringLiteral("9412"));
            // Clearing the box disables Save again, so the check runs on every change and not only
            // when the text grows.
            d.Edit1->clear();
            QVERIFY(!d.SaveBtn->isEnabled());
            QTest::keyClicks(d.Edit1, QStringLiteral("94123"));
            d.SaveBtn->click();
        });
        script.onDialog<TPenrocksBarCodeForm>([](TPenrocksBarCodeForm &d) { d.CancelBtn->click(); });
        TLQInvoiceDetailsForm editor;
        open(editor, contextOf(app, inv));
        QTest::keyClicks(editor.MatCodeEdit, QStringLiteral("PL7"));
        QCOMPARE(app.value("MATERIALS", "BARCODE", "MATCODE = 'PL7'").toString(), QStringLiteral("94123"));
        // Now it has one: typing the code again asks nothing.
        type(editor.MatCodeEdit, QStringLiteral("PL7"));
        // The list still has one entry, so the second look-up opened no dialog and the cancelling
        // handler is still waiting for its turn.
        QCOMPARE(script.dialogsRun(), QStringList{"TPenrocksBarCodeForm"});

        // A cancelled dialog leaves the item without one.
        app.update("MATERIALS", "MATCODE = 'PL7'", {}, {{"BARCODE", ""}});
        type(editor.MatCodeEdit, QStringLiteral("PL7"));
        QCOMPARE(app.value("MATERIALS", "BARCODE", "MATCODE = 'PL7'").toString(), QString());
        QCOMPARE(script.dialogsRun().size(), 2);
    }

    // ---- the discount limit

    void theDiscountLimitDisablesSave()
    {
        AppDatabase app;
        invtest::seedCompanies(app);
        // The limit is an amount in dollars off the retail price, not a percentage: with 1.50 the
        // lowest price allowed is 11.50 - 1.50 = 10.00.
        app.update("MATERIALS", "MATCODE = 'BOLT'", {}, {{"DISCLIMIT", 1.5}});
        const Invoice inv = addStartingInvoice(app);
        ScreenScript script;
        TLQInvoiceDetailsForm editor;
        open(editor, contextOf(app, inv));
        QTest::keyClicks(editor.MatCodeEdit, QStringLiteral("BOLT"));
        QCOMPARE(editor.dDiscLimit, 1.5);
        // One cent below the lowest price. It is set in one change, so that exactly one message is
        // expected; typed key by key, each unfinished price would be checked too.
        editor.UnitPriceEdit->setText(QStringLiteral("9.99"));
        QCOMPARE(script.texts(), QStringList{"The discount exceeds the item discount limit of $1.50"});
        QCOMPARE(script.messages().front().beeps, 2);
        QVERIFY(!editor.SaveBtn->isEnabled());
        // F2 must respect the disabled Save button; otherwise the key would be a way round the
        // limit.
        QTest::keyClick(&editor, Qt::Key_F2);
        QCOMPARE(app.count("INVDETAIL"), 0);
        // A discount percentage is not the limit: the price is.
        type(editor.MatDiscEdit, QStringLiteral("50"));
        // A price exactly on the limit is allowed and enables Save again. The 50 per cent then
        // brings the stored amount to 5.00, and neither step has added a second message.
        editor.UnitPriceEdit->setText(QStringLiteral("10.00"));
        QVERIFY(editor.SaveBtn->isEnabled());
        QCOMPARE(script.texts().size(), 1);
        editor.SaveBtn->click();
        QCOMPARE(onlyLine(app)["LINEAMT"].toDouble(), 5.00);

        // No limit: any price.
        app.update("MATERIALS", "MATCODE = 'BOLT'", {}, {{"DISCLIMIT", 0.0}});
        TLQInvoiceDetailsForm other;
        open(other, contextOf(app, inv));
        QTest::keyClicks(other.MatCodeEdit, QStringLiteral("BOLT"));
        other.UnitPriceEdit->setText(QStringLiteral("1.00"));
        QVERIFY(other.SaveBtn->isEnabled());
        QCOMPARE(script.texts().size(), 1);
    }

    // ---- packages, discontinued items, back orders, the item prompt

    void packagesAndDiscontinuedItemsWarn()
    {
        AppDatabase app;
        invtest::seedCompanies(app);
        // A SUBGROUP of PACKAGE makes the item a package, and nothing is listed as its component
        // here. The editor then warns and treats it as an ordinary item, with bHasPackage false.
        app.insert("MATERIALS", {{"COYCODE", 1}, {"MATCODE", "EMPTY"}, {"MATCODECOY", "EMPTY-1"}, {"SUBGROUP", "PACKAGE"},
                                 {"MATACTIVE", 1}, {"MATPRICE", 9.0}});
        app.insert("MATERIALS", {{"COYCODE", 1}, {"MATCODE", "OLD"}, {"MATCODECOY", "OLD-1"}, {"MATACTIVE", 0},
                                 {"MATPRICE", 3.0}, {"NOITEMS", 5.0}});
        const Invoice inv = addStartingInvoice(app);
        ScreenScript script;
        TLQInvoiceDetailsForm editor;
        open(editor, contextOf(app, inv));
        QTest::keyClicks(editor.MatCodeEdit, QStringLiteral("KIT"));
        QVERIFY(editor.bHasPackage);
        QVERIFY(script.texts().isEmpty());
        type(editor.MatCodeEdit, QStringLiteral("EMPTY"));
        QCOMPARE(script.lastText(), QStringLiteral("The item set as a package but has no components."));
        QVERIFY(!editor.bHasPackage);
        type(editor.MatCodeEdit, QStringLiteral("OLD"));
        QCOMPARE(script.lastText(), QStringLiteral("This item has been discontinued!"));
        QCOMPARE(script.messages().last().beeps, 1);
        // The line keeps the discontinued item.
        editor.SaveBtn->click();
        QCOMPARE(onlyLine(app)["STOCKNO"].toString(), QStringLiteral("OLD"));
        QCOMPARE(stockOf(app, "OLD"), std::make_pair(4.0, 1.0));
    }

    void anItemOnOrderOffersTheBackOrderText()
    {
        AppDatabase app;
        invtest::seedCompanies(app);
        // An ITEMSTOCK of 40 is what makes the box appear. The description is 188 characters long
        // so that the added text runs into the length limit of the line.
        app.update("MATERIALS", "MATCODE = 'BOLT'", {}, {{"ITEMSTOCK", 40.0}, {"MATDESC", QString(188, 'b')}});
        const Invoice inv = addStartingInvoice(app);
        ScreenScript script;
        TLQInvoiceDetailsForm editor;
        open(editor, contextOf(app, inv));
        QVERIFY(!shown(editor.CheckBox1));
        QTest::keyClicks(editor.MatCodeEdit, QStringLiteral("BOLT"));
        QVERIFY(shown(editor.CheckBox1));
        QCOMPARE(editor.CheckBox1->text(), QStringLiteral("Include \"on back order\"."));
        QVERIFY(!editor.CheckBox1->isChecked());
        editor.CheckBox1->click();
        editor.SaveBtn->click();
        const QString desc = onlyLine(app)["LINEDESC"].toString();
        // The stored description is cut at 200 characters: 188 from the item and the first 12 of
        // the back-order text, ". On back or".
        QCOMPARE(desc, QString(188, 'b') + QStringLiteral(". On back or"));
    }

    void theStockItemPickerFillsTheCode()
    {
        AppDatabase app;
        invtest::seedCompanies(app);
        const Invoice inv = addStartingInvoice(app);
        ScreenScript script;
        // No stock lines: the flat picker, with Select allowed.
        script.onDialog<TListMatCodesForm>([](TListMatCodesForm &picker) {
            QCOMPARE(picker.iCoyCode, 1);
            QVERIFY(picker.SelectButton->isEnabled());
            // The grid is searched for the row because the order of the items is not part of what
            // is tested. Column 2 holds the code.
            for (int r = 0; r < picker.DBGrid1->rowCount(); ++r)
                if (picker.DBGrid1->cellText(r, 2) == QLatin1String("BOLT"))
                    picker.DBGrid1->setCurrentRow(r);
            picker.SelectButton->click();
        });
        TLQInvoiceDetailsForm editor;
        open(editor, contextOf(app, inv));
        QVERIFY(editor.SpeedButton5->isEnabled());
        editor.SpeedButton5->click();
        QCOMPARE(editor.MatCodeEdit->text(), QStringLiteral("BOLT"));
        QVERIFY(editor.bFrmStock);
        QCOMPARE(editor.DetDescEdit->text(), QStringLiteral("Coach bolt"));
        QCOMPARE(editor.UnitPriceEdit->text(), QStringLiteral("11.50"));
        // With stock lines, the picker by line and group; Exit leaves the code as it was.
        app.insert("STKLINE", {{"COYCODE", 1}, {"CNTRLCODE", "HW"}, {"STKCOY", "HW-1"}});
        script.onDialog<TListDisCodesForm>([](TListDisCodesForm &picker) { picker.ExitBtn->click(); });
        editor.SpeedButton5->click();
        QCOMPARE(editor.MatCodeEdit->text(), QStringLiteral("BOLT"));
        // The job-costing editor offers the same button.
        TLQJCInvoiceDetailsForm jobLine;
        QCOMPARE(jobLine.SpeedButton5->objectName(), QStringLiteral("SpeedButton5"));
        QVERIFY(jobLine.SpeedButton5->isEnabled());
    }

    void aClothingShopAsksForTheSizeOrColour()
    {
        AppDatabase app;
        invtest::seedCompanies(app);
        app.update("MATERIALS", "MATCODE = 'BOLT'", {}, {{"HASITEMS", 1}});
        const Invoice inv = addStartingInvoice(app);
        ScreenScript script;
        QList<invoicing::ItemPromptRequest> asked;
        invoicing::InvoiceContext c = contextOf(app, inv);
        c.bClSh = true;
        TLQInvoiceDetailsForm editor;
        // The prompt is a callback, so the test can stand in for the dialog and keep each request.
        // It is set before open, and the look-up that finds the item calls it.
        editor.itemPrompt = [&](QWidget *, const invoicing::ItemPromptRequest &r) {
            asked << r;
            return invoicing::ItemPromptAnswer{1.0, 11.5, QStringLiteral("Coach bolt, galvanised")};
        };
        open(editor, c);
        // Four keys but one request: the prefixes name no item, so the prompt comes only with the
        // full code.
        QTest::keyClicks(editor.MatCodeEdit, QStringLiteral("bolt"));
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].iCoyCode, 1);
        // The prompt lists the pieces of the item found, whatever case the code was typed in.
        QCOMPARE(asked[0].sMatCode, QStringLiteral("BOLT"));
        QCOMPARE(asked[0].sAction, QStringLiteral("INV"));
        QCOMPARE(asked[0].sDesc, QStringLiteral("Coach bolt"));
        QCOMPARE(editor.DetDescEdit->text(), QStringLiteral("Coach bolt, galvanised"));
        QCOMPARE(editor.NoUnitsEdit->text(), QStringLiteral("1.00"));

        // Nothing chosen: the item's own description; not asked when editing or outside a shop.
        editor.itemPrompt = [&](QWidget *, const invoicing::ItemPromptRequest &r) {
            asked << r;
            // An empty answer means nothing was chosen. The description then goes back to "Coach
            // bolt", so the galvanised text of the earlier answer does not linger.
            return invoicing::ItemPromptAnswer{};
        };
        type(editor.MatCodeEdit, QStringLiteral("BOLT"));
        QCOMPARE(editor.DetDescEdit->text(), QStringLiteral("Coach bolt"));
        QCOMPARE(asked.size(), 2);
        c.bClSh = false;
        TLQInvoiceDetailsForm plain;
        // The plain editor gets the same recording callback, so a prompt outside a clothing shop
        // would show up as a third entry in the list.
        plain.itemPrompt = editor.itemPrompt;
        open(plain, c);
        QTest::keyClicks(plain.MatCodeEdit, QStringLiteral("BOLT"));
        QCOMPARE(asked.size(), 2);
    }

    // ---- editing a stored line

    void aStoredLineShowsAsItWasSaved_data()
    {
        QTest::addColumn<int>("coy");
        QTest::addColumn<QString>("stockNo");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("charge");
        QTest::newRow("inclusive, stock") << 1 << "BOLT" << "10.00" << "30.00";
        // A stock line of company 2 is stored net but shown with GST: 10.00 * 1.15 = 11.50 a unit,
        // and 30.00 + 4.50 = 34.50 for the line. The free lines below are shown net, as stored.
        QTest::newRow("exclusive, stock") << 2 << "BOLT" << "11.50" << "34.50";
        QTest::newRow("exclusive, free") << 2 << "" << "10.00" << "30.00";
        // An older free line that kept a code naming no item shows as the free line it is.
        QTest::newRow("exclusive, a code of no item") << 2 << "ZZ9" << "10.00" << "30.00";
    }
    void aStoredLineShowsAsItWasSaved()
    {
        QFETCH(int, coy);
        QFETCH(QString, stockNo);
        AppDatabase app;
        invtest::seedCompanies(app);
        const Invoice inv = addStartingInvoice(app, coy);
        const qint64 line = invtest::addLine(app, inv, {1, "Bolts", stockNo, {}, 3.0, 30.0, 4.5});
        app.update("INVDETAIL", {}, {}, {{"UNITCHAR", 10.0}, {"LINEITEM", "each"}, {"LINEDISC", 0.0}});
        ScreenScript script;
        TLQInvoiceDetailsForm editor;
        open(editor, contextOf(app, inv, line), QStringLiteral("ED"));
        QCOMPARE(editor.DetailsGroup->title(), QStringLiteral(" Editing "));
        QVERIFY(editor.DetDescEdit->hasFocus());
        QCOMPARE(editor.DetDescEdit->text(), QStringLiteral("Bolts"));
        QCOMPARE(editor.MatCodeEdit->text(), stockNo);
        QCOMPARE(editor.NoUnitsEdit->text(), QStringLiteral("3.00"));
        QTEST(editor.UnitPriceEdit->text(), "price");
        QTEST(editor.ChargeEdit->text(), "charge");
        // The stored GST is shown as it is, not worked out again: in the inclusive row 30.00 * 3 /
        // 23 would give 3.91. The three old values checked next are what the save compares with,
        // so they must match the line on opening.
        QCOMPARE(editor.MatGSTEdit->text(), QStringLiteral("4.50"));
        QCOMPARE(editor.dOldNetLineAmt, editor.ChargeEdit->value());
        QCOMPARE(editor.dOldGSTLineAmt, 4.5);
        QCOMPARE(editor.dOldItemCnt, 3.0);
        // Filling the boxes must be over by now. No message may come from it either, although
        // units and price are set one after the other.
        QVERIFY(!editor.bDisplaying);
        QVERIFY(script.texts().isEmpty());

        // Saved unchanged, the line and the header stay as they were.
        editor.SaveBtn->click();
        const QVariantMap l = onlyLine(app);
        QCOMPARE(l["LINEAMT"].toDouble(), 30.0);
        QCOMPARE(l["LINEGST"].toDouble(), 4.5);
        QCOMPARE(l["UNITCHAR"].toDouble(), 10.0);
        QCOMPARE(invtest::header(app, inv, "INVAMOUNT").toDouble(), 200.0);
        // Three units before and three after make a difference of nothing, so the stock stays at
        // 10 and 4. An edit moves the stock by the change only.
        QCOMPARE(stockOf(app, "BOLT", coy), std::make_pair(10.0, 4.0));
    }

    void anEditedStockLineKnowsItsItem()
    {
        AppDatabase app;
        invtest::seedCompanies(app);
        app.update("MATERIALS", "MATCODE = 'KIT'", {}, {{"DISCLIMIT", 2.0}});
        const Invoice inv = addStartingInvoice(app);
        const qint64 kit = invtest::addLine(app, inv, {1, "Kits", "KIT", {}, 3.0, 69.0, 9.0});
        const qint64 paint = invtest::addLine(app, inv, {2, "Paint", "PAINT", {}, 2.0, 40.0, 5.22});
        // The empty condition sets the unit price on both lines at once. It matches the kit; the
        // paint line does not depend on it in the checks below.
        app.update("INVDETAIL", {}, {}, {{"UNITCHAR", 23.0}});
        ScreenScript script;
        TLQInvoiceDetailsForm editor;
        open(editor, contextOf(app, inv, kit), QStringLiteral("ED"));
        QVERIFY(editor.bFrmStock);
        QVERIFY(editor.bHasPackage);
        QCOMPARE(editor.dDiscLimit, 2.0);
        QCOMPARE(editor.RetailLabel->text(), QStringLiteral("23.00"));
        // With a limit of 2.00 the lowest price is 23.00 - 2.00 = 21.00, so 20.00 disables Save.
        // An edited line therefore has to load the limit of its item, just as a typed code does.
        editor.UnitPriceEdit->setText(QStringLiteral("20.00"));
        QVERIFY(!editor.SaveBtn->isEnabled());
        editor.UnitPriceEdit->setText(QStringLiteral("23.00"));
        type(editor.NoUnitsEdit, QStringLiteral("1"));
        QCOMPARE(editor.ChargeEdit->text(), QStringLiteral("23.00"));
        editor.SaveBtn->click();
        // Going from 3 kits to 1 gives two back. The kit and its nuts move by 2 and the washers by
        // 4, so the components follow the package in their own quantities.
        QCOMPARE(stockOf(app, "KIT"), std::make_pair(22.0, -2.0));
        QCOMPARE(stockOf(app, "NUT"), std::make_pair(102.0, -2.0));
        QCOMPARE(stockOf(app, "WASHER"), std::make_pair(104.0, -4.0));

        TLQInvoiceDetailsForm paintEditor;
        open(paintEditor, contextOf(app, inv, paint), QStringLiteral("ED"));
        // The paint is not kept in stock, so raising the line from 2 to 4 leaves its figures at 5
        // and 0.
        QVERIFY(!paintEditor.bIsStock);
        type(paintEditor.NoUnitsEdit, QStringLiteral("4"));
        paintEditor.SaveBtn->click();
        QCOMPARE(stockOf(app, "PAINT"), std::make_pair(5.0, 0.0));
        // The last message is still the one from the kit's price, so saving the kit and the whole
        // paint edit raised none.
        QCOMPARE(script.lastText(), QStringLiteral("The discount exceeds the item discount limit of $2.00"));
    }

    void aBilledLineChangesOnlyItsDescription()
    {
        AppDatabase app;
        invtest::seedCompanies(app);
        const Invoice inv = addStartingInvoice(app);
        const qint64 line = invtest::addLine(app, inv, {1, "Bolts", "BOLT", {}, 3.0, 34.5, 4.5});
        ScreenScript script;
        TLQInvoiceDetailsForm editor;
        open(editor, contextOf(app, inv, line), QStringLiteral("ED"), true);
        // A billed line locks the group with the amounts, while the description box stays usable.
        // The save must then leave the amounts, the header and the stock alone.
        QVERIFY(!editor.ContentGroup->isEnabled());
        QVERIFY(editor.DetDescEdit->isEnabled());
        type(editor.DetDescEdit, QStringLiteral("Galvanised bolts"));
        editor.SaveBtn->click();
        const QVariantMap l = onlyLine(app);
        QCOMPARE(l["LINEDESC"].toString(), QStringLiteral("Galvanised bolts"));
        QCOMPARE(l["LINEAMT"].toDouble(), 34.5);
        QCOMPARE(invtest::header(app, inv, "INVAMOUNT").toDouble(), 200.0);
        QCOMPARE(stockOf(app, "BOLT"), std::make_pair(10.0, 4.0));
    }

    // ---- failures

    void aFailedSaveKeepsTheEditorOpenAndAGoneItemIsReported()
    {
        AppDatabase app;
        invtest::seedCompanies(app);
        const Invoice inv = addStartingInvoice(app);
        ScreenScript script;
        TLQInvoiceDetailsForm editor;
        open(editor, contextOf(app, inv));
        QTest::keyClicks(editor.MatCodeEdit, QStringLiteral("BOLT"));
        // The refusal hits the header update alone. That no line exists and the stock is still 10
        // and 4 afterwards shows that the line, the stock and the header are saved together or not
        // at all.
        QVERIFY(tvtest::refuseWrites(app.database(),
                                     QStringLiteral("UPDATE"), QStringLiteral("LQINVOICE"),
                                     QStringLiteral("disk full")));
        editor.SaveBtn->click();
        QVERIFY(editor.isVisible());
        QVERIFY(script.lastText().startsWith(QStringLiteral("Save not successful, try again.")));
        QCOMPARE(app.count("INVDETAIL"), 0);
        QCOMPARE(stockOf(app, "BOLT"), std::make_pair(10.0, 4.0));
        // The refusal must be lifted before the second try. The editor has kept what was typed, so
        // clicking Save again is all the user has to do.
        QVERIFY(tvtest::allowWrites(app.database(), QStringLiteral("LQINVOICE")));

        // The item deleted on another desktop meanwhile: the line is saved, the stock is not.
        QVERIFY(app.database().exec(QStringLiteral("DELETE FROM MATERIALS WHERE MATCODE = 'BOLT'")));
        editor.SaveBtn->click();
        // Unlike a failed save, the missing item is only reported: the editor closes, the line is
        // kept and the header takes its charge, 200.00 + 11.50 = 211.50.
        QVERIFY(!editor.isVisible());
        QCOMPARE(script.lastText(), QStringLiteral("Inventory not updated with new stock level for this item."));
        QCOMPARE(script.messages().last().beeps, 1);
        QCOMPARE(app.count("INVDETAIL"), 1);
        QCOMPARE(invtest::header(app, inv, "INVAMOUNT").toDouble(), 211.5);
    }

    // ---- from the invoice window

    void theInvoiceWindowOpensTheEditors()
    {
        AppDatabase app;
        invtest::seedCompanies(app);
        Invoice inv;
        inv.hasDetails = true;
        invtest::addInvoice(app, inv);
        ScreenScript script;
        TBillingForm form;
        form.iCoyCode = 1;
        tvtest::showForm(form);
        // A failed check in a handler leaves only the handler, not the test. Queued before F10 is
        // pressed, since the editor runs and closes within that key press.
        script.onDialog<TLQInvoiceDetailsForm>([&](TLQInvoiceDetailsForm &editor) {
            QCOMPARE(editor.sActType, QStringLiteral("ADD"));
            QCOMPARE(editor.context.invoiceKey, inv.key());
            QTest::keyClicks(editor.MatCodeEdit, QStringLiteral("BOLT"));
            type(editor.NoUnitsEdit, QStringLiteral("2"));
            QTest::keyClick(&editor, Qt::Key_F2);
        });
        QTest::keyClick(&form, Qt::Key_F10);
        // Back in the window the totals already hold the new line. This invoice starts without an
        // amount, so they equal the line alone: 23.00 with 3.00 GST, and the debtor owes the same
        // 23.00.
        QCOMPARE(form.TotalEdit->text(), QStringLiteral("23.00"));
        QCOMPARE(form.GSTEdit->text(), QStringLiteral("3.00"));
        QCOMPARE(invtest::debtor(app, inv, "AMOUNT").toDouble(), 23.0);
        QCOMPARE(form.DBGrid1->rowCount(), 1);

        script.onDialog<TLQInvoiceDetailsForm>([&](TLQInvoiceDetailsForm &editor) {
            QCOMPARE(editor.sActType, QStringLiteral("ED"));
            QCOMPARE(editor.MatCodeEdit->text(), QStringLiteral("BOLT"));
            type(editor.NoUnitsEdit, QStringLiteral("4"));
            editor.SaveBtn->click();
        });
        // F11 opens the line selected in the grid, here the only one. The total becomes 4 * 11.50
        // = 46.00 and the stock moves by the two extra bolts, from 8 and 6 to 6 and 8.
        QTest::keyClick(&form, Qt::Key_F11);
        QCOMPARE(form.TotalEdit->text(), QStringLiteral("46.00"));
        QCOMPARE(stockOf(app, "BOLT"), std::make_pair(6.0, 8.0));
        // Proves that both editors really opened; a handler that never ran would take its checks
        // with it unnoticed.
        QCOMPARE(script.dialogsRun(), (QStringList{"TLQInvoiceDetailsForm", "TLQInvoiceDetailsForm"}));
        QVERIFY2(script.texts().isEmpty(), qPrintable(script.texts().join('\n')));
    }
};

TV_TEST_CLASS(TestLineEditor)
#include "tst_lineeditor.moc"
