/*
 * Supplies the invoice list's side of the shared payment window: the overrides answer from the
 * list's current row, or from the invoice found by its key when no list was given.
 */
#include "InvPay.h"

#include "ReceiptPosting.h"

#include "data/InvoiceKeys.h"
#include "platform/db/Query.h"

TInvoicePaymentForm::TInvoicePaymentForm(QWidget *parent) : InvoicePaymentForm(Twin::List, parent) {}

db::Database TInvoicePaymentForm::database() const
{
    return InvoiceList ? InvoiceList->database() : db::Database::forAlias(QStringLiteral("KDW"));
}

QString TInvoicePaymentForm::captionStart() const { return QStringLiteral("Recording payment for client  "); }

QString TInvoicePaymentForm::rowField(const QString &field) const
{
    // Read at each call, so the list must stay on the invoice being paid.
    if (InvoiceList)
        return InvoiceList->str(field);
    const auto invoice = debtors::findInvoice(database(), data::invoiceKey(sInvoiceNo, sClientCode, iCoyCode));
    return invoice ? invoice->value(field).toString() : QString();
}

QString TInvoicePaymentForm::invoiceDescription(const db::Database &) const { return rowField(QStringLiteral("DESC")); }

QString TInvoicePaymentForm::jobNumber(const std::optional<QVariantMap> &) const
{
    // CLIJOBCOY decides: a row with a CLIJOBNO but a blank CLIJOBCOY counts as no job.
    if (rowField(QStringLiteral("CLIJOBCOY")).trimmed().isEmpty())
        return {};
    return rowField(QStringLiteral("CLIJOBNO")).trimmed();
}
