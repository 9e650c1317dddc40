#pragma once

// Supplier refunds: money a supplier pays back against one of its charges. Each refund is one
// receipts-journal row (TRANJOU, PAYEE "S") and one cash-journal row (LQACTTR, REASON "PAY",
// income, unbanked until a deposit banks it), written, rewritten and deleted together. The
// refund takes the supplier's next transaction number (SUPTRNO + 1), written back with it; its
// reference (the receipts row's REF, the cash row's SRCHCODE) is supplier code, account code,
// invoice number and that number. The charge itself is not changed.
//
// Once a refund is deposited or included in a GST return its amount, GST, zero rating and date
// stay as they are and it cannot be deleted; its account, invoice, narrative and pay method may
// still change, as long as the GST it carries stays. An edit that would change them is refused
// (the window keeps their boxes shut; another desktop may deposit the refund while this one
// edits it).

#include "CreditorRecords.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace creditors {

struct RefundInput {
    QString suppCode;   // fixed once the refund exists
    QString invoiceNo;  // the supplier's invoice number of the charge
    QString acctCode;
    QDate date;
    double amount = 0.0;  // GST inclusive, not 0
    double gst = 0.0;
    bool zeroRated = false;
    QString narrative;
    QString payMethod = QStringLiteral("CC");
};

// The pay method codes a refund takes and the entries the window lists for them.
QStringList refundPayMethodCodes();
QStringList refundPayMethodNames();

// The tax proposed for a refund: the GST content of the amount when the company has GST
// enabled and GST applies to the account and its department (not zero rated); else 0.
double proposedRefundGst(double amount, const data::CompanyGst &gst, const data::LedgerAccount &account,
                         bool departmentGst, bool zeroRated);

Outcome addSupplierRefund(const db::Database &db, int coyNo, const RefundInput &input, qint64 *refundRecNo = nullptr);
Outcome editSupplierRefund(const db::Database &db, int coyNo, qint64 refundRecNo, const RefundInput &input);
Outcome deleteSupplierRefund(const db::Database &db, int coyNo, qint64 refundRecNo);

// Whether a stored refund (TRANJOU row) keeps its amount, GST and date: deposited or included
// in a GST return.
bool refundIsFixed(const QVariantMap &refund);
QString refundFixedDeleteMessage();
// Whether saving a stored receipts-journal row (a refund or a customer payment) with this date,
// amount, GST and zero rating leaves its money as it is, to the cent.
bool keepsStoredMoney(const QVariantMap &receipt, const QDate &date, double amount, double gst, bool zeroRated);
// Why the money of a deposited or settled row cannot change: "Cannot change the amount, tax,
// zero rating or date of this record. It has been deposited." (or "... included in a GST
// return.").
QString fixedMoneyChangeText(const QVariantMap &receipt);

}  // namespace creditors
