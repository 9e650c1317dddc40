#pragma once

// The supplier charges report: the charges chosen by the report dialog grouped by supplier,
// each with its lines in the detailed form, or one line per supplier in the summary; totals
// per supplier and for the report. Its preview is captioned "Supplier invoices".

#include "SupplierReport.h"

#include "platform/report/Report.h"

#include <memory>

namespace creditors {

QString supplierChargesTitle();

std::unique_ptr<report::Report> supplierChargesReport(const QString &busName, const SupplierReportOptions &options,
                                                      const SupplierReportData &data);

}  // namespace creditors
