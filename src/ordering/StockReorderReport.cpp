/*
 * Builds the A4 reorder report and sends it to a preview or a printer. rows() reads the items into
 * a list, report() lays that list out, and preview() and print() open the database and call
 * report(), which is virtual, so a derived class changes the layout without repeating the rest.
 * The company code and the discontinued switch have to be set before either is called, since
 * rows() puts them in its query.
 */
#include "StockReorderReport.h"

#include "data/CompanyName.h"

#include "platform/report/Data.h"
#include "platform/report/Preview.h"
#include "platform/ui/Format.h"

#include <QDate>

namespace {

const QString kAmountMask = QStringLiteral("0.00");
// Right edges of the figure columns, in millimetres: A4's 210 less two 10 mm margins leaves 190,
// where the last one ends.
constexpr double kStockRight = 135, kPriceRight = 160, kOrderRight = 190;

}  // namespace

std::shared_ptr<report::ListData> TStockReorderReportForm::rows(const db::Database &db) const
{
    auto data = std::make_shared<report::ListData>(QStringList{QStringLiteral("MATCODE"), QStringLiteral("MATDESC"),
                                                               QStringLiteral("NOITEMS"), QStringLiteral("MATBUY"),
                                                               QStringLiteral("TOTAL_ORD")});
    // An item exactly at its level is listed: with ITEMWARN 5, stock of 5 or less qualifies and 6
    // does not. The first comparison drops items whose level is 0, which would otherwise be listed
    // once their stock reached zero or less. A NULL level fails both comparisons.
    QString sql = QStringLiteral("SELECT MATCODE, MATDESC, NOITEMS, MATBUY, TOTAL_ORD FROM MATERIALS "
                                 "WHERE COYCODE = ? AND ITEMWARN <> ? AND ITEMWARN >= NOITEMS");
    if (bNoDiscontinued)
        sql += QStringLiteral(" AND MATACTIVE <> 0");
    sql += QStringLiteral(" ORDER BY MATCODE");
    db.forEachRow(sql, {iCoyCode, 0.0}, [&](const QVariantList &row) {
        // The values go in by position, so this list, the SELECT and the column names given to
        // ListData must keep one order.
        data->add({row.value(0).toString().trimmed(), row.value(1).toString().trimmed(), row.value(2).toDouble(),
                   row.value(3).toDouble(), row.value(4).toDouble()});
        return true;
    });
    return data;
}

std::unique_ptr<report::Report> TStockReorderReportForm::report(const db::Database &db) const
{
    auto rpt = std::make_unique<report::Report>(caption());
    rpt->page() = report::PageSetup::a4Portrait().withMargins(10);
    rpt->setData(rows(db));
    rpt->setPrintIfEmpty(true);

    report::Band &pageHeader = rpt->pageHeader(7);
    pageHeader.text(QStringLiteral("Printed on : ") + ui::formatDate(QDate::currentDate(), QStringLiteral("dd mmmm yyyy")))
        .at(0, 1);
    pageHeader.computed([](const report::Context &c) { return QStringLiteral("Page : %1").arg(c.pageNumber()); })
        .rightTo(kOrderRight, 1);
    rpt->titleBand(12)
        .text(QStringLiteral("Stock report for : ") + data::companyName(db, iCoyCode).value_or(QString()))
        .centreAcross(3)
        .size(12)
        .bold();

    report::Band &header = rpt->columnHeader(7).ruleBottom();
    header.text(QStringLiteral("Code ")).at(0, 1).bold();
    header.text(QStringLiteral("Description ")).at(40, 1).bold();
    header.text(QStringLiteral("Items in Stock")).rightTo(kStockRight, 1).bold();
    header.text(QStringLiteral("Order price")).rightTo(kPriceRight, 1).bold();
    header.text(QStringLiteral("To Order")).rightTo(kOrderRight, 1).bold();

    report::Band &line = rpt->detail(5);
    // The box is 39 wide and the description starts at 40, so a long code cannot run up against
    // it.
    line.field(QStringLiteral("MATCODE")).box(0, 0.5, 39);
    line.field(QStringLiteral("MATDESC")).box(40, 0.5, 70);
    line.field(QStringLiteral("NOITEMS")).rightTo(kStockRight, 0.5);
    line.field(QStringLiteral("MATBUY"), kAmountMask).rightTo(kPriceRight, 0.5);
    line.field(QStringLiteral("TOTAL_ORD"), kAmountMask).rightTo(kOrderRight, 0.5);
    return rpt;
}

bool TStockReorderReportForm::preview(QWidget *parent) const
{
    const db::Database db = db::Database::forAlias(QStringLiteral("KDW"));
    const auto rpt = report(db);
    // The result tells just whether a preview was already open; it says nothing of whether there
    // were rows to show.
    return !report::preview(*rpt, parent).alreadyOpen;
}

bool TStockReorderReportForm::print(QWidget *parent) const
{
    const db::Database db = db::Database::forAlias(QStringLiteral("KDW"));
    const auto rpt = report(db);
    return report::printOn(rpt->render(), QString(), parent);
}
