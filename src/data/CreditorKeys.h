#pragma once

// Keys of the creditors tables and the supplier's transaction counter.
//
// Every part is trimmed and numbers are written without leading zeros. The supplier key puts
// the company first, unlike every other key of the system; a key is always built from its
// parts, never from another key.
//
//     SUPPCOY     company number "-" supplier code                        1-ACME
//     INVSUPCOY   invoice number "-" supplier code "-" company number     INV42-ACME-1
//     INVSUPLINE  invoice number "-" supplier code "-" line number        INV42-ACME-3
//
// A supplier refund's reference (REF of its receipts-journal row, SRCHCODE of its cash-journal
// row) is supplier code "-" account code "-" invoice number "-" transaction number, and its
// payer link (CLIENTCOY) is supplier code "-" company number.

#include <QString>

namespace data {

QString suppCoyKey(int coyNo, const QString &suppCode);
QString invSupCoyKey(const QString &invoiceNo, const QString &suppCode, int coyNo);
QString invSupLineKey(const QString &invoiceNo, const QString &suppCode, int lineNo);

QString supplierRefundRef(const QString &suppCode, const QString &acctCode, const QString &invoiceNo,
                          qint64 tranNo);
QString supplierPayerLink(const QString &suppCode, int coyNo);

// The supplier's last transaction number (SUPTRNO, text holding a whole number) read as a
// number: an empty or unreadable text counts as 0, as for a new supplier.
qint64 supplierTranNo(const QString &stored);
// The number a new charge or refund takes: the stored one plus one.
qint64 nextSupplierTranNo(const QString &stored);
// The text written back to SUPTRNO.
QString supplierTranNoText(qint64 tranNo);

}  // namespace data
