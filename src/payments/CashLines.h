#pragma once

// The company's unbanked lines: cash-journal rows (LQACTTR, REASON "CSH") entered against a bank
// deposit or withdrawal or as cash (non-bank) transactions, waiting with the links "0-0-0" until
// a bank transaction takes them. Both line dialogs list this one pool (every "0-0-0" row of the
// company but the customer receipts, REASON "PAY", which reach a bank through the deposit of
// receipts), add, change and delete its lines, and the ledger-line dialog links them into the
// bank transaction being entered.
//
// Each line is a miscellaneous line or a payment against one line of a supplier charge. Saving
// and deleting a line keep the charge with it in one unit: the charge's AMTPAID (found by
// INVSUPCOY: invoice number, supplier code, company) carries what the line pays, and the charge
// line it pays (INVSUPLINE, kept on the row) is marked paid "B" while the line pays it and open
// "U" again once the line moves to another charge line, becomes miscellaneous or is deleted, so
// the charge picker never offers a paid line twice.
//
// A new line takes a number one above the highest of the company's "CSH" rows, banked or not,
// read inside the save, so that SRCHCODE (account, number, company) never comes twice and two
// desktops never take one number. The number is kept in LINENO; the cash transactions also write
// it in TRANNUM while the line waits.
//
//     payments::PoolLineInput line;
//     line.dialog = payments::PoolDialog::CashTransactions;
//     line.acctCode = "610"; line.date = today; line.amount = 115.0; line.tax = 15.0;
//     const data::Outcome saved = payments::savePoolLine(db, 1, line);   // saved.recNo

#include "data/CashJournal.h"
#include "data/Outcome.h"

#include "platform/db/Database.h"

#include <QDate>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace db {
class PagedQuery;
}

namespace payments {

using Outcome = data::Outcome;

// The two dialogs over the pool. They differ in a few texts and in what they write: the
// ledger lines of a bank transaction carry the unbanked BNKTRNLNK "0-0-0", the cash
// transactions leave it empty and write their number in TRANNUM.
enum class PoolDialog { BankLines, CashTransactions };

// ---- the pool

// Every unbanked line of the company in record order (RECNO and every field), one page at a time.
void readPool(db::PagedQuery &list, int coyCode);
// The place of a line in that list; -1 when it is not there.
int poolPlace(const db::PagedQuery &list, qint64 recNo);
// The total of the pool: income lines added, expense lines (TRANTYPE "E") taken off.
double poolTotal(const db::Database &db, int coyCode);
// The number a new line is proposed: one above the highest LINENO of the company's "CSH" rows.
qint64 nextPoolLineNo(const db::Database &db, int coyCode);
// The number a line shows: its LINENO, or the TRANNUM of an older cash line that kept none.
qint64 poolLineNumber(const QVariantMap &row);

// Whether a finalised GST return took up the line's GST (which locks its money and its date). A
// supplier payment paying a charge line is written settled where the company's basis counts the
// charge instead (data::gstCalcOnWriting), so on those bases only the date the finalise writes
// tells; a payments-basis company writes every line open.
bool lineInGstReturn(const QVariantMap &row, const QString &gstBasis);

// The line of that row number when it is the company's and still waits in the pool.
std::optional<QVariantMap> readPoolLine(const db::Database &db, int coyCode, qint64 recNo);

// ---- saving and deleting

struct PoolLineInput {
    PoolDialog dialog = PoolDialog::BankLines;
    qint64 recNo = 0;  // 0 adds a line
    QString acctCode;
    QDate date;
    double amount = 0.0;  // GST inclusive, above 0
    double tax = 0.0;     // as shown (and perhaps overwritten) in the tax box
    bool zeroRated = false;
    QString narrative;
    // A supplier payment: the supplier, the invoice number of its charge, and the charge line
    // picked (empty when none was, or the invoice was typed).
    bool supplierPayment = false;
    QString suppCode;
    QString invoiceNo;
    QString invSupLine;
};

// Saves the line with its charge. Refused with nothing written: an amount not above 0, an
// account that is not the company's, a supplier that is not, a line that has left the pool
// (banked or deleted on another desktop), a line in a GST return or the private part of another
// line. `lineNo` gets the line's number. A line paying a charge line is written settled where the
// basis counts the charge (GSTCALC 1 on the invoice basis), so a GST return never counts the same
// purchase twice; every other line is written open.
Outcome savePoolLine(const db::Database &db, int coyCode, const PoolLineInput &input, qint64 *lineNo = nullptr);

// Deletes the line and gives its charge back what it paid. Only that row is deleted.
Outcome deletePoolLine(const db::Database &db, int coyCode, PoolDialog dialog, qint64 recNo);

// What the row stores for GST: nothing for a zero-rated line; otherwise the tax when GST is
// worked for the line (the company and the account's department charge GST) and applies to the
// account.
struct LineGst {
    double gstAmt = 0.0;
    bool hasGst = false;
};
LineGst lineGst(double tax, bool zeroRated, bool gstWorked, bool accountGst);

// ---- linking into a bank transaction (Select)

struct PoolLink {
    qint64 tranNum = 0;   // the bank transaction's reference number
    QString bankAcct;     // its account number
    QString bankLinkNo;   // bank code, account number, reference number
    QString bnkTrnLnk;    // the same and the company
};
// What a linked line brings to the bank transaction.
struct LinkedLine {
    double amount = 0.0;
    bool income = false;
};
// Links the line, still in the pool, into the bank transaction.
Outcome linkPoolLine(const db::Database &db, int coyCode, qint64 recNo, const PoolLink &link, LinkedLine *linked = nullptr);

// The sign rule of the lines selected into a deposit (kept above 0) or a withdrawal (kept below
// 0), with the running total T and the line's amount A: at T = 0 any line is taken (income adds,
// expense takes off); otherwise a deposit takes income lines and an expense line only while
// T - A stays above 0, a withdrawal expense lines and an income line only while T + A stays below
// 0. Amounts are compared in cents.
struct SelectDecision {
    bool accepted = false;
    double total = 0.0;  // T after the line, when accepted
    QString refusal;
};
SelectDecision selectDecision(bool deposit, double runningTotal, bool income, double amount);
// Why the ledger-line dialog may not close with this running total, or an empty text: a deposit
// must end above 0 and a withdrawal below 0, unless the total is 0.
QString exitRefusal(bool deposit, double runningTotal);

// ---- texts

QString amountRequiredText();  // "You must enter a transaction amount greater than zero."
QString lineNotSavedText();        // "Unable to save... try again."
QString notDeletedText();      // "Unable to delete this entry!"
QString editSettledText(PoolDialog dialog);
QString deleteSettledText();   // "Cannot delete, G.S.T. has been calculated."
QString accountMissingText();  // "Cannot find account!"
QString supplierMissingText(); // "Could not find that supplier."
QString privatePartText();     // a line that is the private part of another
QString leftPoolText();        // a line banked or deleted on another desktop
// "'x' is not a valid tax amount."
QString taxNotANumberText(const QString &typed);

// The line beside an account's code: its description, with "is a domestic account." for a
// wholly private account and " percent is domestic." after the private share of a partly
// private one.
QString domesticAccountText(const data::LedgerAccount &account);

}  // namespace payments
