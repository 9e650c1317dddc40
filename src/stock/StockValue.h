#pragma once

// The stock value report, A4 landscape, previewed only (caption "Stock take review"): every item
// of the company with more than 0 on hand, non-stock items too, in code order, each valued at its
// buy price (on hand x MATBUY, taken to include GST) and without the GST that value holds at the
// company's rate, with the totals of both values.
//
//     TStockValueForm rpt;
//     rpt.iCoyCode = iCoyCode;
//     rpt.preview(this);

#include "platform/db/Database.h"
#include "platform/report/Report.h"

#include <memory>

class QWidget;

class TStockValueForm {
public:
    int iCoyCode = 0;

    static QString caption() { return QStringLiteral("Stock take review"); }

    std::unique_ptr<report::Report> report(const db::Database &db) const;
    // False when a preview of the caption is open already.
    bool preview(QWidget *parent) const;
};
