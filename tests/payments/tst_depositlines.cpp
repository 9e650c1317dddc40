// The lines of one bank transaction: taking a line or a receipt out (Remove) with the bank
// amount, the balance and the receipt in one unit, changing a line in the deposit line editor's
// routine, putting a receipt into a deposit, and giving back what a deposit that was not saved
// took.

#include "PoolFixture.h"
#include "RefusedWrites.h"
#include "TestMain.h"

#include "payments/DepositLines.h"
#include "payments/ReceiptDeposits.h"

#include "platform/db/PagedQuery.h"

#include <QTest>

using pooltest::PoolFixture;

namespace {

// Checks what the deposit line calls leave behind by reading the stored rows back, not only by
// their return values. A test builds a PoolFixture, adds a bank row with lines or receipts, runs a
// remove, save, deposit or return, and compares the LQBNKTR, LQACTTR and TRANJOU rows and the
// account balance it affects. The balance starts at 1000, so an expected balance is 1000 plus the
// change in the bank amount. This link names bank transaction 40 in the calls and has to match the
// 40 given to addDeposit, addBankedLine and depositKeys.
const QString kLink = pooltest::depositTranLink(40);

// The values are positional, so their order matters. On a deposited line they come back as
// BNKLINKNO, BNKTRNLNK, REF and BANKACCT, and on the receipt the first two come back as BANKLINK
// and BNKTRNLNK; depositingAReceipt checks each of them.
payments::DepositKeys depositKeys(qint64 refNo)
{
    return {paytest::kAnzLink, pooltest::depositJournalLink(refNo), QString::number(refNo), paytest::kAnzAcct};
}

}  // namespace

// Each test function builds its own PoolFixture as a local, and so does each data row of the first
// one, so no test depends on the order in which they run.
class TestDepositLines : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Remove keeps the bank amount equal to the lines still in the transaction, whatever the
    // removed line's type, and moves the balance by the difference, once.
    void removeKeepsTheBankAmount_data()
    {
        QTest::addColumn<double>("bankAmount");
        QTest::addColumn<QString>("removedType");
        QTest::addColumn<double>("removed");
        // The amount left is signed, while the removed amount is stored without a sign and gets
        // its direction from the line's type. Taking income out lowers the bank amount (70 - 100 =
        // -30) and taking an expense out raises it (70 + 30 = 100).
        QTest::addColumn<double>("left");
        // A deposit of 100 income and 30 expense lines (70), and a withdrawal of -100 (an
        // expense of 130 and an income line of 30).
        QTest::newRow("deposit, income line out") << 70.0 << "I" << 100.0 << -30.0;
        QTest::newRow("deposit, expense line out") << 70.0 << "E" << 30.0 << 100.0;
        // Removing the larger line flips the sign of the transaction: -100 + 130 = 30, so a
        // withdrawal ends up as a deposit.
        QTest::newRow("withdrawal, expense line out") << -100.0 << "E" << 130.0 << 30.0;
        QTest::newRow("withdrawal, income line out") << -100.0 << "I" << 30.0 << -130.0;
    }

    void removeKeepsTheBankAmount()
    {
        QFETCH(double, bankAmount);
        QFETCH(QString, removedType);
        QFETCH(double, removed);
        QFETCH(double, left);
        PoolFixture app;
        const bool deposit = bankAmount > 0;
        const qint64 bank = app.addDeposit(40, bankAmount);
        // The two lines have to add up to the bank amount with income positive and expense
        // negative: 100 - 30 = 70 for the deposit and 30 - 130 = -100 for the withdrawal.
        const double incomeLine = deposit ? 100.0 : 30.0;
        const double expenseLine = deposit ? 30.0 : 130.0;
        const qint64 income = app.addBankedLine(40, QStringLiteral("200"), incomeLine, QStringLiteral("I"));
        const qint64 expense = app.addBankedLine(40, QStringLiteral("610"), expenseLine, QStringLiteral("E"));
        // Guards the seed: if the lines did not add up to the bank amount beforehand, the
        // differences checked below would mean nothing.
        QCOMPARE(payments::depositLinesTotal(app.database(), 1, kLink), bankAmount);
        const qint64 out = removedType == QLatin1String("I") ? income : expense;
        QCOMPARE(app.row(QStringLiteral("LQACTTR"), out).value("AMOUNT").toDouble(), removed);

        double total = 0.0;
        // The call reports the signed total of the lines that remain through the last argument,
        // which must equal both the expected amount and the new AMOUNT of the bank row.
        const payments::Outcome done = payments::removeDepositLine(app.database(), 1, out, kLink, &total);
        QVERIFY2(done, qPrintable(done.text()));
        QCOMPARE(total, left);
        const QVariantMap bankRow = app.row(QStringLiteral("LQBNKTR"), bank);
        QCOMPARE(bankRow.value("AMOUNT").toDouble(), left);
        // One line is still in the transaction, so it stays marked as made of lines; the mark goes
        // only with the last one, as checked further down.
        QCOMPARE(bankRow.value("CSHACCDET").toInt(), 1);
        // Only the difference moves the balance. In the first row that is 1000 - 30 - 70 = 900;
        // applying the new amount without taking off the old one would give 970.
        QCOMPARE(app.balance(), 1000.0 + left - bankAmount);
        // The line is back in the pool.
        const QVariantMap line = app.row(QStringLiteral("LQACTTR"), out);
        // The link value 0-0-0 stands for no bank transaction, and both link columns have to
        // return to it together with the cleared flag, number, reference and account.
        QCOMPARE(line.value("BNKTRNLNK").toString(), QStringLiteral("0-0-0"));
        QCOMPARE(line.value("BNKLINKNO").toString(), QStringLiteral("0-0-0"));
        QCOMPARE(line.value("HASBNKACCT").toInt(), 0);
        QCOMPARE(line.value("TRANNUM").toInt(), 0);
        QCOMPARE(line.value("REF").toString(), QStringLiteral("0"));
        QCOMPARE(line.value("BANKACCT").toString(), QString());
        // Reading the line through the pool's own call shows that the pool accepts it again,
        // beyond the columns looking right.
        QVERIFY(payments::readPoolLine(app.database(), 1, out).has_value());

        // The last line out: the transaction is no longer made of lines.
        QVERIFY(payments::removeDepositLine(app.database(), 1, out == income ? expense : income, kLink, &total));
        QCOMPARE(total, 0.0);
        QCOMPARE(app.row(QStringLiteral("LQBNKTR"), bank).value("CSHACCDET").toInt(), 0);
        QCOMPARE(app.row(QStringLiteral("LQBNKTR"), bank).value("AMOUNT").toDouble(), 0.0);
        // After both removals the whole bank amount has left the balance: the first row goes from
        // 1000 to 900, then to 930 when the remaining -30 is taken out, which is 1000 - 70.
        QCOMPARE(app.balance(), 1000.0 - bankAmount);
        QVERIFY(!payments::depositHasLines(app.database(), 1, kLink));
    }

    void removeFreesTheReceipt()
    {
        PoolFixture app;
        // The bank row is seeded with the final figures, 50 from the receipt and 30 from the plain
        // line, and its GST of 6.52 belongs to the receipt alone.
        const qint64 bank = app.addDeposit(40, 80.0, {{"GSTAMT", 6.52}});
        const qint64 receipt = app.addReceipt(QStringLiteral("1005"), 50.0, 6.52, 8);
        QVERIFY(payments::depositReceiptInto(app.database(), 1, receipt, depositKeys(40)));
        // Depositing the receipt also moved its journal line into the transaction. REASON 'PAY'
        // picks that line out, since the test has only the receipt to start from.
        const qint64 line = app.recNoOf(QStringLiteral("LQACTTR"), QStringLiteral("REASON = 'PAY'"));
        app.addBankedLine(40, QStringLiteral("200"), 30.0, QStringLiteral("I"));
        // The total is optional, so a caller that does not need it leaves the argument out.
        QVERIFY(payments::removeDepositLine(app.database(), 1, line, kLink));
        const QVariantMap r = app.row(QStringLiteral("TRANJOU"), receipt);
        QCOMPARE(r.value("BANKLINK").toString(), QStringLiteral("0-0-0"));
        QCOMPARE(r.value("BNKTRNLNK").toString(), QStringLiteral("0-0-0"));
        QCOMPARE(r.value("DEPOSITED").toInt(), 0);
        // Its line goes back to the receipt's own number, found by the receipt's key.
        const QVariantMap l = app.row(QStringLiteral("LQACTTR"), line);
        QCOMPARE(l.value("SRCHCODE").toString(), QStringLiteral("SMITH-200-1005-8"));
        // While deposited, the line carries the deposit's number 40 as its reference. Taking it
        // out must bring back the receipt's number 8, not the zeros that a plain line gets.
        QCOMPARE(l.value("TRANNUM").toInt(), 8);
        QCOMPARE(l.value("REF").toString(), QStringLiteral("8"));
        QCOMPARE(l.value("BNKLINKNO").toString(), QStringLiteral("0-0-0"));
        QCOMPARE(l.value("HASBNKACCT").toInt(), 0);
        const QVariantMap b = app.row(QStringLiteral("LQBNKTR"), bank);
        QCOMPARE(b.value("AMOUNT").toDouble(), 30.0);
        // The receipt took its 6.52 of GST along, and the line of 30 that stays carries none.
        QCOMPARE(b.value("GSTAMT").toDouble(), 0.0);
        // The bank amount fell from 80 to 30, so the balance falls by 50.
        QCOMPARE(app.balance(), 950.0);
        // The receipt is undeposited again, and can go into another deposit.
        QCOMPARE(payments::undepositedTotal(app.database(), 1), 50.0);
    }

    // A supplier payment taken out keeps the invoice its charge is found by.
    void removedChargePaymentKeepsItsCharge()
    {
        PoolFixture app;
        payments::PoolLineInput in;
        in.acctCode = QStringLiteral("610");
        in.date = QDate(2024, 6, 5);
        in.amount = 115.0;
        in.supplierPayment = true;
        in.suppCode = QStringLiteral("ACME");
        in.invoiceNo = QStringLiteral("INV1");
        // Names the charge line this payment settles; its status is looked up by the same key at
        // the end of the test.
        in.invSupLine = QStringLiteral("INV1-ACME-1");
        const payments::Outcome saved = payments::savePoolLine(app.database(), 1, in);
        QVERIFY(saved);
        // The payment is an expense, so the bank row that holds it is negative.
        app.addDeposit(40, -115.0);
        QVERIFY(payments::linkPoolLine(app.database(), 1, saved.recNo,
                                       {40, paytest::kAnzAcct, pooltest::depositBankLinkNo(40), pooltest::depositJournalLink(40)}));
        QVERIFY(payments::removeDepositLine(app.database(), 1, saved.recNo, kLink));
        // A plain line gets the reference 0 when it is taken out. This one must get its invoice
        // number back, because the deletion below has to reach the charge again.
        QCOMPARE(app.row(QStringLiteral("LQACTTR"), saved.recNo).value("REF").toString(), QStringLiteral("INV1"));
        QVERIFY(payments::deletePoolLine(app.database(), 1, payments::PoolDialog::BankLines, saved.recNo));
        // Deleting the line takes the payment off the charge, which is possible only if the
        // removal kept the reference to it.
        QCOMPARE(app.chargePaid(QStringLiteral("INV1")), 0.0);
        QCOMPARE(app.chargeLineStatus(QStringLiteral("INV1-ACME-1")), QStringLiteral("U"));
    }

    void removeRefusals()
    {
        PoolFixture app;
        app.addDeposit(40, 100.0);
        // REASON 'DEP' marks the transaction's own line, which cannot be taken out of it, unlike
        // the detail line below.
        const qint64 own = app.addBankedLine(40, QStringLiteral("200"), 60.0, QStringLiteral("I"), {{"REASON", "DEP"}});
        const qint64 detail = app.addBankedLine(40, QStringLiteral("200"), 40.0, QStringLiteral("I"));
        // This line exists but belongs to transaction 41, so asking for it under the link of 40
        // must be refused and must not unlink it there.
        const qint64 elsewhere = app.addBankedLine(41, QStringLiteral("200"), 40.0, QStringLiteral("I"));
        // A snapshot of the payment rows; comparing whole rows also catches a partial write in a
        // column that no test names.
        const auto before = linetest::everyPaymentRow(app);
        const db::Database db = app.database();
        QCOMPARE(payments::removeDepositLine(db, 1, own, kLink).message, payments::ownLineText());
        QCOMPARE(payments::removeDepositLine(db, 1, elsewhere, kLink).message,
                 QStringLiteral("This line is no longer in the transaction."));
        app.update(QStringLiteral("LQBNKTR"), QStringLiteral("TRANNUM = 40"), {}, {{"RECONCILED", 1}});
        QCOMPARE(payments::removeDepositLine(db, 1, detail, kLink).message, payments::reconciledRemoveText());
        // The mark is put back before the comparison, so that the test's own change does not count
        // as a difference.
        app.update(QStringLiteral("LQBNKTR"), QStringLiteral("TRANNUM = 40"), {}, {{"RECONCILED", 0}});
        QCOMPARE(linetest::everyPaymentRow(app), before);

        // A failure part way leaves nothing taken out.
        QVERIFY(tvtest::refuseWrites(app.database(),
                                     QStringLiteral("UPDATE OF CURRBAL"), QStringLiteral("LQBNKACT"),
                                     QStringLiteral("balance locked")));
        // The detail line was refused above only for the reconciled mark. Now the removal gets as
        // far as the balance update, which fails, and the line and bank row changes have to be
        // undone with it.
        QVERIFY(!payments::removeDepositLine(db, 1, detail, kLink));
        QCOMPARE(linetest::everyPaymentRow(app), before);
    }

    // The deposit line editor's save: what each kind of line may change, the business share
    // following the amount, and the transaction's amount and balance following the lines.
    void editingALine()
    {
        PoolFixture app;
        const qint64 bank = app.addDeposit(40, 100.0);
        // LINKCODE and SRCHCODE are set because the save builds the new codes from them when the
        // account changes.
        const qint64 line = app.addBankedLine(40, QStringLiteral("200"), 100.0, QStringLiteral("I"),
                                              {{"LINKCODE", "1-1"}, {"SRCHCODE", "200-7-1"}});
        payments::DepositLineInput in{QStringLiteral("210"), QDate(2024, 6, 12), 80.0, 10.43, false, QStringLiteral("Rent")};
        bool changed = false;
        QVERIFY(payments::saveDepositLine(app.database(), 1, line, kLink, false, true, in, &changed));
        QVERIFY(changed);
        QVariantMap row = app.row(QStringLiteral("LQACTTR"), line);
        QCOMPARE(row.value("ACCTCODE").toString(), QStringLiteral("210"));
        // The full code is the line's link code followed by the new account: 1-1 and 210 give
        // 1-1-210.
        QCOMPARE(row.value("FULLCODE").toString(), QStringLiteral("1-1-210"));
        // Only the leading account part is replaced; the rest of the search code, 7-1, stays as it
        // was.
        QCOMPARE(row.value("SRCHCODE").toString(), QStringLiteral("210-7-1"));
        QCOMPARE(row.value("AMOUNT").toDouble(), 80.0);
        QCOMPARE(row.value("BUSAMT").toDouble(), 48.0);  // 60 % of it is business
        QCOMPARE(row.value("GSTAMT").toDouble(), 10.43);
        QCOMPARE(row.value("HASGST").toInt(), 1);
        QCOMPARE(row.value("TRANDATE").toDate(), QDate(2024, 6, 12));
        QCOMPARE(row.value("DESC").toString(), QStringLiteral("Rent"));
        QCOMPARE(row.value("BNKTRNLNK").toString(), pooltest::depositJournalLink(40));
        QCOMPARE(app.row(QStringLiteral("LQBNKTR"), bank).value("AMOUNT").toDouble(), 80.0);
        // The line and the bank row went from 100 to 80, so the balance drops by 20.
        QCOMPARE(app.balance(), 980.0);

        // The narrative alone: no amount changed.
        in.narrative = QStringLiteral("Rent for June");
        QVERIFY(payments::saveDepositLine(app.database(), 1, line, kLink, false, true, in, &changed));
        // The flag was left true by the previous save, so this also shows that the call resets it.
        QVERIFY(!changed);
        // Refused: nothing above 0.
        in.amount = 0.0;
        const payments::Outcome zero = payments::saveDepositLine(app.database(), 1, line, kLink, false, true, in, &changed);
        QCOMPARE(zero.message, QStringLiteral("You must enter a transaction amount greater than zero."));
        // The refused amount of 0 leaves the stored 80 in place.
        QCOMPARE(app.row(QStringLiteral("LQACTTR"), line).value("AMOUNT").toDouble(), 80.0);

        // Reconciled: the amounts stay, the account, narrative and date change.
        in = {QStringLiteral("200"), QDate(2024, 6, 13), 55.0, 7.17, false, QStringLiteral("Sales")};
        // The first flag is now true and tells the save that the transaction is reconciled. The
        // amount 55 and GST 7.17 are there to be ignored.
        QVERIFY(payments::saveDepositLine(app.database(), 1, line, kLink, true, true, in, &changed));
        row = app.row(QStringLiteral("LQACTTR"), line);
        QVERIFY(!changed);
        QCOMPARE(row.value("ACCTCODE").toString(), QStringLiteral("200"));
        QCOMPARE(row.value("AMOUNT").toDouble(), 80.0);
        // The business share is worked out again although the amount is locked: account 200 counts
        // in full, so the share rises from 48 to 80.
        QCOMPARE(row.value("BUSAMT").toDouble(), 80.0);
        QCOMPARE(row.value("TRANDATE").toDate(), QDate(2024, 6, 13));

        // In a GST return: the date stays too, and the line keeps its mark.
        app.update(QStringLiteral("LQACTTR"), QStringLiteral("rowid = ?"), {line}, {{"GSTCALC", 1}, {"GSTDATE", QDate(2024, 6, 30)}});
        in.date = QDate(2024, 7, 1);
        // The input still asks for 55 and now for a July date. The save succeeds but applies
        // neither.
        QVERIFY(payments::saveDepositLine(app.database(), 1, line, kLink, false, true, in, &changed));
        row = app.row(QStringLiteral("LQACTTR"), line);
        QCOMPARE(row.value("TRANDATE").toDate(), QDate(2024, 6, 13));
        QCOMPARE(row.value("AMOUNT").toDouble(), 80.0);
        QCOMPARE(row.value("GSTCALC").toInt(), 1);
    }

    void receiptLinesKeepTheReceiptsMoney()
    {
        PoolFixture app;
        app.addDeposit(40, 50.0);
        const qint64 receipt = app.addReceipt(QStringLiteral("1005"), 50.0, 6.52, 8);
        QVERIFY(payments::depositReceiptInto(app.database(), 1, receipt, depositKeys(40)));
        const qint64 line = app.recNoOf(QStringLiteral("LQACTTR"), QStringLiteral("REASON = 'PAY'"));
        // The locks are worked out from the stored row; a line that came from a receipt has its
        // account, date and amounts locked even when the transaction is not reconciled.
        const payments::DepositLineLocks locks = payments::depositLineLocks(app.row(QStringLiteral("LQACTTR"), line), false, QStringLiteral("I"));
        QVERIFY(locks.account && locks.date && locks.amounts);
        payments::DepositLineInput in{QStringLiteral("300"), QDate(2024, 7, 1), 20.0, 0.0, false, QStringLiteral("Cheque banked")};
        // Starts as true so that the check below proves the call writes false.
        bool changed = true;
        // Locked fields are skipped, not refused: the save succeeds, and only the narrative is
        // taken from the input.
        QVERIFY(payments::saveDepositLine(app.database(), 1, line, kLink, false, true, in, &changed));
        QVERIFY(!changed);
        const QVariantMap row = app.row(QStringLiteral("LQACTTR"), line);
        QCOMPARE(row.value("ACCTCODE").toString(), QStringLiteral("200"));
        QCOMPARE(row.value("AMOUNT").toDouble(), 50.0);
        QCOMPARE(row.value("GSTAMT").toDouble(), 6.52);
        QCOMPARE(row.value("DESC").toString(), QStringLiteral("Cheque banked"));
    }

    void depositingAReceipt()
    {
        PoolFixture app;
        const qint64 receipt = app.addReceipt(QStringLiteral("1005"), 50.0, 6.52, 8);
        payments::DepositedReceipt d;
        // The last argument reports the receipt's amount, its GST and the journal line that was
        // linked, or 0 when there is none.
        QVERIFY(payments::depositReceiptInto(app.database(), 1, receipt, depositKeys(40), &d));
        QCOMPARE(d.amount, 50.0);
        QCOMPARE(d.gst, 6.52);
        const qint64 line = d.lineRecNo;
        const QVariantMap r = app.row(QStringLiteral("TRANJOU"), receipt);
        QCOMPARE(r.value("BANKLINK").toString(), paytest::kAnzLink);
        QCOMPARE(r.value("BNKTRNLNK").toString(), pooltest::depositJournalLink(40));
        QCOMPARE(r.value("DEPOSITED").toInt(), 1);
        const QVariantMap l = app.row(QStringLiteral("LQACTTR"), d.lineRecNo);
        QCOMPARE(l.value("BNKLINKNO").toString(), paytest::kAnzLink);
        QCOMPARE(l.value("BNKTRNLNK").toString(), pooltest::depositJournalLink(40));
        QCOMPARE(l.value("HASBNKACCT").toInt(), 1);
        QCOMPARE(l.value("REF").toString(), QStringLiteral("40"));
        QCOMPARE(l.value("BANKACCT").toString(), paytest::kAnzAcct);
        // The search code keeps the receipt's own number 8 while REF changes to 40, so removing
        // the line later can find its receipt.
        QCOMPARE(l.value("SRCHCODE").toString(), QStringLiteral("SMITH-200-1005-8"));
        // A second time (here or on another desktop) deposits nothing more.
        const auto before = linetest::everyPaymentRow(app);
        // The second attempt names another deposit, 41, and must neither move the receipt there
        // nor touch the rows of the first.
        QVERIFY(!payments::depositReceiptInto(app.database(), 1, receipt, depositKeys(41)));
        QCOMPARE(linetest::everyPaymentRow(app), before);
        // A receipt without its line is deposited on its own.
        const qint64 bare = app.insert(QStringLiteral("TRANJOU"), {{"COYCODE", "1"}, {"CLICODE", "SMITH"}, {"REF", "X-1"},
                                                                   {"BANKLINK", "0-0-0"}, {"AMOUNT", 5.0}, {"PAYEE", "C"}});
        QVERIFY(payments::depositReceiptInto(app.database(), 1, bare, depositKeys(40), &d));
        // The same result object was filled by the first receipt, so 0 shows that the old line
        // number is overwritten.
        QCOMPARE(d.lineRecNo, 0);

        // What the bank transaction window could not save goes back.
        QVERIFY(payments::returnUnsavedDeposit(app.database(), 1, pooltest::depositJournalLink(40), {line}, {receipt, bare}));
        QCOMPARE(app.count(QStringLiteral("TRANJOU"), QStringLiteral("DEPOSITED = 1")), 0);
        QCOMPARE(app.row(QStringLiteral("LQACTTR"), line).value("BNKLINKNO").toString(), QStringLiteral("0-0-0"));
        QCOMPARE(app.row(QStringLiteral("LQACTTR"), line).value("REF").toString(), QStringLiteral("8"));
        // Both receipts count again: 50 + 5.
        QCOMPARE(payments::undepositedTotal(app.database(), 1), 55.0);
    }

    void undepositedReceipts()
    {
        PoolFixture app;
        app.addReceipt(QStringLiteral("1005"), 50.0, 6.52, 8);
        // This receipt is deposited below, so it must be missing from the list and the total, yet
        // still be recognised by its invoice number.
        const qint64 deposited = app.addReceipt(QStringLiteral("1006"), 20.0, 0.0, 9);
        app.addReceipt(QStringLiteral("1009"), 30.0, 0.0, 10);
        QVERIFY(payments::depositReceiptInto(app.database(), 1, deposited, depositKeys(40)));
        db::PagedQuery list(app.database());
        payments::readUndepositedReceipts(list, 1);
        QCOMPARE(list.recordCount(), 2);
        QCOMPARE(list.str(QStringLiteral("INVOICENO")), QStringLiteral("1005"));
        // INVAMOUNT is the amount of the invoice, not of the receipt, which is 50 here.
        QCOMPARE(list.num(QStringLiteral("INVAMOUNT")), 230.0);
        QCOMPARE(payments::undepositedTotal(app.database(), 1), 80.0);
        bool matched = false;
        // Part of the number is enough: 09 finds the receipt for invoice 1009.
        QVERIFY(payments::undepositedReceiptForInvoiceLike(app.database(), 1, QStringLiteral("09"), &matched) > 0);
        QVERIFY(matched);
        // Only a deposited receipt matches: found, but not in the list.
        QCOMPARE(payments::undepositedReceiptForInvoiceLike(app.database(), 1, QStringLiteral("1006"), &matched), 0);
        QVERIFY(matched);
        // The two results tell the cases apart: 0 with matched set means already deposited, and 0
        // without it means no such receipt.
        QCOMPARE(payments::undepositedReceiptForInvoiceLike(app.database(), 1, QStringLiteral("77"), &matched), 0);
        QVERIFY(!matched);
    }
};

TV_TEST_CLASS(TestDepositLines)

#include "tst_depositlines.moc"
