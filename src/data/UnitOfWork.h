#pragma once

// The unit of work of every posting routine: one user action's writes run in one transaction
// and commit together when the routine is done, or are all rolled back when it refuses or fails
// (or the commit fails), and the routine's outcome goes back to the screen. The posting routines
// of creditors (charges, refunds, supplier notes, the ageing run), debtors (receipts, write-offs,
// customer notes, the ageing run) and payments (cash lines, deposits) post through it.

#include "Outcome.h"

#include "platform/db/Database.h"

#include <functional>

namespace data {

Outcome postTogether(const db::Database &db, const std::function<Outcome()> &work);

}  // namespace data
