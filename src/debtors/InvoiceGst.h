#pragma once

// The GST that a receipt, a credit or debit note or a write-off of part of an invoice carries:
// the invoice's own GST (the debtor row's GSTAMOUNT) in the proportion of the amount to the
// invoice's total (AMOUNT). An invoice with zero-rated lines gives less than the full rate, a
// zero-rated invoice none. Without the invoice's debtor row, or with a total of 0, the amount is
// taken as GST-inclusive at the company's rate.

#include "platform/db/Database.h"

#include <QString>

#include <optional>

namespace debtors {

struct InvoiceGst {
    double total = 0.0;  // AMOUNT, GST included
    double gst = 0.0;    // GSTAMOUNT
};

// The invoice whose debtor row's INVCLILNK is given, or nothing.
std::optional<InvoiceGst> findInvoiceGst(const db::Database &db, const QString &invCliLnk);

// The GST of `amount` of the invoice; `gstPercent` is the company's rate (0 without GST), used
// when the invoice is not known.
double invoiceGstOf(double amount, const std::optional<InvoiceGst> &invoice, double gstPercent);

}  // namespace debtors
