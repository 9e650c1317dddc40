#pragma once

// The program's functions that SQL calls, declared on the application schema with its tables,
// so that every connection defines each of them once, when it opens (db::Schema::addFunction).
// A rule that decides rows in a WHERE clause or sums them lives in one routine and is called
// from SQL by its name:
//
//   DEBTORSTATE(AMOUNT, TOTDEBIT, AMTPAID, TOTCREDIT, WROFF, REFUND)
//       the state of a debtor row as data::debtorStateText(data::debtorState(...)) gives it
//   RECOVERED(paidBefore, amount, due, writtenOff)
//       the part of a receipt that recovers a bad debt (data::recoveredByReceipt)
//   GSTCONTENT(amount, rate)
//       the GST held in a GST-inclusive amount, to the cent (money::gstContent)
//   GSTCLAIM(storedGst, amount, businessPercent, rate)
//       the GST a partly private purchase may claim (money::businessGstClaim)
//   SHAREOF(part, whole, value)
//       a part's share of a whole's value, to the cent (money::gstShare): the GST of a
//       write-off of an invoice, the business share of what a charge still owes
//
// Called from declareApplicationSchema(); a test schema of its own may call it too.

namespace db {
class Schema;
}

namespace data {

void declareSqlFunctions(db::Schema &schema);

}  // namespace data
