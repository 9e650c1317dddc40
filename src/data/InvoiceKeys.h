#pragma once

// The keys of the invoice tables and the one rule for what an invoice still owes.
//
//     INVCLICOY / INVCLILNK   invoice number "-" customer code "-" company number   1234-SMITH-2
//
// The invoice key is held by the invoice header (LQINVOICE.INVCLICOY), by every line of it
// (INVDETAIL.INVCLICOY) and by its debtor row (DEBTORS.INVCLILNK); refund lines of payments
// find the debtor row by it. The customer key (CLIENTCOY) is CustomerKeys.h's.
//
// Owing: (AMOUNT + TOTDEBIT) - (AMTPAID + TOTCREDIT + WROFF + REFUND) of the debtor row, held to
// cents. Every list, filter and test of "paid" goes through debtorState() - in SQL through the
// function that defineDebtorStateFunction() gives the connection - so that an invoice is paid or
// unpaid by the same rule whatever screen or sort order shows it.

#include <QString>

namespace db {
class Database;
}

namespace data {

QString invoiceKey(const QString &invoiceNo, const QString &cliCode, int coyCode);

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

// Gives the connection the SQL function DEBTORSTATE(AMOUNT, TOTDEBIT, AMTPAID, TOTCREDIT, WROFF,
// REFUND), which returns debtorStateText(debtorState(...)). Call it before a query uses it.
bool defineDebtorStateFunction(const db::Database &db);
// The call of that function on the debtor row named `alias` in the query ("D").
QString debtorStateSql(const QString &alias);

}  // namespace data
