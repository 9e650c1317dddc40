#pragma once

// Banking one customer receipt (a TRANJOU row) into a bank account: the receipt and its
// cash-journal line take the bank links, a deposit row is added and the balance rises.

#include "BankEntry.h"

#include "platform/db/Database.h"

namespace banking {

struct ReceiptDeposit {
    int coyCode = 0;
    QString bankLink;          // the account banked into
    qint64 receiptRecNo = 0;   // the receipt's TRANJOU row
    QString srchCode;          // the receipt's REF: SRCHCODE of its cash-journal line
    QString narrative;         // REASON of the deposit row
};

// The narrative a deposit of the receipt starts with: its PAYMETHOD, a blank, "Payment for
// invoice " and its INVOICENO.
QString receiptDepositNarrative(const QString &payMethod, const QString &invoiceNo);

// The reference number is taken first and kept whatever follows; the rest is written whole or
// not at all. A receipt already deposited is refused. On success `recNo` is the deposit row.
PostResult depositReceipt(const db::Database &db, const ReceiptDeposit &deposit);

}  // namespace banking
