// What the customer operations window decides without its widgets: the billing summary of a
// customer's rows, "fully paid" by the one owing rule, the figures' text, the finders of its
// search boxes, stepping through the company's customers and keeping the address the e-mail
// sender hands back.

#include "CustomerFixture.h"
#include "TestMain.h"

#include "customers/CustomerOperations.h"

#include "platform/db/PagedQuery.h"

#include <QTest>

using tvtest::CustomerFixture;

namespace {

// A customer's rows, each as "TABLE field=value field=value", under the key BILLED-1 unless a
// CLIENTCOY is named.
void addRows(CustomerFixture &app, const QStringList &rows)
{
    // Splitting at spaces means a value cannot contain one. "LQNOTES CRDR=CR CRDRAMOUNT=20"
    // becomes an LQNOTES row with the text CR and the number 20, plus the three default key
    // fields.
    for (const QString &row : rows) {
        const QStringList parts = row.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        tvtest::FieldValues values{{"COYCODE", "1"}, {"CLICODE", "BILLED"}, {"CLIENTCOY", "BILLED-1"}};
        for (const QString &pair : parts.mid(1)) {
            const QString field = pair.section(QLatin1Char('='), 0, 0);
            // Takes all that follows the first equals sign. "CLIENTCOY=" gives an empty value,
            // which does not convert to a number and so is stored as empty text.
            const QString value = pair.section(QLatin1Char('='), 1);
            bool number = false;
            const double amount = value.toDouble(&number);
            // Removes the default before adding the row's own value, so that each field appears
            // once in the insert.
            values.removeIf([&](const auto &v) { return v.first == field; });
            values.append({field, number ? QVariant(amount) : QVariant(value)});
        }
        app.insert(parts.first(), values);
    }
}

}  // namespace

// The rules are called as plain functions on a database or on numbers, with no window shown. Tests
// that read the database create their own CustomerFixture, so added rows do not leak into other
// cases.
class TestOperationRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void billingSummary_data()
    {
        QTest::addColumn<QStringList>("rows");
        // invoiced, paid, written off, balance, credits, debits, refunds
        QTest::addColumn<QList<double>>("figures");
        // BILLED starts with an invoice of 115 and a write-off of 5.
        QTest::newRow("the fixture's invoice and write-off") << QStringList{}
                                                             << QList<double>{115, 0, 5, 110, 0, 0, 0};
        // 60 and 15 count as paid, with or without a payment method. The 25 marked CRDD redeems a
        // credit, so counting it would take the same money off twice. The balance is 115 - 75 - 5
        // = 35.
        QTest::newRow("receipts, a credit redemption listed but not counted")
            << QStringList{"TRANJOU PAYEE=C AMOUNT=60 PAYMETHOD=CHQ", "TRANJOU PAYEE=C AMOUNT=15",
                           "TRANJOU PAYEE=C AMOUNT=25 PAYMETHOD=CRDD"}
            << QList<double>{115, 75, 5, 35, 0, 0, 0};
        QTest::newRow("a supplier refund under the same key is not the customer's")
            << QStringList{"TRANJOU PAYEE=S AMOUNT=40", "TRANJOU PAYEE=C AMOUNT=10"}
            << QList<double>{115, 10, 5, 100, 0, 0, 0};
        QTest::newRow("another company's customer of the same code")
            << QStringList{"TRANJOU COYCODE=2 CLIENTCOY=BILLED-2 PAYEE=C AMOUNT=99",
                           "DEBTORS COYCODE=2 CLIENTCOY=BILLED-2 AMOUNT=500"}
            << QList<double>{115, 0, 5, 110, 0, 0, 0};
        // The credits are 20 + 2.5 and the debit is 7, giving 115 - 5 - 22.5 + 7 = 94.5. The last
        // note names BILLED as a supplier and has no customer key, so its 50 is left out.
        QTest::newRow("credit and debit notes, and a supplier's note")
            << QStringList{"LQNOTES CRDR=CR CRDRAMOUNT=20", "LQNOTES CRDR=CR CRDRAMOUNT=2.5",
                           "LQNOTES CRDR=DR CRDRAMOUNT=7", "LQNOTES CLIENTCOY= SUPPCODE=BILLED CRDR=CR CRDRAMOUNT=50"}
            << QList<double>{115, 0, 5, 94.5, 22.5, 7, 0};
        // 115 + 30.10 = 145.10 invoiced, less 0.05 paid, 5 written off and 4.05 refunded, leaves
        // 136.
        QTest::newRow("refunds come off the balance with the receipts")
            << QStringList{"DEBTORS INVOICENO=1002 AMOUNT=30.10 REFUND=4.05", "TRANJOU PAYEE=C AMOUNT=0.05"}
            << QList<double>{145.10, 0.05, 5, 136, 0, 0, 4.05};
        QTest::newRow("more received than billed") << QStringList{"TRANJOU PAYEE=C AMOUNT=200"}
                                                   << QList<double>{115, 200, 5, -90, 0, 0, 0};
    }

    void billingSummary()
    {
        QFETCH(QStringList, rows);
        QFETCH(QList<double>, figures);
        CustomerFixture app;
        addRows(app, rows);
        const std::optional<customers::BillingSummary> s = customers::billingSummary(app.database(), QStringLiteral("BILLED-1"));
        // The summary is optional, so it is checked before the next line reads through it.
        QVERIFY(s);
        const QList<double> got{s->invoiced, s->paid, s->writtenOff, s->balance(), s->credits, s->debits, s->refunds};
        // Sums such as 115 + 30.10 are not exact in binary. A fixed tolerance is used because Qt's
        // fuzzy comparison is relative and fails when one side is 0, which many of these figures
        // are.
        for (qsizetype i = 0; i < figures.size(); ++i)
            QVERIFY2(qAbs(got.at(i) - figures.at(i)) < 0.0001,
                     qPrintable(QStringLiteral("figure %1: %2, expected %3").arg(i).arg(got.at(i)).arg(figures.at(i))));
    }

    void fullyPaid_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("totDebit");
        QTest::addColumn<double>("amtPaid");
        QTest::addColumn<double>("totCredit");
        QTest::addColumn<double>("wrOff");
        QTest::addColumn<double>("refund");
        QTest::addColumn<bool>("paid");
        QTest::newRow("paid") << 100.0 << 0.0 << 100.0 << 0.0 << 0.0 << 0.0 << true;
        QTest::newRow("part paid") << 100.0 << 0.0 << 60.0 << 0.0 << 0.0 << 0.0 << false;
        QTest::newRow("settled by a credit note") << 100.0 << 0.0 << 60.0 << 40.0 << 0.0 << 0.0 << true;
        // A debit note adds to what is owed: 100 + 15 - 100 leaves 15. The next row pays 115 and
        // is settled.
        QTest::newRow("a debit note owing") << 100.0 << 15.0 << 100.0 << 0.0 << 0.0 << 0.0 << false;
        QTest::newRow("a debit note paid too") << 100.0 << 15.0 << 115.0 << 0.0 << 0.0 << 0.0 << true;
        QTest::newRow("written off") << 100.0 << 0.0 << 0.0 << 0.0 << 100.0 << 0.0 << true;
        QTest::newRow("part written off") << 100.0 << 0.0 << 50.0 << 0.0 << 25.0 << 0.0 << false;
        QTest::newRow("overpaid") << 100.0 << 0.0 << 120.0 << 0.0 << 0.0 << 0.0 << true;
        // In binary 0.1 + 0.2 is not exactly 0.3. The remainder is far below a cent and must not
        // leave the invoice looking unpaid or owing.
        QTest::newRow("a binary remainder is no cent") << 0.3 << 0.0 << 0.1 << 0.2 << 0.0 << 0.0 << true;
        QTest::newRow("nothing billed") << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << true;
    }

    void fullyPaid()
    {
        QFETCH(double, amount);
        QFETCH(double, totDebit);
        QFETCH(double, amtPaid);
        QFETCH(double, totCredit);
        QFETCH(double, wrOff);
        QFETCH(double, refund);
        QFETCH(bool, paid);
        // The values are given by position, in the order amount, debit, paid, credit, write-off,
        // refund. All are doubles, so the compiler would not notice two of them swapped.
        QCOMPARE(customers::fullyPaid({amount, totDebit, amtPaid, totCredit, wrOff, refund}), paid);
    }

    void figureText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << "$0.00";
        QTest::newRow("cents") << 97.5 << "$97.50";
        QTest::newRow("thousands") << 1234567.891 << "$1,234,567.89";
        QTest::newRow("negative") << -50.0 << "-$50.00";
        // The double nearest to 2.675 is slightly below it, so rounding the binary value directly
        // would give 2.67. The expected 2.68 requires rounding by the decimal value.
        QTest::newRow("half a cent rounds away from zero") << -2.675 << "-$2.68";
        // The sign is decided after rounding: -0.004 becomes zero and must not appear as -$0.00.
        QTest::newRow("less than half a cent is no sign") << -0.004 << "$0.00";
    }

    void figureText()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(customers::summaryFigureText(value), text);
    }

    void findersAndStepping()
    {
        CustomerFixture app;
        const db::Database &db = app.database();
        // In the order the customers were added, in any case, the text anywhere in the column.
        QCOMPARE(customers::firstCodeContaining(db, 1, QStringLiteral("a")), std::optional<QString>("PAID"));
        QCOMPARE(customers::firstCodeContaining(db, 1, QStringLiteral(" le ")), std::optional<QString>("BILLED"));
        QCOMPARE(customers::firstCodeContaining(db, 1, QStringLiteral("%")), std::nullopt);
        QCOMPARE(customers::firstCodeContaining(db, 1, QString()), std::optional<QString>("SMITH"));
        QCOMPARE(customers::firstCodeContaining(db, 2, QStringLiteral("b")), std::nullopt);
        QCOMPARE(customers::firstCodeByLastName(db, 1, QStringLiteral("o")), std::optional<QString>("BROWN"));
        QCOMPARE(customers::firstCodeByLastName(db, 1, QStringLiteral("ltd")), std::optional<QString>("ACME"));
        QCOMPARE(customers::firstCodeByLastName(db, 2, QStringLiteral("smith")), std::optional<QString>("SMITH"));

        db::PagedQuery list(db);
        QVERIFY(customers::readOperationsList(list, 1));
        QStringList codes;
        for (int r = 0; r < list.recordCount(); ++r)
            codes << list.valueAt(r, QStringLiteral("CLICODE")).toString();
        QCOMPARE(codes, (QStringList{"SMITH", "BROWN", "PAID", "BILLED", "JOBS", "ACME", "NOADDR"}));
        const qint64 jobs = list.valueAt(4, QStringLiteral("RECNO")).toLongLong();
        // The record number is looked up in the list and the list moves to its row, here row 4 for
        // JOBS. Stepping relies on the position changing on success alone.
        QVERIFY(customers::moveToRecord(list, jobs));
        QCOMPARE(list.position(), 4);
        // Company 2's SMITH is not in this list: the list stays where it is.
        const qint64 otherSmith = customers::findCustomer(db, QStringLiteral("SMITH-2"))->recNo;
        QVERIFY(otherSmith > 0);
        QVERIFY(!customers::moveToRecord(list, otherSmith));
        QCOMPARE(list.position(), 4);
    }

    void keepsTheAddressOnTheCustomersOwnRow()
    {
        CustomerFixture app;
        // Both companies have a customer SMITH. Giving company 2's a known address first shows
        // that the save replaces it and leaves SMITH-1 alone, so the match must be on the full key
        // and not on the code.
        app.update(QStringLiteral("CLIWIP"), QStringLiteral("CLIENTCOY = ?"), {"SMITH-2"}, {{"EMAILID", "mary@second.example"}});
        const db::Database &db = app.database();
        QVERIFY(customers::keepEmailAddress(db, QStringLiteral("SMITH-2"), QStringLiteral(" mary@new.example ")));
        QCOMPARE(app.value(QStringLiteral("CLIWIP"), QStringLiteral("EMAILID"), QStringLiteral("CLIENTCOY = ?"), {"SMITH-2"}),
                 QVariant("mary@new.example"));
        QCOMPARE(app.value(QStringLiteral("CLIWIP"), QStringLiteral("EMAILID"), QStringLiteral("CLIENTCOY = ?"), {"SMITH-1"}),
                 QVariant("john@smith.example"));
        // A customer without its address row gets one; a key of no customer is refused.
        QVERIFY(customers::keepEmailAddress(db, QStringLiteral("NOADDR-1"), QStringLiteral("no@address.example")));
        // NOADDR had no CLIWIP row, so one is created, and its CLICODE must be filled with the
        // customer's code, not with the key NOADDR-1.
        QCOMPARE(app.rows(QStringLiteral("CLIWIP"), QStringLiteral("CLIENTCOY = ?"), {"NOADDR-1"}).size(), 1);
        QCOMPARE(app.value(QStringLiteral("CLIWIP"), QStringLiteral("CLICODE"), QStringLiteral("CLIENTCOY = ?"), {"NOADDR-1"}),
                 QVariant("NOADDR"));
        // An unknown key must not create an address row that belongs to nobody, so the customer is
        // looked for before anything is inserted.
        const customers::Outcome none = customers::keepEmailAddress(db, QStringLiteral("GHOST-1"), QStringLiteral("x@y.z"));
        QVERIFY(!none);
        QCOMPARE(none.message, customers::notFoundMessage());
        QCOMPARE(app.count(QStringLiteral("CLIWIP"), QStringLiteral("CLIENTCOY = ?"), {"GHOST-1"}), 0);
    }
};

TV_TEST_CLASS(TestOperationRules)

#include "tst_operationrules.moc"
