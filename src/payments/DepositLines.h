#pragma once

// The cash-journal lines that make up one bank transaction: the ledger lines linked into it from
// the pool (REASON "CSH") and the customer receipts and supplier refunds deposited into it
// (REASON "PAY"), listed by the transaction's journal link (BNKTRNLNK: bank code, account number,
// reference number and company). A transaction entered by hand also has a line of its own (its
// purpose account's, REASON "DEP", "WD" and so on), which counts in its total but belongs to the
// bank transaction window.
//
// Taking a line out (Remove) is one unit: the line goes back to the pool (or, for a receipt,
// the receipt goes back to the undeposited receipts, and its line to the receipt's own number),
// and the bank transaction's AMOUNT becomes the total of the lines still in it, its balance moved
// by the difference; when no line is left, CSHACCDET becomes 0. Changing a line's amount in the
// line editor moves the transaction's amount and balance with it in the same unit, so the bank
// account always agrees with the lines.
//
//     const payments::Outcome out = payments::removeDepositLine(db, 1, lineRecNo, "ANZ-01-123-12");

#include "CashLines.h"

#include <QList>

namespace payments {

// The journal link of the lines of a bank transaction: the bank row's BNKTRNLNK and the company.
QString depositJournalLink(const QString &bankTranLink, int coyCode);

// The lines of the transaction (RECNO and every field) in record order.
void readDepositLines(db::PagedQuery &list, int coyCode, const QString &bankTranLink);
// Their total: income lines added, expense lines taken off.
double depositLinesTotal(const db::Database &db, int coyCode, const QString &bankTranLink);

// A line of the transaction (RECNO and every field), when it is still in it.
std::optional<QVariantMap> readDepositLine(const db::Database &db, int coyCode, qint64 lineRecNo,
                                           const QString &bankTranLink);

// Whether any line is still banked in the transaction.
bool depositHasLines(const db::Database &db, int coyCode, const QString &bankTranLink);

// The company's bank transaction with that BNKTRNLNK (its row number; 0 when there is none).
qint64 findDepositRow(const db::Database &db, int coyCode, const QString &bankTranLink);

// Whether a line is one of the lines a transaction is made up of (a ledger line or a receipt), as
// against the transaction's own line.
bool isDetailLine(const QVariantMap &line);

// Takes the line out of the transaction. Refused: a line that is not in it any more, the
// transaction's own line, a reconciled transaction. `newTotal` gets the total of the lines left.
Outcome removeDepositLine(const db::Database &db, int coyCode, qint64 lineRecNo, const QString &bankTranLink,
                          double *newTotal = nullptr);

// Gives back to the pool and to the undeposited receipts what a bank transaction dialog put into a
// transaction it then did not save: the lines and receipts of these row numbers, when they are
// still banked under that journal link. One unit.
Outcome returnUnsavedDeposit(const db::Database &db, int coyCode, const QString &journalLink,
                             const QList<qint64> &lineRecNos, const QList<qint64> &receiptRecNos);

// ---- the line editor

// What of a line the editor may change: a reconciled transaction keeps every amount, a line in
// a GST return (lineInGstReturn, by the company's basis) also its date; a receipt's line keeps
// its account, date and amounts, which are the receipt's (changed in the receipts windows).
struct DepositLineLocks {
    bool account = false;
    bool date = false;
    bool amounts = false;
};
DepositLineLocks depositLineLocks(const QVariantMap &line, bool reconciled, const QString &gstBasis);

struct DepositLineInput {
    QString acctCode;
    QDate date;
    double amount = 0.0;
    double tax = 0.0;
    bool zeroRated = false;
    QString narrative;
};

// Changes the line in place. What the locks keep stays as stored. Refused: an amount not above 0,
// an account that is not the company's, a line no longer in the transaction, the transaction's
// own line. `amountChanged` is set when the stored amount changed.
Outcome saveDepositLine(const db::Database &db, int coyCode, qint64 lineRecNo, const QString &bankTranLink,
                        bool reconciled, bool gstEnabled, const DepositLineInput &input, bool *amountChanged = nullptr);

QString ownLineText();         // the transaction's own line is changed in the bank transaction window
QString reconciledRemoveText();

}  // namespace payments
