// The order keys and the company's stock order counter: one number per order or requisition of
// a company, however the counter was set and however many desktops take numbers.

#include "Desktops.h"
#include "OrderFixture.h"
#include "TestMain.h"

#include "data/OrderKeys.h"
#include "ordering/OrderRecords.h"
#include "platform/db/Transaction.h"

#include <QSet>
#include <QTest>

using tvtest::OrderFixture;

// Exercises the functions that build order and requisition keys, the classification of order
// headers, and the counter in STKCNTRL from which a company's order numbers are drawn. Slots that
// need a database each build their own OrderFixture, whose counter for company 1 stands at 1234,
// so the first number taken is 1235. takeStockOrderNumber commits by itself and therefore refuses
// inside an open transaction, while takeStockOrderNumberInUnit belongs to the caller's transaction
// and is undone with it. A second connection from otherDesktop shows what has really been
// committed.
class TestOrderRecords : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void keys()
    {
        QCOMPARE(data::stockOrderKey(QStringLiteral("1235"), 1), QStringLiteral("1235-1"));
        // The blank after the supplier code is trimmed before the key is joined, so "ACME " and
        // "ACME" give the same key.
        QCOMPARE(data::stockOrderSupplierKey(QStringLiteral("1235"), QStringLiteral("ACME ")), QStringLiteral("1235-ACME"));
        QCOMPARE(data::stockOrderNumberText(1235), QStringLiteral("1235"));
        QCOMPARE(data::requisitionNumber(1236), QStringLiteral("REQ-1236"));
        QCOMPARE(data::requisitionKey(QStringLiteral("REQ-1236"), 1), QStringLiteral("REQ-1236-1"));
        QCOMPARE(ordering::estimateOrderDesc(QStringLiteral("E7"), QStringLiteral("SMITH-3")),
                 QStringLiteral("Order for Quote : E7 Job : SMITH-3"));
    }

    void kindsOfOrderAreToldApartByWhatTheirWritersPutInThem()
    {
        ordering::OrderHeader h;
        h.suppCode = QStringLiteral("ACME");
        h.desc = QStringLiteral("Spring tools");
        QCOMPARE(h.kind(), ordering::OrderKind::SupplierOrder);
        h.desc = ordering::consolidatedOrderDesc();
        QCOMPARE(h.kind(), ordering::OrderKind::Consolidated);
        h.desc = ordering::replenishmentOrderDesc();
        QCOMPARE(h.kind(), ordering::OrderKind::Replenishment);
        h.desc = ordering::estimateOrderDesc(QStringLiteral("E1"), QStringLiteral("J-1"));
        QCOMPARE(h.kind(), ordering::OrderKind::FromEstimate);
        // The description is still that of an estimate order here, so an empty supplier code
        // outweighs the description when the kind is chosen.
        h.suppCode.clear();
        QCOMPARE(h.kind(), ordering::OrderKind::ClientOrder);
        ordering::OrderLine line;
        line.lineUnits = 10;
        line.ordProv = 4;
        QCOMPARE(line.outstanding(), 6.0);
        // 10 ordered less 12 provided would be -2, but an over-supplied line counts as nothing
        // outstanding.
        line.ordProv = 12;
        QCOMPARE(line.outstanding(), 0.0);
    }

    void numbersFollowOneAnotherAndAreCommittedAtOnce()
    {
        OrderFixture app;
        QCOMPARE(data::takeStockOrderNumber(app.database(), 1).value_or(0), 1235);
        QCOMPARE(data::takeStockOrderNumber(app.database(), 1).value_or(0), 1236);
        // Committed: another desktop reads the counter as left.
        const db::Database other = tvtest::otherDesktop(app);
        QVariantList row;
        bool found = false;
        QVERIFY(other.selectRow(QStringLiteral("SELECT LASTSTKORD FROM STKCNTRL WHERE COYCODE = 1"), {}, row, found));
        QCOMPARE(row.value(0).toDouble(), 1236.0);
        // Another company's counter is its own.
        QCOMPARE(data::takeStockOrderNumber(app.database(), 2).value_or(0), 1);
        // Inside a transaction the at-once form refuses rather than commit someone else's work.
        db::Transaction tx(app.database());
        db::Error error;
        QVERIFY(!data::takeStockOrderNumber(app.database(), 1, &error));
        QVERIFY(error.isSet());
    }

    void aNumberAnOrderOrRequisitionHoldsIsPassedOver()
    {
        OrderFixture app;
        // The configuration set the counter back: 1235 and 1236 are orders, 1237 a requisition.
        app.order(QStringLiteral("1235"), QStringLiteral("ACME"));
        // An order with no supplier, a client order, holds its number just as a supplier order
        // does.
        app.order(QStringLiteral("1236"), QString());
        app.insert("LQREQUISITION", {{"COYCODE", 1}, {"REQNO", "REQ-1237"}, {"REQNOCOY", "REQ-1237-1"}});
        // Company 2's order 1238 does not hold company 1's number.
        app.order(QStringLiteral("1238"), QStringLiteral("ACME"), {}, 0, 0, 2);
        // From 1234 the search passes 1235 and 1236 as orders and 1237 as REQ-1237, so 1238 is the
        // first free number. The counter is left at the number given, not at the next one.
        QCOMPARE(data::takeStockOrderNumber(app.database(), 1).value_or(0), 1238);
        QCOMPARE(app.lastStockOrder(), 1238.0);
    }

    void aCompanyWithoutAConfigurationGetsOne()
    {
        OrderFixture app;
        QCOMPARE(app.count("STKCNTRL", "COYCODE = ?", {2}), 0);
        QCOMPARE(data::takeStockOrderNumber(app.database(), 2).value_or(0), 1);
        const auto rows = app.rows("STKCNTRL", "COYCODE = ?", {2});
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().value("DESC").toString(), QStringLiteral("Stock configuration for  Hill Books"));
        QCOMPARE(rows.first().value("LASTSLIPNO").toDouble(), 0.0);
        QCOMPARE(rows.first().value("LASTSTKORD").toDouble(), 1.0);
        // The second take finds the row the first one made, so the counter moves from 1 to 2 and
        // no second row appears.
        QCOMPARE(data::takeStockOrderNumber(app.database(), 2).value_or(0), 2);
        QCOMPARE(app.count("STKCNTRL", "COYCODE = ?", {2}), 1);
    }

    void twoDesktopsStartingAnOrderAtOnceGetTwoNumbers()
    {
        OrderFixture app;
        const db::Database other = tvtest::otherDesktop(app);
        std::optional<qint64> theirs;
        {
            // The other desktop takes its number in the middle of this desktop's own take, just
            // ahead of its write. A take that wrote back what it had read earlier would hand out
            // the same number twice.
            tvtest::JustBeforeNextWrite race(app.database(), [&] { theirs = data::takeStockOrderNumber(other, 1); });
            const std::optional<qint64> ours = data::takeStockOrderNumber(app.database(), 1);
            QVERIFY(race.ran());
            QVERIFY(ours && theirs);
            QVERIFY(*ours != *theirs);
            // Which desktop gets 1235 is left open, so the pair is compared as a set.
            QCOMPARE(QSet<qint64>({*ours, *theirs}), QSet<qint64>({1235, 1236}));
        }
        // Taking in turns from both, every number once.
        QSet<qint64> taken;
        // Odd turns use the other desktop and even turns this one. The race left the counter at
        // 1236, so 20 more takes end at 1256 with no gaps.
        for (int i = 0; i < 20; ++i) {
            const auto a = data::takeStockOrderNumber(i % 2 ? other : app.database(), 1);
            QVERIFY(a);
            QVERIFY(!taken.contains(*a));
            taken.insert(*a);
        }
        QCOMPARE(app.lastStockOrder(), 1256.0);
    }

    void aNumberTakenInsideAUnitGoesBackWithIt()
    {
        OrderFixture app;
        {
            db::Transaction tx(app.database());
            QCOMPARE(data::takeStockOrderNumberInUnit(app.database(), 1).value_or(0), 1235);
            // The unit rolls back: consolidation failed after taking its number.
        }
        QCOMPARE(app.lastStockOrder(), 1234.0);
        {
            db::Transaction tx(app.database());
            // The rollback put the counter back to 1234, so the same number 1235 is given again,
            // this time for good.
            QCOMPARE(data::takeStockOrderNumberInUnit(app.database(), 1).value_or(0), 1235);
            QVERIFY(tx.commit());
        }
        QCOMPARE(app.lastStockOrder(), 1235.0);
    }
};

TV_TEST_CLASS(TestOrderRecords)
#include "tst_orderrecords.moc"
