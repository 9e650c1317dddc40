#pragma once

// The labour line editor "Add/Edit Timesheet entries" of the active estimate: an employee, an
// activity, a description, units of the chosen time type and their cost and charge at the
// employee's rate in force today. Typing the employee or the activity looks it up (an inactive
// employee shows " is inactive." and may be used); typing the units works out the amounts; a
// change of employee works them out again at normal time. "&Save" checks the entry and writes it
// through the estimate routines; a line that cannot be written is reported and stays on screen.

#include "EstimateLineForm.h"

#include "invoicing/JobCostingLines.h"

namespace ui {
class NumberEdit;
}

class TTSQuoteForm : public EstimateLineForm {
    Q_OBJECT
public:
    explicit TTSQuoteForm(QWidget *parent = nullptr);

    bool bValidEntry = false;  // employee found
    bool bValidJob = false;    // activity found
    QString Msg;

    QLineEdit *EmpCodeEdit;    // "Employee Code"
    QPushButton *EmpSrchBtn;
    QLabel *EmpNameLabel;
    QLineEdit *JobCodeEdit;    // "Activity Code"
    QPushButton *JobSrchBtn;
    QLabel *JobNameLabel;
    QLineEdit *DescEdit;       // "Description"
    ui::NumberEdit *UnitsEdit; // "Units"
    ui::NumberEdit *CostEdit;  // "Cost"
    ui::NumberEdit *ChargeEdit;  // "Charge"
    QComboBox *ComboBox1;      // the time type

    static QString notFoundText() { return QStringLiteral("Not found!"); }

protected:
    void formActivate(bool first) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool codesValid() const override { return bValidEntry && bValidJob; }
    void clearEntry() override;
    bool saveEntry() override;

private:
    void FindEmployee();
    void FindJobCode();
    void CalcEmployeeCharges(bool onEmployeeChange);
    invoicing::RateKind chosenKind() const;

    QList<invoicing::EmployeeRate> m_rates;
    bool m_showing = false;
};
