// The stock items window's "Update from file" and "Update prices": each opens its window on the
// company, and the list shows the prices a change wrote.

#include "ScreenScript.h"
#include "StockFixture.h"
#include "TestMain.h"

#include "stock/Materials.h"

#include "pricelists/MatUpdate.h"
#include "pricelists/UpdPrices.h"

#include "platform/ui/Grid.h"

#include <QTest>

// Clicks the two price buttons of the stock items window and follows each into the window it
// opens. The handlers and the answer are given to the ScreenScript before the click that needs
// them, since the dialog runs inside that click and the checks after it count on its being closed.
// The second click changes prices, which are then read both from the table and from the grid.
class TestPriceListButtons : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void updateButtonsOpenTheirWindowsAndTheListFollows()
    {
        tvtest::StockFixture app;
        tvtest::ScreenScript script;
        TMaterialsForm form;
        form.iCoyCode = 1;
        form.bfrmCash = true;
        tvtest::showForm(form);
        QVERIFY(form.UpdateFileBtn->isEnabled() && form.UpdatePricesBtn->isEnabled());
        script.onDialog<TMaterialsPriceUpdateForm>([](TMaterialsPriceUpdateForm &update) {
            QCOMPARE(update.iCoyCode, 1);
            QVERIFY(update.bFrmCash);
            QCOMPARE(update.iInvLine, 4);
            update.close();
        });
        form.UpdateFileBtn->click();

        script.onDialog<TUpdatePricesForm>([](TUpdatePricesForm &change) {
            QCOMPARE(change.iCoyCode, 1);
            change.PercentEdit->setText(QStringLiteral("10"));
            change.CoverageGroup->setItemIndex(2);
            change.ProceedBtn->click();
            change.CancelBtn->click();
        });
        script.answer(QStringLiteral("This will update stock prices by 10%. Proceed?"), ui::Answer::Yes);
        form.UpdatePricesBtn->click();
        QCOMPARE(script.lastText(), TUpdatePricesForm::completedText());
        // 25.00 raised by 10% is 27.50. Company 2's hammer must keep its 30.00.
        QCOMPARE(app.value("MATERIALS", "MATPRICE", "COYCODE = 1 AND MATCODE = 'HAMMER'").toDouble(), 27.5);
        QCOMPARE(app.value("MATERIALS", "MATPRICE", "COYCODE = 2 AND MATCODE = 'HAMMER'").toDouble(), 30.0);
        // Stays false if the item has no row at all, so a vanished item fails too. The price is
        // looked for in the whole row, whichever column holds it.
        bool shown = false;
        for (int r = 0; r < form.DBGrid1->rowCount(); ++r)
            if (form.DBGrid1->cellText(r, 0) == QLatin1String("HAMMER"))
                shown = form.DBGrid1->rowTexts(r).contains(QStringLiteral("27.50"));
        QVERIFY(shown);
    }
};

TV_TEST_CLASS(TestPriceListButtons)

#include "tst_pricelistbuttons.moc"
