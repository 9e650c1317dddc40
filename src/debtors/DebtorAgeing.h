#pragma once

// The aged debtors run: what each customer of the company owes, aged into four calendar-month
// buckets (current, 30 days, 60 days, 90 days and over) as of a reference date, written as rows
// of the ageing work table WOBDEBT under a run key of its own (data/DebtorKeys.h). The aged
// debtors report, the aged debtors list and the all-customers statement read the run's rows;
// the run is emptied afterwards.
//
// Billed: each debtor row due on or before the reference date, its amount AMOUNT + TOTDEBIT -
// (TOTCREDIT + WROFF + REFUND), in the bucket of its due date (the report) or of its entry date
// (the list). Paid: each customer receipt (PAYEE "C") dated on or before the reference date
// lowers the bucket of the invoice it pays (the customer's debtor row of its INVOICENO in the
// run), so an old invoice paid this month leaves its old bucket; a receipt that pays no invoice
// of the run lowers the bucket of its payment date. A month after the reference month has no
// bucket and its amounts are left out. A customer whose total is not 0 gets one row:
// CLIENTDESC = trim(code + " " + full name), the four buckets and AMOUNTDUE, their sum.
//
// The company's customers, debtor rows and receipts are each read once, and the rows go in
// together in one transaction, or none of them.

#include "data/Outcome.h"

#include <QDate>
#include <QString>

namespace debtors {

enum class AgeingDate { DueDate, EntryDate };

// The bucket of a date against the reference date's month: 0 current, 1 the month before, 2 two
// months before, 3 three or more months before; -1 for a later month.
int debtorBucket(const QDate &reference, const QDate &date);

data::Outcome buildAgedDebtorsRun(const db::Database &db, int coyCode, const QDate &reference, AgeingDate dating,
                                  QString *runKey);

}  // namespace debtors
