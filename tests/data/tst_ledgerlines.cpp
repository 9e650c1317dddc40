// The lines of a ledger account, in code and in SQL on real tables (the two must agree on every
// case), and whether a line's GST is settled when it is written.

#include "AppDatabase.h"
#include "TestMain.h"

#include "data/LedgerLines.h"
#include "platform/db/Query.h"

#include <QTest>

using tvtest::AppDatabase;

// Runs two rules of the ledger through tables of cases. Each account case is asked twice:
// isLineOfAccount answers in memory, then the same account and line go into the tables of an
// AppDatabase and a join on accountLinesSql counts the matches. One expected value serves both, so
// the code and the SQL cannot drift apart unnoticed. The second rule needs no database: a
// CompanyGst is filled from the row and gstCalcOnWriting must return the expected 0 or 1.
class TestLedgerLines : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void linesOfAnAccount_data()
    {
        QTest::addColumn<QString>("accountLink");
        QTest::addColumn<QString>("lineCoy");
        QTest::addColumn<QString>("lineCode");
        QTest::addColumn<QString>("lineLink");
        QTest::addColumn<bool>("belongs");
        // Company 3's account 200 at company level ("0", or as older rows say "" and "3-0").
        QTest::newRow("company level, written with the company number") << "0" << "3" << "200" << "3" << true;
        QTest::newRow("company level, written with 0") << "0" << "3" << "200" << "0" << true;
        QTest::newRow("company level, written empty") << "0" << "3" << "200" << "" << true;
        QTest::newRow("company level, written with 3-0") << "0" << "3" << "200" << "3-0" << true;
        QTest::newRow("account with 3-0, line with 3") << "3-0" << "3" << "200" << "3" << true;
        QTest::newRow("account with an empty link, line with 0") << "" << "3" << "200" << "0" << true;
        QTest::newRow("company level, a department's line") << "0" << "3" << "200" << "3-2" << false;
        QTest::newRow("company level, another company's number") << "0" << "3" << "200" << "4" << false;
        QTest::newRow("department, its own line") << "3-2" << "3" << "200" << "3-2" << true;
        QTest::newRow("department, another department") << "3-2" << "3" << "200" << "3-5" << false;
        QTest::newRow("department, a company-level line") << "3-2" << "3" << "200" << "3" << false;
        // Account link 0 and line link 4 are both company-level forms, so this row fails unless
        // the company itself is compared, not just the level.
        QTest::newRow("another company") << "0" << "4" << "200" << "4" << false;
        QTest::newRow("another code") << "0" << "3" << "210" << "3" << false;
    }
    void linesOfAnAccount()
    {
        QFETCH(QString, accountLink);
        QFETCH(QString, lineCoy);
        QFETCH(QString, lineCode);
        QFETCH(QString, lineLink);
        QFETCH(bool, belongs);

        data::LedgerAccount account;
        account.acctCode = QStringLiteral("200");
        account.linkCode = accountLink;
        QCOMPARE(data::isLineOfAccount(account, 3, lineCoy, lineCode, lineLink), belongs);

        AppDatabase app;
        app.insert(QStringLiteral("LQACCDET"), {{"COYCODE", "3"}, {"ACCTCODE", "200"}, {"LINKCODE", accountLink}});
        // The same code in a department of its own, whose lines must never count here.
        app.insert(QStringLiteral("LQACCDET"), {{"COYCODE", "3"}, {"ACCTCODE", "200"}, {"LINKCODE", "3-9"}});
        // An empty link is stored by leaving the field out, so the SQL has to take NULL as company
        // level just as the code takes an empty string.
        if (lineLink.isEmpty())
            app.insert(QStringLiteral("LQACTTR"), {{"COYCODE", lineCoy}, {"ACCTCODE", lineCode}});  // LINKCODE NULL
        else
            app.insert(QStringLiteral("LQACTTR"), {{"COYCODE", lineCoy}, {"ACCTCODE", lineCode}, {"LINKCODE", lineLink}});
        // The IS NULL test is needed because NULL <> '3-9' is not true in SQL: without it an
        // account whose link is stored as NULL would drop out of the count.
        db::Query q(app.database(), QStringLiteral("SELECT COUNT(*) AS N FROM LQACCDET A JOIN LQACTTR L ON ")
                                        + data::accountLinesSql(QStringLiteral("L"), QStringLiteral("A"))
                                        + QStringLiteral(" WHERE (A.LINKCODE IS NULL OR A.LINKCODE <> '3-9')"));
        QVERIFY2(q.open(), qPrintable(q.lastError().text));
        QCOMPARE(q.integer(QStringLiteral("N")), belongs ? 1 : 0);
    }

    void settledOnWriting_data()
    {
        QTest::addColumn<int>("behind");
        QTest::addColumn<QString>("basis");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("gstCalc");
        // The enum values travel through the table as int, and settledOnWriting casts them back.
        const int nothing = int(data::DocumentBehind::Nothing);
        const int invoice = int(data::DocumentBehind::CustomerInvoice);
        const int charge = int(data::DocumentBehind::SupplierCharge);
        QTest::newRow("receipt, payments basis") << invoice << "P" << true << 0;
        QTest::newRow("receipt, invoice basis") << invoice << "I" << true << 1;
        QTest::newRow("receipt, hybrid basis") << invoice << "H" << true << 1;
        QTest::newRow("charge paid or refunded, payments basis") << charge << "P" << true << 0;
        QTest::newRow("charge paid or refunded, invoice basis") << charge << "I" << true << 1;
        QTest::newRow("charge paid or refunded, hybrid basis") << charge << "H" << true << 0;
        QTest::newRow("bank entry, payments basis") << nothing << "P" << true << 0;
        QTest::newRow("bank entry, invoice basis") << nothing << "I" << true << 0;
        QTest::newRow("bank entry, hybrid basis") << nothing << "H" << true << 0;
        // Differs from the "receipt, invoice basis" row in the enabled flag alone, so the 0 shows
        // that the flag overrides the basis.
        QTest::newRow("receipt, company without GST") << invoice << "I" << false << 0;
        QTest::newRow("basis in lower case") << charge << "i" << true << 1;
    }
    void settledOnWriting()
    {
        QFETCH(int, behind);
        QFETCH(QString, basis);
        QFETCH(bool, enabled);
        QFETCH(int, gstCalc);
        data::CompanyGst gst;
        gst.enabled = enabled;
        // The rate is the same for every row; the expected values turn on the document, the basis
        // and the enabled flag.
        gst.percent = 15.0;
        gst.basis = basis;
        QCOMPARE(data::gstCalcOnWriting(data::DocumentBehind(behind), gst), gstCalc);
    }
};

TV_TEST_CLASS(TestLedgerLines)
#include "tst_ledgerlines.moc"
