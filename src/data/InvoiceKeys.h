#pragma once

// The keys of the invoice tables, the company's invoice-number counter, the one rule for what an
// invoice still owes and the one rule for which invoices a GST return counts.
//
//     INVCLICOY / INVCLILNK   invoice number "-" customer code "-" company number   1234-SMITH-2
//     CLIJOBCOY               job number "-" company number                          SMITH-3-2
//     INVCLIENT               the contact row's INVNUM "-" customer code             1234-SMITH
//     JOBNO                   customer code "-" the customer's job sequence          SMITH-3
//     CLIJOBLINK              JOBNO "-" company number "-0"                          SMITH-3-2-0
//
// The invoice key is held by the invoice header (LQINVOICE.INVCLICOY), by every line of it
// (INVDETAIL.INVCLICOY) and by its debtor row (DEBTORS.INVCLILNK); refund lines of payments
// find the debtor row by it. The job key marks a job invoice's header and the job-costing lines
// of it; the contact key is the addressee row's (LQINVCON). The customer key (CLIENTCOY) is
// CustomerKeys.h's.
//
// Invoice numbers: LQCNTRL.LASTINV holds the company's last number. takeInvoiceNumber() adds one
// and commits at once, outside any other work, so that two desktops never get the same number;
// a number once taken is never given back (a cancelled header leaves a gap).
//
// GST return: every invoice counts except a credit coupon (STATUS "C", made by the point-of-sale
// product), whatever its creator wrote in STATUS ("U" from the invoice window, empty from the
// recurring run, client orders and quotes). Once a return is finalised it marks the invoices it
// counted with GSTCALC 1, and such an invoice is no longer changed or deleted.
//
// Owing: (AMOUNT + TOTDEBIT) - (AMTPAID + TOTCREDIT + WROFF + REFUND) of the debtor row, held to
// cents. Every list, filter and test of "paid" goes through debtorState() - in SQL through the
// function DEBTORSTATE that every connection has (SqlFunctions.h) - so that an invoice is paid or
// unpaid by the same rule whatever screen or sort order shows it.

#include <QString>

#include <optional>

namespace db {
class Database;
struct Error;
}  // namespace db

namespace data {

QString invoiceKey(const QString &invoiceNo, const QString &cliCode, int coyCode);
QString jobKey(const QString &jobNo, int coyCode);
QString contactKey(const QString &invNum, const QString &cliCode);

// Job numbers: a customer's job cards are numbered in sequence, CLIENTS.LASTJOBNO holding the
// sequence of its last card. Every creator of job cards (the job card window, a card made from an
// action) takes the successor of LASTJOBNO and writes it back in the unit that saves the card.
QString jobNumber(const QString &cliCode, const QString &sequence);
QString jobLink(const QString &jobNo, int coyCode);
// The successor of a last job sequence, counted with carries from the right: "" gives "1",
// "19" gives "20", "99" gives "100", "Z" gives "AA", "DZ" gives "EA". A sequence that starts
// with a letter is taken in upper case first. A digit 0 to 8 or a letter A to Y becomes the next
// one; "9" becomes "0" and "Z" becomes "A" and the character to its left goes on; when the first
// character rolls over, "1" (after a digit) or "A" (after a letter) goes in front. Any other
// character becomes the character with the next code, and the counting stops there.
QString nextJobSequence(const QString &lastJobNo);

// The next invoice number of the company: LASTINV + 1, written back and committed at once. Call
// it outside any transaction. Nothing (with `error` set) when the control row cannot be read or
// posted.
std::optional<qint64> takeInvoiceNumber(const db::Database &db, int coyCode, db::Error *error = nullptr);

// STATUS of a header added in the invoice window, and of a credit coupon.
inline const QString kOpenInvoiceStatus = QStringLiteral("U");
inline const QString kCreditCouponStatus = QStringLiteral("C");
bool isCreditCoupon(const QString &status);

// Whether a GST return counts the invoice (every invoice but a credit coupon), and the same
// test in SQL on the header named `alias` ("I"; empty for an unqualified column).
bool countsInGstReturn(const QString &status);
QString gstReturnInvoiceSql(const QString &alias);
// Whether a finalised GST return has counted the invoice (GSTCALC not 0): it is then not changed.
bool gstSettled(qint64 gstCalc);

// The money columns of a debtor row.
struct DebtorAmounts {
    double amount = 0.0;     // AMOUNT, invoiced including GST
    double totDebit = 0.0;   // TOTDEBIT, debit notes
    double amtPaid = 0.0;    // AMTPAID, received
    double totCredit = 0.0;  // TOTCREDIT, credit notes
    double wrOff = 0.0;      // WROFF, written off
    double refund = 0.0;     // REFUND, paid back to the customer
};

// What the invoice still owes, to the cent; negative when more came in than was billed.
double amountOwing(const DebtorAmounts &d);

// The part of a receipt that recovers a bad debt: what it brings in beyond what the invoice
// still owed once `writtenOff` was written off, no more than was written off. `due` is what the
// invoice asked for in all (AMOUNT + TOTDEBIT - TOTCREDIT - REFUND), `paidBefore` what the
// receipts before this one brought in. With 1,000.00 due, 400.00 paid and 600.00 written off, a
// receipt of 700.00 recovers 600.00; a receipt of 300.00 before the write-off recovers nothing.
// The SQL function RECOVERED(paidBefore, amount, due, writtenOff) gives the same.
double recoveredByReceipt(double paidBefore, double amount, double due, double writtenOff);

enum class DebtorState {
    Nil,         // nothing billed and nothing owing (a header saved without lines)
    Unpaid,      // something still owing
    Paid,        // billed and owing exactly nothing
    Overpaid,    // more received or credited than billed
    WrittenOff,  // the write-off equals the amount billed
};

// Written off first (the write-off equals a billed amount, to the cent); otherwise by the
// amount owing.
DebtorState debtorState(const DebtorAmounts &d);

// The text the SQL function gives for a state: "NIL", "UNPAID", "PAID", "OVERPAID", "WROFF".
QString debtorStateText(DebtorState state);

// The call of the SQL function DEBTORSTATE(AMOUNT, TOTDEBIT, AMTPAID, TOTCREDIT, WROFF, REFUND),
// which returns debtorStateText(debtorState(...)), on the debtor row named `alias` in the query ("D").
QString debtorStateSql(const QString &alias);

}  // namespace data
