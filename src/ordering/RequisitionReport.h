#pragma once

// The requisitions report, A4 portrait, caption "Requisition": "Stock Requisition", the
// company's name and "Requisitions between  " the two dates; then every requisition of the
// company dated between them (both included, lines or not, in the order they were added) with
// its date, number, who by and reason, and its lines (code, the item's description, quantity).
//
//     TRequisitionReport rpt;
//     rpt.iCoyCode = iCoyCode;
//     rpt.dBegDate = BegDatePicker->date();
//     rpt.dEndDate = EndDatePicker->date();
//     rpt.preview(this);     // or rpt.print(this)

#include "platform/db/Database.h"
#include "platform/report/Report.h"

#include <QDate>

#include <memory>

class QWidget;

class TRequisitionReport {
public:
    int iCoyCode = 0;
    QDate dBegDate;
    QDate dEndDate;

    static QString caption() { return QStringLiteral("Requisition"); }

    // Whether a requisition of the range has a line (the dialog's test before it reports).
    static bool rangeHasLines(const db::Database &db, int coyCode, const QDate &from, const QDate &to);

    std::unique_ptr<report::Report> report(const db::Database &db) const;
    bool preview(QWidget *parent) const;
    bool print(QWidget *parent) const;
};
