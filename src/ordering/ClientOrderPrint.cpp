/*
 * Reads one client order into a plain struct and turns that struct into a report, either for A4 or
 * for a receipt strip. The reader runs the queries and adds up the total, so the two layouts only
 * place text and need no database. Previewing and exporting both read the order afresh and then
 * call the virtual layout method, so the object's actual class decides the paper. The layouts
 * share helpers for the company block, the row data and the export settings, and the field names
 * in their detail bands must match the columns of that row data.
 */
#include "ClientOrderPrint.h"

#include "ClientOrderPosting.h"

#include "data/CompanyKeys.h"
#include "data/OrderKeys.h"

#include "platform/db/RowAccess.h"
#include "platform/money/Money.h"
#include "platform/report/Data.h"
#include "platform/report/Output.h"
#include "platform/report/Preview.h"
#include "platform/ui/Format.h"

namespace ordering {

namespace {

// A column that is missing from the row, or is NULL, comes out as an empty string, so callers need
// no check of their own.
QString textOf(const QVariantMap &row, const char *field) { return row.value(QLatin1String(field)).toString().trimmed(); }

}  // namespace

// Fills the company block first and then looks for the order. With no matching order the result
// comes back early with `found` false, holding at most the company's details, no lines and a total
// of zero.
PrintedClientOrder readPrintedClientOrder(const db::Database &db, int coyCode, const QString &orderNo,
                                          const QString &cliCode)
{
    PrintedClientOrder p;
    if (const auto company = db::selectRow(
            db,
            QStringLiteral("SELECT BUSNAME, ADDRESS1, ADDRESS2, ADDRESS3, COYDESC FROM LQCNTRL WHERE COYCODE = :iCoyCode "
                           "ORDER BY ROWID LIMIT 1"),
            {{QStringLiteral("iCoyCode"), coyCode}})) {
        p.busName = textOf(*company, "BUSNAME");
        p.address1 = textOf(*company, "ADDRESS1");
        p.address2 = textOf(*company, "ADDRESS2");
        p.address3 = textOf(*company, "ADDRESS3");
        p.coyDesc = textOf(*company, "COYDESC");
    }
    // The number alone does not identify an order: the key joins it with the company. The same key
    // fetches the lines further down.
    const QString key = data::stockOrderKey(orderNo.trimmed(), coyCode);
    const auto order = db::selectRow(
        db, QStringLiteral("SELECT ORDERNO, ORDDATE FROM STKORDER WHERE ORDCOYNO = :sOrdNoCoy AND COYCODE = :sCoyCode "
                           "ORDER BY ROWID LIMIT 1"),
        {{QStringLiteral("sOrdNoCoy"), key}, {QStringLiteral("sCoyCode"), data::companyText(coyCode)}});
    if (!order)
        return p;
    p.found = true;
    p.orderNo = textOf(*order, "ORDERNO");
    p.ordDate = order->value(QStringLiteral("ORDDATE")).toDate();
    p.cliCode = cliCode.trimmed();
    const OrderCustomer customer = findOrderCustomer(db, coyCode, p.cliCode);
    p.fullName = customer.fullName;
    p.post1 = customer.post1;
    p.post2 = customer.post2;
    p.post3 = customer.post3;
    p.postZone = customer.postZone;
    QList<OrderLine> lines;
    readOrderLines(db, key, lines);
    // The printed total is the sum of the lines shown, not the amount stored with the order.
    // Rounding once after the loop removes binary residue: 0.10 and 0.20 add up to
    // 0.30000000000000004 and become 0.30.
    double total = 0.0;
    for (const OrderLine &line : std::as_const(lines)) {
        p.lines.append({line.stockNo, line.lineDesc, line.lineUnits, line.lineAmt});
        total += line.lineAmt;
    }
    p.total = money::roundCents(total);
    return p;
}

}  // namespace ordering

namespace {

const QString kAmountMask = QStringLiteral("0.00");

// Turns the lines into rows for the detail band. The values passed to add() must stay in the order
// of the column names, and an order without lines gives an empty list.
std::shared_ptr<report::ListData> lineRows(const ordering::PrintedClientOrder &p)
{
    auto rows = std::make_shared<report::ListData>(
        QStringList{QStringLiteral("STOCKNO"), QStringLiteral("LINEDESC"), QStringLiteral("LINEUNITS"), QStringLiteral("LINEAMT")});
    for (const auto &line : p.lines)
        rows->add({line.code, line.desc, line.units, line.amount});
    return rows;
}

// The company at the head of both sizes, from `y`; returns where it ends.
double companyBlock(report::Band &title, const ordering::PrintedClientOrder &p, double x, double y)
{
    for (const QString &text : {p.busName, p.address1, p.address2, p.address3, p.coyDesc}) {
        // An empty text takes no space, so the block closes up: with just busName and address3 set
        // and `y` at 10, they land at 10 and 15 and the result is 20. All five texts end at 35 on
        // A4 and, starting from 8, at 33 on the receipt, just above the "For :" line in either
        // layout.
        if (text.isEmpty())
            continue;
        title.text(text).at(x, y);
        y += 5;
    }
    return y;
}

void setUp(report::Report &rpt, const ordering::PrintedClientOrder &p)
{
    rpt.setSaveName(QStringLiteral("Customer order ") + p.orderNo, QStringLiteral("Customer order"));
    rpt.setExports({report::ExportFormat::Text, report::ExportFormat::Csv, report::ExportFormat::Pdf,
                    report::ExportFormat::Xlsx, report::ExportFormat::Html},
                   report::ExportFormat::Pdf);
    rpt.setData(lineRows(p));
    // An order without lines is still printed, with its headings and a total of 0.00.
    rpt.setPrintIfEmpty(true);
}

}  // namespace

std::unique_ptr<report::Report> TClientOrder::report(const ordering::PrintedClientOrder &p) const
{
    auto rpt = std::make_unique<report::Report>(sCaption);
    // Margins of 10 leave 190 of the 210 mm page width, which is the right edge the amounts are
    // aligned to.
    rpt->page() = report::PageSetup::a4Portrait().withMargins(10);
    setUp(*rpt, p);

    report::Band &title = rpt->titleBand(70);
    title.text(QStringLiteral("Customer order")).at(0, 0).size(16).bold();
    companyBlock(title, p, 0, 10);
    title.text(QStringLiteral("For :")).at(0, 38).bold();
    double y = 38;
    // Here empty texts do keep their place, unlike in the company block, so postZone stays at 58
    // whatever is missing above it. Its line ends at 63, inside the title band of 70.
    for (const QString &text : {p.fullName, p.post1, p.post2, p.post3, p.postZone}) {
        title.text(text).at(15, y);
        y += 5;
    }
    title.text(QStringLiteral("Customer Code : ")).at(110, 38).bold();
    title.text(p.cliCode).at(145, 38);
    title.text(QStringLiteral("Order No. :")).at(110, 43).bold();
    title.text(p.orderNo).at(145, 43);
    title.text(QStringLiteral("Order date :")).at(110, 48).bold();
    title.text(ui::formatDate(p.ordDate, QStringLiteral("dd mmmm yyyy"))).at(145, 48);

    report::Band &header = rpt->columnHeader(7).ruleBottom();
    header.text(QStringLiteral("Code")).at(0, 1).bold();
    header.text(QStringLiteral("Description")).at(40, 1).bold();
    header.text(QStringLiteral("Quantity")).rightTo(160, 1).bold();
    header.text(QStringLiteral("Amount")).rightTo(190, 1).bold();

    // The positions repeat those of the column headings above; move a column in both bands
    // together.
    report::Band &line = rpt->detail(5);
    line.field(QStringLiteral("STOCKNO")).box(0, 0.5, 38);
    line.field(QStringLiteral("LINEDESC")).box(40, 0.5, 95);
    line.field(QStringLiteral("LINEUNITS"), QStringLiteral("0.##")).rightTo(160, 0.5);
    line.field(QStringLiteral("LINEAMT"), kAmountMask).rightTo(190, 0.5);

    report::Band &summary = rpt->summary(8).ruleTop();
    summary.text(QStringLiteral("Total order")).at(110, 1.5).bold();
    summary.text(ui::formatNumber(p.total, kAmountMask)).rightTo(190, 1.5).bold();
    return rpt;
}

std::unique_ptr<report::Report> TClientOrder80::report(const ordering::PrintedClientOrder &p) const
{
    auto rpt = std::make_unique<report::Report>(sCaption);
    // Continuous paper: the one page is as long as the order.
    const double titleHeight = 57, headerHeight = 6, lineHeight = 5, summaryHeight = 9;
    // Three lines give 57 + 6 + 15 + 9 + 10 = 97, and an order without lines gives 82. The bands
    // below take their heights from the same constants, so a changed height carries over to the
    // page length by itself.
    const double length = titleHeight + headerHeight + lineHeight * double(p.lines.size()) + summaryHeight + 10;
    rpt->page() = report::PageSetup::custom(80, length).withMargins(0);
    setUp(*rpt, p);

    report::Band &title = rpt->titleBand(titleHeight);
    title.text(QStringLiteral("Customer order")).at(2, 0).size(12).bold();
    companyBlock(title, p, 2, 8);
    title.text(QStringLiteral("For :")).at(2, 34).bold();
    title.text(p.fullName).at(14, 34);
    title.text(QStringLiteral("Customer Code : ")).at(2, 39).bold();
    title.text(p.cliCode).at(34, 39);
    title.text(QStringLiteral("Order No. :")).at(2, 44).bold();
    title.text(p.orderNo).at(34, 44);
    title.text(QStringLiteral("Order date :")).at(2, 49).bold();
    title.text(ui::formatDate(p.ordDate, QStringLiteral("dd mmmm yyyy"))).at(34, 49);

    report::Band &header = rpt->columnHeader(headerHeight).ruleBottom();
    header.text(QStringLiteral("Description")).at(2, 1).bold();
    header.text(QStringLiteral("Qty.")).rightTo(56, 1).bold();
    header.text(QStringLiteral("Amount")).rightTo(78, 1).bold();

    report::Band &line = rpt->detail(lineHeight);
    line.field(QStringLiteral("LINEDESC")).box(2, 0.5, 42);
    line.field(QStringLiteral("LINEUNITS"), QStringLiteral("0.##")).rightTo(56, 0.5);
    line.field(QStringLiteral("LINEAMT"), kAmountMask).rightTo(78, 0.5);

    report::Band &summary = rpt->summary(summaryHeight).ruleTop();
    summary.text(QStringLiteral("Total order")).at(2, 1.5).bold();
    summary.text(ui::formatNumber(p.total, kAmountMask)).rightTo(78, 1.5).bold();
    return rpt;
}

bool TClientOrder::preview(QWidget *parent)
{
    const db::Database db = db::Database::forAlias(QStringLiteral("KDW"));
    const auto rpt = report(ordering::readPrintedClientOrder(db, iCoyCode, sOrdNum, sCliCode));
    // report() is virtual, so a TClientOrder80 previews the receipt through this same method.
    return !report::preview(*rpt, parent).alreadyOpen;
}

bool TClientOrder::exportPdf(const QString &fileName, QString *error)
{
    const db::Database db = db::Database::forAlias(QStringLiteral("KDW"));
    const auto rpt = report(ordering::readPrintedClientOrder(db, iCoyCode, sOrdNum, sCliCode));
    return report::exportPdf(rpt->render(), fileName, error);
}
