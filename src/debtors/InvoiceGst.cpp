/*
 * Reads an invoice's total and GST, and works out the GST within an amount from them or from the
 * company's rate.
 */
#include "InvoiceGst.h"

#include "platform/db/Query.h"
#include "platform/money/Money.h"

namespace debtors {

std::optional<InvoiceGst> findInvoiceGst(const db::Database &db, const QString &invCliLnk)
{
    db::Query q(db, QStringLiteral("SELECT AMOUNT, GSTAMOUNT FROM DEBTORS WHERE INVCLILNK = :sKey ORDER BY ROWID LIMIT 1"));
    q.bind(QStringLiteral("sKey"), invCliLnk.trimmed());
    // A failed query also gives nothing, so the company's rate then applies.
    if (!q.open() || q.isEmpty())
        return std::nullopt;
    return InvoiceGst{q.num(QStringLiteral("AMOUNT")), q.num(QStringLiteral("GSTAMOUNT"))};
}

double invoiceGstOf(double amount, const std::optional<InvoiceGst> &invoice, double gstPercent)
{
    // With total 110 and GST 5, an amount of 55 carries 2.50.
    if (invoice && money::cents(invoice->total) != 0)
        return money::gstShare(amount, invoice->total, invoice->gst);
    return money::gstContent(amount, gstPercent);
}

}  // namespace debtors
