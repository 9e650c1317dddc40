#pragma once

// How payments are numbered from their bank account's counters (LQBNKACT): LASTCHQ for cheques,
// LASTREFNO for electronic transfers and cash payments.
//
// A new payment reserves both numbers as soon as its bank account is chosen (each counter goes
// up by one and is posted at once, so another desktop cannot take them); saving gives back the
// one the payment does not use; cancelling gives the cheque number back only while the counter
// still holds it. Changing the type of a saved payment takes a fresh number at once.
//
//     const auto r = payments::reserveNumbers(db, account.bankLink, &error);   // rule 1
//     ChequeNoEdit->setText(QString::number(r->numberFor(type)));             // rule 2
//     ... save the header, then within its transaction:
//     payments::settleCounters(db, *r, type, usedNumber, &error);             // rule 3
//     ... or on cancel:
//     payments::giveBackChequeNumber(db, r->bankLink, r->proposedChq(), &error); // rule 4
//     payments::takeFreshNumber(db, account.bankLink, type, &error);          // rule 5

#include "platform/db/Database.h"

#include <QString>

#include <optional>

namespace payments {

enum class PayType { Cheque = 0, Electronic = 1, Cash = 2 };

// PAYTYPE of a header: "CHQ", "EDI", "CSH"; and back (anything but "CHQ" and "EDI" is cash).
QString payTypeCode(PayType type);
PayType payTypeOf(const QString &code);
// SOURCE of the payment's bank transaction: "CHEQUE", "EDI", "CASH".
QString bankSource(PayType type);

// The payment number typed: a whole number above 0 that its counter and the header can hold (a
// cheque number fits LASTCHQ, ten digits; a reference number fits LASTREFNO, sixteen). Nothing
// when the text is not such a number; blanks around it are ignored.
std::optional<qint64> parsePaymentNumber(const QString &text, PayType type);
// The message for a number that parsePaymentNumber() refuses.
QString notAPaymentNumberText(const QString &text);

// The counters of one account as they were before a new payment reserved its numbers.
struct Reservation {
    QString bankLink;
    qint64 lastChq = 0;
    qint64 lastRefNo = 0;

    qint64 proposedChq() const { return lastChq + 1; }
    qint64 proposedRefNo() const { return lastRefNo + 1; }
    // The number a new payment of this type shows.
    qint64 numberFor(PayType type) const { return type == PayType::Cheque ? proposedChq() : proposedRefNo(); }
};

// Rule 1: remembers the account's LASTCHQ and LASTREFNO, adds one to both and posts the account
// in a commit of its own. Call it outside any transaction. Nothing (with `error`) when the
// account cannot be found or posted.
std::optional<Reservation> reserveNumbers(const db::Database &db, const QString &bankLink, QString *error = nullptr);

// Rule 3, after the new header is posted and within its transaction: reads the account again;
// the counter of the type used is raised to the number used when that is above it (it never
// goes below a number in use), and the other reserved number is given back (its counter - 1)
// only while the counter still holds it, as a cancel does: a number another desktop reserved
// since is never handed out twice.
bool settleCounters(const db::Database &db, const Reservation &reservation, PayType type, qint64 usedNumber,
                    QString *error = nullptr);

// Rule 4, when a new payment is cancelled: LASTCHQ - 1 while it still equals the proposed cheque
// number (no other desktop reserved one since); the reference number stays reserved. Its own
// commit. True when the number was given back.
bool giveBackChequeNumber(const db::Database &db, const QString &bankLink, qint64 proposedChq,
                          QString *error = nullptr);

// Rule 5, when the type of a saved payment changes: a cheque takes LASTCHQ + 1, the other types
// LASTREFNO + 1, written back at once in a commit of its own. Nothing is given back.
std::optional<qint64> takeFreshNumber(const db::Database &db, const QString &bankLink, PayType type,
                                      QString *error = nullptr);

}  // namespace payments
