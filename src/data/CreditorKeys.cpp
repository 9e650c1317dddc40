/*
 * Builds hyphen-joined creditor keys from their parts, and converts the supplier's transaction
 * counter between its stored text and a number.
 */
#include "CreditorKeys.h"

#include <QStringList>

namespace data {

namespace {

// The list is taken by value, so trimming changes only this copy. An empty part keeps its hyphen:
// "INV42", "" and "1" give "INV42--1".
QString joined(QStringList parts)
{
    for (QString &part : parts)
        part = part.trimmed();
    return parts.join(QLatin1Char('-'));
}

}  // namespace

QString suppCoyKey(int coyNo, const QString &suppCode)
{
    return joined({QString::number(coyNo), suppCode});
}

QString invSupCoyKey(const QString &invoiceNo, const QString &suppCode, int coyNo)
{
    return joined({invoiceNo, suppCode, QString::number(coyNo)});
}

QString invSupLineKey(const QString &invoiceNo, const QString &suppCode, int lineNo)
{
    return joined({invoiceNo, suppCode, QString::number(lineNo)});
}

QString supplierRefundRef(const QString &suppCode, const QString &acctCode, const QString &invoiceNo, qint64 tranNo)
{
    return joined({suppCode, acctCode, invoiceNo, QString::number(tranNo)});
}

QString supplierPayerLink(const QString &suppCode, int coyNo)
{
    return joined({suppCode, QString::number(coyNo)});
}

qint64 supplierTranNo(const QString &stored)
{
    bool ok = false;
    const qint64 n = stored.trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

// Stored "41" gives 42, and empty or unreadable text gives 1. Nothing is saved here: the counter
// moves on only when the new number is written back.
qint64 nextSupplierTranNo(const QString &stored) { return supplierTranNo(stored) + 1; }

QString supplierTranNoText(qint64 tranNo) { return QString::number(tranNo); }

}  // namespace data
