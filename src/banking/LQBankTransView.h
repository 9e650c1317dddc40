#pragma once

// The banking window of one bank account: the account's description and current balance, its
// bank transactions in date order with a running balance, and the ways into the rest of banking
// for that account. The opener sets iCoyCode; the company's default account is shown first,
// another is chosen through the bank-account picker. The list opens on the last transaction and
// reads a page at a time as it scrolls; the balances run back from the account's current balance
// (or on from the statement balance at the start), never from summing the account. The list is
// read again whenever a window opened from here closes.

#include "RunningBalances.h"

#include "platform/db/Table.h"
#include "platform/ui/Form.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ui {
class Grid;
class RowView;
}  // namespace ui

class TLQBankTransViewForm : public ui::Form {
    Q_OBJECT
public:
    explicit TLQBankTransViewForm(QWidget *parent = nullptr);

    int iCoyCode = 0;

    QLineEdit *BankCodeEdit;
    QLineEdit *AcctNoEdit;
    QPushButton *AcctSelBtn;
    QLabel *BankAcctLabel;
    ui::Grid *DBGrid1;
    QPushButton *TransBtn;          // "Transactions"
    QPushButton *ReconcileBtn;      // "Reconcile"
    QPushButton *ImportBtn;         // "Import statement"
    QPushButton *StatementBtn;      // "Statement"
    QPushButton *PaySuppliersBtn;   // "Pay your suppliers": the payment window
    QPushButton *OpenPaymentBtn;    // the payment window on a payment's transaction
    QPushButton *CustomersBtn;      // the customer picker, for looking
    QPushButton *ExitBtn;

    db::Table BankTranTable;

    QString bankLink() const { return m_bankLink; }

protected:
    void formShow() override;
    void formActivate(bool first) override;

private:
    void openAccount(const QString &bankLink);
    void readList();
    void AcctSelBtnClick();
    void TransBtnClick();
    void ReconcileBtnClick();
    void ImportBtnClick();
    void StatementBtnClick();
    void OpenPaymentClick();
    void CustomersBtnClick();
    void updateButtons();
    QString balanceText(const ui::RowView &row) const;

    QString m_bankLink;
    banking::RunningBalances m_balances;
};
