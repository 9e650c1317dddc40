#pragma once

// The company's standing notes (INVNOTES): lines of text that documents print under their
// totals, one list per company and kind. The kind is DEPTCODE: empty for the invoice notes
// (invoices, credit notes, delivery dockets, statements), "JOB" for job cards and "QUOTE" for
// quotes and estimates. A list comes back in the order its lines were added, which is the order
// they print in; the kinds never mix. The notes window and the invoice window of invoicing keep
// them; the invoice documents and the debtors statements print them.

#include <QString>

namespace db {
class Query;
}

namespace data {

// The DEPTCODE written for a kind the dialog was opened with: "JOB" and "QUOTE" as they are,
// anything else the invoice notes' empty code.
QString noteKindCode(const QString &sType);

// Gives `query` the notes of one company and kind, in the order added, and opens it. False
// (the query's lastError) when the table cannot be read.
bool openStandingNotes(db::Query &query, int coyCode, const QString &kindCode);

}  // namespace data
