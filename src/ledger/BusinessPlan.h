#pragma once

// The business plan dialog "Business Plan report for : <company>": the budgets of one status
// (" Select Type ": "Active", "Trial", "Inactive") between a beginning and an end date (the end
// follows the beginning at + 364 days), for the company or one department ("By department"),
// with or without wholly private accounts and period rows, previewed or printed as the business
// plan. One "Budget report" preview at a time. The dialog sets its defaults when shown and
// again when its preview closes. The opener sets iCoyCode; it keeps no window placement.

#include "platform/db/Table.h"
#include "platform/ui/Form.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ui {
class DateEdit;
class Navigator;
class RadioGroup;
}  // namespace ui

class TBusinessPlanForm : public ui::Form {
    Q_OBJECT
public:
    explicit TBusinessPlanForm(QWidget *parent = nullptr);

    int iCoyCode = 0;

    // The choices handed to the report.
    QString sLinkCode;
    bool bAllAccts = false;
    bool bSummary = false;
    QString sBudType = QStringLiteral("ACT");

    ui::RadioGroup *TypeGroup;  // " Select Type "
    ui::DateEdit *BegDatePicker;
    ui::DateEdit *EndDatePicker;
    QCheckBox *DeptCheck;  // "By department"
    QGroupBox *DeptPanel;
    QLineEdit *DeptEdit;
    QLabel *DeptNameLabel;
    ui::Navigator *DeptNavigator;
    QCheckBox *AllAcctsCheck;
    QCheckBox *SummaryCheck;
    QPushButton *PreviewBtn;
    QPushButton *PrintBtn;
    QPushButton *ExitBtn;

    db::Table DeptTable;

    static QString alreadyActiveText();

protected:
    void formShow() override;
    bool formCanClose() override;

private:
    void setUp();
    void showDepartment();
    void deptChanged();
    bool busy();
    void run(bool preview);
};
