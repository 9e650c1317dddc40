// The style pieces of an item: adding with the item's defaults, the total, what the stock items
// window writes afterwards, piece codes that stay unique, an edit that keeps a piece sold,
// "Return", and deleting the last piece.

#include "ScreenScript.h"
#include "StockFixture.h"
#include "TestMain.h"

#include "labels/ItemLabelPrnt.h"
#include "stock/Materials.h"
#include "stock/StockStyles.h"

#include "platform/ui/Edits.h"
#include "platform/ui/Grid.h"

#include <QTest>

using tvtest::ScreenScript;
using tvtest::StockFixture;

namespace {

// Writes a piece straight to STKITEMS and leaves NOITEMS and HASITEMS of the item alone, so a test
// can tell what the windows write from what was set up. The piece code also serves as bar code and
// description.
void addPiece(StockFixture &app, const QString &matCode, const QString &itemCode, double stock, int sold = 0)
{
    app.insert("STKITEMS", {{"COYCODE", 1}, {"STKCODE", matCode}, {"ITEMCODE", itemCode}, {"EDITION", "CLSH"},
                            {"ITEMSTKD", stock}, {"SOLD", sold}, {"BARCODE", itemCode}, {"ITEMDESC", itemCode}});
}

// The column is passed by name while the code is bound as a parameter. A flag such as HASITEMS
// comes back as 0.0 or 1.0.
double field(StockFixture &app, const QString &code, const char *name)
{
    return app.value("MATERIALS", name, "COYCODE = 1 AND MATCODE = ?", {code}).toDouble();
}

}  // namespace

// Each test has its own fixture. The first two reach the styles window through the stock items
// window, which writes the item's total afterwards. Others open it directly or call the stock
// functions, to see what those do alone.
class TestStyles : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void addingTheFirstPieceThroughTheWindow()
    {
        StockFixture app;
        ScreenScript script;
        TMaterialsForm form;
        form.iCoyCode = 1;
        tvtest::showForm(form);
        QVERIFY(form.locate(QStringLiteral("SAW01")));
        // The handlers are nested as the windows are: the outer one runs during the "Styles"
        // click, and it registers the inner one before pressing "Add".
        script.onDialog<TStockItemsForm>([&script](TStockItemsForm &w) {
            QCOMPARE(w.windowTitle(), QStringLiteral("Operating on details of:  SAW01 Panel saw"));
            QCOMPARE(w.TotalLabel->text(), QStringLiteral("Total items: 0.00"));
            // Without pieces there is nothing to edit, delete or print, so only adding is open.
            // The first piece enables "Edit".
            QVERIFY(!w.EditBtn->isEnabled());
            QVERIFY(!w.DeleteBtn->isEnabled());
            QVERIFY(!w.PrintBtn->isEnabled());
            script.onDialog<TEditItemsForm>([](TEditItemsForm &d) {
                QCOMPARE(d.windowTitle(), QStringLiteral("Adding details/styles for stock item : Panel saw"));
                // Description, prices and bar code are filled in from the item, so a piece can be
                // saved without typing. The quantity starts at 1 and the purchase date at today.
                QCOMPARE(d.DescEdit->text(), QStringLiteral("Panel saw"));
                QCOMPARE(d.PriceEdit->text(), QStringLiteral("40.00"));
                QCOMPARE(d.BuyEdit->text(), QStringLiteral("20.00"));
                QCOMPARE(d.BarCodeEdit->text(), QStringLiteral("SAW01"));
                QCOMPARE(d.PurchasedPicker->date(), QDate::currentDate());
                QCOMPARE(d.StockEdit->text(), QStringLiteral("1"));
                d.SaveBtn->click();
            });
            w.AddBtn->click();
            QCOMPARE(w.TotalLabel->text(), QStringLiteral("Total items: 1.00"));
            QVERIFY(w.EditBtn->isEnabled());
            w.ExitBtn->click();
        });
        form.StylesBtn->click();
        // The item takes over the total of its pieces, here 1, and is marked as having pieces.
        QCOMPARE(field(app, "SAW01", "NOITEMS"), 1.0);
        QCOMPARE(field(app, "SAW01", "HASITEMS"), 1.0);
        QCOMPARE(app.value("STKITEMS", "ITEMCODE", "STKCODE = 'SAW01'").toString(), QStringLiteral("SAW01-1"));
        QCOMPARE(app.value("STKITEMS", "MATCODECOY", "STKCODE = 'SAW01'").toString(), QStringLiteral("SAW01-1"));
        QCOMPARE(form.hubContext().item.matCode, QStringLiteral("SAW01"));
        // A package has no styles.
        QVERIFY(form.locate(QStringLiteral("TOOLKIT")));
        // click() does nothing on a disabled button, so the button is enabled by hand to reach the
        // refusal behind it.
        form.StylesBtn->setEnabled(true);
        form.StylesBtn->click();
        QCOMPARE(script.lastText(),
                 QStringLiteral("You cannot add item details to a stock package. Select 'Package items' instead."));
    }

    void theTotalIsTakenWhenTheWindowOpens()
    {
        StockFixture app;
        addPiece(app, "HAMMER", "HAMMER-1", 2);
        addPiece(app, "HAMMER", "HAMMER-2", 3, 1);
        ScreenScript script;
        TMaterialsForm form;
        form.iCoyCode = 1;
        tvtest::showForm(form);
        QVERIFY(form.locate(QStringLiteral("HAMMER")));
        script.onDialog<TStockItemsForm>([&script](TStockItemsForm &w) {
            // Sold pieces count towards the total too: 2 + 3 = 5.
            QCOMPARE(w.TotalLabel->text(), QStringLiteral("Total items: 5.00"));
            // "Print labels - no bar codes" opens the item label choice on the piece's bar code.
            QVERIFY(w.PrintBtn->isEnabled());
            script.onDialog<TItemChangePrinterForm>([](TItemChangePrinterForm &chooser) {
                QCOMPARE(chooser.iCoyCode, 1);
                QCOMPARE(chooser.sMatCode, QStringLiteral("HAMMER-1"));
                chooser.close();
            });
            w.PrintBtn->click();
            w.ExitBtn->click();
        });
        form.StylesBtn->click();
        // Opening and leaving the window is enough to bring the item's stock from 10 to the 5 that
        // its pieces add up to.
        QCOMPARE(field(app, "HAMMER", "NOITEMS"), 5.0);
    }

    void pieceCodesStayUniqueAndEditsKeepThePiece()
    {
        StockFixture app;
        addPiece(app, "HAMMER", "HAMMER-1", 1);
        addPiece(app, "HAMMER", "HAMMER-2", 1, 1);
        ScreenScript script;
        TStockItemsForm w;
        w.iCoyCode = 1;
        w.sMatCode = QStringLiteral("HAMMER");
        w.sDesc = QStringLiteral("Claw hammer");
        tvtest::showForm(w);
        // "Return" follows the current piece from the start.
        QVERIFY(!w.ReturnBtn->isEnabled());
        // Row 1 is HAMMER-2, the sold piece. "Return" has to follow the move to another row
        // without any further action.
        w.DBGrid1->setCurrentRow(1);
        QVERIFY(w.ReturnBtn->isEnabled());
        // An edit of the sold piece keeps it sold and keeps its code.
        script.onDialog<TEditItemsForm>([](TEditItemsForm &d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Editing item details/styles in stock :Claw hammer"));
            QCOMPARE(d.StockEdit->text(), QStringLiteral("1.00"));
            d.StockEdit->setText(QStringLiteral("4"));
            d.SaveBtn->click();
        });
        w.EditBtn->click();
        // value(0) gives an empty map if no row is found, so a changed code fails the comparisons
        // below and does not crash the test.
        const QVariantMap edited = app.rows("STKITEMS", "ITEMCODE = 'HAMMER-2'").value(0);
        QCOMPARE(edited.value("SOLD").toInt(), 1);
        QCOMPARE(edited.value("ITEMSTKD").toDouble(), 4.0);
        // HAMMER-1 has 1 and the edited HAMMER-2 has 4, which makes 5.
        QCOMPARE(w.TotalLabel->text(), QStringLiteral("Total items: 5.00"));
        // After a delete a new piece takes the next number, not one in use.
        w.DBGrid1->setCurrentRow(0);
        w.DeleteBtn->click();
        script.onDialog<TEditItemsForm>([](TEditItemsForm &d) { d.SaveBtn->click(); });
        w.AddBtn->click();
        QCOMPARE(app.count("STKITEMS", "ITEMCODE = 'HAMMER-3'"), 1);
        QCOMPARE(app.count("STKITEMS", "ITEMCODE = 'HAMMER-2'"), 1);
        // Return: the sold piece becomes unsold, bought again today.
        for (int r = 0; r < w.DBGrid1->rowCount(); ++r)
            if (w.DBGrid1->cellText(r, 0) == QLatin1String("HAMMER-2"))
                w.DBGrid1->setCurrentRow(r);
        w.ReturnBtn->click();
        const QVariantMap returned = app.rows("STKITEMS", "ITEMCODE = 'HAMMER-2'").value(0);
        QCOMPARE(returned.value("SOLD").toInt(), 0);
        QCOMPARE(returned.value("ITEMIN").toDate(), QDate::currentDate());
        QVERIFY(!w.ReturnBtn->isEnabled());
        w.ExitBtn->click();
        // The total is left in the form for whoever opened it: 4 from HAMMER-2 and 1 from
        // HAMMER-3. No message was shown along the way.
        QCOMPARE(w.dNoOfItems, 5.0);
        QVERIFY(script.texts().isEmpty());
    }

    // The pieces of an item whose code is as long as codes go keep their own numbers.
    void theLongestCodeKeepsItsPieceNumbers()
    {
        StockFixture app;
        // Twenty characters. If the piece code were cut to that length, the "-1" and "-2" would be
        // lost and both pieces would share one code.
        const QString code = QStringLiteral("ABCDEFGHIJKLMNOPQRST");
        app.insert("MATERIALS", {{"COYCODE", 1}, {"MATCODE", code}, {"MATCODECOY", code + "-1"}, {"MATACTIVE", 1}});
        const stock::HubItem item = stock::readHubItem(app.database(), app.recNoOf(code)).value();
        // The second pass has to see the piece stored by the first, so that it gets number 2.
        for (int i = 0; i < 2; ++i) {
            stock::StylePiece piece;
            piece.stock = 1;
            QVERIFY(stock::saveStylePiece(app.database(), 1, item, piece).ok);
        }
        QCOMPARE(app.count("STKITEMS", "ITEMCODE = ?", {code + "-2"}), 1);
    }

    void deletingTheLastPiece()
    {
        StockFixture app;
        // addPiece does not set this flag, so it is set here. Otherwise the check that deleting
        // clears it would prove nothing.
        app.update("MATERIALS", "MATCODE = 'HAMMER'", {}, {{"HASITEMS", 1}});
        addPiece(app, "HAMMER", "HAMMER-1", 2);
        ScreenScript script;
        TStockItemsForm w;
        w.iCoyCode = 1;
        w.sMatCode = QStringLiteral("HAMMER");
        w.sDesc = QStringLiteral("Claw hammer");
        tvtest::showForm(w);
        w.DeleteBtn->click();
        QCOMPARE(w.TotalLabel->text(), QStringLiteral("Total items: 0.00"));
        QVERIFY(!w.EditBtn->isEnabled());
        QCOMPARE(field(app, "HAMMER", "HASITEMS"), 0.0);
        // Deleting the last piece does not write the total of 0 into the item. Only the flag is
        // cleared.
        QCOMPARE(field(app, "HAMMER", "NOITEMS"), 10.0);  // the item keeps what it had
    }
};

TV_TEST_CLASS(TestStyles)
#include "tst_styles.moc"
