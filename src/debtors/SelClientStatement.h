#pragma once

// The statement dialog "Generate Client Statements": one customer's statement (Statements.h) up
// to a date, or with "For payments due since the date " ticked of what falls after it, with or
// without the payments itemised, printed, previewed or e-mailed (StatementDialog.h). A customer
// without any invoice gets none. The opener sets iCoyCode and, optionally, sClientCode.

#include "StatementDialog.h"

class TSelClientStatementDia : public debtors::StatementDialog {
    Q_OBJECT
public:
    explicit TSelClientStatementDia(QWidget *parent = nullptr);

    QComboBox *PaymentCombo;  // "Include payments :"
    QCheckBox *FromCheck;     // "For payments due since the date "

    std::unique_ptr<debtors::StatementDocument> makeStatement() const override;

protected:
    QString captionFor(const QString &busName) const override;
    QString nameText(const debtors::StatementCustomer &c) const override { return c.fullName; }
    QString notFoundText() const override { return QStringLiteral("Cannot find this customer."); }
    bool hasInvoices(const debtors::StatementCustomer &c) const override;
    void resetOptions() override;
    void prepareSender(TEmailOrderForm &sender) const override;
};
