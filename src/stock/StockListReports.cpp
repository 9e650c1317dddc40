/*
 * Builds and feeds the printed stock list. open() runs the sorted items query and starts an empty
 * description cache; report() then lays out the bands over that query, so open() has to come
 * first. While rows are rendered, the group headings fetch descriptions through the cache and the
 * detail band adds each item to the totals, which the summary prints last. Totals and cache are
 * held by shared pointer, by the object and by the report's callbacks alike, which is how totals()
 * and headingReads() can answer after a rendering.
 */
#include "StockListReports.h"

#include "data/CompanyName.h"

#include "platform/db/RowAccess.h"
#include "platform/report/Data.h"
#include "platform/ui/Format.h"

#include <QDate>
#include <QHash>

namespace stock {

namespace {

// Two decimals for prices and for the whole totals row, its item count included; the detail rows
// print NOITEMS without this mask.
const QString kAmount = QStringLiteral("0.00");

// True where line and group are printed as headings instead of columns. open() ignores bNoDisItems
// for these layouts.
bool grouped(StockListLayout layout)
{
    return layout == StockListLayout::Grouped || layout == StockListLayout::ClothingGrouped;
}

bool clothing(StockListLayout layout)
{
    return layout == StockListLayout::ClothingGrouped || layout == StockListLayout::ClothingUngrouped;
}

// Where the columns of a layout stand, mm from the left margin (0 = not shown).
struct Columns {
    double code = 0, desc = 0, descWidth = 0, line = 0, group = 0;
    double items = 0, buy = 0, trade = 0, retail = 0;  // right edges
};

// A member left at 0 belongs to a column the layout does not print, such as line and group in the
// grouped layouts or buy in the export.
Columns columnsOf(StockListLayout layout)
{
    Columns c;
    switch (layout) {
    case StockListLayout::Grouped:
    case StockListLayout::ClothingGrouped:
        c.code = 0, c.desc = 42, c.descWidth = 118;
        c.items = 185, c.buy = 210, c.trade = 240, c.retail = 272;
        break;
    case StockListLayout::Ungrouped:
    case StockListLayout::ClothingUngrouped:
        c.code = 0, c.desc = 40, c.descWidth = 95, c.line = 137, c.group = 165;
        c.items = 205, c.buy = 228, c.trade = 250, c.retail = 272;
        break;
    case StockListLayout::Export:
        // Here line = 0 is a real position: the export prints the line code at the left margin, in
        // a 25 mm box that ends before the code column at 27.
        c.line = 0, c.code = 27, c.desc = 69, c.descWidth = 120;
        c.items = 210, c.trade = 240, c.retail = 272;
        break;
    }
    return c;
}

}  // namespace

void addToStockTotals(StockTotals &totals, double noItems, bool nonStock, double buy, double trade, double retail)
{
    // The negated comparison also turns away a NaN count, which would otherwise spoil every sum,
    // along with zero and negative ones.
    if (nonStock || !(noItems > 0))
        return;
    // 3 on hand at buy 2.00, trade 2.50 and retail 4.00 add 3 to items, 6.00 to buy, 7.50 to trade
    // and 12.00 to retail.
    totals.items += noItems;
    totals.buy += noItems * buy;
    totals.trade += noItems * trade;
    totals.retail += noItems * retail;
}

// The descriptions of the headings met so far: each line and group is read once per rendering.
struct StockListReport::Headings {
    db::Database db;
    int coyCode = 0;
    QHash<QString, QString> lines;
    QHash<QString, QString> groups;  // line code + "\n" + group code
    int reads = 0;

    QString line(const QString &code)
    {
        const auto known = lines.constFind(code);
        if (known != lines.constEnd())
            return *known;
        ++reads;
        const auto row = db::selectRow(db,
                                       QStringLiteral("SELECT STKDESC FROM STKLINE WHERE COYCODE = :iCoyCode "
                                                      "AND CNTRLCODE = :sCntrlCode"),
                                       {{QStringLiteral("iCoyCode"), coyCode}, {QStringLiteral("sCntrlCode"), code}});
        // A line that is not found is cached as an empty text too, so its description is not
        // searched for again in the same rendering.
        const QString desc = row ? row->value(QStringLiteral("STKDESC")).toString().trimmed() : QString();
        lines.insert(code, desc);
        return desc;
    }

    QString group(const QString &lineCode, const QString &code)
    {
        // The line break keeps the pairs apart: line "A" with group "BC" and line "AB" with group
        // "C" would otherwise share the key "ABC".
        const QString key = lineCode + QLatin1Char('\n') + code;
        const auto known = groups.constFind(key);
        if (known != groups.constEnd())
            return *known;
        ++reads;
        const auto row = db::selectRow(db,
                                       QStringLiteral("SELECT GRPDESC FROM STCKGRP WHERE COYCODE = :iCoyCode "
                                                      "AND CNTRLCODE = :sCntrlCode AND STKGRP = :sStkGrp"),
                                       {{QStringLiteral("iCoyCode"), coyCode},
                                        {QStringLiteral("sCntrlCode"), lineCode},
                                        {QStringLiteral("sStkGrp"), code}});
        const QString desc = row ? row->value(QStringLiteral("GRPDESC")).toString().trimmed() : QString();
        groups.insert(key, desc);
        return desc;
    }
};

StockListReport::StockListReport(StockListLayout layout) : m_layout(layout) {}

StockListReport::~StockListReport() = default;

// Counts queries, not cache hits; 0 before the first open().
int StockListReport::headingReads() const { return m_headings ? m_headings->reads : 0; }

// iCoyCode and bNoDisItems are read here, so changing them later has no effect on the items until
// the next open(). A company name that cannot be read leaves the title without one and does not
// make open() fail.
bool StockListReport::open(const db::Database &db)
{
    m_busName = data::companyName(db, iCoyCode).value_or(QString());
    const bool leaveOut = bNoDisItems && !grouped(m_layout);
    QString order;
    switch (m_layout) {
    case StockListLayout::Grouped:
    case StockListLayout::ClothingGrouped:
        // The rows of one line and group have to arrive together, since the headings follow
        // changes of the line and group codes; another order would repeat headings.
        order = QStringLiteral(" ORDER BY STKLINE, STKGROUP, MATCODE");
        break;
    case StockListLayout::Ungrouped:
    case StockListLayout::ClothingUngrouped:
        order = QStringLiteral(" ORDER BY MATCODE");
        break;
    case StockListLayout::Export:
        order = QStringLiteral(" ORDER BY STKLINE, MATCODE");
        break;
    }
    m_items = std::make_unique<db::Query>(
        db, QStringLiteral("SELECT * FROM MATERIALS WHERE COYCODE = :iCoyCode")
                + (leaveOut ? QStringLiteral(" AND MATACTIVE = :iMatActive") : QString()) + order);
    m_items->bind(QStringLiteral("iCoyCode"), iCoyCode);
    // The parameter is in the SQL only when leaveOut is set, so it is bound under the same
    // condition.
    if (leaveOut)
        m_items->bind(QStringLiteral("iMatActive"), 1);
    // A new cache for each open(), so descriptions read for another company cannot turn up under
    // the same codes here.
    m_headings = std::make_shared<Headings>();
    m_headings->db = db;
    m_headings->coyCode = iCoyCode;
    return m_items->open();
}

std::unique_ptr<report::Report> StockListReport::report() const
{
    auto rpt = std::make_unique<report::Report>(title());
    rpt->page() = report::PageSetup::a4Landscape().withMargins(10);
    rpt->setData(report::rowsOf(*m_items));
    rpt->setShowsProgress(m_layout != StockListLayout::ClothingGrouped);
    const bool exportLayout = m_layout == StockListLayout::Export;
    rpt->setExports(report::allExportFormats(), exportLayout ? report::ExportFormat::Xlsx : report::ExportFormat::Csv);
    rpt->setSaveName(QStringLiteral("Stock report"), QStringLiteral("StockReport"));

    // The callbacks capture these copies and not the object itself, which keeps totals and cache
    // alive for as long as the report needs them.
    const std::shared_ptr<StockTotals> totals = m_totals;
    const std::shared_ptr<Headings> headings = m_headings;
    // Starts each rendering from nothing. Without it a second rendering of the same report would
    // add its sums to the first one's, reuse descriptions read earlier and count the reads of
    // both.
    rpt->onBeforePrint([totals, headings] {
        *totals = StockTotals{};
        headings->lines.clear();
        headings->groups.clear();
        headings->reads = 0;
    });
    const Columns col = columnsOf(m_layout);
    const bool cloth = clothing(m_layout);

    if (!exportLayout) {
        report::Band &pageHeader = rpt->pageHeader(7);
        // The date is fixed when report() builds the band, while the page number below is computed
        // as pages are printed.
        pageHeader.text(QStringLiteral("Printed on : ") + ui::formatDate(QDate::currentDate(), ui::shortDateMask())).at(0, 1);
        pageHeader.computed([](const report::Context &c) { return QStringLiteral("Page : %1").arg(c.pageNumber()); })
            .rightTo(col.retail, 1);
        rpt->titleBand(12).text(QStringLiteral("Stock report for : ") + m_busName).centreAcross(3).size(12).bold();

        report::Band &heads = rpt->columnHeader(7).ruleBottom();
        heads.text(QStringLiteral("Code ")).at(col.code, 1).bold();
        heads.text(QStringLiteral("Description ")).at(col.desc, 1).bold();
        if (!grouped(m_layout)) {
            heads.text(QStringLiteral("Line")).at(col.line, 1).bold();
            heads.text(QStringLiteral("Group")).at(col.group, 1).bold();
        }
        heads.text(QStringLiteral("Items in Stock")).rightTo(col.items, 1).bold();
        // The clothing caption "Cost Price" stands over MATBUY. MATCOST, despite its name, is the
        // "Trade Price" column in every layout.
        heads.text(cloth ? QStringLiteral("Cost Price") : QStringLiteral("Buy Price")).rightTo(col.buy, 1).bold();
        heads.text(QStringLiteral("Trade Price")).rightTo(col.trade, 1).bold();
        heads.text(QStringLiteral("Retail Price")).rightTo(col.retail, 1).bold();
    }

    if (grouped(m_layout)) {
        const QString lineCaption = cloth ? QStringLiteral("Line :") : QStringLiteral("Stock Line :");
        const QString groupCaption = cloth ? QStringLiteral("Group :") : QStringLiteral("Stock Group :");
        // Keys are trimmed so that codes differing only in surrounding blanks stay under one
        // heading.
        report::Group &line = rpt->addGroup([](const report::Row &r) { return r.str(QStringLiteral("STKLINE")).trimmed(); });
        report::Band &lineHead = line.header(7);
        lineHead.text(lineCaption).at(0, 1.5).bold();
        lineHead.field(QStringLiteral("STKLINE")).at(25, 1.5).bold();
        lineHead.computed([headings](const report::Context &c) {
                    return headings->line(c.str(QStringLiteral("STKLINE")).trimmed());
                })
            .box(col.desc, 1.5, 150)
            .bold();
        // The key carries the line as well: group 01 of line A followed directly by group 01 of
        // line B has to start a new heading.
        report::Group &group = rpt->addGroup([](const report::Row &r) {
            return r.str(QStringLiteral("STKLINE")).trimmed() + QLatin1Char('\n') + r.str(QStringLiteral("STKGROUP")).trimmed();
        });
        report::Band &groupHead = group.header(6);
        groupHead.text(groupCaption).at(8, 1);
        groupHead.field(QStringLiteral("STKGROUP")).at(30, 1);
        groupHead.computed([headings](const report::Context &c) {
                     return headings->group(c.str(QStringLiteral("STKLINE")).trimmed(),
                                            c.str(QStringLiteral("STKGROUP")).trimmed());
                 })
            .box(col.desc, 1, 150);
    }

    // The clothing row is 9.5 mm high to hold its second line at 5 mm. Totals are gathered as rows
    // are printed, and true is returned for each, so items that addToStockTotals passes over are
    // still listed. The export runs this too, which fills totals() although it prints no totals
    // row.
    report::Band &row = rpt->detail(cloth ? 9.5 : 5).onBeforePrint([totals](const report::Context &c) {
        addToStockTotals(*totals, c.num(QStringLiteral("NOITEMS")), c.num(QStringLiteral("NONSTOCK")) != 0,
                         c.num(QStringLiteral("MATBUY")), c.num(QStringLiteral("MATCOST")),
                         c.num(QStringLiteral("MATPRICE")));
        return true;
    });
    if (exportLayout)
        row.field(QStringLiteral("STKLINE")).box(col.line, 0.5, 25);
    row.field(QStringLiteral("MATCODE")).box(col.code, 0.5, exportLayout ? 40 : 38);
    row.field(QStringLiteral("MATDESC")).box(col.desc, 0.5, col.descWidth);
    if (!grouped(m_layout) && !exportLayout) {
        row.field(QStringLiteral("STKLINE")).box(col.line, 0.5, 26);
        row.field(QStringLiteral("STKGROUP")).box(col.group, 0.5, 18);
    }
    row.field(QStringLiteral("NOITEMS")).rightTo(col.items, 0.5);
    if (!exportLayout)
        row.field(QStringLiteral("MATBUY"), kAmount).rightTo(col.buy, 0.5);
    row.field(QStringLiteral("MATCOST"), kAmount).rightTo(col.trade, 0.5);
    row.field(QStringLiteral("MATPRICE"), kAmount).rightTo(col.retail, 0.5);
    if (cloth) {
        // Clothing shops keep brand, size and colour in the book fields.
        const bool brandFirst = m_layout == StockListLayout::ClothingGrouped;
        struct Piece {
            QString caption, field;
        };
        const QList<Piece> pieces = brandFirst
                                        ? QList<Piece>{{QStringLiteral("Brand :"), QStringLiteral("PUBLISHER")},
                                                       {QStringLiteral("Size :"), QStringLiteral("AUTHOR")},
                                                       {QStringLiteral("Colour :"), QStringLiteral("EDITION")}}
                                        : QList<Piece>{{QStringLiteral("Size :"), QStringLiteral("AUTHOR")},
                                                       {QStringLiteral("Brand : "), QStringLiteral("PUBLISHER")},
                                                       {QStringLiteral("Colour :"), QStringLiteral("EDITION")}};
        // Each piece takes 66 mm: a caption, then its field 16 mm further on in a 48 mm box.
        // Grouped, they start at 42, 108 and 174, and the last ends at 238, inside the right edge
        // of 272.
        double x = col.desc;
        for (const Piece &piece : pieces) {
            row.text(piece.caption).at(x, 5);
            row.field(piece.field).box(x + 16, 5, 48);
            x += 66;
        }
    }

    if (!exportLayout) {
        // The callbacks read the totals when the summary is printed, after the detail rows have
        // been added; plain numbers taken here would be those from before the rendering. Under the
        // price columns stand stock values, quantity times price, not sums of prices.
        report::Band &summary = rpt->summary(9).ruleTop();
        summary.text(QStringLiteral("Totals :")).at(0, 2).bold();
        summary.computed([totals](const report::Context &) { return totals->items; }, kAmount).rightTo(col.items, 2).bold();
        summary.computed([totals](const report::Context &) { return totals->buy; }, kAmount).rightTo(col.buy, 2).bold();
        summary.computed([totals](const report::Context &) { return totals->trade; }, kAmount).rightTo(col.trade, 2).bold();
        summary.computed([totals](const report::Context &) { return totals->retail; }, kAmount).rightTo(col.retail, 2).bold();
    }
    return rpt;
}

}  // namespace stock
