#pragma once

// Saving and deleting one line of the open payment, each as one unit: everything a line save
// posts commits together or nothing of it does. The lines and their cash-journal rows also
// follow an edited header here (linesFollowHeader).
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
// The questions (a matching earlier payment, a charge paid more than it owes, an overdraft) are
// asked before anything is written; a No writes nothing. What the save and its checks start from
// (the account, the payment's totals, the line as it is on file, the next line number, the bank
// balance) is read once, inside the unit, so that two desktops saving lines of one payment never
// lose a total or share a line number. A question is asked with no unit open: the unit stops
// before writing, and on a Yes the save runs again with that question answered (a payment or
// line that another desktop changed in between stops it).
//
// A line on a partly private account keeps its whole amount and tax, split into business and
// private shares; its cash-journal row, which the books and the GST return count, carries the
// business share of both (data::PrivateShareRule::BusinessPercent, as bank entries).
//
// A settled line stays as it is: on a payment that is reconciled or in a GST return, or on a
// line whose GST a finalised return took up, the account, the amount and the tax do not change
// and the line is not deleted; its narrative, invoice reference and tie still may.
//
//     payments::LineEntry line;
//     line.acctCode = AcctEdit->text(); line.amount = AmountEdit->value(); ...
//     const auto saved = payments::savePaymentLine(db, payment, line, ask);
//     if (!saved) ui::showMessage(saved.message, saved.beeps);

#include "OpenPayment.h"

#include "data/CashJournal.h"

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
    // refund line is tied by its invoice reference instead. The counterpart row's GSTCALC
    // follows the tied charge's or invoice's, as the save finds it.
    QString invSupLine;
};

// The amounts of a line as its account and the entry make them.
struct LineAmounts {
    double total = 0.0;        // TOT_AMT: P, the amount with the tax added when asked
    double business = 0.0;     // BUS_AMT: the business share of P
    double domestic = 0.0;     // DOM_AMT: the private rest of P
    double gst = 0.0;          // GSTAMT: the tax of the line, G
    double businessGst = 0.0;  // the GST its cash-journal row books: the business share of G
};
// P is A + G when "Add tax" is ticked on a fully business account and GST counts, else A. The
// business shares follow the account's business per cent (whole, none, or the per cent to the
// cent). `gstCounts`: GST applies to the account and is claimed on the payment.
LineAmounts lineAmounts(double amount, double tax, bool addTax, const data::LedgerAccount &account, bool gstCounts);

// Whether "Add tax" adds the tax to an amount on the account: only on a fully business one.
bool addsTax(const data::LedgerAccount &account);

// The tax the editor proposes for an amount: 0 unless `gstCounts`; the rate of the amount when
// "Add tax" is ticked, else its GST content.
double proposedLineTax(double amount, bool addTax, bool gstCounts, double ratePercent);

// Saves the line. Refused with nothing written: an account that is not the company's, or of
// another department than a bank account that belongs to one; a No to the question about a
// matching payment; an amount not above 0 (`closeEditor` then tells the editor to close); a tax
// above the GST in the line's amount; a payment total that would fall below 0; a No to the
// overdraft question; a change of account, amount or tax of a settled line, and a new line on a
// settled payment. A failed post is reported and leaves nothing written. On success the
// payment's totals (and the opening-balance total) are written back into `payment`.
Outcome savePaymentLine(const db::Database &db, OpenPayment &payment, const LineEntry &entry, const AskQuestion &ask,
                        bool *closeEditor = nullptr);

// Deletes the line under the payment's line cursor and reverses what its save posted. Refused
// for a settled line (a reconciled or GST-calculated payment, or a line in a finalised GST
// return), when there is no line, and when the payment's total would fall below 0. A notice
// (`message` of a successful outcome) says when the payment's bank transaction could not be
// found.
Outcome deletePaymentLine(const db::Database &db, OpenPayment &payment);

// Whether the line under the payment's line cursor is settled: the payment is reconciled or in a
// GST return, or a finalised GST return took up the line.
bool isSettledLine(const db::Database &db, const OpenPayment &payment);

// After an edited header is written, within its save: every line of the payment follows the
// header's date (CHQDATE, and TRANDATE of its cash-journal and counterpart rows) and payee (the
// payee fields of the line and its row, GST claimed or not). A payment in a GST return
// (paymentGstCalculated, PaymentChanges.h) keeps the dates of its lines and rows. When the payee
// text was changed, the GST of each line that is not settled follows the payee, and the header's
// GST becomes the total of its lines'. False with the engine's reason when a row could not be
// written.
bool linesFollowHeader(const db::Database &db, const HeaderEntry &header, db::Error &error);

// The work on a payment's lines that the payment window's header save leads to: renumbering
// (renumberPaymentDetails, PaymentChanges.h) and linesFollowHeader.
HeaderFollowers paymentFollowers();

// Texts.
QString accountNotFoundText();       // "Cannot find this cash account!"
QString otherDepartmentText();       // "This ledger account does not use the same department ..."
QString departmentMissingText();     // "Department Code does not exist!"
QString amountNotPositiveText();     // "Amount must be greater than zero!"
QString amountZeroText();            // "Amount must be greater than 0!"
QString ledgerNotSavedText();        // the line's cash-journal entry failed: nothing of the line was saved
QString counterpartNotSavedText();   // "Unable to save to domestic account!"
QString bankNotSavedText();          // "Unable to save bank transaction."
QString balanceNotSavedText(double balance);
QString reconciledNoDeleteText();    // "Cannot delete details of a reconciled transaction."
QString noLinesToDeleteText();       // "No details to delete."
QString bankRowMissingText();        // "Unable to find bank transaction."
QString cannotDeleteText();          // "Cannot delete."
QString duplicateQuestion(const QString &chequeNo, const QString &payee);
// A line that pays its charge more than it owes: the charge, what it owes, what the line pays, the
// overpayment.
QString overpaymentQuestion(const QString &invoiceNo, double owing, double paid, double over);
QString settledChangeText();         // the account, amount and tax of a settled line stay
QString settledAddText();            // a settled payment takes no new line
QString taxAboveContentText(double content);

}  // namespace payments
