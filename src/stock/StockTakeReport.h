#pragma once

// The stocktake's audit report, A4 portrait: the company's stocktake rows in code order (only
// those whose count differs from the quantity loaded, or all of them), each with its code,
// description, the quantity on hand when loaded ("Inventory Total") and the count ("Stock Take
// Total"), and the totals of both columns over the rows listed. The audit dialog previews it
// (caption "Stock take audit") or prints it.
//
//     TStockTakeReportForm rpt;
//     rpt.iCoyCode = iCoyCode;
//     rpt.bAllEntries = RadioGroup1->itemIndex() == 1;
//     rpt.preview(this);      // or rpt.print(this)

#include "platform/db/Database.h"
#include "platform/report/Report.h"

#include <memory>

class QWidget;

class TStockTakeReportForm {
public:
    int iCoyCode = 0;
    bool bAllEntries = false;  // "All stock entries"; else "Where stock does not equal inventory"

    static QString caption() { return QStringLiteral("Stock take audit"); }

    std::unique_ptr<report::Report> report(const db::Database &db) const;
    // False when a preview of the caption is open already.
    bool preview(QWidget *parent) const;
    // Renders and prints it on the default printer; false after telling the user of a failure.
    bool print(QWidget *parent) const;
};
