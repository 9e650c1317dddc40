#pragma once

// "Income and expediture (actual/budget) report for : <company>": the actual-against-budget
// report of one or two months and the year to date, for the company or one department, with or
// without GST (CrossTabDialog.h). Each activation proposes the financial year (from 1 April of
// this year from May on, else of the year before) to 364 days later, and the month of the date
// 30 days ago; the end follows the beginning. Print closes the dialog; the dialog has a fixed size
// and no border icons. The opener sets iCoyCode.

#include "CrossTabDialog.h"

#include <QSpinBox>

namespace ui {
class DateEdit;
}

class TIncomeExpenseDiaForm : public crosstab::CrossTabDialog {
    Q_OBJECT
public:
    explicit TIncomeExpenseDiaForm(QWidget *parent = nullptr);

    QDate dtEndDate;

    ui::DateEdit *FirstMonthPicker;  // "First day of first month in report :"
    QSpinBox *MonthsSpin;            // "Number of months :"
    ui::DateEdit *YearBeginPicker;   // "Beginning of financial year :"
    ui::DateEdit *EndDatePicker;     // "End of report period :"

protected:
    QString captionPrefix() const override;
    void setDefaults() override;
    bool readChoices() override;
    data::Outcome fill(QString &keyCode) override;
    std::unique_ptr<crosstab::RunReportForm> reportForm() override;
    QString exitRefusedText() const override { return alreadyActiveText(); }
};
