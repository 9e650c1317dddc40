/*
 * Builds the stocktake audit as a report::Report and shows or prints it. report() reads the
 * company's STKTAKE rows, copies them into list data and lays out the title, column header, detail
 * and totals. preview() and print() each call it afresh, so each works from the rows as they stand
 * at that moment. iCoyCode and bAllEntries decide which rows are read and have to be set
 * beforehand.
 */
#include "StockTakeReport.h"

#include "data/CompanyName.h"

#include "platform/db/RowAccess.h"
#include "platform/report/Data.h"
#include "platform/report/Preview.h"
#include "platform/ui/Format.h"

#include <QDate>

namespace {

const QString kQuantityMask = QStringLiteral("0.00");
// Right edges shared by headings, figures and totals so that they line up; 190 is the A4 width of
// 210 less two margins of 10.
constexpr double kLoadedRight = 160, kCountRight = 190;

}  // namespace

std::unique_ptr<report::Report> TStockTakeReportForm::report(const db::Database &db) const
{
    auto rpt = std::make_unique<report::Report>(caption());
    rpt->page() = report::PageSetup::a4Portrait().withMargins(10);
    QString sql = QStringLiteral("SELECT MATCODE, MATDESC, NOITEMS, STKAMOUNT FROM STKTAKE WHERE COYCODE = :iCoyCode");
    // NOITEMS is the quantity copied at loading, not the item's present one. Without bAllEntries,
    // a row with 12 loaded and 12 counted is left out, and one with 12 loaded and 0 counted is
    // listed.
    if (!bAllEntries)
        sql += QStringLiteral(" AND STKAMOUNT <> NOITEMS");
    sql += QStringLiteral(" ORDER BY MATCODE");
    QList<QVariantMap> rows;
    db::selectRows(db, sql, {{QStringLiteral("iCoyCode"), iCoyCode}}, rows);
    auto data = std::make_shared<report::ListData>(
        QStringList{QStringLiteral("MATCODE"), QStringLiteral("MATDESC"), QStringLiteral("NOITEMS"), QStringLiteral("STKAMOUNT")});
    double loaded = 0.0, counted = 0.0;
    for (const QVariantMap &row : std::as_const(rows)) {
        const double onHand = row.value(QStringLiteral("NOITEMS")).toDouble();
        const double count = row.value(QStringLiteral("STKAMOUNT")).toDouble();
        loaded += onHand;
        counted += count;
        // The values have to follow the order of the column names given to ListData.
        data->add({row.value(QStringLiteral("MATCODE")).toString().trimmed(),
                   row.value(QStringLiteral("MATDESC")).toString().trimmed(), onHand, count});
    }
    rpt->setData(data);
    // When no row differs, the report still comes out, with totals of 0.00.
    rpt->setPrintIfEmpty(true);

    report::Band &title = rpt->titleBand(16);
    title.text(bAllEntries ? QStringLiteral("Stock take audit report - all entries.")
                           : QStringLiteral("Stock take audit report where inventory does not equal stock."))
        .centreAcross(1)
        .size(12)
        .bold();
    title.text(data::companyName(db, iCoyCode).value_or(QString())).centreAcross(8);

    report::Band &header = rpt->columnHeader(13).ruleBottom();
    header.text(QStringLiteral("Printed on :")).at(0, 1);
    header.text(ui::formatDate(QDate::currentDate(), QStringLiteral("dd mmmm yyyy"))).at(22, 1);
    header.computed([](const report::Context &c) { return QStringLiteral("Page No. %1").arg(c.pageNumber()); })
        .rightTo(kCountRight, 1);
    header.text(QStringLiteral("Stock Code")).at(0, 7).bold();
    header.text(QStringLiteral("Description")).at(40, 7).bold();
    header.text(QStringLiteral("Inventory Total")).rightTo(kLoadedRight, 7).bold();
    header.text(QStringLiteral("Stock Take Total")).rightTo(kCountRight, 7).bold();

    report::Band &line = rpt->detail(5);
    line.field(QStringLiteral("MATCODE")).box(0, 0.5, 39);
    line.field(QStringLiteral("MATDESC")).box(40, 0.5, 85);
    line.field(QStringLiteral("NOITEMS"), kQuantityMask).rightTo(kLoadedRight, 0.5);
    line.field(QStringLiteral("STKAMOUNT"), kQuantityMask).rightTo(kCountRight, 0.5);

    report::Band &summary = rpt->summary(9).ruleTop();
    summary.text(QStringLiteral("Totals :")).at(0, 2).bold();
    // The totals are captured by value because the lambdas run at rendering, after report() has
    // returned and its locals are gone.
    summary.computed([loaded](const report::Context &) { return loaded; }, kQuantityMask).rightTo(kLoadedRight, 2).bold();
    summary.computed([counted](const report::Context &) { return counted; }, kQuantityMask).rightTo(kCountRight, 2).bold();
    return rpt;
}

// Returns false when the preview was already open, otherwise true.
bool TStockTakeReportForm::preview(QWidget *parent) const
{
    const db::Database db = db::Database::forAlias(QStringLiteral("KDW"));
    const auto rpt = report(db);
    return !report::preview(*rpt, parent).alreadyOpen;
}

bool TStockTakeReportForm::print(QWidget *parent) const
{
    const db::Database db = db::Database::forAlias(QStringLiteral("KDW"));
    const auto rpt = report(db);
    return report::printOn(rpt->render(), QString(), parent);
}
