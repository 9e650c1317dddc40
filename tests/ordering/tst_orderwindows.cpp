// The supplier order window and the windows it opens, driven through their controls: the orders
// it lists, the header's add, edit, save, cancel and delete, the lines with F10 to F12 and the
// line editor, the receipts, the supplier invoice, the printed order and its e-mail through a
// real mail server.

#include "OrderFixture.h"
#include "Readers.h"
#include "ScreenScript.h"
#include "SmtpTestServer.h"
#include "TestMain.h"

#include "creditors/SuppCharges.h"
#include "email/EmailOrder.h"
#include "email/EmailSending.h"
#include "labels/SOBarChngPrnt.h"
#include "labels/SOChngPrnt.h"
#include "ordering/InvOrder.h"
#include "ordering/OrderBatch.h"
#include "ordering/OrderForm.h"
#include "ordering/OrderFull.h"
#include "ordering/OrderPick.h"
#include "ordering/OrderPosting.h"
#include "ordering/StockList.h"
#include "ordering/StockOrder.h"
#include "ordering/SuppOrderDetail.h"
#include "payments/LQChqEnt.h"
#include "platform/report/Preview.h"
#include "stock/Materials.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Navigator.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using tvtest::OrderFixture;
using tvtest::ScreenScript;

namespace {

// Drives the supplier order window and its dialogs by clicking, typing and pressing function keys,
// then checks both the controls and the database rows they leave. Every slot has its own
// OrderFixture, and the window gets its company, supplier and order number before it is shown. A
// dialog's handler is registered with the ScreenScript ahead of the click or key that opens it,
// and the checks after that click see what the dialog left behind. The script also collects
// message texts and supplies answers to questions, so it is cleared where a later check compares
// the whole list of texts.
void open(TStockOrderForm &form, const QString &suppCode = {}, const QString &stkOrder = {})
{
    form.iCoyCode = 1;
    form.sSuppCode = suppCode;
    form.sStkOrder = stkOrder;
    tvtest::showForm(form);
}

// The order numbers the window's navigator reaches, first to last.
QStringList ordersShown(TStockOrderForm &form)
{
    QStringList shown;
    form.DBNavigator1->press(ui::Navigator::First);
    // The limit of 50 ends the walk even if the table never reports its end.
    for (int guard = 0; guard < 50; ++guard) {
        // The number is read before the end is tested, so a window without orders yields a list
        // holding one empty text, not an empty list.
        shown << form.OrdNoEdit->text();
        form.OrderTable.next();
        if (form.OrderTable.eof())
            break;
    }
    return shown;
}

}  // namespace

class TestOrderWindows : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theWindowListsOneSuppliersOrdersOrAllButClientOrders()
    {
        OrderFixture app;
        // A fixture line gives the stock code, the units ordered, the units provided and the total
        // of the line. The order is therefore worth 24.00, not 2 times 24.
        app.order(QStringLiteral("1235"), QStringLiteral("ACME"), {{"HAMMER", 2, 0, 24.0}});
        app.order(QStringLiteral("1236"), QStringLiteral("BOLTCO"));
        app.order(QStringLiteral("1237"), QString());  // a client order
        // The last argument puts this order in company 2. It has the supplier ACME too, so the
        // ACME window below would show it if the company were not part of the selection.
        app.order(QStringLiteral("1238"), QStringLiteral("ACME"), {}, 0, 0, 2);
        {
            ScreenScript script;
            TStockOrderForm form;
            open(form);
            QCOMPARE(form.windowTitle(), QStringLiteral("Maintaining stock orders for :  Harbour Hardware"));
            QStringList shown = ordersShown(form);
            // The numbers are sorted because this check is about which orders are listed, not
            // about their sequence.
            shown.sort();
            QCOMPARE(shown, QStringList({"1235", "1236"}));
        }
        {
            ScreenScript script;
            TStockOrderForm form;
            open(form, QStringLiteral("ACME"), QStringLiteral("1235"));
            QCOMPARE(form.OrdNoEdit->text(), QStringLiteral("1235"));
            QCOMPARE(form.SuppLabel->text(), QStringLiteral("Acme Supplies"));
            QCOMPARE(form.OrdValueEdit->text(), QStringLiteral("24.00"));
            QVERIFY(form.bGSTEnabled);
            QCOMPARE(form.DBGrid1->rowCount(), 1);
            QCOMPARE(ordersShown(form), QStringList({"1235"}));
        }
        {
            // A client order's number shows the first supplier order.
            ScreenScript script;
            TStockOrderForm form;
            open(form, QString(), QStringLiteral("1237"));
            // Either supplier order may come first when no supplier is given, so both are
            // accepted. What matters is that 1237 is not shown.
            QVERIFY(form.OrdNoEdit->text() == QLatin1String("1235") || form.OrdNoEdit->text() == QLatin1String("1236"));
            // "Find" choosing it leaves the order shown.
            const QString before = form.OrdNoEdit->text();
            script.onDialog<TStockListForm>([](TStockListForm &list) {
                QCOMPARE(list.windowTitle(), QStringLiteral("View/select stock order for : Harbour Hardware"));
                // All of the company's orders, the client order too.
                QCOMPARE(list.DBGrid1->rowCount(), 3);
                // The client search ignores case and accepts part of a code: "smi" finds the order
                // of client SMITH.
                list.CliSrchEdit->setText(QStringLiteral("smi"));
                QCOMPARE(list.DBGrid1->rowCount(), 1);
                list.SelectBtn->click();
                // CodeHolder carries the choice back to the order window. That window does not
                // list client orders, so it cannot move to 1237 and stays where it was.
                QCOMPARE(list.CodeHolder, QStringLiteral("1237"));
            });
            form.FindBtn->click();
            QCOMPARE(form.OrdNoEdit->text(), before);
            // "Inventory" opens the stock items window of the company.
            script.onDialog<TMaterialsForm>([](TMaterialsForm &inventory) {
                QCOMPARE(inventory.iCoyCode, 1);
                QVERIFY(inventory.bfrmCash);
                inventory.close();
            });
            QVERIFY(form.InventoryBtn->isEnabled());
            form.InventoryBtn->click();
            // The label buttons hand the order's lines to their choosers.
            const int lines = app.count("ORDDETAIL", "ORDNOCOY = ?", {form.shownOrder()->ordCoyNo});
            script.onDialog<TSOChangePrinterForm>([lines](TSOChangePrinterForm &chooser) {
                QCOMPARE(chooser.iCoyCode, 1);
                QCOMPARE(chooser.orderLines.size(), lines);
                chooser.close();
            });
            form.LabelsBtn->click();
            script.onDialog<TSOBarChangePrinterForm>([lines](TSOBarChangePrinterForm &chooser) {
                QCOMPARE(chooser.orderLines.size(), lines);
                chooser.close();
            });
            form.BarLabelsBtn->click();
            // Only the last three dialogs are compared, since the order list has already run
            // before them.
            QCOMPARE(script.dialogsRun().mid(script.dialogsRun().size() - 3),
                     (QStringList{"TMaterialsForm", "TSOChangePrinterForm", "TSOBarChangePrinterForm"}));
        }
    }

    void addingTakesTheNumberAtOnceAndSaveNeedsASupplier()
    {
        OrderFixture app;
        ScreenScript script;
        TStockOrderForm form;
        open(form);
        QCOMPARE(form.OrdNoEdit->text(), QString());
        form.AddBtn->click();
        QCOMPARE(form.OrdNoEdit->text(), QStringLiteral("1235"));
        // The counter has moved in the database while no header has been saved yet. This is why a
        // cancelled entry leaves a gap in the numbers.
        QCOMPARE(app.lastStockOrder(), 1235.0);
        QVERIFY(form.bAdding);
        QVERIFY(!form.SaveBtn->isEnabled());
        // The window stays open while the header is being added.
        form.ExitBtn->click();
        QVERIFY(form.isVisible());
        QCOMPARE(script.lastText(), QStringLiteral("Must save or cancel before exiting!"));
        // An unknown supplier code keeps Save disabled, and the label shows the reason in place of
        // a name. Typing a known code afterwards enables Save without any other step.
        form.SuppCodeEdit->setText(QStringLiteral("NOPE"));
        QCOMPARE(form.SuppLabel->text(), QStringLiteral("Cannot find this supplier code."));
        QVERIFY(!form.SaveBtn->isEnabled());
        form.SuppCodeEdit->setText(QStringLiteral("ACME"));
        QCOMPARE(form.SuppLabel->text(), QStringLiteral("Acme Supplies"));
        QVERIFY(form.SaveBtn->isEnabled());
        form.DescEdit->setText(QStringLiteral("Spring tools"));
        form.PlacedCheck->setChecked(true);
        form.ClientCheck->setChecked(true);
        form.CliCodeEdit->setText(QStringLiteral("NOBODY"));
        QCOMPARE(form.CliLabel->text(), QStringLiteral("Client code could not be found."));
        form.CliCodeEdit->setText(QStringLiteral("SMITH"));
        QCOMPARE(form.CliLabel->text(), QStringLiteral("Jane Smith"));
        form.SaveBtn->click();
        QVERIFY(form.bBrowsing);
        const auto rows = app.rows("STKORDER");
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().value("ORDERNO").toString(), QStringLiteral("1235"));
        // The header stores two joined keys beside the plain number: number and company, 1235-1,
        // and number and supplier, 1235-ACME. The order's lines are found by the number and
        // company.
        QCOMPARE(rows.first().value("ORDCOYNO").toString(), QStringLiteral("1235-1"));
        QCOMPARE(rows.first().value("ORDSUPNO").toString(), QStringLiteral("1235-ACME"));
        QCOMPARE(rows.first().value("COYCODE").toString(), QStringLiteral("1"));
        // The ticked "placed" box is stored as SENT, while STATUS stays 0 because the order is not
        // closed.
        QCOMPARE(rows.first().value("SENT").toInt(), 1);
        QCOMPARE(rows.first().value("STATUS").toInt(), 0);
        // The client is stored joined to the company, so SMITH of company 1 becomes SMITH-1.
        QCOMPARE(rows.first().value("CLIENTCOY").toString(), QStringLiteral("SMITH-1"));
        QCOMPARE(form.OrdNoEdit->text(), QStringLiteral("1235"));

        // A cancelled entry keeps its number used.
        form.AddBtn->click();
        QCOMPARE(form.OrdNoEdit->text(), QStringLiteral("1236"));
        form.CancelBtn->click();
        QCOMPARE(form.OrdNoEdit->text(), QStringLiteral("1235"));
        // Cancelling went back to the stored order 1235 but left the counter at 1236, so this
        // entry gets 1237.
        form.AddBtn->click();
        QCOMPARE(form.OrdNoEdit->text(), QStringLiteral("1237"));
        script.clear();
        form.SuppCodeEdit->clear();
        form.SaveBtn->setEnabled(true);  // as a stale button would be: the save itself refuses
        form.SaveBtn->click();
        // A refused save gives two messages, first the reason and then the failure. The window
        // stays in its adding state, so the entry can be corrected or cancelled.
        QCOMPARE(script.texts(), QStringList({"Please select a supplier.", "Save did not succeed. Try again."}));
        QVERIFY(form.bAdding);
        form.CancelBtn->click();
        // Neither 1236 nor 1237 was ever written: a number is taken on Add, a row appears only on
        // Save.
        QCOMPARE(app.count("STKORDER"), 1);
    }

    void aClosedOrderIsNotEditedAndADeleteWithLinesAsks()
    {
        OrderFixture app;
        // The two ones at the end make the order both placed and closed, which the refusals below
        // depend on.
        app.order(QStringLiteral("1235"), QStringLiteral("ACME"), {{"HAMMER", 3, 1, 24.0}}, 1, 1);
        app.order(QStringLiteral("1236"), QStringLiteral("ACME"));
        ScreenScript script;
        TStockOrderForm form;
        open(form, QStringLiteral("ACME"), QStringLiteral("1235"));
        QVERIFY(!form.FullGroup->isEnabled());
        form.EditBtn->click();
        QCOMPARE(script.texts(), QStringList({"Cannot edit order, it has been closed."}));
        QCOMPARE(script.messages().last().beeps, 1);
        QVERIFY(form.bBrowsing);
        // A closed (and placed) order takes no line, and gives none up.
        script.clear();
        // The two keys are refused for different reasons: F10 because the order is closed, F12
        // because it is placed.
        QTest::keyClick(&form, Qt::Key_F10);
        QTest::keyClick(&form, Qt::Key_F12);
        QCOMPARE(script.texts(), QStringList({"Cannot add to order.  It has been closed.",
                                              "Cannot delete line.  Order has been placed."}));
        script.clear();
        // The question is answered No first, to show that neither the header nor its line is
        // touched, and then Yes on the same order.
        script.answer(QStringLiteral("Confirm you want to delete this entry?"), ui::Answer::No);
        form.DeleteBtn->click();
        QCOMPARE(app.count("STKORDER"), 2);
        script.answer(QStringLiteral("Confirm you want to delete this entry?"), ui::Answer::Yes);
        form.DeleteBtn->click();
        QCOMPARE(app.count("STKORDER"), 1);
        QCOMPARE(app.count("ORDDETAIL"), 0);
        // HAMMER starts with 5 on order. The line had 3 ordered and 1 provided, so deleting it
        // takes off the 2 outstanding: 5 - 2 = 3.
        QCOMPARE(app.onOrder("HAMMER"), 3.0);
        // After a delete the window moves to an order that is left. When the last one goes, the
        // number field is empty.
        QCOMPARE(form.OrdNoEdit->text(), QStringLiteral("1236"));
        // An order without lines goes without a question.
        form.DeleteBtn->click();
        QCOMPARE(app.count("STKORDER"), 0);
        QCOMPARE(form.OrdNoEdit->text(), QString());
    }

    void linesAreAddedEditedAndDeletedThroughTheLineEditor()
    {
        OrderFixture app;
        app.order(QStringLiteral("1235"), QStringLiteral("ACME"));
        ScreenScript script;
        TStockOrderForm form;
        open(form, QStringLiteral("ACME"));
        // One visit to the editor tries three codes in turn: one of another supplier, which blocks
        // Save, one that is not in stock, which is taken as a new item, and a known item with a
        // negative level.
        script.onDialog<TSuppOrderDetailForm>([&](TSuppOrderDetailForm &editor) {
            QCOMPARE(editor.windowTitle(), QStringLiteral("Adding order line for order: 1235"));
            QVERIFY(editor.AddTaxCheck->isChecked());
            QVERIFY(!editor.SaveBtn->isEnabled());
            editor.StockCodeEdit->setText(QStringLiteral("SAW01"));
            QCOMPARE(script.lastText(), QStringLiteral("This item is not for the selected supplier."));
            QVERIFY(!editor.SaveBtn->isEnabled());
            editor.StockCodeEdit->setText(QStringLiteral("NEWONE"));
            QCOMPARE(editor.DescEdit->text(), QStringLiteral("New stock item."));
            editor.StockCodeEdit->setText(QStringLiteral("NEGNAIL"));
            QCOMPARE(editor.DescEdit->text(), QStringLiteral("Nails 1kg"));
            QCOMPARE(editor.StockLevelLabel->text(), QStringLiteral("Current stock level: -3.00"));
            // The box for clearing a negative level appears for this item, whose level is -3.00,
            // and is ticked without the user doing anything.
            QVERIFY(!editor.ZeroNegCheck->isHidden());
            QVERIFY(editor.ZeroNegCheck->isChecked());
            editor.BuyEdit->setText(QStringLiteral("10"));
            // With the tax box ticked, the price of 10 becomes 10 x 1.15 = 11.50 a unit, and 2
            // units come to 23.00.
            editor.OrderedEdit->setText(QStringLiteral("2"));
            // GST added to the buy price of a registered supplier.
            QCOMPARE(editor.TotalEdit->text(), QStringLiteral("23.00"));
            editor.ProvidedEdit->setText(QStringLiteral("1"));
            QCOMPARE(editor.TotalProvEdit->text(), QStringLiteral("1.00"));
            QCOMPARE(editor.CurrentAmtEdit->text(), QStringLiteral("10.00"));
            // F2 saves and closes the editor as its Save button does. The edit further down uses
            // the button, so both ways are covered.
            QTest::keyClick(&editor, Qt::Key_F2);
        });
        QTest::keyClick(&form, Qt::Key_F10);
        QCOMPARE(form.DBGrid1->rowCount(), 1);
        QCOMPARE(form.OrdValueEdit->text(), QStringLiteral("23.00"));
        QCOMPARE(app.orderAmount(QStringLiteral("1235")), 23.0);
        // The level of -3 ends at exactly 0 with the box ticked, not at 1, although one unit was
        // provided.
        QCOMPARE(app.onHand("NEGNAIL"), 0.0);
        // Only what is still to come counts as on order: 2 ordered less 1 provided is 1.
        QCOMPARE(app.onOrder("NEGNAIL"), 1.0);
        QVERIFY(form.BatchBtn->isVisible());

        script.onDialog<TSuppOrderDetailForm>([&](TSuppOrderDetailForm &editor) {
            QCOMPARE(editor.windowTitle(), QStringLiteral("Editing order line for order: 1235"));
            QCOMPARE(editor.StockCodeEdit->text(), QStringLiteral("NEGNAIL"));
            QCOMPARE(editor.OrderedEdit->text(), QStringLiteral("2.00"));
            QCOMPARE(editor.BuyEdit->text(), QStringLiteral("11.50"));
            QCOMPARE(editor.TotalProvEdit->text(), QStringLiteral("1.00"));
            QCOMPARE(editor.RetailLabel->text(), QStringLiteral("Unit retail price (incl G.S.T.):"));
            // The stored price of 11.50 already contains the tax, so the box starts unticked when
            // a line is edited. Ticked, it would add the tax a second time.
            QVERIFY(!editor.AddTaxCheck->isChecked());
            editor.OrderedEdit->setText(QStringLiteral("4"));
            // 4 units at the stored 11.50 come to 46.00.
            QCOMPARE(editor.TotalEdit->text(), QStringLiteral("46.00"));
            editor.SaveBtn->click();
        });
        QTest::keyClick(&form, Qt::Key_F11);
        QCOMPARE(form.OrdValueEdit->text(), QStringLiteral("46.00"));
        // Saving the edit replaces the line's earlier share of the on-order figure and does not
        // add to it: 4 ordered less 1 provided is 3, not 1 + 3.
        QCOMPARE(app.onOrder("NEGNAIL"), 3.0);

        QTest::keyClick(&form, Qt::Key_F12);
        QCOMPARE(form.DBGrid1->rowCount(), 0);
        QCOMPARE(form.OrdValueEdit->text(), QStringLiteral("0.00"));
        // Deleting the line takes back its 3 outstanding units, and the order value falls to zero
        // with it.
        QCOMPARE(app.onOrder("NEGNAIL"), 0.0);
        script.clear();
        // With no line left, both keys answer with a message and no editor opens.
        QTest::keyClick(&form, Qt::Key_F11);
        QTest::keyClick(&form, Qt::Key_F12);
        QCOMPARE(script.texts(), QStringList({"No stock order details to edit.", "Nothing to delete."}));
    }

    void theFullReceiptAsksFirstAndReportsAnUnknownItem()
    {
        OrderFixture app;
        // NOSUCH has no stock item, which makes the full receipt fail even though the HAMMER line
        // is in order.
        app.order(QStringLiteral("1235"), QStringLiteral("ACME"), {{"HAMMER", 10, 4, 24.0}, {"NOSUCH", 1, 0, 2.0}});
        ScreenScript script;
        TStockOrderForm form;
        open(form, QStringLiteral("ACME"));
        script.answer(QStringLiteral("This completes, and closes, the order. Proceed?"), ui::Answer::No);
        form.FullBtn->click();
        QCOMPARE(script.texts(), QStringList({"This completes, and closes, the order. Proceed?"}));
        // Answering No leaves the stock untouched, and the order can be received later.
        QCOMPARE(app.onHand("HAMMER"), 10.0);
        script.answer(ui::Answer::Yes);
        form.FullBtn->click();
        QCOMPARE(script.lastText(),
                 QStringLiteral("Could not process order fulfillment.  Make sure the order items matche existing stock."));
        // HAMMER stays at 10 although its own line could have been received: one unknown item
        // stops the receipt of the whole order, and the order stays open.
        QCOMPARE(app.onHand("HAMMER"), 10.0);
        QVERIFY(!form.ClosedCheck->isChecked());
        // Pointing the bad line at an existing item is enough for the same order to go through.
        app.update("ORDDETAIL", "STOCKNO = 'NOSUCH'", {}, {{"STOCKNO", "SAW01"}});
        script.answer(ui::Answer::Yes);
        form.FullBtn->click();
        // Only the outstanding units are added: 10 on hand plus 10 ordered less 4 already provided
        // gives 16.
        QCOMPARE(app.onHand("HAMMER"), 16.0);
        QVERIFY(form.ClosedCheck->isChecked());
        // Closing by a full receipt also marks the order as placed, though nobody ticked that box.
        QVERIFY(form.PlacedCheck->isChecked());
        QVERIFY(!form.FullGroup->isEnabled());
    }

    void thePartialReceiptAndTheBatch()
    {
        OrderFixture app;
        app.order(QStringLiteral("1235"), QStringLiteral("ACME"), {{"HAMMER", 10, 4, 24.0}, {"SAW01", 2, 0, 2.0}});
        ScreenScript script;
        TStockOrderForm form;
        open(form, QStringLiteral("ACME"));
        script.onDialog<TOrderFullForm>([](TOrderFullForm &receipt) {
            QCOMPARE(receipt.windowTitle(), QStringLiteral("Processing order fulfillment for order: 1235"));
            QCOMPARE(receipt.lineCount(), 2);
            QCOMPARE(receipt.lineTexts(0), QStringList({"HAMMER", "A line", "10.00"}));
            QCOMPARE(receipt.providedEdit(0)->text(), QStringLiteral("4.00"));
            // The HAMMER line goes from 4 provided to the 10 ordered, so 6 units reach the stock
            // and 10 on hand becomes 16. The second line is then set by hand to 1 of 2, which
            // leaves the order incomplete.
            receipt.AllBtn->click();
            receipt.setCurrentLine(1);
            receipt.providedEdit(1)->setText(QStringLiteral("1"));
            receipt.ExitBtn->click();  // the open edit is posted first
        });
        form.SelectedBtn->click();
        QCOMPARE(app.onHand("HAMMER"), 16.0);
        QCOMPARE(app.onOrder("HAMMER"), -1.0);  // 5 on order less the 6 received: it may go below 0
        QCOMPARE(app.onHand("SAW01"), 3.0);
        QCOMPARE(app.value("ORDDETAIL", "ORDPROV", "STOCKNO = 'SAW01'").toDouble(), 1.0);
        // The order stays open.
        QVERIFY(!form.ClosedCheck->isChecked());

        // The batch window works on the current line, so the grid is put back on HAMMER first.
        form.DBNavigator2->press(ui::Navigator::First);
        script.onDialog<TOrderBatchForm>([](TOrderBatchForm &batch) {
            QCOMPARE(batch.windowTitle(), QStringLiteral("Batch details for item: A line"));
            QCOMPARE(batch.MadePicker->date(), QDate::currentDate());
            // The expiry date starts 30 days from today. It is left alone here, and the same date
            // is expected in the row after saving.
            QCOMPARE(batch.ExpiryPicker->date(), QDate::currentDate().addDays(30));
            // A batch needs an identifier, so Save waits until one is typed.
            QVERIFY(!batch.SaveBtn->isEnabled());
            batch.BatchEdit->setText(QStringLiteral("LOT-5"));
            QVERIFY(batch.SaveBtn->isEnabled());
            batch.SaveBtn->click();
        });
        form.BatchBtn->click();
        QCOMPARE(app.value("ORDDETAIL", "BATCHID", "STOCKNO = 'HAMMER'").toString(), QStringLiteral("LOT-5"));
        QCOMPARE(app.value("ORDDETAIL", "EXPDATE", "STOCKNO = 'HAMMER'").toDate(), QDate::currentDate().addDays(30));
    }

    void fromSalesNeedsThePointOfSaleAndCopiesItsSales()
    {
        OrderFixture app;
        app.order(QStringLiteral("1235"), QStringLiteral("ACME"), {{"HAMMER", 4, 0, 100.0}});
        ScreenScript script;
        TStockOrderForm form;
        open(form, QStringLiteral("ACME"));
        // The sales come from the table SALESDET. While that table does not exist the button only
        // gives a message, and an empty table gives a different one.
        form.FromSalesBtn->click();
        QCOMPARE(script.texts(), QStringList({"This option needs Hexdesk to work."}));
        app.createTable(QStringLiteral("SALESDET"));
        script.clear();
        form.FromSalesBtn->click();
        QCOMPARE(script.texts(), QStringList({"No sales for this supplier."}));
        app.insert("SALESDET", {{"COYCODE", 1}, {"MATCODE", "HAMMER"}, {"SALEDATE", QDate::currentDate().addDays(-3)}});
        app.insert("SALESDET", {{"COYCODE", 1}, {"MATCODE", "NEGNAIL"}, {"SALEDATE", QDate::currentDate().addYears(-1)}});
        // SAW01 is not an item of ACME, so its sale never enters the list, however recent it is.
        // That leaves two of the three sales.
        app.insert("SALESDET", {{"COYCODE", 1}, {"MATCODE", "SAW01"}, {"SALEDATE", QDate::currentDate()}});
        script.onDialog<TOrderPickForm>([](TOrderPickForm &pick) {
            QCOMPARE(pick.windowTitle(), QStringLiteral("Order pick list for : Acme Supplies"));
            // Every sale of the supplier's items until "Refresh".
            QCOMPARE(pick.DBGrid1->rowCount(), 2);
            // Refreshing applies the dates of the window, which drops the year-old NEGNAIL sale
            // and keeps the one from three days ago.
            pick.RefreshBtn->click();
            QCOMPARE(pick.DBGrid1->rowCount(), 1);
            // Selecting all twice copies the one listed sale twice. Repeated copies are not
            // merged, so the order ends with 1 + 2 = 3 lines.
            pick.SelectAllBtn->click();
            pick.SelectAllBtn->click();
            QVERIFY(pick.bUpDated);
        });
        form.FromSalesBtn->click();
        QCOMPARE(form.DBGrid1->rowCount(), 3);
        // The first line is worth 100.00 and each copied sale adds 25.00. The total is checked on
        // the window and in the stored header, as both must follow.
        QCOMPARE(form.OrdValueEdit->text(), QStringLiteral("150.00"));
        QCOMPARE(app.orderAmount(QStringLiteral("1235")), 150.0);
    }

    void theInvoiceRaisesTheChargeOnce()
    {
        OrderFixture app;
        app.order(QStringLiteral("1235"), QStringLiteral("ACME"), {{"HAMMER", 10, 10, 115.0}});
        // An invoice A-1 of this supplier already exists. Its key joins invoice number, supplier
        // and company, and that is what the duplicate check below runs into.
        app.insert("CREDITORS", {{"COYCODE", "1"}, {"SUPPCODE", "ACME"}, {"INVOICENO", "A-1"}, {"INVSUPCOY", "A-1-ACME-1"}});
        ScreenScript script;
        TStockOrderForm form;
        open(form, QStringLiteral("ACME"));
        QVERIFY(!form.InvoicedCheck->isChecked());
        script.onDialog<TInvOrderForm>([](TInvOrderForm &invoice) {
            QCOMPARE(invoice.windowTitle(), QStringLiteral("Creating invoice for order :  1235"));
            QCOMPARE(invoice.sNextTran, QStringLiteral("42"));
            QCOMPARE(invoice.DuePicker->date(), QDate::currentDate().addDays(20));
            QVERIFY(!invoice.SaveBtn->isEnabled());
            invoice.InvNoEdit->setText(QStringLiteral("A-1"));
            QCOMPARE(invoice.InvLabel->text(), QStringLiteral("Invoice has already been created."));
            QVERIFY(!invoice.SaveBtn->isEnabled());
            invoice.InvNoEdit->setText(QStringLiteral("A-2"));
            QCOMPARE(invoice.InvLabel->text(), QStringLiteral("New invoice."));
            QVERIFY(invoice.SaveBtn->isEnabled());
            // Save needs both a new invoice number and a known account: the unknown 999 disables
            // it again although A-2 is accepted.
            invoice.AcctEdit->setText(QStringLiteral("999"));
            QCOMPARE(invoice.AcctLabel->text(), QStringLiteral("Cannot find this cash account!"));
            QVERIFY(!invoice.SaveBtn->isEnabled());
            invoice.AcctEdit->setText(QStringLiteral("420"));
            QCOMPARE(invoice.AcctLabel->text(), QStringLiteral("Stock purchases"));
            invoice.SaveBtn->click();
        });
        form.InvoiceBtn->click();
        QCOMPARE(script.texts(), QStringList({"Supplier invoice created."}));
        QVERIFY(form.InvoicedCheck->isChecked());
        // The order total includes the tax: 115 / 1.15 = 100, which leaves 15 as the tax amount.
        QCOMPARE(app.value("CREDITORS", "GSTAMOUNT", "INVSUPCOY = 'A-2-ACME-1'").toDouble(), 15.0);
        // INVSUPLNK holds the order number and ties the charge to the order. The window ticks its
        // invoiced box from such a charge.
        QCOMPARE(app.value("CREDITORS", "INVSUPLNK", "INVSUPCOY = 'A-2-ACME-1'").toString(), QStringLiteral("1235"));
        // The transaction number offered in the dialog is written to the supplier once the invoice
        // is saved.
        QCOMPARE(app.value("LQSUPP", "SUPTRNO", "SUPPCOY = '1-ACME'").toString(), QStringLiteral("42"));
        script.clear();
        // No handler is registered for this click: an order that has its invoice gets the message
        // and no second dialog.
        form.InvoiceBtn->click();
        QCOMPARE(script.texts(), QStringList({"Invoice already exists.  To modify click Charges button."}));
    }

    void chargesAndPayOpenForTheOrdersSupplier()
    {
        OrderFixture app;
        app.order(QStringLiteral("1235"), QStringLiteral("ACME"), {{"HAMMER", 1, 0, 10.0}});
        // Setting MATACTIVE to 0 is what makes the item count as discontinued later in this slot.
        app.update("MATERIALS", "MATCODECOY = 'NEGNAIL-1'", {}, {{"MATACTIVE", 0}});
        ScreenScript script;
        TStockOrderForm form;
        open(form, QStringLiteral("ACME"));
        script.onDialog<TSuppChargesForm>([&](TSuppChargesForm &charges) {
            QCOMPARE(charges.iCoyCode, 1);
            QCOMPARE(charges.sSuppCode, QStringLiteral("ACME"));
            // A charge raised there for the order marks it invoiced.
            app.insert("CREDITORS", {{"COYCODE", "1"}, {"SUPPCODE", "ACME"}, {"INVOICENO", "M-1"},
                                     {"INVSUPCOY", "M-1-ACME-1"}, {"INVSUPLNK", "1235"}});
        });
        form.ChargesBtn->click();
        // The box is ticked without reopening the window, so the invoiced state is read again when
        // the charges window closes.
        QVERIFY(form.InvoicedCheck->isChecked());
        script.onDialog<TChqEntryForm>([](TChqEntryForm &payment) {
            QCOMPARE(payment.sActCoy, QStringLiteral("1"));
            QCOMPARE(payment.sRefNo, QString());
            QVERIFY(!payment.bExportTotal);
        });
        form.PayBtn->click();
        // A discontinued item warns, and may still be ordered; "Cancel F5" writes nothing.
        script.onDialog<TSuppOrderDetailForm>([&](TSuppOrderDetailForm &editor) {
            editor.StockCodeEdit->setText(QStringLiteral("NEGNAIL"));
            QCOMPARE(script.lastText(), QStringLiteral("This item has been discontinued!"));
            QVERIFY(editor.SaveBtn->isEnabled());
            QTest::keyClick(&editor, Qt::Key_F5);
        });
        QTest::keyClick(&form, Qt::Key_F10);
        // The one line is the fixture's own HAMMER line. Had F5 saved anything, there would be
        // two.
        QCOMPARE(app.count("ORDDETAIL"), 1);
        QCOMPARE(script.dialogsRun(), QStringList({"TSuppChargesForm", "TChqEntryForm", "TSuppOrderDetailForm"}));
    }

    void thePrintedOrderShowsOurCustomerNumberAndTheSuppliersCodes()
    {
        OrderFixture app;
        app.order(QStringLiteral("1235"), QStringLiteral("ACME"),
                  {{"HAMMER", 10, 0, 24.0, "Claw hammer"}, {"NOSUCH", 3, 0, 2.0, "Odd bolts"},
                   {"NEGNAIL", 2, 0, 2.0, "Nails 1kg"}});
        // The printed form is used here without the order window. It needs only the company and
        // the order number, both set before the export.
        TOrderForm printed;
        printed.iCoyCode = 1;
        printed.sOrdNum = QStringLiteral("1235");
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("order.pdf"));
        QString error;
        QVERIFY2(printed.exportPdf(pdf, &error), qPrintable(error));
        const QString text = readers::pdfText(pdf);
        // AC-HAM is the supplier's own code for HAMMER. The other two lines print our stock code
        // instead, so an item without a supplier code, or without a stock item at all, still
        // appears on the order.
        for (const QString &expected :
             {QStringLiteral("Stock Order"), QStringLiteral("Harbour Hardware"), QStringLiteral("1 Quay Street"),
              QStringLiteral("C-778"), QStringLiteral("2 March 2026"), QStringLiteral("1235"),
              QStringLiteral("Acme Supplies"), QStringLiteral("PO Box 12"), QStringLiteral("8140"),
              QStringLiteral("AC-HAM"), QStringLiteral("NOSUCH"), QStringLiteral("NEGNAIL"), QStringLiteral("Odd bolts")})
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" not in:\n") + text));
        QVERIFY(!text.contains(QStringLiteral("Z-2")));  // company 2's number with ACME

        ScreenScript script;
        TStockOrderForm form;
        open(form, QStringLiteral("ACME"));
        form.PrintBtn->click();
        // The preview is not run as a dialog: it is still open when the click returns, so it is
        // looked up by its title and closed here.
        report::PreviewWindow *preview = report::findPreview(QStringLiteral("Stock order"));
        QVERIFY(preview);
        QVERIFY(preview->document().pages.front().says(QStringLiteral("AC-HAM")));
        preview->close();
    }

    void emailSendsTheOrderToTheSupplier()
    {
        tvtest::SmtpTestServer server;
        QString error;
        QVERIFY2(server.start(&error), qPrintable(error));
        OrderFixture app;
        app.setCompany({{"SIGNAME", "buyer@harbour.example"}});
        app.order(QStringLiteral("1235"), QStringLiteral("ACME"), {{"HAMMER", 10, 0, 24.0, "Claw hammer"}});
        QVERIFY2(email::saveSmtpSettings(server.settings(mail::TlsMode::StartTls), &error), qPrintable(error));
        {
            // The text of Orders.txt in the program folder becomes the body of the mail. The inner
            // block closes the file, so its content is on disk before the window opens.
            QFile standard(QDir(app.programFolder()).filePath(QStringLiteral("Orders.txt")));
            QVERIFY(standard.open(QIODevice::WriteOnly));
            standard.write("Please supply the attached order.");
        }
        const QString attachment = QDir(app.programFolder()).filePath(QStringLiteral("stockorder.pdf"));
        ScreenScript script;
        TStockOrderForm form;
        open(form, QStringLiteral("ACME"));
        script.onDialog<TEmailOrderForm>([&](TEmailOrderForm &sender) {
            QCOMPARE(sender.sEmailAddress, QStringLiteral("orders@acme.example"));
            // The window has already written the order to this path by the time the mail dialog
            // opens, and passes on the file name, not the content.
            QCOMPARE(sender.sFileLoc, attachment);
            QCOMPARE(sender.sType, QStringLiteral("ORDER"));
            QCOMPARE(sender.edSubject->text(), QStringLiteral("Stock order."));
            QVERIFY(sender.cbRetain->isVisibleTo(&sender));
            // The address typed here differs from the supplier's stored one, so the checks below
            // can tell which of the two was used and which was kept.
            sender.edTo->setText(QStringLiteral("sales@acme.example"));
            QTest::keyClicks(sender.edPassword, tvtest::SmtpTestServer::password());
            sender.btnSend->click();
        });
        form.EmailBtn->click();
        const QList<tvtest::ReceivedMail> mails = server.waitForMessages(1);
        QCOMPARE(mails.size(), 1);
        QCOMPARE(mails.first().header(QStringLiteral("To")), QStringLiteral("sales@acme.example"));
        QCOMPARE(mails.first().header(QStringLiteral("Subject")), QStringLiteral("Stock order."));
        QVERIFY(mails.first().text().contains(QStringLiteral("Please supply the attached order.")));
        // The attachment is looked up by its file name, so a changed name gives empty data and
        // fails the next check.
        const QByteArray pdf = mails.first().parts().value(QStringLiteral("stockorder.pdf"));
        QVERIFY(pdf.startsWith("%PDF"));
        QTemporaryDir dir;
        const QString received = dir.filePath(QStringLiteral("received.pdf"));
        {
            // The block closes the file before the reader opens it, otherwise the last bytes might
            // still be unwritten.
            QFile f(received);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(pdf);
        }
        const QString text = readers::pdfText(received);
        // Reading the PDF as received shows that the right order survived the whole way, with the
        // supplier's item code and our customer number in it.
        QVERIFY2(text.contains(QStringLiteral("AC-HAM")) && text.contains(QStringLiteral("C-778")), qPrintable(text));
        // The address typed is kept for the supplier.
        QCOMPARE(app.value("LQSUPP", "EMAIL", "SUPPCOY = '1-ACME'").toString(), QStringLiteral("sales@acme.example"));
        QCOMPARE(form.OrdNoEdit->text(), QStringLiteral("1235"));
    }

    void theOrderListSortsAndSearches()
    {
        OrderFixture app;
        app.order(QStringLiteral("1235"), QStringLiteral("ACME"));
        app.order(QStringLiteral("1236"), QStringLiteral("BOLTCO"));
        app.order(QStringLiteral("1237"), QString());
        // The later date moves 1235 behind the other two when the list is sorted by date. Without
        // it the date order could not be told from the others.
        app.update("STKORDER", "ORDERNO = '1235'", {}, {{"ORDDATE", QDate(2026, 5, 1)}});
        ScreenScript script;
        TStockListForm list;
        list.iCoyCode = 1;
        tvtest::showForm(list);
        // The column is read from the grid cells as shown, so one comparison covers both the sort
        // order and the filter.
        auto column = [&](int c) {
            QStringList values;
            for (int r = 0; r < list.DBGrid1->rowCount(); ++r)
                values << list.DBGrid1->cellText(r, c);
            return values;
        };
        // The client order has no supplier, and the empty code sorts ahead of ACME and BOLTCO.
        QCOMPARE(column(0), QStringList({"1237", "1235", "1236"}));  // by supplier, then date
        list.RadioGroup1->setItemIndex(1);
        QCOMPARE(column(0), QStringList({"1236", "1237", "1235"}));  // by date
        // The supplier search ignores case and matches inside the code as well: "cO" finds the end
        // of BOLTCO.
        list.SuppSrchEdit->setText(QStringLiteral("cO"));
        QCOMPARE(column(0), QStringList({"1236"}));
        list.SuppSrchEdit->clear();
        // The rows come back in supplier order although the date order was chosen earlier, so a
        // supplier search also changes the sorting.
        QCOMPARE(column(0), QStringList({"1237", "1235", "1236"}));
        list.CliSrchEdit->setText(QStringLiteral("SMITH"));
        // Changing the sort order keeps the client search in force, so still only the order of
        // SMITH is listed.
        list.RadioGroup1->setItemIndex(2);
        QCOMPARE(column(0), QStringList({"1237"}));
        QCOMPARE(column(5), QStringList({"SMITH"}));
    }
};

TV_TEST_CLASS(TestOrderWindows)
#include "tst_orderwindows.moc"
