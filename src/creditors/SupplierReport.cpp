/*
 * Gathers the supplier charges report from the database: one query for the suppliers, one per
 * supplier for its charges and, in the detailed form, one per charge shown for its lines. Each
 * charge passes the status test before its lines are read, and is then added to its supplier's
 * group and to the report's totals by the same routine. A read that fails ends the run with false
 * and leaves in report the groups finished so far, so callers use it only after true.
 */
#include "SupplierReport.h"

#include "platform/db/RowAccess.h"
#include "platform/money/Money.h"

namespace creditors {

using db::selectRows;

void SupplierReportTotals::add(const SupplierReportCharge &charge)
{
    amount = money::roundCents(amount + charge.amount);
    gst = money::roundCents(gst + charge.gst);
    paid = money::roundCents(paid + charge.paid);
    due = money::roundCents(due + charge.due);
}

namespace {

// Tests the amount due, not what was paid. A charge in credit counts as paid: a due of -5.00 fails
// Unpaid and passes Paid.
bool wanted(ChargeStatus status, double due)
{
    switch (status) {
    case ChargeStatus::Unpaid:
        return money::cents(due) > 0;
    case ChargeStatus::Paid:
        return money::cents(due) <= 0;
    case ChargeStatus::All:
        break;
    }
    return true;
}

}  // namespace

bool computeSupplierReport(const db::Database &db, int coyNo, const SupplierReportOptions &options,
                           SupplierReportData &report)
{
    report = {};
    QString sql = QStringLiteral("SELECT SUPPCODE, BUSNAME FROM LQSUPP WHERE COYNO = :iCoyCode");
    QVariantMap params{{QStringLiteral("iCoyCode"), coyNo}};
    // The condition and its parameter go in together, so the statement has no unbound name and no
    // spare binding.
    if (!options.suppCode.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND SUPPCODE = :sSuppCode");
        params.insert(QStringLiteral("sSuppCode"), options.suppCode.trimmed());
    }
    QList<QVariantMap> suppliers;
    if (!selectRows(db, sql + QStringLiteral(" ORDER BY SUPPCODE"), params, suppliers))
        return false;

    for (const QVariantMap &supplier : suppliers) {
        SupplierReportGroup group;
        group.suppCode = supplier.value(QStringLiteral("SUPPCODE")).toString();
        group.name = supplier.value(QStringLiteral("BUSNAME")).toString();
        QList<QVariantMap> charges;
        // A charge without an ENTRYDATE meets neither comparison and stays out. COYCODE is bound
        // as text here, while LQSUPP's COYNO takes the number.
        if (!selectRows(db, QStringLiteral("SELECT * FROM CREDITORS WHERE COYCODE = :sCoyCode AND SUPPCODE = :sSuppCode "
                                           "AND ENTRYDATE >= :dFrom AND ENTRYDATE <= :dTo "
                                           "ORDER BY ENTRYDATE, INVOICENO"),
                        {{QStringLiteral("sCoyCode"), QString::number(coyNo)},
                         {QStringLiteral("sSuppCode"), group.suppCode},
                         {QStringLiteral("dFrom"), options.from},
                         {QStringLiteral("dTo"), options.to}},
                        charges))
            return false;
        for (const QVariantMap &row : charges) {
            SupplierReportCharge charge;
            charge.invoiceNo = row.value(QStringLiteral("INVOICENO")).toString();
            charge.entryDate = row.value(QStringLiteral("ENTRYDATE")).toDate();
            charge.dueDate = row.value(QStringLiteral("DUEDATE")).toDate();
            charge.desc = row.value(QStringLiteral("DESC")).toString();
            charge.amount = money::roundCents(row.value(QStringLiteral("AMOUNT")).toDouble());
            charge.gst = money::roundCents(row.value(QStringLiteral("GSTAMOUNT")).toDouble());
            charge.paid = money::roundCents(row.value(QStringLiteral("AMTPAID")).toDouble());
            // Takes the credit and debit totals too, so due need not equal amount less paid.
            charge.due = chargeAmountDue(row.value(QStringLiteral("AMOUNT")).toDouble(),
                                         row.value(QStringLiteral("TOTCREDIT")).toDouble(),
                                         row.value(QStringLiteral("TOTDEBIT")).toDouble(),
                                         row.value(QStringLiteral("AMTPAID")).toDouble());
            if (!wanted(options.status, charge.due))
                continue;
            if (options.detail) {
                QList<QVariantMap> lines;
                if (!selectRows(db, QStringLiteral("SELECT ACCTNO, NARRATIVE, TOT_AMT, GSTAMT FROM LQCRDET "
                                                   "WHERE INVSUPCOY = :sInvSupCoy ORDER BY LINENO"),
                                {{QStringLiteral("sInvSupCoy"), row.value(QStringLiteral("INVSUPCOY"))}}, lines))
                    return false;
                for (const QVariantMap &line : lines)
                    charge.lines << SupplierReportLine{line.value(QStringLiteral("ACCTNO")).toString(),
                                                       line.value(QStringLiteral("NARRATIVE")).toString(),
                                                       money::roundCents(line.value(QStringLiteral("TOT_AMT")).toDouble()),
                                                       money::roundCents(line.value(QStringLiteral("GSTAMT")).toDouble())};
            }
            group.totals.add(charge);
            report.totals.add(charge);
            group.charges << charge;
        }
        // A supplier whose charges were all filtered out adds no group, and the report's totals
        // lose nothing, since its own are still 0.
        if (!group.charges.isEmpty())
            report.groups << group;
    }
    return true;
}

}  // namespace creditors
