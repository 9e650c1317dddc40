/*
 * Hands out payment numbers from two counters, LASTCHQ and LASTREFNO, kept on the bank account's
 * LQBNKACT row, and converts payment types to and from their codes. A reservation raises both
 * counters and commits at once, so the next desktop starts from higher numbers. Once the type is
 * known, settleCounters keeps the number used and returns the other where it can. It works in the
 * transaction its caller has open, while reserving, giving back and taking a fresh number each
 * commit on their own.
 */
#include "PaymentNumbering.h"

#include "platform/db/Table.h"
#include "platform/db/Transaction.h"

#include <QRegularExpression>

#include <algorithm>
#include <functional>

namespace payments {

namespace {

const QString kChq = QStringLiteral("LASTCHQ");
const QString kRef = QStringLiteral("LASTREFNO");

// Returns false so that a caller can report and leave in one statement; a null `error` drops the
// text.
bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

// Edits the account's two counters in place, within whatever transaction is open.
bool changeCounters(const db::Database &db, const QString &bankLink,
                    const std::function<void(qint64 &lastChq, qint64 &lastRefNo)> &change, QString *error)
{
    db::Table t(db, QStringLiteral("LQBNKACT"));
    t.setIndexName(QStringLiteral("BANKLINK"));
    if (!t.open() || !t.findKey(bankLink.trimmed()))
        return fail(error, QStringLiteral("Cannot find the bank account ") + bankLink.trimmed() + QLatin1Char('.'));
    if (!t.edit())
        return fail(error, t.lastError().cause());
    qint64 lastChq = t.integer(kChq);
    qint64 lastRefNo = t.integer(kRef);
    change(lastChq, lastRefNo);
    // The clamp comes after `change`, so whatever the callback computes, a negative counter is
    // stored as 0.
    t.setValue(kChq, std::max<qint64>(lastChq, 0));
    t.setValue(kRef, std::max<qint64>(lastRefNo, 0));
    if (!t.post()) {
        // The cause is copied before cancel(), so that the text reported is that of the failed
        // post.
        const QString text = t.lastError().cause();
        t.cancel();
        return fail(error, text);
    }
    return true;
}

// The same in a commit of its own: reserved numbers are posted at once, whatever follows.
bool changeCountersAtOnce(const db::Database &db, const QString &bankLink,
                          const std::function<void(qint64 &, qint64 &)> &change, QString *error)
{
    db::Transaction tx(db);
    if (!tx.isActive())
        return fail(error, tx.lastError().cause());
    if (!changeCounters(db, bankLink, change, error))
        return false;
    if (!tx.commit())
        return fail(error, tx.lastError().cause());
    return true;
}

}  // namespace

QString payTypeCode(PayType type)
{
    switch (type) {
    case PayType::Cheque:
        return QStringLiteral("CHQ");
    case PayType::Electronic:
        return QStringLiteral("EDI");
    case PayType::Cash:
        break;
    }
    return QStringLiteral("CSH");
}

// The match is case-sensitive after trimming: " EDI " is Electronic, while "edi", an empty code or
// the bankSource text "CHEQUE" falls through to Cash.
PayType payTypeOf(const QString &code)
{
    const QString c = code.trimmed();
    if (c == QLatin1String("CHQ"))
        return PayType::Cheque;
    if (c == QLatin1String("EDI"))
        return PayType::Electronic;
    return PayType::Cash;
}

QString bankSource(PayType type)
{
    switch (type) {
    case PayType::Cheque:
        return QStringLiteral("CHEQUE");
    case PayType::Electronic:
        return QStringLiteral("EDI");
    case PayType::Cash:
        break;
    }
    return QStringLiteral("CASH");
}

std::optional<qint64> parsePaymentNumber(const QString &text, PayType type)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    QString t = text.trimmed();
    if (!digits.match(t).hasMatch())
        return std::nullopt;
    // Leading zeros go before the length check, so they never count as digits: "000123" gives 123.
    // One digit is kept, so "0000" becomes "0" and is refused below as not positive.
    while (t.size() > 1 && t.front() == QLatin1Char('0'))
        t.remove(0, 1);
    // Either limit fits a qint64, which holds any 18-digit number, so toLongLong cannot overflow.
    const int maxDigits = type == PayType::Cheque ? 10 : 16;
    if (t.size() > maxDigits)
        return std::nullopt;
    const qint64 n = t.toLongLong();
    if (n <= 0)
        return std::nullopt;
    return n;
}

QString notAPaymentNumberText(const QString &text)
{
    return QLatin1Char('\'') + text.trimmed() + QStringLiteral("' is not a valid payment number.");
}

std::optional<Reservation> reserveNumbers(const db::Database &db, const QString &bankLink, QString *error)
{
    Reservation r;
    r.bankLink = bankLink.trimmed();
    const bool ok = changeCountersAtOnce(
        db, bankLink,
        [&r](qint64 &lastChq, qint64 &lastRefNo) {
            // The reservation keeps the values from before the raise: with counters 100 and 50 it
            // holds those, and the row moves to 101 and 51.
            r.lastChq = lastChq;
            r.lastRefNo = lastRefNo;
            ++lastChq;
            ++lastRefNo;
        },
        error);
    if (!ok)
        return std::nullopt;
    return r;
}

bool settleCounters(const db::Database &db, const Reservation &reservation, PayType type, qint64 usedNumber,
                    QString *error)
{
    return changeCounters(
        db, reservation.bankLink,
        [&](qint64 &lastChq, qint64 &lastRefNo) {
            // Another desktop may have reserved numbers since this payment did: the number not
            // used goes back only while its counter still holds it, and the used one only ever
            // raises its counter, so that no later payment or entry is offered a number in use.
            if (type == PayType::Cheque) {
                // Say the row stands at 101 and 51 and cheque 101 was used: LASTCHQ stays 101 and
                // LASTREFNO returns to 50. Had another desktop raised LASTREFNO to 52, it would
                // stay 52. A typed cheque number 250 lifts LASTCHQ to 250.
                lastChq = std::max(lastChq, usedNumber);
                if (lastRefNo == reservation.proposedRefNo())
                    --lastRefNo;
            } else {
                lastRefNo = std::max(lastRefNo, usedNumber);
                if (lastChq == reservation.proposedChq())
                    --lastChq;
            }
        },
        error);
}

// False means either a failure, with `error` set, or that the counter has moved on from
// `proposedChq`, with `error` untouched.
bool giveBackChequeNumber(const db::Database &db, const QString &bankLink, qint64 proposedChq, QString *error)
{
    bool givenBack = false;
    const bool ok = changeCountersAtOnce(
        db, bankLink,
        [&](qint64 &lastChq, qint64 &) {
            if (lastChq == proposedChq) {
                --lastChq;
                givenBack = true;
            }
        },
        error);
    return ok && givenBack;
}

std::optional<qint64> takeFreshNumber(const db::Database &db, const QString &bankLink, PayType type, QString *error)
{
    qint64 number = 0;
    const bool ok = changeCountersAtOnce(
        db, bankLink,
        [&](qint64 &lastChq, qint64 &lastRefNo) {
            // Only the counter of the given type moves. It is committed here, so a number the
            // caller then does not use leaves a gap.
            qint64 &counter = type == PayType::Cheque ? lastChq : lastRefNo;
            number = counter + 1;
            counter = number;
        },
        error);
    if (!ok)
        return std::nullopt;
    return number;
}

}  // namespace payments
