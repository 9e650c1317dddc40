/*
 * Collects the two dates of an actuals run and supplies the steps that CrossTabDialog calls. The
 * base calls setDefaults while setting up, then for a run readChoices, fill and reportForm in that
 * order. fill relies on the dtEndDate that readChoices stored.
 */
#include "ActualIncomeExpenseDia.h"

#include "YTDActuals.h"

#include "platform/ui/Edits.h"
#include "platform/ui/Format.h"

#include <QFormLayout>

TActualIncomeExpenseDiaForm::TActualIncomeExpenseDiaForm(QWidget *parent)
    : crosstab::CrossTabDialog(parent, crosstab::RunKind::Actuals)
{
    resize(560, 280);
    auto *fields = addFields();
    BeginPicker = addDateEdit(fields, QStringLiteral("Beginning of reporting period :"), QStringLiteral("BeginPicker"));
    BeginPicker->setToolTip(QStringLiteral("Enter the date the year began"));
    EndDatePicker = addDateEdit(fields, QStringLiteral("End of report period :"), QStringLiteral("EndDatePicker"));
    for (ui::DateEdit *picker : {BeginPicker, EndDatePicker}) {
        picker->setMask(ui::longDateMask());
        picker->setFixedWidth(picker->fontMetrics().horizontalAdvance(QStringLiteral("Wednesday, 30 September 2026")) + 40);
    }
    addCommonRows(true);
    GSTCheckBox->setToolTip(QStringLiteral("Check this if you wish to exclude GST from the actuals"));
    // Changing the beginning overwrites the end, even one the user has picked: 1 July 2025 gives
    // 30 June 2026. The end can still be changed afterwards.
    connect(BeginPicker, &ui::DateEdit::dateChanged, this, [this] {
        if (BeginPicker->date().isValid())
            EndDatePicker->setDate(BeginPicker->date().addDays(364));
    });
}

QString TActualIncomeExpenseDiaForm::captionPrefix() const
{
    return QStringLiteral("Define summarised actual expediture report for : ");
}

void TActualIncomeExpenseDiaForm::setDefaults()
{
    const crosstab::ActualsRunDefaults d = crosstab::actualsRunDefaults(QDate::currentDate());
    // The beginning goes first because its handler moves the end; in the other order the default
    // end would be overwritten.
    BeginPicker->setDate(d.begin);
    EndDatePicker->setDate(d.end);
}

bool TActualIncomeExpenseDiaForm::readChoices()
{
    // A date that does not commit stops the run here, before fill has written any rows.
    if (!BeginPicker->commit() || !EndDatePicker->commit())
        return false;
    dtEndDate = EndDatePicker->date();
    return true;
}

data::Outcome TActualIncomeExpenseDiaForm::fill(QString &keyCode)
{
    crosstab::ActualsRunSelection sel;
    sel.scope = scope();
    sel.begin = BeginPicker->date();
    sel.end = dtEndDate;
    sel.excludeGst = GSTCheckBox->isChecked();
    // keyCode is filled in for the caller, which gives it to the report and later removes the
    // run's rows by it.
    return crosstab::fillActualsRun(database(), sel, keyCode);
}

std::unique_ptr<crosstab::RunReportForm> TActualIncomeExpenseDiaForm::reportForm()
{
    return std::make_unique<TYTDActuals>(this, database());
}
