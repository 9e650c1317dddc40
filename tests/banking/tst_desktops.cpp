// Several desktops posting to one bank account at once, each with a connection of its own (on
// the server engine: the way desktops on several machines share one set of books): no number
// goes to two rows, nothing is overwritten, and the account's balance equals its rows. A desktop
// that dies in the middle of a post leaves nothing of it behind.

#include "BankingFixture.h"
#include "TestMain.h"

#include "banking/BankAccounts.h"
#include "banking/BankEntry.h"
#include "platform/db/DataFiles.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <QProcess>
#include <QSet>
#include <QTest>
#include <QThread>

#include <atomic>
#include <csignal>

using banking::EntryType;
using namespace bankingtest;

namespace {

constexpr int kDesktops = 8;
constexpr int kPostsEach = 12;

struct DesktopRun {
    int posted = 0;
    int busy = 0;  // "Another desktop is saving; try again.": tried again, as a clerk would
    QStringList failures;
};

// One desktop: its own connection, each entry numbered from the account's counter and posted
// whole, deposits and withdrawals in turn.
void runDesktop(const QString &books, int desktop, DesktopRun &run)
{
    db::Database db = db::Database::open(books, db::Schema::application(), false);
    if (!db.isOpen()) {
        run.failures << db::Database::lastOpenError().toString();
        return;
    }
    db.setBusyTimeout(20000);
    for (int i = 0; i < kPostsEach; ++i) {
        for (int attempt = 0; attempt < 20; ++attempt) {
            QString why;
            const std::optional<qint64> refNo = banking::reserveNextRefNo(db, kAnzLink, &why);
            if (!refNo) {
                run.failures << QStringLiteral("no number: ") + why;
                return;
            }
            banking::BankEntry e;
            e.coyCode = 1;
            e.bankLink = kAnzLink;
            e.type = i % 2 ? EntryType::Withdrawal : EntryType::Deposit;
            e.date = QDate(2024, 5, 1).addDays(i);
            e.refNo = *refNo;
            e.amount = banking::signedAmount(e.type, 10.0 * desktop + i + 0.25);
            e.purpose = i % 2 ? QStringLiteral("400") : QStringLiteral("200");
            e.source = banking::defaultSource(e.type);
            e.narrative = QStringLiteral("Desktop %1 entry %2").arg(desktop).arg(i);
            const banking::PostResult r = banking::postBankEntry(db, e);
            if (r.ok) {
                ++run.posted;
                break;
            }
            if (r.message.contains(QStringLiteral("Another desktop is saving"))) {
                ++run.busy;
                continue;
            }
            run.failures << r.message;
            return;
        }
    }
}

double number(const db::Database &db, const QString &sql, const QVariantList &params = {})
{
    QVariantList row;
    bool found = false;
    db.selectRow(sql, params, row, found);
    return row.value(0).toDouble();
}

}  // namespace

class TestDesktops : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void eightDesktopsPostToOneAccountAtOnce()
    {
        tvtest::AppDatabase app;
        seedCompany(app);
        const qint64 lastRefNoBefore = lastRefNoOf(app, kAnzLink);
        const QString books = app.dataFolder();
        std::vector<DesktopRun> runs(kDesktops);
        std::vector<std::unique_ptr<QThread>> threads;
        for (int d = 0; d < kDesktops; ++d)
            threads.emplace_back(QThread::create([&, d] { runDesktop(books, d + 1, runs[size_t(d)]); }));
        for (auto &t : threads)
            t->start();
        for (auto &t : threads)
            QVERIFY(t->wait(240000));
        int posted = 0, retried = 0;
        for (const DesktopRun &r : runs) {
            QVERIFY2(r.failures.isEmpty(), qPrintable(r.failures.join(QLatin1Char('\n'))));
            posted += r.posted;
            retried += r.busy;
        }
        QCOMPARE(posted, kDesktops * kPostsEach);

        const db::Database db = app.database();
        // One number, one row; each entry's journal line is its own.
        QCOMPARE(app.count(QStringLiteral("LQBNKTR"), QStringLiteral("BANKLINK = ?"), {kAnzLink}), posted);
        QCOMPARE(int(number(db, QStringLiteral("SELECT COUNT(DISTINCT TRANNUM) FROM LQBNKTR WHERE BANKLINK = ?"), {kAnzLink})),
                 posted);
        QCOMPARE(app.count(QStringLiteral("LQACTTR")), posted);
        // A number is taken on its own when an entry starts: one tried again took a second.
        QCOMPARE(lastRefNoOf(app, kAnzLink), lastRefNoBefore + posted + retried);
        // Nothing overwritten: every desktop's every entry is there once, with its own amount.
        for (int d = 1; d <= kDesktops; ++d)
            for (int i = 0; i < kPostsEach; ++i) {
                const QList<QVariantMap> rows = app.rows(QStringLiteral("LQBNKTR"), QStringLiteral("REASON = ?"),
                                                         {QStringLiteral("Desktop %1 entry %2").arg(d).arg(i)});
                QCOMPARE(rows.size(), 1);
                QCOMPARE(rows.front().value(QStringLiteral("AMOUNT")).toDouble(),
                         banking::signedAmount(i % 2 ? EntryType::Withdrawal : EntryType::Deposit, 10.0 * d + i + 0.25));
            }
        double expected = 100.0;
        for (int d = 1; d <= kDesktops; ++d)
            for (int i = 0; i < kPostsEach; ++i)
                expected += banking::signedAmount(i % 2 ? EntryType::Withdrawal : EntryType::Deposit, 10.0 * d + i + 0.25);
        const double rows = number(db, QStringLiteral("SELECT SUM(AMOUNT) FROM LQBNKTR WHERE BANKLINK = ?"), {kAnzLink});
        QCOMPARE(balanceOf(app, kAnzLink), expected);
        QCOMPARE(100.0 + rows, expected);
    }

    // A desktop killed while it holds the books in a post: nothing of the post stays, and the
    // next desktop posts at once.
    void aDesktopKilledInAPostLeavesNothing()
    {
        tvtest::AppDatabase app;
        seedCompany(app);
        QProcess desktop;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TV_TEST_DESKTOP"), QStringLiteral("post-and-wait"));
        env.insert(QStringLiteral("TV_TEST_BOOKS"), db::booksLocation(app.dataFolder()));
        desktop.setProcessEnvironment(env);
        desktop.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        desktop.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(desktop.waitForStarted());
        QByteArray said;
        for (int i = 0; i < 600 && !said.contains("posting"); ++i) {
            desktop.waitForReadyRead(100);
            said += desktop.readAllStandardOutput();
        }
        QVERIFY2(said.contains("posting"), said.constData());
        ::kill(pid_t(desktop.processId()), SIGKILL);
        QVERIFY(desktop.waitForFinished(10000));

        app.database().setBusyTimeout(10000);
        banking::BankEntry e;
        e.coyCode = 1;
        e.bankLink = kAnzLink;
        e.type = EntryType::Deposit;
        e.date = QDate(2024, 5, 6);
        e.refNo = 900;
        e.amount = 5.0;
        e.purpose = QStringLiteral("200");
        e.source = banking::defaultSource(e.type);
        const banking::PostResult r = banking::postBankEntry(app.database(), e);
        QVERIFY2(r.ok, qPrintable(r.message));
        QCOMPARE(app.count(QStringLiteral("LQBNKTR")), 1);
        QCOMPARE(app.count(QStringLiteral("LQACTTR")), 1);
        QCOMPARE(balanceOf(app, kAnzLink), 105.0);
    }
};

// The killed desktop: it begins a post, writes the bank row, says so and waits to be killed.
static int postAndWait()
{
    db::Database db = db::Database::open(qEnvironmentVariable("TV_TEST_BOOKS"), db::Schema::application(), false);
    if (!db.isOpen())
        return 3;
    db::Transaction tx(db);
    if (!tx.isActive())
        return 4;
    if (!db.write(QStringLiteral("INSERT INTO LQBNKTR (COYCODE, BANKLINK, TRANNUM, AMOUNT) VALUES ('1', ?, 77, 999)"),
                  {kAnzLink})
        || !db.write(QStringLiteral("UPDATE LQBNKACT SET CURRBAL = CURRBAL + 999 WHERE BANKLINK = ?"), {kAnzLink}))
        return 5;
    std::printf("posting\n");
    std::fflush(stdout);
    QThread::sleep(600);
    return 0;
}

TV_TEST_CLASS(TestDesktops)
TV_TEST_DESKTOP(post-and-wait, postAndWait)
#include "tst_desktops.moc"
