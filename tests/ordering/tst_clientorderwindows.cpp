// The client order window, the invoice generator, the printed client orders and the
// consolidation window, driven through their controls: orders added, edited and deleted, lines
// through the "Maintain details" panel with their stock, the closed-customer refusals, the
// invoice made once, the A4 and 80 mm documents read back from PDF, the e-mail through a real
// mail server, and the consolidation run.

#include "ClientOrderFixture.h"
#include "Readers.h"
#include "ScreenScript.h"
#include "SmtpTestServer.h"
#include "TestMain.h"

#include "creditors/SupplierView.h"
#include "customers/ClientList.h"
#include "customers/NewClient.h"
#include "email/EmailOrder.h"
#include "email/EmailSending.h"
#include "ordering/ClientOrderPrint.h"
#include "ordering/ClientOrders.h"
#include "ordering/GenOrderInvoice.h"
#include "ordering/OrderProcess.h"
#include "ordering/StockList.h"
#include "platform/report/Preview.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Navigator.h"
#include "stock/Materials.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using tvtest::ClientOrderFixture;
using tvtest::ScreenScript;

namespace {

// Company and customer are set before the window is shown, because the tests read the loaded
// fields straight after this call. With no customer code the window isn't tied to one customer:
// theOrderNeedsACustomerOfTheCompany opens it that way and lands on order 1230.
void open(TClientOrderForm &form, const QString &cliCode = {})
{
    form.iCoyCode = 1;
    form.sCliCode = cliCode;
    tvtest::showForm(form);
}

// Sends real key presses, so the edit reacts as it does to a user and the dependent fields update.
// Selecting everything first makes the new text replace the old: typing 4 into a quantity that
// holds 3 must give 4, or the total of 100.00 checked later would not come out.
void typeInto(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// Exports a printed order into the test's temporary folder and returns the text read back. A
// failed export is returned as text instead of stopping here, so the caller's first check for an
// expected word fails and prints the reason with it.
QString pdfOf(TClientOrder &printed, QTemporaryDir &dir, const QString &name)
{
    const QString pdf = dir.filePath(name);
    QString error;
    if (!printed.exportPdf(pdf, &error))
        return QStringLiteral("export failed: ") + error;
    return readers::pdfText(pdf);
}

}  // namespace

// Qt Test runs each private slot as a test of its own. Each one builds its own ClientOrderFixture,
// so no orders or numbers carry over, and declares it before any window. Locals are destroyed in
// reverse order, so the windows go before the fixture they work on.
class TestClientOrderWindows : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Follows the order number through add, cancel and add again. The last number used starts at
    // 1234, the first add takes 1235, the cancel does not give it back, and the second add takes
    // 1236, which is the one saved.
    void aCustomerWithoutOrdersKeepsTheCustomerForANewOrder()
    {
        ClientOrderFixture app;
        ScreenScript script;
        TClientOrderForm form;
        open(form, QStringLiteral("SMITH"));
        QCOMPARE(form.windowTitle(), QStringLiteral("Maintaining client stock orders for :  Harbour Hardware"));
        QCOMPARE(form.placementSection(), QStringLiteral("ClientOrderForm"));
        QCOMPARE(form.OrdNoEdit->text(), QString());
        QCOMPARE(form.CliCodeEdit->text(), QStringLiteral("SMITH"));
        QCOMPARE(form.CliLabel->text(), QStringLiteral("Jane Smith"));
        QCOMPARE(form.Addr1Edit->text(), QStringLiteral("4 Hill Road"));
        QCOMPARE(form.ZoneEdit->text(), QStringLiteral("8081"));
        QCOMPARE(form.statusBar()->text(0), QStringLiteral("Browsing stock orders."));
        QVERIFY(!form.DetailsGroup->isVisible());

        QTest::keyClick(&form, Qt::Key_F2);
        QVERIFY(form.bAdding);
        QCOMPARE(form.OrdNoEdit->text(), QStringLiteral("1235"));
        // The number is stored as soon as adding starts, not on saving. That is why a cancelled
        // order leaves a gap in the sequence.
        QCOMPARE(app.lastStockOrder(), 1235.0);
        QCOMPARE(form.CliCodeEdit->text(), QStringLiteral("SMITH"));
        QVERIFY(form.DescEdit->hasFocus());
        QCOMPARE(form.DeliveryPicker->date(), QDate::currentDate().addDays(30));
        QCOMPARE(form.statusBar()->text(0), QStringLiteral("Adding stock order/details."));
        QVERIFY(!form.InvoiceBtn->isEnabled() && !form.AddLineBtn->isEnabled() && !form.SearchBtn->isEnabled());
        QVERIFY(form.SaveBtn->isEnabled() && form.CancelBtn->isEnabled());
        QCOMPARE(form.NewCliBtn->text(), QStringLiteral("New"));
        // The window stays open while the order is being added.
        form.ExitBtn->click();
        QVERIFY(form.isVisible());
        QCOMPARE(script.lastText(), QStringLiteral("Must save or cancel before exiting!"));
        // A cancelled order keeps its number used.
        QTest::keyClick(&form, Qt::Key_F5);
        QVERIFY(form.bBrowsing);
        QCOMPARE(form.OrdNoEdit->text(), QString());
        QTest::keyClick(&form, Qt::Key_F2);
        QCOMPARE(form.OrdNoEdit->text(), QStringLiteral("1236"));
        QTest::keyClicks(form.DescEdit, QStringLiteral("Spring garden"));
        QTest::keyClick(&form, Qt::Key_F4);
        QVERIFY(form.bBrowsing);
        // The cancelled 1235 must have left no row behind, so the first row found is already 1236.
        const QVariantMap row = app.rows("STKORDER").value(0);
        QCOMPARE(row.value("ORDERNO").toString(), QStringLiteral("1236"));
        QCOMPARE(row.value("DESC").toString(), QStringLiteral("Spring garden"));
        // CLIENTCOY joins the customer code and the company number with a hyphen: SMITH in company
        // 1 is stored as SMITH-1. Lookups by customer need this joined form, as the e-mail test
        // does on CLIWIP.
        QCOMPARE(row.value("CLIENTCOY").toString(), QStringLiteral("SMITH-1"));
        QCOMPARE(form.OrdNoEdit->text(), QStringLiteral("1236"));
        QCOMPARE(form.OrdValueEdit->text(), QStringLiteral("0.00"));
    }

    // Covers the choice of customer from each side: none given, an unknown code, one taken from
    // the picker, then editing, closing and searching. The messages are compared as whole lists,
    // so an extra or missing one fails the test as well.
    void theOrderNeedsACustomerOfTheCompany()
    {
        ClientOrderFixture app;
        app.clientOrder(QStringLiteral("1230"), {{"HAMMER", 2, 25.0, "ACME"}});
        app.order(QStringLiteral("1231"), QStringLiteral("ACME"));  // a supplier order is not shown
        ScreenScript script;
        TClientOrderForm form;
        open(form);
        QCOMPARE(form.OrdNoEdit->text(), QStringLiteral("1230"));
        // Two hammers at 25.00 make 50.00, shown both as the order's value and as the total of its
        // only line.
        QCOMPARE(form.OrdValueEdit->text(), QStringLiteral("50.00"));
        QCOMPARE(form.DBGrid1->rowCount(), 1);
        QCOMPARE(form.DBGrid1->titles(), (QStringList{"Description", "Ordered", "Provided"}));
        QCOMPARE(form.ItemCodeEdit->text(), QStringLiteral("HAMMER"));
        QCOMPARE(form.TotalEdit->text(), QStringLiteral("50.00"));
        // Order 1231 is the higher number but belongs to a supplier, so moving to the last order
        // must still stop at 1230.
        form.DBNavigator1->press(ui::Navigator::Last);
        QCOMPARE(form.OrdNoEdit->text(), QStringLiteral("1230"));

        form.AddBtn->click();
        QCOMPARE(form.CliCodeEdit->text(), QString());
        QVERIFY(form.CliCodeEdit->hasFocus());
        form.SaveBtn->click();
        // A refused save gives two messages, first the reason and then the general one. The window
        // stays in adding mode, so the entry can be corrected and saved again without starting
        // over.
        QCOMPARE(script.texts(), (QStringList{"Please select a customer.", "Save did not succeed. Try again."}));
        QVERIFY(form.bAdding);
        script.clear();
        typeInto(form.CliCodeEdit, QStringLiteral("NOBODY"));
        QCOMPARE(form.CliLabel->text(), QStringLiteral("Client code could not be found."));
        form.SaveBtn->click();
        QCOMPARE(script.texts(), (QStringList{"Client code could not be found.", "Save did not succeed. Try again."}));
        // The two rows are orders 1230 and 1231 from the setup. Neither refused save has written
        // anything.
        QCOMPARE(app.count("STKORDER"), 2);
        // The picker's Select puts the customer in.
        script.onDialog<TClientListForm>([](TClientListForm &picker) {
            // This handler runs while the picker is open, inside the click on CliBtn further down,
            // so it has to be registered before that click. The choice goes back through
            // CodeHolder together with bSelected.
            QVERIFY(picker.SelectButton->isVisibleTo(&picker));
            picker.CodeHolder = QStringLiteral("SMITH");
            picker.bSelected = true;
            picker.close();
        });
        form.CliBtn->click();
        QCOMPARE(form.CliLabel->text(), QStringLiteral("Jane Smith"));
        form.SaveBtn->click();
        QVERIFY(form.bBrowsing);
        // Still 1235, the first number after 1234: the two refused saves kept the number taken by
        // the add and did not use up more.
        QCOMPARE(form.OrdNoEdit->text(), QStringLiteral("1235"));

        // Editing: "Change", the ticks saved; a closed order is not edited.
        QTest::keyClick(&form, Qt::Key_F3);
        // The button's caption follows the mode: "New" while an order is being added, "Change"
        // while one is being edited.
        QCOMPARE(form.NewCliBtn->text(), QStringLiteral("Change"));
        QCOMPARE(form.statusBar()->text(0), QStringLiteral("Editing stock order/details."));
        form.ClosedCheck->setChecked(true);
        form.SaveBtn->click();
        // The tick is stored as STATUS 1, and that is what makes the next edit refuse.
        QCOMPARE(app.value("STKORDER", "STATUS", "ORDERNO = '1235'").toInt(), 1);
        script.clear();
        form.EditBtn->click();
        QCOMPARE(script.texts(), QStringList{"Cannot edit.  Order is Closed."});
        QCOMPARE(script.beeps(), 1);
        QVERIFY(form.bBrowsing);

        // "Search" shows the order chosen in the list; a supplier order's number shows nothing new.
        script.onDialog<TStockListForm>([](TStockListForm &list) {
            // The order window sets the list type before opening the list. The chosen number comes
            // back in CodeHolder, with mrOk as the closing result.
            QCOMPARE(list.sListType, QStringLiteral("CLIENT"));
            list.CodeHolder = QStringLiteral("1230");
            list.closeWith(ui::mrOk);
        });
        form.SearchBtn->click();
        QCOMPARE(form.OrdNoEdit->text(), QStringLiteral("1230"));
        script.onDialog<TStockListForm>([](TStockListForm &list) {
            list.CodeHolder = QStringLiteral("1231");
            list.closeWith(ui::mrOk);
        });
        // Order 1231 does exist in STKORDER, but as a supplier's order, so the window keeps
        // showing 1230.
        form.SearchBtn->click();
        QCOMPARE(form.OrdNoEdit->text(), QStringLiteral("1230"));
    }

    // The same button opens the entry window in one of two modes, set through bAdding and
    // bEditing. Adding an order starts it with no customer code; editing one hands over the
    // order's present customer.
    void theQuickCustomerEntryAddsOrChangesTheOrdersCustomer()
    {
        ClientOrderFixture app;
        ScreenScript script;
        TClientOrderForm form;
        open(form);
        form.NewCliBtn->click();  // only while an order is added or edited
        QVERIFY(script.dialogsRun().isEmpty());
        form.AddBtn->click();
        script.onDialog<TNewClientForm>([](TNewClientForm &entry) {
            QCOMPARE(entry.iCoyCode, 1);
            QVERIFY(entry.bAdding && !entry.bEditing);
            QCOMPARE(entry.sCliCode, QString());
            // The handler stands in for a user who saved: the customer code and bSaved together
            // are what the order window picks up after the entry window closes. The second handler
            // below leaves bSaved alone, and the order keeps its customer.
            entry.sCliCode = QStringLiteral("SMITH");
            entry.bSaved = true;
            entry.close();
        });
        form.NewCliBtn->click();
        QCOMPARE(form.CliCodeEdit->text(), QStringLiteral("SMITH"));
        QCOMPARE(form.CliLabel->text(), QStringLiteral("Jane Smith"));
        form.SaveBtn->click();
        QVERIFY(form.bBrowsing);
        form.EditBtn->click();
        QCOMPARE(form.NewCliBtn->text(), QStringLiteral("Change"));
        script.onDialog<TNewClientForm>([](TNewClientForm &entry) {
            QVERIFY(entry.bEditing && !entry.bAdding);
            QCOMPARE(entry.sCliCode, QStringLiteral("SMITH"));
            entry.close();  // nothing saved: the customer stays
        });
        form.NewCliBtn->click();
        QCOMPARE(form.CliCodeEdit->text(), QStringLiteral("SMITH"));
        form.CancelBtn->click();
        // Checks inside a handler count only if its window really opened, so the list of windows
        // run is compared too. It holds two entries; the click made while browsing opened none.
        QCOMPARE(script.dialogsRun(), (QStringList{"TNewClientForm", "TNewClientForm"}));
    }

    // Carries one order through adding, editing, cancelling and deleting lines. Its value goes
    // 75.00, 84.00, 109.00 and 100.00, and the stock figures are checked along the way. The steps
    // build on each other, so changing a quantity or price early on shifts the later numbers.
    void linesThroughThePanelMoveTheValueAndTheStock()
    {
        ClientOrderFixture app;
        app.clientOrder(QStringLiteral("1230"), {});
        // Switching MATACTIVE off makes SAW01 a discontinued item for the message checked further
        // down. It is done before the window opens.
        app.update("MATERIALS", "MATCODE = 'SAW01'", {}, {{"MATACTIVE", 0}});
        ScreenScript script;
        TClientOrderForm form;
        open(form, QStringLiteral("SMITH"));
        QTest::keyClick(&form, Qt::Key_F10);
        QVERIFY(form.DetailsGroup->isVisible());
        QVERIFY(form.ItemCodeEdit->hasFocus());
        // A line cannot be saved until it has an item code. The save button comes on once a code
        // is typed and goes off again when the code is cleared.
        QVERIFY(!form.SaveLineBtn->isEnabled());
        QVERIFY(!form.AddBtn->isEnabled() && !form.DBGrid1->isEnabled());
        QCOMPARE(form.statusBar()->text(0), QStringLiteral("Adding stock order/details."));
        QTest::keyClicks(form.ItemCodeEdit, QStringLiteral("HAMMER"));
        QCOMPARE(form.LineDescEdit->text(), QStringLiteral("Claw hammer"));
        QCOMPARE(form.PriceEdit->text(), QStringLiteral("25.00"));
        QVERIFY(form.SaveLineBtn->isEnabled());
        typeInto(form.QtyOrderedEdit, QStringLiteral("3"));
        // The price of 25.00 came from the stock item, so three ordered make 75.00.
        QCOMPARE(form.TotalEdit->text(), QStringLiteral("75.00"));
        typeInto(form.QtyProvEdit, QStringLiteral("2"));
        // These two fields are quantities, not money: two provided show as 2.00, where two hammers
        // at 25.00 would be 50.00.
        QCOMPARE(form.TotalProvEdit->text(), QStringLiteral("2.00"));
        QCOMPARE(form.CurrentAmtEdit->text(), QStringLiteral("2.00"));
        // Not while a line is open.
        form.ExitBtn->click();
        QCOMPARE(script.lastText(), QStringLiteral("Must save or cancel before exiting!"));
        form.SaveLineBtn->click();
        QVERIFY(form.bBrowsing);
        QVERIFY(!form.DetailsGroup->isVisible());
        QCOMPARE(form.DBGrid1->rowCount(), 1);
        QCOMPARE(form.OrdValueEdit->text(), QStringLiteral("75.00"));
        QCOMPARE(app.onHand("HAMMER"), 12.0);
        // On order counts the full three ordered, not three less the two already provided.
        QCOMPARE(app.onOrder("HAMMER"), 3.0);

        // A discontinued item says so and may still be ordered; an unknown code is a new item.
        script.clear();
        form.AddLineBtn->click();
        QTest::keyClicks(form.ItemCodeEdit, QStringLiteral("SAW01"));
        // The code arrives one key at a time, so the lookup meets S, SA and so on before SAW01.
        // The list must hold exactly one message, which shows that the partial codes raise none.
        QCOMPARE(script.texts(), QStringList{"This item has been discontinued!"});
        form.ItemCodeEdit->clear();
        QVERIFY(!form.SaveLineBtn->isEnabled());
        QTest::keyClicks(form.ItemCodeEdit, QStringLiteral("GLOVES"));
        QCOMPARE(form.LineDescEdit->text(), QStringLiteral("New stock item."));
        typeInto(form.PriceEdit, QStringLiteral("4.50"));
        typeInto(form.QtyOrderedEdit, QStringLiteral("2"));
        QCOMPARE(form.TotalEdit->text(), QStringLiteral("9.00"));
        form.SaveLineBtn->click();
        // The new line adds 2 x 4.50 = 9.00 to the 75.00 already there.
        QCOMPARE(form.OrdValueEdit->text(), QStringLiteral("84.00"));
        QCOMPARE(app.onOrder("GLOVES"), 2.0);
        // Saving a line with an unknown code also creates the stock item, with the panel's
        // placeholder description as its MATDESC.
        QCOMPARE(app.value("MATERIALS", "MATDESC", "MATCODE = 'GLOVES'").toString(), QStringLiteral("New stock item."));

        // Editing the first line: the panel holds it; nothing provided leaves the stock alone.
        form.DBGrid1->setCurrentRow(0);
        QCOMPARE(form.ItemCodeEdit->text(), QStringLiteral("HAMMER"));
        QTest::keyClick(&form, Qt::Key_F11);
        QVERIFY(form.bEditing && form.bLine);
        QVERIFY(form.LineDescEdit->hasFocus());
        // Opening a line for editing keeps its saved total and provided quantity, so the change
        // can be told from what was already counted. The total goes from 75.00 to 100.00, so the
        // order's value rises by 25.00, from 84.00 to 109.00.
        QCOMPARE(form.dPrevTotal, 75.0);
        QCOMPARE(form.dPrevProvided, 2.0);
        typeInto(form.QtyOrderedEdit, QStringLiteral("4"));
        QCOMPARE(form.TotalEdit->text(), QStringLiteral("100.00"));
        form.SaveLineBtn->click();
        QCOMPARE(form.OrdValueEdit->text(), QStringLiteral("109.00"));
        // The provided quantity is still two, the same as dPrevProvided, so saving the line again
        // must not move the stock a second time.
        QCOMPARE(app.onHand("HAMMER"), 12.0);
        QCOMPARE(app.value("ORDDETAIL", "ORDPROV", "STOCKNO = 'HAMMER'").toDouble(), 2.0);

        // "Cancel" of a line leaves it as it was; F12 removes it.
        form.DBGrid1->setCurrentRow(1);
        form.EditLineBtn->click();
        form.CancelLineBtn->click();
        QVERIFY(form.bBrowsing);
        // Cancelling leaves the gloves line as the current one, so F12 removes that one: 109.00
        // less 9.00 leaves 100.00.
        QTest::keyClick(&form, Qt::Key_F12);
        QCOMPARE(form.DBGrid1->rowCount(), 1);
        QCOMPARE(form.OrdValueEdit->text(), QStringLiteral("100.00"));
        QCOMPARE(app.onOrder("GLOVES"), 0.0);

        // Deleting the order asks first, then takes its lines' numbers off on order.
        script.answer(QStringLiteral("Confirm you want to delete this entry?"), ui::Answer::No);
        form.DeleteBtn->click();
        QCOMPARE(app.count("STKORDER"), 1);
        script.answer(QStringLiteral("Confirm you want to delete this entry?"), ui::Answer::Yes);
        QTest::keyClick(&form, Qt::Key_F6);
        QCOMPARE(app.count("STKORDER"), 0);
        // The order's lines go with it, and the four hammers now on order are taken off again.
        QCOMPARE(app.count("ORDDETAIL"), 0);
        QCOMPARE(app.onOrder("HAMMER"), 0.0);
        QCOMPARE(form.OrdNoEdit->text(), QString());
        script.clear();
        form.DeleteLineBtn->click();
        QVERIFY(script.texts().isEmpty());  // no order: nothing to do
    }

    // A closed customer's order can still be opened, but nothing may be added to it or changed.
    // New orders, new lines and line edits are each refused with a message of their own, while
    // editing the order itself is allowed to start with its save button off.
    void aClosedCustomerRefusesOrdersAndLines()
    {
        ClientOrderFixture app;
        app.clientOrder(QStringLiteral("1230"), {{"HAMMER", 1, 25.0, "ACME"}}, 0, QStringLiteral("SHUT"));
        ScreenScript script;
        TClientOrderForm form;
        open(form, QStringLiteral("SHUT"));
        QCOMPARE(form.CliLabel->text(), QStringLiteral("Shut Down Ltd is closed."));
        QVERIFY(form.bCustomerClosed);
        form.AddBtn->click();
        QTest::keyClick(&form, Qt::Key_F10);
        form.EditLineBtn->click();
        QCOMPARE(script.texts(), (QStringList{"This customer is closed. No orders can be added.",
                                              "This customer is closed.  Reopen them to add anything to the order.",
                                              "This customer is closed. Existing items cannot be changed."}));
        // Beeps are counted apart from messages: there are four here for the three refusals listed
        // above.
        QCOMPARE(script.beeps(), 4);
        QVERIFY(form.bBrowsing);
        form.EditBtn->click();
        QVERIFY(form.bEditing);
        QVERIFY(!form.SaveBtn->isEnabled());
        form.CancelBtn->click();
        // The refused add took no number. The check for a closed customer therefore has to come
        // before the number is taken, since an add that starts uses one at once.
        QCOMPARE(app.lastStockOrder(), 1234.0);
        QCOMPARE(app.count("ORDDETAIL"), 1);
    }

    // Makes the invoice from the order window, then tries again. The second click must stop at the
    // message, without opening the invoice window or writing another LQINVOICE row.
    void theInvoiceIsGeneratedOnce()
    {
        ClientOrderFixture app;
        app.clientOrder(QStringLiteral("1230"), {{"HAMMER", 2, 11.50, "ACME"}});
        ScreenScript script;
        TClientOrderForm form;
        open(form, QStringLiteral("SMITH"));
        QVERIFY(!form.InvoicedCheck->isChecked());
        script.onDialog<TGenerateOrderInvoiceForm>([](TGenerateOrderInvoiceForm &g) {
            QCOMPARE(g.windowTitle(), QStringLiteral("Generate invoice for order."));
            QCOMPARE(g.sOrdNum, QStringLiteral("1230"));
            QCOMPARE(g.sCliCode, QStringLiteral("SMITH"));
            // The order's lines are already loaded into context when the window opens. The pointer
            // is tested first, so a missing context fails the check instead of being followed.
            QVERIFY(g.context && g.context->lines.size() == 1);
            QCOMPARE(g.BillDatePicker->date(), QDate::currentDate());
            QCOMPARE(g.DueDatePicker->date(), QDate::currentDate().addDays(30));
            QCOMPARE(g.DescEdit->text(), QStringLiteral("Invoice for order number : 1230"));
            // This field starts empty although the window knows order 1230. What is typed here is
            // a separate reference, stored in CLIJOBNO.
            QCOMPARE(g.OrderNoEdit->text(), QString());
            QVERIFY(!g.TaxExemptCheck->isChecked());
            QTest::keyClicks(g.OrderNoEdit, QStringLiteral("PO-9"));
            // In this window F2 creates the invoice, whereas in the order window it starts a new
            // order.
            QTest::keyClick(&g, Qt::Key_F2);
        });
        form.InvoiceBtn->click();
        QCOMPARE(script.texts(), QStringList{"Invoice number  1  successfully created."});
        QVERIFY(form.InvoicedCheck->isChecked());
        QCOMPARE(app.value("LQINVOICE", "CLIJOBNO").toString(), QStringLiteral("PO-9"));
        // Two hammers at 11.50 make 23.00.
        QCOMPARE(app.value("LQINVOICE", "INVAMOUNT").toDouble(), 23.0);
        script.clear();
        form.InvoiceBtn->click();
        QCOMPARE(script.texts(), QStringList{"An invoice has already been generated!"});
        QVERIFY(script.dialogsRun().isEmpty());  // nothing opened
        QCOMPARE(app.count("LQINVOICE"), 1);
    }

    void thePrintedOrdersOnA4AndOn80mm()
    {
        ClientOrderFixture app;
        app.setCompany({{"COYDESC", "Tools and timber"}});
        // The lines come to 2 x 11.50 = 23.00 and 1 x 30.00, so both layouts must show a total of
        // 53.00.
        app.clientOrder(QStringLiteral("1230"), {{"HAMMER", 2, 11.50, "ACME"}, {"SAW01", 1, 30.0, "BOLTCO"}});
        QTemporaryDir dir;
        TClientOrder a4;
        a4.iCoyCode = 1;
        a4.sOrdNum = QStringLiteral("1230");
        a4.sCliCode = QStringLiteral("SMITH");
        const QString text = pdfOf(a4, dir, QStringLiteral("a4.pdf"));
        for (const QString &expected :
             {QStringLiteral("Customer order"), QStringLiteral("Harbour Hardware"), QStringLiteral("1 Quay Street"),
              QStringLiteral("Tools and timber"), QStringLiteral("For :"), QStringLiteral("Jane Smith"),
              QStringLiteral("4 Hill Road"), QStringLiteral("8081"), QStringLiteral("Customer Code :"),
              QStringLiteral("SMITH"), QStringLiteral("Order No. :"), QStringLiteral("1230"),
              QStringLiteral("02 March 2026"), QStringLiteral("Code"), QStringLiteral("Quantity"), QStringLiteral("Amount"),
              QStringLiteral("HAMMER"), QStringLiteral("Line of SAW01"), QStringLiteral("23.00"), QStringLiteral("30.00"),
              QStringLiteral("Total order"), QStringLiteral("53.00")})
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" not in:\n") + text));

        TClientOrder80 receipt;
        receipt.iCoyCode = 1;
        receipt.sOrdNum = QStringLiteral("1230");
        receipt.sCliCode = QStringLiteral("SMITH");
        const QString slip = pdfOf(receipt, dir, QStringLiteral("80.pdf"));
        for (const QString &expected : {QStringLiteral("Customer order"), QStringLiteral("Jane Smith"),
                                        QStringLiteral("Qty."), QStringLiteral("Line of HAMMER"),
                                        QStringLiteral("Total order"), QStringLiteral("53.00")})
            QVERIFY2(slip.contains(expected), qPrintable(expected + QStringLiteral(" not in:\n") + slip));
        // No item codes (the code shows only inside the line's description) and no address.
        QCOMPARE(slip.count(QStringLiteral("HAMMER")), slip.count(QStringLiteral("Line of HAMMER")));
        // Equal counts mean that each time the code appears it is part of the description. A
        // separate code column would make the left count the larger one.
        QCOMPARE(slip.count(QStringLiteral("SAW01")), slip.count(QStringLiteral("Line of SAW01")));
        // An error text from a failed export would also lack these words. The checks for expected
        // words come first and have already ruled that out.
        for (const QString &absent : {QStringLiteral("4 Hill Road"), QStringLiteral("Sumner"), QStringLiteral("8081")})
            QVERIFY2(!slip.contains(absent), qPrintable(absent + QStringLiteral(" in:\n") + slip));

        // The window previews one "Order" at a time and does not close while it is open.
        ScreenScript script;
        TClientOrderForm form;
        open(form, QStringLiteral("SMITH"));
        form.PrintA4Btn->click();
        report::PreviewWindow *preview = report::findPreview(QStringLiteral("Order"));
        // Both layouts open under the same preview name, "Order", so an open A4 preview also
        // blocks the 80 mm one and keeps the window from closing.
        QVERIFY(preview);
        QVERIFY(preview->document().pages.front().says(QStringLiteral("HAMMER")));
        form.Print80Btn->click();
        QCOMPARE(script.lastText(), QStringLiteral("The preview is already active.  Reselect it."));
        form.ExitBtn->click();
        QVERIFY(form.isVisible());
        QCOMPARE(script.lastText(), QStringLiteral("The preview is still active.  Close it."));
        QCOMPARE(script.beeps(), 4);
        preview->close();
        form.Print80Btn->click();
        // The first preview has been closed, so the new one must be looked up again before the
        // pointer is used.
        preview = report::findPreview(QStringLiteral("Order"));
        QVERIFY(preview);
        QVERIFY(!preview->document().pages.front().says(QStringLiteral("4 Hill Road")));
        QVERIFY(preview->document().pages.front().says(QStringLiteral("Line of HAMMER")));
        preview->close();
        form.ExitBtn->click();
        QVERIFY(!form.isVisible());
    }

    // Sends an order through a mail server running inside the test, then reads the attachment back
    // out of the received message. The server is started and its settings are saved before the
    // e-mail button is clicked.
    void emailSendsTheOrderAndKeepsTheAddress()
    {
        tvtest::SmtpTestServer server;
        QString error;
        QVERIFY2(server.start(&error), qPrintable(error));
        ClientOrderFixture app;
        app.setCompany({{"SIGNAME", "orders@harbour.example"}});
        app.clientOrder(QStringLiteral("1230"), {{"HAMMER", 2, 11.50, "ACME"}});
        QVERIFY2(email::saveSmtpSettings(server.settings(mail::TlsMode::StartTls), &error), qPrintable(error));
        const QString attachment = QDir(app.programFolder()).filePath(QStringLiteral("order.pdf"));
        ScreenScript script;
        TClientOrderForm form;
        open(form, QStringLiteral("SMITH"));
        script.onDialog<TEmailOrderForm>([&](TEmailOrderForm &sender) {
            QCOMPARE(sender.sEmailAddress, QStringLiteral("jane@smith.example"));
            QCOMPARE(sender.sFileLoc, attachment);
            QVERIFY(sender.cbRetain->isVisibleTo(&sender));
            // The address is changed in the sending window, so the final check can tell it from
            // the one stored before. The test leaves cbRetain as it finds it, and the new address
            // is still kept in CLIWIP.
            sender.edTo->setText(QStringLiteral("jane.smith@work.example"));
            QTest::keyClicks(sender.edPassword, tvtest::SmtpTestServer::password());
            sender.btnSend->click();
        });
        form.EmailBtn->click();
        const QList<tvtest::ReceivedMail> mails = server.waitForMessages(1);
        QCOMPARE(mails.size(), 1);
        QCOMPARE(mails.first().header(QStringLiteral("To")), QStringLiteral("jane.smith@work.example"));
        const QByteArray pdf = mails.first().parts().value(QStringLiteral("order.pdf"));
        QVERIFY(pdf.startsWith("%PDF"));
        QTemporaryDir dir;
        const QString received = dir.filePath(QStringLiteral("received.pdf"));
        {
            // The inner block closes the file at its end, so everything is written out before the
            // PDF reader opens it.
            QFile f(received);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(pdf);
        }
        const QString text = readers::pdfText(received);
        QVERIFY2(text.contains(QStringLiteral("Customer order")) && text.contains(QStringLiteral("Jane Smith")), qPrintable(text));
        QCOMPARE(app.value("CLIWIP", "EMAILID", "CLIENTCOY = 'SMITH-1'").toString(), QStringLiteral("jane.smith@work.example"));
    }

    void theStockItemsWindowOpensClientOrdersWithoutInventory()
    {
        ClientOrderFixture app;
        ScreenScript script;
        TMaterialsForm materials;
        materials.iCoyCode = 1;
        tvtest::showForm(materials);
        script.onDialog<TClientOrderForm>([](TClientOrderForm &orders) {
            QCOMPARE(orders.iCoyCode, 1);
            QCOMPARE(orders.sCliCode, QString());
            // The window was opened from the stock items window, so its button for opening that
            // same window is off. Opened directly, as further down, the button works.
            QVERIFY(!orders.InventoryBtn->isEnabled());
            orders.ExitBtn->click();
        });
        QVERIFY(materials.CustOrdersBtn->isEnabled());
        materials.CustOrdersBtn->click();
        script.onDialog<TOrderProcessForm>([](TOrderProcessForm &process) {
            QCOMPARE(process.iCoyCode, 1);
            QCOMPARE(process.windowTitle(), QStringLiteral("Process customer order items into consolidated supplier orders."));
            process.ExitBtn->click();
        });
        materials.ProcessBtn->click();
        QCOMPARE(script.dialogsRun(), (QStringList{"TClientOrderForm", "TOrderProcessForm"}));
        // Opened elsewhere, "Inventory" opens the stock items window.
        TClientOrderForm form;
        open(form);
        script.onDialog<TMaterialsForm>([](TMaterialsForm &inventory) {
            QCOMPARE(inventory.iCoyCode, 1);
            QVERIFY(!inventory.bfrmCash);
            inventory.close();
        });
        QVERIFY(form.InventoryBtn->isEnabled());
        form.InventoryBtn->click();
        QCOMPARE(script.dialogsRun().last(), QStringLiteral("TMaterialsForm"));
    }

    // Runs the consolidation for one supplier and then the other. The run button follows the
    // supplier's state: off for an unknown code, an empty one or a supplier with no open lines
    // left.
    void consolidationRunsOnlyWhileTheSupplierHasOpenLines()
    {
        ClientOrderFixture app;
        // Order 1240 has lines for both suppliers and 1241 for ACME only. ACME's share is 3 x
        // 10.00 + 2 x 10.00 = 50.00, and BOLTCO's is 40.00.
        app.clientOrder(QStringLiteral("1240"), {{"HAMMER", 3, 10.0, "ACME"}, {"SAW01", 1, 40.0, "BOLTCO"}});
        app.clientOrder(QStringLiteral("1241"), {{"HAMMER", 2, 10.0, "ACME"}});
        ScreenScript script;
        TOrderProcessForm form;
        form.iCoyCode = 1;
        tvtest::showForm(form);
        QCOMPARE(form.placementSection(), QStringLiteral("OrderProcessForm"));
        QCOMPARE(form.SuppCodeEdit->text(), QStringLiteral("ACME"));  // the company's first supplier
        QCOMPARE(form.SuppLabel->text(), QStringLiteral("Acme Supplies. Has open, unplaced, client order entries."));
        QVERIFY(form.RunBtn->isEnabled());
        typeInto(form.SuppCodeEdit, QStringLiteral("NOPE"));
        QCOMPARE(form.SuppLabel->text(), QStringLiteral("Supplier code not found."));
        QVERIFY(!form.RunBtn->isEnabled());
        form.SuppCodeEdit->clear();
        QCOMPARE(form.SuppLabel->text(), QString());
        QVERIFY(!form.RunBtn->isEnabled());
        script.onDialog<TSupplierViewForm>([](TSupplierViewForm &picker) {
            picker.sSelCode = QStringLiteral("ACME");
            picker.closeWith(ui::mrOk);
        });
        form.SuppBtn->click();
        QVERIFY(form.RunBtn->isEnabled());
        form.RunBtn->click();
        QVERIFY(script.texts().isEmpty());
        QCOMPARE(form.dRunTotal, 50.0);
        QCOMPARE(form.SuppLabel->text(), QStringLiteral("Acme Supplies. No open, unplaced, client order entries."));
        QVERIFY(!form.RunBtn->isEnabled());
        QVERIFY(form.ExitBtn->isEnabled());
        QCOMPARE(form.StatusLabel->text(), QString());
        // The run gathers the lines of both client orders into one new order, whose number is left
        // in sLastOrder. Its amount equals the run's total.
        QCOMPARE(app.value("STKORDER", "ORDAMOUNT", "ORDERNO = ?", {form.sLastOrder}).toDouble(), 50.0);
        QCOMPARE(app.value("STKORDER", "SENT", "ORDERNO = '1241'").toInt(), 1);
        // A client order counts as sent only when all its lines have been placed. 1241 is finished
        // after the ACME run, while 1240 still waits for its BOLTCO line and changes to 1 after
        // the second run.
        QCOMPARE(app.value("STKORDER", "SENT", "ORDERNO = '1240'").toInt(), 0);
        typeInto(form.SuppCodeEdit, QStringLiteral("BOLTCO"));
        QCOMPARE(form.SuppLabel->text(), QStringLiteral("Bolt Company. Has open, unplaced, client order entries."));
        form.RunBtn->click();
        QCOMPARE(form.dRunTotal, 40.0);
        QCOMPARE(app.value("STKORDER", "SENT", "ORDERNO = '1240'").toInt(), 1);
    }
};

TV_TEST_CLASS(TestClientOrderWindows)
#include "tst_clientorderwindows.moc"
