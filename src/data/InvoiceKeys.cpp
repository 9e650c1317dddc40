#include "InvoiceKeys.h"

#include "BankingKeys.h"

#include "platform/db/Database.h"
#include "platform/money/Money.h"

#include <QVariantList>

namespace data {

QString invoiceKey(const QString &invoiceNo, const QString &cliCode, int coyCode)
{
    return joinKey({invoiceNo, cliCode, keyNumber(coyCode)});
}

double amountOwing(const DebtorAmounts &d)
{
    return money::roundCents((d.amount + d.totDebit) - (d.amtPaid + d.totCredit + d.wrOff + d.refund));
}

DebtorState debtorState(const DebtorAmounts &d)
{
    const qint64 billed = money::cents(d.amount);
    if (billed != 0 && money::cents(d.wrOff) == billed)
        return DebtorState::WrittenOff;
    const qint64 owing = money::cents(amountOwing(d));
    if (owing > 0)
        return DebtorState::Unpaid;
    if (owing < 0)
        return DebtorState::Overpaid;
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

bool defineDebtorStateFunction(const db::Database &db)
{
    return db.defineFunction(QStringLiteral("DEBTORSTATE"), 6, [](const QVariantList &args) -> QVariant {
        DebtorAmounts d;
        d.amount = args.value(0).toDouble();
        d.totDebit = args.value(1).toDouble();
        d.amtPaid = args.value(2).toDouble();
        d.totCredit = args.value(3).toDouble();
        d.wrOff = args.value(4).toDouble();
        d.refund = args.value(5).toDouble();
        return debtorStateText(debtorState(d));
    });
}

QString debtorStateSql(const QString &alias)
{
    const QString a = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
    return QStringLiteral("DEBTORSTATE(%1AMOUNT, %1TOTDEBIT, %1AMTPAID, %1TOTCREDIT, %1WROFF, %1REFUND)").arg(a);
}

}  // namespace data
