// The order reads that run at every move and keystroke, and what SQLite's planner makes of them:
// each goes through a tag, and the lists come in their order without a sort, so a company with
// 20,000 orders opens its lists at once. A change that drops a tag fails here.

#include "OrderFixture.h"
#include "StatementLog.h"
#include "TestMain.h"

#include "ordering/OrderLists.h"
#include "platform/db/PagedQuery.h"

#include <QTest>

using tvtest::OrderFixture;

namespace {

// Joins the plan's rows into one string, which serves the search for a sort and the failure
// message. The tag check asks for the plan again because it takes the separate rows.
QString planOf(OrderFixture &app, const QString &sql) { return tvtest::queryPlan(app.database(), sql).join(QLatin1Char(' ')); }

}  // namespace

// QTest runs each slot once per row of the _data slot that shares its name, and each run builds
// its own OrderFixture. A read passes only if SQLite uses the expected index and also needs no
// sort; either condition alone would let a slow list through.
class TestOrderPlans : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The whole list and the list narrowed to one key must come through the same index, so an
    // index that served only one of the two would fail here.
    void theOrderListsComeThroughATagInTheirOrder_data()
    {
        // The sort order travels as a plain int and is cast back to OrderListSort in the test.
        QTest::addColumn<int>("sort");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("index");
        QTest::newRow("by supplier") << int(ordering::OrderListSort::BySupplier) << QString() << "STKORDER_COYSUPDATE";
        QTest::newRow("one supplier") << int(ordering::OrderListSort::BySupplier) << "ACME" << "STKORDER_COYSUPDATE";
        QTest::newRow("by date") << int(ordering::OrderListSort::ByDate) << QString() << "STKORDER_COYORDDATE";
        QTest::newRow("by customer") << int(ordering::OrderListSort::ByCustomer) << QString() << "STKORDER_COYCLIDATE";
        QTest::newRow("one customer") << int(ordering::OrderListSort::ByCustomer) << "SMITH" << "STKORDER_COYCLIDATE";
    }
    void theOrderListsComeThroughATagInTheirOrder()
    {
        QFETCH(int, sort);
        QFETCH(QString, key);
        QFETCH(QString, index);
        OrderFixture app;
        db::PagedQuery list(app.database());
        // QVERIFY leaves the test on failure, so the SQL below is taken only from a query that was
        // set up.
        QVERIFY(ordering::readOrderList(list, 1, ordering::OrderListSort(sort), key));
        QString sql = list.pageSql();
        // The plan of the page with its values in place.
        const QVariantMap values = list.bindings();
        // The plan is asked for from SQL text alone, so each placeholder is overwritten by its
        // value as a quoted literal; a 1 goes in as '1'.
        for (auto it = values.constBegin(); it != values.constEnd(); ++it)
            sql.replace(QLatin1Char(':') + it.key(), QLatin1Char('\'') + it.value().toString() + QLatin1Char('\''));
        // The page bounds go in as bare integers: the first 100 rows.
        sql.replace(QStringLiteral(":iPageRows"), QStringLiteral("100")).replace(QStringLiteral(":iPageStart"), QStringLiteral("0"));
        const QString plan = planOf(app, sql);
        QVERIFY2(tvtest::usesTag(app.database(), tvtest::queryPlan(app.database(), sql), index), qPrintable(plan));
        // SQLite reports USE TEMP B-TREE when it has to sort rows itself, so its absence shows
        // that the index already delivers the order.
        QVERIFY2(!plan.contains(QLatin1String("TEMP B-TREE")), qPrintable(plan));
    }

    // These statements are literals, so a read that changes in the program has to be changed here
    // too, or its row goes on checking the old text.
    void theReadsOfOneOrderGoThroughTheirTags_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("index");
        // Index entries with equal keys are stored in rowid order, so ORDER BY ROWID after an
        // equality on the whole key costs no sort.
        QTest::newRow("an order by number") << "SELECT ROWID AS RECNO, * FROM STKORDER WHERE ORDCOYNO = '1235-1' ORDER BY ROWID LIMIT 1"
                                            << "STKORDER_ORDCOYNO";
        QTest::newRow("a supplier's orders in the window")
            << "SELECT * FROM STKORDER WHERE COYCODE = '1' AND SUPPCODE = 'ACME' ORDER BY COYCODE, SUPPCODE, ORDDATE LIMIT 50"
            << "STKORDER_COYSUPDATE";
        QTest::newRow("an order's lines") << "SELECT ROWID AS RECNO, * FROM ORDDETAIL WHERE ORDNOCOY = '1235-1' ORDER BY ROWID"
                                          << "ORDDETAIL_ORDNOCOY";
        QTest::newRow("whether it is invoiced")
            << "SELECT COYCODE FROM CREDITORS WHERE INVSUPLNK = '1235'" << "CREDITORS_INVSUPLNK";
        // The expected name is only the beginning that the MATERIALS tags below share, so this row
        // does not insist on one particular index.
        QTest::newRow("an item of an order line by code")
            << "SELECT rowid FROM MATERIALS WHERE COYCODE = 1 AND MATCODE = 'HAMMER' ORDER BY rowid LIMIT 1"
            << "MATERIALS_";
        QTest::newRow("the printed order's supplier code by bar code")
            << "SELECT BUSCODE FROM MATERIALS WHERE COYCODE = 1 AND BARCODE = '9400000000017' ORDER BY ROWID LIMIT 1"
            << "MATERIALS_";
        QTest::newRow("a supplier's items to replenish")
            << "SELECT rowid FROM MATERIALS WHERE COYCODE = 1 AND SUPPCODE = 'ACME' AND AUTOLOAD = 1 "
               "AND NOITEMS <= ITEMWARN AND MATACTIVE = 1 AND TOTAL_ORD <> 0 ORDER BY MATCODE"
            << "MATERIALS_ITEMSUPPLIERS";
        // A <> condition gives SQLite no range to seek, so the index has to earn its place through
        // the company and the order of supplier and item code.
        QTest::newRow("the replenishment report")
            << "SELECT SUPPCODE FROM MATERIALS WHERE COYCODE = 1 AND AUTOLOAD = 1 AND ITEMWARN >= NOITEMS "
               "AND SUPPCODE <> '' AND ITEMWARN <> 0 AND MATACTIVE = 1 ORDER BY SUPPCODE, MATCODE"
            << "MATERIALS_ITEMSUPPLIERS";
        QTest::newRow("the reorder report")
            << "SELECT MATCODE FROM MATERIALS WHERE COYCODE = 1 AND ITEMWARN <> 0 AND ITEMWARN >= NOITEMS ORDER BY MATCODE"
            << "MATERIALS_ITEMCODES";
        QTest::newRow("the requisition list")
            << "SELECT REQNO FROM LQREQUISITION WHERE COYCODE = 1 ORDER BY REQDATE" << "LQREQUISITION_REQDATES";
        QTest::newRow("a requisition's lines")
            << "SELECT rowid, MATCODE FROM LQREQDET WHERE REQNOCOY = 'REQ-1235-1' ORDER BY rowid" << "LQREQDET_REQNOCOY";
        QTest::newRow("a number in use by a requisition")
            << "SELECT 1 FROM LQREQUISITION WHERE REQNOCOY = 'REQ-1235-1' LIMIT 1" << "LQREQUISITION_REQNOCOY";
    }
    void theReadsOfOneOrderGoThroughTheirTags()
    {
        QFETCH(QString, sql);
        QFETCH(QString, index);
        OrderFixture app;
        const QString plan = planOf(app, sql);
        QVERIFY2(tvtest::usesTag(app.database(), tvtest::queryPlan(app.database(), sql), index), qPrintable(plan));
        QVERIFY2(!plan.contains(QLatin1String("TEMP B-TREE")), qPrintable(plan));
    }
};

// The class is declared in a .cpp file, so its moc output has to be included after it.
TV_TEST_CLASS(TestOrderPlans)
#include "tst_orderplans.moc"
