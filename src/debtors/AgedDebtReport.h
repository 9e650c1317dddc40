#pragma once

// The aged debtors report TAgedDebtReportForm of one run of the ageing work table: A4 landscape,
// one line per customer in CLIENTDESC order with its four buckets and what is due, and the
// totals; nothing prints for an empty run. Saved as PDF, CSV or Excel.

#include "platform/db/Database.h"
#include "platform/report/Report.h"

#include <QDate>

#include <memory>

namespace debtors {

// The caption of the previews of the aged debtors, the debtors window's statements and the
// balance reports.
QString debtorsPreviewCaption();

std::unique_ptr<report::Report> agedDebtReport(const db::Database &db, int coyCode, const QString &runKey,
                                               const QDate &endDate);

}  // namespace debtors
