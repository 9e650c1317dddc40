/*
 * Supplies the customer wording for the shared aged balances page; the date is appended directly
 * to the heading, so the spaces ending that text keep them apart.
 */
#include "AgedDebtReport.h"

#include "AgedBalancesLayout.h"

namespace debtors {

QString debtorsPreviewCaption() { return QStringLiteral("Debtors"); }

std::unique_ptr<report::Report> agedDebtReport(const db::Database &db, int coyCode, const QString &runKey,
                                               const QDate &endDate)
{
    return agedBalancesReport(db, coyCode, runKey, endDate,
                              {debtorsPreviewCaption(), QStringLiteral("Aged Debtors Report - to  "),
                               QStringLiteral("Customer"), ui::shortDateMask()});
}

}  // namespace debtors
