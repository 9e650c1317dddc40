#pragma once

// What the customer operations window reads and decides besides its widgets: the company's
// customers in the order the window steps through them, the finders of its search boxes, the
// billing summary of the customer on show, the rule for an invoice that is fully paid, and the
// e-mail address the sender hands back.
//
// A customer's receipts are its TRANJOU rows under its key with PAYEE "C": a supplier refund is
// kept in the same table under a key of the same form, so a supplier with the customer's code
// would otherwise be counted as the customer's money.

#include "CustomerRecords.h"

#include "data/InvoiceKeys.h"
#include "platform/db/Database.h"
#include "platform/db/PagedQuery.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace customers {

// ---- the window's customers: the company's customers in the order they were added

// Opens the list on the company's customers (CLIENTS by its company tag, in record order); each
// row carries RECNO, CLICODE, CLIENTCOY, FULLNAME and CANBILL.
bool readOperationsList(db::PagedQuery &list, int coyCode);
// Moves the list to the customer of that record number; false, staying put, when the list does
// not hold it.
bool moveToRecord(db::PagedQuery &list, qint64 recNo);

// "Code :": the first of the company's customers (in the list's order) whose code holds the
// trimmed text anywhere, in any case; "Last name :" likewise on the last name. An empty text
// matches every customer. Nothing when none matches.
std::optional<QString> firstCodeContaining(const db::Database &db, int coyCode, const QString &typed);
std::optional<QString> firstCodeByLastName(const db::Database &db, int coyCode, const QString &typed);
// The statements behind them (their plans are checked by a test): :sCoyCode, :sSearch.
QString codeSearchSql();
QString lastNameSearchSql();

// ---- the receipts

// The condition that keeps a customer's receipts apart from supplier refunds, with its value.
QString receiptCondition();
QString receiptPayee();
// The receipts' pay method that redeems a credit: listed, but not money received.
QString creditRedemptionMethod();

// ---- the billing summary

struct BillingSummary {
    double invoiced = 0.0;    // DEBTORS.AMOUNT
    double refunds = 0.0;     // DEBTORS.REFUND
    double paid = 0.0;        // the receipts' AMOUNT, credit redemptions left out
    double writtenOff = 0.0;  // WRITEOFF.AMOUNT
    double credits = 0.0;     // LQNOTES.CRDRAMOUNT of the "CR" notes
    double debits = 0.0;      // LQNOTES.CRDRAMOUNT of the "DR" notes

    // Invoiced - Written off - Credits + Debits - (Paid + Refunds), to the cent.
    double balance() const;
};

// The figures of one customer, each a sum over its rows under its key. Nothing (with `error`
// set) when a statement failed.
std::optional<BillingSummary> billingSummary(const db::Database &db, const QString &clientCoy,
                                             db::Error *error = nullptr);

// The statements of the figures (their plans are checked by a test): :sClientCoy and the
// further values :v0, :v1.
QStringList billingSummarySql();

// A figure as the summary shows it: the regional currency format with two decimals ("$1,234.50").
QString summaryFigureText(double value);

// ---- fully paid

// Whether an invoice owes nothing any more, by the one owing rule of the invoice lists (debit
// notes add to what is owing; credit notes, write-offs and refunds take from it), to the cent.
bool fullyPaid(const data::DebtorAmounts &debtor);

// ---- e-mail

// Keeps the address the e-mail sender hands back in the customer's address row (giving a
// customer that lacks its address row one, as the customer dialogs do).
Outcome keepEmailAddress(const db::Database &db, const QString &clientCoy, const QString &address);

}  // namespace customers
