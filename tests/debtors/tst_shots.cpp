/*
 * Opens four debtor screens over one fixture database and saves a picture of each, the receipts
 * screen both while browsing and while a receipt is typed in. It compares nothing: the pictures
 * are there to be looked at.
 */
#include "DebtorFixture.h"
#include "ScreenScript.h"
#include "TestMain.h"
#include "debtors/Payments.h"
#include "debtors/CoyUnpaidInvList.h"
#include "debtors/PaymentsList.h"
#include "debtors/ClientReceipts.h"
#include <QTest>
class TestShots : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void shots()
    {
        tvtest::DebtorFixture app;
        // These rows go in before any screen is shown, so the first read of each can find them.
        app.addReceiptRow("SMITH", "1005", 40.0, {{"DEPOSITED", 1}});
        app.addReceiptRow("SMART", "1007", 60.0);
        tvtest::ScreenScript script;
        TPaymentsForm form;
        form.iCoyCode = 1;
        tvtest::showForm(form);
        // QPixmap::save makes no folders, so /tmp/shots has to exist beforehand.
        form.grab().save("/tmp/shots/browse.png");
        QTest::keyClick(form.DBGrid1, Qt::Key_F2);
        QTest::keyClicks(form.PayerEdit, "SMITH");
        QTest::keyClicks(form.InvoiceEdit, "1009");
        QTest::keyClicks(form.AcctEdit, "210");
        form.grab().save("/tmp/shots/adding.png");
        form.CancelBtn->click();
        { TCoyUnpaidInvoiceListForm p; p.iCoyCode = 1; tvtest::showForm(p); p.grab().save("/tmp/shots/unpaid.png"); p.close(); }
        { TPaymentsListForm p; p.iCoyCode = 1; tvtest::showForm(p); p.grab().save("/tmp/shots/paylist.png"); p.close(); }
        { TClientReceiptsForm p; p.iCoyCode = 1; tvtest::showForm(p); p.DebtorGrid->setCurrentRow(2); p.grab().save("/tmp/shots/clirec.png"); p.close(); }
        form.close();
    }
};
TV_TEST_CLASS(TestShots)
#include "tst_shots.moc"
