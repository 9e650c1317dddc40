// The frequent reads of the two line dialogs, the deposit details and the receipts to deposit use
// the tags declared for them: opening the pool with its total and the number of a new line,
// selecting a line into a bank transaction, the lines of one transaction with their total, and
// the undeposited receipts with their total. None walks a company's cash journal or receipts, and
// none sorts them.

#include "PoolFixture.h"
#include "StatementLog.h"
#include "TestMain.h"

#include "payments/CashLines.h"
#include "payments/DepositLines.h"
#include "payments/ReceiptDeposits.h"
#include "platform/db/PagedQuery.h"

#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <functional>

using pooltest::PoolFixture;

namespace {

// Runs each frequent read against a small seeded database, logs the statements it sends and asks
// the engine for the plan of every SELECT on the case's table. A case gives the table, the indexes
// that must be used and the action to run; the data function hands its position to the test. The
// test seeds the rows, keeps the log open only around the action, and then fails on a scan, a sort
// or a missing index. The totals expected inside the actions depend on that seed, so the two have
// to change together.
struct PlanCase {
    const char *name;
    const char *table;
    QStringList indexes;
    std::function<void(PoolFixture &)> action;
};

// Goes to the last row as well as opening the list, so that the statements behind that step are
// logged and checked too. A failed QVERIFY marks the test as failed but returns only from this
// helper.
void openList(db::PagedQuery &list)
{
    QVERIFY(list.open());
    list.last();
    QVERIFY(list.recordCount() > 0);
    QVERIFY(list.value(QStringLiteral("RECNO")).toLongLong() > 0);
}

// Built on the first call and kept, so the references handed out stay valid while a test uses
// them. An empty index list leaves only the scan and sort checks in force.
const QList<PlanCase> &cases()
{
    static const QList<PlanCase> all{
        {"pool page", "LQACTTR", {"LQACTTR_COYBNKLINK"},
         [](PoolFixture &app) {
             db::PagedQuery list(app.database());
             payments::readPool(list, 1);
             openList(list);
         }},
        {"pool total", "LQACTTR", {"LQACTTR_COYBNKLINK"},
         [](PoolFixture &app) { QCOMPARE(payments::poolTotal(app.database(), 1), 70.0); }},
        {"new line's number", "LQACTTR", {"LQACTTR_COYRSNLINE"},
         [](PoolFixture &app) { QVERIFY(payments::nextPoolLineNo(app.database(), 1) > 2); }},
        {"select", "LQACTTR", {},
         [](PoolFixture &app) {
             // The condition on BNKLINKNO keeps the lookup to the pool; a line number alone could
             // also fit a line that is already banked.
             const qint64 recNo = app.recNoOf(QStringLiteral("LQACTTR"), QStringLiteral("LINENO = 1 AND BNKLINKNO = '0-0-0'"));
             const payments::PoolLink link{501, paytest::kAnzAcct, pooltest::depositBankLinkNo(501),
                                           pooltest::depositJournalLink(501)};
             QVERIFY(payments::linkPoolLine(app.database(), 1, recNo, link).ok);
         }},
        {"deposit lines", "LQACTTR", {"LQACTTR_BNKTRNLNK"},
         [](PoolFixture &app) {
             db::PagedQuery list(app.database());
             payments::readDepositLines(list, 1, pooltest::depositTranLink(40));
             openList(list);
             QCOMPARE(payments::depositLinesTotal(app.database(), 1, pooltest::depositTranLink(40)), 70.0);
         }},
        {"deposit's bank row", "LQBNKTR", {"LQBNKTR_BNKTRNLNK"},
         [](PoolFixture &app) { QVERIFY(payments::findDepositRow(app.database(), 1, pooltest::depositTranLink(40)) > 0); }},
        {"undeposited receipts", "TRANJOU", {"TRANJOU_COYBANKLNK"},
         [](PoolFixture &app) {
             db::PagedQuery list(app.database());
             payments::readUndepositedReceipts(list, 1);
             openList(list);
             QCOMPARE(payments::undepositedTotal(app.database(), 1), 80.0);
         }},
    };
    return all;
}

}  // namespace

class TestDepositPlans : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void frequentReadsUseTheirTags_data()
    {
        // Only the position goes into Qt's test table, which keeps PlanCase and its std::function
        // out of it.
        QTest::addColumn<int>("index");
        for (int i = 0; i < cases().size(); ++i)
            QTest::newRow(cases()[i].name) << i;
    }

    void frequentReadsUseTheirTags()
    {
        QFETCH(int, index);
        const PlanCase &c = cases()[index];
        PoolFixture app;
        app.addPoolLine(QStringLiteral("200"), 100.0, 1, {{"TRANTYPE", "I"}});
        app.addPoolLine(QStringLiteral("620"), 30.0, 2);
        app.addDeposit(40, 70.0);
        app.addBankedLine(40, QStringLiteral("200"), 100.0, QStringLiteral("I"));
        app.addBankedLine(40, QStringLiteral("610"), 30.0, QStringLiteral("E"));
        app.addReceipt(QStringLiteral("1005"), 50.0, 6.52, 5);
        app.addReceipt(QStringLiteral("1009"), 30.0, 0.0, 6);
        QStringList statements;
        {
            // The log lives only for the action, so neither the seeding above nor the plan queries
            // below end up among the statements.
            tvtest::StatementLog log(app.database());
            c.action(app);
            statements = log.take();
        }
        // The word boundaries keep index names out: an underscore counts as a word character, so
        // LQACTTR does not match inside LQACTTR_COYBNKLINK.
        const QRegularExpression onTable(QStringLiteral("\\b%1\\b").arg(QLatin1String(c.table)));
        QStringList used;
        QList<QStringList> plans;
        int checked = 0;
        for (const QString &sql : statements) {
            // Writes are left out, such as the update that links a pool line; only reads are held
            // to the plan rules.
            if (!onTable.match(sql).hasMatch() || !sql.startsWith(QLatin1String("SELECT")))
                continue;
            ++checked;
            const QStringList plan = tvtest::queryPlan(app.database(), sql);
            const QString why = sql + QStringLiteral("\n  ") + plan.join(QStringLiteral("\n  "));
            for (const QString &line : plan) {
                // SQLite starts a plan line with SCAN when it walks a whole table or index, and
                // with SEARCH when it seeks into one.
                QVERIFY2(!line.startsWith(QLatin1String("SCAN ")), qPrintable(QStringLiteral("scans: ") + why));
                // A temporary B-tree in the plan means that the rows are sorted or grouped after
                // reading instead of coming out of an index in order.
                QVERIFY2(!line.contains(QLatin1String("TEMP B-TREE")), qPrintable(QStringLiteral("sorts: ") + why));
            }
            used << plan;
            // The plans are also kept one by one, since usesTag judges a whole plan; the flat list
            // only feeds the failure message.
            plans << plan;
        }
        // Without this check an action that sent no matching SELECT would skip the loop and pass
        // unnoticed.
        QVERIFY2(checked > 0, "the action ran no read on the table");
        // One statement using the index is enough, because an action may run several reads that
        // need different indexes.
        for (const QString &index : c.indexes)
            QVERIFY2(std::any_of(plans.cbegin(), plans.cend(),
                                 [&](const QStringList &plan) { return tvtest::usesTag(app.database(), plan, index); }),
                     qPrintable(index + QStringLiteral(" is not used:\n") + used.join(QLatin1Char('\n'))));
    }
};

TV_TEST_CLASS(TestDepositPlans)

#include "tst_depositplans.moc"
