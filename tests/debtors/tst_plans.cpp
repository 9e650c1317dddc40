// The frequent reads of the receipts window, its pickers, the receipts routine and the payment
// receipt each use the tag declared for them, never a walk through a whole table and never a
// sort of a company's rows: the receipts list's page, count, place and look-ups, the total, the
// receipts list and unpaid-invoice list in their indexed orders, and the routine's look-ups.

#include "AppDatabase.h"
#include "TestMain.h"

#include "StatementLog.h"

#include "debtors/ReceiptLists.h"
#include "debtors/ReceiptPosting.h"
#include "platform/db/Query.h"

#include <QTest>

using namespace debtors;

namespace {

// A statement with its values, keyed by placeholder name without the colon.
struct Statement {
    QString sql;
    QVariantMap params;
};

// Asks the database how it would carry out the statement, without running the read itself, and
// returns one line of text for each step of the plan. If that fails, the single line returned
// holds the error: it names no index, so the test's index check fails and prints the reason.
QStringList planOf(const db::Database &db, const Statement &statement)
{
    db::Query q(db, QStringLiteral("EXPLAIN QUERY PLAN ") + statement.sql);
    for (auto it = statement.params.cbegin(); it != statement.params.cend(); ++it)
        q.bind(it.key(), it.value());
    if (!q.open())
        return {QStringLiteral("failed: ") + q.lastError().toString()};
    QStringList out;
    for (; !q.eof(); q.next())
        out << q.str(QStringLiteral("detail"));
    return out;
}

// The page statement has two placeholders of its own besides the list's bindings: the number of
// rows and the first row. They are filled in here for a first page of 100 rows.
Statement pageOf(const db::PagedQuery &list)
{
    QVariantMap params = list.bindings();
    params.insert(QStringLiteral("iPageRows"), 100);
    params.insert(QStringLiteral("iPageStart"), 0);
    return {list.pageSql(), params};
}

}  // namespace

class TestReceiptPlans : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row names a read and the indexes its plan must mention, all of them where several are
    // given, as for the joined tables of a page. The test looks for the start of a name, so
    // TRANJOU_CO accepts TRANJOU_COYCODE as well as TRANJOU_COYCLICODE, and TRANJOU_ accepts any
    // index of that table named in this way.
    void everyFrequentReadUsesItsTag_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QStringList>("indexes");
        QTest::newRow("receipts window page") << "window page"
                                              << QStringList{"TRANJOU_COYCODE", "CLIENTS_CLICODE", "LQSUPP_SUPPCODE",
                                                             "LQINVOICE_INVCLICOY"};
        QTest::newRow("receipts window count") << "window count" << QStringList{"TRANJOU_CO"};
        QTest::newRow("receipts window place") << "window place" << QStringList{"TRANJOU_CO"};
        QTest::newRow("receipts total") << "total" << QStringList{"RECEIPTTOTAL_GROUP"};
        // The number after "receipts" or "unpaid" is cast to the order enum in the test. If the
        // values of ReceiptsOrder or UnpaidOrder are rearranged, these rows check other orders
        // than their titles say.
        QTest::newRow("receipts list by customer") << "receipts 0" << QStringList{"TRANJOU_COYCLICODE"};
        QTest::newRow("receipts list by invoice") << "receipts 1" << QStringList{"TRANJOU_COYINVNO"};
        QTest::newRow("receipts list by narrative") << "receipts 2" << QStringList{"TRANJOU_COYNARR"};
        QTest::newRow("receipts list by payment date") << "receipts 3" << QStringList{"TRANJOU_COYPAYDATE"};
        QTest::newRow("receipts list by amount") << "receipts 4" << QStringList{"TRANJOU_COYAMOUNT"};
        QTest::newRow("receipts list of some customers") << "receipts like" << QStringList{"TRANJOU_COYCLICODE"};
        QTest::newRow("unpaid by customer") << "unpaid 0" << QStringList{"DEBTORS_COYCLICODE", "CLIENTS_CLICODE",
                                                                       "LQINVOICE_INVCLICOY"};
        QTest::newRow("unpaid by invoice") << "unpaid 1" << QStringList{"DEBTORS_COYINVNO"};
        QTest::newRow("unpaid by invoice date") << "unpaid 3" << QStringList{"DEBTORS_COYENTRY"};
        QTest::newRow("unpaid by due date") << "unpaid 4" << QStringList{"DEBTORS_COYDUEDATE"};
        QTest::newRow("unpaid of one customer") << "unpaid exact" << QStringList{"DEBTORS_COYCLICODE"};
        QTest::newRow("receipt's line") << "line" << QStringList{"LQACTTR_SRCHCODE"};
        QTest::newRow("receipt's customer") << "customer" << QStringList{"CLIENTS_COYCLICODE"};
        QTest::newRow("invoice by key") << "invoice" << QStringList{"LQINVOICE_INVCLICOY"};
        QTest::newRow("debtor row by key") << "debtor" << QStringList{"DEBTORS_INVCLILNK"};
        QTest::newRow("the printed receipt") << "printed" << QStringList{"TRANJOU_"};
        QTest::newRow("a cut debtor row's job") << "job by link" << QStringList{"CLIJOBS_"};
    }
    void everyFrequentReadUsesItsTag()
    {
        QFETCH(QString, what);
        QFETCH(QStringList, indexes);
        tvtest::AppDatabase app;
        const db::Database &db = app.database();
        db::PagedQuery list(db);
        Statement statement;
        // Company 1 under both placeholder names, for the total, whose statement is caught from
        // the log and not written out here.
        const QVariantMap coy{{QStringLiteral("sCoyCode"), QStringLiteral("1")}, {QStringLiteral("iCoyCode"), QStringLiteral("1")}};

        // The window reads are built by the same list: its page, its count, and the place of a
        // receipt. The place is a count with one more condition, the rows with a ROWID below that
        // of the receipt: for ROWID 10, the rows that come before it.
        if (what.startsWith(QLatin1String("window"))) {
            readReceiptsList(list, 1);
            if (what == QLatin1String("window page"))
                statement = pageOf(list);
            else if (what == QLatin1String("window count"))
                statement = {list.countSql(), list.bindings()};
            else
                statement = {list.countSql(QStringLiteral("T.ROWID < :iRecNo")), {{"sCoyCode", "1"}, {"iRecNo", 10}}};
        } else if (what == QLatin1String("total")) {
            // The log has to exist before receiptsTotal is called, because the statement is picked
            // up while the function runs. The first one logged is then explained.
            tvtest::StatementLog log(db);
            debtors::receiptsTotal(db, 1);
            statement = {log.take().value(0), coy};
        } else if (what.startsWith(QLatin1String("receipts"))) {
            // "receipts like" reads by customer with the search text "sm". For the other rows the
            // part after the space is the order, so "receipts 3" gives ReceiptsOrder(3) and no
            // search text.
            const bool like = what.endsWith(QLatin1String("like"));
            readReceiptsByCustomer(list, 1, like ? ReceiptsOrder::Customer : ReceiptsOrder(what.section(' ', 1).toInt()), false,
                                   like ? QStringLiteral("sm") : QString());
            statement = pageOf(list);
        } else if (what.startsWith(QLatin1String("unpaid"))) {
            // "unpaid exact" narrows the list to the code SMITH. The other rows read the whole
            // unpaid list in the order given by their number.
            if (what.endsWith(QLatin1String("exact")))
                readUnpaidList(list, 1, UnpaidOrder::Customer, true, {UnpaidFilter::ExactCode, QStringLiteral("SMITH"), 0});
            else
                readUnpaidList(list, 1, UnpaidOrder(what.section(' ', 1).toInt()), false);
            statement = pageOf(list);
        } else if (what == QLatin1String("line")) {
            // From here on the statements are written out in the test, so they have to be kept the
            // same as the reads they stand for. The plus in front of COYCODE keeps SQLite from
            // using an index for that condition, which leaves the index on SRCHCODE as the way in.
            statement = {QStringLiteral("SELECT ROWID AS RECNO, * FROM LQACTTR WHERE SRCHCODE = :sSrchCode "
                                        "AND +COYCODE = :sCoyCode ORDER BY ROWID LIMIT 1"),
                         {{"sSrchCode", "SMITH-200-1005-42"}, {"sCoyCode", "1"}}};
        } else if (what == QLatin1String("customer")) {
            statement = {QStringLiteral("SELECT ROWID AS RECNO, CLICODE, CLIENTCOY, FULLNAME, CANBILL, PAYREF "
                                        "FROM CLIENTS WHERE COYCODE = :sCoyCode AND CLICODE = :sCliCode "
                                        "ORDER BY ROWID LIMIT 1"),
                         {{"sCoyCode", "1"}, {"sCliCode", "SMITH"}}};
        } else if (what == QLatin1String("invoice")) {
            // A search for one key in an SQLite index gives its rows in ROWID order already, so
            // ORDER BY ROWID costs no sort here or in the debtor row read below.
            statement = {QStringLiteral("SELECT ROWID AS RECNO, * FROM LQINVOICE WHERE INVCLICOY = :sKey ORDER BY ROWID LIMIT 1"),
                         {{"sKey", "1005-SMITH-1"}}};
        } else if (what == QLatin1String("debtor")) {
            statement = {QStringLiteral("SELECT ROWID AS RECNO, * FROM DEBTORS WHERE INVCLILNK = :sKey ORDER BY ROWID LIMIT 1"),
                         {{"sKey", "1005-SMITH-1"}}};
        } else if (what == QLatin1String("job by link")) {
            // Looks the job up by its link together with the customer's company key, the read
            // needed when the job number in a debtor row is cut. Any index of CLIJOBS will do.
            statement = {QStringLiteral("SELECT ROWID AS RECNO, * FROM CLIJOBS WHERE CLIJOBLINK = :sJobLink "
                                        "AND CLIENTCOY = :sClientCoy ORDER BY ROWID LIMIT 1"),
                         {{"sJobLink", "SMITH-1-1"}, {"sClientCoy", "SMITH-1"}}};
        } else {
            // Any action not named above ends up here, so a new one needs a branch before this
            // one.
            statement = {QStringLiteral("SELECT * FROM TRANJOU P WHERE P.COYCODE = :iCoyCode AND P.CLICODE = :CliCode "
                                        "AND P.INVOICENO = :sInvNum AND P.REF = :sRef"),
                         {{"iCoyCode", "1"}, {"CliCode", "SMITH"}, {"sInvNum", "1005"}, {"sRef", "SMITH-200-1005-42"}}};
        }

        const QStringList plan = planOf(db, statement);
        // The steps are joined into one text so that an index may be found in any of them, and so
        // that a failure prints the whole plan.
        const QString text = plan.join(QStringLiteral(" | "));
        // On the server, which of the indexes that narrow the read an empty book's planner takes
        // is a tie (tvtest::usesTag): there the read goes through an index.
        for (const QString &index : indexes)
            QVERIFY2(db.isServer() ? tvtest::usesTag(db, plan, index) : text.contains(QStringLiteral("INDEX ") + index),
                     qPrintable(text));
        // SQLite reports a temporary B-tree when it has to sort or group rows itself because no
        // index delivers them in the wanted order.
        QVERIFY2(!text.contains(QStringLiteral("TEMP B-TREE")), qPrintable(text));
        // A step that starts with SCAN is accepted only if it goes through an index, as when a
        // list is read in index order. A SCAN without one is a walk through the whole table.
        // SEARCH steps, which go straight to the matching rows, pass.
        for (const QString &line : plan)
            QVERIFY2(!line.startsWith(QStringLiteral("SCAN")) || line.contains(QStringLiteral("INDEX")), qPrintable(text));
    }
};

TV_TEST_CLASS(TestReceiptPlans)
#include "tst_plans.moc"
