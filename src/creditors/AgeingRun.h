#pragma once

// The aged creditors run: what the company owes each supplier on charges due by a date, aged
// into four calendar-month buckets by the charge's due date, as rows of the ageing work table
// WOBDEBT under a run key of their own (company number "-" a random number). The report reads
// the run's rows; afterwards the work table is emptied. The run key and the emptying are those
// of every ageing run (data/DebtorKeys.h).

#include "CreditorRecords.h"

#include <QDate>
#include <QString>

namespace creditors {

// The bucket of a date against the reference date's month: 0 current, 1 the month before
// (30 days), 2 two months before (60 days), 3 three or more months before (90 days and over);
// -1 for a later month.
int ageingBucket(const QDate &reference, const QDate &date);

// Builds the run: for each supplier of the company in code order, the amount due of each charge
// whose due date is on or before `dueBy` goes to the bucket of its due date; a supplier whose
// total is not 0 gets one row (CLIENTDESC = code, a blank and the full name, or the name when
// there is no full name). The whole run is written or nothing. `runKey` gets the key.
Outcome buildAgedCreditorsRun(const db::Database &db, int coyNo, const QDate &dueBy, QString *runKey);

}  // namespace creditors
