#include "BillInvPay.h"

#include "ReceiptPosting.h"

#include "data/InvoiceKeys.h"

TBillInvoicePaymentForm::TBillInvoicePaymentForm(QWidget *parent) : InvoicePaymentForm(Twin::Bill, parent) {}

db::Database TBillInvoicePaymentForm::database() const { return db::Database::forAlias(QStringLiteral("KDW")); }

QString TBillInvoicePaymentForm::captionStart() const { return QStringLiteral("Recording payment for customer  "); }

QString TBillInvoicePaymentForm::invoiceDescription(const db::Database &db) const
{
    const auto invoice = debtors::findInvoice(db, data::invoiceKey(sInvoiceNo, sClientCode, iCoyCode));
    return invoice ? invoice->value(QStringLiteral("DESC")).toString() : QString();
}

QString TBillInvoicePaymentForm::jobNumber(const std::optional<QVariantMap> &debtor) const
{
    if (!debtor)
        return {};
    // An older row may hold only the first ten characters of the job number; its job link
    // still names the job.
    if (const auto job = debtors::findDebtorJob(database(), *debtor))
        return job->value(QStringLiteral("JOBNO")).toString().trimmed();
    return debtor->value(QStringLiteral("CLIJOBNO")).toString().trimmed();
}
