// The GST that every writer of a receipt, note or write-off against an invoice proposes: the
// invoice's own GST in proportion to the amount, not the full rate of the amount. An invoice
// with zero-rated lines proposes less, a zero-rated invoice none.

#include "DebtorFixture.h"
#include "ScreenScript.h"
#include "TestMain.h"

#include "debtors/BillInvPay.h"
#include "debtors/ClientCrDr.h"
#include "debtors/InvoiceGst.h"
#include "debtors/Payments.h"
#include "debtors/WriteOffPosting.h"
#include "platform/ui/Edits.h"

#include <QTest>

using tvtest::DebtorFixture;
using tvtest::ScreenScript;

namespace {

void typeInto(QLineEdit *box, const QString &text)
{
    box->selectAll();
    box->del();
    QTest::keyClicks(box, text);
}

// Invoice 1020 of SMITH with the total and GST of the row.
void addInvoice(DebtorFixture &app, double total, double gst)
{
    app.addInvoice(QStringLiteral("SMITH"), 1020, total, {{"GSTAMOUNT", gst}}, {{"ZERORATED", gst == 0.0 ? 1 : 0}});
}

}  // namespace

class TestInvoiceGst : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // An amount of the invoice, in each writer: the payment of one invoice, a credit note, the
    // receipts window and a write-off.
    void everyWriterProposesTheInvoicesGst_data()
    {
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("gst");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("tax");
        QTest::newRow("standard-rated") << 115.0 << 15.0 << "46.00" << "6.00";
        // 1,643.00 of which 34.70 is zero-rated: 3/23 of 1,643.00 would be 214.30.
        QTest::newRow("with zero-rated lines, the whole") << 1643.0 << 209.74 << "1643.00" << "209.74";
        QTest::newRow("with zero-rated lines, a part") << 1643.0 << 209.74 << "500.00" << "63.83";
        QTest::newRow("zero-rated") << 277.0 << 0.0 << "64.00" << "0.00";
    }
    void everyWriterProposesTheInvoicesGst()
    {
        QFETCH(double, total);
        QFETCH(double, gst);
        QFETCH(QString, amount);
        QFETCH(QString, tax);
        DebtorFixture app;
        addInvoice(app, total, gst);
        ScreenScript script;

        TBillInvoicePaymentForm pay;
        pay.iCoyCode = 1;
        pay.sClientCode = QStringLiteral("SMITH");
        pay.sInvoiceNo = QStringLiteral("1020");
        tvtest::showForm(pay);
        typeInto(pay.AmountEdit, amount);
        QCOMPARE(pay.TaxEdit->text(), tax);
        pay.CancelBtn->click();

        TClientCrDrForm note;
        note.iCoyCode = 1;
        note.sInvCliCoy = QStringLiteral("1020-SMITH-1");
        note.sCliCode = QStringLiteral("SMITH");
        note.sInvoiceNo = QStringLiteral("1020");
        note.bGSTEnabled = true;
        note.dGSTPercent = 15.0;
        tvtest::showForm(note);
        note.NewBtn->click();
        typeInto(note.AmountEdit, amount);
        QCOMPARE(note.TaxEdit->text(), tax);
        note.CancelBtn->click();
        note.close();

        TPaymentsForm receipts;
        receipts.iCoyCode = 1;
        tvtest::showForm(receipts);
        QTest::keyClick(receipts.DBGrid1, Qt::Key_F2);
        typeInto(receipts.PayerEdit, QStringLiteral("SMITH"));
        typeInto(receipts.InvoiceEdit, QStringLiteral("1020"));
        typeInto(receipts.AcctEdit, QStringLiteral("200"));
        typeInto(receipts.AmountEdit, amount);
        QCOMPARE(receipts.TaxEdit->value(), tax.toDouble());

        const debtors::WriteOffInput writeOff{QStringLiteral("SMITH"), QStringLiteral("1020"), amount.toDouble(),
                                              QDate(2024, 7, 1), QStringLiteral("Bad debt")};
        QVERIFY(debtors::addWriteOff(app.database(), 1, writeOff).ok);
        QCOMPARE(app.value(QStringLiteral("WRITEOFF"), QStringLiteral("GSTAMT")).toDouble(), tax.toDouble());
        QVERIFY(script.texts().isEmpty());
    }

    // An invoice the books do not hold, or one of no total, leaves the company's rate.
    void withoutTheInvoiceTheRateHolds()
    {
        QCOMPARE(debtors::invoiceGstOf(115.0, std::nullopt, 15.0), 15.0);
        QCOMPARE(debtors::invoiceGstOf(115.0, debtors::InvoiceGst{0.0, 0.0}, 15.0), 15.0);
        QCOMPARE(debtors::invoiceGstOf(115.0, debtors::InvoiceGst{230.0, 0.0}, 15.0), 0.0);
        DebtorFixture app;
        QVERIFY(!debtors::findInvoiceGst(app.database(), QStringLiteral("9999-SMITH-1")));
        const auto found = debtors::findInvoiceGst(app.database(), QStringLiteral("1005-SMITH-1"));
        QVERIFY(found);
        QCOMPARE(found->total, 230.0);
        QCOMPARE(found->gst, 30.0);
    }
};

TV_TEST_CLASS(TestInvoiceGst)
#include "tst_invoicegst.moc"
