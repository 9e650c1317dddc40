/*
 * Lays the reorder report out for a narrow receipt roll. Its data comes from the base class's
 * rows(), so the items and their order match the A4 report, and just the page and the bands
 * differ. The base class's preview() and print() reach this layout through the virtual report().
 */
#include "StockReorderReceiptRpt.h"

#include "data/CompanyName.h"

#include "platform/report/Data.h"
#include "platform/ui/Format.h"

#include <QDate>

namespace {

const QString kAmountMask = QStringLiteral("0.00");
// The 80 mm roll less two 2 mm margins leaves 76 mm, so the last column ends at the right margin.
constexpr double kPriceRight = 56, kOrderRight = 76;

}  // namespace

std::unique_ptr<report::Report> TStockReorderReceiptRptForm::report(const db::Database &db) const
{
    auto rpt = std::make_unique<report::Report>(caption());
    rpt->page() = report::PageSetup::custom(80, 297).withMargins(2, 10, 2, 10);
    rpt->font().size = 7;
    rpt->setData(rows(db));
    rpt->setPrintIfEmpty(true);

    rpt->pageHeader(5).text(QStringLiteral("Printed on : ")
                            + ui::formatDate(QDate::currentDate(), QStringLiteral("dd mmmm yyyy")))
        .at(0, 0.5);
    rpt->titleBand(10)
        .text(QStringLiteral("Stock report for : ") + data::companyName(db, iCoyCode).value_or(QString()))
        .box(0, 1, 76, 8)
        .bold();

    report::Band &header = rpt->columnHeader(5).ruleBottom();
    header.text(QStringLiteral("Description ")).at(0, 0.5).bold();
    header.text(QStringLiteral("Order price")).rightTo(kPriceRight, 0.5).bold();
    header.text(QStringLiteral("To Order")).rightTo(kOrderRight, 0.5).bold();

    report::Band &line = rpt->detail(4);
    line.field(QStringLiteral("MATDESC")).box(0, 0.3, 38);
    line.field(QStringLiteral("MATBUY"), kAmountMask).rightTo(kPriceRight, 0.3);
    line.field(QStringLiteral("TOTAL_ORD"), kAmountMask).rightTo(kOrderRight, 0.3);
    return rpt;
}
