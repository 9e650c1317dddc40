/*
 * Stocks company 1 with items, a package and a supplier's price list, and lets a test switch the
 * company's GST treatment. Quotes and their lines are inserted directly, so nothing is added up or
 * taken from stock on the way. A header and its lines belong together through the key built from
 * quote number, customer code and company. The reading helpers then show what the code under test
 * did to the quote amount and the stock figures.
 */
#include "QuotesFixture.h"

#include "data/JobKeys.h"

namespace tvtest {

namespace {

// Cost and buying price follow from the price: ROLLER at 12.00 costs 6.00 and is bought at 4.00.
// Each item starts with 50 on hand and none sold, the figures from which onHand and sold are
// measured.
FieldValues item(const QString &code, const QString &desc, double price, const FieldValues &more = {})
{
    FieldValues values{{"COYCODE", 1},       {"MATCODE", code},   {"MATCODECOY", code + QStringLiteral("-1")},
                       {"MATDESC", desc},    {"MATPRICE", price}, {"MATCOST", price / 2},
                       {"MATBUY", price / 3}, {"UNITS", "each"},   {"MATACTIVE", 1},
                       {"NOITEMS", 50.0},    {"ITEMSOLD", 0.0}};
    // Added last so that an item can replace a default, as PAINT does with the unit "tin" and OLD
    // with MATACTIVE 0.
    values << more;
    return values;
}

}  // namespace

QuotesFixture::QuotesFixture()
{
    inclusive();
    // setCompany is called several times with different fields, and the name from the jobs fixture
    // and the GST settings from the line above must outlast this call.
    setCompany({{"BUSCODE", "HW"}, {"LASTINV", 41}, {"COYDESC", "Boat repairs and paint"}, {"ADDRESS1", "1 Quay Street"},
                {"ADDRESS2", "Ahuriri"}, {"ADDRESS3", "Napier"}, {"PHONENO", "06 835 1234"}});
    insert(QStringLiteral("MATERIALS"), item(QStringLiteral("PAINT"), QStringLiteral("Paint tin"), 23.0,
                                             {{"BARCODE", "9400000000017"}, {"UNITS", "tin"}}));
    insert(QStringLiteral("MATERIALS"), item(QStringLiteral("BRUSH"), QStringLiteral("Paint brush"), 20.0, {{"DISCLIMIT", 5.0}}));
    insert(QStringLiteral("MATERIALS"), item(QStringLiteral("OLD"), QStringLiteral("Old stock"), 10.0, {{"MATACTIVE", 0}}));
    insert(QStringLiteral("MATERIALS"), item(QStringLiteral("PR100"), QStringLiteral("Penrocks paper"), 10.0,
                                             {{"SUPPCODE", "PENROCKS"}}));
    insert(QStringLiteral("MATERIALS"), item(QStringLiteral("KIT"), QStringLiteral("Painting kit"), 60.0,
                                             {{"SUBGROUP", "PACKAGE"}, {"HASITEMS", 1}}));
    insert(QStringLiteral("MATERIALS"), item(QStringLiteral("ROLLER"), QStringLiteral("Paint roller"), 12.0,
                                             {{"BARCODE", "9400000000024"}}));
    // The package names its content by bar code, not by MATCODE. The code here and ROLLER's
    // BARCODE must therefore be changed together, or KIT no longer leads to an item.
    insert(QStringLiteral("STKITEMS"), {{"COYCODE", 1}, {"STKCODE", "KIT"}, {"ITEMCOY", "PACKAGE"},
                                        {"ITEMCODE", "9400000000024"}, {"ITEMSTKD", 2.0}, {"SOLD", 1}});
    // Each BREAK is the quantity at which the next price starts: 9 sheets are at 10.00, 10 at 9.00
    // and 50 at 8.00.
    insert(QStringLiteral("PENROCKSPL"), {{"COYCODE", 1}, {"PRODCODE", "PR100"}, {"PRICE1", 10.0}, {"BREAK1", 10.0},
                                          {"PRICE2", 9.0}, {"BREAK2", 50.0}, {"PRICE3", 8.0}});
}

// The three GST setters write the same four fields, so a test can go from one to another without a
// setting left behind. At 15 %, PAINT's price of 23.00 contains 3.00 of GST.
void QuotesFixture::inclusive() { setCompany({{"GSTENABLED", 1}, {"GSTEXCL", 0}, {"GSTPERCENT", 15.0}, {"USETABLE1", 0}}); }

void QuotesFixture::exclusive(bool addTax)
{
    setCompany({{"GSTENABLED", 1}, {"GSTEXCL", 1}, {"GSTPERCENT", 15.0}, {"USETABLE1", addTax ? 1 : 0}});
}

// The rate stays at 15, so a calculation that ignores GSTENABLED gives a visibly wrong amount.
void QuotesFixture::unregistered() { setCompany({{"GSTENABLED", 0}, {"GSTEXCL", 0}, {"GSTPERCENT", 15.0}, {"USETABLE1", 0}}); }

// The amount is stored as given and does not come from any lines. The quote is dated 1 March 2026
// and stands until 31 March.
qint64 QuotesFixture::addQuote(const QString &quoteNo, const QString &cliCode, double amount)
{
    return insert(QStringLiteral("LQQUOTES"), {{"COYCODE", 1},
                                               {"CLICODE", cliCode},
                                               {"QUOTENO", quoteNo},
                                               {"CLIENTCOY", cliCode + QStringLiteral("-1")},
                                               {"CLIQUOTECO", data::quickQuoteKey(quoteNo, cliCode, 1)},
                                               {"QUDESC", "Repaint the hull"},
                                               {"JOBNO", "PO-7"},
                                               {"QUDATE", day(0)},
                                               {"CURRTO", day(30)},
                                               {"QUAMOUNT", amount}});
}

// quoteNo and cliCode must be those given to addQuote, because QUOCLICOY has to equal the header's
// CLIQUOTECO. The header's amount and the stock on hand stay as they were.
qint64 QuotesFixture::addLine(const QString &quoteNo, int lineNo, double lineAmt, double lineGst, const QString &stockNo,
                              double units, const QString &cliCode)
{
    // The unit price is worked back from the amount: 46.00 for 2 units gives 23.00. With 0 units
    // the whole amount is used, which avoids a division by zero.
    return insert(QStringLiteral("QUOTEDET"), {{"COYCODE", 1},
                                               {"CLICODE", cliCode},
                                               {"QUOCLICOY", data::quickQuoteKey(quoteNo, cliCode, 1)},
                                               {"QUONUM", quoteNo},
                                               {"QUOLINENUM", lineNo},
                                               {"LINEDESC", QStringLiteral("Line %1").arg(lineNo)},
                                               {"STOCKNO", stockNo},
                                               {"LINEITEM", "each"},
                                               {"LINEUNITS", units},
                                               {"UNITCHAR", units != 0.0 ? lineAmt / units : lineAmt},
                                               {"NETAMT", lineAmt},
                                               {"LINEAMT", lineAmt},
                                               {"LINEGST", lineGst}});
}

double QuotesFixture::quAmount(qint64 recNo)
{
    return value(QStringLiteral("LQQUOTES"), QStringLiteral("QUAMOUNT"), QStringLiteral("rowid = ?"), {recNo}).toDouble();
}

// Looks up by item code alone, which is enough because the fixture's items all belong to company
// 1.
double QuotesFixture::onHand(const QString &matCode)
{
    return value(QStringLiteral("MATERIALS"), QStringLiteral("NOITEMS"), QStringLiteral("MATCODE = ?"), {matCode}).toDouble();
}

double QuotesFixture::sold(const QString &matCode)
{
    return value(QStringLiteral("MATERIALS"), QStringLiteral("ITEMSOLD"), QStringLiteral("MATCODE = ?"), {matCode}).toDouble();
}

}  // namespace tvtest
