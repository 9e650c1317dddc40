// The supplier control centre: the company's suppliers with what is due to each, the search by
// name, and the windows it opens for the chosen supplier, after which its list is read again.

#include "CreditorFixture.h"
#include "ScreenScript.h"
#include "TestMain.h"

#include "creditors/AddEditSupp.h"
#include "creditors/SuppCharges.h"
#include "creditors/SupplierOps.h"
#include "ordering/StockOrder.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Grid.h"
#include "startup/LQCoyOps.h"

#include <QTest>

using tvtest::CreditorFixture;
using tvtest::ScreenScript;

// Checks the supplier control centre against live changes in CREDITORS: the sum due in each
// supplier's row, the search, and the windows its buttons open. The tests write charges through
// the fixture or by plain SQL, make the form read its list again, and compare the grid's texts.
// What is due is the amount less payments and credits plus debits, summed per supplier within one
// company. Dialogs opened from the centre are answered by handlers registered beforehand, which
// check what was passed to them and then close them.
class TestSupplierOps : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void listsSuppliersWithWhatIsDue()
    {
        CreditorFixture app;
        // ACME is due 75.00 over its two charges: 100 - 40 = 60 on A1 and 20 - 5 = 15 on A2.
        app.addChargeRow(QStringLiteral("ACME"), QStringLiteral("A1"), QDate(2024, 6, 1), 100.0, {{"AMTPAID", 40.0}});
        app.addChargeRow(QStringLiteral("ACME"), QStringLiteral("A2"), QDate(2024, 6, 1), 20.0, {{"TOTCREDIT", 5.0}});
        // The same supplier code under company 2. If the sum ignored the company, ACME would show
        // 1074.00 instead of 75.00.
        app.insert(QStringLiteral("CREDITORS"), {{"COYCODE", "2"}, {"SUPPCODE", "ACME"}, {"AMOUNT", 999.0}});
        ScreenScript script;
        TSupplierOpsForm form;
        form.iCoyCode = 1;
        tvtest::showForm(form);
        QCOMPARE(form.windowTitle(), QStringLiteral("Supplier operations for : Kauri Traders"));
        QCOMPARE(form.DBGrid1->rowCount(), 2);
        QCOMPARE(form.DBGrid1->rowTexts(0), (QStringList{"ACME", "Acme Supplies", "75.00"}));
        // A supplier without charges is still listed, with 0.00.
        QCOMPARE(form.DBGrid1->rowTexts(1), (QStringList{"BOLT", "Bolt Hardware", "0.00"}));
        QVERIFY(form.PayBtn->isEnabled());
        QVERIFY(form.StockOrdersBtn->isEnabled());

        // The search ignores case and matches inside the name: "hard" finds Bolt Hardware, where
        // it starts the second word.
        QTest::keyClicks(form.SearchEdit, QStringLiteral("hard"));
        QCOMPARE(form.DBGrid1->rowCount(), 1);
        QCOMPARE(form.selectedCode(), QStringLiteral("BOLT"));
        form.SearchEdit->clear();
        QCOMPARE(form.DBGrid1->rowCount(), 2);
        QVERIFY(form.close());
    }

    // What is due follows every write of a charge, by any writer: paid, credited, moved to
    // another supplier, deleted, added; a write undone leaves the list as it was.
    void whatIsDueFollowsEveryWriteOfACharge()
    {
        CreditorFixture app;
        const qint64 a1 = app.addChargeRow(QStringLiteral("ACME"), QStringLiteral("A1"), QDate(2024, 6, 1), 100.10);
        app.addChargeRow(QStringLiteral("ACME"), QStringLiteral("A2"), QDate(2024, 6, 1), 20.0);
        const qint64 b1 = app.addChargeRow(QStringLiteral("BOLT"), QStringLiteral("B1"), QDate(2024, 6, 1), 0.3);
        ScreenScript script;
        TSupplierOpsForm form;
        form.iCoyCode = 1;
        tvtest::showForm(form);
        // The search read again with nothing typed: the whole list.
        const auto due = [&] {
            // Typing and then clearing changes the text twice, which makes the form search again.
            // Clearing a box that is already empty would change nothing, so the list would not be
            // read.
            form.SearchEdit->setText(QStringLiteral("a"));
            form.SearchEdit->clear();
            QStringList out;
            for (int row = 0; row < form.DBGrid1->rowCount(); ++row)
                out << form.DBGrid1->rowTexts(row).join(QLatin1Char(' '));
            return out.join(QStringLiteral(", "));
        };
        QCOMPARE(due(), QStringLiteral("ACME Acme Supplies 120.10, BOLT Bolt Hardware 0.30"));
        const db::Database &db = app.database();
        // The writes build on each other, so their order matters and each expected text includes
        // the effect of those before it. A2 goes from 20.00 to 20 - 5 + 1.25 = 16.25, moves to
        // BOLT with that sum, and is then deleted. The last one adds A3 with 57.5 - 7.5 = 50.00
        // due, while its 999 for company 2 must not show up.
        const struct {
            const char *sql;
            const char *expected;
        } writes[] = {
            {"UPDATE CREDITORS SET AMTPAID = 100.10 WHERE ROWID = %1", "ACME Acme Supplies 20.00, BOLT Bolt Hardware 0.30"},
            // Paid in two parts whose sum is not exactly 0.3 as a double.
            {"UPDATE CREDITORS SET AMTPAID = 0.1 + 0.2 WHERE ROWID = %2", "ACME Acme Supplies 20.00, BOLT Bolt Hardware 0.00"},
            {"UPDATE CREDITORS SET TOTCREDIT = 5, TOTDEBIT = 1.25 WHERE INVOICENO = 'A2'",
             "ACME Acme Supplies 16.25, BOLT Bolt Hardware 0.00"},
            {"UPDATE CREDITORS SET SUPPCODE = 'BOLT' WHERE INVOICENO = 'A2'", "ACME Acme Supplies 0.00, BOLT Bolt Hardware 16.25"},
            {"DELETE FROM CREDITORS WHERE INVOICENO = 'A2'", "ACME Acme Supplies 0.00, BOLT Bolt Hardware 0.00"},
            {"INSERT INTO CREDITORS (COYCODE, SUPPCODE, INVOICENO, AMOUNT, TOTCREDIT, TOTDEBIT, AMTPAID) "
             "VALUES ('1', 'ACME', 'A3', 57.5, 0, 0, 7.5), ('2', 'ACME', 'X1', 999, 0, 0, 0)",
             "ACME Acme Supplies 50.00, BOLT Bolt Hardware 0.00"},
        };
        for (const auto &w : writes) {
            // The row numbers are put in by plain replacement, so a statement with neither mark
            // passes through unchanged.
            const QString sql = QString::fromLatin1(w.sql)
                                    .replace(QLatin1String("%1"), QString::number(a1))
                                    .replace(QLatin1String("%2"), QString::number(b1));
            QVERIFY2(db.exec(sql), qPrintable(db.lastError().toString()));
            QCOMPARE(due(), QString::fromLatin1(w.expected));
        }
        {
            // The transaction goes out of scope without a commit, which undoes both writes. Had
            // they stayed, ACME would show 100.10 from A1 alone and BOLT 0.30.
            db::Transaction tx(db);
            QVERIFY(db.exec(QStringLiteral("UPDATE CREDITORS SET AMTPAID = 0")));
            QVERIFY(db.exec(QStringLiteral("DELETE FROM CREDITORS WHERE INVOICENO = 'A3'")));
        }
        QCOMPARE(due(), QStringLiteral("ACME Acme Supplies 50.00, BOLT Bolt Hardware 0.00"));
        QVERIFY(form.close());
    }

    void opensTheChosenSuppliersWindowsAndReadsAgain()
    {
        CreditorFixture app;
        ScreenScript script;
        TSupplierOpsForm form;
        form.iCoyCode = 1;
        tvtest::showForm(form);
        // Row 1 is BOLT. The choice matters because the first row would not show whether the
        // selection is passed on or kept.
        form.DBGrid1->setCurrentRow(1);
        script.onDialog<TSuppChargesForm>([&](TSuppChargesForm &charges) {
            QCOMPARE(charges.iCoyCode, 1);
            QCOMPARE(charges.sSuppCode, QStringLiteral("BOLT"));
            // The charge is added while the charges window is open, so the 33.00 seen afterwards
            // can come only from the centre reading its list again on return.
            app.addChargeRow(QStringLiteral("BOLT"), QStringLiteral("B1"), QDate(2024, 6, 1), 33.0);
            charges.BitBtn6->click();
        });
        form.ChargesBtn->click();
        QCOMPARE(form.selectedCode(), QStringLiteral("BOLT"));  // still on the same supplier
        QCOMPARE(form.DBGrid1->cellText(1, 2), QStringLiteral("33.00"));

        script.onDialog<TAddEditSuppForm>([](TAddEditSuppForm &suppliers) {
            // This window takes the company and supplier as one key, 1-BOLT, whereas the other two
            // get the company number and the code apart.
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
        // One entry for each window in the order opened, so a window opened twice or out of turn
        // would fail here.
        QCOMPARE(script.dialogsRun(), (QStringList{"TSuppChargesForm", "TAddEditSuppForm", "TStockOrderForm"}));
        QVERIFY(form.close());
    }

    void mainWindowOpensTheCentre()
    {
        CreditorFixture app;
        ScreenScript script;
        script.onDialog<TSupplierOpsForm>([](TSupplierOpsForm &centre) {
            // The main window has to hand over its own company; the two rows show that the centre
            // loaded that company's suppliers.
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
        // Company 2 is given a control row but no suppliers, so the centre opens with nothing to
        // select.
        app.insert(QStringLiteral("LQCNTRL"), {{"COYCODE", 2}, {"BUSNAME", "Empty Ltd"}});
        ScreenScript script;
        TSupplierOpsForm form;
        form.iCoyCode = 2;
        tvtest::showForm(form);
        form.ChargesBtn->click();
        // With no supplier selected the charges button gives a message and opens no window.
        QCOMPARE(script.texts(), QStringList{QStringLiteral("Please select a supplier.")});
        script.onDialog<TAddEditSuppForm>([](TAddEditSuppForm &suppliers) {
            // Supplier maintenance still opens, with an empty key, since it is also where a first
            // supplier is added.
            QCOMPARE(suppliers.sSuppCoy, QString());
            suppliers.BitBtn6->click();
        });
        form.SuppliersBtn->click();
        QVERIFY(form.close());
    }
};

TV_TEST_CLASS(TestSupplierOps)
#include "tst_supplierops.moc"
