#pragma once

// The overdue statement dialog "Generate overdue invoice(s) statement": one customer's overdue
// statement (Statements.h) of the invoices still owing that fell due before the date, printed,
// previewed or e-mailed (StatementDialog.h). The customer must have an invoice still owing
// entered on or before the date shown when the customer was found. A customer closed for
// billing shows " is closed." after its name and can still get a statement. The opener sets
// iCoyCode and, optionally, sClientCode.

#include "StatementDialog.h"

class TOverdueStatementDia : public debtors::StatementDialog {
    Q_OBJECT
public:
    explicit TOverdueStatementDia(QWidget *parent = nullptr);

    std::unique_ptr<debtors::StatementDocument> makeStatement() const override;

protected:
    QString captionFor(const QString &busName) const override;
    QString nameText(const debtors::StatementCustomer &c) const override;
    QString notFoundText() const override { return QStringLiteral("Cannot find this client."); }
    bool hasInvoices(const debtors::StatementCustomer &c) const override;
    void prepareSender(TEmailOrderForm &sender) const override;
};
