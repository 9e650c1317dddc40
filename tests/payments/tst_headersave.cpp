// Saving a payment header as one unit: every field of a new header with the payment's keys,
// the settled counters, the refusals that write nothing, the bank transaction rewritten after
// an edit with its description, the lines following it in the same unit, and a failure part-way
// that leaves nothing half written.

#include "LineFixture.h"
#include "PaymentFixture.h"
#include "RefusedWrites.h"
#include "TestMain.h"

#include "data/PaymentKeys.h"
#include "payments/PaymentHeader.h"
#include "payments/PaymentLinePosting.h"
#include "platform/db/Failures.h"
#include "platform/money/Money.h"

#include <QFile>
#include <QTest>

using payments::PayType;
using paytest::countersOf;
using paytest::kAnzAcct;
using paytest::kAnzLink;

namespace {

// Drives saveHeader through new, refused, edited and failing saves, and reads the header, bank,
// line and counter rows back each time. newEntry and editEntry build the entry as the window
// would: a new one reserves numbers first and takes the one for its type, while an edit carries
// the record number and the saved payment's values. The save checks the number, writes the header,
// and then settles the counters or rewrites the bank transaction; followers passed to it handle
// the lines in the same unit. Reserving moves the counters from 100 and 500 to 101 and 501, which
// the counter checks rely on.
payments::HeaderEntry newEntry(tvtest::AppDatabase &app, PayType type, const QString &payee, bool refund = false)
{
    payments::HeaderEntry e;
    e.coyCode = 1;
    e.type = type;
    e.bankCode = QStringLiteral("ANZ");
    e.acctNo = kAnzAcct;
    e.bankLink = kAnzLink;
    e.payee = payments::lookUpPayee(app.database(), 1, payee, refund, true);
    e.date = QDate(2024, 6, 3);
    e.reservation = payments::reserveNumbers(app.database(), kAnzLink);
    e.numberText = QString::number(e.reservation->numberFor(type));
    return e;
}

// Setting recNo is what makes this an edit; no numbers are reserved. The payee is looked up as a
// customer refund when the payment has a customer code and as a supplier otherwise. payeeChanged
// is left alone, so a test that swaps the payee has to set it itself.
payments::HeaderEntry editEntry(tvtest::AppDatabase &app, qint64 recNo, const paytest::SavedPayment &p)
{
    payments::HeaderEntry e;
    e.coyCode = 1;
    e.recNo = recNo;
    e.type = payments::payTypeOf(p.payType);
    e.numberText = QString::number(p.number);
    e.bankCode = p.bankCode;
    e.acctNo = p.acctNo;
    e.bankLink = kAnzLink;
    e.payee = payments::lookUpPayee(app.database(), 1, p.cliCode.isEmpty() ? p.supplier : p.cliCode,
                                    !p.cliCode.isEmpty(), true);
    e.date = p.date;
    e.amount = p.amount;
    e.gst = p.gst;
    return e;
}

// Finds a header by its number alone, which is enough because payment numbers are unique within
// the company. With no such header the map is empty and its values read as blank or 0, so a
// comparison with a real value fails.
QVariantMap header(tvtest::AppDatabase &app, qint64 number)
{
    const auto rows = app.rows("LQCHHDR", "TRANNUM = ?", {number});
    return rows.isEmpty() ? QVariantMap() : rows.front();
}

}  // namespace

// Every test works on its own AppDatabase, so write refusals and counters set up in one do not
// carry over to the next.
class TestHeaderSave : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A cheque takes its number from the cheque counter, 101, and shows it in CHEQUENO; the other
    // types take 501 and have 0 there. CHQSUPLNK joins the number, payee and company, as in
    // 101-ACME-1, with MISC in place of a payee who is not named.
    void newHeaderCarriesItsFieldsAndKeys_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("payee");
        QTest::addColumn<bool>("refund");
        QTest::addColumn<QString>("payType");
        QTest::addColumn<QString>("chequeNo");
        QTest::addColumn<qint64>("tranNum");
        QTest::addColumn<QString>("supplier");
        QTest::addColumn<QString>("suppCoy");
        QTest::addColumn<QString>("suppType");
        QTest::addColumn<QString>("cliCode");
        QTest::addColumn<int>("cliRefund");
        QTest::addColumn<QString>("chqSupLnk");
        QTest::newRow("cheque to a registered supplier") << int(PayType::Cheque) << "ACME" << false << "CHQ" << "101"
            << qint64(101) << "ACME" << "1-ACME" << "REG" << "" << 0 << "101-ACME-1";
        QTest::newRow("transfer to a miscellaneous payee named") << int(PayType::Electronic) << "Joe Bloggs" << false
            << "EDI" << "0" << qint64(501) << "Joe Bloggs" << "1-Joe Bloggs" << "MISC" << "" << 0 << "501-Joe Bloggs-1";
        QTest::newRow("cash to a miscellaneous payee not named") << int(PayType::Cash) << "" << false << "CSH" << "0"
            << qint64(501) << "" << "1-MISC" << "MISC" << "" << 0 << "501-MISC-1";
        QTest::newRow("refund to a customer") << int(PayType::Cheque) << "SMITH" << true << "CHQ" << "101"
            << qint64(101) << "" << "" << "" << "SMITH" << 1 << "101-SMITH-1";
        // Asking for a refund is not enough to make one: the code is not on file, so the payment
        // is saved as one to a miscellaneous payee, with the refund flag at 0 and the code in
        // SUPPLIER.
        QTest::newRow("refund to a customer not on file") << int(PayType::Electronic) << "NOBODY" << true << "EDI"
            << "0" << qint64(501) << "NOBODY" << "1-NOBODY" << "MISC" << "" << 0 << "501-NOBODY-1";
    }
    void newHeaderCarriesItsFieldsAndKeys()
    {
        QFETCH(int, type);
        QFETCH(QString, payee);
        QFETCH(bool, refund);
        tvtest::AppDatabase app;
        paytest::seedCompany(app);
        // Building the entry already reserves one number from each counter, so both have moved
        // before the save runs.
        payments::HeaderEntry e = newEntry(app, PayType(type), payee, refund);
        const payments::Outcome saved = payments::saveHeader(app.database(), e);
        QVERIFY2(saved.ok, qPrintable(saved.message + saved.error.toString()));

        QFETCH(qint64, tranNum);
        // Looks the header up by the expected number, so a payment saved under the wrong counter
        // gives an empty map and fails the checks below.
        const QVariantMap h = header(app, tranNum);
        QCOMPARE(app.count("LQCHHDR"), 1);
        QCOMPARE(h.value("COYCODE").toString(), QStringLiteral("1"));
        QTEST(h.value("PAYTYPE").toString(), "payType");
        QTEST(h.value("CHEQUENO").toString(), "chequeNo");
        // TRANTYPE is CHQ for every kind of payment; PAYTYPE is the column that tells them apart.
        QCOMPARE(h.value("TRANTYPE").toString(), QStringLiteral("CHQ"));
        QCOMPARE(h.value("ACCTCODE").toString(), kAnzAcct);
        QCOMPARE(h.value("BANKCODE").toString(), QStringLiteral("ANZ"));
        // The key joins number, account and company; a later change of the number has to rebuild
        // it.
        QCOMPARE(h.value("CHQBNKCOY").toString(), QString::number(tranNum) + "-" + kAnzAcct + "-1");
        QCOMPARE(h.value("FULLCODE").toString(), "1-" + kAnzAcct);
        QCOMPARE(h.value("CHQDATE").toDate(), QDate(2024, 6, 3));
        QTEST(h.value("SUPPLIER").toString(), "supplier");
        QTEST(h.value("SUPPCOY").toString(), "suppCoy");
        QTEST(h.value("SUPPTYPE").toString(), "suppType");
        QTEST(h.value("CLICODE").toString(), "cliCode");
        QTEST(h.value("CLIREFUND").toInt(), "cliRefund");
        QTEST(h.value("CHQSUPLNK").toString(), "chqSupLnk");
        // A new header has no lines yet, so its line count, amounts and marks all start at 0.
        for (const char *zero : {"NUMLINES", "CONFIRMED", "GSTCALC", "AMOUNT", "BUSAMT", "GSTAMT"})
            QCOMPARE(h.value(zero).toDouble(), 0.0);
        // The counter the payment does not use is given back.
        QCOMPARE(countersOf(app, kAnzLink), PayType(type) == PayType::Cheque ? std::make_pair(qint64(101), qint64(500))
                                                                             : std::make_pair(qint64(100), qint64(501)));
    }

    // The first two numbers are well formed but taken, one by a payment header and one by a bank
    // transaction, and both beep once. The last cannot be read as a number, so it is refused
    // without a beep.
    void refusalsWriteNothingAndKeepTheReservation_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("beeps");
        QTest::newRow("another payment's number") << "77" << "77 is a duplicate transaction number!" << 1;
        QTest::newRow("a bank transaction's number") << "88" << "This transaction number is in use.. enter another." << 1;
        QTest::newRow("not a whole number") << "12x" << "'12x' is not a valid payment number." << 0;
    }
    void refusalsWriteNothingAndKeepTheReservation()
    {
        QFETCH(QString, number);
        tvtest::AppDatabase app;
        paytest::seedCompany(app);
        paytest::SavedPayment other;
        other.number = 77;
        other.acctNo = paytest::kAsbAcct;  // payment numbers are the company's, whatever the account
        paytest::addPayment(app, other);
        // This too is on the other account, so the check on bank transactions is not limited to
        // the account being paid from.
        paytest::addBankTransaction(app, paytest::kAsbLink, 88, -10.0);

        payments::HeaderEntry e = newEntry(app, PayType::Electronic, "ACME");
        // Stands for a number typed over the reserved 501.
        e.numberText = number;
        const payments::Outcome saved = payments::saveHeader(app.database(), e);
        QVERIFY(!saved.ok);
        QTEST(saved.message, "message");
        QTEST(saved.beeps, "beeps");
        // Only the seeded payment 77 is there, so no new header was left behind.
        QCOMPARE(app.count("LQCHHDR"), 1);
        // Both reserved numbers are still held after the refusal, so the entry can be corrected
        // and saved again without reserving anew.
        QCOMPARE(countersOf(app, kAnzLink), std::make_pair(qint64(101), qint64(501)));
    }

    // The descriptions are compared to the letter, including their spacing: registered suppliers
    // and customers have two spaces before Cheque No, while a transfer has one for a supplier and
    // two for a customer. A miscellaneous payee's name appears only on a cheque, joined by a dash;
    // transfers and cash leave it out.
    void editRewritesTheBankTransaction_data()
    {
        QTest::addColumn<QString>("payType");
        QTest::addColumn<QString>("supplier");
        QTest::addColumn<QString>("suppType");
        QTest::addColumn<QString>("cliCode");
        QTest::addColumn<QString>("reason");
        QTest::newRow("cheque, supplier") << "CHQ" << "ACME" << "REG" << "" << "Acme Timber Ltd  Cheque No : 300";
        QTest::newRow("cheque, customer") << "CHQ" << "" << "" << "SMITH" << "Jane Smith  Cheque No : 300";
        QTest::newRow("cheque, named payee") << "CHQ" << "Joe" << "MISC" << "" << "Joe-Cheque No : 300";
        QTest::newRow("cheque, unnamed payee") << "CHQ" << "" << "MISC" << "" << "Cheque No : 300";
        QTest::newRow("transfer, supplier") << "EDI" << "ACME" << "REG" << "" << "Acme Timber Ltd Electronic Transfer : 300";
        QTest::newRow("transfer, customer") << "EDI" << "" << "" << "SMITH" << "Jane Smith  Electronic Transfer : 300";
        QTest::newRow("transfer, named payee") << "EDI" << "Joe" << "MISC" << "" << "Electronic Transfer : 300";
        QTest::newRow("cash, supplier") << "CSH" << "BOB" << "REG" << "" << "Bob's Cartage Cash transaction : 300";
        QTest::newRow("cash, customer") << "CSH" << "" << "" << "SMITH" << "Jane Smith Cash transaction : 300";
        QTest::newRow("cash, named payee") << "CSH" << "Joe" << "MISC" << "" << "Cash transaction : 300";
    }
    void editRewritesTheBankTransaction()
    {
        tvtest::AppDatabase app;
        paytest::seedCompany(app);
        paytest::SavedPayment p;
        p.number = 300;
        QFETCH(QString, payType);
        QFETCH(QString, supplier);
        QFETCH(QString, suppType);
        QFETCH(QString, cliCode);
        p.payType = payType;
        p.supplier = supplier;
        p.suppType = suppType;
        p.cliCode = cliCode;
        p.amount = 80.0;
        const qint64 recNo = paytest::addPayment(app, p);
        // An expected description ends in 300 because this row and the header share that number;
        // the row is also tied to the account by its bank link.
        paytest::addBankTransaction(app, kAnzLink, 300, -80.0);
        paytest::addBankTransaction(app, paytest::kAsbLink, 300, -5.0);  // another account's row keeps its own

        payments::HeaderEntry e = editEntry(app, recNo, p);
        // Only the date is changed, so the amount has to come out of the rewrite as it went in.
        e.date = QDate(2024, 7, 1);
        const payments::Outcome saved = payments::saveHeader(app.database(), e);
        QVERIFY2(saved.ok, qPrintable(saved.message + saved.error.toString()));
        const auto bank = app.rows("LQBNKTR", "BANKLINK = ?", {kAnzLink});
        // The existing row is rewritten; a second one for the same payment would count it twice in
        // the account.
        QCOMPARE(bank.size(), 1);
        QTEST(bank.front().value("REASON").toString(), "reason");
        QCOMPARE(bank.front().value("TRANDATE").toDate(), QDate(2024, 7, 1));
        QCOMPARE(bank.front().value("AMOUNT").toDouble(), -80.0);
        // The rewrite clears the old purpose of a row that is not reconciled; the next test shows
        // that a reconciled one keeps it.
        QCOMPARE(bank.front().value("PURPOSE").toString(), QString());
        // This row has the same number 300 but another bank link, so matching by number alone
        // would overwrite it.
        QCOMPARE(app.value("LQBNKTR", "REASON", "BANKLINK = ?", {paytest::kAsbLink}).toString(), QStringLiteral("old"));
        QCOMPARE(header(app, 300).value("CHQDATE").toDate(), QDate(2024, 7, 1));
    }

    void editOfAReconciledOrMissingBankTransaction()
    {
        tvtest::AppDatabase app;
        paytest::seedCompany(app);
        paytest::SavedPayment p;
        p.number = 300;
        p.amount = 80.0;
        const qint64 recNo = paytest::addPayment(app, p);
        // The row holds -75 while the payment is for 80, so the check can tell an amount that was
        // kept from one that was written again.
        paytest::addBankTransaction(app, kAnzLink, 300, -75.0, /*reconciled*/ 1);
        payments::HeaderEntry e = editEntry(app, recNo, p);
        e.date = QDate(2024, 7, 1);
        QVERIFY(payments::saveHeader(app.database(), e).ok);
        // A reconciled row keeps its amount and purpose, and takes the date and description.
        QCOMPARE(app.value("LQBNKTR", "AMOUNT").toDouble(), -75.0);
        QCOMPARE(app.value("LQBNKTR", "PURPOSE").toString(), QStringLiteral("old purpose"));
        QCOMPARE(app.value("LQBNKTR", "TRANDATE").toDate(), QDate(2024, 7, 1));
        QCOMPARE(app.value("LQBNKTR", "REASON").toString(), QStringLiteral("Acme Timber Ltd  Cheque No : 300"));

        // After an edit a missing row is not made up.
        app.update("LQBNKTR", {}, {}, {{"TRANNUM", 999}});
        QVERIFY(payments::saveHeader(app.database(), e).ok);
        // The save succeeds and the count stays at 1, which is the row now numbered 999; an edit
        // does not create the missing row.
        QCOMPARE(app.count("LQBNKTR"), 1);
    }

    void changedNumberOfAPaymentWithLinesNeedsItsDetailsToFollow()
    {
        tvtest::AppDatabase app;
        paytest::seedCompany(app);
        paytest::SavedPayment p;
        p.number = 300;
        p.amount = 40.0;
        const qint64 recNo = paytest::addPayment(app, p);
        // The line is what makes the new number a problem: it carries the old one and would lose
        // its header if only the header changed.
        paytest::addLine(app, p, 1, "610", 40.0);
        payments::HeaderEntry e = editEntry(app, recNo, p);
        e.numberText = QStringLiteral("301");

        // No followers are given, so nothing could renumber the details and the save must refuse.
        payments::Outcome saved = payments::saveHeader(app.database(), e);
        QVERIFY(!saved.ok);
        QCOMPARE(saved.message, QStringLiteral("Could not change cheque number in details."));
        QCOMPARE(saved.beeps, 1);
        // The header is still found under 300 with its old key, so the refusal came before any
        // lasting change.
        QCOMPARE(header(app, 300).value("CHQBNKCOY").toString(), "300-" + kAnzAcct + "-1");

        // With the renumbering given, it runs first with the old and new numbers.
        qint64 seenOld = 0, seenNew = 0;
        payments::HeaderFollowers followers;
        // Records the numbers it is given and returns true, which lets the save go on. It does not
        // renumber the detail rows, as the test looks only at the call and the header.
        followers.renumberDetails = [&](const db::Database &, const payments::HeaderEntry &, qint64 oldNo, qint64 newNo,
                                        db::Error &) {
            seenOld = oldNo;
            seenNew = newNo;
            return true;
        };
        saved = payments::saveHeader(app.database(), e, followers);
        QVERIFY2(saved.ok, qPrintable(saved.message));
        QCOMPARE(std::make_pair(seenOld, seenNew), std::make_pair(qint64(300), qint64(301)));
        // The key built from the number follows the change as well, from 300 at its start to 301.
        QCOMPARE(header(app, 301).value("CHQBNKCOY").toString(), "301-" + kAnzAcct + "-1");

        // An edit may not take another payment's number either.
        paytest::SavedPayment other;
        other.number = 302;
        paytest::addPayment(app, other);
        // The header now stands at 301 and the followers are given, so the only thing in the way
        // of 302 is the other payment.
        e.numberText = QStringLiteral("302");
        saved = payments::saveHeader(app.database(), e, followers);
        QCOMPARE(saved.message, QStringLiteral("302 is a duplicate transaction number!"));
    }

    void aFailurePartWayLeavesNothingHalfWritten()
    {
        tvtest::AppDatabase app;
        paytest::seedCompany(app);

        // The bank transaction cannot be written: the edited header stays as it was.
        paytest::SavedPayment p;
        p.number = 300;
        p.amount = 80.0;
        const qint64 recNo = paytest::addPayment(app, p);
        paytest::addBankTransaction(app, kAnzLink, 300, -80.0);
        // From here on every update of a bank row fails, which breaks the edit after the header's
        // own part of the work.
        QVERIFY(tvtest::refuseWrites(app.database(),
                                     QStringLiteral("UPDATE"), QStringLiteral("LQBNKTR"),
                                     QStringLiteral("bank rows are locked")));
        payments::HeaderEntry e = editEntry(app, recNo, p);
        e.date = QDate(2024, 8, 1);
        payments::Outcome saved = payments::saveHeader(app.database(), e);
        QVERIFY(!saved.ok);
        QCOMPARE(saved.message, QStringLiteral("Something went wrong. The record was not saved."));
        // The message stays general for the user, while the cause from the database travels in
        // error.
        QVERIFY(saved.error.text.contains("bank rows are locked"));
        // The date is the one the payment was seeded with, so the header change was rolled back
        // together with the failed bank write.
        QCOMPARE(header(app, 300).value("CHQDATE").toDate(), QDate(2024, 5, 10));

        // The counters cannot be settled: the new header is not left behind, and the numbers
        // reserved when the account was chosen stay reserved.
        payments::HeaderEntry fresh = newEntry(app, PayType::Cheque, "ACME");
        QVERIFY(tvtest::refuseWrites(app.database(),
                                     QStringLiteral("UPDATE"), QStringLiteral("LQBNKACT"),
                                     QStringLiteral("counters are locked")));
        // A new header must settle the counter it does not use, which is an update of the account
        // row and now fails.
        saved = payments::saveHeader(app.database(), fresh);
        QVERIFY(!saved.ok);
        // The window shows the cause in words; the engine's own text is in the log.
        QCOMPARE(saved.text(), QStringLiteral("Something went wrong. The record was not saved.\n"
                                              "The change breaks a rule of the database."));
        // The raw text of the refusal is kept from the user, so the failure log is the place to
        // find out what the engine reported.
        QFile log(db::failureLogPath());
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.readAll().contains("counters are locked"));
        // The one header is the payment seeded at the start of the test.
        QCOMPARE(app.count("LQCHHDR"), 1);
        // Both counters stay one above their starting values: the reservation was made outside the
        // failed save and is not undone with it.
        QCOMPARE(countersOf(app, kAnzLink), std::make_pair(qint64(101), qint64(501)));
    }

    // The lines follow the header inside its save: when one of their rows cannot be written,
    // the header keeps its date as well. A line whose GST a finalised return took up keeps it
    // when the payee changes.
    void theLinesFollowInTheHeadersOwnUnit()
    {
        tvtest::AppDatabase app;
        linetest::seedLines(app, QStringLiteral("P"));
        paytest::SavedPayment p;
        p.number = 300;
        const qint64 recNo = paytest::addPayment(app, p);
        {
            // Opens the payment for entering lines and closes it at the end of the block, before
            // the header is saved on its own.
            linetest::OpenPaymentOver lines(app, p);
            for (const double amount : {100.0, 50.0}) {
                payments::LineEntry e;
                e.acctCode = QStringLiteral("610");
                e.amount = amount;
                // The GST is contained in the amount, so at 15 % it is 100 x 15 / 115 = 13.04 for
                // the first line and 6.52 for the second.
                e.tax = money::gstContent(amount, 15.0);
                QVERIFY(payments::savePaymentLine(app.database(), lines.payment, e, {}).ok);
            }
        }
        // Saving the lines did not change this local copy, so it gets their totals by hand, 100 +
        // 50 and 13.04 + 6.52, before the edit entry is built from it.
        p.amount = 150.0;
        p.gst = 19.56;
        QVERIFY(tvtest::refuseWrites(app.database(),
                                     QStringLiteral("UPDATE"), QStringLiteral("LQACTTR"),
                                     QStringLiteral("journal rows are locked")));
        payments::HeaderEntry e = editEntry(app, recNo, p);
        e.date = QDate(2024, 8, 1);
        // paymentFollowers() is what takes the new date on to the lines; the header save on its
        // own would not touch them.
        payments::Outcome saved = payments::saveHeader(app.database(), e, payments::paymentFollowers());
        QVERIFY(!saved.ok);
        QCOMPARE(saved.message, QStringLiteral("Something went wrong. The record was not saved."));
        QVERIFY(saved.error.text.contains("journal rows are locked"));
        QCOMPARE(header(app, 300).value("CHQDATE").toDate(), QDate(2024, 5, 10));
        // The header, the detail lines and the bank row are checked one after another, because
        // each is written at a different step and all of them have to go back.
        QCOMPARE(app.value("LQCHQDET", "CHQDATE", "LINENO = 1").toDate(), QDate(2024, 5, 10));
        QCOMPARE(app.value("LQBNKTR", "TRANDATE").toDate(), QDate(2024, 5, 10));
        // Lifts the refusal so that the same entry can be saved again; its date is still the one
        // in August.
        QVERIFY(tvtest::allowWrites(app.database(), QStringLiteral("LQACTTR")));

        // The first line is in a finalised return; the payee no longer claims GST. The payment
        // counts as in the return: its lines and rows keep the dates the return counted them by.
        app.update("LQACTTR", "LINENO = 1", {}, {{"GSTCALC", 1}, {"GSTDATE", QDate(2024, 5, 31)}});
        e.payee = payments::lookUpPayee(app.database(), 1, QStringLiteral("BOB"), false, true);
        // Swapping the payee in the entry is not enough; this flag tells the followers to bring
        // the lines into line with the new one.
        e.payeeChanged = true;
        saved = payments::saveHeader(app.database(), e, payments::paymentFollowers());
        QVERIFY2(saved.ok, qPrintable(saved.message + saved.error.toString()));
        QCOMPARE(app.value("LQCHQDET", "GSTAMT", "LINENO = 1").toDouble(), 13.04);
        QCOMPARE(app.value("LQACTTR", "GSTAMT", "LINENO = 1").toDouble(), 13.04);
        QCOMPARE(app.value("LQACTTR", "GSTCALC", "LINENO = 1").toInt(), 1);
        QCOMPARE(app.value("LQCHQDET", "GSTAMT", "LINENO = 2").toDouble(), 0.0);
        QCOMPARE(app.value("LQACTTR", "GSTAMT", "LINENO = 2").toDouble(), 0.0);
        // One marked line is enough to hold the dates of all the lines, including the second,
        // whose GST did change.
        for (const QVariantMap &row : app.rows("LQACTTR"))
            QCOMPARE(row.value("TRANDATE").toDate(), QDate(2024, 5, 10));
        for (const QVariantMap &line : app.rows("LQCHQDET"))
            QCOMPARE(line.value("CHQDATE").toDate(), QDate(2024, 5, 10));
        // The header itself still takes the new date; only the rows below it are held back.
        QCOMPARE(header(app, 300).value("CHQDATE").toDate(), QDate(2024, 8, 1));
        // The payee is not held back by the return: even the line counted in it takes the new
        // supplier code.
        QCOMPARE(app.value("LQACTTR", "SUPPCODE", "LINENO = 1").toString(), QStringLiteral("BOB"));
        // The header's GST is the sum of its lines after the change, 13.04 + 0, not the 19.56 the
        // entry came in with.
        QCOMPARE(header(app, 300).value("GSTAMT").toDouble(), 13.04);
    }

    void bankTransactionOfAPayment()
    {
        tvtest::AppDatabase app;
        paytest::seedCompany(app);
        payments::PaymentBankEntry entry;
        entry.coyCode = 1;
        entry.bankLink = paytest::kAsbLink;
        entry.bankCode = QStringLiteral("ASB");
        entry.acctNo = paytest::kAsbAcct;
        entry.tranNum = 2001;
        entry.type = PayType::Cash;
        entry.date = QDate(2024, 6, 3);
        // Left at 0 for the first call, which must be refused; everything else in the entry is
        // already valid.
        entry.amount = 0.0;
        // A miscellaneous payee on a cash payment has no name in the description, so none is given
        // here.
        entry.reason = payments::paymentBankReason(PayType::Cash, payments::PayeeKind::Miscellaneous, {}, 2001);
        entry.deptLinkCode = QStringLiteral("1-2");
        entry.branch = 2;

        // Create allows a missing row to be made, unlike the edits above, so the amount is the
        // only reason why nothing is written.
        payments::Outcome written = payments::writePaymentBankTransaction(app.database(), entry, payments::MissingBankRow::Create);
        QCOMPARE(written.message, QStringLiteral("There must be an amount greater than zero"));
        QCOMPARE(written.beeps, 1);
        QCOMPARE(app.count("LQBNKTR"), 0);

        // Half a cent is added on purpose to show the rounding to whole cents.
        entry.amount = 45.505;
        written = payments::writePaymentBankTransaction(app.database(), entry, payments::MissingBankRow::Create);
        QVERIFY2(written.ok, qPrintable(written.message + written.error.toString()));
        const QVariantMap row = app.rows("LQBNKTR").front();
        QCOMPARE(row.value("BANKLINK").toString(), paytest::kAsbLink);
        // The full link joins the bank code, the account number and the department link: ASB, the
        // account and 1-2.
        QCOMPARE(row.value("FULLLINK").toString(), "ASB-" + paytest::kAsbAcct + "-1-2");
        QCOMPARE(row.value("LINKCODE").toString(), QStringLiteral("1-2"));
        QCOMPARE(row.value("BRANCH").toInt(), 2);
        // Cash is stored with the type CHQ like any other payment; SOURCE is what shows that it
        // was cash.
        QCOMPARE(row.value("TRANTYPE").toString(), QStringLiteral("CHQ"));
        QCOMPARE(row.value("SOURCE").toString(), QStringLiteral("CASH"));
        // A payment takes money out, so the positive entry is stored as a negative amount, with
        // 45.505 rounded to 45.51.
        QCOMPARE(row.value("AMOUNT").toDouble(), -45.51);
        QCOMPARE(row.value("TRANNUM").toLongLong(), qint64(2001));
        QCOMPARE(row.value("REASON").toString(), QStringLiteral("Cash transaction : 2001"));
        QCOMPARE(row.value("COYCODE").toInt(), 1);
    }
};

TV_TEST_CLASS(TestHeaderSave)
#include "tst_headersave.moc"
