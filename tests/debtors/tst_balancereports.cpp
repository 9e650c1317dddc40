// The customer balance reports and the customer payments report: what they compute for a small
// company (one customer with an invoice, receipts, a write-off, a credit and a debit note and a
// cash refund; a second company with the same customer code; a supplier refund under that
// code), what they print, and their two dialogs.

#include "DebtorFixture.h"
#include "ScreenScript.h"
#include "TestMain.h"

#include "debtors/BalanceReports.h"
#include "debtors/DebtReportDia.h"
#include "debtors/PaymentsReportDia.h"
#include "platform/report/Preview.h"
#include "platform/ui/Edits.h"

#include <QTest>

using tvtest::DebtorFixture;
using tvtest::ScreenScript;

namespace {

const QDate kEnd(2025, 3, 31);

// JONES's cash refund of 50.00 on 25 March, and SMART's invoice entered in March with a credit
// note of 15.00.
void addMarch(DebtorFixture &app)
{
    app.addJones();
    app.insert(QStringLiteral("LQCHHDR"), {{"COYCODE", "1"}, {"CLICODE", "JONES"}, {"CHEQUENO", "C77"}, {"CHQSUPLNK", "X1"},
                                           {"AMOUNT", 50.0}, {"CHQDATE", QDate(2025, 3, 25)}});
    app.insert(QStringLiteral("LQCHQDET"), {{"COYCODE", "1"}, {"CHQSUPLNK", "X1"}, {"NARRATIVE", "Refund of overpayment"}});
    app.addInvoice(QStringLiteral("SMART"), 3001, 40.0, {{"ENTRYDATE", QDate(2025, 3, 5)}, {"DUEDATE", QDate(2025, 4, 5)}});
    app.addNote(QStringLiteral("SMART"), QStringLiteral("CR"), QDate(2025, 3, 6), 15.0, 0.0);
}

QStringList linesOf(const report::Document &doc)
{
    QStringList lines;
    for (int p = 1; p <= doc.pageCount(); ++p)
        for (const QString &l : doc.page(p).lines())
            lines << l.simplified();
    return lines;
}

}  // namespace

class TestBalanceReports : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Due-date balance of one customer: the period's invoices by due date, receipts, write-offs
    // and notes of the company only; a note signed as it prints and the notes' total the sum of
    // the signed amounts; both ends of the period included.
    void dueDateBalance()
    {
        DebtorFixture app;
        addMarch(app);
        const db::Database db = db::Database::forAlias(QStringLiteral("KDW"));
        debtors::CustomerBalance b;
        QVERIFY(debtors::readDueDateBalance(db, {1, {}, kEnd}, QStringLiteral("JONES"), b));
        QVERIFY(b.canPrint);
        QCOMPARE(b.debt, 200.0);
        QCOMPARE(b.paid, 50.0);      // not company 2's receipt, nor the supplier refund
        QCOMPARE(b.writeOff, 5.5);
        QCOMPARE(b.credit, 20.0);    // not company 2's note
        QCOMPARE(b.debit, 20.0);
        QCOMPARE(b.notesTotal(), 0.0);
        QCOMPARE(b.dueDateBalance(), 144.5);

        const QStringList lines = linesOf(debtors::dueDateBalanceReport(db, {1, {}, kEnd}, QStringLiteral("JONES"))->render());
        for (const QString &expected : {QStringLiteral("Client Balances/Work-in-progress"), QStringLiteral("JONES Mary Jones"),
                                        QStringLiteral("2001 Goods 2001 200.00 10 March 2025"), QStringLiteral("Total billed : 200.00"),
                                        QStringLiteral("2001 Goods 2001 50.00 15 March 2025"), QStringLiteral("Write Offs Amount Written Off Entry Date"),
                                        QStringLiteral("2001 Bad debt 05.50 20 March 2025"), QStringLiteral("CR note 20.00 21 March 2025"),
                                        QStringLiteral("DR note -20.00 22 March 2025"), QStringLiteral("Total Credits/Debits 0.00"),
                                        QStringLiteral("Balance : 144.50"), QStringLiteral("Total Net Debt Balance 144.50")})
            QVERIFY2(lines.contains(expected), qPrintable(expected + QLatin1String("\n---\n") + lines.join('\n')));

        // Period ends included: from the day of the receipt to the day of the debit note.
        QVERIFY(debtors::readDueDateBalance(db, {1, QDate(2025, 3, 10), QDate(2025, 3, 22)}, QStringLiteral("JONES"), b));
        QCOMPARE(b.debt, 200.0);
        QCOMPARE(b.debit, 20.0);
        // No invoice due in the period: no heading and no balance line.
        const QStringList april =
            linesOf(debtors::dueDateBalanceReport(db, {1, QDate(2025, 4, 21), QDate(2025, 4, 30)}, QStringLiteral("JONES"))->render());
        QVERIFY(!april.contains(QStringLiteral("JONES Mary Jones")));
        QVERIFY(april.contains(QStringLiteral("From : ") + ui::formatDate(QDate(2025, 4, 21), ui::shortDateMask()) + QStringLiteral(" to ")
                               + ui::formatDate(QDate(2025, 4, 30), ui::shortDateMask())));
    }

    // Entry-date balances: only customers with an invoice entered in the period; each sum the
    // customer's own and of the period; a cash refund lowers the balance.
    void entryDateBalances()
    {
        DebtorFixture app;
        addMarch(app);
        const db::Database db = db::Database::forAlias(QStringLiteral("KDW"));
        const debtors::BalancePeriod march{1, QDate(2025, 3, 1), kEnd};
        QList<debtors::CustomerBalance> all;
        QVERIFY(debtors::readEntryDateBalances(db, march, nullptr, all));
        QStringList printed;
        for (const debtors::CustomerBalance &c : all)
            if (c.canPrint)
                printed << c.cliCode;
        QCOMPARE(printed, (QStringList{"SMART", "JONES"}));

        const QStringList lines = linesOf(debtors::entryDateBalanceReport(db, march, nullptr)->render());
        for (const QString &expected :
             {QStringLiteral("SMART Ann Smart"), QStringLiteral("3001 Goods 3001 40.00 5 April 2025"), QStringLiteral("Total credits : 15.00"),
              QStringLiteral("Client's Balance : 25.00"), QStringLiteral("JONES Mary Jones"),
              QStringLiteral("2002 Goods 2002 115.00 20 April 2025"), QStringLiteral("2001 Goods 2001 50.00 15 March 2025"),
              QStringLiteral("Total credits : 20.00"), QStringLiteral("C77 Refund of overpayment 50.00 25 March 2025"),
              QStringLiteral("Total refunds : 50.00"), QStringLiteral("Client's Balance : -5.00"),
              QStringLiteral("Net amount outstanding : 20.00")})
            QVERIFY2(lines.contains(expected), qPrintable(expected + QLatin1String("\n---\n") + lines.join('\n')));
        // The April receipt is after the period and the debit note takes no part.
        QVERIFY(!lines.join('\n').contains(QStringLiteral("25 April 2025")));
        QVERIFY(!lines.join('\n').contains(QStringLiteral("DR note")));

        // A code that is no customer's: no customer, a net of 0.00.
        const QString nobody = QStringLiteral("NOBODY");
        const QStringList none = linesOf(debtors::entryDateBalanceReport(db, march, &nobody)->render());
        QVERIFY(none.contains(QStringLiteral("Net amount outstanding : 0.00")));
        QVERIFY(!none.contains(QStringLiteral("JONES Mary Jones")));
    }

    // Payments report: invoices due in the period, payments of the period; a customer without
    // an invoice due in the period is left out with its payments.
    void paymentsReport()
    {
        DebtorFixture app;
        addMarch(app);
        const db::Database db = db::Database::forAlias(QStringLiteral("KDW"));
        const QString jones = QStringLiteral("JONES");
        QStringList lines = linesOf(debtors::paymentsReport(db, {1, {}, kEnd}, &jones)->render());
        for (const QString &expected :
             {QStringLiteral("Client Invoices and Payments"),
              QStringLiteral("For payments due in the period to : ") + ui::formatDate(kEnd, ui::shortDateMask()),
              QStringLiteral("Invoice Details Billed Due date"), QStringLiteral("2001 Goods 2001 200.00 10 March 2025"),
              QStringLiteral("Total owing : 200.00"), QStringLiteral("2001 Goods 2001 50.00 15 March 2025"),
              QStringLiteral("Total Paid : 50.00"), QStringLiteral("Client's Balance : 150.00"),
              QStringLiteral("Net amount owed : 150.00")})
            QVERIFY2(lines.contains(expected), qPrintable(expected + QLatin1String("\n---\n") + lines.join('\n')));

        // 21 to 30 April: JONES paid 10.00 on the 25th but has no invoice due then.
        lines = linesOf(debtors::paymentsReport(db, {1, QDate(2025, 4, 21), QDate(2025, 4, 30)}, nullptr)->render());
        QVERIFY(!lines.contains(QStringLiteral("JONES Mary Jones")));
        QVERIFY(lines.contains(QStringLiteral("Net amount owed : 0.00")));
    }

    // The balance dialog: its start state, the due-date report for a customer found, the
    // entry-date report otherwise; one preview at a time; the choices kept after a preview.
    void balanceDialog()
    {
        DebtorFixture app;
        addMarch(app);
        ScreenScript script;
        TDebtReportDiaForm dia;
        dia.iCoyCode = 1;
        tvtest::showForm(dia);
        QCOMPARE(dia.placementSection(), QStringLiteral("DebtReportDiaForm"));
        QCOMPARE(dia.windowTitle(), QStringLiteral("Client's balances reports for  Kauri Traders"));
        QVERIFY(!dia.FromDate->isVisible());
        QCOMPARE(dia.ToLabel->text(), QStringLiteral("Transactions up to :"));
        QVERIFY(!dia.CliCodeEdit->isVisible());
        dia.FromCheck->setChecked(true);
        QVERIFY(dia.FromDate->isVisible());
        QCOMPARE(dia.FromDate->date(), QDate::currentDate().addDays(-365));
        QCOMPARE(dia.ToLabel->text(), QStringLiteral(" and :"));
        dia.FromDate->setDate(QDate(2025, 3, 1));
        dia.ToDate->setDate(kEnd);
        dia.CustomerCheck->setChecked(true);
        QVERIFY(dia.CliCodeEdit->isVisible());
        dia.CliCodeEdit->setText(QStringLiteral("JONES"));
        QCOMPARE(dia.CliNameLabel->text(), QStringLiteral("Mary Jones"));
        QVERIFY(dia.bValidClient);

        dia.PreviewBtn->click();
        report::PreviewWindow *preview = report::findPreview(QStringLiteral("Debtors"));
        QVERIFY(preview);
        QVERIFY(preview->document().page(1).says(QStringLiteral("Client Balances/Work-in-progress")));
        QVERIFY(preview->document().page(1).says(QStringLiteral("Corvanes Tallyvane : Kauri Traders")));
        dia.PrintBtn->click();
        QVERIFY(!dia.close());
        QCOMPARE(script.texts(), (QStringList{"The preview is already active.  Reselect it.",
                                              "The preview is still active.  Close it."}));
        preview->close();
        dia.raiseActivation();
        QVERIFY(dia.FromCheck->isChecked());
        QCOMPARE(dia.CliCodeEdit->text(), QStringLiteral("JONES"));

        dia.CliCodeEdit->setText(QStringLiteral("NOBODY"));
        QCOMPARE(dia.CliNameLabel->text(), QStringLiteral("Cannot find this client."));
        dia.PreviewBtn->click();
        preview = report::findPreview(QStringLiteral("Debtors"));
        QVERIFY(preview);
        QVERIFY(preview->document().page(1).says(QStringLiteral("Net amount outstanding : 0.00")));
        preview->close();
        QVERIFY(dia.close());
    }

    void paymentsDialog()
    {
        DebtorFixture app;
        addMarch(app);
        ScreenScript script;
        TPaymentsReportDiaForm dia;
        dia.iCoyCode = 1;
        tvtest::showForm(dia);
        QCOMPARE(dia.windowTitle(), QStringLiteral("Customer's payments for  Kauri Traders"));
        QCOMPARE(dia.ToDate->date(), QDate::currentDate());
        dia.FromCheck->setChecked(true);
        QCOMPARE(dia.FromLabel->text(), QStringLiteral("For invoices due between : "));
        dia.FromDate->setDate(QDate(2025, 3, 1));
        dia.ToDate->setDate(kEnd);
        dia.PreviewBtn->click();
        report::PreviewWindow *preview = report::findPreview(QStringLiteral("Payments"));
        QVERIFY(preview);
        QVERIFY(preview->document().page(1).says(QStringLiteral("Client's Balance : 150.00")));
        dia.PreviewBtn->click();
        QCOMPARE(script.texts(), QStringList{QStringLiteral("The preview is already active.  Reselect it.")});
        preview->close();
        QVERIFY(dia.close());
    }
};

TV_TEST_CLASS(TestBalanceReports)
#include "tst_balancereports.moc"
