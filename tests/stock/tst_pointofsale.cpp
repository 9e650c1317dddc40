// The point-of-sale readers: each with its table missing (the point of sale not installed reads
// as nothing, never as a failure) and present; the settings row of the company before the first
// row; the signs of returned sale lines; lay-by lines with their lay-bys; the one write, a button
// link going with its item.

#include "StockFixture.h"
#include "TestMain.h"

#include "stock/PointOfSale.h"

#include "platform/db/Query.h"

#include <QTest>

using tvtest::StockFixture;

// Checks the readers of the point-of-sale tables in the states a database can be in: table absent,
// table empty, and rows of several companies side by side. Most tests follow the same path,
// calling a reader before its table exists, then creating the table with app.createTable,
// inserting rows and calling it again. The order matters, because the first calls prove something
// only while the table is still missing. Rows of another company, item or date are put in on
// purpose, so that a reader which forgets one of its conditions returns too much and fails.
class TestPointOfSale : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void settingsMissingAndPresent()
    {
        StockFixture app;
        const db::Database db = app.database();
        stock::PosSettings none = stock::readPosSettings(db, 1);
        QVERIFY(!none.installed && !none.clothing && !none.options);

        app.createTable("HXGLOBAL");
        stock::PosSettings empty = stock::readPosSettings(db, 1);
        // An empty table already counts as installed; only the options stay off.
        QVERIFY(empty.installed && !empty.clothing && !empty.options);

        // One row serves every company; a company's own row comes before it.
        app.insert("HXGLOBAL", {{"COYCODE", 0}, {"CLOTHING", 1}, {"HASOPTIONS", 0}});
        // The two rows hold opposite flags, so reading the wrong one fails on both. Company 1 has
        // no row of its own and gets clothing without options; company 2 gets options without
        // clothing.
        app.insert("HXGLOBAL", {{"COYCODE", 2}, {"CLOTHING", 0}, {"HASOPTIONS", 1}});
        const stock::PosSettings first = stock::readPosSettings(db, 1);
        QVERIFY(first.installed && first.clothing && !first.options);
        const stock::PosSettings own = stock::readPosSettings(db, 2);
        QVERIFY(own.installed && !own.clothing && own.options);
    }

    // The first loop runs before any table exists, so every reader must say no. The second creates
    // one table at a time and asks its reader straight afterwards, which also proves that the
    // answer is not remembered from the first loop.
    void presenceOfEachTable()
    {
        StockFixture app;
        const db::Database db = app.database();
        // Each reader is paired with the one table that decides its answer. Lay-bys, for instance,
        // count as present once LQLAYBYDET exists, without LQLAYBY.
        const struct {
            const char *table;
            bool (*present)(const db::Database &);
        } tables[] = {{"HXGLOBAL", stock::hasPosSettings},   {"SALESDET", stock::hasSaleLines},
                      {"CSHSALES", stock::hasSaleDockets},    {"LQLAYBYDET", stock::hasLayBys},
                      {"HOSPBTNLNK", stock::hasButtonLinks}, {"INVLINES", stock::hasKeyCodeLines},
                      {"HXMENU", stock::hasServiceMenus}};
        for (const auto &t : tables)
            QVERIFY2(!t.present(db), t.table);
        for (const auto &t : tables) {
            app.createTable(QLatin1String(t.table));
            QVERIFY2(t.present(db), t.table);
        }
    }

    // A line of 2 items at -10.00 (a return) and one of 5 at 0.00: 3 items, -10.00; the dates
    // are both ends included, another company's and another item's lines are not counted.
    void cashSalesSigns()
    {
        StockFixture app;
        const db::Database db = app.database();
        const QDate from(2025, 3, 1), to(2025, 3, 31);
        stock::CashSales none = stock::readCashSales(db, 1, "HAMMER", from, to);
        // Three things are told apart: shown is false because the table is missing, ok is true
        // because that is no failure, and the list is empty.
        QVERIFY(!none.shown && none.ok && none.lines.isEmpty());

        // Dockets without sale lines: the group is shown with nothing in it.
        app.createTable("CSHSALES");
        stock::CashSales noLines = stock::readCashSales(db, 1, "HAMMER", from, to);
        QVERIFY(noLines.shown && noLines.ok && noLines.lines.isEmpty());
        QCOMPARE(noLines.totalItems, 0.0);
        QVERIFY(!noLines.lastDate.isValid());

        app.createTable("SALESDET");
        // Dockets on the first day, on the last day and on the day after the range.
        app.insert("CSHSALES", {{"SLIPNO", 11}, {"SLIPDATE", QDate(2025, 3, 1)}});
        app.insert("CSHSALES", {{"SLIPNO", 12}, {"SLIPDATE", QDate(2025, 3, 31)}});
        app.insert("CSHSALES", {{"SLIPNO", 13}, {"SLIPDATE", QDate(2025, 4, 1)}});
        // The number of items is stored as a positive 2 even for a return; the negative net price
        // is what makes the reader count it as -2.
        app.insert("SALESDET", {{"COYCODE", 1}, {"MATCODE", "HAMMER"}, {"SLIPNO", 11}, {"NETPRICE", -10.0},
                                {"NOITEMS", 2.0}, {"SALEDATE", QDate(2025, 3, 1)}});
        // A price of zero is not a return, so these 5 items must stay positive.
        app.insert("SALESDET", {{"COYCODE", 1}, {"MATCODE", "HAMMER"}, {"SLIPNO", 12}, {"NETPRICE", 0.0},
                                {"NOITEMS", 5.0}, {"SALEDATE", QDate(2025, 3, 31)}});
        app.insert("SALESDET", {{"COYCODE", 1}, {"MATCODE", "HAMMER"}, {"SLIPNO", 13}, {"NETPRICE", 9.0},
                                {"NOITEMS", 1.0}, {"SALEDATE", QDate(2025, 4, 1)}});
        // This line and the next share docket 12 with a line that counts, so the docket and its
        // date cannot keep them out; only the company and the item code can.
        app.insert("SALESDET", {{"COYCODE", 2}, {"MATCODE", "HAMMER"}, {"SLIPNO", 12}, {"NETPRICE", 7.0},
                                {"NOITEMS", 1.0}, {"SALEDATE", QDate(2025, 3, 31)}});
        app.insert("SALESDET", {{"COYCODE", 1}, {"MATCODE", "SAW01"}, {"SLIPNO", 12}, {"NETPRICE", 7.0},
                                {"NOITEMS", 1.0}, {"SALEDATE", QDate(2025, 3, 31)}});
        const stock::CashSales sales = stock::readCashSales(db, 1, "HAMMER", from, to);
        QVERIFY(sales.shown && sales.ok);
        QCOMPARE(sales.lines.size(), 2);
        QCOMPARE(sales.lines[0].items, -2.0);
        QCOMPARE(sales.lines[1].items, 5.0);
        // -2 + 5 = 3 items. The value is -10.00 + 0.00 = -10.00: net prices are added as they
        // stand and not multiplied by the number of items, which would give -20.00.
        QCOMPARE(sales.totalItems, 3.0);
        QCOMPARE(sales.totalValue, -10.0);
        QCOMPARE(sales.lastDate, QDate(2025, 3, 31));

        // Sales and returns that cancel out show no last date.
        app.insert("SALESDET", {{"COYCODE", 2}, {"MATCODE", "HAMMER"}, {"SLIPNO", 11}, {"NETPRICE", -7.0},
                                {"NOITEMS", 1.0}, {"SALEDATE", QDate(2025, 3, 1)}});
        // Company 2 now has 1 item sold on docket 12 and 1 returned on docket 11. Both lines are
        // listed, but 1 - 1 = 0 items, so the last date stays invalid although there are dated
        // lines.
        const stock::CashSales cancelled = stock::readCashSales(db, 2, "HAMMER", from, to);
        QCOMPARE(cancelled.lines.size(), 2);
        QCOMPARE(cancelled.totalItems, 0.0);
        QVERIFY(!cancelled.lastDate.isValid());
        // A range of a single day still includes that day: only the return of 1 March is left.
        QCOMPARE(stock::readCashSales(db, 1, "HAMMER", QDate(2025, 3, 1), QDate(2025, 3, 1)).totalItems, -2.0);
    }

    void saleLinesOfAnItemAndOfASupplier()
    {
        StockFixture app;
        const db::Database db = app.database();
        // The result is an optional, so a plain no differs from having no answer. A missing table
        // must give false and not an empty optional.
        QCOMPARE(stock::itemHasSaleLines(db, 1, "HAMMER"), std::optional<bool>(false));
        QVERIFY(!stock::supplierHasSales(db, 1, "ACME"));
        db::Query sales(db);
        // The return value tells whether the sales could be opened, not whether there are any:
        // false here without the table, but true further down with a query that is empty.
        QVERIFY(!stock::openSupplierSales(sales, 1, "ACME"));

        app.createTable("SALESDET");
        // Only company 2 has sold the item so far, so the answers for company 1 must not change.
        app.insert("SALESDET", {{"COYCODE", 2}, {"MATCODE", "HAMMER"}, {"SALEDATE", QDate(2025, 3, 2)}});
        QCOMPARE(stock::itemHasSaleLines(db, 1, "HAMMER"), std::optional<bool>(false));
        QVERIFY(!stock::supplierHasSales(db, 1, "ACME"));
        app.insert("SALESDET", {{"COYCODE", 1}, {"MATCODE", "HAMMER"}, {"SALEDATE", QDate(2025, 3, 2)}});
        app.insert("SALESDET", {{"COYCODE", 1}, {"MATCODE", "SAW01"}, {"SALEDATE", QDate(2025, 5, 2)}});
        QCOMPARE(stock::itemHasSaleLines(db, 1, "HAMMER"), std::optional<bool>(true));
        // Spaces around the supplier code are ignored.
        QVERIFY(stock::supplierHasSales(db, 1, " ACME "));
        QVERIFY(stock::openSupplierSales(sales, 1, "ACME"));
        // Company 1 has two sale lines, but only the hammer's is the supplier's; the saw's is
        // found under BOLTCO below.
        QCOMPARE(sales.recordCount(), 1);
        QCOMPARE(sales.str("MATDESC"), QStringLiteral("Claw hammer"));
        // BOLTCO's one sale is on 2 May, so March opens with no rows, while the next range, which
        // ends on that very day, finds it.
        QVERIFY(stock::openSupplierSales(sales, 1, "BOLTCO", QDate(2025, 3, 1), QDate(2025, 3, 31)));
        QVERIFY(sales.isEmpty());
        QVERIFY(stock::openSupplierSales(sales, 1, "BOLTCO", QDate(2025, 5, 1), QDate(2025, 5, 2)));
        QCOMPARE(sales.recordCount(), 1);
    }

    void layByLinesWithTheirLayBys()
    {
        StockFixture app;
        const db::Database db = app.database();
        db::Query lines(db);
        QVERIFY(!stock::openLayByLines(lines, 1));
        app.createTable("LQLAYBYDET");
        app.createTable("LQLAYBY");
        app.insert("LQLAYBY", {{"LAYBYCODE", "LB1"}, {"COYCODE", 1}, {"AMTPAID", 10.0}, {"AMTDUE", 15.0},
                               {"PICKUP", QDate(2025, 6, 1)}, {"INSTR", "Gift wrap"}});
        // The same lay-by code in another company. Lines matched to lay-bys by code alone would
        // come out twice, 4 rows in place of 2, half of them with 99.00 paid.
        app.insert("LQLAYBY", {{"LAYBYCODE", "LB1"}, {"COYCODE", 2}, {"AMTPAID", 99.0}});
        app.insert("LQLAYBYDET", {{"COYCODE", 1}, {"CLICODE", "SMITH"}, {"LAYBYCODE", "LB1"}, {"MATCODE", "HAMMER"},
                                  {"CONDESC", "Claw hammer"}, {"UNITS", 1.0}});
        app.insert("LQLAYBYDET", {{"COYCODE", 1}, {"CLICODE", "SMITH"}, {"LAYBYCODE", "LB1"}, {"MATCODE", "SAW01"},
                                  {"CONDESC", "Panel saw"}, {"UNITS", 2.0}});
        app.insert("LQLAYBYDET", {{"COYCODE", 2}, {"CLICODE", "JONES"}, {"LAYBYCODE", "LB1"}, {"MATCODE", "HAMMER"},
                                  {"CONDESC", "Other hammer"}, {"UNITS", 1.0}});
        QVERIFY(stock::openLayByLines(lines, 1));
        QCOMPARE(lines.recordCount(), 2);
        // SAW01 comes first although HAMMER was inserted before it, so the expected order is
        // neither that of insertion nor ascending by code.
        QCOMPARE(lines.str("MATCODE"), QStringLiteral("SAW01"));
        QCOMPARE(lines.num("AMTPAID"), 10.0);
        QCOMPARE(lines.str("INSTR"), QStringLiteral("Gift wrap"));
        // The item code is matched whatever its case and the spaces around it.
        QVERIFY(stock::openLayByLines(lines, 1, "  hAMmer "));
        QCOMPARE(lines.recordCount(), 1);
        QCOMPARE(lines.str("CONDESC"), QStringLiteral("Claw hammer"));
    }

    void buttonLinksKeyCodesAndServiceMenus()
    {
        StockFixture app;
        const db::Database db = app.database();
        // With no table there is nothing to delete, and that counts as success, so an item can be
        // deleted where the point of sale is not installed.
        QVERIFY(stock::deleteButtonLink(db, "HAMMER"));
        // Starts as false, so the check below shows that the reader itself reported success.
        bool ok = false;
        QVERIFY(stock::readKeyCodeLines(db, 1, &ok).isEmpty());
        QVERIFY(ok);
        QVERIFY(stock::readServiceMenu(db, 1, "SERVICE", &ok).isEmpty());
        QVERIFY(ok);

        app.createTable("HOSPBTNLNK");
        app.insert("HOSPBTNLNK", {{"MATCODE", "HAMMER"}});
        // Two links with the same code: one call removes one row and leaves the other.
        app.insert("HOSPBTNLNK", {{"MATCODE", "HAMMER"}});
        QVERIFY(stock::deleteButtonLink(db, "HAMMER"));
        QCOMPARE(app.count("HOSPBTNLNK"), 1);
        // No link has this code; the call still succeeds and the count stays at 1.
        QVERIFY(stock::deleteButtonLink(db, "SAW01"));
        QCOMPARE(app.count("HOSPBTNLNK"), 1);

        app.createTable("INVLINES");
        app.insert("INVLINES", {{"COYCODE", 1}, {"LINKCODE", "HW"}, {"INVLINENO", 4}, {"DESC", "Hardware"}, {"BILL", 1}});
        app.insert("INVLINES", {{"COYCODE", 2}, {"LINKCODE", "XX"}, {"INVLINENO", 5}});
        const QList<stock::KeyCodeLine> keys = stock::readKeyCodeLines(db, 1, &ok);
        QVERIFY(ok);
        QCOMPARE(keys.size(), 1);
        QCOMPARE(keys[0].linkCode, QStringLiteral("HW"));
        QCOMPARE(keys[0].lineNo, 4);
        QCOMPARE(keys[0].desc, QStringLiteral("Hardware"));
        QCOMPARE(keys[0].bill, 1);

        app.createTable("HXMENU");
        app.insert("HXMENU", {{"COYCODE", 1}, {"SERVCODE", "SERVICE"}, {"MENDESC", "Oil change"}});
        app.insert("HXMENU", {{"COYCODE", 1}, {"SERVCODE", "SERVICE"}, {"MENDESC", "Filter"}});
        app.insert("HXMENU", {{"COYCODE", 2}, {"SERVCODE", "SERVICE"}, {"MENDESC", "Not ours"}});
        app.insert("HXMENU", {{"COYCODE", 1}, {"SERVCODE", "WOF"}, {"MENDESC", "Lights"}});
        // The entries are expected in the order they were inserted, not by name; those of company
        // 2 and of WOF are left out. The extra parentheses keep the macro from splitting its
        // arguments at the comma inside the braces.
        QCOMPARE(stock::readServiceMenu(db, 1, "SERVICE", &ok), (QStringList{"Oil change", "Filter"}));
    }
};

TV_TEST_CLASS(TestPointOfSale)
#include "tst_pointofsale.moc"
