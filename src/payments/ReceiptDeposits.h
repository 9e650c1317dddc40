#pragma once

// The customer receipts and supplier refunds that wait to be banked (TRANJOU rows of the company
// with the bank link "0-0-0"), and putting one of them into the bank deposit being entered: the
// receipt row and its cash-journal line (SRCHCODE = the receipt's REF) take the deposit's keys
// together, in one unit that first checks, inside it, that the receipt is still undeposited.
// The deposit's own bank row and the balance are written by the bank transaction window.

#include "data/Outcome.h"

#include "platform/db/Database.h"

#include <QString>

namespace db {
class PagedQuery;
}

namespace payments {

using Outcome = data::Outcome;

// The undeposited receipts of the company in record order, one page at a time: RECNO, every
// field, and INVAMOUNT, the amount of the customer invoice a customer receipt pays.
void readUndepositedReceipts(db::PagedQuery &list, int coyCode);
// The sum of their AMOUNT.
double undepositedTotal(const db::Database &db, int coyCode);
// The first undeposited receipt, in record order, for the invoice of the first receipt of the
// company (deposited or not) whose invoice number holds the typed text in any case. `matched`
// tells whether any receipt of the company matched; 0 when no undeposited one is for that invoice.
qint64 undepositedReceiptForInvoiceLike(const db::Database &db, int coyCode, const QString &typed, bool *matched);

// The deposit's keys as the bank transaction window hands them over.
struct DepositKeys {
    QString bankLinkNo;  // the bank account's BANKLINK
    QString bnkTrnLnk;   // bank code, account number, reference number, company
    QString tranNum;     // the deposit's reference number
    QString acctNo;      // the bank account's number
};

// What a receipt put into the deposit adds to it.
struct DepositedReceipt {
    double amount = 0.0;
    double gst = 0.0;
    qint64 lineRecNo = 0;  // its cash-journal line; 0 when it has none
};

// Puts the receipt into the deposit. Refused with nothing written: a receipt that is not the
// company's, already deposited, or a credit-note redemption.
Outcome depositReceiptInto(const db::Database &db, int coyCode, qint64 receiptRecNo, const DepositKeys &keys,
                           DepositedReceipt *deposited = nullptr);

}  // namespace payments
