#pragma once

// The reorder report: every item of the company with a minimum stock level (ITEMWARN not 0) and
// no more on hand than it, in code order; with bNoDiscontinued the discontinued items
// (MATACTIVE 0) are left out. It does not look at AUTOLOAD. TStockReorderReportForm prints it on
// A4 (code, description, in stock, order price, to order); TStockReorderReceiptRptForm on an
// 80 mm receipt roll (description, order price, to order). The reorder dialog previews or prints
// either with the caption "Stock reorder".

#include "platform/db/Database.h"
#include "platform/report/Report.h"

#include <memory>

class QWidget;

class TStockReorderReportForm {
public:
    virtual ~TStockReorderReportForm() = default;

    int iCoyCode = 0;
    bool bNoDiscontinued = false;

    static QString caption() { return QStringLiteral("Stock reorder"); }

    virtual std::unique_ptr<report::Report> report(const db::Database &db) const;
    // False when a preview of the caption is open already.
    bool preview(QWidget *parent) const;
    // Prints on the default printer; false after telling the user of a failure.
    bool print(QWidget *parent) const;

protected:
    // The rows: MATCODE, MATDESC, NOITEMS, MATBUY, TOTAL_ORD.
    std::shared_ptr<report::ListData> rows(const db::Database &db) const;
};
