#pragma once

// The profit and loss dialog: a period ("Between " ... "and "), the company or one of its
// departments, "Exclude G.S.T." and "Taxable entries only", and either the revenue statement or,
// with the income-statement box, the income statement, previewed ("Profit and loss") or printed
// (printing also closes the dialog). Opened with iCoyCode; returns nothing. Every activation,
// also when a preview closes, sets the dates back to the current financial year up to today and
// the choice back to the whole company; the three other boxes keep what they hold.

#include "platform/db/Query.h"
#include "platform/ui/Form.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ui {
class DateEdit;
class Navigator;
}  // namespace ui

class TProfitandLostForm : public ui::Form {
    Q_OBJECT
public:
    explicit TProfitandLostForm(QWidget *parent = nullptr);

    int iCoyCode = 0;
    QString sLinkCode;        // the chosen department's LINKCODE
    bool bValidDept = false;  // a department was found by its code

    ui::DateEdit *FromDatePicker;
    ui::DateEdit *ToDatePicker;
    QCheckBox *DeptCheck;  // "Report for Specific Department"
    QWidget *DeptPanel;
    QLineEdit *DeptCodeEdit;
    ui::Navigator *DeptNavigator;
    QLabel *DeptNameLabel;
    QCheckBox *GstCheck;      // "Exclude G.S.T."
    QCheckBox *TaxableCheck;  // "Taxable entries only"
    QCheckBox *IncomeCheck;   // the income statement
    QPushButton *PrintBtn;
    QPushButton *ExitBtn;
    QPushButton *PreviewBtn;

    db::Query DeptQuery;  // the company's departments by DEPTCODE

    static QString notFoundText() { return QStringLiteral("Cannot find this department."); }

protected:
    void formActivate(bool first) override;
    bool formCanClose() override;

private:
    void departmentTicked();
    void lookUpDepartment();
    void showNavigatorDepartment();
    void showReport(bool print);
};
