/*
 * Fills a test database with two companies and their customers, stock and job entries, adds
 * invoices and lines on request, and reads single values back for comparison. seedCompanies()
 * comes first, since the job and the default invoice belong to its customer SMITH. Writers and
 * readers meet through the keys built by Invoice::key() and Invoice::clientCoy(): addInvoice() and
 * addLine() store them, and debtor() and header() search by the first. An Invoice whose number,
 * customer or company is changed after it was added therefore no longer finds its rows.
 */
#include "InvoiceFixture.h"

#include "data/InvoiceKeys.h"
#include "platform/db/Query.h"

#include <algorithm>

using tvtest::AppDatabase;

namespace invtest {

// Both companies get the same customer and stock codes, so a query that forgets the company picks
// up the other one's row. LASTINV is the invoice counter: from 1000 the next number in company 1
// is 1001, while company 2 starts from 5000.
void seedCompanies(AppDatabase &app)
{
    app.setCompany({{"BUSNAME", "Kauri Joinery Ltd"}, {"GSTENABLED", 1}, {"GSTPERCENT", 15.0}, {"GSTTYPE", "I"},
                    {"GSTEXCL", 0}, {"LASTINV", 1000.0}});
    app.insert(QStringLiteral("LQCNTRL"), {{"COYCODE", 2}, {"BUSNAME", "Totara Supplies Ltd"}, {"GSTENABLED", 1},
                                            {"GSTPERCENT", 15.0}, {"GSTTYPE", "I"}, {"GSTEXCL", 1}, {"LASTINV", 5000.0}});
    for (int coy : {1, 2}) {
        // SMITH is added before JONES, and tests rely on that order: SMITH is the customer a
        // window starts on when none is asked for.
        addCustomer(app, QStringLiteral("SMITH"), QStringLiteral("Smith"), QStringLiteral("Jane Smith"), coy);
        // The postal address goes to SMITH alone, which leaves JONES as a customer without one.
        app.insert(QStringLiteral("CLIWIP"), {{"CLICODE", "SMITH"}, {"CLIENTCOY", QStringLiteral("SMITH-%1").arg(coy)},
                                               {"COYCODE", QString::number(coy)}, {"POSTADDR1", "PO Box 12"},
                                               {"POSTADDR2", "Te Aro"}, {"POSTADDR3", "Wellington"},
                                               {"POSTZONE", "6011"}});
        // The last argument makes JONES closed, which is stored as CANBILL 0.
        addCustomer(app, QStringLiteral("JONES"), QStringLiteral("Jones"), QStringLiteral("Bob Jones"), coy, false);
        const QString coyKey = QString::number(coy);
        // The four prices 11.50, 4.00, 8.00 and 7.00 all differ, so a test can tell from the
        // amount which one was taken.
        app.insert(QStringLiteral("MATERIALS"), {{"COYCODE", coy}, {"MATCODE", "BOLT"}, {"MATCODECOY", "BOLT-" + coyKey},
                                                  {"BARCODE", "9400000000017"}, {"MATDESC", "Coach bolt"},
                                                  {"NOITEMS", 10.0}, {"ITEMSOLD", 4.0}, {"MATACTIVE", 1},
                                                  {"MATPRICE", 11.50}, {"MATBUY", 4.0}, {"MATCOST", 8.0},
                                                  {"RETURNED", 7.0}, {"UNITS", "each"}});
        app.insert(QStringLiteral("MATERIALS"), {{"COYCODE", coy}, {"MATCODE", "KIT"}, {"MATCODECOY", "KIT-" + coyKey},
                                                  {"SUBGROUP", "PACKAGE"}, {"MATDESC", "Fixing kit"},
                                                  {"NOITEMS", 20.0}, {"ITEMSOLD", 0.0}, {"MATACTIVE", 1},
                                                  {"MATPRICE", 23.00}, {"UNITS", "kit"}});
        app.insert(QStringLiteral("MATERIALS"), {{"COYCODE", coy}, {"MATCODE", "NUT"}, {"MATCODECOY", "NUT-" + coyKey},
                                                  {"MATDESC", "Nut"}, {"NOITEMS", 100.0}, {"ITEMSOLD", 0.0},
                                                  {"MATACTIVE", 1}, {"MATPRICE", 0.50}});
        app.insert(QStringLiteral("MATERIALS"), {{"COYCODE", coy}, {"MATCODE", "WASHER"},
                                                  {"MATCODECOY", "WASHER-" + coyKey}, {"MATDESC", "Washer"},
                                                  {"NOITEMS", 100.0}, {"ITEMSOLD", 0.0}, {"MATACTIVE", 1},
                                                  {"MATPRICE", 0.20}});
        app.insert(QStringLiteral("MATERIALS"), {{"COYCODE", coy}, {"MATCODE", "PAINT"}, {"MATCODECOY", "PAINT-" + coyKey},
                                                  {"MATDESC", "Paint"}, {"NOITEMS", 5.0}, {"ITEMSOLD", 0.0},
                                                  {"NONSTOCK", 1}, {"MATACTIVE", 1}, {"MATPRICE", 20.00}});
        // The contents of KIT: one NUT here and two WASHERs in the next row, with the quantity put
        // in both ITEMSTKD and SOLD.
        app.insert(QStringLiteral("STKITEMS"), {{"COYCODE", coy}, {"STKCODE", "KIT"}, {"ITEMCOY", "PACKAGE"},
                                                 {"ITEMCODE", "NUT"}, {"ITEMSTKD", 1.0}, {"SOLD", 1}});
        app.insert(QStringLiteral("STKITEMS"), {{"COYCODE", coy}, {"STKCODE", "KIT"}, {"ITEMCOY", "PACKAGE"},
                                                 {"ITEMCODE", "WASHER"}, {"ITEMSTKD", 2.0}, {"SOLD", 2}});
    }
}

// Writes the customer and its ledger row under the same key, such as "SMITH-1". `open` decides
// CANBILL; the OPEN field is 1 either way. The ledger starts at 500.00 billed and 50.00 due, so a
// test has to compare with those figures and not with zero.
void addCustomer(AppDatabase &app, const QString &code, const QString &lname, const QString &fullName, int coy,
                 bool open)
{
    const QString coyText = QString::number(coy);
    const QString key = code + QLatin1Char('-') + coyText;
    app.insert(QStringLiteral("CLIENTS"), {{"CLICODE", code}, {"COYCODE", coyText}, {"CLIENTCOY", key},
                                            {"LNAME", lname}, {"FULLNAME", fullName}, {"CANBILL", open ? 1 : 0},
                                            {"OPEN", 1}});
    app.insert(QStringLiteral("CLILEDG"), {{"CLICODE", code}, {"COYCODE", coyText}, {"CLIENTCOY", key},
                                            {"YTDBILLED", 500.0}, {"CURRDUE", 50.0}});
}

// Creates TIMCODE and adds one job for SMITH with three time entries, tied to the job by kJobLink.
// Call it once per database, as it creates the table.
void seedJob(AppDatabase &app, int coy)
{
    app.createTable(QStringLiteral("TIMCODE"));
    const QString coyText = QString::number(coy);
    app.insert(QStringLiteral("CLIJOBS"), {{"CLICODE", "SMITH"}, {"JOBNO", kJobNo}, {"CLIJOBLINK", kJobLink},
                                            {"CLIJOBNO", "JB77"}, {"COYCODE", coyText}, {"CLIENTCOY", "SMITH-" + coyText},
                                            {"DESC", "Deck repairs"}, {"ITEMID", "REG-ABC"}, {"TOTALBILL", 100.0},
                                            {"CURRDUE", 10.0}, {"YTDBILLED", 100.0}});
    auto entry = [&](double units, double charge, double cost, int billed) {
        app.insert(QStringLiteral("TSLEDGER"), {{"COYCODE", coy}, {"CLICODE", "SMITH"}, {"JOBNO", kJobNo},
                                                 {"LNKCLIJOB", kJobLink}, {"UNITS", units}, {"CHARAMT", charge},
                                                 {"COSTAMT", cost}, {"BILLED", billed},
                                                 {"ENTRYDATE", QDate(2024, 5, 1)}});
    };
    // The two unbilled entries come to 3 + 2 = 5 units and 150 + 80 = 230.00. The third is already
    // billed, so its 45.00 must stay out of a labour collection.
    entry(3.0, 150.0, 90.0, 0);
    entry(2.0, 80.0, 50.0, 0);
    entry(1.0, 45.0, 30.0, 1);
}

QString Invoice::key() const { return data::invoiceKey(number, cliCode, coy); }
// Has to give the same form as the key in addCustomer(), "SMITH-1", or the invoice would not
// belong to the customer's row.
QString Invoice::clientCoy() const { return cliCode + QLatin1Char('-') + QString::number(coy); }

// Returns the record number of the header, not of the debtor row. The amounts are stored as given
// and are not worked out from lines, so the caller keeps amount, gst and hasDetails in step with
// what addLine() adds.
qint64 addInvoice(AppDatabase &app, const Invoice &i)
{
    const qint64 recNo = app.insert(
        QStringLiteral("LQINVOICE"),
        {{"CLICODE", i.cliCode}, {"LINKCODE", i.linkCode}, {"COYCODE", QString::number(i.coy)}, {"CLIJOBNO", i.orderNo},
         {"CLIJOBCOY", i.jobKey}, {"CLIENTCOY", i.clientCoy()}, {"INVCLICOY", i.key()}, {"INVDATE", i.invDate},
         {"INVOICENO", i.number}, {"INVAMOUNT", i.amount}, {"INVGST", i.gst}, {"DESC", i.desc}, {"DUEDATE", i.dueDate},
         {"HASDETAILS", i.hasDetails ? 1 : 0}, {"STATUS", i.status}, {"GSTCALC", i.gstCalc}, {"CRAMT", i.crAmt},
         {"FORCURR", i.forCurr}});
    // The debtor row repeats the header's amounts and derives MINUSGST: 115.00 with 15.00 GST
    // gives 100.00. The order number is copied for a job invoice alone, that is, when jobKey is
    // set.
    if (i.debtor)
        app.insert(QStringLiteral("DEBTORS"),
                   {{"COYCODE", QString::number(i.coy)}, {"CLICODE", i.cliCode}, {"CLIENTCOY", i.clientCoy()},
                    {"INVOICENO", i.number.toDouble()}, {"INVCLILNK", i.key()}, {"ENTRYDATE", i.entryDate},
                    {"DUEDATE", i.dueDate}, {"AMOUNT", i.amount}, {"GSTAMOUNT", i.gst}, {"MINUSGST", i.amount - i.gst},
                    {"AMTPAID", i.paid}, {"CLIJOBNO", i.jobKey.isEmpty() ? QString() : i.orderNo}});
    return recNo;
}

// Adds the line under the invoice's key and leaves the header, the debtor row and the stock as
// they are. LINEAMT and NETAMT both get lineAmt.
qint64 addLine(AppDatabase &app, const Invoice &i, const Line &l)
{
    return app.insert(QStringLiteral("INVDETAIL"),
                      {{"COYCODE", double(i.coy)}, {"CLICODE", i.cliCode}, {"INVCLICOY", i.key()}, {"INVNUM", i.number},
                       {"INVLINENUM", double(l.lineNo)}, {"LINEDESC", l.desc}, {"STOCKNO", l.stockNo},
                       {"DETTYPE", l.detType}, {"LINEUNITS", l.units}, {"LINEAMT", l.lineAmt}, {"NETAMT", l.lineAmt},
                       {"LINEGST", l.lineGst}});
}

// Works on its own copy, so the caller's list is untouched. A named field is replaced in its place
// and a new one goes to the end: A=1, B=2 changed by B=3, C=4 gives A=1, B=3, C=4.
tvtest::FieldValues merged(tvtest::FieldValues values, const tvtest::FieldValues &changes)
{
    for (const auto &[field, value] : changes) {
        auto same = std::find_if(values.begin(), values.end(), [&](const auto &fv) { return fv.first == field; });
        if (same != values.end())
            same->second = value;
        else
            values << std::pair{field, value};
    }
    return values;
}

qint64 recNoOf(AppDatabase &app, const QString &table, const QString &condition, const QVariantList &params)
{
    QString sql = QStringLiteral("SELECT rowid AS RECNO FROM ") + table;
    if (!condition.isEmpty())
        sql += QStringLiteral(" WHERE ") + condition;
    db::Query q(app.database(), sql + QStringLiteral(" ORDER BY rowid LIMIT 1"));
    // Parameters are bound by name as p0, p1 and so on, so the condition has to name them that way
    // and not use the "?" of app.rows().
    for (int i = 0; i < params.size(); ++i)
        q.bind(QStringLiteral("p%1").arg(i), params[i]);
    // 0 stands for a failed query as well as for no match.
    if (!q.open() || q.isEmpty())
        return 0;
    return q.integer(QStringLiteral("RECNO"));
}

std::pair<double, double> stockOf(AppDatabase &app, const QString &matCode, int coy)
{
    const auto rows = app.rows(QStringLiteral("MATERIALS"), QStringLiteral("MATCODE = ? AND COYCODE = ?"), {matCode, coy});
    // A missing item gives -1 for both figures, which cannot be mistaken for an item with nothing
    // on hand.
    if (rows.isEmpty())
        return {-1, -1};
    return {rows.front().value(QStringLiteral("NOITEMS")).toDouble(),
            rows.front().value(QStringLiteral("ITEMSOLD")).toDouble()};
}

// The company is passed as text because addCustomer() stores it as text in CLILEDG, whereas
// stockOf() passes a number to match MATERIALS.
double ledger(AppDatabase &app, const QString &field, const QString &cliCode, int coy)
{
    return app.value(QStringLiteral("CLILEDG"), field, QStringLiteral("CLICODE = ? AND COYCODE = ?"),
                     {cliCode, QString::number(coy)})
        .toDouble();
}

QVariant debtor(AppDatabase &app, const Invoice &i, const QString &field)
{
    return app.value(QStringLiteral("DEBTORS"), field, QStringLiteral("INVCLILNK = ?"), {i.key()});
}

QVariant header(AppDatabase &app, const Invoice &i, const QString &field)
{
    return app.value(QStringLiteral("LQINVOICE"), field, QStringLiteral("INVCLICOY = ?"), {i.key()});
}

}  // namespace invtest
