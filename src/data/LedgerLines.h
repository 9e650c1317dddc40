#pragma once

// Which cash-journal lines belong to a ledger account, and whether a line's GST is settled by
// another document when it is written. Every figure over accounts (the GST return, its audits
// and its finalise, the trial balance, the balance sheet, the profit and loss) finds an
// account's lines through this one rule, in code or in SQL.
//
// The lines of an account. A ledger account (LQACCDET) is one row per company, department and
// code: the same code in two departments is two accounts. Its lines (LQACTTR) are those of the
// same company (COYCODE) with the same account code (ACCTCODE) and the same department
// (LINKCODE). An account at company level has the link code "0" (or, in older rows, "" or
// "<company>-0"); the writers give its lines the company number as link code
// (journalLinkCode: the lines of "0-200" carry "1"), and older lines carry "0", "" or
// "<company>-0": all of them are lines of the company-level account. Neither FULLCODE alone (it
// misses the lines written with the company number) nor ACCTCODE alone (it counts a line once
// per department that has the code) finds them.
//
//     // in code
//     if (data::isLineOfAccount(account, coy, line.coyCode, line.acctCode, line.linkCode)) ...
//     // in SQL: every line of the company's accounts with GST, joined once to its account
//     "SELECT SUM(L.BUSAMT) FROM LQACCDET A JOIN LQACTTR L ON " + data::accountLinesSql("L", "A")
//         + " WHERE A.COYCODE = :sCoyCode AND A.GSTAPPLIES = 1 AND L.TRANDATE BETWEEN :dFrom AND :dTo"
//
// The tag ACCTLINES of LQACTTR (company, account code, date) serves an account's lines of a
// period: the join reads only the lines of the period, account by account.
//
// Settled at writing. A finalised GST return marks the rows it counted with GSTCALC 1. Besides,
// a cash-journal line is written with GSTCALC 1 when a document that the company's GST basis
// counts instead of the line stands behind it, so the return never counts the same money twice;
// every other line is written open (0) and the return counts it on the side of its own sense
// (TRANTYPE "I" money in, "E" money out):
//
//   basis          customer receipt      supplier refund, payment      anything else
//                  (its invoice counts)  line paying a supplier charge
//   payments "P"   open                  open                          open
//   invoice  "I"   settled               settled (the charge counts)   open
//   hybrid   "H"   settled               open (purchases are cash)     open
//
// A company that does not charge GST settles nothing. Writers fill CashJournalValues::gstCalc
// (or the row's GSTCALC) with gstCalcOnWriting() when they write a line.

#include "CashJournal.h"

#include "platform/db/Schema.h"

#include <QString>

namespace data {

// Whether a line (its company, account code and link code as stored) belongs to the company's
// account.
bool isLineOfAccount(const LedgerAccount &account, int coyCode, const QString &lineCoyCode,
                     const QString &lineAcctCode, const QString &lineLinkCode);

// Whether a line's link code names the account's department: the same link code, or for a
// company-level account any of the company-level forms ("0", "", the company number,
// "<company>-0").
bool isLineOfDepartment(const QString &accountLinkCode, int coyCode, const QString &lineLinkCode);

// The same rule as an SQL condition joining the line named `line` ("L") to the account named
// `account` ("A"), both columns of their tables; for an ON clause or a WHERE clause.
QString accountLinesSql(const QString &line, const QString &account);

// The sense in which a line counts for its account. A line moves money in (TRANTYPE "I") or
// out ("E"); it counts with its own sign where it moves as its account's type does (money in on
// an income account, money out on an expense account) and with the opposite sign where it moves
// against it: a supplier's refund is money in on the expense account of the refunded charge and
// lowers that expense, a refund to a customer is money out on an income account and lowers that
// income. A line without a sense of its own counts as its account's type does. Every figure that
// sums lines by account type (the statements, the budget and actuals reports, the main window's
// summary) counts them so; the GST return counts lines by their own sense alone.
int lineSense(const QString &typeCode, const QString &tranType);
// The same as an SQL expression giving 1 or -1, from the line's TRANTYPE column `tranType`
// ("L.TRANTYPE") and an SQL expression of the account's TYPECODE (a column, "A.TYPECODE", or a
// quoted code, "'INC'").
QString lineSenseSql(const QString &tranType, const QString &typeCode);

// Each ledger account's months (LEDGERMONTH), kept by the engine as every line is written: by
// company, account code, month, link code and the line's own sense (TRANTYPE), the sums of the
// lines that are not a bank transfer's (REASON "TRAN") in each way a figure counts them:
//   BUSAMT, AMOUNT, GSTAMT        every line
//   BBUSAMT, BAMOUNT, BGSTAMT     the lines with a business amount (to the cent)
//   ABUSAMT, AAMOUNT, AGSTAMT     the lines with an amount (to the cent), ALINES their number
//   CBUSAMT, CAMOUNT, CGSTAMT     the cash lines (BNKLINKNO "0-0-0")
// A figure over months the window holds whole reads these rows; the part-months at its ends
// are read from the lines, each line giving the same columns by the same expressions.
QList<db::KeptSum> ledgerMonthSums();
// The lines the months count.
QString ledgerMonthCondition();

// What stands behind a cash-journal line when it is written.
enum class DocumentBehind {
    Nothing,          // bank entries, deposits and their lines, cash transactions, statement
                      // lines, recurring runs, journals, payments tied to no supplier charge
    CustomerInvoice,  // a customer receipt: the invoice it pays
    SupplierCharge,   // a payment line paying a supplier charge; a supplier refund of a charge
};

// GSTCALC of a new cash-journal line, by the table above.
int gstCalcOnWriting(DocumentBehind behind, const CompanyGst &gst);

}  // namespace data
