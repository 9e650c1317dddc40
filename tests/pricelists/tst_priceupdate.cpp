// The update of a company's stock from a newer list: per source, an item the first load made is
// found by the source's key and gets only the source's fields; an item not stocked is added with
// "Create new items", passed over and listed, or stops the run (which then changes nothing); a
// bad file or a save that fails changes nothing; the Penrock list's two passes; QuickBooks'
// lines and groups in this company; the whole-file book lists' failing lines.

#include "AppDatabase.h"
#include "RefusedWrites.h"
#include "TestMain.h"

#include "pricelists/PriceListLoad.h"
#include "pricelists/PriceListUpdate.h"

#include <QTest>

using namespace pricelists;

namespace {

// Builds one fixed-width item line: code 8 characters, description 60, group 4, retail 10, unit 5,
// buy 11, trade 11, which makes 109. The positions carry the meaning, so a changed width moves all
// the later fields.
QString placemakersLine(const QString &code, const QString &desc, const QString &group, const QString &retail,
                        const QString &buy, const QString &trade, const QString &line = {})
{
    // The text fields are cut to their width when too long (the true argument). The prices are
    // only padded, so a price of more than 10 or 11 characters would push the rest of the line to
    // the right.
    QString s = code.leftJustified(8, QLatin1Char(' '), true) + desc.leftJustified(60, QLatin1Char(' '), true) +
                group.leftJustified(4, QLatin1Char(' '), true) + retail.rightJustified(10) + QStringLiteral("EA   ") +
                buy.rightJustified(11) + trade.rightJustified(11);
    // The stock line starts at offset 149, so the gap after the trade price is filled with blanks.
    // Without a stock line the text ends at 109 characters, and so also covers a short line.
    if (!line.isEmpty())
        s = s.leftJustified(149) + line;
    return s;
}

// Builds one fixed-width book line: code 20, title 40, author 40, search name 20, 40 blanks,
// status 7, and the price from offset 167 to the end. Nothing is cut, so a longer code or title
// would shift what follows.
QString marrowgateLine(const QString &code, const QString &title, const QString &status, const QString &price)
{
    return code.leftJustified(20) + title.leftJustified(40) + QString("A. Writer").leftJustified(40) +
           QString("SRCH").leftJustified(20) + QString(40, ' ') + status.leftJustified(7) + price;
}

// A GST company at 15 % with two suppliers and invoice lines, a book-shop company without them,
// price-break rows of both companies.
struct Fixture {
    // Holds the database that the helpers below and the tests share. It must be declared before
    // anything that would use it in the constructor.
    tvtest::AppDatabase app;
    Fixture()
    {
        // The updates in this file take their GST from UpdateOptions. The book-shop company has no
        // GST fields set here, and its rows below still expect 15 % on top.
        app.setCompany({{"BUSNAME", "Harbour Hardware"}, {"GSTENABLED", 1}, {"GSTPERCENT", 15.0}});
        app.insert("LQCNTRL", {{"COYCODE", 2}, {"BUSNAME", "Page Books"}});
        app.insert("STKCNTRL", {{"COYCODE", 2}, {"STKKEY", "MAIN"}, {"BOOKLIST", 1}});
        app.insert("LQSUPP", {{"COYNO", 1}, {"SUPPCODE", "PLACE"}, {"BUSNAME", "Placemakers Ltd"}});
        app.insert("LQSUPP", {{"COYNO", 2}, {"SUPPCODE", "BOOKS"}, {"BUSNAME", "Book Co"}});
        // The invoice line number 5 is the one gstOptions passes as invLine, and added items are
        // expected to carry it as LINENO.
        app.createTable("INVLINES");
        app.insert("INVLINES", {{"COYCODE", 1}, {"INVLINENO", 5}, {"DESC", "Hardware"}});
    }
    // The first load of a file into a company.
    void load(Source source, const QString &file, int coy = 1)
    {
        // Gives the update something to find, so it must run before updatePriceListText. A failed
        // check here leaves only this helper: the test is marked as failed but goes on, and its
        // later checks may then fail too.
        LoadOptions o;
        o.suppCode = coy == 1 ? QStringLiteral("PLACE") : QStringLiteral("BOOKS");
        o.mtByGroup = false;
        const LoadResult r = loadPriceListText(app.database(), coy, source, o, file);
        QVERIFY2(r.ok, qPrintable(r.readerMessage + " " + r.reason));
    }
    // Returns the first matching item of the company, or an empty map when there is none. The
    // condition is pasted into the SQL after the bound company number, so it must be a literal
    // written in the tests.
    QVariantMap item(const QString &condition, int coy = 1)
    {
        const QList<QVariantMap> rows = app.rows("MATERIALS", "COYCODE = ? AND " + condition, {coy});
        return rows.isEmpty() ? QVariantMap() : rows.first();
    }
};

// Checks only the columns named in fields; others may hold anything. An empty row fails at once,
// because otherwise expected values of 0.0 or "" would match an item that does not exist.
void compareFields(const QVariantMap &row, const QVariantMap &fields)
{
    QVERIFY(!row.isEmpty());
    for (auto it = fields.constBegin(); it != fields.constEnd(); ++it) {
        // Doubles are compared with a tolerance, since a price such as 2 * 1.15 need not equal the
        // literal 2.3 exactly. Everything else is compared as text, so a NULL column or a misspelt
        // column name passes for an expected "".
        if (it.value().typeId() == QMetaType::Double)
            QVERIFY2(qAbs(row.value(it.key()).toDouble() - it.value().toDouble()) < 1e-9,
                     qPrintable(it.key() + " = " + row.value(it.key()).toString()));
        else
            QVERIFY2(row.value(it.key()).toString() == it.value().toString(),
                     qPrintable(it.key() + " = " + row.value(it.key()).toString()));
    }
}

// With these options a list price of 20.00 is stored as 23.0, for the sources that add GST. The
// supplier and invoice line are the ones the fixture made for company 1. The multiplier keeps its
// default, which the price-break test relies on.
UpdateOptions gstOptions(bool createNew)
{
    UpdateOptions o;
    o.createNew = createNew;
    o.addGst = true;
    o.gstPercent = 15.0;
    o.suppCode = QStringLiteral("PLACE");
    o.invLine = 5;
    return o;
}

// Gives the data rows a value that is already a QVariantMap, since a bare brace list cannot stand
// after <<. A key given twice keeps its last value.
QVariantMap m(std::initializer_list<std::pair<QString, QVariant>> l)
{
    QVariantMap v;
    for (const auto &p : l)
        v.insert(p.first, p.second);
    return v;
}

}  // namespace

// Each test, and each data row of a test, builds its own Fixture, so no test relies on rows left
// by another. A slot ending in _data only fills the table for the slot of the same name.
class TestPriceUpdate : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each source: the first load's item found and given the source's fields (the others kept),
    // and an item not yet stocked added with "Create new items".
    void eachSourceUpdatesAndAddsItsFields_data()
    {
        // The enums travel as int and are cast back in the test, so they need no registration as
        // meta types. The values streamed into each row must follow the order of these columns.
        QTest::addColumn<int>("source");      // UpdateSource
        QTest::addColumn<int>("layout");      // the first load's Source
        QTest::addColumn<int>("coy");
        QTest::addColumn<QString>("loaded");  // the first load's file
        QTest::addColumn<QString>("update");  // the update's file
        // The found and added columns hold SQL conditions for Fixture::item, not plain codes.
        QTest::addColumn<QString>("found");   // the found item
        QTest::addColumn<QVariantMap>("foundFields");
        QTest::addColumn<QString>("added");   // the item added
        QTest::addColumn<QVariantMap>("addedFields");

        // The lower-case ab12 must find AB12, and cd34 is stored in upper case. Retail 20.00 gives
        // 23.0 and trade 10.00 gives 11.5, while a buy price of 0 is written as 0. The description
        // stays "Hammer" although the newer line says "Hammer new". For the added item the stock
        // line gets the suffix too: TOOLS-PL.
        QTest::newRow("placemakers") << int(UpdateSource::Placemakers) << int(Source::Placemakers) << 1
            << placemakersLine("AB12", "Hammer", "HT", "10.00", "6.00", "8.00") + "\n"
            << placemakersLine("ab12", "Hammer new", "HT", "20.00", "0", "10.00") + "\n" +
                   placemakersLine("cd34", "Saw", "SW", "5.00", "2.00", "3.00", "TOOLS") + "\n"
            << "MATCODE = 'AB12'"
            << m({{"MATPRICE", 23.0}, {"MATBUY", 0.0}, {"MATCOST", 11.5}, {"MATDESC", "Hammer"}, {"SUPPCODE", "PLACE"}})
            << "MATCODE = 'CD34'"
            << m({{"STOCKCODE", "CD34-PL"}, {"BARCODE", "CD34"}, {"MATCODECOY", "CD34-1"}, {"STKLINE", "TOOLS-PL"},
                  {"STKGROUP", "SW"}, {"MATPRICE", 5.75}, {"SUPPCODE", "PLACE"}, {"LINENO", 5.0}, {"MATACTIVE", 1},
                  {"AUTOLOAD", 1}, {"UNITS", "EA"}});
        // Buy 2.00 becomes 2.3 and retail 4.00 becomes 4.6. The added item shows two different
        // suffixes: -CG on the stock line and -CA on the stock code. The list has no third price,
        // so MATCOST is 0.
        QTest::newRow("carters") << int(UpdateSource::Carters) << int(Source::CartersGroups) << 1
            << "C1,Bolt,EA,AB,G1,1.00,2.00\n" << "C1,Bolt,EA,AB,G1,2.00,4.00\nC2,Nut,EA,AB,G2,1,2\n"
            << "MATCODE = 'C1'" << m({{"MATBUY", 2.3}, {"MATPRICE", 4.6}})
            << "MATCODE = 'C2'" << m({{"STKLINE", "AB-CG"}, {"STKGROUP", "G2"}, {"STOCKCODE", "C2-CA"}, {"MATCOST", 0.0}});
        // The prices stand in columns 8, 10 and 11: 6 gives MATCOST 6.9, 10 gives MATPRICE 11.5
        // and 5 gives MATBUY 5.75. The list names no stock line or group, so both stay empty on
        // the added item.
        QTest::newRow("mastertrade") << int(UpdateSource::MasterTrade) << int(Source::MasterTrade) << 1
            << "x,y,MT1,Drill,EA,a,b,5.5,c,9.95,4\n" << "x,y,MT1,Drill,EA,a,b,6,c,10,5\nx,y,MT2,Bit,EA,a,b,1,c,2,3\n"
            << "MATCODE = 'MT1'" << m({{"MATCOST", 6.9}, {"MATPRICE", 11.5}, {"MATBUY", 5.75}})
            << "MATCODE = 'MT2'" << m({{"STKLINE", ""}, {"STKGROUP", ""}, {"STOCKCODE", "MT2-MT"}, {"MATDESC", "Bit"}});
        // Retail comes before buy here: 10.00 gives 11.5 and 6.00 gives 6.9. The stock line is
        // stored as it stands in the file, EL2, without a suffix.
        QTest::newRow("mico") << int(UpdateSource::Mico) << int(Source::Mico) << 1
            << "MI1,\"x\",\"Socket\",\"EA\",8.00,5.00,\"ELEC\",\"SOCK\"\n"
            << "MI1,\"x\",\"Socket\",\"EA\",10.00,6.00,\"ELEC\",\"SOCK\"\nMI2,\"x\",\"Plug\",\"EA\",1,1,\"EL2\",\"PL\"\n"
            << "MATCODE = 'MI1'" << m({{"MATPRICE", 11.5}, {"MATBUY", 6.9}, {"STKLINE", "ELEC"}})
            << "MATCODE = 'MI2'" << m({{"STKLINE", "EL2"}, {"STKGROUP", "PL"}, {"STOCKCODE", "MI2-MI"}});
        // Column 7 is the retail price (20.00 to 23.0) and column 13 the buy price (10 to 11.5).
        // The description of the added item joins columns 2 and 10: "Mixer" and "Brass".
        QTest::newRow("dravinor") << int(UpdateSource::Dravinor) << int(Source::Dravinor) << 1
            << "D1,Tap,EA,x,9400,x,12.00,x,x,Chrome,x,x,7\n"
            << "D1,Tap,EA,x,9400,x,20.00,x,x,Chrome,x,x,10\nD2,Mixer,EA,x,9401,x,1,x,x,Brass,x,x,1\n"
            << "MATCODE = 'D1'" << m({{"MATPRICE", 23.0}, {"MATBUY", 11.5}, {"MATCOST", 0.0}})
            << "MATCODE = 'D2'" << m({{"MATDESC", "Mixer Brass"}, {"BARCODE", "9401"}, {"STOCKCODE", "D2-VW"}});
        // One header line, then three prices in the order retail, cost, buy: 4.00, 3.00 and 2.00
        // become 4.6, 3.45 and 2.3.
        QTest::newRow("ideal") << int(UpdateSource::Ideal) << int(Source::Ideal) << 1
            << "h\n\"IE1\",\"Cable\",\"M\",\"3.00\",\"2.00\",\"1.00\"\n"
            << "h\n\"IE1\",\"Cable\",\"M\",\"4.00\",\"3.00\",\"2.00\"\n\"IE2\",\"Flex\",\"M\",\"1\",\"1\",\"1\"\n"
            << "MATCODE = 'IE1'" << m({{"MATPRICE", 4.6}, {"MATCOST", 3.45}, {"MATBUY", 2.3}})
            << "MATCODE = 'IE2'" << m({{"STOCKCODE", "IE2-IE"}, {"UNITS", "M"}});
        // The barcode comes first and the item code second, so mixing up the two would find
        // nothing. The first price fills both MATPRICE and MATCOST (10 to 11.5), the second MATBUY
        // (4 to 4.6).
        QTest::newRow("telfers") << int(UpdateSource::Telfers) << int(Source::Telfers) << 1
            << "h\n\"9401\",\"T1\",\"Rope\",\"M\",4.50,3\n" << "h\n\"9401\",\"T1\",\"Rope\",\"M\",10,4\n\"9402\",\"T2\",\"Cord\",\"M\",1,1\n"
            << "MATCODE = 'T1'" << m({{"MATPRICE", 11.5}, {"MATCOST", 11.5}, {"MATBUY", 4.6}})
            << "MATCODE = 'T2'" << m({{"BARCODE", "9402"}, {"STOCKCODE", "T2-TF"}, {"NOITEMS", 0.0}});
        // The item was loaded from another supplier's list and has the stock code P1-PL, so it
        // cannot be found by a code ending in -PK. It gets the new prices only and keeps its
        // supplier, barcode and stock code. The three header lines are passed over and the dollar
        // signs dropped.
        QTest::newRow("ambergate") << int(UpdateSource::PenrocksAmbergate) << int(Source::Placemakers) << 1
            << placemakersLine("P1", "Glue", "GL", "1", "1", "1") + "\n"
            << "h1\nh2\nh3\np1,x,Glue,$4.00,$2.00,x,9402\nP2,x,Tape,$1.00,$0.50,x,9403\n"
            << "MATCODE = 'P1'"
            << m({{"MATPRICE", 4.6}, {"MATBUY", 2.3}, {"SUPPCODE", "PLACE"}, {"BARCODE", "P1"}, {"STOCKCODE", "P1-PL"}})
            << "MATCODE = 'P2'"
            << m({{"SUPPCODE", "PENROCKS"}, {"STOCKCODE", "P2-PK"}, {"BARCODE", "9403"}, {"UNITS", "EA"}, {"MATCOST", 0.0}});
        // No GST is added although the options ask for it: 12.5 stays 12.5. The stock of 4 in the
        // file is not taken over, so NOITEMS stays 7, and the added item starts at 0 instead of 3.
        // The number sold is taken, and the found item's empty supplier stays empty.
        QTest::newRow("own inventory") << int(UpdateSource::Corvanes) << int(Source::Corvanes) << 1
            << "hdr\nA1,,Bolt,,,S,EA,1,1,1,7,0\n"
            << "hdr\na1,,Bolt,L1,G1,ACME,EA,12.5,9,7.25,4,2\nA2,,Nut,L2,G2,ACME,EA,1,1,1,3,1\n"
            << "MATCODE = 'A1'"
            << m({{"MATPRICE", 12.5}, {"MATCOST", 9.0}, {"MATBUY", 7.25}, {"NOITEMS", 7.0}, {"ITEMSOLD", 2.0},
                  {"STKLINE", "L1"}, {"STKGROUP", "G1"}, {"SUPPCODE", ""}})
            << "MATCODE = 'A2'"
            << m({{"STOCKCODE", "A2-ACME"}, {"SUPPCODE", "ACME"}, {"STKLINE", "L2"}, {"NOITEMS", 0.0}, {"ITEMSOLD", 1.0},
                  {"MATCODECOY", "A2-1"}});
        // Prices are taken without GST. Only the first word of the category counts: "Tools box"
        // gives the line and group "Tools", and "Parts" replaces the first load's line. The status
        // "active" in lower case is expected to give MATACTIVE 0, and the text "Size?" sets
        // HASITEMS.
        QTest::newRow("myob") << int(UpdateSource::Myob) << int(Source::Myob) << 1
            << "hdr\n\"M1\",\"Widget\",\"Parts bin\",\"EA\",\"x\",5.00,x,\"Active\",\"\"\n"
            << "hdr\n\"m1\",\"Widget\",\"Parts\",\"EA\",\"x\",6.00,x,\"Active\",\"\"\n"
               "\"M2\",\"Gadget\",\"Tools box\",\"EA\",\"x\",7.00,x,\"active\",\"Size?\"\n"
            << "MATCODE = 'M1'" << m({{"MATPRICE", 6.0}, {"STKLINE", "Parts"}})
            << "MATCODE = 'M2'"
            << m({{"MATACTIVE", 0}, {"HASITEMS", 1}, {"STKLINE", "Tools"}, {"STKGROUP", "Tools"}, {"MATPRICE", 7.0},
                  {"SUPPCODE", ""}, {"STOCKCODE", ""}});
        // The found item keeps its NOITEMS of 5 although the newer line says 9, while the added
        // item takes both stock figures, 5 and 3, from its line. "Garden Tools" is cut to
        // "Garden".
        QTest::newRow("ferncastle") << int(UpdateSource::Ferncastle) << int(Source::Ferncastle) << 1
            << "hdr\nPaint tins,F1,White,L,10,20,x,5,3\n" << "hdr\nPaint,f1,White,L,20,40,x,9,9\nGarden Tools,F2,Rake,EA,1,2,x,5,3\n"
            << "MATCODE = 'F1'" << m({{"MATBUY", 23.0}, {"MATPRICE", 46.0}, {"NOITEMS", 5.0}})
            << "MATCODE = 'F2'" << m({{"STKLINE", "Garden"}, {"STKGROUP", "Garden"}, {"NOITEMS", 5.0}, {"ITEMSTOCK", 3.0}});
        // The name is split at the colon: "Yard:Rake" gives the line and group "Yard" and the
        // description "Rake". The price 30.00 becomes 34.5 and the cost 20.00 becomes 23.0. The
        // many commas keep the barcode in its column, so their number matters.
        QTest::newRow("quickbooks") << int(UpdateSource::QuickBooks) << int(Source::QuickBooks) << 1
            << "hdr\nINVITEM,Tools:Hammer,QB1,,,,,,,,,,25.00,,10.00,,,,,,,,,,,,,,,,,,,,x~9403\n"
            << "hdr\nINVITEM,Tools:Hammer,QB1,,,,,,,,,,30.00,,20.00,,,,,,,,,,,,,,,,,,,,x~9403\n"
               "INVITEM,Yard:Rake,QB2,,,,,,,,,,10.00,,5.00,,,,,,,,,,,,,,,,,,,,9404\n"
            << "MATCODE = 'QB1'" << m({{"MATPRICE", 34.5}, {"MATBUY", 23.0}})
            << "MATCODE = 'QB2'" << m({{"STKLINE", "Yard"}, {"STKGROUP", "Yard"}, {"MATDESC", "Rake"}, {"UNITS", "Ea"},
                                        {"BARCODE", "9404"}, {"STOCKCODE", ""}});
        // The items start after twelve header lines. "e1 " with its trailing blank and lower case
        // must find E1. The added item has the status "Out" and is expected with OPENSTK 0 and
        // MATACTIVE 0; its supplier is the one in the options.
        QTest::newRow("edl") << int(UpdateSource::Edl) << int(Source::Edl) << 2
            << QString("h\n").repeated(12) + "E1,Maths,x,x,In Stock,20\n"
            << QString("h\n").repeated(12) + "e1 ,Maths,x,x,In Stock,30\nE2,Physics,x,x,Out,10\n"
            << "MATCODE = 'E1'" << m({{"MATPRICE", 34.5}, {"MATDESC", "Maths"}})
            << "MATCODE = 'E2'"
            << m({{"STOCKCODE", "E2-EDL"}, {"BARCODE", "E2"}, {"OPENSTK", 0.0}, {"MATACTIVE", 0}, {"SUPPCODE", "PLACE"},
                  {"UNITS", "EA"}, {"MATBUY", 0.0}});
        // A status of D gives an added item with MATACTIVE 0. The price runs to the end of the
        // line, so "5" needs no padding.
        QTest::newRow("marrowgate") << int(UpdateSource::Marrowgate) << int(Source::Marrowgate) << 2
            << marrowgateLine("9780001", "Kiwi Tales", "", "19.99") + "\n"
            << marrowgateLine("9780001", "Kiwi Tales", "", "20.00") + "\n" + marrowgateLine("9780002", "Moa", "D", "5") + "\n"
            << "MATCODE = '9780001'" << m({{"MATPRICE", 23.0}})
            << "MATCODE = '9780002'"
            << m({{"MATACTIVE", 0}, {"PUBLISHER", "Marrowgate"}, {"AUTHOR", "A. Writer"}, {"SRCHNAME", "SRCH"},
                  {"STOCKCODE", "9780002-MG"}});
        // The added item's line ends with an empty price, which counts as 0 and not as a bad
        // number. Its description joins title and binding: "Two Hard".
        QTest::newRow("ostley") << int(UpdateSource::Ostley) << int(Source::Ostley) << 2
            << "O1,\"Author\",\"Title\",\"Pub\",a,b,c,d,\"Paperback\",15\n"
            << "O1,\"Author\",\"Title\",\"Pub\",a,b,c,d,\"Paperback\",20\nO2,\"Au\",\"Two\",\"P2\",a,b,c,d,\"Hard\",\n"
            << "MATCODE = 'O1'" << m({{"MATPRICE", 23.0}})
            << "MATCODE = 'O2'"
            << m({{"MATDESC", "Two Hard"}, {"PUBLISHER", "P2"}, {"MATPRICE", 0.0}, {"OPENSTK", 1.0}, {"STOCKCODE", "O2-OZ"}});
        // The quoted title holds a comma, which must not be taken for the end of the field:
        // otherwise " three" would be read as the price.
        QTest::newRow("reeds") << int(UpdateSource::Reeds) << int(Source::Reeds) << 2
            << "hdr\nR1,Book,10\n" << "hdr\nR1,Book,12\nR2,\"Two, three\",5\n"
            << "MATCODE = 'R1'" << m({{"MATPRICE", 13.8}})
            << "MATCODE = 'R2'" << m({{"MATDESC", "Two, three"}, {"STOCKCODE", "R2-RD"}, {"OPENSTK", 1.0}});
        // Both prices get GST: 6 becomes 6.9 and 10 becomes 11.5. For the added item the buy price
        // 1 becomes 1.15.
        QTest::newRow("kelderby") << int(UpdateSource::Kelderby) << int(Source::Kelderby) << 2
            << "hdr\nx,K1,Desc,Auth,Pub,5,9.5\n" << "hdr\nx,K1,Desc,Auth,Pub,6,10\nx,K2,Two,Au2,Pub2,1,2\n"
            << "MATCODE = 'K1'" << m({{"MATBUY", 6.9}, {"MATPRICE", 11.5}})
            << "MATCODE = 'K2'" << m({{"MATBUY", 1.15}, {"AUTHOR", "Au2"}, {"PUBLISHER", "Pub2"}, {"STOCKCODE", "K2-KW"}});
    }
    void eachSourceUpdatesAndAddsItsFields()
    {
        QFETCH(int, source);
        QFETCH(int, layout);
        QFETCH(int, coy);
        QFETCH(QString, loaded);
        QFETCH(QString, update);
        QFETCH(QString, found);
        QFETCH(QVariantMap, foundFields);
        QFETCH(QString, added);
        QFETCH(QVariantMap, addedFields);
        Fixture f;
        f.load(Source(layout), loaded, coy);
        // Counted after the first load, so that the check for one more row also shows that the
        // found item was changed in place and not stored a second time.
        const int before = f.app.count("MATERIALS");
        const UpdateResult r = updatePriceListText(f.app.database(), coy, UpdateSource(source), gstOptions(true), update);
        QVERIFY2(r.ok, qPrintable(r.readerMessage + " " + r.reason));
        QCOMPARE(r.updated, 1);
        QCOMPARE(r.added, 1);
        QCOMPARE(f.app.count("MATERIALS"), before + 1);
        compareFields(f.item(found, coy), foundFields);
        compareFields(f.item(added, coy), addedFields);
        // Fields each added item must have, whatever its source. Only F2 comes from a line whose
        // stock figure of 3 is taken over; the others start with 0.
        compareFields(f.item(added, coy), m({{"MATNUM", 0.0}, {"AUTOLOAD", 1}, {"ITEMSTOCK", added == "MATCODE = 'F2'" ? 3.0 : 0.0}}));
    }

    // Without "Create new items": an item not stocked stops the run (nothing changes, the line
    // is named) or is passed over and listed, as the source says.
    void anItemNotStockedStopsOrIsListed_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("coy");
        QTest::addColumn<QString>("update");
        QTest::addColumn<int>("stopLine");  // 0: passed over
        const QString carters = "C1,Bolt,EA,AB,G1,5,5\nNEW,Nut,EA,AB,G2,1,2\n";
        QTest::newRow("placemakers") << int(UpdateSource::Placemakers) << 1
                                     << placemakersLine("C1", "x", "G", "5", "5", "5") + "\n" + placemakersLine("NEW", "x", "G", "1", "1", "1") + "\n" << 2;
        QTest::newRow("carters") << int(UpdateSource::Carters) << 1 << carters << 2;
        QTest::newRow("telfers") << int(UpdateSource::Telfers) << 1 << "h\n\"1\",\"C1\",\"x\",\"EA\",5,5\n\"2\",\"NEW\",\"x\",\"EA\",1,1\n" << 0;
        QTest::newRow("ferncastle") << int(UpdateSource::Ferncastle) << 1 << "h\nL,C1,x,EA,5,5,x,0,0\nL,NEW,x,EA,1,1,x,0,0\n" << 0;
        QTest::newRow("quickbooks") << int(UpdateSource::QuickBooks) << 1
                                    << "h\nI,C1,C1,,,,,,,,,,5,,5,,,,,,,,,,,,,,,,,,,,\nI,NEW,NEW,,,,,,,,,,1,,1,,,,,,,,,,,,,,,,,,,,\n" << 0;
        QTest::newRow("ostley") << int(UpdateSource::Ostley) << 2
                                << "B1,\"A\",\"T\",\"P\",a,b,c,d,\"X\",5\nNEW,\"A\",\"T\",\"P\",a,b,c,d,\"X\",1\n" << 2;
        QTest::newRow("reeds") << int(UpdateSource::Reeds) << 2 << "h\nB1,T,5\nNEW,T,1\n" << 3;
        QTest::newRow("edl") << int(UpdateSource::Edl) << 2 << QString("h\n").repeated(12) + "B1,T,x,x,In Stock,5\nNEW,T,x,x,x,1\n" << 0;
        QTest::newRow("kelderby") << int(UpdateSource::Kelderby) << 2 << "h\nx,B1,T,A,P,5,5\nx,NEW,T,A,P,1,1\n" << 0;
    }
    void anItemNotStockedStopsOrIsListed()
    {
        QFETCH(int, source);
        QFETCH(int, coy);
        QFETCH(QString, update);
        QFETCH(int, stopLine);
        Fixture f;
        // The definition gives the first load's layout, which leads to the stock code suffix, and
        // the message expected when the run stops.
        const UpdateSourceDef &def = updateSourceDef(UpdateSource(source));
        // The stocked item, with the key the source finds it by.
        const QString code = coy == 1 ? QStringLiteral("C1") : QStringLiteral("B1");
        const QString suffix = sourceDef(def.layout).suffix;
        // All three keys are filled (MATCODE, MATCODECOY with the company number, and STOCKCODE
        // with the suffix), so the item is found whichever of them the source looks up.
        f.app.insert("MATERIALS", {{"COYCODE", coy}, {"MATCODE", code}, {"MATCODECOY", code + "-" + QString::number(coy)},
                                   {"STOCKCODE", code + suffix}, {"MATPRICE", 1.0}});
        // createNew is left at its default, which is the case under test. No GST is asked for
        // either, so the price of 5 in the files is expected back as 5.0.
        UpdateOptions o;
        o.suppCode = QStringLiteral("PLACE");
        const UpdateResult r = updatePriceListText(f.app.database(), coy, UpdateSource(source), o, update);
        if (stopLine > 0) {
            QVERIFY(!r.ok);
            QCOMPARE(r.readerMessage, def.failedMessage);
            QVERIFY2(r.reason.startsWith(QStringLiteral("Line %1: the item NEW is not stocked").arg(stopLine)), qPrintable(r.reason));
            // The stocked item's line comes before NEW and carries the price 5. The old price of
            // 1.0 therefore shows that even the lines ahead of the stop left no trace.
            QCOMPARE(f.item("MATCODE = '" + code + "'", coy).value("MATPRICE").toDouble(), 1.0);
        } else {
            QVERIFY2(r.ok, qPrintable(r.reason));
            QCOMPARE(r.updated, 1);
            // The run counts as successful although a line was passed over; the caller learns of
            // it only from the skipped list.
            QCOMPARE(r.skipped.size(), 1);
            QVERIFY2(r.skipped.first().problem.contains("NEW is not stocked"), qPrintable(r.skipped.first().problem));
            QCOMPARE(f.item("MATCODE = '" + code + "'", coy).value("MATPRICE").toDouble(), 5.0);
        }
        QCOMPARE(f.app.count("MATERIALS", "MATCODE = 'NEW'"), 0);
        // Passing over an item must not leave a stock line behind either, so the table is expected
        // to be empty for every company.
        QCOMPARE(f.app.count("STKLINE"), 0);
    }

    // A bad file, an empty one, and a save that fails in the middle: nothing changes.
    void badFilesAndFailedSavesChangeNothing()
    {
        Fixture f;
        // The loaded retail prices are 2 and the updates below all carry 5. The single count of
        // items priced at 5 further down thus covers the first two failed runs as well as the
        // refused save.
        f.load(Source::CartersGroups, "C1,Bolt,EA,AB,G1,1,2\nC2,Nut,EA,AB,G1,1,2\nC3,Rod,EA,AB,G1,1,2\n");
        UpdateOptions o;
        o.createNew = true;
        o.suppCode = QStringLiteral("PLACE");
        UpdateResult r = updatePriceListText(f.app.database(), 1, UpdateSource::Carters, o,
                                             "C1,Bolt,EA,AB,G1,5,5\nC2,Nut,EA,AB,G1,x5,5\n");
        QVERIFY(!r.ok);
        QCOMPARE(r.readerMessage, QStringLiteral("Updating of Carters price list failed."));
        QCOMPARE(r.reason, QStringLiteral("Line 2: the buy price \"x5\" is not a number."));
        // An empty first line fails the run, unlike an empty line after some items, which merely
        // ends the list.
        r = updatePriceListText(f.app.database(), 1, UpdateSource::Carters, o, "\nC1,Bolt,EA,AB,G1,5,5\n");
        QVERIFY(!r.ok);
        QCOMPARE(r.reason, QStringLiteral("The file has no item lines: its first line is empty."));

        // The second item's save fails: the first one's change is rolled back with it.
        QVERIFY(tvtest::refuseWrites(f.app.database(), QStringLiteral("UPDATE"), QStringLiteral("MATERIALS"),
                                     QStringLiteral("the item is locked"), QStringLiteral("NEW.MATCODE = 'C2'")));
        r = updatePriceListText(f.app.database(), 1, UpdateSource::Carters, o,
                                "C1,Bolt,EA,AB,G1,5,5\nNEW,Washer,EA,AB,G1,5,5\nC2,Nut,EA,AB,G1,5,5\nC3,Rod,EA,AB,G1,5,5\n");
        QVERIFY(!r.ok);
        QVERIFY2(r.reason.startsWith(QStringLiteral("Line 3: the item C2 could not be saved.")), qPrintable(r.reason));
        QCOMPARE(f.app.count("MATERIALS", "MATPRICE = 5"), 0);
        QCOMPARE(f.app.count("MATERIALS", "MATCODE = 'NEW'"), 0);

        // Reeds and Kelderby: a list with only its header completes; the others fail.
        QVERIFY(updatePriceListText(f.app.database(), 2, UpdateSource::Reeds, o, "hdr\n").ok);
        QVERIFY(updatePriceListText(f.app.database(), 2, UpdateSource::Kelderby, o, "hdr\n").ok);
        // The twelve lines are all header for this list, so no item remains. Its message also has
        // its own wording, "did not complete".
        r = updatePriceListText(f.app.database(), 2, UpdateSource::Edl, o, QString("h\n").repeated(12));
        QVERIFY(!r.ok);
        QCOMPARE(r.readerMessage, QStringLiteral("Updating of EDL stock list did not complete."));
    }

    // A code twice: both lines apply in order, the later wins; a blank line ends the list.
    void laterLinesWinAndABlankLineEndsTheList()
    {
        Fixture f;
        f.load(Source::Reeds, "hdr\nR1,Book,10\nR2,Two,10\n", 2);
        UpdateOptions o;
        const UpdateResult r =
            updatePriceListText(f.app.database(), 2, UpdateSource::Reeds, o, "hdr\nR1,Book,11\nR1,Book,12\n\nR2,Two,99\n");
        QVERIFY2(r.ok, qPrintable(r.reason));
        // The count is of lines applied, not of items: both belong to R1. R2 stands after the
        // blank line, so its price of 99 is never read.
        QCOMPARE(r.updated, 2);
        QCOMPARE(f.item("MATCODE = 'R1'", 2).value("MATPRICE").toDouble(), 12.0);
        QCOMPARE(f.item("MATCODE = 'R2'", 2).value("MATPRICE").toDouble(), 10.0);
    }

    // The whole-file book lists apply their good lines and list every failing one.
    void wholeFileBookListsListTheirFailingLines()
    {
        Fixture f;
        f.load(Source::Kelderby, "hdr\nx,K1,A,B,C,1,2\nx,K2,A,B,C,1,2\n", 2);
        UpdateOptions o;
        const UpdateResult r = updatePriceListText(f.app.database(), 2, UpdateSource::Kelderby, o,
                                                   "hdr\nx,K1,A,B,C,3,4\nx,K2,A,B,C,,4\nx,  ,A,B,C,1,1\nx,K2 ,A,B,C,5,x\n");
        QVERIFY2(r.ok, qPrintable(r.reason));
        QCOMPARE(r.updated, 1);
        QCOMPARE(r.failed.size(), 2);
        QCOMPARE(r.failed.at(0).lineNo, 3);
        QCOMPARE(r.failed.at(1).lineNo, 5);
        // The result is ok and yet carries the "failed" message, because the good lines are kept.
        // A caller that looks only at ok would miss the failing lines.
        QCOMPARE(r.readerMessage, QStringLiteral("Updating of Kelderby stock list failed."));
        QCOMPARE(f.item("MATCODE = 'K1'", 2).value("MATPRICE").toDouble(), 4.0);
        QCOMPARE(f.item("MATCODE = 'K2'", 2).value("MATPRICE").toDouble(), 2.0);
        QVERIFY(notUpdatedText(r.failed).startsWith("2 lines were not updated:\nLine 3: it has no buy price."));
    }

    // The own inventory export's options: stock levels, the distributor price, the lines.
    void ownInventoryOptions()
    {
        Fixture f;
        // The item has a stock line but no group, and its own stock and distributor price (kept in
        // RETURNED), so each option can be seen to touch or spare its field.
        f.app.insert("MATERIALS", {{"COYCODE", 1}, {"MATCODE", "A1"}, {"MATCODECOY", "A1-1"}, {"STKLINE", "OWN"},
                                   {"NOITEMS", 7.0}, {"RETURNED", 3.0}, {"MATPRICE", 1.0}});
        UpdateOptions o;
        o.includesLines = true;
        UpdateResult r = updatePriceListText(f.app.database(), 1, UpdateSource::Corvanes, o,
                                             "hdr\nA1,,Bolt,L1,G1,S,EA,12.5,9,7.25,4,2\n");
        QVERIFY2(r.ok, qPrintable(r.reason));
        // The stock line already set, OWN, is kept, while the empty group takes G1. The stock of 4
        // in the file is ignored because includeStock is not set, and RETURNED stays 3.
        compareFields(f.item("MATCODE = 'A1'"), m({{"NOITEMS", 7.0}, {"RETURNED", 3.0}, {"STKLINE", "OWN"},
                                                    {"STKGROUP", "G1"}, {"MATPRICE", 12.5}}));
        // These options also tell how the columns lie. Without the lines the two columns after the
        // description are gone, and with the distributor price one more stands after the buy
        // price. In the next file 6.5 is therefore the distributor price, 4 the stock and 2 the
        // number sold.
        o.includesDistributor = true;
        o.includeStock = true;
        o.includesLines = false;
        r = updatePriceListText(f.app.database(), 1, UpdateSource::Corvanes, o, "hdr\nA1,,Bolt,S,EA,13,9,7,6.5,4,2\n");
        QVERIFY2(r.ok, qPrintable(r.reason));
        compareFields(f.item("MATCODE = 'A1'"), m({{"NOITEMS", 4.0}, {"RETURNED", 6.5}, {"MATPRICE", 13.0}, {"ITEMSOLD", 2.0}}));
        // No GST for this source, whatever the box says.
        o.addGst = true;
        // With GST the price of 10 would be stored as 11.5; it must stay 10.0.
        o.gstPercent = 15.0;
        r = updatePriceListText(f.app.database(), 1, UpdateSource::Corvanes, o, "hdr\nA1,,Bolt,S,EA,10,9,7,6.5,4,2\n");
        QCOMPARE(f.item("MATCODE = 'A1'").value("MATPRICE").toDouble(), 10.0);
    }

    // QuickBooks: lines and groups made once, in this company; a zero price makes the line but
    // no item; a number that is not one is listed.
    void quickBooksLinesGroupsAndListedLines()
    {
        Fixture f;
        // Another company already has a line and a group called Tools. A look-up that left out the
        // company would find these and make none for company 1.
        f.app.insert("STKLINE", {{"COYCODE", 9}, {"CNTRLCODE", "Tools"}, {"STKCOY", "Tools-9"}});
        f.app.insert("STCKGRP", {{"COYCODE", 9}, {"CNTRLCODE", "Tools"}, {"STKGRP", "Tools"}, {"STKCOY", "Tools-9"}});
        QString file = QStringLiteral("hdr\n");
        // Ten items share the name Tools, so making the line or group anew for each item would
        // show up in the counts below. Both %1 marks take the same number: Tools:T1 with Q1, and
        // so on.
        for (int i = 1; i <= 10; ++i)
            file += QStringLiteral("I,Tools:T%1,Q%1,,,,,,,,,,5,,2,,,,,,,,,,,,,,,,,,,,\n").arg(i);
        // The price of 0 still brings in the line and group Yard, but no item Q11, and it is not
        // listed as a problem.
        file += QStringLiteral("I,Yard:Zero,Q11,,,,,,,,,,0,,2,,,,,,,,,,,,,,,,,,,,\n");
        file += QStringLiteral("I,Yard:Bad,Q12,,,,,,,,,,x,,2,,,,,,,,,,,,,,,,,,,,\n");
        UpdateOptions o;
        o.createNew = true;
        const UpdateResult r = updatePriceListText(f.app.database(), 1, UpdateSource::QuickBooks, o, file);
        QVERIFY2(r.ok, qPrintable(r.reason));
        QCOMPARE(r.added, 10);
        // The two are Tools, made once for ten items, and Yard.
        QCOMPARE(f.app.count("STKLINE", "COYCODE = 1"), 2);
        QCOMPARE(f.app.count("STCKGRP", "COYCODE = 1 AND STKGRP = 'Tools'"), 1);
        QCOMPARE(f.app.value("STKLINE", "STKDESC", "COYCODE = 1 AND CNTRLCODE = 'Tools'").toString(),
                 QStringLiteral("Stock line-Tools"));
        QCOMPARE(f.app.value("STCKGRP", "GRPDESC", "COYCODE = 1 AND STKGRP = 'Yard'").toString(),
                 QStringLiteral("Stock group: Yard"));
        QCOMPARE(f.app.count("MATERIALS", "MATCODE IN ('Q11', 'Q12')"), 0);
        // Only Q12 with its price "x" is listed. The run goes on past it and still succeeds.
        QCOMPARE(r.skipped.size(), 1);
        QVERIFY(r.skipped.first().problem.startsWith("Could not import/update item number:  Q12"));
        QCOMPARE(f.app.count("STKLINE", "COYCODE = 9"), 1);
    }

    // The Penrock list: this company's price-break rows, then its items, in one unit.
    void penrockPriceBreakUpdate()
    {
        Fixture f;
        // The price-break row belongs to company 9, so for company 1 the look-up table still
        // counts as not created until a row of its own is added further down.
        f.app.insert("PENROCKSPL", {{"COYCODE", 9}, {"PRODCODE", "PK1"}, {"RRP", 1.0}});
        f.app.insert("MATERIALS", {{"COYCODE", 1}, {"MATCODE", "PK1"}, {"MATCODECOY", "PK1-1"}, {"MATPRICE", 1.0}});
        // PK1 is in lower case and must be matched to PK1. PK2 has a price of $0.00. PK3 has a
        // quoted price with a thousands comma, which must be read as 1234.56 and not split into
        // two fields.
        const QString file = QStringLiteral("hdr\npk1,x,Glue,10.00,$8.00,5,7.00,10,6.00\n"
                                            "PK2,x,Tape,4.00,$0.00,5,1,10,1\n"
                                            "PK3,x,Drum,3000,\"$1,234.56\",2,1000,4,900\n");
        // The multiplier is not set yet, so the run must refuse to start and ask for it, before it
        // looks for price-break rows.
        UpdateOptions o = gstOptions(false);
        UpdateResult r = updatePriceListText(f.app.database(), 1, UpdateSource::PenrocksBreaks, o, file);
        QVERIFY(!r.ok);
        QCOMPARE(r.reason, enterMultiplierText());
        o.multiplier = 0.5;
        r = updatePriceListText(f.app.database(), 1, UpdateSource::PenrocksBreaks, o, file);
        QVERIFY(!r.ok);
        QCOMPARE(r.reason, lookupNotCreatedText());  // only another company's rows
        QCOMPARE(r.beeps, 1);

        f.app.insert("PENROCKSPL", {{"COYCODE", 1}, {"PRODCODE", "PK1"}, {"RRP", 1.0}});
        // Collects the progress calls as pass and position. Both count from 0: the first pass does
        // the price-break rows and the second the items, so three item lines end with pass 1 and
        // position 2.
        QList<std::pair<int, int>> progress;
        r = updatePriceListText(f.app.database(), 1, UpdateSource::PenrocksBreaks, o, file,
                                [&](int pass, int n) { progress.append({pass, n}); });
        QVERIFY2(r.ok, qPrintable(r.reason));
        QCOMPARE(r.priceBreaks, 1);  // PK3 has no row and "Create new items" is not ticked
        // The retail price takes the multiplier and GST: 10.00 * 0.5 * 1.15 = 5.75. PRICE1 takes
        // the multiplier only: 8.00 * 0.5 = 4.0. The break quantity 10 is stored unchanged.
        QCOMPARE(f.app.value("PENROCKSPL", "RRP", "COYCODE = 1 AND PRODCODE = 'PK1'").toDouble(), 5.75);
        QCOMPARE(f.app.value("PENROCKSPL", "PRICE1", "COYCODE = 1 AND PRODCODE = 'PK1'").toDouble(), 4.0);
        QCOMPARE(f.app.value("PENROCKSPL", "BREAK2", "COYCODE = 1 AND PRODCODE = 'PK1'").toDouble(), 10.0);
        QCOMPARE(f.app.value("PENROCKSPL", "RRP", "COYCODE = 9").toDouble(), 1.0);
        // The found item had no supplier or stock code and is given both here, besides the price.
        compareFields(f.item("MATCODE = 'PK1'"), m({{"MATPRICE", 5.75}, {"SUPPCODE", "PENROCKS"}, {"STOCKCODE", "PK1-PK"}}));
        QCOMPARE(r.skipped.size(), 2);  // PK2's price of 0.00, PK3 not stocked
        QCOMPARE(progress.first(), (std::pair<int, int>{0, 0}));
        QCOMPARE(progress.last(), (std::pair<int, int>{1, 2}));

        // The same file is run again, now allowed to create. PK3 gets both its price-break row and
        // its item, while PK1 is updated a second time.
        o.createNew = true;
        r = updatePriceListText(f.app.database(), 1, UpdateSource::PenrocksBreaks, o, file);
        QVERIFY2(r.ok, qPrintable(r.reason));
        // 1234.56 * 0.5 = 617.28, which also proves that the thousands comma was read correctly.
        QCOMPARE(f.app.value("PENROCKSPL", "PRICE1", "COYCODE = 1 AND PRODCODE = 'PK3'").toDouble(), 617.28);
        compareFields(f.item("MATCODE = 'PK3'"), m({{"STOCKCODE", "PK3-PK"}, {"UNITS", "EA"}, {"MATBUY", 0.0}, {"LINENO", 5.0}}));
        // The price of 0.00 keeps PK2 out even when new items may be created.
        QCOMPARE(f.app.count("MATERIALS", "MATCODE = 'PK2'"), 0);
    }

    // Every frequent look-up of the update has its tag.
    void lookUpsUseTheirTags()
    {
        Fixture f;
        // The plus sign before COYCODE keeps SQLite from using an index for that term, which
        // leaves the index on the other column as the choice. The conditions are written out here,
        // so a changed look-up in the update must be changed here as well.
        const QList<std::pair<QString, QString>> lookUps{
            {QStringLiteral("COYCODE = ? AND STOCKCODE = ?"), QStringLiteral("MATERIALS_ITEMSTOCKCODES")},
            {QStringLiteral("+COYCODE = ? AND MATCODECOY = ?"), QStringLiteral("MATERIALS_MATCODECOY")},
            {QStringLiteral("COYCODE = ? AND MATCODE = ?"), QStringLiteral("MATERIALS_ITEMCODES")},
            {QStringLiteral("+COYCODE = ? AND PRODCODE = ?"), QStringLiteral("PENROCKSPL_PRODCODE")}};
        for (const auto &[where, tag] : lookUps) {
            const QString table = where.contains("PRODCODE") ? QStringLiteral("PENROCKSPL") : QStringLiteral("MATERIALS");
            std::vector<QVariantList> plan;
            // EXPLAIN QUERY PLAN only describes how the rows would be found, so the empty tables
            // and the made-up values 1 and X do not matter.
            QVERIFY(f.app.database().selectRows(
                QStringLiteral("EXPLAIN QUERY PLAN SELECT * FROM %1 WHERE %2 LIMIT 1").arg(table, where),
                {1, QStringLiteral("X")}, plan));
            QString text;
            // The last column of each plan row holds the description, such as SEARCH with the
            // index it uses.
            for (const QVariantList &p : plan)
                text += p.last().toString();
            // The blank after the tag stops a longer index name with the same beginning from
            // matching. A SCAN in the text would mean that rows are read through instead of being
            // looked up.
            QVERIFY2(text.contains("INDEX " + tag + " ") && !text.contains("SCAN"), qPrintable(where + ": " + text));
        }
    }
};

TV_TEST_CLASS(TestPriceUpdate)

#include "tst_priceupdate.moc"
