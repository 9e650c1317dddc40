#pragma once

// The ledger-account editor: one account of the company, new or existing. The opener sets
// iCoyCode, and sFullCode to edit that account (empty: a new account); after it closes,
// bNewAcct tells whether an account was added (the opener then reads its accounts again).
// "Save F4" saves under the chart-of-accounts rules and closes; "Cancel F5" closes without
// saving; the close box is refused until one of them is pressed.

#include "company/ChartOfAccounts.h"
#include "platform/ui/Form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ui {
class NumberEdit;
}

class TLQCashAccountForm : public ui::Form {
    Q_OBJECT
public:
    explicit TLQCashAccountForm(QWidget *parent = nullptr);

    int iCoyCode = 0;
    QString sFullCode;  // the account to edit; empty for a new one
    // Result.
    bool bNewAcct = false;

    QLineEdit *DeptEdit;
    QPushButton *SpeedButton1;  // department picker
    QLabel *DeptNameLabel;
    QLineEdit *AcctCodeEdit;
    QLineEdit *DescrEdit;
    QComboBox *TypeCombo;    // Income, Expense
    QComboBox *RptCatCombo;  // Income, Expenses, Overheads
    QCheckBox *InclPLCheck;  // "Affects tax amount"
    QCheckBox *GSTCheck;
    QCheckBox *ActiveCheck;
    QCheckBox *DomesticCheck;
    ui::NumberEdit *AllocPerEdit;
    QLineEdit *DomDeptEdit;
    QPushButton *SpeedButton2;  // counterpart's department
    QLineEdit *DomAcctEdit;
    QPushButton *SpeedButton3;  // counterpart account
    QLineEdit *ExpCodeEdit;
    QPushButton *BitBtn1;  // Save F4
    QPushButton *BitBtn2;  // Cancel F5

    bool isEditing() const { return m_open; }

    static QString companyLevelText();

protected:
    void formShow() override;

private:
    void showAccount(const company::AccountDetails &account);
    company::AccountDetails typedAccount() const;
    void showDepartmentName();
    void updateDomestic();
    void pickDepartment(QLineEdit *edit);
    void pickCounterpart();
    void BitBtn1Click();
    void BitBtn2Click();

    qint64 m_recNo = 0;
    bool m_open = false;  // adding or editing until saved or cancelled
};
