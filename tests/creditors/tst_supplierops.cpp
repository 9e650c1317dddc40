// The supplier control centre: the company's suppliers with what is due to each, the search by
// name, and the windows it opens for the chosen supplier, after which its list is read again.

#include "CreditorFixture.h"
#include "ScreenScript.h"
#include "TestMain.h"

#include "creditors/AddEditSupp.h"
#include "creditors/SuppCharges.h"
#include "creditors/SupplierOps.h"
#include "ordering/StockOrder.h"
#include "platform/ui/Grid.h"
#include "startup/LQCoyOps.h"

#include <QTest>

using tvtest::CreditorFixture;
using tvtest::ScreenScript;

class TestSupplierOps : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void listsSuppliersWithWhatIsDue()
    {
        CreditorFixture app;
        app.addChargeRow(QStringLiteral("ACME"), QStringLiteral("A1"), QDate(2024, 6, 1), 100.0, {{"AMTPAID", 40.0}});
        app.addChargeRow(QStringLiteral("ACME"), QStringLiteral("A2"), QDate(2024, 6, 1), 20.0, {{"TOTCREDIT", 5.0}});
        app.insert(QStringLiteral("CREDITORS"), {{"COYCODE", "2"}, {"SUPPCODE", "ACME"}, {"AMOUNT", 999.0}});
        ScreenScript script;
        TSupplierOpsForm form;
        form.iCoyCode = 1;
        tvtest::showForm(form);
        QCOMPARE(form.windowTitle(), QStringLiteral("Supplier operations for : Kauri Traders"));
        QCOMPARE(form.DBGrid1->rowCount(), 2);
        QCOMPARE(form.DBGrid1->rowTexts(0), (QStringList{"ACME", "Acme Supplies", "75.00"}));
        QCOMPARE(form.DBGrid1->rowTexts(1), (QStringList{"BOLT", "Bolt Hardware", "0.00"}));
        QVERIFY(form.PayBtn->isEnabled());
        QVERIFY(form.StockOrdersBtn->isEnabled());

        QTest::keyClicks(form.SearchEdit, QStringLiteral("hard"));
        QCOMPARE(form.DBGrid1->rowCount(), 1);
        QCOMPARE(form.selectedCode(), QStringLiteral("BOLT"));
        form.SearchEdit->clear();
        QCOMPARE(form.DBGrid1->rowCount(), 2);
        QVERIFY(form.close());
    }

    void opensTheChosenSuppliersWindowsAndReadsAgain()
    {
        CreditorFixture app;
        ScreenScript script;
        TSupplierOpsForm form;
        form.iCoyCode = 1;
        tvtest::showForm(form);
        form.DBGrid1->setCurrentRow(1);
        script.onDialog<TSuppChargesForm>([&](TSuppChargesForm &charges) {
            QCOMPARE(charges.iCoyCode, 1);
            QCOMPARE(charges.sSuppCode, QStringLiteral("BOLT"));
            app.addChargeRow(QStringLiteral("BOLT"), QStringLiteral("B1"), QDate(2024, 6, 1), 33.0);
            charges.BitBtn6->click();
        });
        form.ChargesBtn->click();
        QCOMPARE(form.selectedCode(), QStringLiteral("BOLT"));  // still on the same supplier
        QCOMPARE(form.DBGrid1->cellText(1, 2), QStringLiteral("33.00"));

        script.onDialog<TAddEditSuppForm>([](TAddEditSuppForm &suppliers) {
            QCOMPARE(suppliers.sSuppCoy, QStringLiteral("1-BOLT"));
            QCOMPARE(suppliers.CodeEdit->text(), QStringLiteral("BOLT"));
            suppliers.BitBtn6->click();
        });
        form.SuppliersBtn->click();
        script.onDialog<TStockOrderForm>([](TStockOrderForm &orders) {
            QCOMPARE(orders.iCoyCode, 1);
            QCOMPARE(orders.sSuppCode, QStringLiteral("BOLT"));
            QVERIFY(orders.bInventory);
            orders.ExitBtn->click();
        });
        form.StockOrdersBtn->click();
        QCOMPARE(script.dialogsRun(), (QStringList{"TSuppChargesForm", "TAddEditSuppForm", "TStockOrderForm"}));
        QVERIFY(form.close());
    }

    void mainWindowOpensTheCentre()
    {
        CreditorFixture app;
        ScreenScript script;
        script.onDialog<TSupplierOpsForm>([](TSupplierOpsForm &centre) {
            QCOMPARE(centre.iCoyCode, 1);
            QCOMPARE(centre.DBGrid1->rowCount(), 2);
            centre.ExitBtn->click();
        });
        TLQCoyOpsForm main;
        tvtest::showForm(main);
        QVERIFY(main.button(QStringLiteral("SupplierOpsBtn"))->isEnabled());
        main.button(QStringLiteral("SupplierOpsBtn"))->click();
        QCOMPARE(script.dialogsRun(), QStringList{QStringLiteral("TSupplierOpsForm")});
        main.close();
    }

    void chargesNeedASupplier()
    {
        CreditorFixture app;
        app.insert(QStringLiteral("LQCNTRL"), {{"COYCODE", 2}, {"BUSNAME", "Empty Ltd"}});
        ScreenScript script;
        TSupplierOpsForm form;
        form.iCoyCode = 2;
        tvtest::showForm(form);
        form.ChargesBtn->click();
        QCOMPARE(script.texts(), QStringList{QStringLiteral("Please select a supplier.")});
        script.onDialog<TAddEditSuppForm>([](TAddEditSuppForm &suppliers) {
            QCOMPARE(suppliers.sSuppCoy, QString());
            suppliers.BitBtn6->click();
        });
        form.SuppliersBtn->click();
        QVERIFY(form.close());
    }
};

TV_TEST_CLASS(TestSupplierOps)
#include "tst_supplierops.moc"
