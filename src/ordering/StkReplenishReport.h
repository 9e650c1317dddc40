#pragma once

// The replenishment report, A4 portrait (caption "Replenishment report"): every supplier's items
// that are replenished automatically, active, with a minimum level other than 0 and no more on
// hand than it, grouped by supplier ("Supplier : " code and name) with each item's buy price,
// order quantity and their product ("Default cost"), each supplier's total and the total over
// all suppliers. Items without a supplier are left out.
//
//     TStkReplenishReport rpt;
//     rpt.iCoyCode = iCoyCode;
//     rpt.preview(this);

#include "platform/db/Database.h"
#include "platform/report/Report.h"

#include <memory>

class QWidget;

class TStkReplenishReport {
public:
    int iCoyCode = 0;

    static QString caption() { return QStringLiteral("Replenishment report"); }

    std::unique_ptr<report::Report> report(const db::Database &db) const;
    // False when a preview of the caption is open already.
    bool preview(QWidget *parent) const;
};
