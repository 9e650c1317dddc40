#pragma once

// The deposit of one customer receipt into a bank account. The opener sets the caption,
// iCoyCode, sSrchCode (the receipt's REF, which is also the SRCHCODE of its cash-journal line)
// and iReceiptRecNo (the receipt's row in TRANJOU); the window shows the company's first bank
// account, with navigation and the bank-account picker, and a narrative made from the receipt.
// "Deposit F2" banks the receipt (ReceiptDeposit.h), sets bBanked and closes; "Cancel F5"
// closes with bBanked clear. The opener may read NarrativeEdit afterwards.

#include "platform/db/Table.h"
#include "platform/ui/Form.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ui {
class Navigator;
}

class TBankPaymentForm : public ui::Form {
    Q_OBJECT
public:
    explicit TBankPaymentForm(QWidget *parent = nullptr);

    int iCoyCode = 0;
    QString sSrchCode;
    qint64 iReceiptRecNo = 0;
    // Result.
    bool bBanked = false;

    QLineEdit *BankCodeEdit;
    QLineEdit *AcctNoEdit;
    QPushButton *AcctSelBtn;
    QLabel *BankAcctLabel;
    ui::Navigator *DBNavigator1;
    QLineEdit *NarrativeEdit;
    QLabel *AmountLabel;
    QPushButton *DepositBtn;  // Deposit F2
    QPushButton *CancelBtn;   // Cancel F5

    db::Table BankActTable;

protected:
    void formShow() override;

private:
    void showAccount();
    void AcctSelBtnClick();
    void DepositBtnClick();
};
