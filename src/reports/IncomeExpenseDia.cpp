/*
 * Collects a month, a month count, a financial year start and an end date, and turns them into a
 * budget run. The constructor lays out the pickers, setDefaults() fills them, fill() copies the
 * choices into a selection for crosstab::fillBudgetRun, and reportForm() picks the form by the
 * month count. readChoices() has to run before fill(), because fill() takes the end date from
 * dtEndDate and not from its picker.
 */
#include "IncomeExpenseDia.h"

#include "YTDActualsVsBudgets2mth.h"
#include "YTDBudgetVsActuals.h"

#include "platform/ui/Edits.h"
#include "platform/ui/Format.h"

#include <QFormLayout>
#include <QLayout>

TIncomeExpenseDiaForm::TIncomeExpenseDiaForm(QWidget *parent) : crosstab::CrossTabDialog(parent, crosstab::RunKind::OneMonth)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setHelpContext(850);
    auto *fields = addFields();
    FirstMonthPicker = addDateEdit(fields, QStringLiteral("First day of first month in report :"), QStringLiteral("FirstMonthPicker"));
    MonthsSpin = add(fields, QStringLiteral("Number of months :"), QStringLiteral("MonthsSpin"), new QSpinBox);
    MonthsSpin->setRange(1, 2);
    MonthsSpin->setFixedWidth(MonthsSpin->sizeHint().width() + 12);
    MonthsSpin->setToolTip(QStringLiteral("Enter the number of months the report will cover"));
    YearBeginPicker = addDateEdit(fields, QStringLiteral("Beginning of financial year :"), QStringLiteral("YearBeginPicker"));
    YearBeginPicker->setToolTip(QStringLiteral("Enter the date the year began"));
    EndDatePicker = addDateEdit(fields, QStringLiteral("End of report period :"), QStringLiteral("EndDatePicker"));
    // The width is measured in the picker's own font from a date with long weekday and month
    // names, plus 40 pixels of slack.
    for (ui::DateEdit *picker : {FirstMonthPicker, YearBeginPicker, EndDatePicker}) {
        picker->setMask(ui::longDateMask());
        picker->setFixedWidth(picker->fontMetrics().horizontalAdvance(QStringLiteral("Wednesday, 30 September 2026")) + 40);
    }
    addCommonRows(true);
    // A start of 1 April 2025 moves the end to 31 March 2026. An invalid start leaves the end as
    // it is.
    connect(YearBeginPicker, &ui::DateEdit::dateChanged, this, [this] {
        if (YearBeginPicker->date().isValid())
            EndDatePicker->setDate(YearBeginPicker->date().addDays(364));
    });
    // Fixed at the size that holds the department panel.
    setFixedSize(sizeHint().expandedTo(QSize(560, 0)));
}

QString TIncomeExpenseDiaForm::captionPrefix() const
{
    return QStringLiteral("Income and expediture (actual/budget) report for : ");
}

void TIncomeExpenseDiaForm::setDefaults()
{
    const crosstab::BudgetRunDefaults d = crosstab::budgetRunDefaults(QDate::currentDate());
    // The year start goes in before the end date: its change handler overwrites the end, and the
    // next line then puts the default end back.
    YearBeginPicker->setDate(d.yearStart);
    EndDatePicker->setDate(d.endDate);
    FirstMonthPicker->setDate(d.firstMonth);
    MonthsSpin->setValue(1);
}

bool TIncomeExpenseDiaForm::readChoices()
{
    // The first date that fails to commit stops the run, with dtEndDate unchanged.
    for (ui::DateEdit *picker : {FirstMonthPicker, YearBeginPicker, EndDatePicker})
        if (!picker->commit())
            return false;
    dtEndDate = EndDatePicker->date();
    return true;
}

data::Outcome TIncomeExpenseDiaForm::fill(QString &keyCode)
{
    crosstab::BudgetRunSelection sel;
    sel.scope = scope();
    sel.firstMonth = FirstMonthPicker->date();
    sel.months = MonthsSpin->value();
    sel.yearStart = YearBeginPicker->date();
    sel.endDate = dtEndDate;
    sel.excludeGst = GSTCheckBox->isChecked();
    return crosstab::fillBudgetRun(database(), sel, keyCode);
}

std::unique_ptr<crosstab::RunReportForm> TIncomeExpenseDiaForm::reportForm()
{
    // The spin box allows only 1 or 2, so the fall-through is the one-month case.
    if (MonthsSpin->value() == 2)
        return std::make_unique<TYTDActuals_Vs_Budgets_2mth>(this, database());
    return std::make_unique<TYTDBudget_Vs_ActualsForm>(this, database());
}
