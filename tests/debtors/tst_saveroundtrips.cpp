// What a receipt save and an invoice's debtor row refresh exchange with a server: a handful of
// round trips (each a wait on an office network), the amounts they add in place stored to the
// cent as a read, a sum and a write stored them.

#include "DebtorFixture.h"
#include "TestMain.h"

#include "data/InvoiceKeys.h"
#include "debtors/ReceiptPosting.h"
#include "invoicing/InvoicePosting.h"
#include "platform/db/Database.h"
#include "platform/money/Money.h"

#include <QTest>

#include <utility>

using namespace debtors;
using tvtest::DebtorFixture;

namespace {

// Receipts in cents, without GST (account 300 carries none).
ReceiptInput payment(const QString &invoiceNo, qint64 cents)
{
    ReceiptInput in;
    in.payerCode = QStringLiteral("SMITH");
    in.invoiceNo = invoiceNo;
    in.acctCode = QStringLiteral("300");
    in.date = QDate(2024, 7, 14);
    in.amount = double(cents) / 100.0;
    in.payMethod = QStringLiteral("CHQ");
    return in;
}

// The stored figure is the double nearest to the whole number of cents, exactly.
double exactCents(qint64 cents) { return double(cents) / 100.0; }

// The most round trips a save may take on the server (a begin and a commit included); a job's
// receipt adds to the job's paid to date too.
constexpr quint64 kReceiptTrips = 11;
constexpr quint64 kRefreshTrips = 9;

}  // namespace

class TestSaveRoundTrips : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void receiptsAddInPlace_data()
    {
        QTest::addColumn<QString>("invoiceNo");
        QTest::addColumn<QList<qint64>>("receipts");
        QTest::addColumn<double>("storedPaid");
        // SMITH's 1005 is 230.00 unpaid; 1009 is 115.00 for the job SMITH-1. The first receipt of
        // each case prepares the statements (one round trip each, once per connection); the
        // others are counted.
        QTest::newRow("part payments that sum off the cent in binary") << QStringLiteral("1005") << QList<qint64>{10, 20, 7} << 0.0;
        QTest::newRow("thirds that pay the invoice off") << QStringLiteral("1005") << QList<qint64>{7667, 7667, 7666} << 0.0;
        QTest::newRow("an overpayment") << QStringLiteral("1005") << QList<qint64>{100, 25001} << 0.0;
        QTest::newRow("a reversal after a payment") << QStringLiteral("1005") << QList<qint64>{10033, -3} << 0.0;
        QTest::newRow("a job invoice paid off") << QStringLiteral("1009") << QList<qint64>{1, 11499} << 0.0;
        // Paid figures another writer left off the cent: each sum is rounded to the cent, half
        // away from zero on the decimal the figure stands for (1.005 is 1.01).
        QTest::newRow("a paid figure off the cent") << QStringLiteral("1005") << QList<qint64>{100, 100} << 0.005;
        QTest::newRow("a paid figure at a half cent") << QStringLiteral("1005") << QList<qint64>{1, 200, 1} << 1.115;
    }
    void receiptsAddInPlace()
    {
        QFETCH(QString, invoiceNo);
        QFETCH(QList<qint64>, receipts);
        QFETCH(double, storedPaid);
        DebtorFixture app;
        if (storedPaid != 0.0) {
            QCOMPARE(app.update(QStringLiteral("DEBTORS"), QStringLiteral("INVOICENO = ?"), {invoiceNo.toInt()},
                                {{"AMTPAID", storedPaid}}),
                     1);
            QCOMPARE(app.update(QStringLiteral("CLILEDG"), QStringLiteral("CLICODE = ?"), {QStringLiteral("SMITH")},
                                {{"YTDPAID", storedPaid}}),
                     1);
        }
        // What reading the figure, adding the receipt and writing the sum rounded to the cent stores.
        double paid = storedPaid;
        const bool job = invoiceNo == QLatin1String("1009");
        qint64 total = 0;
        bool counted = false;
        for (qint64 cents : receipts) {
            ReceiptInput in = payment(invoiceNo, cents);
            if (job) {
                in.jobNo = QStringLiteral("SMITH-1");
                in.jobLink = QStringLiteral("SMITH-1-1");
            }
            const quint64 before = app.database().roundTrips();
            const Outcome saved = saveReceipt(app.database(), 1, 0, in, EditNumbering::Renumber);
            const quint64 trips = app.database().roundTrips() - before;
            QVERIFY2(saved.ok, qPrintable(saved.text()));
            total += cents;
            paid = money::roundCents(paid + double(cents) / 100.0);
            if (std::exchange(counted, true) && (before > 0 || trips > 0)) {
                qInfo("a receipt save: %llu round trips", static_cast<unsigned long long>(trips));
                QVERIFY2(trips <= kReceiptTrips + (job ? 1 : 0), qPrintable(QString::number(trips)));
            }
            QCOMPARE(app.amtPaid(invoiceNo.toInt()), paid);
            QCOMPARE(app.ledgerPaid(QStringLiteral("SMITH")), paid);
            if (storedPaid == 0.0)
                QCOMPARE(paid, exactCents(total));
            if (job)
                QCOMPARE(app.jobPaid(QStringLiteral("SMITH-1")), exactCents(total));
        }
        QCOMPARE(app.payRef(QStringLiteral("SMITH")), 41 + receipts.size());
    }

    void debtorRowRefreshWritesTheLedgerOnce()
    {
        DebtorFixture app;
        const db::Database &db = app.database();
        const QString key = data::invoiceKey(QStringLiteral("1005"), QStringLiteral("SMITH"), 1);
        // The first refreshes prepare the statements (the first ledger write sets CURRDUE too);
        // the last is counted.
        quint64 trips = 0;
        for (double amount : {250.0, 255.0, 260.01}) {
            QCOMPARE(app.update(QStringLiteral("LQINVOICE"), QStringLiteral("INVOICENO = ?"), {QStringLiteral("1005")},
                                {{"INVAMOUNT", amount}}),
                     1);
            const quint64 before = db.roundTrips();
            const data::Outcome refreshed = invoicing::refreshDebtorRow(db, 1, key);
            trips = db.roundTrips() - before;
            QVERIFY2(refreshed.ok, qPrintable(refreshed.text()));
        }
        QCOMPARE(app.value(QStringLiteral("DEBTORS"), QStringLiteral("AMOUNT"), QStringLiteral("INVOICENO = ?"), {1005}).toDouble(),
                 exactCents(26001));
        // Billed to date moved by the change of the amount; the amount due is the newest invoice's
        // (1009, 115.00), both in the one write of the ledger row.
        QCOMPARE(money::cents(app.value(QStringLiteral("CLILEDG"), QStringLiteral("YTDBILLED"), QStringLiteral("CLICODE = ?"),
                                        {QStringLiteral("SMITH")}).toDouble()),
                 qint64(3001));
        QCOMPARE(app.value(QStringLiteral("CLILEDG"), QStringLiteral("CURRDUE"), QStringLiteral("CLICODE = ?"),
                           {QStringLiteral("SMITH")}).toDouble(),
                 115.0);
        if (trips == 0)
            QSKIP("SQLite exchanges nothing over a network: no round trips to count.");
        qInfo("a debtor row refresh: %llu round trips", static_cast<unsigned long long>(trips));
        QVERIFY2(trips <= kRefreshTrips, qPrintable(QString::number(trips)));
    }
};

TV_TEST_CLASS(TestSaveRoundTrips)
#include "tst_saveroundtrips.moc"
