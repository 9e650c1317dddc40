#pragma once

// The full stock list of a company, in five layouts of one design (A4 landscape):
//
//   TNotBooksRptForm      by stock line and group, headed "Stock Line :" / "Stock Group :"
//   TClothingGrpRptForm   the same for a clothing shop ("Line :" / "Group :", "Cost Price"), with
//                         a second line per item: brand, size, colour
//   TStkNoGrpRptForm      not grouped, by code, with the item's line and group as columns
//   TStkClNoGrpRptForm    the same for a clothing shop, with size, brand and colour
//   TStkNoGrpRptExpForm   a bare table for a spreadsheet (no headings, no totals), by line and code
//
// The ungrouped and export layouts leave discontinued items out when asked (bNoDisItems); the
// grouped ones list every item. The "Totals :" row adds, over the listed items kept in stock
// with more than zero on hand, the items on hand and their value at buy, trade and retail price;
// the other items are listed but not totalled. A heading's line or group description is read
// once per heading, not once per item, so a company of 50,000 items lists as fast as it reads.
//
//   TNotBooksRptForm rpt;
//   rpt.iCoyCode = 1;
//   if (rpt.open(db)) report::openPreview(rpt.report()->render(), this);

#include "platform/db/Query.h"
#include "platform/report/Report.h"

#include <memory>

namespace stock {

// The four figures of the "Totals :" row.
struct StockTotals {
    double items = 0;
    double buy = 0;
    double trade = 0;
    double retail = 0;
};
// Adds one listed item by the totals rule: kept in stock (NONSTOCK 0) with more than 0 on hand.
void addToStockTotals(StockTotals &totals, double noItems, bool nonStock, double buy, double trade, double retail);

enum class StockListLayout { Grouped, ClothingGrouped, Ungrouped, ClothingUngrouped, Export };

class StockListReport {
public:
    explicit StockListReport(StockListLayout layout);
    virtual ~StockListReport();
    StockListReport(const StockListReport &) = delete;
    StockListReport &operator=(const StockListReport &) = delete;

    int iCoyCode = 0;
    // Leave discontinued items out (the ungrouped and export layouts only).
    bool bNoDisItems = false;

    static QString title() { return QStringLiteral("Stock report"); }
    StockListLayout layout() const { return m_layout; }

    // Reads the company's name and runs the items query; false with the database's error.
    bool open(const db::Database &db);
    const db::Query &items() const { return *m_items; }
    // The report of the open items; the report object must not outlive this one.
    std::unique_ptr<report::Report> report() const;
    // The totals of the last rendering.
    StockTotals totals() const { return *m_totals; }
    // How many line and group descriptions the last rendering read (the benchmark).
    int headingReads() const;

private:
    struct Headings;
    StockListLayout m_layout;
    QString m_busName;
    std::unique_ptr<db::Query> m_items;
    std::shared_ptr<StockTotals> m_totals = std::make_shared<StockTotals>();
    std::shared_ptr<Headings> m_headings;
};

}  // namespace stock

class TNotBooksRptForm : public stock::StockListReport {
public:
    TNotBooksRptForm() : StockListReport(stock::StockListLayout::Grouped) {}
};

class TClothingGrpRptForm : public stock::StockListReport {
public:
    TClothingGrpRptForm() : StockListReport(stock::StockListLayout::ClothingGrouped) {}
};

class TStkNoGrpRptForm : public stock::StockListReport {
public:
    TStkNoGrpRptForm() : StockListReport(stock::StockListLayout::Ungrouped) {}
};

class TStkClNoGrpRptForm : public stock::StockListReport {
public:
    TStkClNoGrpRptForm() : StockListReport(stock::StockListLayout::ClothingUngrouped) {}
};

class TStkNoGrpRptExpForm : public stock::StockListReport {
public:
    TStkNoGrpRptExpForm() : StockListReport(stock::StockListLayout::Export) {}
};
