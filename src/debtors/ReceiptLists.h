#pragma once

// The lists of the receipts window and its pickers, each one bound query read a page at a time
// (db::PagedQuery) in a total order (the row number breaks ties), with the look-ups each list
// shows beside its rows (the customer's name, the invoice's description or amount):
// - the receipts of a company in the order they were entered (the receipts window);
// - the unpaid invoices of a company: the debtor rows that are not settled, whose amount owing
//   (data::amountOwing: AMOUNT + TOTDEBIT - AMTPAID - TOTCREDIT - WROFF - REFUND) is not 0 to
//   the cent, so an overpaid invoice is listed and a refunded one that nets to 0 is not;
// - the receipts of a company by customer, invoice number or payment date, perhaps of the
//   customers whose code holds a text (the receipts list).
// Typed text is always a bound value.

#include "platform/db/PagedQuery.h"

#include <QString>

namespace debtors {

// ---- the receipts window: every receipt of the company, first entered first, with FULLNAME
// (the customer's; a supplier refund shows the supplier's business name) and INVAMOUNT (the
// customer invoice's amount).
void readReceiptsList(db::PagedQuery &list, int coyCode);
// The place of a receipt in that list (its row number); -1 when it is not there.
int receiptPlace(const db::PagedQuery &list, qint64 recNo);
// The first receipt of the company, in the list's order, for an invoice whose number holds the
// typed text in any case; 0 when none does.
qint64 firstReceiptForInvoiceLike(const db::Database &db, int coyCode, const QString &typed);

// ---- the unpaid-invoice list, with FULLNAME (the customer's), INVDESC (the invoice's DESC),
// AMOUNTDUE (AMOUNT + TOTDEBIT) and PAIDOFF (AMTPAID + REFUND + TOTCREDIT + WROFF).
// By customer code, invoice number, the invoice's description, invoice date, due date, amount
// due or amount paid.
enum class UnpaidOrder { Customer, InvoiceNo, Narrative, InvoiceDate, DueDate, AmountDue, PaidOff };
struct UnpaidFilter {
    enum Kind { None, CodeLike, ExactCode, InvoiceNo } kind = None;
    QString cliCode;     // CodeLike: the typed text; ExactCode: a customer's code
    qint64 invoiceNo = 0;
};
void readUnpaidList(db::PagedQuery &list, int coyCode, UnpaidOrder order, bool ascending, const UnpaidFilter &filter = {});
// Whether the company has a customer whose code holds the text, in any case.
bool customerCodeLike(const db::Database &db, int coyCode, const QString &typed);
// The first customer of the company, in code order, whose last name holds the text, in any
// case; empty when none does.
QString customerWithLastNameLike(const db::Database &db, int coyCode, const QString &typed);

// ---- the receipts list.
enum class ReceiptsOrder { Customer, InvoiceNo, Narrative, PaymentDate, Amount };
// `codeLike` empty lists every receipt of the company.
void readReceiptsByCustomer(db::PagedQuery &list, int coyCode, ReceiptsOrder order, bool ascending,
                            const QString &codeLike = {});
// The first customer of the company, in code order in the direction given, whose code holds the
// text; its full name, and found = false when there is none.
struct CustomerMatch {
    bool found = false;
    QString cliCode;
    QString fullName;
};
CustomerMatch firstCustomerCodeLike(const db::Database &db, int coyCode, const QString &typed, bool ascending);

}  // namespace debtors
