// What a save costs on the server, counted in exchanges with it (Database::roundTrips): a
// deposit and a payment line each read what their checks need once, inside the unit that
// posts, and post the balance through the account row they read. A count, not a time: on a
// shared office network each exchange is the wait a user feels. SQLite has no exchanges (the
// count is 0), so the counts are checked on the server only; what the saves store is checked
// on both engines.

#include "Desktops.h"
#include "LineFixture.h"
#include "ServerBooks.h"
#include "TestMain.h"

#include "banking/BankEntry.h"
#include "payments/PaymentLinePosting.h"
#include "platform/money/Money.h"

#include <QTest>

using linetest::OpenPaymentOver;
using paytest::kAnzLink;

namespace {

banking::BankEntry deposit(qint64 refNo, double amount)
{
    banking::BankEntry e;
    e.coyCode = 1;
    e.bankLink = kAnzLink;
    e.type = banking::EntryType::Deposit;
    e.date = QDate(2024, 5, 6);
    e.refNo = refNo;
    e.amount = amount;
    e.purpose = QStringLiteral("410");
    e.source = QStringLiteral("Misc");
    e.narrative = QStringLiteral("Takings ") + QString::number(refNo);
    return e;
}

payments::LineEntry line(double amount)
{
    payments::LineEntry e;
    e.acctCode = QStringLiteral("620");
    e.amount = amount;
    e.narrative = QStringLiteral("Bank fees");
    return e;
}

paytest::SavedPayment cheque(qint64 number)
{
    paytest::SavedPayment p;
    p.number = number;
    return p;
}

// The exchanges `work` takes; a first run of the same work before it prepares its statements,
// as a desktop's earlier saves have.
template <typename Work>
int roundTrips(const db::Database &db, Work &&work)
{
    const quint64 before = db.roundTrips();
    work();
    return int(db.roundTrips() - before);
}

}  // namespace

class TestSaveTrips : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aDepositTakesAHandfulOfRoundTrips()
    {
        tvtest::AppDatabase app;
        linetest::seedLines(app);
        const db::Database db = app.database();
        const double before = linetest::balanceOf(app, kAnzLink);
        // The window reads the company's GST settings when it opens, not at each save.
        const data::CompanyGst gst = data::readCompanyGst(db, 1);
        banking::BankEntry first = deposit(21, 40.10);
        first.companyGst = gst;
        QVERIFY(banking::postBankEntry(db, first).ok);
        banking::BankEntry second = deposit(22, 59.95);
        second.companyGst = gst;
        banking::PostResult posted;
        const int trips = roundTrips(db, [&] { posted = banking::postBankEntry(db, second); });
        QVERIFY2(posted.ok, qPrintable(posted.message));
        if (tvtest::onServer())
            QCOMPARE(trips, kDepositTrips);
        else
            QCOMPARE(trips, 0);

        // What it stored, to the cent.
        QCOMPARE(linetest::balanceOf(app, kAnzLink), money::roundCents(before + 40.10 + 59.95));
        const QList<QVariantMap> rows = app.rows("LQBNKTR", "TRANNUM = ?", {22});
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.front().value("AMOUNT").toDouble(), 59.95);
        QCOMPARE(rows.front().value("TRANTYPE").toString(), QStringLiteral("DEP"));
        const QList<QVariantMap> ledger = app.rows("LQACTTR", "TRANNUM = ? AND REASON = 'DEP'", {22});
        QCOMPARE(ledger.size(), 1);
        QCOMPARE(ledger.front().value("AMOUNT").toDouble(), 59.95);
        QCOMPARE(ledger.front().value("ACCTCODE").toString().trimmed(), QStringLiteral("410"));
        QCOMPARE(ledger.front().value("GSTAMT").toDouble(), 7.82);  // 59.95 * 3 / 23
    }

    void aPaymentLineTakesAHandfulOfRoundTrips()
    {
        tvtest::AppDatabase app;
        linetest::seedLines(app);
        const db::Database db = app.database();
        const double before = linetest::balanceOf(app, kAnzLink);
        paytest::addPayment(app, cheque(104));
        paytest::addPayment(app, cheque(105));
        OpenPaymentOver first(app, cheque(104));
        OpenPaymentOver second(app, cheque(105));
        QStringList asked;
        const payments::AskQuestion ask = [&](const QString &q, int) {
            asked << q;
            return true;
        };
        QVERIFY(payments::savePaymentLine(db, first.payment, line(12.34), ask).ok);
        payments::Outcome saved;
        const int trips = roundTrips(db, [&] { saved = payments::savePaymentLine(db, second.payment, line(87.66), ask); });
        QVERIFY2(saved.ok, qPrintable(saved.message + saved.error.toString()));
        QVERIFY2(asked.isEmpty(), qPrintable(asked.join(" / ")));
        if (tvtest::onServer())
            QCOMPARE(trips, kLineTrips);
        else
            QCOMPARE(trips, 0);

        // What it stored, to the cent.
        QCOMPARE(linetest::balanceOf(app, kAnzLink), money::roundCents(before - 12.34 - 87.66));
        QCOMPARE(second.payment.totalAmount, 87.66);
        const QVariantMap header = app.rows("LQCHHDR", "TRANNUM = ?", {105}).value(0);
        QCOMPARE(header.value("AMOUNT").toDouble(), 87.66);
        QCOMPARE(header.value("NUMLINES").toInt(), 1);
        const QList<QVariantMap> lines = app.rows("LQCHQDET", "CHEQUENO = ?", {QStringLiteral("105")});
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines.front().value("TOT_AMT").toDouble(), 87.66);
        const QList<QVariantMap> bank = app.rows("LQBNKTR", "TRANNUM = ?", {105});
        QCOMPARE(bank.size(), 1);
        QCOMPARE(bank.front().value("AMOUNT").toDouble(), -87.66);
        const QList<QVariantMap> ledger = app.rows("LQACTTR", "TRANNUM = ? AND REASON = 'CHQ'", {105});
        QCOMPARE(ledger.size(), 1);
        QCOMPARE(ledger.front().value("AMOUNT").toDouble(), 87.66);
    }

    // A question is asked with no unit open: another desktop saves while it is on the screen,
    // and the save that was asked about then starts from what that desktop stored.
    void anotherDesktopSavesWhileAQuestionIsAsked()
    {
        tvtest::AppDatabase app;
        linetest::seedLines(app);
        app.update("LQBNKACT", "BANKLINK = ?", {kAnzLink}, {{"CURRBAL", 0.0}});
        paytest::addPayment(app, cheque(104));
        OpenPaymentOver open(app, cheque(104));
        const db::Database other = tvtest::otherDesktop(app);
        QStringList asked;
        banking::PostResult meanwhile;
        const payments::AskQuestion ask = [&](const QString &q, int) {
            asked << q;
            if (asked.size() == 1)
                meanwhile = banking::postBankEntry(other, deposit(31, 500.00));
            return true;
        };
        const payments::Outcome saved = payments::savePaymentLine(app.database(), open.payment, line(100.00), ask);
        QVERIFY2(meanwhile.ok, qPrintable(meanwhile.message));
        QVERIFY2(saved.ok, qPrintable(saved.message + saved.error.toString()));
        QCOMPARE(asked.size(), 1);  // the overdraft question; with the deposit in, none is left
        QCOMPARE(linetest::balanceOf(app, kAnzLink), 400.00);
        QCOMPARE(app.rows("LQCHHDR", "TRANNUM = ?", {104}).value(0).value("AMOUNT").toDouble(), 100.00);
        QCOMPARE(app.count("LQCHQDET"), 1);
    }

private:
    static constexpr int kDepositTrips = 8;
    static constexpr int kLineTrips = 15;
};

TV_TEST_CLASS(TestSaveTrips)
#include "tst_savetrips.moc"
