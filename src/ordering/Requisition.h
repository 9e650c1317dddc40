#pragma once

// The printed requisition, A4 portrait, previewed with the caption "Requisition": "Stock
// Requisitions " and the company's name, the requisition's date, number, who by and reason, a
// ruled line to sign on, and one row per line (code, the item's description, quantity).
//
//     TRequisition printed;
//     printed.iCoyCode = iCoyCode;
//     printed.sReqNum = ReqNoEdit->text();
//     printed.preview(this);

#include "platform/db/Database.h"
#include "platform/report/Report.h"

#include <memory>

class QWidget;

class TRequisition {
public:
    int iCoyCode = 0;
    QString sReqNum;

    static QString caption() { return QStringLiteral("Requisition"); }

    std::unique_ptr<report::Report> report(const db::Database &db) const;
    // False when a preview of the caption is open already.
    bool preview(QWidget *parent) const;
};
