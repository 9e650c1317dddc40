#pragma once

// Saving and deleting one line of the open payment, each as one unit: everything a line save
// posts commits together or nothing of it does.
//
// Saving a line writes, for the payment open in the payment window (OpenPayment.h):
// - the payment line (LQCHQDET) with its amounts, payee and tie;
// - its cash-journal row (LQACTTR, REASON "CHQ") and, for an account with a domestic
//   counterpart, the counterpart's row (amounts 0);
// - the paid amount of the tied target: AMTPAID of a supplier charge (its charge line marked
//   "B", a line it was moved away from "U"), or REFUND of the customer's debtor row named by the
//   invoice reference of a refund line;
// - the payment's totals and, for a new line, NUMLINES;
// - the payment's one bank transaction (LQBNKTR), created by the first line, amended by the
//   others, removed when the total comes to exactly 0;
// - the bank account's CURRBAL (not in opening-balance mode).
// The questions (a matching earlier payment, an overdraft) are asked before anything is
// written; a No writes nothing.
//
//     payments::LineEntry line;
//     line.acctCode = AcctEdit->text(); line.amount = AmountEdit->value(); ...
//     const auto saved = payments::savePaymentLine(db, payment, line, ask);
//     if (!saved) ui::showMessage(saved.message, saved.beeps);

#include "OpenPayment.h"

#include <QString>

#include <functional>

namespace payments {

// Asks a Yes/No question (after its beeps); true on Yes.
using AskQuestion = std::function<bool(const QString &question, int beeps)>;

// What the line editor holds when Save is pressed.
struct LineEntry {
    enum class Mode { Add, Edit };
    Mode mode = Mode::Add;
    QString acctCode;
    double amount = 0.0;   // A, as typed
    double tax = 0.0;      // G, as typed
    bool addTax = false;   // "Add tax": the tax is added to the amount
    QString narrative;
    QString invoiceRef;    // as typed
    // The supplier charge line the line pays (its INVSUPLINE key); empty when it pays none. A
    // refund line is tied by its invoice reference instead.
    QString invSupLine;
    // The GST of the tied charge or invoice is settled (its GSTCALC): the counterpart row's
    // GSTCALC follows it.
    bool targetGstCalc = false;
};

// The amounts of a line as its account and the entry make them.
struct LineAmounts {
    double total = 0.0;     // TOT_AMT: P, the amount with the tax added when asked
    double business = 0.0;  // BUS_AMT
    double domestic = 0.0;  // DOM_AMT
    double gst = 0.0;       // GSTAMT
};
// P is A + G when "Add tax" is ticked on a fully business account to which GST applies, else A;
// a wholly private account (business share 0) carries it as domestic, every other as business.
// `gstCounts`: GST applies to the account and is claimed on the payment.
LineAmounts lineAmounts(double amount, double tax, bool addTax, int businessPercent, bool gstCounts);

// The tax the editor proposes for an amount: 0 unless `gstCounts`; the rate of the amount when
// "Add tax" is ticked, else its GST content.
double proposedLineTax(double amount, bool addTax, bool gstCounts, double ratePercent);

// Saves the line. Refused with nothing written: an account that is not the company's, or of
// another department than a bank account that belongs to one; a No to the question about a
// matching payment; an amount not above 0 (`closeEditor` then tells the editor to close); a
// payment total that would fall below 0; a No to the overdraft question. A failed post is
// reported and leaves nothing written. On success the payment's totals (and the opening-balance
// total) are written back into `payment`.
Outcome savePaymentLine(const db::Database &db, OpenPayment &payment, const LineEntry &entry, const AskQuestion &ask,
                        bool *closeEditor = nullptr);

// Deletes the line under the payment's line cursor and reverses what its save posted. Refused
// for a reconciled payment and when there is no line. A notice (`message` of a successful
// outcome) says when the payment's bank transaction could not be found.
Outcome deletePaymentLine(const db::Database &db, OpenPayment &payment);

// Texts.
QString accountNotFoundText();       // "Cannot find this cash account!"
QString otherDepartmentText();       // "This ledger account does not use the same department ..."
QString departmentMissingText();     // "Department Code does not exist!"
QString amountNotPositiveText();     // "Amount must be greater than zero!"
QString amountZeroText();            // "Amount must be greater than 0!"
QString ledgerNotSavedText();        // "Account not saved...enter manually!"
QString counterpartNotSavedText();   // "Unable to save to domestic account!"
QString bankNotSavedText();          // "Unable to save bank transaction."
QString balanceNotSavedText(double balance);
QString reconciledNoDeleteText();    // "Cannot delete details of a reconciled transaction."
QString noLinesToDeleteText();       // "No details to delete."
QString bankRowMissingText();        // "Unable to find bank transaction."
QString cannotDeleteText();          // "Cannot delete."
QString duplicateQuestion(const QString &chequeNo, const QString &payee);

}  // namespace payments
