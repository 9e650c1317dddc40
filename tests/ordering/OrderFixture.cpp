/*
 * Fills a test database with two companies whose codes overlap on purpose, then offers one writer
 * for orders and four readers for the figures that orders change. The constructor inserts the
 * settings, suppliers, counter, account, customer and items. order() adds lines and a header but
 * changes neither stock nor the order counter. The readers query the tables on each call, so they
 * show the state after whatever code a test has just run.
 */
#include "OrderFixture.h"

namespace tvtest {

OrderFixture::OrderFixture()
{
    setCompany({{"BUSNAME", "Harbour Hardware"}, {"ADDRESS1", "1 Quay Street"}, {"ADDRESS2", "Lyttelton"},
                {"GSTENABLED", 1}, {"GSTPERCENT", 15.0}, {"USETABLE1", 0}});
    insert("LQCNTRL", {{"COYCODE", 2}, {"BUSNAME", "Hill Books"}, {"GSTENABLED", 1}, {"GSTPERCENT", 15.0}});
    insert("LQSUPP", {{"COYNO", 1}, {"SUPPCODE", "ACME"}, {"SUPPCOY", "1-ACME"}, {"BUSNAME", "Acme Supplies"},
                      {"GSTREG", 1}, {"SUPTRNO", "41"}, {"EMAIL", "orders@acme.example"},
                      {"POST_ADDR1", "PO Box 12"}, {"POST_ADDR2", "Christchurch"}, {"POSTCODE", "8140"}});
    insert("LQSUPP", {{"COYNO", 1}, {"SUPPCODE", "BOLTCO"}, {"SUPPCOY", "1-BOLTCO"}, {"BUSNAME", "Bolt Company"},
                      {"GSTREG", 0}, {"SUPTRNO", "7"}});
    insert("LQSUPP", {{"COYNO", 2}, {"SUPPCODE", "ACME"}, {"SUPPCOY", "2-ACME"}, {"BUSNAME", "Acme of Hill"},
                      {"GSTREG", 1}, {"SUPTRNO", "3"}});
    insert("STKCNTRL", {{"COYCODE", 1}, {"STKKEY", "MAIN"}, {"STKKEYCOY", "MAIN-1"}, {"LASTSTKORD", 1234.0}});
    // Both companies use the supplier code ACME, so only a lookup that includes COYCODE can tell
    // Z-2 from C-778.
    insert("STKCUST", {{"COYCODE", 2}, {"SUPPCODE", "ACME"}, {"CUSTNUM", "Z-2"}});
    insert("STKCUST", {{"COYCODE", 1}, {"SUPPCODE", "ACME"}, {"CUSTNUM", "C-778"}});
    insert("LQACCDET", {{"COYCODE", "1"}, {"ACCTCODE", "420"}, {"DESCR", "Stock purchases"}, {"LINKCODE", "1-0"},
                        {"TYPECODE", "EXP"}, {"GSTAPPLIES", 1}});
    insert("CLIENTS", {{"COYCODE", 1}, {"CLICODE", "SMITH"}, {"CLIENTCOY", "SMITH-1"}, {"FULLNAME", "Jane Smith"}});
    // Fills the columns that the items share and takes the rest as extra pairs. The key joins code
    // and company, so HAMMER becomes "HAMMER-1" and "HAMMER-2".
    auto item = [this](int coyCode, const QString &code, const QString &desc, const QString &supp, double onHand,
                       double onOrder, const FieldValues &more = {}) {
        FieldValues values{{"COYCODE", coyCode},     {"MATCODE", code},      {"MATCODECOY", code + "-" + QString::number(coyCode)},
                           {"MATDESC", desc},        {"SUPPCODE", supp},     {"NOITEMS", onHand},
                           {"ITEMSTOCK", onOrder},   {"MATACTIVE", 1},       {"MATBUY", 12.0},
                           {"MATPRICE", 25.0},       {"UNITS", "EA"}};
        values << more;
        insert(QStringLiteral("MATERIALS"), values);
    };
    item(1, "HAMMER", "Claw hammer", "ACME", 10, 5, {{"BARCODE", "9400000000017"}, {"BUSCODE", "AC-HAM"}});
    // Starts below zero so that tests can see how providing stock treats a negative quantity.
    item(1, "NEGNAIL", "Nails 1kg", "ACME", -3, 0);
    item(1, "SAW01", "Panel saw", "BOLTCO", 2, 0);
    item(2, "HAMMER", "Hammer of Hill", "ACME", 4, 0);
}

// Writes the lines, then a header carrying their sum. Lines are marked "S" in LINEITEM, so they do
// not look like open client lines, which have it empty.
qint64 OrderFixture::order(const QString &orderNo, const QString &suppCode, const QList<Line> &lines, int sent,
                           int status, int coyCode)
{
    const QString key = orderNo + "-" + QString::number(coyCode);
    double total = 0.0;
    for (const Line &line : lines) {
        insert("ORDDETAIL", {{"COYCODE", coyCode}, {"SUPPCODE", suppCode}, {"ORDNOCOY", key}, {"ORDNUM", orderNo},
                             {"STOCKNO", line.stockNo}, {"LINEDESC", line.desc}, {"LINEUNITS", line.units},
                             {"ORDPROV", line.provided}, {"LINEAMT", line.amount}, {"LINEITEM", "S"}});
        // Sums the amounts as given; units are not multiplied in, so 9 units with an amount of
        // 90.0 add 90.0.
        total += line.amount;
    }
    FieldValues header{{"SUPPCODE", suppCode},  {"ORDSUPNO", orderNo + "-" + suppCode}, {"COYCODE", QString::number(coyCode)},
                       {"ORDDATE", QDate(2026, 3, 2)}, {"ORDERNO", orderNo}, {"ORDCOYNO", key},
                       {"ORDAMOUNT", total},    {"DESC", "Order " + orderNo}, {"SENT", sent}, {"STATUS", status}};
    if (suppCode.isEmpty())
        header << std::pair<QString, QVariant>{"CLICODE", "SMITH"} << std::pair<QString, QVariant>{"CLIENTCOY", "SMITH-1"};
    return insert("STKORDER", header);
}

// Needs both company and code, because HAMMER has 10 on hand in company 1 and 4 in company 2.
double OrderFixture::onHand(const QString &matCode, int coyCode)
{
    return value("MATERIALS", "NOITEMS", "COYCODE = ? AND MATCODE = ?", {coyCode, matCode}).toDouble();
}

double OrderFixture::onOrder(const QString &matCode, int coyCode)
{
    return value("MATERIALS", "ITEMSTOCK", "COYCODE = ? AND MATCODE = ?", {coyCode, matCode}).toDouble();
}

double OrderFixture::orderAmount(const QString &orderNo, int coyCode)
{
    // ORDCOYNO includes the company, which keeps equal order numbers of two companies apart.
    return value("STKORDER", "ORDAMOUNT", "ORDCOYNO = ?", {orderNo + "-" + QString::number(coyCode)}).toDouble();
}

double OrderFixture::lastStockOrder(int coyCode)
{
    return value("STKCNTRL", "LASTSTKORD", "COYCODE = ?", {coyCode}).toDouble();
}

}  // namespace tvtest
