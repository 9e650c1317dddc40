#pragma once

// Deleting a customer: the customer's own rows and what belongs to it (job cards, billed job-cost
// entries, contacts), with its code blanked in the company's cash journal.
//
// A customer that has business on the books is never deleted: invoices (with their debtor rows
// and write-offs, which GST returns may hold), receipts, or job-cost entries not yet invoiced.
// Closing the customer is the way to retire it. The checks run again inside the transaction
// that deletes, so that a receipt another desktop saves meanwhile is never deleted with it; the
// deletion commits whole or deletes nothing.
//
// A customer's rows are those under its key CLIENTCOY; its receipts are the receipts-journal
// rows under that key with PAYEE "C" (a supplier refund of a supplier with the same code is not
// the customer's). The job tables count only while the job features are installed (the
// employee table TIMCODE is in the data folder).

#include "data/Outcome.h"
#include "platform/db/Database.h"

#include <QString>

namespace customers {

using data::Outcome;

// Whether the job features are installed.
bool jobsPresent(const db::Database &db);
// Whether the customer has job-cost entries, billed or not (always false without the job
// features); the register offers "Delete F6" only while it has none.
bool hasJobCostEntries(const db::Database &db, const QString &clientCoy);

// Refused, with a beep and cannotDeleteMessage(), while the customer may not be deleted.
Outcome checkCustomerDeletable(const db::Database &db, const QString &clientCoy);
// Checks again and deletes, all in one transaction. A failure deletes nothing and is reported
// with notAllDeletedMessage() and the engine's text.
Outcome deleteCustomer(const db::Database &db, const QString &clientCoy);

// The statement that blanks the customer's code in the company's cash journal (:sCliCode,
// :sCoyCode); a test checks that it finds the lines by the code's tag.
QString cashJournalBlankingSql();

QString cannotDeleteMessage();
QString confirmDeletionText(const QString &fullName);
QString notAllDeletedMessage();
QString customerDeletedMessage();

}  // namespace customers
