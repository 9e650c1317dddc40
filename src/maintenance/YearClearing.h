#pragma once

// Clearing previous years: the transactions of every company dated within a range are deleted
// from the transaction tables, in thirteen named steps, as one unit: a step that fails takes
// back every step before it, and the books are as they were.
//
// Rows that belong together go together, each set chosen by its header's date: a bank
// transaction with its cash-journal lines (the lines whose BNKLINKNO is the transaction's
// BNKTRNLNK), a payment with its lines (CHQBNKCOY), an invoice with its lines and its debtor row
// (INVCLICOY), a supplier charge with its lines (INVSUPCOY). A line whose header is gone is
// chosen by its own date. An invoice that still owes, or is owed, anything (the one owing rule)
// and a supplier charge not settled to the cent are kept with their lines and rows, whatever
// their dates. The job-cost ledgers are cleared only while the books hold TIMCODE.
//
// No balance, total or counter is changed.
//
//     const maintenance::ClearingOutcome done = maintenance::clearTransactions(db, from, to);
//     if (!done.ok) status = "Clearing failed on " + done.failedStep + ".";

#include "platform/db/Database.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace maintenance {

// The steps' names as the messages give them, in order.
const QStringList &clearingStepNames();

struct ClearingOutcome {
    bool ok = true;
    QString failedStep;  // the name of the step that failed
    db::Error error;
    int keptInvoices = 0;  // invoices of the range kept because they still owe
    int keptCharges = 0;   // supplier charges of the range kept because they are not settled
};

ClearingOutcome clearTransactions(const db::Database &db, const QDate &from, const QDate &to);

}  // namespace maintenance
