#pragma once

// "Define summarised actual expediture report for : <company>": the actuals-to-date report of
// twelve months from the beginning date, for the company or one department, with or without GST
// (CrossTabDialog.h). Each activation proposes the financial year of the date 30 days ago, to 364
// days later; the end follows the beginning. The opener sets iCoyCode.

#include "CrossTabDialog.h"

namespace ui {
class DateEdit;
}

class TActualIncomeExpenseDiaForm : public crosstab::CrossTabDialog {
    Q_OBJECT
public:
    explicit TActualIncomeExpenseDiaForm(QWidget *parent = nullptr);

    QDate dtEndDate;

    ui::DateEdit *BeginPicker;    // "Beginning of reporting period :"
    ui::DateEdit *EndDatePicker;  // "End of report period :"

protected:
    QString captionPrefix() const override;
    void setDefaults() override;
    bool readChoices() override;
    data::Outcome fill(QString &keyCode) override;
    std::unique_ptr<crosstab::RunReportForm> reportForm() override;
    QString exitRefusedText() const override { return stillActiveText(); }
};
