#pragma once

// Bank account maintenance "Bank accounts for : <company>": the company's bank accounts one at
// a time with a navigator, added, changed and deleted under the rules of BankSetup.h; "Banks"
// opens the bank names. The opener sets iCoyCode.

#include "platform/db/Table.h"
#include "platform/ui/Form.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ui {
class DateEdit;
class Navigator;
class NumberEdit;
}  // namespace ui

class TLQBankAcctForm : public ui::Form {
    Q_OBJECT
public:
    explicit TLQBankAcctForm(QWidget *parent = nullptr);

    int iCoyCode = 0;

    QLineEdit *BankCodeEdit;
    QLabel *BankNameLabel;
    QLineEdit *AcctNoEdit;
    QLineEdit *DescEdit;
    QCheckBox *DefaultCheck;
    QCheckBox *BrAllocCheck;
    QLineEdit *DeptCodeEdit;
    QPushButton *DeptBtn;  // department picker
    QLabel *DeptLabel;
    QCheckBox *AllowOdCheck;
    ui::NumberEdit *OdAmountEdit;
    ui::DateEdit *StartDateEdit;
    ui::NumberEdit *OpenBalEdit;
    ui::NumberEdit *LastChqEdit;
    ui::NumberEdit *LastRefNoEdit;
    QLabel *CurrBalLabel;
    ui::Navigator *DBNavigator1;
    QPushButton *AddBtn;      // Add F2
    QPushButton *EditBtn;     // Edit F3
    QPushButton *SaveBtn;     // Save F4
    QPushButton *CancelBtn;   // Cancel F5
    QPushButton *DeleteBtn;   // Delete F6
    QPushButton *ChequesBtn;  // "Opening-balance cheques": the payment window in opening-balance mode
    QPushButton *BanksBtn;
    QPushButton *ExitBtn;

    db::Table BankActTable;

    using Mode = ui::RecordMode;
    Mode mode() const { return m_mode; }

protected:
    void formShow() override;

private:
    void setMode(Mode mode);
    void showAccount();
    void showBankName();
    void showDepartment();
    void AddClick();
    void EditClick();
    void SaveClick();
    void CancelClick();
    void DeleteClick();
    void DeptBtnClick();
    void BanksBtnClick();
    void ChequesBtnClick();

    Mode m_mode = Mode::Browsing;
};
