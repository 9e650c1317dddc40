#pragma once

// The payment of one invoice from the invoice list's "Quick Pay": "Recording payment for
// client  " with the customer code and the invoice number. The list stays open underneath and
// gives its selected row and its connection (InvoiceList, positioned on the invoice): the notes
// take the row's DESC, and the invoice is for a job when the row's CLIJOBCOY is set, the job
// being the row's CLIJOBNO. Without a list the invoice's own header stands in for the row. The
// opener sets iCoyCode, sClientCode and sInvoiceNo (InvoicePayment.h) and InvoiceList.

#include "InvoicePayment.h"

namespace db {
class Query;
}

class TInvoicePaymentForm : public debtors::InvoicePaymentForm {
    Q_OBJECT
public:
    explicit TInvoicePaymentForm(QWidget *parent = nullptr);

    const db::Query *InvoiceList = nullptr;

protected:
    db::Database database() const override;
    QString captionStart() const override;
    QString invoiceDescription(const db::Database &db) const override;
    QString jobNumber(const std::optional<QVariantMap> &debtor) const override;
    QString labelWithoutJob() const override { return {}; }

private:
    // A field of the list's selected row (or of the invoice's header).
    QString rowField(const QString &field) const;
};
