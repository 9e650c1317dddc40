#pragma once

// The departments and ledger accounts maintenance of one company. Departments are added,
// edited and deleted in the window itself ("Add F2", "Edit F3", "Save F4", "Cancel F5",
// "Delete F6"; closing is refused while one is being added or edited); accounts through the
// ledger-account editor ("New account", "Edit account") and "Delete account". A department
// keeps its number and link code; a department or account in use is not deleted. "Budgets"
// opens the budget maintenance with the company number.

#include "platform/db/Table.h"
#include "platform/ui/Form.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ui {
class Grid;
}

class TDeptAcctsForm : public ui::Form {
    Q_OBJECT
public:
    explicit TDeptAcctsForm(QWidget *parent = nullptr);

    int iCoyCode = 0;

    using Mode = ui::RecordMode;
    Mode mode() const { return m_mode; }

    ui::Grid *DeptGrid;
    QLineEdit *DeptCodeEdit;
    QLineEdit *DeptNameEdit;
    QCheckBox *DeptGSTCheck;
    QLabel *DeptLinkLabel;
    QPushButton *BitBtn1;  // Add F2
    QPushButton *BitBtn2;  // Edit F3
    QPushButton *BitBtn3;  // Save F4
    QPushButton *BitBtn4;  // Cancel F5
    QPushButton *BitBtn5;  // Delete F6
    ui::Grid *AcctGrid;
    QPushButton *NewAcctBtn;
    QPushButton *EditAcctBtn;
    QPushButton *DeleteAcctBtn;
    QPushButton *BudgetsBtn;
    QPushButton *ExitBtn;

    db::Table DeptTable;
    db::Table AcctTable;

    static QString deleteDepartmentText();
    static QString deleteAccountText();

protected:
    void formShow() override;

private:
    void setMode(Mode mode);
    void showDepartment();
    void updateAccountButtons();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn5Click();
    void openAccountEditor(bool adding);
    void DeleteAcctBtnClick();

    Mode m_mode = Mode::Browsing;
};
