#pragma once

// The printed list of an item picker: the rows the picker lists, in its filter and order,
// printed at once on the default printer (no preview) on A4 portrait: "Printed on : " and the
// date, "Page :" and the number, the title "List of items from selection list.", one line per
// item (code, description, items in stock, retail price) and the totals: items in stock over the
// rows with more than 0 in stock, retail value (price x in stock) over those of them kept in
// stock with a price. TStockAllListRptForm prints the flat picker's list, TStockDisListRptForm
// the list of the picker by line and group; the two are one layout.
//
//     TStockAllListRptForm rpt;
//     rpt.print(ItemsQuery, this);   // the picker's query, read to its end

#include "platform/report/Report.h"

#include <memory>

class QWidget;

namespace db {
class Query;
}

class TStockAllListRptForm {
public:
    virtual ~TStockAllListRptForm() = default;

    static QString title();  // "List of items from selection list."

    // The report of the query's rows (MATCODE, MATDESC, NOITEMS, MATPRICE and NONSTOCK); the
    // query must stay open while it renders.
    std::unique_ptr<report::Report> report(const db::Query &items) const;
    // Renders and prints it; false after telling the user of a failure.
    bool print(const db::Query &items, QWidget *parent) const;

    // The two totals of the last rendering.
    double totalItems() const { return m_totals->items; }
    double totalRetail() const { return m_totals->retail; }

private:
    struct Totals {
        double items = 0.0;
        double retail = 0.0;
    };
    std::shared_ptr<Totals> m_totals = std::make_shared<Totals>();
};

class TStockDisListRptForm : public TStockAllListRptForm {};
