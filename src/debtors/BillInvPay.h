#pragma once

// The payment of one invoice from the invoice window ("Pay") and the customer operations window
// ("Pay selected invoice"): "Recording payment for customer  " with the customer code and the
// invoice number. The notes take the invoice's own description; the invoice is for a job when
// its debtor row names one, and otherwise the label shows the customer's name (sClientName).
// The opener sets iCoyCode, sClientCode, sInvoiceNo and sClientName (InvoicePayment.h).

#include "InvoicePayment.h"

class TBillInvoicePaymentForm : public debtors::InvoicePaymentForm {
    Q_OBJECT
public:
    explicit TBillInvoicePaymentForm(QWidget *parent = nullptr);

    QString sClientName;

protected:
    db::Database database() const override;
    QString captionStart() const override;
    QString invoiceDescription(const db::Database &db) const override;
    QString jobNumber(const std::optional<QVariantMap> &debtor) const override;
    QString labelWithoutJob() const override { return sClientName; }
};
