// Saving and deleting payment lines through the posting routine: every row a line writes (the
// line, its cash-journal row and counterpart, the charge or debtor row, the header, the bank
// transaction, the balance), by account kind, payee, GST basis and overdraft rule; edits that
// move amounts between accounts and charges; refusals and failures that write nothing.

#include "LineFixture.h"
#include "RefusedWrites.h"
#include "TestMain.h"

#include "payments/PaymentLinePosting.h"
#include "platform/money/Money.h"

#include <QTest>

using linetest::Answers;
using linetest::OpenPaymentOver;
using payments::LineEntry;
using paytest::kAnzLink;

namespace {

// The same description is used twice in a test: once to write the header and once to open the
// payment over it, so both calls must agree. The amounts are the totals the header already holds;
// they stay 0.00 where the lines are saved through the routine, which builds the totals up itself.
paytest::SavedPayment cheque(qint64 number = 104, double amount = 0.0, double gst = 0.0)
{
    paytest::SavedPayment p;
    p.number = number;
    p.amount = amount;
    p.gst = gst;
    return p;
}

// Describes a new line unless the caller sets the mode to Edit. With addTax the tax comes on top
// of the amount, so 100.00 and 15.00 make a line of 115.00; without it the tax is the part already
// inside the amount. The narrative is built from the account, so that a test can tell which entry
// a row came from.
LineEntry entry(const QString &acct, double amount, double tax = 0.0, bool addTax = false)
{
    LineEntry e;
    e.acctCode = acct;
    e.amount = amount;
    e.tax = tax;
    e.addTax = addTax;
    e.narrative = QStringLiteral("Narrative of ") + acct;
    return e;
}

// When no row matches, value(0) gives an empty map, whose fields read as 0 or an empty string. A
// check that expects 0 or blank therefore does not prove that the row exists; pair it with a count
// or with a field that has a value.
QVariantMap firstRow(tvtest::AppDatabase &app, const QString &table, const QString &condition = {},
                     const QVariantList &params = {})
{
    return app.rows(table, condition, params).value(0);
}

// A line's journal row and its counterpart share the line number; the reason CHQ picks the line's
// own row, because the counterpart's reason is blank. The payment number is not part of the
// condition, so this suits tests with a single payment in the journal.
QVariantMap ledgerRow(tvtest::AppDatabase &app, int lineNo = 1)
{
    return firstRow(app, "LQACTTR", "REASON = 'CHQ' AND LINENO = ?", {lineNo});
}

// SPLITSOURC holds the account that the row was split from, and only a counterpart row has one.
QList<QVariantMap> counterpartRows(tvtest::AppDatabase &app)
{
    return app.rows("LQACTTR", "SPLITSOURC <> ''");
}

QVariantMap headerRow(tvtest::AppDatabase &app, qint64 number = 104)
{
    return firstRow(app, "LQCHHDR", "TRANNUM = ?", {number});
}

// Finds rows by number alone and returns all of them, so that a test can also prove there is just
// one. A deposit with the same number would be found as well, which is why the deposit test uses
// conditions of its own.
QList<QVariantMap> bankRows(tvtest::AppDatabase &app, qint64 number = 104)
{
    return app.rows("LQBNKTR", "TRANNUM = ?", {number});
}

// Saves a line on an open payment and reads the cursors again, as the window does.
payments::Outcome save(tvtest::AppDatabase &app, OpenPaymentOver &open, const LineEntry &e, Answers *answers = nullptr)
{
    // Answers says yes unless told otherwise, so a caller that passes none gets a save in which
    // every question is accepted. Pass your own to say No or to see what was asked.
    Answers yes;
    const payments::Outcome outcome =
        payments::savePaymentLine(app.database(), open.payment, e, (answers ? answers : &yes)->ask());
    // Elsewhere the argument is a line number; 0 is used where no particular line is wanted. The
    // result is not checked, because after a refused first save there is no line to move to.
    open.moveToLine(0);
    return outcome;
}

// Every row a line's save or delete can touch, to show that a refusal left them all as they were.
QMap<QString, QList<QVariantMap>> everyRow(tvtest::AppDatabase &app) { return linetest::everyPaymentRow(app); }

// What every case that writes nothing leaves: no line, no journal row, an untouched header,
// bank row and balance.
void verifyNothingWritten(tvtest::AppDatabase &app, int lines = 0, double total = 0.0, double balance = 1000.0)
{
    // One count serves for both the lines and the journal rows, so this fits only payments without
    // counterpart rows. It also reads payment 104 and the ANZ account by default. A failing
    // QCOMPARE returns from this helper only: the test is marked failed, but its caller runs on.
    QCOMPARE(app.count("LQCHQDET"), lines);
    QCOMPARE(app.count("LQACTTR"), lines);
    QCOMPARE(headerRow(app).value("AMOUNT").toDouble(), total);
    QCOMPARE(headerRow(app).value("NUMLINES").toInt(), lines);
    // A payment gets its bank transaction with its first line, so a header without lines must have
    // none.
    QCOMPARE(bankRows(app).size(), lines > 0 ? 1 : 0);
    QCOMPARE(linetest::balanceOf(app, kAnzLink), balance);
}

}  // namespace

// Runs the save and delete of payment lines against a freshly seeded database per test and reads
// the written rows back from the tables. The usual path is to seed, add a header, open the payment
// over it, save through the helper above, move to a line, then edit or delete it. The open payment
// is shared state: it holds the current line and the running totals, so the cursor has to be moved
// before an edit or delete. Unless a test changes it, the ANZ balance starts at 1000.00, and the
// expected balances are that sum less the payment's total.
class TestPaymentLineSave : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aNewLineWritesEveryRow()
    {
        tvtest::AppDatabase app;
        linetest::seedLines(app);
        paytest::addPayment(app, cheque());
        OpenPaymentOver open(app, cheque());
        LineEntry e = entry("610", 100.0, 15.0, true);
        e.invoiceRef = QStringLiteral("INV1");
        e.invSupLine = QStringLiteral("INV1-ACME-1");
        const payments::Outcome saved = save(app, open, e);
        QVERIFY2(saved.ok, qPrintable(saved.message + saved.error.toString()));

        const QVariantMap line = firstRow(app, "LQCHQDET");
        QCOMPARE(line.value("COYCODE").toInt(), 1);
        QCOMPARE(line.value("SUPPCODE").toString(), QStringLiteral("ACME"));
        QCOMPARE(line.value("CHEQUENO").toString(), QStringLiteral("104"));
        QCOMPARE(line.value("CHQBNKCOY").toString(), "104-" + paytest::kAnzAcct + "-1");
        QCOMPARE(line.value("SUPPCOY").toString(), QStringLiteral("1-ACME"));
        QCOMPARE(line.value("CHQSUPLNK").toString(), QStringLiteral("104-ACME-1"));
        QCOMPARE(line.value("ACCTNO").toString(), QStringLiteral("610"));
        QCOMPARE(line.value("CLICODE").toString(), QString());
        QCOMPARE(line.value("LINKCODE").toString(), QStringLiteral("1"));  // a company-level account
        QCOMPARE(line.value("BANKACCT").toString(), paytest::kAnzAcct);
        QCOMPARE(line.value("INVOICENO").toString(), QStringLiteral("INV1"));
        QCOMPARE(line.value("INVSUPLINE").toString(), QStringLiteral("INV1-ACME-1"));
        QCOMPARE(line.value("INVSUPCOY").toString(), QStringLiteral("INV1-ACME-1"));
        QCOMPARE(line.value("NARRATIVE").toString(), QStringLiteral("Narrative of 610"));
        QCOMPARE(line.value("STATUS").toString(), QStringLiteral("P"));
        QCOMPARE(line.value("TOT_AMT").toDouble(), 115.0);
        QCOMPARE(line.value("BUS_AMT").toDouble(), 115.0);
        QCOMPARE(line.value("DOM_AMT").toDouble(), 0.0);
        QCOMPARE(line.value("GSTAMT").toDouble(), 15.0);
        QCOMPARE(line.value("LINENO").toInt(), 1);
        QCOMPARE(line.value("CHQDATE").toDate(), QDate(2024, 5, 10));
        // The payment line stays open even though its journal row below is marked at once: the
        // mark made at writing goes on the journal row only.
        QCOMPARE(line.value("GSTCALC").toInt(), 0);
        QCOMPARE(line.value("HASGST").toInt(), 1);

        const QVariantMap journal = ledgerRow(app);
        QCOMPARE(journal.value("ACCTCODE").toString(), QStringLiteral("610"));
        QCOMPARE(journal.value("FULLCODE").toString(), QStringLiteral("1-610"));
        // The search code is the full code followed by the payment number and the line number:
        // 1-610, then 104, then 1. The line number keeps two lines on one account apart.
        QCOMPARE(journal.value("SRCHCODE").toString(), QStringLiteral("1-610-104-1"));
        QCOMPARE(journal.value("REF").toString(), QStringLiteral("104"));
        QCOMPARE(journal.value("SUPPCODE").toString(), QStringLiteral("ACME"));
        QCOMPARE(journal.value("CLIENTCODE").toString(), QString());
        QCOMPARE(journal.value("GSTTYPE").toString(), QStringLiteral("N"));
        QCOMPARE(journal.value("LINENO").toInt(), 1);
        QCOMPARE(journal.value("LINKCODE").toString(), QStringLiteral("1"));
        QCOMPARE(journal.value("BANKACCT").toString(), paytest::kAnzAcct);
        QCOMPARE(journal.value("BNKTRNLNK").toString(), QString());
        QCOMPARE(journal.value("COYCODE").toString(), QStringLiteral("1"));
        QCOMPARE(journal.value("BRANCH").toInt(), 0);
        QCOMPARE(journal.value("DESC").toString(), QStringLiteral("Narrative of 610"));
        QCOMPARE(journal.value("AMOUNT").toDouble(), 115.0);
        QCOMPARE(journal.value("BUSAMT").toDouble(), 115.0);
        QCOMPARE(journal.value("ZERORATED").toInt(), 0);
        QCOMPARE(journal.value("GSTAMT").toDouble(), 15.0);
        QCOMPARE(journal.value("GSTCALC").toInt(), 1);  // an invoice-basis company settles it at once
        QCOMPARE(journal.value("TRANNUM").toLongLong(), 104);
        QCOMPARE(journal.value("TRANDATE").toDate(), QDate(2024, 5, 10));
        QCOMPARE(journal.value("HASBNKACCT").toInt(), 1);
        QCOMPARE(journal.value("BNKLINKNO").toString(), "ANZ-" + paytest::kAnzAcct + "-104");
        QCOMPARE(journal.value("TRANTYPE").toString(), QStringLiteral("E"));
        QCOMPARE(journal.value("SPLITDEST").toString(), QString());
        QCOMPARE(journal.value("REASON").toString(), QStringLiteral("CHQ"));
        QCOMPARE(journal.value("HASGST").toInt(), 1);
        // Account 610 has no private share, so its line writes a single journal row.
        QVERIFY(counterpartRows(app).isEmpty());

        // The charge is paid by the line and its line marked paid; its other line stays open.
        QCOMPARE(firstRow(app, "CREDITORS", "INVSUPCOY = 'INV1-ACME-1'").value("AMTPAID").toDouble(), 115.0);
        QCOMPARE(firstRow(app, "LQCRDET", "INVSUPLINE = 'INV1-ACME-1'").value("STATUS").toString(), QStringLiteral("B"));
        QCOMPARE(firstRow(app, "LQCRDET", "INVSUPLINE = 'INV1-ACME-2'").value("STATUS").toString(), QStringLiteral("U"));

        const QVariantMap header = headerRow(app);
        QCOMPARE(header.value("AMOUNT").toDouble(), 115.0);
        QCOMPARE(header.value("BUSAMT").toDouble(), 115.0);
        QCOMPARE(header.value("GSTAMT").toDouble(), 15.0);
        QCOMPARE(header.value("NUMLINES").toInt(), 1);
        // The totals of the open payment must follow the header, because the next save or delete
        // starts from this same object.
        QCOMPARE(open.payment.totalAmount, 115.0);
        QCOMPARE(open.payment.totalGst, 15.0);

        const QList<QVariantMap> banks = bankRows(app);
        QCOMPARE(banks.size(), 1);
        const QVariantMap bank = banks.front();
        QCOMPARE(bank.value("BANKLINK").toString(), kAnzLink);
        QCOMPARE(bank.value("FULLLINK").toString(), "ANZ-" + paytest::kAnzAcct + "-1");
        QCOMPARE(bank.value("FULLCODE").toString(), QString());
        QCOMPARE(bank.value("LINKCODE").toString(), QStringLiteral("1"));
        QCOMPARE(bank.value("BANKCODE").toString(), QStringLiteral("ANZ"));
        QCOMPARE(bank.value("COYCODE").toInt(), 1);
        QCOMPARE(bank.value("BRANCH").toInt(), 0);
        QCOMPARE(bank.value("TRANDATE").toDate(), QDate(2024, 5, 10));
        QCOMPARE(bank.value("TRANTYPE").toString(), QStringLiteral("CHQ"));
        // The header holds the payment as a positive amount, while the bank transaction holds it
        // as money going out, hence the minus sign.
        QCOMPARE(bank.value("AMOUNT").toDouble(), -115.0);
        QCOMPARE(bank.value("BANKACCT").toString(), paytest::kAnzAcct);
        QCOMPARE(bank.value("PURPOSE").toString(), QString());
        QCOMPARE(bank.value("CONFIRMED").toInt(), 0);
        QCOMPARE(bank.value("RECONCILED").toInt(), 0);
        QCOMPARE(bank.value("CSHACCDET").toInt(), 0);
        QCOMPARE(bank.value("SOURCE").toString(), QStringLiteral("CHEQUE"));
        // The wording is compared to the letter, including the two blanks after the name. The
        // electronic payments in payeesOfALine have their own spacing, with one blank after a
        // supplier and two after a customer.
        QCOMPARE(bank.value("REASON").toString(), QStringLiteral("Acme Timber Ltd  Cheque No : 104"));
        // The balance falls by the whole line including its tax: 1000.00 - 115.00 = 885.00.
        QCOMPARE(linetest::balanceOf(app, kAnzLink), 885.0);
    }

    // A line paying a supplier charge is settled when written where the basis counts the charge
    // itself (the invoice basis); elsewhere the return counts the payment.
    void aLinePayingAChargeIsSettledWhereTheChargeCounts_data()
    {
        QTest::addColumn<QString>("basis");
        QTest::addColumn<int>("gstCalc");
        QTest::newRow("payments basis") << "P" << 0;
        QTest::newRow("invoice basis") << "I" << 1;
        QTest::newRow("hybrid basis") << "H" << 0;
    }
    void aLinePayingAChargeIsSettledWhereTheChargeCounts()
    {
        QFETCH(QString, basis);
        QFETCH(int, gstCalc);
        tvtest::AppDatabase app;
        linetest::seedLines(app, basis);
        paytest::addPayment(app, cheque());
        OpenPaymentOver open(app, cheque());
        // The entry has to name a charge line for this test to show anything: a line that pays no
        // charge is written open on every basis, as the table of amountsFollowTheAccount shows.
        LineEntry e = entry("610", 100.0, 15.0, true);
        e.invoiceRef = QStringLiteral("INV1");
        e.invSupLine = QStringLiteral("INV1-ACME-1");
        QVERIFY(save(app, open, e).ok);
        QCOMPARE(ledgerRow(app).value("GSTCALC").toInt(), gstCalc);
    }

    void amountsFollowTheAccount_data()
    {
        QTest::addColumn<QString>("acct");
        QTest::addColumn<QString>("supplier");
        QTest::addColumn<QString>("basis");
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("tax");
        QTest::addColumn<bool>("addTax");
        QTest::addColumn<double>("tot");
        QTest::addColumn<double>("bus");
        QTest::addColumn<double>("dom");
        QTest::addColumn<double>("gst");
        QTest::addColumn<double>("booked");  // the GST its cash-journal row books
        QTest::addColumn<int>("gstCalc");  // a line paying no supplier charge is written open
        QTest::addColumn<bool>("counterpart");
        QTest::newRow("GST, tax added") << "610" << "ACME" << "I" << 100.0 << 15.0 << true
                                        << 115.0 << 115.0 << 0.0 << 15.0 << 15.0 << 0 << false;
        // Tax inside the amount is the amount times 15 / 115: 100.00 x 15 / 115 = 13.04. The total
        // stays 100.00.
        QTest::newRow("GST, tax inside") << "610" << "ACME" << "I" << 100.0 << 13.04 << false
                                         << 100.0 << 100.0 << 0.0 << 13.04 << 13.04 << 0 << false;
        QTest::newRow("payments basis") << "610" << "ACME" << "P" << 100.0 << 13.04 << false
                                        << 100.0 << 100.0 << 0.0 << 13.04 << 13.04 << 0 << false;
        QTest::newRow("hybrid basis") << "610" << "ACME" << "H" << 100.0 << 13.04 << false
                                      << 100.0 << 100.0 << 0.0 << 13.04 << 13.04 << 0 << false;
        // The account decides before the typed tax does: 15.00 is typed and is to be added, yet
        // the total stays 100.00 and no GST is posted.
        QTest::newRow("no GST on the account") << "620" << "ACME" << "I" << 100.0 << 15.0 << true
                                               << 100.0 << 100.0 << 0.0 << 0.0 << 0.0 << 0 << false;
        // Here it is the supplier that rules GST out. The account is the same 610 as in the first
        // row, but the typed 13.04 is neither added nor posted.
        QTest::newRow("supplier not registered") << "610" << "BOB" << "I" << 100.0 << 13.04 << true
                                                 << 100.0 << 100.0 << 0.0 << 0.0 << 0.0 << 0 << false;
        // A department without GST: the routine itself posts no GST, whatever tax is typed.
        QTest::newRow("department without GST") << "700" << "ACME" << "I" << 100.0 << 13.04 << false
                                                << 100.0 << 100.0 << 0.0 << 0.0 << 0.0 << 0 << false;
        // A partly private line keeps its whole amount and tax, split 60 / 40; its cash-journal
        // row books the business share of both. "Add tax" adds nothing there.
        QTest::newRow("partly private, counterpart") << "630" << "ACME" << "I" << 100.0 << 13.04 << true
                                                     << 100.0 << 60.0 << 40.0 << 13.04 << 7.82 << 0 << true;
        // The business share is 60 percent: 60.00 of the 100.00, and of the tax 13.04 x 0.6 =
        // 7.824, which is booked as 7.82. The line itself keeps the full 13.04.
        QTest::newRow("partly private, none") << "660" << "ACME" << "I" << 100.0 << 13.04 << false
                                              << 100.0 << 60.0 << 40.0 << 13.04 << 7.82 << 0 << false;
        // Rounding at its smallest: 0.05 splits into 0.03 and 0.02, which still add up to the
        // whole, and 0.01 x 0.6 = 0.006 rounds up, so the full cent of tax is booked.
        QTest::newRow("partly private, a cent") << "660" << "ACME" << "I" << 0.05 << 0.01 << false
                                                << 0.05 << 0.03 << 0.02 << 0.01 << 0.01 << 0 << false;
        // Nothing of a wholly private line is business, nor any of its GST.
        QTest::newRow("wholly private, counterpart") << "640" << "ACME" << "I" << 100.0 << 13.04 << false
                                                     << 100.0 << 0.0 << 100.0 << 13.04 << 0.0 << 0 << true;
        // The same split without a counterpart account and on the payments basis: the booked GST
        // is again nothing, so neither the counterpart nor the basis decides it.
        QTest::newRow("wholly private, none") << "650" << "ACME" << "P" << 100.0 << 13.04 << false
                                              << 100.0 << 0.0 << 100.0 << 13.04 << 0.0 << 0 << false;
    }
    void amountsFollowTheAccount()
    {
        QFETCH(QString, acct);
        QFETCH(QString, supplier);
        QFETCH(QString, basis);
        QFETCH(double, amount);
        QFETCH(double, tax);
        QFETCH(bool, addTax);
        QFETCH(double, tot);
        QFETCH(double, bus);
        QFETCH(double, dom);
        QFETCH(double, gst);
        QFETCH(double, booked);
        QFETCH(int, gstCalc);
        QFETCH(bool, counterpart);
        tvtest::AppDatabase app;
        linetest::seedLines(app, basis);
        paytest::SavedPayment p = cheque();
        // The header names the supplier, and the save takes the payee from the open payment and
        // not from the entry. The payment must therefore be both written and opened with this
        // supplier.
        p.supplier = supplier;
        paytest::addPayment(app, p);
        OpenPaymentOver open(app, p);
        const payments::Outcome saved = save(app, open, entry(acct, amount, tax, addTax));
        QVERIFY2(saved.ok, qPrintable(saved.message + saved.error.toString()));

        const QVariantMap line = firstRow(app, "LQCHQDET");
        QCOMPARE(line.value("TOT_AMT").toDouble(), tot);
        QCOMPARE(line.value("BUS_AMT").toDouble(), bus);
        QCOMPARE(line.value("DOM_AMT").toDouble(), dom);
        QCOMPARE(line.value("GSTAMT").toDouble(), gst);
        // HASGST follows the supplier and not the account: a line on 620 for ACME posts no GST and
        // still has 1 here.
        QCOMPARE(line.value("HASGST").toInt(), supplier == QLatin1String("ACME") ? 1 : 0);
        const QVariantMap journal = ledgerRow(app);
        QCOMPARE(journal.value("AMOUNT").toDouble(), tot);
        QCOMPARE(journal.value("BUSAMT").toDouble(), bus);
        // This is where the two records differ on purpose: the payment line has the whole tax and
        // the journal row only the business share, such as 13.04 against 7.82.
        QCOMPARE(journal.value("GSTAMT").toDouble(), booked);
        QCOMPARE(journal.value("GSTCALC").toInt(), gstCalc);
        // The two rows of a split point at each other: SPLITDEST on the line's row names the
        // counterpart account 910, and SPLITSOURC on the counterpart names the line's account.
        // Without a counterpart SPLITDEST stays blank.
        QCOMPARE(journal.value("SPLITDEST").toString(), counterpart ? QStringLiteral("910") : QString());

        const QList<QVariantMap> split = counterpartRows(app);
        QCOMPARE(split.size(), counterpart ? 1 : 0);
        if (counterpart) {
            const QVariantMap c = split.front();
            QCOMPARE(c.value("ACCTCODE").toString(), QStringLiteral("910"));
            // The counterpart sits in department 1 of company 1, so the link 1-1 comes before the
            // account. Account 610, at company level, has the shorter 1-610.
            QCOMPARE(c.value("FULLCODE").toString(), QStringLiteral("1-1-910"));
            QCOMPARE(c.value("LINKCODE").toString(), QStringLiteral("1-1"));
            QCOMPARE(c.value("BRANCH").toInt(), 1);
            // The counterpart's own account keeps its key apart from the source row's.
            QCOMPARE(c.value("SRCHCODE").toString(), QStringLiteral("1-1-910-104-1"));
            QCOMPARE(journal.value("SRCHCODE").toString(), "1-1-" + acct + "-104-1");
            QCOMPARE(c.value("SPLITSOURC").toString(), acct);
            QCOMPARE(c.value("SPLITLINK").toString(), QStringLiteral("1-1-910-104"));
            // The counterpart carries no money of its own. The split can be read from the line's
            // row, where AMOUNT is the whole and BUSAMT the business share.
            QCOMPARE(c.value("AMOUNT").toDouble(), 0.0);
            QCOMPARE(c.value("BUSAMT").toDouble(), 0.0);
            QCOMPARE(c.value("GSTAMT").toDouble(), 0.0);
            // The blank reason is what keeps ledgerRow from returning this row, which has the same
            // line number as the line's own.
            QCOMPARE(c.value("REASON").toString(), QString());
            QCOMPARE(c.value("TRANNUM").toLongLong(), 104);
            QCOMPARE(c.value("LINENO").toInt(), 1);
            QCOMPARE(c.value("REF").toString(), QStringLiteral("104"));
            QCOMPARE(c.value("HASBNKACCT").toInt(), 1);
            QCOMPARE(c.value("BNKLINKNO").toString(), "ANZ-" + paytest::kAnzAcct + "-104");
            QCOMPARE(c.value("TRANTYPE").toString(), QStringLiteral("E"));
            QCOMPARE(c.value("DESC").toString(), "Narrative of " + acct);
        }
        QCOMPARE(headerRow(app).value("AMOUNT").toDouble(), tot);
        // The header adds up the tax of the lines and not the booked share: a partly private line
        // puts 13.04 here although its journal row books 7.82.
        QCOMPARE(headerRow(app).value("GSTAMT").toDouble(), gst);
        QCOMPARE(bankRows(app).value(0).value("AMOUNT").toDouble(), -tot);
        QCOMPARE(linetest::balanceOf(app, kAnzLink), 1000.0 - tot);
    }

    void payeesOfALine_data()
    {
        QTest::addColumn<QString>("payee");
        QTest::addColumn<bool>("refund");
        QTest::addColumn<QString>("suppCode");
        QTest::addColumn<QString>("suppCoy");
        QTest::addColumn<QString>("cliCode");
        QTest::addColumn<QString>("payeeLink");
        QTest::addColumn<QString>("reason");
        QTest::newRow("registered supplier") << "ACME" << false << "ACME" << "1-ACME" << "" << "501-ACME-1"
                                             << "Acme Timber Ltd Electronic Transfer : 501";
        // The typed name does not reach the line. Its supplier code and both keys use MISC,
        // exactly as when nothing was typed, and the bank text leaves the name out too.
        QTest::newRow("miscellaneous, named") << "Joe's" << false << "MISC" << "1-MISC" << "" << "501-MISC-1"
                                              << "Electronic Transfer : 501";
        QTest::newRow("miscellaneous, no name") << "" << false << "MISC" << "1-MISC" << "" << "501-MISC-1"
                                                << "Electronic Transfer : 501";
        // A refund fills the customer side and leaves both supplier fields blank. The payee link
        // is still made, with the customer's code in the place of the supplier's.
        QTest::newRow("customer refund") << "SMITH" << true << "" << "" << "SMITH" << "501-SMITH-1"
                                         << "Jane Smith  Electronic Transfer : 501";
    }
    void payeesOfALine()
    {
        QFETCH(QString, payee);
        QFETCH(bool, refund);
        QFETCH(QString, suppCode);
        QFETCH(QString, suppCoy);
        QFETCH(QString, cliCode);
        QFETCH(QString, payeeLink);
        QFETCH(QString, reason);
        tvtest::AppDatabase app;
        linetest::seedLines(app);
        paytest::SavedPayment p = cheque(501);
        p.payType = QStringLiteral("EDI");
        // A payment has either a supplier or a customer. The customer must be left blank for a
        // supplier payment and the other way round, since the line takes its payee fields from
        // whichever is set.
        p.supplier = refund ? QString() : payee;
        p.suppType = payee == QLatin1String("ACME") ? QStringLiteral("REG") : QStringLiteral("MISC");
        p.cliCode = refund ? payee : QString();
        paytest::addPayment(app, p);
        OpenPaymentOver open(app, p);
        LineEntry e = entry("610", 50.0, 6.52);
        // A refund names only the invoice, with no charge line. The key 1234-SMITH-1 checked below
        // is made from the invoice, the customer and the company.
        e.invoiceRef = refund ? QStringLiteral("1234") : QString();
        QVERIFY(save(app, open, e).ok);

        const QVariantMap line = firstRow(app, "LQCHQDET");
        QCOMPARE(line.value("SUPPCODE").toString(), suppCode);
        QCOMPARE(line.value("SUPPCOY").toString(), suppCoy);
        QCOMPARE(line.value("CLICODE").toString(), cliCode);
        QCOMPARE(line.value("CHQSUPLNK").toString(), payeeLink);
        QCOMPARE(line.value("CHEQUENO").toString(), QStringLiteral("501"));
        QCOMPARE(line.value("INVSUPCOY").toString(), refund ? QStringLiteral("1234-SMITH-1") : QString());
        const QVariantMap journal = ledgerRow(app);
        QCOMPARE(journal.value("SUPPCODE").toString(), suppCode);
        QCOMPARE(journal.value("CLIENTCODE").toString(), cliCode);
        const QVariantMap bank = bankRows(app, 501).value(0);
        QCOMPARE(bank.value("REASON").toString(), reason);
        QCOMPARE(bank.value("SOURCE").toString(), QStringLiteral("EDI"));
        // A refund line raises the refund of the customer's invoice it names.
        QCOMPARE(firstRow(app, "DEBTORS").value("REFUND").toDouble(), refund ? 50.0 : 0.0);
    }

    // The bank has one transaction per payment and not one per line. The first line writes it with
    // -100.00 and the second raises it to -120.00, so the balance falls to 880.00. Account 620
    // takes no GST, so the header's tax stays at 13.04.
    void theSecondLineAmendsTheBankTransaction()
    {
        tvtest::AppDatabase app;
        linetest::seedLines(app);
        paytest::addPayment(app, cheque());
        OpenPaymentOver open(app, cheque());
        QVERIFY(save(app, open, entry("610", 100.0, 13.04)).ok);
        QVERIFY(save(app, open, entry("620", 20.0)).ok);
        const QList<QVariantMap> banks = bankRows(app);
        QCOMPARE(banks.size(), 1);
        QCOMPARE(banks.front().value("AMOUNT").toDouble(), -120.0);
        QCOMPARE(headerRow(app).value("NUMLINES").toInt(), 2);
        QCOMPARE(headerRow(app).value("GSTAMT").toDouble(), 13.04);
        QCOMPARE(ledgerRow(app, 2).value("SRCHCODE").toString(), QStringLiteral("1-620-104-2"));
        QCOMPARE(linetest::balanceOf(app, kAnzLink), 880.0);
    }

    // Another desktop's deposit that carries the payment's number (the number was typed for
    // the payment, or the counter gave it out twice) is not the payment's bank transaction:
    // saving and deleting the payment's lines leave it as it was.
    void aDepositSharingThePaymentNumberIsNeverTouched()
    {
        tvtest::AppDatabase app;
        linetest::seedLines(app);
        paytest::addPayment(app, cheque());
        // The deposit has the payment's number, bank account and company. It differs in its type
        // DEP, its source, date and amount, so a search by number alone would find it.
        const qint64 deposit = app.insert("LQBNKTR", {{"BANKLINK", kAnzLink}, {"BANKCODE", "ANZ"}, {"COYCODE", 1},
                                                     {"BANKACCT", paytest::kAnzAcct}, {"TRANTYPE", "DEP"},
                                                     {"AMOUNT", 75.0}, {"TRANNUM", 104}, {"REASON", "Takings"},
                                                     {"SOURCE", "Misc"}, {"TRANDATE", QDate(2024, 5, 9)}});
        // Reads the deposit by its row id, because once the payment has its own transaction two
        // rows share the number 104.
        const auto depositRow = [&] { return firstRow(app, "LQBNKTR", "rowid = ?", {deposit}); };
        const QVariantMap before = depositRow();
        OpenPaymentOver open(app, cheque());
        QVERIFY(save(app, open, entry("620", 100.0)).ok);
        QCOMPARE(depositRow(), before);
        QCOMPARE(app.count("LQBNKTR", "TRANNUM = 104 AND TRANTYPE = 'CHQ' AND AMOUNT = -100"), 1);

        QVERIFY(open.moveToLine(0));
        // Deleting the only line brings the payment to zero, which removes its bank transaction.
        // That is the moment when a search by number could take the deposit with it.
        QVERIFY(payments::deletePaymentLine(app.database(), open.payment).ok);
        QCOMPARE(depositRow(), before);
        // One row is left, and it is the deposit just compared: the payment's own transaction has
        // gone.
        QCOMPARE(app.count("LQBNKTR"), 1);
    }

    // Account 410 is an income account, so its line counts against the payment: 100.00 - 20.00 =
    // 80.00. Its tax is taken off as well, and since 620 brought none the header's GST goes below
    // zero, to -2.61. Only the total is kept from falling below zero, not the tax.
    void anIncomeLineLowersThePayment()
    {
        tvtest::AppDatabase app;
        linetest::seedLines(app);
        paytest::addPayment(app, cheque());
        OpenPaymentOver open(app, cheque());
        QVERIFY(save(app, open, entry("620", 100.0)).ok);
        QVERIFY(save(app, open, entry("410", 20.0, 2.61)).ok);
        QCOMPARE(headerRow(app).value("AMOUNT").toDouble(), 80.0);
        QCOMPARE(headerRow(app).value("GSTAMT").toDouble(), -2.61);
        QCOMPARE(bankRows(app).front().value("AMOUNT").toDouble(), -80.0);
        QCOMPARE(ledgerRow(app, 2).value("TRANTYPE").toString(), QStringLiteral("I"));
        QCOMPARE(linetest::balanceOf(app, kAnzLink), 920.0);
    }

    // Zero is the lowest total a save accepts. The payment keeps its header and both lines, but a
    // transaction of 0.00 has no place in the bank, so the row goes and the balance returns to
    // 1000.00.
    void aTotalOfExactlyZeroTakesThePaymentOutOfTheBank()
    {
        tvtest::AppDatabase app;
        linetest::seedLines(app);
        paytest::addPayment(app, cheque());
        OpenPaymentOver open(app, cheque());
        QVERIFY(save(app, open, entry("620", 100.0)).ok);
        const payments::Outcome saved = save(app, open, entry("410", 100.0, 13.04));
        QVERIFY2(saved.ok, qPrintable(saved.message));
        QVERIFY(bankRows(app).isEmpty());
        QCOMPARE(headerRow(app).value("AMOUNT").toDouble(), 0.0);
        QCOMPARE(headerRow(app).value("NUMLINES").toInt(), 2);
        QCOMPARE(linetest::balanceOf(app, kAnzLink), 1000.0);
    }

    void refusalsWriteNothing_data()
    {
        QTest::addColumn<QString>("acct");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("bankAcct");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown account") << "999" << 10.0 << paytest::kAnzAcct << "Cannot find this cash account!";
        // An empty account code gets the same message as an unknown one; there is no separate text
        // for a missing account.
        QTest::newRow("no account") << "" << 10.0 << paytest::kAnzAcct << "Cannot find this cash account!";
        // The savings account belongs to department 2; account 610 is the company's.
        QTest::newRow("another department") << "610" << 10.0 << paytest::kAsbAcct
                                            << "This ledger account does not use the same department as the bank account!";
        QTest::newRow("no amount") << "610" << 0.0 << paytest::kAnzAcct << "Amount must be greater than 0!";
        QTest::newRow("below zero") << "610" << -5.0 << paytest::kAnzAcct << "Amount must be greater than 0!";
        // 1e12 is one cent above the largest amount that is accepted, so this row sits right at
        // the limit.
        QTest::newRow("beyond the books") << "610" << 1e12 << paytest::kAnzAcct
                                          << "An amount cannot be more than 999,999,999,999.99.";
        // A payment cannot start with money coming in.
        QTest::newRow("total below zero") << "410" << 10.0 << paytest::kAnzAcct
                                          << "There must be an amount greater than zero";
    }
    void refusalsWriteNothing()
    {
        QFETCH(QString, acct);
        QFETCH(double, amount);
        QFETCH(QString, bankAcct);
        QFETCH(QString, message);
        tvtest::AppDatabase app;
        linetest::seedLines(app);
        paytest::SavedPayment p = cheque();
        p.acctNo = bankAcct;
        // The bank code has to fit the chosen account. Otherwise the payment would describe an
        // account that does not exist and could be refused for a reason other than the one in the
        // row.
        p.bankCode = bankAcct == paytest::kAnzAcct ? QStringLiteral("ANZ") : QStringLiteral("ASB");
        paytest::addPayment(app, p);
        OpenPaymentOver open(app, p);
        const payments::Outcome refused = save(app, open, entry(acct, amount));
        QVERIFY(!refused.ok);
        QCOMPARE(refused.message, message);
        verifyNothingWritten(app);
        // The helper above looks at the ANZ account only. The row paid from the savings account
        // needs this check, and that account starts at 0.00.
        QCOMPARE(linetest::balanceOf(app, paytest::kAsbLink), 0.0);
    }

    // Payment 99 is for the same supplier, date and amount that payment 104 would have with this
    // line. That only earns a question, so the test goes through both answers.
    void aMatchingPaymentIsAskedAbout()
    {
        tvtest::AppDatabase app;
        linetest::seedLines(app);
        paytest::addPayment(app, cheque(99, 100.0));
        paytest::addPayment(app, cheque());
        OpenPaymentOver open(app, cheque());
        Answers no;
        no.yes = false;
        const payments::Outcome refused = save(app, open, entry("620", 100.0), &no);
        QCOMPARE(no.asked, QStringList{"New entry matches entry No. 99 for ACME. Save anyway?"});
        QVERIFY(!refused.ok);
        // After a No the outcome is not ok but has no message: the user made the choice, so there
        // is nothing to report. The overdraft question is different, as a No there does return a
        // message.
        QCOMPARE(refused.message, QString());
        verifyNothingWritten(app);

        Answers yes;
        QVERIFY(save(app, open, entry("620", 100.0), &yes).ok);
        // The earlier No is not remembered: the second attempt asks again, once, and then saves.
        QCOMPARE(yes.asked.size(), 1);
        QCOMPARE(app.count("LQCHQDET"), 1);
    }

    // Each case pays 300.00 from a balance of 100.00, which would leave -200.00. A limit of 500.00
    // covers that without a question, a limit of 100.00 does not, and an account without overdraft
    // asks whatever the limit. Yes lets the save go on in both cases.
    void overdraftQuestionsComeBeforeAnyPost_data()
    {
        QTest::addColumn<int>("allowOd");
        QTest::addColumn<double>("limit");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("question");
        QTest::addColumn<bool>("saved");
        // The answer is set to No although no question is expected, so that a question asked by
        // mistake would also make the save fail.
        QTest::newRow("within the overdraft limit") << 1 << 500.0 << false << "" << true;
        QTest::newRow("no overdraft, proceed") << 0 << 0.0 << true
                                               << "Overdraft not permitted in this account...proceed?" << true;
        QTest::newRow("no overdraft, refused") << 0 << 0.0 << false
                                               << "Overdraft not permitted in this account...proceed?" << false;
        QTest::newRow("limit exceeded, refused") << 1 << 100.0 << false
                                                 << "Transaction exceeds overdraft limit...proceed?" << false;
        QTest::newRow("limit exceeded, proceed") << 1 << 100.0 << true
                                                 << "Transaction exceeds overdraft limit...proceed?" << true;
    }
    void overdraftQuestionsComeBeforeAnyPost()
    {
        QFETCH(int, allowOd);
        QFETCH(double, limit);
        QFETCH(bool, answer);
        QFETCH(QString, question);
        QFETCH(bool, saved);
        tvtest::AppDatabase app;
        linetest::seedLines(app);
        // The balance, the permission and the limit are set in the table before the payment is
        // opened. The permission is then also set on the open payment, so that both hold the same
        // rule.
        app.update("LQBNKACT", "BANKLINK = ?", {kAnzLink}, {{"CURRBAL", 100.0}, {"ALLOWOD", allowOd}, {"ODAMOUNT", limit}});
        paytest::addPayment(app, cheque());
        OpenPaymentOver open(app, cheque());
        open.payment.account.allowOd = allowOd != 0;  // what the window read of the account
        Answers answers;
        answers.yes = answer;
        const payments::Outcome outcome = save(app, open, entry("620", 300.0), &answers);
        QCOMPARE(answers.asked, question.isEmpty() ? QStringList() : QStringList{question});
        QCOMPARE(outcome.ok, saved);
        if (saved) {
            QCOMPARE(linetest::balanceOf(app, kAnzLink), -200.0);
            QCOMPARE(headerRow(app).value("AMOUNT").toDouble(), 300.0);
        } else {
            QCOMPARE(outcome.message, QStringLiteral("Unable to save bank transaction."));
            // A refused overdraft leaves the balance at the 100.00 set above, hence the explicit
            // last argument in place of the usual 1000.00.
            verifyNothingWritten(app, 0, 0.0, 100.0);
        }
    }

    // Each row makes the database refuse one of the writes of a save, so that the save fails at a
    // different step each time. What was written before that step has to be undone. The message
    // tells which step failed, with one general text shared by the line, the charge and the
    // header.
    void aFailedPostLeavesNothingWritten_data()
    {
        QTest::addColumn<QString>("acct");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("when");
        QTest::addColumn<QString>("message");
        const QString notSaved = QStringLiteral("Something went wrong. The record was not saved.");
        QTest::newRow("the line") << "610" << "LQCHQDET" << "INSERT" << notSaved;
        QTest::newRow("its journal row") << "610" << "LQACTTR" << "INSERT" << payments::ledgerNotSavedText();
        // The table text also carries a condition and is put in whole after ON. The line's own
        // journal row has no SPLITSOURC and goes in; only the counterpart row after it is refused.
        QTest::newRow("the counterpart row") << "630" << "LQACTTR WHEN NEW.SPLITSOURC <> ''" << "INSERT"
                                             << "Unable to save to domestic account!";
        QTest::newRow("the charge") << "610" << "CREDITORS" << "UPDATE" << notSaved;
        QTest::newRow("the header") << "610" << "LQCHHDR" << "UPDATE" << notSaved;
        QTest::newRow("the bank transaction") << "610" << "LQBNKTR" << "INSERT" << "Unable to save bank transaction.";
        // The message names the balance that could not be stored: 1000.00 - 115.00 = 885.00.
        QTest::newRow("the balance") << "610" << "LQBNKACT" << "UPDATE" << "Unable to save new bank balance of 885.00";
    }
    void aFailedPostLeavesNothingWritten()
    {
        QFETCH(QString, acct);
        QFETCH(QString, table);
        QFETCH(QString, when);
        QFETCH(QString, message);
        tvtest::AppDatabase app;
        linetest::seedLines(app);
        paytest::addPayment(app, cheque());
        OpenPaymentOver open(app, cheque());
        // The refusal is put in place only after the seeding and the header, which write to some
        // of the same tables and would otherwise be stopped themselves.
        QVERIFY(tvtest::refuseWrites(app.database(), QStringLiteral("BEFORE %1 ON %2").arg(when, table),
                                     QStringLiteral("record locked")));
        // The line pays a charge so that the charge is among the posts. Without it the CREDITORS
        // row of the table would have no write to refuse.
        LineEntry e = entry(acct, 100.0, 15.0, true);
        e.invoiceRef = QStringLiteral("INV1");
        e.invSupLine = QStringLiteral("INV1-ACME-1");
        if (acct == QLatin1String("630"))
            e.tax = 13.04;  // nothing is added on a partly private account
        const payments::Outcome failed = save(app, open, e);
        QVERIFY(!failed.ok);
        QCOMPARE(failed.message, message);
        // Under the message the engine's cause, as the window shows it.
        QCOMPARE(failed.text(), message + QStringLiteral("\nThe change breaks a rule of the database."));
        verifyNothingWritten(app);
        QCOMPARE(firstRow(app, "CREDITORS", "INVSUPCOY = 'INV1-ACME-1'").value("AMTPAID").toDouble(), 0.0);
        // The charge line is still unpaid, even where the failure came later than the charge, as
        // with the bank transaction or the balance: the whole save is one unit.
        QCOMPARE(firstRow(app, "LQCRDET", "INVSUPLINE = 'INV1-ACME-1'").value("STATUS").toString(), QStringLiteral("U"));
    }

    void lineNumbersStayAboveTheHighestInUse()
    {
        tvtest::AppDatabase app;
        linetest::seedLines(app);
        paytest::addPayment(app, cheque());
        OpenPaymentOver open(app, cheque());
        for (int i = 0; i < 3; ++i)
            QVERIFY(save(app, open, entry("610", 10.0)).ok);
        QVERIFY(open.moveToLine(2));
        QVERIFY(payments::deletePaymentLine(app.database(), open.payment).ok);
        open.moveToLine(0);
        QVERIFY(save(app, open, entry("610", 10.0)).ok);
        QStringList codes;
        for (const QVariantMap &row : app.rows("LQACTTR", {}, {}))
            codes << row.value("SRCHCODE").toString();
        // Sorted because the test is about which keys exist and not about the order in which the
        // table returns them.
        std::sort(codes.begin(), codes.end());
        QCOMPARE(codes, (QStringList{"1-610-104-1", "1-610-104-3", "1-610-104-4"}));
        QCOMPARE(headerRow(app).value("NUMLINES").toInt(), 3);
    }

    void openingBalanceModeKeepsTheBalance()
    {
        tvtest::AppDatabase app;
        linetest::seedLines(app);
        app.update("LQBNKACT", "BANKLINK = ?", {kAnzLink}, {{"CURRBAL", 0.0}});
        paytest::addPayment(app, cheque());
        OpenPaymentOver open(app, cheque());
        // With these fields set, a save adds the line to fGrandTotal and leaves the stored balance
        // alone: 40.00 becomes 140.00. A delete takes it off again.
        open.payment.bExportTotal = true;
        open.payment.sBankAcct = paytest::kAnzAcct;
        open.payment.fGrandTotal = 40.0;
        Answers answers;
        // From a balance of 0.00 a payment of 100.00 would normally overdraw the account. The
        // balance does not move in this mode, so there is nothing to ask.
        QVERIFY(save(app, open, entry("620", 100.0), &answers).ok);
        QVERIFY(answers.asked.isEmpty());  // no overdraft question either
        QCOMPARE(linetest::balanceOf(app, kAnzLink), 0.0);
        QCOMPARE(open.payment.fGrandTotal, 140.0);
        QVERIFY(open.moveToLine(1));
        QVERIFY(payments::deletePaymentLine(app.database(), open.payment).ok);
        QCOMPARE(linetest::balanceOf(app, kAnzLink), 0.0);
        QCOMPARE(open.payment.fGrandTotal, 40.0);
    }

    // ---- edits

    void anEditChangesItsRowsAndAddsNone()
    {
        tvtest::AppDatabase app;
        linetest::seedLines(app);
        paytest::addPayment(app, cheque());
        OpenPaymentOver open(app, cheque());
        // A partly private account is used so that the edit has all the rows to keep in step: the
        // line, its journal row and the counterpart.
        QVERIFY(save(app, open, entry("630", 100.0, 13.04)).ok);
        QVERIFY(open.moveToLine(1));
        LineEntry e = entry("630", 60.0, 7.83);
        e.mode = LineEntry::Mode::Edit;
        e.narrative = QStringLiteral("Fuel");
        QVERIFY(save(app, open, e).ok);
        QCOMPARE(app.count("LQCHQDET"), 1);
        // Two rows are the line's own and its counterpart. An edit that wrote new rows in place of
        // changing the old ones would leave more.
        QCOMPARE(app.count("LQACTTR"), 2);
        QCOMPARE(counterpartRows(app).size(), 1);
        QCOMPARE(counterpartRows(app).front().value("DESC").toString(), QStringLiteral("Fuel"));
        QCOMPARE(ledgerRow(app).value("AMOUNT").toDouble(), 60.0);
        QCOMPARE(headerRow(app).value("AMOUNT").toDouble(), 60.0);
        QCOMPARE(headerRow(app).value("GSTAMT").toDouble(), 7.83);
        QCOMPARE(headerRow(app).value("NUMLINES").toInt(), 1);
        QCOMPARE(bankRows(app).front().value("AMOUNT").toDouble(), -60.0);
        // The edit moves the balance by the difference: 900.00 after the first save, plus the
        // 40.00 no longer paid, gives 940.00.
        QCOMPARE(linetest::balanceOf(app, kAnzLink), 940.0);

        // Moved to an account of the company without a counterpart: the keys follow, the
        // counterpart row goes.
        QVERIFY(open.moveToLine(1));
        e.acctCode = QStringLiteral("620");
        QVERIFY(save(app, open, e).ok);
        QCOMPARE(app.count("LQACTTR"), 1);
        QCOMPARE(ledgerRow(app).value("SRCHCODE").toString(), QStringLiteral("1-620-104-1"));
        QCOMPARE(ledgerRow(app).value("SPLITDEST").toString(), QString());
        QCOMPARE(firstRow(app, "LQCHQDET").value("LINKCODE").toString(), QStringLiteral("1"));
        // The entry still carries the tax of 7.83, but account 620 takes no GST, so the header
        // loses the old tax and gains none.
        QCOMPARE(headerRow(app).value("GSTAMT").toDouble(), 0.0);
    }

    // The old amount must be reversed with the sign of the old account and the new one applied
    // with the sign of the new. Taking the 50.00 off as if it had been income would give 150.00 +
    // 50.00 - 30.00 = 170.00 in place of 70.00.
    void anEditFromExpenseToIncomeTakesTheOldAmountOffAsExpense()
    {
        tvtest::AppDatabase app;
        linetest::seedLines(app);
        paytest::addPayment(app, cheque());
        OpenPaymentOver open(app, cheque());
        QVERIFY(save(app, open, entry("620", 100.0)).ok);
        QVERIFY(save(app, open, entry("620", 50.0)).ok);
        QVERIFY(open.moveToLine(2));
        LineEntry e = entry("410", 30.0, 3.91);
        e.mode = LineEntry::Mode::Edit;
        QVERIFY(save(app, open, e).ok);
        // 150 - 50 (the expense leaves) - 30 (the income enters).
        QCOMPARE(headerRow(app).value("AMOUNT").toDouble(), 70.0);
        QCOMPARE(headerRow(app).value("GSTAMT").toDouble(), -3.91);
        // The balance follows the payment's new total: 1000.00 - 70.00 = 930.00.
        QCOMPARE(linetest::balanceOf(app, kAnzLink), 930.0);
    }

    // A line that pays a charge more than it owes (220.00: 230.00 less a credit of 10.00) is
    // asked about, naming the overpayment; No writes nothing. An edit of a line on the same
    // charge counts what the line paid before as not paid.
    void anOverpaymentIsAskedAbout()
    {
        tvtest::AppDatabase app;
        linetest::seedLines(app);
        paytest::addPayment(app, cheque());
        OpenPaymentOver open(app, cheque());
        // Builds a line that pays the given line of INV1. Its tax is zero, so that only the
        // amounts decide whether there is a question.
        const auto paying = [](const char *line, double amount) {
            LineEntry e = entry("610", amount, 0.0);
            e.invoiceRef = QStringLiteral("INV1");
            e.invSupLine = QString::fromLatin1(line);
            return e;
        };
        Answers answers;
        QVERIFY(save(app, open, paying("INV1-ACME-1", 115.0), &answers).ok);
        QVERIFY(answers.asked.isEmpty());

        // The sums count what the first line has already paid: 220.00 - 115.00 = 105.00 owing, and
        // 125.00 - 105.00 = 20.00 too much.
        const QString question = QStringLiteral("Invoice INV1 has 105.00 owing; this line pays 125.00, an overpayment "
                                                "of 20.00. Save anyway?");
        answers.yes = false;
        const auto before = everyRow(app);
        QVERIFY(!save(app, open, paying("INV1-ACME-2", 125.0), &answers).ok);
        QCOMPARE(answers.asked, QStringList{question});
        QCOMPARE(everyRow(app), before);

        answers.yes = true;
        answers.asked.clear();
        QVERIFY(save(app, open, paying("INV1-ACME-2", 125.0), &answers).ok);
        QCOMPARE(answers.asked, QStringList{question});
        // After a Yes the full amount is posted and not cut to what was owing: 115.00 + 125.00 =
        // 240.00 paid on a charge of 220.00.
        QCOMPARE(firstRow(app, "CREDITORS", "INVSUPCOY = 'INV1-ACME-1'").value("AMTPAID").toDouble(), 240.0);

        // Lowered to what is owing: no question.
        answers.asked.clear();
        QVERIFY(open.moveToLine(2));
        // The line's own 125.00 is first taken out of the 240.00 paid. That leaves 115.00 paid and
        // 105.00 owing, which this edit meets exactly. Counted the other way, the charge would
        // seem overpaid and a question would come up.
        LineEntry e = paying("INV1-ACME-2", 105.0);
        e.mode = LineEntry::Mode::Edit;
        QVERIFY(save(app, open, e, &answers).ok);
        QVERIFY(answers.asked.isEmpty());
        QCOMPARE(firstRow(app, "CREDITORS", "INVSUPCOY = 'INV1-ACME-1'").value("AMTPAID").toDouble(), 220.0);
    }

    // Moving a line to another charge is two posts: the 115.00 comes off INV1, whose line is open
    // again, and the new 50.00 goes on INV2. The payment line must then hold the key of the new
    // charge, since the next edit or delete reverses against that key.
    void anEditMovesTheLineToAnotherCharge()
    {
        tvtest::AppDatabase app;
        linetest::seedLines(app);
        paytest::addPayment(app, cheque());
        OpenPaymentOver open(app, cheque());
        LineEntry e = entry("610", 115.0, 15.0);
        e.invoiceRef = QStringLiteral("INV1");
        e.invSupLine = QStringLiteral("INV1-ACME-1");
        QVERIFY(save(app, open, e).ok);
        QVERIFY(open.moveToLine(1));
        e.mode = LineEntry::Mode::Edit;
        e.amount = 50.0;
        e.tax = 6.52;
        e.invoiceRef = QStringLiteral("INV2");
        e.invSupLine = QStringLiteral("INV2-ACME-1");
        QVERIFY(save(app, open, e).ok);
        QCOMPARE(firstRow(app, "CREDITORS", "INVSUPCOY = 'INV1-ACME-1'").value("AMTPAID").toDouble(), 0.0);
        QCOMPARE(firstRow(app, "LQCRDET", "INVSUPLINE = 'INV1-ACME-1'").value("STATUS").toString(), QStringLiteral("U"));
        QCOMPARE(firstRow(app, "CREDITORS", "INVSUPCOY = 'INV2-ACME-1'").value("AMTPAID").toDouble(), 50.0);
        QCOMPARE(firstRow(app, "LQCRDET", "INVSUPLINE = 'INV2-ACME-1'").value("STATUS").toString(), QStringLiteral("B"));
        QCOMPARE(firstRow(app, "LQCHQDET").value("INVSUPCOY").toString(), QStringLiteral("INV2-ACME-1"));

        // The same charge again, for a new amount: the charge moves by the difference.
        QVERIFY(open.moveToLine(1));
        // The entry is still in edit mode and names INV2. The charge ends at 40.00, not 90.00,
        // because the 50.00 paid before is taken off first.
        e.amount = 40.0;
        e.tax = 5.22;
        QVERIFY(save(app, open, e).ok);
        QCOMPARE(firstRow(app, "CREDITORS", "INVSUPCOY = 'INV2-ACME-1'").value("AMTPAID").toDouble(), 40.0);
        QCOMPARE(firstRow(app, "LQCRDET", "INVSUPLINE = 'INV2-ACME-1'").value("STATUS").toString(), QStringLiteral("B"));
    }

    // Follows one refund through save, edit and delete. The debtor's refund goes from 80.00 to
    // 30.00 and then to 0.00, so each step takes off what the line had posted before. The supplier
    // is cleared so that the payment counts as one to a customer.
    void anEditOfARefundLineMovesTheRefund()
    {
        tvtest::AppDatabase app;
        linetest::seedLines(app);
        paytest::SavedPayment p = cheque(501);
        p.supplier.clear();
        p.cliCode = QStringLiteral("SMITH");
        paytest::addPayment(app, p);
        OpenPaymentOver open(app, p);
        LineEntry e = entry("610", 80.0, 10.43);
        e.invoiceRef = QStringLiteral("1234");
        QVERIFY(save(app, open, e).ok);
        QVERIFY(open.moveToLine(1));
        e.mode = LineEntry::Mode::Edit;
        e.amount = 30.0;
        e.tax = 3.91;
        QVERIFY(save(app, open, e).ok);
        QCOMPARE(firstRow(app, "DEBTORS").value("REFUND").toDouble(), 30.0);
        QVERIFY(open.moveToLine(1));
        QVERIFY(payments::deletePaymentLine(app.database(), open.payment).ok);
        QCOMPARE(firstRow(app, "DEBTORS").value("REFUND").toDouble(), 0.0);
    }

    // ---- deleting a line

    void deletingReversesEveryPost()
    {
        tvtest::AppDatabase app;
        linetest::seedLines(app);
        paytest::addPayment(app, cheque());
        OpenPaymentOver open(app, cheque());
        LineEntry tied = entry("630", 115.0, 15.0);
        tied.invoiceRef = QStringLiteral("INV1");
        tied.invSupLine = QStringLiteral("INV1-ACME-2");
        QVERIFY(save(app, open, tied).ok);
        QVERIFY(save(app, open, entry("620", 20.0)).ok);

        QVERIFY(open.moveToLine(1));
        const payments::Outcome first = payments::deletePaymentLine(app.database(), open.payment);
        QVERIFY2(first.ok, qPrintable(first.message + first.error.toString()));
        QCOMPARE(first.message, QString());
        QCOMPARE(app.count("LQCHQDET"), 1);
        QCOMPARE(app.count("LQACTTR"), 1);  // the line's row and its counterpart are gone
        QCOMPARE(firstRow(app, "CREDITORS", "INVSUPCOY = 'INV1-ACME-1'").value("AMTPAID").toDouble(), 0.0);
        QCOMPARE(firstRow(app, "LQCRDET", "INVSUPLINE = 'INV1-ACME-2'").value("STATUS").toString(), QStringLiteral("U"));
        // The total drops from 135.00 to the 20.00 of the line that remains, and with the first
        // line its 15.00 of tax goes as well.
        QCOMPARE(headerRow(app).value("AMOUNT").toDouble(), 20.0);
        QCOMPARE(headerRow(app).value("GSTAMT").toDouble(), 0.0);
        QCOMPARE(headerRow(app).value("NUMLINES").toInt(), 1);
        QCOMPARE(bankRows(app).front().value("AMOUNT").toDouble(), -20.0);
        QCOMPARE(linetest::balanceOf(app, kAnzLink), 980.0);
        QCOMPARE(open.payment.totalAmount, 20.0);

        // The remaining line has the number 2, and 0 finds it without the test having to name it.
        QVERIFY(open.moveToLine(0));
        QVERIFY(payments::deletePaymentLine(app.database(), open.payment).ok);
        // With the last line gone the total is zero, so the bank transaction is removed as well.
        // The header stays, with no lines.
        QVERIFY(bankRows(app).isEmpty());
        QCOMPARE(headerRow(app).value("NUMLINES").toInt(), 0);
        QCOMPARE(linetest::balanceOf(app, kAnzLink), 1000.0);
        QCOMPARE(app.count("LQACTTR"), 0);

        // There is no line to move to now. The delete has to notice this itself and answer with a
        // message.
        open.moveToLine(0);
        const payments::Outcome none = payments::deletePaymentLine(app.database(), open.payment);
        QVERIFY(!none.ok);
        QCOMPARE(none.message, QStringLiteral("No details to delete."));
    }

    void deletingAReconciledLineIsRefused()
    {
        tvtest::AppDatabase app;
        linetest::seedLines(app);
        paytest::SavedPayment p = cheque(104, 10.0);
        // The mark is set on the header before the payment is opened, and the line is put in by
        // the fixture and not through a save, since a settled payment takes no new line.
        p.confirmed = 1;
        paytest::addPayment(app, p);
        paytest::addLine(app, p, 1, "620", 10.0);
        OpenPaymentOver open(app, p);
        const payments::Outcome refused = payments::deletePaymentLine(app.database(), open.payment);
        QCOMPARE(refused.message, QStringLiteral("Cannot delete details of a reconciled transaction."));
        QCOMPARE(refused.beeps, 1);
        QCOMPARE(app.count("LQCHQDET"), 1);
    }

    // The fixture writes a header and a line but no bank transaction. The delete still goes
    // through and is ok, with the missing row reported in its message, so a caller has to show the
    // message even when the outcome is ok.
    void deletingWithoutABankTransactionSaysSo()
    {
        tvtest::AppDatabase app;
        linetest::seedLines(app);
        paytest::addPayment(app, cheque(104, 10.0));
        paytest::addLine(app, cheque(104, 10.0), 1, "620", 10.0);
        OpenPaymentOver open(app, cheque(104, 10.0));
        const payments::Outcome deleted = payments::deletePaymentLine(app.database(), open.payment);
        QVERIFY(deleted.ok);
        QCOMPARE(deleted.message, QStringLiteral("Unable to find bank transaction."));
        QCOMPARE(app.count("LQCHQDET"), 0);
    }

    void aFailedDeleteLeavesEverything()
    {
        tvtest::AppDatabase app;
        linetest::seedLines(app);
        paytest::addPayment(app, cheque());
        OpenPaymentOver open(app, cheque());
        QVERIFY(save(app, open, entry("620", 20.0)).ok);
        // Set only after the save, so that the line is complete on file and just its removal is
        // refused.
        QVERIFY(tvtest::refuseWrites(app.database(),
                                     QStringLiteral("DELETE"), QStringLiteral("LQCHQDET"),
                                     QStringLiteral("record locked")));
        QVERIFY(open.moveToLine(1));
        const payments::Outcome failed = payments::deletePaymentLine(app.database(), open.payment);
        QVERIFY(!failed.ok);
        QCOMPARE(failed.message, QStringLiteral("Cannot delete."));
        // The payment must stand as the save left it: one line, a total of 20.00 and a balance of
        // 1000.00 - 20.00 = 980.00.
        verifyNothingWritten(app, 1, 20.0, 980.0);
        QCOMPARE(bankRows(app).front().value("AMOUNT").toDouble(), -20.0);
    }

    // ---- settled lines

    // A payment of 150.00 (lines of 100.00 and 50.00) after its reconciliation or a finalised GST
    // return. The window's own flag is left clear: the routine itself keeps the line's account
    // and money, and lets its narrative and invoice reference change.
    void aSettledLineKeepsItsAccountAndMoney_data()
    {
        QTest::addColumn<QString>("basis");
        // The text picks the mark that is set on file before the edit. The last column says how
        // far it reaches: a mark on the header or the bank row closes the whole payment to new
        // lines, one on a line or its journal row closes that line only.
        QTest::addColumn<QString>("settledBy");
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("paymentSettled");
        QTest::newRow("reconciled, moved to an income account") << "I" << "reconciliation" << "account" << true;
        QTest::newRow("bank row reconciled, moved") << "I" << "bank row" << "account" << true;
        QTest::newRow("G.S.T. calculated, moved") << "I" << "payment in a return" << "account" << true;
        QTest::newRow("G.S.T. calculated, new amount") << "I" << "payment in a return" << "amount" << true;
        QTest::newRow("G.S.T. calculated, new tax") << "I" << "payment in a return" << "tax" << true;
        QTest::newRow("G.S.T. calculated, tax added") << "I" << "payment in a return" << "add tax" << true;
        // On the payments basis the mark on the journal row is enough. On the invoice basis the
        // next row needs the return's date too, because there the mark alone can already be set
        // when a line is written.
        QTest::newRow("payments basis, row in a return") << "P" << "journal row" << "account" << false;
        QTest::newRow("invoice basis, row with the return's date") << "I" << "journal row dated" << "amount" << false;
        QTest::newRow("line in a return") << "I" << "line" << "tax" << false;
    }
    void aSettledLineKeepsItsAccountAndMoney()
    {
        QFETCH(QString, basis);
        QFETCH(QString, settledBy);
        QFETCH(QString, change);
        QFETCH(bool, paymentSettled);
        tvtest::AppDatabase app;
        linetest::seedLines(app, basis);
        paytest::addPayment(app, cheque());
        {
            // This first opening lives only in the inner block. The marks are then set on file,
            // and the payment is opened afresh below, as a window opened later would find it.
            OpenPaymentOver open(app, cheque());
            QVERIFY(save(app, open, entry("610", 100.0, 13.04)).ok);
            QVERIFY(save(app, open, entry("610", 50.0, 6.52)).ok);
        }
        const QString secondRow = QStringLiteral("SRCHCODE = '1-610-104-2'");
        if (settledBy == QLatin1String("reconciliation")) {
            app.update("LQCHHDR", {}, {}, {{"CONFIRMED", 1}});
            app.update("LQBNKTR", {}, {}, {{"RECONCILED", 1}});
        } else if (settledBy == QLatin1String("bank row")) {
            app.update("LQBNKTR", {}, {}, {{"RECONCILED", 1}});
        } else if (settledBy == QLatin1String("payment in a return")) {
            app.update("LQCHHDR", {}, {}, {{"GSTCALC", 1}});
        } else if (settledBy == QLatin1String("journal row")) {
            app.update("LQACTTR", secondRow, {}, {{"GSTCALC", 1}});
        } else if (settledBy == QLatin1String("journal row dated")) {
            app.update("LQACTTR", secondRow, {}, {{"GSTCALC", 1}, {"GSTDATE", QDate(2024, 5, 31)}});
        } else {
            app.update("LQCHQDET", "LINENO = 2", {}, {{"GSTCALC", 1}});
        }
        const auto before = everyRow(app);
        OpenPaymentOver open(app, cheque(104, 150.0, 19.56), 2);
        // Makes sure the window's flag is clear, so that the refusals below can only come from
        // what the routine reads in the database.
        QVERIFY(!open.payment.bReconciled);

        LineEntry e = entry("610", 50.0, 6.52);
        e.mode = LineEntry::Mode::Edit;
        e.narrative = QStringLiteral("Line 2");
        if (change == QLatin1String("account"))
            e.acctCode = QStringLiteral("410");
        else if (change == QLatin1String("amount"))
            e.amount = 40.0;
        else if (change == QLatin1String("tax"))
            e.tax = 0.0;
        else
            e.addTax = true;
        const payments::Outcome refused = save(app, open, e);
        QVERIFY(!refused.ok);
        QCOMPARE(refused.message,
                 QStringLiteral("The account, amount and tax of a reconciled or G.S.T. calculated line cannot change."));
        QCOMPARE(refused.beeps, 1);
        QCOMPARE(everyRow(app), before);

        QVERIFY(open.moveToLine(2));
        const payments::Outcome notDeleted = payments::deletePaymentLine(app.database(), open.payment);
        QCOMPARE(notDeleted.message, QStringLiteral("Cannot delete details of a reconciled transaction."));
        QCOMPARE(notDeleted.beeps, 1);
        QCOMPARE(everyRow(app), before);

        const payments::Outcome added = save(app, open, entry("620", 10.0));
        if (paymentSettled) {
            QCOMPARE(added.message, QStringLiteral("A reconciled or G.S.T. calculated payment takes no new line."));
            QCOMPARE(everyRow(app), before);
        } else {
            QVERIFY2(added.ok, qPrintable(added.message));  // only the line is settled
            // The extra line takes number 3 and is removed again, so that the header can be
            // compared with its earlier state here and at the end of the test.
            QVERIFY(open.moveToLine(3));
            QVERIFY(payments::deletePaymentLine(app.database(), open.payment).ok);
            QCOMPARE(everyRow(app).value("LQCHHDR"), before.value("LQCHHDR"));
        }

        // What the line says may still change; its GST, its mark and the payment's money stay.
        QVERIFY(open.moveToLine(2));
        // The entry is built afresh with the account, amount and tax that are on file, because the
        // one above still carries the refused change.
        e = entry("610", 50.0, 6.52);
        e.mode = LineEntry::Mode::Edit;
        e.narrative = QStringLiteral("Rimu boards");
        e.invoiceRef = QStringLiteral("A-77");
        const payments::Outcome described = save(app, open, e);
        QVERIFY2(described.ok, qPrintable(described.message + described.error.toString()));
        const QVariantMap line = firstRow(app, "LQCHQDET", "LINENO = 2");
        QCOMPARE(line.value("NARRATIVE").toString(), QStringLiteral("Rimu boards"));
        QCOMPARE(line.value("INVOICENO").toString(), QStringLiteral("A-77"));
        const QVariantMap row = firstRow(app, "LQACTTR", secondRow);
        const QVariantMap rowBefore = before.value("LQACTTR").value(1);
        QCOMPARE(row.value("DESC").toString(), QStringLiteral("Rimu boards"));
        QCOMPARE(row.value("GSTAMT").toDouble(), 6.52);
        // Compared with the earlier row and not with a fixed value, because the cases set the mark
        // and the date differently. An edit that worked the mark out again would clear it for a
        // line that pays no charge.
        QCOMPARE(row.value("GSTCALC"), rowBefore.value("GSTCALC"));
        QCOMPARE(row.value("GSTDATE"), rowBefore.value("GSTDATE"));
        QCOMPARE(row.value("ACCTCODE").toString(), QStringLiteral("610"));
        // The header, and the bank rows after it, are compared whole, so a change in any of their
        // columns shows and not only one in the amounts.
        QCOMPARE(headerRow(app), before.value("LQCHHDR").value(0));
        QCOMPARE(app.rows("LQBNKTR"), before.value("LQBNKTR"));
        QCOMPARE(app.rows("LQBNKACT"), before.value("LQBNKACT"));
    }

    // An invoice-basis company marks the row of a line paying a supplier charge settled as it
    // writes it: that mark is no finalised return, and the line stays open to change.
    void aRowMarkedAtWritingIsNotSettled()
    {
        tvtest::AppDatabase app;
        linetest::seedLines(app, QStringLiteral("I"));
        paytest::addPayment(app, cheque());
        OpenPaymentOver open(app, cheque());
        LineEntry paying = entry("610", 100.0, 13.04);
        paying.invoiceRef = QStringLiteral("INV1");
        paying.invSupLine = QStringLiteral("INV1-ACME-1");
        QVERIFY(save(app, open, paying).ok);
        QCOMPARE(ledgerRow(app).value("GSTCALC").toInt(), 1);
        QVERIFY(open.moveToLine(1));
        // The mark is 1 and still the line does not count as settled: on the invoice basis it
        // would take the return's date as well.
        QVERIFY(!payments::isSettledLine(app.database(), open.payment));
        // Changes both the account and the amount, which is just what a settled line refuses. The
        // entry names no charge any more, so the new mark is 0.
        LineEntry e = entry("620", 80.0);
        e.mode = LineEntry::Mode::Edit;
        QVERIFY(save(app, open, e).ok);
        QCOMPARE(headerRow(app).value("AMOUNT").toDouble(), 80.0);
        QCOMPARE(ledgerRow(app).value("GSTCALC").toInt(), 0);
    }

    // The payment is 100.00 of expense less 20.00 of income. Without the expense line it would
    // stand at -20.00, so the delete is refused by the same rule and message as a save. The income
    // line would have to go first.
    void aDeleteThatWouldLeaveMoneyComingInIsRefused()
    {
        tvtest::AppDatabase app;
        linetest::seedLines(app);
        paytest::addPayment(app, cheque());
        OpenPaymentOver open(app, cheque());
        QVERIFY(save(app, open, entry("620", 100.0)).ok);
        QVERIFY(save(app, open, entry("410", 20.0, 2.61)).ok);
        const auto before = everyRow(app);
        QVERIFY(open.moveToLine(1));
        const payments::Outcome refused = payments::deletePaymentLine(app.database(), open.payment);
        QVERIFY(!refused.ok);
        QCOMPARE(refused.message, QStringLiteral("There must be an amount greater than zero"));
        QCOMPARE(refused.beeps, 1);
        QCOMPARE(everyRow(app), before);
        QCOMPARE(open.payment.totalAmount, 80.0);  // the window's totals are not touched either
    }

    void aTaxAboveTheGstInTheAmountIsRefused_data()
    {
        QTest::addColumn<QString>("acct");
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("tax");
        QTest::addColumn<bool>("addTax");
        QTest::addColumn<QString>("message");
        // The most that 100.00 can contain is 100.00 x 15 / 115 = 13.04. The typed 15.00 would be
        // right if it were added, but here it is said to be inside.
        QTest::newRow("15.00 in 100.00") << "610" << 100.0 << 15.0 << false
                                         << "The tax cannot be more than 13.04, the G.S.T. in the amount.";
        // "Add tax" adds nothing on a partly private account: 15.00 would be claimed on 100.00.
        QTest::newRow("tax added on a partly private account") << "630" << 100.0 << 15.0 << true
                                                               << "The tax cannot be more than 13.04, the G.S.T. in the amount.";
        // 1.73 x 15 / 115 = 0.2257, which rounds to 0.23. One cent above that is refused, so there
        // is no tolerance beyond the rounding.
        QTest::newRow("a cent too much") << "610" << 1.73 << 0.24 << false
                                         << "The tax cannot be more than 0.23, the G.S.T. in the amount.";
        // The limit is worked out on the amount with the tax added: 1.50 + 0.23 = 1.73, which
        // contains 0.23. An empty message in this table means that the line is saved.
        QTest::newRow("added to 1.50") << "610" << 1.50 << 0.23 << true << "";
        QTest::newRow("all of it") << "610" << 115.0 << 15.0 << false << "";
    }
    void aTaxAboveTheGstInTheAmountIsRefused()
    {
        QFETCH(QString, acct);
        QFETCH(double, amount);
        QFETCH(double, tax);
        QFETCH(bool, addTax);
        QFETCH(QString, message);
        tvtest::AppDatabase app;
        linetest::seedLines(app);
        paytest::addPayment(app, cheque());
        OpenPaymentOver open(app, cheque());
        const payments::Outcome outcome = save(app, open, entry(acct, amount, tax, addTax));
        QCOMPARE(outcome.message, message);
        QCOMPARE(outcome.ok, message.isEmpty());
        if (outcome.ok)
            QCOMPARE(firstRow(app, "LQCHQDET").value("GSTAMT").toDouble(), tax);
        else
            verifyNothingWritten(app);
    }

    // Two desktops on one payment: while one answers a question about its line, the other saves
    // one. The first save then starts from the payment as it is on file.
    void aLineSavedMeanwhileOnAnotherDesktopIsCounted()
    {
        tvtest::AppDatabase app;
        linetest::seedLines(app);
        // A save of 100.00 from the usual 1000.00 asks nothing. With a balance of 0.00 it has to
        // ask, and the second desktop saves its line while that question is open.
        app.update("LQBNKACT", "BANKLINK = ?", {kAnzLink}, {{"CURRBAL", 0.0}});
        paytest::addPayment(app, cheque());
        OpenPaymentOver first(app, cheque());
        // Both openings read the payment while it had no lines, so each starts from a total of
        // 0.00 and a next line number of 1.
        OpenPaymentOver second(app, cheque());
        bool secondSaved = false;
        // The question may come more than once in a save, and the flag lets the other desktop's
        // line in only the first time.
        const payments::AskQuestion ask = [&](const QString &, int) {
            if (!secondSaved) {
                secondSaved = true;
                // This save runs to its end inside the question of the first one. It is given no
                // way to ask, and still goes through although it overdraws the account.
                const payments::Outcome meanwhile =
                    payments::savePaymentLine(app.database(), second.payment, entry("620", 50.0), {});
                if (!meanwhile.ok)
                    qWarning("%s", qPrintable(meanwhile.message));
            }
            return true;
        };
        const payments::Outcome saved = payments::savePaymentLine(app.database(), first.payment, entry("620", 100.0), ask);
        QVERIFY2(saved.ok, qPrintable(saved.message + saved.error.toString()));
        QVERIFY(secondSaved);
        // 50.00 + 100.00 = 150.00. A save that went on with the total it read at the start would
        // write 100.00 and lose the other desktop's line.
        QCOMPARE(headerRow(app).value("AMOUNT").toDouble(), 150.0);
        QCOMPARE(headerRow(app).value("NUMLINES").toInt(), 2);
        // Read straight after the save, without moving the cursor, so it is the routine itself
        // that brings the open payment up to date.
        QCOMPARE(first.payment.totalAmount, 150.0);
        QList<int> lineNos;
        for (const QVariantMap &line : app.rows("LQCHQDET"))
            lineNos << line.value("LINENO").toInt();
        QCOMPARE(lineNos, (QList<int>{1, 2}));
        // The line saved first took number 1. The first desktop's line got 2, so its number is
        // worked out after the question and not before.
        QCOMPARE(ledgerRow(app, 2).value("AMOUNT").toDouble(), 100.0);
        QCOMPARE(bankRows(app).front().value("AMOUNT").toDouble(), -150.0);
        QCOMPARE(linetest::balanceOf(app, kAnzLink), -150.0);

        // An edit of a line that the other desktop changed meanwhile stops: what its question
        // was about is no longer so.
        QVERIFY(first.moveToLine(1));
        QVERIFY(second.moveToLine(1));
        bool changed = false;
        const payments::AskQuestion askAgain = [&](const QString &, int) {
            if (!changed) {
                changed = true;
                LineEntry other = entry("620", 70.0);
                other.mode = LineEntry::Mode::Edit;
                payments::savePaymentLine(app.database(), second.payment, other, {});
            }
            return true;
        };
        // Unlike a new line, which can be added on top of whatever is on file, this edit has to
        // replace a known old amount. The other desktop has changed that amount to 70.00 in the
        // meantime, so the edit is refused and nothing of it is written.
        LineEntry edit = entry("620", 190.0);
        edit.mode = LineEntry::Mode::Edit;
        const payments::Outcome refused = payments::savePaymentLine(app.database(), first.payment, edit, askAgain);
        QVERIFY(changed);
        QVERIFY(!refused.ok);
        QCOMPARE(refused.message, QStringLiteral("Something went wrong. The record was not saved."));
        QCOMPARE(firstRow(app, "LQCHQDET", "LINENO = 1").value("TOT_AMT").toDouble(), 70.0);
        // Only the other desktop's edit counts: 150.00 - 50.00 + 70.00 = 170.00.
        QCOMPARE(headerRow(app).value("AMOUNT").toDouble(), 170.0);
        QCOMPARE(linetest::balanceOf(app, kAnzLink), -170.0);
    }

    // The payments have the same supplier and amount as in aMatchingPaymentIsAskedAbout, but the
    // dates are one day apart. The date is thus part of what makes a match.
    void aPaymentOnAnotherDayIsNoMatch()
    {
        tvtest::AppDatabase app;
        linetest::seedLines(app);
        paytest::SavedPayment earlier = cheque(99, 100.0);
        earlier.date = QDate(2024, 5, 9);
        paytest::addPayment(app, earlier);
        paytest::addPayment(app, cheque());
        OpenPaymentOver open(app, cheque());
        Answers answers;
        QVERIFY(save(app, open, entry("620", 100.0), &answers).ok);
        QVERIFY(answers.asked.isEmpty());
    }

    // The counterpart row of a partly private line carries the GST mark of what the line pays,
    // as the save finds it, also on an edit that does not pick the charge again.
    void theCounterpartFollowsItsTargetsGstMark_data()
    {
        QTest::addColumn<QString>("invoice");
        QTest::addColumn<QString>("chargeLine");
        QTest::addColumn<bool>("refund");
        QTest::addColumn<int>("gstCalc");
        QTest::newRow("a charge in a return") << "INV2" << "INV2-ACME-1" << false << 1;
        QTest::newRow("an open charge") << "INV1" << "INV1-ACME-1" << false << 0;
        QTest::newRow("no charge") << "" << "" << false << 0;
        // A refund has no charge, so the mark comes from the customer's invoice that the line
        // names.
        QTest::newRow("a refunded invoice in a return") << "1234" << "" << true << 1;
    }
    void theCounterpartFollowsItsTargetsGstMark()
    {
        QFETCH(QString, invoice);
        QFETCH(QString, chargeLine);
        QFETCH(bool, refund);
        QFETCH(int, gstCalc);
        tvtest::AppDatabase app;
        linetest::seedLines(app);
        // Every case marks the invoice, but only the refund refers to it. The supplier cases must
        // give their own result in spite of it.
        app.update("LQINVOICE", {}, {}, {{"GSTCALC", 1}});
        paytest::SavedPayment p = cheque();
        if (refund) {
            p.supplier.clear();
            p.cliCode = QStringLiteral("SMITH");
        }
        paytest::addPayment(app, p);
        OpenPaymentOver open(app, p);
        LineEntry e = entry("630", 50.0, 6.52);
        e.invoiceRef = invoice;
        e.invSupLine = chargeLine;
        QVERIFY(save(app, open, e).ok);
        // A missing counterpart would also read as 0 here, so the count after the edit is what
        // proves that the row exists in the cases expecting 0.
        QCOMPARE(counterpartRows(app).value(0).value("GSTCALC").toInt(), gstCalc);
        QVERIFY(open.moveToLine(1));
        e.mode = LineEntry::Mode::Edit;
        e.narrative = QStringLiteral("Fuel");
        // Only the narrative is new, but the save writes the counterpart again, and its mark must
        // come out the same.
        QVERIFY(save(app, open, e).ok);
        QCOMPARE(counterpartRows(app).size(), 1);
        QCOMPARE(counterpartRows(app).front().value("GSTCALC").toInt(), gstCalc);
    }

    // The suggested tax depends on how the amount is meant. Tax to add is 15 percent of it, 15.00
    // on 100.00; tax inside is 15 / 115 of it, 13.04. Where GST does not count, or the amount is
    // zero, the suggestion is zero.
    void proposedTaxOfAnAmount_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<bool>("addTax");
        QTest::addColumn<bool>("gstCounts");
        QTest::addColumn<double>("tax");
        QTest::newRow("tax to add") << 100.0 << true << true << 15.0;
        QTest::newRow("tax inside") << 100.0 << false << true << 13.04;
        QTest::newRow("no GST") << 100.0 << true << false << 0.0;
        QTest::newRow("nothing") << 0.0 << false << true << 0.0;
    }
    void proposedTaxOfAnAmount()
    {
        QFETCH(double, amount);
        QFETCH(bool, addTax);
        QFETCH(bool, gstCounts);
        QFETCH(double, tax);
        // The last argument is the rate in percent, the same 15 for each row of the table.
        QCOMPARE(payments::proposedLineTax(amount, addTax, gstCounts, 15.0), tax);
    }
};

TV_TEST_CLASS(TestPaymentLineSave)

#include "tst_linesave.moc"
