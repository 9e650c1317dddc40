// The keys of payment headers, lines and their cash-journal rows, payment numbers as typed, and
// the line number a new line takes.

#include "PaymentFixture.h"
#include "TestMain.h"

#include "data/PaymentKeys.h"
#include "payments/OpenPayment.h"
#include "payments/PaymentNumbering.h"

#include <QTest>

using payments::PayType;

// Checks the text of payment keys, the parsing of typed payment numbers and the choice of the next
// line number. The two table-driven slots take their rows from the slot of the same name ending in
// _data; the key rows call the builders while the table is built, so the slot itself only compares
// two strings. The line number test needs a database: it adds rows step by step and asks for the
// next number after each step, so its order matters.
class TestPaymentKeys : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void keys_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        // The blanks at both ends are there to be trimmed: each key built from this account below
        // is expected without them.
        const QString acct = QStringLiteral(" 01-0123-0123456-00 ");
        QTest::newRow("CHQBNKCOY") << data::paymentKey(1042, acct, 1) << "1042-01-0123-0123456-00-1";
        QTest::newRow("header CHQSUPLNK, supplier") << data::paymentHeaderPayeeLink(1042, " ACME ", 1) << "1042-ACME-1";
        QTest::newRow("header CHQSUPLNK, name typed")
            << data::paymentHeaderPayeeLink(7, "Joe Bloggs", 12) << "7-Joe Bloggs-12";
        // Two blanks count as nothing typed: the name is trimmed first, and only then does MISC
        // stand in for an empty one.
        QTest::newRow("header CHQSUPLNK, nothing typed") << data::paymentHeaderPayeeLink(7, "  ", 1) << "7-MISC-1";
        QTest::newRow("line CHQSUPLNK, customer") << data::paymentLinePayeeLink(55, "SMITH", 1) << "55-SMITH-1";
        QTest::newRow("line CHQSUPLNK, miscellaneous") << data::paymentLinePayeeLink(55, "MISC", 1) << "55-MISC-1";
        QTest::newRow("header SUPPCOY, supplier") << data::paymentHeaderSupplierKey(1, "ACME ") << "1-ACME";
        QTest::newRow("header SUPPCOY, name typed") << data::paymentHeaderSupplierKey(1, "Joe") << "1-Joe";
        QTest::newRow("header SUPPCOY, nothing typed") << data::paymentHeaderSupplierKey(1, "") << "1-MISC";
        QTest::newRow("line SUPPCOY, miscellaneous") << data::paymentLineSupplierKey(3, "") << "3-MISC";
        QTest::newRow("header FULLCODE") << data::paymentFullCode(1, acct) << "1-01-0123-0123456-00";
        // The link "1-2" goes into the key as it is, without the company number in front. With the
        // link "0" of the next row the company number takes its place, giving 1-610-1042-3.
        QTest::newRow("line SRCHCODE, department account")
            << data::paymentLineSearchCode("1-2", 1, "610", 1042, 3) << "1-2-610-1042-3";
        QTest::newRow("line SRCHCODE, company-level account")
            << data::paymentLineSearchCode("0", 1, "610", 1042, 3) << "1-610-1042-3";
        QTest::newRow("counterpart SRCHCODE")
            << data::paymentCounterpartSearchCode("1-3", "610", 1042, 3) << "1-3-610-1042-3";
        QTest::newRow("counterpart SPLITLINK") << data::paymentCounterpartSplitLink("1", "920", 1042) << "1-920-1042";
        QTest::newRow("BNKLINKNO") << data::paymentBankLinkNo("ANZ ", acct, 1042) << "ANZ-01-0123-0123456-00-1042";
    }
    void keys()
    {
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QCOMPARE(key, expected);
    }

    void paymentNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("type");
        QTest::addColumn<qint64>("number");  // 0: refused
        QTest::newRow("plain") << "1042" << int(PayType::Cheque) << qint64(1042);
        QTest::newRow("blanks around") << " 77 " << int(PayType::Electronic) << qint64(77);
        QTest::newRow("leading zeros") << "000123" << int(PayType::Cheque) << qint64(123);
        QTest::newRow("letters") << "12a" << int(PayType::Cheque) << qint64(0);
        QTest::newRow("decimal") << "12.5" << int(PayType::Cash) << qint64(0);
        QTest::newRow("negative") << "-5" << int(PayType::Electronic) << qint64(0);
        QTest::newRow("zero") << "0" << int(PayType::Electronic) << qint64(0);
        QTest::newRow("empty") << "" << int(PayType::Electronic) << qint64(0);
        // A cheque number may have ten digits, and 9999999999 no longer fits 32 bits, which is why
        // the numbers here are qint64. One more digit is refused.
        QTest::newRow("cheque of ten digits") << "9999999999" << int(PayType::Cheque) << qint64(9999999999LL);
        QTest::newRow("cheque of eleven digits") << "12345678901" << int(PayType::Cheque) << qint64(0);
        // The limit depends on the type: sixteen digits pass for an electronic payment where a
        // cheque stops at ten, and seventeen are refused for cash.
        QTest::newRow("reference of sixteen digits")
            << "1234567890123456" << int(PayType::Electronic) << qint64(1234567890123456LL);
        QTest::newRow("reference of seventeen digits") << "12345678901234567" << int(PayType::Cash) << qint64(0);
    }
    void paymentNumbers()
    {
        QFETCH(QString, text);
        QFETCH(int, type);
        QFETCH(qint64, number);
        // The type travels through the table as an int and is cast back here. A refusal comes back
        // as an empty optional, which value_or turns into the 0 of the table.
        const auto parsed = payments::parsePaymentNumber(text, PayType(type));
        QCOMPARE(parsed.value_or(0), number);
    }

    void newLineNumberIsAboveTheHighestInUse()
    {
        tvtest::AppDatabase app;
        paytest::seedCompany(app);
        paytest::SavedPayment p;
        p.number = 101;
        paytest::addPayment(app, p);
        const QString key = data::paymentKey(101, paytest::kAnzAcct, 1);
        const QString bankLinkNo = data::paymentBankLinkNo("ANZ", paytest::kAnzAcct, 101);
        // The payment has a header but no line yet, so numbering starts at 1.
        QCOMPARE(payments::nextPaymentLineNo(app.database(), 1, key, bankLinkNo), 1);

        // Lines 1 and 3 survive after line 2 was deleted: NUMLINES + 1 would give 3 again.
        paytest::addLine(app, p, 1, "610", 10.0);
        paytest::addLine(app, p, 3, "610", 30.0);
        QCOMPARE(payments::nextPaymentLineNo(app.database(), 1, key, bankLinkNo), 4);

        // A cash-journal row left behind by a line that is gone still holds its key.
        app.insert("LQACTTR", {{"COYCODE", "1"}, {"BNKLINKNO", bankLinkNo}, {"LINENO", 6}, {"REASON", "CHQ"}});
        // The highest number counts across both tables: 3 among the lines and 6 in the cash
        // journal give 7.
        QCOMPARE(payments::nextPaymentLineNo(app.database(), 1, key, bankLinkNo), 7);
        // Another payment's rows do not count.
        app.insert("LQCHQDET", {{"CHQBNKCOY", data::paymentKey(102, paytest::kAnzAcct, 1)}, {"LINENO", 9}});
        // The new row has the higher line number 9, but its key starts with 102 and not 101, so
        // the answer stays 7.
        QCOMPARE(payments::nextPaymentLineNo(app.database(), 1, key, bankLinkNo), 7);
    }
};

TV_TEST_CLASS(TestPaymentKeys)
#include "tst_keys.moc"
