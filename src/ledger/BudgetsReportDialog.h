#pragma once

// The budget report dialog "Budget and Actuals report for : <company>": the budgets of the
// company, or of one department ("Selected Department only"), by status ("Active Only",
// "Trial Only", "Inactive Only", "All"), or every budget of one account ("View single budget",
// chosen by its code, the account picker or the navigator), previewed or printed against the
// account's actual figures. One "Budget report" preview at a time: Preview, Print and Exit
// refuse while one is open. The dialog sets itself up when shown and again when its preview
// closes, never on the return from the picker, so a chosen budget stays. The opener sets
// iCoyCode.

#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/ui/Form.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ui {
class Navigator;
class RadioGroup;
}  // namespace ui

class TBudgetsReportDialogForm : public ui::Form {
    Q_OBJECT
public:
    explicit TBudgetsReportDialogForm(QWidget *parent = nullptr);

    int iCoyCode = 0;

    // The choices handed to the reports.
    bool bValidCode = false;
    QString sFullCode;
    bool bValidDept = false;
    QString sLinkCode;

    ui::RadioGroup *ReportTypeGroup;  // "  Select Report Type  "
    QCheckBox *SingleCheck;           // "View single budget"
    QGroupBox *SinglePanel;
    QLineEdit *CodeEdit;
    QPushButton *AcctSpeedButton;
    QLabel *BudDescLabel;
    QLabel *BudStatusLabel;
    ui::Navigator *BudgetNavigator;
    QCheckBox *DeptCheck;  // "Selected Department only"
    QGroupBox *DeptPanel;
    QLineEdit *DeptEdit;
    QLabel *DeptNameLabel;
    ui::Navigator *DeptNavigator;
    QPushButton *PreviewBtn;
    QPushButton *PrintBtn;
    QPushButton *ExitBtn;

    db::Query BudgetQuery;
    db::Table DeptTable;

    static QString alreadyActiveText();
    static QString stillActiveText();
    static QString invalidDeptText();
    static QString noBudgetsText();
    static QString noSuchBudgetText();
    static QString noSuchDeptText();

protected:
    void formShow() override;
    bool formCanClose() override;

private:
    void setUp();
    bool openBudgetList();
    void singleTicked();
    void deptTicked();
    void showListBudget();
    void codeChanged();
    void deptChanged();
    void pickAccount();
    void PreviewBtnClick();
    void PrintBtnClick();

    bool m_settingUp = false;
};
