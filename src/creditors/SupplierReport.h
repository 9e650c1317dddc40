#pragma once

// What the supplier charges report shows: the company's charges received in a date range,
// grouped by supplier, for all suppliers or one, all charges or only the unpaid (amount due
// above 0) or the paid (amount due 0 or less), with their lines in the detailed form.

#include "CreditorRecords.h"

#include <QDate>
#include <QList>
#include <QString>

namespace creditors {

enum class ChargeStatus { All, Unpaid, Paid };

struct SupplierReportOptions {
    QString suppCode;  // empty: every supplier
    ChargeStatus status = ChargeStatus::All;
    bool detail = true;
    QDate from, to;  // ENTRYDATE range, both ends included
};

struct SupplierReportLine {
    QString acctNo;
    QString narrative;
    double amount = 0.0;
    double gst = 0.0;
};

struct SupplierReportCharge {
    QString invoiceNo;
    QDate entryDate;
    QDate dueDate;
    QString desc;
    double amount = 0.0;
    double gst = 0.0;
    double paid = 0.0;
    double due = 0.0;
    QList<SupplierReportLine> lines;  // detail only
};

struct SupplierReportTotals {
    double amount = 0.0;
    double gst = 0.0;
    double paid = 0.0;
    double due = 0.0;

    void add(const SupplierReportCharge &charge);
};

struct SupplierReportGroup {
    QString suppCode;
    QString name;
    QList<SupplierReportCharge> charges;
    SupplierReportTotals totals;
};

struct SupplierReportData {
    QList<SupplierReportGroup> groups;  // suppliers in code order, only those with charges
    SupplierReportTotals totals;
};

// Reads the report's rows; false with the database's error when a read fails.
bool computeSupplierReport(const db::Database &db, int coyNo, const SupplierReportOptions &options,
                           SupplierReportData &report);

}  // namespace creditors
