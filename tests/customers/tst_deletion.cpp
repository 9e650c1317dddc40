// Deleting a customer without widgets: what keeps a customer on the books, the cascade checked
// against every table it touches, and a deletion that fails deleting nothing.

#include "CustomerFixture.h"
#include "RefusedWrites.h"
#include "TestMain.h"

#include "customers/CustomerDeletion.h"

#include <QTest>

using namespace customers;
using tvtest::CustomerFixture;

namespace {

// Rows of the tables the cascade touches, per table, under one key.
QStringList rowsUnder(CustomerFixture &app, const QString &key)
{
    QStringList out;
    // The order of this list is part of the result: two tests compare it with literal lists
    // running from "CLIENTS 0" to "PLTLEDGER 0". The cash journal LQACTTR is not in it, so tests
    // that care about the journal count its lines themselves.
    for (const char *table : {"CLIENTS", "CLIWIP", "CLILEDG", "CONTACTS", "LQINVOICE", "DEBTORS", "WRITEOFF", "TRANJOU",
                              "CLIJOBS", "TSLEDGER", "MATLEDG", "PLTLEDGER"})
        out << QStringLiteral("%1 %2").arg(QString::fromLatin1(table)).arg(app.rowsOf(QString::fromLatin1(table), key));
    return out;
}

}  // namespace

// Each test function builds its own CustomerFixture, so none relies on rows another one left or
// deleted. The class sits in a .cpp file, so its Q_OBJECT needs the tst_deletion.moc include after
// it.
class TestCustomerDeletion : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void whatKeepsACustomerOnTheBooks_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("jobs");
        QTest::addColumn<QString>("extraTable");  // a row added for the case
        QTest::addColumn<bool>("deletable");

        QTest::newRow("a plain customer") << "SMITH-1" << false << QString() << true;
        QTest::newRow("a deposited receipt") << "PAID-1" << false << QString() << false;
        // The row added for this case has DEPOSITED at 0: a receipt is enough to refuse the
        // deletion before it is banked.
        QTest::newRow("a receipt not yet deposited") << "SMITH-1" << false << "TRANJOU" << false;
        QTest::newRow("an invoice") << "BILLED-1" << false << QString() << false;
        QTest::newRow("a debtor row alone") << "SMITH-1" << false << "DEBTORS" << false;
        QTest::newRow("a write-off alone") << "SMITH-1" << false << "WRITEOFF" << false;
        // JOBS-1 brings job-cost entries from the fixture, and being billed they do not stand in
        // the way. The next three cases add one entry each with its billed flag at 0.
        QTest::newRow("only billed job-cost entries") << "JOBS-1" << true << QString() << true;
        QTest::newRow("an unbilled timesheet entry") << "JOBS-1" << true << "TSLEDGER" << false;
        QTest::newRow("unbilled materials") << "JOBS-1" << true << "MATLEDG" << false;
        QTest::newRow("unbilled plant") << "JOBS-1" << true << "PLTLEDGER" << false;
        // The same unbilled TSLEDGER row as above, but with the job features left off it no longer
        // holds the customer back.
        QTest::newRow("unbilled entries without the job features") << "JOBS-1" << false << "TSLEDGER" << true;
        // The refund is a TRANJOU row under ACME-1 with PAYEE 'S'. The customer receipt inserted
        // below carries 'C', so the key alone does not decide.
        QTest::newRow("a supplier refund under the same code") << "ACME-1" << false << QString() << true;
        QTest::newRow("the same code in another company") << "SMITH-2" << false << QString() << true;
    }
    void whatKeepsACustomerOnTheBooks()
    {
        QFETCH(QString, key);
        QFETCH(bool, jobs);
        QFETCH(QString, extraTable);
        QFETCH(bool, deletable);
        CustomerFixture app;
        // JOBS-1 and its CLIJOBS and TSLEDGER rows are in the fixture without this call; what it
        // changes is whether the deletion takes the job tables into account.
        if (jobs)
            app.installJobs();
        // "SMITH-1" gives "SMITH". The inserts below can use a fixed company 1 because the cases
        // that name an extra table all have a key ending in -1.
        const QString code = key.section(QLatin1Char('-'), 0, 0);
        // The ledgers mark billing in different columns: MATLEDG in MATBILLED, the timesheet and
        // plant ledgers in BILLED, with 0 for unbilled. DEBTORS and WRITEOFF fall to the last
        // branch.
        if (extraTable == QLatin1String("TRANJOU"))
            app.insert(extraTable, {{"COYCODE", "1"}, {"CLICODE", code}, {"CLIENTCOY", key}, {"PAYEE", "C"},
                                    {"TRANNO", 9}, {"AMOUNT", 12.0}, {"DEPOSITED", 0}, {"BANKLINK", "0-0-0"}});
        else if (extraTable == QLatin1String("MATLEDG"))
            app.insert(extraTable, {{"COYCODE", 1}, {"CLICODE", code}, {"CLIENTCOY", key}, {"MATBILLED", 0}});
        else if (extraTable == QLatin1String("TSLEDGER") || extraTable == QLatin1String("PLTLEDGER"))
            app.insert(extraTable, {{"COYCODE", 1}, {"CLICODE", code}, {"CLIENTCOY", key}, {"BILLED", 0}});
        else if (!extraTable.isEmpty())
            app.insert(extraTable, {{"COYCODE", "1"}, {"CLICODE", code}, {"CLIENTCOY", key}, {"AMOUNT", 1.0}});
        // Taken after the extra row went in, so a refused deletion must leave that row behind as
        // well.
        const QStringList before = rowsUnder(app, key);

        const Outcome checked = checkCustomerDeletable(app.database(), key);
        QCOMPARE(checked.ok, deletable);
        // Called even when the check has just refused: deleteCustomer has to apply the rule itself
        // and not count on the caller having asked first.
        const Outcome deleted = deleteCustomer(app.database(), key);
        QCOMPARE(deleted.ok, deletable);
        if (!deletable) {
            for (const Outcome &refusal : {checked, deleted}) {
                QCOMPARE(refusal.message, QStringLiteral("Cannot delete the customer. They have invoices, or deposited payments."));
                QCOMPARE(refusal.beeps, 1);
                // A refusal by rule carries no database error, which tells it apart from the
                // failed deletion in failureDeletesNothing, where the error text is filled in.
                QVERIFY(!refusal.error.isSet());
            }
            QCOMPARE(rowsUnder(app, key), before);
            return;
        }
        // Three tables are checked and not the full list, because some rows rightly outlive the
        // customer: the supplier refund of ACME-1, and the job rows of JOBS-1 when the job
        // features are off.
        QCOMPARE(app.rowsOf(QStringLiteral("CLIENTS"), key), 0);
        QCOMPARE(app.rowsOf(QStringLiteral("CLIWIP"), key), 0);
        QCOMPARE(app.rowsOf(QStringLiteral("CLILEDG"), key), 0);
    }

    // Everything of SMITH of company 1 goes; SMITH of company 2, the other customers and the
    // amounts of the cash journal stay.
    void cascadeTouchesOnlyTheCustomersRows()
    {
        CustomerFixture app;
        const int contacts = app.count(QStringLiteral("CONTACTS"));
        const int journal = app.count(QStringLiteral("LQACTTR"));
        QCOMPARE(app.rowsOf(QStringLiteral("CONTACTS"), QStringLiteral("SMITH-1")), 2);
        // Each neighbour shares one half of the key with SMITH-1: SMITH-2 the code, BROWN-1 the
        // company. A deletion that matched on one half alone would change these 24 strings.
        const QStringList others = rowsUnder(app, QStringLiteral("SMITH-2")) + rowsUnder(app, QStringLiteral("BROWN-1"));

        const Outcome done = deleteCustomer(app.database(), QStringLiteral("SMITH-1"));
        QVERIFY2(done.ok, qPrintable(done.text()));

        QCOMPARE(rowsUnder(app, QStringLiteral("SMITH-1")),
                 (QStringList{"CLIENTS 0", "CLIWIP 0", "CLILEDG 0", "CONTACTS 0", "LQINVOICE 0", "DEBTORS 0",
                              "WRITEOFF 0", "TRANJOU 0", "CLIJOBS 0", "TSLEDGER 0", "MATLEDG 0", "PLTLEDGER 0"}));
        QCOMPARE(rowsUnder(app, QStringLiteral("SMITH-2")) + rowsUnder(app, QStringLiteral("BROWN-1")), others);
        // The total drops by exactly the two contacts counted at the start, which also covers
        // customers not named in the lists above.
        QCOMPARE(app.count(QStringLiteral("CONTACTS")), contacts - 2);

        // The company's journal lines lose the code and the job number, keep their amounts;
        // company 2's line and BROWN's keep theirs.
        QCOMPARE(app.count(QStringLiteral("LQACTTR")), journal);
        QCOMPARE(app.count(QStringLiteral("LQACTTR"), QStringLiteral("COYCODE = '1' AND CLIENTCODE = 'SMITH'")), 0);
        // The lines are blanked, not removed. Two lines carry SMITH before a deletion, as
        // failureDeletesNothing counts them, and two must now have an empty code and job number
        // with the amount still 10.
        QCOMPARE(app.count(QStringLiteral("LQACTTR"),
                           QStringLiteral("COYCODE = '1' AND CLIENTCODE = '' AND CLIJOBNO = '' AND AMOUNT = 10")),
                 2);
        QCOMPARE(app.count(QStringLiteral("LQACTTR"), QStringLiteral("COYCODE = '2' AND CLIENTCODE = 'SMITH' AND CLIJOBNO = 'J-1'")), 1);
        QCOMPARE(app.count(QStringLiteral("LQACTTR"), QStringLiteral("CLIENTCODE = 'BROWN'")), 1);
    }

    void jobsAndBilledEntriesGoWithTheCustomer()
    {
        CustomerFixture app;
        app.installJobs();
        // Billed entries count here too, so a true answer does not mean the customer has to stay:
        // the deletion below succeeds.
        QVERIFY(hasJobCostEntries(app.database(), QStringLiteral("JOBS-1")));
        QVERIFY(!hasJobCostEntries(app.database(), QStringLiteral("SMITH-1")));
        QVERIFY(deleteCustomer(app.database(), QStringLiteral("JOBS-1")).ok);
        QCOMPARE(rowsUnder(app, QStringLiteral("JOBS-1")),
                 (QStringList{"CLIENTS 0", "CLIWIP 0", "CLILEDG 0", "CONTACTS 0", "LQINVOICE 0", "DEBTORS 0",
                              "WRITEOFF 0", "TRANJOU 0", "CLIJOBS 0", "TSLEDGER 0", "MATLEDG 0", "PLTLEDGER 0"}));
    }

    void withoutTheJobFeaturesJobRowsStay()
    {
        CustomerFixture app;
        // The answer is false although JOBS-1 has a timesheet row, as the last line of this test
        // shows: without the job features the ledgers do not count.
        QVERIFY(!hasJobCostEntries(app.database(), QStringLiteral("JOBS-1")));
        QVERIFY(deleteCustomer(app.database(), QStringLiteral("JOBS-1")).ok);
        QCOMPARE(app.rowsOf(QStringLiteral("CLIJOBS"), QStringLiteral("JOBS-1")), 1);
        QCOMPARE(app.rowsOf(QStringLiteral("TSLEDGER"), QStringLiteral("JOBS-1")), 1);
    }

    void supplierRefundUnderTheSameCodeStays()
    {
        CustomerFixture app;
        QVERIFY(deleteCustomer(app.database(), QStringLiteral("ACME-1")).ok);
        QCOMPARE(app.count(QStringLiteral("TRANJOU"), QStringLiteral("CLIENTCOY = 'ACME-1' AND PAYEE = 'S'")), 1);
        QCOMPARE(app.count(QStringLiteral("LQSUPP"), QStringLiteral("SUPPCODE = 'ACME'")), 1);
    }

    void companyWithoutLedgerAccountsKeepsItsJournal()
    {
        CustomerFixture app;
        QVERIFY(deleteCustomer(app.database(), QStringLiteral("SMITH-2")).ok);
        // In company 1 a deletion blanks the code on the journal lines; here the line goes on
        // naming SMITH after SMITH-2 is gone.
        QCOMPARE(app.count(QStringLiteral("LQACTTR"), QStringLiteral("COYCODE = '2' AND CLIENTCODE = 'SMITH'")), 1);
        QCOMPARE(app.rowsOf(QStringLiteral("CLIENTS"), QStringLiteral("SMITH-1")), 1);
    }

    // A failure on the last step deletes nothing at all: the contacts and the journal's codes
    // are back as they were.
    void failureDeletesNothing()
    {
        CustomerFixture app;
        // The refusal sits on the CLIENTS delete, after the other tables and the journal have been
        // changed. The test can therefore pass only if those changes are rolled back.
        QVERIFY(tvtest::refuseWrites(app.database(),
                                     QStringLiteral("DELETE"), QStringLiteral("CLIENTS"), QStringLiteral("disk full")));
        const QStringList before = rowsUnder(app, QStringLiteral("SMITH-1"));
        const Outcome failed = deleteCustomer(app.database(), QStringLiteral("SMITH-1"));
        QVERIFY(!failed.ok);
        QCOMPARE(failed.message, QStringLiteral("Could not delete all customer records!"));
        QVERIFY(failed.error.text.contains(QStringLiteral("disk full")));
        QCOMPARE(rowsUnder(app, QStringLiteral("SMITH-1")), before);
        // The journal is not covered by rowsUnder, so its two lines are counted here; they are the
        // ones a successful deletion would have blanked.
        QCOMPARE(app.count(QStringLiteral("LQACTTR"), QStringLiteral("COYCODE = '1' AND CLIENTCODE = 'SMITH'")), 2);
    }

    void unknownCustomerIsReported()
    {
        CustomerFixture app;
        QCOMPARE(deleteCustomer(app.database(), QStringLiteral("NOBODY-1")).message, QStringLiteral("Cannot find this client."));
    }
};

TV_TEST_CLASS(TestCustomerDeletion)

#include "tst_deletion.moc"
