#pragma once

// The aged creditors report of one run of the ageing work table: A4 landscape, one line per
// supplier with its four buckets and what is due, and the totals. Its preview is captioned
// "Creditors".

#include "platform/db/Database.h"
#include "platform/report/Report.h"

#include <QDate>

#include <memory>

namespace creditors {

QString agedCreditorsTitle();

std::unique_ptr<report::Report> agedCreditorsReport(const db::Database &db, int coyNo, const QString &runKey,
                                                    const QDate &dueBy);

}  // namespace creditors
