#pragma once

// Bank reconciliation of one bank account: the account's transactions up to the statement date
// with a tick for each one that is on the bank's statement. A tick (or taking it off) is posted
// at once; a payment's transaction also confirms its payment. The window shows the balance the
// ticked rows give and its difference to the statement balance. The opener sets iCoyCode and,
// to start on a given account, sAcctNo.
//
// The list reads a page at a time in date order; a tick changes its own row in place and moves
// the reconciled balance, which is read once when the account opens, by the row's amount.

#include "platform/db/Table.h"
#include "platform/ui/Form.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ui {
class DateEdit;
class Grid;
class NumberEdit;
}  // namespace ui

class TLQBankRecForm : public ui::Form {
    Q_OBJECT
public:
    explicit TLQBankRecForm(QWidget *parent = nullptr);

    int iCoyCode = 0;
    QString sAcctNo;

    QLineEdit *BankCodeEdit;
    QLineEdit *AcctNoEdit;
    QPushButton *AcctSelBtn;
    QLabel *BankAcctLabel;
    ui::DateEdit *StatementDateEdit;
    ui::NumberEdit *StatementBalEdit;
    ui::Grid *DBGrid1;
    QLabel *ReconciledLabel;
    QLabel *DifferenceLabel;
    QPushButton *TickBtn;
    QPushButton *OpenPaymentBtn;  // the payment window on a payment's transaction
    QPushButton *ExitBtn;

    db::Table RecTable;

    QString bankLink() const { return m_bankLink; }
    // The statement balance the ticked rows give (the account's OPENBAL plus every reconciled
    // amount), as the window holds it.
    double reconciledBalance() const { return m_reconciled; }

protected:
    void formShow() override;

private:
    void openAccount(const QString &bankLink);
    void readList();
    void showTotals();
    void TickBtnClick();
    void AcctSelBtnClick();
    void OpenPaymentClick();
    void updateButtons();

    QString m_bankLink;
    double m_reconciled = 0.0;
};
