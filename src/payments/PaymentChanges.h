#pragma once

// Work on a whole saved payment: giving it a new number, and deleting it with everything it
// posted. Each runs as one unit and finds every row it depends on before it changes any, so that
// it either goes through whole or leaves the payment as it was.
//
// Renumbering is one of the header save's followers (payments::paymentFollowers(),
// PaymentLinePosting.h): it runs inside the save's transaction, before the header takes the new
// number, and rewrites the keys of the payment's lines, their cash-journal and counterpart rows
// and its bank transaction.
//
// Deleting a payment ("Delete F6" of the payment window) takes back what its lines paid or
// refunded, deletes the lines with their rows, the bank transaction and the header, and gives
// the bank account its money back (not in opening-balance mode). Counters are not touched: a
// deleted payment's number is not given back.
//
//     payments::OpenPayment payment = openPayment();
//     const payments::Outcome deleted = payments::deletePayment(db, payment);
//     if (!deleted) ui::showMessage(deleted.message, deleted.beeps);

#include "OpenPayment.h"
#include "PaymentHeader.h"

namespace payments {

// The follower that gives a saved payment with lines its new number, within the header save's
// transaction: each line takes the number in CHEQUENO, CHQBNKCOY and CHQSUPLNK (whose payee is
// "MISC" for every miscellaneous payee), each line's cash-journal row and counterpart row in
// TRANNUM, REF, BNKLINKNO, SRCHCODE (and the counterpart's SPLITLINK and BANKACCT), and the bank
// transaction in TRANNUM and SOURCE. False, with nothing written and the reason in `error`, when
// a line's cash-journal row or the bank transaction is not on file (a payment whose total is 0
// has no bank transaction, and needs none).
bool renumberPaymentDetails(const db::Database &db, const HeaderEntry &header, qint64 oldNumber, qint64 newNumber,
                            db::Error &error);

// Whether the payment counts as in a GST return: its header's GSTCALC, or the GSTCALC of one of
// its lines, or a cash-journal row of one of them that a finalised return took up (a header of
// amount 0 stays open when its period is finalised while its lines do not). Such a payment is
// not deleted, and its lines and rows keep their dates when its header is edited.
bool paymentGstCalculated(const db::Database &db, qint64 headerRecNo);

// What "Delete F6" says before deleting the payment under `payment.header`: the refusal that
// deletePayment() would give (reconciled, in a GST return, its bank transaction not on file),
// or, when it can go, the question that names what goes with it (its lines and their ledger
// lines, the bank transaction and the money back in the account, the charges it pays).
struct PaymentDeletion {
    Outcome refusal;   // not ok: the payment cannot be deleted, for this reason
    QString question;  // Yes/No
    bool hasLines = false;
};
PaymentDeletion paymentDeletion(const db::Database &db, const OpenPayment &payment);

// What leaving the payment window asks when the payment shown has no lines and no amount (a
// header saved and left, which pays nothing and only holds its number): whether to delete it.
// Empty when it has lines or an amount, or cannot be deleted.
QString emptyPaymentQuestion(const db::Database &db, const OpenPayment &payment);

// Deletes the payment under `payment.header` as one unit. Refused when it is reconciled (its
// header's CONFIRMED or its bank transaction's RECONCILED) or counts as in a GST return. A payment
// without lines loses only its header. Otherwise every line that pays a supplier charge line
// sets that line back to "U" and takes its TOT_AMT (what its save added) off the charge's
// AMTPAID; every refund line that names an invoice takes its TOT_AMT off the debtor row's
// REFUND; every line goes with its cash-journal row and counterpart row (a line whose row is
// missing goes too); the bank transaction is deleted and CURRBAL raised by the payment's amount
// (in opening-balance mode CURRBAL stays and fGrandTotal drops by it instead, when the payment
// is from that account). A payment with an amount whose bank transaction is not on file is not
// deleted at all.
Outcome deletePayment(const db::Database &db, OpenPayment &payment);

// Texts.
QString reconciledPaymentText();      // "Cannot delete ... has been reconciled!"
QString gstCalculatedPaymentText();   // a payment in a GST return is not deleted
QString bankRowNotDeletedText(qint64 tranNum);  // "Could not delete bank transaction  " and the number
QString detailsNotDeletedText();      // "Could not delete details..the cheque/payment may be in use."

}  // namespace payments
