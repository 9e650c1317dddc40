/*
 * Forms the keys that tie invoice headers, lines, debtor rows and jobs together, counts job and
 * invoice numbers upward, and derives an invoice's payment state from its debtor amounts. The
 * state is worked out in whole cents from amountOwing(), then turned into text. The SQL builders
 * give queries the same tests, so a rule changed in C++ must be changed on the SQL side too. Only
 * takeInvoiceNumber() touches the database.
 */
#include "InvoiceKeys.h"

#include "BankingKeys.h"

#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "platform/money/Money.h"

#include <QVariantList>

#include <algorithm>
#include <cmath>

namespace data {

QString invoiceKey(const QString &invoiceNo, const QString &cliCode, int coyCode)
{
    return joinKey({invoiceNo, cliCode, keyNumber(coyCode)});
}

QString jobKey(const QString &jobNo, int coyCode) { return joinKey({jobNo, keyNumber(coyCode)}); }

QString contactKey(const QString &invNum, const QString &cliCode) { return joinKey({invNum, cliCode}); }

QString jobNumber(const QString &cliCode, const QString &sequence) { return joinKey({cliCode, sequence}); }

QString jobLink(const QString &jobNo, int coyCode)
{
    return joinKey({jobNo, keyNumber(coyCode), QStringLiteral("0")});
}

QString nextJobSequence(const QString &lastJobNo)
{
    QString seq = lastJobNo.trimmed();
    if (seq.isEmpty())
        return QStringLiteral("1");
    if (seq.front().isLetter())
        seq = seq.toUpper();
    for (qsizetype at = seq.size() - 1; at >= 0; --at) {
        const QChar c = seq.at(at);
        // Only these two characters carry to the left; "A9" becomes "B0" and stops there.
        if (c == QLatin1Char('9') || c == QLatin1Char('Z')) {
            const bool digit = c == QLatin1Char('9');
            seq[at] = digit ? QLatin1Char('0') : QLatin1Char('A');
            // The character put in front follows the kind of the first one, not the last: "Z9"
            // rolls over to "AA0".
            if (at == 0)
                return (digit ? QStringLiteral("1") : QStringLiteral("A")) + seq;
            continue;
        }
        seq[at] = QChar(char16_t(c.unicode() + 1));
        break;
    }
    return seq;
}

std::optional<qint64> takeInvoiceNumber(const db::Database &db, int coyCode, db::Error *error)
{
    auto fail = [&](const db::Error &e) -> std::optional<qint64> {
        if (error)
            *error = e;
        return std::nullopt;
    };
    // The write lock is taken before LASTINV is read, so a second desktop waits for this commit
    // and then reads the number just written.
    db::Transaction tx(db);
    if (!tx.isActive())
        return fail(tx.lastError());
    db::Table control(db, QStringLiteral("LQCNTRL"));
    control.setIndexName(QStringLiteral("COYCODE"));
    control.setRange(coyCode);
    if (!control.open())
        return fail(control.lastError());
    if (control.isEmpty())
        return fail({QStringLiteral("The company has no control record."), {}});
    if (!control.edit())
        return fail(control.lastError());
    // LASTINV is read as a double, so it is rounded rather than cut: a stored 1233 gives 1234.
    const qint64 next = qint64(std::llround(control.num(QStringLiteral("LASTINV")))) + 1;
    control.setValue(QStringLiteral("LASTINV"), double(next));
    if (!control.post()) {
        // Copied before cancel(), so that the caller gets the error of the failed post.
        const db::Error e = control.lastError();
        control.cancel();
        return fail(e);
    }
    if (!tx.commit())
        return fail(tx.lastError());
    return next;
}

bool isCreditCoupon(const QString &status) { return status.trimmed() == kCreditCouponStatus; }

bool countsInGstReturn(const QString &status) { return !isCreditCoupon(status); }

QString gstReturnInvoiceSql(const QString &alias)
{
    const QString column = alias.isEmpty() ? QStringLiteral("STATUS") : alias + QStringLiteral(".STATUS");
    // Without COALESCE a NULL status would compare as NULL, and the invoice would drop out of the
    // return.
    return QStringLiteral("COALESCE(%1, '') <> '%2'").arg(column, kCreditCouponStatus);
}

bool gstSettled(qint64 gstCalc) { return gstCalc != 0; }

double amountOwing(const DebtorAmounts &d)
{
    // For example, 110.00 billed with 50.00 paid and 10.00 credited leaves 50.00.
    return money::roundCents((d.amount + d.totDebit) - (d.amtPaid + d.totCredit + d.wrOff + d.refund));
}

DebtorState debtorState(const DebtorAmounts &d)
{
    const qint64 billed = money::cents(d.amount);
    // Tested before the amount owing, since 100.00 billed and 100.00 written off also owes nothing
    // and would read as paid. The zero check keeps an invoice without an amount from matching a
    // zero write-off.
    if (billed != 0 && money::cents(d.wrOff) == billed)
        return DebtorState::WrittenOff;
    const qint64 owing = money::cents(amountOwing(d));
    if (owing > 0)
        return DebtorState::Unpaid;
    if (owing < 0)
        return DebtorState::Overpaid;
    // Debit notes count as billing here: amount 0 with a 50.00 debit note, paid in full, is Paid
    // and not Nil.
    return money::cents(d.amount + d.totDebit) != 0 ? DebtorState::Paid : DebtorState::Nil;
}

QString debtorStateText(DebtorState state)
{
    switch (state) {
    case DebtorState::Nil:
        return QStringLiteral("NIL");
    case DebtorState::Unpaid:
        return QStringLiteral("UNPAID");
    case DebtorState::Paid:
        return QStringLiteral("PAID");
    case DebtorState::Overpaid:
        return QStringLiteral("OVERPAID");
    case DebtorState::WrittenOff:
        return QStringLiteral("WROFF");
    }
    return {};
}

double recoveredByReceipt(double paidBefore, double amount, double due, double writtenOff)
{
    // Never below zero, which also keeps the bounds of the clamp below in order.
    const double written = std::max(0.0, money::roundCents(writtenOff));
    const double left = money::roundCents(due - written);
    const auto beyond = [&](double paid) { return std::clamp(money::roundCents(paid - left), 0.0, written); };
    // Taking the difference of two running totals stops successive receipts from recovering the
    // same money twice. With 1,000.00 due, 600.00 written off and 500.00 already paid, 100.00 is
    // recovered before a receipt of 200.00 and 300.00 after it, so this receipt recovers 200.00.
    return money::roundCents(beyond(paidBefore + amount) - beyond(paidBefore));
}

QString debtorStateSql(const QString &alias)
{
    const QString a = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
    // One arg() call fills every %1. The columns must keep this order, because the function tells
    // them apart by position only.
    return QStringLiteral("DEBTORSTATE(%1AMOUNT, %1TOTDEBIT, %1AMTPAID, %1TOTCREDIT, %1WROFF, %1REFUND)").arg(a);
}

}  // namespace data
