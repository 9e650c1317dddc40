// The first load of a company's stock: each source's lines and the item fields they give, the
// lines, groups, suppliers, price breaks and prompt options a load creates (in this company
// only), bad files refused whole with their line, and the refusals of the sources that need an
// empty stock or a first Penrock load.

#include "AppDatabase.h"
#include "TestMain.h"

#include "pricelists/PriceListLoad.h"

#include <QTest>

using namespace pricelists;

namespace {

// Builds one fixed-width line. The widths 8, 60, 4, 10, 5, 11 and 11 add up to 109, the least
// length the loader accepts. Text fields are cut to their width, but the three prices are only
// padded, so a price longer than its field would push every later column out of place.
QString placemakersLine(const QString &code, const QString &desc, const QString &group, const QString &retail,
                        const QString &unit, const QString &buy, const QString &trade, const QString &line)
{
    QString s = code.leftJustified(8, QLatin1Char(' '), true) + desc.leftJustified(60, QLatin1Char(' '), true) +
                group.leftJustified(4, QLatin1Char(' '), true) + retail.rightJustified(10) +
                unit.leftJustified(5, QLatin1Char(' '), true) + buy.rightJustified(11) + trade.rightJustified(11);
    // The stock line name starts after 149 characters, so 40 blanks are added to the 109 first.
    // Without a name the line stays at 109, which is the short form the loader must also take.
    if (!line.isEmpty())
        s = s.leftJustified(149) + line;
    return s;
}

// A GST company at 15 %, a book-shop company, two suppliers, a stock line of another company.
struct Fixture {
    tvtest::AppDatabase app;
    Fixture()
    {
        app.setCompany({{"BUSNAME", "Harbour Hardware"}, {"GSTENABLED", 1}, {"GSTPERCENT", 15.0}});
        // Company 2 is a book shop through its BOOKLIST flag. The Reeds test loads into it, which
        // also shows that items go to the company passed in and not to a fixed one.
        app.insert("LQCNTRL", {{"COYCODE", 2}, {"BUSNAME", "Page Books"}});
        app.insert("STKCNTRL", {{"COYCODE", 2}, {"STKKEY", "MAIN"}, {"BOOKLIST", 1}});
        app.insert("LQSUPP", {{"COYNO", 1}, {"SUPPCODE", "PLACE"}, {"BUSNAME", "Placemakers Ltd"}});
        app.insert("LQSUPP", {{"COYNO", 1}, {"SUPPCODE", "CART"}, {"BUSNAME", "Carters Ltd"}});
        // Company 9 already has the line AB-CG and the group G1 that the Carters file creates for
        // company 1. A lookup that ignored the company would find these rows and create nothing.
        app.insert("STKLINE", {{"COYCODE", 9}, {"CNTRLCODE", "AB-CG"}, {"STKCOY", "AB-CG-9"}, {"STKDESC", "Other"}});
        app.insert("STCKGRP", {{"COYCODE", 9}, {"CNTRLCODE", "AB-CG"}, {"STKGRP", "G1"}, {"STKCOY", "AB-CG-9"}});
    }
    // Gives an empty map when the item does not exist, so callers test isEmpty() to tell a missing
    // item from one with blank fields.
    QVariantMap item(const QString &code, int coy = 1)
    {
        const QList<QVariantMap> rows = app.rows("MATERIALS", "COYCODE = ? AND MATCODE = ?", {coy, code});
        return rows.isEmpty() ? QVariantMap() : rows.first();
    }
};

}  // namespace

// The loader is called directly with the file as text, so no window or disk file takes part. Each
// test that loads makes its own Fixture and so starts without items.
class TestPriceListLoad : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void eachSourceGivesItsFields_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("addGst");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QVariantMap>("fields");

        // The type of each value matters: a double such as 0.0 is compared as a number with a
        // tolerance, while an int or a string is compared as text.
        const auto m = [](std::initializer_list<std::pair<QString, QVariant>> l) {
            QVariantMap v;
            for (const auto &p : l)
                v.insert(p.first, p.second);
            return v;
        };
        // GST is on, so the three prices become 10.00 x 1.15 = 11.50, 6.00 x 1.15 = 6.90 and 8.00
        // x 1.15 = 9.20. The trade price goes to MATCOST. The line has no stock line name, so
        // STKLINE must stay blank without a bare "-PL".
        QTest::newRow("placemakers short code, no line") << int(Source::Placemakers)
            << placemakersLine("AB12", "Hammer claw 20oz", "HT", "10.00", "EA", "6.00", "8.00", {}) + "\r\n" << true
            << "AB12"
            << m({{"MATCODECOY", "AB12-1"}, {"STOCKCODE", "AB12-PL"}, {"BARCODE", "AB12"}, {"STKLINE", ""},
                  {"STKGROUP", "HT"}, {"MATPRICE", 11.5}, {"MATBUY", 6.9}, {"MATCOST", 9.2}, {"UNITS", "EA"},
                  {"SUPPCODE", "PLACE"}, {"AUTOLOAD", 1}, {"MATACTIVE", 1}});
        // A code of eight characters fills its field, leaving no blank before the description. The
        // zero retail price stays zero with GST added, and the name at the far end gains the
        // source's suffix.
        QTest::newRow("placemakers with line") << int(Source::Placemakers)
            << placemakersLine("12345678", "Saw", "SW", "0.00", "EA", "1", "2", "TOOLS") + "\n" << true << "12345678"
            << m({{"STKLINE", "TOOLS-PL"}, {"MATPRICE", 0.0}, {"MATBUY", 1.15}});
        // The comma inside the quotes must not split the description; if it did, the prices would
        // be read one column too early. Buy comes before retail in this layout.
        QTest::newRow("carters no groups") << int(Source::CartersNoGroups)
            << "C1,\"Bolt, hex 10mm\",EA,1.10,2.20\n" << false << "C1"
            << m({{"MATDESC", "Bolt, hex 10mm"}, {"STOCKCODE", "C1-CA"}, {"MATBUY", 1.1}, {"MATPRICE", 2.2},
                  {"STKLINE", ""}});
        QTest::newRow("mastertrade entire list") << int(Source::MasterTrade)
            << "x,y,MT1,Drill,EA,a,b,5.5,c,9.95,4\n" << false << "MT1"
            << m({{"MATCOST", 5.5}, {"MATPRICE", 9.95}, {"MATBUY", 4.0}, {"STOCKCODE", "MT1-MT"}, {"STKLINE", ""}});
        // The description is joined from the second and tenth columns. The layout gives no trade
        // price, so MATCOST is 0.
        QTest::newRow("dravinor") << int(Source::Dravinor)
            << "D1,Tap,EA,x,9400,x,12.00,x,x,Chrome,x,x,7\n" << false << "D1"
            << m({{"MATDESC", "Tap Chrome"}, {"BARCODE", "9400"}, {"MATPRICE", 12.0}, {"MATBUY", 7.0}, {"MATCOST", 0.0}});
        QTest::newRow("ideal quoted") << int(Source::Ideal)
            << "\"Code\",\"Desc\",\"Unit\",\"RRP\",\"Trade\",\"Buy\"\n\"IE1\",\"Cable, 2.5mm\",\"M\",\"3.00\",\"2.00\",\"1.00\"\n"
            << false << "IE1" << m({{"MATDESC", "Cable, 2.5mm"}, {"MATPRICE", 3.0}, {"MATCOST", 2.0}, {"MATBUY", 1.0}});
        // One price column, 4.50, fills both MATPRICE and MATCOST. The barcode comes before the
        // item code here.
        QTest::newRow("telfers price twice") << int(Source::Telfers)
            << "h\n\"9401\",\"T1\",\"Rope\",\"M\",4.50,3\n" << false << "T1"
            << m({{"BARCODE", "9401"}, {"MATPRICE", 4.5}, {"MATCOST", 4.5}, {"MATBUY", 3.0}, {"STOCKCODE", "T1-TF"}});
        // Three heading lines are passed over and the dollar signs dropped. The supplier is
        // PENROCKS although the options name PLACE, and the unit EA is filled in because the line
        // has none.
        QTest::newRow("ambergate") << int(Source::PenrocksAmbergate)
            << "h1\nh2\nh3\nP1,x,Glue,$4.00,$2.00,x,9402\n" << false << "P1"
            << m({{"SUPPCODE", "PENROCKS"}, {"MATPRICE", 4.0}, {"MATBUY", 2.0}, {"BARCODE", "9402"}, {"UNITS", "EA"}});
        // The name is split at the colon: the part before it gives both line and group, the part
        // after it the description. The barcode is what follows the "~" in the last column.
        QTest::newRow("quickbooks") << int(Source::QuickBooks)
            << "hdr\nINVITEM,Tools:Hammer,QB1,,,,,,,,,,25.00,,10.00,,,,,,,,,,,,,,,,,,,,x~9403\n" << false << "QB1"
            << m({{"MATDESC", "Hammer"}, {"STKLINE", "Tools"}, {"STKGROUP", "Tools"}, {"MATPRICE", 25.0},
                  {"MATBUY", 10.0}, {"BARCODE", "9403"}, {"UNITS", "Ea"}, {"STOCKCODE", ""}});
        // The last column ends at the line break with no comma after it and must still be read, as
        // ITEMSTOCK. GST applies to both prices: 10 gives 11.50 and 20 gives 23.00.
        QTest::newRow("ferncastle last column") << int(Source::Ferncastle)
            << "hdr\nPaint tins,F1,\"Paint, white\",L,10,20,x,5,3\n" << true << "F1"
            << m({{"STKLINE", "Paint"}, {"MATDESC", "Paint, white"}, {"MATBUY", 11.5}, {"MATPRICE", 23.0},
                  {"NOITEMS", 5.0}, {"ITEMSTOCK", 3.0}});
        // Line and group are taken as the file names them, without the suffix that STOCKCODE gets.
        QTest::newRow("mico quoted columns") << int(Source::Mico)
            << "MI1,\"x\",\"Socket, double\",\"EA\",8.00,5.00,\"ELEC\",\"SOCK\"\n" << false << "MI1"
            << m({{"MATDESC", "Socket, double"}, {"MATPRICE", 8.0}, {"MATBUY", 5.0}, {"STKLINE", "ELEC"},
                  {"STKGROUP", "SOCK"}, {"STOCKCODE", "MI1-MI"}});
        // Twelve heading lines come first. "Out of print" loads the item with no opening stock and
        // inactive, but its price still gets GST: 20 x 1.15 = 23.
        QTest::newRow("edl not in stock") << int(Source::Edl)
            << QString("h\n").repeated(12) + "E1,\"Maths, year 9\",x,x,Out of print,20\n" << true << "E1"
            << m({{"MATDESC", "Maths, year 9"}, {"OPENSTK", 0.0}, {"MATACTIVE", 0}, {"MATPRICE", 23.0},
                  {"STOCKCODE", "E1-EDL"}, {"UNITS", "EA"}, {"BARCODE", "E1"}});
        // The fields take 20 + 40 + 40 + 20 + 40 + 7 = 167 characters, and the price is whatever
        // follows. Status D loads the title as inactive instead of leaving it out.
        QTest::newRow("marrowgate status D") << int(Source::Marrowgate)
            << QString("9780001").leftJustified(20) + QString("Kiwi Tales").leftJustified(40) +
                   QString("A. Writer").leftJustified(40) + QString("KIWI").leftJustified(20) + QString(40, ' ') +
                   QString("D").leftJustified(7) + "19.99\n"
            << false << "9780001"
            << m({{"MATDESC", "Kiwi Tales"}, {"AUTHOR", "A. Writer"}, {"SRCHNAME", "KIWI"}, {"MATACTIVE", 0},
                  {"MATPRICE", 19.99}, {"PUBLISHER", "Marrowgate"}, {"STOCKCODE", "9780001-MG"}});
        // The binding in the ninth column is added to the title to make the description, so two
        // bindings of one title can be told apart.
        QTest::newRow("ostley") << int(Source::Ostley)
            << "O1,\"Author, A\",\"Title\",\"Pub\",a,b,c,d,\"Paperback\",15\n" << false << "O1"
            << m({{"AUTHOR", "Author, A"}, {"MATDESC", "Title Paperback"}, {"PUBLISHER", "Pub"}, {"MATPRICE", 15.0},
                  {"STOCKCODE", "O1-OZ"}, {"OPENSTK", 1.0}});
        QTest::newRow("kelderby last column read") << int(Source::Kelderby)
            << "hdr\nx,K1,Desc,Auth,Pub,5,9.5\n" << false << "K1"
            << m({{"MATBUY", 5.0}, {"MATPRICE", 9.5}, {"AUTHOR", "Auth"}, {"STOCKCODE", "K1-KW"}, {"MATCOST", 0.0}});
        // MATCODE is put in upper case while STOCKCODE keeps the code as written. The supplier
        // code is cut to ten characters, ACMESUPPLIES to ACMESUPPLI, and the cut form is also what
        // STOCKCODE ends in.
        QTest::newRow("own inventory lower case code") << int(Source::Corvanes)
            << "hdr\nab12,9404,\"Bolt, hex\",L1,G1,ACMESUPPLIES,EA,12.5,9,7.25,4,2\n" << false << "AB12"
            << m({{"MATCODECOY", "AB12-1"}, {"STOCKCODE", "ab12-ACMESUPPLI"}, {"SUPPCODE", "ACMESUPPLI"},
                  {"STKLINE", "L1"}, {"STKGROUP", "G1"}, {"MATPRICE", 12.5}, {"NOITEMS", 4.0}, {"ITEMSOLD", 2.0}});
    }
    // Qt Test calls this once for each row of the _data function, so every source loads into a
    // database of its own.
    void eachSourceGivesItsFields()
    {
        QFETCH(int, source);
        QFETCH(QString, file);
        QFETCH(bool, addGst);
        QFETCH(QString, code);
        QFETCH(QVariantMap, fields);
        Fixture f;
        LoadOptions o;
        o.addGst = addGst;
        o.gstPercent = 15.0;
        // With this off, MasterTrade takes no line or group from the options, which is why its row
        // expects a blank STKLINE.
        o.mtByGroup = false;
        // PLACE exists for company 1 in the Fixture. It is passed for every source, so the rows
        // that expect another supplier show which sources override it.
        o.suppCode = QStringLiteral("PLACE");
        const LoadResult r = loadPriceListText(f.app.database(), 1, Source(source), o, file);
        QVERIFY2(r.ok, qPrintable(r.readerMessage + " " + r.reason));
        QCOMPARE(r.loaded, 1);
        const QVariantMap row = f.item(code);
        QVERIFY(!row.isEmpty());
        // Only the fields a row lists are checked. Prices may differ by less than 1e-9, since sums
        // such as 6.00 x 1.15 are not exact in binary; the rest is compared as text, so the column
        // type the database returns does not matter.
        for (auto it = fields.constBegin(); it != fields.constEnd(); ++it) {
            if (it.value().typeId() == QMetaType::Double)
                QVERIFY2(qAbs(row.value(it.key()).toDouble() - it.value().toDouble()) < 1e-9, qPrintable(it.key()));
            else
                QCOMPARE(row.value(it.key()).toString(), it.value().toString());
        }
    }

    void badFilesLoadNothing_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("reason");
        // The first line is good on purpose: the zero count of items shows that a fault further
        // down undoes the lines before it.
        QTest::newRow("text in a price") << int(Source::CartersNoGroups) << "C1,Bolt,EA,1.10,2.20\nC2,Nut,EA,abc,1\n"
                                         << "Line 2: the buy price \"abc\" is not a number.";
        // A Carters line of five columns is read as MasterTrade. The column count is what catches
        // a file loaded under the wrong source.
        QTest::newRow("another source's file") << int(Source::MasterTrade) << "C1,Bolt,EA,1.10,2.20\n"
                                               << "Line 1: it has 5 columns; the layout has 11.";
        QTest::newRow("unbalanced quote") << int(Source::CartersNoGroups) << "C1,Bolt,EA,1,2\nC2,\"Nut,EA,1,2\n"
                                          << "Line 2: a quoted value has no closing quote.";
        // The text is 4 letters, 4 blanks and 6 letters, so 14 characters against the 109 that the
        // price columns need.
        QTest::newRow("short fixed-width line") << int(Source::Placemakers) << "AB12    Hammer\n"
                                                << "Line 1: it has 14 characters; the layout has at least 109.";
        // An empty line ends the file, so one at the top would leave nothing to load. That has to
        // be reported as a failure, not as a good load of 0 items.
        QTest::newRow("empty first line") << int(Source::CartersNoGroups) << "\nC1,Bolt,EA,1,2\n"
                                          << "The file has no item lines: its first line is empty.";
        // 167 characters reach exactly to where the price would start, so the line is long enough
        // for every field but that one.
        QTest::newRow("marrowgate without a price") << int(Source::Marrowgate) << QString(167, QLatin1Char('x')) + "\n"
                                                    << "Line 1: it has no retail price.";
    }
    void badFilesLoadNothing()
    {
        QFETCH(int, source);
        QFETCH(QString, file);
        QFETCH(QString, reason);
        Fixture f;
        LoadOptions o;
        o.suppCode = QStringLiteral("PLACE");
        const LoadResult r = loadPriceListText(f.app.database(), 1, Source(source), o, file);
        QVERIFY(!r.ok);
        QCOMPARE(r.reason, reason);
        // The two texts have separate jobs: readerMessage is the fixed sentence for the source,
        // reason names the line and the fault.
        QCOMPARE(r.readerMessage, sourceDef(Source(source)).failedMessage);
        QCOMPARE(f.app.count("MATERIALS"), 0);
        // Limited to company 1 because the Fixture itself puts a stock line in company 9.
        QCOMPARE(f.app.count("STKLINE", "COYCODE = 1"), 0);
    }

    void linesAndGroupsAreCreatedOnceInThisCompany()
    {
        Fixture f;
        LoadOptions o;
        o.suppCode = QStringLiteral("CART");
        // With "-CG" added these 25 letters make 28 characters, over the 20 kept for a line code.
        // The cut leaves A to T, so the suffix is lost altogether.
        const QString line25 = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY");
        // C4 goes back to G1 after C3 used G2, so comparing with just the line before would create
        // G1 twice. The four lines under AB must give one stock line and two groups.
        const QString file = QStringLiteral("C1,Bolt,EA,AB,G1,1,2\nC2,Nut,EA,AB,G1,1,2\nC3,Washer,EA,AB,G2,1,2\n"
                                            "C4,Screw,EA,AB,G1,1,2\nC5,Rod,EA,%1,G1,1,2\n\nC6,After,EA,AB,G1,1,2\n")
                                 .arg(line25);
        const LoadResult r = loadPriceListText(f.app.database(), 1, Source::CartersGroups, o, file);
        QVERIFY2(r.ok, qPrintable(r.reason));
        QCOMPARE(r.loaded, 5);  // the empty line ends the file
        QCOMPARE(f.app.count("STKLINE", "COYCODE = 1 AND CNTRLCODE = 'AB-CG'"), 1);
        QCOMPARE(f.app.value("STKLINE", "STKDESC", "COYCODE = 1 AND CNTRLCODE = 'AB-CG'").toString(),
                 QStringLiteral("Carters stock line -AB-CG"));
        QCOMPARE(f.app.count("STCKGRP", "COYCODE = 1 AND CNTRLCODE = 'AB-CG'"), 2);
        QCOMPARE(f.app.value("STCKGRP", "GRPDESC", "COYCODE = 1 AND STKGRP = 'G1'").toString(),
                 QStringLiteral("Carters stock group- G1-AB-CG"));
        QCOMPARE(f.item("C5").value("STKLINE").toString(), (line25 + "-CG").left(20));
        // The line row is cut in the same way as the item's STKLINE; if only one of them were, the
        // item would point to a line that does not exist.
        QCOMPARE(f.app.count("STKLINE", "COYCODE = 1 AND CNTRLCODE = ?", {(line25 + "-CG").left(20)}), 1);
        QCOMPARE(f.app.count("STKLINE", "COYCODE = 9"), 1);  // the other company's line is left alone
        QCOMPARE(f.item("C6").isEmpty(), true);
    }

    void duplicateCodesAndSkippedLinesAreListed()
    {
        Fixture f;
        LoadOptions o;
        o.suppCode = QStringLiteral("PLACE");
        const LoadResult r = loadPriceListText(f.app.database(), 2, Source::Reeds, o,
                                               "hdr\nR1,Book one,10\nR2,No price,\nR1,Again,12\nR3,\"Three, four\",5\n");
        QVERIFY(r.ok);
        QCOMPARE(r.loaded, 2);
        QCOMPARE(r.skipped.size(), 2);
        QCOMPARE(r.skipped.first().lineNo, 3);
        QCOMPARE(f.item("R3", 2).value("MATDESC").toString(), QStringLiteral("Three, four"));
        QCOMPARE(f.item("R3", 2).value("STOCKCODE").toString(), QStringLiteral("R3-RD"));
        QCOMPARE(f.item("R3", 2).value("OPENSTK").toDouble(), 1.0);
        QVERIFY(skippedText(r.skipped).startsWith("2 lines were not loaded:\nLine 3: it has no retail price."));
    }

    void penrockPriceBreaks()
    {
        Fixture f;
        LoadOptions o;
        o.addGst = true;
        o.gstPercent = 15.0;
        // The dollar column is the price used; the figure before it shows up in none of the
        // results. PK2 has $0.00 there and is left out. PK3 has a comma inside a quoted price,
        // which must neither split the column nor spoil the number.
        const QString file = QStringLiteral("hdr\nPK1,x,Glue,20.00,$10.00,5,8.00,10,6.00\n"
                                            "PK2,x,Tape,4.00,$0.00,5,1,10,1\n"
                                            "PK3,x,Drum,3000,\"$1,234.56\",2,1000,4,900\n");
        // The options still have no multiplier, so the load is refused. It must leave no rows
        // behind, or the load further down would no longer count as the first.
        QVERIFY(!loadPriceListText(f.app.database(), 1, Source::PenrocksBreaks, o, file).ok);  // no multiplier
        o.multiplier = 0.5;
        // Another company's price-break rows do not refuse this company's first load.
        f.app.insert("PENROCKSPL", {{"COYCODE", 9}, {"PRODCODE", "OLD"}});
        const LoadResult r = loadPriceListText(f.app.database(), 1, Source::PenrocksBreaks, o, file);
        QVERIFY2(r.ok, qPrintable(r.reason));
        QCOMPARE(r.loaded, 2);
        // The retail price is 10.00 x 1.15 = 11.50. PRICE1 is the same 10.00 x the multiplier 0.5
        // = 5.00, with no GST added.
        QCOMPARE(f.item("PK1").value("MATPRICE").toDouble(), 11.5);
        QCOMPARE(f.item("PK1").value("SUPPCODE").toString(), QStringLiteral("PENROCKS"));
        QCOMPARE(f.app.value("PENROCKSPL", "RRP", "PRODCODE = 'PK1'").toDouble(), 11.5);
        QCOMPARE(f.app.value("PENROCKSPL", "PRICE1", "PRODCODE = 'PK1'").toDouble(), 5.0);
        // $1,234.56 x 0.5 = 617.28, which comes out only if both the dollar sign and the thousands
        // comma are dropped.
        QCOMPARE(f.app.value("PENROCKSPL", "PRICE1", "PRODCODE = 'PK3'").toDouble(), 617.28);
        QCOMPARE(f.app.count("PENROCKSPL", "PRODCODE = 'PK2'"), 0);
        // The Fixture has no PENROCKS supplier, so this row was made by the load itself.
        QCOMPARE(f.app.value("LQSUPP", "BUSNAME", "COYNO = 1 AND SUPPCODE = 'PENROCKS'").toString(),
                 QStringLiteral("Tollgrove Distribution"));
        // The same good file is refused now that company 1 has price-break rows of its own. The
        // row of company 9 did not have that effect.
        const LoadResult again = loadPriceListText(f.app.database(), 1, Source::PenrocksBreaks, o, file);
        QVERIFY(!again.ok);
        QCOMPARE(again.reason, penrocksLoadedText());
    }

    void packageFilesNeedAnEmptyStockAndCreateWhatTheyName()
    {
        Fixture f;
        LoadOptions o;
        // M1 and M2 differ in their last two columns. "Inactive" clears MATACTIVE, and a prompt
        // text such as "Size?" sets HASITEMS and adds a STKITEMS row.
        const QString myob = QStringLiteral("hdr\n\"M1\",\"Widget\",\"Parts bin\",\"EA\",\"x\",5.00,x,\"Inactive\",\"Size?\"\n"
                                            "\"M2\",\"Gadget\",\"Parts bin\",\"EA\",\"x\",6.00,x,\"Active\",\"\"\n");
        LoadResult r = loadPriceListText(f.app.database(), 1, Source::Myob, o, myob);
        QVERIFY2(r.ok, qPrintable(r.reason));
        QCOMPARE(f.item("M1").value("MATACTIVE").toInt(), 0);
        QCOMPARE(f.item("M1").value("HASITEMS").toInt(), 1);
        QCOMPARE(f.item("M2").value("MATACTIVE").toInt(), 1);
        // "Parts bin" is shortened to "Parts", and that one word serves as the code of both the
        // stock line and the group.
        QCOMPARE(f.item("M1").value("STKLINE").toString(), QStringLiteral("Parts"));
        QCOMPARE(f.app.value("STKLINE", "STKDESC", "COYCODE = 1").toString(), QStringLiteral("Stock line-Parts"));
        QCOMPARE(f.app.value("STCKGRP", "GRPDESC", "COYCODE = 1").toString(), QStringLiteral("Stock group: Parts"));
        QCOMPARE(f.app.count("STKITEMS", "COYCODE = 1 AND STKCODE = 'M1' AND ITEMDESC = 'Size?'"), 1);

        // The line has the nine columns of this layout, so it is the two items already loaded that
        // cause the refusal. They must still be there afterwards.
        r = loadPriceListText(f.app.database(), 1, Source::Ferncastle, o, "hdr\nA,F1,x,EA,1,2,x,1,1\n");
        QVERIFY(!r.ok);
        QCOMPARE(r.reason, stockExistsText());
        QCOMPARE(f.app.count("MATERIALS", "COYCODE = 1"), 2);

        // The own inventory's "S" supplier, and a supplier created once.
        Fixture g;
        // Supplier "S" leaves both SUPPCODE and STOCKCODE blank on A1. A2 and A3 share ACME and
        // the line L, and each must be created once. The last line has no code and is not counted,
        // but it does not fail the load.
        r = loadPriceListText(g.app.database(), 1, Source::Corvanes, o,
                              "hdr\nA1,,Plain,,,S,EA,1,1,1,0,0\nA2,,Two,L,,ACME,EA,1,1,1,0,0\nA3,,Three,L,,ACME,EA,1,1,1,0,0\n,,none,,,,,,,,,\n");
        QVERIFY2(r.ok, qPrintable(r.reason));
        QCOMPARE(r.loaded, 3);
        QCOMPARE(g.item("A1").value("SUPPCODE").toString(), QString());
        QCOMPARE(g.item("A1").value("STOCKCODE").toString(), QString());
        QCOMPARE(g.app.count("LQSUPP", "COYNO = 1 AND SUPPCODE = 'ACME'"), 1);
        QCOMPARE(g.app.count("STKLINE", "COYCODE = 1 AND CNTRLCODE = 'L'"), 1);
    }

    void gstAddedToCents()
    {
        LoadOptions o;
        o.addGst = true;
        o.gstPercent = 15.0;
        QCOMPARE(withGst(o, 10.0), 11.5);
        QCOMPARE(withGst(o, 0.0), 0.0);
        // 1.5 x 1.15 = 1.725, and the half cent is rounded up to 1.73.
        QCOMPARE(withGst(o, 1.5), 1.73);
        // A rate of 0 leaves the price as it is even with addGst set.
        o.gstPercent = 0.0;
        QCOMPARE(withGst(o, 10.0), 10.0);
    }
};

TV_TEST_CLASS(TestPriceListLoad)

#include "tst_pricelistload.moc"
