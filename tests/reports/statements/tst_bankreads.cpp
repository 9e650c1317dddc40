// The bank balances the statements show read each bank account's transactions by the account
// and the dates, on a book without planner statistics: the period's part-months (and the kept
// months before it) of the company's accounts, never every transaction of the company.

#include "StatementFixture.h"
#include "StatementLog.h"
#include "TestMain.h"

#include "reports/FinancialFigures.h"

#include <QTest>

using stmtest::kFrom;
using stmtest::kTo;

class TestBankReads : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readByAccountAndDate()
    {
        stmtest::StatementFixture app;
        app.smallBook();
        const db::Database &db = app.database();
        // A period starting and ending inside months: both ends read transactions.
        const QDate from(2016, 4, 15), to(2017, 3, 20);
        const auto want = reports::bankBalances(db, 1, from, to, reports::BankBalanceRule::AsAt);
        QVERIFY(want);
        tvtest::StatementLog log(db);
        const auto got = reports::bankBalances(db, 1, from, to, reports::BankBalanceRule::TrialBalance);
        QVERIFY(got);
        QCOMPARE(got->size(), want->size());
        const QStringList statements = log.take();
        QCOMPARE(statements.size(), 1);
        const QStringList plan = tvtest::queryPlan(db, statements.front());
        const QString all = plan.join(QLatin1String(" | "));
        int transactionReads = 0;
        for (const QString &step : plan) {
            QVERIFY2(!step.startsWith(QLatin1String("SCAN T")) && !step.startsWith(QLatin1String("SCAN LQBNKTR")), qPrintable(all));
            if (step.contains(QLatin1String("LQBNKTR_"))) {
                ++transactionReads;
                // The server's planner picks its own way on a test book's empty tables (see
                // tvtest::usesTag): there the read only has to go through the index.
                if (!db.isServer())
                    QVERIFY2(step.contains(QLatin1String("BANKACCT=? AND TRANDATE>")), qPrintable(all));
            }
        }
        QVERIFY2(transactionReads >= 2, qPrintable(all));
    }
};

TV_TEST_CLASS(TestBankReads)

#include "tst_bankreads.moc"
