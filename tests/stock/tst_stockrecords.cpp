// The rules every reader and writer of the stock items shares: the keys, the special price, the
// look-up by a typed code, the code rules and check digit of the item editor, and the one routine
// that changes an item's quantities (with a package's components, floors, non-stock items and two
// desktops at once).

#include "Desktops.h"
#include "StockFixture.h"
#include "TestMain.h"

#include "data/StockKeys.h"
#include "stock/ItemSave.h"
#include "stock/StockRecords.h"

#include <QTest>

using tvtest::StockFixture;

// Checks the shared stock functions directly, with no form in between, against the items the
// fixture puts in the database. The rule tests are tables: a slot ending in _data lists named
// rows, and Qt Test runs the slot of the same name once for each, so those that need a database
// get a fresh one per row. The quantity tests read an item, hand it to changeQuantities or
// moveLineStock with the amounts to add, and then read the stored figures back. They often look at
// company 2's HAMMER as well, because the same code exists in both companies and only one may
// move.
class TestStockRecords : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void keys_data()
    {
        // The names given here must match those in QFETCH and QTEST exactly; they are looked up by
        // text while the test runs. The first column already holds the finished key, so the slot
        // itself only compares.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("item") << data::stockItemKey(QStringLiteral("ABCD"), 1) << "ABCD-1";
        QTest::newRow("item, other company") << data::stockItemKey(QStringLiteral("ABCD"), 12) << "ABCD-12";
        QTest::newRow("item stock code") << data::stockItemStockCode(QStringLiteral("ABCD"), QStringLiteral("ACME"))
                                         << "ABCD-ACME";
        // The hyphen stays even when there is no supplier, so the code is "ABCD-" and not "ABCD".
        QTest::newRow("no supplier") << data::stockItemStockCode(QStringLiteral("ABCD"), QString()) << "ABCD-";
        // Blanks around a line code are dropped before the company is added; otherwise " TOYS "
        // and "TOYS" would be two lines.
        QTest::newRow("line, trimmed") << data::stockLineKey(QStringLiteral(" TOYS "), 1) << "TOYS-1";
        QTest::newRow("configuration") << data::stockConfigKey(QStringLiteral("MAIN"), 3) << "MAIN-3";
    }
    void keys()
    {
        QFETCH(QString, key);
        QTEST(key, "expected");
    }

    void specialPrice_data()
    {
        // A fixed day, which must be the same as the one specialPrice() passes in below. All rows
        // start from a price of 20.00.
        const QDate today(2025, 3, 10);
        QTest::addColumn<double>("flag");
        QTest::addColumn<QDate>("starts");
        QTest::addColumn<QDate>("ends");
        QTest::addColumn<double>("percent");
        QTest::addColumn<double>("dollars");
        QTest::addColumn<bool>("onSpecial");
        QTest::addColumn<double>("price");
        // First and last day are both today, so both ends count as on special: 20.00 less 10
        // percent is 18.00.
        QTest::newRow("one day, percent") << 1.0 << today << today << 10.0 << 0.0 << true << 18.0;
        QTest::newRow("dollar decrease") << 1.0 << today << today << 0.0 << 2.5 << true << 17.5;
        // With both given, only the percentage is used: 18.00, not 17.50 and not 15.50 from taking
        // off both.
        QTest::newRow("the percentage wins") << 1.0 << today << today << 10.0 << 2.5 << true << 18.0;
        QTest::newRow("finished yesterday") << 1.0 << today.addDays(-5) << today.addDays(-1) << 10.0 << 0.0 << false << 20.0;
        QTest::newRow("starts tomorrow") << 1.0 << today.addDays(1) << today.addDays(5) << 10.0 << 0.0 << false << 20.0;
        QTest::newRow("flag off") << 0.0 << today << today << 10.0 << 0.0 << false << 20.0;
        // The flag alone is not enough for the price: without dates the item sells at the full
        // 20.00.
        QTest::newRow("no dates") << 1.0 << QDate() << QDate() << 10.0 << 0.0 << false << 20.0;
        // 20.00 less 33.3333 percent is 13.33334, which has to come back rounded to 13.33.
        QTest::newRow("a third off, to the cent") << 1.0 << today << today << 33.3333 << 0.0 << true << 13.33;
    }
    void specialPrice()
    {
        QFETCH(double, flag);
        StockFixture app;
        // Price and flag are set first and both dates emptied, so nothing the fixture may hold in
        // them can decide the result.
        app.update("MATERIALS", "MATCODE = 'HAMMER' AND COYCODE = 1", {},
                   {{"MATPRICE", 20.0}, {"WARNPER", flag}, {"ITEMDATE", QVariant::fromValue(QDate())},
                    {"LAST_ORD", QVariant::fromValue(QDate())}});
        QFETCH(QDate, starts);
        QFETCH(QDate, ends);
        QFETCH(double, percent);
        QFETCH(double, dollars);
        // ITEMDATE is the first day and LAST_ORD the last, MATNUM the percentage and ITEMLIFE the
        // dollars off. The column names do not tell this.
        app.update("MATERIALS", "MATCODE = 'HAMMER' AND COYCODE = 1", {},
                   {{"ITEMDATE", starts}, {"LAST_ORD", ends}, {"MATNUM", percent}, {"ITEMLIFE", dollars}});
        const auto item = stock::findItemByCode(app.database(), 1, QStringLiteral("HAMMER"));
        QVERIFY(item);
        // The day is passed in and not read from the clock, which is what lets the rows use a
        // fixed date.
        const stock::SpecialPrice special = stock::specialPrice(*item, QDate(2025, 3, 10));
        QTEST(special.onSpecial, "onSpecial");
        QTEST(special.price, "price");
    }

    void typedCodesFindTheCompanysItem_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("coy");
        QTest::addColumn<bool>("alsoSupplierCode");
        QTest::addColumn<QString>("found");
        QTest::newRow("code") << "HAMMER" << 1 << false << "HAMMER";
        QTest::newRow("code with blanks") << "  SAW01 " << 1 << false << "SAW01";
        // A bar code is tried without being asked for, while a supplier's code such as AC-HAM
        // counts only with AlsoSupplierCode.
        QTest::newRow("bar code") << "9400000000024" << 1 << false << "SAW01";
        QTest::newRow("supplier's code not asked for") << "AC-HAM" << 1 << false << "";
        QTest::newRow("supplier's code asked for") << "AC-HAM" << 1 << true << "HAMMER";
        // Both companies have a HAMMER, so the code alone would not show a wrong hit. The slot
        // also compares the company of the item found.
        QTest::newRow("other company's item") << "HAMMER" << 2 << false << "HAMMER";
        QTest::newRow("not in the other company") << "SAW01" << 2 << false << "";
        // The look-up trims blanks but keeps the case. Whoever takes typed text has to put it in
        // capitals first, as normaliseItemCode does.
        QTest::newRow("lower case is not upper-cased here") << "hammer" << 1 << false << "";
        // An empty entry must find nothing, and not the first item of the company.
        QTest::newRow("empty") << "" << 1 << false << "";
    }
    void typedCodesFindTheCompanysItem()
    {
        QFETCH(QString, typed);
        QFETCH(int, coy);
        QFETCH(bool, alsoSupplierCode);
        StockFixture app;
        const auto item = stock::findStockItem(app.database(), coy, typed, nullptr,
                                               alsoSupplierCode ? stock::CodeLookUp::AlsoSupplierCode
                                                                : stock::CodeLookUp::CodeOrBarCode);
        // No item found is turned into an empty text, which equals the "" in the rows that expect
        // none.
        QTEST(item ? item->matCode : QString(), "found");
        if (item)
            QCOMPARE(item->coyCode, coy);
    }

    void theItemIsReadWhole()
    {
        StockFixture app;
        const auto hammer = stock::findItemByCode(app.database(), 1, QStringLiteral("HAMMER"));
        QVERIFY(hammer);
        QCOMPARE(hammer->matCodeCoy, QStringLiteral("HAMMER-1"));
        QCOMPARE(hammer->desc, QStringLiteral("Claw hammer"));
        QCOMPARE(hammer->stkLine, QStringLiteral("TOOLS"));
        QCOMPARE(hammer->stkGroup, QStringLiteral("HAM"));
        QCOMPARE(hammer->srchName, QStringLiteral("CLAW"));
        QCOMPARE(hammer->retailPrice, 25.0);
        QCOMPARE(hammer->onHand, 10.0);
        QCOMPARE(hammer->minLevel, 3.0);
        QVERIFY(hammer->active && hammer->keptInStock && !hammer->isPackage());
        // Reading by record number also returns discontinued items; they come back with active off
        // and are not left out.
        const auto old = stock::readStockItem(app.database(), app.recNoOf(QStringLiteral("OLDSAW")));
        QVERIFY(old && !old->active);
        QVERIFY(!stock::findItemByCode(app.database(), 1, QStringLiteral("DELIVERY"))->keptInStock);
        QVERIFY(stock::findItemByCode(app.database(), 1, QStringLiteral("TOOLKIT"))->isPackage());
        // An unknown record number gives no item at all, not one with empty fields that a caller
        // could mistake for real.
        QVERIFY(!stock::readStockItem(app.database(), 99999));
    }

    void codeRules_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<bool>("reserved");
        QTest::newRow("lower case") << "abcd" << "ABCD" << false;
        QTest::newRow("blanks trimmed") << "  ab-cd " << "AB-CD" << false;
        // Only the plain letters are put in capitals; the accented one stays as typed, so the kept
        // code is "CAF" followed by the small accented letter.
        QTest::newRow("other letters stay") << "caf\u00e9" << "CAF\u00e9" << false;
        // The reserved words are compared whole and without regard to case: "voucher" is refused
        // as a code, "vouchers" is not. The check gets the text as typed, not the normalised one.
        QTest::newRow("voucher") << "voucher" << "VOUCHER" << true;
        QTest::newRow("Expense") << "Expense" << "EXPENSE" << true;
        QTest::newRow("vouchers is an item") << "vouchers" << "VOUCHERS" << false;
    }
    void codeRules()
    {
        QFETCH(QString, typed);
        QTEST(stock::normaliseItemCode(typed), "kept");
        QTEST(stock::isReservedCode(typed), "reserved");
    }

    void checkDigit_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("withDigit");
        // Counted from the right the digits weigh 3, 1, 3 and so on. Here 1 x 3 + 4 x 3 + 9 x 1 =
        // 24, and 6 more make 30, so the check digit is 6.
        QTest::newRow("EAN-13") << "940000000001" << "9400000000016";
        QTest::newRow("EAN-13, another") << "400638133393" << "4006381333931";
        QTest::newRow("ISBN-13") << "978030640615" << "9780306406157";
        // Eleven digits show that the weights start at the right. That way the sum is 58 and the
        // digit 2; starting with 1 from the left it would be 62 and 8.
        QTest::newRow("UPC-A") << "03600029145" << "036000291452";
        // The letter adds 0 but keeps its place, so the other weights do not shift: the sum is 24
        // again and the digit 6. The letter also stays in the result.
        QTest::newRow("a letter counts 0") << "9400000A0001" << "9400000A00016";
        // A sum of 0 needs nothing added, so the digit is 0. Taking the sum's last digit from 10
        // without this case would append "10".
        QTest::newRow("sum already a multiple of 10") << "000000000000" << "0000000000000";
    }
    void checkDigit()
    {
        QFETCH(QString, code);
        QTEST(stock::withCheckDigit(code), "withDigit");
    }

    void quantitiesMoveByWhatIsAdded_data()
    {
        QTest::addColumn<double>("onHand");
        QTest::addColumn<double>("onOrder");
        QTest::addColumn<double>("sold");
        QTest::addColumn<bool>("floor");
        QTest::addColumn<double>("expectOnHand");
        QTest::addColumn<double>("expectOnOrder");
        QTest::addColumn<double>("expectSold");
        // HAMMER starts with 10 on hand, 2 on order, none sold.
        QTest::newRow("sold 3") << -3.0 << 0.0 << 3.0 << false << 7.0 << 2.0 << 3.0;
        QTest::newRow("ordered 12") << 0.0 << 12.0 << 0.0 << false << 10.0 << 14.0 << 0.0;
        // 2 on order less 4 would be -2; the floor holds it at 0 while all 4 received still go on
        // hand. The next row is the same move without the floor.
        QTest::newRow("received 4, on order not below 0") << 4.0 << -4.0 << 0.0 << true << 14.0 << 0.0 << 0.0;
        QTest::newRow("received 4, no floor") << 4.0 << -4.0 << 0.0 << false << 14.0 << -2.0 << 0.0;
        // On hand has no floor: 10 - 15 leaves -5, so the oversold units are not lost.
        QTest::newRow("more sold than on hand") << -15.0 << 0.0 << 15.0 << false << -5.0 << 2.0 << 15.0;
    }
    void quantitiesMoveByWhatIsAdded()
    {
        QFETCH(double, onHand);
        QFETCH(double, onOrder);
        QFETCH(double, sold);
        QFETCH(bool, floor);
        StockFixture app;
        // ITEMSTOCK is the on-order quantity; the 2 here is the start that the expected on-order
        // figures count from.
        app.update("MATERIALS", "MATCODE = 'HAMMER' AND COYCODE = 1", {}, {{"ITEMSTOCK", 2.0}});
        const auto hammer = stock::findItemByCode(app.database(), 1, QStringLiteral("HAMMER"));
        stock::QuantityChange change;
        change.onHand = onHand;
        change.onOrder = onOrder;
        change.sold = sold;
        change.onOrderNotBelowZero = floor;
        QCOMPARE(stock::changeQuantities(app.database(), 1, *hammer, change).result, stock::StockMove::Moved);
        QTEST(app.onHand(QStringLiteral("HAMMER")), "expectOnHand");
        QTEST(app.onOrder(QStringLiteral("HAMMER")), "expectOnOrder");
        QTEST(app.sold(QStringLiteral("HAMMER")), "expectSold");
        QCOMPARE(app.onHand(QStringLiteral("HAMMER"), 2), 4.0);  // the other company's item stays
    }

    void nonStockItemsAndPackages()
    {
        StockFixture app;
        const db::Database &db = app.database();
        const auto delivery = stock::findItemByCode(db, 1, QStringLiteral("DELIVERY"));
        stock::QuantityChange sale;
        sale.onHand = -2;
        sale.sold = 2;
        // The item is left alone and the caller is told so by a result of its own, which differs
        // from Moved.
        QCOMPARE(stock::changeQuantities(db, 1, *delivery, sale).result, stock::StockMove::NotKeptInStock);
        QCOMPARE(app.onHand(QStringLiteral("DELIVERY")), 5.0);
        // The editor's own figures move it all the same.
        stock::QuantityChange typed;
        typed.onHand = 3;
        typed.evenIfNotKeptInStock = true;
        QCOMPARE(stock::changeQuantities(db, 1, *delivery, typed).result, stock::StockMove::Moved);
        QCOMPARE(app.onHand(QStringLiteral("DELIVERY")), 8.0);

        // A package moves its components only where the writer asks.
        const auto kit = stock::findItemByCode(db, 1, QStringLiteral("TOOLKIT"));
        // changeQuantities touches the kit only: it goes down by 2 and the hammers stay at 10.
        QCOMPARE(stock::changeQuantities(db, 1, *kit, sale).result, stock::StockMove::Moved);
        QCOMPARE(app.onHand(QStringLiteral("TOOLKIT")), 2.0);
        QCOMPARE(app.onHand(QStringLiteral("HAMMER")), 10.0);
        // moveLineStock does take the components along. The kit goes from 2 to -1, although the
        // kit read above still carries the older quantity, so the stored figure is what moves. The
        // hammers go down by 3 x 2 = 6, from 10 to 4, and their sold units rise by the same 6.
        QCOMPARE(stock::moveLineStock(db, 1, *kit, 0, 3, stock::UnitsSold::Move).result, stock::StockMove::Moved);
        QCOMPARE(app.onHand(QStringLiteral("TOOLKIT")), -1.0);
        // Two hammers in each kit (the row's ITEMSTKD; its SOLD 1 only numbers the row).
        QCOMPARE(app.onHand(QStringLiteral("HAMMER")), 4.0);
        QCOMPARE(app.sold(QStringLiteral("HAMMER")), 6.0);
        QCOMPARE(app.onHand(QStringLiteral("HAMMER"), 2), 4.0);
    }

    void twoDesktopsLoseNoUpdate()
    {
        StockFixture app;
        const db::Database other = tvtest::otherDesktop(app);
        // This desktop read the hammer (10 on hand) and adds 5; meanwhile another sells 3.
        const auto shown = stock::findItemByCode(app.database(), 1, QStringLiteral("HAMMER"));
        QCOMPARE(shown->onHand, 10.0);
        // The block runs right before this desktop's next write, so the other sale falls between
        // reading the hammer and changing it. That is the moment in which an update could be lost.
        tvtest::JustBeforeNextWrite race(app.database(), [&] {
            const auto there = stock::findItemByCode(other, 1, QStringLiteral("HAMMER"));
            QCOMPARE(stock::moveLineStock(other, 1, *there, 0, 3, stock::UnitsSold::Move).result,
                     stock::StockMove::Moved);
        });
        stock::QuantityChange received;
        received.onHand = 5;
        QCOMPARE(stock::changeQuantities(app.database(), 1, *shown, received).result, stock::StockMove::Moved);
        // Makes sure the other sale really took place in between; without it the test would say
        // nothing about two desktops.
        QVERIFY(race.ran());
        // 10 - 3 + 5 = 12. Writing back the 10 read earlier plus 5 would give 15 and wipe out the
        // sale, so a change has to add to the stored figure.
        QCOMPARE(app.onHand(QStringLiteral("HAMMER")), 12.0);
        QCOMPARE(app.sold(QStringLiteral("HAMMER")), 3.0);
    }
};

TV_TEST_CLASS(TestStockRecords)
#include "tst_stockrecords.moc"
