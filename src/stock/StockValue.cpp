/*
 * Values a company's stock on hand and lays the result out as a landscape table. The rows are read
 * and valued first, into a list held in memory, while two running totals are kept; the bands are
 * then defined over the list's field names, and the summary prints the finished totals. preview()
 * opens the database, has report() build all of this and shows it.
 */
#include "StockValue.h"

#include "StockTakeRecords.h"

#include "data/CompanyName.h"

#include "platform/db/RowAccess.h"
#include "platform/money/Money.h"
#include "platform/report/Data.h"
#include "platform/report/Preview.h"
#include "platform/ui/Format.h"

#include <QDate>

namespace {

const QString kAmountMask = QStringLiteral("0.00");
// Right edges of the number columns. A4 landscape is 297 mm wide and loses 10 on each side, so 275
// stays within the 277 left.
constexpr double kStockRight = 185, kInclRight = 230, kExclRight = 275;

}  // namespace

std::unique_ptr<report::Report> TStockValueForm::report(const db::Database &db) const
{
    auto rpt = std::make_unique<report::Report>(caption());
    rpt->page() = report::PageSetup::a4Landscape().withMargins(10);
    // The rate stays 0 when the company has no row in LQCNTRL; the report is still built.
    double gstPercent = 0.0;
    if (const auto company = db::selectRow(db, QStringLiteral("SELECT GSTPERCENT FROM LQCNTRL WHERE COYCODE = :iCoyCode"),
                                           {{QStringLiteral("iCoyCode"), iCoyCode}}))
        gstPercent = company->value(QStringLiteral("GSTPERCENT")).toDouble();
    // The comparison is strict, so items at 0 or below are left out and cannot reduce the totals.
    QList<QVariantMap> rows;
    db::selectRows(db,
                   QStringLiteral("SELECT MATCODE, MATDESC, NOITEMS, MATBUY FROM MATERIALS WHERE COYCODE = :iCoyCode "
                                  "AND NOITEMS > :dNoItems ORDER BY MATCODE"),
                   {{QStringLiteral("iCoyCode"), iCoyCode}, {QStringLiteral("dNoItems"), 0.0}}, rows);
    auto data = std::make_shared<report::ListData>(QStringList{QStringLiteral("MATCODE"), QStringLiteral("MATDESC"),
                                                               QStringLiteral("NOITEMS"), QStringLiteral("INCL"),
                                                               QStringLiteral("EXCL")});
    double totalIncl = 0.0, totalExcl = 0.0;
    for (const QVariantMap &row : std::as_const(rows)) {
        // Each row is rounded to cents before it is added, so the totals equal the sum of the
        // printed figures. Three items, one on hand each at 0.334, print 0.33 each and total 0.99,
        // not the 1.00 that 1.002 would give.
        const double onHand = row.value(QStringLiteral("NOITEMS")).toDouble();
        const double incl = money::roundCents(onHand * row.value(QStringLiteral("MATBUY")).toDouble());
        // The GST is worked out from the rounded value, not from the raw product: if it comes to
        // 10.00 on 110.00, this column shows 100.00.
        const double excl = money::roundCents(incl - stock::stockValueGst(incl, gstPercent));
        totalIncl += incl;
        totalExcl += excl;
        // The values must follow the order of the field names given to the ListData above, as they
        // are matched by position.
        data->add({row.value(QStringLiteral("MATCODE")).toString().trimmed(),
                   row.value(QStringLiteral("MATDESC")).toString().trimmed(), onHand, incl, excl});
    }
    rpt->setData(data);
    // With no stock on hand the report still comes out, with its headings and zero totals.
    rpt->setPrintIfEmpty(true);

    report::Band &pageHeader = rpt->pageHeader(7);
    pageHeader.text(QStringLiteral("Printed on : ") + ui::formatDate(QDate::currentDate(), QStringLiteral("dd mmmm yyyy")))
        .at(0, 1);
    pageHeader.computed([](const report::Context &c) { return QStringLiteral("Page : %1").arg(c.pageNumber()); })
        .rightTo(kExclRight, 1);
    rpt->titleBand(12)
        .text(QStringLiteral("Stock value report. For:  ") + data::companyName(db, iCoyCode).value_or(QString()))
        .centreAcross(3)
        .size(12)
        .bold();

    report::Band &header = rpt->columnHeader(7).ruleBottom();
    header.text(QStringLiteral("Stock Code")).at(0, 1).bold();
    header.text(QStringLiteral("Description")).at(45, 1).bold();
    header.text(QStringLiteral("In Stock")).rightTo(kStockRight, 1).bold();
    header.text(QStringLiteral("Value (incl G.S.T.)")).rightTo(kInclRight, 1).bold();
    header.text(QStringLiteral("Value (excl G.S.T.)")).rightTo(kExclRight, 1).bold();

    report::Band &line = rpt->detail(5);
    line.field(QStringLiteral("MATCODE")).box(0, 0.5, 44);
    line.field(QStringLiteral("MATDESC")).box(45, 0.5, 110);
    line.field(QStringLiteral("NOITEMS"), kAmountMask).rightTo(kStockRight, 0.5);
    line.field(QStringLiteral("INCL"), kAmountMask).rightTo(kInclRight, 0.5);
    line.field(QStringLiteral("EXCL"), kAmountMask).rightTo(kExclRight, 0.5);

    report::Band &summary = rpt->summary(9).ruleTop();
    summary.text(QStringLiteral("Total value :")).at(0, 2).bold();
    // The totals are captured by value because these functions run when the report is rendered,
    // after the local variables are gone.
    summary.computed([totalIncl](const report::Context &) { return totalIncl; }, kAmountMask).rightTo(kInclRight, 2).bold();
    summary.computed([totalExcl](const report::Context &) { return totalExcl; }, kAmountMask).rightTo(kExclRight, 2).bold();
    return rpt;
}

bool TStockValueForm::preview(QWidget *parent) const
{
    const db::Database db = db::Database::forAlias(QStringLiteral("KDW"));
    const auto rpt = report(db);
    return !report::preview(*rpt, parent).alreadyOpen;
}
