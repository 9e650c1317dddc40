/*
 * Supplies the creditors' wording (caption, heading, supplier column title and date format) to the
 * aged balances report on the debtors' side, which does the building and gets database, company,
 * run key and date unchanged.
 */
#include "AgedCreditorsReport.h"

#include "debtors/AgedBalancesLayout.h"

namespace creditors {

QString agedCreditorsTitle() { return QStringLiteral("Creditors"); }

std::unique_ptr<report::Report> agedCreditorsReport(const db::Database &db, int coyNo, const QString &runKey,
                                                    const QDate &dueBy)
{
    return debtors::agedBalancesReport(db, coyNo, runKey, dueBy,
                                       {agedCreditorsTitle(), QStringLiteral("Aged Creditors Report - to  "),
                                        QStringLiteral("Supplier"), QStringLiteral("dd mmmm yyyy")});
}

}  // namespace creditors
