/*
 * Lays out the printed item list and sends it to the printer. The bands are described once in
 * report(), and the functions attached to them run later, during rendering, so the sums build up
 * row by row and are ready for the summary band. Those functions and the form share one Totals
 * object, which is why the form can still give the totals after print() has returned.
 */
#include "ItemListReport.h"

#include "platform/db/Query.h"
#include "platform/report/Data.h"
#include "platform/report/Preview.h"
#include "platform/ui/Format.h"

#include <QDate>

namespace {

const QString kAmountMask = QStringLiteral("0.00");

// Right edges of the number columns, mm from the left margin.
constexpr double kStockRight = 160, kPriceRight = 190;

}  // namespace

QString TStockAllListRptForm::title() { return QStringLiteral("List of items from selection list."); }

std::unique_ptr<report::Report> TStockAllListRptForm::report(const db::Query &items) const
{
    auto rpt = std::make_unique<report::Report>(title());
    // Margins of 10 mm leave 190 mm of A4's 210 mm width, which is kPriceRight; wider margins
    // would need the column edges moved in.
    rpt->page() = report::PageSetup::a4Portrait().withMargins(10);
    rpt->setData(report::rowsOf(items));
    // The callbacks hold their own share of the totals, so these stay valid if the report outlives
    // the form. Zeroing them before printing keeps a second rendering from adding to the first
    // one's sums.
    const std::shared_ptr<Totals> totals = m_totals;
    rpt->onBeforePrint([totals] { *totals = Totals{}; });

    report::Band &pageHeader = rpt->pageHeader(7);
    pageHeader.text(QStringLiteral("Printed on : ") + ui::formatDate(QDate::currentDate(), QStringLiteral("dd mmmm yyyy")))
        .at(0, 1);
    pageHeader.computed([](const report::Context &c) { return QStringLiteral("Page : %1").arg(c.pageNumber()); })
        .rightTo(kPriceRight, 1);

    rpt->titleBand(12).text(title()).centreAcross(3).size(12).bold();

    report::Band &header = rpt->columnHeader(7).ruleBottom();
    header.text(QStringLiteral("Code ")).at(0, 1).bold();
    header.text(QStringLiteral("Description ")).at(40, 1).bold();
    header.text(QStringLiteral("Items in Stock")).rightTo(kStockRight, 1).bold();
    header.text(QStringLiteral("Retail Price")).rightTo(kPriceRight, 1).bold();

    report::Band &line = rpt->detail(5).onBeforePrint([totals](const report::Context &c) {
        const double inStock = c.num(QStringLiteral("NOITEMS"));
        const double price = c.num(QStringLiteral("MATPRICE"));
        // A row with 4 in stock at 2.50 adds 4 to the items and 10.00 to the retail value; with
        // NONSTOCK set it adds only the 4, and with -3 in stock it adds nothing.
        if (inStock > 0) {
            totals->items += inStock;
            if (c.num(QStringLiteral("NONSTOCK")) == 0 && price != 0)
                totals->retail += price * inStock;
        }
        return true;
    });
    line.field(QStringLiteral("MATCODE")).box(0, 0.5, 39);
    line.field(QStringLiteral("MATDESC")).box(40, 0.5, 92);
    line.field(QStringLiteral("NOITEMS")).rightTo(kStockRight, 0.5);
    line.field(QStringLiteral("MATPRICE"), kAmountMask).rightTo(kPriceRight, 0.5);

    report::Band &summary = rpt->summary(9).ruleTop();
    summary.text(QStringLiteral("Totals :")).at(0, 2).bold();
    summary.computed([totals](const report::Context &) { return totals->items; }, kAmountMask)
        .rightTo(kStockRight, 2)
        .bold();
    summary.computed([totals](const report::Context &) { return totals->retail; }, kAmountMask)
        .rightTo(kPriceRight, 2)
        .bold();
    return rpt;
}

bool TStockAllListRptForm::print(const db::Query &items, QWidget *parent) const
{
    const std::unique_ptr<report::Report> rpt = report(items);
    return report::printOn(rpt->render(), QString(), parent);
}
